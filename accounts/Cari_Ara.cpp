#include "accounts/Cari_Ara.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

TFormCari_Ara* FormCari_Ara = nullptr;

namespace {

const QString kTable = QStringLiteral("Cari_Kod");
const QString kAllKinds = QStringLiteral("<Hepsi>");

// The code and number edits type capitals the Turkish way and never take an
// apostrophe.
class CodeCapitals : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    const int before = int(input.size());
    input = turkish::toUpper(input).remove(QLatin1Char('\''));
    position = qMax(0, position - (before - int(input.size())));
    return Acceptable;
  }
};

// Sistem.Musteri_Yuzde: the least number of characters a live search needs;
// "0" also means the register is read whole.
int minimumLength() {
  const QString text = setting(L("Musteri_Yuzde")).trimmed();
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok) throw UserError(L("'%1' geçerli bir tam sayı değil").arg(text), L("Hata"));
  return n;
}

bool wholeRegister() { return setting(L("Musteri_Yuzde")).trimmed() == L("0"); }

Connection& company() { return DataModule1->ADOZNT; }

}  // namespace

TFormCari_Ara::TFormCari_Ara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCari_Ara"));
  setWindowTitle(L("Cari Ara"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  TableCari_Kod.name = L("TableCari_Kod");
  TableCari_Kod.setConnection(&DataModule1->ADOZNT);
  TableCari_Kod.setSql(L("Select * From Cari_Kod"));
  build();
  qApp->installEventFilter(this);
  FormCari_Ara = this;
}

TFormCari_Ara::~TFormCari_Ara() {
  qApp->removeEventFilter(this);
  dxDBGrid1->setDataset(nullptr);
  // The instance variable stays set, as callers have always found it, but
  // never points at a freed window.
  if (FormCari_Ara == this) FormCari_Ara = nullptr;
}

void TFormCari_Ara::build() {
  resize(720, 470);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  auto* boxes = new QGridLayout;
  outer->addLayout(boxes);
  Label1 = namedLabel(this, "Label1", L("&Cari Kod"));
  Label2 = namedLabel(this, "Label2", L("Şahıs &Kodu"));
  Label3 = namedLabel(this, "Label3", L("&Ad"));
  Label4 = namedLabel(this, "Label4", L("Ci&ns"));
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit2 = upperCaseEdit(this, "Edit2");
  Edit3 = upperCaseEdit(this, "Edit3");
  Edit4 = upperCaseEdit(this, "Edit4");
  Edit1->setValidator(new CodeCapitals(Edit1));
  Edit2->setValidator(new CodeCapitals(Edit2));
  Edit1->setToolTip(L("Cari Koduna Göre Ara"));
  Edit2->setToolTip(L("Şahıs Koduna Göre Ara"));
  Edit3->setToolTip(L("Adına Göre Ara"));
  Edit4->setToolTip(L("Soyadına Göre Ara"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->addItems({kAllKinds, L("Genel Giderler"), L("Personel"), L("Müşteri")});
  ComboBox1->setCurrentIndex(0);
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Edit2);
  Label3->setBuddy(Edit3);
  Label4->setBuddy(ComboBox1);
  boxes->addWidget(Label1, 0, 0);
  boxes->addWidget(Edit1, 1, 0);
  boxes->addWidget(Label2, 0, 1);
  boxes->addWidget(Edit2, 1, 1);
  boxes->addWidget(Label3, 0, 2);
  boxes->addWidget(Edit3, 1, 2);
  boxes->addWidget(Edit4, 1, 3);
  boxes->addWidget(Label4, 0, 4);
  boxes->addWidget(ComboBox1, 1, 4);
  for (int c = 0; c < 4; ++c) boxes->setColumnStretch(c, 2);
  boxes->setColumnStretch(4, 1);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  QVector<GridColumn> columns = {
      GridColumn{L("Cari_Kod"), L("Cari Kod"), 110},  GridColumn{L("Personel_Kod"), L("Şahıs Kodu"), 100},
      GridColumn{L("Ad"), L("Ad"), 140},              GridColumn{L("Soyad"), L("Soyad"), 110},
      GridColumn{L("Cins"), L("Cins"), 150},           GridColumn{L("Telefon1"), L("Telefon1"), 100},
  };
  for (GridColumn& c : columns) c.name = L("dxDBGrid1") + c.fieldName;
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(&TableCari_Kod);
  // The column filter narrows the rows read, without regard to case.
  dxDBGrid1->setFilterBarVisible(true);
  // Rows by their index on the tooltip colour and aqua; the chosen row blue.
  dxDBGrid1->setListColors();
  outer->addWidget(dxDBGrid1, 1);

  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  BitBtn3 = namedButton(this, "BitBtn3", L("Cari Kart Ekle(F8)"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Bilgileri Göster(F5)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Cari Yapısı (F12)"));
  BitBtn6 = namedButton(this, "BitBtn6", L("Listele (F11)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("Tamam"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn3, BitBtn5, BitBtn4, BitBtn6}) bar->addWidget(b);
  bar->addStretch(1);
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);

  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, ComboBox1);
  setTabOrder(ComboBox1, dxDBGrid1->view());
  setTabOrder(dxDBGrid1->view(), BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
    connect(e, &QLineEdit::textChanged, this, [this, e] {
      if (!clearing_) guard([&] { search(e); });
    });
  connectGuarded(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboBox1Change(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { Listele(); });
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (dxDBGrid1->datasetRow(index.row()) >= 0) done(QDialog::Accepted);
  });
}

void TFormCari_Ara::prepare(const WindowRequest& request) {
  // extra "choiceLocked": whatever the drop-down shows once the kind is
  // applied (its own "<Hepsi>" when none is) stays and cannot be changed.
  if (request.extra.value(QStringLiteral("choiceLocked")).toBool()) ComboBox1->setEnabled(false);
  // extra "kindLocked": without a kind the drop-down is emptied (every
  // kind) and fixed so.
  if (request.kind.isEmpty()) {
    if (request.extra.value(QStringLiteral("kindLocked")).toBool()) {
      ComboBox1->setCurrentIndex(-1);
      ComboBox1->setEnabled(false);
    }
    return;
  }
  const int index = ComboBox1->findText(request.kind);
  if (index <= 0) return;  // "<Hepsi>" or a kind the list does not have: no restriction
  ComboBox1->setCurrentIndex(index);
  ComboBox1->setEnabled(false);
}

QString TFormCari_Ara::kind() const {
  const QString text = ComboBox1->currentText();
  return text == kAllKinds ? QString() : text;
}

QString TFormCari_Ara::columnOf(const QLineEdit* edit) const {
  if (edit == Edit1) return L("Cari_Kod");
  if (edit == Edit2) return L("Personel_Kod");
  if (edit == Edit3) return L("Ad");
  if (edit == Edit4) return L("Soyad");
  return {};
}

// ---------------------------------------------------------------------------
// Searches

void TFormCari_Ara::searchText(const QString& column, const QString& text) {
  querylists::KeyValues keys{{column, text}};
  const QString k = kind();
  if (!k.isEmpty()) keys.append({L("Cins"), k});
  // The keys are the order too: the column, then the kind.
  querylists::open(company(), kTable, TableCari_Kod, keys, false, L("*"), true, true);
}

void TFormCari_Ara::search(QLineEdit* edit) {
  const QString text = edit->text();
  if (text.size() < minimumLength()) return;
  searchText(columnOf(edit), text);
}

void TFormCari_Ara::Tum_Liste_Ac(const QString& column) {
  const QString k = kind();
  if (k.isEmpty())
    querylists::openAll(company(), kTable, TableCari_Kod, false, L("*"), column);
  else
    querylists::open(company(), kTable, TableCari_Kod, {{L("Cins"), k}}, false, L("*"), true, false, column);
}

void TFormCari_Ara::ComboBox1Change() {
  if (!wholeRegister()) return;  // the kind waits for the next search
  const QString k = kind();
  if (k.isEmpty())
    querylists::openAll(company(), kTable, TableCari_Kod, false);
  else
    querylists::open(company(), kTable, TableCari_Kod, {{L("Cins"), k}}, false, L("*"), true, true);
}

void TFormCari_Ara::Listele() {
  QWidget* focus = QApplication::focusWidget();
  if (QLineEdit* edit = focusedEdit(focus)) {
    if (edit->text().isEmpty())
      Tum_Liste_Ac(columnOf(edit));
    else
      searchText(columnOf(edit), edit->text());
    return;
  }
  if (focus == ComboBox1) {
    const QString k = kind();
    if (k.isEmpty())
      querylists::openAll(company(), kTable, TableCari_Kod, false);
    else
      querylists::open(company(), kTable, TableCari_Kod, {{L("Cins"), k}}, false, L("*"), true, true);
  }
}

void TFormCari_Ara::Arama_Kutulari_Temizle(QLineEdit* keep) {
  clearing_ = true;
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
    if (e != keep) e->clear();
  clearing_ = false;
}

QLineEdit* TFormCari_Ara::focusedEdit(QWidget* focus) const {
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
    if (focus == e) return e;
  return nullptr;
}

bool TFormCari_Ara::hasRow() const { return TableCari_Kod.active() && !TableCari_Kod.isEmpty(); }

// ---------------------------------------------------------------------------
// Showing and closing

void TFormCari_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
}

void TFormCari_Ara::FormShow() {
  if (wholeRegister()) {
    ComboBox1Change();  // every account, or those of the kind
  } else if (kind().isEmpty()) {
    querylists::openAll(company(), kTable, TableCari_Kod, false, L("Top 1 *"));
  } else {
    // The one row shown before the user types is of the kind the caller
    // asked for, so that OK never hands it an account of another kind.
    querylists::open(company(), kTable, TableCari_Kod, {{L("Cins"), kind()}}, false, L("Top 1 *"), true);
  }
  QLineEdit* first = Edit1;
  if (Edit1->text().isEmpty()) {
    const QString field = setting(L("Cari_Ara_Alan"));
    if (field == L("Müşteri No"))
      first = Edit2;
    else if (field == L("Müşteri Adı"))
      first = Edit3;
  }
  first->setFocus();
}

void TFormCari_Ara::done(int result) {
  QVariant choice;
  if (result == QDialog::Accepted) {
    if (hasRow()) choice = rowAsChoice(TableCari_Kod);
    if (!choice.isValid()) result = QDialog::Rejected;  // nothing to choose
  }
  setProperty("choice", choice);
  if (!TableCari_Kod.active())
    guard([this] { querylists::openAll(company(), kTable, TableCari_Kod, false, L("Top 1 *")); });
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Commands

void TFormCari_Ara::BitBtn3Click() {
  // A picker of the expense accounts adds an expense account (its register
  // row of that kind), every other one a customer card.
  const bool gider = kind() == Islem_Genel_Giderler;
  WindowRequest r{gider ? L("TFormGenel_Gider") : L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.mode = L("Yeni");
  r.owner = this;
  r.askedBy = L("Cari Kart Ekle");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  QString code = saved.toMap().value(L("Cari_Kod")).toString();
  Dataset& card = DataModule2->TableMusteri;
  if (!gider && code.isEmpty() && card.active() && !card.isEmpty()) code = card.value(L("Cari_Kod")).toString();
  // A card saved without an account code has no register row to choose.
  if (code.isEmpty()) return;
  TableCari_Kod.close();
  TableCari_Kod.setSql(L("Select * From Cari_Kod Where Cari_Kod=:Cari_Kod"));
  TableCari_Kod.setParam(L("Cari_Kod"), code);
  TableCari_Kod.open();
  done(QDialog::Accepted);
}

void TFormCari_Ara::BitBtn4Click() {
  if (!hasRow()) return;
  DataModule1->Cari_Bakiye_Ac(TableCari_Kod.value(L("Cari_Kod")).toString(), {}, {});
}

void TFormCari_Ara::BitBtn5Click() {
  if (!hasRow()) return;
  const QString code = TableCari_Kod.value(L("Cari_Kod")).toString();
  // The card is asked for by the account code, which a customer's number
  // need not equal; an account of no customer card opens nothing.
  WindowRequest r{L("TFormMusteri_Modal_Ekle")};
  r.showing = Showing::Modal;
  r.key = code;
  r.extra.insert(L("keyField"), L("Cari_Kod"));
  r.owner = this;
  r.askedBy = L("Bilgileri Göster");
  QVariant saved;
  if (windows::exec(r, &saved) != QDialog::Accepted) return;
  // The card may have renamed the account: the list is read again and
  // stands on the code the card was saved with.
  QString now = saved.toMap().value(L("Cari_Kod")).toString();
  if (now.isEmpty()) now = code;
  TableCari_Kod.requery();
  TableCari_Kod.locate(L("Cari_Kod"), QVariantList{now}, LocateOptions{true, false});
}

// ---------------------------------------------------------------------------
// Keys and focus

bool TFormCari_Ara::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    // Entering a search box or the kind starts a new search: the other
    // boxes are emptied. Coming back to the window is no entering.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (QLineEdit* edit = focusedEdit(w))
        Arama_Kutulari_Temizle(edit);
      else if (w == ComboBox1)
        Arama_Kutulari_Temizle();
    }
  }
  if (event->type() == QEvent::KeyPress) {
    QWidget* focus = focusedReceiver(this, watched);
    if (focus && handleKey(static_cast<QKeyEvent*>(event), focus)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormCari_Ara::handleKey(QKeyEvent* key, QWidget* focus) {
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool inGrid = focus == dxDBGrid1->view() || dxDBGrid1->view()->isAncestorOf(focus);
  const auto act = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // OK is the default button: Enter chooses, unless a button has the
      // focus, which it presses.
      if (auto* button = qobject_cast<QAbstractButton*>(focus)) return act([button] { button->click(); });
      return act([this] { done(QDialog::Accepted); });
    case Qt::Key_Escape: return act([this] { done(QDialog::Rejected); });
    case Qt::Key_F5: return act([this] { BitBtn5Click(); });
    case Qt::Key_F8: return act([this] { BitBtn3Click(); });
    case Qt::Key_F11: return act([this] { Listele(); });
    case Qt::Key_F12: return act([this] { BitBtn4Click(); });
    case Qt::Key_Up:
      if (inGrid) return false;
      return act([this] { focusPreviousChild(); });
    case Qt::Key_Down:
      if (inGrid) return false;
      if (focusedEdit(focus) || focus == ComboBox1)
        return act([this] {
          // Into the list on its current row.
          dxDBGrid1->view()->setFocus();
          if (hasRow()) dxDBGrid1->setCurrentColumn(L("Cari_Kod"));
        });
      return act([this] { focusNextChild(); });
    default: return false;
  }
}

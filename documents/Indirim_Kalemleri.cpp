#include "documents/Indirim_Kalemleri.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormIndirim_Kalemleri* FormIndirim_Kalemleri = nullptr;

namespace {

// A row the database refuses (no product or bracket code, a code it does not
// take): told once the refused save has ended; the row stays in editing.
[[noreturn]] void refuseItem() {
  afterSave([] {
    dialogs::error(QStringLiteral("Girdiğiniz Ürün Koduna ve İndirim Koduna Lütfen Dikkat Ediniz...!"),
                   QStringLiteral("Kod Giriş Hatası"));
  });
  abortOperation();
}

// -1 stands for a rate not set yet.
void ItemNewRecord(Dataset& d) {
  setIfPresent(d, QStringLiteral("Indirim_Orani"), -1);
  setIfPresent(d, QStringLiteral("Max_Oran"), -1);
}

void ItemBeforePost(Dataset& d) {
  if (textOf(d, QStringLiteral("Urun_Kodu")).trimmed().isEmpty() ||
      textOf(d, QStringLiteral("Indirim_Kodu")).trimmed().isEmpty())
    refuseItem();
}

bool sameName(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

TFormIndirim_Kalemleri::TFormIndirim_Kalemleri(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormIndirim_Kalemleri"));
  setWindowTitle(QStringLiteral("Stok İndirim Kalemleri"));
  resize(860, 420);

  TableIndirim_Kalem = new Dataset(&DataModule1->ADOZNT, QStringLiteral("Select * From Indirim_Kalem"));
  TableIndirim_Kalem->name = QStringLiteral("TableIndirim_Kalem");

  TableUrun_Indirim = new Dataset(&DataModule1->ADOZNT);
  Dataset& t = *TableUrun_Indirim;
  t.name = QStringLiteral("TableUrun_Indirim");
  t.setTableName(QStringLiteral("Urun_Indirim"));
  t.addCalculatedField(QStringLiteral("Urun_Adi"), FieldType::String, 100);
  t.addLookupField(QStringLiteral("Indirim_Tutar"), FieldType::Float, TableIndirim_Kalem,
                   QStringLiteral("Indirim_Kodu"), QStringLiteral("Kod"), QStringLiteral("Tutar"))
      .displayFormat = Fiyat_Formati;
  t.addLookupField(QStringLiteral("Indirim_Doviz"), FieldType::String, TableIndirim_Kalem,
                   QStringLiteral("Indirim_Kodu"), QStringLiteral("Kod"), QStringLiteral("Doviz"));
  t.addLookupField(QStringLiteral("Siparis_Turu"), FieldType::String, TableIndirim_Kalem,
                   QStringLiteral("Indirim_Kodu"), QStringLiteral("Kod"), QStringLiteral("Siparis_Turu"));
  t.onCalcFields = [this](Dataset& d) {
    // Read through the field itself: the dataset is still opening.
    d.field(QStringLiteral("Urun_Adi")).setValue(productName(d.field(QStringLiteral("Urun_Kodu")).asString()));
  };
  t.onNewRecord = ItemNewRecord;
  t.beforePost = ItemBeforePost;
  t.onPostError = [](Dataset&, const DatabaseError&) -> DataAction { refuseItem(); };

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setDataset(&t);
  auto column = [](const char* field, const char* caption, int width, bool readOnly) {
    GridColumn c;
    c.fieldName = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.readOnly = readOnly;
    c.name = QStringLiteral("dxDBGrid1") + c.fieldName;
    return c;
  };
  dxDBGrid1->setColumns({
      column("Urun_Kodu", "Ürün Kodu", 100, true),
      column("Urun_Adi", "Ürün Adı", 190, true),
      column("Indirim_Kodu", "İndirim Kodu", 105, true),
      column("Siparis_Turu", "Sipariş Türü", 105, true),
      column("Indirim_Tutar", "Tutar", 90, true),
      column("Indirim_Doviz", "Döviz", 55, true),
      column("Indirim_Orani", "Oran", 60, false),
      column("Max_Oran", "Max Oran", 80, false),
  });
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Satır Ekle (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("Kaydet (F2)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Satır Sil "));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnSil}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  // F8 adds a row (saving the pending one first), F2 saves, Esc gives up the
  // row being typed or closes the window. The delete has its button only.
  actions = new EntryActions(this);
  actions->setMainDataset(&t);
  actions->adoptButton(EntryActions::New, BitBtnYeni);
  actions->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions->adoptButton(EntryActions::Close, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // "Kapat" saves the row being typed first, as leaving the grid does; a
  // row refused stays for the user to mend or give up (Esc).
  actions->setAction(EntryActions::Close, [this] {
    if (TableUrun_Indirim && TableUrun_Indirim->editing()) {
      dxDBGrid1->commitEditor();
      TableUrun_Indirim->post();
    }
    reject();
  });
  // Rows change in the grid and go with "Satır Sil " alone: no change or
  // delete key of the entry windows here.
  actions->setAction(EntryActions::Change, [] {});
  actions->setAction(EntryActions::Delete, [] {});
  actions->afterUpdate = [this] { Buton_Durum(); };
  connect(BitBtnSil, &QPushButton::clicked, this, [this] { guard([this] { BitBtnSilClick(); }, ShowAs::Warning); });
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { dxDBGrid1F5(); }, ShowAs::Warning); });
  // Leaving the grid for another control of the window saves a pending row
  // (a picker opened from the grid is no control of the window).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!old || !now || !dxDBGrid1->isAncestorOf(old) || dxDBGrid1->isAncestorOf(now) || !isAncestorOf(now)) return;
    if (TableUrun_Indirim->editing()) guard([this] { TableUrun_Indirim->post(); }, ShowAs::Warning);
  });

  qApp->installEventFilter(this);
  guard([this] { FormCreate(); });
  Buton_Durum();
}

TFormIndirim_Kalemleri::~TFormIndirim_Kalemleri() {
  // No focus change of the base classes' teardown reaches this window.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  if (FormIndirim_Kalemleri == this) FormIndirim_Kalemleri = nullptr;
  delete actions;  // before the dataset it listens to
  actions = nullptr;
  dxDBGrid1->setDataset(nullptr);
  delete TableUrun_Indirim;
  delete TableIndirim_Kalem;
}

void TFormIndirim_Kalemleri::FormCreate() {
  if (!TableIndirim_Kalem->active()) TableIndirim_Kalem->open();
  if (!TableUrun_Indirim->active()) TableUrun_Indirim->open();
}

QString TFormIndirim_Kalemleri::productName(const QString& code) {
  if (code.isEmpty()) return {};
  auto it = names_.constFind(code);
  if (it != names_.constEnd()) return *it;
  const QString name = DataModule1->ADOZNT
                           .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                   {{QStringLiteral("Mal_Kodu"), code}})
                           .toString();
  names_.insert(code, name);
  return name;
}

void TFormIndirim_Kalemleri::BitBtnYeniClick() {
  Dataset& t = *TableUrun_Indirim;
  dxDBGrid1->commitEditor();
  t.checkBrowseMode();
  if (t.state() != DatasetState::Browse) return;
  t.append();
  dxDBGrid1->setCurrentColumn(QStringLiteral("Urun_Kodu"));
  dxDBGrid1->view()->setFocus();
}

void TFormIndirim_Kalemleri::BitBtnKaydetClick() {
  dxDBGrid1->commitEditor();
  if (TableUrun_Indirim->editing()) TableUrun_Indirim->post();
}

void TFormIndirim_Kalemleri::BitBtnSilClick() {
  Dataset& t = *TableUrun_Indirim;
  if (!t.active() || t.isEmpty()) return;
  if (dialogs::question(QStringLiteral("Stok İndirim Kalemini Silmek İstediğinize Eminmisiniz...?"),
                        QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
    t.deleteRecord();
}

void TFormIndirim_Kalemleri::editRow() {
  Dataset& t = *TableUrun_Indirim;
  if (t.editing()) return;
  if (t.isEmpty())
    t.append();
  else
    t.edit();
}

void TFormIndirim_Kalemleri::dxDBGrid1F5() {
  const Field* column = dxDBGrid1->currentField();
  if (!column || !TableUrun_Indirim->active()) return;
  const QString name = column->fieldName();
  if (sameName(name, "Urun_Kodu") || sameName(name, "Urun_Adi"))
    pickProduct();
  else if (sameName(name, "Indirim_Kodu"))
    pickBracket();
}

void TFormIndirim_Kalemleri::pickProduct() {
  dxDBGrid1->commitEditor();
  StockPick request;
  request.owner = this;
  const QStringList chosen = pickStock(request);
  if (chosen.isEmpty()) return;
  editRow();
  TableUrun_Indirim->field(QStringLiteral("Urun_Kodu")).setValue(chosen.first());
}

void TFormIndirim_Kalemleri::pickBracket() {
  dxDBGrid1->commitEditor();
  WindowRequest r{QStringLiteral("TFormIndirim_Dilim")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("İndirim Dilimleri");
  QVariant chosen;
  const int result = windows::exec(r, &chosen);
  // The picker may have made or changed brackets: they are read again
  // whether or not a row is being typed, so that the bracket picked shows
  // its amount and currency at once.
  TableIndirim_Kalem->close();
  TableIndirim_Kalem->open();
  if (result != QDialog::Accepted) return;
  const QVariantMap bracket = chosen.toMap();
  editRow();
  Dataset& t = *TableUrun_Indirim;
  t.field(QStringLiteral("Indirim_Kodu")).setValue(bracket.value(QStringLiteral("Kod")));
  t.field(QStringLiteral("Indirim_Orani")).setValue(bracket.value(QStringLiteral("Indirirm")));
}

void TFormIndirim_Kalemleri::Buton_Durum() {
  if (!TableUrun_Indirim) return;
  const bool editing = TableUrun_Indirim->editing();
  BitBtnYeni->setEnabled(true);
  BitBtnKapat->setEnabled(true);
  BitBtnSil->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
}

bool TFormIndirim_Kalemleri::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus || !dxDBGrid1->isAncestorOf(focus)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  const Field* column = dxDBGrid1->currentField();
  // Enter on the last column adds a row as F8 does; elsewhere it moves on
  // to the next cell as in every entry window.
  const bool addsRow = enter && column && sameName(column->fieldName(), "Max_Oran");
  const bool f5 = key->key() == Qt::Key_F5;
  if (!addsRow && !f5) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (addsRow)
    guard([this] { BitBtnYeniClick(); }, ShowAs::Warning);
  else
    guard([this] { dxDBGrid1F5(); }, ShowAs::Warning);
  return true;
}

void TFormIndirim_Kalemleri::done(int result) {
  // A row still being typed is given up with the window.
  if (TableUrun_Indirim && TableUrun_Indirim->editing()) guard([this] { TableUrun_Indirim->cancel(); });
  if (FormIndirim_Kalemleri == this) FormIndirim_Kalemleri = nullptr;
  QDialog::done(result);
}

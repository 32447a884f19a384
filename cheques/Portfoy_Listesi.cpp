/*
 * Shows portfolio cards in a grid, lets the user narrow, open, add or delete them, and hands the
 * chosen row back in the "choice" property. The first show keeps a copy of the caller's statement
 * and parameters, and Liste_Filtrele() builds from that copy, so conditions do not pile up.
 * Opening the list first rereads the account names that its look-up columns need. Card work goes
 * through the shared DataModule2->ADOQueryPortfoy, which the card dialogs edit, and the list is
 * then read again to show the result. Accepting and rejecting both end in done(), which publishes
 * the choice.
 */
#include "cheques/Portfoy_Listesi.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Cek_Senet.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/QueryLists.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const char* const kHepsi = "Select * From Portfoy Order By Portfoy";
const char* const kCariler = "Select *  From Cari_Kod Where Cari_Kod in (Select Son_Borclu From Portfoy)";

// Where the statement's own top-level "Order By" begins (outside brackets
// and quoted text, case and spacing as typed); -1 when it has none.
int orderByAt(const QString& s) {
  // depth counts open brackets and quote holds the quote character being skipped, so an "Order By"
  // inside a subquery or a literal is passed over. A doubled quote such as 'a''b' closes and
  // reopens at once, which keeps the scan in step.
  int depth = 0;
  QChar quote;
  int found = -1;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      --depth;
    } else if (depth == 0 && (c == QLatin1Char('o') || c == QLatin1Char('O')) &&
               (i == 0 || !s.at(i - 1).isLetterOrNumber()) &&
               s.midRef(i, 5).compare(QLatin1String("order"), Qt::CaseInsensitive) == 0) {
      // An "o" inside a word has been refused by now: in kHepsi the one in "From" and the two in
      // "Portfoy" follow a letter, and the match is the "Order" at index 22. White space must come
      // next, in any amount, before "by".
      int j = i + 5;
      if (j >= s.size() || !s.at(j).isSpace()) continue;
      while (j < s.size() && s.at(j).isSpace()) ++j;
      if (s.midRef(j, 2).compare(QLatin1String("by"), Qt::CaseInsensitive) == 0 &&
          (j + 2 >= s.size() || !s.at(j + 2).isLetterOrNumber()))
        found = i;
    }
  }
  // A later match replaces an earlier one, so the last top-level "Order By" is the one reported.
  return found;
}

}  // namespace

PortfoyListeSorgusu::PortfoyListeSorgusu(const QString& statement) : original_(statement) {
  // For kHepsi at is 22, which makes base_ "Select * From Portfoy" and order_ "Order By Portfoy".
  // Without an order the whole statement is the base and order_ stays empty.
  const int at = orderByAt(statement);
  base_ = (at < 0 ? statement : statement.left(at)).trimmed();
  if (at >= 0) order_ = statement.mid(at).trimmed();
}

QString PortfoyListeSorgusu::build(const QStringList& conditions) const {
  if (conditions.isEmpty()) return original_;
  // Over kHepsi the account condition gives "Select * From (Select * From Portfoy) Liste Where
  // Son_Borclu=:Son_Borclu Order By Portfoy". The order now belongs to the outer select, so it
  // must name columns that the inner one returns.
  QString sql = L("Select * From (") + base_ + L(") Liste Where ") + conditions.join(L(" and "));
  if (!order_.isEmpty()) sql += L(" ") + order_;
  return sql;
}

TFormPortfoy_Listesi::TFormPortfoy_Listesi(const QVariantHash& extra, QWidget* parent)
    : QDialog(parent),
      accounts_(std::make_unique<Dataset>()),
      list_(std::make_unique<Dataset>()),
      QueryPortfoy_Listesi(*list_),
      QueryCari(*accounts_) {
  setObjectName(L("FormPortfoy_Listesi"));
  setWindowTitle(L("Evrak Listesi"));
  resize(1000, 560);
  addAllowed_ = extra.value(L("Kart_Ekle"), true).toBool();

  QueryPortfoy_Listesi.name = L("QueryPortfoy_Listesi");
  QueryCari.name = L("QueryCari");
  if (DataModule1) {
    QueryPortfoy_Listesi.setConnection(&DataModule1->ADOZNT);
    QueryCari.setConnection(&DataModule1->ADOZNT);
  }
  QueryCari.setSql(L(kCariler));
  // Both look-up fields match the card's Son_Borclu with Cari_Kod in QueryCari and show that
  // account's Ad or Soyad. They are not columns of Portfoy, so a condition in the SQL cannot use
  // them.
  QueryPortfoy_Listesi.addLookupField(L("Son_Borc_Ad"), FieldType::String, &QueryCari, L("Son_Borclu"), L("Cari_Kod"),
                                      L("Ad"));
  QueryPortfoy_Listesi.addLookupField(L("Soyad"), FieldType::String, &QueryCari, L("Son_Borclu"), L("Cari_Kod"),
                                      L("Soyad"));
  // The names of the holders as they are now, at every opening.
  QueryPortfoy_Listesi.beforeOpen = [this](Dataset&) {
    // Closed first so that the open reads the accounts afresh; this runs inside the opening of the
    // list, before its rows need the names.
    QueryCari.close();
    QueryCari.open();
  };
  windows::publishDataset(this, QueryPortfoy_Listesi.name, &QueryPortfoy_Listesi);

  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QGridLayout;
  auto* cariLabel = new QLabel(L("Cari Kod"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  cariLabel->setBuddy(Edit1);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setReadOnly(true);
  Edit2->setFocusPolicy(Qt::ClickFocus);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("..."));
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  boxes->addWidget(cariLabel, 0, 0);
  boxes->addWidget(Edit1, 0, 1);
  boxes->addWidget(Edit2, 0, 2);
  boxes->addWidget(SpeedButton1, 0, 3);
  CheckBox1 = new QCheckBox(L("Vade"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker2 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker2->setObjectName(L("DateTimePicker2"));
  DateTimePicker1 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(L("DateTimePicker1"));
  boxes->addWidget(CheckBox1, 1, 0);
  boxes->addWidget(DateTimePicker2, 1, 1);
  boxes->addWidget(DateTimePicker1, 1, 2);
  layout->addLayout(boxes);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupPanelVisible(true);
  const struct {
    const char *field, *caption;
    int width;
  } columns[] = {
      {"Portfoy", "Portföy", 90},   {"Evrak_Sahibi", "Evrak Tipi", 70}, {"Evrak_Turu", "Tür", 60},
      {"Vade", "Vadesi", 90},       {"Tutar", "Tutar", 100},            {"Son_Borclu", "Cari Kod", 90},
      {"Son_Borc_Ad", "Ad", 110},   {"Soyad", "Soyad", 110},            {"Son_Durum", "Şuanki Durum", 180},
  };
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.width = c.width;
    // The two look-up columns have names of their own; the others join the grid's name and the
    // field, as in "dxDBGrid1Portfoy".
    g.name = g.fieldName == L("Son_Borc_Ad") ? L("Metin_Ad")
             : g.fieldName == L("Soyad")     ? L("Metin_Soyad")
                                             : L("dxDBGrid1") + g.fieldName;
    if (g.fieldName == L("Tutar")) g.displayFormat = Fiyat_Formati;
    grid << g;
  }
  dxDBGrid1->setColumns(grid);
  dxDBGrid1->setDataset(&QueryPortfoy_Listesi);
  layout->addWidget(dxDBGrid1, 1);

  auto* commands = new QHBoxLayout;
  // The table holds the addresses of the button members, so the loop below both creates the
  // buttons and fills the members. The connections further down need them filled.
  const struct {
    QPushButton** button;
    const char *name, *text;
  } buttons[] = {
      {&BitBtn1, "BitBtn1", "Kart Ekle (F8)"}, {&BitBtn2, "BitBtn2", "Portföy Kartı (F7)"},
      {&BitBtn3, "BitBtn3", "Kart Sil (F10)"}, {&BitBtn4, "BitBtn4", "Excel"},
      {&BitBtn5, "BitBtn5", "Ok (F2)"},        {&BitBtn6, "BitBtn6", "İptal (Esc)"},
  };
  for (const auto& b : buttons) {
    *b.button = new QPushButton(L(b.text), this);
    (*b.button)->setObjectName(L(b.name));
    (*b.button)->setAutoDefault(false);
    // The stretch goes in just before "Ok", which pushes it and "İptal" to the right edge.
    if (*b.button == BitBtn5) commands->addStretch(1);
    commands->addWidget(*b.button);
  }
  layout->addLayout(commands);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  // Text set before the first show must not filter, because the caller's statement has not been
  // captured yet.
  connectGuarded(Edit1, &QLineEdit::textChanged, this, [this] {
    if (shown_) Liste_Filtrele();
  });
  // clicked comes from the user's action and not from setChecked(), so ticking the box in code
  // does not reread the list.
  connectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { Liste_Filtrele(); });
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);

  setTabOrder(Edit1, CheckBox1);
  setTabOrder(CheckBox1, DateTimePicker2);
  setTabOrder(DateTimePicker2, DateTimePicker1);
  setTabOrder(DateTimePicker1, dxDBGrid1->view());
  // The filter lets the function keys work whichever child has the focus. It reaches just the
  // children that exist now, so a control created after this loop would miss the keys.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormPortfoy_Listesi::~TFormPortfoy_Listesi() {
  // The datasets are members and are destroyed before the base class deletes the child widgets.
  // Edit1 is silenced and the grid let go here, so that neither reaches a dataset that is gone.
  Edit1->disconnect(this);
  dxDBGrid1->setDataset(nullptr);
}

void TFormPortfoy_Listesi::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The rest is for the first show; hiding and showing the dialog again keeps the filter and the
  // row.
  if (shown_) return;
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  guard([this] {
    // The caller's list, or every card when the caller gave none.
    if (QueryPortfoy_Listesi.sql().trimmed().isEmpty()) {
      QueryPortfoy_Listesi.close();
      QueryPortfoy_Listesi.setSql(L(kHepsi));
    }
    query_ = std::make_unique<PortfoyListeSorgusu>(QueryPortfoy_Listesi.sql());
    // Setting a new statement later calls for its parameters to be given again, so the caller's
    // names and values are kept here for Liste_Filtrele().
    callerParams_.clear();
    for (const QString& n : QueryPortfoy_Listesi.paramNames()) callerParams_.append({n, QueryPortfoy_Listesi.param(n)});
    const QStringList names = QueryPortfoy_Listesi.paramNames();
    if (!names.contains(L("Evrak_Turu")) || !names.contains(L("Evrak_Sahibi"))) addAllowed_ = false;
    // This can only turn the button off: one that is already disabled stays so even when adding is
    // allowed.
    BitBtn1->setEnabled(addAllowed_ && BitBtn1->isEnabled());
    // A list the caller has opened is left as it is, with its current row.
    if (!QueryPortfoy_Listesi.active()) QueryPortfoy_Listesi.open();
  });
  DateTimePicker2->setDate(QDate::currentDate());
  DateTimePicker1->setDate(QDate::currentDate());
  // Set after the dates and the statement are in place; from here on a change in Edit1 filters the
  // list.
  shown_ = true;
  dxDBGrid1->view()->setFocus();
}

void TFormPortfoy_Listesi::Liste_Filtrele() {
  // query_ is null until the first show has captured a statement, and there is nothing to narrow
  // before that.
  if (!query_) return;
  QStringList conditions;
  QList<QPair<QString, QVariant>> params = callerParams_;
  if (!Edit1->text().isEmpty()) {
    conditions << L("Son_Borclu=:Son_Borclu");
    params.append({L("Son_Borclu"), Edit1->text()});
  }
  if (CheckBox1->isChecked()) {
    // Whole days: the last one up to its end.
    conditions << L("Vade>=:Vade and Vade<:Vade1");
    // From 1 March to 3 March binds Vade to 1 March 00:00 and Vade1 to 4 March 00:00. A card due
    // at any hour of 3 March is therefore kept, and one due on the 4th is not.
    params.append({L("Vade"), QDateTime(DateTimePicker2->date(), QTime(0, 0))});
    params.append({L("Vade1"), QDateTime(DateTimePicker1->date().addDays(1), QTime(0, 0))});
  }
  QueryPortfoy_Listesi.close();
  QueryPortfoy_Listesi.setSql(query_->build(conditions));
  // The names are read after setSql(), since they depend on the statement just built. A value
  // whose name that statement lacks is skipped.
  const QStringList names = QueryPortfoy_Listesi.paramNames();
  for (const auto& p : params)
    if (names.contains(p.first)) QueryPortfoy_Listesi.setParam(p.first, p.second);
  QueryPortfoy_Listesi.open();
}

void TFormPortfoy_Listesi::reopen(const QString& locatePortfoy) {
  // The current number has to be read before the close, because currentPortfoy() returns an empty
  // string for a closed list.
  const QString at = locatePortfoy.isEmpty() ? currentPortfoy() : locatePortfoy;
  QueryPortfoy_Listesi.close();
  QueryPortfoy_Listesi.open();
  if (!at.isEmpty()) QueryPortfoy_Listesi.locate(L("Portfoy"), at);
}

QString TFormPortfoy_Listesi::currentPortfoy() const {
  if (!QueryPortfoy_Listesi.active() || QueryPortfoy_Listesi.isEmpty()) return {};
  return QueryPortfoy_Listesi.value(L("Portfoy")).toString();
}

void TFormPortfoy_Listesi::SpeedButton1Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  // Edit2 is filled first because setting Edit1 starts the filtering through textChanged. When the
  // pick is cancelled row is empty, so both boxes are cleared and the account condition goes away.
  Edit2->setText(ok ? row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString() : QString());
  Edit1->setText(row.value(L("Cari_Kod")).toString());
}

namespace {

// The card dialog of a document type: cheques and notes have their own.
WindowRequest cardRequest(const QString& evrakTuru, QWidget* owner) {
  // Any type other than Tur_Cek opens the note dialog.
  const bool cek = evrakTuru == Tur_Cek;
  WindowRequest r{cek ? L("TFormPortFoy") : L("TFormSenetPortFoy")};
  r.caption = cek ? L("Müşteri Çeki") : L("Müşteri Senedi");
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &DataModule2->ADOQueryPortfoy;
  return r;
}


}  // namespace

void TFormPortfoy_Listesi::BitBtn1Click() {
  if (!BitBtn1->isEnabled()) return;
  // The new card takes its type and owner from the list's own parameters. They are still there
  // after filtering, because Liste_Filtrele() sets the caller's values again.
  const QString evrakTuru = QueryPortfoy_Listesi.param(L("Evrak_Turu")).toString();
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  if (!kart.active()) kart.open();
  kart.append();
  kart.field(L("Evrak_Turu")).setValue(evrakTuru);
  kart.field(L("Evrak_Sahibi")).setValue(QueryPortfoy_Listesi.param(L("Evrak_Sahibi")));
  WindowRequest r = cardRequest(evrakTuru, this);
  r.mode = L("Yeni");
  int sonuc = QDialog::Rejected;
  try {
    sonuc = windows::exec(r);
  } catch (...) {
    // The row was appended before the dialog opened, so a failure there must drop it, or the
    // shared dataset would stay in edit with a half-made card.
    if (kart.editing()) kart.cancel();
    throw;
  }
  // Accepted alone is not enough: a row still being edited has not been saved, and the next line
  // cancels it.
  const bool kaydedildi = sonuc == QDialog::Accepted && !kart.editing() && !kart.isEmpty();
  if (kart.editing()) kart.cancel();
  if (kaydedildi) reopen(textOf(kart, L("Portfoy")));
}

void TFormPortfoy_Listesi::BitBtn2Click() {
  const QString no = currentPortfoy();
  // A card that cannot be found ends the command here; otherwise the shared dataset stands on it
  // and gives the type that picks the dialog.
  if (!Portfoy_Karti_Bul(no)) return;
  WindowRequest r = cardRequest(textOf(DataModule2->ADOQueryPortfoy, L("Evrak_Turu")), this);
  r.key = no;
  Dataset& kart = DataModule2->ADOQueryPortfoy;
  int sonuc = QDialog::Rejected;
  try {
    sonuc = windows::exec(r);
  } catch (...) {
    if (kart.editing()) kart.cancel();
    throw;
  }
  if (kart.editing()) kart.cancel();
  // The number may have been changed in the dialog, so the list looks for the one the card has now
  // and falls back to the old one when the dataset is empty.
  if (sonuc == QDialog::Accepted) reopen(kart.isEmpty() ? no : textOf(kart, L("Portfoy")));
}

void TFormPortfoy_Listesi::BitBtn3Click() {
  const QString no = currentPortfoy();
  if (no.isEmpty()) return;
  // Only a card that never moved: its state is empty.
  if (!QueryPortfoy_Listesi.value(L("Tur")).toString().isEmpty()) return;
  if (dialogs::question(L("Aktif Evrak Kartını Silmek İstediğinize Eminmisiniz...?"), L("Evrak Kartı Silinmesi")) ==
      dialogs::Answer::No)
    return;
  // The card's own rules refuse a card a slip line still names; the list
  // is read again either way.
  struct Reopen {
    TFormPortfoy_Listesi* w;
    // The destructor runs after the delete, whether that succeeds or throws. The reread goes
    // through guard because an exception leaving a destructor would end the program.
    ~Reopen() {
      guard([this] { w->reopen(); });
    }
  } reopenAfter{this};
  if (Portfoy_Karti_Bul(no)) DataModule2->ADOQueryPortfoy.deleteRecord();
}

void TFormPortfoy_Listesi::BitBtn4Click() { dxDBGrid1->exportToExcel(); }

void TFormPortfoy_Listesi::done(int result) {
  // The row is copied before the dialog finishes, while the list is still open. Accepting over an
  // empty list also leaves an invalid choice, so a caller has to check the value as well as the
  // result.
  setProperty("choice", result == QDialog::Accepted && QueryPortfoy_Listesi.active() && !QueryPortfoy_Listesi.isEmpty()
                            ? rowAsChoice(QueryPortfoy_Listesi)
                            : QVariant());
  QDialog::done(result);
}

bool TFormPortfoy_Listesi::eventFilter(QObject* watched, QEvent* event) {
  // Key presses are seen here before the child gets them, and returning true keeps them from it.
  // Esc is not handled here and goes on to QDialog, which rejects.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_F8:
      // With adding turned off F8 does nothing, yet it is still swallowed by the return below.
      if (BitBtn1->isEnabled()) guard([this] { BitBtn1Click(); });
      return true;
    case Qt::Key_F7:
      guard([this] { BitBtn2Click(); });
      return true;
    case Qt::Key_F10:
      guard([this] { BitBtn3Click(); });
      return true;
    case Qt::Key_F2:
      accept();
      return true;
    case Qt::Key_L:
      if (key->modifiers() & Qt::ControlModifier) {
        Hesap_Makinesi_Ac(this, qobject_cast<QWidget*>(watched));
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

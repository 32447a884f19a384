/*
 * Shows the cash movements, the Cari rows with a cash debit or credit above zero, narrowed by
 * account and date, next to the sums carried forward and the totals per currency.
 * SpeedButton2Click is the centre: it reads the filter controls, reopens TableKasa and
 * ADOQueryDevir, then calls Doviz_Toplamlari for the totals. It runs on the first show, on the
 * button and when the window becomes the active MDI child again. Rapor and the exports take what
 * that last run left and query nothing themselves. The receipt and bank slip buttons bring forward
 * a window already on the wanted kind, or open a new one.
 */
#include "cashbank/reports/Kasa.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// The window opened last. It goes back to null when that window is destroyed, even if an older one
// is still open.
TFormKasa* FormKasa = nullptr;

namespace {

// The date conditions of the three statements. Every date is a whole day:
// "up to a date" runs to the end of that day.
struct DateLine {
  // Starts with " and ", so it can only follow an existing condition; left empty it adds no date
  // limit. The names in params must match the placeholders in it.
  QString sql;
  QVector<QPair<QString, QVariant>> params;
};

QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Inclusive lower bound: the 5th gives Tarih>= the 5th at 00:00.
DateLine from(const char* name, const QDate& d) {
  return {QStringLiteral(" and Tarih>=:%1").arg(L(name)), {{L(name), dayStart(d)}}};
}
// The bound is the next midnight, exclusive: the 5th gives Tarih< the 6th at 00:00, so a movement
// on the 5th at 23:59 still counts.
DateLine upTo(const char* name, const QDate& d) {
  return {QStringLiteral(" and Tarih<:%1").arg(L(name)), {{L(name), dayStart(d.addDays(1))}}};
}
// The two parameters need different names because they stand in one statement. Passing the same
// day twice gives that one whole day; a last day before the first matches no row.
DateLine between(const QDate& first, const QDate& last) {
  DateLine a = from("Tarih1", first), b = upTo("Tarih2", last);
  return {a.sql + b.sql, a.params + b.params};
}

// The callers set the statement first, then bind. An empty line binds nothing, in step with its
// empty SQL.
void bindAll(Dataset& d, const DateLine& line) {
  for (const auto& p : line.params) d.setParam(p.first, p.second);
}

// The grid columns take this format once, in the constructor, while the totals table and the
// report ask for it again each time they are filled.
QString amountFormat() { return Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati; }

// StringGrid1 holds plain text, so its amounts are turned into text here rather than by a column
// format.
QString formatted(double value) {
  return gridexport::displayText(value, FieldType::Float, amountFormat());
}

void paintGrey(QLineEdit* edit) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  edit->setPalette(p);
}

// The parentheses matter: further conditions are appended with "and", which binds tighter than
// "or". Without them a debit outside the period or of another account would still be let through.
// The list, the carried-forward sums and the totals share this text so that they agree on what a
// cash row is.
const char* const kCashRows = "(Kasa_Borc>0 or Kasa_Alacak>0)";

}  // namespace

// The window owns its three datasets through the unique_ptrs; TableKasa, ADOQueryDevir and
// QueryBorcToplam are references to them, so the pointers must be set before the references are
// bound.
TFormKasa::TFormKasa(QWidget* parent)
    : QWidget(parent),
      rows_(std::make_unique<Dataset>()),
      carried_(std::make_unique<Dataset>()),
      totals_(std::make_unique<Dataset>()),
      TableKasa(*rows_),
      ADOQueryDevir(*carried_),
      QueryBorcToplam(*totals_) {
  setObjectName(L("FormKasa"));
  setWindowTitle(L("Kasa Bilgileri"));
  // Closing deletes the window, so no pointer to it may be kept past that; the destructor resets
  // FormKasa.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(960, 620);
  FormKasa = this;

  TableKasa.name = L("TableKasa");
  ADOQueryDevir.name = L("ADOQueryDevir");
  QueryBorcToplam.name = L("QueryBorcToplam");
  // Without DataModule1 the window is still built, but its datasets get no connection.
  if (DataModule1)
    for (Dataset* d : {&TableKasa, &ADOQueryDevir, &QueryBorcToplam}) d->setConnection(&DataModule1->ADOZNT);
  // Lets code that holds just the widget reach the rows by name, the way openOfKind reads the
  // kinds of other windows.
  windows::publishDataset(this, L("TableKasa"), &TableKasa);

  auto* layout = new QVBoxLayout(this);

  // The filter strip: the account, the dates and "Devir".
  auto* strip = new QHBoxLayout;
  // Read-only because its text goes straight into the filter as the account code;
  // SpeedButton1Click fills it. Empty means every account.
  Edit1 = readOnlyEdit(this, "Edit1");
  Edit1->setFixedWidth(120);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Cari Hesap Seç"));
  SpeedButton1->setCheckable(true);
  // Carries two states: checked means a date range is wanted, and disabled means the window is in
  // daily mode (see daily()).
  CheckBoxTarih = new QCheckBox(this);
  CheckBoxTarih->setObjectName(L("CheckBoxTarih"));
  CheckBoxTarih->setToolTip(L("Tarih Aralığı"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  CheckBox1 = new QCheckBox(L("Devir"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  CheckBox1->setChecked(true);
  SpeedButton2 = namedButton(this, "SpeedButton2", L("Filitre Et"), ButtonFocus::Takes);
  QLabel* cariNo = namedLabel(this, "Label1", L("Cari No"));
  cariNo->setBuddy(Edit1);
  strip->addWidget(cariNo);
  strip->addWidget(Edit1);
  strip->addWidget(SpeedButton1);
  strip->addSpacing(12);
  strip->addWidget(CheckBoxTarih);
  strip->addWidget(DateTimePicker1);
  strip->addWidget(namedLabel(this, "Label2", L("ile")));
  strip->addWidget(DateTimePicker2);
  strip->addWidget(CheckBox1);
  strip->addWidget(SpeedButton2);
  strip->addStretch();
  layout->addLayout(strip);

  // The carried-forward rows.
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> devir;
  // Spelling out std::pair in the first entry fixes the element type of the list; the plain braces
  // after it convert to that type.
  for (const auto& [field, caption] : {std::pair{"Borc", "Borç"}, {"Alacak", "Alacak"}, {"Kalan", "Kalan"}}) {
    devir << DBGrid1->makeColumn(L(field), L(caption), 130);
    devir.last().displayFormat = amountFormat();
  }
  DBGrid1->setColumns(devir);
  DBGrid1->setDataset(&ADOQueryDevir);
  DBGrid1->setFixedHeight(96);
  auto* devirRow = new QHBoxLayout;
  devirRow->addWidget(namedLabel(this, "Label3", L("Devir")));
  devirRow->addWidget(DBGrid1, 1);
  layout->addLayout(devirRow);

  // The rows, grouped by currency, each group open, with the sums of its
  // debit and credit.
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  GridColumn tarih = dxDBGrid1->makeColumn(L("Tarih"), L("Tarih"), 108);
  GridColumn vade = dxDBGrid1->makeColumn(L("Vade_Tar"), L("Vadesi"), 80, false);
  tarih.displayFormat = vade.displayFormat = L("dd.mm.yyyy");
  // Kasa_Kur is hidden as a column because the rows are grouped by it further down.
  QVector<GridColumn> grid{dxDBGrid1->makeColumn(L("Kasa_Kur"), L("Kur"), 50, false),
                           dxDBGrid1->makeColumn(L("Car_Kod"), L("Cari Kod"), 110),
                           tarih,
                           dxDBGrid1->makeSumColumn(L("Kasa_Borc"), L("Borç"), 105, amountFormat()),
                           dxDBGrid1->makeSumColumn(L("Kasa_Alacak"), L("Alacak"), 105, amountFormat()),
                           dxDBGrid1->makeColumn(L("Aciklama"), L("Açıklama"), 185),
                           dxDBGrid1->makeColumn(L("Fatura"), L("İşlem Numarası"), 130),
                           dxDBGrid1->makeColumn(L("Islem_Turu"), L("İşlem Türü"), 150)};
  // The rest of the row, hidden until the user shows it from the header's menu.
  for (const auto& [field, caption] :
       {std::pair{"Cari_Kodu_A", "Cari_Kodu_A"}, {"Cari_Borc", "Borç"}, {"Cari_Alacak", "Alacak"}, {"Kur", "Kur"}})
    grid << dxDBGrid1->makeColumn(L(field), L(caption), 80, false);
  grid << vade;
  for (const auto& [field, caption] : {std::pair{"Odeme_Ces", "Ödeme Çeşiti"}, {"Banka", "Banka"}, {"Sube", "Şube"},
                                       {"K_Kart_No", "No"}, {"Alt_Hesap", "Alt_Hesap"}, {"Kayit_Tar", "Kayit_Tar"},
                                       {"Kayit_Saat", "Kayit_Saat"}, {"Personel", "Personel"}})
    grid << dxDBGrid1->makeColumn(L(field), L(caption), 90, false);
  dxDBGrid1->setColumns(grid);
  dxDBGrid1->setListColors();
  // Rows by their place within their group: the first, third ... aqua, the
  // others on the tooltip colour.
  dxDBGrid1->setStripesPerGroup(true);
  dxDBGrid1->setRowColors(QColor(0x00, 0xFF, 0xFF), QApplication::palette().color(QPalette::ToolTipBase));
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setFooterVisible(false);
  dxDBGrid1->setDataset(&TableKasa);
  // The statement in SpeedButton2Click sorts by this column first, so the rows of one currency
  // arrive together. Keep the two in step.
  dxDBGrid1->setGroupColumn(L("Kasa_Kur"));
  QLabel* band = namedLabel(this, "Band1", L("Genel ve Şahıs Carisi"));
  band->setAlignment(Qt::AlignCenter);
  band->setStyleSheet(L("font-weight: bold"));
  layout->addWidget(band);
  layout->addWidget(dxDBGrid1, 1);

  // The account of the current row, and the totals per currency.
  auto* bottom = new QHBoxLayout;
  auto* left = new QGridLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  for (DBEdit* e : {DBEdit1, DBEdit2}) {
    e->setReadOnly(true);
    // Tab passes over these read-only boxes, while a click still allows their text to be selected
    // and copied.
    e->setFocusPolicy(Qt::ClickFocus);
    paintGrey(e);
  }
  // Cari_ad and Cari_soyad are aliases given in the statement of SpeedButton2Click, so renaming
  // them there means renaming them here and in Rapor.
  DBEdit1->bind(&TableKasa, L("Cari_ad"));
  DBEdit2->bind(&TableKasa, L("Cari_soyad"));
  left->addWidget(namedLabel(this, "Label4", L("Ad")), 0, 0);
  left->addWidget(DBEdit1, 0, 1);
  left->addWidget(namedLabel(this, "Label5", L("Soyad")), 1, 0);
  left->addWidget(DBEdit2, 1, 1);

  BitBtn1 = namedButton(this, "BitBtn1", L("&Tahsilat"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("T&ediye"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", L("&Hesaba Para Yatır"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", L("He&saptan Para Çek"), ButtonFocus::Takes);
  left->addWidget(BitBtn1, 2, 0);
  left->addWidget(BitBtn2, 2, 1);
  left->addWidget(BitBtn4, 3, 0);
  left->addWidget(BitBtn5, 3, 1);
  bottom->addLayout(left, 1);

  // Doviz_Toplamlari fills the cells by position, so the order of these headings must match its
  // list of cells.
  StringGrid1 = new QTableWidget(0, 4, this);
  StringGrid1->setObjectName(L("StringGrid1"));
  StringGrid1->setHorizontalHeaderLabels({L("Kur"), L("Borç"), L("Alacak"), L("Kalan")});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->setFixedHeight(120);
  bottom->addWidget(StringGrid1, 2);
  layout->addLayout(bottom);

  auto* buttons = new QHBoxLayout;
  BitBtn11 = namedButton(this, "BitBtn11", L("Rapor Al"), ButtonFocus::Takes);
  BitBtn12 = namedButton(this, "BitBtn12", L("R. Düzenle"), ButtonFocus::Takes);
  BitBtn9 = namedButton(this, "BitBtn9", L("Excel"), ButtonFocus::Takes);
  BitBtn10 = namedButton(this, "BitBtn10", L("HTML"), ButtonFocus::Takes);
  BitBtn8 = namedButton(this, "BitBtn8", L("&Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn11, BitBtn12, BitBtn9, BitBtn10}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn8);
  layout->addLayout(buttons);

  installEventFilter(this);
  // Keys go to the focused child, so the filter has to sit on the children as well as on the
  // window. findChildren sees just the widgets that exist by now; a control created after this
  // loop would miss Ctrl+L and Escape.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
  connectGuarded(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
  connectGuarded(BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(); });
  connectGuarded(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
  connect(BitBtn8, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // The staff, the currencies and the payment kinds, as the receipts and
  // slips opened from here read them.
  guard([] {
    if (DataModule2) {
      // Closing and reopening reads the staff afresh, whereas the currencies and payment kinds are
      // opened only if they are not open yet.
      DataModule2->TablePersonel.close();
      DataModule2->TablePersonel.open();
      if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
    }
    if (DataModule1) {
      Dataset& odeme = DataModule1->TableOdeme_Ces;
      if (!odeme.active()) odeme.open();
      // This moves the cursor of a shared table, also when it was open before, so other users of
      // TableOdeme_Ces see it on the first record.
      odeme.first();
    }
  });
}

TFormKasa::~TFormKasa() {
  // A newer window may have taken the pointer over, and it must then stay.
  if (FormKasa == this) FormKasa = nullptr;
  // The members, and with them the datasets, are destroyed before the QWidget base deletes the
  // child controls. Detaching here keeps the grids and edits from holding datasets that are
  // already gone.
  dxDBGrid1->setDataset(nullptr);
  DBGrid1->setDataset(nullptr);
  DBEdit1->bind(nullptr);
  DBEdit2->bind(nullptr);
}

void TFormKasa::setKasa_Rapor_Modu(const QString& mode) { mode_ = mode; }

// No separate flag is kept: the mode is read from the date box being disabled. Enabling or
// disabling that box for any other reason would change which rows are listed.
bool TFormKasa::daily() const { return !CheckBoxTarih->isEnabled(); }

void TFormKasa::SpeedButton2Click() {
  const QString kod = Edit1->text();
  const bool account = !kod.isEmpty();
  const QDate first = DateTimePicker1->date(), last = DateTimePicker2->date();
  // True when there is a first date, which the carried-forward sums need as their limit.
  const bool ranged = daily() || CheckBoxTarih->isChecked();

  // The rows of the period.
  DateLine rows;
  // Daily mode uses the first picker alone and ignores the second one and the check mark. With
  // neither case the line stays empty and the list is undated.
  if (daily())
    rows = between(first, first);
  else if (CheckBoxTarih->isChecked())
    rows = between(first, last);
  TableKasa.close();
  // The left join keeps movements whose account has no row in Cari_Kod; their name fields are then
  // null. Cari_Kayit_No comes last in the order to settle rows with the same currency and date.
  TableKasa.setSql(L("Select Cari.*,Cari_Kod.Ad As Cari_ad,Cari_Kod.Soyad As Cari_soyad From Cari\n"
                     "Left Join Cari_Kod On Cari_Kod.Cari_Kod=Cari.Car_Kod\n"
                     "Where ") +
                   L(kCashRows) + rows.sql + (account ? L(" and Car_Kod=:Car_Kod") : QString()) + L("\nOrder By ") +
                   Dialect::orderKey(L("Kasa_Kur")) + L(",") + Dialect::orderKey(L("Tarih")) + L(",Cari_Kayit_No"));
  bindAll(TableKasa, rows);
  // Bound under the same test that put :Car_Kod into the statement, so placeholder and value come
  // and go together.
  if (account) TableKasa.setParam(L("Car_Kod"), kod);
  TableKasa.open();

  // Carried forward: everything before the first date, per currency.
  ADOQueryDevir.close();
  // Otherwise the dataset stays closed after the close above, which Rapor reads as no
  // carried-forward rows.
  if (CheckBox1->isChecked() && ranged) {
    ADOQueryDevir.setSql(L("Select Sum(Kasa_Borc) As Borc,\n"
                           "Sum(Kasa_Alacak) As Alacak,Sum(Kasa_Borc)-Sum(Kasa_Alacak) As Kalan,Kasa_Kur From Cari\n"
                           "Where ") +
                         L(kCashRows) + L("\nand Tarih<:Tarih1") +
                         (account ? L("\nand Car_Kod=:Car_Kod") : QString()) + L("\nGroup By Kasa_Kur\nOrder By ") +
                         Dialect::orderKey(L("Kasa_Kur")));
    // The strict "<" here meets the ">=" of the list at the same midnight: with the 5th as first
    // date, a movement on the 4th is carried, one on the 5th is listed, and none counts twice.
    ADOQueryDevir.setParam(L("Tarih1"), dayStart(first));
    if (account) ADOQueryDevir.setParam(L("Car_Kod"), kod);
    ADOQueryDevir.open();
  }

  Doviz_Toplamlari();
}

// Reads the filter controls again by itself, so its choice of dates and account must stay in line
// with SpeedButton2Click, which calls it last.
void TFormKasa::Doviz_Toplamlari() {
  StringGrid1->clearContents();
  StringGrid1->setRowCount(0);

  // With "Devir" the totals run from the first movement to the end of the
  // period: the carried-forward row plus the period's rows.
  const QDate first = DateTimePicker1->date(), last = DateTimePicker2->date();
  const bool devir = CheckBox1->isChecked();
  DateLine dates;
  // Leaving out the lower bound is what brings the earlier movements in; nothing is added up from
  // ADOQueryDevir. For the 5th to the 9th, "Devir" on sums all before the 10th at 00:00, and off
  // sums from the 5th at 00:00. Undated totals are the same either way.
  if (daily())
    dates = devir ? upTo("Tarih", first) : between(first, first);
  else if (CheckBoxTarih->isChecked())
    dates = devir ? upTo("Tarih2", last) : between(first, last);
  const QString kod = Edit1->text();
  QueryBorcToplam.close();
  QueryBorcToplam.setSql(L("Select Sum(Kasa_Borc) As Borc,Sum(Kasa_Alacak) As Alacak,Kasa_Kur from Cari Where ") +
                         L(kCashRows) + dates.sql + (kod.isEmpty() ? QString() : L(" and Car_Kod=:Car_Kod")) +
                         L("\nGroup by Kasa_Kur\nOrder By ") + Dialect::orderKey(L("Kasa_Kur")));
  bindAll(QueryBorcToplam, dates);
  if (!kod.isEmpty()) QueryBorcToplam.setParam(L("Car_Kod"), kod);
  QueryBorcToplam.open();

  // A row without a currency gets no line.
  const int borc = QueryBorcToplam.field(L("Borc")).index();
  const int alacak = QueryBorcToplam.field(L("Alacak")).index();
  const int kur = QueryBorcToplam.field(L("Kasa_Kur")).index();
  for (int r = 0; r < QueryBorcToplam.recordCount(); ++r) {
    const QString currency = QueryBorcToplam.valueAt(r, kur).toString();
    // A null Kasa_Kur also reads as empty text. The skip applies to this table alone: Rapor still
    // counts such a row among its numbered totals.
    if (currency.isEmpty()) continue;
    const double b = QueryBorcToplam.valueAt(r, borc).toDouble(), a = QueryBorcToplam.valueAt(r, alacak).toDouble();
    // Taken from the table, not from r, because skipped records would otherwise leave gaps.
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    const QStringList cells{currency, formatted(b), formatted(a), formatted(b - a)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(c == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter));
      // The table takes ownership of the item.
      StringGrid1->setItem(row, c, item);
    }
  }
}

void TFormKasa::SpeedButton1Click() {
  const QVariantMap row = windows::pickRow(L("TFormCari_Ara"), this);
  // A result without Cari_Kod, such as an empty map, clears the account. The list is not requeried
  // here; the new account takes effect with the next SpeedButton2Click.
  Edit1->setText(row.value(L("Cari_Kod")).toString());
  // The click has already toggled the checkable button, so its state is set again from the text:
  // pressed means an account is chosen.
  SpeedButton1->setChecked(!Edit1->text().isEmpty());
}

namespace {

// The open window of a class whose published kinds stand on the kind.
QWidget* openOfKind(const QString& windowClass, const QString& kind) {
  for (QWidget* w : windows::findAllOpen(windowClass)) {
    Dataset* kinds = windows::publishedDataset(w, L("TableIslem_Turu"));
    // The window's kind is the current row of its kinds. Windows that publish none, or whose
    // dataset is closed or empty, are passed over before that row is read.
    if (kinds && kinds->active() && !kinds->isEmpty() && textOf(*kinds, L("Islem_Turu")) == kind) return w;
  }
  return nullptr;
}

}  // namespace

void TFormKasa::openReceipt(const QString& kind, const QString& caption) {
  // None showing the kind: a new one (one showing the other kind stays as it is).
  if (QWidget* open = openOfKind(L("TFormTahsilatMak1"), kind)) return windows::bringToFront(open);
  // The kind and caption travel in the request, and the window is opened in one call; openBankSlip
  // instead splits creating from showing.
  WindowRequest r{L("TFormTahsilatMak1")};
  r.kind = kind;
  r.caption = caption;
  r.askedBy = caption;
  windows::open(r);
}

void TFormKasa::openBankSlip(const QString& kind, const QString& caption) {
  if (QWidget* open = openOfKind(L("TFormBankaYatirma"), kind)) return windows::bringToFront(open);
  WindowRequest r{L("TFormBankaYatirma")};
  r.kind = kind;
  r.askedBy = kind;
  // Created without being shown, so that the kind and the title are in place before the user sees
  // the window.
  QWidget* w = windows::create(r);
  if (!w) return;
  if (Dataset* kinds = windows::publishedDataset(w, L("TableIslem_Turu"))) {
    if (!kinds->active()) kinds->open();
    // Puts the new window on its kind; a later openOfKind recognises it by this position. The
    // dataset is opened first because locate needs its rows.
    kinds->locate(L("Islem_Turu"), kind);
  }
  // An empty caption keeps the title the window gave itself, as with BitBtn4Click.
  if (!caption.isEmpty()) w->setWindowTitle(caption);
  windows::show(w, r);
}

void TFormKasa::BitBtn1Click() { openReceipt(Islem_Tahsilat, L("Tahsilat İşlemi")); }
void TFormKasa::BitBtn2Click() { openReceipt(Islem_Tediye, L("Ödeme İşlemi")); }
void TFormKasa::BitBtn4Click() { openBankSlip(Islem_Para_Yatir, {}); }
void TFormKasa::BitBtn5Click() { openBankSlip(Islem_Para_Cek, L("Bankadan Para Çekme")); }

void TFormKasa::BitBtn9Click() {
  // With no file name nothing is written. The table is taken from the grid, under the window
  // title.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormKasa::BitBtn10Click() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Works on the datasets as they stand open, so a filter changed since the last SpeedButton2Click
// is not in the rows. Currency sums reach the template twice: as numbered variables and as extra
// fields on each row.
Report TFormKasa::Rapor() {
  Report report = Rapor_Sablonu(L("Kasa"));
  // Per currency: the carried-forward and total rows, in their order.
  struct Sums {
    double borc = 0, alacak = 0;
  };
  QHash<QString, Sums> devir, toplam, doviz;
  // Publishes one dataset as variables numbered from 1 and also sums it by currency into the hash.
  // Two carried-forward currencies give Devir.Kasa_Kur1, Devir.Borc1 and so on, then
  // Devir.Kasa_Kur2, with Devir.Sayi at 2.
  const auto read = [](Dataset& d, const char* borc, const char* alacak, const char* prefix, QHash<QString, Sums>& into,
                       Report& report) {
    int n = 0;
    if (d.active()) {
      const int b = d.field(L(borc)).index(), a = d.field(L(alacak)).index(), k = d.field(L("Kasa_Kur")).index();
      for (int r = 0; r < d.recordCount(); ++r) {
        const QString kur = d.valueAt(r, k).toString();
        Sums& s = into[kur];
        s.borc += d.valueAt(r, b).toDouble();
        s.alacak += d.valueAt(r, a).toDouble();
        ++n;
        const QString at = QString::number(n);
        report.setVariable(L(prefix) + L(".Kasa_Kur") + at, kur);
        report.setVariable(L(prefix) + L(".Borc") + at, d.valueAt(r, b).toDouble());
        report.setVariable(L(prefix) + L(".Alacak") + at, d.valueAt(r, a).toDouble());
        report.setVariable(L(prefix) + L(".Kalan") + at, d.valueAt(r, b).toDouble() - d.valueAt(r, a).toDouble());
        for (const char* amount : {".Borc", ".Alacak", ".Kalan"}) report.setFormat(L(prefix) + L(amount) + at, amountFormat());
      }
    }
    // Set outside the test for an open dataset, so a template can read the count, 0, when nothing
    // is carried forward.
    report.setVariable(L(prefix) + L(".Sayi"), n);
  };
  read(ADOQueryDevir, "Borc", "Alacak", "Devir", devir, report);
  read(QueryBorcToplam, "Borc", "Alacak", "Toplam", toplam, report);

  QVector<QVariantMap> rows;
  if (TableKasa.active()) {
    const QVector<Field*> fields = TableKasa.fields();
    const int kur = TableKasa.field(L("Kasa_Kur")).index();
    const int borc = TableKasa.field(L("Kasa_Borc")).index(), alacak = TableKasa.field(L("Kasa_Alacak")).index();
    // A pass of its own, because each row carries the sum of its whole currency: debits of 100 and
    // 50 in one currency put Doviz_Borc 150 on both rows.
    for (int r = 0; r < TableKasa.recordCount(); ++r) {
      Sums& s = doviz[TableKasa.valueAt(r, kur).toString()];
      s.borc += TableKasa.valueAt(r, borc).toDouble();
      s.alacak += TableKasa.valueAt(r, alacak).toDouble();
    }
    for (int r = 0; r < TableKasa.recordCount(); ++r) {
      QVariantMap row;
      for (Field* f : fields) row.insert(f->fieldName(), TableKasa.valueAt(r, f->index()));
      const QString k = TableKasa.valueAt(r, kur).toString();
      // A currency missing from a hash yields zeros. For a dated list with "Devir" on, carried
      // sums of 300 and 100 and listed sums of 50 and 20 go with totals of 350 and 120, so
      // Toplam_Kalan is 230.
      const Sums p = doviz.value(k), c = devir.value(k), t = toplam.value(k);
      row.insert(L("Doviz_Borc"), p.borc);
      row.insert(L("Doviz_Alacak"), p.alacak);
      row.insert(L("Devir_Borc"), c.borc);
      row.insert(L("Devir_Alacak"), c.alacak);
      row.insert(L("Devir_Kalan"), c.borc - c.alacak);
      row.insert(L("Toplam_Borc"), t.borc);
      row.insert(L("Toplam_Alacak"), t.alacak);
      row.insert(L("Toplam_Kalan"), t.borc - t.alacak);
      rows << row;
    }
  }
  // With no row there is nothing to take field names from, so the names are listed by hand and the
  // template still finds them. A field added to the rows above belongs here too.
  if (rows.isEmpty())
    report.setRows(QStringList{L("Kasa_Kur"), L("Car_Kod"), L("Cari_ad"), L("Cari_soyad"), L("Tarih"), L("Kasa_Borc"),
                               L("Kasa_Alacak"), L("Aciklama"), L("Fatura"), L("Islem_Turu"), L("Doviz_Borc"),
                               L("Doviz_Alacak"), L("Devir_Borc"), L("Devir_Alacak"), L("Devir_Kalan"),
                               L("Toplam_Borc"), L("Toplam_Alacak"), L("Toplam_Kalan")},
                   {});
  else
    report.setRows(rows);
  for (const char* amount : {"Kasa_Borc", "Kasa_Alacak", "Doviz_Borc", "Doviz_Alacak", "Devir_Borc", "Devir_Alacak",
                             "Devir_Kalan", "Toplam_Borc", "Toplam_Alacak", "Toplam_Kalan"})
    report.setFormat(L(amount), amountFormat());
  report.setFormat(L("Tarih"), L("dd.mm.yyyy"));
  report.setVariable(L("Baslik"), windowTitle());
  report.setVariable(L("DATE"), QDate::currentDate());
  report.setVariable(L("Tarih1"), DateTimePicker1->date());
  // In daily mode the second picker plays no part, so the period ends on the day it starts.
  report.setVariable(L("Tarih2"), daily() ? DateTimePicker1->date() : DateTimePicker2->date());
  report.setVariable(L("Unvani"), Firma_Unvani);
  return report;
}

void TFormKasa::BitBtn11Click() { Rapor().preview(this); }
void TFormKasa::BitBtn12Click() { Rapor().design(this); }

void TFormKasa::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget can be shown more than once; the first fill and the connection below must happen
  // once, or each further show would add another refresh per activation.
  if (shown_) return;
  shown_ = true;
  // Filled once the opener has set the window up, and again whenever it
  // becomes the main window's active child after another one.
  guard([this] { SpeedButton2Click(); });
  mode_ = L("EVET");
  dxDBGrid1->view()->setFocus();
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Outside an MDI area there is no activation to follow, so the list is then refreshed by the
  // button alone.
  if (!sub || !sub->mdiArea()) return;
  connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
    // The signal comes for every sub-window of the area, and with null when none is active;
    // neither case concerns this list.
    if (active != sub) return;
    guard([this] { SpeedButton2Click(); });
    dxDBGrid1->view()->setFocus();
  });
}

bool TFormKasa::eventFilter(QObject* watched, QEvent* event) {
  // Accepting the override makes Qt deliver Ctrl+L and Escape as ordinary key presses, handled
  // below, instead of using them for a shortcut elsewhere.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if ((mods == Qt::ControlModifier && k->key() == Qt::Key_L) || (mods == Qt::NoModifier && k->key() == Qt::Key_Escape)) {
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that the exact comparisons depend just on Ctrl, Shift, Alt and
    // the like.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
      Hesap_Makinesi_Ac(this, QApplication::focusWidget());
      return true;
    }
    if (mods == Qt::NoModifier && k->key() == Qt::Key_Escape) {
      closeWindow(this);
      // Returning true ends the event here, so the focused control does not act on the Escape that
      // closes the window.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

/*
 * Lists the stock movement lines of one item, warehouse, shelf or group, with running totals,
 * filters, exports, reports and a jump to the document behind a line. A shared master dataset
 * supplies the key: Hareket_Listele picks the mode and listens to that master, and relist rebuilds
 * the query when the master, a filter or the sort order changes. With the list open,
 * computeCarryOver and computeRunningSums prepare the sums, and lineChanged then shows those of
 * the current row. Their order matters, because the sums read the list's key parameter and rows.
 * fromRequest positions the master before a window lists it.
 */
#include "stock/Hareket.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/StockPick.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/QueryLists.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

// The window constructed last. The destructor clears the pointer only while it still names that
// window, so closing an older one leaves the newer one registered for reuse by fromRequest.
TFormHareket* FormHareket = nullptr;

namespace {

// Ties a kind of list to the column it filters on and to the master field that supplies the key.
// The two names can differ: group mode compares Satis_Alt.Grup with the master's Mal_Grup.
struct Mode {
  const char* caption;
  const char* column;     // Satis_Alt column
  const char* parameter;  // field of the master row
};
// Captions double as keys: prepareMode writes them to the window title and Filtreleri_Uygula finds
// the mode again from that title, so a changed caption has to stay unique here.
constexpr Mode kModes[] = {
    {"Stok Hareketi", "Mal_Kodu", "Mal_Kodu"},
    {"Depo Hareketi", "Depo", "Depo"},
    {"Reyon Hareketi", "Reyon", "Reyon"},
    {"Grup Hareketi", "Grup", "Mal_Grup"},
};

// Ignores case, so callers may spell the column freely; the returned row carries the spelling that
// the exact comparisons in masterOf and itemMode rely on. Null means that there is no such mode.
const Mode* modeOfColumn(const QString& column) {
  for (const Mode& m : kModes)
    if (column.compare(QLatin1String(m.column), Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}
// Unlike the column look-up this needs the exact caption. A title set to some other text gives
// null.
const Mode* modeOfCaption(const QString& caption) {
  for (const Mode& m : kModes)
    if (caption == L(m.caption)) return &m;
  return nullptr;
}

// The shared master of a mode.
Dataset& masterOf(const QString& column) {
  if (column == L("Depo")) return DataModule2->TableDepo;
  if (column == L("Reyon")) return DataModule2->TableReyon;
  if (column == L("Grup")) return DataModule2->TableMal_Grup;
  return DataModule2->TableStok;
}

// The combo box entries in this order. The blank first one stands for no filter, since relist
// tests for an index above 0; the others are compared as they stand with Satis_Alt.Islem_Turu, so
// a changed spelling here would stop matching the stored lines.
const char* const kIslemTurleri[] = {
    "", "Alınan Hediye", "Alınan İade Konsinye", "Alınan Konsinye", "Alış", "Alış İade", "Depo Fişi", "Devir",
    "Express İade", "Express Kasa", "Faturalı Alış", "Faturalı Perakende Satış", "Faturalı Toptan Satış", "Fire",
    "Perakende Satış", "Perakende Satış İade", "Sarf", "Stok Artır", "Stok Azalt", "Toptan Satış",
    "Toptan Satış İade", "Üretim Firesi", "Üretimden Çıkış", "Üretime Giriş", "Verilen Hediye",
    "Verilen İade Konsinye", "Verilen Konsinye"};

// The list's divisions give an empty value where the divisor is 0 (NULLIF):
// PostgreSQL refuses a division by zero, which would fail the whole list.
const char* const kListSql =
    "Select Satis_Alt.*,Satis_Islem.Ad,Satis_Islem.Fatura_No,Satis_Islem.Faturalandi,\n"
    "Case when (Satis_Alt.Tutar=0) or (Satis_Alt.TLTutar=0) then 0\n"
    "when (Satis_Alt.Tutar>0) and (Satis_Alt.TLTutar>0) then (Satis_Alt.Indirim_Miktari*100)/"
    "NULLIF(Satis_Alt.Tutar*(Satis_Alt.TLTutar/NULLIF(Satis_Alt.Kalan_Kdvsiz_Kendi,0)),0)\n"
    "end As Isk_Yuzde,(Satis_Alt.Kalan_Kdvsiz_Kendi/NULLIF(Satis_Alt.Miktar,0)) As Gercek_Fiyat,"
    "Satis_Islem.Irsaliye_No As Irs_No,\n"
    "((Satis_Alt.Kalan_Kdvsiz_Kendi/NULLIF(Satis_Alt.Miktar,0))+(((Satis_Alt.Kalan_Kdvsiz_Kendi/"
    "NULLIF(Satis_Alt.Miktar,0))*Satis_Alt.Son_Alis_Fiyat)/100)) As Ithalat_Fiyat\n"
    "from Satis_Alt Left Join Satis_Islem On Satis_Alt.Islem_No=Satis_Islem.Kayit_No Where Satis_Alt.Stok=:Stok";

// Undated lines come first, and Kayit_No settles the order within one date. Running sums follow
// the row order, so without the second key two lines of one day could swap places, and their sums
// with them, between two readings.
const char* const kDefaultOrder = "Order By Satis_Alt.Tarih NULLS FIRST,Satis_Alt.Kayit_No";

// Columns that the list computes or takes from the header: sorted by their
// own names, the rest as Satis_Alt's.
bool listOwnColumn(const QString& f) {
  // These names exist only in the select list or in Satis_Islem, so prefixing them with Satis_Alt,
  // as sortByColumn does for the other fields, would name a column that the table lacks.
  for (const char* c : {"Ad", "Fatura_No", "Faturalandi", "Irs_No", "Isk_Yuzde", "Gercek_Fiyat", "Ithalat_Fiyat"})
    if (f.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The columns that show prices: hidden without the sale-price right; the
// purchase-price right hides the import price too.
const char* const kSalePriceColumns[] = {"Fiyat", "Gercek_Fiyat", "Isk_Yuzde", "Kalan_Kdvsiz_Kendi", "Kalan_Kendi"};

// A display box for a sum: it takes no focus, so Tab passes over it, and it shows 0 until the
// first sums are written.
QLineEdit* box(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  e->setText(QStringLiteral("0"));
  return e;
}

// Binds a header field to a dataset. Click focus keeps it out of the Tab order while its text can
// still be selected with the mouse.
DBEdit* lineEdit(QWidget* parent, const char* name, Dataset* ds, const char* field) {
  auto* e = new DBEdit(parent);
  e->setObjectName(L(name));
  e->setFocusPolicy(Qt::ClickFocus);
  e->bind(ds, L(field));
  return e;
}

// An empty mask falls back to two decimals with grouping, so the boxes stay readable when no
// format is set.
QString number(const QString& mask, double v) {
  return displayformat::formatNumber(mask.isEmpty() ? QStringLiteral("#,##0.00") : mask, v);
}

}  // namespace

// State of one window. The four datasets belong to it, while master points to a dataset shared
// through DataModule2 that this window neither owns nor closes; it only listens to it and has to
// take its listener off again.
struct TFormHareket::Private {
  Dataset list, isl, sDevam, islemKur;
  Dataset* master = nullptr;
  int masterListener = 0;
  int listListener = 0;
  QString column, parameter;
  QString order = L(kDefaultOrder);
  QVector<QPair<QString, bool>> sortColumns;  // field, descending
  // Sums through each row of the list, in its order; rows from `valid` on
  // could not be counted (a unit without a conversion).
  QVector<Totals> running;
  // Number of leading rows in running that hold usable sums. Any index into running has to be
  // checked against it first, because the vector is sized for all rows before they are counted.
  int valid = 0;
  // The sums before the start date; all zero while the date filter is off.
  Totals carry;
  // What the totals row displays at present, kept so that totals() can return it without parsing
  // formatted text.
  Totals shown;
  bool picker = false;
  // True while relist works. It stops the master's listener from starting a second relist inside
  // the first, and lets lineChanged ignore the moment when the list is closed.
  bool listing = false;
  // The full column set before rights are applied. applyRights filters from this copy each time,
  // so a column hidden once can return when the right is there again.
  QVector<GridColumn> allColumns;
};

TFormHareket::TFormHareket(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>()) {
  setObjectName(L("FormHareket"));
  setWindowTitle(L("Hareket"));
  resize(1000, 620);
  Connection* db = &DataModule1->ADOZNT;
  for (auto [ds, name] : {std::pair{&d->list, "TableHareket"}, std::pair{&d->isl, "ADOQueryIsl"},
                          std::pair{&d->sDevam, "ADOQueryS_Devam"}, std::pair{&d->islemKur, "TableIslemKur"}}) {
    ds->setConnection(db);
    ds->name = L(name);
  }
  // Three queries that follow the current line, each with a single parameter that lineChanged
  // sets. The first two feed header boxes, so those boxes change with every move in the list.
  d->isl.setSql(L("Select * From Satis_Islem Where Kayit_no=:Islem_no"));
  d->sDevam.setSql(L("Select * From Satis_Alt_Devam Where Kayit_no=:Kayit_No"));
  d->islemKur.setSql(L("Select * From Islem_Kur Where\nKayit_no=:Islem_No"));
  windows::publishDataset(this, L("TableHareket"), &d->list);
  setAutoEdit(this, false);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);

  // Header boxes.
  auto* header = new QGridLayout;
  outer->addLayout(header);
  DBEdit1 = lineEdit(this, "DBEdit1", &d->list, "Mal_Kodu");
  DBEdit2 = lineEdit(this, "DBEdit2", &d->list, "Mal_Adi");
  DBEdit6 = lineEdit(this, "DBEdit6", &d->list, "Grup");
  DBEdit5 = lineEdit(this, "DBEdit5", &d->list, "Depo");
  DBEdit3 = lineEdit(this, "DBEdit3", &d->list, "Reyon");
  SpeedButton2 = speedButton(this, "SpeedButton2", L("…"), L("Stok Ara"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Depo Ara"));
  SpeedButton3 = speedButton(this, "SpeedButton3", L("…"), L("Reyon Ara"));
  SpeedButton4 = speedButton(this, "SpeedButton4", L("…"), L("Grup Ara"));
  const auto labelled = [&](int row, int col, const char* caption, QWidget* w, QWidget* button = nullptr) {
    header->addWidget(new QLabel(L(caption), this), row, col);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(0);
    cell->addWidget(w, 1);
    if (button) cell->addWidget(button);
    header->addLayout(cell, row, col + 1);
  };
  labelled(0, 0, "Mal Kodu", DBEdit1, SpeedButton2);
  labelled(0, 2, "Mal Adı", DBEdit2);
  labelled(0, 4, "Grubu", DBEdit6, SpeedButton4);
  labelled(1, 0, "Depo", DBEdit5, SpeedButton1);
  labelled(1, 2, "Reyon", DBEdit3, SpeedButton3);
  DBEdit7 = lineEdit(this, "DBEdit7", &d->isl, "Prof_Grubu");
  DBEdit8 = lineEdit(this, "DBEdit8", &d->isl, "Personel_No");
  labelled(1, 4, "Stok İşlem Tipi", DBEdit7);
  labelled(2, 0, "Personel", DBEdit8);
  DBEdit9 = lineEdit(this, "DBEdit9", &d->sDevam, "Uretilen_Urun_Kodu");
  DBEdit10 = lineEdit(this, "DBEdit10", &d->sDevam, "Uretilen_Urun_Adi");
  DBEdit11 = lineEdit(this, "DBEdit11", &d->sDevam, "U_Miktar");
  labelled(2, 2, "Üretilen Ürün", DBEdit9);
  labelled(2, 4, "Üretilen Ürün Adı", DBEdit10);
  labelled(2, 6, "Üretilen Miktar", DBEdit11);

  // Filter strip.
  auto* filters = new QHBoxLayout;
  outer->addLayout(filters);
  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  for (const char* t : kIslemTurleri) ComboBox1->addItem(L(t));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  ComboBox2->addItem(L("Stok İşlem Tipi Seçin"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Tablo Düzenle"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  filters->addWidget(CheckBox1);
  filters->addWidget(DateTimePicker1);
  filters->addWidget(DateTimePicker2);
  filters->addWidget(ComboBox1, 1);
  filters->addWidget(ComboBox2, 1);
  filters->addWidget(BitBtn2);
  filters->addWidget(BitBtn1);

  // Carry-over row.
  auto* carry = new QGridLayout;
  Edit4 = box(this, "Edit4");
  Edit5 = box(this, "Edit5");
  Edit6 = box(this, "Edit6");
  dxCurrencyEdit6 = box(this, "dxCurrencyEdit6");
  dxCurrencyEdit7 = box(this, "dxCurrencyEdit7");
  dxCurrencyEdit8 = box(this, "dxCurrencyEdit8");
  dxCurrencyEdit9 = box(this, "dxCurrencyEdit9");
  dxCurrencyEdit10 = box(this, "dxCurrencyEdit10");
  // One caption list serves both the carry-over row and the totals row. The box arrays must keep
  // this order, because captions and boxes are paired by index.
  const char* const captions[] = {"Giren Stok",  "Çıkan Stok",  "Kalan Stok",           "Giren Tutar",
                                  "Çıkan Tutar", "Kalan Tutar", "Girenlerin Ortalaması", "Çıkanların Ortalaması"};
  {
    QLineEdit* boxes[] = {Edit4, Edit5, Edit6, dxCurrencyEdit6, dxCurrencyEdit7, dxCurrencyEdit8, dxCurrencyEdit9,
                          dxCurrencyEdit10};
    carry->addWidget(new QLabel(L("Devir"), this), 1, 0);
    for (int i = 0; i < 8; ++i) {
      carry->addWidget(new QLabel(L(captions[i]), this), 0, i + 1);
      carry->addWidget(boxes[i], 1, i + 1);
    }
  }
  outer->addLayout(carry);

  // The list.
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setRowColors(QColor(Qt::cyan), QApplication::palette().toolTipBase().color());
  const auto column = [](const char* field, const char* caption, int width, bool visible = true) {
    GridColumn c{L(field), L(caption), width};
    c.visible = visible;
    c.name = L("DBGrid1") + c.fieldName;
    return c;
  };
  // Gercek_Fiyat, Isk_Yuzde and Ithalat_Fiyat are computed by kListSql. With Miktar 3 and
  // Kalan_Kdvsiz_Kendi 90, Gercek_Fiyat is 30, and a Son_Alis_Fiyat of 10 makes Ithalat_Fiyat 30 +
  // 30*10/100 = 33. With Tutar 100, TLTutar 180 and Indirim_Miktari 20, Isk_Yuzde is
  // 20*100/(100*(180/90)) = 10.
  d->allColumns = {
      column("Tarih", "Tarih", 95),
      column("Genel_Islem", "G/Ç", 55),
      column("Islem_Turu", "İslem", 140),
      column("Miktar", "Miktar", 70),
      column("Miktar_Birim", "Birim", 50),
      column("Fiyat", "Fiyat", 80),
      column("Gercek_Fiyat", "(Fiyat-İnd+Mas)", 95),
      column("Fiyat_Kur", "Kur", 40),
      column("Kdv", "Kdv", 40, false),
      column("Isk_Yuzde", "% İsk.", 55),
      column("Kalan_Kdvsiz_Kendi", "Tutar", 85),
      column("Kalan_Kendi", "Kalan", 85, false),
      column("Musteri_No", "Müşteri No", 85),
      column("Ad", "Ad", 150),
      column("Fatura_No", "Evrak No", 70),
      column("Faturalandi", "Fiş Türü", 70),
      column("Irs_No", "İrsaliye No", 75),
      column("Ithalat_Fiyat", "İthalat Fiyatı", 85),
  };
  DBGrid1->setLayoutKey(L("Izgara/KVXHAREKET/DBGrid1"));
  DBGrid1->setDataset(&d->list);
  // Sorting happens in the query, through sortByColumn. If the view sorted by itself, the rows on
  // screen would no longer follow the order in which the running sums were added up.
  DBGrid1->view()->setSortingEnabled(false);
  outer->addWidget(DBGrid1, 1);

  // Totals row.
  auto* totals = new QGridLayout;
  Label1 = namedLabel(this, "Label1", L("Giren Stok"));
  Label2 = namedLabel(this, "Label2", L("Çıkan Stok"));
  Label3 = namedLabel(this, "Label3", L("Kalan Stok"));
  Edit1 = box(this, "Edit1");
  Edit2 = box(this, "Edit2");
  Edit3 = box(this, "Edit3");
  dxCurrencyEdit1 = box(this, "dxCurrencyEdit1");
  dxCurrencyEdit2 = box(this, "dxCurrencyEdit2");
  dxCurrencyEdit3 = box(this, "dxCurrencyEdit3");
  dxCurrencyEdit4 = box(this, "dxCurrencyEdit4");
  dxCurrencyEdit5 = box(this, "dxCurrencyEdit5");
  {
    QWidget* labels[] = {Label1, Label2, Label3};
    QLineEdit* boxes[] = {Edit1, Edit2, Edit3, dxCurrencyEdit1, dxCurrencyEdit2, dxCurrencyEdit3, dxCurrencyEdit4,
                          dxCurrencyEdit5};
    for (int i = 0; i < 8; ++i) {
      // The first three captions are member labels because prepareMode shows and hides them
      // together with their boxes; the other five stay as they are and need no name.
      totals->addWidget(i < 3 ? labels[i] : new QLabel(L(captions[i]), this), 0, i);
      totals->addWidget(boxes[i], 1, i);
    }
  }
  // Quantities stay hidden until prepareMode finds item mode, the only one in which they are added
  // up.
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Edit1, Edit2, Edit3}) w->hide();
  outer->addLayout(totals);

  // Command bar.
  auto* bar = new QToolBar(this);
  bar->setObjectName(L("dxBarManager1Bar1"));
  // Creates an action, stores it in the given member and runs its slot under guard. The shortcut
  // works only while focus is inside this window or its children, so several open windows can use
  // the same keys.
  const auto command = [this](QAction*& a, const char* name, const char* caption, const QKeySequence& key,
                              void (TFormHareket::*slot)()) {
    a = new QAction(L(caption), this);
    a->setObjectName(L(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
  };
  command(ExcelAktar, "ExcelAktar", "Excel Aktar", QKeySequence(Qt::Key_F3), &TFormHareket::ExcelAktarClick);
  command(HTMLAktar, "HTMLAktar", "HTML Aktar", {}, &TFormHareket::HTMLAktarClick);
  command(RaporAl, "RaporAl", "Rapor Al", QKeySequence(Qt::Key_F5), &TFormHareket::RaporAlClick);
  command(RaporDuzenle, "RaporDuzenle", "Rapor Düzenle", {}, &TFormHareket::RaporDuzenleClick);
  command(KayitGoster, "KayitGoster", "Kayit Göster", QKeySequence(Qt::Key_F12), &TFormHareket::KayitGosterClick);
  command(HareketeKonumlan, "HareketeKonumlan", "Harekete Konumlan", QKeySequence(QStringLiteral("Ctrl+H")),
          &TFormHareket::HareketeKonumlanClick);
  Kapat = new QAction(L("&Kapat"), this);
  Kapat->setObjectName(L("Kapat"));
  Kapat->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  Kapat->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(Kapat);
  connect(Kapat, &QAction::triggered, this, &QDialog::reject);
  auto* aktar = new QMenu(L("Aktar"), this);
  aktar->addActions({ExcelAktar, HTMLAktar, RaporAl, RaporDuzenle});
  auto* konum = new QMenu(L("Kayıt Konumlar"), this);
  konum->addActions({KayitGoster, HareketeKonumlan});
  bar->addAction(aktar->menuAction());
  bar->addAction(konum->menuAction());
  bar->addAction(Kapat);
  outer->addWidget(bar);

  // Stock-transaction types.
  guard([this] {
    Dataset& tipler = DataModule2->ADOQueryStk_Isl_Tp;
    tipler.close();
    tipler.setSql(L("Select * From Stok_Islem_Tipi"));
    tipler.open();
    for (tipler.first(); !tipler.eof(); tipler.next()) ComboBox2->addItem(textOf(tipler, L("Stok_Islem_Tipi")));
  });
  ComboBox1->setCurrentIndex(0);
  ComboBox2->setCurrentIndex(0);
  // Also gives the grid its first columns: up to here only allColumns has been filled.
  applyRights();

  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { TabloDuzenleClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  // One handler for all filters. The combo boxes use activated, which Qt sends for a choice by the
  // user and not for setCurrentIndex, so setting them in code does not re-read the list.
  const auto filtersChanged = [this] { guard([this] { Filtreleri_Uygula(); }); };
  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, filtersChanged);
  connect(ComboBox2, qOverload<int>(&QComboBox::activated), this, filtersChanged);
  connect(CheckBox1, &QCheckBox::clicked, this, filtersChanged);
  for (DateEdit* e : {DateTimePicker1, DateTimePicker2})
    connect(e, &DateEdit::editingFinished, this, [this, filtersChanged] {
      // The dates take part in the query only while the box is ticked, so editing them otherwise
      // would re-read the same rows.
      if (CheckBox1->isChecked()) filtersChanged();
    });
  // The header reports a section number, so the field is found by asking the grid for the section
  // of each column. Shift adds the column to the sort, a plain click replaces the sort.
  connect(DBGrid1->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    for (const GridColumn& c : DBGrid1->columns())
      if (DBGrid1->columnOf(c.fieldName) == section) {
        const bool add = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        guard([&] { sortByColumn(c.fieldName, add); });
        return;
      }
  });
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] {
    // Picker use disables the action, which makes a double click do nothing there as well.
    if (KayitGoster->isEnabled()) guard([this] { KayitGosterClick(); });
  });

  // Moving in the list or opening it refreshes the details and totals of the current line.
  d->listListener = d->list.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened) lineChanged();
  });
  // Ctrl+X is the main window's menu key as well; the browser answers it
  // itself (eventFilter).
  installEventFilter(this);
  // Has to stay behind the creation of the controls: findChildren returns the widgets that exist
  // now, and one made later would not have its keys filtered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  FormHareket = this;
}

TFormHareket::~TFormHareket() {
  // The master outlives the window and its listener captures this, so it must come off here or the
  // next scroll would call into a deleted window. The pointer is null when the master was
  // destroyed first.
  if (d->master) d->master->removeListener(d->masterListener);
  d->list.removeListener(d->listListener);
  if (FormHareket == this) {
    FormHareket = nullptr;
    Acilacak_Kayit_No = 0;
  }
}

Dataset& TFormHareket::TableHareket() { return d->list; }
Dataset& TFormHareket::ADOQueryIsl() { return d->isl; }
Dataset& TFormHareket::ADOQueryS_Devam() { return d->sDevam; }
Dataset& TFormHareket::TableIslemKur() { return d->islemKur; }
QString TFormHareket::modeColumn() const { return d->column; }
bool TFormHareket::itemMode() const { return d->column == L("Mal_Kodu"); }

// ---------------------------------------------------------------------------
// Listing

void TFormHareket::Hareket_Listele(const QString& column, const QString& parameter) {
  const Mode* mode = modeOfColumn(column);
  // Only a pair from kModes is accepted, since the column name is joined into the SQL text and
  // cannot be a parameter. Grup with Mal_Grup passes, Grup with Grup throws.
  if (!mode || parameter.compare(L(mode->parameter), Qt::CaseInsensitive) != 0)
    throw DatabaseError(L("Hareket_Listele: ") + column + L("/") + parameter);
  // Stored in the table's spelling, whatever case the caller used, because later comparisons are
  // exact.
  d->column = L(mode->column);
  d->parameter = L(mode->parameter);
  d->list.close();
  d->list.clearMasterLink();  // the master is followed here, with the filters' own parameters
  Dataset* master = &masterOf(d->column);
  // Changing the mode moves the listener from the old master to the new one. For the same master
  // nothing is registered again; a second listener would run relist twice for each move.
  if (master != d->master) {
    if (d->master) d->master->removeListener(d->masterListener);
    d->master = master;
    d->masterListener = master->addListener([this](DataEvent e, Field*) {
      switch (e) {
        case DataEvent::Opened:
        case DataEvent::Scrolled:
        case DataEvent::RecordChanged:
        case DataEvent::DataSetChanged:
          // Any change of the master's row or content lists again, which is how a picker's choice
          // reaches this window. Events raised while relist is running are ignored.
          if (!d->listing) guard([this] { relist(); }, ShowAs::Error);
          break;
        // The master is gone together with its listeners, so forgetting the pointer is enough and
        // keeps the destructor from touching it.
        case DataEvent::Destroyed: d->master = nullptr; break;
        default: break;
      }
    });
  }
  // A new mode starts in date order; sort columns chosen earlier are dropped.
  d->order = L(kDefaultOrder);
  d->sortColumns.clear();
  relist();
}

void TFormHareket::relist() {
  // Without a mode there is no column to filter on, so nothing is listed yet.
  if (d->column.isEmpty()) return;
  // The base text ends inside its Where clause, so each condition can be appended with "and".
  // Every optional condition is tested again below when its parameter is set; both tests have to
  // stay alike, or a placeholder is left without a value.
  QString sql = L(kListSql);
  sql += L(" and Satis_Alt.") + d->column + L("=:Anahtar");
  if (ComboBox1->currentIndex() > 0) sql += L("\n and Satis_Alt.Islem_Turu=:Islem_Turu");
  if (ComboBox2->currentIndex() > 0)
    sql += L("\n and Satis_Alt.Islem_No in (Select Kayit_no From Satis_Islem\n Where Prof_Grubu=:Prof_Grubu)");
  // The end is exclusive and set to midnight after the last day, so that whole day counts. From 1
  // March to 3 March gives Tarih>=1 March 00:00 and Tarih<4 March 00:00, and a line of 3 March
  // 18:30 is listed. Undated lines drop out while this filter is on.
  if (CheckBox1->isChecked()) sql += L("\n and Satis_Alt.Tarih>=:Tarih1 and Satis_Alt.Tarih<:Tarih2");
  sql += L("\n") + d->order;

  // The key is the master's current row. A closed or empty master gives an empty text, so the
  // parameter always has a value when the list opens.
  const QVariant key = d->master && d->master->active() && !d->master->isEmpty()
                           ? valueOf(*d->master, d->parameter)
                           : QVariant(QString());
  d->listing = true;
  // Clears the flag on every way out, an exception from open included. If it stayed set, the
  // window would stop following its master.
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{d->listing};
  d->list.close();
  d->list.setSql(sql);
  d->list.setParam(L("Stok"), L("EVET"));
  d->list.setParam(L("Anahtar"), key.isValid() ? key : QVariant(QString()));
  if (ComboBox1->currentIndex() > 0) d->list.setParam(L("Islem_Turu"), ComboBox1->currentText());
  if (ComboBox2->currentIndex() > 0) d->list.setParam(L("Prof_Grubu"), ComboBox2->currentText());
  if (CheckBox1->isChecked()) {
    d->list.setParam(L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    d->list.setParam(L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
  }
  d->list.open();
  // Needs the Anahtar parameter set above. It runs in all cases, because it also resets the
  // carry-over boxes when the date filter is off.
  computeCarryOver();
  computeRunningSums();
  d->list.first();
  // The notification sent by open came before the sums were computed, so the line is shown once
  // more, now from the finished ones.
  lineChanged();
}

void TFormHareket::Filtreleri_Uygula() {
  // A window opened from the menu has no mode until it is first listed; its title then tells which
  // one is meant. A title that matches no mode leaves the list closed.
  if (d->column.isEmpty()) {
    const Mode* m = modeOfCaption(windowTitle());
    if (!m) return;
    Hareket_Listele(L(m->column), L(m->parameter));
    return;
  }
  relist();
}

// A plain click keeps the clicked column alone, a Shift click keeps the others too; a column
// already in the sort changes direction at its place, a new one goes last, ascending. Starting
// from Tarih ascending, a click on Tarih makes it descending, a click on Miktar leaves Miktar
// ascending alone, and Shift with Tarih then sorts by Miktar, then Tarih.
void TFormHareket::sortByColumn(const QString& fieldName, bool add) {
  if (!add) {
    QVector<QPair<QString, bool>> kept;
    for (const auto& c : d->sortColumns)
      if (c.first == fieldName) kept << c;
    d->sortColumns = kept;
  }
  bool found = false;
  for (auto& c : d->sortColumns)
    if (c.first == fieldName) {
      c.second = !c.second;  // ascending becomes descending and back
      found = true;
    }
  if (!found) d->sortColumns.append({fieldName, false});
  QStringList parts;
  for (const auto& c : d->sortColumns)
    parts << Dialect::orderKey(listOwnColumn(c.first) ? c.first : L("Satis_Alt.") + c.first,
                               c.second ? Dialect::Descending : Dialect::Ascending);
  d->order = L("ORDER BY ") + parts.join(L(", "));
  // Remembered by record number because relist returns to the first row; after the new sort the
  // same line is looked up again, wherever it now stands.
  const QVariant kayit = d->list.active() && !d->list.isEmpty() ? d->list.value(L("Kayit_No")) : QVariant();
  relist();
  if (kayit.isValid()) d->list.locate(L("Kayit_No"), kayit);
  const int section = DBGrid1->columnOf(fieldName);
  DBGrid1->view()->horizontalHeader()->setSortIndicatorShown(true);
  DBGrid1->view()->horizontalHeader()->setSortIndicator(
      section, d->sortColumns.isEmpty() || !d->sortColumns.last().second ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The carry-over before the start date: the lines of the browsed item,
// warehouse, shelf or group, warehouse transfers left out, quantities in the
// base unit (a line whose unit has no conversion row counts as it stands).
void TFormHareket::computeCarryOver() {
  // Cleared first, so that with the date filter off the boxes show zeros and not the sums of an
  // earlier period.
  d->carry = Totals{};
  double girenOrt = 0, cikanOrt = 0;
  if (CheckBox1->isChecked() && !d->column.isEmpty()) {
    // Giren_Ort is the plain mean of the lines' unit prices, not weighted by quantity: 10 units
    // for 100 and 1 unit for 20 give (10+20)/2 = 15. A line with quantity 0 becomes null through
    // NULLIF, and Avg skips it.
    const QString sql = L(
        "Select Sum(Satis_Alt.Miktar*COALESCE(Birim.Miktar,1)) As Giren_Toplam,\n"
        "Sum(Satis_Alt.TLTutar) As Giren_Tutar,\n"
        "Avg(Satis_Alt.TLTutar/NULLIF(Satis_Alt.Miktar*COALESCE(Birim.Miktar,1),0)) As Giren_Ort\n"
        "From Satis_Alt Left Join Birim On Birim.Mal_Kodu=Satis_Alt.Mal_Kodu\n"
        "and Birim.Birim=Satis_Alt.Miktar_Birim\n"
        "Where Satis_Alt.Islem_Turu<>:Islem_Turu\n"
        "and (Satis_Alt.Tarih<:Tarih)\n"
        "and Satis_Alt.Genel_Islem=:Genel_Islem and Satis_Alt.Stok=:Stok\n"
        "And Satis_Alt.") + d->column + L("=:Anahtar");
    // Taken from the open list and not from the master, so that both queries are certain to use
    // the same key.
    const QVariant key = d->list.param(L("Anahtar"));
    // The same query runs once for each direction. Its aliases begin with Giren in both passes;
    // the flag below decides whether the result goes to the incoming or the outgoing sums.
    for (const char* yon : {"Giriş", "Çıkış"}) {
      Dataset q(&DataModule1->ADOZNT, sql);
      q.setParam(L("Islem_Turu"), L("Depo Fişi"));
      // Strictly before the start date's midnight, exactly where the list's own range begins, so
      // no dated line falls into both.
      q.setParam(L("Tarih"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
      q.setParam(L("Genel_Islem"), L(yon));
      q.setParam(L("Stok"), L("EVET"));
      q.setParam(L("Anahtar"), key);
      q.open();
      const bool in = L(yon) == L("Giriş");
      (in ? d->carry.girenMiktar : d->carry.cikanMiktar) = numberOf(q, L("Giren_Toplam"));
      (in ? d->carry.girenTutar : d->carry.cikanTutar) = numberOf(q, L("Giren_Tutar"));
      (in ? girenOrt : cikanOrt) = numberOf(q, L("Giren_Ort"));
    }
  }
  Edit4->setText(number(Miktar_Formati, d->carry.girenMiktar));
  Edit5->setText(number(Miktar_Formati, d->carry.cikanMiktar));
  Edit6->setText(number(Miktar_Formati, d->carry.girenMiktar - d->carry.cikanMiktar));
  dxCurrencyEdit6->setText(number(Fiyat_Formati, d->carry.girenTutar));
  dxCurrencyEdit7->setText(number(Fiyat_Formati, d->carry.cikanTutar));
  dxCurrencyEdit8->setText(number(Fiyat_Formati, d->carry.girenTutar - d->carry.cikanTutar));
  dxCurrencyEdit9->setText(number(Fiyat_Formati, girenOrt));
  dxCurrencyEdit10->setText(number(Fiyat_Formati, cikanOrt));
}

// One pass over the list: the sums through each line. Quantities count in
// item mode only, in the unit of the browsed card.
void TFormHareket::computeRunningSums() {
  d->running.clear();
  // From here on no row counts as summed, so an early return leaves nothing that Toplamlari_Goster
  // could read.
  d->valid = 0;
  if (!d->list.active()) return;
  const int rows = d->list.recordCount();
  // Rows are read by index with valueAt below, which leaves the list's current row alone and
  // raises no scroll events.
  d->running.resize(rows);
  const auto index = [this](const char* name) {
    Field* f = d->list.findField(L(name));
    return f ? f->index() : -1;
  };
  const int genel = index("Genel_Islem"), tutar = index("TLTutar"), miktar = index("Miktar"),
            birim = index("Miktar_Birim");
  const bool item = itemMode();
  const QString cardCode = item && d->master && d->master->active() ? textOf(*d->master, L("Mal_Kodu")) : QString();
  const QString cardUnit = item && d->master && d->master->active() ? textOf(*d->master, L("Birim")) : QString();
  // The card's units, read once: how many base units each holds. The base
  // unit holds one even without its row. Reading only: the browser changes
  // no data (the shared conversion would write a missing base-unit row).
  QHash<QString, double> units;
  if (item) {
    Dataset b(&DataModule1->ADOZNT, L("Select Birim, Miktar From Birim Where Mal_Kodu=:Mal_Kodu"));
    b.setParam(L("Mal_Kodu"), cardCode);
    b.open();
    // Unit names are stored in Turkish upper case, and factor converts its argument the same way,
    // so a different letter case still finds its row.
    for (b.first(); !b.eof(); b.next())
      units.insert(turkish::toUpper(textOf(b, L("Birim"))), numberOf(b, L("Miktar")));
  }
  // Base units held by one of the given unit. A missing or non-positive entry gives 1 for the
  // card's own unit and 0 for any other, where 0 means that no conversion is known.
  const auto factor = [&](const QString& unit) {
    const double f = units.value(turkish::toUpper(unit), 0);
    if (f > 0) return f;
    return unit.compare(cardUnit, Qt::CaseInsensitive) == 0 ? 1.0 : 0.0;
  };
  const double cardFactor = item ? factor(cardUnit) : 1.0;
  Totals t;
  for (int i = 0; i < rows; ++i) {
    const bool in = d->list.valueAt(i, genel).toString() == L("Giriş");
    const double amount = d->list.valueAt(i, tutar).toDouble();
    (in ? t.girenTutar : t.cikanTutar) += amount;
    if (item) {
      double q = d->list.valueAt(i, miktar).toDouble();
      const QString unit = d->list.valueAt(i, birim).toString();
      if (unit.compare(cardUnit, Qt::CaseInsensitive) != 0) {
        const double f = factor(unit);
        if (f <= 0 || cardFactor <= 0) return;  // lines from here on keep the boxes as they were
        // Goes through the base unit into the card's unit. With a Koli of 12 Adet, 2 Koli on a
        // card kept in Adet count 2*12/1 = 24, and 6 Adet on a card kept in Koli count 6*1/12 =
        // 0.5.
        q = q * f / cardFactor;
      }
      (in ? t.girenMiktar : t.cikanMiktar) += q;
    }
    // Stores the sums including this line: 10 in and then 3 out give 10/0 on the first row and
    // 10/3 on the second. valid grows together with it.
    d->running[i] = t;
    d->valid = i + 1;
  }
}

TFormHareket::Totals TFormHareket::totals() const { return d->shown; }
TFormHareket::Totals TFormHareket::carryOver() const { return d->carry; }

void TFormHareket::Toplamlari_Goster() {
  // recNo counts from 1 and running from 0. A closed list gives -1, which skips the line's own
  // sums below.
  const int row = d->list.active() ? d->list.recNo() - 1 : -1;
  // The carry-over is the starting point only while the date filter cuts earlier lines off. With
  // 10 carried in and 5 on the rows so far, 15 is shown.
  Totals t = CheckBox1->isChecked() ? d->carry : Totals{};
  if (!itemMode()) t.girenMiktar = t.cikanMiktar = 0;  // quantities of different items are not added
  // A line that could not be counted: the boxes keep their values. No
  // line at all (an empty list): the carry-over alone.
  if (row >= d->valid) return;
  if (row >= 0) {
    const Totals& r = d->running.at(row);
    t.girenMiktar += r.girenMiktar;
    t.cikanMiktar += r.cikanMiktar;
    t.girenTutar += r.girenTutar;
    t.cikanTutar += r.cikanTutar;
  }
  showTotals(t);
}

// Writes the totals row and remembers the values for totals().
void TFormHareket::showTotals(const Totals& t) {
  d->shown = t;
  Edit1->setText(number(Fiyat_Formati, t.girenMiktar));
  Edit2->setText(number(Fiyat_Formati, t.cikanMiktar));
  Edit3->setText(number(Fiyat_Formati, t.girenMiktar - t.cikanMiktar));
  dxCurrencyEdit1->setText(number(Fiyat_Formati, t.girenTutar));
  dxCurrencyEdit2->setText(number(Fiyat_Formati, t.cikanTutar));
  // Amounts are outgoing minus incoming, the other way round from the quantity above: 100 in and
  // 150 out show 50. reportRows uses the same sign for Tutar_Hareket.
  dxCurrencyEdit3->setText(number(Fiyat_Formati, t.cikanTutar - t.girenTutar));
  // The average divides the summed amount by the summed quantity, 120 for 8 giving 15. A quantity
  // of 0 shows 0, which is also the result in the modes that add no quantities.
  dxCurrencyEdit4->setText(number(Fiyat_Formati, t.girenMiktar > 0 ? t.girenTutar / t.girenMiktar : 0));
  dxCurrencyEdit5->setText(number(Fiyat_Formati, t.cikanMiktar > 0 ? t.cikanTutar / t.cikanMiktar : 0));
}

void TFormHareket::lineChanged() {
  // While relist has the list closed there is no line to show; relist calls again at its end.
  if (d->listing && !d->list.active()) return;
  // The grid's hint names the kind of the current line.
  const bool current = d->list.active() && !d->list.isEmpty();
  DBGrid1->setToolTip(current ? textOf(d->list, L("Islem_Turu")) : QString());
  guard([this] {
    const bool line = d->list.active() && !d->list.isEmpty();
    // Each query is closed, given its key and opened again, so that it reads the rows of the new
    // line. The header and Islem_Kur go by Islem_No, Satis_Alt_Devam by the line's own Kayit_No;
    // without a current line the key is 0.
    d->isl.close();
    d->isl.setParam(L("Islem_no"), line ? d->list.value(L("Islem_No")) : QVariant(0));
    d->isl.open();
    d->sDevam.close();
    d->sDevam.setParam(L("Kayit_No"), line ? d->list.value(L("Kayit_No")) : QVariant(0));
    d->sDevam.open();
    d->islemKur.close();
    d->islemKur.setParam(L("Islem_No"), line ? d->list.value(L("Islem_No")) : QVariant(0));
    d->islemKur.open();
  });
  Toplamlari_Goster();
}

// ---------------------------------------------------------------------------
// Mode and rights

void TFormHareket::prepareMode(const QString& column) {
  const struct {
    const char* column;
    QWidget* edit;
    QToolButton* button;
  } pickers[] = {{"Mal_Kodu", DBEdit1, SpeedButton2},
                 {"Depo", DBEdit5, SpeedButton1},
                 {"Reyon", DBEdit3, SpeedButton3},
                 {"Grup", DBEdit6, SpeedButton4}};
  // Only the field that the list is filtered on keeps its search button.
  for (const auto& p : pickers) {
    const bool own = column == L(p.column);
    // Tests isHidden rather than isVisible, which would be false for every button before the
    // window is shown. Once a button is hidden, preparing the mode again does not widen its field
    // a second time.
    if (!own && !p.button->isHidden()) p.edit->resize(p.edit->width() + p.button->width(), p.edit->height());
    p.button->setVisible(own);
  }
  const bool item = column == L("Mal_Kodu");
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Edit1, Edit2, Edit3}) w->setVisible(item);
  // The title also serves Filtreleri_Uygula as a key. fromRequest may replace it afterwards, so it
  // has to be set here first.
  if (const Mode* m = modeOfColumn(column)) setWindowTitle(L(m->caption));
}

// For modal use: the two commands that lead to other windows are switched off. Their methods check
// the enabled state as well, so a direct call does nothing either.
void TFormHareket::setPickerUse() {
  d->picker = true;
  KayitGoster->setEnabled(false);
  HareketeKonumlan->setEnabled(false);
}

// Builds the visible columns and sum boxes from the two price rights. It can run any number of
// times, since it starts from allColumns and sets every box both ways.
void TFormHareket::applyRights() {
  const bool satis = currentuser::mayShowPrice(L("Satis_Fiyat1"));
  const bool alis = currentuser::mayShowPrice(L("Alis_Fiyat1"));
  QVector<GridColumn> shown;
  for (const GridColumn& c : d->allColumns) {
    bool price = false;
    for (const char* f : kSalePriceColumns)
      if (c.fieldName == L(f)) price = true;
    const bool import = c.fieldName == L("Ithalat_Fiyat");
    if ((price && (!satis || !alis)) || (import && !alis)) continue;  // never offered, not even by the layout
    shown << c;
  }
  DBGrid1->setColumns(shown);
  for (QWidget* w : std::initializer_list<QWidget*>{dxCurrencyEdit2, dxCurrencyEdit5, dxCurrencyEdit7,
                                                    dxCurrencyEdit10})
    w->setVisible(satis);
  for (QWidget* w : std::initializer_list<QWidget*>{dxCurrencyEdit1, dxCurrencyEdit4, dxCurrencyEdit6,
                                                    dxCurrencyEdit9})
    w->setVisible(alis);
  // The difference needs both rights: whoever sees one sum and the difference could work out the
  // other sum.
  for (QWidget* w : std::initializer_list<QWidget*>{dxCurrencyEdit3, dxCurrencyEdit8}) w->setVisible(satis && alis);
  BitBtn2->setEnabled(satis && alis);
}

// Opens the warehouse and shelf tables if nobody has yet; they are shared and stay open when this
// window closes.
void TFormHareket::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guard([] {
    for (Dataset* ds : {&DataModule2->TableDepo, &DataModule2->TableReyon})
      if (!ds->active()) ds->open();
  });
}

bool TFormHareket::eventFilter(QObject* watched, QEvent* event) {
  // Opened in the main window the browser is a child of it, whose menu key
  // is Ctrl+X too: two shortcuts for one key fire neither. The browser takes
  // the key before the shortcuts are weighed and closes.
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out, so it does not count as a further modifier; Ctrl+Shift+X is
  // left to others.
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || k->key() != Qt::Key_X)
    return QDialog::eventFilter(watched, event);
  // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress, which arrives
  // here next. Closing waits for that second event, so one press closes once. The text boxes are
  // filtered too, so Ctrl+X does not cut text in this window.
  event->accept();
  if (event->type() == QEvent::KeyPress) Kapat->trigger();
  return true;
}

// Rights are read again whenever the window becomes active, so a change made meanwhile takes
// effect without reopening it. Focus goes to the list, ready for the arrow keys.
bool TFormHareket::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    applyRights();
    DBGrid1->view()->setFocus();
  }
  return QDialog::event(event);
}

// ---------------------------------------------------------------------------
// Pickers: each leaves its choice as the master's current row; the list follows.

void TFormHareket::SpeedButton2Click() {
  // An empty result means that no card was chosen, and the shared stock dataset stays where it is.
  const QStringList codes = pickStock({.owner = this});
  if (codes.isEmpty()) return;
  // Has to come before Stok_Bul, which moves a dataset that other windows may be editing.
  querylists::checkNoPendingChange(DataModule2->TableStok);
  DataModule2->Stok_Bul(codes.first(), false, L("Mal_Kodu"));
}

namespace {
// Opens the common search window over one of three shared tables. Any name other than the two
// tested below means TableDepo, so a new caller with another table must extend this choice.
void pickFrom(QWidget* owner, const char* dataset, const char* field, const char* title, const char* caption) {
  WindowRequest r{L("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  const QString name = L(dataset);
  r.dataSource = name == L("TableReyon") ? &DataModule2->TableReyon
                 : name == L("TableMal_Grup") ? &DataModule2->TableMal_Grup
                                              : &DataModule2->TableDepo;
  if (!r.dataSource->active()) r.dataSource->open();
  r.dataField = L(field);
  r.caption = L(caption);
  r.askedBy = L(caption);
  r.extra.insert(L("columnTitle"), L(title));
  windows::exec(r);
}
}  // namespace

void TFormHareket::SpeedButton1Click() { pickFrom(this, "TableDepo", "Depo", "Depo", "Depo Ara"); }
void TFormHareket::SpeedButton3Click() { pickFrom(this, "TableReyon", "Reyon", "Reyon", "Reyon Ara"); }
void TFormHareket::SpeedButton4Click() { pickFrom(this, "TableMal_Grup", "Mal_Grup", "Stok Grubu", "Grup Ara"); }

// ---------------------------------------------------------------------------
// Commands

namespace {
// Shared by both exports. File filter, extension and writer are all chosen by the same flag;
// without a file name nothing is written.
void exportGrid(TFormHareket* w, bool excel) {
  const auto file = gridexport::askFileName(excel ? L("Excel Dosyaları (*.xlsx)") : L("HTML Dosyaları (*.htm)"),
                                            excel ? L("xlsx") : L("htm"));
  if (!file) return;
  const gridexport::Table table = w->DBGrid1->exportTable(w->windowTitle());
  excel ? gridexport::saveXlsx(table, *file) : gridexport::saveHtml(table, *file);
}

// Either returns a loaded report or throws, so callers may use the result without testing it.
std::optional<Report> listReport() {
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L("Hareket_Listesi.frf"));
  // Without the company's own template the shipped one serves.
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Hareket_Listesi.kreport")));
  if (!report) throw UserError(L("Hareket_Listesi rapor şablonu okunamadı."), L("Rapor Al"));
  return report;
}
}  // namespace

void TFormHareket::ExcelAktarClick() { exportGrid(this, true); }
void TFormHareket::HTMLAktarClick() { exportGrid(this, false); }

// Turns the list into report rows, adding a running stock and a running amount. Both start at 0 on
// the first listed line; the carry-over is not included.
QVector<QVariantMap> TFormHareket::reportRows() {
  QVector<QVariantMap> rows;
  if (!d->list.active()) return rows;
  const QVector<Field*> fields = d->list.fields();
  const bool item = itemMode();
  double stok = 0, tutar = 0;
  // Names as the templates spell them (PostgreSQL gives them in lower case).
  QHash<QString, QString> spelling;
  for (const GridColumn& c : d->allColumns) spelling.insert(c.fieldName.toLower(), c.fieldName);
  for (const char* n : {"TLTutar", "Mal_Kodu", "Mal_Adi", "Depo", "Reyon", "Grup", "Kayit_No", "Islem_No"})
    spelling.insert(L(n).toLower(), L(n));
  QVector<QString> names;
  // Fields without a known spelling keep the name that the dataset gives them.
  for (Field* f : fields) names << spelling.value(f->fieldName().toLower(), f->fieldName());
  for (int i = 0; i < d->list.recordCount(); ++i) {
    QVariantMap row;
    for (int k = 0; k < fields.size(); ++k) row.insert(names[k], d->list.valueAt(i, fields[k]->index()));
    const bool cikis = row.value(L("Genel_Islem")).toString() == L("Çıkış");
    const double amount = row.value(L("TLTutar")).toDouble();
    // The quantity in the card's unit: the difference of the running sums.
    double q = 0;
    if (item && i < d->valid) {
      const Totals& r = d->running.at(i);
      const Totals before = i > 0 ? d->running.at(i - 1) : Totals{};
      // One line changes one direction only, so adding both differences gives its quantity. If the
      // sums go from 10/0 to 10/4, q is 4, and as an outgoing line it takes Stok_Hareket from 10
      // to 6. Lines from valid on add 0.
      q = (r.girenMiktar - before.girenMiktar) + (r.cikanMiktar - before.cikanMiktar);
    }
    if (item) stok += cikis ? -q : q;
    // Outgoing lines add and incoming ones subtract: 100 in and then 150 out give -100 and then
    // 50.
    tutar += cikis ? amount : -amount;
    row.insert(L("Stok_Hareket"), item ? QVariant(stok) : QVariant(0.0));
    row.insert(L("Tutar_Hareket"), tutar);
    rows << row;
  }
  return rows;
}

void TFormHareket::RaporAlClick() {
  std::optional<Report> report = listReport();
  report->setRows(reportRows());
  report->setVariable(L("Baslik"), windowTitle());
  report->preview(this);
}

// The designer gets the same rows as the preview, so a template can be tried on the current list.
void TFormHareket::RaporDuzenleClick() {
  std::optional<Report> report = listReport();
  report->setRows(reportRows());
  report->design(this);
}

// Opens the document behind the current line. It needs both price rights and all four menu rights,
// whatever the kind of the line, and returns silently if one is missing.
void TFormHareket::KayitGosterClick() {
  if (!KayitGoster->isEnabled() || !d->list.active() || d->list.isEmpty()) return;
  if (!currentuser::mayShowPrice(L("Satis_Fiyat1")) || !currentuser::mayShowPrice(L("Alis_Fiyat1"))) return;
  for (const char* menu : {"Toptan Satış Faturası", "Perakende Satış Faturası", "Express Kasa", "Mal Alış Faturası"})
    if (!currentuser::mayUseMenu({L(menu)})) return;
  Acilacak_Kayit_No = int(numberOf(d->list, L("Islem_No")));
  // The global number applies to this one call. The destructor resets it even if Evrak_Ac throws,
  // so a window opened later does not find it.
  struct Reset {
    ~Reset() { Acilacak_Kayit_No = 0; }
  } reset;
  Evrak_Ac(textOf(d->list, L("Islem_Turu")), numberOf(d->list, L("Islem_No")), numberOf(d->list, L("Kayit_No")));
}

// Opens the stock tracking window on the item of the current line, in any mode, since the code
// comes from the line and not from the master.
void TFormHareket::HareketeKonumlanClick() {
  if (!HareketeKonumlan->isEnabled() || !d->list.active() || d->list.isEmpty()) return;
  WindowRequest r{L("TFormStok_Takip")};
  r.owner = this;
  r.askedBy = L("Harekete Konumlan");
  r.key = textOf(d->list, L("Mal_Kodu"));
  r.mode = L("Stok Koduna Göre");
  windows::open(r);
}

// Offers a checkable entry for each column of the grid. Columns removed by applyRights are not in
// that list, so they cannot be switched on here.
void TFormHareket::TabloDuzenleClick() {
  QMenu menu(this);
  QTableView* view = DBGrid1->view();
  for (const GridColumn& c : DBGrid1->columns()) {
    const int section = DBGrid1->columnOf(c.fieldName);
    if (section < 0) continue;
    QAction* a = menu.addAction(c.caption);
    a->setCheckable(true);
    a->setChecked(!view->isColumnHidden(section));
    // Connected after setChecked, so filling the menu does not itself trigger a change.
    connect(a, &QAction::toggled, view, [view, section](bool on) { view->setColumnHidden(section, !on); });
  }
  menu.exec(BitBtn2->mapToGlobal(QPoint(0, BitBtn2->height())));
}

// ---------------------------------------------------------------------------
// Opening

QWidget* TFormHareket::fromRequest(const WindowRequest& request) {
  // The key field decides the mode and the caption is the fallback, so a request may carry a title
  // of its own without changing what is listed.
  const Mode* mode = modeOfColumn(request.extra.value(L("keyField")).toString());
  if (!mode) mode = modeOfCaption(request.caption);
  const bool positioned = request.key.isValid() || request.extra.contains(L("keyField"));
  // The menu's commands: a new window that their steps set up.
  if (!positioned || !mode) return new TFormHareket(request.showing == Showing::Modal ? request.owner : nullptr);

  const QString column = L(mode->column), parameter = L(mode->parameter);
  Dataset& master = masterOf(column);
  // The master is moved before the window lists it, so a new window reads its rows once, for the
  // right key.
  if (request.key.isValid() && !request.key.toString().isEmpty()) {
    const QString key = request.key.toString();
    if (column == L("Mal_Kodu")) {
      // A card that is already current is left alone, which spares the check for pending changes
      // and a needless move of the shared dataset.
      if (!master.active() || master.isEmpty() || textOf(master, L("Mal_Kodu")) != key) {
        querylists::checkNoPendingChange(master);
        DataModule2->Stok_Bul(key, false, L("Mal_Kodu"));
      }
    } else {
      if (!master.active()) master.open();
      if (!master.isEmpty() && textOf(master, parameter) != key) master.locate(parameter, key);
    }
  }
  TFormHareket* w = nullptr;
  // An open window is taken over only if the request asks for it and is not modal; a modal request
  // gets a window of its own, parented to its owner.
  const bool reuse = request.extra.value(L("reuse")).toBool() && FormHareket && request.showing != Showing::Modal;
  w = reuse ? FormHareket : new TFormHareket(request.showing == Showing::Modal ? request.owner : nullptr);
  w->Hareket_Listele(column, parameter);
  w->prepareMode(column);
  // After prepareMode, which sets the mode's standard title and would overwrite this one.
  if (!request.caption.isEmpty()) w->setWindowTitle(request.caption);
  if (request.showing == Showing::Modal) w->setPickerUse();
  if (reuse) {
    windows::bringToFront(L("TFormHareket"));
    // Null because no new window was created; the existing one has been listed again and brought
    // to the front.
    return nullptr;
  }
  return w;
}

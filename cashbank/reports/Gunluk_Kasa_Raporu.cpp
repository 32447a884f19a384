/*
 * Lets the user choose what to count, runs the payment report into the work table and offers the
 * result as a grid, a printout and an Excel file. The constructor builds the controls and leaves
 * the dataset closed; a press of "Hesapla" gathers the controls into one criteria value, has the
 * work table filled over two connections and then opens the dataset on the report connection. The
 * same criteria value decides afterwards which grid columns show. The printout reads the rows from
 * that dataset, while the Excel file is taken from the grid. An event filter on the child widgets
 * carries the right-button and keyboard commands.
 */
#include "cashbank/reports/Gunluk_Kasa_Raporu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "cashbank/reports/Gunluk_Kasa_Durumu.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

TFormGunluk_Kasa_Raporu* FormGunluk_Kasa_Raporu = nullptr;

namespace {

const char* const kSablon = "Gunluk_Satis_Rapor";

// The grid's columns in order: field, caption, width; the amounts after the
// period and the hidden code and kind.
struct Kolon {
  const char* alan;
  const char* baslik;
  // The least width in pixels; the constructor widens the column where its caption needs more.
  int genislik;
  // True for amount columns, which start hidden and get the money format.
  bool tutar;
};
// Besides building the grid, this table gives Rapor its field names while no run has opened the
// dataset. The captions are what the user sees and can differ from the field, as with Nakit shown
// as "Peşinat" and Tediye as "Ödeme".
const Kolon kKolonlar[] = {
    {"Gun", "Gün", 40, false},
    {"Ay", "Ay", 40, false},
    {"Yil", "Yıl", 64, false},
    {"Stok_Kodu", "Stok Kodu", 90, false},
    {"Islem_Turu", "Islem_Turu", 80, false},
    {"Satis_Toplam", "Satış Toplam", 95, true},
    {"Acik_Hesap", "Açık Hesap", 90, true},
    {"Nakit", "Peşinat", 90, true},
    {"Cekilen_Tutar", "Kredi Kartı", 90, true},
    {"TekCekimCekilen_Tutar", "Tek Çekimler", 90, true},
    {"Mail_Order", "Mail Order", 90, true},
    {"Bankaya_Yatan", "Bankaya Yatan", 95, true},
    {"Komisyon_Bedeli", "Komisyon Bedeli", 105, true},
    {"Verilen_Cekler", "Verilen Çekler", 95, true},
    {"Cirolanan_Cekler", "Cirolanan Çekler", 105, true},
    {"Cek", "Alınan Çekler", 95, true},
    {"Verilen_Senetler", "Verilen Senetler", 105, true},
    {"Cirolanan_Senetler", "Cirolanan Senetler", 115, true},
    {"Senet", "Alınan Senetler", 100, true},
    {"Gelen_Havale", "Gelen Havale", 90, true},
    {"Giden_Havale", "Giden Havale", 90, true},
    {"Tahsilat", "Tahsilat", 90, true},
    {"Tediye", "Ödeme", 90, true},
    {"Genel_Gider", "Genel Gider", 90, true},
    {"Personel_Maas", "Personel Maaş", 95, true},
    {"Kasa_Toplam", "Kasa Toplamı", 90, true},
    {"Doviz", "Döviz", 50, false},
};

// The amounts the template prints, each with a total in the report footer.
const char* const kRaporTutarlari[] = {"Satis_Toplam",    "Acik_Hesap",   "Nakit",        "Cekilen_Tutar",
                                       "Mail_Order",      "Bankaya_Yatan", "Komisyon_Bedeli", "Gelen_Havale",
                                       "Giden_Havale",    "Tahsilat",     "Tediye",       "Genel_Gider",
                                       "Personel_Maas"};

QCheckBox* kutu(QWidget* parent, const char* name, const char* caption, bool checked = true) {
  auto* c = new QCheckBox(L(caption), parent);
  c->setObjectName(L(name));
  c->setChecked(checked);
  return c;
}

}  // namespace

// DataModule1 must exist before this window, as the initializer already takes the address of its
// report connection. The body creates the widgets first, then the connections and starting values,
// and installs the event filter last.
TFormGunluk_Kasa_Raporu::TFormGunluk_Kasa_Raporu(QWidget* parent)
    : QWidget(parent), ADOQueryKasa_Durumu(&DataModule1->ADOZNTRapor) {
  setObjectName(L("FormGunluk_Kasa_Raporu"));
  setWindowTitle(L("Ödeme Raporu"));
  setAttribute(Qt::WA_DeleteOnClose);
  ADOQueryKasa_Durumu.name = L("ADOQueryKasa_Durumu");

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  // The warehouse, the staff member and the dates.
  auto* filters = new QGridLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox1->setMinimumWidth(150);
  DBLookupComboBox1 = new QLineEdit(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  SpeedButton6 = speedButton(this, "SpeedButton6", L("…"), L("Personel Arama"));
  CheckBox1 = kutu(this, "CheckBox1", "Baş. Tarih", false);
  CheckBox2 = kutu(this, "CheckBox2", "Bit. Tarih", false);
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  filters->addWidget(namedLabel(this, "Label1", L("Satış Depo Kodu")), 0, 0);
  filters->addWidget(ComboBox1, 0, 1, 1, 2);
  filters->addWidget(namedLabel(this, "Label2", L("Satış Tahsilat Personel")), 1, 0);
  filters->addWidget(DBLookupComboBox1, 1, 1);
  filters->addWidget(SpeedButton6, 1, 2);
  filters->addWidget(CheckBox1, 2, 0);
  filters->addWidget(dxDateEdit1, 2, 1, 1, 2);
  filters->addWidget(CheckBox2, 3, 0);
  filters->addWidget(dxDateEdit2, 3, 1, 1, 2);
  top->addLayout(filters);

  // The period and the sections.
  auto* middle = new QVBoxLayout;
  QGroupBox* donem = choiceBox(this, "RadioGroup1", L("Dönem"));
  RadioGun = choice(donem, "RadioGun", L("Gün"));
  RadioAy = choice(donem, "RadioAy", L("Ay"));
  RadioAy->setChecked(true);
  middle->addWidget(donem);
  CheckBox3 = kutu(this, "CheckBox3", "Satışlar");
  CheckBox4 = kutu(this, "CheckBox4", "Banka Hesapları");
  CheckBox5 = kutu(this, "CheckBox5", "Kasa İşlemleri");
  for (QCheckBox* c : {CheckBox3, CheckBox4, CheckBox5}) middle->addWidget(c);
  middle->addStretch(1);
  top->addLayout(middle);

  // The notebook: the sales page holds the kinds of payment.
  Notebook1 = new QStackedWidget(this);
  Notebook1->setObjectName(L("Notebook1"));
  auto* satis = new QGroupBox(L("Satış"), Notebook1);
  satis->setObjectName(L("Satis"));
  auto* satisKutulari = new QGridLayout(satis);
  CheckBox7 = kutu(satis, "CheckBox7", "Açık Hesap");
  CheckBox8 = kutu(satis, "CheckBox8", "Nakit");
  CheckBox9 = kutu(satis, "CheckBox9", "Visa");
  CheckBox10 = kutu(satis, "CheckBox10", "Mail Order");
  CheckBox11 = kutu(satis, "CheckBox11", "Çek");
  CheckBox12 = kutu(satis, "CheckBox12", "Senet");
  CheckBox13 = kutu(satis, "CheckBox13", "Tek Çekimi Ayır");
  // The boxes fill the layout column by column, four to a column: CheckBox10 has index 3 and lands
  // in row 3 of column 0, CheckBox11 has index 4 and starts column 1 at row 0.
  QCheckBox* const sirali[] = {CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13};
  for (int i = 0; i < 7; ++i) satisKutulari->addWidget(sirali[i], i % 4, i / 4);
  Notebook1->addWidget(satis);
  // These two pages hold no controls; they take the indexes 1 and 2 after the sales page, which
  // keeps index 0 for eventFilter.
  for (const char* sayfa : {"Banka", "Kasa"}) {
    auto* w = new QWidget(Notebook1);
    w->setObjectName(L(sayfa));
    Notebook1->addWidget(w);
  }
  Notebook1->setCurrentWidget(satis);
  top->addWidget(Notebook1);

  // The buttons.
  auto* buttons = new QVBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Hesapla"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", L("Rapor Al"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", L("Excel"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn2}) {
    b->setMinimumWidth(100);
    buttons->addWidget(b);
  }
  CheckBox14 = kutu(this, "CheckBox14", "CheckBox14", false);
  // An explicit hide is needed: Qt shows the other children together with the window, and kriter
  // reads the hidden state of this box, not its tick, to decide on the account left out.
  CheckBox14->hide();
  buttons->addWidget(CheckBox14);
  buttons->addStretch(1);
  top->addStretch(1);
  top->addLayout(buttons);
  outer->addLayout(top);

  // The grid: every amount hidden until a run decides.
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  const QString para = setting(L("Fiyat_Duyar"));
  // Wide enough for its caption in the font the grid shows.
  const QFontMetrics header(dxDBGrid1->font());
  QVector<GridColumn> columns;
  for (const Kolon& k : kKolonlar) {
    GridColumn c;
    c.fieldName = L(k.alan);
    c.caption = L(k.baslik);
    // The 24 pixels leave room around the caption. A caption 70 pixels wide in a column of 40
    // gives max(40, 94) = 94.
    c.width = std::max(k.genislik, header.horizontalAdvance(c.caption) + 24);
    c.readOnly = true;
    c.name = L("dxDBGrid1") + c.fieldName;
    // Before the first run this leaves Gun, Ay, Yil and Doviz visible. BitBtn1Click sets the
    // visibility anew after each run.
    c.visible = !k.tutar && c.fieldName != L("Stok_Kodu") && c.fieldName != L("Islem_Turu");
    if (k.tutar) c.displayFormat = para;
    columns << c;
  }
  dxDBGrid1->setColumns(columns);
  // The dataset is still closed here and has no statement; BitBtn1Click sets one and opens it.
  dxDBGrid1->setDataset(&ADOQueryKasa_Durumu);
  outer->addWidget(dxDBGrid1, 1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });

  // Both dates today; the warehouses after the blank entry.
  dxDateEdit1->setDate(QDate::currentDate());
  dxDateEdit2->setDate(QDate::currentDate());
  // kriter compares the chosen text with exactly this one space to recognise "no warehouse
  // chosen", so both places must change together.
  ComboBox1->addItem(L(" "));
  guard([this] {
    // The dataset belongs to DataModule2 and may be open already; closing it first makes the
    // opening read the warehouses again. It is left open after the loop.
    Dataset& depo = DataModule2->TableDepo;
    depo.close();
    depo.open();
    for (depo.first(); !depo.eof(); depo.next()) ComboBox1->addItem(textOf(depo, L("Depo")));
  });
  ComboBox1->setCurrentIndex(0);

  // findChildren also reaches nested widgets, such as the boxes inside the group, but only those
  // that exist by now. A widget created after this line would miss the right-button and key
  // handling.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  resize(960, 600);
  FormGunluk_Kasa_Raporu = this;
}

TFormGunluk_Kasa_Raporu::~TFormGunluk_Kasa_Raporu() {
  // A window opened later may have taken the pointer over; it is cleared only while it still names
  // this one.
  if (FormGunluk_Kasa_Raporu == this) FormGunluk_Kasa_Raporu = nullptr;
  // The dataset is a member and dies right after this body, whereas the grid is a child widget
  // that the QWidget base deletes later still. Without this line the grid would hold a pointer to
  // a destroyed dataset in between.
  dxDBGrid1->setDataset(nullptr);
}

// Copies the controls into a plain value, so a run works on one fixed set of choices. The currency
// has no control here and keeps the default of the struct.
Gunluk_Kasa_Kriter TFormGunluk_Kasa_Raporu::kriter() const {
  Gunluk_Kasa_Kriter k;
  k.gunluk = RadioGun->isChecked();
  k.depo = ComboBox1->currentText() == L(" ") ? QString() : ComboBox1->currentText();
  k.personel = DBLookupComboBox1->text().trimmed();
  k.ilkTarih = CheckBox1->isChecked();
  k.sonTarih = CheckBox2->isChecked();
  // Both dates are copied even when their boxes are unticked; ilkTarih and sonTarih tell whether
  // they count.
  k.ilk = dxDateEdit1->date();
  k.son = dxDateEdit2->date();
  k.satislar = CheckBox3->isChecked();
  k.banka = CheckBox4->isChecked();
  k.kasa = CheckBox5->isChecked();
  k.acikHesap = CheckBox7->isChecked();
  k.nakit = CheckBox8->isChecked();
  k.visa = CheckBox9->isChecked();
  k.mailOrder = CheckBox10->isChecked();
  k.cek = CheckBox11->isChecked();
  k.senet = CheckBox12->isChecked();
  k.tekCekimiAyir = CheckBox13->isChecked();
  // Shown once, the box stays and counts whether ticked or not.
  k.haricHesap = !CheckBox14->isHidden();
  return k;
}

void TFormGunluk_Kasa_Raporu::BitBtn1Click() {
  const Gunluk_Kasa_Kriter k = kriter();
  // The dataset reads the very table that the next call empties and fills, so it is closed before
  // the run and opened again after it.
  ADOQueryKasa_Durumu.close();
  // The first connection is the source of the payments, the second holds the work table that the
  // dataset reads.
  Gunluk_Kasa_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k);
  // The year leads the order so that 12.2023 comes before 01.2024. Kayit_no settles the order of
  // rows sharing a period, for instance one per currency.
  ADOQueryKasa_Durumu.setSql(L("Select * From Gunluk_Kasa_Durumu Order By Yil, Ay, Gun, Kayit_no"));
  ADOQueryKasa_Durumu.open();
  // The loop walks a copy, because updateColumn changes the grid's own columns meanwhile. Each
  // column is written back with nothing but its visibility changed.
  const QVector<GridColumn> columns = dxDBGrid1->columns();
  for (const GridColumn& c : columns) {
    GridColumn shown = c;
    shown.visible = Gunluk_Kasa_Sutun_Gorunur(c.fieldName, k);
    dxDBGrid1->updateColumn(dxDBGrid1->columnOf(c.fieldName), shown);
  }
}

void TFormGunluk_Kasa_Raporu::SpeedButton6Click() {
  // The code from the picked row lands in the same field that the user can type into, and kriter
  // reads it from there at the next run.
  const QVariantMap eleman = windows::pickRow(L("TFormPersonelAra"), this);
  DBLookupComboBox1->setText(eleman.value(L("Eleman_Kodu")).toString());
}

// Builds the report for both preview and design. The rows are read by position, which leaves the
// current row of the grid alone. With the dataset closed the report gets the field names and no
// rows, so the template can be designed before a run.
Report TFormGunluk_Kasa_Raporu::Rapor() {
  Report report = Rapor_Sablonu(L(kSablon));
  // The work table's rows as the grid has them, each with its period as
  // one text ("15.03.2024" a day, "03.2024" a month).
  QStringList columns;
  QVector<QVariantList> rows;
  Dataset& q = ADOQueryKasa_Durumu;
  if (q.active()) {
    const QVector<Field*> fields = q.fields();
    // A position stays -1 when its field is missing, and the period part then counts as 0. Names
    // are compared without regard to case because PostgreSQL may return them in lower case.
    int gun = -1, ay = -1, yil = -1;
    for (Field* f : fields) {
      columns << f->fieldName();
      if (f->fieldName().compare(L("Gun"), Qt::CaseInsensitive) == 0) gun = f->index();
      if (f->fieldName().compare(L("Ay"), Qt::CaseInsensitive) == 0) ay = f->index();
      if (f->fieldName().compare(L("Yil"), Qt::CaseInsensitive) == 0) yil = f->index();
    }
    for (int r = 0; r < q.recordCount(); ++r) {
      QVariantList row;
      for (Field* f : fields) row << q.valueAt(r, f->index());
      const int g = gun >= 0 ? q.valueAt(r, gun).toInt() : 0;
      // The month is padded to two digits with a zero: month 7 of 2023 gives "07.2023".
      const QString donem = QStringLiteral("%1.%2").arg(ay >= 0 ? q.valueAt(r, ay).toInt() : 0, 2, 10, QLatin1Char('0'))
                                .arg(yil >= 0 ? q.valueAt(r, yil).toInt() : 0);
      // Monthly rows carry day 0 and keep the text as it is; day 5 puts "05." in front and gives
      // "05.07.2023".
      row << (g > 0 ? QStringLiteral("%1.").arg(g, 2, 10, QLatin1Char('0')) + donem : donem);
      rows << row;
    }
  } else {
    for (const Kolon& k : kKolonlar) columns << L(k.alan);
  }
  // The name goes last because the period text is the last value appended to each row; names and
  // values must stay in step.
  columns << L("Donem");
  report.setRows(columns, rows);
  const QString para = setting(L("Fiyat_Duyar")).isEmpty() ? L("#,##0.00") : setting(L("Fiyat_Duyar"));
  // Each total takes its name from its field, as Toplam_Nakit from Nakit, and the template has to
  // use these names. An amount outside the list still travels in the rows but gets neither format
  // nor total here.
  for (const char* a : kRaporTutarlari) {
    report.setFormat(L(a), para);
    report.setTotal(L("Toplam_") + L(a), L(a));
    report.setFormat(L("Toplam_") + L(a), para);
  }
  // What the run counted, for the page header.
  const Gunluk_Kasa_Kriter k = kriter();
  // The period is always named; the dates and the two filters follow only where they are set, so
  // the header stays short.
  QStringList kriterler{RadioGun->isChecked() ? L("Dönem: Gün") : L("Dönem: Ay")};
  if (k.ilkTarih) kriterler << L("Baş. Tarih: ") + k.ilk.toString(L("dd.MM.yyyy"));
  if (k.sonTarih) kriterler << L("Bit. Tarih: ") + k.son.toString(L("dd.MM.yyyy"));
  if (!k.depo.isEmpty()) kriterler << L("Depo: ") + k.depo;
  if (!k.personel.isEmpty()) kriterler << L("Personel: ") + k.personel;
  report.setVariable(L("Kriterler"), kriterler.join(L("   ")));
  report.setVariable(L("DATE"), QDate::currentDate());
  return report;
}

void TFormGunluk_Kasa_Raporu::BitBtn3Click() { Rapor().preview(this); }

void TFormGunluk_Kasa_Raporu::RaporDuzenle() { Rapor().design(this); }

void TFormGunluk_Kasa_Raporu::BitBtn4Click() {
  // Without a file name nothing is exported.
  if (const std::optional<QString> file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormGunluk_Kasa_Raporu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can receive several show events. Placing it at the first one only keeps the position
  // the user gives it later.
  if (placed_) return;
  placed_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(27, 2);
}

// Sees the events of the child widgets before they do. The right-button and focus branches do not
// consume the event, so the widget still gets it; the two key commands return true and end it
// here.
bool TFormGunluk_Kasa_Raporu::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // Showing the box is what switches the exclusion on for the following runs, and nothing in
    // this class hides it again.
    if (o == BitBtn1) CheckBox14->show();
    if (o == BitBtn3) guard([this] { RaporDuzenle(); });
  }
  if (e->type() == QEvent::FocusIn && o == CheckBox3) Notebook1->setCurrentIndex(0);
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Qt marks keys of the numeric pad with a modifier of its own; removing it lets the
    // comparisons below look at Ctrl, Shift and Alt alone.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && k->key() == Qt::Key_Escape) {
      // Closing also deletes the window, so the filter returns at once and touches no member
      // afterwards.
      closeWindow(this);
      return true;
    }
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
      Hesap_Makinesi_Ac(this, QApplication::focusWidget());
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

/*
 * Lists the stock cards that match a strip of filter boxes, works out a price per row and prints
 * or exports the result. BitBtn1Click turns the boxes into SQL for the product list and the serial
 * number query, with productConditions writing the conditions and bindProductParams supplying
 * their values. A listener on the product list calls listMoved, which keeps the barcode and serial
 * queries on the current card. Prints turn a dataset into rows with reportRows and, apart from the
 * direct barcode print, hand them to showTemplate. The barcode panel and the barcode print share
 * QueryBarkod, each setting its own SQL.
 */
#include "stock/Urun_Bilgisi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// Set at the end of the constructor; the destructor clears it only if it still points to the
// window being destroyed, so a newer window is not forgotten.
TFormUrunBilgisi* FormUrunBilgisi = nullptr;

namespace {

const QString kCaption = QStringLiteral("Ürün Bilgisi");

// The price entries and the columns of Stok each one reads.
struct PriceEntry {
  const char* caption;
  const char* price;
  const char* currency;
};
// The order is shared with ComboBox1: fillChoices adds the captions in this order and priceColumn
// and currencyColumn index back into the table. Entry 2, "Satış Fiyatı1", therefore reads
// Satis_Fiyat1 and Satis_Kur1. The captions are also compared with the Satis_Fiyat setting, so a
// changed caption would no longer be preselected by a setting that holds the old one.
constexpr PriceEntry kPrices[] = {
    {"Alış Fiyatı1", "Alis_Fiyat1", "Alis_Kur1"},    {"Alış Fiyatı2", "Alis_Fiyat2", "Alis_Kur2"},
    {"Satış Fiyatı1", "Satis_Fiyat1", "Satis_Kur1"}, {"Satış Fiyatı2", "Satis_Fiyat2", "Satis_Kur2"},
    {"Satış Fiyatı3", "Satis_Fiyat3", "Satis_Kur3"}, {"Satış Fiyatı4", "Satis_Fiyat4", "Satis_Kur4"},
};

// The columns of the card a barcode row carries: Barkod is the barcode
// itself, the card's own barcode stays apart as Stok_Barkod.
const QString kBarcodeCardColumns = QStringLiteral(
    "Barkod_Stok.Stok_Kodu, Barkod_Stok.Durum, Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Mal_Grubu, Stok.Birim, "
    "Stok.Marka, Stok.Model, Stok.Kdv_Orani, Stok.Satis_Fiyat1, Stok.Satis_Kur1, Stok.Satis_Fiyat2, "
    "Stok.Satis_Kur2, Stok.Satis_Fiyat3, Stok.Satis_Kur3, Stok.Satis_Fiyat4, Stok.Satis_Kur4, "
    "Stok.Barkod As Stok_Barkod");

// One path for all windows of this class, kept for the life of the program. While it is empty,
// BarkodMCikartClick prints to the printer instead of a PDF file.
QString& printPdfFile() {
  static QString file;
  return file;
}

// Looks first for the .frf template in the folder of the Fatura_Yol setting, then for the shipped
// .kreport. When neither loads the result is empty, and the callers return without printing.
std::optional<Report> loadTemplate(const QString& name) {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, name + L(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(name + L(".kreport")));
    if (report) report->setFileName(Report::templatePath(folder, name + L(".frf")));
  }
  return report;
}

// The column's name joins the grid and the field, as in "DBGrid1Mal_Kodu", so the same field in
// the two grids still gives two distinct names.
GridColumn column(const char* grid, const char* field, const char* caption, int width) {
  GridColumn c;
  c.fieldName = L(field);
  c.caption = L(caption);
  c.width = width;
  c.readOnly = true;
  c.name = L(grid) + c.fieldName;
  return c;
}

}  // namespace

void TFormUrunBilgisi::setPrintPdfFile(const QString& file) { printPdfFile() = file; }

// The four datasets are created on the DataModule1 connection before the references that name them
// are bound, so DataModule1 must exist before this window is made.
TFormUrunBilgisi::TFormUrunBilgisi(QWidget* parent)
    : QDialog(parent),
      list_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      serials_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      barcodes_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      labels_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      TableCinsAra(*list_),
      ADOQueryStokSeri(*serials_),
      QueryBarkod(*barcodes_),
      QueryStok_Birim_Fiyat(*labels_) {
  setObjectName(L("FormUrunBilgisi"));
  setWindowTitle(kCaption);
  resize(1000, 640);
  TableCinsAra.name = L("TableCinsAra");
  ADOQueryStokSeri.name = L("ADOQueryStokSeri");
  QueryBarkod.name = L("QueryBarkod");
  QueryStok_Birim_Fiyat.name = L("QueryStok_Birim_Fiyat");

  TableCinsAra.field(L("Kalan_Mal")).displayFormat = Miktar_Formati;
  TableCinsAra.field(L("Depo_Kalan")).readOnly = true;
  // Fiyati and Fiyati_Kur are columns of no query. calculate() fills them row by row from the
  // price entry chosen in the strip.
  TableCinsAra.addCalculatedField(L("Fiyati"), FieldType::Float).displayFormat = L("#.0,0");
  TableCinsAra.addCalculatedField(L("Fiyati_Kur"), FieldType::String, 15);
  TableCinsAra.onCalcFields = [this](Dataset& d) { calculate(d); };
  // The label query selects only columns of Birim, so the name, group and VAT rate are looked up
  // by Mal_Kodu in the product list.
  QueryStok_Birim_Fiyat.addLookupField(L("Urun_Adi"), FieldType::String, &TableCinsAra, L("Mal_Kodu"), L("Mal_Kodu"),
                                       L("Mal_Adi"));
  QueryStok_Birim_Fiyat.addLookupField(L("Urun_grubu"), FieldType::String, &TableCinsAra, L("Mal_Kodu"), L("Mal_Kodu"),
                                       L("Mal_Grubu"));
  QueryStok_Birim_Fiyat.addLookupField(L("Kdv"), FieldType::Float, &TableCinsAra, L("Mal_Kodu"), L("Mal_Kodu"),
                                       L("Kdv_Orani"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);

  // The filter strip.
  auto* strip = new QGridLayout;
  outer->addLayout(strip);
  const auto combo = [this](const char* name, int width) {
    auto* c = new QComboBox(this);
    c->setObjectName(L(name));
    c->setMinimumWidth(width);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
  };
  EditMal_Kodu = new QLineEdit(this);
  EditMal_Kodu->setObjectName(L("EditMal_Kodu"));
  EditMal_Adi = new QLineEdit(this);
  EditMal_Adi->setObjectName(L("EditMal_Adi"));
  for (QLineEdit* e : {EditMal_Kodu, EditMal_Adi})
    connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
      // Uppercasing follows Turkish rules, so "i" becomes "İ" and "ı" becomes "I". textEdited
      // reports typing and not setText, so the replacement does not call this handler again.
      // setText moves the cursor to the end, which is why its place is put back.
      const QString upper = QLocale(QLocale::Turkish).toUpper(text);
      if (upper != text) {
        const int at = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(at);
      }
    });
  ComboBox4 = combo("ComboBox4", 120);
  ComboBox3 = combo("ComboBox3", 100);
  ComboBox2 = combo("ComboBox2", 100);
  ComboBox1 = combo("ComboBox1", 110);
  dxCalcEdit1 = new QLineEdit(L("1"), this);
  dxCalcEdit1->setObjectName(L("dxCalcEdit1"));
  dxCalcEdit1->setMaximumWidth(70);
  dxCalcEdit1->setAlignment(Qt::AlignRight);
  CheckBox2 = new QCheckBox(L("Hepsi"), this);
  CheckBox2->setObjectName(L("CheckBox2"));
  // Three states give three filters: checked takes all cards, partly checked those marked PLU, and
  // unchecked the rest. The handler that changes the caption is connected further down, so the
  // first caption is given by hand.
  CheckBox2->setTristate(true);
  CheckBox2->setCheckState(Qt::Checked);
  ComboBox5 = combo("ComboBox5", 100);
  // Being editable, the box also takes a warehouse typed by hand; the filter reads its text and
  // not the chosen entry.
  ComboBox5->setEditable(true);
  BitBtn1 = namedButton(this, "BitBtn1", L("Filitre Et (F11)"), ButtonFocus::Takes);
  const struct {
    const char* label;
    const char* caption;
    QWidget* control;
  } fields[] = {{"Label1", "Mal Kodu", EditMal_Kodu}, {"Label2", "Mal Adı", EditMal_Adi},
                {"Label3", "Grubu", ComboBox4},       {"Label4", "Kullanım", ComboBox3},
                {"Label5", "Sıralama", ComboBox2},    {"Label6", "Satış Fiyatı Belirle", ComboBox1},
                {"Label7", "X", dxCalcEdit1}};
  // Labels go in row 0 and their controls below them in row 1. The seven pairs use columns 0 to 6,
  // the check box and the warehouse box share column 7, and the button spans both rows of column
  // 8.
  int col = 0;
  for (const auto& f : fields) {
    auto* label = namedLabel(this, f.label, L(f.caption));
    label->setBuddy(f.control);
    strip->addWidget(label, 0, col);
    strip->addWidget(f.control, 1, col++);
  }
  strip->addWidget(CheckBox2, 0, col);
  strip->addWidget(ComboBox5, 1, col++);
  strip->addWidget(BitBtn1, 0, col++, 2, 1);
  BitBtn1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  EditMal_Kodu->setMinimumWidth(90);
  EditMal_Adi->setMinimumWidth(120);
  strip->setColumnStretch(1, 1);

  // The product list.
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  GridColumn depoKalan = column("DBGrid1", "Depo_Kalan", "Depo Kalan", 90);
  depoKalan.background = QColor(0xFF, 0xFF, 0xC0).rgb();
  DBGrid1->setColumns({column("DBGrid1", "Barkod", "Barkod", 125), column("DBGrid1", "Mal_Kodu", "Mal Kodu", 90),
                       column("DBGrid1", "Mal_Adi", "Mal Adı", 210), column("DBGrid1", "Mal_Grubu", "Mal Grubu", 100),
                       column("DBGrid1", "Marka", "Marka", 70), column("DBGrid1", "Model", "Model", 70),
                       column("DBGrid1", "Kalan_Mal", "Kalan Mal", 85), depoKalan,
                       column("DBGrid1", "Fiyati", "Fiyatı", 85), column("DBGrid1", "Fiyati_Kur", "Döviz", 50)});
  DBGrid1->setReadOnly(true);
  DBGrid1->setListColors();
  DBGrid1->setGroupPanelVisible(true);
  DBGrid1->setFilterBarVisible(true);
  DBGrid1->setDataset(&TableCinsAra);
  DBGrid1->setMinimumHeight(120);
  outer->addWidget(DBGrid1, 1);

  // The barcode panel below it.
  Panel1 = new QFrame(this);
  Panel1->setObjectName(L("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(2, 2, 2, 2);
  CheckBox1 = new QCheckBox(L("Aktif Ürüne Ait Barkodu Göster"), Panel1);
  CheckBox1->setObjectName(L("CheckBox1"));
  panel->addWidget(CheckBox1);
  DBGrid2 = new DataGrid(Panel1);
  DBGrid2->setObjectName(L("DBGrid2"));
  DBGrid2->setColumns({column("DBGrid2", "Barkod", "Barkod", 140), column("DBGrid2", "Mal_Kodu", "Ürün Kodu", 120),
                       column("DBGrid2", "Mal_Adi", "Ürün Adı", 260)});
  DBGrid2->setReadOnly(true);
  DBGrid2->setListColors();
  DBGrid2->setDataset(&QueryBarkod);
  panel->addWidget(DBGrid2, 1);
  DBGrid2->hide();
  // Collapsed, the panel is just high enough for its check box; CheckBox1Click raises it to 161
  // when the barcodes are shown.
  Panel1->setFixedHeight(25);
  outer->addWidget(Panel1);
  BarkodMCikart = new QAction(L("Barkod Çıkart"), this);
  BarkodMCikart->setObjectName(L("BarkodMCikart"));
  // With this policy the view builds its context menu from its own actions, so adding
  // BarkodMCikart to the view is enough to offer it there.
  DBGrid2->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBGrid2->view()->addAction(BarkodMCikart);

  // The command bar "Raporlar".
  auto* bar = new QToolBar(L("Raporlar"), this);
  bar->setObjectName(L("dxBarManager1Bar1"));
  // The action is stored through the reference, so these calls have to come before the menus that
  // collect the pointers.
  const auto command = [this](QAction*& a, const char* name, const char* caption) {
    a = new QAction(L(caption), this);
    a->setObjectName(L(name));
  };
  command(KalanStokYazdir, "KalanStokYazdir", "Kalan Stokları Yazdır");
  command(KalanStokDuzenle, "KalanStokDuzenle", "Rapor Düzenle");
  command(ExcelKaydet, "ExcelKaydet", "Excel Olarak Kaydet");
  command(HtmlKaydet, "HtmlKaydet", "HTML Olarak Kaydet");
  command(FiyatListesi, "FiyatListesi", "Fiyat Listesi Çıkart");
  command(FiyatDuzenle, "FiyatDuzenle", "Fiyat Listesi Düzenle");
  command(EtiketCikart, "EtiketCikart", "Etiket Çıkart");
  command(EtiketDuzenle, "EtiketDuzenle", "Etiket Düzenle");
  command(BarkodCikart, "BarkodCikart", "Barkod");
  command(BarkodDuzenle, "BarkodDuzenle", "Barkod Düzenle");
  command(SeriNoBarkod, "SeriNoBarkod", "Seri Numarası Barkodu");
  command(Ozellikler, "Ozellikler", "Özellikleri Göster (F5)");
  command(Kapat, "Kapat", "Kapat");
  auto* kalan = new QMenu(L("Kalan Stok"), this);
  kalan->addActions({KalanStokYazdir, KalanStokDuzenle});
  auto* kaydet = new QMenu(L("Farklı Dosya Tipinde Kaydet"), this);
  kaydet->addActions({ExcelKaydet, HtmlKaydet});
  auto* fiyat = new QMenu(L("Fiyat Listesi && Etiket && Barkod"), this);
  fiyat->addActions({FiyatListesi, FiyatDuzenle});
  fiyat->addSeparator();
  fiyat->addActions({EtiketCikart, EtiketDuzenle});
  fiyat->addSeparator();
  fiyat->addActions({BarkodCikart, BarkodDuzenle, SeriNoBarkod});
  bar->addAction(kalan->menuAction());
  bar->addAction(kaydet->menuAction());
  bar->addAction(fiyat->menuAction());
  bar->addAction(Ozellikler);
  bar->addAction(Kapat);
  outer->addWidget(bar);

  const auto on = [this](QAction* a, std::function<void()> action) {
    // Each command's work runs inside guard, and the lambda keeps its own copy of the function for
    // as long as the connection lives.
    connect(a, &QAction::triggered, this, [action = std::move(action)] { guard(action); });
  };
  on(KalanStokYazdir, [this] { KalanStokYazdirClick(); });
  on(KalanStokDuzenle, [this] { designTemplate(L("Kalan_Mal_Listesi")); });
  on(ExcelKaydet, [this] { ExcelKaydetClick(); });
  on(HtmlKaydet, [this] { HtmlKaydetClick(); });
  on(FiyatListesi, [this] { FiyatListesiClick(); });
  on(FiyatDuzenle, [this] { designTemplate(L("Fiyat_Listesi")); });
  on(EtiketCikart, [this] { EtiketCikartClick(); });
  on(EtiketDuzenle, [this] { designTemplate(L("Birim_Fiyat")); });
  on(BarkodCikart, [this] { BarkodCikartClick(); });
  on(BarkodDuzenle, [this] { designTemplate(L("Barkod")); });
  on(SeriNoBarkod, [this] { SeriNoBarkodClick(); });
  on(Ozellikler, [this] { OzelliklerClick(); });
  on(BarkodMCikart, [this] { BarkodMCikartClick(); });
  connect(Kapat, &QAction::triggered, this, &QDialog::close);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::stateChanged, this, [this](int state) {
    CheckBox2->setText(state == Qt::Checked ? L("Hepsi") : state == Qt::Unchecked ? L("EAN") : L("PLU"));
  });
  connect(dxCalcEdit1, &QLineEdit::editingFinished, this, [this] { factorEdited(); });

  // These events cover a newly opened list, a move to another row and changed data, the cases in
  // which the dependent queries may stand on the wrong card. The number returned is needed to
  // remove the listener again.
  listListener_ = TableCinsAra.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Scrolled || e == DataEvent::RecordChanged ||
        e == DataEvent::DataSetChanged)
      guard([this] { listMoved(); });
  });

  guard([this] { fillChoices(); });
  guard([this] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, L("FormUrunBilgisi"));
  });
  // The filter sits on the application, so it sees the key presses of all windows; eventFilter
  // sorts out those that belong to this one.
  qApp->installEventFilter(this);
  FormUrunBilgisi = this;
}

// The event filter and the listener go first, so neither calls into a half-destroyed window. The
// datasets are members and die before the child widgets, which QWidget's base destructors delete
// later; without the detaching, the grids would still hold destroyed datasets.
TFormUrunBilgisi::~TFormUrunBilgisi() {
  qApp->removeEventFilter(this);
  TableCinsAra.removeListener(listListener_);
  DBGrid1->setDataset(nullptr);
  DBGrid2->setDataset(nullptr);
  if (FormUrunBilgisi == this) FormUrunBilgisi = nullptr;
}

void TFormUrunBilgisi::fillChoices() {
  ComboBox3->addItems({L("Kullanılan"), L("Kullanılmıyan")});
  ComboBox2->addItems({L("Stok Kodu"), L("Stok Adı"), L("Stok Grubu")});
  for (const PriceEntry& p : kPrices) ComboBox1->addItem(L(p.caption));
  ComboBox4->addItem(L("Hepsi"));
  // The single blank stands for "any warehouse" and must stay the exact text that BitBtn1Click
  // compares with.
  ComboBox5->addItem(L(" "));
  // The price entry the company sells at; none when no entry is named so.
  ComboBox1->setCurrentIndex(ComboBox1->findText(setting(L("Satis_Fiyat"))));
  Dataset& gruplar = DataModule2->TableMal_Grup;
  // The shared group list is opened only if nobody has done so yet, while the warehouse list below
  // is closed and opened again to read its rows afresh.
  if (!gruplar.active()) gruplar.open();
  for (int row = 0; row < gruplar.recordCount(); ++row)
    ComboBox4->addItem(gruplar.valueAt(row, gruplar.field(L("Mal_Grup")).index()).toString());
  Dataset& depolar = DataModule2->TableDepo;
  depolar.close();
  depolar.open();
  for (int row = 0; row < depolar.recordCount(); ++row)
    ComboBox5->addItem(depolar.valueAt(row, depolar.field(L("Depo")).index()).toString());
  ComboBox5->setCurrentIndex(0);
}

void TFormUrunBilgisi::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBGrid1->setCurrentColumn(L("Mal_Kodu"));
  DBGrid1->view()->setFocus();
}

// ---------------------------------------------------------------------------
// Keys: the window sees them before its controls.

bool TFormUrunBilgisi::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only for the controls of this window, not for a dialog it opened.
  if (!widget || !(widget == this || isAncestorOf(widget)) || widget->window() != window())
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Combinations with Ctrl or Alt are left to the controls. Shift is not tested, so Shift+F5 acts
  // like F5.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QDialog::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_F5: guard([this] { OzelliklerClick(); }); return true;
    case Qt::Key_F11: guard([this] { BitBtn1Click(); }); return true;
    // Enter moves on as Tab does and goes no further, so it does not press a focused button.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextPrevChild(true); return true;
    case Qt::Key_Up:
    // Outside the grids the arrows move between the controls, so they do not change the choice in
    // a closed combo box. An open combo list is a window of its own and has already been let
    // through by the test above.
    case Qt::Key_Down: {
      // A data grid keeps its arrows for its rows.
      for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (qobject_cast<DataGrid*>(w)) return QDialog::eventFilter(watched, event);
      focusNextPrevChild(key->key() == Qt::Key_Down);
      return true;
    }
    default: return QDialog::eventFilter(watched, event);
  }
}

// ---------------------------------------------------------------------------
// The price column

QString TFormUrunBilgisi::priceColumn() const {
  // The index is -1 when the company's setting matched no caption. The empty name returned then
  // tells calculate() to leave the price alone.
  const int i = ComboBox1->currentIndex();
  return i >= 0 && i < int(std::size(kPrices)) ? L(kPrices[i].price) : QString();
}

QString TFormUrunBilgisi::currencyColumn() const {
  const int i = ComboBox1->currentIndex();
  return i >= 0 && i < int(std::size(kPrices)) ? L(kPrices[i].currency) : QString();
}

bool TFormUrunBilgisi::factorValid() const { return displayformat::parseNumber(dxCalcEdit1->text()).has_value(); }

// A factor that is not a number is refused at its box (the previous one comes
// back), so working out a row's price never fails on it.
void TFormUrunBilgisi::factorEdited() {
  // Only a factor that parses reaches lastFactor_, the copy calculate() works with. Text that is
  // still being typed therefore cannot disturb the prices.
  if (factorValid()) {
    lastFactor_ = dxCalcEdit1->text();
    return;
  }
  dialogs::warning(L("Çarpan Olarak Bir Sayı Giriniz...!"), kCaption);
  dxCalcEdit1->setText(lastFactor_);
  dxCalcEdit1->setFocus();
}

// Runs for a row whenever the dataset works out its calculated fields. With factor 2 and "Satış
// Fiyatı1" chosen, a card with Satis_Fiyat1 150 shows 300, with its currency copied unchanged from
// Satis_Kur1. Without a price entry both fields stay unset.
void TFormUrunBilgisi::calculate(Dataset& d) {
  const QString price = priceColumn();
  if (price.isEmpty()) return;
  const double factor = displayformat::parseNumber(lastFactor_).value_or(1);
  d.field(L("Fiyati")).setValue(factor * d.field(price).asFloat());
  d.field(L("Fiyati_Kur")).setValue(d.field(currencyColumn()).value());
}

// ---------------------------------------------------------------------------
// The filter

// The code, name and group conditions, their columns qualified as given
// ("Stok." or nothing).
QString TFormUrunBilgisi::productConditions(const QString& q) const {
  // Each part starts with "and", so the caller's SQL must already hold a Where condition. The
  // parameters keep the same names with or without the qualifier, which lets bindProductParams
  // serve all the queries built on this text.
  QString sql;
  if (!EditMal_Kodu->text().isEmpty()) sql += L("\nand ") + q + L("Mal_Kodu like :Mal_Kodu");
  if (!EditMal_Adi->text().isEmpty()) sql += L("\nand ") + q + L("Mal_Adi like :Mal_Adi");
  if (ComboBox4->currentText() != L("Hepsi")) sql += L("\nand ") + q + L("Mal_Grubu=:Mal_Grubu");
  return sql;
}

void TFormUrunBilgisi::bindProductParams(Dataset& query, bool withCodes) const {
  query.setParam(L("Kullanilmiyan"), ComboBox3->currentText() == L("Kullanılmıyan") ? L("True") : L("False"));
  if (!withCodes) return;
  // The tests repeat those of productConditions, so a value is set only for a parameter that is in
  // the SQL. The added % makes it a match from the start: "AB" finds AB100 but not CAB1. A % typed
  // in front widens it, as "%AB" becomes "%AB%".
  if (!EditMal_Kodu->text().isEmpty()) query.setParam(L("Mal_Kodu"), QString(EditMal_Kodu->text() + L("%")));
  if (!EditMal_Adi->text().isEmpty()) query.setParam(L("Mal_Adi"), QString(EditMal_Adi->text() + L("%")));
  if (ComboBox4->currentText() != L("Hepsi")) query.setParam(L("Mal_Grubu"), ComboBox4->currentText());
}

void TFormUrunBilgisi::BitBtn1Click() {
  // Both queries are closed before they get new SQL. The serial query also has to be closed when
  // the list opens below, or listMoved would requery it in the middle of the filter run.
  TableCinsAra.close();
  ADOQueryStokSeri.close();
  const QString depo = ComboBox5->currentText();
  const bool anyWarehouse = depo == L(" ");
  // With a warehouse only the card's columns and that warehouse's remaining
  // stock are taken (Depo_Stoklari has a Depo_Kodu of its own).
  QString sql = anyWarehouse ? L("Select *,Kalan_Mal As Depo_Kalan From Stok Where Kullanilmiyan=:Kullanilmiyan")
                             : L("Select Stok.*,Depo_Stoklari.Kalan As Depo_Kalan\n"
                                 "From Stok,Depo_Stoklari Where Kullanilmiyan=:Kullanilmiyan\n"
                                 "and Stok.Mal_Kodu=Depo_Stoklari.Urun_Kodu and Depo_Stoklari.Depo_Kodu=:Depo_Kodu");
  QString plu;
  // A card whose PLU is Null counts as not PLU, so the unchecked state asks for both False and
  // Null. In the checked state plu stays empty and neither a condition nor a parameter is added.
  if (CheckBox2->checkState() == Qt::PartiallyChecked) {
    sql += L("\nand (PLU=:PLU\n)");
    plu = L("True");
  } else if (CheckBox2->checkState() == Qt::Unchecked) {
    sql += L("\nand (PLU=:PLU\nor PLU is Null\n)");
    plu = L("False");
  }
  sql += productConditions({});
  // The serial query takes only barcodes of 13 characters whose Durum is "True". It shares the
  // code, name, group and usage filters with the list, while the warehouse and PLU choices do not
  // touch it.
  QString serial = L("Select Barkod.*, Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Mal_Grubu, Stok.Birim, Stok.Marka, "
                     "Stok.Model\nFrom Barkod,Stok\nWhere Barkod.Stok_Kodu=Stok.Mal_Kodu\n"
                     "and Stok.Kullanilmiyan=:Kullanilmiyan\nand Barkod.Durum=:Barkod_Durum\n"
                     "and Length(Barkod.Barkod)=13") +
                   productConditions(L("Stok."));
  // One order text ends both queries; any choice other than name or group falls back to the code.
  const QString order = ComboBox2->currentText() == L("Stok Adı")     ? L("\nOrder By Mal_Adi")
                        : ComboBox2->currentText() == L("Stok Grubu") ? L("\nOrder By Mal_Grubu,Mal_Adi")
                                                                      : L("\nOrder By Mal_Kodu");
  TableCinsAra.setSql(sql + order);
  ADOQueryStokSeri.setSql(serial + order);
  bindProductParams(TableCinsAra, true);
  bindProductParams(ADOQueryStokSeri, true);
  // :Depo_Kodu and :PLU occur in the SQL only for some choices, so their values are set under the
  // same conditions.
  if (!anyWarehouse) TableCinsAra.setParam(L("Depo_Kodu"), depo);
  if (!plu.isEmpty()) TableCinsAra.setParam(L("PLU"), plu);
  ADOQueryStokSeri.setParam(L("Barkod_Durum"), L("True"));
  TableCinsAra.open();
  // While the panel shows the current card's barcodes, the serial query stays closed. Otherwise
  // followList narrows it before it opens: a code pattern such as "AB%" in :Mal_Kodu is replaced
  // by the code of the current card.
  if (!CheckBox1->isChecked()) {
    followList(ADOQueryStokSeri);
    ADOQueryStokSeri.open();
  }
}

// ---------------------------------------------------------------------------
// The queries that follow the current product

void TFormUrunBilgisi::followList(Dataset& detail) {
  // Parameters are matched to list fields by name, and one without such a field keeps its value.
  // With no current row the matched ones become null, and since a comparison with null is not true
  // in SQL, conditions on them find nothing.
  const bool row = TableCinsAra.active() && !TableCinsAra.isEmpty();
  for (const QString& name : detail.paramNames()) {
    if (!TableCinsAra.findField(name)) continue;
    detail.setParam(name, row ? TableCinsAra.value(name) : QVariant());
  }
}

void TFormUrunBilgisi::listMoved() {
  // With the panel open the query is rebuilt rather than requeried, because BarkodCikartClick may
  // have left its own SQL in QueryBarkod. With the panel closed, a query that is still open is
  // only moved to the new card.
  if (CheckBox1->isChecked()) {
    buildPanelQuery();
  } else if (QueryBarkod.active()) {
    followList(QueryBarkod);
    QueryBarkod.requery();
  }
  if (ADOQueryStokSeri.active()) {
    followList(ADOQueryStokSeri);
    ADOQueryStokSeri.requery();
  }
}

void TFormUrunBilgisi::buildPanelQuery() {
  QueryBarkod.close();
  QueryBarkod.setSql(L("Select Barkod_Stok.Barkod, ") + kBarcodeCardColumns +
                     L("\nFrom Barkod_Stok,Stok\nWhere Stok.Mal_Kodu=Barkod_Stok.Stok_Kodu\n"
                       "And Barkod_Stok.Stok_Kodu=:Mal_Kodu"));
  // Has to follow setSql, since followList walks the parameter names of the query as it stands and
  // finds :Mal_Kodu there.
  followList(QueryBarkod);
  QueryBarkod.open();
}

void TFormUrunBilgisi::CheckBox1Click() {
  const bool shown = CheckBox1->isChecked();
  // Unchecking hides the grid but leaves QueryBarkod open, so listMoved goes on refreshing it.
  DBGrid2->setVisible(shown);
  Panel1->setFixedHeight(shown ? 161 : 25);
  if (shown) buildPanelQuery();
}

// ---------------------------------------------------------------------------
// Prints and exports

QVector<QVariantMap> TFormUrunBilgisi::reportRows(Dataset& data, const QString& prefix, bool currentOnly) {
  QVector<QVariantMap> rows;
  if (!data.active() || data.isEmpty()) return rows;
  const QVector<Field*> fields = data.fields();
  // recNo counts from 1 and valueAt from 0: on record 3 the loop runs from 2 to 3 and gives that
  // single row.
  const int from = currentOnly ? data.recNo() - 1 : 0;
  const int to = currentOnly ? from + 1 : data.recordCount();
  for (int row = from; row < to; ++row) {
    QVariantMap values;
    for (Field* f : fields) {
      const QVariant v = data.valueAt(row, f->index());
      // Each value is stored twice, as "Mal_Kodu" and as "frDBDataSetUrun.Mal_Kodu" for example,
      // so a template may name the field either way.
      values.insert(f->fieldName(), v);
      values.insert(prefix + L(".") + f->fieldName(), v);
    }
    rows << values;
  }
  return rows;
}

void TFormUrunBilgisi::showTemplate(const QString& name, const QVector<QVariantMap>& rows, bool design) {
  std::optional<Report> report = loadTemplate(name);
  if (!report) return;
  // Without rows there is no map to take column names from, so the report gets an explicitly empty
  // set of columns and data. Designing a template takes this path too.
  if (rows.isEmpty())
    report->setRows(QStringList(), QVector<QVariantList>());
  else
    report->setRows(rows);
  // The formats are set for both spellings that reportRows gives a field of the product list. The
  // quantity format is skipped while Miktar_Formati is empty, so the template's own format stays.
  for (const char* prefix : {"", "frDBDataSetUrun."}) {
    const QString p = L(prefix);
    if (!Miktar_Formati.isEmpty())
      for (const char* f : {"Kalan_Mal", "Depo_Kalan"}) report->setFormat(p + L(f), Miktar_Formati);
    report->setFormat(p + L("Fiyati"), L("#.0,0"));
  }
  if (design)
    report->design(this);
  else
    report->preview(this);
}

void TFormUrunBilgisi::designTemplate(const QString& name) { showTemplate(name, {}, true); }

void TFormUrunBilgisi::KalanStokYazdirClick() {
  // The filter runs again first, so the print matches what the boxes say now. FiyatListesiClick
  // instead prints the list as it was last loaded.
  BitBtn1Click();
  showTemplate(L("Kalan_Mal_Listesi"), reportRows(TableCinsAra, L("frDBDataSetUrun")));
}

void TFormUrunBilgisi::FiyatListesiClick() {
  showTemplate(L("Fiyat_Listesi"), reportRows(TableCinsAra, L("frDBDataSetUrun")));
}

void TFormUrunBilgisi::EtiketCikartClick() {
  QueryStok_Birim_Fiyat.close();
  // Labels come from Birim rows with a price above 0 and Etiket "Evet". The filter conditions
  // belong inside the subselect, where the unqualified columns are those of Stok, so the closing
  // bracket is added after them.
  QueryStok_Birim_Fiyat.setSql(L("Select Mal_Kodu, Miktar, Birim, Fiyat, Doviz, Kat_sayi, Etiket, Barkod, Kayit_No\n"
                                 "From Birim Where Fiyat>0 and Etiket=:Etiket\n"
                                 "and Mal_Kodu in (Select Mal_Kodu From Stok Where Kullanilmiyan=:Kullanilmiyan") +
                               productConditions({}) + L("\n)"));
  bindProductParams(QueryStok_Birim_Fiyat, true);
  QueryStok_Birim_Fiyat.setParam(L("Etiket"), L("Evet"));
  QueryStok_Birim_Fiyat.open();
  showTemplate(L("Birim_Fiyat"), reportRows(QueryStok_Birim_Fiyat, L("frDBDataSetFiyat_Birim")));
}

void TFormUrunBilgisi::BarkodCikartClick() {
  // The query shared with the panel is taken over here; with the panel open, the next move in the
  // list puts the panel's SQL back. The left join keeps cards that have no extra barcode: their
  // Barkod_Stok columns are null, the Case test fails and the card's own barcode is taken.
  QueryBarkod.close();
  // Every card of the list with a 13-character barcode of its own or among
  // its extra barcodes; Barkod is the extra one when it has 13 characters,
  // else the card's.
  QueryBarkod.setSql(
      L("Select Case When Length(Barkod_Stok.Barkod)=13 Then Barkod_Stok.Barkod Else Stok.Barkod End As Barkod, "
        "Barkod_Stok.Barkod As Ek_Barkod, ") +
      kBarcodeCardColumns +
      L("\nFrom Stok Left Join Barkod_Stok On Stok.Mal_Kodu=Barkod_Stok.Stok_Kodu\n"
        "Where (Length(Stok.Barkod)=13 or Length(Barkod_Stok.Barkod)=13)\n"
        "and Stok.Mal_Kodu in (\nSelect Mal_Kodu From Stok Where Kullanilmiyan=:Kullanilmiyan") +
      productConditions({}) +
      (ComboBox2->currentText() == L("Stok Adı") ? L("\n) Order By Mal_Adi") : L("\n) Order By Mal_Grubu,Mal_Adi")));
  // The filter values go in first, and followList then writes the current card's values over those
  // that share a field name. In the opposite order the filter texts would win.
  bindProductParams(QueryBarkod, true);
  // Opened, its parameters follow the current product row.
  followList(QueryBarkod);
  QueryBarkod.open();
  // Only the row the opened query stands on goes to the report, not the whole result.
  showTemplate(L("Barkod"), reportRows(QueryBarkod, L("frDBDataSetBarkod"), true));
}

void TFormUrunBilgisi::SeriNoBarkodClick() {
  // The filter run opens the serial query only while CheckBox1 is off. With it on, reportRows
  // finds the query closed and the template is shown without rows.
  BitBtn1Click();
  showTemplate(L("Seri_No_Barkod"), reportRows(ADOQueryStokSeri, L("frDBDataSetStokSeri")));
}

void TFormUrunBilgisi::BarkodMCikartClick() {
  // Does its own loading instead of calling showTemplate, because it prints one copy directly and
  // opens no preview. The data is the barcode row selected in the panel.
  std::optional<Report> report = loadTemplate(L("Barkod_M"));
  if (!report) return;
  const QVector<QVariantMap> rows = reportRows(QueryBarkod, L("frDBDataSetBarkod"), true);
  if (rows.isEmpty())
    report->setRows(QStringList(), QVector<QVariantList>());
  else
    report->setRows(rows);
  // Printed at once, without a preview, when the report can be made.
  if (report->pageCount() <= 0) return;
  QPrinter printer(QPrinter::HighResolution);
  if (!printPdfFile().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printPdfFile());
  }
  printer.setCollateCopies(true);
  printer.setPrintRange(QPrinter::AllPages);
  if (!report->print(printer, 1)) dialogs::error(report->errorString(), L("Barkod Çıkart"));
}

void TFormUrunBilgisi::ExcelKaydetClick() {
  // A cancelled file dialog gives no name, and nothing is written. The table comes from the grid
  // and carries the window's title.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("XLSX")))
    gridexport::saveXlsx(DBGrid1->exportTable(windowTitle()), *file);
}

void TFormUrunBilgisi::HtmlKaydetClick() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(DBGrid1->exportTable(windowTitle()), *file);
}

void TFormUrunBilgisi::OzelliklerClick() {
  // The features window needs a current product, so F5 does nothing on a closed or empty list.
  if (!TableCinsAra.active() || TableCinsAra.isEmpty()) return;
  WindowRequest r{L("TFormUrunOzellikleri")};
  r.showing = Showing::Modal;
  r.owner = this;
  // Naming the list as data source makes the features window take Mal_Kodu and Mal_Grubu from the
  // row selected here instead of from the stock card.
  r.dataSource = &TableCinsAra;
  r.askedBy = L("Özellikleri Göster (F5)");
  windows::exec(r);
}

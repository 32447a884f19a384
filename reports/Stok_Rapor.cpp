/*
 * Shows the stock cards in a read-only grid and lets the user narrow, order, print and export
 * them. Each button, tick box or request that changes the listing builds a Select on Stok and
 * passes it to openSql, which reopens the one dataset behind the window. The grid, the printed
 * report and the jumps to other windows read that same dataset, so they follow its current rows
 * and current record. The first entry of the group, brand and level lists means no restriction,
 * and the filter code tests for it by index. The constructor builds the controls, connects them,
 * fills the lists and then opens a short first listing.
 */
#include "reports/Stok_Rapor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

TFormStok_Rapor* FormStok_Rapor = nullptr;

namespace {

const char* const kStokRaporSablonu = "Genel_Stok_Durum";

// The sort entries and the column each orders by.
const struct {
  // Siralama compares this text exactly with the entries in ListBox1, so a spelling changed here
  // must also be changed wherever another window sends sort entries.
  const char* entry;
  // Goes into the statement as plain text, because a column name cannot be a bound value. It must
  // therefore be a real column of Stok.
  const char* column;
} kStokRaporSiralama[] = {
    {"Stok Kodu", "Mal_Kodu"},       {"Stok Adı", "Mal_Adi"},         {"Stok Grubu", "Mal_Grubu"},
    {"Marka", "Marka"},              {"Satış Döviz1", "Satis_Kur1"},  {"Satış Döviz2", "Satis_Kur2"},
    {"Satış Döviz3", "Satis_Kur3"},  {"Satış Döviz4", "Satis_Kur4"},  {"Alış Döviz1", "Alis_Kur1"},
    {"Alış Döviz2", "Alis_Kur2"},
};

// The comparisons the operator list offers; nothing else reaches a statement.
const char* const kStokRaporOperatorler[] = {"<", "<=", "=", ">", ">=", "<>"};

// The quantity columns, shown in Miktar_Formati.
const char* const kStokRaporMiktarlar[] = {"Azami",          "Kritik",           "Cikan_Mal",        "Fire_Mal",
                                           "Kullanilan_Mal", "Kalan_Mal",        "Gelen_Mal",        "Gelen_Iade",
                                           "Cikan_Iade",     "Alinan_Iade_Kon",  "Alinan_Konsinye",  "Verilen_Iade_Kon",
                                           "Verilen_Kons",   "Uretime_Giris",    "Uretimden_Cikis",  "Devir"};

// The text before the colon is the column and the text after it the parameter, so each statement
// that uses this condition must also set Kullanilmiyan, as both filter methods do with "False".
const QString kStokRaporKullanilmiyan = QStringLiteral("Kullanilmiyan=:Kullanilmiyan");

// Read afresh at each call: the grid takes the format once, while the window is built, but each
// report picks up the value of the moment. The fallback groups thousands and shows at most two
// decimals.
QString stokRaporMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

}  // namespace

TFormStok_Rapor::TFormStok_Rapor(QWidget* parent)
    : QWidget(parent), query_(std::make_unique<Dataset>(&DataModule1->ADOZNT)), QueryStokHar(*query_) {
  setObjectName(QStringLiteral("FormStok_Rapor"));
  setWindowTitle(QStringLiteral("Ürün Raporları"));
  // The newest window takes over the global pointer; the destructor clears it only if it still
  // points to the window being destroyed.
  FormStok_Rapor = this;
  QueryStokHar.name = QStringLiteral("QueryStokHar");
  resize(1000, 600);
  move(18, 2);

  const auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(120);
    return c;
  };
  ComboBox1 = combo("ComboBox1");
  ComboBox2 = combo("ComboBox2");
  ComboBox3 = combo("ComboBox3");
  for (const auto& s : kStokRaporSiralama) ComboBox3->addItem(QString::fromUtf8(s.entry));
  ComboBox4 = combo("ComboBox4");
  ComboBox5 = combo("ComboBox5");
  ComboBox5->setMinimumWidth(60);
  for (const char* o : kStokRaporOperatorler) ComboBox5->addItem(QString::fromLatin1(o));
  // With the untouched "0" and the preset operator "<", choosing "Filitre Et" asks for
  // Kalan_Mal<0, that is, the cards whose remaining quantity has gone negative.
  Edit1 = new QLineEdit(QStringLiteral("0"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setAlignment(Qt::AlignRight);
  Edit1->setMaximumWidth(110);
  CheckBox1 = new QCheckBox(QStringLiteral("Sürekli"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QStringLiteral("Ürün Takip"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox3 = new QCheckBox(QStringLiteral("Kullanılmayanları Göster"), this);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  GridDuzenle = namedButton(this, "GridDuzenle", QStringLiteral("Grid Düzenle"), ButtonFocus::Takes);
  GridDuzenle->setCheckable(true);

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  criteria->addWidget(namedLabel(this, "Label1", QStringLiteral("&Grup")), 0, 0);
  criteria->addWidget(ComboBox1, 1, 0);
  criteria->addWidget(namedLabel(this, "Label2", QStringLiteral("Marka")), 0, 1);
  criteria->addWidget(ComboBox2, 1, 1);
  criteria->addWidget(namedLabel(this, "Label3", QStringLiteral("&Sıralama")), 0, 2);
  criteria->addWidget(ComboBox3, 1, 2);
  criteria->addWidget(namedLabel(this, "Label4", QStringLiteral("Stok Seviyesi")), 0, 3);
  criteria->addWidget(ComboBox4, 1, 3);
  criteria->addWidget(ComboBox5, 1, 4);
  criteria->addWidget(Edit1, 1, 5);
  criteria->addWidget(CheckBox1, 0, 6);
  criteria->addWidget(CheckBox2, 1, 6);
  criteria->addWidget(CheckBox3, 0, 7);
  criteria->addWidget(GridDuzenle, 1, 7);
  criteria->setColumnStretch(8, 1);
  // A label's & shortcut works only through its buddy: Alt+G goes to the group list and Alt+S to
  // the sort list. The labels are found by their grid cell and cast without a check, so moving
  // them in the layout means changing these positions too.
  static_cast<QLabel*>(criteria->itemAtPosition(0, 0)->widget())->setBuddy(ComboBox1);
  static_cast<QLabel*>(criteria->itemAtPosition(0, 2)->widget())->setBuddy(ComboBox3);
  layout->addLayout(criteria);

  // The sort panel: the chosen entries and the buttons that change them.
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* sortLayout = new QHBoxLayout(Panel1);
  ListBox1 = new QListWidget(Panel1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setMaximumHeight(110);
  sortLayout->addWidget(ListBox1, 1);
  auto* sortButtons = new QVBoxLayout;
  BtnEkle = namedButton(Panel1, "BtnEkle", QStringLiteral("Ekle"), ButtonFocus::Takes);
  BtnYukari = namedButton(Panel1, "BtnYukari", QStringLiteral("Yukarı"), ButtonFocus::Takes);
  BtnAsagi = namedButton(Panel1, "BtnAsagi", QStringLiteral("Aşağı"), ButtonFocus::Takes);
  BtnCikar = namedButton(Panel1, "BtnCikar", QStringLiteral("Çıkar"), ButtonFocus::Takes);
  BtnGizle = namedButton(Panel1, "BtnGizle", QStringLiteral("Gizle"), ButtonFocus::Takes);
  for (QPushButton* b : {BtnEkle, BtnYukari, BtnAsagi, BtnCikar, BtnGizle}) sortButtons->addWidget(b);
  sortLayout->addLayout(sortButtons);
  // Stays hidden until the sort list gets the focus or one of its entries is picked; "Gizle" hides
  // it again without touching the chosen entries.
  Panel1->hide();
  layout->addWidget(Panel1);

  auto* middle = new QHBoxLayout;
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"Mal_Kodu", "Ürün Kodu", 100},       {"Mal_Adi", "Ürün Adı", 200},
                 {"Mal_Grubu", "Ürün Grubu", 110},     {"Birim", "Birim", 55},
                 {"Kalan_Mal", "Kalan Mal", 80},       {"Devir", "Devir", 70},
                 {"Gelen_Mal", "Gelen Mal", 75},       {"Gelen_Iade", "Gelen İade", 75},
                 {"Cikan_Mal", "Çıkan Mal", 75},       {"Cikan_Iade", "Çıkan İade", 75},
                 {"Verilen_Iade_Kon", "Ver. İade Kons", 90}, {"Verilen_Kons", "Ver. Kons", 75},
                 {"Alinan_Iade_Kon", "Al. İade Kons", 90},   {"Alinan_Konsinye", "Alın. Kons.", 75},
                 {"Fire_Mal", "Fire", 60},             {"Kullanilan_Mal", "Sarf", 60},
                 {"Uretime_Giris", "Üretime Giriş", 85}, {"Uretimden_Cikis", "Üretilen", 70},
                 {"Azami", "Azami", 60},               {"Kritik", "Kritik", 60},
                 {"Marka", "Marka", 90},               {"Model", "Model", 90}};
  // Each column gets the larger of its listed width and its caption's width plus 24 pixels: a
  // caption 50 pixels wide in a column listed as 60 gives 74. Columns named in kStokRaporMiktarlar
  // also get the quantity format.
  QVector<GridColumn> defs;
  for (const auto& c : columns) {
    GridColumn def = dxDBGrid1->makeColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
    def.name = QStringLiteral("dxDBGrid1") + def.fieldName;
    for (const char* m : kStokRaporMiktarlar)
      if (def.fieldName == QLatin1String(m)) def.displayFormat = stokRaporMiktarFormati();
    // Wide enough for its caption.
    def.width = std::max(def.width, dxDBGrid1->fontMetrics().horizontalAdvance(def.caption) + 24);
    defs << def;
  }
  dxDBGrid1->setColumns(defs);
  dxDBGrid1->setListColors();
  dxDBGrid1->setLayoutKey(QStringLiteral("Izgara/KVXSTK_HRK_TP/dxDBGrid1"));
  dxDBGrid1->setDataset(&QueryStokHar);
  middle->addWidget(dxDBGrid1, 1);
  Kolonlar = new QListWidget(this);
  Kolonlar->setObjectName(QStringLiteral("Kolonlar"));
  Kolonlar->setMaximumWidth(170);
  Kolonlar->hide();
  middle->addWidget(Kolonlar);
  layout->addLayout(middle, 1);

  auto* bar = new QHBoxLayout;
  Islem = menuButton(this, "Islem", QStringLiteral("İş&lem"));
  ExceleAktar = menuCommand(this, Islem, "ExceleAktar", QStringLiteral("Excel'e Aktar"), QKeySequence(Qt::Key_F3));
  HtmlKaydet = menuCommand(this, Islem, "HtmlKaydet", QStringLiteral("HTML Olarak Kaydet"), QKeySequence(Qt::Key_F4));
  RaporCikart = menuCommand(this, Islem, "RaporCikart", QStringLiteral("Rapor Çıkart"), {});
  RaporDuzenleAct = menuCommand(this, Islem, "RaporDuzenle", QStringLiteral("Rapor Düzenle"), {});
  Git = menuButton(this, "Git", QStringLiteral("Git"));
  MalHareketineGit = menuCommand(this, Git, "MalHareketineGit", QStringLiteral("Mal Hareketine Git"),
                             QKeySequence(Qt::CTRL | Qt::Key_F1));
  GrupHareketineGit = menuCommand(this, Git, "GrupHareketineGit", QStringLiteral("Grup Hareketine Git"),
                              QKeySequence(Qt::CTRL | Qt::Key_F2));
  DepoHareketineGit = menuCommand(this, Git, "DepoHareketineGit", QStringLiteral("Depo Hareketine Git"),
                              QKeySequence(Qt::CTRL | Qt::Key_F3));
  HareketeKonumlan = menuCommand(this, Git, "HareketeKonumlan", QStringLiteral("Harekete Konumlan"),
                             QKeySequence(Qt::CTRL | Qt::Key_H));
  Kapat = namedButton(this, "Kapat", QStringLiteral("Kapat"), ButtonFocus::Takes);
  FilitreKoy = namedButton(this, "FilitreKoy", QStringLiteral("&Filitre Koy"), ButtonFocus::Takes);
  FilitreKaldir = namedButton(this, "FilitreKaldir", QStringLiteral("F&ilitre Kaldır"), ButtonFocus::Takes);
  bar->addWidget(Islem);
  bar->addWidget(Git);
  bar->addWidget(Kapat);
  bar->addStretch(1);
  bar->addWidget(FilitreKoy);
  bar->addWidget(FilitreKaldir);
  layout->addLayout(bar);

  connectGuarded(FilitreKoy, &QPushButton::clicked, this, [this] { FilitreKoyClick(); });
  connectGuarded(FilitreKaldir, &QPushButton::clicked, this, [this] { FilitreKaldirClick(); });
  // The clicked signal comes on ticking and on clearing alike, so either one lists all the cards
  // again.
  connectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { SurekliClick(); });
  // The two modes offer different level entries, so a switch rebuilds the level list and drops the
  // level chosen before. The rows change only at the next filter.
  connectGuarded(CheckBox2, &QCheckBox::toggled, this, [this] { levelList(); });
  connectGuarded(ComboBox1, &QComboBox::currentTextChanged, this, [this] { GrupDegisti(); });
  connectGuarded(ComboBox2, &QComboBox::currentTextChanged, this, [this] { MarkaDegisti(); });
  // Picking an entry only opens the panel; it joins the sort order when "Ekle" is pressed. The
  // activated signal also comes when the current entry is picked again, so the panel can be
  // reopened that way.
  connectGuarded(ComboBox3, qOverload<int>(&QComboBox::activated), this, [this] { Panel1->show(); });
  connectGuarded(BtnEkle, &QPushButton::clicked, this, [this] {
    const QString entry = ComboBox3->currentText();
    // An entry is taken once only, so no column appears twice in the Order By.
    if (!entry.isEmpty() && ListBox1->findItems(entry, Qt::MatchExactly).isEmpty()) ListBox1->addItem(entry);
  });
  // Moves the current sort entry one place up or down; with no current entry, or at the end of the
  // list, nothing happens.
  const auto moveBy = [this](int by) {
    const int row = ListBox1->currentRow(), to = row + by;
    if (row < 0 || to < 0 || to >= ListBox1->count()) return;
    // The entry is taken out before it is put back, so the target counts in the shortened list. In
    // A, B, C, moving A down takes it from row 0, leaves B, C and inserts at row 1, which gives B,
    // A, C.
    ListBox1->insertItem(to, ListBox1->takeItem(row));
    ListBox1->setCurrentRow(to);
  };
  connectGuarded(BtnYukari, &QPushButton::clicked, this, [moveBy] { moveBy(-1); });
  connectGuarded(BtnAsagi, &QPushButton::clicked, this, [moveBy] { moveBy(1); });
  connectGuarded(BtnCikar, &QPushButton::clicked, this, [this] {
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (ListBox1->currentRow() >= 0) delete ListBox1->takeItem(ListBox1->currentRow());
  });
  connectGuarded(BtnGizle, &QPushButton::clicked, this, [this] { Panel1->hide(); });
  // The column chooser hides and shows the grid's columns as the header's
  // own menu does, so the layout kept under the grid's key remembers them.
  connect(GridDuzenle, &QPushButton::toggled, this, [this](bool down) {
    if (down) {
      // The items join the list as they are made, so setData would already send itemChanged while
      // the item has no tick yet, and the handler below would hide that column. Blocking the
      // list's signals prevents this while it is filled.
      const QSignalBlocker block(Kolonlar);
      // The list is rebuilt each time the button goes down, so it also shows columns that were
      // hidden or shown from the grid's header in the meantime.
      Kolonlar->clear();
      for (const GridColumn& c : dxDBGrid1->columns()) {
        const int section = dxDBGrid1->columnOf(c.fieldName);
        if (section < 0) continue;
        auto* item = new QListWidgetItem(c.caption, Kolonlar);
        // The section number ties the item to its column; the itemChanged handler reads it back to
        // know which column to hide or show.
        item->setData(Qt::UserRole, section);
        item->setCheckState(dxDBGrid1->view()->isColumnHidden(section) ? Qt::Unchecked : Qt::Checked);
      }
    }
    Kolonlar->setVisible(down);
  });
  connect(Kolonlar, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    dxDBGrid1->view()->setColumnHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
  });
  connect(ExceleAktar, &QAction::triggered, this, [this] { guard([this] { ExceleAktarClick(); }); });
  connect(HtmlKaydet, &QAction::triggered, this, [this] { guard([this] { HtmlKaydetClick(); }); });
  connect(RaporCikart, &QAction::triggered, this, [this] { guard([this] { Rapor().preview(this); }); });
  connect(RaporDuzenleAct, &QAction::triggered, this, [this] { guard([this] { Rapor().design(this); }); });
  connect(MalHareketineGit, &QAction::triggered, this, [this] { guard([this] { Hareket(QStringLiteral("Stok Hareketi")); }); });
  connect(GrupHareketineGit, &QAction::triggered, this, [this] { guard([this] { Hareket(QStringLiteral("Grup Hareketi")); }); });
  connect(DepoHareketineGit, &QAction::triggered, this, [this] { guard([this] { Hareket(QStringLiteral("Depo Hareketi")); }); });
  connect(HareketeKonumlan, &QAction::triggered, this, [this] { guard([this] { HareketeKonumlanClick(); }); });
  connect(Kapat, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // Fills the level list for the first time. CheckBox2 is still clear, so it starts with "Filitre
  // Et" and an enabled amount field.
  levelList();
  fillLists();
  ComboBox5->setCurrentIndex(0);  // "<"
  // The window opens with the first ten cards by code, whatever their use flag; the full list
  // comes only with a filter button, "Sürekli" or a request.
  openSql(QStringLiteral("Select * From Stok Order By Mal_Kodu LIMIT 10"), {});

  installEventFilter(this);
  // Runs after the controls have been made, since only widgets that exist at this point get the
  // filter. A control added later needs its own call, or Escape and Enter will not work in it as
  // elsewhere.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  guard([this] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, QStringLiteral("FormStok_Rapor"));
  });
}

TFormStok_Rapor::~TFormStok_Rapor() {
  // The dataset is a member and is destroyed before the child widgets, which the QWidget base
  // deletes last. The grid must let go of it here, or it would keep a pointer to a destroyed
  // dataset.
  dxDBGrid1->setDataset(nullptr);
  if (FormStok_Rapor == this) FormStok_Rapor = nullptr;
}

void TFormStok_Rapor::fillLists() {
  // Clearing and refilling changes the current text, which would otherwise run GrupDegisti and
  // MarkaDegisti in the middle of the fill.
  const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
  for (auto [box, sql] : {std::pair{ComboBox1, QStringLiteral("Select Mal_Grup From Mal_Grup Order By Mal_Grup")},
                          std::pair{ComboBox2, QStringLiteral("Select Marka From Marka Order By Marka")}}) {
    box->clear();
    // Must stay the first entry: FilitreKoyClick takes any index above 0 as a real group or brand.
    box->addItem(Metin_Hepsi);
    QSqlQuery& q = DataModule1->ADOZNT.run(sql, {});
    while (q.next()) box->addItem(q.value(0).toString());
    // The query belongs to the connection and is given back once its rows have been read.
    DataModule1->ADOZNT.release(q);
    box->setCurrentIndex(0);
  }
}

// Entry 0 means no level filter in both modes. FilitreKoyClick reads entry 1 as "Kritik" and any
// later one as "Azami" when "Ürün Takip" is ticked, so the order of the entries matters.
void TFormStok_Rapor::levelList() {
  ComboBox4->clear();
  if (CheckBox2->isChecked())
    ComboBox4->addItems({Metin_Hepsi, QStringLiteral("Kritik"), QStringLiteral("Azami")});
  else
    ComboBox4->addItems({Metin_Hepsi, QStringLiteral("Filitre Et")});
  ComboBox4->setCurrentIndex(0);
  // With "Ürün Takip" ticked the quantity is compared with a column of the card itself, so a typed
  // amount has no use.
  Edit1->setEnabled(!CheckBox2->isChecked());
}

// The dataset is closed before its statement is replaced, and the values are set after the text
// that names them. Parameter names come without the colon used in the statement.
void TFormStok_Rapor::openSql(const QString& sql, const QVector<QPair<QString, QVariant>>& params) {
  Dataset& q = QueryStokHar;
  q.close();
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

// Goes through ListBox1 from top to bottom, so the first entry is the main sort key: "Stok Grubu"
// above "Stok Kodu" gives " Order By Mal_Grubu,Mal_Kodu". An entry missing from the table, as a
// request may bring, is skipped. The leading space lets the result be appended to any statement.
QString TFormStok_Rapor::Siralama() const {
  QStringList by;
  for (int i = 0; i < ListBox1->count(); ++i)
    for (const auto& s : kStokRaporSiralama)
      if (ListBox1->item(i)->text() == QString::fromUtf8(s.entry)) by << QString::fromLatin1(s.column);
  return by.isEmpty() ? QString() : QStringLiteral(" Order By ") + by.join(QLatin1Char(','));
}

// Collects conditions in c and their values in params, then joins them with "and". Group "Boya",
// level "Kritik" and operator "<" with "Ürün Takip" ticked give "Where Mal_Grubu=:Mal_Grubu and
// Kalan_Mal<Kritik and Kullanilmiyan=:Kullanilmiyan". A UserError leaves before openSql, so the
// rows listed before stay.
void TFormStok_Rapor::FilitreKoyClick() {
  QStringList c;
  QVector<QPair<QString, QVariant>> params;
  if (ComboBox1->currentIndex() > 0) {
    c << QStringLiteral("Mal_Grubu=:Mal_Grubu");
    params.append({QStringLiteral("Mal_Grubu"), ComboBox1->currentText()});
  }
  if (ComboBox2->currentIndex() > 0) {
    c << QStringLiteral("Marka=:Marka");
    params.append({QStringLiteral("Marka"), ComboBox2->currentText()});
  }
  if (ComboBox4->currentIndex() > 0) {
    // The operator and the level column come from the lists, never typed.
    const int op = ComboBox5->currentIndex();
    // Guards the array access below: a combo box without a current entry has index -1.
    if (op < 0 || op >= int(std::size(kStokRaporOperatorler))) throw UserError(QStringLiteral("Karşılaştırma Seçiniz...!"));
    const QString oper = QString::fromLatin1(kStokRaporOperatorler[op]);
    if (CheckBox2->isChecked()) {
      // Compares two columns of the same card, so nothing is bound: with "<", a card with 5 left
      // and a Kritik of 10 is listed.
      c << QStringLiteral("Kalan_Mal") + oper + (ComboBox4->currentIndex() == 1 ? QStringLiteral("Kritik") : QStringLiteral("Azami"));
    } else {
      const std::optional<double> amount = displayformat::parseNumber(Edit1->text().trimmed());
      if (!amount) {
        // The focus goes to the field before the throw, so the user can correct the amount
        // straight away.
        Edit1->setFocus();
        throw UserError(QStringLiteral("'%1' Geçerli Bir Sayı Değil...!").arg(Edit1->text()));
      }
      c << QStringLiteral("Kalan_Mal") + oper + QStringLiteral(":Miktar");
      params.append({QStringLiteral("Miktar"), *amount});
    }
  }
  QString sql = QStringLiteral("Select * From Stok");
  // Ticking the box removes the condition altogether, so used and unused cards are listed
  // together, not the unused ones alone.
  if (!CheckBox3->isChecked()) {
    c << kStokRaporKullanilmiyan;
    params.append({QStringLiteral("Kullanilmiyan"), QStringLiteral("False")});
  }
  if (!c.isEmpty()) sql += QStringLiteral("\nWhere ") + c.join(QStringLiteral(" and "));
  openSql(sql + Siralama(), params);
}

// Drops the group, brand and level conditions but keeps the use flag and the chosen order. The
// lists keep their selections, so "&Filitre Koy" applies them again.
void TFormStok_Rapor::FilitreKaldirClick() {
  QString sql = QStringLiteral("Select * From Stok");
  QVector<QPair<QString, QVariant>> params;
  if (!CheckBox3->isChecked()) {
    sql += QStringLiteral("\nWhere ") + kStokRaporKullanilmiyan;
    params.append({QStringLiteral("Kullanilmiyan"), QStringLiteral("False")});
  }
  openSql(sql + Siralama(), params);
}

void TFormStok_Rapor::SurekliClick() { openSql(QStringLiteral("Select * From Stok"), {}); }

void TFormStok_Rapor::GrupDegisti() {
  // Without "Sürekli" a new choice only waits for "&Filitre Koy".
  if (!CheckBox1->isChecked()) return;
  const QString grup = ComboBox1->currentText();
  if (grup.isEmpty()) return FilitreKaldirClick();
  // Checks the position as well as the text, so a group in the table that happens to carry the
  // same name is still used as a filter.
  if (ComboBox1->currentIndex() == 0 && grup == Metin_Hepsi) return openSql(QStringLiteral("Select * From Stok"), {});
  // Only the group counts here; a chosen brand or level is left out. "Boya" is bound as "BOYA%",
  // which finds the groups BOYA and BOYA SPREY alike. The upper-casing follows Turkish rules,
  // where i becomes İ.
  openSql(QStringLiteral("Select * From Stok\nWhere Mal_Grubu like :Mal_Grubu"),
          {qMakePair(QStringLiteral("Mal_Grubu"), QVariant(turkish::toUpper(grup) + QLatin1Char('%')))});
}

// Works as GrupDegisti does, on the brand alone: the list changed last decides the rows, and the
// two choices are not combined.
void TFormStok_Rapor::MarkaDegisti() {
  if (!CheckBox1->isChecked()) return;
  const QString marka = ComboBox2->currentText();
  if (marka.isEmpty()) return FilitreKaldirClick();
  if (ComboBox2->currentIndex() == 0 && marka == Metin_Hepsi) return openSql(QStringLiteral("Select * From Stok"), {});
  openSql(QStringLiteral("Select * From Stok\nWhere Marka like :Marka"),
          {qMakePair(QStringLiteral("Marka"), QVariant(turkish::toUpper(marka) + QLatin1Char('%')))});
}

void TFormStok_Rapor::prepare(const WindowRequest& request) {
  // A value absent from the request leaves the list as it is, while one not found in the list
  // falls back to the first entry, so an unknown group lists all groups. Signals are blocked so
  // that a ticked "Sürekli" does not run a query of its own before the filter below.
  const auto choose = [](QComboBox* box, const QVariant& value) {
    if (!value.isValid()) return;
    const QSignalBlocker block(box);
    const int i = box->findText(value.toString());
    box->setCurrentIndex(i < 0 ? 0 : i);
  };
  choose(ComboBox1, request.extra.value(QStringLiteral("Mal_Grubu")));
  choose(ComboBox2, request.extra.value(QStringLiteral("Marka")));
  if (request.extra.contains(QStringLiteral("Siralama"))) {
    // A sort list in the request replaces the user's entries, and an empty one clears them;
    // without the key they stay.
    ListBox1->clear();
    for (const QString& entry : request.extra.value(QStringLiteral("Siralama")).toStringList())
      if (ListBox1->findItems(entry, Qt::MatchExactly).isEmpty()) ListBox1->addItem(entry);
  }
  // A request without extras leaves the rows alone. Otherwise the filter also takes in the level,
  // amount and use flag now set in the window, not just the values sent.
  if (!request.extra.isEmpty()) FilitreKoyClick();
}

void TFormStok_Rapor::Hareket(const QString& mode) {
  Dataset& q = QueryStokHar;
  // Without a current card there is no key to send, so the command does nothing.
  if (!q.active() || q.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormHareket")};
  r.caption = mode;
  r.askedBy = mode;
  r.extra.insert(QStringLiteral("reuse"), true);
  // Each mode takes its key from a different column of the current card and names the matching
  // fields for the browser: the group is read from Mal_Grubu but sent with "Grup" and "Mal_Grup".
  // Any mode other than these two goes by product code.
  if (mode == QLatin1String("Grup Hareketi")) {
    r.key = textOf(q, QStringLiteral("Mal_Grubu"));
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Grup"));
    r.extra.insert(QStringLiteral("masterField"), QStringLiteral("Mal_Grup"));
  } else if (mode == QLatin1String("Depo Hareketi")) {
    r.key = textOf(q, QStringLiteral("Depo_Kodu"));
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Depo"));
    r.extra.insert(QStringLiteral("masterField"), QStringLiteral("Depo"));
  } else {
    r.key = textOf(q, QStringLiteral("Mal_Kodu"));
    r.extra.insert(QStringLiteral("keyField"), QStringLiteral("Mal_Kodu"));
    r.extra.insert(QStringLiteral("masterField"), QStringLiteral("Mal_Kodu"));
  }
  windows::open(r);
}

void TFormStok_Rapor::HareketeKonumlanClick() {
  Dataset& q = QueryStokHar;
  if (!q.active() || q.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormStok_Takip")};
  r.askedBy = QStringLiteral("Harekete Konumlan");
  r.key = textOf(q, QStringLiteral("Mal_Kodu"));
  r.mode = QStringLiteral("Stok Koduna Göre");
  windows::open(r);
}

// Loads the template anew at each call and ties it to the live dataset, so preview and design work
// on the rows now listed, in their current order. The report points to this window's dataset and
// must not outlive the window.
Report TFormStok_Rapor::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kStokRaporSablonu));
  report.setDataset(&QueryStokHar);
  for (const char* m : kStokRaporMiktarlar) report.setFormat(QString::fromLatin1(m), stokRaporMiktarFormati());
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  return report;
}

void TFormStok_Rapor::ExceleAktarClick() { gridExcelKaydet(dxDBGrid1, windowTitle()); }

void TFormStok_Rapor::HtmlKaydetClick() { gridHtmlKaydet(dxDBGrid1, windowTitle()); }

bool TFormStok_Rapor::event(QEvent* e) {
  // Each time the window comes to the front: the grid takes the focus and
  // the lists go back to their first entry; the rows stay.
  if (e->type() == QEvent::WindowActivate) {
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox4}) {
      // Without this, going back to the first entry while "Sürekli" is ticked would run a new
      // query each time the window is activated.
      const QSignalBlocker block(box);
      box->setCurrentIndex(0);
    }
    dxDBGrid1->view()->setFocus();
  }
  return QWidget::event(e);
}

bool TFormStok_Rapor::eventFilter(QObject* watched, QEvent* e) {
  // Covers reaching the sort list by Tab or Alt+S, where no entry has been picked yet.
  if (e->type() == QEvent::FocusIn && watched == ComboBox3) Panel1->show();
  if (escapeCloses(this, e)) return true;
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The Enter key of the number pad carries the keypad modifier; taking it out lets both Enter
    // keys pass the test for no modifier.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    // Enter moves on to the next control, as Tab does (not in the grid or the lists).
    if (mods == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        !qobject_cast<QAbstractItemView*>(watched) && watched != this && qobject_cast<QWidget*>(watched) &&
        !qobject_cast<QPushButton*>(watched)) {
      // Returning true keeps the key from the control itself. Push buttons are left out of this,
      // so Enter on one of them reaches the button.
      focusNextChild();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

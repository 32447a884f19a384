/*
 * Lists stock items with their cheapest supplier price and compares the quantity on hand with each
 * item's critical and maximum levels. BitBtn1Click turns the criteria boxes into a query on the
 * main connection, keeps one row per item and writes the rows to a work table on the report
 * connection. tabloAc then reopens TableKritik_Azami over that table, and the grid, the exports,
 * the printed report and the jumps to other windows work from there. Opening the window does not
 * run the query: it shows what the work table already holds.
 */
#include "reports/Kritik_Azami.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/ReportFrame.h"
#include "common/StokRaporKriter.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// Points to the window made last. The destructor clears it only if it still points to the window
// being destroyed, so closing an older window leaves a newer one's pointer alone.
TFormKritik_Azami* FormKritik_Azami = nullptr;

namespace {

const char* const kKaSablon = "Kritik_Azami";
// The Select in the constructor spells this table name out again, so the two must change together.
const char* const kKaTablo = "Kritik_Azami_Rapor";
// Written in the dataset's and report's own format notation, where "mm" is the month. Qt's
// toString, used in Rapor, needs "MM" for that, so this constant cannot be passed to it.
const char* const kKaTarihFormati = "dd.mm.yyyy";

// The work table's columns, in the order the run writes them.
const QStringList kKaKolonlar = {
    QStringLiteral("Kayit_no"),   QStringLiteral("Mal_Kodu"),     QStringLiteral("Mal_Adi"),
    QStringLiteral("Mal_Grubu"),  QStringLiteral("Birim"),        QStringLiteral("Kalan"),
    QStringLiteral("Kritik"),     QStringLiteral("Azami"),        QStringLiteral("Azami_Kalan"),
    QStringLiteral("Kalan_Kritik"), QStringLiteral("Firma_Kodu"), QStringLiteral("Tarih"),
    QStringLiteral("Fiyat"),      QStringLiteral("Doviz"),        QStringLiteral("TLFiyat"),
    QStringLiteral("Son_Alis_Tar"), QStringLiteral("Alis_Fiyat"), QStringLiteral("Alis_Doviz")};

// These three lists drive the display formats both on the dataset fields in the constructor and on
// the report in Rapor, so a column added here is formatted alike on screen and on paper.
const char* const kKaMiktarlar[] = {"Kalan", "Kritik", "Azami", "Azami_Kalan", "Kalan_Kritik"};
const char* const kKaFiyatlar[] = {"TLFiyat", "Fiyat", "Alis_Fiyat"};
const char* const kKaTarihler[] = {"Tarih", "Son_Alis_Tar"};

// The choices of "Azami/Kritik", in the list's order.
enum KaSecim { KaHepsi = 0, KaAzami = 1, KaKritik = 2 };

// Falls back to "#.0,0" when no quantity format is set. The dataset fields take the format once,
// at construction, while Rapor asks for it again for each report.
QString kaMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#.0,0") : Miktar_Formati; }
QString kaFiyatFormati() { return QStringLiteral("#.0,0"); }

}  // namespace

// TableKritik_Azami is a reference to the dataset tablo_ owns, and members are initialized in the
// order the class declares them, so tablo_ must be declared first. The work table is on the report
// connection, the supplier list on the main one.
TFormKritik_Azami::TFormKritik_Azami(QWidget* parent)
    : QWidget(parent),
      tablo_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      musteri_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      TableKritik_Azami(*tablo_) {
  setObjectName(QStringLiteral("FormKritik_Azami"));
  setWindowTitle(QStringLiteral("Kritik & Azami Stok Durumu"));
  FormKritik_Azami = this;
  resize(1000, 600);

  musteri_->name = QStringLiteral("QueryMusteri");
  musteri_->setSql(QStringLiteral("Select Cari_Kod,Ad,Tel From Musteri"));
  Dataset& t = TableKritik_Azami;
  t.name = QStringLiteral("TableKritik_Azami");
  t.setSql(QStringLiteral("Select * From Kritik_Azami_Rapor Order By Firma_Kodu,Mal_Kodu"));
  // Ad and Tel are not columns of the work table: they are looked up in musteri_ by matching
  // Firma_Kodu to Cari_Kod. That is why they appear in the grid but not in kKaKolonlar.
  t.addLookupField(QStringLiteral("Ad"), FieldType::String, musteri_.get(), QStringLiteral("Firma_Kodu"),
                   QStringLiteral("Cari_Kod"), QStringLiteral("Ad"));
  t.addLookupField(QStringLiteral("Tel"), FieldType::String, musteri_.get(), QStringLiteral("Firma_Kodu"),
                   QStringLiteral("Cari_Kod"), QStringLiteral("Tel"));
  for (const char* f : kKaMiktarlar) t.field(QString::fromLatin1(f)).displayFormat = kaMiktarFormati();
  for (const char* f : kKaFiyatlar) t.field(QString::fromLatin1(f)).displayFormat = kaFiyatFormati();
  for (const char* f : kKaTarihler) t.field(QString::fromLatin1(f)).displayFormat = QLatin1String(kKaTarihFormati);

  Edit1 = upperCaseEdit(this, "Edit1");
  Edit1->setReadOnly(true);
  Edit2 = upperCaseEdit(this, "Edit2");
  Edit2->setReadOnly(true);
  Edit3 = readOnlyEdit(this, "Edit3");
  Edit4 = readOnlyEdit(this, "Edit4");
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Ürün Kodu1"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Ürün Kodu2"));

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  // The row layout is created without a parent; addLayout on the criteria grid takes ownership of
  // it.
  const auto withButton = [](QLineEdit* box, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
  };
  criteria->addWidget(namedLabel(this, "Label1", QStringLiteral("Ürün Kodu1")), 0, 0);
  criteria->addLayout(withButton(Edit1, SpeedButton1), 0, 1);
  criteria->addWidget(namedLabel(this, "Label3", QStringLiteral("Ürün Adı1")), 0, 2);
  criteria->addWidget(Edit3, 0, 3);
  criteria->addWidget(namedLabel(this, "Label2", QStringLiteral("Ürün Kodu2")), 1, 0);
  criteria->addLayout(withButton(Edit2, SpeedButton2), 1, 1);
  criteria->addWidget(namedLabel(this, "Label4", QStringLiteral("Ürün Adı2")), 1, 2);
  criteria->addWidget(Edit4, 1, 3);
  const TekSutunListe gruplar{&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
                              QStringLiteral("Stok Grubu")};
  // Each group box from its own list; the first does not fill the second.
  Edit5 = readOnlyEdit(this, "Edit5");
  Edit6 = readOnlyEdit(this, "Edit6");
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("…"), QStringLiteral("Ürün Grubu1"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral("…"), QStringLiteral("Ürün Grubu2"));
  criteria->addWidget(namedLabel(this, "Label5", QStringLiteral("Ürün Grubu1")), 2, 0);
  criteria->addLayout(withButton(Edit5, SpeedButton3), 2, 1);
  criteria->addWidget(namedLabel(this, "Label7", QStringLiteral("Ürün Grubu2")), 2, 2);
  criteria->addLayout(withButton(Edit6, SpeedButton4), 2, 3);
  // The list description is captured by value because the local is gone by the time the button is
  // clicked. It carries a pointer to the group table of DataModule2, which must outlive this
  // window.
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this, gruplar] { tekSutunSec(Edit5, gruplar, this); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this, gruplar] { tekSutunSec(Edit6, gruplar, this); });

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // The order must match KaSecim, since BitBtn1Click switches on the index and not on the text.
  ComboBox1->addItems({QStringLiteral("Hepsi"), QStringLiteral("Azami"), QStringLiteral("Kritik")});
  ComboBox1->setCurrentIndex(KaHepsi);
  CheckBox1 = new QCheckBox(QStringLiteral("Son Alış Tarihi"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  // The date counts only while CheckBox1 is ticked; until then today's date is just a starting
  // value.
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker1->setFixedWidth(132);
  criteria->addWidget(namedLabel(this, "Label6", QStringLiteral("Azami/Kritik")), 0, 4);
  criteria->addWidget(ComboBox1, 0, 5);
  criteria->addWidget(CheckBox1, 1, 4);
  criteria->addWidget(DateTimePicker1, 1, 5);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  criteria->addWidget(BitBtn1, 2, 5);
  criteria->setColumnMinimumWidth(1, 160);
  criteria->setColumnMinimumWidth(3, 180);
  // Column 6 holds no control. It takes the spare width, so the boxes stay together on the left
  // when the window is widened.
  criteria->setColumnStretch(6, 1);
  layout->addLayout(criteria);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // Field names are plain ASCII, but the captions hold Turkish letters and must be decoded as
  // UTF-8.
  const auto column = [this](const char* field, const char* caption, int width) {
    return dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  };
  dxDBGrid1->setColumns({column("Mal_Kodu", "Ürün Kodu", 100), column("Mal_Adi", "Mal Adı", 150),
                         column("Mal_Grubu", "Mal Grubu", 100), column("Birim", "Birim", 50),
                         column("Kalan", "Kalan", 70), column("Kritik", "Kritik", 70), column("Azami", "Azami", 70),
                         column("Azami_Kalan", "Azami-Kalan", 115), column("Kalan_Kritik", "Kalan-Kritik", 115),
                         column("TLFiyat", "YTLFiyat", 90), column("Firma_Kodu", "Firma Kodu", 90),
                         column("Ad", "Firma Adı", 120), column("Tel", "Telefon", 140),
                         column("Tarih", "Kayit Tarihi", 90), column("Fiyat", "Fiyat", 80),
                         column("Doviz", "Döviz", 50), column("Son_Alis_Tar", "Son Alış Tarihi", 100),
                         column("Alis_Fiyat", "Alış Fiyatı", 80), column("Alis_Doviz", "Alış Dövizi", 60)});
  dxDBGrid1->setListColors();
  dxDBGrid1->setDataset(&TableKritik_Azami);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Yazdır"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("&Rapor Düzenle"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("&Excel'e Aktar"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("&Html Olarak Kaydet"), ButtonFocus::Takes);
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("Diğer Alış Fiyatı (F3)"), ButtonFocus::Takes);
  BitBtn7 = namedButton(this, "BitBtn7", QStringLiteral("&Kapat (Esc)"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn7);
  layout->addLayout(buttons);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Adds one entry to the popup menu and to the window itself. The caption doubles as the request
  // for TFormHareket: two entries share that class, so Git receives "Stok Hareketi" or "Grup
  // Hareketi" to tell them apart, while the other entries send their class name. Changing either
  // of those captions means changing the comparisons in Git too.
  const auto action = [this](const char* name, const char* caption, const QKeySequence& keys, const char* window) {
    auto* a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    // The shortcut works only while the focus is in this window or one of its children, so keys
    // such as F5 do not clash with the same keys in other windows. For this the action must belong
    // to the window as well as to the menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    const QString mode = QString::fromUtf8(caption);
    const QString target = QString::fromLatin1(window);
    connect(a, &QAction::triggered, this, [this, mode, target] {
      guard([&] { Git(target == QLatin1String("TFormHareket") ? mode : target); });
    });
    return a;
  };
  GenelBilgileri = action("GenelBilgileri1", "Genel Bilgileri", QKeySequence(QStringLiteral("Ctrl+G")), "TFormStok");
  StokHareketi = action("StokHareketi1", "Stok Hareketi", QKeySequence(QStringLiteral("Ctrl+F1")), "TFormHareket");
  GrupHareketi = action("GrupHareketi1", "Grup Hareketi", QKeySequence(QStringLiteral("Ctrl+F2")), "TFormHareket");
  SeriNoluHareket = action("SeriNoluHareket1", "Seri Nolu Hareket", QKeySequence(QStringLiteral("Ctrl+H")),
                           "TFormStok_Takip");
  Ozellikleri = action("Ozellikleri1", "Özellikleri", QKeySequence(Qt::Key_F5), "TFormUrunOzellikleri");
  dxDBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view Qt reports this position in viewport coordinates, so it is mapped from
  // the viewport; mapping from the view would shift the menu by the size of the headers.
  connect(dxDBGrid1->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(dxDBGrid1->view()->viewport()->mapToGlobal(at)); });

  // The search fills the code box, which the query uses, and the name box beside it, which is for
  // display only.
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { stokSec(this, Edit1, Edit3); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { stokSec(this, Edit2, Edit4); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { Rapor().preview(this); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Rapor().design(this); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { gridExcelKaydet(dxDBGrid1, windowTitle()); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { gridHtmlKaydet(dxDBGrid1, windowTitle()); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { DigerAlisFiyati(); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { closeWindow(this); });

  installEventFilter(this);
  // Keys go to the child that has the focus, so each child needs the filter for Esc and F3 to work
  // everywhere. The loop sees only controls that already exist, so it must stay after the last one
  // is created.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  guard([this] { Etiket_Basliklarini_Uygula(this, QStringLiteral("FormKritik_Azami")); });
  guard([this] { tabloAc(); });
}

TFormKritik_Azami::~TFormKritik_Azami() {
  // The grid is a Qt child and is deleted by the base class destructor, after the members, tablo_
  // among them, are gone. Detaching it here keeps it from touching a destroyed dataset.
  dxDBGrid1->setDataset(nullptr);
  if (FormKritik_Azami == this) FormKritik_Azami = nullptr;
}

// The work table as the last run on this connection left it (its private
// twin, made here when no run made it yet), the suppliers read again.
void TFormKritik_Azami::tabloAc() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // The table must exist on this connection before the Select below can open it.
  rapor.makeTemporaryTwin(QString::fromLatin1(kKaTablo));
  // The suppliers are reopened before the list so that its Ad and Tel lookups find current rows.
  musteri_->close();
  musteri_->open();
  TableKritik_Azami.close();
  TableKritik_Azami.open();
}

// Runs the query from the boxes, refills the work table and returns the number of rows written.
// The cheapest offer is picked by the sort order and the loop together, not by the SQL alone.
int TFormKritik_Azami::BitBtn1Click() {
  // Each group is one price offer (item, supplier, date, currency, price), so Min does not reduce
  // an item to one row. The joins drop items with no price record, with an empty supplier code, or
  // with a currency that Para does not know. Prices are compared after conversion: 10 at a rate of
  // 2 gives 20 and loses to 15 at a rate of 1.
  QStringList sql{
      QStringLiteral("Select Stok.Mal_Kodu As Mal_Kodu,Stok.Mal_Adi As Mal_Adi,"),
      QStringLiteral("Stok.Birim As Birim,Stok.Mal_Grubu As Mal_Grubu,Azami,Kritik,"),
      QStringLiteral("Kalan_Mal,Son_Alis_Tar,Alis_Fiyat1,Alis_Kur1,"),
      QStringLiteral("Min(Fiyat*Para.Kur) As TLFiyat,Fiyat_Takip.Firma_Kod As Firma_Kod,Fiyat_Takip.Tarih As Tarih,"),
      QStringLiteral("Doviz,Fiyat From Stok,Fiyat_Takip,Para"),
      QStringLiteral("Where Stok.Kullanilmiyan=:Kullanilmiyan and Stok.Mal_Kodu=Fiyat_Takip.Mal_Kodu"),
      QStringLiteral("and Firma_Kod<>'' and Fiyat_Takip.Doviz=Para.Kisaltma")};
  SqlParams params{{QStringLiteral("Kullanilmiyan"), QStringLiteral("False")}};
  // An empty box adds neither condition nor parameter, which leaves that end of the range open.
  // The name passed must equal the placeholder in the condition.
  const auto bound = [&](QLineEdit* box, const char* condition, const char* name) {
    if (box->text().isEmpty()) return;
    sql << QString::fromLatin1(condition);
    params.append({QString::fromLatin1(name), box->text()});
  };
  bound(Edit1, "and Stok.Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  bound(Edit2, "and Stok.Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  bound(Edit5, "and Stok.Mal_Grubu>=:Mal_Grubu1", "Mal_Grubu1");
  bound(Edit6, "and Stok.Mal_Grubu<=:Mal_Grubu2", "Mal_Grubu2");
  switch (ComboBox1->currentIndex()) {
    // Both limits are inclusive: with a maximum of 50, an item with exactly 50 on hand is listed
    // here, and a critical level of 50 would list it in the other case.
    case KaAzami: sql << QStringLiteral("and Stok.Azami<=Kalan_Mal"); break;
    case KaKritik: sql << QStringLiteral("and Stok.Kritik>=Kalan_Mal"); break;
    default: break;
  }
  // The last purchase on or before the chosen day, that day whole.
  if (CheckBox1->isChecked()) {
    // With the 15th chosen the bound is the 16th, exclusive, so a purchase on the 15th at 17:30
    // still counts. Items with no purchase date drop out, because a comparison with null is not
    // true.
    sql << QStringLiteral("and Stok.Son_Alis_Tar<:Son_Alis_Tar");
    params.append({QStringLiteral("Son_Alis_Tar"), dayAfter(DateTimePicker1->date())});
  }
  // The plain columns of the Select are repeated here because strict SQL engines refuse ungrouped
  // ones. Sorting by Mal_Kodu first puts an item's offers next to each other, and TLFiyat second
  // puts the cheapest on top; the loop below relies on both.
  sql << QStringLiteral("Group by Stok.Mal_Kodu,Stok.Mal_Adi,Stok.Birim,")
      << QStringLiteral("Stok.Mal_Grubu,Azami,Kritik,Kalan_Mal,")
      << QStringLiteral("Son_Alis_Tar,Alis_Fiyat1,Alis_Kur1,Fiyat_Takip.Firma_Kod,Fiyat_Takip.Tarih,Doviz,Fiyat")
      // Among equal prices the supplier's code decides, the same on every engine.
      << QStringLiteral("Order By Mal_Kodu,TLFiyat,Firma_Kod,Tarih");

  Dataset kaynak(&DataModule1->ADOZNT);
  kaynak.name = QStringLiteral("QueryKritik_Stok");
  kaynak.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) kaynak.setParam(name, value);
  kaynak.open();

  const int n = kaynak.recordCount();
  // Column positions are looked up once here, so the loop does not search by name for each row.
  const auto col = [&](const char* f) { return kaynak.field(QString::fromLatin1(f)).index(); };
  const int cKod = col("Mal_Kodu"), cAd = col("Mal_Adi"), cGrup = col("Mal_Grubu"), cBirim = col("Birim"),
            cKalan = col("Kalan_Mal"), cKritik = col("Kritik"), cAzami = col("Azami"), cFirma = col("Firma_Kod"),
            cTarih = col("Tarih"), cFiyat = col("Fiyat"), cDoviz = col("Doviz"), cTL = col("TLFiyat"),
            cSon = col("Son_Alis_Tar"), cAlis = col("Alis_Fiyat1"), cAlisKur = col("Alis_Kur1");
  QVector<QVector<QVariant>> rows;
  QString onceki;
  // A null QString equals an empty one, so without this flag a first row with an empty code would
  // be taken for a repeat and skipped.
  bool ilk = true;
  for (int r = 0; r < n; ++r) {
    // Computed in double, as integer division would lose the fraction. Four rows give 0, 25, 50
    // and 75; the full 100 is set after the table is written. With no rows the loop does not run,
    // so n is never a zero divisor.
    ProgressBar1->setValue(int(std::lround(double(r) * 100.0 / n)));
    const QString kod = kaynak.valueAt(r, cKod).toString();
    // Only the first row of each code is kept, which is its cheapest offer.
    if (!ilk && kod == onceki) continue;
    ilk = false;
    onceki = kod;
    // A null quantity or level reads as 0 here, so the differences below can always be computed.
    const double kalan = kaynak.valueAt(r, cKalan).toDouble();
    const double kritik = kaynak.valueAt(r, cKritik).toDouble();
    const double azami = kaynak.valueAt(r, cAzami).toDouble();
    // The values must follow the order of kKaKolonlar exactly. With 30 on hand, critical 10 and
    // maximum 100, Azami_Kalan is 70 and Kalan_Kritik 20; a negative figure means above the
    // maximum or below the critical level. Kayit_no is the source row's number, unique but with
    // gaps: if the first item has three offers, the second gets 4. The name is cut to 25
    // characters.
    rows.append({double(r + 1), kod, kaynak.valueAt(r, cAd).toString().left(25), kaynak.valueAt(r, cGrup),
                 kaynak.valueAt(r, cBirim), kalan, kritik, azami, azami - kalan, kalan - kritik,
                 kaynak.valueAt(r, cFirma), kaynak.valueAt(r, cTarih), kaynak.valueAt(r, cFiyat),
                 kaynak.valueAt(r, cDoviz), kaynak.valueAt(r, cTL), kaynak.valueAt(r, cSon),
                 kaynak.valueAt(r, cAlis), kaynak.valueAt(r, cAlisKur)});
  }
  const int written = fillWorkTable(DataModule1->ADOZNTRapor, QString::fromLatin1(kKaTablo), kKaKolonlar, rows);
  ProgressBar1->setValue(100);
  tabloAc();
  // The list stands on the suppliers' prices, which purchases write only
  // with the setting on: an empty list says so.
  if (written == 0 && setting(QStringLiteral("Son_Alis_Uyg")) != QLatin1String("True"))
    dialogs::information(QStringLiteral("Program Ayarlarında \"Son Alış Fiyatını Uygula\" Seçili Olmadığı İçin "
                                        "Alışlar Fiyat Takibine Yazılmıyor; Listelenecek Alış Fiyatı Bulunamadı...!"),
                         QStringLiteral("Kritik & Azami Stok Durumu"));
  return written;
}

// Builds the report for both preview and design. It is given the window's own dataset by address,
// so it prints the rows of the work table and must not outlive the window.
Report TFormKritik_Azami::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kKaSablon));
  report.setDataset(&TableKritik_Azami);
  for (const char* f : kKaMiktarlar) report.setFormat(QString::fromLatin1(f), kaMiktarFormati());
  for (const char* f : kKaFiyatlar) report.setFormat(QString::fromLatin1(f), kaFiyatFormati());
  for (const char* f : kKaTarihler) report.setFormat(QString::fromLatin1(f), QLatin1String(kKaTarihFormati));
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  // Empty when the date box is off, otherwise a text such as "Son Alış Tarihi <= 05.03.2024".
  report.setVariable(QStringLiteral("Tarih_Aralik"),
                     CheckBox1->isChecked()
                         ? QStringLiteral("Son Alış Tarihi <= ") + DateTimePicker1->date().toString(QStringLiteral("dd.MM.yyyy"))
                         : QString());
  return report;
}

// Opens the item's price window for the current row, from the button or F3. It does nothing when
// the list is closed or empty, as there is no row to take the code from. The name passed on is the
// one stored in the work table, at most 25 characters long.
void TFormKritik_Azami::DigerAlisFiyati() {
  Dataset& t = TableKritik_Azami;
  if (!t.active() || t.isEmpty()) return;
  WindowRequest r{QStringLiteral("TFormFiyat_Bilgisi")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Diğer Alış Fiyatı");
  r.key = t.field(QStringLiteral("Mal_Kodu")).asString();
  r.extra.insert(QStringLiteral("Mal_Adi"), t.field(QStringLiteral("Mal_Adi")).asString());
  windows::exec(r);
}

// Opens another window for the current row; pencere is either a window class or one of the two
// movement captions. TFormStok needs no branch of its own, since the item code as key is enough.
void TFormKritik_Azami::Git(const QString& pencere) {
  Dataset& t = TableKritik_Azami;
  if (!t.active() || t.isEmpty()) return;
  const QString kod = t.field(QStringLiteral("Mal_Kodu")).asString();
  WindowRequest r{pencere};
  r.askedBy = pencere;
  r.key = kod;
  if (pencere == QLatin1String("Stok Hareketi") || pencere == QLatin1String("Grup Hareketi")) {
    // The movement browser for the item or its group, an open one reused.
    r.windowClass = QStringLiteral("TFormHareket");
    r.caption = pencere;
    r.extra.insert(QStringLiteral("reuse"), true);
    const bool grup = pencere == QLatin1String("Grup Hareketi");
    // For a group the key is the row's Mal_Grubu instead of the item code, and the two field names
    // below must switch along with it.
    if (grup) r.key = t.field(QStringLiteral("Mal_Grubu")).asString();
    r.extra.insert(QStringLiteral("keyField"), grup ? QStringLiteral("Grup") : QStringLiteral("Mal_Kodu"));
    r.extra.insert(QStringLiteral("masterField"), grup ? QStringLiteral("Mal_Grup") : QStringLiteral("Mal_Kodu"));
  } else if (pencere == QLatin1String("TFormStok_Takip")) {
    r.mode = QStringLiteral("Stok Koduna Göre");
  } else if (pencere == QLatin1String("TFormUrunOzellikleri")) {
    // Both of its lists follow the list's row (Mal_Kodu, Mal_Grubu), not
    // the card the shared stock dataset happens to stand on.
    r.dataSource = &t;
    r.showing = Showing::Modal;
    r.owner = this;
    windows::exec(r);
    // The request has already been carried out as a modal window; falling through would open it a
    // second time.
    return;
  }
  windows::open(r);
}

// Sees the events of the window and of the children present when the constructor ended. Esc is
// tried first, then F3; everything else goes on to its control.
bool TFormKritik_Azami::eventFilter(QObject* watched, QEvent* event) {
  if (escapeCloses(this, event)) return true;
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // The keypad flag says only where the key sits, so it is ignored. F3 with Ctrl, Shift or Alt
    // is not taken here.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && k->key() == Qt::Key_F3) {
      guard([this] { DigerAlisFiyati(); });
      // Consuming the key also stops it from travelling up to the parent widgets, where this same
      // filter would open the price window again.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

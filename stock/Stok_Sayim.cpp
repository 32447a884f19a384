/*
 * Counts stock and books the differences as stock documents. A user's sheet is kept in
 * Stok_Sayim_Islemi under the user's code and shown through ADOQueryStok_SAyim; TopluSayimClick
 * fills it from the stock cards, ParcaliToplaClick from the partial counts, and each replaces what
 * it held. Posting a typed Aktif_Stok sets Fark, and StokAyarlaClick passes the rows whose Fark is
 * not 0 to belgeleriYaz, once for increases and once for decreases, then empties the sheet.
 * Sayim_Ac reads the sheet again after each of these operations. Because the rows are stored, an
 * unbooked sheet is there again at the next opening.
 */
#include "stock/Stok_Sayim.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "data/StockLocks.h"
#include "data/StockPick.h"
#include "data/Stok_Duzelt.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kBaslik = QStringLiteral("Stok Sayım İşlemi");
constexpr int kBelgeSatiri = 50;  // lines of one count document at most

// One direction of a posting: the rows it takes and what their documents are.
struct Yon {
  // Put into the SQL text as it stands and not bound, so it has to be a constant condition such as
  // Fark>0.
  const char* kosul;   // the rows of the sheet
  const char* tur;     // Islem_Turu of header and lines
  const char* genel;   // Genel_Islem of the lines
  const char* toplam;  // the stock total recomputed
  // Must agree with the sign that kosul selects, so that Miktar comes out positive in both
  // directions.
  double isaret;       // Miktar = isaret * Fark
};

// The card's values a count line takes; found false when there is no card.
struct Kart {
  bool found = false;
  QString birim, alisKur;
  QVariant kdv, kdvDurum;
};

// Runs once per count line, on the caller's connection. The caller has to test found: without a
// card the other members are empty, and belgeleriYaz leaves the currency and VAT fields of the
// line alone.
Kart kartBul(Connection& c, const QString& kod) {
  Kart k;
  Dataset q(&c,
            QStringLiteral("Select Birim, Alis_Kur2, Alis_Kdv1, Alis_Kdv_Durum1 From Stok Where Mal_Kodu=:Mal_Kodu"));
  q.setParam(QStringLiteral("Mal_Kodu"), kod);
  q.open();
  if (q.isEmpty()) return k;
  k.found = true;
  k.birim = q.value(QStringLiteral("Birim")).toString();
  k.alisKur = q.value(QStringLiteral("Alis_Kur2")).toString();
  k.kdv = q.value(QStringLiteral("Alis_Kdv1"));
  k.kdvDurum = q.value(QStringLiteral("Alis_Kdv_Durum1"));
  return k;
}

// The documents of one direction over the rows of the user's sheet: a header
// for every 50 rows, a line per row, then the item's totals in the line's
// warehouse. Runs inside the posting's transaction.
void belgeleriYaz(Connection& c, const Yon& y, const QString& kullanici, QProgressBar* bar) {
  // The rows come from the table and not from the grid, so a typed count must be posted before it
  // can be booked. Ordering by Kayit_no puts the document lines in the order of the sheet's record
  // numbers.
  Dataset satirlar(
      &c, QStringLiteral("Select * From Stok_Sayim_Islemi Where Kullanici=:Kullanici and %1 Order By Kayit_no")
              .arg(L(y.kosul)));
  satirlar.setParam(QStringLiteral("Kullanici"), kullanici);
  satirlar.open();
  const int adet = satirlar.recordCount();
  // A direction without rows writes no header, and the progress formula below never divides by
  // zero.
  if (adet == 0) return;
  Dataset baslik(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No=:Kayit_No"));
  // Key -1 opens the header table without loading existing documents, since the dataset only
  // serves to append; the line table below is opened in the same way.
  baslik.setParam(QStringLiteral("Kayit_No"), -1);
  baslik.open();
  Dataset alt(&c, QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No"));
  alt.setParam(QStringLiteral("Kayit_No"), -1);
  alt.open();

  const QString tur = L(y.tur);
  const QDate bugun = QDate::currentDate();
  const QString varsayilanDepo = setting(QStringLiteral("Depo"));
  QVariant islemNo;
  // The pairs of item and warehouse that received a line, each kept once, for the totals after the
  // loop.
  QVector<QPair<QString, QString>> toplamlar;
  int n = 0;
  for (satirlar.first(); !satirlar.eof(); satirlar.next(), ++n) {
    // The row in hand counts as done: with 4 rows the bar shows 25, 50, 75 and 100.
    if (bar) bar->setValue(int(std::lround((n * 100.0 + 100.0) / adet)));
    // Starts a new document at n = 0, 50, 100 and so on. 120 rows give three headers, the last
    // with 20 lines.
    if (n % kBelgeSatiri == 0) {
      baslik.append();
      // The account fields are emptied, as a stock correction belongs to no customer.
      for (const char* f : {"Musteri_No", "Cari_Kod", "Ad"}) setIfPresent(baslik, L(f), QString());
      for (const char* f : {"Tarih", "Fatura_Tarih", "Kalan_Vade_Tar"}) setIfPresent(baslik, L(f), bugun);
      for (const char* f : {"Kalan_Ode_Cesit", "Pesin_Ode_Cesit"}) setIfPresent(baslik, L(f), QStringLiteral("Nakit"));
      for (const char* f : {"Kalan_Kur", "Pesinat_Kur", "Gen_Ind_Kur", "Gen_Mas_Kur"})
        setIfPresent(baslik, L(f), QStringLiteral("TL"));
      for (const char* f : {"Gen_Ind_Tur", "Gen_Mas_Tur"}) setIfPresent(baslik, L(f), QStringLiteral("%"));
      setIfPresent(baslik, QStringLiteral("Islem_Turu"), tur);
      setIfPresent(baslik, QStringLiteral("Irsaliye"), QStringLiteral("Stok Art/Azl"));
      for (const char* f : {"Seri_No_Goster", "Kalan_Banka"}) setIfPresent(baslik, L(f), QStringLiteral("False"));
      // The header is posted before its lines because they need its key; islemNo then serves up to
      // 50 lines until the next header replaces it.
      baslik.post();
      // The engine's key of the row just written.
      islemNo = baslik.value(QStringLiteral("Kayit_No"));
    }
    const QString kod = textOf(satirlar, QStringLiteral("Stok_Kodu"));
    const QString birim = textOf(satirlar, QStringLiteral("Birim"));
    QString depo = textOf(satirlar, QStringLiteral("Depo"));
    // The row's own warehouse comes first, the setting only fills a gap. The resolved value also
    // goes into toplamlar, so the totals are recomputed for the warehouse the line was booked in.
    if (depo.isEmpty()) depo = varsayilanDepo;
    // Fark 5 with isaret 1 gives 5, and Fark -3 with isaret -1 gives 3; the direction is carried
    // by Islem_Turu and Genel_Islem.
    const double miktar = y.isaret * numberOf(satirlar, QStringLiteral("Fark"));
    const Kart kart = kartBul(c, kod);
    // Miktar stays in the unit of the sheet row, while Satir_Miktar is converted to the unit of
    // the card. Without a card there is no unit to convert to, and both start out the same.
    double satirMiktar = kart.found ? DataModule1->Birim_Cevir(kod, kart.birim, miktar, birim) : miktar;
    // An outgoing line carries its card quantity below zero, so 3 becomes -3, while Miktar stays
    // positive. Taking fabs first makes this hold whatever sign the conversion returned.
    if (L(y.genel) == Metin_Cikis) satirMiktar = -std::fabs(satirMiktar);

    alt.append();
    setIfPresent(alt, QStringLiteral("Islem_No"), islemNo);
    setIfPresent(alt, QStringLiteral("Mal_Kodu"), kod);
    setIfPresent(alt, QStringLiteral("Mal_Adi"), textOf(satirlar, QStringLiteral("Stok_Adi")));
    setIfPresent(alt, QStringLiteral("Grup"), textOf(satirlar, QStringLiteral("Stok_Grubu")));
    setIfPresent(alt, QStringLiteral("Miktar"), miktar);
    setIfPresent(alt, QStringLiteral("Miktar_Birim"), birim);
    setIfPresent(alt, QStringLiteral("Satir_Miktar"), satirMiktar);
    setIfPresent(alt, QStringLiteral("Depo"), depo);
    if (kart.found) {
      setIfPresent(alt, QStringLiteral("Fiyat_Kur"), kart.alisKur);
      setIfPresent(alt, QStringLiteral("KDV_O"), kart.kdv);
      setIfPresent(alt, QStringLiteral("Kdv_Dahil"), kart.kdvDurum);
    }
    setIfPresent(alt, QStringLiteral("Kdv_Ekle"), QStringLiteral("+"));
    for (const char* f : {"Indirim_Turu", "Masraf_Turu", "Ind_Tur2", "Mas_Tur2"})
      setIfPresent(alt, L(f), QStringLiteral("%"));
    for (const char* f : {"Indirim_Kur", "Masraf_Kur", "Ind_Dov2", "Mas_Dov2"})
      setIfPresent(alt, L(f), QStringLiteral("TL"));
    setIfPresent(alt, QStringLiteral("Islem_Turu"), tur);
    setIfPresent(alt, QStringLiteral("Tarih"), bugun);
    setIfPresent(alt, QStringLiteral("Ay"), TDataModule1::Ay_Kodu(bugun));
    setIfPresent(alt, QStringLiteral("Genel_Islem"), L(y.genel));
    setIfPresent(alt, QStringLiteral("Stok"), QStringLiteral("EVET"));
    setIfPresent(alt, QStringLiteral("Sira_Numarasi"), 1);
    alt.post();
    const QPair<QString, QString> t{kod, depo};
    // Two rows of one item in the same warehouse leave one entry and cause one recalculation.
    if (!toplamlar.contains(t)) toplamlar << t;
  }
  // Waits until the loop is over, so that each recalculation finds all the lines of this direction
  // already posted.
  for (const auto& [kod, depo] : toplamlar) DataModule1->Stok_Toplam_Guncelle(kod, kod, depo, depo, L(y.toplam));
}

QLineEdit* lineEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  return e;
}

}  // namespace

TFormStok_Sayim::TFormStok_Sayim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormStok_Sayim"));
  setWindowTitle(kBaslik);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(953, 664);
  // The window owns this dataset through a plain pointer and deletes it in the destructor.
  ADOQueryStok_SAyim = new Dataset(&DataModule1->ADOZNT);
  ADOQueryStok_SAyim->name = QStringLiteral("ADOQueryStok_SAyim");
  // Saving a typed count sets its difference; the sheet is read again and
  // stays on the saved row.
  ADOQueryStok_SAyim->beforePost = [](Dataset& d) {
    // Counted less book quantity: 12 counted against 15 on the books gives -3, which
    // StokAyarlaClick later books as a decrease. Fark itself is read-only in the grid.
    d.field(QStringLiteral("Fark"))
        .setValue(numberOf(d, QStringLiteral("Aktif_Stok")) - numberOf(d, QStringLiteral("Gorunen_Kalan")));
  };
  ADOQueryStok_SAyim->afterPost = [](Dataset& d) {
    // The key is read before requery(), because the current row is not kept across it; locate()
    // needs the key to find the row again.
    const QVariant no = d.value(QStringLiteral("Kayit_no"));
    d.requery();
    d.locate(QStringLiteral("Kayit_no"), no);
  };

  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  Edit1 = lineEdit(this, "Edit1");
  Edit2 = lineEdit(this, "Edit2");
  Edit3 = lineEdit(this, "Edit3");
  Edit6 = lineEdit(this, "Edit6");
  Edit7 = lineEdit(this, "Edit7");
  Edit4 = lineEdit(this, "Edit4");
  Edit5 = lineEdit(this, "Edit5");
  // The hidden boxes hold the codes at the two ends of the item range, while Edit2 and Edit6
  // beside them show the names. TopluSayimClick filters by the hidden ones.
  Edit3->hide();
  Edit7->hide();
  // These boxes are filled by the pickers alone. For the group and the brand this matters because
  // TopluSayimClick compares their text for equality.
  for (QLineEdit* e : {Edit2, Edit6, Edit4, Edit5}) e->setReadOnly(true);
  SpeedButton1 = namedButton(this, "SpeedButton1", QStringLiteral("..."));
  SpeedButton2 = namedButton(this, "SpeedButton2", QStringLiteral("..."));
  SpeedButton3 = namedButton(this, "SpeedButton3", QStringLiteral("..."));
  SpeedButton4 = namedButton(this, "SpeedButton4", QStringLiteral("..."));
  // Two rows: the barcode and the range, then the group and the brand.
  const auto add = [&](int row, int col, const char* label, QLineEdit* e, QPushButton* b) {
    top->addWidget(namedLabel(this, "", L(label)), row, col);
    top->addWidget(e, row, col + 1);
    if (b) {
      b->setFixedWidth(28);
      top->addWidget(b, row, col + 2);
    }
  };
  add(0, 0, "Barkod", Edit1, nullptr);
  add(0, 3, "Ürün Kodu", Edit2, SpeedButton1);
  add(0, 6, "Ürün Kodu", Edit6, SpeedButton2);
  add(1, 3, "Ürün Grubu", Edit4, SpeedButton3);
  add(1, 6, "Marka", Edit5, SpeedButton4);
  top->setColumnStretch(4, 1);
  top->setColumnStretch(7, 1);
  layout->addLayout(top);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  const auto column = [](const char* field, const char* caption, int width, bool readOnly = true) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.readOnly = readOnly;
    if (readOnly) c.background = 0xFFE8E8E8u;
    c.name = QStringLiteral("dxDBGrid1") + c.fieldName;
    return c;
  };
  // Aktif_Stok is the only column open to typing; the read-only ones are marked by their
  // background.
  dxDBGrid1->setColumns({column("Stok_Kodu", "Ürün Kodu", 154), column("Stok_Adi", "Ürün Adı", 232),
                         column("Gorunen_Kalan", "G. Kalan", 65), column("Aktif_Stok", "A. Stok", 57, false),
                         column("Fark", "Fark", 69), column("Birim", "Birim", 68), column("Stok_Grubu", "Grup", 155),
                         column("Marka", "Marka", 100), column("Depo", "Depo", 136)});
  dxDBGrid1->setDataset(ADOQueryStok_SAyim);
  dxDBGrid1->setGroupPanelVisible(true);
  layout->addWidget(dxDBGrid1, 1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);

  auto* buttons = new QHBoxLayout;
  BitBtnToplu = namedButton(this, "BitBtnToplu", QStringLiteral("Toplu Sayımı Başlat"), ButtonFocus::Takes);
  BitBtnExcel = namedButton(this, "BitBtnExcel", QStringLiteral("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtnParcali = namedButton(this, "BitBtnParcali", QStringLiteral("Parçalı Sayım İşlemi"), ButtonFocus::Takes);
  BitBtnTopla = namedButton(this, "BitBtnTopla", QStringLiteral("Parçalı Sayımı Toplarla"), ButtonFocus::Takes);
  BitBtnAra = namedButton(this, "BitBtnAra", QStringLiteral("Ürün Ara (F5)"), ButtonFocus::Takes);
  BitBtnAyarla = namedButton(this, "BitBtnAyarla", QStringLiteral("Stok Kalan Miktarını Ayarla"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtnToplu, BitBtnParcali, BitBtnTopla, BitBtnAra}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* buttons2 = new QHBoxLayout;
  for (QPushButton* b : {BitBtnAyarla, BitBtnExcel}) buttons2->addWidget(b);
  buttons2->addStretch(1);
  buttons2->addWidget(BitBtnKapat);
  layout->addLayout(buttons);
  layout->addLayout(buttons2);

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
  connectGuarded(BitBtnToplu, &QPushButton::clicked, this, [this] { TopluSayimClick(); });
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { ExcelClick(); });
  connectGuarded(BitBtnParcali, &QPushButton::clicked, this, [this] { ParcaliClick(); });
  connectGuarded(BitBtnTopla, &QPushButton::clicked, this, [this] { ParcaliToplaClick(); });
  connectGuarded(BitBtnAra, &QPushButton::clicked, this, [this] { UrunAraClick(); });
  connectGuarded(BitBtnAyarla, &QPushButton::clicked, this, [this] { StokAyarlaClick(); });
  // Closing asks nothing, since counts already posted are in the table and wait there.
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
  // The barcode is looked up when the box loses the focus, not at each character typed.
  Edit1->installEventFilter(this);
  // Comes last, when the grid is bound and the post handlers are set, and brings back a sheet left
  // unbooked earlier.
  guard([this] { Sayim_Ac(); });
}

TFormStok_Sayim::~TFormStok_Sayim() {
  // The grid is a child widget and is destroyed only after this body, by the base class, so it has
  // to let go of the dataset before the dataset is deleted.
  dxDBGrid1->setDataset(nullptr);
  delete ADOQueryStok_SAyim;
}

void TFormStok_Sayim::Sayim_Ac() {
  Dataset& q = *ADOQueryStok_SAyim;
  // A row still being edited is dropped here without a question. A caller that wants it kept must
  // post it first, as StokAyarlaClick does.
  if (q.editing()) q.cancel();
  q.close();
  q.setSql(
      QStringLiteral("Select * From Stok_Sayim_Islemi Where Kullanici=:Kullanici Order By Stok_Kodu, Depo, Kayit_no"));
  q.setParam(QStringLiteral("Kullanici"), Aktif_Personel_Kodu);
  q.open();
}

bool TFormStok_Sayim::eventFilter(QObject* watched, QEvent* event) {
  // The lookup is an addition to the event and does not consume it: the base class still decides
  // the result, so the box handles its loss of focus as usual.
  if (watched == Edit1 && event->type() == QEvent::FocusOut) guard([this] { Edit1Exit(); });
  return QDialog::eventFilter(watched, event);
}

void TFormStok_Sayim::keyPressEvent(QKeyEvent* event) {
  // Qt passes a key up to the dialog only when the focused child did not use it. Keys other than a
  // plain F5 go on to QDialog, which among other things closes on Esc.
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
    guard([this] { UrunAraClick(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

// An item may stand on the sheet once per warehouse, and the code alone does not tell these rows
// apart. The result of locate() is ignored, so an item missing from the sheet brings no message.
void TFormStok_Sayim::locateItem(const QString& kod) { ADOQueryStok_SAyim->locate(QStringLiteral("Stok_Kodu"), kod); }

void TFormStok_Sayim::Edit1Exit() {
  const QString barkod = Edit1->text();
  // Merely passing through the empty box must not raise the warning below.
  if (barkod.isEmpty()) return;
  const QVariant kod =
      DataModule1->ADOZNT.scalar(QStringLiteral("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod LIMIT 1"),
                                 {{QStringLiteral("Barkod"), barkod}});
  // Null means that no barcode row was found. The text stays in the box, so leaving it again
  // repeats the lookup.
  if (kod.isNull()) {
    dialogs::warning(barkod + QStringLiteral(" Barkodu Bulunamadı...!"), QStringLiteral("Barkodu Bulunamayan Ürün"));
    return;
  }
  locateItem(kod.toString());
}

namespace {
// Gives an empty text for a code without a card, so the name box is simply blank.
QString malAdi(const QString& kod) {
  return DataModule1->ADOZNT
      .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"), {{QStringLiteral("Mal_Kodu"), kod}})
      .toString();
}
}  // namespace

void TFormStok_Sayim::SpeedButton1Click() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  // A cancelled pick clears the lower end only; the upper end keeps its value.
  if (codes.isEmpty()) {
    Edit3->clear();
    Edit2->clear();
    return;
  }
  const QString ad = malAdi(codes.first());
  Edit3->setText(codes.first());
  Edit2->setText(ad);
  // The upper end follows the lower, so a single pick limits the sheet to one item. For a wider
  // range the lower end has to be picked first, as this line replaces an upper end chosen before.
  Edit7->setText(codes.first());
  Edit6->setText(ad);
}

void TFormStok_Sayim::SpeedButton2Click() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  // Only the first picked code is used. Cancelling empties the upper end, which leaves the range
  // open upwards.
  Edit7->setText(codes.isEmpty() ? QString() : codes.first());
  Edit6->setText(codes.isEmpty() ? QString() : malAdi(codes.first()));
}

void TFormStok_Sayim::SpeedButton3Click() {
  QVariant chosen;
  const bool ok = windows::exec(deReAraRequest(DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"),
                                               QStringLiteral("Grup Ara"), QStringLiteral("Stok Grubu"), this),
                                &chosen) == QDialog::Accepted;
  // An empty group box means no condition on the group, so cancelling brings back all groups.
  Edit4->setText(ok ? chosen.toString() : QString());
}

void TFormStok_Sayim::SpeedButton4Click() {
  Dataset& marka = DataModule2->TableMarka;
  // The brand table is shared on DataModule2 and may already be open; closing and opening it reads
  // the brands again before the list is shown.
  marka.close();
  marka.open();
  QVariant chosen;
  const bool ok = windows::exec(listPickerRequest(marka, QStringLiteral("Marka"), QStringLiteral("Marka"),
                                                  QStringLiteral("Marka"), this),
                                &chosen) == QDialog::Accepted;
  Edit5->setText(ok ? chosen.toString() : QString());
}

void TFormStok_Sayim::UrunAraClick() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  if (!codes.isEmpty()) locateItem(codes.first());
}

void TFormStok_Sayim::ExcelClick() {
  // The workbook is .xlsx: a name typed without an extension takes that one.
  if (const auto file =
          gridexport::askFileName(QStringLiteral("Excel Dosyaları (*.XLSX)|*.XLSX"), QStringLiteral("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormStok_Sayim::ParcaliClick() {
  WindowRequest request;
  request.windowClass = QStringLiteral("TFormParcali_Sayim");
  request.owner = this;
  request.showing = Showing::Modal;
  // The sheet is not read again afterwards: partial counts reach it only through
  // ParcaliToplaClick.
  windows::exec(request);
}

void TFormStok_Sayim::repairTotals() {
  // The cards' totals brought in line with their stock lines first, so that
  // the book quantities are right.
  Cikan_Mal_Duzelt();
  Devir_Duzelt();
  Gelen_Mal_Duzelt();
}

void TFormStok_Sayim::TopluSayimClick() {
  if (dialogs::question(QStringLiteral("Stokları Son Haliyle Ekrana Getirmek İstiyormusunuz...?"), kBaslik) !=
      dialogs::Answer::Yes)
    return;
  // Runs after the question but before the insert, which copies Kalan_Mal from the cards as the
  // book quantity. It stands ahead of the transaction below and is not part of it.
  repairTotals();
  Connection& c = DataModule1->ADOZNT;
  // Aktif_Stok starts equal to the book quantity with Fark 0, so an item nobody retypes is not
  // booked. A card with 15 left starts as 15, 15 and 0; typing 12 turns Fark into -3.
  QString sql = QStringLiteral(
      "Insert Into Stok_Sayim_Islemi (Stok_Kodu, Stok_Adi, Birim, Gorunen_Kalan, Aktif_Stok, Fark, Stok_Grubu, Marka, "
      "Kullanici, Depo) Select Mal_Kodu, Mal_Adi, Birim, Kalan_Mal, Kalan_Mal, 0, Mal_Grubu, Marka, :Kullanici, :Depo "
      "From Stok Where (not (Mal_Kodu is Null))");
  // All rows get the one warehouse of the setting, because the quantity is taken from the card and
  // not per warehouse as in ParcaliToplaClick.
  SqlParams params{{QStringLiteral("Kullanici"), Aktif_Personel_Kodu},
                   {QStringLiteral("Depo"), setting(QStringLiteral("Depo"))}};
  const auto filter = [&](QLineEdit* box, const char* kosul, const char* name) {
    // An empty box adds neither a condition nor a parameter, which keeps the statement and its
    // parameter list in step.
    if (box->text().isEmpty()) return;
    sql += L(kosul);
    params.append({L(name), box->text()});
  };
  // Both ends of the range are included. A lower code and a group alone add "and
  // Mal_Kodu>=:Mal_Kodu1 and Mal_Grubu=:Mal_Grubu".
  filter(Edit3, " and Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  filter(Edit7, " and Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  filter(Edit4, " and Mal_Grubu=:Mal_Grubu", "Mal_Grubu");
  filter(Edit5, " and Marka=:Marka", "Marka");
  // The row being edited is one of those about to be deleted, so its edit is given up and not
  // saved.
  if (ADOQueryStok_SAyim->editing()) ADOQueryStok_SAyim->cancel();
  // The sheet is the user's own: other users' counts stay as they are.
  Transaction t(c);
  // Emptying and refilling share one transaction, since the insert has to start from an empty
  // sheet or the user's items would stand on it twice.
  c.exec(QStringLiteral("Delete From Stok_Sayim_Islemi Where Kullanici=:Kullanici"),
         {{QStringLiteral("Kullanici"), Aktif_Personel_Kodu}});
  c.exec(sql, params);
  t.commit();
  Sayim_Ac();
}

// Adds up the partial counts per warehouse and item: entries of 5 and 7 against a book quantity of
// 10 give Aktif_Stok 12 and Fark 2. Cards without a count follow with 0, and the missing book
// quantities are settled after each insert.
void TFormStok_Sayim::ParcaliToplaClick() {
  repairTotals();
  Connection& c = DataModule1->ADOZNT;
  if (ADOQueryStok_SAyim->editing()) ADOQueryStok_SAyim->cancel();
  const SqlParams kullanici{{QStringLiteral("Kullanici"), Aktif_Personel_Kodu}};
  // In SQL a difference with Null is Null, and Null fails both Fark>0 and Fark<0, so such a row
  // would never be booked. Taking the book quantity as 0 cures that: 4 counted where the warehouse
  // has no record gives Fark 4.
  const QString bosKalan = QStringLiteral(
      "Update Stok_Sayim_Islemi Set Gorunen_Kalan=0, Fark=Aktif_Stok Where Kullanici=:Kullanici and Gorunen_Kalan is "
      "Null");
  // Every user's partial counts go onto this user's sheet; other users'
  // sheets stay as they are.
  Transaction t(c);
  c.exec(QStringLiteral("Delete From Stok_Sayim_Islemi Where Kullanici=:Kullanici"), kullanici);
  // A row per warehouse and item counted, its book quantity that of the
  // item in the warehouse (none when the warehouse holds no row of it).
  c.exec(
      QStringLiteral(
          "Insert Into Stok_Sayim_Islemi (Stok_Kodu, Stok_Adi, Birim, Gorunen_Kalan, Aktif_Stok, Fark, Stok_Grubu, "
          "Marka, Kullanici, Depo) "
          "Select Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Birim, Depo_Stoklari.Kalan, Sum(Parcali_Sayim.Miktar), "
          "Sum(Parcali_Sayim.Miktar)-Depo_Stoklari.Kalan, Stok.Mal_Grubu, Stok.Marka, :Kullanici, Parcali_Sayim.Depo "
          "From Parcali_Sayim Inner Join Stok On Stok.Mal_Kodu=Parcali_Sayim.Stok_Kodu "
          "Left Join Depo_Stoklari On Depo_Stoklari.Urun_Kodu=Parcali_Sayim.Stok_Kodu "
          "and Depo_Stoklari.Depo_Kodu=Parcali_Sayim.Depo "
          "Group By Parcali_Sayim.Depo, Parcali_Sayim.Stok_Kodu, Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Birim, "
          "Depo_Stoklari.Kalan, Stok.Mal_Grubu, Stok.Marka"),
      kullanici);
  // Every card nobody counted is booked to zero in the warehouse of the
  // first partial row.
  const QString depo = c.scalar(QStringLiteral("Select Depo From Parcali_Sayim Order By Kayit_no LIMIT 1")).toString();
  // Settles the counted items that have no record in their warehouse.
  c.exec(bosKalan, kullanici);
  // Fark is 0 less the book quantity, so 8 on the books gives -8. The subquery looks at the code
  // alone, so an item counted in any warehouse is left out here. Null codes are kept out of it
  // because one Null in the list would keep "not in" from ever being true, and no card would be
  // added.
  c.exec(QStringLiteral(
             "Insert Into Stok_Sayim_Islemi (Stok_Kodu, Stok_Adi, Birim, Gorunen_Kalan, Aktif_Stok, Fark, Stok_Grubu, "
             "Marka, Kullanici, Depo) "
             "Select Stok.Mal_Kodu, Stok.Mal_Adi, Stok.Birim, Depo_Stoklari.Kalan, 0, 0-Depo_Stoklari.Kalan, "
             "Stok.Mal_Grubu, Stok.Marka, :Kullanici, :Depo "
             "From Stok Left Join Depo_Stoklari On Depo_Stoklari.Urun_Kodu=Stok.Mal_Kodu and "
             "Depo_Stoklari.Depo_Kodu=:Depo "
             "Where Stok.Mal_Kodu is not Null and Stok.Mal_Kodu not in "
             "(Select Stok_Kodu From Stok_Sayim_Islemi Where Kullanici=:Kullanici and Stok_Kodu is not Null)"),
         {{QStringLiteral("Kullanici"), Aktif_Personel_Kodu}, {QStringLiteral("Depo"), depo}});
  // The same for the cards just added: their Aktif_Stok is 0, so Fark becomes 0 and the posting
  // passes over them.
  c.exec(bosKalan, kullanici);
  t.commit();
  Sayim_Ac();
}

void TFormStok_Sayim::StokAyarlaClick() {
  if (dialogs::question(QStringLiteral("Yazdığınız Stok Miktarlarının Geçerli Olmasını İstiyormusunuz...?"), kBaslik) !=
      dialogs::Answer::Yes)
    return;
  Dataset& sayim = *ADOQueryStok_SAyim;
  // The posting reads the table, so a count still being typed is saved first; that also runs
  // beforePost, which sets its Fark.
  if (sayim.editing()) sayim.post();
  Connection& c = DataModule1->ADOZNT;
  // The user's own sheet is booked and emptied; other users' counts wait
  // for their own postings.
  const QString kullanici = Aktif_Personel_Kodu;
  const SqlParams kimin{{QStringLiteral("Kullanici"), kullanici}};
  // The codes of both directions are gathered beforehand because StockSave takes them when it is
  // created. Rows with Fark 0 change no stock and stay out. The inner block ends the query before
  // the save begins.
  QStringList kodlar;
  {
    Dataset q(&c,
              QStringLiteral("Select Distinct Stok_Kodu From Stok_Sayim_Islemi Where Kullanici=:Kullanici and Fark<>0"));
    q.setParam(QStringLiteral("Kullanici"), kullanici);
    q.open();
    for (q.first(); !q.eof(); q.next()) kodlar << textOf(q, QStringLiteral("Stok_Kodu"));
  }
  // Every document, line, total and the emptying of the counts together:
  // a failure anywhere books nothing and leaves the sheet as it was.
  StockSave save(c, kodlar);
  // Each direction fills the bar from the start; one without rows leaves it at 0.
  ProgressBar1->setValue(0);
  belgeleriYaz(c, {"Fark>0", "Stok Artır", "Giriş", "Gelen", 1.0}, kullanici, ProgressBar1);
  ProgressBar1->setValue(0);
  belgeleriYaz(c, {"Fark<0", "Stok Azalt", "Çıkış", "Çıkan", -1.0}, kullanici, ProgressBar1);
  // Rows with Fark 0 got no document but are removed as well, as the whole sheet counts as
  // settled.
  c.exec(QStringLiteral("Delete From Stok_Sayim_Islemi Where Kullanici=:Kullanici"), kimin);
  // The partial counts are everyone's entries of one count, collected onto
  // a sheet: once booked they are gone.
  c.exec(QStringLiteral("Delete From Parcali_Sayim"));
  // The deletes above belong to the same save as the documents; a sheet that outlived its booking
  // could be booked a second time.
  save.commit();
  Sayim_Ac();
}

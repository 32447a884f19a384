/*
 * Finds the lowest recorded purchase price of a product, writes it into an order's lines, turns it
 * into sale prices, and keeps a table of stock quotas per customer. The order window calls
 * En_Iyi_Alis_Ac, which saves pending input and sends a window request; En_Iyi_Alis_Penceresi
 * builds the dialog from that request and fills in the order number and customer code after
 * construction. The dialog's task decides which buttons work, and their handlers call the free
 * functions above it. Best purchases must be written into the lines before their prices can be
 * transferred, because the transfer reads the line columns and not the price records.
 */
#include "orders/En_Iyi_Alis.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "data/Toplu_Degisiklik.h"
#include "orders/Siparis_Penceresi.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kKotaBasligi = QStringLiteral("Kota Tablosu");
const QString kAktarimBasligi = QStringLiteral("Aktarım İşlemi");

// The widths of the line columns the best purchase is written into.
constexpr int kFirmaAdiGenisligi = 50;
// Caps both names stored in a new quota row, the product's as well as the customer's; see the
// insert in Kota_Olustur.
constexpr int kMusteriAdiGenisligi = 150;

// Falls back to two decimals with grouping when no quantity format is set, so the quota grid has a
// usable mask either way.
QString enIyiMiktarMaskesi() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Miktar_Formati; }

// The rows of one movement direction of the quota status: code, name,
// quantity in base units, quota.
struct KotaHareketi {
  // miktar is already multiplied by the unit's factor, so it can be added to or taken from kota
  // directly.
  QString kod, ad;
  double miktar = 0, kota = 0;
};

// The order number picks the products, not the movements: the sum runs over every matching line of
// this customer's records for the products found on order kayitNo. An order for one product can
// therefore show quantities that came from earlier orders.
QVector<KotaHareketi> kotaHareketleri(Connection& c, qint64 kayitNo, const QString& cariKod, const QString& yon) {
  // Each line quantity is multiplied by the factor of its own unit: 3 of a unit whose factor is 12
  // count as 36. The joins are inner ones, so a product without a quota row for this customer, or
  // a line whose unit is not in Birim, does not appear at all. Columns are read by position below,
  // so reordering the select list means changing the indexes too.
  const QString sql = QStringLiteral(
      "Select Sum(Satis_Alt.Miktar*Birim.Miktar) As I_Miktar,Stok.Mal_Adi,\n"
      "Stok_Kota_Tablo.Miktar,Stok.Mal_Kodu From\n"
      "Stok,Stok_Kota_Tablo,Birim,Satis_Alt,Satis_Islem\n"
      "Where Satis_Islem.Kayit_no=Satis_Alt.Islem_No\n"
      "and Stok_Kota_Tablo.Musteri_Kodu=Satis_Islem.Cari_Kod\n"
      "and Stok.Mal_Kodu=Satis_Alt.Mal_Kodu\n"
      "and Stok.Mal_Kodu=Birim.Mal_Kodu\n"
      "and Satis_Alt.Miktar_Birim=Birim.Birim\n"
      "and Stok_Kota_Tablo.Stok_Kodu=Satis_Alt.Mal_Kodu\n"
      "and Stok_Kota_Tablo.Musteri_Kodu=:Musteri_Kodu\n"
      "and Stok.Mal_Kodu in (Select Mal_Kodu From Satis_Alt,Satis_Islem\n"
      "Where Satis_Alt.Islem_No=Satis_Islem.Kayit_No\n"
      "and Satis_Islem.Kayit_No=:Kayit_no)\n"
      "and Satis_Alt.Genel_Islem=:G_C\n"
      "and Satis_Alt.Stok=:Stok\n"
      "Group By Stok.Mal_Adi,Stok_Kota_Tablo.Miktar,Stok.Mal_Kodu\n"
      "Order By Stok.Mal_Kodu");
  // The result columns come as sum, name, quota, code, while the struct wants code, name,
  // quantity, quota; hence the 3, 1, 0, 2 order when a row is appended.
  QVector<KotaHareketi> out;
  QSqlQuery& q = c.run(sql, {{QStringLiteral("Musteri_Kodu"), cariKod},
                             {QStringLiteral("Kayit_no"), kayitNo},
                             {QStringLiteral("G_C"), yon},
                             {QStringLiteral("Stok"), QStringLiteral("EVET")}});
  while (q.next())
    out.append({q.value(3).toString(), q.value(1).toString(), q.value(0).toDouble(), q.value(2).toDouble()});
  c.release(q);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Best purchases

std::optional<En_Iyi_Fiyat> En_Iyi_Fiyat_Bul(Connection& c, const QString& malKodu) {
  // Without a product code there is nothing to look up, and the caller gets the same empty result
  // as for a product with no usable price.
  if (malKodu.isEmpty()) return std::nullopt;
  // Rows with a supplier only (an empty code bound as a value would reach
  // the engine as NULL and match nothing). A row without a price has no
  // value to compare; an empty factor is 1,
  // so that such a row neither wins nor loses by the engine's place for
  // empty values.
  const QString sql = QStringLiteral(
                          "Select Fiyat_Takip.Tarih, Fiyat_Takip.Firma_Kod, Fiyat_Takip.Mal_Kodu, Fiyat_Takip.Fiyat, "
                          "Fiyat_Takip.Doviz, Fiyat_Takip.Fiyat*Para.Kur*Coalesce(Fiyat_Takip.Kat_Sayi,1) As TLFiyat, "
                          "Fiyat_Takip.Kdv_Oran, Fiyat_Takip.Kdv_Durum\n"
                          "From Fiyat_Takip,Para\n"
                          "Where Fiyat_Takip.Firma_Kod<>'' and Fiyat_Takip.Mal_Kodu=:Mal_Kodu\n"
                          "and Fiyat_Takip.Doviz=Para.Kisaltma and Fiyat_Takip.Fiyat Is Not Null\n"
                          "Order By TLFiyat, ") +
                      Dialect::orderKey(QStringLiteral("Fiyat_Takip.Tarih"), Dialect::Descending) +
                      QStringLiteral(", Fiyat_Takip.Kayit_No Desc LIMIT 1");
  // Prices are compared after conversion by the currency's rate and the row's factor: 10 at a rate
  // of 30 gives 300 and loses to 9 at a rate of 32, which gives 288. Equal values go to the newest
  // date, then to the highest Kayit_No. The result keeps the price in its own currency beside the
  // converted one.
  std::optional<En_Iyi_Fiyat> out;
  QSqlQuery& q = c.run(sql, {{QStringLiteral("Mal_Kodu"), malKodu}});
  if (q.next()) {
    En_Iyi_Fiyat f;
    f.Firma_Kod = q.value(1).toString();
    f.Fiyat = q.value(3).toDouble();
    f.Doviz = q.value(4).toString();
    f.TLFiyat = q.value(5).toDouble();
    out = f;
  }
  // The values were copied into out, so the query can be released before the supplier's name is
  // asked for in a second statement.
  c.release(q);
  if (out)
    out->Firma_Adi = c.scalar(QStringLiteral("Select Ad From Musteri Where Cari_Kod = :Cari_Kod LIMIT 1"),
                              {{QStringLiteral("Cari_Kod"), out->Firma_Kod}})
                         .toString();
  return out;
}

// Returns how many lines were written, which can be less than the number visited, and 0 when the
// line dataset is not open. The callback is optional and receives the position from 1, the line
// count and a "code/name" text.
int En_Iyi_Alislari_Yaz(Ticari_Belge& b, const std::function<void(int, int, const QString&)>& ilerleme) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!s.active()) return 0;
  int yazilan = 0;
  int k = 0;
  // Only the four best-purchase columns change: the line is written back as
  // it stands, neither checked nor priced again.
  Satirlari_Dolas(b, Belge_Islemi::Ic_Kayit, false, [&] {
    const int n = s.recordCount();
    const QString kod = textOf(s, L("Mal_Kodu"));
    // Progress is reported before the lookup, so lines that turn out to have no best price are
    // counted too and the bar still reaches the end.
    if (ilerleme) ilerleme(++k, n, kod + QLatin1Char('/') + textOf(s, L("Mal_Adi")));
    const std::optional<En_Iyi_Fiyat> f = En_Iyi_Fiyat_Bul(b.connection(), kod);
    // A line without a recorded price is left untouched, so values from an earlier run stay in its
    // best-purchase columns.
    if (!f) return;
    s.edit();
    s.field(L("A_Firma_Kodu")).setValue(f->Firma_Kod);
    // Cut to the width of the line's column; a longer supplier name would not fit there.
    s.field(L("A_Firma_Adi")).setValue(f->Firma_Adi.left(kFirmaAdiGenisligi));
    s.field(L("A_Fiyat")).setValue(f->Fiyat);
    s.field(L("A_Fiyat_Doviz")).setValue(f->Doviz);
    s.post();
    ++yazilan;
  });
  return yazilan;
}

// Sets each line's sale price to the factor times its best purchase price, in the purchase's
// currency and without conversion: a factor of 1.2 on 10 USD gives 12 USD. Returns code and name
// of the lines it skipped, so that the caller can show them.
QStringList Fiyatlari_Aktar(Ticari_Belge& b, double katsayi) {
  Dataset& s = b.TableSatis_Alt_Irs;
  QStringList atlanan;
  Satirlari_Dolas(b, Belge_Islemi::Toplu_Aktarim, true, [&] {
    const QString doviz = textOf(s, L("A_Fiyat_Doviz"));
    const QVariant aFiyat = valueOf(s, L("A_Fiyat"));
    // Both parts are needed, as a price without its currency means nothing. The test is for a null
    // price, not for zero: a stored 0 is transferred as 0.
    if (doviz.isEmpty() || aFiyat.isNull()) {
      atlanan << QString(textOf(s, L("Mal_Kodu")) + QLatin1Char(' ') + textOf(s, L("Mal_Adi"))).trimmed();
      return;
    }
    s.edit();
    {
      // Price and currency written together; the line's save prices it.
      Ticari_Belge::Islem doldurma(b, Belge_Islemi::Satir_Doldurma);
      // The fill operation ends with this inner block, before the post below, so that the save
      // runs outside it.
      s.field(L("Fiyat_Kur")).setValue(doviz);
      s.field(L("Fiyat")).setValue(katsayi * aFiyat.toDouble());
    }
    s.post();
  });
  return atlanan;
}

// ---------------------------------------------------------------------------
// Quotas

QVector<Kota_Satiri> Kota_Durumu(Connection& c, qint64 kayitNo, const QString& cariKod) {
  // Builds the rows in two passes, incoming movements first, then outgoing ones merged in by
  // product code. Kalan is quota plus incoming minus outgoing: a quota of 100 with 20 in and 30
  // out leaves 90. Products without movement in either direction get no row, and a negative Kalan
  // means the quota is exceeded.
  QVector<Kota_Satiri> rows;
  for (const KotaHareketi& g : kotaHareketleri(c, kayitNo, cariKod, QStringLiteral("Giriş"))) {
    Kota_Satiri r;
    r.Stok_Kodu = g.kod;
    r.Stok_Adi = g.ad;
    r.Giris = g.miktar;
    r.Kota = g.kota;
    r.Kalan = g.kota + g.miktar;
    rows.append(r);
  }
  for (const KotaHareketi& g : kotaHareketleri(c, kayitNo, cariKod, QStringLiteral("Çıkış"))) {
    // Products that also had incoming movements already own a row from the first pass; it is
    // completed here instead of appending a second one.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Kota_Satiri& r) { return r.Stok_Kodu == g.kod; });
    if (it != rows.end()) {
      it->Cikis = g.miktar;
      // Recomputed from the quota rather than reduced from the old Kalan, with a missing incoming
      // quantity counted as 0.
      it->Kalan = it->Kota + it->Giris.value_or(0) - g.miktar;
      continue;
    }
    // Giris stays unset for a product that only went out, which the grid shows as a blank cell
    // instead of a zero.
    Kota_Satiri r;
    r.Stok_Kodu = g.kod;
    r.Stok_Adi = g.ad;
    r.Cikis = g.miktar;
    r.Kota = g.kota;
    r.Kalan = g.kota - g.miktar;
    rows.append(r);
  }
  return rows;
}

// Adds the order's quantities to the customer's quotas and marks the order, all in one
// transaction. The commit is the last step, so an error on the way leaves neither quotas without
// the mark nor the mark without quotas. Throws UserError when the customer is missing, the order
// does not exist or it was already added.
void Kota_Olustur(Connection& c, qint64 kayitNo, const QString& cariKod, const QString& cariAdi) {
  if (cariKod.isEmpty())
    throw UserError(QStringLiteral("Cari Kart Belirtmeden Kota Tablosu Belirtemezsiniz...!"), kKotaBasligi);
  Transaction t(c);
  // The order's mark read under its row's lock: two workstations never
  // add the same order twice.
  QSqlQuery& q = c.run(
      QStringLiteral("Select Toplam_Fiyat_Kur From Satis_Islem Where Kayit_No = :Kayit_No") + c.dialect().forUpdate(),
      {{QStringLiteral("Kayit_No"), kayitNo}});
  // A missing order and an unmarked one must be told apart, so the row's existence is kept
  // separately from the mark's text. Both are taken out before the query is released.
  const bool var = q.next();
  const QString isaret = var ? q.value(0).toString() : QString();
  c.release(q);
  if (!var) throw UserError(QStringLiteral("Kota Tablosu Oluşturulacak Sipariş Bulunamadı...!"), kKotaBasligi);
  if (!isaret.trimmed().isEmpty())
    throw UserError(QStringLiteral("Bu Siparişin Kota Tablosu Daha Önce Oluşturulmuş...!"), kKotaBasligi);

  struct Satir {
    QString kod, ad, birim;
    double miktar;
  };
  // The lines are read completely and their query released before the loop below runs its own
  // statements on the same connection.
  QVector<Satir> satirlar;
  QSqlQuery& l = c.run(QStringLiteral("Select Mal_Kodu, Mal_Adi, Miktar, Miktar_Birim From Satis_Alt\n"
                                      "Where Islem_no=:Islem_no Order By Kayit_No"),
                       {{QStringLiteral("Islem_no"), kayitNo}});
  while (l.next())
    satirlar.append({l.value(0).toString(), l.value(1).toString(), l.value(3).toString(), l.value(2).toDouble()});
  c.release(l);

  for (const Satir& s : satirlar) {
    // A line without a product code has no stock item to hold a quota for. Such lines are passed
    // over without stopping the rest.
    if (s.kod.isEmpty()) continue;
    // The quota counts base units, as the status compares them.
    const QString temel = c.scalar(QStringLiteral("Select Birim From Stok Where Mal_Kodu = :Mal_Kodu"),
                                   {{QStringLiteral("Mal_Kodu"), s.kod}})
                              .toString();
    // The line's quantity is used unchanged when either the base unit or the line's unit is empty,
    // since there is then nothing to convert between.
    double miktar = s.miktar;
    if (!temel.isEmpty() && !s.birim.isEmpty()) miktar = DataModule1->Birim_Cevir(s.kod, temel, s.miktar, s.birim);
    const SqlParams anahtar{{QStringLiteral("Stok_Kodu"), s.kod},
                            {QStringLiteral("Musteri_Kodu"), cariKod},
                            {QStringLiteral("Miktar"), miktar}};
    // The update comes first and its row count decides whether an insert is needed. This also adds
    // up a product that stands on two lines: with no quota yet, 5 on the first line inserts a row
    // and 3 on the second raises it to 8. Quotas from earlier orders grow in the same way.
    const int n = c.exec(QStringLiteral("Update Stok_Kota_Tablo Set Miktar = Coalesce(Miktar, 0) + :Miktar\n"
                                        "Where Stok_Kodu = :Stok_Kodu and Musteri_Kodu = :Musteri_Kodu"),
                         anahtar);
    if (n > 0) continue;
    c.exec(
        QStringLiteral("Insert Into Stok_Kota_Tablo (Stok_Kodu, Stok_Adi, Musteri_Kodu, Musteri_Adi, Birim, Miktar)\n"
                       "Values (:Stok_Kodu, :Stok_Adi, :Musteri_Kodu, :Musteri_Adi, :Birim, :Miktar)"),
        {{QStringLiteral("Stok_Kodu"), s.kod},
         {QStringLiteral("Stok_Adi"), s.ad.left(kMusteriAdiGenisligi)},
         {QStringLiteral("Musteri_Kodu"), cariKod},
         {QStringLiteral("Musteri_Adi"), cariAdi.left(kMusteriAdiGenisligi)},
         {QStringLiteral("Birim"), temel.isEmpty() ? QVariant() : QVariant(temel)},
         {QStringLiteral("Miktar"), miktar}});
  }
  // The order's mark is the customer code in Toplam_Fiyat_Kur; any non-blank text there makes the
  // check above refuse the order next time. An order whose lines were all passed over is marked as
  // well.
  c.exec(QStringLiteral("Update Satis_Islem Set Toplam_Fiyat_Kur = :Toplam_Fiyat_Kur Where Kayit_No = :Kayit_No"),
         {{QStringLiteral("Toplam_Fiyat_Kur"), cariKod}, {QStringLiteral("Kayit_No"), kayitNo}});
  t.commit();
}

// ---------------------------------------------------------------------------
// The dialog

TFormEn_Iyi_Alis::TFormEn_Iyi_Alis(Gorev g, Ticari_Belge* belge, QWidget* parent)
    : QDialog(parent), gorev(g), belge_(belge) {
  setObjectName(QStringLiteral("FormEn_Iyi_Alis"));
  setWindowTitle(g == Gorev::En_Iyi_Alis ? QStringLiteral("En İyi Alış Fiyat Takibi")
                                         : QStringLiteral("Stok Kota Tablosu"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  Label1 = namedLabel(this, "Label1", QString());
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  outer->addWidget(Label1);
  outer->addWidget(ProgressBar1);

  auto* fiyat = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("En İyi Alışları Tespit Et"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Satış Fiyatını Oranda Aktar"), ButtonFocus::Takes);
  CheckBox1 = new QCheckBox(QStringLiteral("Katsayı İle Aktar"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  dxCalcEdit1 = new QLineEdit(QStringLiteral("1"), this);
  dxCalcEdit1->setObjectName(QStringLiteral("dxCalcEdit1"));
  dxCalcEdit1->setAlignment(Qt::AlignRight);
  dxCalcEdit1->setMaximumWidth(90);
  fiyat->addWidget(BitBtn1);
  fiyat->addWidget(BitBtn3);
  fiyat->addWidget(CheckBox1);
  fiyat->addWidget(dxCalcEdit1);
  fiyat->addStretch(1);
  outer->addLayout(fiyat);

  auto* kota = new QHBoxLayout;
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Stok Kotasını Geçenleri Liste"), ButtonFocus::Takes);
  auto* cariEtiketi = namedLabel(this, "Label2", QStringLiteral("Cari Kart"));
  Edit1 = readOnlyEdit(this, "Edit1");
  Edit1->setMinimumWidth(200);
  cariEtiketi->setBuddy(Edit1);
  // Holds the customer code behind the name shown in Edit1. BitBtn5Click takes the code from here,
  // so both boxes must be set together.
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit2->hide();
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Cari Kart Seç (F5)"));
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Kota Olarak Yansıt"), ButtonFocus::Takes);
  kota->addWidget(BitBtn4);
  kota->addSpacing(12);
  kota->addWidget(cariEtiketi);
  kota->addWidget(Edit1, 1);
  kota->addWidget(SpeedButton1);
  kota->addWidget(BitBtn5);
  outer->addLayout(kota);

  StringGrid1 = new QTableWidget(1, 6, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Ürün Kodu"), QStringLiteral("Ürün Adı"),
                                          QStringLiteral("Giriş"), QStringLiteral("Çıkış"), QStringLiteral("Kalan"),
                                          QStringLiteral("Kota")});
  StringGrid1->setRowCount(0);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int widths[] = {148, 308, 80, 72, 78, 78};
  for (int i = 0; i < 6; ++i) StringGrid1->setColumnWidth(i, widths[i]);
  // Hidden until BitBtn4Click fills it, which also keeps it out of the size hint used for the
  // dialog's first, smaller size.
  StringGrid1->hide();
  outer->addWidget(StringGrid1, 1);

  auto* alt = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"), ButtonFocus::Takes);
  alt->addStretch(1);
  alt->addWidget(BitBtn2);
  outer->addLayout(alt);

  // What the task leaves the user.
  const bool enIyi = g == Gorev::En_Iyi_Alis && belge_;
  // Both price commands work on the order's open document, so they stay disabled when the dialog
  // was opened without one, even for the best-purchase task.
  for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn3)}) w->setEnabled(enIyi);
  BitBtn4->setEnabled(g == Gorev::Kota_Durumu);
  BitBtn5->setEnabled(g == Gorev::Kota_Olustur);
  SpeedButton1->setEnabled(g == Gorev::Kota_Olustur);

  // The handlers can throw UserError, and Qt does not support exceptions leaving a slot, so each
  // one runs inside guard.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { BitBtn5Click(); }); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // The width is at least 640 and the size is fixed; BitBtn4Click has to set a new fixed size to
  // make room for the grid.
  setFixedSize(qMax(640, sizeHint().width()), sizeHint().height());
  centre();
}

// Centres over the main frame, or over the parent's window if there is no frame; with neither, the
// dialog stays where it is. A frame centred at 960,540 puts a 640 by 200 dialog at 640,440. The
// current size is used, so it must be called again after each resize.
void TFormEn_Iyi_Alis::centre() {
  QWidget* ana = MainFrame::instance();
  if (!ana) ana = parentWidget() ? parentWidget()->window() : nullptr;
  if (!ana) return;
  const QRect g = ana->frameGeometry();
  move(g.center() - QPoint(width() / 2, height() / 2));
}

void TFormEn_Iyi_Alis::keyPressEvent(QKeyEvent* event) {
  // F5 follows the button's state, so it does nothing special outside the quota-creating task or
  // once the quota was made. Other keys go on to QDialog, which keeps Esc closing the window.
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier && SpeedButton1->isEnabled()) {
    guard([this] { SpeedButton1Click(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormEn_Iyi_Alis::BitBtn1Click() {
  if (!belge_) return;
  En_Iyi_Alislari_Yaz(*belge_, [this](int k, int n, const QString& satir) {
    // With three lines the bar shows 33, 67 and 100. The zero test keeps an unexpected count of 0
    // from being divided by.
    ProgressBar1->setValue(n > 0 ? qRound(100.0 * k / n) : 100);
    Label1->setText(satir);
    // The loop does not return to the event loop between lines, so the label is painted at once;
    // otherwise the text would not be seen changing.
    Label1->repaint();
  });
}

void TFormEn_Iyi_Alis::BitBtn3Click() {
  // The transfer needs the box "Katsayı İle Aktar" ticked; without it the click ends here with no
  // message.
  if (!belge_ || !CheckBox1->isChecked()) return;
  // The factor is checked before the confirmation is asked, so the user is not asked to confirm a
  // transfer that cannot start. On bad input the box is focused and selected, ready to be typed
  // over.
  const std::optional<double> katsayi = displayformat::parseNumber(dxCalcEdit1->text().trimmed());
  if (!katsayi) {
    dxCalcEdit1->setFocus();
    dxCalcEdit1->selectAll();
    throw UserError(QStringLiteral("Katsayı Olarak Geçerli Bir Sayı Giriniz...!"), kAktarimBasligi);
  }
  if (dialogs::question(QStringLiteral("Aktarım İşlemini Başlatmak İstediğinize Eminmisiniz...?"), kAktarimBasligi) !=
      dialogs::Answer::Yes)
    return;
  const QStringList atlanan = Fiyatlari_Aktar(*belge_, *katsayi);
  if (!atlanan.isEmpty())
    dialogs::warning(QStringLiteral("En İyi Alış Fiyatı Bulunmayan Satırların Fiyatı Değiştirilmedi:\n") +
                         atlanan.join(QLatin1Char('\n')),
                     kAktarimBasligi);
}

void TFormEn_Iyi_Alis::BitBtn4Click() {
  // Both values are set by En_Iyi_Alis_Penceresi after the constructor has run, so they are read
  // here on the click and not earlier.
  const QVector<Kota_Satiri> rows = Kota_Durumu(DataModule1->ADOZNT, En_Iyi_Alis_Kayit_No, En_Iyi_Alis_Cari_Kod);
  const QString mask = enIyiMiktarMaskesi();
  // An unset quantity becomes an empty cell, which keeps "no movement in this direction" apart
  // from a formatted zero.
  const auto sayi = [&](const std::optional<double>& v) {
    return v ? displayformat::formatNumber(mask, *v) : QString();
  };
  StringGrid1->setRowCount(int(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    const Kota_Satiri& r = rows.at(i);
    const QString cells[] = {r.Stok_Kodu, r.Stok_Adi, sayi(r.Giris), sayi(r.Cikis), sayi(r.Kalan), sayi(r.Kota)};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item, so it is not deleted here.
      StringGrid1->setItem(i, c, item);
    }
  }
  StringGrid1->show();
  setFixedSize(813, 590);
  centre();
  // One listing per opening.
  BitBtn4->setEnabled(false);
  StringGrid1->setFocus();
}

void TFormEn_Iyi_Alis::BitBtn5Click() {
  if (dialogs::question(QStringLiteral("Kota Tablosu Üretme İşlemini Yapmak İstediğinize Eminmisiniz...?"),
                        kKotaBasligi) != dialogs::Answer::Yes)
    return;
  // The customer comes from the picker, not from the order, so a code must have been chosen first.
  if (Edit2->text().isEmpty()) {
    dialogs::error(QStringLiteral("Cari Kart Belirtmeden Kota Tablosu Belirtemezsiniz...!"), kKotaBasligi);
    return;
  }
  Kota_Olustur(DataModule1->ADOZNT, En_Iyi_Alis_Kayit_No, Edit2->text(), Edit1->text());
  // Reached only when the quota was written: an error thrown by Kota_Olustur skips these lines and
  // leaves the buttons usable, for instance to pick another customer. After success the order is
  // marked and a second run would be refused.
  BitBtn5->setEnabled(false);
  SpeedButton1->setEnabled(false);
  dialogs::information(QStringLiteral("Aktarım İşlemi Tamamlandı"), kAktarimBasligi);
}

void TFormEn_Iyi_Alis::SpeedButton1Click() {
  const QVariantMap kart = windows::pickRow(QStringLiteral("TFormMusAra"), this);
  // Code and name are taken from the same picked row, so the visible name and the hidden code
  // belong to one customer.
  Edit2->setText(Secilen_Alan(kart, QStringLiteral("Cari_Kod")).toString());
  Edit1->setText(Secilen_Alan(kart, QStringLiteral("Ad")).toString());
}

// ---------------------------------------------------------------------------
// The order window's commands

void En_Iyi_Alis_Ac(Siparis_Penceresi& w, TFormEn_Iyi_Alis::Gorev g) {
  // Input still in a focused box or in the grid's open editor is committed before the saves below;
  // otherwise the last typed value would be missing from what the dialog reads.
  Ticari_Belge& b = *w.belge;
  DataControl::commitFocused();
  w.DBGrid1->commitEditor();
  // The dialog reads and writes what the database holds: what is typed is
  // saved first.
  if (!b.Satir_Kaydet_Kontrol() || !b.Baslik_Kaydet_Kontrol()) return;
  Dataset& h = b.TableSatis_Isl_Irs;
  const qint64 kayit = b.kayitNo();
  // The quota tasks address the order by its record number, so without an open, non-empty header
  // and a positive number no dialog is opened.
  if (!h.active() || h.isEmpty() || kayit <= 0) return;
  WindowRequest r{QStringLiteral("TFormEn_Iyi_Alis")};
  r.showing = Showing::Modal;
  r.owner = &w;
  switch (g) {
    case TFormEn_Iyi_Alis::Gorev::En_Iyi_Alis:
      // No key is sent for this task, because the dialog works on the owner window's document and
      // not on a record number.
      r.mode = QStringLiteral("En_Iyi_Alis");
      r.askedBy = QStringLiteral("En İyi Alış Takibi");
      break;
    case TFormEn_Iyi_Alis::Gorev::Kota_Durumu:
      // No mode is set here: the factory takes any mode it does not know, an empty one included,
      // as the quota status. The customer code goes along from the header, which saves the factory
      // its own query.
      r.caption = QStringLiteral("Stok Kota Tablosu");
      r.key = kayit;
      r.extra.insert(QStringLiteral("Cari_Kod"), textOf(h, QStringLiteral("Cari_Kod")));
      break;
    case TFormEn_Iyi_Alis::Gorev::Kota_Olustur:
      r.mode = QStringLiteral("Kota_Olustur");
      r.caption = QStringLiteral("Stok Kota Tablosu");
      r.askedBy = QStringLiteral("Kota Tablosu Oluştur");
      r.key = kayit;
      break;
  }
  // The request is modal, so the refresh below runs after the dialog has closed and can read the
  // mark just written.
  windows::exec(r);
  if (g == TFormEn_Iyi_Alis::Gorev::Kota_Olustur) {
    // The window shows this one order again, with its mark.
    w.Kayit_Goster(kayit);
    w.Butonlari_Ayarla();
  }
}

QWidget* En_Iyi_Alis_Penceresi(const WindowRequest& r) {
  using Gorev = TFormEn_Iyi_Alis::Gorev;
  const Gorev g = r.mode == QLatin1String("En_Iyi_Alis")    ? Gorev::En_Iyi_Alis
                  : r.mode == QLatin1String("Kota_Olustur") ? Gorev::Kota_Olustur
                                                            : Gorev::Kota_Durumu;
  Ticari_Belge* belge = nullptr;
  // The dialog borrows the document as a raw pointer; the order window keeps it. For an owner of
  // another type, or none, the pointer stays null and the price buttons are disabled.
  if (auto* siparis = qobject_cast<Siparis_Penceresi*>(r.owner)) belge = siparis->belge.get();
  auto* d = new TFormEn_Iyi_Alis(g, belge, r.owner ? r.owner : MainFrame::instance());
  // A missing key converts to 0, and the customer lookup below is then skipped. A code passed by
  // the caller takes precedence over the one stored with the order.
  d->En_Iyi_Alis_Kayit_No = r.key.toLongLong();
  if (r.extra.contains(QStringLiteral("Cari_Kod")))
    d->En_Iyi_Alis_Cari_Kod = r.extra.value(QStringLiteral("Cari_Kod")).toString();
  else if (d->En_Iyi_Alis_Kayit_No > 0)
    d->En_Iyi_Alis_Cari_Kod = DataModule1->ADOZNT
                                  .scalar(QStringLiteral("Select Cari_Kod From Satis_Islem Where Kayit_No = :Kayit_No"),
                                          {{QStringLiteral("Kayit_No"), d->En_Iyi_Alis_Kayit_No}})
                                  .toString();
  if (!r.caption.isEmpty()) d->setWindowTitle(r.caption);
  return d;
}

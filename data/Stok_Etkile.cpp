// The stock effect of document lines: the item's movement totals in Stok and
// its per-warehouse totals in Depo_Stoklari are recomputed from the signed
// base quantities (Satir_Miktar) of its stock lines, never incremented; and
// the rules of the shared document datasets that give a line that quantity.
#include <QDate>
#include <QDateTime>
#include <cmath>

#include "data/Hooks.h"
#include "data/DataModule1.h"
#include "data/Rules.h"
#include "data/DataModule2.h"
#include "data/QueryLists.h"
#include "data/StokOrtak.h"

using namespace stokortak;

namespace {

struct Yon {
  const char16_t* ad;
  bool giris;  // class in: its total is the sum, else the negated sum
  const char* kolon;
  std::initializer_list<const char16_t*> turler;
};

// The thirteen directions: the kinds summed into the Stok total, the column
// written and the class.
const Yon yonler[] = {
    {u"Çıkan", false, "Cikan_Mal",
     {u"Faturalı Toptan Satış", u"Faturalı Perakende Satış", u"Toptan Satış", u"Perakende Satış", u"Express Kasa",
      u"Stok Azalt"}},
    {u"Çıkan İade", true, "Cikan_Iade",
     {u"Faturalı Toptan Satış İade", u"Faturalı Perakende Satış İade", u"Toptan Satış İade", u"Perakende Satış İade",
      u"Express İade"}},
    {u"Gelen", true, "Gelen_Mal", {u"Stok Artır", u"Faturalı Alış", u"Alış"}},
    {u"Gelen İade", false, "Gelen_Iade", {u"Faturalı Alış İade", u"Alış İade"}},
    {u"Devir", true, "Devir", {u"Devir"}},
    {u"Alınan Konsinye", true, "Alinan_Konsinye", {u"Alınan Konsinye"}},
    {u"Alınan İade Konsinye", false, "Alinan_Iade_Kon", {u"Alınan İade Konsinye"}},
    {u"Verilen Konsinye", false, "Verilen_Kons", {u"Verilen Konsinye"}},
    {u"Verilen İade Konsinye", true, "Verilen_Iade_Kon", {u"Verilen İade Konsinye"}},
    {u"Verilen Hediye", false, "Verilen_Hediye", {u"Verilen Hediye"}},
    {u"Alınan Hediye", true, "Alinan_Hediye", {u"Alınan Hediye"}},
    {u"Sarf", false, "Kullanilan_Mal", {u"Sarf"}},
    {u"Fire", false, "Fire_Mal", {u"Fire"}},
};

const Yon* yonBul(const QString& yon) {
  for (const Yon& y : yonler)
    if (yon == QString::fromUtf16(y.ad)) return &y;
  return nullptr;
}

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// What the shared line dataset held when editing began.
struct EskiSatir {
  QString kod, depo, tur, stok;
};
EskiSatir eskiSatir;
EskiSatir silinenSatir;

// The outgoing quantity of the warehouse row before the change.
double eskiCikan = 0;

bool stokEtkiler(const QString& stok) { return stok == QLatin1String("EVET"); }

}  // namespace

QString TDataModule1::Stok_Yonu(const QString& islemTuru) {
  for (const Yon& y : yonler)
    for (const char16_t* t : y.turler)
      if (islemTuru == S(t)) return S(y.ad);
  return {};
}

void TDataModule1::Stok_Etkile(const QString& eskiKod, const QString& yeniKod, const QString& yon,
                               const QString& eskiDepo, const QString& yeniDepo) {
  Stok_Toplam_Guncelle(eskiKod, yeniKod, eskiDepo, yeniDepo, yon);
}

void TDataModule1::Stok_Toplam_Guncelle(const QString& kod1, const QString& kod2, const QString& depo1,
                                        const QString& depo2, const QString& yon) {
  // One transaction: the totals of both items change together or not at all
  // (inside a line's save it is that save's transaction).
  Transaction t(ADOZNT);
  Stok_Toplam_Hesapla(kod1, QString(), yon);
  if (kod2 != kod1) Stok_Toplam_Hesapla(kod2, QString(), yon);
  if (!depo1.isEmpty()) Stok_Toplam_Hesapla(kod1, depo1, yon);
  if (!depo2.isEmpty() && (depo2 != depo1 || kod2 != kod1)) Stok_Toplam_Hesapla(kod2, depo2, yon);
  t.commit();
}

void TDataModule1::Stok_Toplam_Hesapla(const QString& kod, const QString& depo, const QString& yon) {
  if (kod.isEmpty()) return;
  TDataModule2& dm2 = *DataModule2;
  const bool bulundu = dm2.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"));
  if (bulundu && metin(dm2.TableStok, QStringLiteral("Hizmet")) == QLatin1String("True")) return;

  const Yon* y = yonBul(yon);
  QString sql = QStringLiteral("Select Sum(Satir_Miktar) As Toplam From Satis_Alt\nWhere Stok=:Stok\nand Mal_Kodu=:Mal_Kodu");
  SqlParams params{{QStringLiteral("Stok"), QStringLiteral("EVET")}, {QStringLiteral("Mal_Kodu"), kod}};
  if (y && depo.isEmpty()) {
    QStringList kosul;
    int n = 0;
    for (const char16_t* t : y->turler) {
      const QString p = QStringLiteral("Islem_Turu%1").arg(++n);
      kosul << QStringLiteral("Islem_Turu=:") + p;
      params << qMakePair(p, QVariant(S(t)));
    }
    sql += QStringLiteral("\nand (") + kosul.join(QStringLiteral(" or ")) + QLatin1Char(')');
  } else if (y) {
    sql += QStringLiteral("\nand Genel_Islem=:Genel_Islem");
    params << qMakePair(QStringLiteral("Genel_Islem"), QVariant(y->giris ? S(u"Giriş") : S(u"Çıkış")));
  }
  if (!depo.isEmpty()) {
    sql += QStringLiteral("\nand Depo=:Depo");
    params << qMakePair(QStringLiteral("Depo"), QVariant(depo));
  }
  const double toplam = ADOZNT.scalar(sql, params).toDouble();  // no rows: NULL, read as 0
  const double deger = y && !y->giris ? -toplam : toplam;

  if (depo.isEmpty()) {
    if (!dm2.Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) return;
    Dataset& stok = dm2.TableStok;
    stok.edit();
    try {
      if (y) yaz(stok, QString::fromLatin1(y->kolon), deger);
      stok.post();
    } catch (const Abort&) {
      stok.cancel();
      // The card refused its own save: the line must not be saved without
      // its totals, and the user is told why.
      throw DatabaseError(QStringLiteral("%1 Kodlu Stok Kartı Kaydedilemediği İçin Stok Toplamları Güncellenemedi. "
                                         "Lütfen Stok Kartını Kontrol Ediniz...!")
                              .arg(kod));
    } catch (...) {
      stok.cancel();
      throw;
    }
    return;
  }

  Dataset& ds = ADOQueryDepo_Stoklari;
  const bool var = querylists::open(ADOZNT, QStringLiteral("Depo_Stoklari"), ds, QStringLiteral("Depo_Kodu;Urun_Kodu"),
                                    depo + QLatin1Char(';') + kod, true);
  try {
    if (var) {
      ds.edit();
    } else {
      ds.append();
      yaz(ds, QStringLiteral("Depo_Kodu"), depo);
      yaz(ds, QStringLiteral("Urun_Kodu"), kod);
    }
    if (y) yaz(ds, y->giris ? QStringLiteral("Giren") : QStringLiteral("Cikan"), deger);
    ds.post();
  } catch (...) {
    ds.cancel();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Warehouse rows

void TDataModule1::ADOQueryDepo_StoklariNewRecord(Dataset& dataSet) {
  eskiCikan = 0;
  yaz(dataSet, QStringLiteral("Giren"), 0.0);
  yaz(dataSet, QStringLiteral("Cikan"), 0.0);
  Dataset& stok = DataModule2->TableStok;
  if (alan(stok, QStringLiteral("Kritik")) && !stok.isEmpty())
    yaz(dataSet, QStringLiteral("Kritik_Stok"), double(std::llround(sayi(stok, QStringLiteral("Kritik")))));
}

void TDataModule1::ADOQueryDepo_StoklariBeforeEdit(Dataset& dataSet) {
  eskiCikan = sayi(dataSet, QStringLiteral("Cikan"));
}

void TDataModule1::ADOQueryDepo_StoklariBeforePost(Dataset& dataSet) {
  yaz(dataSet, QStringLiteral("Kalan"), sayi(dataSet, QStringLiteral("Giren")) - sayi(dataSet, QStringLiteral("Cikan")));
}

void TDataModule1::ADOQueryDepo_StoklariAfterPost(Dataset& dataSet) {
  if (sayi(dataSet, QStringLiteral("Cikan")) > eskiCikan && sayi(dataSet, QStringLiteral("Kalan")) < 0 &&
      sistem(QStringLiteral("Sifir_Alti")) == QStringLiteral("İzin Verme"))
    notice(QStringLiteral("Belirtilen Depoda Yeterli Miktarda Ürünüzün Yok...!"),
                     QStringLiteral("Depo Eksi Durumu"), 1);
}

// ---------------------------------------------------------------------------
// Shared document datasets

void TDataModule1::TableStok_IslemNewRecord(Dataset& dataSet) {
  yaz(dataSet, QStringLiteral("Taksit_Say"), 1);
  yaz(dataSet, QStringLiteral("Islem_Kayit_No"), sayacAl(QStringLiteral("Islem_Numarasi")));
}

void TDataModule1::TableStok_Islem_KurNewRecord(Dataset& dataSet) {
  yaz(dataSet, QStringLiteral("Islem_No"), TableStok_Islem.value(QStringLiteral("Kayit_No")));
}

void TDataModule1::TableStok_Islem_AltBeforePost(Dataset& dataSet) {
  const QDateTime tarih = alan(dataSet, QStringLiteral("Tarih")) ? dataSet.field(QStringLiteral("Tarih")).asDateTime()
                                                                  : QDateTime();
  if (tarih.isValid()) yaz(dataSet, QStringLiteral("Ay"), Ay_Kodu(tarih.date()));

  const QString kod = metin(dataSet, QStringLiteral("Mal_Kodu"));
  double miktar = sayi(dataSet, QStringLiteral("Satir_Miktar"));
  if (!kod.isEmpty() && DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) {
    // A unit without a conversion refuses the line (Birim_Cevir says why).
    miktar = Birim_Cevir(kod, metin(DataModule2->TableStok, QStringLiteral("Birim")),
                         sayi(dataSet, QStringLiteral("Miktar")), metin(dataSet, QStringLiteral("Miktar_Birim")));
  } else {
    // No card: the stored quantity stands, as a magnitude.
    miktar = std::fabs(miktar);
  }
  if (metin(dataSet, QStringLiteral("Genel_Islem")) == QStringLiteral("Çıkış")) miktar = -std::fabs(miktar);
  yaz(dataSet, QStringLiteral("Satir_Miktar"), miktar);
}

void TDataModule1::TableStok_Islem_AltBeforeEdit(Dataset& dataSet) {
  eskiSatir = {metin(dataSet, QStringLiteral("Mal_Kodu")), metin(dataSet, QStringLiteral("Depo")),
               metin(dataSet, QStringLiteral("Islem_Turu")), metin(dataSet, QStringLiteral("Stok"))};
}

void TDataModule1::TableStok_Islem_AltNewRecord(Dataset&) { eskiSatir = {}; }

// The line's save and its totals are one transaction: this runs inside it.
void TDataModule1::TableStok_Islem_AltAfterPost(Dataset& dataSet) {
  const EskiSatir yeni{metin(dataSet, QStringLiteral("Mal_Kodu")), metin(dataSet, QStringLiteral("Depo")),
                       metin(dataSet, QStringLiteral("Islem_Turu")), metin(dataSet, QStringLiteral("Stok"))};
  const EskiSatir eski = eskiSatir;
  eskiSatir = {};
  const QString yeniYon = Stok_Yonu(yeni.tur), eskiYon = Stok_Yonu(eski.tur);
  if (stokEtkiler(yeni.stok) || stokEtkiler(eski.stok))
    Stok_Etkile(eski.kod, yeni.kod, yeniYon, eski.depo, yeni.depo);
  // A line whose kind moved it to another total leaves the old one too.
  if (stokEtkiler(eski.stok) && !eskiYon.isEmpty() && eskiYon != yeniYon)
    Stok_Toplam_Guncelle(eski.kod, QString(), eski.depo, QString(), eskiYon);
}

void TDataModule1::TableStok_Islem_AltBeforeDelete(Dataset& dataSet) {
  silinenSatir = {metin(dataSet, QStringLiteral("Mal_Kodu")), metin(dataSet, QStringLiteral("Depo")),
                  metin(dataSet, QStringLiteral("Islem_Turu")), metin(dataSet, QStringLiteral("Stok"))};
}

void TDataModule1::TableStok_Islem_AltAfterDelete(Dataset&) {
  const EskiSatir s = silinenSatir;
  silinenSatir = {};
  if (stokEtkiler(s.stok)) Stok_Etkile(s.kod, s.kod, Stok_Yonu(s.tur), s.depo, s.depo);
}

void TDataModule1::Stok_Olaylarini_Bagla() {
  ADOQueryDepo_Stoklari.onNewRecord = [this](Dataset& d) { ADOQueryDepo_StoklariNewRecord(d); };
  ADOQueryDepo_Stoklari.beforeEdit = [this](Dataset& d) { ADOQueryDepo_StoklariBeforeEdit(d); };
  ADOQueryDepo_Stoklari.beforePost = [this](Dataset& d) { ADOQueryDepo_StoklariBeforePost(d); };
  ADOQueryDepo_Stoklari.afterPost = [this](Dataset& d) { ADOQueryDepo_StoklariAfterPost(d); };
  TableStok_Islem.onNewRecord = [this](Dataset& d) { TableStok_IslemNewRecord(d); };
  TableStok_Islem_Kur.onNewRecord = [this](Dataset& d) { TableStok_Islem_KurNewRecord(d); };
  TableStok_Islem_Alt.onNewRecord = [this](Dataset& d) { TableStok_Islem_AltNewRecord(d); };
  TableStok_Islem_Alt.beforeEdit = [this](Dataset& d) { TableStok_Islem_AltBeforeEdit(d); };
  TableStok_Islem_Alt.beforePost = [this](Dataset& d) { TableStok_Islem_AltBeforePost(d); };
  TableStok_Islem_Alt.afterPost = [this](Dataset& d) { TableStok_Islem_AltAfterPost(d); };
  TableStok_Islem_Alt.beforeDelete = [this](Dataset& d) { TableStok_Islem_AltBeforeDelete(d); };
  TableStok_Islem_Alt.afterDelete = [this](Dataset& d) { TableStok_Islem_AltAfterDelete(d); };
  TableFiyat_Duzenle.onNewRecord = [this](Dataset& d) { TableFiyat_DuzenleNewRecord(d); };
  TableStok_Kod.onNewRecord = [this](Dataset& d) { TableStok_KodNewRecord(d); };
}

void wireStockEffectRules(TDataModule1& m) { m.Stok_Olaylarini_Bagla(); }

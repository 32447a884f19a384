// The posting of a document's lines: the checks and completion of a line
// before it is written, its effects after (stock totals, extension row, the
// item's last purchase, the document totals, the linked source line, the
// warnings, serials and lots of an item that changed, serial prices), and
// their undoing when a line is deleted.
//
// The line dataset runs its save or delete in one transaction together with
// these events, so every statement below joins it: a refusal or an error at
// any step leaves nothing of the line's save or delete behind. Messages that
// speak of a saved line wait until the save has committed (afterCommit).
#include <utility>
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Log_Yaz.h"
#include "data/Lot_Takibi.h"
#include "data/Seri_Kayit.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/Dialogs.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kEvet = QStringLiteral("EVET");
const QString kHayir = QStringLiteral("HAYIR");

// A refusal on the notice panel; the save or delete stops.
[[noreturn]] void refuse(const char* text, const char* title) {
  notice(L(text), L(title), 1);
  abortOperation();
}

// The line as it stands, read once before anything reads the lines again.
struct Satir {
  qint64 kayitNo = 0;
  QString kod, birim, depo, stok, fiyatKur;
  double miktar = 0, fiyat = 0, iade = 0;
  qint64 iadeKayitNo = 0;
};

Satir satirOku(Dataset& s) {
  Satir r;
  r.kayitNo = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  r.kod = textOf(s, QStringLiteral("Mal_Kodu"));
  r.birim = textOf(s, QStringLiteral("Miktar_Birim"));
  r.depo = textOf(s, QStringLiteral("Depo"));
  r.stok = textOf(s, QStringLiteral("Stok"));
  r.fiyatKur = textOf(s, QStringLiteral("Fiyat_Kur"));
  r.miktar = numberOf(s, QStringLiteral("Miktar"));
  r.fiyat = numberOf(s, QStringLiteral("Fiyat"));
  r.iade = numberOf(s, QStringLiteral("Iade"));
  r.iadeKayitNo = qint64(numberOf(s, QStringLiteral("Iade_Kayit_No")));
  return r;
}

// The values the line had when its change began, from the line itself.
Satir_Onceki kendiOncekileri(Dataset& s) {
  Satir_Onceki o;
  auto t = [&s](const char* f) { return oldValueOf(s, QLatin1String(f)).toString(); };
  auto n = [&s](const char* f) { return oldValueOf(s, QLatin1String(f)).toDouble(); };
  o.Mal_Kodu = t("Mal_Kodu");
  o.Miktar = n("Miktar");
  o.Miktar_Birim = t("Miktar_Birim");
  o.Depo = t("Depo");
  o.Kalan = n("Kalan");
  o.Fiyat = n("Fiyat");
  o.Kar = n("Kar");
  o.Fiyat_Kur = t("Fiyat_Kur");
  o.Masraf_Kur = t("Masraf_Kur");
  o.Indirim_Kur = t("Indirim_Kur");
  o.Mas_Dov2 = t("Mas_Dov2");
  o.Ind_Dov2 = t("Ind_Dov2");
  o.Kdv_Muh_Kod = t("Kdv_Muh_Kod");
  o.Krs_Muh_Kod = t("Krs_Muh_Kod");
  return o;
}

// The card values the posting reads.
struct Kart {
  bool var = false;
  QString birim, alisKur1, alisKdvDurum1;
  double kalanMal = 0, alisFiyat1 = 0, sonAlisKayitNo = 0;
};

Kart kartOku(Connection& c, const QString& kod) {
  Kart k;
  if (kod.isEmpty()) return k;
  // The card the running operation looked up already (a typed code): its
  // row as that read gave it, while no write of Stok came after.
  Dataset& kart = DataModule2->TableStok;
  const auto tumu = [&kart] {
    for (const char* f :
         {"Mal_Kodu", "Birim", "Kalan_Mal", "Alis_Fiyat1", "Alis_Kur1", "Alis_Kdv_Durum1", "Son_Alis_Kayit_No"})
      if (!fieldIfAny(kart, QLatin1String(f))) return false;
    return true;
  };
  if (kart.active() && !kart.isEmpty() && kart.connection() == &c && tumu() &&
      textOf(kart, QStringLiteral("Mal_Kodu")) == kod &&
      kart.holdsKeptRead(kart.sql(), {{QStringLiteral("Mal_Kodu"), kart.param(QStringLiteral("Mal_Kodu"))}})) {
    k.var = true;
    k.birim = textOf(kart, QStringLiteral("Birim"));
    k.kalanMal = numberOf(kart, QStringLiteral("Kalan_Mal"));
    k.alisFiyat1 = numberOf(kart, QStringLiteral("Alis_Fiyat1"));
    k.alisKur1 = textOf(kart, QStringLiteral("Alis_Kur1"));
    k.alisKdvDurum1 = textOf(kart, QStringLiteral("Alis_Kdv_Durum1"));
    k.sonAlisKayitNo = numberOf(kart, QStringLiteral("Son_Alis_Kayit_No"));
    return k;
  }
  // Read once an operation; the stock's own write reads it again.
  const QVector<QVector<QVariant>> r =
      c.rowsOnce(QStringLiteral("Select Birim, Kalan_Mal, Alis_Fiyat1, Alis_Kur1, Alis_Kdv_Durum1, "
                                "Son_Alis_Kayit_No From Stok Where Mal_Kodu = :kod LIMIT 1"),
                 {{QStringLiteral("kod"), kod}});
  if (!r.isEmpty()) {
    const QVector<QVariant>& v = r.first();
    k.var = true;
    k.birim = v.at(0).toString();
    k.kalanMal = v.at(1).toDouble();
    k.alisFiyat1 = v.at(2).toDouble();
    k.alisKur1 = v.at(3).toString();
    k.alisKdvDurum1 = v.at(4).toString();
    k.sonAlisKayitNo = v.at(5).toDouble();
  }
  return k;
}

// A quantity of the item in the card's base unit; a card without a base
// unit takes the quantity as it is.
double tabanMiktar(const Kart& kart, const QString& kod, double miktar, const QString& birim) {
  if (kart.birim.isEmpty()) return miktar;
  return DataModule1->Birim_Cevir(kod, kart.birim, miktar, birim);
}

// The document's kind: the header's, else the line's.
QString belgeTuru(Ticari_Belge& b) {
  const QString tur = textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  return tur.isEmpty() ? textOf(b.TableSatis_Alt_Irs, QStringLiteral("Islem_Turu")) : tur;
}

// A note that became an invoice (Ticari_Belge::faturalandi) keeps its lines
// as they were invoiced. Its header's own steps (the shares of its discount
// and expense, the values it carries, the engine's re-posts) still reach
// them; its cancel and delete are refused by the header.
void faturaliIrsaliyeKontrol(Ticari_Belge& b) {
  if (b.satirKontrolleriAtlanir() || b.suruyor(Belge_Islemi::Oran_Yazimi) || b.suruyor(Belge_Islemi::Baslik_Sonrasi) ||
      b.suruyor(Belge_Islemi::Iptal))
    return;
  if (b.faturalandi()) refuse("Faturalandırılmış İrsaliyede Değişiklik Yapamazsınız...!", "Faturalı İrsaliye");
}

// An invoice moves stock only on a kind that holds stock (not a service
// invoice) under a posting profile with Stok_Entegre "True": any other
// invoice line is saved as not moving stock, whoever posts it (a reinstated
// cancel too), so that no recomputation of its item counts it later. The
// lines of an order or proforma (stokTutmaz) never move stock, whatever the
// document they were copied from marked them.
// The other way round, a saved line of an invoice that moves stock, saved
// again by the user while it moves none (it was saved under another profile,
// or under none), becomes a stock line: its save then moves its whole
// quantity. Lines whose stock another document moved (taken from a note,
// copied: Kalan_Miktar -1) stay outside, as do a cancelled invoice's lines,
// a new line (its writer chose its mark under the profile it has) and the
// engine's own posts of a line.
void stokIsareti(Ticari_Belge& b) {
  const Islem_Turu_Kurali* kural = islemTuruKurali(belgeTuru(b));
  if (!kural || (!kural->fatura && !kural->stokTutmaz)) return;
  Dataset& s = b.TableSatis_Alt_Irs;
  const bool stoklu = kural->fatura && !kural->stokYonu.isEmpty() && b.profil().Stok_Entegre == kTrue;
  if (textOf(s, QStringLiteral("Stok")) != kHayir) {
    if (!stoklu) s.field(QStringLiteral("Stok")).setValue(kHayir);
    return;
  }
  if (!stoklu || s.state() != DatasetState::Edit || b.iptal() || b.satirKontrolleriAtlanir() ||
      b.suruyor(Belge_Islemi::Oran_Yazimi) || numberOf(s, QStringLiteral("Kalan_Miktar")) <= 0)
    return;
  s.field(QStringLiteral("Stok")).setValue(kEvet);
}

// What a line outside stock lets go before it is deleted: its source line
// and the rows that hang on it. It took no stock, serials or purchase.
void stokDisiSatiriBirak(Ticari_Belge& b) {
  Dataset& s = b.TableSatis_Alt_Irs;
  if (numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0) b.Iade_Baglantisi_Coz();
  const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  const SqlParams p{{QStringLiteral("satir"), satir}};
  Connection& c = b.connection();
  deleteLotRows(c, satir);
  c.exec(QStringLiteral("Delete From Satis_Alt_Devam Where Kayit_no = :satir"), p);
  c.exec(QStringLiteral("Delete From Seri_No_Yeni Where Islem_No = :satir"), p);
  c.exec(QStringLiteral("Delete From Renk_Beden Where Islem_no = :satir"), p);
}

// Negative stock refused: the item's remaining quantity, read under its
// lock inside the save, must cover what this save takes out beyond what the
// saved line had taken already (in base units, from the same item and, with
// warehouse control, the same warehouse).
void eksiStokKontrol(Ticari_Belge& b, bool depoKontrolu) {
  Connection& c = b.connection();
  Dataset& s = b.TableSatis_Alt_Irs;
  const Satir_Onceki& onc = b.onceki();
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString depo = textOf(s, QStringLiteral("Depo"));
  lockStockItems(c, {kod});
  const Kart kart = kartOku(c, kod);
  double cikan =
      tabanMiktar(kart, kod, numberOf(s, QStringLiteral("Miktar")), textOf(s, QStringLiteral("Miktar_Birim")));
  const bool kayitliCikis =
      s.state() == DatasetState::Edit && oldValueOf(s, QStringLiteral("Stok")).toString() == kEvet;
  if (kayitliCikis && onc.Mal_Kodu == kod && (!depoKontrolu || onc.Depo == depo) && onc.Miktar > 0)
    cikan -= tabanMiktar(kart, kod, onc.Miktar, onc.Miktar_Birim);
  // A line taking out no more than before can leave nothing below zero.
  if (cikan <= 0) return;
  if (!depoKontrolu) {
    if (kart.kalanMal - cikan < 0) refuse("Stok Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!", "Eksi Stok");
    return;
  }
  QSqlQuery& q = c.run(QStringLiteral("Select Kalan From Depo_Stoklari Where Depo_Kodu = :depo And Urun_Kodu = :kod "
                                      "LIMIT 1"),
                       {{QStringLiteral("depo"), depo}, {QStringLiteral("kod"), kod}});
  std::optional<double> kalan;
  if (q.next()) kalan = q.value(0).toDouble();
  c.release(q);
  if (!kalan || *kalan - cikan < 0)
    refuse("Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!", "Depodaki Eksi Stok");
}

// The line's extension row, made on first save, with the picture of its
// item the shared picture query stands on; for a kind whose lines keep to
// the item's own pictures (kartResimleri), the item's first picture. A line
// just added (`yeni`) has none yet: its row is not looked for.
void uzantiYaz(Connection& c, qint64 satir, const QString& kod, bool kartResimleri, bool yeni = false) {
  if (satir <= 0) return;
  std::optional<qint64> resimNo;
  bool satirVar = false;
  if (!yeni) {
    QSqlQuery& q = c.run(QStringLiteral("Select Resim_No From Satis_Alt_Devam Where Kayit_no = :satir"),
                         {{QStringLiteral("satir"), satir}});
    if (q.next()) {
      satirVar = true;
      if (!q.value(0).isNull()) resimNo = q.value(0).toLongLong();
    }
    c.release(q);
  }
  // Only rows of the line's own item count as its pictures.
  Dataset& resim = DataModule2->ADOQueryUrun_Resim;
  QVector<qint64> resimler;
  qint64 gecerli = 0;
  if (kartResimleri) {
    if (c.hasTable(QStringLiteral("Stok_Resim"))) {
      QSqlQuery& q = c.run(QStringLiteral("Select Kayit_no From Stok_Resim Where Stok_Kodu = :kod Order By Kayit_no"),
                           {{QStringLiteral("kod"), kod}});
      while (q.next()) resimler << q.value(0).toLongLong();
      c.release(q);
    }
    if (!resimler.isEmpty()) gecerli = resimler.first();
  } else if (resim.active() && !resim.isEmpty() && textOf(resim, QStringLiteral("Stok_Kodu")) == kod) {
    gecerli = valueOf(resim, QStringLiteral("Kayit_No")).toLongLong();
    for (int i = 0; i < resim.recordCount(); ++i)
      resimler << resim.valueAt(i, resim.field(QStringLiteral("Kayit_No")).index()).toLongLong();
  }
  qint64 secilen = resimNo.value_or(0);
  if (resimler.isEmpty()) {
    if (secilen >= 1) secilen = 0;
  } else if (secilen < 1 || !resimler.contains(secilen)) {
    secilen = gecerli;
  }
  const SqlParams p{{QStringLiteral("satir"), satir}, {QStringLiteral("resim"), secilen}};
  if (!satirVar)
    c.exec(QStringLiteral("Insert Into Satis_Alt_Devam (Kayit_no, Resim_No) Values (:satir, :resim)"), p);
  else if (secilen != resimNo.value_or(0) || !resimNo)
    c.exec(QStringLiteral("Update Satis_Alt_Devam Set Resim_No = :resim Where Kayit_no = :satir"), p);
}

// ---------------------------------------------------------------------------
// Purchases of an item

struct Alis {
  qint64 belge = 0;
  QDateTime tarih;
  QString birim, fiyatKur, kdvDahil;
  double miktar = 0, fiyat = 0, kalanKendi = 0, kalanKdvsiz = 0;
};

// The order of an item's purchase lines.
enum class AlisSirasi {
  EnYeni,       // the latest first (by date, then document and line)
  EnPahali,     // the dearest per unit first, then the latest
  TarihPahali,  // by date, then the dearest per unit on one date
};

// The order a kind's last purchase reads its purchases in: the latest, or
// with Sistem.Alis_Alti_Yansitma "True" the dearest (by date first when a
// line goes), unless the kind always takes the latest.
AlisSirasi alisSirasi(const Islem_Turu_Kurali* kural, bool silinirken) {
  if ((kural && kural->sonAlisTarihSirasi) || setting(QStringLiteral("Alis_Alti_Yansitma")) != kTrue)
    return AlisSirasi::EnYeni;
  return silinirken ? AlisSirasi::TarihPahali : AlisSirasi::EnPahali;
}

// The item's purchase lines (stock lines of the kinds that keep the last
// purchase) in the order given; at most adet of them.
std::vector<Alis> alislar(Connection& c, const QString& kod, int adet, AlisSirasi siralama) {
  QStringList turler;
  SqlParams p{{QStringLiteral("evet"), kEvet}, {QStringLiteral("kod"), kod}};
  for (const Islem_Turu_Kurali& k : islemTuruKurallari())
    if (k.sonAlisTuru) {
      const QString ad = QStringLiteral("tur%1").arg(turler.size());
      turler << QStringLiteral("Satis_Islem.Islem_Turu = :") + ad;
      p << qMakePair(ad, QVariant(k.islemTuru));
    }
  // A line without quantity has no unit price; it counts as 0, last.
  const QString birimFiyat = QStringLiteral("Coalesce(Satis_Alt.TLTutar / NullIf(Satis_Alt.Miktar, 0), 0) Desc");
  const QString tarih = Dialect::orderKey(QStringLiteral("Satis_Islem.Tarih"), Dialect::Descending);
  QString sira = tarih;
  if (siralama == AlisSirasi::TarihPahali) sira = tarih + QStringLiteral(", ") + birimFiyat;
  if (siralama == AlisSirasi::EnPahali) sira = birimFiyat + QStringLiteral(", ") + tarih;
  QSqlQuery& q = c.run(
      QStringLiteral("Select Satis_Islem.Kayit_No, Satis_Islem.Tarih, Satis_Alt.Kdv_Dahil, Satis_Alt.Kalan_Kendi, "
                     "Satis_Alt.Miktar, Satis_Alt.Miktar_Birim, Satis_Alt.Fiyat_Kur, Satis_Alt.Fiyat, "
                     "Satis_Alt.Kalan_Kdvsiz_Kendi From Satis_Islem, Satis_Alt "
                     "Where Satis_Islem.Kayit_No = Satis_Alt.Islem_No And (%1) And Satis_Alt.Stok = :evet "
                     "And Satis_Alt.Mal_Kodu = :kod Order By %2, Satis_Islem.Kayit_No Desc, Satis_Alt.Kayit_No Desc "
                     "LIMIT %3")
          .arg(turler.join(QStringLiteral(" Or ")), sira)
          .arg(adet),
      p);
  std::vector<Alis> out;
  while (q.next()) {
    Alis a;
    a.belge = q.value(0).toLongLong();
    a.tarih = q.value(1).toDateTime();
    a.kdvDahil = q.value(2).toString();
    a.kalanKendi = q.value(3).toDouble();
    a.miktar = q.value(4).toDouble();
    a.birim = q.value(5).toString();
    a.fiyatKur = q.value(6).toString();
    a.fiyat = q.value(7).toDouble();
    a.kalanKdvsiz = q.value(8).toDouble();
    out.push_back(a);
  }
  c.release(q);
  return out;
}

// A price per unit of the purchase a as a price per the card's base unit.
double tabanFiyat(const Kart& kart, const QString& kod, const Alis& a, double fiyat) {
  if (kart.birim.isEmpty()) return fiyat;
  return DataModule1->Birim_Cevir(kod, a.birim, fiyat, kart.birim);
}

// What one base unit of the purchase a cost, with or without VAT as the
// card keeps its purchase price (Alis_Kdv_Durum1).
double birimMaliyet(const Kart& kart, const QString& kod, const Alis& a) {
  if (a.miktar == 0) return tabanFiyat(kart, kod, a, 0);
  return tabanFiyat(kart, kod, a,
                    (kart.alisKdvDurum1 != QLatin1String("Dahil") ? a.kalanKdvsiz : a.kalanKendi) / a.miktar);
}

// The purchase a takes the place of the item's last purchase; without one
// the item has none.
void sonAlisYaz(Connection& c, const QString& kod, const Alis* a) {
  if (!a) {
    c.exec(QStringLiteral("Update Stok Set Son_Alis_Tar = NULL, Son_Alis_Kayit_No = 0 Where Mal_Kodu = :kod"),
           {{QStringLiteral("kod"), kod}});
    return;
  }
  const Kart kart = kartOku(c, kod);
  c.exec(QStringLiteral("Update Stok Set Son_Alis_Tar = :tarih, Alis_Fiyat1 = :f1, Alis_Kur1 = :kur, "
                        "Alis_Fiyat2 = :f2, Alis_Kur2 = :kur, Alis_Kdv_Durum2 = :kdv, Son_Alis_Kayit_No = :belge "
                        "Where Mal_Kodu = :kod"),
         {{QStringLiteral("tarih"), a->tarih},
          {QStringLiteral("f1"), birimMaliyet(kart, kod, *a)},
          {QStringLiteral("kur"), a->fiyatKur},
          {QStringLiteral("f2"), tabanFiyat(kart, kod, *a, a->fiyat)},
          {QStringLiteral("kdv"), a->kdvDahil},
          {QStringLiteral("belge"), a->belge},
          {QStringLiteral("kod"), kod}});
}

// What order lines gave a line that took from several of them at once
// (Siparis_Karsilama), oldest first; each quantity in its order line's unit.
struct Siparis_Payi {
  qint64 kayitNo = 0, siparisSatir = 0;
  double miktar = 0;
  QString birim;  // the order line's unit
};

// Whether the database keeps those shares (a company the upgrade has not
// reached yet keeps none).
bool payTablosuVar(Connection& c) {
  return c.column(QStringLiteral("Siparis_Karsilama"), QStringLiteral("Fatura_Satir")).has_value();
}

std::vector<Siparis_Payi> siparisPaylari(Connection& c, qint64 satir) {
  std::vector<Siparis_Payi> r;
  if (!payTablosuVar(c)) return r;
  QSqlQuery& q = c.run(QStringLiteral("Select K.Kayit_No, K.Siparis_Satir, K.Miktar, S.Miktar_Birim "
                                      "From Siparis_Karsilama K Left Join Satis_Alt S On S.Kayit_No = K.Siparis_Satir "
                                      "Where K.Fatura_Satir = :satir Order By K.Kayit_No"),
                       {{QStringLiteral("satir"), satir}});
  while (q.next())
    r.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toDouble(), q.value(3).toString()});
  c.release(q);
  return r;
}

// An order line gives back what it had given, never below nothing.
void siparisIadesiDus(Connection& c, qint64 siparisSatir, double miktar) {
  c.exec(QStringLiteral("Update Satis_Alt Set Iade = Case When Coalesce(Iade, 0) > :m Then Coalesce(Iade, 0) - :m "
                        "Else 0 End Where Kayit_No = :k"),
         {{QStringLiteral("m"), miktar}, {QStringLiteral("k"), siparisSatir}});
}

// A line that took from several order lines changed its quantity: a smaller
// one gives back from the order lines it took from last, a larger one takes
// the difference from the last order line, never beyond that line's
// quantity. The line then names the last order line left and carries its
// share; with none left it names none.
void paylariGuncelle(Ticari_Belge& b, const Satir& satir, const Satir_Onceki& onc,
                     std::vector<Siparis_Payi> paylar) {
  Connection& c = b.connection();
  auto cevir = [&](const QString& hedef, double miktar, const QString& kaynak) {
    if (hedef.isEmpty() || kaynak.isEmpty() || hedef == kaynak) return miktar;
    return DataModule1->Birim_Cevir(satir.kod, hedef, miktar, kaynak);
  };
  const double eski = cevir(satir.birim, onc.Miktar, onc.Miktar_Birim);
  double fark = satir.miktar - eski;
  if (fark < 0) {
    double kalan = -fark;
    for (auto p = paylar.rbegin(); p != paylar.rend() && kalan > 1e-9; ++p) {
      const double satirda = cevir(satir.birim, p->miktar, p->birim);
      const bool hepsi = satirda <= kalan + 1e-9;
      const double verilen = hepsi ? p->miktar : cevir(p->birim, kalan, satir.birim);
      siparisIadesiDus(c, p->siparisSatir, verilen);
      p->miktar -= verilen;
      kalan -= hepsi ? satirda : kalan;
      if (hepsi || p->miktar <= 1e-9) {
        c.exec(QStringLiteral("Delete From Siparis_Karsilama Where Kayit_No = :k"), {{QStringLiteral("k"), p->kayitNo}});
        p->miktar = 0;
      } else {
        c.exec(QStringLiteral("Update Siparis_Karsilama Set Miktar = :m Where Kayit_No = :k"),
               {{QStringLiteral("m"), p->miktar}, {QStringLiteral("k"), p->kayitNo}});
      }
    }
  } else if (fark > 0 && !paylar.empty()) {
    Siparis_Payi& son = paylar.back();
    const double once = c.scalar(QStringLiteral("Select Coalesce(Iade, 0) From Satis_Alt Where Kayit_No = :k"),
                                 {{QStringLiteral("k"), son.siparisSatir}})
                            .toDouble();
    c.exec(QStringLiteral("Update Satis_Alt Set Iade = Case When Coalesce(Iade, 0) + :m > Coalesce(Miktar, 0) Then "
                          "Coalesce(Miktar, 0) Else Coalesce(Iade, 0) + :m End Where Kayit_No = :k"),
           {{QStringLiteral("m"), cevir(son.birim, fark, satir.birim)}, {QStringLiteral("k"), son.siparisSatir}});
    const double sonra = c.scalar(QStringLiteral("Select Coalesce(Iade, 0) From Satis_Alt Where Kayit_No = :k"),
                                  {{QStringLiteral("k"), son.siparisSatir}})
                             .toDouble();
    if (sonra > once) {
      son.miktar += sonra - once;
      c.exec(QStringLiteral("Update Siparis_Karsilama Set Miktar = :m Where Kayit_No = :k"),
             {{QStringLiteral("m"), son.miktar}, {QStringLiteral("k"), son.kayitNo}});
    }
  }
  const Siparis_Payi* son = nullptr;
  for (const Siparis_Payi& p : paylar)
    if (p.miktar > 1e-9) son = &p;
  c.exec(QStringLiteral("Update Satis_Alt Set Iade_Kayit_No = :siparis, Iade = :iade Where Kayit_No = :k"),
         {{QStringLiteral("siparis"), son ? son->siparisSatir : 0},
          {QStringLiteral("iade"), son ? son->miktar : 0.0},
          {QStringLiteral("k"), satir.kayitNo}});
}

// A changed line that carries quantity of a source line (an order or a
// proforma line, Iade_Kayit_No) keeps the source's Iade in step with it:
// the source counts what was taken from it, capped at its quantity, and this
// line's Iade what it carried. A line whose item changed lets the source go.
// Returns whether a line was written.
bool iadeBaginiGuncelle(Ticari_Belge& b, const Satir& satir, const Satir_Onceki& onc) {
  if (b.Satir_Durumu != QLatin1String("Degis") || satir.iadeKayitNo <= 0) return false;
  if (!onc.Mal_Kodu.isEmpty() && onc.Mal_Kodu != satir.kod) {
    b.Iade_Baglantisi_Coz();
    return true;
  }
  if (onc.Miktar <= 0) return false;
  Connection& c = b.connection();
  // The order lines it took from are locked before anything of them is read.
  if (const QString kilit = c.dialect().forUpdate(); !kilit.isEmpty() && payTablosuVar(c))
    c.exec(QStringLiteral("Select Kayit_No From Satis_Alt Where Kayit_No In (Select Siparis_Satir From "
                          "Siparis_Karsilama Where Fatura_Satir = :satir) Order By Kayit_No") +
               kilit,
           {{QStringLiteral("satir"), satir.kayitNo}});
  if (std::vector<Siparis_Payi> paylar = siparisPaylari(c, satir.kayitNo); !paylar.empty()) {
    if (std::abs(satir.miktar - onc.Miktar) < 1e-9 && satir.birim == onc.Miktar_Birim) return false;
    paylariGuncelle(b, satir, onc, std::move(paylar));
    return true;
  }
  double kaynakIade = 0;
  QString kaynakBirim;
  {
    // The source row stays locked to the end of the save (a workstation
    // raising it at the same time waits), so what it held is what the
    // statement below starts from.
    QSqlQuery& q = c.run(QStringLiteral("Select Miktar, Iade, Miktar_Birim From Satis_Alt Where Kayit_No = :k") +
                             c.dialect().forUpdate(),
                         {{QStringLiteral("k"), satir.iadeKayitNo}});
    const bool var = q.next();
    if (var) {
      kaynakIade = q.value(1).toDouble();
      kaynakBirim = q.value(2).toString();
    }
    c.release(q);
    if (!var) return false;
  }
  auto kaynakBiriminde = [&](double miktar, const QString& birim) {
    if (kaynakBirim.isEmpty() || birim.isEmpty()) return miktar;
    return DataModule1->Birim_Cevir(satir.kod, kaynakBirim, miktar, birim);
  };
  const double yeni = kaynakBiriminde(satir.miktar, satir.birim);
  const double eski = kaynakBiriminde(onc.Miktar, onc.Miktar_Birim);
  // The source moves by one statement from what it holds: what this line
  // took before goes back (never more than the source counts), the new
  // quantity goes on, capped at the source's quantity. Written as a change
  // of the row's own value, no raise of another workstation is lost.
  const QString istenen =
      QStringLiteral("(Case When Coalesce(Iade, 0) > :eski Then Coalesce(Iade, 0) - :eski Else 0 End + :yeni)");
  c.exec(QStringLiteral("Update Satis_Alt Set Iade = Case When %1 > Coalesce(Miktar, 0) Then Coalesce(Miktar, 0) "
                        "Else %1 End Where Kayit_No = :k")
             .arg(istenen),
         {{QStringLiteral("eski"), eski}, {QStringLiteral("yeni"), yeni}, {QStringLiteral("k"), satir.iadeKayitNo}});
  const double kaynakSonra = c.scalar(QStringLiteral("Select Iade From Satis_Alt Where Kayit_No = :k"),
                                      {{QStringLiteral("k"), satir.iadeKayitNo}})
                                 .toDouble();
  // This line carries what the source really took.
  c.exec(QStringLiteral("Update Satis_Alt Set Iade = :iade Where Kayit_No = :k"),
         {{QStringLiteral("iade"), satir.iade + (kaynakSonra - kaynakIade)}, {QStringLiteral("k"), satir.kayitNo}});
  return true;
}

}  // namespace

double Ticari_Belge::Kart_Kalan_Mal(const QString& kod) { return kartOku(c_, kod).kalanMal; }

std::pair<double, QString> Ticari_Belge::Kart_Alis_Fiyati(const QString& kod) {
  const Kart k = kartOku(c_, kod);
  return {k.alisFiyat1, k.alisKur1};
}

// ---------------------------------------------------------------------------
// Totals

// The header's totals from the ledger, posted without a second total in its
// before-save. A header the user is editing takes them and keeps them for
// its own save.
void Ticari_Belge::Toplamlari_Baslige_Yaz() {
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  if (h.editing()) {
    Belge_Toplamlari_Hesapla();
    return;
  }
  if (toplamErtelenir()) {
    toplamBekliyor_ = true;
    return;
  }
  EditScope duzen(h);
  if (!Belge_Toplamlari_Hesapla()) return;
  Islem toplam(*this, Belge_Islemi::Toplam_Kaydi);
  // The totals change none of the header's other rows: the details keep
  // the rows they show instead of reading them again after the post.
  std::vector<std::pair<Dataset*, bool>> kept;
  for (Dataset* d : {&TableIslemKur, &TableFat_Isl}) kept.emplace_back(d, d->keepOnMasterSave);
  for (Dataset* d : totalsKeep) kept.emplace_back(d, d->keepOnMasterSave);
  struct Restore {
    std::vector<std::pair<Dataset*, bool>>& kept;
    ~Restore() {
      for (const auto& [d, was] : kept) d->keepOnMasterSave = was;
    }
  } restore{kept};
  for (const auto& k : kept) k.first->keepOnMasterSave = true;
  duzen.post();
}

Ticari_Belge::Toplu_Satirlar::Toplu_Satirlar(Ticari_Belge& belge) : b_(belge) { ++b_.topluDerinlik_; }

Ticari_Belge::Toplu_Satirlar::~Toplu_Satirlar() {
  if (acik_ && --b_.topluDerinlik_ == 0) b_.topluBitti();
}

void Ticari_Belge::Toplu_Satirlar::yaz() {
  if (!acik_) return;
  acik_ = false;
  // The outermost batch writes; a batch inside another leaves it to that one.
  if (--b_.topluDerinlik_ > 0) return;
  // The serials of the document's lines take their prices once, as each
  // line's save would have left them; then the header its totals.
  const bool seriFiyat = b_.seriFiyatBekliyor_;
  b_.topluBitti();
  if (seriFiyat) b_.Seri_Fiyat_Guncelle();
  if (b_.toplamBekliyor_) b_.Toplamlari_Baslige_Yaz();
}

void Ticari_Belge::topluBitti() {
  seriFiyatBekliyor_ = false;
  kilitliBaslik_ = 0;
  kilitIslemi_ = 0;
}

// ---------------------------------------------------------------------------
// Save

namespace {

// What a stored amount keeps to the kuruş: a double holds about fifteen
// digits, so a line or a document past ten thousand billion would lose its
// cents (and its stock its units) in the sums.
constexpr double kTutarSiniri = 1e13;

// A quantity, price or amount of the line, or the document's total with
// the line, past what is kept to the cent is refused.
void tutarSiniriKontrol(Ticari_Belge& b, double oncekiKalan) {
  Dataset& s = b.TableSatis_Alt_Irs;
  const auto buyuk = [](double v) { return !std::isfinite(v) || std::abs(v) >= kTutarSiniri; };
  bool asiyor = buyuk(numberOf(s, QStringLiteral("Miktar")) * numberOf(s, QStringLiteral("Fiyat")));
  for (const char* f : {"Miktar", "Satir_Miktar", "Fiyat", "Tutar", "G_Tutar", "Kalan", "Kalan_Kendi", "TLTutar",
                        "Y_TLTutar", "Kdv_Hes"})
    if (Field* a = fieldIfAny(s, QLatin1String(f)); a && buyuk(a->asFloat())) asiyor = true;
  const double toplam = numberOf(b.TableSatis_Isl_Irs, QStringLiteral("Genel_Toplam")) +
                        numberOf(s, QStringLiteral("Kalan")) - oncekiKalan;
  if (asiyor || buyuk(toplam))
    refuse("Tutar Çok Büyük: Satırın ve Belgenin Tutarları 10.000.000.000.000'dan Küçük Olmalıdır...!",
           "Tutar Sınırı");
}

}  // namespace

void Ticari_Belge::Satir_Kaydet_Oncesi() {
  Dataset& s = TableSatis_Alt_Irs;
  Dataset& h = TableSatis_Isl_Irs;
  // The header's row before the line's number and items: the line's save
  // writes the header's totals after its item, and a header's save takes
  // its row before every line's item.
  Baslik_Kilitle();
  if (Satir_Numaralanacak && !satirKontrolleriAtlanir()) Satir_Numaralanacak();
  // The item the line had and the one it has are locked before its row is
  // written (a walk over every line finds them held).
  lockStockItems(c_, {oldValueOf(s, QStringLiteral("Mal_Kodu")).toString(), textOf(s, QStringLiteral("Mal_Kodu"))});
  stokIsareti(*this);
  // The engine's own posts of a line: no check; a re-rating prices it.
  if (satirKontrolleriAtlanir()) {
    if (satirFiyatlanir()) Satir_Hesapla();
    return;
  }
  // The discount and expense walk posts lines the user did not start to
  // change: each line is compared with its own values.
  if (suruyor(Belge_Islemi::Oran_Yazimi)) onceki_ = kendiOncekileri(s);
  faturaliIrsaliyeKontrol(*this);

  auto bos = [&s](const char* f) {
    Field* a = fieldIfAny(s, QLatin1String(f));
    return a && a->isNull();
  };
  if (bos("Son_Alis_Fiyat")) s.field(QStringLiteral("Son_Alis_Fiyat")).setValue(0.0);
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString birim = textOf(s, QStringLiteral("Miktar_Birim"));
  const double miktar = numberOf(s, QStringLiteral("Miktar"));
  if (kod.isEmpty()) refuse("Ürün Kodu Belirtmeden İşlem Yapamazsınız...!", "Ürün Belirtim Hatası");
  if (birim.isEmpty()) refuse("Birim Belirtmeden İşlem Yapamazsınız...!", "Birim Belirtim Hatası");
  if (miktar <= 0) refuse("Miktarı Doğru Belirtmeden İşlem Yapamazsınız...!", "Miktar Belirtim Hatası");
  if (numberOf(s, QStringLiteral("Fiyat")) < 0)
    refuse("Fiyatı Doğru Belirtmeden İşlem Yapamazsınız...!", "Fiyat Belirtim Hatası");

  const QString tur = belgeTuru(*this);
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  // The direction the pricing gives the line.
  const QString yon = kural ? kural->satirYonu : textOf(s, QStringLiteral("Genel_Islem"));
  const bool cikis = yon == Metin_Cikis;
  const bool depoKontrolu = setting(QStringLiteral("Depo_Kontrolu")) == kTrue;
  const QString depo = textOf(s, QStringLiteral("Depo"));

  if (setting(QStringLiteral("Sifir_Alti")) == L("İzin Verme") && textOf(s, QStringLiteral("Stok")) == kEvet && cikis)
    eksiStokKontrol(*this, depoKontrolu);

  if (bos("Fiyat")) s.field(QStringLiteral("Fiyat")).setValue(0.0);
  const Kart kart = kartOku(c_, kod);
  if (kart.var) {
    const double taban = tabanMiktar(kart, kod, miktar, birim);
    setIfPresent(s, QStringLiteral("Satir_Miktar"), cikis ? -taban : taban);
  }
  if (depoKontrolu && depo.isEmpty()) refuse("Depo Belirtmeden İşlem Yapamazsınız...!", "Depo Belirtim Hatası");

  // A barcode stays with a changed item only when it is that item's.
  const QString barkod = textOf(s, QStringLiteral("Barkod"));
  if (!onceki_.Mal_Kodu.isEmpty() && onceki_.Mal_Kodu != kod && !barkod.isEmpty()) {
    const bool onun = c_.scalar(QStringLiteral("Select Count(*) From Barkod_Stok Where Barkod = :b And Stok_Kodu = :k"),
                                {{QStringLiteral("b"), barkod}, {QStringLiteral("k"), kod}})
                          .toLongLong() > 0;
    if (!onun) s.field(QStringLiteral("Barkod")).setValue(QString());
  }

  Satir_Hesapla();
  tutarSiniriKontrol(*this, onceki_.Kalan);

  if (kural && !kural->kalanBorcTarihi.isEmpty()) {
    QString sonuc;
    QDate tutarTarihi = valueOf(h, kural->kalanBorcTarihi).toDate();
    if (!tutarTarihi.isValid()) tutarTarihi = valueOf(h, QStringLiteral("Tarih")).toDate();
    DataModule2->Kalan_Borc_Uyar(textOf(h, QStringLiteral("Cari_Kod")), sonuc, QDate::currentDate(),
                                 numberOf(s, QStringLiteral("Kalan")) - onceki_.Kalan, tutarTarihi);
    if (sonuc == QLatin1String("False")) abortOperation();
  }
  if (onceki_.Depo.isEmpty()) onceki_.Depo = depo;
  Satir_Durumu = s.state() == DatasetState::Insert ? QStringLiteral("Yeni") : QStringLiteral("Degis");
  if (Satir_Kaydedilecek) Satir_Kaydedilecek();
}

void Ticari_Belge::Satir_Kaydet_Sonrasi() {
  satirKaydetSonrasi();
  if (Satir_Kaydedildi) Satir_Kaydedildi();
}

void Ticari_Belge::satirKaydetSonrasi() {
  Dataset& s = TableSatis_Alt_Irs;
  Dataset& h = TableSatis_Isl_Irs;
  const Satir satir = satirOku(s);
  const Satir_Onceki onc = onceki_;
  const QString tur = belgeTuru(*this);
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  const bool stokluTur = kural && !kural->stokYonu.isEmpty();
  const bool stokIsi = !satirStokIsiAtlanir();
  const QString islem = satir.kod + QStringLiteral(" Ö.D=") + onc.Depo + QStringLiteral(" Ş.D=") + satir.depo;
  // The card's remaining quantity as this save's stock update left it: no
  // later step of the save writes it, so the log after the save takes it
  // from there instead of reading the card again.
  std::optional<double> kalanYazilan;
  auto kayit = [&](const char* odeme) {
    const double kalan = kalanYazilan ? *kalanYazilan : kartOku(c_, satir.kod).kalanMal;
    Log_Yaz(L(odeme), tur, islem, satir.miktar, satir.birim, kalan);
  };
  // Every save of a line keeps its share in the totals' ledger, whoever
  // posts it; only some of them write the header.
  Satir_Toplama_Isle(satir.kayitNo);

  // The stock module recomputes on the company connection, the document's
  // own: the totals join this save. A line that entered or left stock is
  // recomputed whoever posted it.
  const QVariant oncekiStok = oldValueOf(s, QStringLiteral("Stok"));
  const bool stokDegisti = !oncekiStok.isNull() && oncekiStok.toString() != satir.stok;
  if (stokluTur && (stokIsi || stokDegisti)) {
    // An invoice writes its row before the save instead.
    if (!kural->fatura) kayit("Stok Etkile");
    for (const TDataModule1::StockLevel& l :
         DataModule1->Stok_Etkile(onc.Mal_Kodu, satir.kod, kural->stokHareketi, onc.Depo, satir.depo))
      if (l.depo.isEmpty() && l.kod == satir.kod) kalanYazilan = l.remaining;
  }
  // A line just added has a number never given before (the numbers are
  // not reused): no extension row can hold it yet.
  const bool eklendi = oldValueOf(s, QStringLiteral("Kayit_No")).isNull();
  uzantiYaz(c_, satir.kayitNo, satir.kod, kural && kural->kartResimleri, eklendi);

  // The saved line read again as its after-save left it. Lines ordered by
  // their group are all read again: a new line's place among them is the
  // order's.
  auto yenidenOku = [&] {
    if (!satirlarGrupSirasinda_ && valueOf(s, QStringLiteral("Kayit_No")).toLongLong() == satir.kayitNo &&
        s.refreshRecord())
      return true;
    s.disableControls();
    try {
      s.requery();
      const bool bulundu = s.locate(QStringLiteral("Kayit_No"), satir.kayitNo);
      s.enableControls();
      return bulundu;
    } catch (...) {
      s.enableControls();
      throw;
    }
  };
  // The engine's walks over the lines (re-rating, shares, internal posts)
  // keep their place: only a line the user saved is read again.
  const bool kullanici = !satirKontrolleriAtlanir() && stokIsi;
  if (kullanici && !yenidenOku()) {
    afterCommit([] { dialogs::warning(QStringLiteral("Kontrol"), QStringLiteral("Kontrol")); });
    return;
  }
  if (satir.stok == kEvet && setting(QStringLiteral("Son_Alis_Uyg")) == kTrue && kural && kural->sonAlisTuru)
    Son_Alis_Guncelle();

  if (satirKontrolleriAtlanir()) return;
  kayit("Stok Etkile After Post");
  const bool stokDisi = satir.stok == kHayir;
  // A line outside stock counts in the header only on the kinds that sum
  // such lines.
  const bool toplanir = !stokDisi || (kural && kural->stokDisiSatirToplanir);

  if (stokIsi) {
    if (toplanir) {
      Toplamlari_Baslige_Yaz();
      // A header save that wrote the lines read them again: back to the saved one.
      if (valueOf(s, QStringLiteral("Kayit_No")).toLongLong() != satir.kayitNo)
        s.locate(QStringLiteral("Kayit_No"), satir.kayitNo);
    }
    // The source line counts what this line delivers, whether the line moves
    // stock or not.
    if (iadeBaginiGuncelle(*this, satir, onc) && !yenidenOku())
      afterCommit([] { dialogs::warning(QStringLiteral("Kontrol"), QStringLiteral("Kontrol")); });
    if (toplanir && numberOf(h, QStringLiteral("Kalan_Miktar")) < 0)
      afterCommit([] {
        notice(QStringLiteral("Kalan Eksi Değerin Altına Düşüyor Lütfen Kontrol Ediniz...!"),
               QStringLiteral("Eksi Değer"), 1);
      });
  }
  if (!toplanir) return;

  // The shares walk changes no price the user typed: it warns of none.
  if (setting(QStringLiteral("Alis_Alt")) == kTrue && kural && kural->alisAltiUyarilir &&
      !suruyor(Belge_Islemi::Oran_Yazimi)) {
    const Kart kart = kartOku(c_, satir.kod);
    double fiyat = satir.fiyat;
    if (!kart.alisKur1.isEmpty() && !satir.fiyatKur.isEmpty() && kart.alisKur1 != satir.fiyatKur)
      fiyat = Belge_Doviz_Cevir(kart.alisKur1, satir.fiyatKur, satir.fiyat);
    if (kart.alisFiyat1 > fiyat)
      afterCommit([] {
        dialogs::warning(QStringLiteral("Belirtilen Satış Fiyatı Alış Fiyatının Altında...!"),
                         QStringLiteral("Satış Fiyatı<Alış Fiyatı"));
      });
  }

  // Serials and lots belong to the item they were given for.
  if (!stokDisi && !onc.Mal_Kodu.isEmpty() && onc.Mal_Kodu != satir.kod) {
    rollBackSerials(c_, satir.kayitNo, tur);
    deleteLotRows(c_, satir.kayitNo);
  }
  if (stokIsi && (satir.fiyat != onc.Fiyat || satir.fiyatKur != onc.Fiyat_Kur)) {
    if (kural && kural->cariYok)
      Seri_Nolari_Yenile(satir.kayitNo, satir.fiyat, satir.fiyatKur);
    else if (toplamErtelenir())
      seriFiyatBekliyor_ = true;  // once for every line, at the batch's end
    else if (Satir_Durumu != QLatin1String("Yeni"))
      // A line saved for the first time has no serial rows yet (its key is
      // new).
      Seri_Fiyat_Guncelle(satir.kayitNo);
  }
}

// ---------------------------------------------------------------------------
// Delete

void Ticari_Belge::Satir_Sil_Oncesi() {
  Dataset& s = TableSatis_Alt_Irs;
  Baslik_Kilitle();
  lockStockItems(c_, {textOf(s, QStringLiteral("Mal_Kodu"))});
  faturaliIrsaliyeKontrol(*this);
  onceki_.Mal_Kodu = textOf(s, QStringLiteral("Mal_Kodu"));
  onceki_.Miktar = numberOf(s, QStringLiteral("Miktar"));
  onceki_.Miktar_Birim = textOf(s, QStringLiteral("Miktar_Birim"));
  onceki_.Kdv_Muh_Kod = textOf(s, QStringLiteral("Kdv_Muh_Kod"));
  onceki_.Krs_Muh_Kod = textOf(s, QStringLiteral("Krs_Muh_Kod"));
  silinenSatir_ = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  silinenDepo_ = textOf(s, QStringLiteral("Depo"));
  silinenTur_ = belgeTuru(*this);
  if (Satir_Silinecek) Satir_Silinecek();
  if (textOf(s, QStringLiteral("Stok")) == kHayir) {
    const Islem_Turu_Kurali* kural = islemTuruKurali(silinenTur_);
    if (kural && kural->stokDisiSatirToplanir)
      stokDisiSatiriBirak(*this);
    else if (numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0)
      // Whatever the kind, the source line takes back what this line took.
      Iade_Baglantisi_Coz();
    return;
  }
  Satir_Durumu = QStringLiteral("Sil");
  Satir_Etkilerini_Geri_Al();
}

void Ticari_Belge::Satir_Etkilerini_Geri_Al(bool kaynagiBirak) {
  Dataset& s = TableSatis_Alt_Irs;
  const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  if (kaynagiBirak && numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0) Iade_Baglantisi_Coz();
  deleteLotRows(c_, satir);
  Son_Alis_Geri_Al(textOf(s, QStringLiteral("Mal_Kodu")));
  SerialRollback geri(c_, satir, belgeTuru(*this));
  geri.Seri_Listesi_Al();
  const SqlParams p{{QStringLiteral("satir"), satir}};
  c_.exec(QStringLiteral("Delete From Satis_Alt_Devam Where Kayit_no = :satir"), p);
  c_.exec(QStringLiteral("Delete From Seri_No Where Islem_No = :satir"), p);
  c_.exec(QStringLiteral("Delete From Seri_No_Yeni Where Islem_No = :satir"), p);
  c_.exec(QStringLiteral("Delete From Renk_Beden Where Islem_no = :satir"), p);
  geri.Seri_Son_Hareket_Bul();
  geri.Seri_Kayit_Geri_Al();
  geri.commit();
}

void Ticari_Belge::Satir_Sil_Sonrasi() {
  const QString silinenDepo = std::exchange(silinenDepo_, QString());
  const QString silinenTur = std::exchange(silinenTur_, QString());
  Satir_Toplama_Isle(silinenSatir_);
  const Islem_Turu_Kurali* kural = islemTuruKurali(silinenTur);
  if (kural && !kural->stokYonu.isEmpty())
    DataModule1->Stok_Etkile(onceki_.Mal_Kodu, onceki_.Mal_Kodu, kural->stokHareketi, silinenDepo, silinenDepo);
  // A header save that wrote the lines read them again: back to the line
  // that followed the deleted one.
  Dataset& s = TableSatis_Alt_Irs;
  const QVariant yerinde = s.isEmpty() ? QVariant() : valueOf(s, QStringLiteral("Kayit_No"));
  Toplamlari_Baslige_Yaz();
  if (yerinde.isValid() && !s.isEmpty() && valueOf(s, QStringLiteral("Kayit_No")) != yerinde)
    s.locate(QStringLiteral("Kayit_No"), yerinde);
  if (Satir_Silindi) Satir_Silindi();
  silinenSatir_ = 0;
}

// ---------------------------------------------------------------------------
// Linked source lines

void Ticari_Belge::Iade_Baglantisi_Coz() {
  Dataset& s = TableSatis_Alt_Irs;
  const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  const qint64 kaynak = qint64(numberOf(s, QStringLiteral("Iade_Kayit_No")));
  const double iade = numberOf(s, QStringLiteral("Iade"));
  // A line that took from several order lines gives each its own share;
  // otherwise the one order line it names gets its Iade back.
  if (const std::vector<Siparis_Payi> paylar = siparisPaylari(c_, satir); !paylar.empty()) {
    for (const Siparis_Payi& p : paylar) siparisIadesiDus(c_, p.siparisSatir, p.miktar);
    c_.exec(QStringLiteral("Delete From Siparis_Karsilama Where Fatura_Satir = :satir"),
            {{QStringLiteral("satir"), satir}});
  } else if (iade > 0 && kaynak > 0) {
    siparisIadesiDus(c_, kaynak, iade);
  }
  c_.exec(QStringLiteral("Update Satis_Alt Set Iade_Kayit_No = 0, Iade = 0 Where Kayit_No = :satir"),
          {{QStringLiteral("satir"), satir}});
}

// ---------------------------------------------------------------------------
// Last purchase and purchase-price history

void Ticari_Belge::Son_Alis_Guncelle(bool sadeceKart) {
  Dataset& s = TableSatis_Alt_Irs;
  const Islem_Turu_Kurali* kural = islemTuruKurali(belgeTuru(*this));
  const AlisSirasi sira = alisSirasi(kural, false);
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString eski = onceki_.Mal_Kodu;
  if (!eski.isEmpty() && eski != kod && kartOku(c_, eski).sonAlisKayitNo == double(kayitNo())) {
    const std::vector<Alis> r = alislar(c_, eski, 1, sira);
    sonAlisYaz(c_, eski, r.empty() ? nullptr : &r.front());
  }
  const bool kartaYansir = !(kural && kural->alisFiyatiProfilden && profil().Alis_Fiyat_Uyg == kTrue);
  if (kartaYansir) {
    const std::vector<Alis> r = alislar(c_, kod, 1, sira);
    if (!r.empty()) {
      // A kind that always takes the latest purchase spares a card that
      // holds a dearer price when cheaper purchases are not to reach it.
      bool yaz = true;
      if (kural && kural->sonAlisTarihSirasi && setting(QStringLiteral("Alis_Alti_Yansitma")) == kTrue) {
        const Kart kart = kartOku(c_, kod);
        yaz = !(kart.alisFiyat1 > birimMaliyet(kart, kod, r.front()));
      }
      if (yaz) sonAlisYaz(c_, kod, &r.front());
    }
  }
  if (!sadeceKart) Alis_Fiyat_Takip(QString());
}

void Ticari_Belge::Son_Alis_Geri_Al(const QString& kod) {
  if (kod.isEmpty()) return;
  if (kartOku(c_, kod).sonAlisKayitNo == double(kayitNo())) {
    // The first is the line going; the one before it takes its place.
    const std::vector<Alis> r = alislar(c_, kod, 2, alisSirasi(islemTuruKurali(belgeTuru(*this)), true));
    sonAlisYaz(c_, kod, r.size() < 2 ? nullptr : &r[1]);
  }
  Fiyat_Takip_Geri_Al(kod);
}

void Ticari_Belge::Fiyat_Takip_Geri_Al(const QString& kod) {
  if (kod.isEmpty()) return;
  // The history row this document wrote goes back to what it replaced. Of
  // several rows of the item and supplier the first (lowest Kayit_No) is the
  // one kept up, as its writer does.
  qint64 satir = 0;
  bool oncekiVar = false;
  {
    QSqlQuery& q =
        c_.run(QStringLiteral("Select Kayit_No, Islem_no, Onc_Fiyat, Onc_Tarih, Onc_Islem_No From Fiyat_Takip "
                              "Where Mal_Kodu = :kod And Firma_Kod = :firma Order By Kayit_No LIMIT 1"),
               {{QStringLiteral("kod"), kod},
                {QStringLiteral("firma"), textOf(TableSatis_Isl_Irs, QStringLiteral("Cari_Kod"))}});
    if (q.next() && q.value(1).toLongLong() == kayitNo()) {
      satir = q.value(0).toLongLong();
      oncekiVar = !q.value(2).isNull() || !q.value(3).isNull() || q.value(4).toLongLong() != 0;
    }
    c_.release(q);
  }
  if (satir <= 0) return;
  const SqlParams p{{QStringLiteral("satir"), satir}};
  // A row the document made (no earlier price behind it) goes with it.
  if (!oncekiVar) {
    c_.exec(QStringLiteral("Delete From Fiyat_Takip Where Kayit_No = :satir"), p);
    return;
  }
  QString set = QStringLiteral("Fiyat = Onc_Fiyat, Doviz = Onc_Doviz, Tarih = Onc_Tarih, Islem_no = Onc_Islem_No");
  if (c_.column(QStringLiteral("Fiyat_Takip"), QStringLiteral("Onc_Kdv_Oran")))
    set += QStringLiteral(", Kdv_Oran = Onc_Kdv_Oran, Kdv_Durum = Onc_Kdv_Durum");
  c_.exec(QStringLiteral("Update Fiyat_Takip Set ") + set + QStringLiteral(" Where Kayit_No = :satir"), p);
}

void Ticari_Belge::Alis_Fiyat_Takip(const QString& eskiCariKod) {
  Dataset& s = TableSatis_Alt_Irs;
  Dataset& h = TableSatis_Isl_Irs;
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));
  const qint64 belge = kayitNo();
  const bool kdvli = c_.column(QStringLiteral("Fiyat_Takip"), QStringLiteral("Onc_Kdv_Oran")).has_value();
  const bool adli = c_.column(QStringLiteral("Fiyat_Takip"), QStringLiteral("Urun_Adi")).has_value();

  // The row of the account before its change goes when this document wrote it.
  if (!eskiCariKod.isEmpty())
    c_.exec(QStringLiteral("Delete From Fiyat_Takip Where Kayit_No = (Select Min(Kayit_No) From Fiyat_Takip "
                           "Where Mal_Kodu = :kod And Firma_Kod = :firma) And Islem_no = :belge"),
            {{QStringLiteral("kod"), kod}, {QStringLiteral("firma"), eskiCariKod}, {QStringLiteral("belge"), belge}});

  const double miktar = numberOf(s, QStringLiteral("Miktar"));
  const bool dahil = textOf(s, QStringLiteral("Kdv_Dahil")) == QLatin1String("Dahil");
  const double fiyat =
      miktar != 0 ? numberOf(s, dahil ? QStringLiteral("Kalan_Kendi") : QStringLiteral("Kalan_Kdvsiz_Kendi")) / miktar
                  : 0;
  const QDateTime tarih = valueOf(h, QStringLiteral("Tarih")).toDateTime();
  SqlParams yeni{{QStringLiteral("fiyat"), fiyat},
                 {QStringLiteral("doviz"), textOf(s, QStringLiteral("Fiyat_Kur"))},
                 {QStringLiteral("tarih"), tarih},
                 {QStringLiteral("belge"), belge}};
  if (kdvli)
    yeni << qMakePair(QStringLiteral("oran"), QVariant(numberOf(s, QStringLiteral("KDV_O"))))
         << qMakePair(QStringLiteral("durum"), QVariant(textOf(s, QStringLiteral("Kdv_Dahil"))));
  // The item's name as the line has it, where the register keeps one.
  if (adli) yeni << qMakePair(QStringLiteral("ad"), QVariant(textOf(s, QStringLiteral("Mal_Adi"))));

  qint64 satir = 0;
  QDateTime satirTarihi;
  qint64 satirBelgesi = 0;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select Kayit_No, Tarih, Islem_no From Fiyat_Takip "
                                         "Where Mal_Kodu = :kod And Firma_Kod = :firma Order By Kayit_No LIMIT 1"),
                          {{QStringLiteral("kod"), kod}, {QStringLiteral("firma"), cari}});
    if (q.next()) {
      satir = q.value(0).toLongLong();
      satirTarihi = q.value(1).toDateTime();
      satirBelgesi = q.value(2).toLongLong();
    }
    c_.release(q);
  }
  if (satir <= 0) {
    yeni << qMakePair(QStringLiteral("kod"), QVariant(kod)) << qMakePair(QStringLiteral("firma"), QVariant(cari));
    QString kolonlar = QStringLiteral("Mal_Kodu, Firma_Kod, Fiyat, Doviz, Tarih, Islem_no");
    QString degerler = QStringLiteral(":kod, :firma, :fiyat, :doviz, :tarih, :belge");
    if (kdvli) kolonlar += QStringLiteral(", Kdv_Oran, Kdv_Durum"), degerler += QStringLiteral(", :oran, :durum");
    if (adli) kolonlar += QStringLiteral(", Urun_Adi"), degerler += QStringLiteral(", :ad");
    c_.exec(QStringLiteral("Insert Into Fiyat_Takip (%1) Values (%2)").arg(kolonlar, degerler), yeni);
    return;
  }
  // A later price of the supplier stays; for some kinds only another
  // document's.
  const Islem_Turu_Kurali* kural = islemTuruKurali(belgeTuru(*this));
  const bool kendiSatiri = kural && kural->fiyatTakipKendiSatiri && satirBelgesi == belge;
  if (satirTarihi.isValid() && tarih < satirTarihi && !kendiSatiri) return;
  QString set;
  // Another document's price becomes the previous one.
  if (satirBelgesi != belge) {
    set = QStringLiteral("Onc_Fiyat = Fiyat, Onc_Doviz = Doviz, Onc_Tarih = Tarih, Onc_Islem_No = Islem_no, ");
    if (kdvli) set += QStringLiteral("Onc_Kdv_Oran = Kdv_Oran, Onc_Kdv_Durum = Kdv_Durum, ");
  }
  set += QStringLiteral("Fiyat = :fiyat, Doviz = :doviz, Tarih = :tarih, Islem_no = :belge");
  if (kdvli) set += QStringLiteral(", Kdv_Oran = :oran, Kdv_Durum = :durum");
  if (adli) set += QStringLiteral(", Urun_Adi = :ad");
  yeni << qMakePair(QStringLiteral("satir"), QVariant(satir));
  c_.exec(QStringLiteral("Update Fiyat_Takip Set ") + set + QStringLiteral(" Where Kayit_No = :satir"), yeni);
}

// ---------------------------------------------------------------------------
// Serial prices

void Ticari_Belge::Seri_Nolari_Yenile(qint64 satir, double fiyat, const QString& kur) {
  const SqlParams p{{QStringLiteral("fiyat"), fiyat},
                    {QStringLiteral("kur"), kur},
                    {QStringLiteral("tl"), fiyat * serialRate(c_, kayitNo(), kur)},
                    {QStringLiteral("satir"), satir}};
  c_.exec(QStringLiteral("Update Seri_no Set Islem_Fiyat = :fiyat, Islem_Kur = :kur, TL_Tutar = :tl "
                         "Where Islem_No = :satir"),
          p);
  const Islem_Turu_Kurali* kural = islemTuruKurali(belgeTuru(*this));
  if (!kural) return;
  if (kural->seriKayitSinifi == SerialKindClass::Purchase)
    c_.exec(QStringLiteral("Update Barkod Set Alis_Fiyat = :fiyat, Alis_Kur = :kur, Alis_TL = :tl "
                           "Where Alis_Numara = :satir"),
            p);
  else if (kural->seriKayitSinifi == SerialKindClass::Sale)
    c_.exec(QStringLiteral("Update Barkod Set Satis_Fiyat = :fiyat, Satis_Kur = :kur, Satis_TL = :tl "
                           "Where Satis_Numara = :satir"),
            p);
}

void Ticari_Belge::Seri_Fiyat_Guncelle(qint64 onlyLine) {
  const qint64 belge = kayitNo();
  if (belge <= 0) return;
  SqlParams p{{QStringLiteral("belge"), belge}};
  if (onlyLine > 0) p.push_back({QStringLiteral("satir"), onlyLine});
  // The line's price at the document's rate of its currency; the same
  // correlated subqueries on both engines. A line whose currency has no
  // rate row leaves its serials alone.
  auto kurlu = [](const QString& satir) {
    return QStringLiteral(
               "(Select Max(A.Fiyat * K.Kur) From Satis_Alt A, Islem_Kur K Where A.Kayit_No = %1 "
               "And K.Islem_No = A.Islem_No And K.Kisaltma = A.Fiyat_Kur)")
        .arg(satir);
  };
  auto kurVar = [](const QString& satir) {
    return QStringLiteral(
               "Exists (Select 1 From Satis_Alt A, Islem_Kur K Where A.Kayit_No = %1 And A.Islem_No = "
               ":belge And K.Islem_No = A.Islem_No And K.Kisaltma = A.Fiyat_Kur)")
        .arg(satir);
  };
  c_.exec(QStringLiteral("Update Seri_No Set "
                         "Cari_Kod = (Select I.Cari_Kod From Satis_Islem I Where I.Kayit_No = :belge), "
                         "Islem_Fiyat = (Select A.Fiyat From Satis_Alt A Where A.Kayit_No = Seri_No.Islem_No), "
                         "Islem_Kur = (Select A.Fiyat_Kur From Satis_Alt A Where A.Kayit_No = Seri_No.Islem_No), "
                         "TL_Tutar = ") +
              kurlu(QStringLiteral("Seri_No.Islem_No")) +
              // The document's lines first, their serial rows by index.
              QStringLiteral(" Where Seri_No.Islem_No In (Select A.Kayit_No From Satis_Alt A, Islem_Kur K Where "
                             "A.Islem_No = :belge And K.Islem_No = A.Islem_No And K.Kisaltma = A.Fiyat_Kur)") +
              (onlyLine > 0 ? QStringLiteral(" And Seri_No.Islem_No = :satir") : QString()),
          p);

  const Islem_Turu_Kurali* kural = islemTuruKurali(belgeTuru(*this));
  if (!kural || kural->seriTarafi == SeriTarafi::Yok) return;
  const bool alis = kural->seriTarafi == SeriTarafi::Alis;
  const QString satir = alis ? QStringLiteral("Barkod.Alis_Numara") : QStringLiteral("Barkod.Satis_Numara");
  const QString on = alis ? QStringLiteral("Alis") : QStringLiteral("Satis");
  c_.exec(QStringLiteral("Update Barkod Set %1_Fiyat = (Select A.Fiyat From Satis_Alt A Where A.Kayit_No = %2), "
                         "%1_Kur = (Select A.Fiyat_Kur From Satis_Alt A Where A.Kayit_No = %2), %1_TL = ")
                  .arg(on, satir) +
              kurlu(satir) + QStringLiteral(" Where ") + kurVar(satir) +
              (onlyLine > 0 ? QStringLiteral(" And %1 = :satir").arg(satir) : QString()),
          p);
}

// Warehouse transfers: the mirrored stock rows of the lines, their serials,
// the warehouse totals and the header sums, always on the rows as the
// database holds them and inside the caller's transaction.
#include "data/Depo_Transfer.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QVector>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Log_Yaz.h"
#include "data/StockLocks.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

// The direction handed to Stok_Toplam_Hesapla with each warehouse total: kGiris goes with the
// target warehouse, kCikis with the source.
const QString kGiris = QStringLiteral("Gelen");
const QString kCikis = QStringLiteral("Çıkan");

// The header's warehouses and date.
struct Baslik {
  QString kaynak, hedef;
  QDateTime tarih;
};

// A slip without a header row gives a Baslik with empty warehouses and no date instead of an
// error. recompute() skips such empty warehouses.
Baslik readHeader(Connection& c, qint64 fisNo) {
  Dataset d(&c, QStringLiteral("Select Kaynak_Depo, Hedef_Depo, Tarih From Transfer_Depo Where Kayit_no=:Kayit_no"));
  d.setParam(QStringLiteral("Kayit_no"), fisNo);
  d.open();
  Baslik b;
  if (d.isEmpty()) return b;
  b.kaynak = textOf(d, QStringLiteral("Kaynak_Depo"));
  b.hedef = textOf(d, QStringLiteral("Hedef_Depo"));
  b.tarih = d.field(QStringLiteral("Tarih")).asDateTime();
  return b;
}

// The record numbers of the slip's lines, in the order they were written.
QVector<qint64> lineNumbers(Connection& c, qint64 fisNo) {
  // The numbers are collected and the query released before anything is returned, so callers can
  // rewrite or delete the lines while looping over the list.
  QVector<qint64> out;
  QSqlQuery& q =
      c.run(QStringLiteral("Select Kayit_no From Transfer_Depo_Alt Where Sira_no=:Sira_no Order By Kayit_no"),
            {{QStringLiteral("Sira_no"), fisNo}});
  while (q.next()) out << q.value(0).toLongLong();
  c.release(q);
  return out;
}

// The Satis_Alt row mirroring the line on one side (1 entering, 2 leaving),
// 0 when there is none.
qint64 mirroredRow(Connection& c, qint64 satir, int sira) {
  return c
      .scalar(QStringLiteral("Select Kayit_No From Satis_Alt Where Islem_No=:Islem_No and Sira_Numarasi=:Sira_Numarasi "
                             "and Islem_Turu=:Islem_Turu Order By Kayit_No LIMIT 1"),
              {{QStringLiteral("Islem_No"), -satir},
               {QStringLiteral("Sira_Numarasi"), sira},
               {QStringLiteral("Islem_Turu"), Islem_Depo_Fisi}})
      .toLongLong();
}

// Points the shared line dataset at the mirrored row of one side.
Dataset& openMirror(qint64 satir, int sira) {
  // Both sides go through this one shared dataset, so a second call moves the reference the first
  // one returned. Callers hold a MirrorGuard, because the dataset's resting query is replaced
  // here.
  Dataset& alt = DataModule1->TableStok_Islem_Alt;
  alt.close();
  alt.setSql(
      QStringLiteral("Select * From Satis_Alt Where Islem_No=:Islem_No and Sira_Numarasi=:Sira_Numarasi "
                     "and Islem_Turu=:Islem_Turu"));
  alt.setParam(QStringLiteral("Islem_No"), -satir);
  alt.setParam(QStringLiteral("Sira_Numarasi"), sira);
  alt.setParam(QStringLiteral("Islem_Turu"), Islem_Depo_Fisi);
  alt.open();
  return alt;
}

// The shared line dataset back on its resting query, for the next window.
void restoreMirror() {
  Dataset& alt = DataModule1->TableStok_Islem_Alt;
  // A row left half filled by an error is dropped before the dataset closes.
  if (alt.editing()) alt.cancel();
  alt.close();
  alt.setSql(QStringLiteral("Select * From Satis_Alt LIMIT 1"));
  alt.open();
}

// Puts the shared line dataset back when the mirrored rows are written or
// the writing fails. Ended by done() the restore's own errors are thrown;
// left by an error, the error is the one to report: a transaction the
// failure left refusing every statement gets the dataset back once it has
// ended, and what restoring throws is dropped.
class MirrorGuard {
 public:
  explicit MirrorGuard(Connection& c) : c_(c) {}
  ~MirrorGuard() {
    if (done_) return;
    try {
      if (c_.transactionAborted()) {
        const auto restore = [] {
          if (!DataModule1) return;
          try {
            restoreMirror();
          } catch (...) {
          }
        };
        // Passed twice so that it runs whether the transaction commits or rolls back. The lambda
        // captures nothing because the guard is gone by then, and it checks DataModule1 because
        // the modules may be gone too.
        c_.whenTransactionEnds(restore, restore);
      } else {
        restoreMirror();
      }
    } catch (...) {
    }
  }
  MirrorGuard(const MirrorGuard&) = delete;
  MirrorGuard& operator=(const MirrorGuard&) = delete;
  void done() {
    // Set first, so that a restore that throws here isn't tried a second time by the destructor.
    done_ = true;
    restoreMirror();
  }

 private:
  Connection& c_;
  bool done_ = false;
};

// The items of the slip's lines.
QStringList slipItems(Connection& c, qint64 fisNo) {
  return itemsRead(c, QStringLiteral("Select Distinct Stok_Kodu From Transfer_Depo_Alt Where Sira_no=:Sira_no"),
                   {{QStringLiteral("Sira_no"), fisNo}});
}

// One warehouse total to recompute.
struct Toplam {
  // A total is identified by item, warehouse and direction together; the comparison lets
  // recompute() do each one once.
  QString kod, depo, yon;
  bool operator==(const Toplam& o) const { return kod == o.kod && depo == o.depo && yon == o.yon; }
};

// Callers may list a total twice or with empty parts. Removing a line that was mirrored in the
// header's warehouses gives four entries, two from its rows and two from the header, but only two
// recalculations.
void recompute(const QVector<Toplam>& toplamlar) {
  QVector<Toplam> done;
  for (const Toplam& t : toplamlar) {
    if (t.kod.isEmpty() || t.depo.isEmpty() || done.contains(t)) continue;
    done << t;
    DataModule1->Stok_Toplam_Hesapla(t.kod, t.depo, t.yon);
  }
}

UserError noRate() {
  return UserError(QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...!"),
                   QStringLiteral("Kur Giriş Hatası"));
}

}  // namespace

Depo_Transfer::Depo_Transfer(Connection& connection, qint64 fisNo) : c_(connection), fisNo_(fisNo) {}

// Only "Dahil" means the price contains the VAT; other texts, an empty one included, add it on
// top. At 18 %, two pieces at 118 "Dahil" hold 118 - 11800 / 118 = 18 VAT each: kdv 36, net 200,
// brut 236. Two at 100 without it also give 36, 200 and 236. Nothing is rounded.
TransferTutar Depo_Transfer::Tutar_Hesapla(double fiyat, double miktar, double kdvOran, const QString& kdvDurum) {
  TransferTutar t;
  if (kdvDurum == QLatin1String("Dahil")) {
    const double birimKdv = fiyat - fiyat * 100 / (kdvOran + 100);
    t.kdv = birimKdv * miktar;
    t.net = fiyat * miktar - t.kdv;
  } else {
    t.kdv = fiyat * miktar * kdvOran / 100;
    t.net = fiyat * miktar;
  }
  t.brut = t.net + t.kdv;
  return t;
}

// Converts tutar from kaynak into hedef; note that the target comes first. The slip's own rates
// are used when it has a row for both currencies, otherwise DataModule2's conversion. A rate that
// can't be found throws, so callers never go on with a wrong amount.
double Depo_Transfer::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  // One missing currency gives 0 and no error, so a line without a currency adds nothing to the
  // header sums. Two empty codes count as equal and were answered above.
  if (hedef.isEmpty() || kaynak.isEmpty()) return 0;
  Transaction t(c_);
  const SqlParams fis{{QStringLiteral("Islem_No"), fisNo_}};
  const bool kurlarVar =
      c_.scalar(QStringLiteral("Select Count(*) From Transfer_Kur Where Islem_No=:Islem_No"), fis).toLongLong() > 0;
  double sonuc = 0;
  bool bulundu = false;
  if (kurlarVar) {
    auto kur = [&](const QString& kod) {
      return c_.scalar(QStringLiteral("Select Kur From Transfer_Kur Where Islem_No=:Islem_No and Kisaltma=:Kisaltma "
                                      "Order By Kayit_No LIMIT 1"),
                       {{QStringLiteral("Islem_No"), fisNo_}, {QStringLiteral("Kisaltma"), kod}});
    };
    const QVariant a = kur(hedef), b = kur(kaynak);
    // A rate row of 0 (or left empty) is a rate the user has not given yet.
    if ((a.isValid() && a.toDouble() == 0) || (b.isValid() && b.toDouble() == 0)) throw noRate();
    if (a.isValid() && b.isValid()) {
      // The source's rate is the multiplier: 100 in a currency at 32, converted into one at 40, is
      // 100 * 32 / 40 = 80.
      sonuc = tutar * b.toDouble() / a.toDouble();
      bulundu = true;
    }
  }
  if (!bulundu) {
    // A currency the slip has no row for: the company's rates, of the
    // slip's day when the slip has rates of its own, else of today.
    const QDate gun = kurlarVar ? readHeader(c_, fisNo_).tarih.date() : QDate();
    const RateConversion r = DataModule2->Doviz_Cevir(hedef, kaynak, tutar, gun);
    if (!r.ok()) throw noRate();
    sonuc = r.amount;
  }
  t.commit();
  return sonuc;
}

// Gives the slip its own copy of the company's rates, which Kur_Cevir then prefers. A slip that
// already has rate rows is left as it is, so rates changed on it survive a second call and later
// changes in Para don't reach it.
void Depo_Transfer::Kurlari_Hazirla() {
  Transaction t(c_);
  const SqlParams fis{{QStringLiteral("Islem_No"), fisNo_}};
  if (c_.scalar(QStringLiteral("Select Count(*) From Transfer_Kur Where Islem_No=:Islem_No"), fis).toLongLong() > 0) {
    t.commit();
    return;
  }
  struct Para {
    // Kept as QVariant so that an empty rate is copied as empty; Kur_Cevir treats it as not given
    // yet.
    QVariant kisaltma, doviz, kur;
  };
  QVector<Para> paralar;
  QSqlQuery& q = c_.run(QStringLiteral("Select Kisaltma, Parabirimi, Kur From Para Order By Kisaltma"), {});
  while (q.next()) paralar << Para{q.value(0), q.value(1), q.value(2)};
  c_.release(q);
  for (const Para& p : paralar)
    c_.exec(QStringLiteral("Insert Into Transfer_Kur (Islem_No, Kisaltma, Doviz, Kur) "
                           "Values (:Islem_No, :Kisaltma, :Doviz, :Kur)"),
            {{QStringLiteral("Islem_No"), fisNo_},
             {QStringLiteral("Kisaltma"), p.kisaltma},
             {QStringLiteral("Doviz"), p.doviz},
             {QStringLiteral("Kur"), p.kur}});
  t.commit();
}

// Mirrors one line as two Satis_Alt rows, side 1 entering the target and side 2 leaving the
// source, then rewrites their serials and logs the change. Existing rows are updated in place, so
// calling it again adds no second pair. The former values in once go only into the log. The totals
// aren't touched: Stok_Toplamlarini_Guncelle has to follow.
void Depo_Transfer::Stok_Satirlarini_Yaz(qint64 satir, const TransferOnceki& once) {
  Transaction t(c_);
  const Baslik baslik = readHeader(c_, fisNo_);
  Dataset l(&c_, QStringLiteral("Select * From Transfer_Depo_Alt Where Kayit_no=:Kayit_no"));
  l.setParam(QStringLiteral("Kayit_no"), satir);
  l.open();
  // A line that no longer exists is no error; there is simply nothing to mirror.
  if (l.isEmpty()) {
    t.commit();
    return;
  }
  // This choice governs price, currency, VAT, net and gross alike, so that purchase and sale
  // figures are never mixed in one row.
  const bool alis = setting(QStringLiteral("Depo_Fiyat")) == QStringLiteral("Alış Fiyatı");
  const QString kod = textOf(l, QStringLiteral("Stok_Kodu"));
  const double miktar = numberOf(l, QStringLiteral("Miktar"));
  const double fiyat = numberOf(l, alis ? QStringLiteral("Alis_Fiyat") : QStringLiteral("Fiyat"));
  const QString kur = textOf(l, alis ? QStringLiteral("Alis_Fiyat_Kur") : QStringLiteral("Doviz"));
  const double kdv = numberOf(l, alis ? QStringLiteral("Alis_Kdv_Miktari") : QStringLiteral("Kdv_Miktari"));
  const double net = numberOf(l, alis ? QStringLiteral("Alis_Genel_Tutar") : QStringLiteral("Genel_Tutar"));
  const double brut = numberOf(l, alis ? QStringLiteral("Alis_Genel_Kdv_Tutar") : QStringLiteral("Genel_Kdv_Tutar"));
  // Converted before anything is written: a missing rate refuses the whole.
  const double kdvYerel = Kur_Cevir(Yerel_Para_Kodu, kur, kdv);
  const double netYerel = Kur_Cevir(Yerel_Para_Kodu, kur, net);
  const double brutYerel = Kur_Cevir(Yerel_Para_Kodu, kur, brut);

  // Indexed directly by side, 1 or 2; element 0 stays unused.
  qint64 satirlar[3] = {0, 0, 0};
  {
    MirrorGuard guard(c_);
    for (int sira : {1, 2}) {
      Dataset& alt = openMirror(satir, sira);
      const bool yeni = alt.isEmpty();
      EditScope row(alt, yeni ? EditScope::Append : EditScope::Edit);
      if (yeni) {
        // The key openMirror searches by. It's set only on a new row, since a row that was found
        // already carries it.
        alt.field(QStringLiteral("Islem_No")).setValue(-satir);
        alt.field(QStringLiteral("Sira_Numarasi")).setValue(sira);
      }
      // For a transfer from A to B, row 1 stands in B as an entry and row 2 in A as an exit. Both
      // have the same positive quantity; the direction lies in Genel_Islem alone.
      setIfPresent(alt, QStringLiteral("Depo"), sira == 1 ? baslik.hedef : baslik.kaynak);
      setIfPresent(alt, QStringLiteral("Genel_Islem"), sira == 1 ? Metin_Giris : Metin_Cikis);
      setIfPresent(alt, QStringLiteral("Mal_Kodu"), kod);
      setIfPresent(alt, QStringLiteral("Mal_Adi"), valueOf(l, QStringLiteral("Stok_Adi")));
      setIfPresent(alt, QStringLiteral("Barkod"), valueOf(l, QStringLiteral("Barkod")));
      setIfPresent(alt, QStringLiteral("Grup"), valueOf(l, QStringLiteral("Mal_Grup")));
      setIfPresent(alt, QStringLiteral("Miktar"), miktar);
      setIfPresent(alt, QStringLiteral("Miktar_Birim"), valueOf(l, QStringLiteral("Birim")));
      setIfPresent(alt, QStringLiteral("Fiyat"), fiyat);
      setIfPresent(alt, QStringLiteral("Fiyat_Kur"), kur);
      // Kdv, TLTutar and Kalan hold local currency, while Fiyat, G_Tutar and the two _Kendi
      // columns stay in the line's own currency.
      setIfPresent(alt, QStringLiteral("Kdv"), kdvYerel);
      setIfPresent(alt, QStringLiteral("TLTutar"), netYerel);
      setIfPresent(alt, QStringLiteral("Kalan_Kendi"), brut);
      setIfPresent(alt, QStringLiteral("Kalan_Kdvsiz_Kendi"), net);
      // Plain price times quantity: with a price that includes VAT the VAT is in it, otherwise
      // not.
      setIfPresent(alt, QStringLiteral("G_Tutar"), fiyat * miktar);
      setIfPresent(alt, QStringLiteral("Kalan"), brutYerel);
      setIfPresent(alt, QStringLiteral("Aciklama"), valueOf(l, QStringLiteral("Aciklama")));
      setIfPresent(alt, QStringLiteral("Tarih"), baslik.tarih);
      setIfPresent(alt, QStringLiteral("KDV_O"), valueOf(l, QStringLiteral("Kdv_Oran")));
      setIfPresent(alt, QStringLiteral("Kdv_Dahil"), valueOf(l, QStringLiteral("Kdv_Durum")));
      setIfPresent(alt, QStringLiteral("Islem_Turu"), Islem_Depo_Fisi);
      setIfPresent(alt, QStringLiteral("Stok"), QStringLiteral("EVET"));
      row.post();
      // Read after the post, when an appended row has its record number; the serials below are
      // tied to it.
      satirlar[sira] = alt.field(QStringLiteral("Kayit_No")).asInteger();
    }
    guard.done();
  }

  // The serials: the leaving row's "-" before the entering row's "+", so
  // that a serial's newest movement is its entry into the target.
  for (int sira : {1, 2})
    c_.exec(QStringLiteral("Delete From Seri_no_Yeni Where Islem_no=:Islem_no"),
            {{QStringLiteral("Islem_no"), satirlar[sira]}});
  // Each serial of the line is written twice: S1 and S2 become S1-, S2-, S1+, S2+. The old entries
  // of both rows were deleted first, so a repeated call doesn't double them. The Cast gives the
  // parameter in the select list a definite type.
  for (int sira : {2, 1})
    c_.exec(QStringLiteral("Insert Into Seri_no_Yeni (Islem_no, Seri_no_Yeni, Urun_Kodu, Islem_Tipi) "
                           "Select Cast(:Islem_no As Integer), Seri_No_Yeni, :Urun_Kodu, :Islem_Tipi "
                           "From Depo_Seri_No Where Islem_no=:Satir Order By Kayit_no"),
            {{QStringLiteral("Islem_no"), satirlar[sira]},
             {QStringLiteral("Urun_Kodu"), kod},
             {QStringLiteral("Islem_Tipi"), sira == 1 ? QStringLiteral("+") : QStringLiteral("-")},
             {QStringLiteral("Satir"), satir}});

  Log_Yaz(QStringLiteral("Depo Transfer"), kod,
          kod + QStringLiteral(" Ö.KD=") + once.kaynak + QStringLiteral(" Ö.HD=") + once.hedef +
              QStringLiteral(" Ş.KD=") + baslik.kaynak + QStringLiteral(" Ş.HD=") + baslik.hedef,
          once.miktar, QString::number(miktar), 0);
  t.commit();
}

// Recomputes the totals the line affects, from the state after the change, so it must run after
// Stok_Satirlarini_Yaz. If the source went from A to C with target B, the item is recomputed
// leaving C, entering B and leaving A.
void Depo_Transfer::Stok_Toplamlarini_Guncelle(qint64 satir, const TransferOnceki& once) {
  Transaction t(c_);
  const Baslik baslik = readHeader(c_, fisNo_);
  const QString kod = c_.scalar(QStringLiteral("Select Stok_Kodu From Transfer_Depo_Alt Where Kayit_no=:Kayit_no"),
                                {{QStringLiteral("Kayit_no"), satir}})
                          .toString();
  QVector<Toplam> toplamlar{{kod, baslik.kaynak, kCikis}, {kod, baslik.hedef, kGiris}};
  // A changed item has left the mirrored rows, so the former item's totals in the header's
  // warehouses are recomputed too.
  if (!once.kod.isEmpty() && once.kod != kod)
    toplamlar << Toplam{once.kod, baslik.kaynak, kCikis} << Toplam{once.kod, baslik.hedef, kGiris};
  // An empty former warehouse means that no earlier state was given, not that it changed.
  if (!once.kaynak.isEmpty() && once.kaynak != baslik.kaynak) toplamlar << Toplam{kod, once.kaynak, kCikis};
  if (!once.hedef.isEmpty() && once.hedef != baslik.hedef) toplamlar << Toplam{kod, once.hedef, kGiris};
  recompute(toplamlar);
  t.commit();
}

// Mirrors the lines that have no stock rows yet, then writes the header's sums in local currency.
// Lines already mirrored aren't rewritten here, so an edited line must first go through
// Stok_Satirlarini_Yaz.
void Depo_Transfer::Toplamlari_Hesapla() {
  Transaction t(c_);
  QVector<qint64> yansimasiz;
  // The entering row alone decides whether a line counts as mirrored.
  for (qint64 satir : lineNumbers(c_, fisNo_))
    if (!mirroredRow(c_, satir, 1)) yansimasiz << satir;
  // Lines to mirror change the stock of their items: all of them are
  // locked before the first is written.
  if (!yansimasiz.isEmpty()) Kalemleri_Kilitle();
  for (qint64 satir : yansimasiz) {
    // Empty former values: a line mirrored for the first time has no earlier warehouses to
    // recompute.
    Stok_Satirlarini_Yaz(satir, {});
    Stok_Toplamlarini_Guncelle(satir, {});
  }

  struct Satir {
    QString doviz, alisKur;
    double kdv, net, alisKdv, alisNet;
  };
  QVector<Satir> satirlar;
  QSqlQuery& q =
      c_.run(QStringLiteral("Select Doviz, Kdv_Miktari, Genel_Tutar, Alis_Fiyat_Kur, Alis_Kdv_Miktari, "
                            "Alis_Genel_Tutar From Transfer_Depo_Alt Where Sira_no=:Sira_no Order By Kayit_no"),
             {{QStringLiteral("Sira_no"), fisNo_}});
  // Satir's fields are in another order than the selected columns: both currencies come first,
  // hence column 3 in second place.
  while (q.next())
    satirlar << Satir{q.value(0).toString(), q.value(3).toString(), q.value(1).toDouble(),
                      q.value(2).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
  // The lines are read completely before the summing, because Kur_Cevir runs statements of its own
  // on this connection.
  c_.release(q);

  double kdv = 0, net = 0, alisKdv = 0, alisNet = 0;
  auto yerel = [&](const QString& kur, double tutar) {
    return kur == Yerel_Para_Kodu ? tutar : Kur_Cevir(Yerel_Para_Kodu, kur, tutar);
  };
  // Lines may differ in currency, so each amount is converted before it's added: 100 local plus 10
  // at a rate of 32, with the local rate at 1, gives 420.
  for (const Satir& s : satirlar) {
    kdv += yerel(s.doviz, s.kdv);
    net += yerel(s.doviz, s.net);
    alisKdv += yerel(s.alisKur, s.alisKdv);
    alisNet += yerel(s.alisKur, s.alisNet);
  }
  c_.exec(QStringLiteral("Update Transfer_Depo Set Toplam_Matrah=:Toplam_Matrah, Toplam_Kdv=:Toplam_Kdv, "
                         "Alis_Matrah=:Alis_Matrah, Alis_Kdv=:Alis_Kdv, Alis_Toplam=:Alis_Toplam "
                         "Where Kayit_no=:Kayit_no"),
          {{QStringLiteral("Toplam_Matrah"), net},
           {QStringLiteral("Toplam_Kdv"), kdv},
           {QStringLiteral("Alis_Matrah"), alisNet},
           {QStringLiteral("Alis_Kdv"), alisKdv},
           {QStringLiteral("Alis_Toplam"), alisNet + alisKdv},
           {QStringLiteral("Kayit_no"), fisNo_}});
  t.commit();
}

// Carries a changed header over to the stock rows of all lines. The new header must already be
// saved, as it's read back from the database, while once holds the former one. If warehouses and
// date are unchanged, nothing is written.
void Depo_Transfer::Yeniden_Yansit(const TransferOnceki& once) {
  Transaction t(c_);
  const Baslik baslik = readHeader(c_, fisNo_);
  const bool kaynakDegisti = !once.kaynak.isEmpty() && once.kaynak != baslik.kaynak;
  const bool hedefDegisti = !once.hedef.isEmpty() && once.hedef != baslik.hedef;
  // Only the day is compared; a different time on the same day doesn't count as a change.
  const bool tarihDegisti = once.tarih.isValid() && once.tarih != baslik.tarih.date();
  if (kaynakDegisti || hedefDegisti || tarihDegisti) {
    Kalemleri_Kilitle();
    // Only the header's values are passed on. An item or quantity in once belongs to a single line
    // and would be wrong for the others.
    TransferOnceki depolar;
    depolar.kaynak = once.kaynak;
    depolar.hedef = once.hedef;
    depolar.tarih = once.tarih;
    for (qint64 satir : lineNumbers(c_, fisNo_)) {
      Stok_Satirlarini_Yaz(satir, depolar);
      Stok_Toplamlarini_Guncelle(satir, depolar);
    }
  }
  t.commit();
}

// Has to run before the first stock row is written. The items come from the lines as stored at
// this moment, so Fis_Sil calls it before deleting them.
void Depo_Transfer::Kalemleri_Kilitle() { lockStockItems(c_, slipItems(c_, fisNo_)); }

// True means the movement must be refused, and the user has then been told. The check applies only
// when both settings demand it; otherwise it answers false without reading any stock.
bool Depo_Transfer::Eksi_Stok_Kontrol(const QString& kaynak, const QString& kod, const QString& birim, double miktar,
                                      double eskiMiktar) {
  if (setting(QStringLiteral("Sifir_Alti")) != QStringLiteral("İzin Verme") ||
      setting(QStringLiteral("Depo_Kontrolu")) != QStringLiteral("True"))
    return false;
  Transaction t(c_);
  const QVariant kartBirim =
      c_.scalar(QStringLiteral("Select Birim From Stok Where Mal_Kodu=:Mal_Kodu"), {{QStringLiteral("Mal_Kodu"), kod}});
  // Only the increase has to be in stock. Raising a line from 10 to 12 needs 2 more: with 2 left
  // the result is 0 and allowed, with 1 left it is -1 and refused.
  double fark = miktar - eskiMiktar;
  // The stock is compared in the unit of the item's card; without a card or a unit on it the
  // difference is used as entered.
  if (kartBirim.isValid() && !kartBirim.toString().isEmpty())
    fark = DataModule1->Birim_Cevir(kod, kartBirim.toString(), fark, birim);
  const QVariant kalan =
      c_.scalar(QStringLiteral("Select Kalan From Depo_Stoklari Where Depo_Kodu=:Depo_Kodu and Urun_Kodu=:Urun_Kodu "
                               "Order By Kayit_no LIMIT 1"),
                {{QStringLiteral("Depo_Kodu"), kaynak}, {QStringLiteral("Urun_Kodu"), kod}});
  t.commit();
  // A warehouse with no stock row for the item is refused, whatever the quantity.
  if (kalan.isValid() && kalan.toDouble() - fark >= 0) return false;
  notice(QStringLiteral("Depodaki Stok Miktarı Sıfırın Altına Düştüğü İçin İşlem Yapamazsınız...!"),
         QStringLiteral("Depodaki Eksi Stok"), 1);
  return true;
}

// Removes one line with its mirrored rows and serials. It opens no transaction and takes no locks:
// Satir_Sil and Fis_Sil do both before calling it. Header and item are read first, since the line
// is gone by the time the totals are recomputed.
void Depo_Transfer::satirKaldir(qint64 satir) {
  const Baslik baslik = readHeader(c_, fisNo_);
  const QString kod = c_.scalar(QStringLiteral("Select Stok_Kodu From Transfer_Depo_Alt Where Kayit_no=:Kayit_no"),
                                {{QStringLiteral("Kayit_no"), satir}})
                          .toString();
  // The totals of the warehouses the rows stood in, and of the header's.
  QVector<Toplam> toplamlar;
  {
    MirrorGuard guard(c_);
    for (int sira : {2, 1}) {
      Dataset& alt = openMirror(satir, sira);
      // Runs until the side is empty, so duplicate rows go as well. Item and warehouse are noted
      // from each row before it's deleted, as they may differ from what the line and header say
      // now.
      while (!alt.isEmpty()) {
        const qint64 kayitNo = alt.field(QStringLiteral("Kayit_No")).asInteger();
        toplamlar << Toplam{textOf(alt, QStringLiteral("Mal_Kodu")), textOf(alt, QStringLiteral("Depo")),
                            sira == 1 ? kGiris : kCikis};
        c_.exec(QStringLiteral("Delete From Seri_no_Yeni Where Islem_no=:Islem_no"),
                {{QStringLiteral("Islem_no"), kayitNo}});
        alt.deleteRecord();
      }
    }
    guard.done();
  }
  // These are the line's own serials, keyed by the line number; those deleted above are keyed by
  // the mirrored row's number.
  c_.exec(QStringLiteral("Delete From Depo_Seri_No Where Islem_no=:Islem_no"), {{QStringLiteral("Islem_no"), satir}});
  c_.exec(QStringLiteral("Delete From Transfer_Depo_Alt Where Kayit_no=:Kayit_no"),
          {{QStringLiteral("Kayit_no"), satir}});
  // Covers a line that had no mirrored rows; otherwise these are mostly repeats, which recompute()
  // drops. It runs after the deletions so that the removed rows no longer count.
  toplamlar << Toplam{kod, baslik.kaynak, kCikis} << Toplam{kod, baslik.hedef, kGiris};
  recompute(toplamlar);
}

void Depo_Transfer::Satir_Sil(qint64 satir) {
  Transaction t(c_);
  lockStockItems(c_, {c_.scalar(QStringLiteral("Select Stok_Kodu From Transfer_Depo_Alt Where Kayit_no=:Kayit_no"),
                                {{QStringLiteral("Kayit_no"), satir}})
                          .toString()});
  satirKaldir(satir);
  // The header's sums still include the removed line until this runs.
  Toplamlari_Hesapla();
  t.commit();
}

void Depo_Transfer::Fis_Sil() {
  Transaction t(c_);
  Kalemleri_Kilitle();
  // The lines go before the header, because satirKaldir reads the warehouses from it. The sums
  // aren't recalculated, as the header itself is deleted next.
  for (qint64 satir : lineNumbers(c_, fisNo_)) satirKaldir(satir);
  c_.exec(QStringLiteral("Delete From Transfer_Kur Where Islem_No=:Islem_No"), {{QStringLiteral("Islem_No"), fisNo_}});
  c_.exec(QStringLiteral("Delete From Transfer_Depo Where Kayit_no=:Kayit_no"), {{QStringLiteral("Kayit_no"), fisNo_}});
  t.commit();
}

// Rebuilds stock rows, serials, totals and header sums of every transfer slip in one transaction.
// A missing rate on a single slip throws before the commit, so it stops the whole run.
void Depo_Transfer::Kontrol_Et(Connection& connection) {
  Transaction t(connection);
  QVector<qint64> fisler;
  QSqlQuery& q = connection.run(QStringLiteral("Select Kayit_no From Transfer_Depo Order By Kayit_no"), {});
  while (q.next()) fisler << q.value(0).toLongLong();
  connection.release(q);
  QStringList kalemler;
  for (qint64 fisNo : fisler) kalemler << slipItems(connection, fisNo);
  // The items of all slips are locked in one call before the first write, rather than slip by slip
  // between writes.
  lockStockItems(connection, kalemler);
  for (qint64 fisNo : fisler) {
    Depo_Transfer fis(connection, fisNo);
    for (qint64 satir : lineNumbers(connection, fisNo)) {
      fis.Stok_Satirlarini_Yaz(satir, {});
      fis.Stok_Toplamlarini_Guncelle(satir, {});
    }
    // Every line has been mirrored by now, so this call is left with the header's sums.
    fis.Toplamlari_Hesapla();
  }
  t.commit();
}

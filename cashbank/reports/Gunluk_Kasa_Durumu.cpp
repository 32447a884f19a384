/*
 * Adds up the sales, till, bank transfer and cheque movements of a company per period and writes
 * the result into a work table for reporting. Each query builder returns a statement with its
 * bound values, and they all put day, month, year and currency in the first four columns and the
 * amount in the fifth. The filling function runs them one after another and adds every result to
 * rows held in memory under those four values, so several sources meet in one row. Only when
 * reading is done does it empty and refill the work table, in one transaction. The last function
 * decides from the same criteria which columns are shown.
 */
#include "cashbank/reports/Gunluk_Kasa_Durumu.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "data/Balmo_Language.h"
#include "data/Fields.h"

const QString Haric_Hesap = QStringLiteral("A04.022");

namespace {

// The amount columns the passes fill, in the work table's names.
enum Sutun {
  Acik_Hesap,
  Nakit,
  Kredi_Karti,
  Cekilen_Tutar,
  TekCekim_Tutar,
  TekCekimCekilen_Tutar,
  Mail_Order,
  Bankaya_Yatan,
  Satis_Cekler,
  Satis_Senetler,
  Cek,
  Senet,
  Verilen_Cekler,
  Verilen_Senetler,
  Cirolanan_Cekler,
  Cirolanan_Senetler,
  Gelen_Havale,
  Giden_Havale,
  Tahsilat,
  Tediye,
  Genel_Gider,
  Personel_Maas,
  // Not a column but their number; it must stay last, as it sizes the name table and the amounts
  // of a row.
  kSutunSayisi
};
// Matched with Sutun by position, so both lists must change together. A name too many does not
// compile, but a missing one leaves a null pointer at the end.
const char* const kSutunAdi[kSutunSayisi] = {
    "Acik_Hesap",     "Nakit",          "Kredi_Karti",       "Cekilen_Tutar",      "TekCekim_Tutar",
    "TekCekimCekilen_Tutar", "Mail_Order", "Bankaya_Yatan",  "Satis_Cekler",       "Satis_Senetler",
    "Cek",            "Senet",          "Verilen_Cekler",    "Verilen_Senetler",   "Cirolanan_Cekler",
    "Cirolanan_Senetler", "Gelen_Havale", "Giden_Havale",    "Tahsilat",           "Tediye",
    "Genel_Gider",    "Personel_Maas"};

// One work row as the passes leave it. An amount no pass touched stays
// empty (NULL); a touched one starts from 0.
struct Satir {
  int gun = 0, ay = 0, yil = 0;
  QString doviz;
  QString islemTuru;
  // Empty and 0 are different results here: the first is written as NULL, the second as a number.
  std::optional<double> tutar[kSutunSayisi];

  // Adds rather than sets, because several source rows may fall into one column: 100 and then 50
  // leave 150. A NULL sum converts to 0, so the column then counts as touched.
  void ekle(Sutun s, const QVariant& deger) { tutar[s] = tutar[s].value_or(0) + deger.toDouble(); }
  double sayi(Sutun s) const { return tutar[s].value_or(0); }
  // Sums what sales were paid with. Cheques and notes enter through Satis_Cekler and
  // Satis_Senetler only; the Cek and Senet columns come from the cheque and note movements and are
  // left out.
  double satisToplam() const {
    return sayi(Acik_Hesap) + sayi(Nakit) + sayi(Satis_Cekler) + sayi(Satis_Senetler) + sayi(Kredi_Karti) +
           sayi(Mail_Order) + sayi(TekCekim_Tutar);
  }
  // What was charged by card and mail order less what reached the bank. With 1000, 200 and 300
  // charged and 1440 paid in, 60 remains. Bankaya_Yatan is filled from just these kinds of
  // payment, so both sides cover the same ones.
  double komisyon() const { return sayi(Kredi_Karti) + sayi(Mail_Order) + sayi(TekCekim_Tutar) - sayi(Bankaya_Yatan); }
  // Cash movements only: 500 cash and 200 collected, less 100 paid out, 50 expenses and 150
  // salaries, leave 400. Transfers, cards and cheques do not enter.
  double kasaToplam() const {
    return sayi(Nakit) + sayi(Tahsilat) - sayi(Tediye) - sayi(Genel_Gider) - sayi(Personel_Maas);
  }
};

// The rows of a run in the order they were added, found by (Gun, Ay, Yil, Doviz).
class Durum {
 public:
  // The row of the source row's Gun, Ay, Yil and Doviz (its first four
  // columns), or a new one with them; `eklendi` tells which.
  Satir& bul(const QSqlQuery& q, bool& eklendi) {
    // Relies on the column order that donem() writes. In a monthly run the day is 0 for all rows,
    // so a month has one key per year and currency.
    const auto key = std::make_tuple(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString());
    auto it = index_.find(key);
    eklendi = it == index_.end();
    // The reference points into the vector and holds only until the next call, whose push_back may
    // move the rows. Callers use it at once and do not keep it.
    if (!eklendi) return satirlar[it->second];
    Satir s;
    std::tie(s.gun, s.ay, s.yil, s.doviz) = key;
    // The size before the append is the position the new row will get, so this must come before
    // push_back.
    index_.emplace(key, satirlar.size());
    satirlar.push_back(s);
    return satirlar.last();
  }
  QVector<Satir> satirlar;

 private:
  // Holds positions rather than pointers, since the vector may move its rows as it grows.
  std::map<std::tuple<int, int, int, QString>, int> index_;
};

// A statement built line by line with its bound values.
class Yazici {
 public:
  Yazici& operator<<(const QString& line) {
    lines_ << line;
    return *this;
  }
  // The helpers below bind right after writing the line that names the placeholder, so the values
  // stand in the order in which the text uses them.
  Yazici& bind(const QString& name, const QVariant& value) {
    params_.append({name, value});
    return *this;
  }
  // Joining with line breaks separates the pieces, so none of them needs a blank at its end.
  Kasa_Sorgu sorgu() const { return {lines_.join(QLatin1Char('\n')), params_}; }

 private:
  QStringList lines_;
  SqlParams params_;
};

// The argument of these three is the name of a date column and goes into the SQL text as it is.
// Values never take this way; they are bound.
QString yil(const QString& tarih) { return L("CAST(date_part('year', %1) AS Integer)").arg(tarih); }
QString ay(const QString& tarih) { return L("CAST(date_part('month', %1) AS Integer)").arg(tarih); }
QString gun(const QString& tarih) { return L("CAST(date_part('day', %1) AS Integer)").arg(tarih); }

// The first line: the period and the currency.
void donem(Yazici& s, const Gunluk_Kasa_Kriter& k, const QString& tarih) {
  // For 5 March 2024 a daily run gives 5, 3, 2024 and a monthly one 0, 3, 2024. The text ends in a
  // comma, so the builder must go on with at least one column of its own.
  s << L("Select %1 As Gun, %2 As Ay, %3 As Yil, CAST(:Doviz AS varchar(25)) As Doviz,")
           .arg(k.gunluk ? gun(tarih) : L("0"), ay(tarih), yil(tarih));
  // The currency is the one asked for, not one read from the source rows, so it is the same
  // throughout a run and needs no grouping.
  s.bind(L("Doviz"), k.doviz);
}

// The grouping by the period, then by the columns given.
void grupla(Yazici& s, const Gunluk_Kasa_Kriter& k, const QString& tarih, const QString& sonra = {}) {
  // Must agree with donem(): the day is grouped only when it is selected, otherwise a month would
  // come back as one row per day. Plain columns the builder selects go in through sonra.
  QStringList keys{yil(tarih), ay(tarih)};
  if (k.gunluk) keys << gun(tarih);
  if (!sonra.isEmpty()) keys << sonra;
  s << L("Group By ") + keys.join(L(", "));
}

// Whole days: from the first day's start to the start of the day after the last.
void tarihler(Yazici& s, const Gunluk_Kasa_Kriter& k, const QString& tarih, bool ilk, bool son) {
  // The two flags let a builder place the lower and upper bound separately; a bound is written
  // only if the criteria ask for it too. The lines start with "and", so a Where with a first
  // condition must already stand.
  if (ilk && k.ilkTarih) {
    s << L("and %1>=:Tarih1").arg(tarih);
    s.bind(L("Tarih1"), QDateTime(k.ilk, QTime(0, 0)));
  }
  if (son && k.sonTarih) {
    s << L("and %1<:Tarih2").arg(tarih);
    // An end of 31.12.2024 binds 01.01.2025 00:00, so a movement late on the last day still
    // counts.
    s.bind(L("Tarih2"), QDateTime(k.son.addDays(1), QTime(0, 0)));
  }
}

// The documents of the kind word: for "Satış" the invoiced wholesale and
// retail sales and the express till.
void satislar(Yazici& s, const QString& tur) {
  if (tur != Metin_Satis) return;
  // The brackets are needed: "and" binds tighter than "or", and without them the other conditions
  // would apply to only part of the kinds.
  s << L("and (Satis_Islem.Islem_Turu=:Tur1 or Satis_Islem.Islem_Turu=:Tur2 or Satis_Islem.Islem_Turu=:Tur3)");
  s.bind(L("Tur1"), Islem_Faturali_Toptan_Satis)
      .bind(L("Tur2"), Islem_Faturali_Perakende_Satis)
      .bind(L("Tur3"), Islem_Express_Kasa);
}

// A document counts once when one of its lines or more is in the warehouse.
void depo(Yazici& s, const Gunluk_Kasa_Kriter& k) {
  if (k.depo.isEmpty()) return;
  // Exists instead of a join, because a join would repeat the document for each matching line and
  // the sums with it: three lines in the warehouse would count the amount three times.
  s << L("and Exists (Select 1 From Satis_Alt Where Satis_Alt.Islem_No=Satis_Islem.Kayit_No and "
         "Satis_Alt.Depo=:Depo)");
  s.bind(L("Depo"), k.depo);
}

void satisPersoneli(Yazici& s, const Gunluk_Kasa_Kriter& k) {
  if (k.personel.isEmpty()) return;
  s << L("and Satis_Islem.Personel_No=:Personel_No");
  s.bind(L("Personel_No"), k.personel);
}

// Posted documents that are not cancelled (a header without the flag is not).
const char* const kGecerliBelge =
    "Fis_Turu.Cari_Entegre='True' and Coalesce(Satis_Islem.Kalan_Banka,'False')<>'True'";

// The document part shared by the open-account and down-payment queries.
void belgeler(Yazici& s, const Gunluk_Kasa_Kriter& k, const QString& tur, const QString& ilkKosul) {
  // The first condition opens the Where, so each later piece can simply begin with "and". The
  // tables are joined by the conditions further down; the match on Pesinat_Kur picks the one rate
  // row of the document's down-payment currency.
  s << L("From Satis_Islem, Islem_Kur, Fis_Turu") << L("Where ") + ilkKosul;
  satisPersoneli(s, k);
  tarihler(s, k, L("Satis_Islem.Tarih"), true, true);
  depo(s, k);
  s << L("and Satis_Islem.Faturalandi=Fis_Turu.Fis_Adi") << L("and ") + L(kGecerliBelge)
    << L("and Islem_Kur.Islem_No=Satis_Islem.Kayit_No") << L("and Islem_Kur.Kisaltma=Satis_Islem.Pesinat_Kur");
  satislar(s, tur);
  grupla(s, k, L("Satis_Islem.Tarih"));
}

// Leaves out the firm's own account while that is asked for; movements
// without an account stay.
void haricHesap(Yazici& s, const Gunluk_Kasa_Kriter& k, const QString& kolon) {
  if (!k.haricHesap) return;
  // The NULL test is needed because in SQL a comparison of NULL with <> is not true and would drop
  // those rows.
  s << L("and (%1 is Null or %1<>:Car_Kod)").arg(kolon);
  s.bind(L("Car_Kod"), Haric_Hesap);
}

// The condition must contain :Personel, which is bound here. It differs per table: transfers carry
// the person themselves, while till and cheque lines look it up in their header.
void personel(Yazici& s, const Gunluk_Kasa_Kriter& k, const QString& kosul) {
  if (k.personel.isEmpty()) return;
  s << L("and ") + kosul;
  s.bind(L("Personel"), k.personel);
}

// Runs a builder's statement and hands over each row in the order returned.
void oku(Connection& sirket, const Kasa_Sorgu& sorgu, const std::function<void(const QSqlQuery&)>& satir) {
  // The query is borrowed from the connection and given back on both ways out, also when the
  // callback throws. The callback only reads the current row; advancing is left to the loop here.
  QSqlQuery& q = sirket.run(sorgu.sql, sorgu.params);
  try {
    while (q.next()) satir(q);
  } catch (...) {
    sirket.release(q);
    throw;
  }
  sirket.release(q);
}

}  // namespace

// After the four period columns come amount, Cekilen, Banka_Yatan, kind and Cari_Kod at positions
// 4 to 8, which Gunluk_Kasa_Doldur() reads by number. The period is that of the payment, not of
// its document.
Kasa_Sorgu Kapali_Fatura_Sorgusu(const Gunluk_Kasa_Kriter& k, const QString& tur) {
  Yazici s;
  donem(s, k, L("Kapali_Fatura.Tarih"));
  s << L("Sum(Kapali_Fatura.TLTutar) As Tutar, Sum(Kapali_Fatura.Cekilen_Tutar) As Cekilen,")
    << L("Sum(Kapali_Fatura.Banka_Yatan) As Banka_Yatan,")
    << L("Kapali_Fatura.Islem_Turu As Islem_Turu, Kapali_Fatura.Cari_Kod As Cari_Kod")
    << L("From Kapali_Fatura Inner Join Satis_Islem On Kapali_Fatura.Islem_No=Satis_Islem.Kayit_No")
    << L("Inner Join Fis_Turu On Satis_Islem.Faturalandi=Fis_Turu.Fis_Adi") << L("Where ") + L(kGecerliBelge);
  satisPersoneli(s, k);
  tarihler(s, k, L("Kapali_Fatura.Tarih"), true, false);
  depo(s, k);
  tarihler(s, k, L("Kapali_Fatura.Tarih"), false, true);
  satislar(s, tur);
  grupla(s, k, L("Kapali_Fatura.Tarih"), L("Kapali_Fatura.Cari_Kod, Kapali_Fatura.Islem_Turu"));
  return s.sorgu();
}

// Converts the open remainder at its own rate: 100 at 30 counts as 3000. Skipping documents that
// have payment rows matters because both sources are added into the same Acik_Hesap column.
Kasa_Sorgu Acik_Hesap_Sorgusu(const Gunluk_Kasa_Kriter& k, const QString& tur) {
  Yazici s;
  donem(s, k, L("Satis_Islem.Tarih"));
  s << L("Sum(Satis_Islem.Kalan_Miktar*Satis_Islem.Kalan_Doviz_Kur) As Kalan_Tutar");
  // A document with payment rows is counted by its payment rows.
  belgeler(s, k, tur,
           L("Not Exists (Select 1 From Kapali_Fatura Where Kapali_Fatura.Islem_No=Satis_Islem.Kayit_No)"));
  return s.sorgu();
}

Kasa_Sorgu Pesinat_Sorgusu(const Gunluk_Kasa_Kriter& k, const QString& tur) {
  Yazici s;
  donem(s, k, L("Satis_Islem.Tarih"));
  s << L("Sum(Satis_Islem.Pesinat*Islem_Kur.Kur) As Pesinat_Tutar");
  // The condition on Kayit_No gives the Where its opening term; the pieces that follow all begin
  // with "and".
  belgeler(s, k, tur, L("Satis_Islem.Kayit_No>0"));
  return s.sorgu();
}

Kasa_Sorgu Kasa_Sorgusu(const Gunluk_Kasa_Kriter& k) {
  Yazici s;
  donem(s, k, L("Taksilat_Alt.Tarih"));
  s << L("Sum(Taksilat_Alt.TLTutar) As Kasa_Borc, Taksilat_Alt.Islem_Turu As Islem_Turu From Taksilat_Alt")
    << L("Where Taksilat_Alt.Kayit_No>0");
  haricHesap(s, k, L("Taksilat_Alt.Car_Kod"));
  personel(s, k, L("Taksilat_Alt.Makbuz_No in (Select Kayit_No From TahsilatMak Where Personel=:Personel)"));
  tarihler(s, k, L("Taksilat_Alt.Tarih"), true, true);
  grupla(s, k, L("Taksilat_Alt.Tarih"), L("Taksilat_Alt.Islem_Turu"));
  return s.sorgu();
}

// The rate must match both the transfer and its currency. By the transfer alone, each of its rate
// rows would add the amount again. The kind stands at position 5, as in the till and cheque
// queries.
Kasa_Sorgu Havale_Sorgusu(const Gunluk_Kasa_Kriter& k) {
  Yazici s;
  donem(s, k, L("Havale.Tarih"));
  s << L("Sum(Havale.Tutar*Havale_Kur.Kur) As Kasa_Borc, Havale.Islem_Turu As Islem_Turu From Havale, Havale_Kur")
    << L("Where Havale.Kayit_no=Havale_Kur.Islem_No") << L("and Havale.K_Doviz=Havale_Kur.Kisaltma");
  tarihler(s, k, L("Havale.Tarih"), true, false);
  haricHesap(s, k, L("Havale.Car_Kod"));
  personel(s, k, L("Havale.Personel=:Personel"));
  tarihler(s, k, L("Havale.Tarih"), false, true);
  grupla(s, k, L("Havale.Tarih"), L("Havale.Islem_Turu"));
  return s.sorgu();
}

Kasa_Sorgu Cek_Senet_Sorgusu(const Gunluk_Kasa_Kriter& k) {
  Yazici s;
  donem(s, k, L("Cek_Senet_Alt.Tarih"));
  s << L("Sum(Cek_Senet_Alt.TLTutar) As Kasa_Borc, Cek_Senet_Alt.Islem_Turu As Islem_Turu From Cek_Senet_Alt")
    << L("Where Cek_Senet_Alt.Kayit_No>0");
  personel(s, k, L("Cek_Senet_Alt.Islem_No in (Select Kayit_no From Cek_Senet Where Personel=:Personel)"));
  tarihler(s, k, L("Cek_Senet_Alt.Tarih"), true, false);
  haricHesap(s, k, L("Cek_Senet_Alt.Car_Kod"));
  tarihler(s, k, L("Cek_Senet_Alt.Tarih"), false, true);
  grupla(s, k, L("Cek_Senet_Alt.Tarih"), L("Cek_Senet_Alt.Islem_Turu"));
  return s.sorgu();
}

// The passes may come in any combination, and each finds or adds its rows, so a period seen only
// by one source still gets a row. The result is the number of rows written.
int Gunluk_Kasa_Doldur(Connection& sirket, Connection& rapor, const Gunluk_Kasa_Kriter& k) {
  Durum durum;
  bool eklendi = false;

  if (k.satislar) {
    // The payment rows by their kind; a new row is a sales row.
    oku(sirket, Kapali_Fatura_Sorgusu(k, Metin_Satis), [&](const QSqlQuery& q) {
      Satir& s = durum.bul(q, eklendi);
      if (eklendi) s.islemTuru = Metin_Satis;
      const QVariant tutar = q.value(4), cekilen = q.value(5), bankaYatan = q.value(6);
      const QString tur = q.value(7).toString();
      // Cheque and note kinds are matched by a part of the text, the others exactly. A kind that
      // fits nothing adds no amount, though its row exists by then.
      if (tur == Tur_Acik_Hesap) {
        s.ekle(Acik_Hesap, tutar);
      } else if (tur == Tur_Mail_Order) {
        s.ekle(Mail_Order, tutar);
        s.ekle(Bankaya_Yatan, bankaYatan);
      } else if (tur == Tur_Nakit) {
        s.ekle(Nakit, tutar);
      } else if (tur.contains(Tur_Cek)) {
        s.ekle(Satis_Cekler, tutar);
      } else if (tur.contains(Tur_Senet)) {
        s.ekle(Satis_Senetler, tutar);
      } else if (tur == Tur_Visa) {
        // Single-shot card payments carry "True" in their Cari_Kod.
        const bool tekCekim = k.tekCekimiAyir && q.value(8).toString() == L("True");
        // Without tekCekimiAyir all card payments go to Kredi_Karti. The bank's share below goes
        // to one column either way, which works out because komisyon() adds both card columns.
        s.ekle(tekCekim ? TekCekim_Tutar : Kredi_Karti, tutar);
        s.ekle(tekCekim ? TekCekimCekilen_Tutar : Cekilen_Tutar, cekilen);
        s.ekle(Bankaya_Yatan, bankaYatan);
      }
    });
    oku(sirket, Acik_Hesap_Sorgusu(k, Metin_Satis), [&](const QSqlQuery& q) {
      durum.bul(q, eklendi).ekle(Acik_Hesap, q.value(4));
    });
  }

  if (k.kasa) {
    oku(sirket, Kasa_Sorgusu(k), [&](const QSqlQuery& q) {
      Satir& s = durum.bul(q, eklendi);
      const QString tur = q.value(5).toString();
      // Sales kinds only mark the row as sales; the chain below has no column for them, so their
      // amounts are not taken from the till.
      if (tur == Islem_Faturali_Toptan_Satis || tur == Islem_Faturali_Perakende_Satis || tur == Islem_Express_Kasa)
        s.islemTuru = Metin_Satis;
      const QVariant tutar = q.value(4);
      if (tur == Islem_Genel_Giderler)
        s.ekle(Genel_Gider, tutar);
      else if (tur == Islem_Tediye)
        s.ekle(Tediye, tutar);
      else if (tur == Islem_Tahsilat)
        s.ekle(Tahsilat, tutar);
      else if (tur == Islem_Personel_Maas)
        s.ekle(Personel_Maas, tutar);
    });
  }

  if (k.banka) {
    oku(sirket, Havale_Sorgusu(k), [&](const QSqlQuery& q) {
      Satir& s = durum.bul(q, eklendi);
      s.islemTuru = Metin_Satis;
      const QString tur = q.value(5).toString();
      if (tur == Islem_Gelen_Havale)
        s.ekle(Gelen_Havale, q.value(4));
      else if (tur == Islem_Giden_Havale)
        s.ekle(Giden_Havale, q.value(4));
    });
  }

  if (k.satislar) {
    oku(sirket, Cek_Senet_Sorgusu(k), [&](const QSqlQuery& q) {
      Satir& s = durum.bul(q, eklendi);
      s.islemTuru = Metin_Satis;
      const QString tur = q.value(5).toString();
      const QVariant tutar = q.value(4);
      // The query returns cheques and notes together, and the two flags choose here which amounts
      // are kept.
      if (k.cek) {
        if (tur == Islem_Cek_Ciro_Edildi)
          s.ekle(Cirolanan_Cekler, tutar);
        else if (tur == Islem_Cek_Verildi)
          s.ekle(Verilen_Cekler, tutar);
        else if (tur == Islem_Cek_Portfoye_Alindi)
          s.ekle(Cek, tutar);
      }
      if (k.senet) {
        if (tur == Islem_Senet_Ciro_Edildi)
          s.ekle(Cirolanan_Senetler, tutar);
        else if (tur == Islem_Senet_Verildi)
          s.ekle(Verilen_Senetler, tutar);
        else if (tur == Islem_Senet_Portfoye_Alindi)
          s.ekle(Senet, tutar);
      }
    });
  }

  // The down payments are cash of the sales and of the till alike.
  if (k.satislar || k.kasa) {
    // Added on top of the cash payments already in Nakit. It runs for the till alone too, since
    // kasaToplam() starts from that column.
    oku(sirket, Pesinat_Sorgusu(k, Metin_Satis),
        [&](const QSqlQuery& q) { durum.bul(q, eklendi).ekle(Nakit, q.value(4)); });
  }

  rapor.ensureOpen();
  // A failure here ends the run before the delete, so nothing has been changed yet.
  if (!rapor.makeTemporaryTwin(L("Gunluk_Kasa_Durumu")))
    throw UserError(
        L("Rapor veritabanında Gunluk_Kasa_Durumu tablosu yok; veritabanını güncelleyip tekrar deneyiniz."),
        L("Hesapla"));
  // Stok_Kodu, Personel and Stok_Adi stay empty.
  QStringList kolonlar{L("Gun"), L("Ay"), L("Yil"), L("Doviz"), L("Islem_Turu")};
  // A new entry in Sutun reaches the statement and the values through this list and the loop
  // below. The fixed columns before and after it have to be kept in step by hand.
  for (const char* a : kSutunAdi) kolonlar << L(a);
  kolonlar << L("Satis_Toplam") << L("Komisyon_Bedeli") << L("Kasa_Toplam");
  QStringList yerler;
  // Each placeholder is the column's name behind a colon, so the names bound for a row must be
  // spelled like the columns.
  for (const QString& c : kolonlar) yerler << L(":") + c;
  const QString ekle = L("INSERT INTO Gunluk_Kasa_Durumu (%1) VALUES (%2)")
                           .arg(kolonlar.join(L(", ")), yerler.join(L(", ")));
  // An empty text is written as NULL, as with rows no pass marked as sales.
  const auto bosIse = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };

  // The delete and the inserts belong together: commit is reached only after the last row has gone
  // in.
  Transaction t(rapor);
  rapor.exec(L("DELETE FROM Gunluk_Kasa_Durumu"));
  for (const Satir& s : durum.satirlar) {
    SqlParams p{{L("Gun"), s.gun},
                {L("Ay"), s.ay},
                {L("Yil"), s.yil},
                {L("Doviz"), bosIse(s.doviz)},
                {L("Islem_Turu"), bosIse(s.islemTuru)}};
    for (int i = 0; i < kSutunSayisi; ++i)
      p.append({L(kSutunAdi[i]), s.tutar[i] ? QVariant(*s.tutar[i]) : QVariant()});
    // The three totals are plain numbers, so they are written as 0 even where all their parts are
    // NULL.
    p.append({L("Satis_Toplam"), s.satisToplam()});
    p.append({L("Komisyon_Bedeli"), s.komisyon()});
    p.append({L("Kasa_Toplam"), s.kasaToplam()});
    rapor.exec(ekle, p);
  }
  t.commit();
  return durum.satirlar.size();
}

// The first rule that matches the name decides, and a name without a rule is hidden. Flags such as
// nakit, visa or mailOrder act only here: the amounts are still filled and still count in the
// totals.
bool Gunluk_Kasa_Sutun_Gorunur(const QString& c, const Gunluk_Kasa_Kriter& k) {
  // Letter case is ignored, so a field name reported as "gun" or "GUN" matches as well.
  const auto is = [&c](const char* name) { return c.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  const auto any = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (is(n)) return true;
    return false;
  };
  if (any({"Gun", "Ay", "Yil", "Doviz"})) return true;
  if (is("Satis_Toplam")) return k.satislar;
  if (is("Acik_Hesap")) return k.satislar && k.acikHesap;
  if (is("Nakit")) return k.satislar && k.nakit;
  if (is("Cekilen_Tutar")) return k.satislar && k.visa;
  if (is("Mail_Order")) return k.satislar && k.mailOrder;
  if (is("TekCekimCekilen_Tutar")) return k.satislar && k.tekCekimiAyir;
  if (any({"Cirolanan_Cekler", "Verilen_Cekler", "Cek"})) return k.satislar && k.cek;
  if (any({"Cirolanan_Senetler", "Verilen_Senetler", "Senet"})) return k.satislar && k.senet;
  if (any({"Gelen_Havale", "Giden_Havale"})) return k.satislar && k.banka;
  if (any({"Bankaya_Yatan", "Komisyon_Bedeli"})) return k.banka;
  if (any({"Tahsilat", "Tediye", "Genel_Gider", "Personel_Maas"})) return k.kasa;
  return false;  // Stok_Kodu, Islem_Turu, Kasa_Toplam
}

// The average cost analysis: every stock line of each item walked in date
// order, an incoming line raising the average purchase price, an outgoing
// line costed at the average so far. An outgoing line the stock on hand
// does not cover waits (with every outgoing line after it) until enough
// has come in; when the lines run out first, the waiting lines are booked
// in a second pass at the average of all purchases.
#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "common/ReportFrame.h"
#include "data/Birim_Carpanlari.h"
#include "platform/Database.h"
#include "platform/TurkishText.h"
#include "reports/Maliyet.h"

namespace {

const QString kMavTablo = QStringLiteral("Maliyet_Analiz");
const QString kMavToplam = QStringLiteral("TOPLAM");

// A text cut to its work-table column.
QVariant mavMetin(const QString& s, int width) {
  if (s.isEmpty()) return {};
  return s.left(width);
}

enum MavKartKolon { MavKKod = 0, MavKAd, MavKBirim, MavKKolonSayisi };
enum MavSatirKolon { MavSKod = 0, MavSKayit, MavSTarih, MavSMiktar, MavSBirim, MavSTur, MavSGenel, MavSTutar, MavSBelge, MavSKolonSayisi };

// The columns written, in this order.
enum MavYazKolon {
  MavYKayit = 0, MavYTarih, MavYKod, MavYAd, MavYBirim, MavYTur, MavYAMiktar, MavYAFiyat, MavYATutar, MavYCMiktar, MavYCFiyat,
  MavYCTutar, MavYMaliyet, MavYKar, MavYYuzde, MavYSon, MavYKolonSayisi
};
const QStringList kMavKolonlar = QStringLiteral(
                                    "Kayit_No Tarih Urun_Kodu Stok_adi Birim Islem_Turu A_Miktar A_B_Fiyat A_Tutar "
                                    "C_Miktar C_B_Fiyat C_Tutar Maliyet Kar Yuzde Son_Satir")
                                    .split(QLatin1Char(' '));

struct MavSatir {
  QVariant tarih;
  QString tur;
  int yon = 0;  // 1 incoming, -1 outgoing, 0 neither
  double miktar = 0;  // in the card's unit
  double tutar = 0;   // TLTutar
};

}  // namespace

MaliyetSonucu Maliyet_Analizi_Hesapla(Connection& company, Connection& rapor, const MaliyetKriter& k,
                                      const std::function<void(int)>& progress) {
  MaliyetSonucu sonuc;
  if (progress) progress(0);

  // The items of the ranges, ordered by code.
  QString sql = QStringLiteral("Select Mal_Kodu, Mal_Adi, Birim From Stok");
  SqlParams p;
  const auto kosul = [&](QString& s, SqlParams& params, const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    s += (params.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and ")) + QLatin1String(condition);
    params.append({QString::fromLatin1(name), value});
  };
  kosul(sql, p, k.kod1, "Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  kosul(sql, p, k.kod2, "Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  kosul(sql, p, k.grup1, "Mal_Grubu>=:Mal_Grubu1", "Mal_Grubu1");
  kosul(sql, p, k.grup2, "Mal_Grubu<=:Mal_Grubu2", "Mal_Grubu2");
  sql += QStringLiteral(" Order By Mal_Kodu");
  VariantRows kartlar(MavKKolonSayisi);
  company.read(sql, p, kartlar);
  QHash<QString, int> kartNo;
  for (int i = 0; i < kartlar.rows.size(); ++i) kartNo.insert(turkish::toUpper(kartlar.rows[i][MavKKod].toString()), i);

  // Each card's units, read once.
  BirimCarpanlari birimCarpanlari;
  birimCarpanlari.oku(company, kartNo, k.kod1, k.kod2);
  const auto carpan = [&](int kart, const QString& birim) -> double {
    return birimCarpanlari.carpan(kart, birim, kartlar.rows[kart][MavKBirim].toString());
  };
  if (progress) progress(5);

  // The stock lines of all items in one statement, with their header's
  // date and kind; a line without a header (a warehouse transfer's) never
  // joins.
  QString ls = QStringLiteral(
      "Select Satis_Alt.Mal_Kodu, Satis_Alt.Kayit_No, Satis_Islem.Tarih, Satis_Alt.Miktar, Satis_Alt.Miktar_Birim, "
      "Satis_Islem.Islem_Turu, Satis_Alt.Genel_Islem, Satis_Alt.TLTutar, Satis_Islem.Islem_Kayit_No "
      "From Satis_Islem, Satis_Alt Where Satis_Alt.Stok=:Stok and Satis_Islem.Kayit_No=Satis_Alt.Islem_No");
  SqlParams lp{{QStringLiteral("Stok"), QStringLiteral("EVET")}};
  if (!k.kod1.isEmpty()) {
    ls += QStringLiteral(" and Satis_Alt.Mal_Kodu>=:Mal_Kodu1");
    lp.append({QStringLiteral("Mal_Kodu1"), k.kod1});
  }
  if (!k.kod2.isEmpty()) {
    ls += QStringLiteral(" and Satis_Alt.Mal_Kodu<=:Mal_Kodu2");
    lp.append({QStringLiteral("Mal_Kodu2"), k.kod2});
  }
  if (k.tarih) {
    // Both days whole.
    ls += QStringLiteral(" and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
    lp.append({QStringLiteral("Tarih1"), dayBegins(k.ilk)});
    lp.append({QStringLiteral("Tarih2"), dayAfter(k.son)});
  }
  ls += QStringLiteral(
      " Order By Satis_Alt.Mal_Kodu, Satis_Islem.Tarih, Satis_Islem.Islem_Kayit_No, Satis_Alt.Kayit_No");
  VariantRows okunan(MavSKolonSayisi);
  if (!kartlar.rows.isEmpty()) company.read(ls, lp, okunan);
  if (progress) progress(15);

  // The lines per card in their order, quantities in the card's unit. A
  // line whose quantity is 0 (or converts to 0) would divide by zero: it is
  // left out and its item named; a unit without a conversion is named once
  // per code and unit.
  std::vector<std::vector<MavSatir>> satirlar(size_t(kartlar.rows.size()));
  QHash<QPair<int, QString>, double> cevrim;
  QSet<QString> uyarildi, sifir;
  for (const QVector<QVariant>& r : okunan.rows) {
    const int kart = kartNo.value(turkish::toUpper(r[MavSKod].toString()), -1);
    if (kart < 0) continue;  // an item outside the groups, or without a card
    const QString code = kartlar.rows[kart][MavKKod].toString();
    const QString temel = kartlar.rows[kart][MavKBirim].toString();
    const QString birim = r[MavSBirim].toString();
    double q = r[MavSMiktar].toDouble();
    if (birim != temel) {
      auto f = cevrim.constFind({kart, birim});
      if (f == cevrim.cend()) {
        const double hedef = carpan(kart, temel), kaynak = carpan(kart, birim);
        f = cevrim.insert({kart, birim}, hedef > 0 && kaynak > 0 ? kaynak / hedef : 0);
        if (*f == 0) {
          const QString uyari = code + QLatin1Char('/') + (hedef > 0 ? birim : temel);
          if (!uyarildi.contains(uyari)) sonuc.birimUyarilari << uyari;
          uyarildi.insert(uyari);
        }
      }
      if (*f == 0) continue;
      q *= *f;
    }
    if (q == 0) {
      if (!sifir.contains(code)) sonuc.sifirMiktarlilar << code;
      sifir.insert(code);
      continue;
    }
    MavSatir s;
    s.tarih = r[MavSTarih];
    s.tur = r[MavSTur].toString();
    const QString genel = r[MavSGenel].toString().trimmed();
    s.yon = genel == QStringLiteral("Giriş") ? 1 : genel == QStringLiteral("Çıkış") ? -1 : 0;
    s.miktar = q;
    s.tutar = r[MavSTutar].toDouble();
    satirlar[size_t(kart)].push_back(s);
  }
  std::sort(sonuc.birimUyarilari.begin(), sonuc.birimUyarilari.end());

  // The walk, item by item.
  QVector<QVector<QVariant>> yazilacak;
  int kayitNo = 0;
  const int n = int(kartlar.rows.size());
  for (int kart = 0; kart < n; ++kart) {
    if (progress) progress(15 + 75 * kart / std::max(1, n));
    const QVector<QVariant>& c = kartlar.rows[kart];
    const auto yeniSatir = [&]() -> QVector<QVariant>& {
      yazilacak.append(QVector<QVariant>(MavYKolonSayisi));
      QVector<QVariant>& v = yazilacak.last();
      v[MavYKayit] = ++kayitNo;
      v[MavYKod] = mavMetin(c[MavKKod].toString(), 25);
      v[MavYAd] = mavMetin(c[MavKAd].toString(), 50);
      v[MavYBirim] = mavMetin(c[MavKBirim].toString(), 50);
      return v;
    };
    const std::vector<MavSatir>& ls2 = satirlar[size_t(kart)];
    const int adet = int(ls2.size());
    double H = 0, B = 0, G = 0, E = 0, cTutar = 0, maliyet = 0, kar = 0;
    std::vector<char> yazildi(size_t(adet), 0);  // the incoming lines booked
    bool ileri = true;                            // the forward scan ("EVET")
    int bekleyen = -1;                            // the postponed outgoing line
    int cur = 0;
    bool sonda = adet == 0;
    const auto ilerle = [&] {
      if (cur + 1 < adet) {
        ++cur;
      } else {
        sonda = true;
        ileri = false;
      }
    };
    const auto geriDon = [&] {
      cur = bekleyen;
      sonda = false;
      G -= E;
      bekleyen = -1;
    };
    while (!sonda || bekleyen >= 0) {
      // At the end of the lines a postponed line is taken up again.
      if (sonda) {
        geriDon();
        continue;
      }
      const MavSatir& s = ls2[size_t(cur)];
      if (s.yon > 0) {
        if (!ileri) {
          if (bekleyen >= 0) geriDon();
          else ilerle();
        } else if (yazildi[size_t(cur)]) {
          ilerle();
        } else {
          H += s.miktar;
          QVector<QVariant>& v = yeniSatir();
          v[MavYTarih] = s.tarih;
          v[MavYTur] = mavMetin(s.tur, 40);
          v[MavYAMiktar] = s.miktar;
          v[MavYAFiyat] = s.tutar / s.miktar;
          v[MavYATutar] = s.tutar;
          yazildi[size_t(cur)] = 1;
          B += s.tutar;
          if (bekleyen >= 0 && H - G >= 0) geriDon();
          else ilerle();
        }
      } else if (s.yon < 0) {
        if (bekleyen >= 0) {
          if (ileri) ilerle();
          else geriDon();
          continue;
        }
        G += s.miktar;
        E = s.miktar;
        if (H - G < 0 && ileri) {
          bekleyen = cur;
          ilerle();
          continue;
        }
        const double m = H > 0 ? s.miktar * B / H : 0;
        const double k2 = s.tutar - m;
        QVector<QVariant>& v = yeniSatir();
        v[MavYTarih] = s.tarih;
        v[MavYTur] = mavMetin(s.tur, 40);
        v[MavYCMiktar] = s.miktar;
        v[MavYCFiyat] = s.tutar / s.miktar;
        v[MavYCTutar] = s.tutar;
        v[MavYMaliyet] = m;
        v[MavYKar] = k2;
        v[MavYYuzde] = m > 0 ? k2 * 100 / m : 0.0;
        cTutar += s.tutar;
        maliyet += m;
        kar += k2;
        ilerle();
      } else {
        ilerle();
      }
    }
    QVector<QVariant>& t = yeniSatir();
    t[MavYTur] = kMavToplam;
    t[MavYAMiktar] = H;
    t[MavYATutar] = B;
    t[MavYCMiktar] = G;
    t[MavYCTutar] = cTutar;
    t[MavYMaliyet] = maliyet;
    t[MavYKar] = kar;
    t[MavYYuzde] = maliyet != 0 ? kar * 100 / maliyet : 0.0;
    t[MavYSon] = QStringLiteral("*");
  }
  if (progress) progress(90);
  sonuc.satirlar = fillWorkTable(rapor, kMavTablo, kMavKolonlar, yazilacak);
  if (progress) progress(100);
  return sonuc;
}

QString Maliyet_Analizi_Gorunum(const MaliyetKriter& kriter) {
  if (kriter.ozet) return QStringLiteral("Select * From Maliyet_Analiz Where Son_Satir='*' Order By Kayit_No");
  return QStringLiteral("Select * From Maliyet_Analiz Order By Kayit_No");
}

#include "data/Belge_Toplam.h"

#include <cmath>

namespace {

const QString kYuzde = QStringLiteral("%");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// x in currency `from` as local money.
double yerel(double x, const QString& from, const Belge_Cevir& cevir, const QString& yerelPara) {
  return from == yerelPara ? x : cevir(x, from, yerelPara);
}

// A quantity as the description shows it: the shortest plain form with a
// point for decimals and up to 15 significant digits, so 24 is "24" and
// 2.5 is "2.5" (no trailing zeros, no noise of the binary fraction).
QString miktarMetni(double miktar) { return QString::number(miktar, 'g', 15); }

// To the nearest whole number; a half goes to the even neighbour.
double tamYuvarla(double x) {
  const double alt = std::floor(x);
  const double kesir = x - alt;
  if (kesir < 0.5) return alt;
  if (kesir > 0.5) return alt + 1;
  return std::fmod(alt, 2) == 0 ? alt : alt + 1;
}

// The whole number a text of digits stands for; a text that is no number
// (a lone minus sign) reads as 0.
double sayiOku(const QString& metin) {
  bool ok = false;
  const double v = metin.toDouble(&ok);
  return ok ? v : 0;
}

// The general discount or expense in local money: a percentage of the VAT
// base, or an amount in its own currency.
double genelTutar(double miktar, const QString& kur, double matrah, const Belge_Cevir& cevir,
                  const QString& yerelPara) {
  if (kur == kYuzde) return miktar * matrah / 100;
  return yerel(miktar, kur, cevir, yerelPara);
}

}  // namespace

int Opsiyon_Gun(const QString& tur, double sayi) {
  double gun;
  if (tur == QStringLiteral("Gün"))
    gun = sayi;
  else if (tur == QStringLiteral("Hafta"))
    gun = sayi * 7;
  else if (tur == QStringLiteral("Ay"))
    gun = sayi * 30;
  else if (tur == QStringLiteral("Yıl"))
    gun = sayi * 365;
  else
    return 0;
  return static_cast<int>(std::trunc(gun));
}

Belge_Toplamlari Belge_Toplamlari_Hesapla(const std::vector<Toplam_Satiri>& satirlar, const Belge_Cevir& cevir,
                                          const QString& yerelPara) {
  Belge_Toplamlari t;
  double agirlik = 0;  // local amount × term days, summed
  for (const Toplam_Satiri& s : satirlar) {
    // The line's VAT with its own discounts and expenses taken into the base.
    t.Kdv += s.Kdv_Hes + s.KDV_O * (s.Masraf_Miktari - s.Indirim_Miktari) / 100;
    t.Toplam_Indirim += s.Indirim_Miktari;
    t.Toplam_Masraf += s.Masraf_Miktari;
    t.Toplam_Fiyat += yerel(s.Tutar, s.Fiyat_Kur, cevir, yerelPara);
    agirlik += s.TLTutar * Opsiyon_Gun(s.Opsiyon_Turu, s.Opsiyon);
    t.Aciklama +=
        QLatin1Char('-') + s.Mal_Adi + QLatin1Char(' ') + miktarMetni(s.Miktar) + QLatin1Char(' ') + s.Miktar_Birim;
  }
  t.Kdv_Matrah = t.Toplam_Fiyat + t.Toplam_Masraf - t.Toplam_Indirim;
  if (t.Kdv_Matrah != 0) t.Vade_Gun = static_cast<int>(std::trunc(agirlik / t.Kdv_Matrah));
  return t;
}

void Baslik_Toplam_Hesapla(Baslik_Toplam_Degerleri& baslik, int duyarHane, const Belge_Cevir& cevir,
                           const QString& yerelPara) {
  Baslik_Toplam_Degerleri b = baslik;

  const double l = genelTutar(b.Gen_Ind_Mik, b.Gen_Ind_Kur, b.Kdv_Matrah, cevir, yerelPara);
  const double m = genelTutar(b.Gen_Mas_Mik, b.Gen_Mas_Kur, b.Kdv_Matrah, cevir, yerelPara);

  // The VAT follows the base in proportion; a document without VAT has none.
  const double o = b.Kdv_Matrah, v = b.Kdv;
  b.Kdv_Matrah = o - l + m;
  b.Kdv = o > 0 && b.Kdv_Ayri != QLatin1String("Y") ? b.Kdv_Matrah * v / o : 0;
  b.Kdv_Eski = b.Kdv;
  // A VAT discount reduces VAT there is: a document without VAT keeps 0.
  if (b.Kdv_Ayri != QLatin1String("Y")) b.Kdv -= b.Kdv_Indirimi;

  const bool kdvHaric = b.Kdv_Ayri == QLatin1String("A") || b.Kdv_Ayri == QLatin1String("Y") ||
                        b.Kdv_Ayri == QLatin1String("T") || b.Kdv_Ayri == kTrue;
  const double I = kdvHaric ? b.Kdv_Matrah : b.Kdv_Matrah + b.Kdv;

  b.Toplam_Ind = l + b.Toplam_Indirim;
  b.Toplam_Mas = m + b.Toplam_Masraf;

  double J = 0;
  if (duyarHane != 0 && b.Gen_Ind_Tur == kFalse) {
    J = Yuvarlama_Farki(I, duyarHane);
    b.Yuvarlama = J;
  } else if (b.Gen_Ind_Tur == kTrue) {
    J = b.Yuvarlama;
  }
  b.Genel_Toplam = I + J;

  b.Kalan_Miktar = b.Kalan_Kur == yerelPara ? b.Genel_Toplam : cevir(b.Genel_Toplam, yerelPara, b.Kalan_Kur);
  b.Yuzde_Ind = b.Toplam_Fiyat > 0 ? b.Toplam_Ind * 100 / b.Toplam_Fiyat : 0;

  baslik = std::move(b);
}

double Yuvarlama_Farki(double I, int K) {
  if (K == 0) return 0;
  double L = tamYuvarla(I);
  if (L == 0) L = 0;  // no "-0"
  const QString s = QString::number(L, 'f', 0);
  if (K > 0) {
    if (s.size() <= K + 1 || sayiOku(s.right(K)) == 0) return 0;
    const double W = (sayiOku(s.left(s.size() - K)) + 1) * std::pow(10.0, K);
    return W - I;
  }
  const int n = -K;
  if (s.size() <= n) return 0;
  const double bas = sayiOku(s.left(s.size() - n));
  if (bas == 0) return 0;
  return bas * std::pow(10.0, n) - I;
}

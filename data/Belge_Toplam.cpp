#include "data/Belge_Toplam.h"

#include <cmath>
#include <utility>

#include "data/Yuvarla.h"

namespace {

const QString kYuzde = QStringLiteral("%");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
const QString kNakit = QStringLiteral("Nakit");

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
  Belge_Toplam_Defteri defter;
  qint64 sira = 0;
  for (const Toplam_Satiri& s : satirlar) {
    defter.koy(sira, double(sira), Satir_Payi_Hesapla(s, cevir, yerelPara));
    ++sira;
  }
  return defter.toplamlar();
}

// Two-sum of each partial with the new value (Shewchuk): the partials stay
// non-overlapping and their sum stays exact.
void Tam_Toplam::ekle(double x) {
  size_t kalan = 0;
  for (size_t j = 0; j < parcalar_.size(); ++j) {
    double y = parcalar_[j];
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    const double ust = x + y;
    const double alt = y - (ust - x);
    if (alt != 0.0) parcalar_[kalan++] = alt;
    x = ust;
  }
  parcalar_.resize(kalan);
  parcalar_.push_back(x);
}

// The partials added from the largest down until the rest cannot change the
// result, with the half-way case rounded as the exact sum demands.
double Tam_Toplam::deger() const {
  size_t n = parcalar_.size();
  if (n == 0) return 0.0;
  double ust = parcalar_[--n];
  double alt = 0.0;
  while (n > 0) {
    const double x = ust;
    const double y = parcalar_[--n];
    ust = x + y;
    alt = y - (ust - x);
    if (alt != 0.0) break;
  }
  if (n > 0 && ((alt < 0 && parcalar_[n - 1] < 0) || (alt > 0 && parcalar_[n - 1] > 0))) {
    const double y = alt * 2;
    const double x = ust + y;
    if (y == x - ust) ust = x;
  }
  return ust;
}

Satir_Payi Satir_Payi_Hesapla(const Toplam_Satiri& s, const Belge_Cevir& cevir, const QString& yerelPara) {
  Satir_Payi p;
  // The line's VAT with its own discounts, expenses and OTV taken into the
  // base. Each share is rounded on its own (the totals round once more), so
  // the totals stay the same whatever order the lines come in.
  p.Kdv =
      Tutar_Yuvarla(s.Kdv_Hes + s.KDV_O * (s.Masraf_Miktari - s.Indirim_Miktari) / 100 + s.OTV_Tutar * s.KDV_O / 100);
  p.Toplam_Indirim = Tutar_Yuvarla(s.Indirim_Miktari);
  p.Toplam_Masraf = Tutar_Yuvarla(s.Masraf_Miktari);
  p.Otv = Tutar_Yuvarla(s.OTV_Tutar);
  p.Toplam_Fiyat = Tutar_Yuvarla(yerel(s.Tutar, s.Fiyat_Kur, cevir, yerelPara));
  // Weighted by the amount before the general discount and expense: the
  // weights then add up to the base they are divided by.
  p.Agirlik = s.Y_TLTutar * Opsiyon_Gun(s.Opsiyon_Turu, s.Opsiyon);
  p.Aciklama =
      QLatin1Char('-') + s.Mal_Adi + QLatin1Char(' ') + miktarMetni(s.Miktar) + QLatin1Char(' ') + s.Miktar_Birim;
  return p;
}

void Belge_Toplam_Defteri::koy(qint64 satir, double sira, Satir_Payi pay) {
  cikar(satir);
  kdv_.ekle(pay.Kdv);
  fiyat_.ekle(pay.Toplam_Fiyat);
  indirim_.ekle(pay.Toplam_Indirim);
  masraf_.ekle(pay.Toplam_Masraf);
  otv_.ekle(pay.Otv);
  agirlik_.ekle(pay.Agirlik);
  imza_.ekle(pay.Imza);
  anahtarlar_ += satir;
  aciklamalar_[{sira, satir}] = pay.Aciklama;
  ++oranlar_[{pay.Fat_Ind_Oran, pay.Fat_Mas_Oran}];
  satirlar_.insert(satir, Kayit{sira, std::move(pay)});
}

void Belge_Toplam_Defteri::cikar(qint64 satir) {
  const auto it = satirlar_.constFind(satir);
  if (it == satirlar_.constEnd()) return;
  const Satir_Payi& pay = it->pay;
  kdv_.cikar(pay.Kdv);
  fiyat_.cikar(pay.Toplam_Fiyat);
  indirim_.cikar(pay.Toplam_Indirim);
  masraf_.cikar(pay.Toplam_Masraf);
  otv_.cikar(pay.Otv);
  agirlik_.cikar(pay.Agirlik);
  imza_.cikar(pay.Imza);
  anahtarlar_ -= satir;
  aciklamalar_.erase({it->sira, satir});
  const auto oran = oranlar_.find({pay.Fat_Ind_Oran, pay.Fat_Mas_Oran});
  if (oran != oranlar_.end() && --oran->second == 0) oranlar_.erase(oran);
  satirlar_.erase(it);
}

double Satir_Imzasi(const Toplam_Satiri& satir) {
  return satir.TLTutar + satir.Kdv_Hes + satir.Tutar + satir.Miktar + satir.Y_TLTutar + satir.OTV_Tutar;
}

int Belge_Toplam_Defteri::oraniFarkliSatirlar(double indOran, double masOran) const {
  const auto oran = oranlar_.find({indOran, masOran});
  return satirSayisi() - (oran == oranlar_.end() ? 0 : oran->second);
}

Belge_Toplamlari Belge_Toplam_Defteri::toplamlar() const {
  Belge_Toplamlari t;
  t.Kdv = Tutar_Yuvarla(kdv_.deger());
  t.Toplam_Fiyat = Tutar_Yuvarla(fiyat_.deger());
  t.Toplam_Indirim = Tutar_Yuvarla(indirim_.deger());
  t.Toplam_Masraf = Tutar_Yuvarla(masraf_.deger());
  t.Kdv_Matrah = Tutar_Yuvarla(t.Toplam_Fiyat + t.Toplam_Masraf - t.Toplam_Indirim + Tutar_Yuvarla(otv_.deger()));
  if (t.Kdv_Matrah != 0) t.Vade_Gun = static_cast<int>(std::trunc(agirlik_.deger() / t.Kdv_Matrah));
  int uzunluk = 0;
  for (const auto& [yer, metin] : aciklamalar_) uzunluk += metin.size();
  t.Aciklama.reserve(uzunluk);
  for (const auto& [yer, metin] : aciklamalar_) t.Aciklama += metin;
  return t;
}

void Baslik_Toplam_Hesapla(Baslik_Toplam_Degerleri& baslik, int duyarHane, const Belge_Cevir& cevir,
                           const QString& yerelPara) {
  Baslik_Toplam_Degerleri b = baslik;

  const double l = genelTutar(b.Gen_Ind_Mik, b.Gen_Ind_Kur, b.Kdv_Matrah, cevir, yerelPara);
  const double m = genelTutar(b.Gen_Mas_Mik, b.Gen_Mas_Kur, b.Kdv_Matrah, cevir, yerelPara);

  // The VAT follows the base in proportion; a document without VAT has none.
  // The term interest is a share of the base after the general discount and
  // expense, and joins it.
  const double o = b.Kdv_Matrah, v = b.Kdv;
  b.Kdv_Matrah = o - l + m;
  b.Vade_Orani = b.Kdv_Matrah * b.T_Vade_Mik / 100;
  b.Kdv_Matrah += b.Vade_Orani;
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

  // The down payment in local money and what it leaves open. No payment
  // asks for no rate.
  const QString odeme = b.Pesin_Ode_Cesit.isEmpty() ? kNakit : b.Pesin_Ode_Cesit;
  const bool visa = odeme == QLatin1String("Visa");
  const double komisyon = visa ? b.Mus_Visa_Oran : 0;
  const double pesinYerel = b.Pesinat == 0 ? 0 : yerel(b.Pesinat, b.Pesinat_Kur, cevir, yerelPara);
  b.Pesinat_Sonrasi = b.Genel_Toplam - (100 - komisyon) * pesinYerel / 100;
  if (odeme != kNakit && !visa) {
    b.Kalan_Miktar = 0;
  } else if (b.Kalan_Kur == yerelPara) {
    b.Kalan_Miktar = b.Genel_Toplam - pesinYerel + komisyon * pesinYerel / 100;
  } else {
    const double toplam = cevir(b.Genel_Toplam, yerelPara, b.Kalan_Kur);
    const double pesin = b.Pesinat == 0                 ? 0
                         : b.Pesinat_Kur == b.Kalan_Kur ? b.Pesinat
                                                        : cevir(b.Pesinat, b.Pesinat_Kur, b.Kalan_Kur);
    b.Kalan_Miktar = toplam - pesin + komisyon * pesin / 100;
  }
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

double Islem_Toplam_Hesapla(double toplamFiyat, double kdv, double kdvMatrah) {
  const double g = kdvMatrah > 0 ? kdv * 100 / kdvMatrah : 0;
  return toplamFiyat + toplamFiyat * g / 100;
}

#include "data/Satir_Hesapla.h"

#include <cmath>
#include <exception>

#include "data/Balmo_Language.h"
#include "data/Islem_Turleri.h"

namespace {

const QString kYuzde = QStringLiteral("%");
const QString kTrue = QStringLiteral("True");
const QString kSatisFiyati = QStringLiteral("Satış Fiyatı");

// Rounds to three decimals: half a thousandth is added, the rest cut off
// toward zero.
double yuvarla3(double x) { return std::trunc(x / 0.001 + 0.5) * 0.001; }

class Hesap {
 public:
  Hesap(Satir_Degerleri& s, const Satir_Hesap_Ortami& o) : s_(s), o_(o), L_(o.Yerel_Para) {}

  void run() {
    karFiyat();
    tutarKdv();
    indirimler();
    masraflar();
    kdvVeToplamlar();
    s_.Genel_Islem = yon(o_.Islem_Turu);
    paylar();
    kendiKalanlar();
  }

 private:
  // x in currency `from` as local money.
  double yerel(double x, const QString& from) const { return from == L_ ? x : o_.cevir(x, from, L_); }

  void karFiyattanKar() {
    const double A = o_.Alis_Fiyat;
    if (A == 0) {
      s_.Kar = 0;
      return;
    }
    const double P = s_.Fiyat_Kur != o_.Alis_Kur ? o_.cevir(s_.Fiyat, s_.Fiyat_Kur, o_.Alis_Kur) : s_.Fiyat;
    s_.Kar = yuvarla3((P - A) / A * 100);
  }

  void fiyatKardan() {
    const double A = o_.Alis_Fiyat;
    double B;
    if (A != 0)
      B = s_.Fiyat_Kur != o_.Alis_Kur ? o_.cevir(A, o_.Alis_Kur, s_.Fiyat_Kur) : A;
    else
      B = s_.Fiyat * 100 / (o_.Onceki_Kar + 100);  // the price without the previous profit
    s_.Fiyat = B + s_.Kar * B / 100;
  }

  void karFiyat() {
    const Islem_Turu_Kurali* tur = islemTuruKurali(o_.Islem_Turu);
    if (o_.Kar_Hesapla != kTrue || (tur && tur->karBaglanmaz)) return;
    const bool fiyatDegisti = s_.Fiyat != o_.Onceki_Fiyat || s_.Fiyat_Kur != o_.Onceki_Fiyat_Kur;
    const bool karDegisti = s_.Kar != o_.Onceki_Kar;
    if (o_.Satis_Tipi == kTrue) {
      if (karDegisti && s_.Fiyat_Kur == o_.Onceki_Fiyat_Kur) {
        fiyatKardan();
      } else if (fiyatDegisti) {
        try {
          karFiyattanKar();
        } catch (const std::exception&) {
          s_.Kar = 0;
        }
      }
    } else if (fiyatDegisti) {
      karFiyattanKar();
    } else if (karDegisti) {
      fiyatKardan();
    }
  }

  void tutarKdv() {
    const double S = s_.Miktar * s_.Fiyat;
    const double K = s_.KDV_O;
    if (s_.Kdv_Dahil == Metin_Dahil) {
      const double V = S - S * 100 / (K + 100);
      s_.Tutar = S - V;
      if (!s_.Fiyat_Kur.isEmpty()) {
        if (s_.Fiyat_Kur == L_) {
          s_.Kdv_Hes = V;
        } else {
          const double SL = o_.cevir(S, s_.Fiyat_Kur, L_);
          s_.Kdv_Hes = SL - SL * 100 / (K + 100);
        }
      }
    } else {
      s_.Tutar = S;
      if (!s_.Fiyat_Kur.isEmpty()) s_.Kdv_Hes = K * yerel(s_.Tutar, s_.Fiyat_Kur) / 100;
    }
    s_.G_Tutar = S;
    T_ = s_.Tutar;
    TL_ = yerel(s_.Tutar, s_.Fiyat_Kur);
  }

  // The first discount or expense: an amount (in its own currency, local
  // when it has none) or a percentage of the line's amount or of the
  // purchase price. A percentage whose currency is empty keeps `eski`.
  double ilk(const QString& tur, double deger, const QString& kur, const QString& taban, double eski) const {
    if (tur != kYuzde) return !kur.isEmpty() && kur != L_ ? o_.cevir(deger, kur, L_) : deger;
    if (taban == kSatisFiyati) {
      if (s_.Fiyat_Kur.isEmpty()) return eski;
      return s_.Fiyat_Kur == L_ ? deger * T_ / 100 : deger * TL_ / 100;
    }
    const QString& CA = o_.Alis_Kur;
    const double A = o_.Alis_Fiyat;
    if (CA.isEmpty()) return eski;
    return CA != L_ ? s_.Miktar * deger * o_.cevir(A, CA, L_) / 100 : A * s_.Miktar * deger / 100;
  }

  // The second discount or expense: as the first, but a percentage of the
  // line's amount is taken from `kalan`, and one of the purchase price uses
  // the price as it stands, in whatever currency.
  double ikinci(const QString& tur, double deger, const QString& kur, const QString& taban, double kalan) const {
    if (tur != kYuzde) return !kur.isEmpty() && kur != L_ ? o_.cevir(deger, kur, L_) : deger;
    if (taban == kSatisFiyati) return s_.Fiyat_Kur.isEmpty() ? 0 : deger * kalan / 100;
    return o_.Alis_Kur.isEmpty() ? 0 : s_.Miktar * deger * o_.Alis_Fiyat / 100;
  }

  // The third and fourth discounts: percentages, only when positive.
  double sonraki(double oran, double kalan) const {
    if (oran <= 0) return 0;
    return o_.Indirim_T == kSatisFiyati ? oran * kalan / 100 : s_.Miktar * oran * o_.Alis_Fiyat / 100;
  }

  void indirimler() {
    s_.Indirim_Miktari = ilk(s_.Indirim_Turu, s_.Indirim, s_.Indirim_Kur, o_.Indirim_T, s_.Indirim_Miktari);
    kalan_ = TL_ - s_.Indirim_Miktari;
    s_.Indirim_Miktari += ikinci(s_.Ind_Tur2, s_.Ind_Mik2, s_.Ind_Dov2, o_.Indirim_T, kalan_);
    kalan_ = TL_ - s_.Indirim_Miktari;
    s_.Indirim_Miktari += sonraki(s_.Indirim3, kalan_);
    kalan_ = TL_ - s_.Indirim_Miktari;
    s_.Indirim_Miktari += sonraki(s_.Indirim4, kalan_);
  }

  void masraflar() {
    kalan_ = s_.Tutar;
    s_.Masraf_Miktari = ilk(s_.Masraf_Turu, s_.Masraf, s_.Masraf_Kur, o_.Masraf_T, s_.Masraf_Miktari);
    kalan_ = TL_ - s_.Masraf_Miktari;
    s_.Masraf_Miktari += ikinci(s_.Mas_Tur2, s_.Mas_Mik2, s_.Mas_Dov2, o_.Masraf_T, kalan_);
  }

  void kdvVeToplamlar() {
    const double K = s_.KDV_O;
    const double D = s_.Masraf_Miktari - s_.Indirim_Miktari;
    W_ = K * D / 100;
    s_.Kdv =
        K * (s_.Fat_Mas_Oran * kalan_ / 100) / 100 + (s_.Kdv_Hes + W_ - K * (s_.Fat_Ind_Oran * kalan_ / 100) / 100);
    s_.Y_TLTutar = s_.Masraf_Miktari + (TL_ - s_.Indirim_Miktari);
    s_.T_Kalan = s_.Masraf_Miktari + (TL_ + s_.Kdv_Hes - s_.Indirim_Miktari) + W_;
  }

  // The kind's pricing direction; a text that is no kind comes in.
  static QString yon(const QString& tur) {
    const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
    return kural ? kural->satirYonu : QStringLiteral("Giriş");
  }

  void paylar() {
    s_.TLTutar = s_.Fat_Mas_Oran * kalan_ / 100 + (s_.Y_TLTutar - s_.Fat_Ind_Oran * kalan_ / 100);
    s_.Kalan = s_.TLTutar + s_.KDV_O * s_.TLTutar / 100;
  }

  void kendiKalanlar() {
    const std::optional<double> kur = o_.kur(s_.Fiyat_Kur);
    if (!kur) return;
    if (*kur > 0) {
      s_.Kalan_Kendi = s_.Kalan / *kur;
      s_.G_Kalan = s_.Kalan_Kendi;
      s_.Kalan_Kdvsiz_Kendi = s_.TLTutar / *kur;
    } else {
      s_.Kalan_Kendi = s_.G_Kalan = s_.Kalan_Kdvsiz_Kendi = 0;
    }
  }

  Satir_Degerleri& s_;
  const Satir_Hesap_Ortami& o_;
  const QString& L_;
  double T_ = 0, TL_ = 0, kalan_ = 0, W_ = 0;
};

}  // namespace

void Satir_Hesapla(Satir_Degerleri& satir, const Satir_Hesap_Ortami& ortam) {
  Satir_Degerleri yeni = satir;
  Hesap(yeni, ortam).run();
  satir = std::move(yeni);
}

QString Satir_Tur_Duzelt(const QString& tur, const QString& ayar) {
  return tur == kYuzde || tur == Metin_Deger ? tur : ayar;
}

QString Kdv_Ekle_Duzelt(const QString& isaret) {
  return isaret == QLatin1String("+") || isaret == QLatin1String("-") ? isaret : QStringLiteral("+");
}

QString Kdv_Dahil_Duzelt(const QString& deger) {
  return deger == Metin_Dahil || deger == Metin_Dahil_Degil ? deger : Metin_Dahil_Degil;
}

std::optional<double> Fiyat_G_Tutardan(double miktar, double fiyat, double gTutar) {
  if (miktar > 0 && fiyat != gTutar / miktar) return gTutar / miktar;
  return std::nullopt;
}

std::optional<double> G_Tutar_Miktardan(const QString& malKodu, bool satirDolduruluyor, bool topluSatirIslemi,
                                        double miktar, double fiyat) {
  if (malKodu.isEmpty() || satirDolduruluyor || topluSatirIslemi) return std::nullopt;
  return miktar * fiyat;
}

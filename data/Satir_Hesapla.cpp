#include "data/Satir_Hesapla.h"

#include <exception>

#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/Yuvarla.h"
#include "platform/Database.h"

namespace {

const QString kYuzde = QStringLiteral("%");
const QString kTrue = QStringLiteral("True");
const QString kSatisFiyati = QStringLiteral("Satış Fiyatı");


// x in currency `from` as local money (`yerel` is the local code).
double yereleCevir(const Satir_Hesap_Ortami& o, double x, const QString& from) {
  return from == o.Yerel_Para ? x : o.cevir(x, from, o.Yerel_Para);
}

class Hesap {
 public:
  Hesap(Satir_Degerleri& s, const Satir_Hesap_Ortami& o) : s_(s), o_(o), L_(o.Yerel_Para) {}

  void run() {
    karFiyat();
    tutarKdv();
    if (o_.Miktar_Tespt != kTrue) s_.G_Tutar = s_.Fiyat * s_.Miktar;
    indirimler();
    masraflar();
    toplamlar();
    kendiKalanlar();
    s_.Genel_Islem = yon(o_.Islem_Turu);
  }

 private:
  double yerel(double x, const QString& from) const { return yereleCevir(o_, x, from); }

  void karFiyattanKar() {
    const double A = o_.Alis_Fiyat;
    if (A == 0) {
      s_.Kar = 0;
      return;
    }
    const double P = s_.Fiyat_Kur != o_.Alis_Kur ? o_.cevir(s_.Fiyat, s_.Fiyat_Kur, o_.Alis_Kur) : s_.Fiyat;
    s_.Kar = (P - A) / A * 100;
    const Islem_Turu_Kurali* tur = islemTuruKurali(o_.Islem_Turu);
    if (!tur || !tur->profitUnrounded) s_.Kar = Yuvarla(s_.Kar, 3);
  }

  void fiyatKardan() {
    const double A = o_.Alis_Fiyat;
    double B;
    if (A != 0)
      B = s_.Fiyat_Kur != o_.Alis_Kur ? o_.cevir(A, o_.Alis_Kur, s_.Fiyat_Kur) : A;
    else  // the (rounded) price without the previous profit
      B = Yuvarlanmis_Fiyat(s_, o_) * 100 / (o_.Onceki_Kar + 100);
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

  // The line's amount without VAT and OTV (Tutar, line currency) and its
  // VAT before discounts (Kdv_Hes, local). A line without a price currency
  // keeps its Kdv_Hes.
  void tutarKdv() {
    const double P = Yuvarlanmis_Fiyat(s_, o_);
    const double K = s_.KDV_O;
    const double S = s_.Miktar * P;
    if (s_.Kdv_Dahil == Metin_Dahil) {
      const double G = Tutar_Yuvarla(S);
      const double V = Tutar_Yuvarla(G - G * 100 / (K + 100));
      const double GO = G * 100 / (s_.OTV + 100);  // the gross without OTV
      s_.Tutar = Tutar_Yuvarla((S - V) * 100 / (s_.OTV + 100));
      if (!s_.Fiyat_Kur.isEmpty()) {
        const double GL = yerel(GO, s_.Fiyat_Kur);
        s_.Kdv_Hes = Tutar_Yuvarla(GL - GL * 100 / (K + 100));
      }
    } else {
      s_.Tutar = Tutar_Yuvarla(S);
      if (!s_.Fiyat_Kur.isEmpty()) s_.Kdv_Hes = Tutar_Yuvarla(yerel(s_.Tutar, s_.Fiyat_Kur) * K / 100);
    }
    // An empty price currency has no local amount.
    TL_ = s_.Fiyat_Kur.isEmpty() ? 0 : yerel(s_.Tutar, s_.Fiyat_Kur);
  }

  // The first discount or expense: an amount (in its own currency, local
  // when it has none) or a percentage of the line's local amount or of the
  // purchase price; a percentage whose base has no currency adds nothing.
  double ilk(const QString& tur, double deger, const QString& kur, const QString& taban) const {
    if (tur != kYuzde) return !kur.isEmpty() && kur != L_ ? o_.cevir(deger, kur, L_) : deger;
    if (taban == kSatisFiyati) return s_.Fiyat_Kur.isEmpty() ? 0 : deger * TL_ / 100;
    const QString& CA = o_.Alis_Kur;
    const double A = o_.Alis_Fiyat;
    if (CA.isEmpty()) return 0;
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

  // Both totals start from nothing; each partial sum is rounded, and the
  // next percentage on the sale base applies to what the rounded ones left.
  void indirimler() {
    double D = Tutar_Yuvarla(ilk(s_.Indirim_Turu, s_.Indirim, s_.Indirim_Kur, o_.Indirim_T));
    D = Tutar_Yuvarla(D + ikinci(s_.Ind_Tur2, s_.Ind_Mik2, s_.Ind_Dov2, o_.Indirim_T, TL_ - D));
    if (s_.Indirim3 > 0) D = Tutar_Yuvarla(D + sonraki(s_.Indirim3, TL_ - D));
    if (s_.Indirim4 > 0) D = Tutar_Yuvarla(D + sonraki(s_.Indirim4, TL_ - D));
    s_.Indirim_Miktari = D;
  }

  void masraflar() {
    double E = Tutar_Yuvarla(ilk(s_.Masraf_Turu, s_.Masraf, s_.Masraf_Kur, o_.Masraf_T));
    E = Tutar_Yuvarla(E + ikinci(s_.Mas_Tur2, s_.Mas_Mik2, s_.Mas_Dov2, o_.Masraf_T, TL_ - E));
    s_.Masraf_Miktari = E;
  }

  // The local values. The document's discount, expense and term interest
  // are shares of the line's local amount TL (the header takes them as
  // percentages of its total of these amounts), so the lines' shares add up
  // to the document's. Nothing is rounded here.
  void toplamlar() {
    const double K = s_.KDV_O;
    const double I = s_.Indirim_Miktari, M = s_.Masraf_Miktari;
    const double X = (M - I) * K / 100;
    const double FI = TL_ * s_.Fat_Ind_Oran / 100;
    const double FM = TL_ * s_.Fat_Mas_Oran / 100;
    const double TV = TL_ * o_.T_Vade_Mik / 100;
    s_.Kdv = s_.Kdv_Hes + X - FI * K / 100 + FM * K / 100 + TV * K / 100;
    s_.Y_TLTutar = TL_ - I + M;
    s_.T_Kalan = TL_ + s_.Kdv_Hes - I + M + X;
    s_.TLTutar = s_.Y_TLTutar - FI + FM + TV;
    s_.OTV_Tutar = s_.TLTutar * s_.OTV / 100;
    s_.Kalan = s_.TLTutar + s_.TLTutar * K / 100 + s_.OTV_Tutar + s_.OTV_Tutar * K / 100;
  }

  // The kind's pricing direction; a text that is no kind comes in.
  static QString yon(const QString& tur) {
    const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
    return kural ? kural->satirYonu : QStringLiteral("Giriş");
  }

  // The remainders in the line's currency: a local line's are its local
  // ones; a foreign line's come from the document's rate row (none leaves
  // them). A rate of 0 or less gives no amount in the currency: the line is
  // refused, naming the currency, as a conversion without a rate is.
  void kendiKalanlar() {
    if (s_.Fiyat_Kur == L_) {
      s_.Kalan_Kendi = s_.G_Kalan = s_.Kalan;
      s_.Kalan_Kdvsiz_Kendi = s_.TLTutar;
      return;
    }
    const std::optional<double> kur = o_.kur(s_.Fiyat_Kur);
    if (!kur) return;
    if (!(*kur > 0))
      throw UserError(s_.Fiyat_Kur + QStringLiteral(" İçin Döviz Kuru Bulunamadı...!"), QStringLiteral("Döviz Kuru"));
    s_.Kalan_Kendi = s_.Kalan / *kur;
    s_.G_Kalan = s_.Kalan_Kendi;
    s_.Kalan_Kdvsiz_Kendi = s_.TLTutar / *kur;
  }

  Satir_Degerleri& s_;
  const Satir_Hesap_Ortami& o_;
  const QString& L_;
  double TL_ = 0;
};

}  // namespace

double Yuvarlanmis_Fiyat(const Satir_Degerleri& s, const Satir_Hesap_Ortami& o) {
  if (Ayar_Fiyat_Yuvarla <= 0) return s.Fiyat;
  // A price without a currency has no local value to round.
  if (s.Fiyat_Kur.isEmpty()) return 0;
  double t = yereleCevir(o, s.Fiyat, s.Fiyat_Kur);
  if (o.Fiyat_Yuvarla > 0) t = Fiyat_Yuvarla(t);
  return s.Fiyat_Kur == o.Yerel_Para ? t : o.cevir(t, o.Yerel_Para, s.Fiyat_Kur);
}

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

std::optional<double> Miktar_G_Tutardan(double fiyat, double gTutar) {
  if (fiyat != 0) return gTutar / fiyat;
  return std::nullopt;
}

std::optional<double> G_Tutar_Miktardan(const QString& malKodu, bool satirDolduruluyor, bool topluSatirIslemi,
                                        double miktar, double fiyat) {
  if (malKodu.isEmpty() || satirDolduruluyor || topluSatirIslemi) return std::nullopt;
  return miktar * fiyat;
}

// Pricing of a document line: the profit and price coupling against the
// item's purchase price, the amount with VAT included or added (and the
// special consumption tax, OTV), the four discounts and two expenses, the
// shares of the document's discount, expense and term interest, the local
// totals and the remainders in the line's own currency.
// Everything here is a plain computation over the values passed in: the
// window reads the line and the settings, calls it and writes the result.
#pragma once
#include <QString>
#include <functional>
#include <optional>

// The money columns of a line (Satis_Alt) that the pricing reads and writes,
// under their column names.
struct Satir_Degerleri {
  double Miktar = 0;
  double Fiyat = 0;
  QString Fiyat_Kur;
  QString Kdv_Dahil;
  double KDV_O = 0;
  double OTV = 0;  // special consumption tax rate, percent
  QString Indirim_Turu;
  double Indirim = 0;
  QString Indirim_Kur;
  QString Ind_Tur2;
  double Ind_Mik2 = 0;
  QString Ind_Dov2;
  double Indirim3 = 0;
  double Indirim4 = 0;
  QString Masraf_Turu;
  double Masraf = 0;
  QString Masraf_Kur;
  QString Mas_Tur2;
  double Mas_Mik2 = 0;
  QString Mas_Dov2;
  double Fat_Ind_Oran = 0;
  double Fat_Mas_Oran = 0;
  // Written.
  double Kar = 0;
  double Tutar = 0;
  double Kdv_Hes = 0;
  double G_Tutar = 0;
  double Indirim_Miktari = 0;
  double Masraf_Miktari = 0;
  double Kdv = 0;
  double T_Kalan = 0;
  double Y_TLTutar = 0;
  double TLTutar = 0;
  double Kalan = 0;
  double Kalan_Kendi = 0;
  double G_Kalan = 0;
  double Kalan_Kdvsiz_Kendi = 0;
  double OTV_Tutar = 0;  // local
  QString Genel_Islem;

  bool operator==(const Satir_Degerleri&) const = default;
};

// What the pricing needs besides the line.
struct Satir_Hesap_Ortami {
  QString Islem_Turu;     // the document's kind
  QString Satis_Tipi;     // header; "True" = the customer is priced cost-plus
  QString Kar_Hesapla;    // Sistem.Kar_Hesapla; "True" = couple profit and price
  QString Indirim_T;      // Sistem.Indirim_T; "Satış Fiyatı" = percentages on the line's amount
  QString Masraf_T;       // Sistem.Masraf_T, the same for expenses
  QString Yerel_Para;     // the local currency code
  QString Miktar_Tespt;   // Sistem.Miktar_Tespt; "True" = G_Tutar is typed, not Fiyat × Miktar
  double T_Vade_Mik = 0;  // header's term interest, percent of the line's local amount
  // Ana_Sistem2.Fiyat_Yuvarla as stored now: with the price decimals
  // (Ayar_Fiyat_Yuvarla) above 0, a price is rounded in local money only
  // when this is above 0 too.
  int Fiyat_Yuvarla = 0;
  double Alis_Fiyat = 0;  // the item's purchase price (Stok.Alis_Fiyat1)
  QString Alis_Kur;       // its currency (Stok.Alis_Kur1)
  // The line's price, profit and price currency when its change began.
  double Onceki_Fiyat = 0;
  double Onceki_Kar = 0;
  QString Onceki_Fiyat_Kur;
  // An amount in one currency expressed in another at the document's rates;
  // throws when it cannot be made.
  std::function<double(double amount, const QString& from, const QString& to)> cevir;
  // The document's rate (Islem_Kur.Kur) of a currency; nullopt when the
  // document has no row for it.
  std::function<std::optional<double>(const QString& kisaltma)> kur;
};

// Prices the line. Amounts are rounded to the decimals of amounts
// (Tutar_Yuvarla) where a step keeps them; the profit always to three
// decimals. A conversion that throws, or a foreign line whose document rate
// is 0 or less (UserError naming the currency), leaves the line as it was;
// the exception goes on to the caller. The one exception kept inside is a failed
// profit computation of a cost-plus customer, which gives a profit of 0.
void Satir_Hesapla(Satir_Degerleri& satir, const Satir_Hesap_Ortami& ortam);

// The price the amounts are computed from: the line's price, or, with price
// decimals set (Ayar_Fiyat_Yuvarla and ortam.Fiyat_Yuvarla above 0), the
// price in local money rounded to them and converted back.
double Yuvarlanmis_Fiyat(const Satir_Degerleri& satir, const Satir_Hesap_Ortami& ortam);

// A discount or expense kind as a field keeps it: "%" and "Değer" stay, any
// other text becomes the setting's value.
QString Satir_Tur_Duzelt(const QString& tur, const QString& ayar);
// The VAT sign: "+" and "-" stay, any other text becomes "+".
QString Kdv_Ekle_Duzelt(const QString& isaret);
// "Dahil" and "Dahil Değil" stay, any other text becomes "Dahil Değil".
QString Kdv_Dahil_Duzelt(const QString& deger);
// The price a typed gross amount gives: G_Tutar / Miktar when the quantity is
// positive and the price differs from it; nullopt leaves the price alone.
std::optional<double> Fiyat_G_Tutardan(double miktar, double fiyat, double gTutar);
// The quantity a typed gross amount gives when the quantity follows the
// total (Sistem.Miktar_Tespt): G_Tutar / Fiyat; nullopt for a zero price.
std::optional<double> Miktar_G_Tutardan(double fiyat, double gTutar);
// The gross amount a typed quantity gives (Miktar × Fiyat) for a line with an
// item, while neither the line's own fill nor a batch rewrite of the lines is
// running; nullopt leaves it alone.
std::optional<double> G_Tutar_Miktardan(const QString& malKodu, bool satirDolduruluyor, bool topluSatirIslemi,
                                        double miktar, double fiyat);

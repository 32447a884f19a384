// Totals of a commercial document's header (Satis_Islem): the sums over its
// lines (Satis_Alt) and the header's own figures computed before it is
// written (general discount and expense, VAT, rounding, grand total and the
// remainder in the remainder's currency). Everything here is a plain
// computation over the values passed in: the document reads the lines, the
// header and the settings, calls it and writes the result.
#pragma once
#include <QString>
#include <QHash>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// An amount in one currency expressed in another at the document's rates;
// throws when it cannot be made.
using Belge_Cevir = std::function<double(double amount, const QString& from, const QString& to)>;

// Days of a term given as a count of units: "Gün" the count, "Hafta" × 7,
// "Ay" × 30, "Yıl" × 365, any other unit 0. A fractional count gives the
// whole days of the product, cut toward zero (1.5 "Hafta" is 10 days).
int Opsiyon_Gun(const QString& tur, double sayi);

// The columns of a line (Satis_Alt) that the document totals read, under
// their column names.
struct Toplam_Satiri {
  double Kdv_Hes = 0;
  double KDV_O = 0;
  double Masraf_Miktari = 0;
  double Indirim_Miktari = 0;
  double Tutar = 0;
  QString Fiyat_Kur;
  double TLTutar = 0;
  // The line's amount before the general discount and expense shares, in
  // local money: the weight of its term.
  double Y_TLTutar = 0;
  // The special consumption tax of the line, in local money: part of the
  // VAT base, and taxed at the line's VAT rate.
  double OTV_Tutar = 0;
  QString Opsiyon_Turu;
  double Opsiyon = 0;
  QString Mal_Adi;
  double Miktar = 0;
  QString Miktar_Birim;
};

// What the lines give the header.
struct Belge_Toplamlari {
  double Kdv = 0;
  double Toplam_Fiyat = 0;
  double Toplam_Indirim = 0;
  double Toplam_Masraf = 0;
  // Toplam_Fiyat + Toplam_Masraf − Toplam_Indirim + the lines' OTV_Tutar.
  double Kdv_Matrah = 0;
  // Days from the document date to the term (Vade_Opsiyonu): the lines'
  // terms weighted by their Y_TLTutar over Kdv_Matrah, cut toward zero;
  // nullopt when Kdv_Matrah is 0 and the term is left alone.
  std::optional<int> Vade_Gun;
  // "-" + Mal_Adi + " " + Miktar + " " + Miktar_Birim for every line, the
  // header's Aciklama when Sistem.Aciklama_Ekle is "True".
  QString Aciklama;
};

// Sums the lines in their order. Amounts in another currency than
// `yerelPara` go through `cevir`; a conversion that throws lets the
// exception through. Every sum is exact, rounded once at the end
// (Tam_Toplam): the same lines give the same totals in any order, and so do
// the totals a Belge_Toplam_Defteri keeps line by line. With amounts rounded
// (Ayar_Yuvarla above 0, Tutar_Yuvarla) each line's share is rounded, and
// each total once more after the exact sum.
Belge_Toplamlari Belge_Toplamlari_Hesapla(const std::vector<Toplam_Satiri>& satirlar, const Belge_Cevir& cevir,
                                          const QString& yerelPara);

// A sum of numbers kept exactly, as non-overlapping partial sums: a value
// added and later taken away leaves no trace, and the total is the exact sum
// rounded once to the nearest double (halves to even), whatever the order
// the values came and went in.
class Tam_Toplam {
 public:
  void ekle(double x);
  void cikar(double x) { ekle(-x); }
  double deger() const;

 private:
  std::vector<double> parcalar_;
};

// What one line adds to the document totals, in local money.
struct Satir_Payi {
  double Kdv = 0;  // Kdv_Hes with its own discounts, expenses and OTV in the base
  double Toplam_Fiyat = 0;
  double Toplam_Indirim = 0;
  double Toplam_Masraf = 0;
  double Otv = 0;      // OTV_Tutar
  double Agirlik = 0;  // Y_TLTutar × the term's days
  QString Aciklama;    // "-" + Mal_Adi + " " + Miktar + " " + Miktar_Birim
  // The line's shares of the general discount and expense (Fat_Ind_Oran,
  // Fat_Mas_Oran, an empty one as 0), as the line holds them; the caller
  // sets them, Satir_Payi_Hesapla leaves them 0.
  double Fat_Ind_Oran = 0;
  double Fat_Mas_Oran = 0;
  // The line's stored amounts as the database sums them (Satir_Imzasi),
  // which tells a ledger whether the lines changed under it.
  double Imza = 0;
};

// The line's share; a conversion that throws lets the exception through.
Satir_Payi Satir_Payi_Hesapla(const Toplam_Satiri& satir, const Belge_Cevir& cevir, const QString& yerelPara);

// The totals of one document's lines kept line by line: a saved line puts
// its share in place of the share it had, a deleted line takes its share
// away. The totals equal Belge_Toplamlari_Hesapla over the same lines in the
// order of (sira, satir), so a document keeps them at the cost of its one
// changed line instead of reading every line.
class Belge_Toplam_Defteri {
 public:
  // The line `satir` (its key) at position `sira` (Sira_Numarasi; a line
  // without one goes first) with its share, in place of what it had.
  void koy(qint64 satir, double sira, Satir_Payi pay);
  // Takes the line's share away; nothing for a line it does not hold.
  void cikar(qint64 satir);
  int satirSayisi() const { return int(satirlar_.size()); }
  Belge_Toplamlari toplamlar() const;
  // How many lines hold other shares of the general discount and expense
  // than these.
  int oraniFarkliSatirlar(double indOran, double masOran) const;
  // The sums the database gives for the same lines with Satir_Imzasi: the
  // keys' sum and the lines' amounts' sum. Another workstation's line
  // added, deleted or changed in the same document changes them.
  qint64 anahtarToplami() const { return anahtarlar_; }
  double imza() const { return imza_.deger(); }

 private:
  struct Kayit {
    double sira = 0;
    Satir_Payi pay;
  };
  QHash<qint64, Kayit> satirlar_;
  std::map<std::pair<double, qint64>, QString> aciklamalar_;
  std::map<std::pair<double, double>, int> oranlar_;  // lines by their shares
  Tam_Toplam kdv_, fiyat_, indirim_, masraf_, otv_, agirlik_, imza_;
  qint64 anahtarlar_ = 0;
};

// The stored amounts of a line summed into its signature, in the form
// SQL sums them: Coalesce(TLTutar, 0) + Coalesce(Kdv_Hes, 0) +
// Coalesce(Tutar, 0) + Coalesce(Miktar, 0) + Coalesce(Y_TLTutar, 0) +
// Coalesce(OTV_Tutar, 0): every amount the totals read besides the
// discounts and expenses, which move with them.
double Satir_Imzasi(const Toplam_Satiri& satir);

// The header columns (Satis_Islem) that the computation before a save reads
// and writes, under their column names.
struct Baslik_Toplam_Degerleri {
  // Kdv_Matrah and Kdv come in as the line totals left them.
  double Kdv_Matrah = 0;
  double Kdv = 0;
  double Gen_Ind_Mik = 0;
  QString Gen_Ind_Kur;  // "%" or a currency code
  double Gen_Mas_Mik = 0;
  QString Gen_Mas_Kur;  // "%" or a currency code
  QString Kdv_Ayri;     // "B" VAT added to the total; "A", "Y", "T", "True" not
  double Kdv_Indirimi = 0;
  // Term interest, percent of the base.
  double T_Vade_Mik = 0;
  double Toplam_Indirim = 0;
  double Toplam_Masraf = 0;
  double Toplam_Fiyat = 0;
  QString Gen_Ind_Tur;  // "True" = "Yuvarla" ticked, the typed Yuvarlama counts
  double Yuvarlama = 0;
  QString Kalan_Kur;
  // The down payment, its currency and kind ("Nakit", "Visa" with the card
  // commission Mus_Visa_Oran in percent; empty reads as "Nakit").
  double Pesinat = 0;
  QString Pesinat_Kur;
  QString Pesin_Ode_Cesit;
  double Mus_Visa_Oran = 0;
  // Written.
  double Vade_Orani = 0;
  double Kdv_Eski = 0;
  double Toplam_Ind = 0;
  double Toplam_Mas = 0;
  double Genel_Toplam = 0;
  double Kalan_Miktar = 0;
  double Yuzde_Ind = 0;
  // Not a column: what is left of Genel_Toplam in local money once the
  // down payment is taken off (net of the card commission for "Visa"),
  // whatever its kind; below -0.1 the down payment is above the total.
  double Pesinat_Sonrasi = 0;

  bool operator==(const Baslik_Toplam_Degerleri&) const = default;
};

// Computes the header's figures before it is written. `duyarHane` is
// Sistem.Duyar_Hane_Sayisi as a number: with "Yuvarla" not ticked
// (Gen_Ind_Tur "False") a non-zero value rounds the total by
// Yuvarlama_Farki. The term interest (Vade_Orani, T_Vade_Mik percent of the
// base after the general discount and expense) joins the base. Kalan_Miktar
// is the total less the down payment in Kalan_Kur: "Nakit" takes the
// payment off, "Visa" takes it off and adds the commission on it back, any
// other kind leaves nothing open (0). A conversion that throws leaves the
// header as it was; the exception goes on to the caller.
void Baslik_Toplam_Hesapla(Baslik_Toplam_Degerleri& baslik, int duyarHane, const Belge_Cevir& cevir,
                           const QString& yerelPara);

// The automatic rounding of a total I. I is first rounded to a whole number
// (halves to the even one) and written as decimal text. K > 0 raises it to
// the next multiple of 10^K, unless its last K digits are already 0 or the
// text has no more than K + 1 characters; K < 0 cuts it down to a multiple
// of 10^-K, unless the text has no more than -K characters or what stands
// before the last -K characters reads as 0. Returns the amount to add to I
// (0 when nothing is rounded, and for K = 0).
double Yuvarlama_Farki(double I, int K);

// The header's Islem_Toplam: Toplam_Fiyat with VAT at the document's mean
// rate, Toplam_Fiyat + Toplam_Fiyat × g / 100 with g = Kdv × 100 /
// Kdv_Matrah (0 when Kdv_Matrah is not above 0).
double Islem_Toplam_Hesapla(double toplamFiyat, double kdv, double kdvMatrah);

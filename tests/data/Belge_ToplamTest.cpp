/*
 * Checks the arithmetic of a document's totals against hand-worked figures. Line records are
 * summed by Belge_Toplamlari_Hesapla, while Baslik_Toplam_Hesapla takes a header already holding
 * the lines' sums and applies general discount, expense, interest, VAT mode, rounding and down
 * payment. Both receive the currency conversion as a callback, so fixed rates here decide the
 * results. The ledger tests put line shares in and take them out, then demand exactly the totals
 * of a full recomputation. The digits setting Ayar_Yuvarla is global state, so the test that
 * changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "data/Belge_Toplam.h"
#include "data/Globals.h"
#include "platform/Database.h"

namespace {

const QString kTL = QStringLiteral("TL");
const QString kUSD = QStringLiteral("USD");
const QString kGBP = QStringLiteral("GBP");

// The document's rates: TL 1 and USD 30; any other code cannot be converted.
double cevir(double amount, const QString& from, const QString& to) {
  // Rates are in TL per unit, so a conversion multiplies by the source rate and divides by the
  // target's: 2 USD give 2 × 30 / 1 = 60 TL, and 300 TL give 10 USD.
  static const std::map<QString, double> kurlar = {{kTL, 1}, {kUSD, 30}};
  // Comes before the lookup, so an amount already in the wanted currency needs no rate, even in
  // GBP.
  if (from == to) return amount;
  const auto a = kurlar.find(from), b = kurlar.find(to);
  // The message names the code that has no rate, the source first if both lack one; the refusal
  // test looks for that code in the text.
  if (a == kurlar.end() || b == kurlar.end())
    throw UserError((a == kurlar.end() ? from : to) + QStringLiteral(" İçin Döviz Kuru Bulunamadı...!"));
  return amount * a->second / b->second;
}

// J is the difference to add to I, not the rounded value: 1234.56 + 65.44 = 1300. A positive K
// raises and a negative one cuts down, with its size giving the number of trailing digits cleared.
// Negative amounts follow the digits of the text, so -1234.56 with K 2 ends at -1100.
TEST(Belge_Toplam, Yuvarlama_Farki) {
  const struct {
    double I;
    int K;
    double J;
  } durumlar[] = {
      // Raised to the next hundred.
      {1234.56, 2, 65.44},
      {1299.6, 2, 0},         // rounds to 1300, already on the hundred
      {1300, 2, 0},           // already on the hundred
      {235.4, 2, 0},          // "235": too few digits
      {-1234.56, 2, 134.56},  // "-1235": the text's head "-12" plus one
      // Raised to the next ten; the whole number is taken halves to even.
      {1234.56, 1, 5.44},
      {1230.5, 1, 0},    // 1230, not 1231
      {1229.5, 1, 0},    // 1230, not 1229
      {1225.5, 1, 4.5},  // 1226 → 1230
      {95, 1, 0},        // "95": too few digits
      // Cut down.
      {1234.56, -1, -4.56},
      {7.2, -1, 0},  // "7": too few digits
      {1234.56, -2, -34.56},
      {1249.5, -2, -49.5},  // 1250 → 1200
      {1200, -2, 0},
      {99.4, -2, 0},          // "99": too few digits
      {-1234.56, -2, 34.56},  // "-1235" → "-1200"
      {-35.2, -2, 0},         // "-35": only the sign stands before the cut
      // No rounding.
      {1234.56, 0, 0},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(testing::Message() << d.I << " K " << d.K);
    // A tolerance is needed because differences such as 1300 - 1234.56 have no exact binary value.
    EXPECT_NEAR(Yuvarlama_Farki(d.I, d.K), d.J, 1e-9);
  }
}

// A week counts 7 days, a month 30 and a year 365. The product is cut toward zero: 1.5 weeks are
// 10.5 and give 10, and -1.5 days give -1. The unit must match to the letter, so lower case, a
// trailing blank or an empty text gives 0 days.
TEST(Belge_Toplam, Opsiyon_Gun) {
  const struct {
    const char* tur;
    double sayi;
    int gun;
  } durumlar[] = {
      {"Gün", 3, 3},   {"Hafta", 2, 14},  {"Ay", 2, 60}, {"Yıl", 1, 365}, {"Hafta", 1.5, 10},
      {"Gün", 2.9, 2}, {"Gün", -1.5, -1}, {"gün", 3, 0}, {"", 5, 0},      {"Ay ", 1, 0},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(testing::Message() << d.tur << " " << d.sayi);
    EXPECT_EQ(Opsiyon_Gun(QString::fromUtf8(d.tur), d.sayi), d.gun);
  }
}

using Baslik = Baslik_Toplam_Degerleri;
using D = double Baslik::*;

// A base of 1000 with VAT 180 as the lines left it, VAT added ("B"), no
// general discount or expense, no rounding; the lines' own discounts 25 and
// expenses 5 on an amount of 1020.
struct Girdi {
  Baslik b;
  // Handed over as the rounding digits, with the same meaning as K of Yuvarlama_Farki; 0 leaves
  // the total unrounded.
  int K = 0;
  Girdi() {
    b.Kdv_Matrah = 1000;
    b.Kdv = 180;
    // With all four currencies local, a case needs a conversion only where it changes one of them.
    b.Gen_Ind_Kur = b.Gen_Mas_Kur = b.Kalan_Kur = b.Pesinat_Kur = kTL;
    b.Kdv_Ayri = QStringLiteral("B");
    // "False" lets K round the total automatically, "True" adds the typed Yuvarlama instead, and
    // an empty text does neither, as the rounding cases below show.
    b.Gen_Ind_Tur = QStringLiteral("False");
    b.Toplam_Indirim = 25;
    b.Toplam_Masraf = 5;
    // Fits the other figures: 1020 - 25 + 5 = 1000, the base. It is also the divisor of Yuzde_Ind.
    b.Toplam_Fiyat = 1020;
  }
};

// One header case: kur changes the default input, and beklenen pairs a header field, as a member
// pointer, with its expected value. Fields not listed are not checked.
struct Durum {
  const char* ad;
  std::function<void(Girdi&)> kur;
  std::vector<std::pair<D, double>> beklenen;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

// The figures build on each other: general discount, expense and interest change the base, VAT
// follows the base in proportion, the mode decides whether VAT joins the total, rounding adjusts
// that total, and the down payment reduces what remains. A changed early figure therefore moves
// the later expectations of its case.
const Durum kDurumlar[] = {
    {"Plain",
     [](Girdi&) {},
     {{&Baslik::Kdv_Matrah, 1000},
      {&Baslik::Kdv, 180},
      {&Baslik::Kdv_Eski, 180},
      {&Baslik::Toplam_Ind, 25},
      {&Baslik::Toplam_Mas, 5},
      {&Baslik::Genel_Toplam, 1180},
      {&Baslik::Kalan_Miktar, 1180},
      {&Baslik::Yuzde_Ind, 25 * 100.0 / 1020}}},
    {"PercentDiscountVatAdded",
     [](Girdi& g) {
       // 10 % of 1000 takes 100 off the base, and VAT shrinks with it: 180 × 900 / 1000 = 162.
       // Toplam_Ind adds the lines' own 25 to the 100.
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
     },
     {{&Baslik::Kdv_Matrah, 900},
      {&Baslik::Kdv, 162},
      {&Baslik::Kdv_Eski, 162},
      {&Baslik::Toplam_Ind, 125},
      {&Baslik::Genel_Toplam, 1062},
      {&Baslik::Yuzde_Ind, 125 * 100.0 / 1020}}},
    {"PercentDiscountVatAddedWithVatDiscount",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       // Taken off the VAT after it was scaled, 162 - 12 = 150, while Kdv_Eski keeps the 162. The
       // total uses the reduced VAT.
       g.b.Kdv_Indirimi = 12;
     },
     {{&Baslik::Kdv_Matrah, 900},
      {&Baslik::Kdv, 150},
      {&Baslik::Kdv_Eski, 162},
      {&Baslik::Genel_Toplam, 1050},
      {&Baslik::Kalan_Miktar, 1050}}},
    {"PercentDiscountVatApart",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       g.b.Kdv_Indirimi = 12;
       // VAT is still worked out in this mode but stays outside the total, which is the bare base
       // of 900.
       g.b.Kdv_Ayri = QStringLiteral("A");
     },
     {{&Baslik::Kdv_Matrah, 900}, {&Baslik::Kdv, 150}, {&Baslik::Kdv_Eski, 162}, {&Baslik::Genel_Toplam, 900}}},
    {"PercentExpenseOnTheLinesBase",
     [](Girdi& g) {
       // Both percentages are taken from the lines' 1000: 50 on and 100 off give 950. Taking the
       // discount after the expense would make it 105.
       g.b.Gen_Mas_Kur = QStringLiteral("%");
       g.b.Gen_Mas_Mik = 5;
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
     },
     {{&Baslik::Kdv_Matrah, 950}, {&Baslik::Toplam_Mas, 55}, {&Baslik::Toplam_Ind, 125}}},
    {"ForeignDiscountLocalExpense",
     [](Girdi& g) {
       // 10 USD are 300 TL, so the base is 1000 - 300 + 50 = 750 and the VAT 180 × 0.75 = 135.
       g.b.Gen_Ind_Kur = kUSD;
       g.b.Gen_Ind_Mik = 10;
       g.b.Gen_Mas_Mik = 50;
     },
     {{&Baslik::Kdv_Matrah, 750},
      {&Baslik::Kdv, 135},
      {&Baslik::Toplam_Ind, 325},
      {&Baslik::Toplam_Mas, 55},
      {&Baslik::Genel_Toplam, 885}}},
    {"WithoutVat",
     [](Girdi& g) {
       g.b.Kdv_Ayri = QStringLiteral("Y");
       g.b.Gen_Ind_Mik = 100;
       // In mode "Y" both VAT figures are 0, and the VAT discount must not push them to -12.
       g.b.Kdv_Indirimi = 12;
     },
     {{&Baslik::Kdv_Matrah, 900}, {&Baslik::Kdv, 0}, {&Baslik::Kdv_Eski, 0}, {&Baslik::Genel_Toplam, 900}}},
    {"ExpenseOnEmptyBaseHasNoVat",
     [](Girdi& g) {
       // VAT follows the ratio of new to old base, and an old base of 0 has no such ratio; the
       // expense alone then carries no VAT.
       g.b.Kdv_Matrah = 0;
       g.b.Kdv = 0;
       g.b.Gen_Mas_Mik = 100;
     },
     {{&Baslik::Kdv_Matrah, 100}, {&Baslik::Kdv, 0}, {&Baslik::Genel_Toplam, 100}}},
    {"UnknownModeAddsVat", [](Girdi& g) { g.b.Kdv_Ayri.clear(); }, {{&Baslik::Genel_Toplam, 1180}}},
    {"ModeTrueKeepsVatApart", [](Girdi& g) { g.b.Kdv_Ayri = QStringLiteral("True"); }, {{&Baslik::Genel_Toplam, 1000}}},
    {"RemainderInForeignCurrency",
     [](Girdi& g) { g.b.Kalan_Kur = kUSD; },
     {{&Baslik::Genel_Toplam, 1180}, {&Baslik::Kalan_Miktar, 1180.0 / 30}}},
    {"DiscountShareWithoutAmount",
     [](Girdi& g) {
       // Without an amount the discount has nothing to be a share of, so Yuzde_Ind is 0 rather
       // than a division by zero.
       g.b.Toplam_Fiyat = 0;
       g.b.Gen_Ind_Mik = 40;
     },
     {{&Baslik::Toplam_Ind, 65}, {&Baslik::Yuzde_Ind, 0}}},
    {"AutomaticRounding",
     [](Girdi& g) {
       g.K = 2;
       g.b.Kdv_Matrah = 1234.56;
       g.b.Kdv_Ayri = QStringLiteral("A");
       // A leftover value that automatic rounding must overwrite, not add to.
       g.b.Yuvarlama = 7;
     },
     {{&Baslik::Yuvarlama, 65.44}, {&Baslik::Genel_Toplam, 1300}, {&Baslik::Kalan_Miktar, 1300}}},
    {"AutomaticRoundingOnTheTotalWithVat",
     [](Girdi& g) {
       // The rounding works on the total with VAT, 1000 + 234.56 = 1234.56, and not on the base,
       // which is already on the hundred.
       g.K = -2;
       g.b.Kdv_Matrah = 1000;
       g.b.Kdv = 234.56;
     },
     {{&Baslik::Yuvarlama, -34.56}, {&Baslik::Genel_Toplam, 1200}}},
    {"TypedRounding",
     [](Girdi& g) {
       g.K = 2;
       g.b.Gen_Ind_Tur = QStringLiteral("True");
       g.b.Kdv_Matrah = 99.56;
       g.b.Kdv_Ayri = QStringLiteral("A");
       // Typed rounding is kept as it stands and added: 99.56 + 0.44 = 100.
       g.b.Yuvarlama = 0.44;
     },
     {{&Baslik::Yuvarlama, 0.44}, {&Baslik::Genel_Toplam, 100}}},
    {"TypedRoundingIgnoredWhenNotTicked",
     [](Girdi& g) {
       g.b.Yuvarlama = 0.44;
       // Neither kind of rounding applies, although K is 2: raising 1180 to the hundred would give
       // 1200.
       g.b.Gen_Ind_Tur = QString();
       g.K = 2;
     },
     {{&Baslik::Yuvarlama, 0.44}, {&Baslik::Genel_Toplam, 1180}}},
    {"NoDigitsSettingNoRounding",
     [](Girdi& g) { g.b.Yuvarlama = 0.44; },
     {{&Baslik::Yuvarlama, 0.44}, {&Baslik::Genel_Toplam, 1180}}},
    {"PercentDiscountWithoutVat",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       g.b.Kdv_Ayri = QStringLiteral("Y");
     },
     {{&Baslik::Kdv_Matrah, 900}, {&Baslik::Kdv, 0}, {&Baslik::Genel_Toplam, 900}, {&Baslik::Kalan_Miktar, 900}}},
    // Term interest: a share of the base, and the VAT follows the base.
    {"TermInterest",
     [](Girdi& g) { g.b.T_Vade_Mik = 2; },
     {{&Baslik::Vade_Orani, 20},
      {&Baslik::Kdv_Matrah, 1020},
      {&Baslik::Kdv, 183.6},
      {&Baslik::Kdv_Eski, 183.6},
      {&Baslik::Genel_Toplam, 1203.6},
      {&Baslik::Kalan_Miktar, 1203.6}}},
    {"TermInterestAfterTheGeneralDiscountAndExpense",
     [](Girdi& g) {
       // Discount and expense of 100 each cancel out, so the interest is again 2 % of 1000.
       g.b.T_Vade_Mik = 2;
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       g.b.Gen_Mas_Mik = 100;
     },
     {{&Baslik::Vade_Orani, 20}, {&Baslik::Kdv_Matrah, 1020}, {&Baslik::Kdv, 183.6}, {&Baslik::Toplam_Ind, 125}}},
    // The down payment and what it leaves open, on a total of 1062.
    {"CashDownPayment",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       g.b.Pesinat = 100;
       g.b.Pesin_Ode_Cesit = QStringLiteral("Nakit");
     },
     {{&Baslik::Genel_Toplam, 1062}, {&Baslik::Kalan_Miktar, 962}, {&Baslik::Pesinat_Sonrasi, 962}}},
    {"CardDownPaymentLeavesTheCommissionOpen",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       g.b.Pesinat = 100;
       g.b.Pesin_Ode_Cesit = QStringLiteral("Visa");
       // The 3 % commission on the 100 paid stays owed: 1062 - 100 + 3 = 965.
       g.b.Mus_Visa_Oran = 3;
     },
     {{&Baslik::Kalan_Miktar, 965}, {&Baslik::Pesinat_Sonrasi, 965}}},
    {"OpenAccountLeavesNothing",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       g.b.Pesinat = 100;
       // On open account Kalan_Miktar becomes 0, while Pesinat_Sonrasi still shows 1062 - 100. The
       // card rate set below has no effect with this payment kind.
       g.b.Pesin_Ode_Cesit = QStringLiteral("Açık Hesap");
       g.b.Mus_Visa_Oran = 3;
     },
     {{&Baslik::Genel_Toplam, 1062}, {&Baslik::Kalan_Miktar, 0}, {&Baslik::Pesinat_Sonrasi, 962}}},
    {"NoPaymentKindIsCash", [](Girdi& g) { g.b.Pesinat = 180; }, {{&Baslik::Kalan_Miktar, 1000}}},
    {"ForeignDownPayment",
     [](Girdi& g) {
       // 2 USD are 60 TL, which leaves 1180 - 60 = 1120.
       g.b.Pesinat = 2;
       g.b.Pesinat_Kur = kUSD;
       g.b.Pesin_Ode_Cesit = QStringLiteral("Nakit");
     },
     {{&Baslik::Kalan_Miktar, 1120}, {&Baslik::Pesinat_Sonrasi, 1120}}},
    {"DownPaymentInTheRemainderCurrency",
     [](Girdi& g) {
       // The two results are in different currencies: Kalan_Miktar in USD with 3 % of 10 left
       // open, Pesinat_Sonrasi in TL with 97 % of the 300 TL taken off.
       g.b.Kalan_Kur = kUSD;
       g.b.Pesinat = 10;
       g.b.Pesinat_Kur = kUSD;
       g.b.Pesin_Ode_Cesit = QStringLiteral("Visa");
       g.b.Mus_Visa_Oran = 3;
     },
     {{&Baslik::Kalan_Miktar, 1180.0 / 30 - 10 + 0.3}, {&Baslik::Pesinat_Sonrasi, 1180 - 300 * 0.97}}},
    {"LocalDownPaymentForeignRemainder",
     [](Girdi& g) {
       g.b.Kalan_Kur = kUSD;
       g.b.Pesinat = 300;
       g.b.Pesin_Ode_Cesit = QStringLiteral("Nakit");
     },
     {{&Baslik::Kalan_Miktar, 1180.0 / 30 - 10}}},
    {"DownPaymentAboveTheTotal",
     [](Girdi& g) {
       g.b.Gen_Ind_Kur = QStringLiteral("%");
       g.b.Gen_Ind_Mik = 10;
       // An overpayment shows as a negative remainder, 1062 - 1100 = -38; it is not held at 0.
       g.b.Pesinat = 1100;
       g.b.Pesin_Ode_Cesit = QStringLiteral("Nakit");
     },
     {{&Baslik::Kalan_Miktar, -38}, {&Baslik::Pesinat_Sonrasi, -38}}},
    // A down payment in a currency without a rate asks for none while it is 0.
    {"NoDownPaymentNoRate",
     [](Girdi& g) { g.b.Pesinat_Kur = kGBP; },
     {{&Baslik::Kalan_Miktar, 1180}, {&Baslik::Pesinat_Sonrasi, 1180}}},
};

class Baslik_Toplam_Test : public testing::TestWithParam<Durum> {};

TEST_P(Baslik_Toplam_Test, ComputesTheHeader) {
  const Durum& d = GetParam();
  // Built anew for each case, so no case sees the changes of another.
  Girdi g;
  d.kur(g);
  Baslik b = g.b;
  Baslik_Toplam_Hesapla(b, g.K, cevir, kTL);
  for (size_t i = 0; i < d.beklenen.size(); ++i)
    EXPECT_NEAR(b.*d.beklenen[i].first, d.beklenen[i].second, 1e-9) << "expectation " << i;
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, Baslik_Toplam_Test, testing::ValuesIn(kDurumlar),
                         [](const testing::TestParamInfo<Durum>& i) { return std::string(i.param.ad); });

// A refused conversion, early (the discount) or after most figures are
// already computed (the remainder), leaves the header as it was.
TEST(Belge_Toplam, FailedConversionLeavesTheHeader) {
  // The field only selects which currency is set to GBP below; it is not itself the value under
  // test.
  for (const D alan : {&Baslik::Gen_Ind_Mik, &Baslik::Gen_Mas_Mik, &Baslik::Kalan_Miktar, &Baslik::Pesinat}) {
    Girdi g;
    g.K = 2;
    g.b.Gen_Ind_Mik = 10;
    // Yuvarlama and Genel_Toplam start with values a completed calculation would replace, so a
    // partly written header shows up in the comparison.
    g.b.Yuvarlama = 3;
    g.b.Genel_Toplam = 17;
    if (alan == &Baslik::Gen_Ind_Mik) g.b.Gen_Ind_Kur = kGBP;
    // The general expense is 0 here and its conversion is still refused, unlike a down payment of
    // 0.
    if (alan == &Baslik::Gen_Mas_Mik) g.b.Gen_Mas_Kur = kGBP;
    if (alan == &Baslik::Kalan_Miktar) g.b.Kalan_Kur = kGBP;
    // The amount has to differ from 0, since an empty down payment asks for no rate.
    if (alan == &Baslik::Pesinat) g.b.Pesinat = 5, g.b.Pesinat_Kur = kGBP;
    Baslik b = g.b;
    try {
      Baslik_Toplam_Hesapla(b, g.K, cevir, kTL);
      // Does not end the test, so the header is still compared and the remaining fields still run.
      ADD_FAILURE() << "no refusal";
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().contains(kGBP)) << e.message().toStdString();
    }
    EXPECT_TRUE(b == g.b) << "the header changed";
  }
}

// Builds a line from its already computed figures; nothing is derived here, so the caller keeps
// them consistent. In the first line below, 200 - 25 + 4 gives the tlTutar of 179. OTV_Tutar is
// not set here.
Toplam_Satiri satir(const char* malAdi, double miktar, const char* birim, const QString& kur, double tutar, double kdvO,
                    double kdvHes, double indirim, double masraf, double tlTutar, const char* opsTur, double ops) {
  Toplam_Satiri s;
  s.Mal_Adi = QString::fromUtf8(malAdi);
  s.Miktar = miktar;
  s.Miktar_Birim = QString::fromUtf8(birim);
  s.Fiyat_Kur = kur;
  s.Tutar = tutar;
  s.KDV_O = kdvO;
  s.Kdv_Hes = kdvHes;
  s.Indirim_Miktari = indirim;
  s.Masraf_Miktari = masraf;
  s.TLTutar = tlTutar;
  // No general discount or expense: the amount before their shares is the
  // same.
  s.Y_TLTutar = tlTutar;
  s.Opsiyon_Turu = QString::fromUtf8(opsTur);
  s.Opsiyon = ops;
  return s;
}

TEST(Belge_Toplam, SumsTheLines) {
  const std::vector<Toplam_Satiri> satirlar = {
      // 200 TL with a discount of 25 and an expense of 4, 30 days.
      satir("Vida", 24, "Adet", kTL, 200, 18, 36, 25, 4, 179, "Gün", 30),
      // 10 USD = 300 TL, two weeks.
      satir("Somun", 2.5, "Kg", kUSD, 10, 8, 24, 0, 0, 300, "Hafta", 2),
      // 100 TL, 12 days.
      satir("Pul", 100, "Adet", kTL, 100, 18, 18, 0, 0, 100, "Gün", 12),
  };
  const Belge_Toplamlari t = Belge_Toplamlari_Hesapla(satirlar, cevir, kTL);
  // A line's VAT is corrected by its rate on expense less discount: 36 + 18 % of (4 - 25) = 32.22,
  // and 74.22 with the other two lines.
  EXPECT_NEAR(t.Kdv, 36 + 18 * (4 - 25) / 100.0 + 24 + 18, 1e-9);
  EXPECT_NEAR(t.Toplam_Fiyat, 600, 1e-9);
  EXPECT_NEAR(t.Toplam_Indirim, 25, 1e-9);
  EXPECT_NEAR(t.Toplam_Masraf, 4, 1e-9);
  EXPECT_NEAR(t.Kdv_Matrah, 579, 1e-9);
  // (179 × 30 + 300 × 14 + 100 × 12) / 579 = 18.6: the whole days.
  EXPECT_EQ(t.Vade_Gun, 18);
  // Lines appear in the order given, each led by a dash, and a fraction is written with a point.
  EXPECT_EQ(t.Aciklama, QStringLiteral("-Vida 24 Adet-Somun 2.5 Kg-Pul 100 Adet"));
}

TEST(Belge_Toplam, LinesWithoutBase) {
  // Without lines there is no average term at all, which is kept apart from a term of 0 days.
  EXPECT_EQ(Belge_Toplamlari_Hesapla({}, cevir, kTL).Vade_Gun, std::nullopt);
  EXPECT_EQ(Belge_Toplamlari_Hesapla({}, cevir, kTL).Aciklama, QString());
  // The discount takes the whole amount: no base, no term.
  const Belge_Toplamlari t =
      Belge_Toplamlari_Hesapla({satir("Vida", 1, "Adet", kTL, 50, 18, 9, 50, 0, 0, "Gün", 30)}, cevir, kTL);
  EXPECT_EQ(t.Kdv_Matrah, 0);
  // The VAT correction cancels the line's VAT: 9 + 18 % of (0 - 50) = 0.
  EXPECT_NEAR(t.Kdv, 0, 1e-9);
  EXPECT_EQ(t.Vade_Gun, std::nullopt);
}

// OTV joins the base and is taxed at the line's VAT rate.
TEST(Belge_Toplam, OtvInTheBaseAndTheVat) {
  Toplam_Satiri otvli = satir("Vida", 1, "Adet", kTL, 1000, 18, 180, 0, 0, 1000, "Gün", 30);
  otvli.OTV_Tutar = 100;
  // A line without a term adds no days but still counts in the divisor, which lowers the average.
  const Toplam_Satiri duz = satir("Pul", 1, "Adet", kUSD, 10, 8, 24, 0, 0, 300, "", 0);
  const Belge_Toplamlari t = Belge_Toplamlari_Hesapla({otvli, duz}, cevir, kTL);
  EXPECT_NEAR(t.Toplam_Fiyat, 1300, 1e-9);
  EXPECT_NEAR(t.Kdv_Matrah, 1400, 1e-9);
  EXPECT_NEAR(t.Kdv, 180 + 18 + 24, 1e-9);
  // 1000 × 30 / 1400 = 21.4
  EXPECT_EQ(t.Vade_Gun, 21);
}

// The term is weighted by the amount before the general discount's share:
// a single line's term is its own, however large the discount.
TEST(Belge_Toplam, TermWeightedByTheAmountBeforeTheGeneralShares) {
  Toplam_Satiri s = satir("Vida", 1, "Adet", kTL, 1000, 18, 180, 0, 0, 900, "Gün", 30);
  // Weighting by TLTutar would give 900 × 30 / 1000 = 27 days instead of the line's own 30.
  s.Y_TLTutar = 1000;
  EXPECT_EQ(Belge_Toplamlari_Hesapla({s}, cevir, kTL).Vade_Gun, 30);
  Toplam_Satiri bos = satir("Pul", 1, "Adet", kTL, 1000, 18, 180, 0, 0, 900, "", 0);
  bos.Y_TLTutar = 1000;
  // The second line brings 1000 to the divisor and no days: 1000 × 30 / 2000 = 15.
  EXPECT_EQ(Belge_Toplamlari_Hesapla({s, bos}, cevir, kTL).Vade_Gun, 15);
}

// With amounts rounded each line's share is rounded, then each total:
// three discounts of 0.333 give 0.99, in any order and in the ledger too.
TEST(Belge_Toplam, RoundedAmountsRoundEachLineThenTheTotal) {
  const short eski = Ayar_Yuvarla;
  // Restores the global digits setting when the test ends, on a failure or an exception too;
  // otherwise later tests would round by it.
  struct Geri {
    short e;
    ~Geri() { Ayar_Yuvarla = e; }
  } geri{eski};
  std::vector<Toplam_Satiri> satirlar;
  for (int i = 0; i < 3; ++i) {
    Toplam_Satiri s = satir("Vida", 1, "Adet", kTL, 10.004, 18, 1.80072, 0.333, 0.0049, 10.004, "", 0);
    s.OTV_Tutar = 0.125;
    satirlar.push_back(s);
  }
  // The discounts show the order of rounding: 0.333 becomes 0.33 and three make 0.99, whereas
  // rounding the sum 0.999 alone would give 1.00. With 0 digits nothing is rounded.
  const struct {
    short hane;
    double fiyat, indirim, masraf, kdv, matrah;
  } durumlar[] = {
      {0, 30.012, 0.999, 0.0147, 3 * (1.80072 + 0.18 * (0.0049 - 0.333) + 0.125 * 0.18),
       30.012 + 0.0147 - 0.999 + 0.375},
      // Per line: 10.00, 0.33, 0.00, VAT 1.80072 − 0.059058 + 0.0225 = 1.764162 → 1.76, OTV 0.13.
      {2, 30, 0.99, 0, 5.28, 30 - 0.99 + 0.39},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(testing::Message() << "digits " << d.hane);
    Ayar_Yuvarla = d.hane;
    const Belge_Toplamlari t = Belge_Toplamlari_Hesapla(satirlar, cevir, kTL);
    EXPECT_NEAR(t.Toplam_Fiyat, d.fiyat, 1e-9);
    EXPECT_NEAR(t.Toplam_Indirim, d.indirim, 1e-9);
    EXPECT_NEAR(t.Toplam_Masraf, d.masraf, 1e-9);
    EXPECT_NEAR(t.Kdv, d.kdv, 1e-9);
    EXPECT_NEAR(t.Kdv_Matrah, d.matrah, 1e-9);
    Belge_Toplam_Defteri defter;
    // Put in out of order, since the result must not depend on the order of entry.
    for (qint64 k : {2, 0, 1}) defter.koy(k, double(k), Satir_Payi_Hesapla(satirlar[size_t(k)], cevir, kTL));
    // An extra line put in and taken out again must leave the totals exactly as they were.
    defter.koy(9, 9, Satir_Payi_Hesapla(satirlar[0], cevir, kTL));
    defter.cikar(9);
    const Belge_Toplamlari d2 = defter.toplamlar();
    EXPECT_EQ(d2.Kdv_Matrah, t.Kdv_Matrah);
    EXPECT_EQ(d2.Kdv, t.Kdv);
    EXPECT_EQ(d2.Toplam_Indirim, t.Toplam_Indirim);
  }
}

// One line without a rate refuses the whole sum; it is not skipped in favour of a total over the
// rest.
TEST(Belge_Toplam, FailedConversionOfALine) {
  EXPECT_THROW(Belge_Toplamlari_Hesapla({satir("Vida", 1, "Adet", kTL, 5, 18, 1, 0, 0, 5, "", 0),
                                         satir("Somun", 1, "Adet", kGBP, 5, 18, 1, 0, 0, 5, "", 0)},
                                        cevir, kTL),
               UserError);
}

}  // namespace

namespace {

// Sums whose naive order loses digits: the exact sum rounded once, and a
// value taken away leaves no trace.
TEST(Belge_Toplam, ExactSum) {
  // Values in added go in first, then those in taken are removed, and total is the exact expected
  // double. Plain addition would lose the 1 beside 1e17 and give 0.
  struct Case {
    const char* what;
    std::vector<double> added, taken;
    double total;
  };
  const Case cases[] = {
      {"tenths", {0.1, 0.2, 0.3}, {}, 0.6},
      {"a large value cancelled", {1e17, 1.0, -1e17}, {}, 1.0},
      {"a value taken away", {0.1, 0.7, 1e16}, {1e16}, 0.1 + 0.7},
      {"everything taken away", {0.1, 0.2}, {0.2, 0.1}, 0.0},
      // 1 + 2^-53 lies half-way and would go down to 1; what lies beyond
      // it sends it up.
      {"half-way case", {1.0, 1.1102230246251565e-16, 1e-30}, {}, 1.0000000000000002},
  };
  for (const Case& c : cases) {
    Tam_Toplam t;
    for (double x : c.added) t.ekle(x);
    for (double x : c.taken) t.cikar(x);
    // Compared without tolerance: 0.6000000000000001, which plain addition gives for the tenths,
    // has to fail.
    EXPECT_EQ(t.deger(), c.total) << c.what;
  }
}

// The ledger kept through saves, changes and deletes in any order gives the
// very totals the sum over the remaining lines gives, bit for bit: the due
// day's cut and the rounding of the grand total cannot tell the two apart.
TEST(Belge_Toplam, LedgerEqualsTheSumOverTheLines) {
  // The amounts are mostly decimals without an exact binary form, so a sum that depended on order
  // would soon differ in its last bits.
  std::vector<Toplam_Satiri> turler = {
      satir("Vida", 24, "Adet", kTL, 200.1, 18, 36.018, 25.3, 4.7, 179.5, "Gün", 30),
      satir("Somun", 2.5, "Kg", kUSD, 10.33, 8, 24.79, 0.1, 0, 309.9, "Hafta", 2),
      satir("Pul", 100, "Adet", kTL, 100.07, 1, 1.0007, 0, 0.2, 100.27, "Gün", 12),
      satir("Civata", 3, "Adet", kTL, 0.3, 20, 0.06, 0.1, 0, 0.2, "Ay", 1.5),
  };
  Belge_Toplam_Defteri defter;
  std::map<qint64, Toplam_Satiri> satirlar;  // by key; the position is the key
  // A fixed seed makes the same sequence in each run, so a failing step can be repeated.
  uint32_t tohum = 7;
  auto rastgele = [&tohum](uint32_t n) {
    // Unsigned overflow wraps by definition, which the generator relies on. The upper half is used
    // because the low bits of such a generator repeat quickly.
    tohum = tohum * 1103515245u + 12345u;
    return (tohum >> 16) % n;
  };
  for (int adim = 0; adim < 400; ++adim) {
    // Twelve keys over 400 steps make keys come up again, so lines are replaced and removed as
    // well as added.
    const qint64 key = rastgele(12);
    if (rastgele(4) == 0) {
      // The key may hold no line at this point; taking it out must then change nothing, as with
      // the map's erase.
      defter.cikar(key);
      satirlar.erase(key);
    } else {
      // A copy, so that the changes below do not build up in the templates.
      Toplam_Satiri s = turler[rastgele(uint32_t(turler.size()))];
      s.Miktar += rastgele(5);
      s.Tutar *= 1 + rastgele(7) / 10.0;
      // A key already in the ledger gets its old share replaced, just as the map's entry is
      // overwritten below.
      defter.koy(key, double(key), Satir_Payi_Hesapla(s, cevir, kTL));
      satirlar[key] = s;
    }
    std::vector<Toplam_Satiri> hepsi;
    // The map runs by ascending key, which is also the ledger's position, so both sides join the
    // description in the same order.
    for (const auto& [k, s] : satirlar) hepsi.push_back(s);
    const Belge_Toplamlari beklenen = Belge_Toplamlari_Hesapla(hepsi, cevir, kTL);
    const Belge_Toplamlari bulunan = defter.toplamlar();
    // Stops at the first step that differs, since later steps would carry the same difference on.
    ASSERT_EQ(bulunan.Kdv, beklenen.Kdv) << "step " << adim;
    ASSERT_EQ(bulunan.Toplam_Fiyat, beklenen.Toplam_Fiyat) << "step " << adim;
    ASSERT_EQ(bulunan.Toplam_Indirim, beklenen.Toplam_Indirim) << "step " << adim;
    ASSERT_EQ(bulunan.Toplam_Masraf, beklenen.Toplam_Masraf) << "step " << adim;
    ASSERT_EQ(bulunan.Kdv_Matrah, beklenen.Kdv_Matrah) << "step " << adim;
    ASSERT_EQ(bulunan.Vade_Gun, beklenen.Vade_Gun) << "step " << adim;
    ASSERT_EQ(bulunan.Aciklama, beklenen.Aciklama) << "step " << adim;
    // Replacing a line must not count it twice, and removing one must lower the count.
    ASSERT_EQ(defter.satirSayisi(), int(satirlar.size()));
  }
}

}  // namespace

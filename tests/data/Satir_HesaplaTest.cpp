/*
 * Checks the pricing of a document line by running Satir_Hesapla on a line (Satir) and its
 * surroundings (Ortam) with made-up exchange rates. Girdi builds a plain starting line, each table
 * case changes a few of its values, and one parameterised test prices a copy and compares chosen
 * amounts, the direction or the refusal. Further tests price a line twice, try a rate of 0 and
 * check the small rules that normalise typed field texts. The decimals Ayar_Yuvarla and
 * Ayar_Fiyat_Yuvarla are globals shared by the tests, so Ondalik_Geri must be created before a
 * case sets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Satir_Hesapla.h"
#include "platform/Database.h"

namespace {

using Satir = Satir_Degerleri;
using Ortam = Satir_Hesap_Ortami;

// The document's rates: TL 1, USD 30, EUR 35 and JPY 0; the document has no
// rate row of EUR. Any other code cannot be converted.
const std::map<QString, double> kKurlar = {
    {QStringLiteral("TL"), 1}, {QStringLiteral("USD"), 30}, {QStringLiteral("EUR"), 35}, {QStringLiteral("JPY"), 0}};

// Throws for a code without a rate, with the code in the message; the cases with a `hata` look for
// it there.
double kurOf(const QString& code) {
  const auto it = kKurlar.find(code);
  if (it == kKurlar.end()) throw UserError(QStringLiteral("%1 için kur bulunamadı.").arg(code));
  return it->second;
}

// Converts through the local currency: 10 USD to TL is 10 * 30 / 1 = 300. Equal codes return
// first, so an unknown code converts to itself without a refusal. An empty code gives 0, and a
// target rate of 0 also gives 0 instead of dividing by it.
double cevir(double amount, const QString& from, const QString& to) {
  if (from == to) return amount;
  if (from.isEmpty() || to.isEmpty()) return 0;
  const double a = kurOf(from), b = kurOf(to);
  return b == 0 ? 0 : amount * a / b;
}

// Answers differently from cevir on purpose: EUR converts at 35 there but has no row here, so a
// case can have TL amounts and still lack a rate row. JPY does have a row, holding 0.
std::optional<double> kurSatiri(const QString& code) {
  if (code == QLatin1String("EUR") || !kKurlar.count(code)) return std::nullopt;
  return kKurlar.at(code);
}

// Ten at 20 TL, VAT 18 added, every discount and expense a percentage of 0
// on the line's own amount, a wholesale document without profit coupling.
struct Girdi {
  Satir s;
  Ortam o;
  Girdi() {
    // With these values the line comes to 200 TL net, 36 VAT and 236 in all, the figures many
    // cases start from.
    s.Miktar = 10;
    s.Fiyat = 20;
    s.Fiyat_Kur = QStringLiteral("TL");
    s.Kdv_Dahil = Metin_Dahil_Degil;
    s.KDV_O = 18;
    s.Indirim_Turu = s.Ind_Tur2 = s.Masraf_Turu = s.Mas_Tur2 = QStringLiteral("%");
    o.Islem_Turu = Islem_Toptan_Satis;
    o.Satis_Tipi = QStringLiteral("False");
    o.Kar_Hesapla = QStringLiteral("False");
    o.Indirim_T = o.Masraf_T = L("Satış Fiyatı");
    o.Yerel_Para = QStringLiteral("TL");
    o.Alis_Kur = QStringLiteral("TL");
    // Same price and currency as the line's own, so the price does not count as changed until a
    // case alters one of them.
    o.Onceki_Fiyat = 20;
    o.Onceki_Fiyat_Kur = QStringLiteral("TL");
    o.cevir = cevir;
    o.kur = kurSatiri;
  }
  // Profit coupling on, a line of one item bought at `alis` TL.
  void kar(double alis, double fiyat, double oncekiFiyat, double kar_, double oncekiKar) {
    o.Kar_Hesapla = QStringLiteral("True");
    o.Alis_Fiyat = alis;
    // Overwrites the quantity of 10, so a case that wants another quantity must set it after
    // calling kar.
    s.Miktar = 1;
    s.Fiyat = fiyat;
    o.Onceki_Fiyat = oncekiFiyat;
    s.Kar = kar_;
    o.Onceki_Kar = oncekiKar;
  }
};

using D = double Satir::*;
// One table case: `kur` alters a fresh Girdi, and `beklenen` pairs a member of the line with its
// expected value. Members not listed are not checked, so a case shows only what it is about. When
// `hata` is set the test expects a refusal and does not look at `beklenen` or `yon`.
struct Durum {
  const char* ad;
  std::function<void(Girdi&)> kur;
  std::vector<std::pair<D, double>> beklenen;
  const char* yon = nullptr;   // Genel_Islem, when checked
  const char* hata = nullptr;  // the currency a refused conversion names
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

const Durum kDurumlar[] = {
    {"WorkedExample",
     [](Girdi& g) {
       // 10 % of 200 is 20, plus the fixed 5 makes 25 off; the expense is 2 % of 200 = 4. That
       // leaves 200 - 25 + 4 = 179, VAT on it is 32.22, and the total is 211.22. Kdv_Hes stays 36,
       // the VAT before discounts and expenses.
       g.s.Indirim = 10;
       g.s.Ind_Tur2 = Metin_Deger;
       g.s.Ind_Mik2 = 5;
       g.s.Masraf = 2;
     },
     {{&Satir::Tutar, 200},
      {&Satir::Kdv_Hes, 36},
      {&Satir::G_Tutar, 200},
      {&Satir::Indirim_Miktari, 25},
      {&Satir::Masraf_Miktari, 4},
      {&Satir::Kdv, 32.22},
      {&Satir::Y_TLTutar, 179},
      {&Satir::T_Kalan, 211.22},
      {&Satir::TLTutar, 179},
      {&Satir::Kalan, 211.22},
      {&Satir::Kalan_Kendi, 211.22},
      {&Satir::G_Kalan, 211.22},
      {&Satir::Kalan_Kdvsiz_Kendi, 179}},
     "Çıkış"},
    {"VatIncluded",
     [](Girdi& g) {
       // 118 / 1.18 = 100 net; G_Tutar keeps the gross as typed.
       g.s.Miktar = 1;
       g.s.Fiyat = 118;
       g.s.Kdv_Dahil = Metin_Dahil;
     },
     {{&Satir::Tutar, 100}, {&Satir::Kdv_Hes, 18}, {&Satir::G_Tutar, 118}, {&Satir::T_Kalan, 118}}},
    {"VatAdded",
     [](Girdi& g) {
       g.s.Miktar = 1;
       g.s.Fiyat = 100;
     },
     {{&Satir::Tutar, 100}, {&Satir::Kdv_Hes, 18}, {&Satir::G_Tutar, 100}, {&Satir::T_Kalan, 118}}},
    {"OtherVatTextIsAdded",
     [](Girdi& g) {
       g.s.Miktar = 1;
       g.s.Fiyat = 118;
       // The text is matched with its case, so "dahil" does not count as included and 18 % of 118
       // = 21.24 goes on top.
       g.s.Kdv_Dahil = QStringLiteral("dahil");
     },
     {{&Satir::Tutar, 118}, {&Satir::Kdv_Hes, 21.24}}},
    {"VatIncludedForeign",
     [](Girdi& g) {
       // The net is 11.8 / 1.18 = 10 USD. The VAT is in local money: 1.80 USD * 30 = 54 TL, and
       // 300 + 54 = 354.
       g.s.Miktar = 1;
       g.s.Fiyat = 11.8;
       g.s.Fiyat_Kur = QStringLiteral("USD");
       g.s.Kdv_Dahil = Metin_Dahil;
     },
     {{&Satir::Tutar, 10}, {&Satir::Kdv_Hes, 54}, {&Satir::T_Kalan, 354}, {&Satir::Kalan_Kendi, 11.8}}},
    {"ForeignPrice",
     [](Girdi& g) {
       // Tutar and G_Tutar stay in the line's currency, while the VAT and the totals are local:
       // 300 + 54 = 354 TL, which is 11.8 USD in Kalan_Kendi.
       g.s.Miktar = 1;
       g.s.Fiyat = 10;
       g.s.Fiyat_Kur = QStringLiteral("USD");
     },
     {{&Satir::Tutar, 10},
      {&Satir::Kdv_Hes, 54},
      {&Satir::G_Tutar, 10},
      {&Satir::Y_TLTutar, 300},
      {&Satir::T_Kalan, 354},
      {&Satir::Kalan, 354},
      {&Satir::Kalan_Kendi, 11.8},
      {&Satir::G_Kalan, 11.8},
      {&Satir::Kalan_Kdvsiz_Kendi, 10}}},
    {"ForeignPriceTenPercentOff",
     [](Girdi& g) {
       g.s.Miktar = 1;
       g.s.Fiyat = 10;
       g.s.Fiyat_Kur = QStringLiteral("USD");
       // The discount is local money too: 10 % of 300 TL = 30. VAT on the remaining 270 is 48.6,
       // and 318.6 / 30 = 10.62 USD.
       g.s.Indirim = 10;
     },
     {{&Satir::Indirim_Miktari, 30},
      {&Satir::Kdv, 48.6},
      {&Satir::Y_TLTutar, 270},
      {&Satir::T_Kalan, 318.6},
      {&Satir::Kalan, 318.6},
      {&Satir::Kalan_Kendi, 10.62},
      {&Satir::Kalan_Kdvsiz_Kendi, 9}}},
    {"DocumentSharesOnly",
     [](Girdi& g) {
       // The document's shares change TLTutar, Kdv and Kalan but not the line's own totals: 200 -
       // 20 + 10 = 190, VAT 34.2, together 224.2. Y_TLTutar and T_Kalan remain 200 and 236.
       g.s.Fat_Ind_Oran = 10;
       g.s.Fat_Mas_Oran = 5;
     },
     {{&Satir::Indirim_Miktari, 0},
      {&Satir::Masraf_Miktari, 0},
      {&Satir::Kdv, 34.2},
      {&Satir::Y_TLTutar, 200},
      {&Satir::T_Kalan, 236},
      {&Satir::TLTutar, 190},
      {&Satir::Kalan, 224.2}}},
    {"LaterPercentagesOnWhatEarlierOnesLeft",
     [](Girdi& g) {
       // The discount bases are 200, 180, 162 and 145.8. The second expense is likewise 10 % of
       // 180.
       g.s.Indirim = 10;
       g.s.Ind_Mik2 = 10;
       g.s.Indirim3 = 10;
       g.s.Indirim4 = 10;
       g.s.Masraf = 10;
       g.s.Mas_Mik2 = 10;
     },
     {{&Satir::Indirim_Miktari, 20 + 18 + 16.2 + 14.58}, {&Satir::Masraf_Miktari, 20 + 18}}},
    {"DiscountsThreeAndFourZeroOrNegativeAddNothing",
     [](Girdi& g) {
       g.s.Indirim = 10;
       g.s.Indirim3 = 0;
       g.s.Indirim4 = -5;
     },
     {{&Satir::Indirim_Miktari, 20}, {&Satir::Y_TLTutar, 180}}},
    {"NegativeThirdStillLetsFourth",
     [](Girdi& g) {
       // The negative third discount is skipped without ending the chain, so the fourth takes 10 %
       // of the untouched 200.
       g.s.Indirim3 = -10;
       g.s.Indirim4 = 10;
     },
     {{&Satir::Indirim_Miktari, 20}}},
    {"PurchasePriceBase",
     [](Girdi& g) {
       // The base is purchase price times quantity, 15 * 10 = 150, for each percentage: 15, 7.5
       // and 15 off, 3 added. The sale amount still carries the result: 200 - 37.5 + 3 = 165.5.
       g.o.Indirim_T = g.o.Masraf_T = L("Alış Fiyatı");
       g.o.Alis_Fiyat = 15;
       g.s.Indirim = 10;
       g.s.Ind_Mik2 = 5;
       g.s.Indirim3 = 10;
       g.s.Masraf = 2;
     },
     {{&Satir::Indirim_Miktari, 15 + 7.5 + 15}, {&Satir::Masraf_Miktari, 3}, {&Satir::Y_TLTutar, 165.5}}},
    {"PurchasePriceBaseForeign",  // only the first converts the purchase price
     [](Girdi& g) {
       g.o.Indirim_T = L("Alış Fiyatı");
       g.o.Alis_Fiyat = 1;
       g.o.Alis_Kur = QStringLiteral("USD");
       g.s.Indirim = 10;
       g.s.Ind_Mik2 = 5;
     },
     {{&Satir::Indirim_Miktari, 30 + 0.5}}},
    {"PurchasePriceBaseWithoutCurrencyAddsNothing",
     [](Girdi& g) {
       g.o.Indirim_T = L("Alış Fiyatı");
       g.o.Alis_Fiyat = 15;
       g.o.Alis_Kur.clear();
       g.s.Indirim = 10;
       g.s.Ind_Mik2 = 10;
       // A leftover total that has to be replaced by 0, not kept or added to.
       g.s.Indirim_Miktari = 7;
     },
     {{&Satir::Indirim_Miktari, 0}}},
    {"DiscountAmountsInForeignCurrency",
     [](Girdi& g) {
       // The fixed amounts are converted by their own currencies, 1 USD to 30 TL and 2 USD to 60
       // TL, so 200 - 90 + 2 = 112.
       g.s.Indirim_Turu = Metin_Deger;
       g.s.Indirim = 1;
       g.s.Indirim_Kur = QStringLiteral("USD");
       g.s.Ind_Tur2 = Metin_Deger;
       g.s.Ind_Mik2 = 2;
       g.s.Ind_Dov2 = QStringLiteral("USD");
       g.s.Mas_Tur2 = Metin_Deger;
       g.s.Mas_Mik2 = 2;  // no currency: local
     },
     {{&Satir::Indirim_Miktari, 30 + 60}, {&Satir::Masraf_Miktari, 2}, {&Satir::Y_TLTutar, 112}}},
    {"ProfitFromPrice50", [](Girdi& g) { g.kar(50, 75, 60, 20, 20); }, {{&Satir::Kar, 50}, {&Satir::Fiyat, 75}}},
    {"ProfitRoundsDown", [](Girdi& g) { g.kar(60, 80, 70, 0, 0); }, {{&Satir::Kar, 33.333}}},
    {"ProfitRoundsUp", [](Girdi& g) { g.kar(60, 100, 70, 0, 0); }, {{&Satir::Kar, 66.667}}},
    {"ProfitWithoutPurchasePriceIsZero", [](Girdi& g) { g.kar(0, 100, 70, 12, 12); }, {{&Satir::Kar, 0}}},
    {"ProfitOfForeignPrice",
     [](Girdi& g) {
       // The number 2 equals the previous price; only the currency differs, and that alone counts
       // as a price change. 2 USD is 60 TL, 20 % above 50.
       g.kar(50, 2, 2, 0, 0);
       g.s.Fiyat_Kur = QStringLiteral("USD");
     },
     {{&Satir::Kar, 20}}},
    {"PriceFromProfitWithoutPurchasePrice",
     [](Girdi& g) { g.kar(0, 120, 120, 30, 20); },
     {{&Satir::Fiyat, 130}, {&Satir::Tutar, 130}, {&Satir::Kar, 30}}},
    {"PriceFromProfitOnPurchasePrice", [](Girdi& g) { g.kar(50, 60, 60, 30, 20); }, {{&Satir::Fiyat, 65}}},
    {"PriceFromProfitConvertsPurchasePrice",
     [](Girdi& g) {
       // The cost of 1 USD is 30 TL, and 50 % on it gives 45.
       g.kar(1, 40, 40, 50, 0);
       g.o.Alis_Kur = QStringLiteral("USD");
     },
     {{&Satir::Fiyat, 45}}},
    {"PriceAndProfitChangedPriceWins",
     [](Girdi& g) { g.kar(50, 75, 60, 30, 20); },
     {{&Satir::Kar, 50}, {&Satir::Fiyat, 75}}},
    {"CostPlusPriceAndProfitChangedProfitWins",
     [](Girdi& g) {
       g.kar(50, 75, 60, 30, 20);
       // The same input as the case before, but with Satis_Tipi "True" the typed profit decides:
       // 50 * 1.30 = 65.
       g.o.Satis_Tipi = QStringLiteral("True");
     },
     {{&Satir::Kar, 30}, {&Satir::Fiyat, 65}}},
    {"CostPlusProfitAndCurrencyChangedProfitFromPrice",
     [](Girdi& g) {
       g.kar(50, 2, 2, 30, 20);
       // A changed currency counts here even though the price's number did not change, so the
       // typed profit of 30 gives way to 60 TL over 50, which is 20 %.
       g.s.Fiyat_Kur = QStringLiteral("USD");
       g.o.Satis_Tipi = QStringLiteral("True");
     },
     {{&Satir::Kar, 20}, {&Satir::Fiyat, 2}}},
    {"CostPlusFailedProfitIsZero",
     [](Girdi& g) {
       g.kar(50, 75, 60, 20, 20);
       // GBP has no rate. With Satis_Tipi "True" the failed conversion only sets the profit to 0
       // and the line is priced at 75; with "False" the same failure refuses the line, as
       // FailedProfitConversionLeavesLine shows.
       g.o.Alis_Kur = QStringLiteral("GBP");
       g.o.Satis_Tipi = QStringLiteral("True");
     },
     {{&Satir::Kar, 0}, {&Satir::Fiyat, 75}, {&Satir::Tutar, 75}}},
    {"NothingChangedNoCoupling", [](Girdi& g) { g.kar(50, 60, 60, 99, 99); }, {{&Satir::Kar, 99}, {&Satir::Fiyat, 60}}},
    {"PurchaseKindNoCoupling",
     [](Girdi& g) {
       // The changed price would give a profit of 50 on a sale; on this kind of document it stays
       // 20.
       g.kar(50, 75, 60, 20, 20);
       g.o.Islem_Turu = Islem_Alis_Iade;
     },
     {{&Satir::Kar, 20}},
     "Çıkış"},
    {"CouplingOff",
     [](Girdi& g) {
       g.kar(50, 75, 60, 20, 20);
       g.o.Kar_Hesapla = QStringLiteral("False");
       g.o.Islem_Turu = Islem_Alinan_Konsinye;
     },
     {{&Satir::Kar, 20}},
     "Giriş"},
    {"Purchase", [](Girdi& g) { g.o.Islem_Turu = Islem_Alis; }, {}, "Giriş"},
    {"Fire", [](Girdi& g) { g.o.Islem_Turu = Islem_Fire; }, {}, "Çıkış"},
    {"NoRateRowKeepsOwnRemainders",
     [](Girdi& g) {
       // 200 EUR converts to 7000 TL, but without a rate row the three remainders in the line's
       // own currency keep the values set here.
       g.s.Fiyat_Kur = QStringLiteral("EUR");
       g.s.Kalan_Kendi = 7;
       g.s.G_Kalan = 8;
       g.s.Kalan_Kdvsiz_Kendi = 9;
     },
     {{&Satir::Y_TLTutar, 7000}, {&Satir::Kalan_Kendi, 7}, {&Satir::G_Kalan, 8}, {&Satir::Kalan_Kdvsiz_Kendi, 9}}},
    {"EmptyPriceCurrencyKeepsVatPercentDiscountIsNothing",
     [](Girdi& g) {
       g.s.Fiyat_Kur.clear();
       // The VAT is left as it was, while the stale discount total is still cleared to 0.
       g.s.Kdv_Hes = 5;
       g.s.Indirim = 10;
       g.s.Indirim_Miktari = 7;
     },
     {{&Satir::Tutar, 200}, {&Satir::Kdv_Hes, 5}, {&Satir::Indirim_Miktari, 0}}},
    // Amounts to the company's decimals (Ayar_Yuvarla): the VAT-included
    // line, 2 × 118 at 18 %.
    {"VatIncludedRoundedToTwoDecimals",
     [](Girdi& g) {
       Ayar_Yuvarla = 2;
       g.s.Miktar = 2;
       g.s.Fiyat = 118;
       g.s.Kdv_Dahil = Metin_Dahil;
     },
     {{&Satir::Tutar, 200}, {&Satir::Kdv_Hes, 36}, {&Satir::Kalan, 236}, {&Satir::Kalan_Kendi, 236}}},
    // 3 × 33.3333 over a purchase price of 30: rounded amounts with two
    // decimals, none with 0; the profit has three decimals either way.
    {"AmountsRoundedProfitThreeDecimals",
     [](Girdi& g) {
       Ayar_Yuvarla = 2;
       g.kar(30, 33.3333, 30, 0, 0);
       // Has to follow kar, which sets the quantity to 1. The profit is 3.3333 / 30 = 11.111 %.
       g.s.Miktar = 3;
     },
     {{&Satir::Kar, 11.111},
      {&Satir::Tutar, 100},
      {&Satir::Kdv_Hes, 18},
      {&Satir::G_Tutar, 99.9999},
      {&Satir::Kalan, 118}}},
    {"NoDecimalsNoRoundingButProfit",
     [](Girdi& g) {
       g.kar(30, 33.3333, 30, 0, 0);
       g.s.Miktar = 3;
     },
     {{&Satir::Kar, 11.111}, {&Satir::Tutar, 99.9999}, {&Satir::Kdv_Hes, 17.999982}}},
    // Each partial discount is rounded before the next takes its share:
    // 9.999 → 10, + 8.999 → 19, + 8.099 → 27.10.
    {"PartialDiscountsRounded",
     [](Girdi& g) {
       Ayar_Yuvarla = 2;
       g.s.Miktar = 1;
       g.s.Fiyat = 99.99;
       // The second and third discounts are 10 % of 89.99 and of 80.99; 99.99 - 27.10 leaves
       // 72.89.
       g.s.Indirim = g.s.Ind_Mik2 = g.s.Indirim3 = 10;
     },
     {{&Satir::Indirim_Miktari, 27.10}, {&Satir::Y_TLTutar, 72.89}}},
    {"SaleBaseDiscountsChainOnThousand",
     [](Girdi& g) {
       g.s.Fiyat = 100;
       g.s.Indirim = g.s.Ind_Mik2 = g.s.Indirim3 = 10;
     },
     {{&Satir::Indirim_Miktari, 100 + 90 + 81}, {&Satir::TLTutar, 729}}},
    {"PurchaseBaseDiscountsDoNotChain",
     [](Girdi& g) {
       // Both discounts take 10 % of 50 * 4 = 200; a chained second one would be 18.
       g.o.Indirim_T = L("Alış Fiyatı");
       g.o.Alis_Fiyat = 50;
       g.s.Miktar = 4;
       g.s.Indirim = g.s.Ind_Mik2 = 10;
     },
     {{&Satir::Indirim_Miktari, 20 + 20}}},
    // OTV 10 % on a VAT-included gross of 129.80 at 18 %: 100 net, 18 VAT
    // on the gross without OTV, OTV 10 and its VAT 1.80.
    {"SpecialTaxVatIncluded",
     [](Girdi& g) {
       Ayar_Yuvarla = 2;
       g.s.Miktar = 1;
       g.s.Fiyat = 129.8;
       g.s.Kdv_Dahil = Metin_Dahil;
       // The net comes from taking out both taxes, 129.8 / 1.18 / 1.10 = 100. T_Kalan is 118,
       // without the OTV; Kalan has it and its VAT: 118 + 10 + 1.80 = 129.8.
       g.s.OTV = 10;
     },
     {{&Satir::Tutar, 100},
      {&Satir::Kdv_Hes, 18},
      {&Satir::G_Tutar, 129.8},
      {&Satir::T_Kalan, 118},
      {&Satir::TLTutar, 100},
      {&Satir::OTV_Tutar, 10},
      {&Satir::Kalan, 129.8},
      {&Satir::Kalan_Kendi, 129.8}}},
    {"SpecialTaxAdded",
     [](Girdi& g) {
       g.s.Miktar = 1;
       g.s.Fiyat = 100;
       g.s.OTV = 10;
     },
     {{&Satir::Tutar, 100}, {&Satir::Kdv_Hes, 18}, {&Satir::OTV_Tutar, 10}, {&Satir::Kalan, 129.8}}},
    // The document's discount share is taken on the line's whole local
    // amount (200), not on what its first expense leaves.
    {"DocumentDiscountShareOnTheLocalAmount",
     [](Girdi& g) {
       // The expense makes 220 and the share takes 20 off, leaving 200; a share of 220 would take
       // 22 and leave 198.
       g.s.Masraf = 10;
       g.s.Fat_Ind_Oran = 10;
     },
     {{&Satir::Masraf_Miktari, 20},
      {&Satir::Kdv, 36},
      {&Satir::Y_TLTutar, 220},
      {&Satir::TLTutar, 200},
      {&Satir::Kalan, 236}}},
    {"TermInterestOfTheHeader",
     [](Girdi& g) { g.o.T_Vade_Mik = 2; },
     {{&Satir::Kdv, 36.72}, {&Satir::T_Kalan, 236}, {&Satir::TLTutar, 204}, {&Satir::Kalan, 240.72}}},
    // Price decimals: 1.0001 USD is 30.003 TL, rounded to 30.00, 1 USD.
    {"PriceRoundedInLocalMoney",
     [](Girdi& g) {
       Ayar_Fiyat_Yuvarla = 2;
       // Both this and the global must be set for the price to be rounded; the next case sets the
       // global alone and keeps 1.0001. G_Tutar keeps the typed price either way.
       g.o.Fiyat_Yuvarla = 2;
       g.s.Miktar = 1;
       g.s.Fiyat = 1.0001;
       g.s.Fiyat_Kur = QStringLiteral("USD");
     },
     {{&Satir::Tutar, 1}, {&Satir::G_Tutar, 1.0001}, {&Satir::TLTutar, 30}}},
    {"PriceNotRoundedWhenTheStoredDecimalsAreZero",
     [](Girdi& g) {
       Ayar_Fiyat_Yuvarla = 2;
       g.s.Miktar = 1;
       g.s.Fiyat = 1.0001;
       g.s.Fiyat_Kur = QStringLiteral("USD");
     },
     {{&Satir::Tutar, 1.0001}}},
    // The profit rule without a purchase price starts from the rounded price.
    {"PriceFromProfitOnTheRoundedPrice",
     [](Girdi& g) {
       Ayar_Fiyat_Yuvarla = 1;
       g.o.Fiyat_Yuvarla = 1;
       // 120.04 rounds to 120.0 first, then 120 / 1.20 * 1.30 = 130; the unrounded price would
       // lead to 130.0433.
       g.kar(0, 120.04, 120.04, 30, 20);
     },
     {{&Satir::Fiyat, 130}}},
    {"TypedGrossKeptWhenQuantityFollowsTheTotal",
     [](Girdi& g) {
       // With this set, a typed gross total is not overwritten by quantity times price, here 200.
       g.o.Miktar_Tespt = QStringLiteral("True");
       g.s.G_Tutar = 123;
     },
     {{&Satir::G_Tutar, 123}, {&Satir::Tutar, 200}}},
    {"LocalLineNeedsNoRateRow",
     [](Girdi& g) {
       // Replaces the rate lookup with one that finds nothing: a line in the local currency must
       // still get its own remainders.
       g.o.kur = [](const QString&) { return std::nullopt; };
     },
     {{&Satir::Kalan_Kendi, 236}, {&Satir::G_Kalan, 236}, {&Satir::Kalan_Kdvsiz_Kendi, 200}}},
    {"PurchaseInvoiceNoCoupling",
     [](Girdi& g) {
       g.kar(50, 75, 60, 30, 20);
       g.o.Islem_Turu = Islem_Faturali_Alis;
     },
     {{&Satir::Kar, 30}, {&Satir::Fiyat, 75}},
     "Giriş"},
    {"PurchaseReturnInvoiceNoCouplingGoesOut",
     [](Girdi& g) {
       // The profit differs from the previous one and would make the price 65 on a sale; here both
       // stay as typed.
       g.kar(50, 60, 60, 30, 20);
       g.o.Islem_Turu = Islem_Faturali_Alis_Iade;
     },
     {{&Satir::Kar, 30}, {&Satir::Fiyat, 60}},
     "Çıkış"},
    {"FailedConversionLeavesLine",
     [](Girdi& g) {
       g.s.Fiyat_Kur = QStringLiteral("GBP");
       // Recognisable values, so that a line written to before the refusal would fail the
       // comparison.
       g.s.Tutar = 1;
       g.s.Kdv = 2;
     },
     {},
     nullptr,
     "GBP"},
    {"FailedProfitConversionLeavesLine",
     [](Girdi& g) {
       g.kar(50, 75, 60, 20, 20);
       // The line's own currency is fine here; the refusal comes from converting the purchase
       // price for the profit.
       g.o.Alis_Kur = QStringLiteral("GBP");
     },
     {},
     nullptr,
     "GBP"},
};

// Carries no state of its own; each run builds its own Girdi, so the cases do not depend on their
// order.
class Satir_Hesapla_Test : public testing::TestWithParam<Durum> {};

// The company's decimals a case sets are put back after it.
struct Ondalik_Geri {
  // Reads the globals when it is created, so what it restores is whatever was set at that moment.
  short tutar = Ayar_Yuvarla, fiyat = Ayar_Fiyat_Yuvarla;
  ~Ondalik_Geri() { Ayar_Yuvarla = tutar, Ayar_Fiyat_Yuvarla = fiyat; }
};

TEST_P(Satir_Hesapla_Test, PricesTheLine) {
  const Durum& d = GetParam();
  // Must come before d.kur, which may change the decimals; the destructor then restores them on
  // each way out, including the early return and a failed FAIL().
  Ondalik_Geri geri;
  Girdi g;
  d.kur(g);
  // Prices a copy, so g.s keeps the input for the comparison after a refusal.
  Satir satir = g.s;
  if (d.hata) {
    try {
      Satir_Hesapla(satir, g.o);
      FAIL() << "no refusal";
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String(d.hata))) << e.message().toStdString();
    }
    // A refusal must be all or nothing: no amount may have been written before the exception.
    EXPECT_TRUE(satir == g.s) << "the line changed";
    return;
  }
  Satir_Hesapla(satir, g.o);
  // The index in the message tells which pair failed. The tolerance absorbs binary fractions, as
  // in 20 + 18 + 16.2 + 14.58.
  for (size_t i = 0; i < d.beklenen.size(); ++i)
    EXPECT_NEAR(satir.*d.beklenen[i].first, d.beklenen[i].second, 1e-9) << "expectation " << i;
  if (d.yon) {
    EXPECT_EQ(satir.Genel_Islem, L(d.yon));
  }
}

// The case name becomes part of the test's name, so a new case needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Satir_Hesapla_Test, testing::ValuesIn(kDurumlar),
                         [](const testing::TestParamInfo<Durum>& i) { return std::string(i.param.ad); });

// A line priced again as it stands gets the same amounts: no discount or
// expense total grows onto the one before, whatever base it has.
TEST(Satir_Hesapla, PricingAgainChangesNothing) {
  Ondalik_Geri geri;
  const std::function<void(Girdi&)> durumlar[] = {
      [](Girdi& g) {  // a percentage on a purchase price without currency
        g.o.Indirim_T = g.o.Masraf_T = L("Alış Fiyatı");
        g.o.Alis_Kur.clear();
        g.o.Alis_Fiyat = 15;
        g.s.Indirim = 10;
        g.s.Ind_Tur2 = Metin_Deger;
        g.s.Ind_Mik2 = 5;
        g.s.Masraf = 10;
        g.s.Mas_Tur2 = Metin_Deger;
        g.s.Mas_Mik2 = 3;
      },
      [](Girdi& g) {  // no price currency
        g.s.Fiyat_Kur.clear();
        g.s.Indirim = 10;
        g.s.Ind_Tur2 = Metin_Deger;
        g.s.Ind_Mik2 = 5;
      },
      [](Girdi& g) {  // rounded chained percentages, OTV, shares
        Ayar_Yuvarla = 2;
        g.s.Fiyat = 9.999;
        g.s.OTV = 7;
        g.s.Indirim = g.s.Ind_Mik2 = g.s.Indirim3 = g.s.Indirim4 = 3;
        g.s.Masraf = g.s.Mas_Mik2 = 1.5;
        g.s.Fat_Ind_Oran = 4;
        g.o.T_Vade_Mik = 1;
      },
  };
  for (size_t i = 0; i < std::size(durumlar); ++i) {
    SCOPED_TRACE(i);
    // The third set leaves 2 decimals behind; without this reset, a set added after it would run
    // with rounding on.
    Ayar_Yuvarla = 0;
    Girdi g;
    durumlar[i](g);
    Satir bir = g.s;
    Satir_Hesapla(bir, g.o);
    // Starts from the priced line, totals included, so a total that is added to instead of rebuilt
    // shows up as a difference.
    Satir iki = bir;
    Satir_Hesapla(iki, g.o);
    EXPECT_TRUE(bir == iki);
    EXPECT_DOUBLE_EQ(iki.Indirim_Miktari, bir.Indirim_Miktari);
    EXPECT_DOUBLE_EQ(iki.Masraf_Miktari, bir.Masraf_Miktari);
  }
}

// A document rate of 0 gives no amount in the line's currency: the line is
// refused by the currency's name and keeps what it had.
TEST(Satir_Hesapla, AZeroDocumentRateIsRefusedAndTheLineKept) {
  Girdi g;
  // cevir returns 0 for JPY without throwing, and kurSatiri finds a row holding 0, so neither
  // helper refuses this line.
  g.s.Fiyat_Kur = QStringLiteral("JPY");
  g.s.Kalan_Kendi = 7;
  g.s.Tutar = 3;
  // Taken before pricing because this test prices g.s itself, not a copy.
  const Satir once = g.s;
  try {
    Satir_Hesapla(g.s, g.o);
    ADD_FAILURE() << "priced at a rate of 0";
  } catch (const UserError& e) {
    // The text differs from the one kurOf throws, which shows that the pricing itself refuses a
    // rate of 0.
    EXPECT_EQ(e.message(), L("JPY İçin Döviz Kuru Bulunamadı...!"));
    EXPECT_EQ(e.caption(), L("Döviz Kuru"));
  }
  EXPECT_TRUE(g.s == once);
}

TEST(Satir_Hesapla, FieldRules) {
  const QString ayar = L("Değer");
  // Each text runs through all three rules. Only an exact "%" remains a percentage, only "-"
  // remains a deduction, and only an exact "Dahil" counts as included; other texts, such as "% "
  // with a blank, fall back to the default.
  const struct {
    const char* girdi;
    const char* tur;
    const char* kdvEkle;
    const char* kdvDahil;
  } alanlar[] = {
      {"%", "%", "+", "Dahil Değil"},         {"Değer", "Değer", "+", "Dahil Değil"},
      {"+", "Değer", "+", "Dahil Değil"},     {"-", "Değer", "-", "Dahil Değil"},
      {"Dahil", "Değer", "+", "Dahil"},       {"Dahil Değil", "Değer", "+", "Dahil Değil"},
      {"dahil", "Değer", "+", "Dahil Değil"}, {"", "Değer", "+", "Dahil Değil"},
      {"% ", "Değer", "+", "Dahil Değil"},
  };
  for (const auto& a : alanlar) {
    SCOPED_TRACE(a.girdi);
    EXPECT_EQ(Satir_Tur_Duzelt(L(a.girdi), ayar), L(a.tur));
    EXPECT_EQ(Kdv_Ekle_Duzelt(L(a.girdi)), L(a.kdvEkle));
    EXPECT_EQ(Kdv_Dahil_Duzelt(L(a.girdi)), L(a.kdvDahil));
  }
  // The fallback is the second argument, not a fixed word.
  EXPECT_EQ(Satir_Tur_Duzelt(QStringLiteral("x"), QStringLiteral("%")), QStringLiteral("%"));

  // The price is worked back from the total, 100 / 4 = 25. There is no result when the present
  // price already gives that total (4 * 25), nor for a quantity of zero or below, which also
  // avoids dividing by zero.
  EXPECT_EQ(Fiyat_G_Tutardan(4, 20, 100), 25.0);
  EXPECT_EQ(Fiyat_G_Tutardan(4, 25, 100), std::nullopt);
  EXPECT_EQ(Fiyat_G_Tutardan(0, 20, 100), std::nullopt);
  EXPECT_EQ(Fiyat_G_Tutardan(-2, 20, 100), std::nullopt);

  // 3 * 2.5 = 7.5 is returned only with a non-empty first text and both flags off; the next three
  // calls break one condition each.
  EXPECT_EQ(G_Tutar_Miktardan(QStringLiteral("M1"), false, false, 3, 2.5), 7.5);
  EXPECT_EQ(G_Tutar_Miktardan(QString(), false, false, 3, 2.5), std::nullopt);
  EXPECT_EQ(G_Tutar_Miktardan(QStringLiteral("M1"), true, false, 3, 2.5), std::nullopt);
  EXPECT_EQ(G_Tutar_Miktardan(QStringLiteral("M1"), false, true, 3, 2.5), std::nullopt);
}

}  // namespace

// Amounts in Turkish words: the groups and their words, the thousand
// written alone, zero without a word, leading zeros, characters that are
// not digits, the largest amounts and the refusal beyond them.
#include <gtest/gtest.h>

#include "data/Fields.h"
#include "data/SayiToYazi.h"
#include "platform/Database.h"

namespace {

const struct {
  const char* digits;
  const char* words;
} kCases[] = {
    {"1", "bir"},
    {"10", "on"},
    {"100", "yüz"},
    {"305", "üçyüzbeş"},
    {"1000", "bin"},
    {"1001", "binbir"},
    {"2000", "ikibin"},
    {"11000", "onbirbin"},
    {"100000", "yüzbin"},
    {"101000", "yüzbirbin"},  // "bir" is dropped only when it is the whole group
    {"1000000", "birmilyon"},
    {"1000001", "birmilyonbir"},
    {"1001000", "birmilyonbin"},
    {"1001001", "birmilyonbinbir"},
    {"2500750", "ikimilyonbeşyüzbinyediyüzelli"},
    {"123456789", "yüzyirmiüçmilyondörtyüzellialtıbinyediyüzseksendokuz"},
    {"1000000000", "birmilyar"},
    {"1000000000000", "birtrilyon"},
    {"90", "doksan"},
    {"47", "kırkyedi"},
    {"68", "altmışsekiz"},
    {"0012", "oniki"},
    {"0", ""},
    {"000", ""},
    {"", ""},
    // A character that is not a digit counts as 0.
    {"1.000", "onbin"},
    {"1x1", "yüzbir"},
    {"-5", "beş"},
};

TEST(SayiToYazi, WritesTheNumberInWords) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(Yaziya_Cevir(L(c.digits)), L(c.words));
    // Leading zeros never change the words.
    EXPECT_EQ(Yaziya_Cevir(L("000000") + L(c.digits)), L(c.words));
  }
}

TEST(SayiToYazi, FifteenNinesAreTheLongestOfTheFiveGroups) {
  const QString group = L("dokuzyüzdoksandokuz");
  const QString words = Yaziya_Cevir(QString(15, QLatin1Char('9')));
  EXPECT_EQ(words, group + L("trilyon") + group + L("milyar") + group + L("milyon") + group + L("bin") + group);
  EXPECT_EQ(words.size(), 117);
  EXPECT_TRUE(words.endsWith(L("bindokuzyüzdoksandokuz")));
}

// Beyond fifteen digits the groups go on to katrilyon and kentilyon; a
// number longer than that is refused, however many zeros lead it.
TEST(SayiToYazi, LongerNumbersUpToTwentyOneDigits) {
  const QString nines = L("dokuzyüzdoksandokuz");
  EXPECT_EQ(Yaziya_Cevir(L("1") + QString(15, QLatin1Char('0'))), L("birkatrilyon"));
  EXPECT_EQ(Yaziya_Cevir(L("2") + QString(18, QLatin1Char('0'))), L("ikikentilyon"));
  EXPECT_EQ(Yaziya_Cevir(L("1001") + QString(15, QLatin1Char('0'))), L("birkentilyonbirkatrilyon"));
  EXPECT_TRUE(Yaziya_Cevir(QString(21, QLatin1Char('9'))).startsWith(nines + L("kentilyon") + nines + L("katrilyon")));
  EXPECT_EQ(Yaziya_Cevir(QString(40, QLatin1Char('0')) + L("12")), L("oniki"));
  try {
    Yaziya_Cevir(L("1") + QString(21, QLatin1Char('0')));
    FAIL() << "a number of 22 digits was written";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("Yazıya çevrilecek sayı en fazla 21 basamaklı olabilir."));
    EXPECT_EQ(e.caption(), L("Yazıya Çevir"));
  }
}

}  // namespace

namespace {

// The amount a document prints in words: the whole part, the currency code,
// the sub-unit read from the amount's decimal text, the halves without a
// sub-unit name, and the VAT added unless it is kept apart. Each case gives
// the delivery note's, receipt's and slips' text (Yalniz_Yaz) and the
// invoice's (Fatura_Yalniz_Yaz): without a sub-unit name only the invoice
// names its currency after the words.
TEST(SayiToYazi, YalnizSpellsTheAmountWithItsSubUnit) {
  const auto w = [](const char* n) { return Yaziya_Cevir(L(n)); };
  const struct {
    double genel, kdv;
    const char* kdvAyri;
    const char* alt;
    int hane;
    QString yalniz;
    QString fatura;  // null: the sub-unit rule without a name, not the invoice's
    bool altBirimsizDe = false;
  } cases[] = {
      {1234.5, 0, "B", "Kr", 2, w("1234") + L(" TL ") + w("50") + L(" Kr"), w("1234") + L(" TL ") + w("50") + L(" Kr")},
      // at least 0.995: the next whole number
      {99.996, 0, "B", "Kr", 2, w("100") + L(" TL "), w("100") + L(" TL ")},
      {10.004, 0, "B", "Kr", 2, w("10") + L(" TL "), w("10") + L(" TL ")},  // at most 0.009: no sub-unit
      {10.009, 0, "B", "Kr", 2, w("10") + L(" TL "), w("10") + L(" TL ")},
      {10.01, 0, "B", "Kr", 2, w("10") + L(" TL ") + w("1") + L(" Kr"), w("10") + L(" TL ") + w("1") + L(" Kr")},
      // not the binary 10.4559999...
      {10.456, 0, "B", "Kr", 2, w("10") + L(" TL ") + w("46") + L(" Kr"), w("10") + L(" TL ") + w("46") + L(" Kr")},
      {10.454, 0, "B", "Kr", 2, w("10") + L(" TL ") + w("45") + L(" Kr"), w("10") + L(" TL ") + w("45") + L(" Kr")},
      {10.994, 0, "B", "Kr", 2, w("10") + L(" TL ") + w("99") + L(" Kr"), w("10") + L(" TL ") + w("99") + L(" Kr")},
      {0.25, 0, "B", "Kr", 2, L(" TL ") + w("25") + L(" Kr"), L(" TL ") + w("25") + L(" Kr")},  // zero has no word
      // One sub-unit digit reads two digits, the third is always 0.
      {10.456, 0, "B", "Kr", 1, w("10") + L(" TL ") + w("45") + L(" Kr"), w("10") + L(" TL ") + w("45") + L(" Kr")},
      {10.4, 0, "B", "Kr", 0, w("10") + L(" TL ") + w("40") + L(" Kr"), w("10") + L(" TL ") + w("40") + L(" Kr")},
      // Without a sub-unit name: rounded, halves to the even number; the
      // code follows on the invoice only.
      {2.5, 0, "B", "", 2, w("2"), w("2") + L(" TL")},
      {3.5, 0, "B", "", 2, w("4"), w("4") + L(" TL")},
      {3.4999, 0, "B", "", 2, w("3"), w("3") + L(" TL")},
      {2.51, 0, "B", "", 2, w("3"), w("3") + L(" TL")},
      {0.4, 0, "B", "", 2, QString(), L(" TL")},
      // Asked to, the sub-unit rule is followed without a name: the text
      // ends in a blank.
      {1500.75, 0, "B", "", 2, w("1500") + L(" TL ") + w("75") + L(" "), QString(), true},
      {2.5, 0, "B", "", 2, w("2") + L(" TL ") + w("50") + L(" "), QString(), true},
      {10.004, 0, "B", "", 2, w("10") + L(" TL "), QString(), true},
      {10.456, 0, "B", "Kr", 2, w("10") + L(" TL ") + w("46") + L(" Kr"), QString(), true},
      // VAT kept apart ("B", "False", empty) or added (any other value).
      {100, 18, "A", "Kr", 2, w("118") + L(" TL "), w("118") + L(" TL ")},
      {100, 18, "True", "Kr", 2, w("118") + L(" TL "), w("118") + L(" TL ")},
      {100, 18, "False", "Kr", 2, w("100") + L(" TL "), w("100") + L(" TL ")},
      {100, 18, "", "Kr", 2, w("100") + L(" TL "), w("100") + L(" TL ")},
      {100, 18, "A", "", 2, w("118"), w("118") + L(" TL")},
      // 0.30000000000000004 reads 0.3
      {0.1, 0.2, "A", "Kr", 2, L(" TL ") + w("30") + L(" Kr"), L(" TL ") + w("30") + L(" Kr")},
      {999999.995, 0, "B", "Kr", 2, w("1000000") + L(" TL "), w("1000000") + L(" TL ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.genel, 'g', 17).toStdString() + " " + c.kdvAyri + " " + c.alt + " " +
                 std::to_string(c.hane));
    EXPECT_EQ(Yalniz_Yaz(c.genel, c.kdv, L(c.kdvAyri), L(c.alt), c.hane, L("TL"), c.altBirimsizDe), c.yalniz);
    if (!c.fatura.isNull())
      EXPECT_EQ(Fatura_Yalniz_Yaz(c.genel, c.kdv, L(c.kdvAyri), L(c.alt), c.hane, L("TL")), c.fatura);
  }
}

// The invoice's own worked values, with the lira and its kuruş: the
// fraction at 0.995 or more is a whole lira, at 0.009 or less none, the
// third decimal from 5 rounds the kuruş up; without a sub-unit name the
// halves go to the even lira and the code follows the words.
TEST(SayiToYazi, TheInvoicesWorkedValues) {
  const struct {
    double tutar;
    const char* alt;
    const char* yalniz;
  } cases[] = {
      {1234.56, "Kr", "binikiyüzotuzdört TL ellialtı Kr"},
      {10.996, "Kr", "onbir TL "},
      {10.125, "Kr", "on TL onüç Kr"},
      {10.005, "Kr", "on TL "},
      {10.5, "", "on TL"},
      {11.5, "", "oniki TL"},
      {125, "", "yüzyirmibeş TL"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fatura_Yalniz_Yaz(c.tutar, 0, L("B"), L(c.alt), 2, L("TL")), L(c.yalniz))
        << QString::number(c.tutar, 'g', 17).toStdString() << " " << c.alt;
}

// Amounts in the company's own currency and sub-unit, written out in full:
// the code after the whole words, the sub-unit's words and name after it,
// the sub-unit digits the company counts, and a sum with its VAT.
TEST(SayiToYazi, AmountsInTheirCurrencyAndSubUnit) {
  const struct {
    double genel, kdv;
    const char* kod;
    const char* alt;
    int hane;
    const char* yalniz;
  } cases[] = {
      {1250.40, 0, "EUR", "Cent", 2, "binikiyüzelli EUR kırk Cent"},
      {99.99, 0, "USD", "Cent", 2, "doksandokuz USD doksandokuz Cent"},
      {2000000.05, 0, "TL", "Kr", 2, "ikimilyon TL beş Kr"},
      {1001.2, 0, "TL", "Kr", 2, "binbir TL yirmi Kr"},
      {1000.995, 0, "TL", "Kr", 2, "binbir TL "},
      {0.5, 0, "TL", "Kr", 2, " TL elli Kr"},
      {21.456, 0, "USD", "Cent", 1, "yirmibir USD kırkbeş Cent"},  // two digits read, the third not
      {21.456, 0, "USD", "Cent", 2, "yirmibir USD kırkaltı Cent"},
      {15, 0, "GBP", "Pence", 2, "onbeş GBP "},
      {305, 0, "TL", "", 2, "üçyüzbeş TL"},
      {7.5, 0, "GBP", "", 2, "sekiz GBP"},
      {8.5, 0, "EUR", "", 2, "sekiz EUR"},
      {100, 25, "TL", "", 2, "yüzyirmibeş TL"},
      {100, 20.5, "TL", "Kr", 2, "yüzyirmi TL elli Kr"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fatura_Yalniz_Yaz(c.genel, c.kdv, L("A"), L(c.alt), c.hane, L(c.kod)), L(c.yalniz))
        << QString::number(c.genel, 'g', 17).toStdString() << " " << c.kod << " " << c.alt << " " << c.hane;
}

// The e-invoice's words: the currency code after the whole part, the
// sub-unit words straight followed by "Kr" for the Turkish lira only, the
// same limits of the sub-unit as on the printed invoice.
TEST(SayiToYazi, EFaturaYalnizNamesItsCurrency) {
  const auto w = [](const char* d) { return Yaziya_Cevir(L(d)); };
  const struct {
    double tutar;
    const char* kod;
    QString yalniz;
  } cases[] = {
      {1234.56, "TRY", w("1234") + L(" TRY ") + w("56") + L("Kr")},
      {1234.56, "tl", w("1234") + L(" tl ") + w("56") + L("Kr")},
      {38.58, "USD", w("38") + L(" USD ") + w("58")},
      {10.004, "TRY", w("10") + L(" TRY ")},
      {99.996, "EURO", w("100") + L(" EURO ")},
      {10.456, "GBP", w("10") + L(" GBP ") + w("46")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.tutar, 'g', 17).toStdString() + " " + c.kod);
    EXPECT_EQ(E_Fatura_Yalniz(c.tutar, 2, L(c.kod)), c.yalniz);
  }
}

}  // namespace

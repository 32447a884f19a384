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

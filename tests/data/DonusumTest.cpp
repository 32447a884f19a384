// Value conversions: numbers typed with the workstation's separators, numbers
// for SQL text and for display, padded codes, file names and month codes.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Donusum.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace {

// Separators as learned at start on a workstation, for one test.
class Separators {
 public:
  // The initializer copies the current settings before the body changes them, so the old values
  // are complete when the destructor needs them.
  Separators(QChar decimal, QChar thousand) : saved_(displayformat::settings()) {
    displayformat::settings().decimalSeparator = decimal;
    displayformat::settings().thousandSeparator = thousand;
  }
  // Puts back the whole settings object at the end of the scope, also when a failed ASSERT or an
  // exception leaves it early, so no test passes its separators on to the next.
  ~Separators() { displayformat::settings() = saved_; }

 private:
  // Held by value: a reference would follow the changes made in the constructor and restore
  // nothing.
  displayformat::Settings saved_;
};

// An empty separator argument means the workstation's thousands separator, while a given one
// replaces it for that call, as the blank does in "1 234,5". In "1.234.567,89" the dots are
// dropped and the comma becomes the decimal point, giving 1234567.89. Empty text reads as 0 and
// blanks around the number are ignored.
TEST(Conversions, SayiyaCevirDropsTheSeparatorAndReadsTheRest) {
  struct Case {
    QChar decimal, thousand;
    const char* text;
    const char* separator;
    double value;
  } cases[] = {
      {',', '.', "1.234.567,89", "", 1234567.89},
      {',', '.', "-1.234,5", "", -1234.5},
      {',', '.', "", "", 0},
      {',', '.', "12", "", 12},
      {',', '.', "1 234,5", " ", 1234.5},
      {'.', ',', "1,234,567.89", "", 1234567.89},  // a workstation with English separators
      {'.', ',', "-0.25", "", -0.25},
      {',', '.', "1.234", "", 1234},
      {',', '.', "+12.345.678", "", 12345678},
      {',', '.', "0,5", "", 0.5},
      {',', '.', " 1.234,5 ", "", 1234.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Lives for one pass of the loop, so each case starts from the settings that stood before the
    // test.
    Separators s(c.decimal, c.thousand);
    EXPECT_DOUBLE_EQ(TDataModule2::Sayiya_Cevir(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)), c.value);
  }
  // A thousands separator stands only between groups of three digits of the
  // whole part; one elsewhere is not read as something else.
  const struct {
    QChar decimal, thousand;
    const char* text;
    const char* separator;
  } wrong[] = {
      {',', '.', "abc", ""},       {',', '.', "12,5,3", ""},       {',', '.', "1.5e", ""},
      {',', '.', "--1", ""},       {',', '.', "1,234.56", ""},     {',', '.', "12.34", ""},
      {',', '.', "1.2345", ""},    {',', '.', "1.234.56", ""},     {',', '.', ".5", ""},
      {',', '.', "1.234,5.6", ""}, {',', '.', "1..234", ""},       {',', '.', "1.234.", ""},
      {',', '.', "-.123", ""},     {',', '.', "12 34,5", " "},     {'.', ',', "1.234,56", ""},
      {'.', ',', "1,23", ""},      {'.', ',', "1,234,5678.9", ""},
  };
  for (const auto& w : wrong) {
    Separators s(w.decimal, w.thousand);
    // Bad text throws instead of giving a nearby number: "12.34" has a group of two digits, so it
    // becomes neither 1234 nor 12.34.
    EXPECT_THROW(TDataModule2::Sayiya_Cevir(QString::fromUtf8(w.text), QString::fromUtf8(w.separator)), DatabaseError)
        << w.text;
  }
}

// The mark passed in decides, not the workstation's: "35,1234" with "," gives 35.1234 even where
// the decimal separator is a dot. Unreadable text does not throw here; it shows an error dialog
// quoting the text and returns -1.
TEST(Conversions, OndalikCevirReadsAGivenDecimalMark) {
  struct Case {
    QChar decimal, thousand;
    const char* text;
    const char* decimalMark;
    double value;
  } cases[] = {
      {',', '.', "35.1234", ".", 35.1234}, {',', '.', "35,1234", ",", 35.1234},
      {',', '.', "12", ".", 12},           {',', '.', "", ".", 0},
      {',', '.', "-2.5", ".", -2.5},       {'.', ',', "35,1234", ",", 35.1234},
      {'.', ',', "35.1234", ".", 35.1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Separators s(c.decimal, c.thousand);
    dialogs::Script script;
    EXPECT_DOUBLE_EQ(TDataModule2::Ondalik_Cevir(QString::fromUtf8(c.text), {}, QString::fromUtf8(c.decimalMark)),
                     c.value);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  Separators s(QLatin1Char(','), QLatin1Char('.'));
  dialogs::Script script;
  EXPECT_EQ(TDataModule2::Ondalik_Cevir(QStringLiteral("abc"), {}, QStringLiteral(".")), -1);
  // ASSERT rather than EXPECT, because the lines below index the first dialog and must not run on
  // an empty list.
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Error);
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("Geriye Dönen Değer...:abc"));
  EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Geri Dönmesini İstediğiniz Değer"));
}

// SQL text needs a dot and no grouping even while the workstation writes a decimal comma. NaN has
// no number to write, so it throws.
TEST(Conversions, NumbersForSqlAndDisplay) {
  Separators s(QLatin1Char(','), QLatin1Char('.'));
  EXPECT_EQ(TDataModule2::Sql_Sayi(1234567.89), QStringLiteral("1234567.89"));
  EXPECT_EQ(TDataModule2::Sql_Sayi(-0.5), QStringLiteral("-0.5"));
  EXPECT_EQ(TDataModule2::Sql_Sayi(12), QStringLiteral("12"));
  EXPECT_THROW(TDataModule2::Sql_Sayi(std::numeric_limits<double>::quiet_NaN()), DatabaseError);

  // The fraction is cut off, not rounded: 1000.99 shows as "1.000". A result of zero loses its
  // minus sign, and -123 checks that no separator lands right after the sign.
  const std::pair<double, const char*> grouped[] = {
      {1234567, "1.234.567"},  {-1234, "-1.234"},  {999, "999"}, {-123, "-123"},
      {-123456.7, "-123.456"}, {1000.99, "1.000"}, {0.4, "0"},   {-0.4, "0"},
  };
  for (const auto& [value, text] : grouped) EXPECT_EQ(Binlik_Ayir(value), QString::fromLatin1(text)) << value;
}

// The pad is a "1" followed by fillers up to the width: "345" in 12 gets "1" and eight zeros. The
// "1" is added even when the text already fills the width, so "ABCDE" in 5 comes out six
// characters long. An empty filler acts as "0".
TEST(Conversions, KodDoldurAlwaysBeginsThePadWithOne) {
  struct Case {
    int width;
    const char* text;
    const char* filler;
    // "True" puts the pad after the text, as in "AB1xxx"; empty or "False" puts it in front.
    const char* atEnd;
    const char* result;
  } cases[] = {
      {12, "345", "0", "", "100000000345"}, {12, "345", "", "False", "100000000345"}, {6, "AB", "x", "True", "AB1xxx"},
      {5, "ABCDE", "0", "", "1ABCDE"},      {4, "ABCDE", "0", "", "1ABCDE"},          {4, "ABC", "0", "", "1ABC"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        Kod_Doldur(c.width, QString::fromLatin1(c.text), QString::fromLatin1(c.filler), QString::fromLatin1(c.atEnd)),
        QString::fromLatin1(c.result))
        << c.width << " " << c.text;
}

TEST(Conversions, TurkishLettersFileNamesAndMonthCodes) {
  // The outer blanks go and the inner ones stay. Turkish letters and the plain "i" become ASCII
  // capitals whatever their case, while other letters keep theirs, hence "SISlI" from "Şişli".
  EXPECT_EQ(TDataModule1::Turkce_Harf_Cevir(QStringLiteral("  Şişli Çağrı Öğün Ümit İnci ı  ")),
            QStringLiteral("SISlI CaGrI OGUn UmIt IncI I"));
  EXPECT_EQ(TDataModule1::Turkce_Harf_Cevir(QStringLiteral("abc")), QStringLiteral("abc"));
  // Each blank or punctuation mark becomes its own dash and runs are not merged, so ": " gives
  // two.
  EXPECT_EQ(TDataModule1::Dosya_Adi_Yap(QStringLiteral("Ekstre: Ayşe/Ltd. ayse@x.com")),
            QStringLiteral("Ekstre--AySe-Ltd--ayse-x-com"));
  EXPECT_EQ(TDataModule1::Ay_Kodu(QDate(2024, 3, 5)), QStringLiteral("03.2024"));
  EXPECT_EQ(TDataModule1::Ay_Kodu(QDate(2024, 12, 1)), QStringLiteral("12.2024"));
}

TEST(Conversions, BenzersizSayiNeverRepeats) {
  HomeFolder home;
  TDataModule1 module;
  const QDate start = QDate::currentDate();
  double last = module.Benzersiz_Sayi();
  // The number counts days from 30 December 1899, on which 1 January 1900 is 2. The tolerance
  // leaves room for the time of day as a fraction and for midnight passing after the date was
  // read.
  EXPECT_NEAR(last, double(QDate(1899, 12, 30).daysTo(start)), 2.0);
  for (int i = 0; i < 1000; ++i) {
    const double next = module.Benzersiz_Sayi();
    // Comparing neighbours is enough: a strictly rising series cannot repeat a value, even when
    // calls follow each other faster than the clock moves.
    ASSERT_GT(next, last);
    last = next;
  }
}

}  // namespace

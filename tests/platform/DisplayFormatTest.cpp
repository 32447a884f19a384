/*
 * Checks how masks turn numbers and date-times into text, and how typed text is read back. The
 * format tests are mostly tables of mask, value and expected text, run by a helper that names the
 * failing row; the parse tests pair a text with a value or with nullopt for a refusal. Separators
 * come from a Settings, which is the process-wide one when a call names none. One test changes
 * that shared object and must restore it, or tests running later would see other separators. The
 * last test feeds formatted text to the parsers, tying both halves together.
 */
#include "platform/DisplayFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using displayformat::formatDateTime;
using displayformat::formatNumber;
using displayformat::parseDateTime;
using displayformat::parseNumber;
using displayformat::Settings;

namespace {

// The tables hold Turkish letters as UTF-8 bytes, which have to be decoded before they can be
// compared with a QString.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Rows are filled by position, so the order of the members matters. Whole numbers such as 999 may
// stand in for the double because they are constants it holds exactly.
struct NumberCase {
  const char* mask;
  double value;
  const char* expected;
};

// EXPECT lets the remaining rows run after a failure, and the message gives the mask and value
// that the line number alone would not.
void expectNumbers(const std::vector<NumberCase>& cases, const Settings& s) {
  for (const NumberCase& c : cases) {
    EXPECT_EQ(formatNumber(q(c.mask), c.value, s), q(c.expected))
        << "mask \"" << c.mask << "\" value " << c.value;
  }
}

// Settings with the separators swapped, as on an English system.
Settings englishSettings() {
  // Only the two number separators differ; everything else keeps the defaults of Settings.
  Settings s;
  s.decimalSeparator = QLatin1Char('.');
  s.thousandSeparator = QLatin1Char(',');
  return s;
}

}  // namespace

// In a mask '.' marks the decimal point and ',' asks for grouping, whatever characters Settings
// then writes for them. Digits fill the placeholders from the right and the first one takes the
// surplus: 12345 under "0-0" puts 5 last and 1234 in front. A '#' before the point leaves out a
// lone zero, so 0.5 under "#.##" is ",5".
TEST(DisplayFormatNumber, GroupingDecimalsAndPlaceholders) {
  expectNumbers(
      {
          // The probe the program formats at start to learn the separators:
          // ',' after the point still switches grouping on.
          {"#.0,0", 1111111.9, "1.111.111,90"},
          {"#,##0.00", 1234567.891, "1.234.567,89"},
          {"#,##0.00", 0, "0,00"},
          {"#,##0.00", 0.5, "0,50"},
          {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
          {"#,##0", 999, "999"},
          {"#,##0", 1000, "1.000"},
          {"#,##0", 123456, "123.456"},
          {"#,##0.####", 1234.5, "1.234,5"},
          {"#,##0.####", 1234, "1.234"},
          {"#,##0.####", 0.123456, "0,1235"},
          {"0.0#", 1, "1,0"},
          {"0.0#", 1.25, "1,25"},
          // '0' forces a digit, '#' shows one only when there is one.
          {"000", 7, "007"},
          {"000", 12345, "12345"},
          {"#", 0, ""},
          {"#", 12, "12"},
          {"#.##", 0.5, ",5"},
          {"#.##", 5, "5"},
          {"#0.0", 0.25, "0,3"},
          // Nothing after the point: no decimal separator.
          {"0.", 5.6, "6"},
          // Digits beyond the mask's places go in front, literals stay put.
          {"000-000", 123456, "123-456"},
          {"0-0", 12345, "1234-5"},
          {".00", 12.5, "12,50"},
      },
      displayformat::settings());
}

TEST(DisplayFormatNumber, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  expectNumbers(
      {
          // Stored as 2.67499999..., 1.00499999..., 1.44999999...: shown as
          // the decimal value written.
          {"0.00", 2.675, "2,68"},
          {"0.00", 1.005, "1,01"},
          {"0.00", 1.015, "1,02"},
          {"0.0", 1.45, "1,5"},
          {"0.00", -2.675, "-2,68"},
          {"0", 0.5, "1"},
          {"0", 2.5, "3"},
          {"0", -2.5, "-3"},
          {"0", 0.4, "0"},
          {"0.0", 0.05, "0,1"},
          {"#,##0.00", 999.995, "1.000,00"},
          {"#,##0", 999999.5, "1.000.000"},
          // Noise from arithmetic does not reach the screen.
          {"0.#################", 0.1 + 0.2, "0,3"},
          {"0.00", 1.1 * 3, "3,30"},
      },
      displayformat::settings());
}

// Sections are split by ';' and serve positive, negative and zero values in that order. The choice
// depends on the rounded value: -0.001 with two places is 0,00, so it takes the zero section and
// not the bracketed one. The minus is added only when a negative value falls back to the first
// section; a negative section of its own gets none, hence (1.234,50).
TEST(DisplayFormatNumber, NegativesAndSections) {
  expectNumbers(
      {
          {"#,##0", -1234.5, "-1.235"},
          {"0.00", -3.14159, "-3,14"},
          // Rounds to zero: no "-0,00".
          {"0.00", -0.004, "0,00"},
          // The negative section writes its own sign, if any.
          {"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
          {"#,##0.00;(#,##0.00)", 1234.5, "1.234,50"},
          {"#,##0.00;-#,##0.00' B'", -10, "-10,00 B"},
          {"#,##0.00;(#,##0.00);'-'", 0, "-"},
          {"#,##0.00;(#,##0.00);'-'", 5, "5,00"},
          // Shows as zero: the zero section, else the first without sign.
          {"0.00;(0.00);'-'", -0.001, "-"},
          {"0.00;(0.00)", -0.001, "0,00"},
          // Empty sections fall back to the first.
          {"#,##0.00;;'Sıfır'", -5, "-5,00"},
          {"#,##0.00;;'Sıfır'", 0, "Sıfır"},
          {"0.0;(0.0);", 0, "0,0"},
          // The minus sign goes in front of everything the section writes.
          {"'TL '0.00", -5, "-TL 5,00"},
      },
      displayformat::settings());
}

// A percent sign is copied like other text and does not multiply the value, so 12.5 shows as
// 12,50%. Inside one kind of quote, the other kind is an ordinary character.
TEST(DisplayFormatNumber, Literals) {
  expectNumbers(
      {
          {"%0.00", 12.5, "%12,50"},
          {"0.00%", 12.5, "12,50%"},
          {"#,##0.00 \"TL\"", 1500, "1.500,00 TL"},
          {"#,##0.00 'TL'", 1500, "1.500,00 TL"},
          {"'No: '0", 7, "No: 7"},
          // Quoted mask characters are plain text, a quoted ';' splits nothing.
          {"0 '#;0.,'", 5, "5 #;0.,"},
          {"0 \"a'b\"", 5, "5 a'b"},
      },
      displayformat::settings());
}

// Without a mask there is no grouping, and at most 15 significant digits are shown, which hides
// the noise in 0.1 + 0.2. Very large and very small values switch to an exponent, while 0.00012 is
// still written out.
TEST(DisplayFormatNumber, EmptyMaskShowsGeneralForm) {
  expectNumbers(
      {
          {"", 1234.5, "1234,5"},
          {"", -0.25, "-0,25"},
          {"", 0, "0"},
          {"", 42, "42"},
          {"", 0.1 + 0.2, "0,3"},
          {"", 1.0 / 3, "0,333333333333333"},
          {"", 1e20, "1E+20"},
          {"", 1.5e-7, "1,5E-7"},
          {"", 0.00012, "0,00012"},
          // An empty first section is the general form too.
          {";(0)", 2.5, "2,5"},
      },
      displayformat::settings());
}

// The digits before the point decide the exponent: 1234 is 1,23E+03 with one digit and 12,3E+2
// with two. Rounding can move it as well, since 9.999 would become 10,00 and is shown as 1,00E+01.
// "E+" writes the sign of every exponent, "E-" only that of a negative one, and the case of the
// letter is kept.
TEST(DisplayFormatNumber, Scientific) {
  expectNumbers(
      {
          {"0.00E+00", 1234, "1,23E+03"},
          {"0.00E+00", 0.000123, "1,23E-04"},
          {"0.00E-00", 1234, "1,23E03"},
          {"0.00E-00", 0.000123, "1,23E-04"},
          {"0.00E+00", 9.999, "1,00E+01"},
          {"00.0E+0", 1234, "12,3E+2"},
          {"0.0e+0", 0, "0,0e+0"},
          {"0.00E+00", -1234, "-1,23E+03"},
      },
      displayformat::settings());
}

// These values have no digits to place, so neither grouping nor decimals of the mask appear.
TEST(DisplayFormatNumber, NotANumberAndInfinity) {
  EXPECT_EQ(formatNumber(q("#,##0.00"), std::numeric_limits<double>::quiet_NaN()), q("NAN"));
  EXPECT_EQ(formatNumber(q("#,##0.00"), std::numeric_limits<double>::infinity()), q("INF"));
  EXPECT_EQ(formatNumber(q("#,##0.00"), -std::numeric_limits<double>::infinity()), q("-INF"));
}

// The masks are written as before; only the characters put out change with Settings.
TEST(DisplayFormatNumber, OtherSeparators) {
  expectNumbers(
      {
          {"#.0,0", 1111111.9, "1,111,111.90"},
          {"#,##0.00", 1234567.891, "1,234,567.89"},
          {"#,##0.00;(#,##0.00)", -0.5, "(0.50)"},
          {"", 2.5, "2.5"},
      },
      englishSettings());
}

TEST(DisplayFormatNumber, DefaultArgumentsUseTheProcessSettings) {
  // This is a reference, so the assignment below changes the settings for the whole process.
  Settings& global = displayformat::settings();
  EXPECT_EQ(global.decimalSeparator, QLatin1Char(','));
  EXPECT_EQ(global.thousandSeparator, QLatin1Char('.'));

  // This one must be a copy: a reference would follow the change and leave nothing to restore.
  const Settings saved = global;
  global = englishSettings();
  // Neither call passes a Settings, so both use the swapped one. Their results are kept and
  // compared only after the old settings are back.
  const QString shown = formatNumber(q("#,##0.00"), 1234.5);
  const auto parsed = parseNumber(q("1,234.5"));
  global = saved;

  EXPECT_EQ(shown, q("1,234.50"));
  EXPECT_EQ(parsed, std::optional<double>(1234.5));
}

// ---------------------------------------------------------------------------

namespace {

struct DateCase {
  const char* mask;
  QDateTime value;
  const char* expected;
};

// Tuesday 5 March 2024, 14:07:09.045.
const QDateTime kAfternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
// Midnight is a special case twice: the "c" mask leaves the time out, and the twelve-hour clock
// shows 12.
const QDateTime kMidnight(QDate(2024, 3, 5), QTime(0, 0));
// Hour, minute, second and millisecond are all single digits here, so padded and unpadded tokens
// give different text.
const QDateTime kMorning(QDate(2005, 11, 20), QTime(9, 5, 3, 7));

void expectDates(const std::vector<DateCase>& cases, const Settings& s) {
  for (const DateCase& c : cases) {
    EXPECT_EQ(formatDateTime(q(c.mask), c.value, s), q(c.expected))
        << "mask \"" << c.mask << "\" value "
        << c.value.toString(Qt::ISODateWithMs).toStdString();
  }
}

}  // namespace

// A single letter writes the number as it is and a doubled one pads it to two digits; three or
// four letters of d or m give the short or full name. '/' is not copied but replaced by the date
// separator, so "dd/mm/yyyy" shows dots here.
TEST(DisplayFormatDate, DateAndTimeTokens) {
  expectDates(
      {
          {"dd.mm.yyyy", kAfternoon, "05.03.2024"},
          {"d.m.yy", kAfternoon, "5.3.24"},
          {"dd/mm/yyyy", kAfternoon, "05.03.2024"},
          {"yy yyy yyyy", kMorning, "05 2005 2005"},
          {"ddd dddd", kAfternoon, "Sal Salı"},
          {"mmm mmmm", kAfternoon, "Mar Mart"},
          {"d mmmm yyyy dddd", kMorning, "20 Kasım 2005 Pazar"},
          {"hh:nn:ss", kAfternoon, "14:07:09"},
          {"h:n:s", kMorning, "9:5:3"},
          {"hh:nn:ss", kMorning, "09:05:03"},
          {"z zzz", kMorning, "7 007"},
          {"ss.zzz", kAfternoon, "09.045"},
          // Tokens ignore case.
          {"DD.MM.YYYY HH:NN", kAfternoon, "05.03.2024 14:07"},
          {"Dddd, D Mmmm", kAfternoon, "Salı, 5 Mart"},
          // Quoted text and characters that are no token are copied.
          {"'Tarih: 'dd.mm.yyyy", kAfternoon, "Tarih: 05.03.2024"},
          {"\"d/m\" d", kAfternoon, "d/m 5"},
          {"dd-mm-yyyy (x)", kAfternoon, "05-03-2024 (x)"},
      },
      displayformat::settings());
}

// The letter m is read by what comes before it. In "hh:mm:ss mm" the first pair follows the hour
// and gives 07, while the last one gives month 03.
TEST(DisplayFormatDate, MAfterHourMeansMinutes) {
  expectDates(
      {
          {"hh:mm", kAfternoon, "14:07"},
          {"h:m", kMorning, "9:5"},
          {"dd.mm.yyyy hh:mm", kAfternoon, "05.03.2024 14:07"},
          // Only directly after the hour: the next m is the month again.
          {"hh:mm:ss mm", kAfternoon, "14:07:09 03"},
          {"mm hh", kAfternoon, "03 14"},
      },
      displayformat::settings());
}

// A marker changes the hour even though it comes later in the mask, so the whole mask has to be
// known before the hour is written: 14 becomes 02 and 0 becomes 12. The marker is written in the
// case the mask uses, while "ampm" gives the Turkish forms.
TEST(DisplayFormatDate, TwelveHourClock) {
  expectDates(
      {
          {"hh:nn am/pm", kAfternoon, "02:07 pm"},
          {"h:nn AM/PM", kAfternoon, "2:07 PM"},
          {"h:nn Am/Pm", kMorning, "9:05 Am"},
          {"h a/p", kAfternoon, "2 p"},
          {"h A/P", kMorning, "9 A"},
          {"h am/pm", kMidnight, "12 am"},
          {"hh:nn ampm", kAfternoon, "02:07 ÖS"},
          {"hh:nn ampm", kMorning, "09:05 ÖÖ"},
          // Quoted text does not switch the clock.
          {"hh 'am/pm'", kAfternoon, "14 am/pm"},
      },
      displayformat::settings());
}

// "c" and the empty mask both give the short date and the time with seconds. "ddddd" is the date
// part alone, "t" the time without seconds and "tt" the time with them.
TEST(DisplayFormatDate, CompositeTokens) {
  expectDates(
      {
          {"c", kAfternoon, "05.03.2024 14:07:09"},
          {"c", kMidnight, "05.03.2024"},
          {"", kAfternoon, "05.03.2024 14:07:09"},
          {"ddddd", kAfternoon, "05.03.2024"},
          {"t", kAfternoon, "14:07"},
          {"tt", kAfternoon, "14:07:09"},
          {"ddddd t", kMorning, "20.11.2005 09:05"},
      },
      displayformat::settings());
}

TEST(DisplayFormatDate, TurkishDayAndMonthNames) {
  // 3 March 2024 is a Sunday.
  const char* const days[] = {"Paz Pazar",  "Pzt Pazartesi", "Sal Salı",     "Çar Çarşamba",
                              "Per Perşembe", "Cum Cuma",    "Cmt Cumartesi"};
  // The names start with Sunday to match 3 March: i = 1 is Monday the 4th and i = 6 is Saturday
  // the 9th.
  for (int i = 0; i < 7; ++i) {
    const QDateTime day(QDate(2024, 3, 3 + i), QTime(12, 0));
    EXPECT_EQ(formatDateTime(q("ddd dddd"), day), q(days[i])) << "day " << i;
  }
  const char* const months[] = {"Oca Ocak",    "Şub Şubat",   "Mar Mart",   "Nis Nisan",
                                "May Mayıs",   "Haz Haziran", "Tem Temmuz", "Ağu Ağustos",
                                "Eyl Eylül",   "Eki Ekim",    "Kas Kasım",  "Ara Aralık"};
  for (int m = 1; m <= 12; ++m) {
    const QDateTime first(QDate(2024, m, 1), QTime(0, 0));
    // Months count from 1 and the array from 0, hence m - 1.
    EXPECT_EQ(formatDateTime(q("mmm mmmm"), first), q(months[m - 1])) << "month " << m;
  }
}

// '/' and ':' stand for the separators in Settings, so "hh:nn" gives 14.07 here. The "c" mask also
// follows the short date format set above.
TEST(DisplayFormatDate, SeparatorsComeFromSettings) {
  Settings s;
  s.dateSeparator = QLatin1Char('/');
  s.timeSeparator = QLatin1Char('.');
  s.shortDateFormat = q("dd/mm/yyyy");
  expectDates(
      {
          {"dd/mm/yyyy hh:nn", kAfternoon, "05/03/2024 14.07"},
          // A written '.' stays a '.'.
          {"dd.mm.yyyy", kAfternoon, "05.03.2024"},
          {"c", kAfternoon, "05/03/2024 14.07.09"},
      },
      s);
}

TEST(DisplayFormatDate, InvalidValueShowsNothing) {
  // A default QDateTime is invalid. QString compares null and empty as equal, so this asks only
  // that no text is shown.
  EXPECT_EQ(formatDateTime(q("dd.mm.yyyy"), QDateTime()), QString());
}

// ---------------------------------------------------------------------------

TEST(DisplayFormatParse, Numbers) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // The whole text must be a number. Thousand separators may be left out, but once used they need
  // one to three digits before the first and exactly three after each: 1.234 is 1234, while
  // 1234.567 and 1.5 are refused. Spaces are accepted around the number and after the sign, but
  // not between digits. A value too large for a double, such as 1e999, is refused instead of
  // becoming infinity.
  const std::vector<Case> cases = {
      {"1.234,5", 1234.5},
      {"1234,5", 1234.5},
      {"1.234", 1234},
      {"1.234.567,89", 1234567.89},
      {"-12", -12},
      {"+12", 12},
      {"- 5", -5},
      {"  42  ", 42},
      {"0", 0},
      {"007", 7},
      {"-0,25", -0.25},
      {",5", 0.5},
      {"12,", 12},
      {"1,5E+3", 1500},
      {"2e-3", 0.002},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1,234.5", std::nullopt},
      // Grouping must be in threes, so "1.5" is not silently 15.
      {"1.5", std::nullopt},
      {"1.2345", std::nullopt},
      {"1.23.456", std::nullopt},
      {"1234.567", std::nullopt},
      {"1..234", std::nullopt},
      {".234", std::nullopt},
      {"1.234.", std::nullopt},
      {"1.234,5.6", std::nullopt},
      {"1 234", std::nullopt},
      {"--5", std::nullopt},
      {"-", std::nullopt},
      {",", std::nullopt},
      {"E5", std::nullopt},
      {"1E", std::nullopt},
      {"1e999", std::nullopt},
  };
  // Comparing optionals covers both outcomes: a refusal matches only nullopt, and a parsed number
  // must equal the expected one exactly.
  for (const Case& c : cases) EXPECT_EQ(parseNumber(q(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(DisplayFormatParse, NumbersWithOtherSeparators) {
  const Settings s = englishSettings();
  EXPECT_EQ(parseNumber(q("1,234.5"), s), std::optional<double>(1234.5));
  EXPECT_EQ(parseNumber(q("1234.5"), s), std::optional<double>(1234.5));
  EXPECT_EQ(parseNumber(q("1.234,5"), s), std::nullopt);
  // With ',' as the thousand separator this is a group of one digit, so it is refused and not read
  // as 1.5 or 15.
  EXPECT_EQ(parseNumber(q("1,5"), s), std::nullopt);
}

TEST(DisplayFormatParse, DateTimes) {
  // A date typed without a year gets the current one, so the expected value cannot be a constant.
  const int thisYear = QDate::currentDate().year();
  struct Case {
    const char* text;
    std::optional<QDateTime> expected;
  };
  // Two-digit years up to 49 fall in the 2000s and from 50 on in the 1900s. A time alone is placed
  // on 30 December 1899, and a time needs at least hour and minute, so "14" is refused. Days that
  // do not exist are refused as well: 31.02.2024 does not roll over into March.
  const std::vector<Case> cases = {
      {"05.03.2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"5.3.2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"05.03.24", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"05.03.49", QDateTime(QDate(2049, 3, 5), QTime(0, 0))},
      {"05.03.50", QDateTime(QDate(1950, 3, 5), QTime(0, 0))},
      {"05.03.99", QDateTime(QDate(1999, 3, 5), QTime(0, 0))},
      {"29.02.2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
      {"05.03", QDateTime(QDate(thisYear, 3, 5), QTime(0, 0))},
      {"05.03.2024 14:30", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
      {"05.03.2024 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
      {"  5.3.2024   9:05 ", QDateTime(QDate(2024, 3, 5), QTime(9, 5))},
      {"14:30", QDateTime(QDate(1899, 12, 30), QTime(14, 30))},
      {"0:00:01", QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1))},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"31.02.2024", std::nullopt},
      {"29.02.2023", std::nullopt},
      {"32.01.2024", std::nullopt},
      {"00.01.2024", std::nullopt},
      {"05.13.2024", std::nullopt},
      {"05/03/2024", std::nullopt},
      {"5.3.202", std::nullopt},
      {"05.03.2024x", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"05.03.2024 25:00", std::nullopt},
      {"05.03.2024 14:60", std::nullopt},
      {"05.03.2024 14", std::nullopt},
      {"05.03.2024 14:30 x", std::nullopt},
      {"14:30:15:10", std::nullopt},
      {"14", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDateTime(q(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(DisplayFormatParse, DateOrderFollowsShortDateFormat) {
  Settings s;
  s.dateSeparator = QLatin1Char('/');
  // The order of day and month is taken from this format, so 03/05 is 5 March. With 13 in the
  // month's place the text is refused; the two are not swapped to make it fit.
  s.shortDateFormat = q("mm/dd/yyyy");
  EXPECT_EQ(parseDateTime(q("03/05/2024"), s), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  EXPECT_EQ(parseDateTime(q("13/05/2024"), s), std::nullopt);
}

TEST(DisplayFormatParse, RoundTripsWhatTheFormatterShows) {
  // These values have no more than two decimals, so the mask loses nothing and the very same
  // double must come back.
  for (const double v : {0.0, 0.01, -0.5, 1234.56, -1234567.89, 1e12 + 0.25}) {
    const QString shown = formatNumber(q("#,##0.00"), v);
    EXPECT_EQ(parseNumber(shown), std::optional<double>(v)) << shown.toStdString();
  }
  // The general form stops at 15 digits, so 1/3 returns as 0.333333333333333. The tolerance is
  // relative to the value, because an absolute one could not suit both 1e20 and 1.5e-7.
  for (const double v : {1.0 / 3, -2.0 / 7, 1e20, 1.5e-7, 123456789.125}) {
    const QString shown = formatNumber(QString(), v);
    const auto back = parseNumber(shown);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << shown.toStdString();
    EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << shown.toStdString();
  }
  // The times have no milliseconds, since "c" does not show them. The midnight value is shown as a
  // date alone and must come back as 00:00.
  for (const QDateTime& v :
       {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QDateTime(QDate(1999, 12, 31), QTime(0, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))}) {
    const QString shown = formatDateTime(q("c"), v);
    EXPECT_EQ(parseDateTime(shown), std::optional<QDateTime>(v)) << shown.toStdString();
  }
}

/*
 * Turns numbers and date-times into text by a display mask, and typed text back into values, with
 * separators and formats taken from a Settings object. A number mask is cut into sections; the
 * chosen section is scanned into a layout, the value is reduced to decimal digits and rounded for
 * that layout, and a second walk over the section places the digits among its literals. Both walks
 * must read quotes, places and exponent marks alike, or digits land in the wrong place. Dates need
 * one walk, which calls itself for tokens that stand for a whole format. Parsing gives nullopt
 * unless the whole text fits.
 */
#include "platform/DisplayFormat.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace displayformat {

// The object is created on the first call and handed out by writable reference, so a change made
// through it shows in later calls that leave out their Settings argument.
Settings& settings() {
  static Settings current;
  return current;
}

namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Folds ASCII letters only. Turkish letters in a mask stay as they are and so can't be mistaken
// for a token letter.
QChar asciiUpper(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}

// Copies the quoted text starting at mask[i] (the opening quote) to out and
// returns the index just past the closing quote (or the end of the mask).
int copyQuoted(const QString& mask, int i, QString& out) {
  const QChar quote = mask[i];
  int j = i + 1;
  while (j < mask.size() && mask[j] != quote) out += mask[j++];
  // Loops that advance i themselves subtract 1 from this result, so that their own step lands just
  // past the closing quote.
  return j < mask.size() ? j + 1 : j;
}

// ---------------------------------------------------------------------------
// Numbers
//
// A value is turned into decimal digits once, to 15 significant digits (what
// a double holds reliably), and all further rounding works on those digits,
// half away from zero. Binary noise is therefore gone before rounding: 2.675
// is stored as 2.67499999999999982..., reads as "2.67500000000000" and shows
// as 2,68 with two decimals, as a user reading "2.675" expects.

// A non-negative decimal 0.d1d2d3... x 10^exponent; no digits means zero.
struct Decimal {
  // The point stands before the first digit: 123.45 is "12345" with exponent 3, and 0.05 is "5"
  // with exponent -1.
  std::string digits;  // no leading or trailing zeros
  int exponent = 0;

  bool isZero() const { return digits.empty(); }

  void normalize() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Zero has a single form, no digits and exponent 0, whatever exponent the value had before its
    // digits went away.
    if (digits.empty()) exponent = 0;
  }

  // Keeps the first `keep` digits, rounding half away from zero.
  void roundTo(int keep) {
    // Having fewer digits than asked for needs no work, and this test also keeps digits[keep]
    // below inside the string.
    if (isZero() || keep >= int(digits.size())) return;
    // The first digit lies at least one place below the rounding digit, so the value is under half
    // a unit: 0.0009 at two decimals has exponent -3 and keep -1, and becomes zero. With keep 0
    // the first digit still decides: 0.005 at two decimals becomes 0.01.
    if (keep < 0) {
      digits.clear();
      exponent = 0;
      return;
    }
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      // The carry ran through all kept digits, so a new leading 1 moves the point: 999.96 kept to
      // four digits goes from "9999" to "10000" with exponent 4, that is 1000.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      } else {
        ++digits[i];
      }
    }
    normalize();
  }

  // Digit at position `index` counted from the first significant digit.
  char at(int index) const {
    // Positions outside the stored digits read as '0'. This supplies the zeros after the point in
    // 0.05 (index -1) and the trailing zeros of 1200, which is stored as "12" with exponent 4.
    return index >= 0 && index < int(digits.size()) ? digits[index] : '0';
  }

  // Empty when the value is below 1; the callers decide whether a 0 is written there.
  std::string integerDigits() const {
    std::string result;
    for (int i = 0; i < exponent; ++i) result += at(i);
    return result;
  }
};

// Expects a finite, non-negative value, since the loop below would copy the letters of "inf" as
// digits. Both formatting paths deal with NaN and infinity before they get here.
Decimal toDecimal(double magnitude) {
  char buffer[64];
  // Precision 14 counts the digits after the point, which with the one before it makes the 15
  // significant digits.
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific, 14);
  // "d.ddddddddddddddde+XX"
  Decimal d;
  const char* p = buffer;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  int exp10 = 0;
  // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to read.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
  // to_chars puts one digit before the point and Decimal none, hence the 1: 2.675e+00 gets
  // exponent 1.
  d.exponent = exp10 + 1;
  d.normalize();
  return d;
}

// Shortest general form: up to 15 significant digits, no grouping,
// scientific only for very large or very small magnitudes.
QString formatGeneral(double value, const Settings& s) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  const Decimal d = toDecimal(std::fabs(value));
  if (d.isZero()) return QStringLiteral("0");
  QString out;
  if (value < 0) out += QLatin1Char('-');
  const int sciExponent = d.exponent - 1;
  // The plain form covers 0.00001 (exponent -5) up to 15 integer digits. From there on 1E+15 and
  // 0.000001 as 1E-6 are written scientifically, with no padding of the exponent.
  if (sciExponent >= 15 || sciExponent < -5) {
    out += QLatin1Char(d.digits[0]);
    if (d.digits.size() > 1) {
      out += s.decimalSeparator;
      out += QString::fromLatin1(d.digits.data() + 1, int(d.digits.size()) - 1);
    }
    out += sciExponent < 0 ? QLatin1String("E-") : QLatin1String("E+");
    out += QString::number(std::abs(sciExponent));
    return out;
  }
  const std::string whole = d.integerDigits();
  out += whole.empty() ? QStringLiteral("0") : QString::fromStdString(whole);
  // The size is cast to int because the exponent may be negative. For 0.05 the loop starts at
  // index -1, so it writes "0" and then "5".
  if (int(d.digits.size()) > d.exponent) {
    out += s.decimalSeparator;
    for (int j = 0; d.exponent + j < int(d.digits.size()); ++j)
      out += QLatin1Char(d.at(d.exponent + j));
  }
  return out;
}

// What one section of a number mask asks for.
struct SectionLayout {
  // For "#,##0.0#" the scan gives integerPlaces 4, minInteger 1, fractionPlaces 2 and minFraction
  // 1. In "0##" the places after the first '0' count too, so minInteger is 3.
  int integerPlaces = 0;   // '0' and '#' before the decimal point
  int minInteger = 0;      // places from the first '0' up to the point
  int fractionPlaces = 0;  // '0' and '#' after the point
  int minFraction = 0;     // places up to the last '0' after the point
  bool grouping = false;   // a ',' anywhere
  bool scientific = false;
};

// An E without a sign after it is ordinary text, so a unit or word containing the letter does not
// make the mask scientific.
bool isExponentAt(const QString& mask, int i) {
  return (mask[i] == QLatin1Char('E') || mask[i] == QLatin1Char('e')) && i + 1 < mask.size() &&
         (mask[i + 1] == QLatin1Char('+') || mask[i + 1] == QLatin1Char('-'));
}

SectionLayout analyse(const QString& section) {
  SectionLayout layout;
  bool afterPoint = false;
  bool seenIntegerZero = false;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (isQuote(c)) {
      QString ignored;
      // The quoted text is read into a throwaway string just to find its end, so that a '0' or ','
      // inside quotes does not count as a place or as grouping.
      i = copyQuoted(section, i, ignored) - 1;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (afterPoint) {
        ++layout.fractionPlaces;
        // Takes the running count, not a separate one, so optional places before a later '0'
        // become required: "0.##0" shows three decimals.
        if (c == QLatin1Char('0')) layout.minFraction = layout.fractionPlaces;
      } else {
        ++layout.integerPlaces;
        if (c == QLatin1Char('0')) seenIntegerZero = true;
        if (seenIntegerZero) ++layout.minInteger;
      }
    } else if (c == QLatin1Char('.')) {
      afterPoint = true;
    } else if (c == QLatin1Char(',')) {
      layout.grouping = true;
    } else if (isExponentAt(section, i)) {
      layout.scientific = true;
      break;  // what follows is the exponent and trailing text
    }
  }
  return layout;
}

// The digits one section shows: integer digits (padded to the minimum),
// fraction digits (trailing zeros trimmed to the minimum) and, for
// scientific masks, the exponent.
struct Rendered {
  std::string integer;
  std::string fraction;
  int exponent = 0;
  bool zero = true;
};

Rendered render(const SectionLayout& layout, double magnitude) {
  Decimal d = toDecimal(magnitude);
  Rendered r;
  if (layout.scientific) {
    // At least one digit is kept even if the mask has no places before its exponent.
    const int significant = std::max(1, layout.integerPlaces + layout.fractionPlaces);
    d.roundTo(significant);
    r.zero = d.isZero();
    if (!r.zero) {
      // The exponent is read after rounding, as a carry may have raised it. 12345 in "0.00E+00"
      // keeps "123" with exponent 5, so one integer place leaves 4 and the text is 1,23E+04; 9.999
      // becomes 1,00E+01.
      r.exponent = d.exponent - layout.integerPlaces;
      for (int i = 0; i < layout.integerPlaces; ++i) r.integer += d.at(i);
      for (int i = 0; i < layout.fractionPlaces; ++i) r.fraction += d.at(layout.integerPlaces + i);
    } else {
      r.fraction.assign(layout.fractionPlaces, '0');
    }
  } else {
    // The number of digits to keep is the integer digits plus the mask's decimals: 2.675 has
    // exponent 1, so two decimals keep three digits and give 2.68. The lines below read the
    // exponent again because rounding can change it.
    d.roundTo(d.exponent + layout.fractionPlaces);
    r.zero = d.isZero();
    r.integer = d.integerDigits();
    for (int i = 0; i < layout.fractionPlaces; ++i) r.fraction += d.at(d.exponent + i);
  }
  // The sizes are compared as int, and the subtraction below runs only when the result is
  // positive.
  if (int(r.integer.size()) < layout.minInteger)
    r.integer.insert(0, layout.minInteger - r.integer.size(), '0');
  // Zeros go from the end until a real digit or the required minimum is met: 2.5 in "0.0##" goes
  // from "500" to "5".
  while (int(r.fraction.size()) > layout.minFraction && r.fraction.back() == '0')
    r.fraction.pop_back();
  return r;
}

// Writes one section with the rendered digits; literals stay where they are
// in the mask, integer digits beyond the mask's places go at the first place.
QString compose(const QString& section, const SectionLayout& layout, const Rendered& r,
             const Settings& s) {
  QString out;
  const int integerCount = int(r.integer.size());
  // Shifts a mask place to its digit, aligning both at the point. It is positive when there are
  // more digits than places, and negative when leading '#' places stay empty.
  const int overflow = integerCount - layout.integerPlaces;
  const bool group = layout.grouping && !layout.scientific;
  auto putInteger = [&](int from, int to) {
    for (int p = std::max(from, 0); p <= to && p < integerCount; ++p) {
      out += QLatin1Char(r.integer[p]);
      // Grouping counts the digits still to come, not the mask's commas, so a separator falls
      // before every full group of three wherever the ',' stood in the mask.
      const int remaining = integerCount - 1 - p;
      if (group && remaining > 0 && remaining % 3 == 0) out += s.thousandSeparator;
    }
  };

  int integerPlace = 0;
  int fractionPlace = 0;
  bool afterPoint = false;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (isQuote(c)) {
      i = copyQuoted(section, i, out) - 1;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (afterPoint) {
        if (fractionPlace < int(r.fraction.size())) out += QLatin1Char(r.fraction[fractionPlace]);
        ++fractionPlace;
      } else {
        const int to = integerPlace + overflow;
        // The first place also takes the surplus digits. 1234567 in "#,##0" has seven digits for
        // four places, so the first writes 1.234. and the rest write 567. With the value 5 the
        // offset is -3, and the first three places write nothing.
        putInteger(integerPlace == 0 ? 0 : to, to);
        ++integerPlace;
      }
    } else if (c == QLatin1Char('.')) {
      if (!afterPoint) {
        afterPoint = true;
        // A mask such as ".00" has no place to hang the integer digits on, so they are written
        // before the point: 12.5 gives 12,50.
        if (layout.integerPlaces == 0) putInteger(0, integerCount - 1);
        // No fraction digits means no separator: 2 in "0.##" shows as 2, not as "2,".
        if (!r.fraction.empty()) out += s.decimalSeparator;
      }
    } else if (c == QLatin1Char(',')) {
      // Only switches grouping on.
    } else if (layout.scientific && isExponentAt(section, i)) {
      out += c;
      // "E+" shows a sign for both directions, "E-" just for negative exponents.
      const bool alwaysSign = section[i + 1] == QLatin1Char('+');
      if (r.exponent < 0)
        out += QLatin1Char('-');
      else if (alwaysSign)
        out += QLatin1Char('+');
      i += 2;
      int minDigits = 0;
      // The zeros set the minimum width of the exponent, up to four; further ones fall to the loop
      // below as literal text. A longer exponent is not cut.
      while (i < section.size() && section[i] == QLatin1Char('0') && minDigits < 4) {
        ++minDigits;
        ++i;
      }
      out += QString::number(std::abs(r.exponent)).rightJustified(minDigits, QLatin1Char('0'));
      // The rest of the section is literal text.
      for (; i < section.size(); ++i) {
        if (isQuote(section[i]))
          i = copyQuoted(section, i, out) - 1;
        else
          out += section[i];
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Splits a mask into at most three sections at ';' outside quotes.
QStringList splitSections(const QString& mask) {
  QStringList sections;
  QString current;
  QChar quote;
  for (const QChar c : mask) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (isQuote(c)) {
      // The quotes stay in the section text, because analyse and compose still need them to tell
      // literals from places.
      quote = c;
    } else if (c == QLatin1Char(';')) {
      sections << current;
      current.clear();
      // Whatever follows a third ';' is dropped. In the other cases the last section is added
      // below, so the list has at least one entry and sections[0] exists even for an empty mask.
      if (sections.size() == 3) return sections;
      continue;
    }
    current += c;
  }
  sections << current;
  return sections;
}

// ---------------------------------------------------------------------------
// Dates

const char* const kLongDayNames[] = {"Pazar",    "Pazartesi", "Salı",     "Çarşamba",
                                     "Perşembe", "Cuma",      "Cumartesi"};
// The day tables start on Sunday. They are UTF-8 and must be read with fromUtf8, or the Turkish
// letters break up.
const char* const kShortDayNames[] = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};
const char* const kLongMonthNames[] = {"Ocak",   "Şubat",   "Mart",  "Nisan",
                                       "Mayıs",  "Haziran", "Temmuz", "Ağustos",
                                       "Eylül",  "Ekim",    "Kasım", "Aralık"};
const char* const kShortMonthNames[] = {"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                        "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
const char kShortTimeFormat[] = "hh:nn";
const char kLongDateFormat[] = "d mmmm yyyy dddd";
const char kAmString[] = "ÖÖ";
const char kPmString[] = "ÖS";

// Near the end of the mask midRef returns a shorter piece, which fails the comparison, so callers
// need no length check.
bool startsWithAt(const QString& mask, int i, QLatin1String word) {
  return mask.midRef(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// True when an am/pm marker follows position i, which makes h and hh
// show the 12-hour clock.
bool twelveHourAhead(const QString& mask, int i) {
  for (; i < mask.size(); ++i) {
    if (isQuote(mask[i])) {
      const QChar quote = mask[i];
      // Stops on the closing quote, which the outer loop then steps over; an am/pm inside quotes
      // is text and doesn't change the clock.
      while (++i < mask.size() && mask[i] != quote) {
      }
    } else if (startsWithAt(mask, i, QLatin1String("am/pm")) ||
               startsWithAt(mask, i, QLatin1String("a/p")) ||
               startsWithAt(mask, i, QLatin1String("ampm"))) {
      return true;
    }
  }
  return false;
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

void appendDateTime(QString& out, const QString& mask, const QDate& date, const QTime& time,
                    const Settings& s, int depth) {
  // Remembers the last token letter so that m can be told apart. Separators and quoted text leave
  // it alone, which is why the m in "hh:mm" still follows an h.
  QChar lastToken = QLatin1Char(' ');
  auto nested = [&](const QString& format) {
    // A format in the settings may itself contain "c" or "ddddd" and so lead back to itself; the
    // depth limit ends that after two nested levels.
    if (depth < 2) appendDateTime(out, format, date, time, s, depth + 1);
  };
  for (int i = 0; i < mask.size();) {
    const QChar c = mask[i];
    if (isQuote(c)) {
      i = copyQuoted(mask, i, out);
      continue;
    }
    if (c == QLatin1Char('/')) {
      out += s.dateSeparator;
      ++i;
      continue;
    }
    if (c == QLatin1Char(':')) {
      out += s.timeSeparator;
      ++i;
      continue;
    }
    QChar token = asciiUpper(c);
    // Everything that isn't an ASCII letter is literal, including the dots of "dd.mm.yyyy". Only
    // '/' and ':' are replaced by the settings' separators.
    if (token < QLatin1Char('A') || token > QLatin1Char('Z')) {
      out += c;
      ++i;
      continue;
    }
    // The rewritten letter is what gets remembered, so a single m run is affected: in "hh:mm mm"
    // the first is minutes and the second the month.
    if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) token = QLatin1Char('N');
    lastToken = token;

    if (token == QLatin1Char('A')) {
      const bool pm = time.hour() >= 12;
      if (startsWithAt(mask, i, QLatin1String("am/pm"))) {
        // The marker's own letters are copied, which keeps the mask's case: "AM/PM" gives PM and
        // "am/pm" gives pm. Noon counts as pm.
        out += mask.midRef(pm ? i + 3 : i, 2);
        i += 5;
      } else if (startsWithAt(mask, i, QLatin1String("a/p"))) {
        out += mask[pm ? i + 2 : i];
        i += 3;
      } else if (startsWithAt(mask, i, QLatin1String("ampm"))) {
        out += QString::fromUtf8(pm ? kPmString : kAmString);
        i += 4;
      } else {
        out += c;
        ++i;
      }
      continue;
    }

    // A run of the same letter, in any case, is one token.
    int count = 1;
    while (i + count < mask.size() && asciiUpper(mask[i + count]) == asciiUpper(c)) ++count;
    const int start = i;
    // Moved on before the switch, so that twelveHourAhead searches from just past the h run.
    i += count;

    switch (token.unicode()) {
      case 'Y':
        if (count <= 2)
          out += twoDigits(date.year() % 100);
        else
          out += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        break;
      case 'M':
        if (count == 1)
          out += QString::number(date.month());
        else if (count == 2)
          out += twoDigits(date.month());
        else if (count == 3)
          out += QString::fromUtf8(kShortMonthNames[date.month() - 1]);
        else
          out += QString::fromUtf8(kLongMonthNames[date.month() - 1]);
        break;
      // Qt numbers the days 1 for Monday to 7 for Sunday; the remainder by 7 turns Sunday into 0,
      // the first entry of the day tables.
      case 'D':
        if (count == 1)
          out += QString::number(date.day());
        else if (count == 2)
          out += twoDigits(date.day());
        else if (count == 3)
          out += QString::fromUtf8(kShortDayNames[date.dayOfWeek() % 7]);
        else if (count == 4)
          out += QString::fromUtf8(kLongDayNames[date.dayOfWeek() % 7]);
        else if (count == 5)
          nested(s.shortDateFormat);
        else
          nested(QString::fromLatin1(kLongDateFormat));
        break;
      case 'H': {
        int hour = time.hour();
        if (twelveHourAhead(mask, i)) {
          // Midnight and noon both leave 0 and show as 12, while 13 shows as 1.
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        out += count == 1 ? QString::number(hour) : twoDigits(hour);
        break;
      }
      case 'N':
        out += count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        break;
      case 'S':
        out += count == 1 ? QString::number(time.second()) : twoDigits(time.second());
        break;
      case 'Z':
        out += count >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                          : QString::number(time.msec());
        break;
      case 'T':
        nested(count == 1 ? QString::fromLatin1(kShortTimeFormat) : s.longTimeFormat);
        break;
      case 'C':
        nested(s.shortDateFormat);
        // At midnight the date stands alone. Milliseconds are not looked at, so half a second past
        // midnight also shows just the date.
        if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
          out += QLatin1Char(' ');
          nested(s.longTimeFormat);
        }
        break;
      default:
        out += mask.midRef(start, count);
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Parsing

std::optional<int> parseDigits(const QString& text, int minLength, int maxLength) {
  // The length limit also keeps the sum below from overflowing; a minimum of 1 rejects empty
  // fields.
  if (text.size() < minLength || text.size() > maxLength) return std::nullopt;
  int value = 0;
  for (const QChar c : text) {
    if (!isAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

std::optional<QDate> parseDate(const QString& text, const Settings& s) {
  const QStringList fields = text.split(s.dateSeparator);
  if (fields.size() < 2 || fields.size() > 3) return std::nullopt;

  // Field order follows the short date format (day, month, year by default).
  struct Field {
    char kind;
    int position;
  };
  std::vector<Field> order;
  for (const char kind : {'d', 'm', 'y'}) {
    const int at = s.shortDateFormat.indexOf(QLatin1Char(kind), 0, Qt::CaseInsensitive);
    // A letter missing from the format gets a position past 100, so it sorts behind the ones
    // found, in the order day, month, year.
    order.push_back({kind, at < 0 ? int(order.size()) + 100 : at});
  }
  std::sort(order.begin(), order.end(),
            [](const Field& a, const Field& b) { return a.position < b.position; });

  int day = 0, month = 0;
  int year = QDate::currentDate().year();  // "05.03" means this year
  int index = 0;
  for (const Field& f : order) {
    // With two fields the year is passed over without using up a field, so day and month keep
    // their order from the format.
    if (f.kind == 'y' && fields.size() == 2) continue;
    const QString& field = fields[index++];
    if (f.kind == 'y') {
      const auto y = parseDigits(field, 2, 4);
      if (!y || field.size() == 3) return std::nullopt;
      // Two-digit years turn at 50: 49 is read as 2049 and 50 as 1950. Three digits were refused
      // above.
      year = field.size() == 2 ? (*y < 50 ? 2000 + *y : 1900 + *y) : *y;
    } else {
      const auto v = parseDigits(field, 1, 2);
      if (!v) return std::nullopt;
      (f.kind == 'd' ? day : month) = *v;
    }
  }
  // Catches what the digit checks let through, such as 31.02 or a month of 0.
  if (!QDate::isValid(year, month, day)) return std::nullopt;
  return QDate(year, month, day);
}

std::optional<QTime> parseTime(const QString& text, const Settings& s) {
  const QStringList fields = text.split(s.timeSeparator);
  if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
  const auto hour = parseDigits(fields[0], 1, 2);
  const auto minute = parseDigits(fields[1], 1, 2);
  const auto second = fields.size() == 3 ? parseDigits(fields[2], 1, 2) : std::optional<int>(0);
  // The three values are tested before they are dereferenced, and isValid limits the hour to 23,
  // so 24:00 is refused.
  if (!hour || !minute || !second || !QTime::isValid(*hour, *minute, *second))
    return std::nullopt;
  return QTime(*hour, *minute, *second);
}

}  // namespace

QString formatNumber(const QString& mask, double value, const Settings& s) {
  const QStringList sections = splitSections(mask);
  // Without a first section there is no mask to follow, even if later sections have text. NaN and
  // infinity also leave here, as toDecimal can't take them.
  if (sections[0].isEmpty() || std::isnan(value) || std::isinf(value))
    return formatGeneral(value, s);

  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  const bool ownNegative = negative && sections.size() > 1 && !sections[1].isEmpty();
  const QString& section = ownNegative ? sections[1] : sections[0];
  const SectionLayout layout = analyse(section);
  const Rendered r = render(layout, magnitude);

  // Tested after rounding, so -0.004 in "0.00" shows as 0,00 without a minus sign. The zero
  // section may have other places than the one tried first, hence the second analyse and render.
  if (r.zero) {
    // A value that shows as zero takes the zero section, or else the first
    // one without a sign.
    const QString& zeroSection =
        sections.size() > 2 && !sections[2].isEmpty() ? sections[2] : sections[0];
    const SectionLayout zeroLayout = analyse(zeroSection);
    return compose(zeroSection, zeroLayout, render(zeroLayout, 0.0), s);
  }
  const QString text = compose(section, layout, r, s);
  // The sign goes before the entire text, literals included. A negative section carries its own
  // marking: -5 in "0;(0)" gives (5).
  return negative && !ownNegative ? QLatin1Char('-') + text : text;
}

QString formatDateTime(const QString& mask, const QDateTime& value, const Settings& s) {
  if (!value.isValid()) return {};
  QString out;
  appendDateTime(out, mask.isEmpty() ? QStringLiteral("c") : mask, value.date(), value.time(), s,
                 0);
  return out;
}

std::optional<double> parseNumber(const QString& text, const Settings& s) {
  const QString t = text.trimmed();
  int i = 0;
  const int n = t.size();
  std::string ascii;
  if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
    // A '+' is accepted but not passed on, because from_chars refuses it at the start of a number.
    if (t[i] == QLatin1Char('-')) ascii += '-';
    ++i;
    while (i < n && t[i].isSpace()) ++i;
  }

  // Integer part: thousands separators only between groups of three digits
  // (the first group one to three digits), so "1.5" is not read as 15.
  const bool separatorsDiffer = s.thousandSeparator != s.decimalSeparator;
  int digitCount = 0;
  int groupLength = 0;
  bool grouped = false;
  for (; i < n && t[i] != s.decimalSeparator; ++i) {
    const QChar c = t[i];
    if (isAsciiDigit(c)) {
      ascii += char(c.unicode());
      ++groupLength;
      ++digitCount;
    } else if (separatorsDiffer && c == s.thousandSeparator) {
      // Checks the group just ended: 1 to 3 digits for the first, exactly 3 afterwards. "1234.567"
      // fails here with '.' as the thousands separator.
      if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return std::nullopt;
      grouped = true;
      groupLength = 0;
    } else if (c == QLatin1Char('E') || c == QLatin1Char('e')) {
      break;
    } else {
      return std::nullopt;
    }
  }
  // The last group ends without a separator, so it is checked here; this is where "1.5" is
  // refused.
  if (grouped && groupLength != 3) return std::nullopt;

  if (i < n && t[i] == s.decimalSeparator) {
    ascii += '.';
    for (++i; i < n && isAsciiDigit(t[i]); ++i) {
      ascii += char(t[i].unicode());
      ++digitCount;
    }
  }
  // Refuses a lone sign or separator, while ",5" and "5," pass with their one digit.
  if (digitCount == 0) return std::nullopt;

  if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
    ascii += 'e';
    ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
      ascii += char(t[i++].unicode());
    const int start = i;
    for (; i < n && isAsciiDigit(t[i]); ++i) ascii += char(t[i].unicode());
    if (i == start) return std::nullopt;
  }
  if (i != n) return std::nullopt;

  double value = 0;
  const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Also refuses numbers a double can't hold, such as 1E999.
  if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

std::optional<QDateTime> parseDateTime(const QString& text, const Settings& s) {
  const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 2) return std::nullopt;

  if (parts.size() == 1) {
    // The date is tried first, so it wins if both separators are set to the same character and the
    // text fits both.
    if (const auto date = parseDate(parts[0], s)) return QDateTime(*date, QTime(0, 0));
    // A time alone sits on day zero, 30.12.1899.
    if (const auto time = parseTime(parts[0], s)) return QDateTime(QDate(1899, 12, 30), *time);
    return std::nullopt;
  }
  const auto date = parseDate(parts[0], s);
  const auto time = parseTime(parts[1], s);
  if (!date || !time) return std::nullopt;
  return QDateTime(*date, *time);
}

}  // namespace displayformat

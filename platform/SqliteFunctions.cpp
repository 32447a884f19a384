#include "platform/SqliteFunctions.h"

#include "platform/TurkishText.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sqlitefunctions {

namespace {

#ifdef SQLITE_INNOCUOUS
constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
#else
constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#endif

// ---------------------------------------------------------------------------
// Argument and result helpers

bool anyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  }
  return false;
}

// The value as UTF-8 text; call only on non-NULL values.
std::string_view textOf(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

// An empty view may have no data pointer, which SQLite would take for NULL.
void resultText(sqlite3_context* context, std::string_view text) {
  sqlite3_result_text64(context, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Refuses results longer than the connection allows, as built-in functions do.
bool fitsLimit(sqlite3_context* context, int64_t bytes) {
  const int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
  if (bytes > limit) {
    sqlite3_result_error_toobig(context);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// UTF-8 character positions. Lengths and positions in left(), right(),
// strpos() and the pads count characters, as PostgreSQL does.

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

int64_t charCount(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char byte) { return !isContinuation(byte); });
}

// Byte offset where character number `index` (from 0) starts; the text's end
// when it has no more characters than that.
size_t byteOffset(std::string_view text, int64_t index) {
  if (index <= 0) return 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isContinuation(text[i]) && index-- == 0) return i;
  }
  return text.size();
}

std::string_view firstChars(std::string_view text, int64_t count) { return text.substr(0, byteOffset(text, count)); }

// ---------------------------------------------------------------------------
// Turkish text

int collateTurkish(void*, int aLength, const void* a, int bLength, const void* b) {
  return turkish::compareUtf8(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

template <QString (*mapping)(const QString&)>
void mapCaseFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  const std::string_view text = textOf(argv[0]);
  const QByteArray mapped = mapping(QString::fromUtf8(text.data(), static_cast<int>(text.size()))).toUtf8();
  resultText(context, std::string_view(mapped.constData(), static_cast<size_t>(mapped.size())));
}

// like(pattern, text[, escape]): SQLite rewrites `text LIKE pattern` this way.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  char32_t escape = 0;
  if (argc == 3) {
    const std::string_view escapeText = textOf(argv[2]);
    const int64_t length = charCount(escapeText);
    if (length > 1) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
    if (length == 1)  // an empty ESCAPE turns escaping off, as in PostgreSQL
      escape = QString::fromUtf8(escapeText.data(), static_cast<int>(escapeText.size())).toUcs4().value(0);
  }
  const std::string_view pattern = textOf(argv[0]);
  const std::string_view text = textOf(argv[1]);
  sqlite3_result_int(context, turkish::likeUtf8(text.data(), static_cast<int>(text.size()), pattern.data(),
                                                static_cast<int>(pattern.size()), escape));
}

// ---------------------------------------------------------------------------
// date_part

struct Stamp {
  QDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  double fraction = 0;  // of the second, in [0, 1)
};

class StampParser {
 public:
  explicit StampParser(std::string_view text) : text_(text) {}

  // "yyyy-MM-dd", optionally followed by ' ' or 'T' and "HH:mm[:ss[.fff]]".
  std::optional<Stamp> parse() {
    Stamp stamp;
    int year = 0, month = 0, day = 0;
    if (!number(4, year) || !literal('-') || !number(2, month) || !literal('-') || !number(2, day)) return std::nullopt;
    stamp.date = QDate(year, month, day);
    if (!stamp.date.isValid()) return std::nullopt;
    if (atEnd()) return stamp;
    if (!literal(' ') && !literal('T')) return std::nullopt;
    if (!number(2, stamp.hour) || !literal(':') || !number(2, stamp.minute)) return std::nullopt;
    if (literal(':')) {
      if (!number(2, stamp.second)) return std::nullopt;
      if (literal('.') && !fraction(stamp.fraction)) return std::nullopt;
    }
    if (!atEnd() || stamp.hour > 23 || stamp.minute > 59 || stamp.second > 59) return std::nullopt;
    return stamp;
  }

 private:
  bool atEnd() const { return pos_ == text_.size(); }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  bool literal(char c) {
    if (atEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool number(int digits, int& value) {
    value = 0;
    for (int i = 0; i < digits; ++i, ++pos_) {
      if (atEnd() || !isDigit(text_[pos_])) return false;
      value = value * 10 + (text_[pos_] - '0');
    }
    return true;
  }

  // Digits after the decimal point; whole-number division keeps .25 exact.
  bool fraction(double& value) {
    int64_t digits = 0;
    int64_t scale = 1;
    const size_t start = pos_;
    for (; !atEnd() && isDigit(text_[pos_]); ++pos_) {
      if (scale < 1'000'000'000'000'000) {  // further digits are below any clock's precision
        digits = digits * 10 + (text_[pos_] - '0');
        scale *= 10;
      }
    }
    value = static_cast<double>(digits) / static_cast<double>(scale);
    return pos_ > start;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

enum class Unit { Year, Month, Day, Hour, Minute, Second, DayOfWeek, DayOfYear, Quarter, Week, IsoYear };

std::optional<Unit> unitNamed(std::string_view name) {
  static const struct {
    std::string_view name;
    Unit unit;
  } units[] = {
      {"year", Unit::Year},       {"month", Unit::Month},   {"day", Unit::Day},       {"hour", Unit::Hour},
      {"minute", Unit::Minute},   {"second", Unit::Second}, {"dow", Unit::DayOfWeek}, {"doy", Unit::DayOfYear},
      {"quarter", Unit::Quarter}, {"week", Unit::Week},     {"isoyear", Unit::IsoYear},
  };
  for (const auto& entry : units) {
    if (entry.name.size() == name.size() &&
        sqlite3_strnicmp(entry.name.data(), name.data(), static_cast<int>(name.size())) == 0)
      return entry.unit;
  }
  return std::nullopt;
}

// date_part(unit, stamp) on the stored date-time text; NULL when the text is
// not a date-time. An unknown unit is an error, as in PostgreSQL.
void datePartFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view field = textOf(argv[0]);
  const std::optional<Unit> unit = unitNamed(field);
  if (!unit) {
    const std::string message = "date_part: unit \"" + std::string(field) + "\" not recognized";
    sqlite3_result_error(context, message.c_str(), -1);
    return;
  }
  const std::optional<Stamp> stamp = StampParser(textOf(argv[1])).parse();
  if (!stamp) return;
  const QDate& date = stamp->date;
  switch (*unit) {
    case Unit::Year: sqlite3_result_int(context, date.year()); break;
    case Unit::Month: sqlite3_result_int(context, date.month()); break;
    case Unit::Day: sqlite3_result_int(context, date.day()); break;
    case Unit::Hour: sqlite3_result_int(context, stamp->hour); break;
    case Unit::Minute: sqlite3_result_int(context, stamp->minute); break;
    case Unit::Second:
      if (stamp->fraction != 0)
        sqlite3_result_double(context, stamp->second + stamp->fraction);
      else
        sqlite3_result_int(context, stamp->second);
      break;
    case Unit::DayOfWeek: sqlite3_result_int(context, date.dayOfWeek() % 7); break;  // Qt: Monday 1 ... Sunday 7
    case Unit::DayOfYear: sqlite3_result_int(context, date.dayOfYear()); break;
    case Unit::Quarter: sqlite3_result_int(context, (date.month() - 1) / 3 + 1); break;
    case Unit::Week: sqlite3_result_int(context, date.weekNumber()); break;  // ISO 8601
    case Unit::IsoYear: {  // the year the ISO 8601 week belongs to
      int isoYear = 0;
      date.weekNumber(&isoYear);
      sqlite3_result_int(context, isoYear);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// add_months

// add_months(stamp, months): the stored date-time text plus that many
// calendar months (the fraction dropped), the day clipped to the end of a
// shorter month and the time of day kept, in the form date-time columns
// store; NULL when either is NULL or the text is not a date-time
// (Dialect::addMonths).
void addMonthsFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::optional<Stamp> stamp = StampParser(textOf(argv[0])).parse();
  if (!stamp) return;
  const double months = sqlite3_value_double(argv[1]);
  if (!(months > -120000.0 && months < 120000.0)) return;  // beyond any calendar
  const QDate date = stamp->date.addMonths(static_cast<int>(months));  // QDate clips the day
  if (!date.isValid()) return;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(),
                                   date.day(), stamp->hour, stamp->minute, stamp->second);
  resultText(context, std::string_view(text, static_cast<size_t>(length)));
}

// ---------------------------------------------------------------------------
// PostgreSQL string functions

// left(s, n): the first n characters; with negative n all but the last |n|.
// SQLite parses a bare LEFT or RIGHT as a join keyword, so statements write
// "left"(s, n) and "right"(s, n), which PostgreSQL reads the same way.
void leftFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view text = textOf(argv[0]);
  const int64_t n = sqlite3_value_int64(argv[1]);
  const int64_t count = n >= 0 ? n : charCount(text) + std::max(n, -charCount(text));
  resultText(context, firstChars(text, count));
}

// right(s, n): the last n characters; with negative n all but the first |n|.
void rightFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view text = textOf(argv[0]);
  const int64_t n = sqlite3_value_int64(argv[1]);
  const int64_t length = charCount(text);
  const int64_t skip = n >= 0 ? length - std::min(n, length) : -std::max(n, -length);
  resultText(context, text.substr(byteOffset(text, skip)));
}

// strpos(s, sub): 1-based character position of sub, 0 when absent.
void strposFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view text = textOf(argv[0]);
  const size_t found = text.find(textOf(argv[1]));
  sqlite3_result_int64(context, found == std::string_view::npos ? 0 : charCount(text.substr(0, found)) + 1);
}

// lpad/rpad(s, n[, fill]): pads to n characters with fill repeated (a space
// by default), or cuts s to its first n characters when it is longer.
template <bool padLeft>
void padFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view text = textOf(argv[0]);
  const int64_t target = sqlite3_value_int64(argv[1]);
  const std::string_view fill = argc == 3 ? textOf(argv[2]) : std::string_view(" ");
  if (target <= 0) {
    resultText(context, {});
    return;
  }
  const int64_t length = charCount(text);
  const int64_t fillLength = charCount(fill);
  if (length >= target || fillLength == 0) {
    resultText(context, firstChars(text, target));
    return;
  }
  const int64_t padChars = target - length;
  if (!fitsLimit(context, padChars))  // every character takes a byte at least
    return;
  const std::string_view partial = firstChars(fill, padChars % fillLength);
  const int64_t padBytes =
      padChars / fillLength * static_cast<int64_t>(fill.size()) + static_cast<int64_t>(partial.size());
  if (!fitsLimit(context, padBytes + static_cast<int64_t>(text.size()))) return;

  std::string result;
  result.reserve(static_cast<size_t>(padBytes) + text.size());
  if (!padLeft) result.append(text);
  for (int64_t i = padChars / fillLength; i > 0; --i) result.append(fill);
  result.append(partial);
  if (padLeft) result.append(text);
  resultText(context, result);
}

void repeatFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view text = textOf(argv[0]);
  const int64_t times = sqlite3_value_int64(argv[1]);
  if (times <= 0 || text.empty()) {
    resultText(context, {});
    return;
  }
  if (!fitsLimit(context, times) || !fitsLimit(context, times * static_cast<int64_t>(text.size()))) return;
  std::string result;
  result.reserve(static_cast<size_t>(times) * text.size());
  for (int64_t i = 0; i < times; ++i) result.append(text);
  resultText(context, result);
}

// concat(...): the arguments as text, NULLs skipped.
void concatFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  std::string result;
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) != SQLITE_NULL) result.append(textOf(argv[i]));
  }
  if (fitsLimit(context, static_cast<int64_t>(result.size()))) resultText(context, result);
}

// split_part(s, delimiter, n): field n (from 1) of s split at delimiter;
// negative n counts from the end; empty text past the last field.
void splitPartFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return;
  const std::string_view text = textOf(argv[0]);
  const std::string_view delimiter = textOf(argv[1]);
  const int64_t n = sqlite3_value_int64(argv[2]);
  if (n == 0) {
    sqlite3_result_error(context, "split_part: field position must not be zero", -1);
    return;
  }
  std::vector<std::string_view> fields;
  if (delimiter.empty()) {
    fields.push_back(text);
  } else {
    for (size_t start = 0;;) {
      const size_t end = text.find(delimiter, start);
      if (end == std::string_view::npos) {
        fields.push_back(text.substr(start));
        break;
      }
      fields.push_back(text.substr(start, end - start));
      start = end + delimiter.size();
    }
  }
  const int64_t fieldCount = static_cast<int64_t>(fields.size());
  const int64_t index = n > 0 ? n - 1 : fieldCount + n;
  resultText(context, index >= 0 && index < fieldCount ? fields[static_cast<size_t>(index)] : std::string_view());
}

// ---------------------------------------------------------------------------
// greatest / least

bool isNumeric(int type) { return type == SQLITE_INTEGER || type == SQLITE_FLOAT; }

// Numbers before texts before blobs, as SQLite orders mixed values; numbers
// by value, texts by the Turkish collation.
int compareValues(sqlite3_value* a, sqlite3_value* b) {
  const int aType = sqlite3_value_type(a);
  const int bType = sqlite3_value_type(b);
  auto rank = [](int type) { return isNumeric(type) ? 0 : type == SQLITE_TEXT ? 1 : 2; };
  if (rank(aType) != rank(bType)) return rank(aType) < rank(bType) ? -1 : 1;
  if (aType == SQLITE_INTEGER && bType == SQLITE_INTEGER) {
    const sqlite3_int64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
    return (x > y) - (x < y);
  }
  if (isNumeric(aType)) {
    const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
    return (x > y) - (x < y);
  }
  if (aType == SQLITE_TEXT) {
    const std::string_view x = textOf(a), y = textOf(b);
    return turkish::compareUtf8(x.data(), static_cast<int>(x.size()), y.data(), static_cast<int>(y.size()));
  }
  const int xBytes = sqlite3_value_bytes(a), yBytes = sqlite3_value_bytes(b);
  const int common = std::min(xBytes, yBytes);
  const int result =
      common > 0 ? std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), static_cast<size_t>(common)) : 0;
  return result != 0 ? result : (xBytes > yBytes) - (xBytes < yBytes);
}

// greatest/least(...): NULLs skipped, NULL only when every argument is NULL.
// When numbers are among the arguments, texts that read as numbers count as
// numbers, as PostgreSQL would cast them.
template <int wantedSign>
void extremeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  bool hasNumber = false;
  for (int i = 0; i < argc; ++i) hasNumber |= isNumeric(sqlite3_value_type(argv[i]));
  sqlite3_value* best = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
    if (hasNumber && sqlite3_value_type(argv[i]) == SQLITE_TEXT) sqlite3_value_numeric_type(argv[i]);
    if (!best || compareValues(argv[i], best) * wantedSign > 0) best = argv[i];
  }
  if (best) sqlite3_result_value(context, best);
}

// ---------------------------------------------------------------------------
// now

// The local time in the form date-time columns store.
void nowFunction(sqlite3_context* context, int, sqlite3_value**) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(),
                                   date.day(), time.hour(), time.minute(), time.second());
  resultText(context, std::string_view(text, static_cast<size_t>(length)));
}

// ---------------------------------------------------------------------------

struct Function {
  const char* name;
  int argumentCount;  // -1 for any number
  int flags;
  void (*call)(sqlite3_context*, int, sqlite3_value**);
};

const Function kFunctions[] = {
    {"upper", 1, kPure, mapCaseFunction<turkish::toUpper>},
    {"lower", 1, kPure, mapCaseFunction<turkish::toLower>},
    {"like", 2, kPure, likeFunction},
    {"like", 3, kPure, likeFunction},
    {"date_part", 2, kPure, datePartFunction},
    {"add_months", 2, kPure, addMonthsFunction},
    {"left", 2, kPure, leftFunction},
    {"right", 2, kPure, rightFunction},
    {"strpos", 2, kPure, strposFunction},
    {"lpad", 2, kPure, padFunction<true>},
    {"lpad", 3, kPure, padFunction<true>},
    {"rpad", 2, kPure, padFunction<false>},
    {"rpad", 3, kPure, padFunction<false>},
    {"repeat", 2, kPure, repeatFunction},
    {"concat", -1, kPure, concatFunction},
    {"split_part", 3, kPure, splitPartFunction},
    {"greatest", -1, kPure, extremeFunction<1>},
    {"least", -1, kPure, extremeFunction<-1>},
    {"now", 0, SQLITE_UTF8, nowFunction},
};

}  // namespace

bool registerAll(sqlite3* db) {
  bool ok = sqlite3_create_collation_v2(db, "tr_ci", SQLITE_UTF8, nullptr, collateTurkish, nullptr) == SQLITE_OK;
  for (const Function& function : kFunctions) {
    ok &= sqlite3_create_function_v2(db, function.name, function.argumentCount, function.flags, nullptr, function.call,
                                     nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  return ok;
}

}  // namespace sqlitefunctions

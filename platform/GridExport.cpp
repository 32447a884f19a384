/*
 * Writes a Table to an Excel workbook, an HTML page or a text with semicolons, and turns display
 * masks into Excel number formats. displayText() is the shared path from a value to its text: the
 * HTML and text writers use it for their cells, while saveXlsx() stores numbers and dates as
 * numbers, leaves their look to excelFormat(), and falls back to displayText() for the rest.
 * excelFormat() hands date masks to dateFormat() and number masks, section by section, to
 * numberSection(). Nothing is kept between calls. Failures a writer detects end in fail(), whose
 * DatabaseError names the target file.
 */
#include "platform/GridExport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/RichText.h"
#include "platform/Workstation.h"

namespace gridexport {

namespace {

bool isNumber(FieldType t) { return t == FieldType::Integer || t == FieldType::Float; }
bool isDate(FieldType t) { return t == FieldType::DateTime; }

// Covers a NULL value and also a row shorter than the column list: QVector::value() returns an
// invalid QVariant for an index past the end.
bool isEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A plain QDate is given 00:00 explicitly, so atMidnight() holds for it and a column without a
// mask can show it as a date alone.
QDateTime toDateTime(const QVariant& v) {
  if (v.userType() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  return v.toDateTime();
}

bool atMidnight(const QDateTime& dt) { return dt.time() == QTime(0, 0); }

// Throws DatabaseError, not the QString that saveXlsx() catches, so call it only while no workbook
// is open: an exception leaving that function early would skip workbook_close().
[[noreturn]] void fail(const QString& fileName, const QString& why) {
  // The two-argument arg() fills both places in one pass; with chained calls a "%2" inside the
  // file name would be taken for a placeholder.
  throw DatabaseError(
      QStringLiteral("'%1' dosyası yazılamadı: %2").arg(QDir::toNativeSeparators(fileName), why));
}

// ---------------------------------------------------------------------------
// Display masks to Excel number formats. Both write numbers alike ('#', '0',
// '.', ';' sections, "E+00"), except that a ',' anywhere in the system's mask
// turns on grouping while Excel reads a trailing ',' as "divide by 1000".

// Characters Excel shows as they are in a format; anything else is escaped.
bool plainInExcel(QChar c) {
  return QStringLiteral("$-+/():!^&'~{}<>= ").contains(c);
}

// Puts a backslash before a character Excel might read as a code: a dot in a date mask comes out
// as "\.", while a minus or a blank goes through bare.
void appendLiteral(QString& out, QChar c) {
  if (!plainInExcel(c)) out += QLatin1Char('\\');
  out += c;
}

// Translates one section of a number mask. Commas are dropped while reading, and one is put back
// three places from the right of the integer digits. "#,##0.00" is collected as "###0.00" with its
// integer part at 0 to 4; "###0" becomes "#,##0", and the result is "#,##0.00". The mask "0,"
// leaves "0", which is padded to "###0" and becomes "#,##0", so the trailing comma does not reach
// Excel as a divisor.
QString numberSection(const QString& section) {
  QString out;
  bool grouping = false;
  int intStart = -1, intEnd = -1;  // the integer digit placeholders in out
  bool afterPoint = false;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int close = section.indexOf(c, i + 1);
      const int end = close < 0 ? section.size() : close;
      // Excel quotes literals with double quotes, so a single-quoted text changes its quotes and
      // loses any double quote inside it. A quote without a partner runs to the end of the
      // section.
      out += QLatin1Char('"') + section.mid(i + 1, end - i - 1).remove(QLatin1Char('"')) + QLatin1Char('"');
      i = end;
      continue;
    }
    if (c == QLatin1Char(',')) {
      grouping = true;
      continue;
    }
    // The exponent letter ends the integer part just as the point does, so the zeros of "E+00" are
    // not counted among the integer digits.
    if (c == QLatin1Char('.') || c == QLatin1Char('E') || c == QLatin1Char('e')) afterPoint = true;
    if ((c == QLatin1Char('#') || c == QLatin1Char('0')) && !afterPoint) {
      if (intStart < 0) intStart = int(out.size());
      intEnd = int(out.size()) + 1;
    }
    out += c;
  }
  if (grouping && intStart >= 0) {
    QString digits = out.mid(intStart, intEnd - intStart);
    // A literal standing between the digits lies inside this range, and a comma inserted by
    // position could land in its text; such a mask is left without grouping.
    if (!digits.contains(QLatin1Char('"'))) {
      while (digits.size() < 4) digits.prepend(QLatin1Char('#'));
      digits.insert(digits.size() - 3, QLatin1Char(','));
      out.replace(intStart, intEnd - intStart, digits);
    }
  }
  return out;
}

// Walks the mask in runs of one letter, upper and lower case alike, and writes Excel's code for
// each run. Quoted texts, the AM/PM marks and "c" advance i themselves and continue; the other
// cases leave the step over the run to the end of the loop. With "." as the date separator,
// "dd/mm/yyyy" becomes "dd\.mm\.yyyy".
QString dateFormat(const QString& mask, int depth = 0) {
  const displayformat::Settings& s = displayformat::settings();
  QString out;
  auto nested = [&](const QString& m) {
    // The configured formats are masks too and could hold "c" or "t" again; the depth ends the
    // recursion after two nested levels, and anything deeper adds nothing.
    if (depth < 2) out += dateFormat(m, depth + 1);
  };
  for (int i = 0; i < mask.size();) {
    const QChar c = mask.at(i);
    const QChar lc = c.toLower();
    int run = 1;
    while (i + run < mask.size() && mask.at(i + run).toLower() == lc) ++run;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int close = mask.indexOf(c, i + 1);
      const int end = close < 0 ? mask.size() : close;
      out += QLatin1Char('"') + mask.mid(i + 1, end - i - 1).remove(QLatin1Char('"')) + QLatin1Char('"');
      i = end + 1;
      continue;
    }
    // The AM/PM marks are tested before the switch, which would take their "m" for a month and
    // their "/" for the date separator.
    if (mask.midRef(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("AM/PM");
      i += 5;
      continue;
    }
    if (mask.midRef(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("AM/PM");
      i += 4;
      continue;
    }
    if (mask.midRef(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("A/P");
      i += 3;
      continue;
    }
    switch (lc.toLatin1()) {
      case 'c':
        nested(s.shortDateFormat);
        out += QLatin1Char(' ');
        nested(s.longTimeFormat);
        i += 1;
        continue;
      case 'd':
        if (run == 5) nested(s.shortDateFormat);
        else if (run >= 6) out += QStringLiteral("d mmmm yyyy dddd");
        else out += QString(run, QLatin1Char('d'));
        break;
      // Capped at four, because Excel reads "mmmmm" as the first letter of the month's name.
      case 'm': out += QString(qMin(run, 4), QLatin1Char('m')); break;
      // Minutes are "n" in the mask but "m" in Excel, which tells them from months by the hours or
      // seconds beside them: "hh:nn" becomes "hh:mm" when the time separator is ":".
      case 'n': out += QString(qMin(run, 2), QLatin1Char('m')); break;
      case 'y': out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
      case 'h': out += QString(qMin(run, 2), QLatin1Char('h')); break;
      case 's': out += QString(qMin(run, 2), QLatin1Char('s')); break;
      case 'z': break;  // milliseconds: Excel shows them only as a fraction of seconds
      case 't':
        if (run == 1) nested(QStringLiteral("hh:nn"));
        else nested(s.longTimeFormat);
        break;
      default:
        // Each character is read from the mask again, since a run joins both cases and a literal
        // must keep its own.
        for (int k = 0; k < run; ++k) {
          const QChar ch = mask.at(i + k);
          if (ch == QLatin1Char('/')) appendLiteral(out, s.dateSeparator);
          else if (ch == QLatin1Char(':')) appendLiteral(out, s.timeSeparator);
          else appendLiteral(out, ch);
        }
        break;
    }
    i += run;
  }
  return out;
}

// Days since 1899-12-30 with the time as the fraction, as Excel counts.
double excelSerial(const QDateTime& dt) {
  // For 1 January 2024 at 18:00 the day count is 45292 and 64,800,000 ms are 0.75 of a day, which
  // gives 45292.75.
  return double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// The sheet name Excel accepts: no []:*?/\, at most 31 characters.
QString sheetName(const QString& title) {
  QString name = title;
  for (QChar c : QStringLiteral("[]:*?/\\")) name.remove(c);
  name = name.trimmed();
  while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  name.truncate(31);
  // A title made only of removed characters, blanks or apostrophes leaves nothing, and a sheet
  // needs a name.
  return name.isEmpty() ? QStringLiteral("Sayfa1") : name;
}

QString lxwReason(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

// Column widths in Excel's characters: from the screen width, or from the
// longest text among the caption and the first rows.
double excelWidth(const Table& t, int c) {
  const Column& col = t.columns.at(c);
  // A screen width of 140 pixels gives 20 characters. Without a width, a caption of 9 characters
  // and a longest text of 14 give 16; texts after the first 1000 rows do not count.
  if (col.width > 0) return qBound(2.0, col.width / 7.0, 100.0);
  int longest = int(col.caption.size());
  const int sample = qMin(int(t.rows.size()), 1000);
  for (int r = 0; r < sample; ++r)
    longest = qMax(longest, int(displayText(t.rows.at(r).values.value(c), col.type, col.displayFormat).size()));
  return qBound(6, longest + 2, 60);
}

}  // namespace

QString displayText(const QVariant& value, FieldType type, const QString& displayFormat) {
  if (isEmpty(value)) return {};
  // Must come before the conversions below: a group heading such as "2024" in a number column
  // would otherwise be converted and run through the mask.
  if (value.userType() == QMetaType::QString && (isNumber(type) || isDate(type))) return value.toString();
  switch (type) {
    case FieldType::Integer:
    case FieldType::Float: {
      bool ok = false;
      const double d = value.toDouble(&ok);
      if (!ok) return value.toString();
      if (!displayFormat.isEmpty()) return displayformat::formatNumber(displayFormat, d);
      // Read as a 64-bit integer and not from d, because a double is exact only up to 2^53 and
      // could alter longer numbers.
      if (type == FieldType::Integer) return QString::number(value.toLongLong());
      return displayformat::formatNumber(QString(), d);
    }
    case FieldType::DateTime:
      return displayformat::formatDateTime(displayFormat, toDateTime(value));
    case FieldType::Boolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Memo:
      return richtext::plainText(value.toString());
    default:
      return value.toString();
  }
}

// Number masks are split at the semicolons outside quotes; `quote` holds the open quote character
// and is null outside a literal. "0 'a;b';-0" therefore has two sections and becomes 0 "a;b";-0.
// Types other than numbers and dates give an empty string, for which saveXlsx() sets no number
// format.
QString excelFormat(const QString& displayFormat, FieldType type) {
  if (isDate(type)) return dateFormat(displayFormat.isEmpty() ? QStringLiteral("c") : displayFormat);
  if (!isNumber(type)) return {};
  if (displayFormat.isEmpty()) return type == FieldType::Integer ? QStringLiteral("0") : QStringLiteral("General");
  QStringList sections;
  QString current;
  QChar quote;
  for (QChar c : displayFormat) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char(';')) {
      sections << numberSection(current);
      current.clear();
      continue;
    }
    current += c;
  }
  sections << numberSection(current);
  return sections.join(QLatin1Char(';'));
}

// ---------------------------------------------------------------------------
// Excel

std::optional<QString> askFileName(const QString& filter, const QString& extension) {
  const auto chosen =
      dialogs::saveFileName(QStringLiteral("Lütfen Bir Dosya İsmi Yazınız"), workstation::home(), filter);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  QString file = *chosen;
  // Only a missing suffix is filled in: "liste" with the extension "xlsx" becomes "liste.xlsx",
  // while "liste.2024" already has one and stays. The extension is passed without its dot.
  if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + extension;
  return file;
}

void saveXlsx(const Table& table, const QString& fileName) {
  // The captions take sheet row 0, so the sheet needs one row more than the table has.
  if (table.rows.size() + 1 > LXW_ROW_MAX)
    fail(fileName, QStringLiteral("%1 satır bir Excel sayfasına sığmaz").arg(table.rows.size()));
  if (table.columns.size() > LXW_COL_MAX)
    fail(fileName, QStringLiteral("%1 sütun bir Excel sayfasına sığmaz").arg(table.columns.size()));

  // libxlsxwriter creates its file only in workbook_close(), so without this check a missing
  // folder would show up after every cell had been written.
  if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir()) fail(fileName, QStringLiteral("klasör bulunamadı"));

  // The workbook is written beside the target and put in its place when
  // complete, so a failed export leaves an older file as it was.
  const QString partial = fileName + QStringLiteral(".yaziliyor");
  lxw_workbook* book = workbook_new(QFile::encodeName(partial).constData());
  if (!book) fail(fileName, QStringLiteral("çalışma kitabı oluşturulamadı"));

  QString error;
  // Inside this block errors travel as QString: the catch notes the reason and control goes on to
  // workbook_close(), which is needed after a failure too because it frees the workbook.
  try {
    const QByteArray name = sheetName(table.title).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) throw QStringLiteral("çalışma sayfası eklenemedi");

    // Formats belong to the workbook, so cells with the same number format and weight share one
    // instead of adding one each. The prefix keeps the weights apart: "b|0" and "n|0" are two
    // formats.
    QHash<QString, lxw_format*> formats;
    auto format = [&](const QString& numFormat, bool bold) {
      const QString key = (bold ? QStringLiteral("b|") : QStringLiteral("n|")) + numFormat;
      if (lxw_format* f = formats.value(key)) return f;
      lxw_format* f = workbook_add_format(book);
      if (!f) throw QStringLiteral("biçim eklenemedi");
      if (bold) format_set_bold(f);
      if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
      formats.insert(key, f);
      return f;
    };
    auto check = [](lxw_error e) {
      if (e != LXW_NO_ERROR) throw lxwReason(e);
    };
    auto writeText = [&](int r, int c, QString text, lxw_format* f) {
      text.truncate(32767);  // Excel's limit for one cell
      check(worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), f));
    };

    lxw_format* heading = format(QString(), true);
    format_set_bg_color(heading, 0xDDE4EE);
    format_set_bottom(heading, LXW_BORDER_THIN);
    for (int c = 0; c < table.columns.size(); ++c) {
      writeText(0, c, table.columns.at(c).caption, heading);
      check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), excelWidth(table, c), nullptr));
    }
    // Row 1 is the first one that scrolls, so the captions stay in view.
    worksheet_freeze_panes(sheet, 1, 0);

    // Worked out once per column, not per cell. The two lists can differ only for date columns
    // with no mask or with "c": if the short date is "dd.mm.yyyy", 5 March 2024 at 00:00 shows as
    // 05.03.2024, while the same day at 14:30 keeps its time.
    QVector<QString> numFormats, dateOnly;
    for (const Column& col : table.columns) {
      numFormats << excelFormat(col.displayFormat, col.type);
      dateOnly << (isDate(col.type) && (col.displayFormat.isEmpty() || col.displayFormat == QLatin1String("c"))
                       ? excelFormat(displayformat::settings().shortDateFormat, col.type)
                       : numFormats.last());
    }

    for (int r = 0; r < table.rows.size(); ++r) {
      const Row& row = table.rows.at(r);
      const bool bold = row.kind != Row::Kind::Data;
      for (int c = 0; c < table.columns.size(); ++c) {
        const Column& col = table.columns.at(c);
        const QVariant v = row.values.value(c);
        // A NULL leaves its cell blank instead of writing a 0 or a text.
        if (isEmpty(v)) continue;
        const bool text = v.userType() == QMetaType::QString;
        // Column type and value must agree before a number is stored. A text in a number or date
        // column goes to the last branch, and so does a date-time that is not valid, since it has
        // no serial number.
        if (isNumber(col.type) && !text) {
          check(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(),
                                       format(numFormats.at(c), bold)));
        } else if (isDate(col.type) && !text && toDateTime(v).isValid()) {
          const QDateTime dt = toDateTime(v);
          check(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), excelSerial(dt),
                                       format(atMidnight(dt) ? dateOnly.at(c) : numFormats.at(c), bold)));
        } else {
          writeText(r + 1, c, displayText(v, col.type, col.displayFormat), bold ? format(QString(), true) : nullptr);
        }
      }
    }
  } catch (const QString& why) {
    error = why;
  }

  const lxw_error closed = workbook_close(book);  // writes the file and frees the workbook
  // A reason noted while filling the sheet takes precedence over an error from closing it. Either
  // way the partial file is removed before fail() throws.
  if (error.isEmpty() && closed != LXW_NO_ERROR) {
    error = closed == LXW_ERROR_CREATING_XLSX_FILE
                ? QStringLiteral("dosya oluşturulamadı; klasörün var ve yazılabilir olduğunu denetleyin")
                : lxwReason(closed);
  }
  if (!error.isEmpty()) {
    QFile::remove(partial);
    fail(fileName, error);
  }
  // QFile::rename() does not replace an existing file, so the old one has to go first, and it goes
  // only after the new workbook was closed without an error.
  if (QFileInfo::exists(fileName) && !QFile::remove(fileName)) {
    QFile::remove(partial);
    fail(fileName, QStringLiteral("eski dosya silinemedi; başka bir programda açık olabilir"));
  }
  if (!QFile::rename(partial, fileName)) {
    QFile::remove(partial);
    fail(fileName, QStringLiteral("dosya yerine konamadı"));
  }
}

// ---------------------------------------------------------------------------
// HTML

void saveHtml(const Table& table, const QString& fileName) {
  auto escape = [](const QString& text) {
    // Escaping comes first, or the brackets of the inserted tag would be escaped too: "a<b", a
    // line break and "c" give "a&lt;b<br>c".
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
  };
  QString html;
  QTextStream out(&html);
  out << "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
      << escape(table.title) << "</title>\n<style>\n"
      << "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\n"
      << "th, td { border: 1px solid #999; padding: 2px 6px; }\n"
      << "th { background: #dde4ee; }\n"
      << "td.n { text-align: right; }\n"
      << "tr.g td, tr.t td { font-weight: bold; background: #eef1f5; }\n"
      << "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>";
  for (const Column& col : table.columns) out << "<th>" << escape(col.caption) << "</th>";
  out << "</tr>\n</thead>\n<tbody>\n";
  for (const Row& row : table.rows) {
    out << (row.kind == Row::Kind::Group ? "<tr class=\"g\">" : row.kind == Row::Kind::Total ? "<tr class=\"t\">" : "<tr>");
    for (int c = 0; c < table.columns.size(); ++c) {
      const Column& col = table.columns.at(c);
      const QVariant v = row.values.value(c);
      // Alignment follows the value as well as the column, so a heading text in a number column
      // still starts at the left.
      const bool right = (isNumber(col.type) || isDate(col.type)) && v.userType() != QMetaType::QString;
      out << (right ? "<td class=\"n\">" : "<td>") << escape(displayText(v, col.type, col.displayFormat)) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</body>\n</html>\n";
  out.flush();

  // QSaveFile writes to a temporary file and puts it in the target's place in commit(); when
  // fail() throws before that, the temporary file is discarded and an older target stays.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) fail(fileName, file.errorString());
  const QByteArray bytes = html.toUtf8();
  if (file.write(bytes) != bytes.size()) fail(fileName, file.errorString());
  if (!file.commit()) fail(fileName, file.errorString());
}

void saveText(const Table& table, const QString& fileName) {
  const auto clean = [](QString text) {
    for (QChar& c : text)
      if (c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return text;
  };
  QStringList lines;
  QStringList captions;
  for (const Column& col : table.columns) captions << clean(col.caption);
  lines << captions.join(QLatin1Char(';'));
  for (const Row& row : table.rows) {
    if (row.kind != Row::Kind::Data) continue;
    QStringList values;
    for (int c = 0; c < table.columns.size(); ++c) {
      const Column& col = table.columns.at(c);
      values << clean(displayText(row.values.value(c), col.type, col.displayFormat));
    }
    lines << values.join(QLatin1Char(';'));
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) fail(fileName, file.errorString());
  // join() puts line ends only between lines, so the one after the last line is added separately.
  const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  if (file.write(bytes) != bytes.size()) fail(fileName, file.errorString());
  if (!file.commit()) fail(fileName, file.errorString());
}

}  // namespace gridexport

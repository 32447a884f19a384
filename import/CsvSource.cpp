// Text files of separated values. Each file is one table: its first line
// names the columns, the others are rows. The separator is the one the
// first line uses, a tab before a semicolon before a comma; a field in
// double quotes may hold the separator, and "" inside it is one quote. A
// quoted field does not run over a line end.
//
// A file in UTF-8 is read as such. Any other file is an 8-bit one: a
// Windows export in code page 1254, or a DOS program's in code page 857.
// Which one cannot be told from the bytes, so each field keeps its bytes as
// its raw value (for the clean-up of DOS texts) and reads them as 1254 for
// its value.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

QChar csvSeparatorOf(const QString& header) {
  for (const QChar c : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')})
    if (header.contains(c)) return c;
  return QLatin1Char(',');  // one column
}

// An 8-bit file is split while each character stands for one byte (read as
// Latin-1); its blanks are then only the ASCII ones, as bytes such as 0x85
// or 0xA0 are letters in code page 857.
QString csvTrimBytes(const QString& field) {
  int from = 0, to = field.size();
  while (from < to && field[from].unicode() <= 0x20) ++from;
  while (to > from && field[to - 1].unicode() <= 0x20) --to;
  return field.mid(from, to - from);
}

// An empty field is an empty text, not a null.
QString csvText(const QString& field, bool quoted, bool bytes) {
  const QString t = quoted ? field : bytes ? csvTrimBytes(field) : field.trimmed();
  return t.isEmpty() ? QStringLiteral("") : t;
}

QStringList csvFields(const QString& line, QChar separator, bool bytes) {
  QStringList out;
  QString field;
  bool quoted = false, wasQuoted = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == separator) {
      out << csvText(field, wasQuoted, bytes);
      field.clear();
      wasQuoted = false;
    } else if (c == QLatin1Char('"') && (bytes ? csvTrimBytes(field) : field.trimmed()).isEmpty()) {
      field.clear();
      quoted = wasQuoted = true;
    } else {
      field += c;
    }
  }
  out << csvText(field, wasQuoted, bytes);
  return out;
}

QList<SourceRow> csvRows(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw UserError(QStringLiteral("%1 dosyası açılamadı: %2.").arg(path, file.errorString()));
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QTextCodec::ConverterState state;
  const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), int(bytes.size()), &state);
  const bool eightBit = state.invalidChars > 0;
  static QTextCodec* const turkish = QTextCodec::codecForName("Windows-1254");
  static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = (eightBit ? QString::fromLatin1(bytes) : utf8).split(ends);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QList<SourceRow> out;
  if (lines.isEmpty()) return out;
  const QChar separator = csvSeparatorOf(lines.first());
  QStringList columns = csvFields(lines.first(), separator, eightBit);
  if (eightBit)
    for (QString& c : columns) c = turkish->toUnicode(c.toLatin1());
  for (int i = 1; i < lines.size(); ++i) {
    if ((eightBit ? csvTrimBytes(lines[i]) : lines[i].trimmed()).isEmpty()) continue;
    const QStringList fields = csvFields(lines[i], separator, eightBit);
    SourceRow row;
    // A short line's missing fields read as empty texts, extra ones are
    // left out: they have no column name.
    for (int c = 0; c < columns.size(); ++c) {
      const QString field = c < fields.size() ? fields[c] : QStringLiteral("");
      if (eightBit) {
        const QByteArray raw = field.toLatin1();
        const QString value = turkish->toUnicode(raw);
        row.add(columns[c], value.isEmpty() ? QStringLiteral("") : value, raw);
      } else {
        row.add(columns[c], field);
      }
    }
    out << row;
  }
  return out;
}

class CsvSource : public FileTablesSource {
 public:
  explicit CsvSource(const QString& path)
      : FileTablesSource(checkedCsvPath(path), QStringLiteral("csv"), QStringLiteral("metin dosyası (.csv)")) {}

 protected:
  QList<SourceRow> readFile(const QString& file) const override { return csvRows(file); }

 private:
  static const QString& checkedCsvPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw UserError(QStringLiteral("%1 dosyası açılamadı: dosya bulunamadı.").arg(path));
    if (!info.isDir() && !info.isReadable())
      throw UserError(QStringLiteral("%1 dosyası açılamadı: dosya okunamıyor.").arg(path));
    return path;
  }
};

}  // namespace

std::unique_ptr<ImportSource> openCsvSource(const QString& path) { return std::make_unique<CsvSource>(path); }

// Text files of separated values, read by libcsv (Debian's libcsv, an
// RFC 4180 reader) in its strict mode. Each file is one table: its first
// record names the columns, the others are rows. The separator is the one
// the first line uses, a tab before a semicolon before a comma. A field in
// double quotes may hold the separator and line breaks (a spreadsheet's
// cell of several lines), and "" inside it is one quote; blanks around an
// unquoted field go, inside quotes they stay. Empty lines are passed over.
//
// A broken file is refused whole, naming the file and the line, before a
// job writes anything from it (the source reads every file when it is
// opened): a quote that is never closed (a file cut short), a quote inside
// an unquoted field or text after a closing quote, and a record with fewer
// fields than the header has columns. Fields past the header's columns
// have no name and are left out.
//
// A file in UTF-8 is read as such. Any other file is an 8-bit one: a
// Windows export in code page 1254, or a DOS program's in code page 857.
// Which one cannot be told from the bytes, so each field keeps its bytes as
// its raw value (for the clean-up of DOS texts) and reads them as 1254 for
// its value.
#include <csv.h>

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QVector>

#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

// Blanks are every control byte but the line ends, so that a DOS file's
// end-of-file mark (0x1A) is one; bytes such as 0x85 or 0xA0 are letters in
// code page 857.
bool csvBlank(unsigned char c) { return c <= 0x20 && c != '\r' && c != '\n'; }
int csvSpace(unsigned char c) { return csvBlank(c) ? 1 : 0; }

char csvSeparatorOf(const QByteArray& bytes) {
  int end = 0;
  while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
  const QByteArray first = bytes.left(end);
  for (const char c : {'\t', ';', ','})
    if (first.contains(c)) return c;
  return ',';  // one column
}

// The file cut into its lines, each with its line end (LF, CR LF or CR), so
// that the reader is fed one line at a time and knows where it stands.
QVector<QByteArray> csvLines(const QByteArray& bytes) {
  QVector<QByteArray> out;
  int from = 0;
  for (int i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      out << bytes.mid(from, i + 1 - from);
      from = i + 1;
    }
  }
  if (from < bytes.size()) out << bytes.mid(from);
  return out;
}

bool csvBlankLine(const QByteArray& line) {
  for (const char c : line)
    if (!csvBlank(uchar(c)) && c != '\r' && c != '\n') return false;
  return true;
}

struct CsvRecord {
  QList<QByteArray> fields;
  int line = 0;  // the line it begins on
};

// What libcsv's callbacks fill while a file is fed.
struct CsvCollector {
  QList<CsvRecord> records;
  QList<QByteArray> fields;
  int start = 0;  // the line the record in work began on
};

void csvField(void* data, size_t size, void* collector) {
  auto* c = static_cast<CsvCollector*>(collector);
  c->fields << QByteArray(static_cast<const char*>(data), int(size));
}

void csvRecordEnd(int, void* collector) {
  auto* c = static_cast<CsvCollector*>(collector);
  c->records << CsvRecord{c->fields, c->start};
  c->fields.clear();
  c->start = 0;
}

// The parser, freed when it goes.
class CsvParser {
 public:
  CsvParser() {
    if (csv_init(&p_, CSV_STRICT | CSV_STRICT_FINI) != 0)
      throw DatabaseError(QStringLiteral("CSV okuyucusu açılamadı."));
    csv_set_space_func(&p_, csvSpace);
  }
  ~CsvParser() { csv_free(&p_); }
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;
  csv_parser* get() { return &p_; }

 private:
  csv_parser p_;
};

QString csvWhere(int start, int line) {
  return start == line ? QStringLiteral("%1. satırda").arg(line)
                       : QStringLiteral("%1. satırda başlayan kaydın %2. satırında").arg(start).arg(line);
}

// Every record of the file as its fields' bytes; a broken file is refused
// naming the line.
QList<CsvRecord> csvRecords(const QString& path, const QByteArray& bytes) {
  CsvParser parser;
  csv_set_delim(parser.get(), static_cast<unsigned char>(csvSeparatorOf(bytes)));
  CsvCollector collected;
  const QVector<QByteArray> lines = csvLines(bytes);
  for (int i = 0; i < lines.size(); ++i) {
    const int line = i + 1;
    if (collected.start == 0 && !csvBlankLine(lines[i])) collected.start = line;
    const QByteArray& text = lines[i];
    if (csv_parse(parser.get(), text.constData(), size_t(text.size()), csvField, csvRecordEnd, &collected) ==
        size_t(text.size()))
      continue;
    if (csv_error(parser.get()) == CSV_EPARSE)
      throw UserError(QStringLiteral("%1 dosyası okunamadı: %2 tırnak işareti yanlış yerde (tırnaklı bir alan "
                                     "kapandıktan sonra ayırıcı ya da satır sonu gelmeli, alanın içindeki tırnak iki "
                                     "kez yazılmalı).")
                          .arg(path, csvWhere(collected.start ? collected.start : line, line)));
    throw UserError(QStringLiteral("%1 dosyası okunamadı: %2. satır okunurken bellek yetmedi.").arg(path).arg(line));
  }
  if (csv_fini(parser.get(), csvField, csvRecordEnd, &collected) != 0)
    throw UserError(QStringLiteral("%1 dosyası okunamadı: %2. satırda açılan tırnak dosyanın sonuna kadar kapanmıyor "
                                   "(dosya yarım kalmış olabilir).")
                        .arg(path)
                        .arg(collected.start));
  return collected.records;
}

QList<SourceRow> csvRows(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw UserError(QStringLiteral("%1 dosyası açılamadı: %2.").arg(path, file.errorString()));
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
  static QTextCodec* const turkish = QTextCodec::codecForName("Windows-1254");
  QTextCodec::ConverterState state;
  utf8->toUnicode(bytes.constData(), int(bytes.size()), &state);
  const bool eightBit = state.invalidChars > 0;
  // An empty field is an empty text, not a null.
  const auto text = [&](const QByteArray& b) {
    const QString t = eightBit ? turkish->toUnicode(b) : QString::fromUtf8(b);
    return t.isEmpty() ? QStringLiteral("") : t;
  };

  const QList<CsvRecord> records = csvRecords(path, bytes);
  QList<SourceRow> out;
  if (records.isEmpty()) return out;
  QStringList columns;
  for (const QByteArray& c : records.first().fields) columns << text(c);
  for (int r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    if (record.fields.size() < columns.size())
      throw UserError(QStringLiteral("%1 dosyası okunamadı: %2. satırdaki kayıtta %3 alan var, başlık satırında %4 "
                                     "sütun var.")
                          .arg(path)
                          .arg(record.line)
                          .arg(record.fields.size())
                          .arg(columns.size()));
    SourceRow row;
    for (int c = 0; c < columns.size(); ++c) {
      const QByteArray& field = record.fields[c];
      if (eightBit)
        row.add(columns[c], text(field), field);
      else
        row.add(columns[c], text(field));
    }
    out << row;
  }
  return out;
}

class CsvSource : public FileTablesSource {
 public:
  explicit CsvSource(const QString& path)
      : FileTablesSource(checkedCsvPath(path), QStringLiteral("csv"), QStringLiteral("metin dosyası (.csv)")) {
    // Every file is read once now, so a broken one is refused when the
    // source is chosen and not halfway through a job.
    for (const QString& file : files()) csvRows(file);
  }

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

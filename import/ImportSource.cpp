/*
 * Turns foreign data into rows of named values that importers can query without knowing the
 * source's storage. A row is filled column by column, then read through typed getters that convert
 * on each call and give an empty, zero or null result rather than an error. One base class maps a
 * folder or a single file to tables and leaves the parsing to its subclass; a second source wraps
 * an Access file. Table names are matched without regard to case before any rows are read.
 */
#include "import/ImportSource.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include "platform/AccessFile.h"
#include "platform/Database.h"

// The three lists run in parallel, one index per column, so they must always grow together.
void SourceRow::add(const QString& column, const QVariant& value, const QByteArray& raw) {
  names_ << column;
  values_ << value;
  raws_ << raw;
}

// If two columns differ only in case, the first one added wins.
int SourceRow::indexOf(const QString& column) const {
  for (int i = 0; i < names_.size(); ++i)
    if (names_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant SourceRow::value(const QString& column) const {
  const int i = indexOf(column);
  return i < 0 ? QVariant() : values_[i];
}

QString SourceRow::text(const QString& column) const {
  const QVariant v = value(column);
  if (v.isNull()) return QString();
  switch (v.userType()) {
    case QMetaType::QDateTime:
      return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
      // Fifteen significant digits hide binary noise (0.1 + 0.2 reads "0.3") and keep a 13-digit
      // code held as a double out of exponent form.
      return QString::number(v.toDouble(), 'g', 15);
    default:
      return v.toString();
  }
}

double SourceRow::number(const QString& column) const {
  const QVariant v = value(column);
  if (v.isNull()) return 0;
  if (v.userType() == QMetaType::QString) {
    QString t = v.toString().trimmed();
    // "1.234,50" and "1234.50" alike: the last separator is the decimal one.
    const int comma = t.lastIndexOf(QLatin1Char(',')), dot = t.lastIndexOf(QLatin1Char('.'));
    // "1.234,50" has its comma at 5 and its dot at 1, so it becomes "1234.50"; "1,234.50" takes
    // the other branch to the same result. A missing separator counts as -1, so "12,5" becomes
    // "12.5".
    if (comma > dot) {
      t.remove(QLatin1Char('.'));
      t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
      t.remove(QLatin1Char(','));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : 0;
  }
  if (v.userType() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : 0;
}

QDate SourceRow::date(const QString& column) const {
  const QVariant v = value(column);
  if (v.isNull()) return QDate();
  if (v.userType() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.userType() == QMetaType::QDate) return v.toDate();
  const QString t = v.toString().trimmed().section(QLatin1Char(' '), 0, 0);
  for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(format));
    if (d.isValid()) return d;
  }
  // Tried only after the four-digit formats. Qt puts two-digit years in the 1900s, so "05.03.24"
  // parses as 1924 and is moved to 2024, while "05.03.75" stays 1975.
  for (const char* format : {"dd.MM.yy", "d.M.yy"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(format));
    // Two-digit years below 50 are of this century.
    if (d.isValid()) return d.year() < 1950 ? d.addYears(100) : d;
  }
  return QDate();
}

QByteArray SourceRow::raw(const QString& column) const {
  const int i = indexOf(column);
  if (i < 0) return QByteArray();
  if (!raws_[i].isEmpty()) return raws_[i];
  static QTextCodec* const turkish = QTextCodec::codecForName("Windows-1254");
  // Goes through text(), so a number or date yields the bytes of its written form, and a null
  // yields none.
  return turkish->fromUnicode(text(column));
}

FileTablesSource::FileTablesSource(const QString& path, const QString& suffix, const QString& kind) : path_(path) {
  const QFileInfo info(path);
  if (info.isDir()) {
    folder_ = true;
    for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
      if (f.suffix().compare(suffix, Qt::CaseInsensitive) == 0) {
        tables_ << f.completeBaseName();
        files_ << f.filePath();
      }
    if (files_.isEmpty()) throw UserError(QStringLiteral("%1 klasöründe %2 yok.").arg(path, kind));
  } else {
    // A path that is no folder is taken as one file, its suffix unchecked; nothing is opened until
    // rows() calls readFile.
    tables_ << info.completeBaseName();
    files_ << path;
  }
}

QStringList FileTablesSource::tables() const { return tables_; }

QStringList FileTablesSource::files() const { return files_; }

QList<SourceRow> FileTablesSource::rows(const QString& table) const {
  for (int i = 0; i < tables_.size(); ++i)
    if (tables_[i].compare(table, Qt::CaseInsensitive) == 0) return readFile(files_[i]);
  throw UserError(QStringLiteral("%1 %2 %3 tablosu yok.")
                      .arg(path_, folder_ ? QStringLiteral("klasöründe") : QStringLiteral("dosyasında"), table));
}

namespace {

class AccessSource : public ImportSource {
 public:
  explicit AccessSource(const QString& path) : file_(path) {}
  QString name() const override { return file_.path(); }
  QStringList tables() const override { return file_.tables(); }
  QList<SourceRow> rows(const QString& table) const override {
    QString found;
    for (const QString& t : file_.tables())
      if (t.compare(table, Qt::CaseInsensitive) == 0) found = t;
    if (found.isEmpty()) found = table;  // the reader names what is missing
    const QStringList columns = file_.columns(found);
    QList<SourceRow> out;
    for (const QVariantMap& r : file_.rows(found)) {
      SourceRow row;
      // Walking the column list rather than the map keeps the table's column order and gives each
      // row the same columns, a value absent from the map becoming null.
      for (const QString& c : columns) row.add(c, r.value(c));
      out << row;
    }
    return out;
  }
  // Asks the file directly, because the inherited version returns nothing for a table without
  // rows.
  QStringList columns(const QString& table) const override {
    for (const QString& t : file_.tables())
      if (t.compare(table, Qt::CaseInsensitive) == 0) return file_.columns(t);
    return file_.columns(table);
  }

 private:
  AccessFile file_;
};

}  // namespace

std::unique_ptr<ImportSource> openAccessSource(const QString& path) { return std::make_unique<AccessSource>(path); }

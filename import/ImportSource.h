// The sources the imports read: a file or a database of another program,
// seen as tables of rows of named values. The imports and the migration jobs
// walk a source through this interface, so a job does not care whether its
// rows come from an Access file, a dBASE table, an SQL catalogue or a text
// file.
//
//   std::unique_ptr<ImportSource> source = openAccessSource(path);  // UserError when unreadable
//   for (const SourceRow& row : source->rows(QStringLiteral("Stok")))
//     QString code = row.text(QStringLiteral("Kod"));
//
// Column names are matched without regard to case ("MALKOD", "MalKod"), as
// the sources spell them in different ways. A value is what the source
// holds: a text as a QString, numbers as double, dates as QDateTime, a
// yes/no as bool, a null as a null QVariant.
//
// Texts of older sources were often written in a DOS code page and read
// back as Windows-1254 text; the clean-up of such texts works on bytes.
// `raw()` gives those bytes: what an 8-bit source stores, or for a source
// that keeps Unicode text, the text encoded in Windows-1254.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class SourceRow {
 public:
  // Adds a column; `raw` empty means the bytes are the text in Windows-1254.
  void add(const QString& column, const QVariant& value, const QByteArray& raw = {});

  bool has(const QString& column) const { return indexOf(column) >= 0; }
  QStringList columns() const { return names_; }
  // A column the row lacks reads as null.
  QVariant value(const QString& column) const;
  // The value as text; a null as "". A number keeps its digits ("12",
  // "12.5"), a date reads "dd.MM.yyyy".
  QString text(const QString& column) const;
  // The value as a number; a text is read with either decimal separator
  // ("12,5", "12.5"); anything else, or a null, reads 0.
  double number(const QString& column) const;
  // The value as a date; texts are read "dd.MM.yyyy", "dd.MM.yy" and
  // "yyyy-MM-dd" (a time after the date ignored; two-digit years below 50
  // are of this century); anything else reads as a null date.
  QDate date(const QString& column) const;
  QByteArray raw(const QString& column) const;

 private:
  int indexOf(const QString& column) const;
  QStringList names_;
  QVector<QVariant> values_;
  QVector<QByteArray> raws_;
};

class ImportSource {
 public:
  virtual ~ImportSource() = default;
  // The file or catalogue, as messages name it.
  virtual QString name() const = 0;
  virtual QStringList tables() const = 0;
  // Every row of `table` (name matched without regard to case) in the
  // source's order. A table the source lacks: UserError naming the source
  // and the table.
  virtual QList<SourceRow> rows(const QString& table) const = 0;
  // The column names of `table`, also when it has no rows. The default reads
  // the rows; a source that knows its columns without them says so.
  virtual QStringList columns(const QString& table) const {
    const QList<SourceRow> r = rows(table);
    return r.isEmpty() ? QStringList() : r.first().columns();
  }
};

// A source whose tables are files of one kind: `path` is a folder, each of
// its files ending in `.<suffix>` (any case) a table named by the file's base
// name, or one such file. A folder without such files: UserError "<path>
// klasöründe <kind> yok." The reader of one file is `readFile`.
class FileTablesSource : public ImportSource {
 public:
  FileTablesSource(const QString& path, const QString& suffix, const QString& kind);
  QString name() const override { return path_; }
  QStringList tables() const override;
  QList<SourceRow> rows(const QString& table) const override;

 protected:
  virtual QList<SourceRow> readFile(const QString& file) const = 0;
  // The files, in the order of their tables.
  QStringList files() const;

 private:
  QString path_;
  bool folder_ = false;
  QStringList tables_, files_;
};

// An Access file (.mdb) through platform/AccessFile.h. Unreadable: the
// reader's UserError.
std::unique_ptr<ImportSource> openAccessSource(const QString& path);

// dBASE tables (.dbf, through shapelib): `path` is a folder, each of its
// .dbf files a table named by the file's base name, or one .dbf file. Texts
// come as the file's bytes (raw) and as those bytes read in Windows-1254.
// Every file is opened at once: one that is no dBASE table, or is shorter
// than its header says, is refused by name (UserError).
std::unique_ptr<ImportSource> openDbaseSource(const QString& path);

// Text files of comma-, semicolon- or tab-separated values: `path` is a
// folder, each of its .csv files a table named by its base name, or one
// file. The first record names the columns; every value is a text; quoted
// fields may run over line ends. Every file is read at once: a broken one
// (an unclosed or misplaced quote, a short record) is refused naming the
// file and the line (UserError).
std::unique_ptr<ImportSource> openCsvSource(const QString& path);

// An ODBC data source, read only: `connectionString` for the driver manager
// ("DRIVER={FreeTDS};SERVER=...;DATABASE=...;UID=...;PWD=..."); `shownName`
// names it in messages (never the password). The password is not kept
// beyond the connection.
std::unique_ptr<ImportSource> openOdbcSource(const QString& connectionString, const QString& shownName);
// A catalogue of an SQL Server through the FreeTDS driver.
std::unique_ptr<ImportSource> openSqlServerSource(const QString& server, const QString& catalogue,
                                                  const QString& user, const QString& password);
// The FreeTDS connection string openSqlServerSource connects with: the port
// taken from "server,port" or "server:port", every typed value in braces so
// that a ";" in it cannot add attributes. A bad port or an empty server:
// UserError.
QString sqlServerConnectionString(const QString& server, const QString& catalogue, const QString& user,
                                  const QString& password);

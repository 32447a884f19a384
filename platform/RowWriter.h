// Writes many rows into one table straight through the engine's own
// interface (sqlite3 or libpq) instead of binding a QVariant per value
// through Qt SQL: for the work tables of reports, which take hundreds of
// thousands of rows in one fill. Implemented in DirectRead.cpp, beside the
// reading.
//
//   Transaction t(rapor);
//   rapor.exec("DELETE FROM Stok_Hareket");
//   RowWriter w(rapor, "Stok_Hareket", {"Kayit_No", "Tarih", "Stok_Kodu"});
//   for (...) {
//     w.integer(no);
//     w.dateTime(tarih);
//     w.text(kod);
//     w.endRow();
//   }
//   w.finish();
//   t.commit();
//
// Each row hands over one value per column, in the order of the columns.
// SQLite takes the rows through one kept multi-row INSERT; PostgreSQL by
// COPY, which stays open from the first rows sent to finish(), so that the
// server stores rows while the next are made: no other statement may run on
// the connection meanwhile. When the caller's lookups between rows go
// through the same connection (`shared`), PostgreSQL takes the rows by
// separate COPYs of a few megabytes instead, the connection free between
// two of them. The caller's transaction holds them all; when the writer is
// left without finish() (an exception) the rows not yet written are dropped
// and an open COPY is given up, and the caller's transaction is to be
// rolled back. Table and column names are the caller's own constants, never
// typed text. The values are written as they are: texts are not checked
// against their column's width (the caller cuts them), nor numbers and
// dates for odd values, and Connection::statementSeen does not see the
// statements.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class Connection;
struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

class RowWriter {
 public:
  RowWriter(Connection& connection, const QString& table, const QStringList& columns, bool shared = false);
  ~RowWriter();
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  void null();
  void integer(qint64 value);
  void real(double value);
  // A null text is written as NULL, an empty one as ''.
  void text(const QString& value);
  // SQLite: to the second, as a bound date-time is stored; PostgreSQL: to
  // the millisecond. An invalid one is NULL.
  void dateTime(const QDateTime& value);
  // A blob (SQLite), bytea (PostgreSQL); a null one is NULL.
  void bytes(const QByteArray& value);
  // A value stored as Connection stores it bound to a statement (toDb and
  // the engine's driver), kind by kind:
  //   null, invalid  NULL (a null text or byte string, an invalid date too)
  //   bool           SQLite 1 or 0 (a null one 0, as toDb makes it);
  //                  PostgreSQL true or false
  //   int, qint64    an integer
  //   double         a number; PostgreSQL: in plain decimals, as the
  //                  driver's literal reaches a text or numeric column
  //   QString        a text, '' when empty
  //   QDateTime      text to the second, "yyyy-MM-dd HH:mm:ss"
  //   QDate          the same at midnight
  //   QTime          the same on 1899-12-30
  //   QByteArray     bytes()
  //   other kinds    the text QVariant::toString() makes
  void value(const QVariant& value);
  // Ends the row; every column must have had its value.
  void endRow();
  // Writes the rows still held back; returns the rows written in all.
  int finish();

 private:
  void putDateTime(const QDateTime& value, bool withMs);
  void flushSqlite();
  void flushPostgres();
  void endPostgres(bool keep);
  pg_conn* postgres() const;
  QByteArray copySql() const;
  sqlite3_stmt* prepareSqlite(int rows);
  [[noreturn]] void failSqlite(const QByteArray& sql) const;
  [[noreturn]] void tooMany() const;

  Connection& c_;
  QString table_;
  QStringList columns_;
  int width_;
  int column_ = 0;  // the next value's column within the row
  int held_ = 0;    // rows made but not written yet
  int written_ = 0;
  bool shared_;
  bool sqlite_;
  // SQLite: the values of the rows held back, as they are bound, and the
  // kept INSERT of a full batch of them.
  struct Held {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    qint64 i = 0;
    double d = 0;
    QByteArray text;  // UTF-8, or a blob's bytes
  };
  QVector<Held> values_;
  int batchRows_ = 1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* full_ = nullptr;
  // PostgreSQL: the rows held back in COPY's text form, and whether a COPY
  // is open.
  QByteArray copy_;
  bool copying_ = false;
};

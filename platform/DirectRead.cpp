// Connection::read: rows straight from sqlite3 and libpq, each value made
// once into the Qt type its reader asks for.
#include "platform/DirectRead.h"

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Database.h"
#include "platform/RowWriter.h"

namespace {

// PostgreSQL's type numbers (pg_type.oid) of the types read here.
enum PgType : Oid {
  // PQftype reports these numbers for each result column; pgFieldType picks the reader's column
  // type from them and readPostgres the way a value's text is parsed.
  kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
  kOid = 26, kFloat4 = 700, kFloat8 = 701, kUnknown = 705, kBpchar = 1042, kVarchar = 1043,
  kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

// The type announced for a column, which need not be the call its values arrive by: dates and
// timestamps without a zone are announced as DateTime but handed over as text. A type not listed
// counts as String.
FieldType pgFieldType(Oid type) {
  switch (type) {
    case kBool: return FieldType::Boolean;
    case kInt8: case kInt2: case kInt4: case kOid: return FieldType::Integer;
    case kFloat4: case kFloat8: case kNumeric: return FieldType::Float;
    case kDate: case kTime: case kTimestamp: case kTimestampTz: return FieldType::DateTime;
    case kBytea: return FieldType::Blob;
    default: return FieldType::String;
  }
}

// Needs two readable characters at p, so callers check the length first. "07" gives 0 * 10 + 7 =
// 7; on failure out keeps its old value.
bool twoDigits(const char* p, int& out) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
  out = (p[0] - '0') * 10 + (p[1] - '0');
  return true;
}

// The whole text must be used up for a number to count. Text that is no number, or one outside the
// range of a double, gives 0.
double parseDouble(const char* s, int n) {
  double d = 0;
  const auto r = std::from_chars(s, s + n, d);
  if (r.ec == std::errc() && r.ptr == s + n) return d;
  if (n == 3 && std::memcmp(s, "NaN", 3) == 0) return std::numeric_limits<double>::quiet_NaN();
  // strstr reads up to a terminating zero and not to n, so s must be zero-terminated, as libpq's
  // text values are.
  if (n > 0 && std::strstr(s, "Infinity")) return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  return 0;
}

// v stays 0 when the text does not begin with a number or the number does not fit 64 bits;
// anything after the digits is ignored.
qlonglong parseInteger(const char* s, int n) {
  qlonglong v = 0;
  std::from_chars(s, s + n, v);
  return v;
}

// Takes both text forms the server can send. The hex form is read in place, without a copy:
// "\x4142" gives the bytes 0x41 0x42.
QByteArray decodeBytea(const char* s, int n) {
  if (n >= 2 && s[0] == '\\' && s[1] == 'x') return QByteArray::fromHex(QByteArray::fromRawData(s + 2, n - 2));
  // The older escape form: "\\ooo" octal and "\\\\".
  QByteArray out;
  // n is an upper bound: an escape of two or four characters becomes one byte.
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (s[i] == '\\' && i + 3 < n) {
      // Three octal digits of 3 bits each: "\101" gives (1 << 6) | (0 << 3) | 1 = 65, the letter
      // A.
      out += char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
      // Skips the three digits; the loop's own step passes the backslash.
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The engine's own connection pointer out of Qt's driver. typeName must spell Handle exactly,
// since the cast is unchecked and the name comparison is all that guards it. A driver of another
// kind gives null, which the callers turn into an exception.
template <typename Handle>
Handle driverHandle(const QSqlDatabase& db, const char* typeName) {
  const QVariant v = db.driver()->handle();
  if (v.isValid() && qstrcmp(v.typeName(), typeName) == 0) return *static_cast<Handle const*>(v.constData());
  return nullptr;
}

}  // namespace

// Returns how many characters were used, so that a caller can go on with what follows, such as a
// zone: 10 for a date alone, 16 with minutes, 19 with seconds, more with a fraction.
int readStoredDateTimeParts(const char* s, int n, StoredDateTime& out) {
  // The length is checked before the fixed positions are looked at; a shorter text would be read
  // past its end.
  if (n < 10 || s[4] != '-' || s[7] != '-') return 0;
  int y = 0;
  for (int i = 0; i < 4; ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    y = y * 10 + (s[i] - '0');
  }
  int mo = 0, d = 0;
  if (!twoDigits(s + 5, mo) || !twoDigits(s + 8, d)) return 0;
  // Refuses days the calendar lacks, such as 2023-02-30.
  if (!QDate::isValid(y, mo, d)) return 0;
  int h = 0, mi = 0, sec = 0, ms = 0, at = 10;
  // The time is optional: when this shape does not follow the date, the result is midnight and 10
  // is returned, whatever else the text holds.
  if (n >= 16 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':') {
    if (!twoDigits(s + 11, h) || !twoDigits(s + 14, mi)) return 0;
    at = 16;
    if (n >= 19 && s[16] == ':') {
      if (!twoDigits(s + 17, sec)) return 0;
      at = 19;
      if (n > 20 && s[19] == '.') {
        int digits = 0;
        // Every digit of the fraction is passed over but only three count: ".123456" gives 123 ms.
        // A shorter one is filled up below: ".5" gives 5, then 50, then 500.
        for (at = 20; at < n && s[at] >= '0' && s[at] <= '9'; ++at, ++digits)
          if (digits < 3) ms = ms * 10 + (s[at] - '0');
        for (; digits < 3; ++digits) ms *= 10;
      }
    }
  }
  // Two digits can still be out of range, such as hour 24 or minute 75. out is written only after
  // this last check.
  if (!QTime::isValid(h, mi, sec, ms)) return 0;
  out = {y, mo, d, h, mi, sec, ms};
  return at;
}

// Same reading and same count as readStoredDateTimeParts; date and time keep their old values when
// it returns 0.
int readStoredDateTime(const char* s, int n, QDate& date, QTime& time) {
  StoredDateTime parts;
  const int at = readStoredDateTimeParts(s, n, parts);
  if (at == 0) return 0;
  date = QDate(parts.year, parts.month, parts.day);
  time = QTime(parts.hour, parts.minute, parts.second, parts.msec);
  return at;
}

// Sends nothing to the PostgreSQL server: the names are only queued in unusedNames, and
// postgresResult deallocates them when it next prepares a statement in the same session.
void DirectStatements::clear() {
  for (auto it = sqlite.begin(); it != sqlite.end();) {
    if (!it->inUse) sqlite3_finalize(it->stmt);  // one being read is finalized by its reader
    // Also drops the entry of a statement being read. Its reader then no longer finds it in the
    // cache, which is how it knows to finalize the statement itself.
    it = sqlite.erase(it);
  }
  for (const Named& n : postgres)
    if (!n.name.isEmpty()) unusedNames << n.name;
  postgres.clear();
}

// Changes settings of the whole process, the environment included, so it belongs at the start,
// before other threads run.
void settleProcess() {
  // In bytes: up to 256 MiB of free memory at the top of the heap is kept rather than returned to
  // the system, and with the next line blocks under 32 MiB come from the heap instead of a mapping
  // of their own.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // A zone chosen from outside is respected. With TZ unset, glibc looks at /etc/localtime again on
  // time conversions; naming the file in TZ spares it that.
  if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime"))) return;
  qputenv("TZ", ":/etc/localtime");
  tzset();
}

// ---------------------------------------------------------------------------
// SQLite

void Connection::readSqlite(const QString& positionalSql, const QVariantList& values, RowReader& reader) {
  sqlite3* h = driverHandle<sqlite3*>(db_, "sqlite3*");
  if (!h) throw DatabaseError(QStringLiteral("SQLite bağlantısı açık değil: %1").arg(cs_.describe()));
  DirectStatements& d = *direct_;
  sqlite3_stmt* stmt = nullptr;
  auto it = d.sqlite.find(positionalSql);
  // An entry in use means the same text is being read further up the call stack, by a reader that
  // started another read. Stepping that statement here would disturb the outer read, so a second
  // one is prepared.
  if (it != d.sqlite.end() && !it->inUse) {
    stmt = it->stmt;
    it->inUse = true;
    it->lastUse = ++d.useCounter;
  } else {
    const QByteArray text = positionalSql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept for long.
    if (sqlite3_prepare_v3(h, text.constData(), text.size(), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      // fail must not return: the code below would cache and run a statement that does not exist.
      fail(QStringLiteral("Veritabanı komutu hazırlanamadı"), QString::fromUtf8(sqlite3_errmsg(h)),
           QString::number(sqlite3_extended_errcode(h)), positionalSql);
    }
    // Only a text the cache lacks is added. A second statement for a text in use stays out, as
    // inserting it would replace the outer read's entry; Done finalizes it at the end.
    if (it == d.sqlite.end()) {
      // When all 128 are in use, oldest stays at end, nothing is dropped and the cache grows past
      // the limit for a while.
      if (d.sqlite.size() >= 128) {  // the least recently used idle statement goes
        auto oldest = d.sqlite.end();
        for (auto c = d.sqlite.begin(); c != d.sqlite.end(); ++c)
          if (!c->inUse && (oldest == d.sqlite.end() || c->lastUse < oldest->lastUse)) oldest = c;
        if (oldest != d.sqlite.end()) {
          sqlite3_finalize(oldest->stmt);
          d.sqlite.erase(oldest);
        }
      }
      d.sqlite.insert(positionalSql, {stmt, true, ++d.useCounter});
    }
  }
  // However the reading ends, the statement lets go of the database (a
  // statement left stepping keeps its read transaction open) and goes back
  // to the cache, or is finalized when the cache no longer holds it.
  struct Done {
    // The references need d and the SQL text to outlive this guard, which also runs when binding,
    // stepping or the reader throws.
    DirectStatements& d;
    const QString& sql;
    sqlite3_stmt* stmt;
    ~Done() {
      sqlite3_reset(stmt);
      // Frees the copies SQLite made of the bound values, so that an idle statement holds no large
      // texts or blobs.
      sqlite3_clear_bindings(stmt);
      // Looked up again rather than kept as an iterator: the reader may have run other reads
      // meanwhile, which insert and erase entries. Comparing the statement tells the cached one
      // from a second one of the same text.
      auto it = d.sqlite.find(sql);
      if (it != d.sqlite.end() && it->stmt == stmt)
        it->inUse = false;
      else
        sqlite3_finalize(stmt);
    }
  } done{d, positionalSql, stmt};

  // SQLite counts parameters from 1, so values.at(0) goes to parameter 1.
  for (int i = 0; i < values.size(); ++i) {
    const QVariant v = toDb(values.at(i));
    const int at = i + 1;
    int rc = SQLITE_OK;
    if (v.isNull()) {
      rc = sqlite3_bind_null(stmt, at);
    } else {
      switch (v.userType()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, at, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt, at, v.toDouble()); break;
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          // SQLITE_TRANSIENT makes SQLite take a copy, needed because b is gone before the
          // statement is stepped. The same holds for the string below.
          rc = sqlite3_bind_blob(stmt, at, b.constData(), b.size(), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QString s = v.toString();
          // The length is in bytes, not characters: "abc" is 3 * 2 = 6.
          rc = sqlite3_bind_text16(stmt, at, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
          break;
        }
      }
    }
    if (rc != SQLITE_OK)
      fail(QStringLiteral("Veritabanı komutu çalıştırılamadı"), QString::fromUtf8(sqlite3_errmsg(h)),
           QString::number(rc), positionalSql);
  }

  // The first step before the columns: a statement whose tables changed on
  // another connection is prepared again by it (a "*" then names the
  // columns as they are now).
  int rc = sqlite3_step(stmt);
  const int n = sqlite3_column_count(stmt);
  // A cached statement describes its columns once per preparation.
  DirectStatements::Prepared* cached = nullptr;
  // Stays null for a second statement of the same text, which is then described without being
  // remembered. The pointer is used only before the reader is first called, since a nested read
  // could move the cache's entries.
  if (auto e = d.sqlite.find(positionalSql); e != d.sqlite.end() && e->stmt == stmt) cached = &e.value();
  // The last argument 0 leaves the counter running. describedAt starts at -1, so the first run
  // (count 0) describes the columns, later runs reuse them, and a re-preparation (count 1)
  // describes them again.
  const int prepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
  QVector<ResultColumn> columns;
  if (cached && cached->describedAt == prepared && cached->columns.size() == n) {
    columns = cached->columns;
  } else {
    columns.resize(n);
    for (int i = 0; i < n; ++i) {
      ResultColumn& c = columns[i];
      c.name = QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(QLatin1Char('"'));
      // Null for an expression such as count(*), which has no declared type; the column then keeps
      // the default type.
      if (const char* decl = sqlite3_column_decltype(stmt, i)) {
        const QString t = QString::fromUtf8(decl);
        c.type = fieldTypeFromName(t);
        const int open = t.indexOf(QLatin1Char('('));
        // "VARCHAR(40)" leaves "40)" after the bracket and "40" before the closing one, so the
        // width is 40. A type without brackets sets no width.
        if (open > 0 && c.type == FieldType::String) c.width = t.mid(open + 1).section(QLatin1Char(')'), 0, 0).toInt();
      }
    }
    if (cached) {
      cached->columns = columns;
      cached->describedAt = prepared;
    }
  }
  // Called once before the rows, and also when there are none, so that a reader knows the columns
  // of an empty result.
  reader.columns(columns);
  // The first step was taken above, so the loop handles that row before it steps again.
  for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
    reader.row();
    for (int i = 0; i < n; ++i) {
      // Asked for each value and not once per column: in SQLite the rows of one column may hold
      // different types.
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: reader.integer(i, sqlite3_column_int64(stmt, i)); break;
        case SQLITE_FLOAT: reader.real(i, sqlite3_column_double(stmt, i)); break;
        case SQLITE_TEXT:
          // The pointer belongs to SQLite and holds only until the next step, so the reader must
          // copy what it keeps. The same goes for blobs.
          reader.text(i, reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
          break;
        case SQLITE_BLOB:
          reader.bytes(i, static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
          break;
        default: reader.null(i); break;
      }
    }
  }
  // The loop also ends on an error, such as a busy or interrupted database; the reader may have
  // received rows by then.
  if (rc != SQLITE_DONE)
    fail(QStringLiteral("Veritabanı komutu çalıştırılamadı"), QString::fromUtf8(sqlite3_errmsg(h)),
         QString::number(sqlite3_extended_errcode(h)), positionalSql);
}

// ---------------------------------------------------------------------------
// PostgreSQL

// The result of one read: by its prepared name when it was read before,
// else parsed and planned by the server for this once.
PGresult* Connection::postgresResult(PGconn* pg, const QByteArray& numbered, int count, const char* const* values) {
  // The caller owns the result and must clear it. It can be null when libpq could not make one,
  // and it can carry a failure, which is not thrown here.
  DirectStatements& d = *direct_;
  const int pid = PQbackendPID(pg);
  // The process number is compared as well because a new connection can have the same address as
  // an old one. The old names are dropped without DEALLOCATE, as the new session does not know
  // them.
  if (d.session != pg || d.sessionPid != pid) {  // another server session: its names are gone
    d.postgres.clear();
    d.unusedNames.clear();
    d.session = pg;
    d.sessionPid = pid;
  }
  auto it = d.postgres.find(numbered);
  if (it == d.postgres.end()) {
    // The map holds at least 256 entries here, so begin() is a real entry to start the comparison
    // from.
    if (d.postgres.size() >= 256) {  // the least recently read goes
      auto oldest = d.postgres.begin();
      for (auto c = d.postgres.begin(); c != d.postgres.end(); ++c)
        if (c->lastUse < oldest->lastUse) oldest = c;
      if (!oldest->name.isEmpty()) d.unusedNames << oldest->name;
      d.postgres.erase(oldest);
    }
    // The empty name marks the text as read once; finding it again is what leads to a preparation.
    // A statement read a single time thus costs no extra round trip.
    d.postgres.insert(numbered, {QByteArray(), ++d.useCounter});
    // No types are given, so the server infers them, and no lengths, as the values are
    // zero-terminated text. The final 0 asks for results as text, which the parsing in
    // readPostgres relies on.
    return PQexecParams(pg, numbered.constData(), count, nullptr, values, nullptr, nullptr, 0);
  }
  it->lastUse = ++d.useCounter;
  if (it->name.isEmpty()) {
    // Names let go are deallocated first, in one round trip: each exists in
    // this session, so none of them fails the running transaction.
    if (!d.unusedNames.isEmpty()) {
      QByteArray sql;
      // Two names give "DEALLOCATE balmo_3;DEALLOCATE balmo_7;", which PQexec sends as one command
      // string.
      for (const QByteArray& n : d.unusedNames) sql += "DEALLOCATE " + n + ';';
      d.unusedNames.clear();
      PQclear(PQexec(pg, sql.constData()));
    }
    // The counter is not set back when the session changes, so a name is not used twice by this
    // connection object.
    const QByteArray name = "balmo_" + QByteArray::number(++d.nameCounter);
    PGresult* prepared = PQprepare(pg, name.constData(), numbered.constData(), count, nullptr);
    const bool ok = prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK;
    if (!ok) {
      // Forgotten, so the next read of this text starts over as a first one.
      d.postgres.erase(it);
      return prepared;  // the failure, reported as the read's
    }
    PQclear(prepared);
    // Set only after the server accepted the statement: a name in the map stands for one that
    // exists in the session.
    it->name = name;
  }
  return PQexecPrepared(pg, it->name.constData(), count, values, nullptr, nullptr, 0);
}

// Only queues the name, because it may be called after a failure inside a transaction, where the
// server refuses further commands until the rollback. The next read of the text counts as a first
// one.
void Connection::forgetPostgresStatement(const QByteArray& numbered) {
  DirectStatements& d = *direct_;
  auto it = d.postgres.find(numbered);
  if (it == d.postgres.end()) return;
  if (!it->name.isEmpty()) d.unusedNames << it->name;
  d.postgres.erase(it);
}

void Connection::readPostgres(const ParsedSql& parsed, const QVariantList& values, RowReader& reader) {
  PGconn* pg = driverHandle<PGconn*>(db_, "PGconn*");
  if (!pg) throw DatabaseError(QStringLiteral("PostgreSQL bağlantısı açık değil: %1").arg(cs_.describe()));
  // A query of Qt's driver that was left streaming is cut off, as the
  // driver itself would do before its next statement.
  if (PQtransactionStatus(pg) == PQTRANS_ACTIVE)
    while (PGresult* r = PQgetResult(pg)) PQclear(r);
  const QString& positionalSql = parsed.sql;

  // Values go as text with their types left to the statement, as literals
  // written in their place would be.
  std::vector<QByteArray> texts(size_t(values.size()));
  // A null pointer is how libpq is given an SQL NULL, so a null value just leaves its place as it
  // is. texts has its full size from the start and does not grow, which keeps the pointers into it
  // valid.
  std::vector<const char*> pointers(size_t(values.size()), nullptr);
  for (int i = 0; i < values.size(); ++i) {
    const QVariant v = toDb(values.at(i));
    if (v.isNull()) continue;
    QByteArray& t = texts[size_t(i)];
    switch (v.userType()) {
      case QMetaType::Bool: t = v.toBool() ? "true" : "false"; break;
      // Written with the fewest digits that read back as the same number, so 0.1 goes as "0.1".
      // NaN and the infinities are spelled as PostgreSQL reads them.
      case QMetaType::Double:
      case QMetaType::Float: {
        const double x = v.toDouble();
        t = std::isnan(x)   ? QByteArray("NaN")
            : std::isinf(x) ? QByteArray(x < 0 ? "-Infinity" : "Infinity")
                            : QString::number(x, 'g', QLocale::FloatingPointShortest).toLatin1();
        break;
      }
      case QMetaType::QByteArray: t = "\\x" + v.toByteArray().toHex(); break;
      default: t = v.toString().toUtf8(); break;
    }
    // Taken only after t has its final text, since assigning to t can change its buffer.
    pointers[size_t(i)] = t.constData();
  }
  PGresult* res = postgresResult(pg, parsed.numbered, int(values.size()), pointers.data());
  // A prepared statement whose table changed its columns meanwhile (on
  // another workstation) is prepared again: outside a transaction at once,
  // else at its next read (the failure has ended the transaction).
  const auto resultChanged = [](PGresult* r) {
    // PostgreSQL answers with this state when a prepared statement's result type has changed.
    // Other unsupported features share it; outside a transaction they cost one more try, whose
    // failure is then reported.
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state && qstrcmp(state, "0A000") == 0;
  };
  if (resultChanged(res)) {
    forgetPostgresStatement(parsed.numbered);
    // Inside a transaction the failure has made it unusable, so trying again would only fail too;
    // the first error is reported instead. The second try goes unprepared, as the entry has just
    // been removed.
    if (PQtransactionStatus(pg) == PQTRANS_IDLE) {
      PQclear(res);
      res = postgresResult(pg, parsed.numbered, int(values.size()), pointers.data());
    }
  }
  // Clears the result on every way out, also when fail or the reader throws. It is made only after
  // the retry, so it holds the result that is finally used.
  struct Clear {
    PGresult* r;
    ~Clear() { PQclear(r); }
  } clear{res};
  // No result at all counts as a fatal error, and its message then comes from the connection. A
  // command that returns no rows is accepted and gives no columns.
  const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    const QString text = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(pg)).trimmed();
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    fail(QStringLiteral("Veritabanı komutu çalıştırılamadı"), text, QString::fromLatin1(state ? state : ""),
         positionalSql);
  }

  const int n = PQnfields(res);
  QVector<ResultColumn> columns(n);
  std::vector<Oid> types(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ResultColumn& c = columns[i];
    types[size_t(i)] = PQftype(res, i);
    c.name = QString::fromUtf8(PQfname(res, i));
    c.type = pgFieldType(types[size_t(i)]);
    // For these two types the modifier is the length plus 4: varchar(40) reports 44, so the width
    // is 40. Without a limit it is -1 and no width is set.
    const int mod = PQfmod(res, i);
    if ((types[size_t(i)] == kVarchar || types[size_t(i)] == kBpchar) && mod > 4) c.width = mod - 4;
  }
  reader.columns(columns);
  const int rows = PQntuples(res);
  for (int r = 0; r < rows; ++r) {
    reader.row();
    for (int i = 0; i < n; ++i) {
      // Must come before the value is read: libpq returns an empty text for a NULL, which would
      // look like an empty string.
      if (PQgetisnull(res, r, i)) {
        reader.null(i);
        continue;
      }
      const char* s = PQgetvalue(res, r, i);
      const int len = PQgetlength(res, r, i);
      switch (types[size_t(i)]) {
        case kBool: reader.value(i, QVariant(s[0] == 't')); break;
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: reader.integer(i, parseInteger(s, len)); break;
        case kFloat4:
        case kFloat8:
        case kNumeric: reader.real(i, parseDouble(s, len)); break;
        case kTimestampTz: {
          QDate day;
          QTime t;
          const int at = readStoredDateTime(s, len, day, t);
          // Also where "infinity" and "-infinity" end up: they are no calendar date, so the reader
          // gets a null.
          if (at == 0) {
            reader.null(i);
            break;
          }
          // "+03", "+05:30" or "-08" after the time.
          int offset = 0, hh = 0, mm = 0;
          // at is where the time ended. In "2024-05-06 07:08:09.5+03" it is 21 and the text is 24
          // long, so both digits are there; the offset is 3 * 3600 = 10800 seconds.
          if (at + 2 < len && (s[at] == '+' || s[at] == '-') && twoDigits(s + at + 1, hh)) {
            if (at + 5 < len && s[at + 3] == ':') twoDigits(s + at + 4, mm);
            // The sign covers the minutes too: "-03:30" gives -(10800 + 1800) = -12600.
            offset = (hh * 3600 + mm * 60) * (s[at] == '-' ? -1 : 1);
          }
          reader.value(i, QDateTime(day, t, Qt::OffsetFromUTC, offset).toLocalTime());
          break;
        }
        case kTime: {
          // Eight characters are "HH:mm:ss"; a fraction is cut off, so "07:08:09.5" becomes
          // 07:08:09.
          const QTime t = QTime::fromString(QString::fromLatin1(s, qMin(len, 8)), QStringLiteral("HH:mm:ss"));
          // A time alone is carried on the day 1899-12-30, the same day RowWriter::value writes
          // times with.
          reader.value(i, QDateTime(QDate(1899, 12, 30), t));
          break;
        }
        case kBytea: {
          const QByteArray b = decodeBytea(s, len);
          // b lives only until the end of this block, so the reader must copy the bytes it keeps.
          reader.bytes(i, b.constData(), b.size());
          break;
        }
        // Plain text, and also dates and timestamps without a zone: the reader makes the date-time
        // from the text itself.
        default: reader.text(i, s, len); break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Writing (RowWriter)

namespace {

// A date-time as the engine keeps a bound one: SQLite's text without the
// fraction (as Connection::toDb makes it), PostgreSQL's with milliseconds.
void appendWriterDateTime(QByteArray& out, const QDateTime& dt, bool withMs) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The fixed layout below has room for exactly four digits of the year; other years are left to
  // Qt.
  if (d.year() < 1 || d.year() > 9999) {
    out += dt.toString(withMs ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
               .toLatin1();
    return;
  }
  char buf[24];
  // Fills the digits from the right, with leading zeros: put(5, 7, 2) writes '7' at 6 and '0' at
  // 5.
  const auto put = [&buf](int at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) buf[at + i] = char('0' + value % 10);
  };
  put(0, d.year(), 4);
  buf[4] = '-';
  put(5, d.month(), 2);
  buf[7] = '-';
  put(8, d.day(), 2);
  buf[10] = ' ';
  put(11, t.hour(), 2);
  buf[13] = ':';
  put(14, t.minute(), 2);
  buf[16] = ':';
  put(17, t.second(), 2);
  // "yyyy-MM-dd HH:mm:ss" is 19 characters; the point and three digits make 23, within the buffer
  // of 24.
  int n = 19;
  if (withMs) {
    buf[19] = '.';
    put(20, t.msec(), 3);
    n = 23;
  }
  out.append(buf, n);
}

// A number in its shortest exact form.
void appendWriterNumber(QByteArray& out, double value) {
  // The shortest form of a double takes at most 24 characters. to_chars writes no terminating
  // zero, so the length comes from its end pointer.
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out.append(buf, int(end - buf));
}

// A number in plain decimals, the fewest digits that read back as it: the
// text PostgreSQL makes of the literal Qt's driver sends for a bound double
// (a numeric constant), which is what a text or numeric column keeps.
// Zero is 0, also a negative one, as the literal is.
void appendWriterDecimal(QByteArray& out, double value) {
  if (value == 0) {
    out += '0';
    return;
  }
  char buf[400];  // the longest fixed form of a double (a subnormal) is under 330
  // Without an exponent: 1e21 is written as 1 followed by 21 zeros.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc()) {
    appendWriterNumber(out, value);
    return;
  }
  out.append(buf, int(r.ptr - buf));
}

}  // namespace

RowWriter::RowWriter(Connection& connection, const QString& table, const QStringList& columns, bool shared)
    : c_(connection), table_(table), columns_(columns), width_(int(columns.size())), shared_(shared) {
  // The connection must be open before its engine's handle is asked for below. The writer keeps a
  // reference to it, so the connection must outlive the writer.
  c_.ensureOpen();
  c_.writeHeld(table_);
  c_.forgetOperationReads(table_);
  sqlite_ = c_.engine() == Engine::SQLite;
  if (sqlite_) {
    db_ = driverHandle<sqlite3*>(c_.database(), "sqlite3*");
    if (!db_) throw DatabaseError(QStringLiteral("SQLite bağlantısı açık değil: %1").arg(table_));
    // Rows per INSERT, so that rows times columns stays within SQLite's usual limit of 32766
    // parameters. 10 columns allow 3200 rows, cut to 100; 500 columns give 64. The inner max
    // avoids dividing by zero, the outer one keeps at least one row.
    batchRows_ = std::max(1, std::min(100, 32000 / std::max(1, width_)));
    // One cell for each parameter of a full batch, row after row: column c of held row r is at r *
    // width_ + c.
    values_.resize(batchRows_ * width_);
  } else {
    // The size at which endRow sends the text, plus 64 KiB for the row that passes it, so that the
    // buffer seldom has to grow.
    copy_.reserve(shared_ ? (4 << 20) + (64 << 10) : (256 << 10) + (64 << 10));
  }
}

// A writer left without finish() gives up its open COPY, and rows still held are not written. The
// catch is needed because endPostgres throws when the connection is gone, and an exception leaving
// a destructor ends the program.
RowWriter::~RowWriter() {
  if (full_) sqlite3_finalize(full_);
  try {
    endPostgres(false);
  } catch (...) {
  }
}

// Reads the connection's latest error, so no other call that could replace it may come between the
// failure and this. At most 200 bytes of the statement are shown, as one for a full batch can be
// very long.
void RowWriter::failSqlite(const QByteArray& sql) const {
  throw DatabaseError(QStringLiteral("Veritabanı komutu çalıştırılamadı: %1\n%2")
                          .arg(QString::fromUtf8(sqlite3_errmsg(db_)), QString::fromUtf8(sql.left(200))));
}

// The writing methods check for this before they store a value: one too many would land in the
// next row's first cell, or add a field to the COPY line.
void RowWriter::tooMany() const {
  throw DatabaseError(
      QStringLiteral("%1 tablosuna yazılan satıra %2 sütundan fazla değer verildi.").arg(table_).arg(width_));
}

void RowWriter::null() {
  if (column_ >= width_) tooMany();
  if (sqlite_) {
    values_[held_ * width_ + column_].kind = Held::Null;
  } else {
    if (column_ > 0) copy_ += '\t';
    // COPY's mark for NULL. A text that really reads \N cannot be mistaken for it, because text()
    // doubles its backslash.
    copy_ += "\\N";
  }
  ++column_;
}

void RowWriter::integer(qint64 value) {
  if (column_ >= width_) tooMany();
  if (sqlite_) {
    Held& h = values_[held_ * width_ + column_];
    h.kind = Held::Integer;
    h.i = value;
  } else {
    if (column_ > 0) copy_ += '\t';
    // The longest 64-bit number, -9223372036854775808, has 20 characters.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    copy_.append(buf, int(end - buf));
  }
  ++column_;
}

void RowWriter::real(double value) {
  if (column_ >= width_) tooMany();
  if (sqlite_) {
    Held& h = values_[held_ * width_ + column_];
    h.kind = Held::Real;
    h.d = value;
  } else {
    if (column_ > 0) copy_ += '\t';
    appendWriterNumber(copy_, value);
  }
  ++column_;
}

// A null string becomes NULL while an empty one stays an empty text. null() does its own check and
// moves to the next column, hence the return.
void RowWriter::text(const QString& value) {
  if (value.isNull()) return null();
  if (column_ >= width_) tooMany();
  if (sqlite_) {
    Held& h = values_[held_ * width_ + column_];
    h.kind = Held::Text;
    h.text = value.toUtf8();
  } else {
    if (column_ > 0) copy_ += '\t';
    const QByteArray utf8 = value.toUtf8();
    // COPY's text form: the separators and the escape character escaped.
    const auto plain = [](char ch) { return ch != '\\' && ch != '\t' && ch != '\n' && ch != '\r'; };
    if (std::all_of(utf8.cbegin(), utf8.cend(), plain)) {
      copy_ += utf8;
      ++column_;
      return;
    }
    // Going byte by byte is right for UTF-8: the bytes of a character beyond ASCII are 0x80 or
    // higher and never equal one of these four.
    for (const char ch : utf8) {
      switch (ch) {
        case '\\': copy_ += "\\\\"; break;
        case '\t': copy_ += "\\t"; break;
        case '\n': copy_ += "\\n"; break;
        case '\r': copy_ += "\\r"; break;
        default: copy_ += ch; break;
      }
    }
  }
  ++column_;
}

void RowWriter::dateTime(const QDateTime& value) { putDateTime(value, !sqlite_); }

void RowWriter::putDateTime(const QDateTime& value, bool withMs) {
  if (!value.isValid()) return null();
  if (column_ >= width_) tooMany();
  if (sqlite_) {
    Held& h = values_[held_ * width_ + column_];
    h.kind = Held::Text;
    // The cell may still hold the text of an earlier batch, and the next call appends.
    h.text.resize(0);
    appendWriterDateTime(h.text, value, withMs);
  } else {
    if (column_ > 0) copy_ += '\t';
    appendWriterDateTime(copy_, value, withMs);
  }
  ++column_;
}

void RowWriter::bytes(const QByteArray& value) {
  if (value.isNull()) return null();
  if (column_ >= width_) tooMany();
  if (sqlite_) {
    Held& h = values_[held_ * width_ + column_];
    h.kind = Held::Blob;
    // Blobs share the text member; only kind decides how flushSqlite binds it.
    h.text = value;
  } else {
    if (column_ > 0) copy_ += '\t';
    // bytea's hex form, its backslash escaped for COPY.
    copy_ += "\\\\x";
    // The bytes 0x41 0x42 stand in the COPY line as \\x4142, which COPY reads as \x4142. An empty
    // array gives \\x alone, an empty value and not NULL.
    copy_ += value.toHex();
  }
  ++column_;
}

void RowWriter::value(const QVariant& value) {
  // Connection::toDb turns every bool into 1 or 0 for SQLite, a null one too.
  if (sqlite_ && value.userType() == QMetaType::Bool) return integer(value.toBool() ? 1 : 0);
  // Comes after the bool case above, which for SQLite must catch a null bool first; for PostgreSQL
  // a null bool becomes NULL here.
  if (value.isNull()) return null();
  switch (value.userType()) {
    case QMetaType::Bool:
      // Reached for PostgreSQL only, as SQLite's bools have already returned, so it writes
      // straight to the COPY text.
      if (column_ >= width_) tooMany();
      if (column_ > 0) copy_ += '\t';
      copy_ += value.toBool() ? "true" : "false";
      ++column_;
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    // Integer types not named here take the default branch as text, so an unsigned 64-bit value
    // above the signed range keeps its digits.
    case QMetaType::LongLong: return integer(value.toLongLong());
    case QMetaType::Double:
      // PostgreSQL gets plain decimals here, unlike real(), whose shortest form may have an
      // exponent.
      if (sqlite_) return real(value.toDouble());
      if (column_ >= width_) tooMany();
      if (column_ > 0) copy_ += '\t';
      appendWriterDecimal(copy_, value.toDouble());
      ++column_;
      return;
    case QMetaType::QString: return text(*static_cast<const QString*>(value.constData()));
    // Without milliseconds for both engines, unlike a direct call of dateTime(), which keeps them
    // for PostgreSQL.
    case QMetaType::QDateTime: return putDateTime(value.toDateTime(), false);
    // A date is written as its midnight, a time as that time on 1899-12-30.
    case QMetaType::QDate: return putDateTime(QDateTime(value.toDate(), QTime(0, 0)), false);
    case QMetaType::QTime: return putDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), false);
    case QMetaType::QByteArray: return bytes(*static_cast<const QByteArray*>(value.constData()));
    default: return text(value.toString());
  }
}

// A row must have a value for each column, nulls included: a short one would leave an earlier
// batch's values in its cells, or a COPY line with too few fields.
void RowWriter::endRow() {
  if (column_ != width_)
    throw DatabaseError(QStringLiteral("%1 tablosuna yazılan satırın %2 sütunundan %3 tanesine değer verildi.")
                            .arg(table_)
                            .arg(width_)
                            .arg(column_));
  column_ = 0;
  ++held_;
  if (sqlite_) {
    if (held_ == batchRows_) {
      // Prepared when the first batch fills up and then reused; a writer with fewer rows never
      // needs it.
      if (!full_) full_ = prepareSqlite(batchRows_);
      flushSqlite();
    }
  } else {
    copy_ += '\n';
    // Measured in bytes and not rows, after the line is complete, so a flush always sends whole
    // rows.
    if (copy_.size() >= (shared_ ? (4 << 20) : (256 << 10))) flushPostgres();
  }
}

// Must be called for the last rows to be written and for PostgreSQL to confirm the COPY. A row
// that was begun but not ended is refused before anything more is sent.
int RowWriter::finish() {
  if (column_ != 0) throw DatabaseError(QStringLiteral("%1 tablosuna yazılan son satır eksik kaldı.").arg(table_));
  if (held_ > 0) {
    if (sqlite_) {
      // The rows that do not fill a batch: 250 rows in batches of 100 leave 50 here, which need a
      // statement of exactly that many.
      sqlite3_stmt* rest = prepareSqlite(held_);
      // flushSqlite runs whatever is in full_, so the short statement takes that place and rest
      // now holds the batch statement. Put finalizes the short one and puts the other back, also
      // when the flush throws.
      std::swap(rest, full_);
      struct Put {
        sqlite3_stmt*& full;
        sqlite3_stmt* kept;
        ~Put() {
          sqlite3_finalize(full);
          full = kept;
        }
      } put{full_, rest};
      flushSqlite();
    } else {
      flushPostgres();
    }
  }
  // The server may report a refused row only now. With shared_ each flush has already ended its
  // COPY, and this does nothing.
  if (!sqlite_) endPostgres(true);
  return written_;
}

// The caller owns the statement. Table and column names go in as given. Two columns and three rows
// make "(?,?),(?,?),(?,?)", so the parameters run in the same order as values_.
sqlite3_stmt* RowWriter::prepareSqlite(int rows) {
  QByteArray sql = "INSERT INTO " + table_.toUtf8() + " (" + columns_.join(QLatin1Char(',')).toUtf8() + ") VALUES ";
  QByteArray one = "(";
  for (int c = 0; c < width_; ++c) one += c == 0 ? "?" : ",?";
  one += ')';
  for (int r = 0; r < rows; ++r) {
    if (r > 0) sql += ',';
    sql += one;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.constData(), sql.size(), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    failSqlite(sql);
  }
  return stmt;
}

// Binds the held rows to the full statement (prepared for exactly as many)
// and runs it.
void RowWriter::flushSqlite() {
  sqlite3_stmt* stmt = full_;
  // Equals the statement's number of parameters. Each is bound anew on every run, so none keeps a
  // value from the batch before.
  const int n = held_ * width_;
  for (int i = 0; i < n; ++i) {
    const Held& h = values_[i];
    int rc = SQLITE_OK;
    switch (h.kind) {
      case Held::Null: rc = sqlite3_bind_null(stmt, i + 1); break;
      case Held::Integer: rc = sqlite3_bind_int64(stmt, i + 1, h.i); break;
      case Held::Real: rc = sqlite3_bind_double(stmt, i + 1, h.d); break;
      // SQLITE_STATIC spares a copy: the bytes stay in values_, which does not change until the
      // step below is done.
      case Held::Text: rc = sqlite3_bind_text(stmt, i + 1, h.text.constData(), h.text.size(), SQLITE_STATIC); break;
      case Held::Blob: rc = sqlite3_bind_blob(stmt, i + 1, h.text.constData(), h.text.size(), SQLITE_STATIC); break;
    }
    if (rc != SQLITE_OK) failSqlite(sqlite3_sql(stmt));
  }
  const int timeout = c_.commandTimeout();
  // An absolute time in milliseconds: a timeout of 30 seconds gives now + 30000. 0 stands for no
  // limit.
  c_.deadlineMs_ = timeout > 0 ? QDateTime::currentMSecsSinceEpoch() + qint64(timeout) * 1000 : 0;
  const int rc = sqlite3_step(stmt);
  // Comes before the check so that the statement is released on failure too; the reset leaves the
  // step's error in place for failSqlite.
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) failSqlite(sqlite3_sql(stmt));
  // Rows count only once the INSERT has succeeded. Setting held_ to 0 frees the cells for the next
  // batch.
  written_ += held_;
  held_ = 0;
}

// Asked for at each use instead of kept, so a connection closed meanwhile is noticed and not used
// through an old pointer.
PGconn* RowWriter::postgres() const {
  PGconn* pg = driverHandle<PGconn*>(c_.database(), "PGconn*");
  if (!pg) throw DatabaseError(QStringLiteral("PostgreSQL bağlantısı açık değil: %1").arg(table_));
  return pg;
}

QByteArray RowWriter::copySql() const {
  return "COPY " + table_.toUtf8() + " (" + columns_.join(QLatin1Char(',')).toUtf8() + ") FROM STDIN";
}

// Sends the rows held back, beginning the COPY when none is open.
void RowWriter::flushPostgres() {
  if (held_ == 0) return;
  PGconn* pg = postgres();
  // A COPY stays open from one flush to the next unless shared_ is set, and only its first flush
  // sends the command.
  if (!copying_) {
    if (c_.transactionAborted())
      throw DatabaseError(
          QStringLiteral("%1 tablosu yazılamadı: işlemin önceki bir komutu başarısız oldu.").arg(table_));
    // A query of Qt's driver that was left streaming is cut off, as the
    // driver itself would do before its next statement.
    if (PQtransactionStatus(pg) == PQTRANS_ACTIVE)
      while (PGresult* r = PQgetResult(pg)) PQclear(r);
    PGresult* res = PQexec(pg, copySql().constData());
    if (!res || PQresultStatus(res) != PGRES_COPY_IN) {
      // Copied before PQclear, as the message belongs to the result.
      const QString error = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(pg)).trimmed();
      PQclear(res);
      while (PGresult* r = PQgetResult(pg)) PQclear(r);
      throw DatabaseError(
          QStringLiteral("Veritabanı komutu çalıştırılamadı: %1\n%2").arg(error, QString::fromUtf8(copySql())));
    }
    PQclear(res);
    copying_ = true;
  }
  // Success means the data was taken for sending, not that the server accepted the rows; a bad
  // value shows up when the COPY ends.
  if (PQputCopyData(pg, copy_.constData(), copy_.size()) != 1) {
    // Saved first, because the calls in endPostgres can replace the connection's message.
    const QString error = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
    endPostgres(false);
    throw DatabaseError(
        QStringLiteral("Veritabanı komutu çalıştırılamadı: %1\n%2").arg(error, QString::fromUtf8(copySql())));
  }
  written_ += held_;
  held_ = 0;
  copy_.resize(0);
  // While a COPY is open the connection can run no other statement. Ending it after each flush
  // leaves the connection free between flushes, and each next flush begins a new COPY.
  if (shared_) endPostgres(true);
}

// Ends the open COPY: kept (the server's refusal of a row is thrown then),
// or given up, with nothing thrown, when the writer is left half way.
void RowWriter::endPostgres(bool keep) {
  if (!copying_) return;
  // Cleared before anything can throw, so that the destructor does not try to end the same COPY
  // again.
  copying_ = false;
  PGconn* pg = postgres();
  QString error;
  // A null message completes the COPY; a text makes the server fail it and discard its rows, which
  // also fails a transaction it runs in.
  if (PQputCopyEnd(pg, keep ? nullptr : "yazma yarıda kaldı") != 1)
    error = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
  // Results must be read until null before the connection takes another command. The first error
  // is kept, as later ones tend to follow from it.
  while (PGresult* r = PQgetResult(pg)) {
    if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
      error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
  }
  if (keep && !error.isEmpty())
    throw DatabaseError(
        QStringLiteral("Veritabanı komutu çalıştırılamadı: %1\n%2").arg(error, QString::fromUtf8(copySql())));
}

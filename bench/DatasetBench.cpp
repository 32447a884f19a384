// Dataset against the engine's own C interface and against plain Qt SQL, in
// the same run, on SQLite and PostgreSQL.
//
//   read: 100,000 rows of an eight-column table read through a Dataset (open,
//         first..eof, every field through its typed getter) against a loop
//         over the engine's C interface (sqlite3: step, then each column;
//         libpq: one PQexec, then each value) that makes every value a C++
//         value (std::string, integers, doubles, the date's fields), and
//         against a forward-only QSqlQuery whose values are converted to the
//         same Qt types as the Dataset's.
//   post: 10,000 rows appended and posted through a Dataset inside one
//         Transaction against one prepared INSERT bound and executed per row
//         inside one transaction. The table is emptied outside the timing.
//
// After the benchmark table one line per pair gives the Dataset's real time
// over its baseline's (the C loop for reading, plain Qt SQL for posting),
// with the most the Dataset may cost. Two more runs
// show where the time goes: the read with every field looked up once before
// the loop, and the plain INSERT that also returns the row (RETURNING *) as
// the Dataset's own statement does.
//
// SQLite runs on a temporary file in WAL mode. PostgreSQL runs when
// BALMO_BENCH_PG_URL holds a connection string (scripts/bench starts a
// throwaway cluster and sets it); the tables go into a schema of their own,
// dropped at the end. BALMO_BENCH_READ_ROWS and BALMO_BENCH_POST_ROWS change
// the row counts (smaller counts for profiling).
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QSqlDriver>
#include <charconv>
#include <cstring>

#include "BenchMain.h"
#include "BenchReport.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

constexpr double kReadTarget = 3.0;
constexpr double kPostTarget = 2.0;

int envCount(const char* name, int fallback) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(name, &ok);
  return ok && n > 0 ? n : fallback;
}

const int kReadRows = envCount("BALMO_BENCH_READ_ROWS", 100000);
const int kPostRows = envCount("BALMO_BENCH_POST_ROWS", 10000);

const QString kReadSql = QStringLiteral("SELECT Kayit_No, Kod, Adi, Grup, Birim, Fiyat, Miktar, Tarih FROM Bench_Oku");
const QString kPlainInsert = QStringLiteral(
    "INSERT INTO Bench_Yaz (Kod, Adi, Grup, Birim, Fiyat, Miktar, Tarih) VALUES (?, ?, ?, ?, ?, ?, ?)");

// Date-times as the system stores them in text form.
QString storedDateTime(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// One row of the benchmark tables, made up before any timing.
struct Row {
  QString kod, adi, grup, birim;
  double fiyat = 0;
  int miktar = 0;
  QDateTime tarih;
};

std::vector<Row> makeRows(int count) {
  static const QString groups[] = {QStringLiteral("Gıda"), QStringLiteral("Kırtasiye"),
                                   QStringLiteral("İnşaat Malzemesi"), QStringLiteral("Şarküteri"),
                                   QStringLiteral("Ütü ve Çamaşır")};
  static const QString units[] = {QStringLiteral("ADET"), QStringLiteral("KG"), QStringLiteral("LT"),
                                  QStringLiteral("KOLİ")};
  const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
  std::vector<Row> rows;
  rows.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    Row r;
    r.kod = QStringLiteral("STK-%1").arg(i, 6, 10, QLatin1Char('0'));
    r.adi = QStringLiteral("Ürün çeşidi %1 ığüşöç İĞÜŞÖÇ").arg(i);
    if (i % 50 != 7) r.grup = groups[i % 5];  // every fiftieth row has no group
    r.birim = units[i % 4];
    r.fiyat = 1.25 + (i % 997) * 0.37;
    r.miktar = i % 1000;
    r.tarih = start.addSecs(qint64(i) * 61);
    rows.push_back(std::move(r));
  }
  return rows;
}

// What a read loop saw; every path of a pair must describe it alike.
struct ReadSum {
  qint64 rows = 0, keys = 0, quantities = 0, textLength = 0, dates = 0, seconds = 0;
  double prices = 0;

  void add(qint64 key, const QString& kod, const QString& adi, const QString& grup, const QString& birim,
           double fiyat, qint64 miktar, const QDateTime& tarih) {
    ++rows;
    keys += key;
    textLength += kod.size() + adi.size() + grup.size() + birim.size();
    prices += fiyat;
    quantities += miktar;
    if (tarih.isValid()) {
      ++dates;
      seconds += tarih.time().msecsSinceStartOfDay() / 1000;
    }
  }
  // The same from the C loops: texts as UTF-8, the date as its fields.
  void addRaw(qint64 key, const std::string& kod, const std::string& adi, const std::string& grup,
              const std::string& birim, double fiyat, qint64 miktar, bool hasDate, int secondOfDay) {
    ++rows;
    keys += key;
    textLength += utf16Length(kod) + utf16Length(adi) + utf16Length(grup) + utf16Length(birim);
    prices += fiyat;
    quantities += miktar;
    if (hasDate) {
      ++dates;
      seconds += secondOfDay;
    }
  }
  static qint64 utf16Length(const std::string& s) {
    qint64 n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
    return n;
  }
  std::string describe() const {
    return QStringLiteral("rows %1, keys %2, text %3, prices %4, quantities %5, dates %6, seconds %7")
        .arg(rows).arg(keys).arg(textLength).arg(prices, 0, 'f', 2).arg(quantities).arg(dates).arg(seconds)
        .toStdString();
  }
};

// One engine under test: its connection and the tables it reads and writes.
struct Target {
  QString name;  // "SQLite", "PostgreSQL"
  std::unique_ptr<Connection> conn;
  QString dropSchemaFrom;  // PostgreSQL: the server to drop the schema on at the end
  QString schema;
};

std::vector<std::unique_ptr<Target>> engines;
std::vector<Row> postRows;
std::map<std::string, std::string> checks;  // "read SQLite Dataset" -> what it saw

void createTables(Connection& c) {
  const Dialect& d = c.dialect();
  for (const char* table : {"Bench_Oku", "Bench_Yaz"}) {
    c.exec(QStringLiteral("CREATE TABLE %1 (%2, Kod %3 NOT NULL, Adi %4, Grup %5, Birim %6, Fiyat %7, "
                          "Miktar %8, Tarih %9)")
               .arg(QLatin1String(table), d.identityColumn(QStringLiteral("Kayit_No")),
                    d.columnType(FieldType::String, 20), d.columnType(FieldType::String, 60),
                    d.columnType(FieldType::String, 30), d.columnType(FieldType::String, 10),
                    d.columnType(FieldType::Float), d.columnType(FieldType::Integer),
                    d.columnType(FieldType::DateTime)));
  }
  Transaction t(c);
  const QString insert = QStringLiteral(
      "INSERT INTO Bench_Oku (Kod, Adi, Grup, Birim, Fiyat, Miktar, Tarih) "
      "VALUES (:Kod, :Adi, :Grup, :Birim, :Fiyat, :Miktar, :Tarih)");
  for (const Row& r : makeRows(kReadRows)) {
    c.exec(insert, {{QStringLiteral("Kod"), r.kod},
                    {QStringLiteral("Adi"), r.adi},
                    {QStringLiteral("Grup"), r.grup.isNull() ? QVariant(QVariant::String) : QVariant(r.grup)},
                    {QStringLiteral("Birim"), r.birim},
                    {QStringLiteral("Fiyat"), r.fiyat},
                    {QStringLiteral("Miktar"), r.miktar},
                    {QStringLiteral("Tarih"), r.tarih}});
  }
  t.commit();
  if (c.engine() == Engine::PostgreSQL) c.exec(QStringLiteral("ANALYZE Bench_Oku"));
}

[[noreturn]] void sqlFailure(const QSqlQuery& q, const char* what) {
  throw DatabaseError(QStringLiteral("%1: %2").arg(QLatin1String(what), q.lastError().text()));
}

// ---------------------------------------------------------------------------
// Read

ReadSum plainRead(Connection& c) {
  ReadSum sum;
  QSqlQuery q(c.database());
  q.setForwardOnly(true);
  if (!q.exec(kReadSql)) sqlFailure(q, "plain read");
  while (q.next()) {
    sum.add(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toDouble(), q.value(6).toLongLong(), q.value(7).toDateTime());
  }
  return sum;
}

// A date-time text "yyyy-MM-dd HH:mm:ss" as its fields.
struct CivilTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool valid = false;
};

CivilTime civilTime(const char* s, size_t n) {
  CivilTime t;
  if (n < 19) return t;
  auto num = [s](int at, int len) {
    int v = 0;
    std::from_chars(s + at, s + at + len, v);
    return v;
  };
  t.year = num(0, 4);
  t.month = num(5, 2);
  t.day = num(8, 2);
  t.hour = num(11, 2);
  t.minute = num(14, 2);
  t.second = num(17, 2);
  t.valid = true;
  return t;
}

template <typename Number>
Number number(const char* s, size_t n) {
  Number v{};
  std::from_chars(s, s + n, v);
  return v;
}

// The engine's own C interface on the connection's handle: each column of
// each row made a C++ value.
ReadSum rawRead(Connection& c) {
  ReadSum sum;
  const QVariant handle = c.database().driver()->handle();
  const QByteArray sql = kReadSql.toUtf8();
  if (c.engine() == Engine::SQLite) {
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK)
      throw DatabaseError(QStringLiteral("raw read: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    auto text = [stmt](int i) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return p ? std::string(p, size_t(sqlite3_column_bytes(stmt, i))) : std::string();
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 7));
      const CivilTime t = date ? civilTime(date, size_t(sqlite3_column_bytes(stmt, 7))) : CivilTime();
      sum.addRaw(sqlite3_column_int64(stmt, 0), text(1), text(2), text(3), text(4), sqlite3_column_double(stmt, 5),
                 sqlite3_column_int64(stmt, 6), t.valid, t.hour * 3600 + t.minute * 60 + t.second);
    }
    sqlite3_finalize(stmt);
    return sum;
  }
  PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
  PGresult* res = PQexec(pg, sql.constData());
  if (PQresultStatus(res) != PGRES_TUPLES_OK) {
    const QString message = QString::fromUtf8(PQresultErrorMessage(res));
    PQclear(res);
    throw DatabaseError(QStringLiteral("raw read: ") + message);
  }
  const int rows = PQntuples(res);
  for (int r = 0; r < rows; ++r) {
    auto text = [res, r](int i) { return std::string(PQgetvalue(res, r, i), size_t(PQgetlength(res, r, i))); };
    auto value = [res, r](int i) { return PQgetvalue(res, r, i); };
    auto length = [res, r](int i) { return size_t(PQgetlength(res, r, i)); };
    const CivilTime t = PQgetisnull(res, r, 7) ? CivilTime() : civilTime(value(7), length(7));
    sum.addRaw(number<qint64>(value(0), length(0)), text(1), text(2), text(3), text(4),
               number<double>(value(5), length(5)), number<qint64>(value(6), length(6)), t.valid,
               t.hour * 3600 + t.minute * 60 + t.second);
  }
  PQclear(res);
  return sum;
}

// The way the system's windows and routines read: each field by name on each row.
ReadSum datasetRead(Connection& c) {
  ReadSum sum;
  Dataset ds(&c, kReadSql);
  ds.open();
  for (ds.first(); !ds.eof(); ds.next()) {
    sum.add(ds.fieldByName(QStringLiteral("Kayit_No")).asInteger(),
            ds.fieldByName(QStringLiteral("Kod")).asString(), ds.fieldByName(QStringLiteral("Adi")).asString(),
            ds.fieldByName(QStringLiteral("Grup")).asString(), ds.fieldByName(QStringLiteral("Birim")).asString(),
            ds.fieldByName(QStringLiteral("Fiyat")).asFloat(), ds.fieldByName(QStringLiteral("Miktar")).asInteger(),
            ds.fieldByName(QStringLiteral("Tarih")).asDateTime());
  }
  return sum;
}

// The same with the fields looked up once, before the loop.
ReadSum datasetReadHeld(Connection& c) {
  ReadSum sum;
  Dataset ds(&c, kReadSql);
  ds.open();
  Field& no = ds.field(QStringLiteral("Kayit_No"));
  Field& kod = ds.field(QStringLiteral("Kod"));
  Field& adi = ds.field(QStringLiteral("Adi"));
  Field& grup = ds.field(QStringLiteral("Grup"));
  Field& birim = ds.field(QStringLiteral("Birim"));
  Field& fiyat = ds.field(QStringLiteral("Fiyat"));
  Field& miktar = ds.field(QStringLiteral("Miktar"));
  Field& tarih = ds.field(QStringLiteral("Tarih"));
  for (ds.first(); !ds.eof(); ds.next()) {
    sum.add(no.asInteger(), kod.asString(), adi.asString(), grup.asString(), birim.asString(), fiyat.asFloat(),
            miktar.asInteger(), tarih.asDateTime());
  }
  return sum;
}

void runRead(benchmark::State& state, Target* e, ReadSum (*read)(Connection&), const char* label) {
  ReadSum last;
  try {
    for (auto _ : state) {
      last = read(*e->conn);
      benchmark::DoNotOptimize(last);
    }
  } catch (const DatabaseError& err) {
    state.SkipWithError(err.what());
    return;
  }
  state.SetItemsProcessed(state.iterations() * last.rows);
  checks[std::string("read ") + e->name.toStdString() + " " + label] = last.describe();
}

// ---------------------------------------------------------------------------
// Post

void emptyPostTable(Connection& c) {
  c.exec(c.engine() == Engine::PostgreSQL ? QStringLiteral("TRUNCATE Bench_Yaz")
                                          : QStringLiteral("DELETE FROM Bench_Yaz"));
}

std::string postSummary(Connection& c) {
  QSqlQuery& q = c.run(QStringLiteral("SELECT count(*), sum(Miktar), sum(length(Kod)), sum(length(Adi)), "
                                      "count(Grup), min(Tarih), max(Tarih) FROM Bench_Yaz"),
                       {});
  QStringList parts;
  if (q.next())
    for (int i = 0; i < 7; ++i) parts << q.value(i).toString();
  c.release(q);
  return parts.join(QStringLiteral(", ")).toStdString();
}

void plainPost(Connection& c) {
  QSqlDatabase db = c.database();
  if (!db.transaction()) throw DatabaseError(QStringLiteral("plain post: BEGIN: ") + db.lastError().text());
  QSqlQuery q(db);
  if (!q.prepare(kPlainInsert)) sqlFailure(q, "plain post: prepare");
  for (const Row& r : postRows) {
    q.bindValue(0, r.kod);
    q.bindValue(1, r.adi);
    q.bindValue(2, r.grup.isNull() ? QVariant(QVariant::String) : QVariant(r.grup));
    q.bindValue(3, r.birim);
    q.bindValue(4, r.fiyat);
    q.bindValue(5, r.miktar);
    q.bindValue(6, storedDateTime(r.tarih));
    if (!q.exec()) {
      const QString text = q.lastError().text();
      db.rollback();
      throw DatabaseError(QStringLiteral("plain post: INSERT: ") + text);
    }
  }
  q.finish();
  if (!db.commit()) throw DatabaseError(QStringLiteral("plain post: COMMIT: ") + db.lastError().text());
}

// The plain statement that also hands the written row back, as the Dataset asks for it.
void plainPostReturning(Connection& c) {
  QSqlDatabase db = c.database();
  if (!db.transaction()) throw DatabaseError(QStringLiteral("plain post: BEGIN: ") + db.lastError().text());
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(kPlainInsert + QStringLiteral(" RETURNING *"))) sqlFailure(q, "plain post: prepare");
  for (const Row& r : postRows) {
    q.bindValue(0, r.kod);
    q.bindValue(1, r.adi);
    q.bindValue(2, r.grup.isNull() ? QVariant(QVariant::String) : QVariant(r.grup));
    q.bindValue(3, r.birim);
    q.bindValue(4, r.fiyat);
    q.bindValue(5, r.miktar);
    q.bindValue(6, storedDateTime(r.tarih));
    if (!q.exec() || !q.next()) {
      const QString text = q.lastError().text();
      db.rollback();
      throw DatabaseError(QStringLiteral("plain post: INSERT: ") + text);
    }
    for (int i = 0; i < 8; ++i) benchmark::DoNotOptimize(q.value(i));
  }
  q.finish();
  if (!db.commit()) throw DatabaseError(QStringLiteral("plain post: COMMIT: ") + db.lastError().text());
}

void datasetPost(Connection& c) {
  Transaction t(c);
  Dataset ds(&c, QStringLiteral("SELECT * FROM Bench_Yaz LIMIT 1"));
  ds.open();
  for (const Row& r : postRows) {
    ds.append();
    ds.fieldByName(QStringLiteral("Kod")).setValue(r.kod);
    ds.fieldByName(QStringLiteral("Adi")).setValue(r.adi);
    if (!r.grup.isNull()) ds.fieldByName(QStringLiteral("Grup")).setValue(r.grup);
    ds.fieldByName(QStringLiteral("Birim")).setValue(r.birim);
    ds.fieldByName(QStringLiteral("Fiyat")).setValue(r.fiyat);
    ds.fieldByName(QStringLiteral("Miktar")).setValue(r.miktar);
    ds.fieldByName(QStringLiteral("Tarih")).setValue(r.tarih);
    ds.post();
  }
  t.commit();
}

void runPost(benchmark::State& state, Target* e, void (*post)(Connection&), const char* label) {
  try {
    for (auto _ : state) {
      state.PauseTiming();
      emptyPostTable(*e->conn);
      state.ResumeTiming();
      post(*e->conn);
    }
  } catch (const DatabaseError& err) {
    state.SkipWithError(err.what());
    return;
  }
  state.SetItemsProcessed(state.iterations() * qint64(postRows.size()));
  checks[std::string("post ") + e->name.toStdString() + " " + label] = postSummary(*e->conn);
}

// ---------------------------------------------------------------------------
// Reporting

std::string benchName(const char* kind, const Target& e, const char* path) {
  return std::string(kind) + "/" + e.name.toStdString() + "/" + path;
}

// Each case runs three times two iterations, the repetitions of all cases
// shuffled (see main), so a burst of load elsewhere on the machine falls on
// one repetition rather than on one side of a pair; the median counts.
void registerBenchmarks(Target* e) {
  struct Case {
    const char* kind;
    const char* path;
    std::function<void(benchmark::State&)> run;
  };
  const std::vector<Case> cases = {
      {"read", "C", [e](benchmark::State& s) { runRead(s, e, &rawRead, "C"); }},
      {"read", "plain", [e](benchmark::State& s) { runRead(s, e, &plainRead, "plain"); }},
      {"read", "Dataset", [e](benchmark::State& s) { runRead(s, e, &datasetRead, "Dataset"); }},
      {"read", "Dataset_heldFields", [e](benchmark::State& s) { runRead(s, e, &datasetReadHeld, "Dataset_heldFields"); }},
      {"post", "plain", [e](benchmark::State& s) { runPost(s, e, &plainPost, "plain"); }},
      {"post", "plain_returning", [e](benchmark::State& s) { runPost(s, e, &plainPostReturning, "plain_returning"); }},
      {"post", "Dataset", [e](benchmark::State& s) { runPost(s, e, &datasetPost, "Dataset"); }},
  };
  for (const Case& c : cases) {
    medianOfThree(benchmark::RegisterBenchmark(benchName(c.kind, *e, c.path).c_str(), c.run)->Iterations(2));
  }
}

// "ratio read SQLite: 1.23x (target 1.5x)": the real time of path over base.
// Without a target the line only explains where the time goes.
void printRatio(const MedianReporter& rep, const char* kind, const Target& e, const char* path, const char* base,
                double target, const char* note = "") {
  const auto mine = rep.seconds(benchName(kind, e, path));
  const auto plain = rep.seconds(benchName(kind, e, base));
  if (!mine && !plain) return;  // filtered out
  if (!mine || !plain || *plain <= 0) {
    std::printf("ratio %s %s%s: n/a (a run failed or was filtered out)\n", kind, qPrintable(e.name), note);
    rep.markFailed();
    return;
  }
  const double ratio = *mine / *plain;
  if (target <= 0) {
    std::printf("ratio %s %s%s: %.2fx\n", kind, qPrintable(e.name), note, ratio);
    return;
  }
  std::printf("ratio %s %s%s: %.2fx (target %gx)%s\n", kind, qPrintable(e.name), note, ratio, target,
              ratio > target ? "  ABOVE TARGET" : "");
  if (ratio > target) rep.markFailed();
}

// Both paths of a pair must have read or written the same rows.
bool compareChecks() {
  bool ok = true;
  for (const auto& [key, seen] : checks) {
    if (key.size() < 6 || key.compare(key.size() - 6, 6, " plain") != 0) continue;
    const std::string stem = key.substr(0, key.size() - 6);
    for (const auto& [other, seenOther] : checks) {
      if (other == key || other.rfind(stem + " ", 0) != 0) continue;
      if (seenOther != seen) {
        std::printf("MISMATCH %s: %s\n          %s: %s\n", key.c_str(), seen.c_str(), other.c_str(),
                    seenOther.c_str());
        ok = false;
      }
    }
  }
  return ok;
}

std::unique_ptr<Target> openEngine(const QString& name, const QString& connectionString, bool create) {
  auto e = std::make_unique<Target>();
  e->name = name;
  e->conn = std::make_unique<Connection>(connectionString);
  e->conn->open(create ? Connection::OpenMode::Create : Connection::OpenMode::Existing);
  std::fprintf(stderr, "preparing %s: %d rows to read, %d rows to post\n", qPrintable(name), kReadRows, kPostRows);
  createTables(*e->conn);
  plainRead(*e->conn);  // warms the caches before the first timed read
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;

  postRows = makeRows(kPostRows);
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder for the SQLite database\n");
    return 1;
  }
  try {
    engines.push_back(openEngine(QStringLiteral("SQLite"),
                                 QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db")), true));
    const QString pg = qEnvironmentVariable("BALMO_BENCH_PG_URL").trimmed();
    if (pg.isEmpty()) {
      std::printf("note: BALMO_BENCH_PG_URL is not set; PostgreSQL cases are skipped (scripts/bench sets it)\n");
    } else {
      const QString schema =
          QStringLiteral("bench_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      const QString base = pg.section(QLatin1Char('?'), 0, 0);
      auto e = openEngine(QStringLiteral("PostgreSQL"), base + QStringLiteral("?schema=") + schema, false);
      e->dropSchemaFrom = base;
      e->schema = schema;
      engines.push_back(std::move(e));
    }
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  for (auto& e : engines) registerBenchmarks(e.get());

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  for (const auto& e : engines) printRatio(reporter, "read", *e, "Dataset", "C", kReadTarget, " (over the C loop)");
  for (const auto& e : engines) printRatio(reporter, "post", *e, "Dataset", "plain", kPostTarget);
  std::printf("where the time goes:\n");
  for (const auto& e : engines)
    printRatio(reporter, "read", *e, "Dataset_heldFields", "C", 0, " (fields looked up once, over the C loop)");
  for (const auto& e : engines)
    printRatio(reporter, "read", *e, "plain", "C", 0, " (plain Qt SQL, over the C loop)");
  for (const auto& e : engines)
    printRatio(reporter, "post", *e, "plain_returning", "plain", 0, " (plain INSERT ... RETURNING *, over plain)");
  for (const auto& e : engines)
    printRatio(reporter, "post", *e, "Dataset", "plain_returning", 0, " (Dataset, over plain RETURNING *)");
  const bool same = compareChecks();
  std::fflush(stdout);

  for (auto& e : engines) {
    e->conn->close();
    if (e->schema.isEmpty()) continue;
    try {
      Connection c(e->dropSchemaFrom);
      c.open();
      c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(c.dialect().quoteIdentifier(e->schema)));
    } catch (const DatabaseError& err) {
      std::fprintf(stderr, "could not drop schema %s: %s\n", qPrintable(e->schema), err.what());
    }
  }
  engines.clear();
  benchmark::Shutdown();
  return same && !reporter.failed() ? 0 : 1;
}

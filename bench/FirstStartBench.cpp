// The first start's demo company against SQLite writing the same databases
// directly, in the same run.
//
//   demo:   schema::createDemoCompanyIfNone() on an empty workstation folder:
//           the workstation's tables, the company and report databases
//           through the whole upgrade chain, and the rows start-up reads.
//   direct: the three databases the demo leaves behind (workstation, company,
//           report), written again from scratch on new files: their final
//           CREATE TABLE and CREATE INDEX statements as SQLite keeps them, and
//           every row, one prepared INSERT per table, one transaction per
//           database. This is the least the demo can cost: the same schema
//           and the same rows without looking anything up.
//
// After the benchmark table one line gives the demo's real time over the
// direct path's, with the most the demo may cost, and one line the demo's
// own time in seconds against the time the first start may take.
//
// Every file lives in a temporary folder on disk, opened as the program
// opens its databases (WAL journal, synchronous NORMAL).
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

namespace {

constexpr double kRatioTarget = 4.0;
constexpr double kSecondsTarget = 3.0;

// One database as the demo leaves it: its schema statements in the order
// SQLite made them, and its rows.
struct TableRows {
  QString name;
  QStringList columns;
  std::vector<QVariantList> rows;
};
struct DatabaseImage {
  QString fileName;  // relative to the workstation folder
  QStringList ddl;
  std::vector<TableRows> tables;
  qint64 rowCount = 0;
};

std::vector<DatabaseImage> images;

[[noreturn]] void sqlFailure(const QSqlQuery& q, const QString& what) {
  throw DatabaseError(QStringLiteral("%1: %2").arg(what, q.lastError().text()));
}

DatabaseImage readImage(const QString& folder, const QString& fileName) {
  DatabaseImage image;
  image.fileName = fileName;
  Connection c(QStringLiteral("sqlite:") + folder + QLatin1Char('/') + fileName);
  c.open();
  QSqlQuery q(c.database());
  q.setForwardOnly(true);
  // Tables first, in the order they were made, then the indexes; the
  // tables SQLite keeps for itself (sqlite_sequence) make themselves.
  if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                             "substr(name, 1, 7) <> 'sqlite_' ORDER BY type = 'index', rowid")))
    sqlFailure(q, QStringLiteral("schema of ") + fileName);
  QStringList tableNames;
  while (q.next()) {
    image.ddl << q.value(2).toString();
    if (q.value(0).toString() == QLatin1String("table")) tableNames << q.value(1).toString();
  }
  for (const QString& name : tableNames) {
    TableRows t;
    t.name = name;
    QSqlQuery rows(c.database());
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name)))
      sqlFailure(rows, QStringLiteral("rows of ") + name);
    const QSqlRecord rec = rows.record();
    for (int i = 0; i < rec.count(); ++i) t.columns << rec.fieldName(i);
    while (rows.next()) {
      QVariantList values;
      for (int i = 0; i < rec.count(); ++i) values << rows.value(i);
      t.rows.push_back(values);
    }
    image.rowCount += qint64(t.rows.size());
    if (!t.rows.empty()) image.tables.push_back(std::move(t));
  }
  return image;
}

void writeImage(const QString& folder, const DatabaseImage& image) {
  Connection c(QStringLiteral("sqlite:") + folder + QLatin1Char('/') + image.fileName);
  c.open(Connection::OpenMode::Create);
  QSqlDatabase db = c.database();
  if (!db.transaction()) throw DatabaseError(QStringLiteral("BEGIN: ") + db.lastError().text());
  QSqlQuery q(db);
  for (const QString& sql : image.ddl)
    if (!q.exec(sql)) sqlFailure(q, sql);
  for (const TableRows& t : image.tables) {
    QStringList quoted, marks;
    for (const QString& column : t.columns) {
      quoted << QLatin1Char('"') + column + QLatin1Char('"');
      marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(t.name, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
      sqlFailure(insert, QStringLiteral("prepare ") + t.name);
    for (const QVariantList& row : t.rows) {
      for (int i = 0; i < row.size(); ++i) insert.bindValue(i, row.at(i));
      if (!insert.exec()) sqlFailure(insert, QStringLiteral("insert ") + t.name);
    }
  }
  if (!db.commit()) throw DatabaseError(QStringLiteral("COMMIT: ") + db.lastError().text());
}

// A workstation folder of its own for one run, BALMO_HOME pointing at it.
class Workstation {
 public:
  Workstation() {
    if (!dir_.isValid()) throw DatabaseError(QStringLiteral("no temporary folder"));
    qputenv("BALMO_HOME", dir_.path().toUtf8());
    workstation::reset();
    workstation::ensureFolders();
  }
  ~Workstation() { workstation::reset(); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

void runDemo(benchmark::State& state) {
  try {
    for (auto _ : state) {
      state.PauseTiming();
      auto home = std::make_unique<Workstation>();
      state.ResumeTiming();
      if (!schema::createDemoCompanyIfNone()) throw DatabaseError(QStringLiteral("no demo company was made"));
      state.PauseTiming();
      home.reset();
      state.ResumeTiming();
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
  }
}

void runDirect(benchmark::State& state) {
  try {
    for (auto _ : state) {
      state.PauseTiming();
      auto home = std::make_unique<Workstation>();
      state.ResumeTiming();
      for (const DatabaseImage& image : images) writeImage(home->path(), image);
      state.PauseTiming();
      home.reset();
      state.ResumeTiming();
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
  }
}

// The console table, and the median real time per iteration of each case.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) failed_ = true;
      if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && r.iterations > 0)
        seconds_[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::optional<double> seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? std::nullopt : std::optional<double>(it->second);
  }
  // Whether a case failed: the program then exits non-zero.
  bool failed() const { return failed_; }
  void markFailed() { failed_ = true; }

 private:
  bool failed_ = false;
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;

  // One demo made outside the timing gives the databases the direct path writes.
  try {
    Workstation home;
    if (!schema::createDemoCompanyIfNone()) throw DatabaseError(QStringLiteral("no demo company was made"));
    const QString folder = home.path();
    const QString company = schema::demoCompanyFile();
    const QString report = schema::demoReportFile();
    const QString store = workstation::localStorePath();
    workstation::reset();
    for (const QString& file : {store, company, report})
      images.push_back(readImage(folder, file.mid(folder.size() + 1)));
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  for (const DatabaseImage& image : images)
    std::fprintf(stderr, "%s: %d schema statements, %lld rows\n", qPrintable(image.fileName), int(image.ddl.size()),
                 image.rowCount);

  for (const auto& [name, run] :
       {std::pair{"create/SQLite/demo", &runDemo}, std::pair{"create/SQLite/direct", &runDirect}})
    benchmark::RegisterBenchmark(name, run)
        ->Iterations(1)
        ->Repetitions(5)
        ->DisplayAggregatesOnly()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

  TimeReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  const auto demo = reporter.seconds("create/SQLite/demo");
  const auto direct = reporter.seconds("create/SQLite/direct");
  if (demo && direct && *direct > 0) {
    const double ratio = *demo / *direct;
    std::printf("ratio create SQLite (demo over direct): %.2fx (target %gx)%s\n", ratio, kRatioTarget,
                ratio > kRatioTarget ? "  ABOVE TARGET" : "");
    if (ratio > kRatioTarget) reporter.markFailed();
  } else if (demo || direct) {
    std::printf("ratio create SQLite: n/a (a run failed or was filtered out)\n");
    reporter.markFailed();
  }
  if (demo) {
    std::printf("demo company created in %.2f s (target %g s)%s\n", *demo, kSecondsTarget,
                *demo > kSecondsTarget ? "  ABOVE TARGET" : "");
    if (*demo > kSecondsTarget) reporter.markFailed();
  }
  std::fflush(stdout);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

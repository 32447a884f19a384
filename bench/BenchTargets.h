// The databases a search benchmark runs on: SQLite in a temporary folder and,
// when BALMO_BENCH_PG_URL names a PostgreSQL server (scripts/bench sets it),
// a schema of its own there, dropped again at the end. Each engine gets one
// database per size, so that a run compares what the same list costs at
// 10,000 and at 100,000 rows.
//
// BALMO_BENCH_KEEP=1 keeps the databases after the run (the SQLite folder
// and the PostgreSQL schemas are printed), for looking at query plans or
// profiling a single statement by hand.
#pragma once
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/Database.h"
#include "platform/Dataset.h"

struct BenchTarget {
  QString name;  // "SQLite", "PostgreSQL"
  int rows = 0;
  QString size;  // "10k", "100k"
  std::unique_ptr<Connection> conn;
  QString dropSchemaFrom, schema;
};
using BenchTargets = std::vector<std::unique_ptr<BenchTarget>>;

// "10k" for 10000, "2.5k" for 2500, "800" for 800.
inline QString benchSizeLabel(int rows) {
  if (rows >= 1000 && rows % 100 == 0) return QString::number(rows / 1000.0, 'g', 6) + QLatin1Char('k');
  return QString::number(rows);
}

// The two sizes a growth benchmark compares: `large` rows (the variable
// named, 100,000 when unset) and a tenth of that.
inline std::vector<int> benchSizes(const char* variable) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(variable, &ok);
  const int large = ok && n >= 10 ? n : 100000;
  return {large / 10, large};
}

inline bool keepBenchDatabases() { return qEnvironmentVariableIntValue("BALMO_BENCH_KEEP") != 0; }

// Opens the targets, one per engine and size, each filled by fill with its
// row count; what is filled is named in the progress line ("stock cards").
// Throws DatabaseError.
inline BenchTargets openBenchTargets(const QTemporaryDir& dir, const char* prefix, const char* what,
                                     const std::vector<int>& sizes,
                                     const std::function<void(Connection&, int rows)>& fill) {
  BenchTargets targets;
  auto open = [&](const QString& name, int rows, const QString& connectionString, bool create) {
    auto t = std::make_unique<BenchTarget>();
    t->name = name;
    t->rows = rows;
    t->size = benchSizeLabel(rows);
    t->conn = std::make_unique<Connection>(connectionString);
    t->conn->open(create ? Connection::OpenMode::Create : Connection::OpenMode::Existing);
    std::fprintf(stderr, "preparing %s: %d %s\n", qPrintable(name), rows, what);
    fill(*t->conn, rows);
    return t;
  };
  for (int rows : sizes)
    targets.push_back(open(
        QStringLiteral("SQLite"), rows,
        QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("%1_%2.db").arg(QString::fromLatin1(prefix)).arg(rows)),
        true));
  const QString pg = qEnvironmentVariable("BALMO_BENCH_PG_URL").trimmed();
  if (pg.isEmpty()) {
    std::printf("note: BALMO_BENCH_PG_URL is not set; PostgreSQL cases are skipped (scripts/bench sets it)\n");
    return targets;
  }
  const QString base = pg.section(QLatin1Char('?'), 0, 0);
  for (int rows : sizes) {
    const QString schema = QStringLiteral("%1_%2_%3")
                               .arg(QString::fromLatin1(prefix))
                               .arg(rows)
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto t = open(QStringLiteral("PostgreSQL"), rows, base + QStringLiteral("?schema=") + schema, false);
    t->dropSchemaFrom = base;
    t->schema = schema;
    targets.push_back(std::move(t));
  }
  return targets;
}

// Closes the targets and drops the PostgreSQL schemas (unless kept).
inline void closeBenchTargets(BenchTargets& targets, QTemporaryDir& dir) {
  const bool keep = keepBenchDatabases();
  if (keep) {
    dir.setAutoRemove(false);
    std::printf("kept: SQLite databases in %s\n", qPrintable(dir.path()));
  }
  for (auto& t : targets) {
    t->conn->close();
    if (t->schema.isEmpty()) continue;
    if (keep) {
      std::printf("kept: PostgreSQL schema %s (%s)\n", qPrintable(t->schema), qPrintable(t->dropSchemaFrom));
      continue;
    }
    try {
      Connection c(t->dropSchemaFrom);
      c.open();
      c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(c.dialect().quoteIdentifier(t->schema)));
    } catch (const DatabaseError& err) {
      std::fprintf(stderr, "could not drop schema %s: %s\n", qPrintable(t->schema), err.what());
    }
  }
  targets.clear();
}

// A search as its window lists it, each repetition timed: the statement
// read through a Dataset (only its first `firstRows` rows when the window
// reads it so, the whole list then counted by countSql) and the thirty
// rows a grid shows. The case reports the rows listed; a failing statement
// fails it.
inline void runListSearch(benchmark::State& state, BenchTarget& t, const QString& sql, const SqlParams& params,
                          int firstRows = 0, const QString& countSql = {}) {
  qint64 rows = 0;
  try {
    for (auto _ : state) {
      Dataset ds(t.conn.get(), sql);
      for (const auto& p : params) ds.setParam(p.first, p.second);
      ds.setFirstRows(firstRows);
      ds.open();
      rows = ds.recordCount();
      if (ds.restToRead()) rows = t.conn->scalar(countSql, params).toLongLong();
      for (int r = 0; r < qMin(30, ds.recordCount()); ++r)
        for (int f = 0; f < 4; ++f) benchmark::DoNotOptimize(ds.valueAt(r, f));
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = double(rows);
  state.SetLabel(t.size.toStdString());
}

// The engine's own work a report is measured against: the statement read
// to its end through the connection's query, every value of every row
// touched. The case reports the rows read; a failing statement fails it.
inline void runStatement(benchmark::State& state, BenchTarget& t, const QString& sql, const SqlParams& params) {
  int rows = 0;
  try {
    for (auto _ : state) {
      rows = 0;
      QSqlQuery& q = t.conn->run(sql, params);
      const int width = q.record().count();
      while (q.next()) {
        for (int f = 0; f < width; ++f) benchmark::DoNotOptimize(q.value(f));
        ++rows;
      }
      t.conn->release(q);
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

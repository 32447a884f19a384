// The databases a search benchmark runs on: SQLite in a temporary folder and,
// when BALMO_BENCH_PG_URL names a PostgreSQL server (scripts/bench sets it),
// a schema of its own there, dropped again at the end.
#pragma once
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Database.h"

struct BenchTarget {
  QString name;  // "SQLite", "PostgreSQL"
  std::unique_ptr<Connection> conn;
  QString dropSchemaFrom, schema;
};
using BenchTargets = std::vector<std::unique_ptr<BenchTarget>>;

// Opens the targets, each filled by fill; what is filled is named in the
// progress line ("stock cards"). Throws DatabaseError.
inline BenchTargets openBenchTargets(const QTemporaryDir& dir, const char* prefix, const char* what, int rows,
                                     const std::function<void(Connection&)>& fill) {
  BenchTargets targets;
  auto open = [&](const QString& name, const QString& connectionString, bool create) {
    auto t = std::make_unique<BenchTarget>();
    t->name = name;
    t->conn = std::make_unique<Connection>(connectionString);
    t->conn->open(create ? Connection::OpenMode::Create : Connection::OpenMode::Existing);
    std::fprintf(stderr, "preparing %s: %d %s\n", qPrintable(name), rows, what);
    fill(*t->conn);
    return t;
  };
  targets.push_back(open(QStringLiteral("SQLite"),
                         QStringLiteral("sqlite:") + dir.filePath(QString::fromLatin1(prefix) + QStringLiteral(".db")),
                         true));
  const QString pg = qEnvironmentVariable("BALMO_BENCH_PG_URL").trimmed();
  if (pg.isEmpty()) {
    std::printf("note: BALMO_BENCH_PG_URL is not set; PostgreSQL cases are skipped (scripts/bench sets it)\n");
    return targets;
  }
  const QString schema = QString::fromLatin1(prefix) +
                         QStringLiteral("_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  const QString base = pg.section(QLatin1Char('?'), 0, 0);
  auto t = open(QStringLiteral("PostgreSQL"), base + QStringLiteral("?schema=") + schema, false);
  t->dropSchemaFrom = base;
  t->schema = schema;
  targets.push_back(std::move(t));
  return targets;
}

// Closes the targets and drops the PostgreSQL schema.
inline void closeBenchTargets(BenchTargets& targets) {
  for (auto& t : targets) {
    t->conn->close();
    if (t->schema.isEmpty()) continue;
    try {
      Connection c(t->dropSchemaFrom);
      c.open();
      c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(c.dialect().quoteIdentifier(t->schema)));
    } catch (const DatabaseError& err) {
      std::fprintf(stderr, "could not drop schema %s: %s\n", qPrintable(t->schema), err.what());
    }
  }
}

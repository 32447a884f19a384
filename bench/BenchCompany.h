// A whole company for the benchmarks that drive the program's own objects
// (an open document, the data modules): a workstation folder of its own
// (BALMO_HOME), the company and report databases made by the upgrade chain,
// filled by the benchmark, registered on the workstation and the data
// modules created on it. The modules are global, so the engines run one
// after the other, each between open() and close().
//
// SQLite runs in the workstation's temporary folder; PostgreSQL when
// BALMO_BENCH_PG_URL holds a connection string (scripts/bench sets it), in a
// schema of its own that close() drops (kept with BALMO_BENCH_KEEP=1).
#pragma once
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchTargets.h"
#include "data/DataModules.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

// One bound INSERT of the columns given.
inline void insertRow(Connection& c, const QString& table, const SqlParams& p) {
  QStringList cols, marks;
  for (const auto& [k, v] : p) cols << k, marks << QLatin1Char(':') + k;
  c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         p);
}

// A workstation folder of its own for one engine, BALMO_HOME pointing at it.
class Workstation_Folder {
 public:
  Workstation_Folder() : saved_(qgetenv("BALMO_HOME")) {
    if (!dir_.isValid()) throw DatabaseError(QStringLiteral("no temporary folder"));
    qputenv("BALMO_HOME", dir_.path().toUtf8());
    workstation::reset();
    workstation::ensureFolders();
  }
  ~Workstation_Folder() {
    workstation::reset();
    qputenv("BALMO_HOME", saved_);
  }
  QString path() const { return dir_.path(); }
  void keep() { dir_.setAutoRemove(false); }

 private:
  QByteArray saved_;
  QTemporaryDir dir_;
};

// One engine's company.
struct Bench_Company {
  QString name;  // "SQLite", "PostgreSQL"
  QString companyString, reportString;
  QString dropSchemaFrom, schema;
};

// SQLite, and PostgreSQL when BALMO_BENCH_PG_URL is set (in a schema named
// after `prefix`).
inline std::vector<Bench_Company> benchCompanies(const char* prefix) {
  std::vector<Bench_Company> engines(1);
  engines[0].name = QStringLiteral("SQLite");
  const QString pg = qEnvironmentVariable("BALMO_BENCH_PG_URL").trimmed();
  if (pg.isEmpty()) {
    std::printf("note: BALMO_BENCH_PG_URL is not set; PostgreSQL cases are skipped (scripts/bench sets it)\n");
    return engines;
  }
  Bench_Company e;
  e.name = QStringLiteral("PostgreSQL");
  e.dropSchemaFrom = pg.section(QLatin1Char('?'), 0, 0);
  e.schema = QStringLiteral("%1_%2")
                 .arg(QString::fromLatin1(prefix))
                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  // The company and its report database share the schema.
  e.companyString = e.reportString = e.dropSchemaFrom + QStringLiteral("?schema=") + e.schema;
  engines.push_back(e);
  return engines;
}

// Makes the company in the workstation folder, fills it (fill gets the
// company connection, which it may keep only while it runs), registers it
// on the workstation and creates the data modules on it. Throws
// DatabaseError.
inline void openBenchCompany(Bench_Company& e, const Workstation_Folder& home,
                             const std::function<void(Connection&)>& fill) {
  if (e.name == QLatin1String("SQLite")) {
    e.companyString = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Sirket.db");
    e.reportString = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Rapor.db");
  }
  {
    Connection company(e.companyString);
    company.open(Connection::OpenMode::Create);
    Connection report(e.reportString);
    report.open(Connection::OpenMode::Create);
    schema::Upgrade(company, report).run();
    company.forgetCatalogue();
    fill(company);
  }
  schema::ensureWorkstationTables();
  workstation::localStore().exec(QStringLiteral("INSERT INTO Sirket (Database, Unvani, Data_Yol, Rapor_Yolu) "
                                                "VALUES ('Bench', 'BENCH FİRMA', :d, :r)"),
                                 {{QStringLiteral("d"), e.companyString}, {QStringLiteral("r"), e.reportString}});
  // A module that fails shows its error; here it stops the run.
  dialogs::Script script;
  createDataModules();
  if (!script.shown().isEmpty())
    throw DatabaseError(QStringLiteral("data modules: ") + script.shown().constFirst().text);
}

// Destroys the data modules and drops the company (unless kept).
inline void closeBenchCompany(const Bench_Company& e, Workstation_Folder& home) {
  destroyDataModules();
  if (keepBenchDatabases()) {
    home.keep();
    if (e.schema.isEmpty())
      std::printf("kept: SQLite company in %s\n", qPrintable(home.path()));
    else
      std::printf("kept: PostgreSQL schema %s (%s)\n", qPrintable(e.schema), qPrintable(e.dropSchemaFrom));
  } else if (!e.schema.isEmpty()) {
    try {
      Connection c(e.dropSchemaFrom);
      c.open();
      c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(c.dialect().quoteIdentifier(e.schema)));
    } catch (const DatabaseError& err) {
      std::fprintf(stderr, "could not drop schema %s: %s\n", qPrintable(e.schema), err.what());
    }
  }
}

#include "TestDatabase.h"

#include <unistd.h>

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The parent of a process, 0 when it is gone or unknown.
pid_t parentOf(pid_t pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  const int nameEnd = stat.lastIndexOf(')');  // the name may hold spaces and brackets
  if (nameEnd < 0) return 0;
  const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
  return fields.size() > 1 ? pid_t(fields.at(1).toInt()) : 0;
}

// The connection string of the test cluster. BALMO_TEST_PG_DIR is the folder
// of a cluster started by hand (scripts/test-postgres start DIR), or, under
// ctest, the folder that holds the cluster of each run, run-<id of the ctest
// process> (scripts/test-postgres start-run). That process is this test's
// parent, or a further ancestor when the test was started through another
// program.
QString clusterUrl() {
  const QString dir = qEnvironmentVariable("BALMO_TEST_PG_DIR");
  if (dir.isEmpty()) return {};
  QStringList folders;
  for (pid_t pid = ::getppid(); pid > 1; pid = parentOf(pid)) folders << dir + QStringLiteral("/run-%1").arg(pid);
  folders << dir;
  for (const QString& folder : folders) {
    QFile f(folder + QStringLiteral("/url"));
    if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll()).trimmed();
  }
  return {};
}

}  // namespace

QString testClusterUrl() { return clusterUrl(); }

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

QString testDatabaseString(Engine engine) {
  if (engine == Engine::SQLite) return QStringLiteral("sqlite::memory:");
  const QString url = clusterUrl();
  if (url.isEmpty()) {
    ADD_FAILURE() << "No test PostgreSQL cluster: run the tests through ctest (scripts/test), "
                     "which starts one, or start one with scripts/test-postgres start DIR and set "
                     "BALMO_TEST_PG_DIR=DIR";
    return {};
  }
  const QString schema = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
  return url + QStringLiteral("?schema=") + schema;
}

void dropTestDatabase(const QString& connectionString) {
  if (!connectionString.startsWith(QLatin1String("postgresql:"))) return;
  // A test's own database, cloned from a template, goes whole.
  const QString database = QUrl(connectionString).path().mid(1);
  if (database.startsWith(QLatin1String("t_"))) {
    Connection c(clusterUrl());
    c.open();
    c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(c.dialect().quoteIdentifier(database)));
    return;
  }
  const QString schema = QUrlQuery(QUrl(connectionString)).queryItemValue(QStringLiteral("schema"));
  if (schema.isEmpty()) return;
  Connection c(connectionString.left(connectionString.indexOf(QLatin1Char('?'))));
  c.open();
  c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(c.dialect().quoteIdentifier(schema)));
}

void DatabaseTest::SetUp() {
  connectionString = testDatabaseString(GetParam());
  ASSERT_FALSE(connectionString.isEmpty());
  db = std::make_unique<Connection>(connectionString);
  try {
    db->open(Connection::OpenMode::Create);
  } catch (const DatabaseError& e) {
    FAIL() << e.message().toStdString();
  }
}

void DatabaseTest::TearDown() {
  db.reset();
  try {
    dropTestDatabase(connectionString);
  } catch (const DatabaseError& e) {
    ADD_FAILURE() << e.message().toStdString();
  }
}

void CompanyAndReportTest::SetUp() {
  DatabaseTest::SetUp();
  if (HasFatalFailure()) return;
  reportString = testDatabaseString(GetParam());
  ASSERT_FALSE(reportString.isEmpty());
  report = std::make_unique<Connection>(reportString);
  report->open(Connection::OpenMode::Create);
}

void CompanyAndReportTest::TearDown() {
  report.reset();
  try {
    dropTestDatabase(reportString);
  } catch (const DatabaseError& e) {
    ADD_FAILURE() << e.message().toStdString();
  }
  DatabaseTest::TearDown();
}

#include "TestDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString postgresUrl() {
  const QString dir = qEnvironmentVariable("BALMO_TEST_PG_DIR");
  QFile f(dir + QStringLiteral("/url"));
  if (dir.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

}  // namespace

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

QString testDatabaseString(Engine engine) {
  if (engine == Engine::SQLite) return QStringLiteral("sqlite::memory:");
  const QString url = postgresUrl();
  if (url.isEmpty()) {
    ADD_FAILURE() << "No test PostgreSQL cluster: run the tests through ctest (scripts/test), "
                     "which starts one, or set BALMO_TEST_PG_DIR";
    return {};
  }
  const QString schema =
      QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
  return url + QStringLiteral("?schema=") + schema;
}

void dropTestDatabase(const QString& connectionString) {
  if (!connectionString.startsWith(QLatin1String("postgresql:"))) return;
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

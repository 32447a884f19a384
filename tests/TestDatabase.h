// Database tests run once on SQLite and once on PostgreSQL. Each test gets an
// empty database of its own: a private in-memory SQLite database, or a fresh
// schema in the throwaway PostgreSQL cluster that the test run starts.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "QtPrinters.h"
#include "platform/Database.h"

// The connection string of a new, empty test database on the engine.
QString testDatabaseString(Engine engine);
// Drops what testDatabaseString made (PostgreSQL schemas), or a test's own
// PostgreSQL database (named "t_..."), such as a copy of a company template.
void dropTestDatabase(const QString& connectionString);
// The throwaway PostgreSQL cluster's address (its first database); empty
// when no cluster runs for the test.
QString testClusterUrl();

class DatabaseTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  Engine engine() const { return GetParam(); }
  bool isSqlite() const { return GetParam() == Engine::SQLite; }

  QString connectionString;
  std::unique_ptr<Connection> db;
};

// A company database with an empty report database beside it.
class CompanyAndReportTest : public DatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString reportString;
  std::unique_ptr<Connection> report;
};

inline void PrintTo(Engine e, std::ostream* os) { *os << (e == Engine::SQLite ? "SQLite" : "PostgreSQL"); }
std::string engineName(const ::testing::TestParamInfo<Engine>& info);

#define BALMO_ON_BOTH_ENGINES(Suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), \
                           engineName)

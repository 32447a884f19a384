// The data modules on a company brought up by the schema: on SQLite the
// demo company a fresh workstation gets, on PostgreSQL a company database
// made by the upgrade chain. The modules open without an error, and every
// statement they keep runs there.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/DataModules.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

namespace {

class UpgradedCompany : public ::testing::TestWithParam<Engine> {
 protected:
  void TearDown() override {
    destroyDataModules();
    for (const QString& s : made) dropTestDatabase(s);
  }
  // The workstation's first company: the demo company on SQLite, an upgraded
  // pair of databases on PostgreSQL.
  void makeCompany() {
    if (GetParam() == Engine::SQLite) {
      ASSERT_TRUE(schema::createDemoCompanyIfNone());
    } else {
      made << testDatabaseString(Engine::PostgreSQL) << testDatabaseString(Engine::PostgreSQL);
      Connection company(made[0]), report(made[1]);
      company.open(Connection::OpenMode::Create);
      report.open(Connection::OpenMode::Create);
      schema::Upgrade(company, report).run();
      schema::ensureWorkstationTables();
      workstation::localStore().exec(
          QStringLiteral("INSERT INTO Sirket (Unvani, Data_Yol, Rapor_Yolu) VALUES ('PG FİRMA', :d, :r)"),
          {{QStringLiteral("d"), made[0]}, {QStringLiteral("r"), made[1]}});
    }
  }

  HomeFolder home;
  QStringList made;
};

TEST_P(UpgradedCompany, DataModulesOpenAndTheirStatementsRun) {
  makeCompany();
  if (HasFatalFailure()) return;
  {
    dialogs::Script script;
    createDataModules();
    for (const dialogs::Shown& s : script.shown()) ADD_FAILURE() << s.text.toStdString();
  }
  EXPECT_TRUE(DataModule2->TableSistem.active());
  EXPECT_TRUE(DataModule1->ADOQuerySirket_Listesi.active());
  EXPECT_TRUE(DataModule1->ADOQueryAna_Sistem2.active());

  // Each stored statement is opened as it stands (parameters of linked
  // datasets empty). A table or column that a later schema step brings may
  // be missing; any other error is a mistake of the statement.
  const QStringList notYet = {QStringLiteral("no such table"), QStringLiteral("no such column"),
                              QStringLiteral("does not exist")};
  int ran = 0;
  QStringList waiting;
  for (const auto& module : {DataModule1->datasets(), DataModule2->datasets(), DataModule4->datasets()}) {
    for (Dataset* d : module) {
      if (d->sql().isEmpty() || !d->connection() || d->active()) continue;
      try {
        d->open();
        d->close();
        ++ran;
      } catch (const DatabaseError& e) {
        const QString first = e.message().section(QLatin1Char('\n'), 0, 0);
        if (std::none_of(notYet.begin(), notYet.end(), [&](const QString& s) { return first.contains(s); }))
          ADD_FAILURE() << d->name.toStdString() << ": " << e.message().toStdString();
        else
          waiting << d->name;
      }
    }
  }
  RecordProperty("waiting_for_schema", waiting.join(QLatin1Char(' ')).toStdString());
  EXPECT_GT(ran, 150) << "waiting for the schema: " << waiting.join(QLatin1Char(' ')).toStdString();
}

TEST_P(UpgradedCompany, DetailsFollowTheirMaster) {
  makeCompany();
  if (HasFatalFailure()) return;
  createDataModules();
  Connection& c = DataModule1->ADOZNT;
  c.exec(QStringLiteral("INSERT INTO Kullanici (UserName) VALUES ('A'), ('B')"));
  const QString a = c.scalar(QStringLiteral("SELECT Kayit_no FROM Kullanici WHERE UserName = 'A'")).toString();
  const QString b = c.scalar(QStringLiteral("SELECT Kayit_no FROM Kullanici WHERE UserName = 'B'")).toString();
  c.exec(QStringLiteral("INSERT INTO Kullanici_Haklari (Sira_no, Kullanici_Kod) VALUES (1, :a), (2, :a), (1, :b)"),
         {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
  c.exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('S1', 'Kalem')"));
  c.exec(QStringLiteral("INSERT INTO StokRB (Stok_Kodu, Renk) VALUES ('S1', 'Mavi'), ('S2', 'Kırmızı')"));

  Dataset& users = DataModule1->TableKullanici;
  Dataset& rights = DataModule1->TableHaklar;
  users.open();
  rights.open();
  ASSERT_TRUE(users.locate(QStringLiteral("UserName"), QStringLiteral("A")));
  EXPECT_EQ(rights.recordCount(), 2);
  ASSERT_TRUE(users.locate(QStringLiteral("UserName"), QStringLiteral("B")));
  EXPECT_EQ(rights.recordCount(), 1);

  Dataset& colours = DataModule2->TableStokRB;
  colours.open();
  EXPECT_TRUE(colours.isEmpty());  // no card yet
  ASSERT_TRUE(DataModule2->Stok_Bul(QStringLiteral("S1"), true, QStringLiteral("Mal_Kodu")));
  ASSERT_EQ(colours.recordCount(), 1);
  EXPECT_EQ(colours.field(QStringLiteral("Renk")).asString(), QStringLiteral("Mavi"));
}

INSTANTIATE_TEST_SUITE_P(Engines, UpgradedCompany, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineName);

}  // namespace

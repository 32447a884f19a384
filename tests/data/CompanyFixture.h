// A company of its own for each test, on SQLite or PostgreSQL: the tables
// the data modules open at creation, with the columns these tests use, the
// workstation's company row pointing at it, and the three data modules made
// on it.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/DataModules.h"
#include "platform/Database.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"

// The tables, written the way the schema model writes them.
inline const char* companyTables() {
  // Parsed and turned into SQL at run time, so one text serves both engines. SetUp gives Sistem,
  // Baslangic, Hizli_Satis and Ana_Sistem2 one row each; the other tables here start empty, and a
  // test fills what it needs. An insert has to give a value for a column marked not null, such as
  // Kur in Para.
  return R"(
table Sistem
  Kayit_no               int identity
  Urunlere_Taksit        nvarchar(5)
  Pesinat__Dahil         nvarchar(5)
  B_Stk_Grp              smallint
  B_Stk_Mrk              smallint
  B_Stk_Mdl              smallint

table Baslangic
  Kayit_no               int identity
  Fatura_Baslangic       float

table Hizli_Satis
  Kayit_no               int identity
  F_T_S                  nvarchar(5)

table Ana_Sistem2
  Kayit_no               int identity
  Olumsuz_Prof           nvarchar(25) not null
  Siparislenen_Prof      nvarchar(25)

table Logfile
  Kayit_no               int identity
  Personel               nvarchar(25)
  Tarih                  datetime
  Saat                   datetime
  Islem                  nvarchar(255)
  Islem_T                nvarchar(50)
  Odeme                  nvarchar(50)
  Miktar                 float
  Birim_T                nvarchar(25)
  Kalan_Miktar           float

table Stok
  Kayit_no               int identity
  Mal_Kodu               nvarchar(25)
  Mal_Adi                nvarchar(50)
  Barkod                 nvarchar(25)
  Depo                   nvarchar(25)
  Fiyat                  float
  Grup_No                int
  Son_Tarih              datetime

table Musteri
  Kayit_no               int identity
  Musteri_No             nvarchar(25)
  Ad                     nvarchar(40)
  Cari_Kod               nvarchar(25)

table Cari_Kod
  Kayit_no               int identity
  Cari_Kod               nvarchar(25)
  Cins                   nvarchar(25)

table Para
  Kisaltma               nvarchar(10)
  Kur                    float not null

table GecmisPara
  Kayit_No               int identity
  Kisaltma               nvarchar(10)
  Kur                    float
  Tarih                  datetime

table Grup_Indirim
  Kayit_no               int identity
  Cari_Kod               nvarchar(25)
  Grup_Kodu              nvarchar(25)
)";
}

// A TEST_P on this fixture runs once for each Engine value it is instantiated with. SetUp prepares
// the databases and rows but makes no modules, so a test can still change rows before it calls
// createModules.
class CompanyTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::SQLite) {
      companyString = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Sirket.db");
      reportString = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Rapor.db");
    } else {
      companyString = testDatabaseString(Engine::PostgreSQL);
      reportString = testDatabaseString(Engine::PostgreSQL);
      // A fatal assertion leaves only SetUp; GoogleTest then skips the test body but still runs
      // TearDown, with db still null.
      ASSERT_FALSE(companyString.isEmpty());
    }
    db = std::make_unique<Connection>(companyString);
    db->open(Connection::OpenMode::Create);
    // Opened here just so that the report database exists; SetUp puts no tables in it.
    Connection report(reportString);
    report.open(Connection::OpenMode::Create);

    QVector<schema::TableDef> defs = schema::parseTables(QString::fromUtf8(companyTables()), QStringLiteral("test"));
    // Donem_Firma_Listesi comes from the schema model instead of the text above, so its columns
    // follow the model; the other tables of that group are left out.
    for (const schema::TableDef& t : schema::tables(QStringLiteral("Donem_Firma_Listesi_Guncelle")))
      if (t.name == QLatin1String("Donem_Firma_Listesi")) defs << t;
    for (const schema::TableDef& t : defs) db->exec(schema::createTableSql(t, db->dialect()));
    db->exec(
        QStringLiteral("INSERT INTO Sistem (Urunlere_Taksit, Pesinat__Dahil, B_Stk_Grp, B_Stk_Mrk, B_Stk_Mdl) "
                       "VALUES ('False', 'False', 0, 3, 2)"));
    db->exec(QStringLiteral("INSERT INTO Baslangic (Fatura_Baslangic) VALUES (1)"));
    db->exec(QStringLiteral("INSERT INTO Hizli_Satis (F_T_S) VALUES ('False')"));
    // Olumsuz_Prof is not null and so must be given; Siparislenen_Prof stays null.
    db->exec(QStringLiteral("INSERT INTO Ana_Sistem2 (Olumsuz_Prof) VALUES ('0')"));
    db->exec(QStringLiteral("INSERT INTO Donem_Firma_Listesi (DataBaseX, Unvani, Data_Yol, Rapor_Yolu) "
                            "VALUES ('Test', 'TEST FİRMA', :d, :r)"),
             {{QStringLiteral("d"), companyString}, {QStringLiteral("r"), reportString}});

    // Has to come before addWorkstationCompany, which inserts into the local store's Sirket table.
    schema::ensureWorkstationTables();
    addWorkstationCompany(QStringLiteral("TEST FİRMA"), companyString, reportString);
  }

  void TearDown() override {
    // Modules and db go before the databases are dropped, because PostgreSQL refuses to drop a
    // database that still has a session connected.
    destroyDataModules();
    db.reset();
    for (const QString& s : {companyString, reportString}) {
      // Caught inside the loop, so a failed drop of the company database is reported as a test
      // failure and the report database still gets its turn.
      try {
        dropTestDatabase(s);
      } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.message().toStdString();
      }
    }
  }

  // Each call adds one more row, always with 'Test' as Database, so a test can register further
  // companies under other titles.
  static void addWorkstationCompany(const QString& title, const QString& data, const QString& report) {
    workstation::localStore().exec(
        QStringLiteral("INSERT INTO Sirket (Database, Unvani, Data_Yol, Rapor_Yolu) VALUES ('Test', :u, :d, :r)"),
        {{QStringLiteral("u"), title}, {QStringLiteral("d"), data}, {QStringLiteral("r"), report}});
  }

  // The modules, each creation event letting its error through.
  void createModules() {
    // The global is set before the creation event runs, so code called from the event can already
    // reach the module through it. If an event throws, the modules after it are not made.
    DataModule1 = new TDataModule1;
    DataModule1->DataModuleCreate();
    DataModule2 = new TDataModule2;
    DataModule2->DataModuleCreate();
    DataModule4 = new TDataModule4;
    DataModule4->DataModuleCreate();
  }

  // Declared first and so destroyed last: the folder object outlives db, whose SQLite file lies
  // under its path.
  HomeFolder home;
  QString companyString, reportString;
  // The test's own connection to the company database, for preparing and checking rows directly.
  std::unique_ptr<Connection> db;
};

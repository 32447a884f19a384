#include "schema/Upgrade.h"

#include <QRegularExpression>

#include "ModelCheck.h"
#include "TestDatabase.h"
#include "schema/Model.h"

using namespace schema;

namespace {

class UpgradeTest : public CompanyAndReportTest {
 protected:
  void expectModel(const QString& model) { ::expectModel(*db, model); }
};
BALMO_ON_BOTH_ENGINES(UpgradeTest);

}  // namespace

TEST_P(UpgradeTest, NewDatabaseGetsTheWholeLayoutAndASecondRunChangesNothing) {
  EXPECT_TRUE(Upgrade::needed(*db));
  Upgrade first(*db, *report);
  first.run();
  expectModel(QStringLiteral("core"));
  expectModel(QStringLiteral("Sistem_Tablolari_Guncelle"));
  EXPECT_FALSE(Upgrade::needed(*db));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sema_Surumu")).toInt(), 9);
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT COUNT(*) FROM Sema_Surumu")).toInt(), 2);

  Upgrade second(*db, *report);
  second.run();
  EXPECT_TRUE(second.executed().isEmpty()) << second.executed().join(QLatin1Char('\n')).toStdString();

  // Text columns compare the Turkish way; the counter key is filled by the engine.
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('İĞNE-1', 'Işıklı İğne')"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'iğne-1'")).toString(), QStringLiteral("Işıklı İğne"));
  db->exec(QStringLiteral("INSERT INTO Islem_Kur (Doviz, Kur) VALUES ('USD', 32.5)"));
  db->exec(QStringLiteral("INSERT INTO Islem_Kur (Doviz, Kur) VALUES ('EUR', 35.1)"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(Kayit_No) - MIN(Kayit_No) FROM Islem_Kur")).toInt(), 1);
}

// Each table as finalTable describes it, the form test fixtures build one by
// one, is the table the whole chain makes: no column, type, width, key or
// index more or less, and no table of the chain without its description.
TEST_P(UpgradeTest, FinalTablesAreTheTablesTheChainMakes) {
  Upgrade(*db, *report).run();
  for (Connection* c : {db.get(), report.get()}) {
    for (const QString& name : c->tables()) {
      if (name.compare(QLatin1String("Sema_Surumu"), Qt::CaseInsensitive) == 0) continue;
      SCOPED_TRACE(name.toStdString());
      const TableDef t = Upgrade::finalTable(name);
      expectTable(*c, t);
      EXPECT_EQ(c->columns(name).size(), t.columns.size());
    }
  }
  // The report tables live in the report database only.
  for (const TableDef& t : tables(QStringLiteral("Rapor_Tablolari_Olustur")))
    EXPECT_FALSE(db->hasTable(t.name)) << t.name.toStdString();
  EXPECT_THROW(Upgrade::finalTable(QStringLiteral("Sema_Surumu")), DatabaseError);
}

// Counters the model declares bigint go past 2^31 on both engines: the
// engine's own (identity keys), plain bigint columns and the document
// counters of Baslangic.
TEST_P(UpgradeTest, BigintCountersHoldValuesPast32Bits) {
  Upgrade(*db, *report).run();
  constexpr qint64 past = 3000000000LL;
  const struct {
    Connection* c;
    const char* table;
  } identities[] = {{db.get(), "Visa_Taksiti"}, {db.get(), "Hizli_Satis"}, {report.get(), "Borc_Alacak"}};
  for (const auto& k : identities) {
    SCOPED_TRACE(k.table);
    const QString table = QLatin1String(k.table);
    EXPECT_EQ(k.c->column(table, QStringLiteral("Kayit_no"))->integerBytes, 8);
    // The engine's counter is brought to the value and goes on from there.
    if (isSqlite())
      k.c->exec(QStringLiteral("INSERT INTO %1 (Kayit_no) VALUES (:k)").arg(table), {{QStringLiteral("k"), past - 1}});
    else
      k.c->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN Kayit_no RESTART WITH %2").arg(table).arg(past));
    k.c->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    EXPECT_EQ(k.c->scalar(QStringLiteral("SELECT MAX(Kayit_no) FROM %1").arg(table)).toLongLong(), past);
  }
  const struct {
    const char* table;
    const char* column;
    qint64 value;
  } values[] = {{"Visa_Taksiti", "Islem_No", (qint64(1) << 33) + 1}, {"Baslangic", "Fatura_Baslangic", past + 7}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.column);
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:v)").arg(QLatin1String(v.table), QLatin1String(v.column)),
             {{QStringLiteral("v"), v.value}});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(%2) FROM %1").arg(QLatin1String(v.table), QLatin1String(v.column)))
                  .toLongLong(),
              v.value);
  }
}

TEST_P(UpgradeTest, OlderDatabaseGainsExactlyWhatItLacks) {
  // Hand-made tables of an older database: Depo with a column since dropped, Para without its later columns.
  db->exec(QStringLiteral("CREATE TABLE Depo (Depo %1, Eski_Alan %2)")
               .arg(db->dialect().columnType(FieldType::String, 25), db->dialect().columnType(FieldType::String, 10)));
  db->exec(QStringLiteral("INSERT INTO Depo (Depo, Eski_Alan) VALUES ('ANA', 'x')"));
  db->exec(QStringLiteral("CREATE TABLE Para (Kisaltma %1, Kur DOUBLE PRECISION NOT NULL)").arg(db->dialect().columnType(FieldType::String, 10)));
  Upgrade u(*db, *report);
  u.Cekirdek_Tablolari_Olustur();
  const QStringList touchingPara = u.executed().filter(QRegularExpression(QStringLiteral("\\bPara\\b")));
  EXPECT_EQ(touchingPara.size(), 4);  // Parabirimi, Ulke, Tarih, Resim
  for (const QString& s : touchingPara) EXPECT_TRUE(s.startsWith(QLatin1String("ALTER TABLE Para ADD COLUMN"))) << s.toStdString();
  EXPECT_TRUE(u.executed().filter(QRegularExpression(QStringLiteral("^(CREATE|ALTER) TABLE Depo "))).isEmpty());  // nothing missing
  EXPECT_TRUE(db->column(QStringLiteral("Depo"), QStringLiteral("Eski_Alan")).has_value());     // nothing removed
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Eski_Alan FROM Depo")).toString(), QStringLiteral("x"));
  expectModel(QStringLiteral("core"));
}

TEST_P(UpgradeTest, RefusedStatementLeavesItsStepUndone) {
  Upgrade u(*db, *report);
  u.beforeStatement = [](const QString& sql) {
    if (sql.startsWith(QLatin1String("CREATE TABLE Musteri ")))
      throw DatabaseError(QStringLiteral("sunucu reddetti"));
  };
  try {
    u.run();
    FAIL() << "the refusal was not reported";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(QLatin1String("Cekirdek_Tablolari_Olustur"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QLatin1String("sunucu reddetti")));
  }
  // Tables made before the refusal in the same step are gone again.
  EXPECT_FALSE(db->hasTable(QStringLiteral("Satis_Islem")));
  EXPECT_FALSE(db->hasTable(QStringLiteral("Sema_Surumu")));

  // A refused statement of the database itself, in the second step.
  db->exec(QStringLiteral("CREATE TABLE SistemMuh (Kayit_no INTEGER)"));  // exists, without the marker's table
  db->exec(QStringLiteral("CREATE VIEW Ana_Sistem2 AS SELECT 1 AS Kayit_no"));
  Upgrade again(*db, *report);
  try {
    again.run();
    FAIL() << "adding a column to a view went through";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(QLatin1String("Sistem_Tablolari_Guncelle"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QLatin1String("ALTER TABLE Ana_Sistem2 ADD"))) << e.message().toStdString();
  }
  EXPECT_TRUE(db->hasTable(QStringLiteral("Satis_Islem")));           // the first step went through this time
  EXPECT_FALSE(db->hasTable(QStringLiteral("Kullanici_Grup_Ind")));   // the second did not
  db->exec(QStringLiteral("DROP VIEW Ana_Sistem2"));
  Upgrade third(*db, *report);
  third.run();
  EXPECT_TRUE(db->hasTable(QStringLiteral("Kullanici_Grup_Ind")));
  EXPECT_FALSE(Upgrade::needed(*db));
}

TEST_P(UpgradeTest, AViewOfTheSameNameCountsAsPresent) {
  db->exec(QStringLiteral("CREATE VIEW Tablo_Adi AS SELECT 'x' AS Tablo_Adi"));
  Upgrade u(*db, *report);
  u.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(u.executed().filter(QStringLiteral("CREATE TABLE Tablo_Adi ")).isEmpty());
}

// While one workstation is inside a step, another waits for it.
TEST(UpgradeLock, SecondWorkstationWaits) {
  const QString cs = testDatabaseString(Engine::PostgreSQL);
  Connection first(cs), second(cs), report(QStringLiteral("sqlite::memory:"));
  first.open(Connection::OpenMode::Create);
  second.open();
  report.open();
  {
    Transaction holding(first);
    first.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7406522, hashtext(current_schema()))"));
    second.setCommandTimeout(1);
    schema::Upgrade u(second, report);
    try {
      u.Cekirdek_Tablolari_Olustur();
      ADD_FAILURE() << "ran while another workstation was upgrading";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String("Cekirdek_Tablolari_Olustur")));
    }
    EXPECT_FALSE(second.hasTable(QStringLiteral("Stok")));
  }
  second.setCommandTimeout(3000);
  schema::Upgrade(second, report).Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.hasTable(QStringLiteral("Stok")));
  dropTestDatabase(cs);
}

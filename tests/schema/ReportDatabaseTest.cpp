// The report database's steps (Rapor_Tablolari_Olustur, Rapor_Alanlari_Guncelle)
// and the column type fixes of the company database (Alan_Tiplerini_Duzelt).
#include <QRegularExpression>

#include "ModelCheck.h"
#include "TestDatabase.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

// Runs the schema upgrade steps against a pair of databases, company (`db`) and report (`report`),
// and reads both back to see what changed. Tests either start from new databases or first build an
// older layout by hand with narrow columns, then run the steps, compare columns and stored values,
// and run the steps again. The second run must execute no statement, which is how a step is shown
// to recognise its own finished work. Many expectations split on isSqlite(), because column types
// are altered on PostgreSQL only.
class ReportDatabaseTest : public CompanyAndReportTest {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it is checked here
  // before `db` and `report` are dereferenced. The core tables are made up front because tests
  // write to company tables such as Havale before any report step runs.
  void SetUp() override {
    CompanyAndReportTest::SetUp();
    if (HasFatalFailure()) return;
    Upgrade(*db, *report).Cekirdek_Tablolari_Olustur();
  }

  // Each call uses a new Upgrade, so the returned list holds the statements of this run alone and
  // an empty list means there was nothing to change. The tables are created before the step that
  // completes their columns.
  QStringList runReportSteps() {
    Upgrade u(*db, *report);
    u.Rapor_Tablolari_Olustur();
    u.Rapor_Alanlari_Guncelle();
    return u.executed();
  }
  // The type text comes from the company database's dialect but also goes into statements for the
  // report database, so both must run on the same engine.
  QString varchar(int width) { return db->dialect().columnType(FieldType::String, width); }
  // Gives -1 for a missing column, which no real width equals. The answer comes from the
  // connection's catalogue cache, so a column altered directly through exec() may still show its
  // earlier width until forgetCatalogue() is called.
  int width(Connection& c, const char* table, const char* column) {
    const auto info = c.column(QLatin1String(table), QLatin1String(column));
    return info ? info->width : -1;
  }

};
BALMO_ON_BOTH_ENGINES(ReportDatabaseTest);

}  // namespace

// Covers new tables, column defaults and the single copy of Kur into K_Doviz. The two Havale rows
// must exist before the first run, since the copy happens during it.
TEST_P(ReportDatabaseTest, NewReportDatabaseGetsEveryTableAndColumnOnce) {
  // The incoming row has no K_Doviz and should take USD from Kur. The outgoing row below already
  // has TL beside a Kur of EUR, so it shows that the copy leaves other rows alone.
  db->exec(QStringLiteral("INSERT INTO Havale (K_Hesap_No, Islem_Turu, Kur, K_Doviz) VALUES ('100', 'Gelen Havale', 'USD', NULL)"));
  db->exec(QStringLiteral("INSERT INTO Havale (K_Hesap_No, Islem_Turu, Kur, K_Doviz) VALUES ('100', 'Giden Havale', 'EUR', 'TL')"));
  runReportSteps();
  expectModel(*report, QStringLiteral("Rapor_Tablolari_Olustur"));
  // expectTable is called directly here because expectModel skips entries marked addOnly, and the
  // columns added to existing tables need checking too.
  for (const TableDef& t : tables(QStringLiteral("Rapor_Alanlari_Guncelle"))) expectTable(*report, t);
  // This counts tables in the model file, not in the database, so adding a table to that model
  // means changing the number here.
  EXPECT_EQ(tables(QStringLiteral("Rapor_Tablolari_Olustur")).size(), 7 + 22);

  // Columns with a starting value: shown-or-not flags and branch quantities.
  report->exec(QStringLiteral("INSERT INTO Genel_Durumum (Ay) VALUES ('01')"));
  // The row was inserted with Ay alone, so both flags come from the column defaults. They are
  // compared as exact text, capital letter included.
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT Toplam_Satis_T FROM Genel_Durumum")).toString(), QStringLiteral("True"));
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT Gelen_HavaleT FROM Genel_Durumum")).toString(), QStringLiteral("False"));
  report->exec(QStringLiteral("INSERT INTO Sube_Depo_Bilgisi (Stok_Kodu) VALUES ('A1')"));
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT Sube10_Depo5 FROM Sube_Depo_Bilgisi")).toDouble(), 0.0);
  EXPECT_FALSE(report->scalar(QStringLiteral("SELECT Sube10_Depo5 FROM Sube_Depo_Bilgisi")).isNull());

  // The rate of incoming wire transfers was copied once, when the daily
  // cash report gained its item column.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT K_Doviz FROM Havale WHERE Islem_Turu = 'Gelen Havale'")).toString(),
            QStringLiteral("USD"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT K_Doviz FROM Havale WHERE Islem_Turu = 'Giden Havale'")).toString(),
            QStringLiteral("TL"));
  // Kur still says USD in this row. If the second run copied the rate again, GBP would be
  // overwritten and the last check would fail.
  db->exec(QStringLiteral("UPDATE Havale SET K_Doviz = 'GBP' WHERE Islem_Turu = 'Gelen Havale'"));

  const QStringList second = runReportSteps();
  EXPECT_TRUE(second.isEmpty()) << second.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT K_Doviz FROM Havale WHERE Islem_Turu = 'Gelen Havale'")).toString(),
            QStringLiteral("GBP"));
}

// An older report database: its summary table has a narrow group column, a
// check constraint and none of the later columns.
TEST_P(ReportDatabaseTest, OlderReportDatabaseIsWidenedAndCompleted) {
  // Made before the steps run, so they meet an existing table. Only Stok_Grubu, at 50, is below
  // its final width; Stok_Adi already has 150.
  report->exec(QStringLiteral("CREATE TABLE Stok_Islem_Ozet (Stok_Kodu %1, Stok_Grubu %2, Stok_Adi %3, Satis_Mik DOUBLE PRECISION)")
                   .arg(varchar(25), varchar(50), varchar(150)));
  report->exec(QStringLiteral("INSERT INTO Stok_Islem_Ozet (Stok_Kodu, Stok_Grubu, Stok_Adi, Satis_Mik) "
                              "VALUES ('A1', 'Çay ve Şeker Ürünleri', 'İnce Belli', 1)"));
  // PostgreSQL checks existing rows when a constraint is added; the row above passes with a
  // quantity of 1.
  if (!isSqlite())
    report->exec(QStringLiteral("ALTER TABLE Stok_Islem_Ozet ADD CONSTRAINT SDDCA CHECK (Satis_Mik >= 0)"));

  const QStringList done = runReportSteps();
  // Keeps only statements that alter a column, as the same run also adds the missing columns and
  // creates the other tables.
  const QStringList changes = done.filter(QRegularExpression(QStringLiteral("ALTER COLUMN")));
  if (isSqlite()) {
    EXPECT_TRUE(changes.isEmpty()) << changes.join(QLatin1Char('\n')).toStdString();
  } else {
    // One statement is expected, taking Stok_Grubu from 50 to 150. A second would mean that a
    // column already wide enough was altered as well.
    ASSERT_EQ(changes.size(), 1) << changes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(changes.first().contains(QLatin1String("Stok_Grubu")));
    EXPECT_EQ(width(*report, "Stok_Islem_Ozet", "Stok_Grubu"), 150);
    // On PostgreSQL, changing a column's type without naming a collation puts it back to the
    // type's default, so the widening has to carry the collation along.
    EXPECT_EQ(report->column(QStringLiteral("Stok_Islem_Ozet"), QStringLiteral("Stok_Grubu"))->collation,
              QStringLiteral("tr_ci"));
    report->exec(QStringLiteral("INSERT INTO Stok_Islem_Ozet (Stok_Kodu, Satis_Mik) VALUES ('A2', -1)"));  // the check is gone
  }
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT Stok_Grubu FROM Stok_Islem_Ozet WHERE Stok_Kodu = 'A1'")).toString(),
            QStringLiteral("Çay ve Şeker Ürünleri"));
  for (const TableDef& t : tables(QStringLiteral("Rapor_Alanlari_Guncelle")))
    if (t.name == QLatin1String("Stok_Islem_Ozet")) expectTable(*report, t);

  const QStringList second = runReportSteps();
  EXPECT_TRUE(second.isEmpty()) << second.join(QLatin1Char('\n')).toStdString();
}

// The five names of the stock reports take 150 characters: a new report
// database has them at that width, an older one with narrow columns gets
// them widened on PostgreSQL, values kept (SQLite keeps any text in any
// column and changes nothing).
TEST_P(ReportDatabaseTest, StockReportNamesTake150Characters) {
  const struct {
    const char* table;
    const char* column;
  } names[] = {{"Stok_Islem_Ozet", "Stok_Grubu"},
               {"Stok_Islem_Ozet", "Stok_Adi"},
               {"Stok_Kalan_Rapor", "Grup"},
               {"Stok_Kalan_Rapor", "Mal_Adi"},
               {"Stok_Kalan_Rapor", "Stok_Adi"}};
  // Ç takes two bytes in UTF-8, so this is 150 characters but 300 bytes; a width counted in bytes
  // would not hold it.
  const QString longName = QStringLiteral("Ç").repeated(150);

  runReportSteps();
  for (const auto& n : names) {
    SCOPED_TRACE(n.column);
    ASSERT_TRUE(report->column(QLatin1String(n.table), QLatin1String(n.column)).has_value());
    EXPECT_EQ(width(*report, n.table, n.column), 150);
    report->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:v)").arg(QLatin1String(n.table), QLatin1String(n.column)),
                 {{QStringLiteral("v"), longName}});
    // Each pass inserts a row with one column filled. The rows from earlier passes hold NULL in
    // this column, so the condition picks out the row just written.
    EXPECT_EQ(report
                  ->scalar(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL")
                               .arg(QLatin1String(n.table), QLatin1String(n.column)))
                  .toString(),
              longName);
  }
  if (isSqlite()) return;

  // An older report database: both tables with their names at 50.
  for (const char* table : {"Stok_Islem_Ozet", "Stok_Kalan_Rapor"})
    report->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
  // The rows with 150-character names had to be deleted first: PostgreSQL refuses to narrow a
  // column to 50 while a longer value is stored in it.
  for (const auto& n : names) {
    report->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                     .arg(QLatin1String(n.table), QLatin1String(n.column), varchar(50)));
    report->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('İnce Belli Çay Bardağı')")
                     .arg(QLatin1String(n.table), QLatin1String(n.column)));
  }
  // The columns were altered behind the catalogue cache, which was last read when they were 150
  // wide. With that stale width the steps could find nothing to widen.
  report->forgetCatalogue();
  const QStringList changes = runReportSteps().filter(QStringLiteral("ALTER COLUMN"));
  // One statement for each of the five narrowed names.
  EXPECT_EQ(changes.size(), 5) << changes.join(QLatin1Char('\n')).toStdString();
  for (const auto& n : names) {
    SCOPED_TRACE(n.column);
    EXPECT_EQ(width(*report, n.table, n.column), 150);
    EXPECT_EQ(report
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'İnce Belli Çay Bardağı'")
                               .arg(QLatin1String(n.table), QLatin1String(n.column)))
                  .toInt(),
              1);
  }
}

// Columns created narrow reach the widths of this version on PostgreSQL;
// SQLite keeps any text in any column and only gains the missing column.
TEST_P(ReportDatabaseTest, TypeFixesWidenOnceAndKeepKeysAndValues) {
  {
    // Creates the tables that the type fixes work on, in both databases. This Upgrade ends with
    // the block, so its statements don't mix with those of the run under test.
    Upgrade u(*db, *report);
    u.Ana_Tablolari_Olustur();
    u.Ek_Tablolari_Olustur();
    u.Rapor_Tablolari_Olustur();
  }
  if (!isSqlite()) {
    // The layout of an older database: new ones are created at the final widths.
    const struct {
      const char* table;
      const char* column;
      int width;
    } narrow[] = {{"Musteri", "Firma", 20},           {"Gaz_Irsaliye", "Irsaliye_No", 20},
                  {"Evrak_Dokum", "Evrak_Adi", 25},   {"Evrak_Dokum", "Dosya_Adi", 50},
                  {"Grup_Agac_Sistem", "Grup_Adi", 25}, {"Stok_Islem_Macro", "Alan_Listesi", 500},
                  {"Urun_Isimleri", "Urun_Ad", 50},   {"Teklif_Siparis_Modeli_Alt", "Stok_Grubu", 50}};
    for (const auto& n : narrow)
      db->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                   .arg(QLatin1String(n.table), QLatin1String(n.column), varchar(n.width)));
    // Dropped so that the index found at the end can only have been made by the type fix step.
    db->exec(QStringLiteral("DROP INDEX Gaz_Irsaliye_Trans"));
    // Turns both columns into text so that the step has something to convert back to numbers. It
    // also lets the empty Ay be inserted below, which an integer column would reject.
    for (const char* column : {"Gun", "Ay"})
      db->exec(QStringLiteral("ALTER TABLE Gorusme_Gunleri ALTER COLUMN %1 TYPE %2 USING %1::text")
                   .arg(QLatin1String(column), varchar(25)));
    report->exec(QStringLiteral("ALTER TABLE Siparis_Rapor ALTER COLUMN Sip_No TYPE %1").arg(varchar(10)));
  }
  // These rows go in after the narrowing and fit the old widths, for instance a Firma of 10
  // characters in a column of 20.
  db->exec(QStringLiteral("INSERT INTO Evrak_Dokum (Evrak_Adi, Islem_Turu, Dosya_Adi) VALUES ('Fatura', 'Satış', 'f.kreport')"));
  db->exec(QStringLiteral("INSERT INTO Gorusme_Gunleri (Musteri_no, Gun, Ay) VALUES ('M1', '5', '')"));
  db->exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Firma) VALUES ('M1', 'Kısa Firma')"));

  Upgrade u(*db, *report);
  u.Alan_Tiplerini_Duzelt();
  const QStringList done = u.executed();
  EXPECT_TRUE(db->column(QStringLiteral("Musteri"), QStringLiteral("Ana_Cari_Kod")).has_value());
  if (isSqlite()) {
    // Any statement other than an added column fails here, so SQLite tables must not be altered in
    // type or rebuilt.
    for (const QString& s : done) EXPECT_TRUE(s.contains(QLatin1String(" ADD COLUMN "))) << s.toStdString();
  } else {
    // The widths expected after the fix, for the same columns narrowed above: Firma goes from 20
    // to 30, Evrak_Adi from 25 to 255.
    const struct {
      const char* table;
      const char* column;
      int width;
    } widened[] = {{"Evrak_Dokum", "Evrak_Adi", 255}, {"Evrak_Dokum", "Dosya_Adi", 255},
                   {"Musteri", "Firma", 30},          {"Gaz_Irsaliye", "Irsaliye_No", 50},
                   {"Grup_Agac_Sistem", "Grup_Adi", 150}, {"Stok_Islem_Macro", "Alan_Listesi", 3000},
                   {"Urun_Isimleri", "Urun_Ad", 150}, {"Teklif_Siparis_Modeli_Alt", "Stok_Grubu", 150}};
    for (const auto& w : widened) EXPECT_EQ(width(*db, w.table, w.column), w.width) << w.table << "." << w.column;
    EXPECT_EQ(width(*report, "Siparis_Rapor", "Sip_No"), 25);
    EXPECT_EQ(width(*db, "Siparis_Rapor", "Sip_No"), -1);  // never looked for in the company database
    // The key stays on the widened column; the NOT NULL of a required one too.
    EXPECT_EQ(db->primaryKey(QStringLiteral("Evrak_Dokum")), QStringList{QStringLiteral("evrak_adi")});
    EXPECT_FALSE(db->column(QStringLiteral("Urun_Isimleri"), QStringLiteral("Urun_Ad"))->nullable);
    EXPECT_EQ(db->column(QStringLiteral("Musteri"), QStringLiteral("Firma"))->collation, QStringLiteral("tr_ci"));
    // Meeting days became numbers; an empty text became NULL.
    EXPECT_EQ(db->column(QStringLiteral("Gorusme_Gunleri"), QStringLiteral("Gun"))->type, FieldType::Integer);
    // Adding 1 to the stored '5' gives 6, so the value survived the conversion and takes part in
    // arithmetic.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Gun + 1 FROM Gorusme_Gunleri")).toInt(), 6);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Ay FROM Gorusme_Gunleri")).isNull());
    // Gas delivery notes are indexed once their numbers are widened.
    const QVector<IndexInfo> idx = db->indexes(QStringLiteral("Gaz_Irsaliye"));
    // Names are compared without case because PostgreSQL folds unquoted names to lower case.
    // Joining the columns checks their order too: Irsaliye_No must come first.
    EXPECT_TRUE(std::any_of(idx.cbegin(), idx.cend(), [](const IndexInfo& i) {
      return i.name.compare(QLatin1String("Gaz_Irsaliye_Trans"), Qt::CaseInsensitive) == 0 &&
             i.columns.join(QLatin1Char(',')).toLower() == QLatin1String("irsaliye_no,islem_turu");
    }));
  }
  // Checked on both engines: the values must outlive the widening.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Evrak_Adi FROM Evrak_Dokum")).toString(), QStringLiteral("Fatura"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Firma FROM Musteri")).toString(), QStringLiteral("Kısa Firma"));

  Upgrade again(*db, *report);
  again.Alan_Tiplerini_Duzelt();
  EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
}

// The whole chain twice on new databases: the second run changes nothing.
TEST_P(ReportDatabaseTest, WholeChainRunsTwiceWithoutChange) {
  // SetUp has already created the core tables, so even this first run has to accept tables that
  // exist.
  Upgrade(*db, *report).run();
  expectModel(*report, QStringLiteral("Rapor_Tablolari_Olustur"));
  // A separate object, so that executed() lists the second run only.
  Upgrade second(*db, *report);
  second.run();
  EXPECT_TRUE(second.executed().isEmpty()) << second.executed().join(QLatin1Char('\n')).toStdString();
}

#include "schema/Upgrade.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include "ModelCheck.h"
#include "TestDatabase.h"
#include "platform/Dataset.h"
#include "platform/TurkishText.h"
#include "schema/Model.h"

using namespace schema;

namespace {

class UpgradeTest : public CompanyAndReportTest {
 protected:
  void expectModel(const QString& model) { ::expectModel(*db, model); }

  // Both databases hold the tables of the whole chain as finalTable describes
  // them: no column, type, width, integer size, key or index more or less.
  void expectFullModel() {
    for (Connection* c : {db.get(), report.get()}) {
      c->forgetCatalogue();
      for (const QString& name : c->tables()) {
        if (name.compare(QLatin1String("Sema_Surumu"), Qt::CaseInsensitive) == 0) continue;
        SCOPED_TRACE(name.toStdString());
        const TableDef t = Upgrade::finalTable(name);
        expectTable(*c, t);
        EXPECT_EQ(c->columns(name).size(), t.columns.size());
      }
    }
    for (const char* model : {"core", "Ana_Tablolari_Olustur", "Ek_Tablolari_Olustur"})
      for (const TableDef& t : tables(QLatin1String(model))) EXPECT_TRUE(db->hasTable(t.name)) << t.name.toStdString();
    for (const TableDef& t : tables(QStringLiteral("Rapor_Tablolari_Olustur")))
      EXPECT_TRUE(report->hasTable(t.name)) << t.name.toStdString();
  }
};

QString utf8(const char* text) { return QString::fromUtf8(text); }

// The index of a step in run().
int stepIndex(const char* name) {
  for (int i = 0; i < Upgrade::stepCount(); ++i)
    if (Upgrade::stepName(i) == QLatin1String(name)) return i;
  ADD_FAILURE() << "no step " << name;
  return -1;
}

BALMO_ON_BOTH_ENGINES(UpgradeTest);

}  // namespace

TEST_P(UpgradeTest, NewDatabaseGetsTheWholeLayoutAndASecondRunChangesNothing) {
  EXPECT_TRUE(Upgrade::needed(*db, *report));
  EXPECT_EQ(Upgrade::firstPendingStep(*db, *report), 0);
  Upgrade first(*db, *report);
  first.run();
  expectModel(QStringLiteral("core"));
  expectModel(QStringLiteral("Sistem_Tablolari_Guncelle"));
  EXPECT_FALSE(Upgrade::needed(*db, *report));
  EXPECT_EQ(Upgrade::firstPendingStep(*db, *report), Upgrade::stepCount());
  // The report steps record their versions in the report database.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sema_Surumu")).toInt(), 10);
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT COUNT(*) FROM Sema_Surumu")).toInt(), 3);

  Upgrade second(*db, *report);
  second.run();
  EXPECT_TRUE(second.executed().isEmpty()) << second.executed().join(QLatin1Char('\n')).toStdString();
  // A stock code is the card's key.
  EXPECT_EQ(db->primaryKey(QStringLiteral("Stok")).join(QLatin1Char(',')).toLower(), QStringLiteral("mal_kodu"));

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
  expectFullModel();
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
  EXPECT_FALSE(Upgrade::needed(*db, *report));
}

// A chain stopped in the middle of a step after the one that adds the marker
// column (a refused statement here; a kill or a power cut leaves the same,
// the step's transaction gone) is resumed at that step, on a database whose
// tables gain their columns step by step as older versions made them: the
// steps before it do not run again, and both databases reach the full model.
// At full version nothing is pending and nothing runs.
TEST_P(UpgradeTest, ChainStoppedInALaterStepResumesThereAndReachesTheModel) {
  const int stopped = stepIndex("Ana_Alanlari_Guncelle");
  Upgrade first(*db, *report);
  first.createTablesWhole = false;
  int step = -1, added = 0;
  first.onStep = [&](const QString&, int index, int) { step = index; };
  first.beforeStatement = [&](const QString& sql) {
    if (step == stopped && sql.contains(QLatin1String(" ADD COLUMN ")) && ++added == 300)
      throw DatabaseError(QStringLiteral("sunucuyla bağlantı koptu"));
  };
  try {
    first.run();
    FAIL() << "the chain was not stopped";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(QLatin1String("Ana_Alanlari_Guncelle"))) << e.message().toStdString();
  }
  ASSERT_EQ(added, 300);
  db->forgetCatalogue();
  report->forgetCatalogue();
  // The marker is there, yet the chain is not done.
  EXPECT_TRUE(db->column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Devir2007")).has_value());
  EXPECT_FALSE(db->column(QStringLiteral("Satis_Alt"), QStringLiteral("Satir_Miktar")).has_value());
  EXPECT_TRUE(Upgrade::needed(*db, *report));
  ASSERT_EQ(Upgrade::firstPendingStep(*db, *report), stopped);

  Upgrade resumed(*db, *report);
  QVector<int> ran;
  resumed.onStep = [&](const QString&, int index, int count) {
    EXPECT_EQ(count, Upgrade::stepCount());
    ran << index;
  };
  resumed.runFrom(Upgrade::firstPendingStep(*db, *report));
  QVector<int> expected;
  for (int i = stopped; i < Upgrade::stepCount(); ++i) expected << i;
  EXPECT_EQ(ran, expected);
  expectFullModel();
  EXPECT_FALSE(Upgrade::needed(*db, *report));
  EXPECT_EQ(Upgrade::firstPendingStep(*db, *report), Upgrade::stepCount());

  // The next start finds nothing to do; the whole chain asked for changes nothing.
  Upgrade again(*db, *report);
  again.onStep = [&](const QString& caption, int, int) { ADD_FAILURE() << caption.toStdString(); };
  again.runFrom(Upgrade::firstPendingStep(*db, *report));
  again.onStep = nullptr;
  again.run();
  EXPECT_TRUE(again.executed().isEmpty()) << again.executed().join(QLatin1Char('\n')).toStdString();
}

// A database made by an earlier version: the chain recorded as done up to
// Lot_Numarasi_Duzelt, the stock report without its item name, and on
// PostgreSQL 32-bit integers wherever the model says bigint (counters
// included). The layout steps bring it to the model, and the widened
// counters go past 2^31.
TEST_P(UpgradeTest, DatabaseOfAnEarlierVersionComesToTheModel) {
  Upgrade(*db, *report).run();
  const int first = stepIndex("completeCompanyLayout");
  for (Connection* c : {db.get(), report.get()})
    for (int i = first; i < Upgrade::stepCount(); ++i)
      c->exec(QStringLiteral("DELETE FROM Sema_Surumu WHERE Adim = :a"), {{QStringLiteral("a"), Upgrade::stepName(i)}});
  report->exec(QStringLiteral("ALTER TABLE Stok_Kalan_Rapor DROP COLUMN Mal_Adi"));
  int narrowed = 0;
  if (!isSqlite()) {
    for (Connection* c : {db.get(), report.get()}) {
      c->forgetCatalogue();
      for (const QString& table : c->tables()) {
        if (table.compare(QLatin1String("Sema_Surumu"), Qt::CaseInsensitive) == 0) continue;
        for (const ColumnDef& col : Upgrade::finalTable(table).columns) {
          if (col.type != FieldType::Integer || col.integerBytes < 8) continue;
          c->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE integer").arg(table, col.name));
          ++narrowed;
        }
      }
    }
    EXPECT_GE(narrowed, 30);
  }
  db->forgetCatalogue();
  report->forgetCatalogue();
  ASSERT_EQ(Upgrade::firstPendingStep(*db, *report), first);

  Upgrade fix(*db, *report);
  fix.runFrom(first);
  const QStringList widened = fix.executed().filter(QStringLiteral(" TYPE BIGINT"));
  EXPECT_EQ(widened.size(), narrowed) << fix.executed().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(fix.executed().size(), narrowed + 1) << fix.executed().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(fix.executed().contains(QStringLiteral("ALTER TABLE Stok_Kalan_Rapor ADD COLUMN Mal_Adi ") +
                                      report->dialect().columnType(FieldType::String, 150)));
  expectFullModel();
  EXPECT_FALSE(Upgrade::needed(*db, *report));

  constexpr qint64 past = 3000000000LL;
  for (Connection* c : {db.get(), report.get()}) {
    const QString table = c == db.get() ? QStringLiteral("Visa_Taksiti") : QStringLiteral("Borc_Alacak");
    SCOPED_TRACE(table.toStdString());
    if (isSqlite())
      c->exec(QStringLiteral("INSERT INTO %1 (Kayit_no) VALUES (:k)").arg(table), {{QStringLiteral("k"), past - 1}});
    else
      c->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN Kayit_no RESTART WITH %2").arg(table).arg(past));
    c->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT MAX(Kayit_no) FROM %1").arg(table)).toLongLong(), past);
  }
  db->exec(QStringLiteral("INSERT INTO Visa_Taksiti (Islem_No) VALUES (:v)"), {{QStringLiteral("v"), past + 7}});
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(Islem_No) FROM Visa_Taksiti")).toLongLong(), past + 7);
}

// An older database whose Stok has no key on the code gains a unique index,
// unless cards share a code (compared the Turkish way): then the step goes
// through, leaves the table as it is and reports the codes in Turkish, also
// in the operation log; a later run adds the index once they differ.
TEST_P(UpgradeTest, StockCodesBecomeUniqueUnlessCardsShareOne) {
  db->exec(QStringLiteral("CREATE TABLE Stok (Mal_Kodu %1 NOT NULL, Mal_Adi %1)")
               .arg(db->dialect().columnType(FieldType::String, 25)));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  for (const char* kod : {"KALEM", "kalem", "SİLGİ", "DEFTER", "defter", "Defter"})
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu) VALUES (:k)"),
             {{QStringLiteral("k"), QString::fromUtf8(kod)}});

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  ASSERT_EQ(first.warnings().size(), 1);
  const QString warning = first.warnings().first();
  EXPECT_TRUE(warning.startsWith(QStringLiteral("Stok kartlarında aynı kodu taşıyan kartlar var: ")))
      << warning.toStdString();
  EXPECT_TRUE(warning.contains(QStringLiteral("(2 kart)")) && warning.contains(QStringLiteral("(3 kart)")))
      << warning.toStdString();
  EXPECT_FALSE(warning.contains(QStringLiteral("SİLGİ")));
  EXPECT_EQ(
      db->scalar(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Islem LIKE 'Stok kartlarında aynı kodu%'")).toInt(),
      1);
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu) VALUES ('SİLGİ')"));  // nothing keeps codes unique yet

  db->exec(QStringLiteral("DELETE FROM Stok WHERE Mal_Kodu IN ('KALEM', 'SİLGİ', 'DEFTER')"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty());
  EXPECT_EQ(second.executed().filter(QStringLiteral("UNIQUE INDEX")),
            QStringList{QStringLiteral("CREATE UNIQUE INDEX UQ_Stok_Mal_Kodu ON Stok (Mal_Kodu)")});
  db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu) VALUES ('KALEM')"));
  try {
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu) VALUES ('Kalem')"));
    ADD_FAILURE() << "a second card took the code";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  Upgrade third(*db, *report);
  third.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(third.executed().filter(QStringLiteral("UNIQUE INDEX")).isEmpty());
}

// Profile names are kept unique the same way: an older Fis_Turu without a
// key gains a unique index once no two profiles share a name; a table the
// step makes has the name as its key and the four reserved profiles.
TEST_P(UpgradeTest, ProfileNamesBecomeUniqueAndANewTableHoldsTheReservedProfiles) {
  db->exec(QStringLiteral("CREATE TABLE Fis_Turu (Fis_Adi %1, Fis_Turu %2)")
               .arg(db->dialect().columnType(FieldType::String, 15), db->dialect().columnType(FieldType::String, 25)));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  for (const char* name : {"TOPTAN", "toptan", "PERAKENDE"})
    db->exec(QStringLiteral("INSERT INTO Fis_Turu (Fis_Adi) VALUES (:a)"), {{QStringLiteral("a"), QString::fromUtf8(name)}});

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  ASSERT_EQ(first.warnings().size(), 1);
  EXPECT_TRUE(first.warnings().first().startsWith(QStringLiteral("Fiş türlerinde aynı adı taşıyan kayıtlar var: ")))
      << first.warnings().first().toStdString();
  EXPECT_TRUE(first.warnings().first().contains(QStringLiteral("(2 kayıt)")));
  // An existing table is given no profiles.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Fis_Turu")).toInt(), 3);

  db->exec(QStringLiteral("DELETE FROM Fis_Turu WHERE Fis_Adi = 'TOPTAN'"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty());
  EXPECT_EQ(second.executed().filter(QStringLiteral("UNIQUE INDEX")),
            QStringList{QStringLiteral("CREATE UNIQUE INDEX UQ_Fis_Turu_Fis_Adi ON Fis_Turu (Fis_Adi)")});
  try {
    db->exec(QStringLiteral("INSERT INTO Fis_Turu (Fis_Adi) VALUES ('Perakende')"));
    ADD_FAILURE() << "a second profile took the name";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }

  // A new company.
  db->exec(QStringLiteral("DROP TABLE Fis_Turu"));
  db->forgetCatalogue();
  Upgrade(*db, *report).run();
  const QStringList key = db->primaryKey(QStringLiteral("Fis_Turu"));
  ASSERT_EQ(key.size(), 1);
  EXPECT_EQ(key.first().compare(QLatin1String("Fis_Adi"), Qt::CaseInsensitive), 0);
  QStringList profiles;
  QSqlQuery& q = db->run(
      QStringLiteral("SELECT Fis_Adi, Fis_Turu, Stok_Entegre, Cari_Entegre, Express, Kar_E, Kdv_Oran_E, "
                     "Uyg_Sat_Fiyat, Kdv_Ekle, Kdv_Yansit FROM Fis_Turu ORDER BY Fis_Adi"),
      {});
  while (q.next()) {
    QStringList values;
    for (int i = 0; i < 10; ++i) values << q.value(i).toString();
    profiles << values.join(QLatin1Char('|'));
  }
  db->release(q);
  EXPECT_EQ(profiles, (QStringList{
                          QStringLiteral("EXPRESS|Fiş|True|True|True|False|False| | | "),
                          QStringLiteral("FATURALANDI|Fatura|True|True|False|False|False| | | "),
                          QStringLiteral("IPTAL|Fatura|False|False|False|False|False| | | "),
                          QStringLiteral("VARSAYILAN|Fatura|True|True|False|False|False| | | "),
                      }));
}

namespace {

// A row of the invoice-number register; nullptr: NULL.
struct RegisterRow {
  int cins;
  double numara;
  const char* tur;
  const char* firma;
};

void registerRow(Connection& db, const RegisterRow& r) {
  db.exec(QStringLiteral("INSERT INTO Fat_Numarasi (Cins_No, Numara, Islem_Turu, Firma_Adi) VALUES (:c, :n, :t, :f)"),
          {{QStringLiteral("c"), r.cins},
           {QStringLiteral("n"), r.numara},
           {QStringLiteral("t"), r.tur ? QVariant(QString::fromUtf8(r.tur)) : QVariant()},
           {QStringLiteral("f"), r.firma ? QVariant(QString::fromUtf8(r.firma)) : QVariant()}});
}

// An older register (Firma_Adi of 25 characters, no Mukerrer), with the
// key of earlier versions on number, side and title when keyed, holding
// the rows in the order given; and the log the warnings go to.
void oldInvoiceRegister(Connection& db, bool keyed, std::initializer_list<RegisterRow> rows) {
  const Dialect& d = db.dialect();
  db.exec(QStringLiteral("CREATE TABLE Fat_Numarasi (Cins_No %1, Cins %2, Numara %1, Islem_Turu %2, Firma_Adi %3)")
              .arg(d.columnType(FieldType::Float), d.columnType(FieldType::String, 50),
                   d.columnType(FieldType::String, 25)));
  if (keyed)
    db.exec(QStringLiteral("CREATE UNIQUE INDEX UQ_Fat_Numarasi ON Fat_Numarasi (Numara, Islem_Turu, Firma_Adi)"));
  db.exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), d));
  for (const RegisterRow& r : rows) registerRow(db, r);
}

// Each register row by its Cins_No, with its mark: "5" or "5 Mukerrer".
QStringList registerMarks(Connection& db) {
  QStringList out;
  QSqlQuery& q = db.run(QStringLiteral("SELECT Cins_No, Mukerrer FROM Fat_Numarasi ORDER BY Cins_No"), {});
  while (q.next())
    out << QString::number(q.value(0).toInt()) +
               (q.value(1).toString() == QLatin1String("True") ? QStringLiteral(" Mukerrer") : QString());
  db.release(q);
  return out;
}

// Whether the register takes the row, or refuses it as a repeated key.
bool registerTakes(Connection& db, const RegisterRow& r) {
  try {
    registerRow(db, r);
    return true;
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
    return false;
  }
}

// The register's indexes by name (lower case), "unique" after a unique one.
QStringList registerIndexes(Connection& db) {
  db.forgetCatalogue();
  QStringList out;
  for (const IndexInfo& i : db.indexes(QStringLiteral("Fat_Numarasi")))
    out << i.name.toLower() + (i.unique ? QStringLiteral(" unique") : QString());
  out.sort();
  return out;
}

const QStringList kRegisterIndexes = {QStringLiteral("uq_fat_numarasi_alis unique"),
                                      QStringLiteral("uq_fat_numarasi_satis unique")};

}  // namespace

// A new company's register: the company's own number once, whatever the
// title (none, NULL, another); the other party's once per party, so two
// suppliers may give the same number.
TEST_P(UpgradeTest, NewCompanyInvoiceNumbersAreUniqueInTheCompanyAndPerSupplier) {
  Upgrade u(*db, *report);
  u.Cekirdek_Tablolari_Olustur();
  EXPECT_EQ(registerIndexes(*db), kRegisterIndexes);
  const struct {
    RegisterRow row;
    bool taken;
  } cases[] = {
      {{1, 401, "Satış", nullptr}, true},
      {{2, 401, "Satış", ""}, false},
      {{3, 401, "SATIŞ", "YENİ ÜNVAN"}, false},
      {{4, 402, "Satış", ""}, true},
      {{5, 402, "Satış", nullptr}, false},
      {{6, 4711, "Alış", "C1"}, true},
      {{7, 4711, "Alış", "C2"}, true},
      {{8, 4711, "Alış", "c1"}, false},
      // A purchase number is no sale's: each side keeps its own.
      {{9, 401, "Alış", "C1"}, true},
      {{10, 4711, "Satış", "FİRMA"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.cins);
    EXPECT_EQ(registerTakes(*db, c.row), c.taken);
  }
}

// An older register whose own numbers repeat because the key of earlier
// versions took the company's title in (a company without a title, NULL,
// repeats nothing; a changed title starts again) still comes up to date:
// Firma_Adi takes a company's title, no row is deleted, every row but the
// first of each repeated number (the lowest Cins_No, whatever order the rows
// were written in) is marked Mukerrer and named in the warning, the model's
// keys take the earlier one's place, and from then on a repeated number of
// the company is refused under any title. A second run changes nothing.
TEST_P(UpgradeTest, RepeatedOwnInvoiceNumbersAreMarkedAndThenRefused) {
  oldInvoiceRegister(*db, true,
                     {{7, 13, "Satış", nullptr},
                      {5, 13, "Satış", nullptr},
                      {6, 13, "satış", nullptr},
                      {1, 12, "Satış", "FİRMA"},
                      {2, 12, "SATIŞ", "ESKİ ÜNVAN"},
                      {3, 12, "Alış", "C1"},
                      {4, 12, "Alış", "C2"},
                      {8, 14, "Satış", "FİRMA"}});

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  EXPECT_EQ(first.warnings(),
            QStringList{utf8("Fatura numarası kayıtlarında aynı numarayı tekrarlayan kayıtlar vardı: 12 / Satış (2 "
                             "kayıt), 13 / Satış (3 kayıt). Hiçbir kayıt silinmedi; her numaranın ilk kaydı "
                             "dışındakiler mükerrer olarak işaretlendi (Mukerrer) ve bundan sonra bu numaralar yeniden "
                             "verilemez. Bu numaraları taşıyan faturaları kontrol ediniz.")});
  db->forgetCatalogue();
  EXPECT_EQ(db->column(QStringLiteral("Fat_Numarasi"), QStringLiteral("Firma_Adi"))->width, 150);
  EXPECT_EQ(registerMarks(*db), (QStringList{QStringLiteral("1"), QStringLiteral("2 Mukerrer"), QStringLiteral("3"),
                                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6 Mukerrer"),
                                             QStringLiteral("7 Mukerrer"), QStringLiteral("8")}));
  EXPECT_EQ(registerIndexes(*db), kRegisterIndexes);

  // clang-format off
  const struct {
    RegisterRow row;
    bool taken;
  } cases[] = {
      {{9, 12, "Satış", "YENİ ÜNVAN"}, false},
      {{10, 13, "Satış", nullptr}, false},
      {{11, 14, "Satış", ""}, false},
      {{12, 12, "Alış", "C1"}, false},
      {{13, 12, "Alış", "C3"}, true},
      {{14, 15, "Satış", nullptr}, true},
      {{15, 15, "Satış", "FİRMA"}, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.cins);
    EXPECT_EQ(registerTakes(*db, c.row), c.taken);
  }

  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty());
  EXPECT_TRUE(second.executed().filter(QStringLiteral("Fat_Numarasi")).isEmpty());
}

// A register of the versions before any key, where the other party's
// numbers repeat too: a supplier's number twice (compared the Turkish way,
// ignoring case) keeps its first row; rows without a party, or of no side,
// repeat nothing and stay unmarked. Then the same supplier's number is
// refused, another supplier's taken.
TEST_P(UpgradeTest, RepeatedSupplierInvoiceNumbersAreMarkedPerSupplier) {
  oldInvoiceRegister(*db, false,
                     {{2, 20, "Alış", "c1"},
                      {1, 20, "Alış", "C1"},
                      {3, 20, "Alış", "C2"},
                      {4, 20, "Alış", nullptr},
                      {5, 20, "Alış", nullptr},
                      {6, 20, "Satış", "FİRMA"},
                      {7, 21, nullptr, nullptr},
                      {8, 21, nullptr, nullptr}});

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  ASSERT_EQ(first.warnings().size(), 1);
  EXPECT_TRUE(first.warnings().first().startsWith(
      utf8("Fatura numarası kayıtlarında aynı numarayı tekrarlayan kayıtlar vardı: 20 / Alış / ")))
      << first.warnings().first().toStdString();
  EXPECT_TRUE(first.warnings().first().contains(utf8(" (2 kayıt). Hiçbir kayıt silinmedi;")))
      << first.warnings().first().toStdString();
  EXPECT_EQ(registerMarks(*db),
            (QStringList{QStringLiteral("1"), QStringLiteral("2 Mukerrer"), QStringLiteral("3"), QStringLiteral("4"),
                         QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
  EXPECT_EQ(registerIndexes(*db), kRegisterIndexes);
  EXPECT_FALSE(registerTakes(*db, {9, 20, "Alış", "C1"}));
  EXPECT_TRUE(registerTakes(*db, {10, 20, "Alış", "C3"}));
  EXPECT_FALSE(registerTakes(*db, {11, 20, "Satış", nullptr}));
}

// A cheque or note slip number is given once per slip kind: an older
// Cek_Senet gains the unique index on kind and number, which leaves out
// the slips without a number (empty or NULL), once no number repeats in a
// kind; until then the repeats are reported and the table keeps them. A
// new company's table has the index from the start.
TEST_P(UpgradeTest, SlipNumbersBecomeUniquePerKind) {
  const Dialect& d = db->dialect();
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Cek_Senet")), d));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), d));
  const auto slip = [this](const char* tur, const char* kod) {
    db->exec(QStringLiteral("INSERT INTO Cek_Senet (Islem_Turu, Kod) VALUES (:t, :k)"),
             {{QStringLiteral("t"), utf8(tur)}, {QStringLiteral("k"), kod ? QVariant(utf8(kod)) : QVariant()}});
  };
  const std::pair<const char*, const char*> rows[] = {
      {"Çek Alınması", "5"},  {"Çek Alınması", "5"},  {"Çek Alınması", "6"},       {"Çek Verilmesi", "5"},
      {"Senet Alınması", ""}, {"Senet Alınması", ""}, {"Senet Alınması", nullptr}, {"Senet Alınması", nullptr}};
  for (const auto& [tur, kod] : rows) slip(tur, kod);

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  const QStringList uyarilar = first.warnings().filter(utf8("Çek ve senet fişlerinde"));
  ASSERT_EQ(uyarilar.size(), 1) << first.warnings().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(uyarilar.first().contains(utf8("Çek Alınması 5 (2 fiş)"))) << uyarilar.first().toStdString();
  EXPECT_FALSE(uyarilar.first().contains(utf8("Senet"))) << uyarilar.first().toStdString();
  EXPECT_FALSE(uyarilar.first().contains(utf8("Çek Verilmesi"))) << uyarilar.first().toStdString();
  EXPECT_TRUE(first.executed().filter(QStringLiteral("UQ_Cek_Senet_Kod")).isEmpty());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cek_Senet")).toInt(), 8);

  db->exec(QStringLiteral("DELETE FROM Cek_Senet WHERE Kayit_no = (SELECT MAX(Kayit_no) FROM Cek_Senet WHERE Kod = '5' "
                          "AND Islem_Turu = :t)"),
           {{QStringLiteral("t"), utf8("Çek Alınması")}});
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().filter(utf8("Çek ve senet fişlerinde")).isEmpty());
  EXPECT_EQ(second.executed().filter(QStringLiteral("UQ_Cek_Senet_Kod")).size(), 1);
  db->forgetCatalogue();
  try {
    slip("Çek Alınması", "5");
    ADD_FAILURE() << "a second slip took the number";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  // Another kind may use it, and slips without a number repeat freely.
  slip("Çek Verilmesi", "6");
  slip("Senet Alınması", "");
  slip("Senet Alınması", nullptr);
  Upgrade third(*db, *report);
  third.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(third.executed().filter(QStringLiteral("Cek_Senet")).isEmpty());
}

// The settings rows of an older company get numbers of their own, the ones
// without a number or sharing one renumbered in the order of their numbers
// (the unnumbered last), and the unique index by which a save finds its
// row; a second run writes nothing to them.
TEST_P(UpgradeTest, SettingsRowsAreNumberedOnceAndKeptUnique) {
  db->exec(QStringLiteral("CREATE TABLE Sistem (Kayit_No integer, Birim varchar(10))"));
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Birim) VALUES (NULL, 'a')"));
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Birim) VALUES (4, 'b')"));
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Birim) VALUES (4, 'c')"));
  db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Birim) VALUES (2, 'd')"));
  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  QStringList numbered;
  QSqlQuery& q = db->run(QStringLiteral("SELECT Kayit_No, Birim FROM Sistem ORDER BY Kayit_No"), {});
  while (q.next()) numbered << q.value(0).toString() + q.value(1).toString();
  db->release(q);
  EXPECT_EQ(numbered.join(QLatin1Char(',')), QStringLiteral("1d,2b,3c,4a"));
  db->forgetCatalogue();
  try {
    db->exec(QStringLiteral("INSERT INTO Sistem (Kayit_No, Birim) VALUES (2, 'e')"));
    ADD_FAILURE() << "a second row took the number";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.executed().filter(QStringLiteral("Kayit_No")).filter(QStringLiteral("Sistem")).isEmpty())
      << second.executed().filter(QStringLiteral("Sistem")).join(QLatin1Char('\n')).toStdString();
}

TEST_P(UpgradeTest, NewCompanySlipNumbersAreUniquePerKind) {
  Upgrade u(*db, *report);
  u.Cekirdek_Tablolari_Olustur();
  db->forgetCatalogue();
  db->exec(QStringLiteral("INSERT INTO Cek_Senet (Islem_Turu, Kod) VALUES ('Cek', '1')"));
  db->exec(QStringLiteral("INSERT INTO Cek_Senet (Islem_Turu, Kod) VALUES ('Cek', '')"));
  db->exec(QStringLiteral("INSERT INTO Cek_Senet (Islem_Turu, Kod) VALUES ('Cek', '')"));
  try {
    db->exec(QStringLiteral("INSERT INTO Cek_Senet (Islem_Turu, Kod) VALUES ('Cek', '1')"));
    ADD_FAILURE() << "a second slip took the number";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
}

namespace {

// The movement keys (Cari.Cari_Kodu_A) of an older database, read back with
// their Cari_Kayit_No in order: "row=key".
QStringList movementKeys(Connection& db) {
  QStringList out;
  QSqlQuery& q = db.run(QStringLiteral("SELECT Cari_Kayit_No, Cari_Kodu_A FROM Cari ORDER BY Cari_Kayit_No"), {});
  while (q.next()) out << q.value(0).toString() + QLatin1Char('=') + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString());
  db.release(q);
  return out;
}

// The indexes of Cari on the movement key: "name" or "name unique".
QStringList movementKeyIndexes(Connection& db) {
  db.forgetCatalogue();
  QStringList out;
  for (const IndexInfo& i : db.indexes(QStringLiteral("Cari")))
    if (i.columns.size() == 1 && i.columns.first().compare(QLatin1String("Cari_Kodu_A"), Qt::CaseInsensitive) == 0)
      out << i.name.toLower() + (i.unique ? QStringLiteral(" unique") : QString());
  out.sort();
  return out;
}

// Both indexes on the movement key: the plain one for the look-ups, the
// unique one for the rows with a key.
const QStringList kMovementKeyIndexes = {QStringLiteral("ix_cari_cari_kodu_a"),
                                         QStringLiteral("uq_cari_cari_kodu_a unique")};

// Writes Cari rows of an older database: key (nullptr: NULL) and the line
// in Ana_Table (0: none).
void oldMovements(Connection& db, std::initializer_list<std::pair<const char*, int>> rows) {
  for (const auto& [key, line] : rows)
    db.exec(QStringLiteral("INSERT INTO Cari (Cari_Kodu_A, Ana_Table) VALUES (:k, :a)"),
            {{QStringLiteral("k"), key ? QVariant(QString::fromUtf8(key)) : QVariant()},
             {QStringLiteral("a"), line ? QVariant(double(line)) : QVariant()}});
}

}  // namespace

// Older versions keyed the quick journal's rows "HZC" + line and "HZC1" +
// line: line 5's second row and line 15's first row both read "HZC15". Each
// row's line (Ana_Table) tells them apart: they become "HZC1:5" and
// "HZC:15", a key that does not read as its own line stays, and then the
// keys are unique. Running the step again changes nothing.
TEST_P(UpgradeTest, JournalMovementKeysAreSeparatedAndBecomeUnique) {
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Cari")), db->dialect()));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  oldMovements(*db, {{"HZC5", 5},
                     {"HZC15", 5},
                     {"HZC15", 15},
                     {"HZC11", 1},
                     {"HZC:7", 7},
                     {"HZC1:7", 7},
                     {"HZC99", 3},
                     {"HZC8", 0},
                     {"100TAH1", 100},
                     {"", 0},
                     {"", 0},
                     {nullptr, 0},
                     {nullptr, 0}});
  const QStringList expected = {"1=HZC:5",  "2=HZC1:5", "3=HZC:15", "4=HZC1:1",  "5=HZC:7", "6=HZC1:7", "7=HZC99",
                                "8=HZC8",   "9=100TAH1", "10=",     "11=",       "12=NULL", "13=NULL"};
  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(first.warnings().filter(utf8("Cari hareketlerinde")).isEmpty()) << first.warnings().join(utf8("\n")).toStdString();
  EXPECT_EQ(movementKeys(*db), expected);
  EXPECT_EQ(first.executed().filter(utf8("UPDATE Cari ")).size(), 4);
  EXPECT_EQ(movementKeyIndexes(*db), kMovementKeyIndexes);

  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.executed().filter(QRegularExpression(utf8("\\bCari\\b"))).isEmpty())
      << second.executed().join(utf8("\n")).toStdString();
  EXPECT_EQ(movementKeys(*db), expected);

  // A key is given once, compared as the index compares it; rows without
  // one repeat freely.
  for (const char* key : {"HZC:5", "hzc1:5", "100tah1"}) {
    SCOPED_TRACE(key);
    try {
      oldMovements(*db, {{key, 1}});
      ADD_FAILURE() << "a second row took the key";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
    }
  }
  oldMovements(*db, {{"", 0}, {nullptr, 0}, {"HZC:16", 16}});
  EXPECT_EQ(db->scalar(utf8("SELECT COUNT(*) FROM Cari")).toInt(), 16);
}

// Keys that still repeat after the journal's are separated (rows of other
// writers, compared the Turkish way ignoring case) are reported; every row
// stays and the plain index serves the look-ups by key until a later run
// finds them apart and makes the unique index.
TEST_P(UpgradeTest, RepeatedMovementKeysAreReportedAndKeptWithAPlainIndex) {
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Cari")), db->dialect()));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  oldMovements(*db, {{"TVISA1", 1}, {"TVISA1", 1}, {"ıade", 2}, {"IADE", 2}, {"İADE", 3}, {"X1", 4}, {"", 0}, {"", 0}});
  const QStringList before = movementKeys(*db);

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  const QStringList warnings = first.warnings().filter(utf8("Cari hareketlerinde"));
  ASSERT_EQ(warnings.size(), 1) << first.warnings().join(utf8("\n")).toStdString();
  const QString warning = warnings.first();
  EXPECT_TRUE(warning.contains(utf8("TVISA1 (2 kayıt)"))) << warning.toStdString();
  // "ı" is the small "I": ıade and IADE are one key, İADE another.
  EXPECT_TRUE(warning.contains(utf8("ADE (2 kayıt)"), Qt::CaseInsensitive)) << warning.toStdString();
  EXPECT_FALSE(warning.contains(utf8("İADE")) || warning.contains(utf8("X1"))) << warning.toStdString();
  EXPECT_EQ(warning.count(utf8("kayıt)")), 2) << warning.toStdString();
  EXPECT_EQ(db->scalar(utf8("SELECT COUNT(*) FROM Logfile WHERE Islem LIKE 'Cari hareketlerinde%'")).toInt(), 1);
  EXPECT_EQ(movementKeys(*db), before);
  EXPECT_EQ(movementKeyIndexes(*db), QStringList{utf8("ix_cari_cari_kodu_a")});
  EXPECT_TRUE(first.executed().filter(utf8("UQ_Cari_Cari_Kodu_A")).isEmpty());

  // Again, the keys still repeating: the same report, the index stays.
  Upgrade again(*db, *report);
  again.Cekirdek_Tablolari_Olustur();
  EXPECT_EQ(again.warnings().filter(utf8("Cari hareketlerinde")).size(), 1);
  EXPECT_TRUE(again.executed().filter(utf8("INDEX")).isEmpty()) << again.executed().join(utf8("\n")).toStdString();

  db->exec(utf8("DELETE FROM Cari WHERE Cari_Kayit_No IN (2, 4)"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().filter(utf8("Cari hareketlerinde")).isEmpty());
  EXPECT_EQ(second.executed().filter(utf8("INDEX")),
            QStringList{utf8("CREATE UNIQUE INDEX UQ_Cari_Cari_Kodu_A ON Cari (Cari_Kodu_A) WHERE Cari_Kodu_A <> ''")});
  EXPECT_EQ(movementKeyIndexes(*db), kMovementKeyIndexes);
  EXPECT_EQ(db->scalar(utf8("SELECT COUNT(*) FROM Cari")).toInt(), 6);
}

// Many repeated keys: the report names the first twenty and counts the rest.
TEST_P(UpgradeTest, ManyRepeatedMovementKeysAreCountedInTheReport) {
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Cari")), db->dialect()));
  for (int i = 1; i <= 23; ++i)
    for (int copy = 0; copy < 2; ++copy)
      db->exec(QStringLiteral("INSERT INTO Cari (Cari_Kodu_A) VALUES (:k)"),
               {{QStringLiteral("k"), QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))}});
  Upgrade u(*db, *report);
  u.Cekirdek_Tablolari_Olustur();
  const QStringList warnings = u.warnings().filter(utf8("Cari hareketlerinde"));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains(utf8("R20 (2 kayıt), ve 3 anahtar daha."))) << warnings.first().toStdString();
  EXPECT_FALSE(warnings.first().contains(utf8("R21"))) << warnings.first().toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cari")).toInt(), 46);
}

// A new company's Cari has the unique movement key from the start, and the
// writer's look-up by a bound key reads an index, not the whole table.
TEST_P(UpgradeTest, NewCompanyMovementKeysAreUnique) {
  Upgrade u(*db, *report);
  u.Cekirdek_Tablolari_Olustur();
  EXPECT_EQ(movementKeyIndexes(*db), kMovementKeyIndexes);
  QString plan;
  const auto readPlan = [&](const QString& sql, const SqlParams& params = {}) {
    QSqlQuery& q = db->run(sql, params);
    while (q.next()) plan += q.value(q.record().count() - 1).toString() + QLatin1Char('\n');
    db->release(q);
  };
  if (isSqlite()) {
    readPlan(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Cari WHERE Cari_Kodu_A = :k"),
             {{QStringLiteral("k"), QStringLiteral("HZC:1")}});
    EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX IX_Cari_Cari_Kodu_A"))) << plan.toStdString();
  } else {
    // The plan made once for any key, as a statement prepared with its key
    // bound gets after a few runs.
    db->exec(QStringLiteral("PREPARE movement_by_key(text) AS SELECT * FROM Cari WHERE Cari_Kodu_A = $1"));
    db->exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    readPlan(QStringLiteral("EXPLAIN EXECUTE movement_by_key('HZC:1')"));
    db->exec(QStringLiteral("RESET plan_cache_mode"));
    db->exec(QStringLiteral("DEALLOCATE movement_by_key"));
    EXPECT_TRUE(plan.toLower().contains(QStringLiteral("ix_cari_cari_kodu_a"))) << plan.toStdString();
  }
  oldMovements(*db, {{"HZC:1", 1}, {"", 0}, {"", 0}, {nullptr, 0}, {nullptr, 0}});
  try {
    oldMovements(*db, {{"HZC:1", 1}});
    ADD_FAILURE() << "a second row took the key";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  // A writer that appends a row with a key another row has (as two
  // workstations that both found none would) is refused at its save, and
  // its row stays as it was typed.
  db->forgetCatalogue();
  Dataset writer(db.get(), QStringLiteral("SELECT * FROM Cari WHERE Cari_Kodu_A = :k"));
  writer.setUpdateTable(QStringLiteral("Cari"));
  writer.setParam(QStringLiteral("k"), QStringLiteral("HZC:2"));
  writer.open();
  ASSERT_TRUE(writer.isEmpty());
  writer.append();
  writer.field(QStringLiteral("Cari_Kodu_A")).setValue(QStringLiteral("hzc:1"));
  writer.field(QStringLiteral("Cari_Borc")).setValue(5.0);
  try {
    writer.post();
    ADD_FAILURE() << "the writer's row took the key";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  EXPECT_EQ(writer.state(), DatasetState::Insert);
  EXPECT_EQ(writer.field(QStringLiteral("Cari_Kodu_A")).asString(), QStringLiteral("hzc:1"));
  writer.cancel();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cari WHERE Cari_Kodu_A = 'HZC:1'")).toInt(), 1);
}

// An older Depo and GrupOzellik gain the unique keys of warehouse names and
// group-feature pairs. Warehouses sharing a name (compared the Turkish way)
// may differ in address and priority: the step reports them and leaves the
// table as it is until they differ. A group-feature pair listed twice says
// nothing more the second time: the repeats go, the first row stays.
TEST_P(UpgradeTest, WarehouseNamesAndGroupFeaturesBecomeUnique) {
  const QString text = db->dialect().columnType(FieldType::String, 25);
  db->exec(QStringLiteral("CREATE TABLE Depo (Depo %1, Adres1 %1)").arg(text));
  TableDef features = Upgrade::finalTable(QStringLiteral("GrupOzellik"));
  features.indexes.clear();
  db->exec(createTableSql(features, db->dialect()));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  for (const char* depo : {"MERKEZ", "merkez", "ŞUBE"})
    db->exec(QStringLiteral("INSERT INTO Depo (Depo, Adres1) VALUES (:d, :d)"), {{QStringLiteral("d"), QString::fromUtf8(depo)}});
  for (const auto& [grup, ozellik] : {std::pair{"GIDA", "RENK"}, std::pair{"gıda", "renk"}, std::pair{"GIDA", "BOY"},
                                      std::pair{"GIDA", "RENK"}})
    db->exec(QStringLiteral("INSERT INTO GrupOzellik (Grup, Ozellik) VALUES (:g, :o)"),
             {{QStringLiteral("g"), QString::fromUtf8(grup)}, {QStringLiteral("o"), QString::fromUtf8(ozellik)}});

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  ASSERT_EQ(first.warnings().size(), 2) << first.warnings().join(QLatin1Char('\n')).toStdString();
  // Either spelling names the pair: they are one name.
  const QStringList depots = first.warnings().filter(QStringLiteral("Aynı adı taşıyan depolar var: "));
  ASSERT_EQ(depots.size(), 1);
  EXPECT_TRUE(depots.first().contains(QStringLiteral("MERKEZ (2 depo)"), Qt::CaseInsensitive)) << depots.first().toStdString();
  EXPECT_FALSE(depots.first().contains(QStringLiteral("ŞUBE")));
  EXPECT_TRUE(first.warnings().contains(
      QStringLiteral("Grup özelliklerinde aynı grup ve özelliği tekrarlayan 2 satır silindi.")));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GrupOzellik")).toInt(), 2);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Grup FROM GrupOzellik WHERE Ozellik = 'RENK'")).toString(),
            QStringLiteral("GIDA"));
  EXPECT_EQ(first.executed().filter(QRegularExpression(QStringLiteral("UNIQUE INDEX UQ_(GrupOzellik|Depo)"))),
            QStringList{QStringLiteral("CREATE UNIQUE INDEX UQ_GrupOzellik ON GrupOzellik (Grup, Ozellik)")});
  try {
    db->exec(QStringLiteral("INSERT INTO GrupOzellik (Grup, Ozellik) VALUES ('Gıda', 'Boy')"));
    ADD_FAILURE() << "a pair was listed twice";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }

  db->exec(QStringLiteral("DELETE FROM Depo WHERE Depo = 'merkez' AND Adres1 = 'merkez'"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty());
  EXPECT_EQ(second.executed().filter(QStringLiteral("UNIQUE INDEX")),
            QStringList{QStringLiteral("CREATE UNIQUE INDEX UQ_Depo_Depo ON Depo (Depo)")});
  try {
    db->exec(QStringLiteral("INSERT INTO Depo (Depo) VALUES ('şube')"));
    ADD_FAILURE() << "a second warehouse took the name";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
}

// A product carries a feature name once: an older StokOzellik gains the
// model's unique index once no product repeats a feature (compared the
// Turkish way); until then the rows are named in a warning.
TEST_P(UpgradeTest, ProductFeaturesBecomeUniqueUnlessAProductRepeatsOne) {
  // The table as an older database has it: the columns without the index.
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("StokOzellik")), db->dialect()));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  // Degeri marks the rows to take out again.
  const auto feature = [&](const char* kod, const char* ozellik, const char* degeri = "") {
    db->exec(QStringLiteral("INSERT INTO StokOzellik (Stok_Kodu, Ozellik, Degeri) VALUES (:k, :o, :d)"),
             {{QStringLiteral("k"), QString::fromUtf8(kod)},
              {QStringLiteral("o"), QString::fromUtf8(ozellik)},
              {QStringLiteral("d"), QString::fromUtf8(degeri)}});
  };
  feature("A1", "Renk");
  feature("a1", "RENK", "x");  // the same product and feature in other letters
  feature("B1", "Renk");    // another product
  feature("A1", "Işık");
  feature("A1", "ışık", "x");
  feature("A1", "İşık");    // not "Işık": dotted and dotless I differ

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  ASSERT_EQ(first.warnings().size(), 1);
  const QString warning = first.warnings().first();
  EXPECT_TRUE(warning.startsWith(QStringLiteral("Ürün özelliklerinde aynı ürüne aynı özelliği")))
      << warning.toStdString();
  EXPECT_EQ(warning.count(QStringLiteral("(2 kayıt)")), 2) << warning.toStdString();
  EXPECT_TRUE(first.executed().filter(QStringLiteral("UQ_StokOzellik")).isEmpty());

  db->exec(QStringLiteral("DELETE FROM StokOzellik WHERE Degeri='x'"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty());
  EXPECT_EQ(second.executed().filter(QStringLiteral("UQ_StokOzellik")),
            QStringList{QStringLiteral("CREATE UNIQUE INDEX UQ_StokOzellik_Ozellik ON StokOzellik (Stok_Kodu, Ozellik)")});
  try {
    feature("A1", "renk");
    ADD_FAILURE() << "a product took a feature twice";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  feature("C1", "Renk");
  Upgrade third(*db, *report);
  third.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(third.executed().filter(QStringLiteral("UQ_StokOzellik")).isEmpty());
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
  ASSERT_FALSE(cs.isEmpty());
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

// The customer cards, the account-code register, the account movements,
// the document lines, the units and what a posting reads (rates,
// instalments, movements, vouchers and their lines) of an older database
// gain their indexes once, rows and all; a second run has nothing to add.
TEST_P(UpgradeTest, OlderCustomerTablesGainTheirSearchIndexes) {
  const struct {
    const char* table;
    QStringList indexes;
    QStringList onPostgres;  // the trigram indexes besides
  } cases[] = {
      {"Musteri",
       {"IX_Musteri_Musteri_No", "IX_Musteri_Cari_Kod", "IX_Musteri_Ad", "IX_Musteri_Soyad", "IX_Musteri_Ozel_Kod",
        "IX_Musteri_Firma"},
       {"IX_Musteri_Ad_Trigram", "IX_Musteri_Soyad_Trigram"}},
      {"Cari_Kod",
       {"UQ_Cari_Kod_Cari_Kod", "IX_Cari_Kod_Personel_Kod", "IX_Cari_Kod_Ad", "IX_Cari_Kod_Soyad", "IX_Cari_Kod_Cins"}},
      {"GCari",
       {"IX_GCari_Car_Kod_Doviz_Tur_Tarih_Tutar", "IX_GCari_Doviz_Car_Kod_Tarih", "IX_GCari_Islem_No",
        "IX_GCari_Cari_Kod"}},
      {"Satis_Alt", {"IX_Satis_Alt_Islem_No", "IX_Satis_Alt_Mal_Kodu_Genel_Islem_Tarih"}},
      {"Birim", {"IX_Birim_Mal_Kodu_Birim"}},
      {"Satis_Islem",
       {"IX_Satis_Islem_Cari_Kod", "IX_Satis_Islem_Ad", "IX_Satis_Islem_Islem_Turu_Fatura_Tarih",
        "IX_Satis_Islem_Islem_Turu_Sip_Tar", "IX_Satis_Islem_Islem_Turu_Irsaliye_Tarih",
        "IX_Satis_Islem_Islem_Turu_Tarih", "IX_Satis_Islem_Islem_Turu_Sip_Tar_Steps",
        "IX_Satis_Islem_Islem_Turu_Irsaliye_Tarih_Steps"}},
      {"Islem_Kur", {"IX_Islem_Kur_Islem_No"}},
      {"Taksitler", {"IX_Taksitler_Islem_No"}},
      {"Kapali_Fatura", {"IX_Kapali_Fatura_Islem_No"}},
      {"Fis_Ana", {"IX_Fis_Ana_Balmo_Kayit_No_Balmo_Islem_Turu", "IX_Fis_Ana_Tarih", "IX_Fis_Ana_Islem_Kayit_No"}},
      {"Taksilat_Alt", {"IX_Taksilat_Alt_Makbuz_No"}},
      {"Cek_Senet_Alt", {"IX_Cek_Senet_Alt_Islem_No"}},
      {"Portfoy", {"IX_Portfoy_Portfoy"}},
      {"Fis_Alt", {"IX_Fis_Alt_Islem_No_Kod_Tip_Kod"}},
  };
  for (const auto& c : cases) {
    TableDef old = Upgrade::finalTable(QLatin1String(c.table));
    old.indexes.clear();
    db->exec(createTableSql(old, db->dialect()));
  }
  db->exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('M1', 'Işık')"));
  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  db->forgetCatalogue();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const QStringList expected = c.indexes + (GetParam() == Engine::PostgreSQL ? c.onPostgres : QStringList());
    QStringList present;
    for (const IndexInfo& i : db->indexes(QLatin1String(c.table))) present << i.name.toLower();
    for (const QString& ix : expected) EXPECT_TRUE(present.contains(ix.toLower())) << ix.toStdString();
    EXPECT_EQ(first.executed()
                  .filter(QRegularExpression(
                      QStringLiteral("^CREATE (UNIQUE )?INDEX \\w+ ON %1 ").arg(QLatin1String(c.table))))
                  .size(),
              expected.size());
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Ad FROM Musteri WHERE Musteri_No = 'M1'")).toString(), QStringLiteral("Işık"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.executed().filter(QStringLiteral("INDEX")).isEmpty());
}

// A company whose document headers predate the proforma columns gains
// them and the index of the proforma window's order with the step that adds
// them, rows and all, its nulls first on PostgreSQL; a second run adds
// nothing.
TEST_P(UpgradeTest, OlderDocumentHeadersGainTheProformaWindowsIndex) {
  TableDef old = tables(QStringLiteral("core")).value(0);
  for (const TableDef& t : tables(QStringLiteral("core")))
    if (t.name == QLatin1String("Satis_Islem")) old = t;
  ASSERT_EQ(old.name, QStringLiteral("Satis_Islem"));
  ASSERT_FALSE(old.column(QStringLiteral("Prof_Tar")));
  old.indexes.clear();
  db->exec(createTableSql(old, db->dialect()));
  db->exec(QStringLiteral("INSERT INTO Satis_Islem (Islem_Turu) VALUES ('Toptan Proforma')"));
  Upgrade first(*db, *report);
  first.run();
  db->forgetCatalogue();
  const QString name = QStringLiteral("IX_Satis_Islem_Islem_Turu_Prof_Tar");
  const QStringList made = first.executed().filter(QStringLiteral("INDEX ") + name + QLatin1Char(' '));
  ASSERT_EQ(made.size(), 1) << first.executed().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(made.first().contains(QStringLiteral("Prof_Tar NULLS FIRST")), !isSqlite()) << made.first().toStdString();
  // The window's steps read an index of the number with an empty one as 0.
  const QString steps = QStringLiteral("IX_Satis_Islem_Islem_Turu_Prof_Tar_Steps");
  const QStringList stepsMade = first.executed().filter(QStringLiteral("INDEX ") + steps + QLatin1Char(' '));
  ASSERT_EQ(stepsMade.size(), 1);
  EXPECT_TRUE(stepsMade.first().contains(QStringLiteral("(Coalesce(Prof_No, 0))"))) << stepsMade.first().toStdString();
  QStringList present;
  for (const IndexInfo& i : db->indexes(QStringLiteral("Satis_Islem"))) present << i.name.toLower();
  EXPECT_TRUE(present.contains(name.toLower()));
  EXPECT_TRUE(present.contains(steps.toLower()));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = 'Toptan Proforma'")).toInt(), 1);
  Upgrade second(*db, *report);
  second.run();
  EXPECT_TRUE(second.executed().filter(QStringLiteral("INDEX")).isEmpty());
}

// The ledger's index on currency, account and date that an earlier version
// made with undated rows last on PostgreSQL is made again with them first,
// as the statements list them; SQLite's is left as it is. A second run has
// nothing to do.
TEST_P(UpgradeTest, TheLedgerIndexHoldsUndatedRowsFirst) {
  TableDef old = Upgrade::finalTable(QStringLiteral("GCari"));
  for (IndexDef& i : old.indexes) i.nullsFirst.removeAll(QStringLiteral("Tarih"));
  db->exec(createTableSql(old, db->dialect()));
  for (const IndexDef& i : old.indexes) db->exec(createIndexSql(old, i, db->dialect()));
  db->exec(QStringLiteral("INSERT INTO GCari (Car_Kod, Doviz, Borc) VALUES ('C1', 'TL', 5)"));
  const auto definition = [&] {
    return isSqlite() ? db->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'IX_GCari_Doviz_Car_Kod_Tarih'"))
                            .toString()
                      : db->scalar(QStringLiteral("SELECT pg_get_indexdef(c.oid) FROM pg_class c JOIN pg_namespace n "
                                                  "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                                                  "AND c.relname = 'ix_gcari_doviz_car_kod_tarih'"))
                            .toString();
  };
  ASSERT_FALSE(definition().contains(QLatin1String("NULLS FIRST"), Qt::CaseInsensitive));
  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  db->forgetCatalogue();
  EXPECT_EQ(definition().contains(QLatin1String("NULLS FIRST")), !isSqlite()) << definition().toStdString();
  EXPECT_EQ(first.executed().filter(QStringLiteral("IX_GCari_Doviz_Car_Kod_Tarih")).size(), isSqlite() ? 0 : 2)
      << first.executed().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Borc FROM GCari WHERE Car_Kod = 'C1'")).toDouble(), 5.0);
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.executed().filter(QStringLiteral("INDEX")).isEmpty());
}

// The serial rows of an older database gain their indexes by line and by
// serial, rows kept; a second run has nothing to add.
TEST_P(UpgradeTest, OlderSerialRowsGainTheirIndexes) {
  TableDef old = Upgrade::finalTable(QStringLiteral("Seri_No"));
  old.indexes.clear();
  db->exec(createTableSql(old, db->dialect()));
  db->exec(QStringLiteral("INSERT INTO Seri_No (Islem_No, Seri_no) VALUES (7, 'A-1')"));
  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  db->forgetCatalogue();
  QStringList present;
  for (const IndexInfo& i : db->indexes(QStringLiteral("Seri_No"))) present << i.name.toLower();
  EXPECT_TRUE(present.contains(QStringLiteral("ix_seri_no_islem_no"))) << present.join(' ').toStdString();
  EXPECT_TRUE(present.contains(QStringLiteral("ix_seri_no_seri_no"))) << present.join(' ').toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT Seri_no FROM Seri_No WHERE Islem_No = 7")).toString(), QStringLiteral("A-1"));
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.executed().filter(QStringLiteral("INDEX")).isEmpty());
}

// An older ledger's indexes on code and currency, and on code, currency, kind
// and date without the amounts, give way to the one with them. On
// PostgreSQL the stock names gain a trigram index on the expression the
// Turkish LIKE compares, which a fragment search uses and which finds what
// LIKE finds; SQLite has none. A second run has nothing to add.
TEST_P(UpgradeTest, OlderStockAndLedgerTablesGainTheirIndexes) {
  TableDef stok = Upgrade::finalTable(QStringLiteral("Stok"));
  stok.indexes.clear();
  stok.trigramIndexes.clear();
  db->exec(createTableSql(stok, db->dialect()));
  TableDef gcari = Upgrade::finalTable(QStringLiteral("GCari"));
  gcari.indexes = {
      IndexDef{QStringLiteral("IX_GCari_Car_Kod_Doviz"), {QStringLiteral("Car_Kod"), QStringLiteral("Doviz")}, false},
      IndexDef{QStringLiteral("IX_GCari_Car_Kod_Doviz_Tur_Tarih"),
               {QStringLiteral("Car_Kod"), QStringLiteral("Doviz"), QStringLiteral("Tur"), QStringLiteral("Tarih")},
               false}};
  db->exec(createTableSql(gcari, db->dialect()));
  for (const IndexDef& i : gcari.indexes) db->exec(createIndexSql(gcari, i, db->dialect()));
  int n = 0;
  for (const char* name : {"Altın Kolye", "KOLYE ALTIN 22", "altın yüzük", "Gümüş Kolye", "ALTIN", "Alti Nokta"})
    db->exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES (:k, :a)"),
             {{QStringLiteral("k"), QStringLiteral("K%1").arg(++n)}, {QStringLiteral("a"), utf8(name)}});

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  db->forgetCatalogue();
  const auto names = [&](const char* table) {
    QStringList out;
    for (const IndexInfo& i : db->indexes(QLatin1String(table))) out << i.name.toLower();
    return out;
  };
  EXPECT_TRUE(names("GCari").contains(QStringLiteral("ix_gcari_car_kod_doviz_tur_tarih_tutar")));
  EXPECT_FALSE(names("GCari").contains(QStringLiteral("ix_gcari_car_kod_doviz")));
  EXPECT_FALSE(names("GCari").contains(QStringLiteral("ix_gcari_car_kod_doviz_tur_tarih")));
  EXPECT_EQ(names("Stok").contains(QStringLiteral("ix_stok_mal_adi_trigram")), !isSqlite());

  const QString fragment = QStringLiteral("SELECT Mal_Kodu FROM Stok WHERE Mal_Adi LIKE '%altın%'");
  if (!isSqlite()) {
    db->exec(QStringLiteral("SET enable_seqscan = off"));
    QString plan;
    QSqlQuery& q = db->run(QStringLiteral("EXPLAIN ") + fragment, {});
    while (q.next()) plan += q.value(0).toString() + QLatin1Char('\n');
    db->release(q);
    EXPECT_TRUE(plan.toLower().contains(QStringLiteral("ix_stok_mal_adi_trigram"))) << plan.toStdString();
  }
  QStringList found;
  QSqlQuery& q = db->run(fragment, {});
  while (q.next()) found << q.value(0).toString();
  db->release(q);
  if (!isSqlite()) db->exec(QStringLiteral("SET enable_seqscan = on"));
  found.sort();
  EXPECT_EQ(found,
            QStringList({QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3"), QStringLiteral("K5")}));

  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.executed().filter(QStringLiteral("INDEX")).isEmpty())
      << second.executed().join(QLatin1Char('\n')).toStdString();
}

// A user who may not add pg_trgm to a database that lacks it gets the stock
// table without the trigram index: the step goes through, and a fragment
// search finds what it finds elsewhere, reading every row.
TEST(TrigramIndex, WithoutTheExtensionTheStepGoesThroughWithThePlainSearch) {
  const QString testString = testDatabaseString(Engine::PostgreSQL);
  ASSERT_FALSE(testString.isEmpty());
  const QString base = testString.section(QLatin1Char('?'), 0, 0);
  const QString name =
      QStringLiteral("no_trgm_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  Connection admin(base);
  admin.open();
  admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
  admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
  QUrl url(base);
  url.setPath(QLatin1Char('/') + name);
  {
    // The collations and the Turkish LIKE are there, made by their owner;
    // this user may make tables, but nothing in the database itself.
    Connection owner(url.toString());
    owner.open();
    owner.exec(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(name));
  }
  url.setUserName(name);
  {
    Connection company(url.toString()), report(url.toString());
    company.open();
    report.open();
    EXPECT_TRUE(trigramOperatorClass(company).isEmpty());
    Upgrade(company, report).Cekirdek_Tablolari_Olustur();
    company.forgetCatalogue();
    ASSERT_TRUE(company.hasTable(QStringLiteral("Stok")));
    for (const IndexInfo& i : company.indexes(QStringLiteral("Stok")))
      EXPECT_NE(i.name.toLower(), QStringLiteral("ix_stok_mal_adi_trigram"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'pg_trgm'")).toInt(), 0);
    company.exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi) VALUES ('K1', 'KOLYE ALTIN 22')"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Mal_Kodu FROM Stok WHERE Mal_Adi LIKE '%altın%'")).toString(),
              QStringLiteral("K1"));
  }
  admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
  admin.exec(QStringLiteral("DROP ROLE %1").arg(name));
}

// The register of an older database gains a unique index on its code,
// unless rows share a code (compared the Turkish way): then the step goes
// through, leaves every row and the plain search index as they are and
// reports the codes in Turkish, also in the operation log. A later run,
// once they differ, adds the unique index in place of the plain one, and
// the engine refuses a second row of a code. A new register has the index
// from the start.
TEST_P(UpgradeTest, AccountCodesBecomeUniqueUnlessRowsShareOne) {
  TableDef old = Upgrade::finalTable(QStringLiteral("Cari_Kod"));
  // As the previous version made it: a plain search index on the code.
  for (IndexDef& i : old.indexes)
    if (i.unique) i = IndexDef{QStringLiteral("IX_Cari_Kod_Cari_Kod"), {QStringLiteral("Cari_Kod")}, false};
  db->exec(createTableSql(old, db->dialect()));
  for (const IndexDef& i : old.indexes) db->exec(createIndexSql(old, i, db->dialect()));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  const struct {
    const char *kod, *cins;
  } rows[] = {{"istanbul", "Müşteri"},      {"İSTANBUL", "Personel"}, {"ANKARA", "Müşteri"}, {"ankara", "Müşteri"},
              {"Ankara", "Genel Giderler"}, {"ISPARTA", "Müşteri"},   {"İZMİR", "Müşteri"}};
  int n = 0;
  for (const auto& r : rows)
    db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Cins, Ad) VALUES (:k, :c, :a)"),
             {{QStringLiteral("k"), QString::fromUtf8(r.kod)},
              {QStringLiteral("c"), QString::fromUtf8(r.cins)},
              {QStringLiteral("a"), QString::number(++n)}});
  const auto content = [&] {
    QStringList out;
    QSqlQuery& q = db->run(QStringLiteral("SELECT Ad, Cari_Kod, Cins FROM Cari_Kod"), {});
    while (q.next())
      out << q.value(0).toString() + utf8("/") + q.value(1).toString() + utf8("/") + q.value(2).toString();
    db->release(q);
    out.sort();
    return out;
  };
  const auto indexNames = [&] {
    db->forgetCatalogue();
    QStringList out;
    for (const IndexInfo& i : db->indexes(QStringLiteral("Cari_Kod")))
      if (i.columns.size() == 1 && i.columns.first().compare(utf8("Cari_Kod"), Qt::CaseInsensitive) == 0)
        out << i.name.toLower() + (i.unique ? utf8(" unique") : QString());
    return out;
  };
  const QStringList before = content();

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  ASSERT_EQ(first.warnings().size(), 1);
  const QString warning = first.warnings().first();
  EXPECT_TRUE(warning.startsWith(utf8("Cari kod kayıtlarında aynı cari kodu taşıyan kayıtlar var: ")))
      << warning.toStdString();
  EXPECT_TRUE(warning.contains(utf8("(2 kayıt)")) && warning.contains(utf8("(3 kayıt)"))) << warning.toStdString();
  EXPECT_FALSE(warning.contains(utf8("ISPARTA")) || warning.contains(utf8("İZMİR"))) << warning.toStdString();
  EXPECT_EQ(db->scalar(utf8("SELECT COUNT(*) FROM Logfile WHERE Islem LIKE 'Cari kod kayıtlarında aynı%'")).toInt(), 1);
  EXPECT_EQ(content(), before);
  EXPECT_EQ(indexNames(), QStringList{utf8("ix_cari_kod_cari_kod")});

  // istanbul's second row and two of the three ANKARA rows go.
  db->exec(utf8("DELETE FROM Cari_Kod WHERE Ad IN ('2', '4', '5')"));
  ASSERT_EQ(db->scalar(utf8("SELECT COUNT(*) FROM Cari_Kod")).toInt(), 4);
  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty()) << second.warnings().join(utf8("\n")).toStdString();
  EXPECT_EQ(second.executed().filter(utf8("INDEX")),
            (QStringList{utf8("CREATE UNIQUE INDEX UQ_Cari_Kod_Cari_Kod ON Cari_Kod (Cari_Kod)"),
                         utf8("DROP INDEX IX_Cari_Kod_Cari_Kod")}));
  EXPECT_EQ(indexNames(), QStringList{utf8("uq_cari_kod_cari_kod unique")});
  for (const char* kod : {"İSTANBUL", "izmir", "İzmir"}) {
    SCOPED_TRACE(kod);
    try {
      db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod) VALUES (:k)"), {{QStringLiteral("k"), utf8(kod)}});
      ADD_FAILURE() << "a second row took the code";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
    }
  }
  // "I" is no capital "i": ISPARTA and İSPARTA are two codes.
  db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod) VALUES ('İSPARTA')"));
  Upgrade third(*db, *report);
  third.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(third.executed().filter(utf8("INDEX")).isEmpty());

  // A register the step makes has the unique index at once.
  db->exec(utf8("DROP TABLE Cari_Kod"));
  db->forgetCatalogue();
  Upgrade fresh(*db, *report);
  fresh.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(fresh.warnings().isEmpty());
  EXPECT_EQ(indexNames(), QStringList{utf8("uq_cari_kod_cari_kod unique")});
  db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Cins) VALUES ('PERAKENDE', 'Express')"));
  EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Cins) VALUES ('perakende', 'Müşteri')")),
               DatabaseError);
}

// A report database whose report-column step ran in an earlier version,
// with the work table's item name still 25 wide: the step is pending again,
// and running it takes the name to 150 characters (on SQLite, which keeps
// any text in any column, the name holds the long text either way).
TEST_P(UpgradeTest, EarlierReportColumnsStepWidensTheWorkTablesItemName) {
  Upgrade(*db, *report).run();
  const int step = stepIndex("Rapor_Alanlari_Guncelle");
  report->exec(QStringLiteral("UPDATE Sema_Surumu SET Surum = 1 WHERE Adim = :a"),
               {{QStringLiteral("a"), Upgrade::stepName(step)}});
  if (!isSqlite())
    report->exec(QStringLiteral("ALTER TABLE Stok_Kalan_Rapor ALTER COLUMN Stok_Adi TYPE ") +
                 report->dialect().columnType(FieldType::String, 25));
  report->forgetCatalogue();
  ASSERT_EQ(Upgrade::firstPendingStep(*db, *report), step);

  Upgrade(*db, *report).runFrom(step);
  report->forgetCatalogue();
  EXPECT_FALSE(Upgrade::needed(*db, *report));
  EXPECT_EQ(report->column(QStringLiteral("Stok_Kalan_Rapor"), QStringLiteral("Stok_Adi"))->width, 150);
  const QString name = QStringLiteral("Ş").repeated(150);
  report->exec(QStringLiteral("INSERT INTO Stok_Kalan_Rapor (Stok_Kodu, Stok_Adi) VALUES ('A', :n)"),
               {{QStringLiteral("n"), name}});
  EXPECT_EQ(report->scalar(QStringLiteral("SELECT Stok_Adi FROM Stok_Kalan_Rapor")).toString(), name);
}

// An older Barkod_Stok that holds one item's barcode several times (a
// colour and size row registered it at every save) keeps one row of each:
// rows alike in every column, codes compared the Turkish way, an empty
// Durum alike with another empty one only. A second run finds nothing.
TEST_P(UpgradeTest, RepeatedBarcodesOfAnItemAreKeptOnce) {
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Barkod_Stok")), db->dialect()));
  db->exec(createTableSql(Upgrade::finalTable(QStringLiteral("Logfile")), db->dialect()));
  const struct {
    const char* barkod;
    const char* kod;
    const char* durum;  // nullptr: NULL
    int times;
  } rows[] = {
      {"869A", "K1", "RB", 3}, {"869A", "k1", "RB", 1},    {"869A", "K1", nullptr, 2}, {"869A", "K1", "True", 1},
      {"869A", "K2", "RB", 1}, {"869B", "ŞİŞE", "RB", 2}, {"869B", "şişe", "RB", 1},
  };
  for (const auto& r : rows)
    for (int i = 0; i < r.times; ++i)
      db->exec(QStringLiteral("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu, Durum) VALUES (:b, :k, :d)"),
               {{QStringLiteral("b"), utf8(r.barkod)},
                {QStringLiteral("k"), utf8(r.kod)},
                {QStringLiteral("d"), r.durum ? QVariant(utf8(r.durum)) : QVariant(QVariant::String)}});
  const auto stored = [&] {
    QStringList out;
    QSqlQuery& q = db->run(QStringLiteral("SELECT Barkod, Stok_Kodu, Durum, COUNT(*) FROM Barkod_Stok "
                                          "GROUP BY Barkod, Stok_Kodu, Durum"),
                           {});
    while (q.next())
      out << QStringLiteral("%1/%2/%3/%4")
                 .arg(q.value(0).toString(), turkish::toUpper(q.value(1).toString()),
                      q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString())
                 .arg(q.value(3).toInt());
    db->release(q);
    out.sort();
    return out;
  };

  Upgrade first(*db, *report);
  first.Cekirdek_Tablolari_Olustur();
  EXPECT_EQ(first.warnings(),
            QStringList{utf8("Barkod kayıtlarında aynı ürünün aynı barkodunu tekrarlayan 6 satır silindi.")});
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Barkod_Stok")).toInt(), 5);
  EXPECT_EQ(stored(), (QStringList{utf8("869A/K1/-/1"), utf8("869A/K1/RB/1"), utf8("869A/K1/True/1"),
                                   utf8("869A/K2/RB/1"), utf8("869B/ŞİŞE/RB/1")}));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Islem LIKE 'Barkod kay%'")).toInt(), 1);

  Upgrade second(*db, *report);
  second.Cekirdek_Tablolari_Olustur();
  EXPECT_TRUE(second.warnings().isEmpty());
  EXPECT_TRUE(second.executed().filter(QStringLiteral("Barkod_Stok")).isEmpty())
      << second.executed().join(QLatin1Char('\n')).toStdString();
}

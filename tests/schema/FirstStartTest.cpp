#include "schema/FirstStart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "TestDatabase.h"
#include "TestSupport.h"
#include "data/Balmo_Language.h"
#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/Upgrade.h"


TEST(FirstStart, EmptyWorkstationGetsADemoCompanyOnce) {
  HomeFolder home;
  QStringList told;
  QVector<int> done;
  int total = 0;
  ASSERT_TRUE(schema::createDemoCompanyIfNone([&](const QString& text, int d, int t) {
    told << text;
    done << d;
    total = t;
  }));
  // Every step of the upgrade is told as it starts, in order, and the end.
  EXPECT_EQ(total, schema::Upgrade::stepCount() + 1);
  ASSERT_EQ(done.size(), total + 1);
  for (int i = 0; i < done.size(); ++i) EXPECT_EQ(done.at(i), i);
  EXPECT_EQ(told.first(), QStringLiteral("Örnek şirket kuruluyor: Temel tablolar"));
  EXPECT_EQ(told.last(), QStringLiteral("Örnek şirket hazır"));
  EXPECT_TRUE(QFileInfo::exists(schema::demoCompanyFile()));
  EXPECT_TRUE(QFileInfo::exists(schema::demoReportFile()));
  EXPECT_TRUE(schema::demoCompanyFile().startsWith(home.path()));

  Connection& store = workstation::localStore();
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
  const QString dataYol = store.scalar(QStringLiteral("SELECT Data_Yol FROM Sirket")).toString();
  EXPECT_EQ(dataYol, QStringLiteral("sqlite:") + schema::demoCompanyFile());

  Connection company(dataYol);
  company.open();
  Connection report(store.scalar(QStringLiteral("SELECT Rapor_Yolu FROM Sirket")).toString());
  EXPECT_FALSE(schema::Upgrade::needed(company, report));
  struct Expect {
    const char* sql;
    QVariant value;
  } rows[] = {
      {"SELECT COUNT(*) FROM Sistem", 1},
      {"SELECT COUNT(*) FROM Ana_Sistem2", 1},
      {"SELECT COUNT(*) FROM SistemMuh", 1},
      {"SELECT COUNT(*) FROM Baslangic", 1},
      {"SELECT Kur FROM Para WHERE Kisaltma = 'tl'", 1.0},
      {"SELECT COUNT(*) FROM Depo d JOIN Sistem s ON s.Depo = d.Depo", 1},
      {"SELECT Olumsuz_Prof FROM Ana_Sistem2", QStringLiteral("0")},
      {"SELECT Devir2007 FROM Ana_Sistem2", QStringLiteral("EVET")},
      {"SELECT Kasa_Kodu FROM Sistem", QStringLiteral("MERKEZ")},
      {"SELECT SKGLEEW FROM Sistem", QStringLiteral("TL")},
      {"SELECT SKGLEEW_Alt FROM Sistem", QStringLiteral("Kr")},
      {"SELECT SKGLEEW_Alt_Say FROM Sistem", 2},
      {"SELECT Musteri_Yuzde FROM Sistem", QStringLiteral("0")},
      {"SELECT Meslek_Makbuzu FROM Baslangic", 1},
      {"SELECT Satir_Arsiv_No FROM Baslangic", 1},
      {"SELECT Hizli_Satis FROM Sistem", QStringLiteral("True")},
      // The demo is in the company list too, with its connection.
      {"SELECT COUNT(*) FROM Donem_Firma_Listesi", 1},
      {"SELECT DataBaseX FROM Donem_Firma_Listesi WHERE Unvani = 'DEMO FİRMA'", QStringLiteral("Demo")},
      {"SELECT Data_Yol FROM Donem_Firma_Listesi", dataYol},
      {"SELECT COUNT(*) FROM Islem_Turu WHERE Islem_Turu = 'FATURALI TOPTAN SATIŞ'", 1},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.sql);
    if (!e.value.isValid()) continue;
    EXPECT_EQ(company.scalar(QString::fromUtf8(e.sql)).toString(), e.value.toString());
  }
  EXPECT_EQ(company.scalar(QStringLiteral("SELECT Fatura_Baslangic FROM Baslangic")).toInt(), 1);
  // The settings were there before the steps that read them: the quick-sale
  // switches have their row, all on, and the number fields of the analysis
  // catalogue the price format as their edit mask.
  EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Hizli_Satis")).toInt(), 1);
  QStringList allOn;
  for (const ColumnInfo& c : company.columns(QStringLiteral("Hizli_Satis")))
    if (!c.identity) allOn << c.name + QStringLiteral(" = 'True'");
  EXPECT_EQ(allOn.size(), 32);
  EXPECT_EQ(
      company.scalar(QStringLiteral("SELECT COUNT(*) FROM Hizli_Satis WHERE ") + allOn.join(QStringLiteral(" AND ")))
          .toInt(),
      1);
  const struct {
    const char* tipi;
    int rows;
    const char* mask;
  } masks[] = {{"Rakam", 57, "#,##0.00"}, {"Karakter", 145, nullptr}, {"Tarih", 10, nullptr}};
  for (const auto& m : masks) {
    SCOPED_TRACE(m.tipi);
    const SqlParams tipi{{QStringLiteral("T"), QString::fromLatin1(m.tipi)}};
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tipi = :T"), tipi).toInt(),
              m.rows);
    if (m.mask)
      EXPECT_EQ(company
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tipi = :T AND Mask_Edit = :M"),
                            {tipi.first(), {QStringLiteral("M"), QString::fromLatin1(m.mask)}})
                    .toInt(),
                m.rows);
    else
      EXPECT_EQ(
          company
              .scalar(QStringLiteral("SELECT COUNT(*) FROM Analiz_Tablo WHERE Tipi = :T AND Mask_Edit IS NULL"), tipi)
              .toInt(),
          m.rows);
  }

  EXPECT_FALSE(schema::createDemoCompanyIfNone());
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
}

// A company on PostgreSQL added to a workstation that has the demo: its empty
// database is made as a new company's, the workstation and the demo's
// company list (which the chooser offers) gain it; adding it again makes
// nothing, and a new connection for the same title replaces the old one.
TEST(FirstStart, AddedCompanyIsMadeAndOffered) {
  HomeFolder home;
  ASSERT_TRUE(schema::createDemoCompanyIfNone());
  const QString pg = testDatabaseString(Engine::PostgreSQL);
  ASSERT_FALSE(pg.isEmpty());
  int told = 0;
  EXPECT_TRUE(schema::addCompany(QStringLiteral("PG FİRMA"), pg, QString(), [&](const QString&, int, int) { ++told; }));
  EXPECT_EQ(told, schema::Upgrade::stepCount() + 2);

  Connection& store = workstation::localStore();
  Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
  demo.open();
  const auto connectionOf = [](Connection& c, const char* table) {
    return c.scalar(QStringLiteral("SELECT Data_Yol FROM %1 WHERE Unvani = 'PG FİRMA'").arg(QLatin1String(table)))
        .toString();
  };
  EXPECT_EQ(connectionOf(store, "Sirket"), pg);
  EXPECT_EQ(connectionOf(demo, "Donem_Firma_Listesi"), pg);
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT Rapor_Yolu FROM Sirket WHERE Unvani = 'PG FİRMA'")).toString(), pg);
  {
    Connection company(pg);
    company.open();
    EXPECT_FALSE(schema::Upgrade::needed(company, company));
    for (const char* table : {"Sistem", "Ana_Sistem2", "SistemMuh", "Baslangic", "Hizli_Satis", "Kasa_Turleri"})
      EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 1)
          << table;
    // Company and report steps both went through the one database.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Sema_Surumu")).toInt(), schema::Upgrade::stepCount());
  }

  EXPECT_FALSE(schema::addCompany(QStringLiteral("PG FİRMA"), pg, QString()));
  const QString moved = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Tasindi.db");
  EXPECT_TRUE(schema::addCompany(QStringLiteral("PG FİRMA"), moved, QString()));
  EXPECT_EQ(connectionOf(store, "Sirket"), moved);
  EXPECT_EQ(connectionOf(demo, "Donem_Firma_Listesi"), moved);
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 2);
  EXPECT_EQ(demo.scalar(QStringLiteral("SELECT COUNT(*) FROM Donem_Firma_Listesi")).toInt(), 2);
  dropTestDatabase(pg);
}

// On a workstation without a company the added company is its first: the
// chooser's list is kept in its database, and no demo is made after it.
TEST(FirstStart, CompanyAddedToAnEmptyWorkstationKeepsTheList) {
  HomeFolder home;
  const QString company = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Merkez.db");
  const QString report = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Merkez_Rapor.db");
  ASSERT_TRUE(schema::addCompany(QStringLiteral("MERKEZ"), company, report));
  EXPECT_FALSE(schema::createDemoCompanyIfNone());
  Connection c(company);
  c.open();
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT Rapor_Yolu FROM Donem_Firma_Listesi WHERE Unvani = 'MERKEZ'")).toString(),
            report);
  Connection r(report);
  r.open();
  EXPECT_TRUE(r.hasTable(QStringLiteral("Stok_Kalan_Rapor")));
  EXPECT_FALSE(c.hasTable(QStringLiteral("Stok_Kalan_Rapor")));
  EXPECT_THROW(schema::addCompany(QStringLiteral(" "), company, report), DatabaseError);
}

namespace {

// The rediscount positions of a store, as "Belge|Reeskont|Islem_Turu".
QStringList rediscountPositions(Connection& store) {
  QStringList out;
  QSqlQuery& q = store.run(QStringLiteral("SELECT Belge, Reeskont, Islem_Turu FROM ReeskontRel ORDER BY Kayit_No"), {});
  while (q.next())
    out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
  store.release(q);
  return out;
}

}  // namespace

// A new store holds the position of every movement text the cheque and note
// slips write, and the bank's four; each pair once.
TEST(FirstStart, NewWorkstationStoreHoldsTheRediscountPositions) {
  HomeFolder home;
  schema::ensureWorkstationTables();
  Connection& store = workstation::localStore();
  const QStringList rows = rediscountPositions(store);
  // The texts the slips write, from the program's own constants, so a seed
  // spelled otherwise than the slip's text fails here. The bank's four have
  // no slip constant.
  const auto pozisyon = [](const QString& belge, const QString& reeskont, const QString& islem) -> QString {
    return belge + QLatin1Char('|') + reeskont + QLatin1Char('|') + islem;
  };
  QStringList want{
      pozisyon(Tur_Cek, Islem_Cek_Portfoye_Alindi, Islem_Cek_Alinmasi),
      pozisyon(Tur_Cek, Islem_Cek_Geri_Alindi_Portfoyde, Islem_Cek_Alinmasi),
      pozisyon(Tur_Cek, Islem_Cek_Iade_Alindi_Portfoyde, Islem_Cek_Alinmasi),
      pozisyon(Tur_Senet, Islem_Senet_Portfoye_Alindi, Islem_Senet_Alinmasi),
      pozisyon(Tur_Senet, Islem_Senet_Geri_Alindi_Portfoyde, Islem_Senet_Alinmasi),
      pozisyon(Tur_Senet, Islem_Senet_Iade_Alindi_Portfoyde, Islem_Senet_Alinmasi),
      pozisyon(Tur_Cek, Islem_Cek_Verildi, Islem_Cek_Verilmesi),
      pozisyon(Tur_Cek, Islem_Cek_Ciro_Edildi, Islem_Cek_Verilmesi),
      pozisyon(Tur_Cek, Islem_Cek_Geri_Verme, Islem_Cek_Verilmesi),
      pozisyon(Tur_Senet, Islem_Senet_Verildi, Islem_Senet_Verilmesi),
      pozisyon(Tur_Senet, Islem_Senet_Ciro_Edildi, Islem_Senet_Verilmesi),
      pozisyon(Tur_Senet, Islem_Senet_Geri_Verme, Islem_Senet_Verilmesi),
  };
  // The document type followed by the bank and cash movements' texts.
  for (const QString& tur : {Tur_Cek, Tur_Senet})
    for (const QString& islem : {Islem_Bankadan_Tahsil_Edildi, Islem_Bankaya_Verildi, Islem_Kasadan_Tahsil_Edildi})
      want << pozisyon(tur, tur + islem, Islem_Cek_Senet_Tahsilati);
  want << pozisyon(Tur_Cek, Islem_Karsiliksiz_Cek, Islem_Karsiliksiz_Cek_Senet)
       << pozisyon(Tur_Senet, Islem_Karsiliksiz_Senet, Islem_Karsiliksiz_Cek_Senet);
  // The payment slip writes the document type and " Ödendi".
  for (const QString& tur : {Tur_Cek, Tur_Senet})
    want << pozisyon(tur, tur + QStringLiteral(" Ödendi"), Islem_Cek_Senet_Odeme);
  for (const char* e : {"Çek|Bankadan Çeki Geri Alma|Bankadan Evrakı Geri Alma",
                        "Senet|Bankadan Seneti Geri Alma|Bankadan Evrakı Geri Alma",
                        "Çek|Bankadan Çeki Tahsil Etme|Bankadan Evrak Tahsili",
                        "Senet|Bankadan Seneti Tahsil Etme|Bankadan Evrak Tahsili"})
    want << QString::fromUtf8(e);
  EXPECT_EQ(rows, want);
  // Starting again writes nothing twice.
  schema::ensureWorkstationTables();
  EXPECT_EQ(rediscountPositions(store), want);
}

// A store made before some positions were shipped gains the missing ones at
// start; the rows it has, the user's own among them (also one whose text a
// seed has for the other document type), stay; a second start adds nothing.
TEST(FirstStart, OlderWorkstationStoreGainsMissingRediscountPositions) {
  HomeFolder home;
  schema::ensureWorkstationTables();
  Connection& store = workstation::localStore();
  const QStringList shipped = rediscountPositions(store);
  store.exec(QStringLiteral("DELETE FROM ReeskontRel WHERE Reeskont <> 'Çek Verildi'"));
  store.exec(QStringLiteral("UPDATE ReeskontRel SET Islem_Turu = 'Kendi Türüm' WHERE Reeskont = 'Çek Verildi'"));
  store.exec(QStringLiteral("INSERT INTO ReeskontRel (Islem_Turu, Reeskont, Belge) VALUES (:i, :r, :b)"),
             {{QStringLiteral("i"), QStringLiteral("Elden Tahsil")},
              {QStringLiteral("r"), QStringLiteral("Çek Elden Tahsil Edildi")},
              {QStringLiteral("b"), QStringLiteral("Çek")}});
  store.exec(QStringLiteral("INSERT INTO ReeskontRel (Islem_Turu, Reeskont, Belge) VALUES (:i, :r, :b)"),
             {{QStringLiteral("i"), QStringLiteral("Çek Verilmesi")},
              {QStringLiteral("r"), QStringLiteral("Senet Verildi")},
              {QStringLiteral("b"), QStringLiteral("Çek")}});

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    schema::ensureWorkstationTables();
    const QStringList rows = rediscountPositions(store);
    EXPECT_EQ(rows.size(), shipped.size() + 2);
    // The row kept with the user's kind stands for its seed.
    EXPECT_EQ(rows.count(QStringLiteral("Çek|Çek Verildi|Kendi Türüm")), 1);
    EXPECT_EQ(rows.count(QStringLiteral("Çek|Çek Verildi|Çek Verilmesi")), 0);
    EXPECT_EQ(rows.count(QStringLiteral("Çek|Çek Elden Tahsil Edildi|Elden Tahsil")), 1);
    EXPECT_EQ(rows.count(QStringLiteral("Çek|Senet Verildi|Çek Verilmesi")), 1);
    for (const QString& s : shipped)
      if (!s.startsWith(QStringLiteral("Çek|Çek Verildi|"))) EXPECT_EQ(rows.count(s), 1) << s.toStdString();
  }
}

namespace {

// The files of a folder that belong to the demo company, by name.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("Demo*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray bytesOf(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The customers of a company file, as "number name" in number order.
QStringList customersIn(const QString& file) {
  Connection c(QStringLiteral("sqlite:") + file);
  c.open();
  QStringList out;
  QSqlQuery& q = c.run(QStringLiteral("SELECT Musteri_No, Ad FROM Musteri ORDER BY Musteri_No"), {});
  while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
  c.release(q);
  return out;
}

void addCustomers(const QString& file, int count) {
  Connection c(QStringLiteral("sqlite:") + file);
  c.open();
  Transaction t(c);
  for (int i = 1; i <= count; ++i)
    c.exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Ad) VALUES (:n, :a)"),
           {{QStringLiteral("n"), QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("a"), QStringLiteral("MÜŞTERİ %1").arg(i)}});
  t.commit();
}

// The workstation's store lost: what a start finds of it is the folders.
void loseTheStore() {
  const QString store = workstation::localStorePath();
  workstation::reset();
  ASSERT_TRUE(QFile::remove(store));
}

}  // namespace

// A complete demo company without its workstation row (the store lost, or
// the demo's folder restored alone into another workstation folder) is
// offered again as it is: the workstation's row and the company list point
// at its files, its rows are all there, nothing is moved or made, and the
// splash says so.
TEST(FirstStart, ACompleteDemoWithoutItsWorkstationRowIsOfferedAgain) {
  const struct {
    const char* name;
    bool restoredElsewhere;  // only DemoData copied into a new workstation folder
  } cases[] = {{"store lost", false}, {"data folder restored alone", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HomeFolder first;
    ASSERT_TRUE(schema::createDemoCompanyIfNone());
    addCustomers(schema::demoCompanyFile(), 300);
    const QStringList customers = customersIn(schema::demoCompanyFile());
    ASSERT_EQ(customers.size(), 300);
    std::optional<HomeFolder> second;
    if (c.restoredElsewhere) {
      const QString from = schema::demoCompanyFile();
      second.emplace();
      workstation::ensureFolders();
      ASSERT_TRUE(QFile::copy(from, schema::demoCompanyFile()));
      ASSERT_FALSE(QFileInfo::exists(workstation::localStorePath()));
    } else {
      loseTheStore();
    }
    const QStringList before = filesIn(workstation::path(QStringLiteral("DemoData")));

    QStringList told;
    EXPECT_FALSE(schema::createDemoCompanyIfNone([&](const QString& text, int, int) { told << text; }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.last(), QStringLiteral("Örnek şirket hazır\nÖrnek şirket iş istasyonuna yeniden eklendi: ") +
                               schema::demoCompanyFile());
    const QString dataYol = QStringLiteral("sqlite:") + schema::demoCompanyFile();
    const QString raporYolu = QStringLiteral("sqlite:") + schema::demoReportFile();
    Connection& store = workstation::localStore();
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT Data_Yol FROM Sirket WHERE Unvani = 'DEMO FİRMA'")).toString(),
              dataYol);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT Rapor_Yolu FROM Sirket")).toString(), raporYolu);
    EXPECT_EQ(filesIn(workstation::path(QStringLiteral("DemoData"))), before);
    EXPECT_EQ(customersIn(schema::demoCompanyFile()), customers);
    {
      Connection company(dataYol);
      company.open();
      EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Donem_Firma_Listesi")).toInt(), 1);
      EXPECT_EQ(company.scalar(QStringLiteral("SELECT Data_Yol FROM Donem_Firma_Listesi")).toString(), dataYol);
      EXPECT_EQ(company.scalar(QStringLiteral("SELECT Rapor_Yolu FROM Donem_Firma_Listesi")).toString(), raporYolu);
      // Start-up opens both databases; a report database made empty gets
      // its tables from the chain after the password.
      Connection report(raporYolu);
      report.open();
      EXPECT_EQ(schema::Upgrade::needed(company, report), c.restoredElsewhere);
    }
    // A second start finds the row and does nothing.
    EXPECT_FALSE(schema::createDemoCompanyIfNone());
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(), 1);
  }
}

// Whatever else stands in the demo's place is moved aside under a dated
// name, with its journal files, never deleted: the new demo is made beside
// it, the splash keeps saying where the old file went, and the new demo's
// operation log holds it.
TEST(FirstStart, AHalfMadeDemoIsMovedAsideNotDeleted) {
  const auto coreTablesOnly = [] {
    Connection company(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    company.open(Connection::OpenMode::Create);
    Connection report(QStringLiteral("sqlite:") + schema::demoReportFile());
    report.open(Connection::OpenMode::Create);
    schema::Upgrade(company, report).Cekirdek_Tablolari_Olustur();
  };
  const auto writeFile = [](const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const struct {
    const char* name;
    std::function<void()> leave;  // what the demo's place holds
    bool company;                 // Demo.db (or its log) is moved, else the report file alone
    bool database;                // the moved company file is a database with its customers
  } cases[] = {
      {"cut short after the core tables",
       [&] {
         coreTablesOnly();
         addCustomers(schema::demoCompanyFile(), 3);
       },
       true, true},
      {"cut short before the start rows",
       [&] {
         ASSERT_TRUE(schema::createDemoCompanyIfNone());
         addCustomers(schema::demoCompanyFile(), 3);
         Connection c(QStringLiteral("sqlite:") + schema::demoCompanyFile());
         c.open();
         c.exec(QStringLiteral("DELETE FROM Ana_Sistem2"));
         c.close();
         loseTheStore();
       },
       true, true},
      {"no database", [&] { writeFile(schema::demoCompanyFile(), "Bu bir veritabanı değil"); }, true, false},
      {"empty file", [&] { writeFile(schema::demoCompanyFile(), QByteArray()); }, true, false},
      {"a log without its file", [&] { writeFile(schema::demoCompanyFile() + QStringLiteral("-wal"), "wal"); }, true,
       false},
      {"a report file without its company", [&] { writeFile(schema::demoReportFile(), "rapor"); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HomeFolder home;
    workstation::ensureFolders();
    c.leave();
    if (::testing::Test::HasFatalFailure()) return;
    workstation::reset();
    const QString data = workstation::path(QStringLiteral("DemoData"));
    const QString rapor = workstation::path(QStringLiteral("RaporData"));
    QMap<QString, QByteArray> left;  // the files found, by name
    for (const QString& folder : {data, rapor})
      for (const QString& f : filesIn(folder)) left.insert(QDir(folder).filePath(f), bytesOf(QDir(folder).filePath(f)));
    ASSERT_FALSE(left.isEmpty());

    QStringList told;
    ASSERT_TRUE(schema::createDemoCompanyIfNone([&](const QString& text, int, int) { told << text; }));
    // The new demo is complete, in the demo's place.
    Connection& store = workstation::localStore();
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT Data_Yol FROM Sirket")).toString(),
              QStringLiteral("sqlite:") + schema::demoCompanyFile());
    EXPECT_TRUE(customersIn(schema::demoCompanyFile()).isEmpty());

    // Each file found is now under a dated name in its folder, the company
    // and its log under one name.
    const QString moved = c.company ? schema::demoCompanyFile() : schema::demoReportFile();
    const QRegularExpression dated(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(QFileInfo(moved).completeBaseName()) +
                                            QStringLiteral("-\\d{8}-\\d{6}\\.db(-wal|-shm|-journal)?")));
    QStringList movedNames;
    for (const QString& folder : {data, rapor})
      for (const QString& f : filesIn(folder))
        if (dated.match(f).hasMatch()) movedNames << QDir(folder).filePath(f);
    ASSERT_FALSE(movedNames.isEmpty());
    const QString movedFile = movedNames.first();
    if (c.database) {
      EXPECT_EQ(customersIn(movedFile).size(), 3);
    } else {
      ASSERT_EQ(movedNames.size(), left.size());
      for (const QString& m : movedNames) {
        const QString suffix = m.mid(m.lastIndexOf(QLatin1String(".db")) + 3);
        EXPECT_EQ(bytesOf(m), left.value(moved + suffix)) << m.toStdString();
      }
    }
    // Told on every line after the move, and kept in the new demo's log.
    const QString note = (c.company ? QStringLiteral("Yarım kalmış örnek şirket dosyası kenara alındı: ")
                                    : QStringLiteral("Eski örnek şirket rapor dosyası kenara alındı: ")) +
                         movedFile;
    ASSERT_FALSE(told.isEmpty());
    for (const QString& line : told) EXPECT_TRUE(line.contains(QLatin1Char('\n') + note)) << line.toStdString();
    EXPECT_TRUE(told.last().startsWith(QStringLiteral("Örnek şirket hazır\n")));
    Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    demo.open();
    EXPECT_EQ(demo.scalar(QStringLiteral("SELECT Islem FROM Logfile WHERE Personel = 'Sistem'")).toString(), note);
  }
}

// The shared company list, filled from the workstation's companies, and the
// rule that mirrors a saved list row back into the workstation.
#include "schema/CompanyList.h"

#include "TestDatabase.h"
#include "TestSupport.h"
#include "platform/Dataset.h"
#include "platform/Password.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

using namespace schema;

namespace {

class CompanyListTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    report.open();
    ensureWorkstationTables();
  }

  Connection& store() { return workstation::localStore(); }

  void addWorkstationCompany(const QVariantMap& values) {
    QStringList columns, marks;
    SqlParams params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
      columns << store().dialect().quoteIdentifier(it.key());
      marks << QLatin1Char(':') + it.key();
      params.append({it.key(), it.value()});
    }
    store().exec(QStringLiteral("INSERT INTO Sirket (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 params);
  }

  // Runs the company-list step; returns the statements it ran.
  QStringList listStep(bool copyIntoExistingList = true) {
    Upgrade u(*db, report);
    u.Donem_Firma_Listesi_Guncelle(copyIntoExistingList);
    return u.executed();
  }

  QVariant listValue(const QString& title, const QString& column) {
    return db->scalar(QStringLiteral("SELECT %1 FROM Donem_Firma_Listesi WHERE Unvani = :T").arg(column),
                      {{QStringLiteral("T"), title}});
  }
  QVariant storeValue(const QString& title, const QString& column) {
    return store().scalar(QStringLiteral("SELECT %1 FROM Sirket WHERE Unvani = :T ORDER BY Kayit_No").arg(column),
                          {{QStringLiteral("T"), title}});
  }
  int listCount() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Donem_Firma_Listesi")).toInt(); }
  int storeCount() { return store().scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt(); }

  HomeFolder home;
  Connection report{QStringLiteral("sqlite::memory:")};
};
BALMO_ON_BOTH_ENGINES(CompanyListTest);

const QByteArray kLogo("\x89PNG\r\n\x1a\n\0\x01", 10);

}  // namespace

TEST_P(CompanyListTest, ListIsMadeFromTheWorkstationOnceAndGainsNewTitles) {
  addWorkstationCompany({{QStringLiteral("Database"), QStringLiteral("Firma1")},
                         {QStringLiteral("Unvani"), QStringLiteral("Işık Ticaret")},
                         {QStringLiteral("Telefon_No"), QStringLiteral("111")},
                         {QStringLiteral("Dahili2"), QStringLiteral("12")},
                         {QStringLiteral("Logo"), kLogo},
                         {QStringLiteral("Password"), QStringLiteral("gizli")},  // written before passwords were hashed
                         {QStringLiteral("DatabaseYolu"), QStringLiteral("/veri/firma1")},
                         {QStringLiteral("Data_Yol"), QStringLiteral("postgresql://muh:gizli@sunucu:5433/firma1")},
                         {QStringLiteral("Rapor_Yolu"), QStringLiteral("sqlite:/veri/firma1_rapor.db")}});
  addWorkstationCompany({{QStringLiteral("Unvani"), QStringLiteral("Çınar Yapı")}});
  // The same title again: the first one is the list's.
  addWorkstationCompany({{QStringLiteral("Unvani"), QStringLiteral("Işık Ticaret")}, {QStringLiteral("Telefon_No"), QStringLiteral("222")}});

  listStep();
  EXPECT_EQ(listCount(), 2);
  const QString isik = QStringLiteral("Işık Ticaret");
  const struct {
    const char* column;
    QVariant value;
  } copied[] = {
      {"DataBaseX", QStringLiteral("Firma1")},
      {"Telefon_No", QStringLiteral("111")},
      {"Dahili2", QStringLiteral("12")},
      {"Logo", kLogo},
      {"DatabaseYolu", QStringLiteral("/veri/firma1")},
      {"Data_Yol", QStringLiteral("postgresql://muh@sunucu:5433/firma1")},  // no password in a shared table
      {"Rapor_Yolu", QStringLiteral("sqlite:/veri/firma1_rapor.db")},
  };
  for (const auto& c : copied) {
    SCOPED_TRACE(c.column);
    const QVariant got = listValue(isik, QString::fromLatin1(c.column));
    if (c.value.type() == QVariant::ByteArray)
      EXPECT_EQ(got.toByteArray(), c.value.toByteArray());
    else
      EXPECT_EQ(got.toString(), c.value.toString());
  }
  // The password is kept hashed in the list and on the workstation alike.
  for (const QString& stored : {listValue(isik, QStringLiteral("Password")).toString(), storeValue(isik, QStringLiteral("Password")).toString()}) {
    EXPECT_NE(stored, QStringLiteral("gizli"));
    EXPECT_TRUE(password::verify(QStringLiteral("gizli"), stored));
  }
  EXPECT_TRUE(listValue(QStringLiteral("Çınar Yapı"), QStringLiteral("Password")).isNull());
  // The workstation's own row keeps no connection password either.
  EXPECT_EQ(storeValue(isik, QStringLiteral("Data_Yol")).toString(),
            QStringLiteral("postgresql://muh@sunucu:5433/firma1"));

  // A second run finds every title.
  EXPECT_TRUE(listStep().isEmpty());
  EXPECT_EQ(listCount(), 2);

  // A new workstation company: not taken before the company chooser (the
  // list is there), taken by the upgrade chain. Titles match exactly.
  addWorkstationCompany({{QStringLiteral("Unvani"), QStringLiteral("IŞIK TİCARET")}});
  EXPECT_TRUE(listStep(false).isEmpty());
  EXPECT_EQ(listCount(), 2);
  listStep();
  EXPECT_EQ(listCount(), 3);
  EXPECT_EQ(storeCount(), 4);
}

TEST_P(CompanyListTest, EmptyWorkstationGivesAnEmptyList) {
  store().exec(QStringLiteral("DROP TABLE Sirket"));
  store().forgetCatalogue();
  listStep(false);
  ASSERT_TRUE(db->hasTable(QStringLiteral("Donem_Firma_Listesi")));
  EXPECT_EQ(listCount(), 0);
}

TEST_P(CompanyListTest, SavedListRowIsMirroredIntoTheWorkstation) {
  listStep();
  Dataset list(db.get(), QStringLiteral("SELECT * FROM Donem_Firma_Listesi"));
  list.beforePost = [this](Dataset& d) { mirrorCompanyToWorkstation(d, store()); };
  list.open();
  list.append();
  const struct {
    const char* column;
    QVariant value;
  } typed[] = {
      {"DataBaseX", QStringLiteral("Yeni")},
      {"Unvani", QStringLiteral("Yeni Firma")},
      {"Telefon_No", QStringLiteral("555")},
      {"E_Mail", QStringLiteral("bilgi@yeni.com.tr")},
      {"Logo", kLogo},
      {"Password", QStringLiteral("parola")},
      {"DatabaseYolu", QStringLiteral("/veri/yeni")},
      {"Data_Yol", QStringLiteral("sqlite:/veri/yeni.db")},
      {"Rapor_Yolu", QStringLiteral("postgresql://rapor:pw@sunucu/yeni_rapor")},
  };
  for (const auto& t : typed) list.field(QString::fromLatin1(t.column)).setValue(t.value);
  list.post();

  // Appended with what the row holds, but without the workstation's connection.
  const QString title = QStringLiteral("Yeni Firma");
  ASSERT_EQ(storeCount(), 1);
  EXPECT_EQ(storeValue(title, QStringLiteral("\"Database\"")).toString(), QStringLiteral("Yeni"));
  EXPECT_EQ(storeValue(title, QStringLiteral("Telefon_No")).toString(), QStringLiteral("555"));
  EXPECT_EQ(storeValue(title, QStringLiteral("E_Mail")).toString(), QStringLiteral("bilgi@yeni.com.tr"));
  EXPECT_EQ(storeValue(title, QStringLiteral("Logo")).toByteArray(), kLogo);
  EXPECT_EQ(storeValue(title, QStringLiteral("DatabaseYolu")).toString(), QStringLiteral("/veri/yeni"));
  EXPECT_TRUE(storeValue(title, QStringLiteral("Data_Yol")).toString().isEmpty());
  for (const auto& read : {storeValue(title, QStringLiteral("Rapor_Yolu")), listValue(title, QStringLiteral("Rapor_Yolu"))})
    EXPECT_EQ(read.toString(), QStringLiteral("postgresql://rapor@sunucu/yeni_rapor"));
  // The clear text is saved nowhere; both rows hold the same hash.
  const QString listPassword = listValue(title, QStringLiteral("Password")).toString();
  EXPECT_NE(listPassword, QStringLiteral("parola"));
  EXPECT_TRUE(password::verify(QStringLiteral("parola"), listPassword));
  EXPECT_EQ(storeValue(title, QStringLiteral("Password")).toString(), listPassword);

  // Saved again: the same workstation row is edited; its connection stays.
  store().exec(QStringLiteral("UPDATE Sirket SET Data_Yol = 'sqlite:/veri/yeni.db'"));
  ASSERT_TRUE(list.locate(QStringLiteral("Unvani"), title));
  list.edit();
  list.field(QStringLiteral("Telefon_No")).setValue(QStringLiteral("666"));
  list.post();
  EXPECT_EQ(storeCount(), 1);
  EXPECT_EQ(storeValue(title, QStringLiteral("Telefon_No")).toString(), QStringLiteral("666"));
  EXPECT_EQ(storeValue(title, QStringLiteral("Data_Yol")).toString(), QStringLiteral("sqlite:/veri/yeni.db"));
  EXPECT_EQ(listValue(title, QStringLiteral("Password")).toString(), listPassword);  // a hash is not hashed again
  EXPECT_EQ(storeValue(title, QStringLiteral("Password")).toString(), listPassword);

  // A new password typed on the list.
  list.edit();
  list.field(QStringLiteral("Password")).setValue(QStringLiteral("yeni-parola"));
  list.post();
  EXPECT_TRUE(password::verify(QStringLiteral("yeni-parola"), listValue(title, QStringLiteral("Password")).toString()));
  EXPECT_TRUE(password::verify(QStringLiteral("yeni-parola"), storeValue(title, QStringLiteral("Password")).toString()));
}

// The workstation's own rows keep no clear password either: start-up hashes
// a company password and takes the password out of the connection strings
// an earlier version left there.
TEST(CompanyList, WorkstationRowsKeepNoClearPassword) {
  HomeFolder home;
  ensureWorkstationTables();
  Connection& store = workstation::localStore();
  const QString hashed = password::hash(QStringLiteral("eski"));
  const struct {
    const char* title;
    QVariant password, data, report;
    const char* dataKept;
    const char* reportKept;
  } rows[] = {
      {"A", QStringLiteral("gizli"), QStringLiteral("postgresql://muh:gizli@sunucu/a"),
       QStringLiteral("postgresql://muh:gizli@sunucu/a_rapor"), "postgresql://muh@sunucu/a",
       "postgresql://muh@sunucu/a_rapor"},
      {"B", hashed, QStringLiteral("Provider=SQLOLEDB.1;Password=gizli;Initial Catalog=B"), QVariant(),
       "Provider=SQLOLEDB.1;Initial Catalog=B", nullptr},
      {"C", QVariant(), QStringLiteral("sqlite:/veri/c.db"), QStringLiteral("sqlite:/veri/c_rapor.db"),
       "sqlite:/veri/c.db", "sqlite:/veri/c_rapor.db"},
  };
  for (const auto& r : rows)
    store.exec(QStringLiteral("INSERT INTO Sirket (Unvani, Password, Data_Yol, Rapor_Yolu) VALUES (:u, :p, :d, :r)"),
               {{QStringLiteral("u"), QString::fromLatin1(r.title)},
                {QStringLiteral("p"), r.password},
                {QStringLiteral("d"), r.data},
                {QStringLiteral("r"), r.report}});
  ensureWorkstationTables();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    const auto value = [&](const char* column) {
      return store.scalar(QStringLiteral("SELECT %1 FROM Sirket WHERE Unvani = :u").arg(QLatin1String(column)),
                          {{QStringLiteral("u"), QString::fromLatin1(r.title)}});
    };
    const QVariant stored = value("Password");
    if (r.password.isNull()) {
      EXPECT_TRUE(stored.isNull());
    } else {
      EXPECT_TRUE(password::isHash(stored.toString()));
      EXPECT_TRUE(password::verify(
          QString::fromLatin1(r.title) == QLatin1String("A") ? QStringLiteral("gizli") : QStringLiteral("eski"),
          stored.toString()));
    }
    EXPECT_EQ(value("Data_Yol").toString(), QString::fromLatin1(r.dataKept));
    EXPECT_EQ(value("Rapor_Yolu").isNull(), r.reportKept == nullptr);
    if (r.reportKept) EXPECT_EQ(value("Rapor_Yolu").toString(), QString::fromLatin1(r.reportKept));
  }
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT Password FROM Sirket WHERE Unvani = 'B'")).toString(), hashed);
  EXPECT_EQ(cleanWorkstationCompanies(store), 0);  // nothing left to clean
}

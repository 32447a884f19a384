// An ODBC source read through the driver manager: a SQLite file the test
// writes, read through unixODBC's "SQLite3" driver, gives its tables and
// values by kind, runs nothing but its one read of a listed table, and
// cannot write. The SQL Server connection string keeps typed values from
// adding attributes, and a failed connection names the source, not the
// password.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "data/Fields.h"
#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

// Runs statements on a SQLite file through Qt's own SQLite driver, outside
// the source under test.
void odbcTestExec(const QString& file, const QStringList& statements) {
  const QString name = QStringLiteral("odbc_test_writer");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    for (const QString& s : statements) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

int odbcTestCount(const QString& file, const QString& table) {
  const QString name = QStringLiteral("odbc_test_reader");
  int n = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && q.next()) n = q.value(0).toInt();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return n;
}

class OdbcSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    file_ = dir_.filePath(QStringLiteral("eski.db"));
    odbcTestExec(file_, {
                            QStringLiteral("CREATE TABLE Stok (Kod VARCHAR(20), Ad VARCHAR(40), Fiyat DOUBLE, "
                                           "Adet INTEGER, Tarih DATE, Kayit TIMESTAMP)"),
                            QStringLiteral("INSERT INTO Stok VALUES ('K1', 'ŞİŞLİ ÇAY', 12.5, 3, '2007-03-05', "
                                           "'2007-03-05 10:20:30')"),
                            QStringLiteral("INSERT INTO Stok VALUES ('K2', NULL, NULL, NULL, NULL, NULL)"),
                            QStringLiteral("CREATE TABLE CARI (Kod VARCHAR(20))"),
                            QStringLiteral("INSERT INTO CARI VALUES ('C1')"),
                        });
  }
  QString connectionString() const { return QStringLiteral("DRIVER=SQLite3;Database=") + file_; }

  QTemporaryDir dir_;
  QString file_;
};

TEST_F(OdbcSourceTest, GivesTablesAndValuesByKind) {
  const auto source = openOdbcSource(connectionString(), QStringLiteral("eski"));
  EXPECT_EQ(source->name(), QStringLiteral("eski"));
  QStringList tables = source->tables();
  tables.sort(Qt::CaseInsensitive);
  EXPECT_EQ(tables, (QStringList{QStringLiteral("CARI"), QStringLiteral("Stok")}));

  const QList<SourceRow> rows = source->rows(QStringLiteral("STOK"));
  ASSERT_EQ(rows.size(), 2);
  const SourceRow& r = rows[0];
  EXPECT_EQ(r.value(QStringLiteral("kod")), QVariant(QStringLiteral("K1")));
  EXPECT_EQ(r.value(QStringLiteral("Ad")), QVariant(L("ŞİŞLİ ÇAY")));
  EXPECT_EQ(r.raw(QStringLiteral("Ad")), QByteArray("\xDE\xDD\xDE\x4C\xDD \xC7\x41\x59"));
  EXPECT_EQ(r.value(QStringLiteral("Fiyat")).userType(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Fiyat")).toDouble(), 12.5);
  EXPECT_EQ(r.value(QStringLiteral("Adet")).userType(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Adet")).toDouble(), 3);
  EXPECT_EQ(r.value(QStringLiteral("Tarih")), QVariant(QDateTime(QDate(2007, 3, 5), QTime(0, 0))));
  EXPECT_EQ(r.value(QStringLiteral("Kayit")), QVariant(QDateTime(QDate(2007, 3, 5), QTime(10, 20, 30))));
  for (const QString& c : {QStringLiteral("Ad"), QStringLiteral("Fiyat"), QStringLiteral("Adet"),
                           QStringLiteral("Tarih"), QStringLiteral("Kayit")})
    EXPECT_TRUE(rows[1].value(c).isNull()) << c.toStdString();
  EXPECT_EQ(source->rows(QStringLiteral("cari")).size(), 1);
}

// Code page 857 bytes without a 1254 letter (0x81 ü, 0x8D ı, 0x9E ş), as a
// converter that keeps them hands them over: the control characters of the
// same numbers. The raw value gives the bytes back for the clean-up of DOS
// texts; other letters keep their 1254 bytes.
TEST_F(OdbcSourceTest, UnassignedBytesHandedOverAsControlsComeBackAsTheirBytes) {
  {
    const QString name = QStringLiteral("odbc_test_controls");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(file_);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Firma (Ad VARCHAR(40))")));
      ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO Firma VALUES (?)")));
      const QString ad = QString(QChar(0x9E)) + QStringLiteral("EKER ") + QChar(0x81) + QStringLiteral("R") +
                         QChar(0x81) + QStringLiteral("N KAD") + QChar(0x8D) + L("KÖY");
      q.addBindValue(ad);
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  const auto source = openOdbcSource(connectionString(), QStringLiteral("eski"));
  const QList<SourceRow> rows = source->rows(QStringLiteral("Firma"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].raw(QStringLiteral("Ad")), QByteArray("\x9E" "EKER \x81R\x81N KAD\x8DK\xD6Y"));
  // Texts without them keep the default, their 1254 bytes.
  EXPECT_EQ(source->rows(QStringLiteral("Stok"))[0].raw(QStringLiteral("Kod")), QByteArray("K1"));
}

TEST_F(OdbcSourceTest, RunsNothingButItsReadOfAListedTable) {
  const auto source = openOdbcSource(connectionString(), QStringLiteral("eski"));
  for (const QString& table : {QStringLiteral("Fatura"), QStringLiteral("Stok; DROP TABLE Stok"),
                               QStringLiteral("Stok WHERE 1=0"), QStringLiteral("\"Stok\"")}) {
    try {
      source->rows(table);
      ADD_FAILURE() << "read " << table.toStdString();
    } catch (const UserError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("eski kaynağında"))) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(table)) << e.message().toStdString();
    }
  }
  EXPECT_EQ(odbcTestCount(file_, QStringLiteral("Stok")), 2);
}

// The connection asks for read-only access, which the SQLite3 driver does
// not enforce (SQL Server's drivers neither, for every statement); what keeps
// the source from writing is that its one statement is a read.
TEST_F(OdbcSourceTest, ReadingWritesNothingAndTheConnectionGoesWithTheSource) {
  const QStringList before = QSqlDatabase::connectionNames();
  {
    const auto source = openOdbcSource(connectionString(), QStringLiteral("eski"));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
    for (const QString& table : source->tables()) source->rows(table);
  }
  EXPECT_EQ(QSqlDatabase::connectionNames(), before);
  EXPECT_EQ(odbcTestCount(file_, QStringLiteral("Stok")), 2);
  EXPECT_EQ(odbcTestCount(file_, QStringLiteral("CARI")), 1);
}

TEST_F(OdbcSourceTest, AFailedConnectionNamesTheSourceAndNotThePassword) {
  const QStringList before = QSqlDatabase::connectionNames();
  try {
    // The driver manager's message repeats the driver's name, here the
    // password too.
    openOdbcSource(QStringLiteral("DRIVER={Gizli123};PWD={Gizli123}"), QStringLiteral("eski"));
    ADD_FAILURE() << "connected";
  } catch (const UserError& e) {
    EXPECT_TRUE(e.message().startsWith(L("eski kaynağına bağlanılamadı: "))) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains(QStringLiteral("Gizli123"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("***"))) << e.message().toStdString();
  }
  EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST(SqlServerSourceTest, TypedValuesStayInsideTheirAttributes) {
  struct Case {
    const char *server, *catalogue, *user, *password, *expected;
  };
  const Case cases[] = {
      {"SUNUCU", "ESKI", "sa", "p", "DRIVER={FreeTDS};SERVER={SUNUCU};DATABASE={ESKI};UID={sa};PWD={p};"},
      {" 10.0.0.5,1444 ", "ESKI", "u", "p", "SERVER={10.0.0.5};PORT=1444;DATABASE={ESKI};"},
      {"sunucu:1500", "ESKI", "u", "p", "SERVER={sunucu};PORT=1500;"},
      {"SUNUCU\\SQLEXPRESS", "ESKI", "u", "p", "SERVER={SUNUCU\\SQLEXPRESS};DATABASE="},
      // A ";" or a closing brace typed in a value stays inside its braces.
      {"S", "ESKI;DATABASE=master", "u;UID=sa", "a;b}c",
       "DATABASE={ESKI;DATABASE=master};UID={u;UID=sa};PWD={a;b}}c};"},
  };
  for (const Case& c : cases) {
    const QString s = sqlServerConnectionString(QString::fromUtf8(c.server), QString::fromUtf8(c.catalogue),
                                                QString::fromUtf8(c.user), QString::fromUtf8(c.password));
    EXPECT_TRUE(s.contains(QString::fromUtf8(c.expected))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(";TDS_Version="))) << s.toStdString();
  }
  for (const char* bad : {"sunucu:99999", "sunucu:abc", "a,b,", "", ",1433"})
    EXPECT_THROW(sqlServerConnectionString(QString::fromUtf8(bad), QStringLiteral("E"), QStringLiteral("u"),
                                           QStringLiteral("p")),
                 UserError)
        << bad;
}

TEST(SqlServerSourceTest, AServerThatDoesNotAnswerIsRefusedQuicklyWithoutThePassword) {
  // Port 1 of this machine: nothing listens, the connection is refused at once.
  QElapsedTimer timer;
  timer.start();
  try {
    openSqlServerSource(QStringLiteral("127.0.0.1,1"), QStringLiteral("ESKI"), QStringLiteral("sa"),
                        QStringLiteral("Parola;99"));
    ADD_FAILURE() << "connected";
  } catch (const UserError& e) {
    EXPECT_TRUE(e.message().startsWith(L("127.0.0.1,1/ESKI kaynağına bağlanılamadı: "))) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains(QStringLiteral("Parola"))) << e.message().toStdString();
    // The driver itself answered: it is registered with the driver manager.
    EXPECT_TRUE(e.message().contains(QStringLiteral("[FreeTDS]"))) << e.message().toStdString();
  }
  EXPECT_LT(timer.elapsed(), 15000);
}

}  // namespace

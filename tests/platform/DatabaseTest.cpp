#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

#include "TestDatabase.h"
#include "fixtures/OtherWorkstation.h"
#include "platform/Dataset.h"

namespace {

QStringList column(Connection& db, const QString& sql, const SqlParams& params = {}) {
  QSqlQuery& q = db.run(sql, params);
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  db.release(q);
  return out;
}

void createCities(Connection& db) {
  const Dialect& d = db.dialect();
  db.exec(QStringLiteral("CREATE TABLE Sehir (%1, Ad %2, Kod %3)")
              .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 40),
                   d.columnType(FieldType::String, 10)));
  db.exec(QStringLiteral("CREATE INDEX Sehir_Ad ON Sehir (Ad)"));
  for (const char* name : {"İSTANBUL", "ılık", "Isparta", "çorum", "cide", "ırmak", "izmir", "Ankara", "Ödemiş", "Ordu"})
    db.exec(QStringLiteral("INSERT INTO Sehir (Ad) VALUES (:Ad)"), {{QStringLiteral("Ad"), QString::fromUtf8(name)}});
}

}  // namespace

// ---------------------------------------------------------------------------
// Connection strings and bad input (no database needed).

TEST(ConnectionString, ParsesBothEngines) {
  const ConnectionString s = ConnectionString::parse(QStringLiteral("sqlite:/data/Firma.db"));
  EXPECT_EQ(s.engine, Engine::SQLite);
  EXPECT_EQ(s.file, QStringLiteral("/data/Firma.db"));

  const ConnectionString p = ConnectionString::parse(QStringLiteral("postgresql://muhasebe@sunucu:5433/firma2024"));
  EXPECT_EQ(p.engine, Engine::PostgreSQL);
  EXPECT_EQ(p.user, QStringLiteral("muhasebe"));
  EXPECT_EQ(p.host, QStringLiteral("sunucu"));
  EXPECT_EQ(p.port, 5433);
  EXPECT_EQ(p.database, QStringLiteral("firma2024"));
  EXPECT_EQ(ConnectionString::parse(QStringLiteral("postgresql://u@h/db")).port, 5432);
}

TEST(ConnectionString, BadInputIsNamedInTheMessage) {
  struct Case {
    const char* text;
    const char* mustMention;
  } cases[] = {
      {"mysql://root@localhost/firma", "mysql"},
      {"Provider=SQLOLEDB.1;Data Source=.", "provider=sqloledb.1"},
      {"sqlite:", "SQLite"},
      {"postgresql://u@h", "postgresql://u@h"},
      {"postgresql://u:gizli@h/db", "parola"},
      // A password is never shown, whatever else is wrong with the text.
      {"postgresql://u:gizli@h", "postgresql://u@h"},
      {"postgresql://u:gizli@h:yok/db", "postgresql://u@h:yok/db"},
      {"postgresql://u:giz/li@h/db", "postgresql://u@h/db"},
      {"mysql://root:gizli@localhost/firma", "mysql://root@localhost/firma"},
      {"Provider=SQLOLEDB.1;Password=gizli;Data Source=sunucu:1433", "provider=sqloledb.1;data source=sunucu:1433"},
      {"Driver=x; PWD =gizli;Server=s:1", "driver=x;server=s:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ConnectionString::parse(QString::fromUtf8(c.text));
      ADD_FAILURE() << "accepted";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mustMention), Qt::CaseInsensitive))
          << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(QLatin1String("gizli"))) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(QLatin1String("giz/li"))) << e.message().toStdString();
    }
  }
}

// Stored rows and messages keep a connection text without its password.
TEST(ConnectionString, PasswordsAreTakenOut) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"sqlite:/veri/firma.db", "sqlite:/veri/firma.db"},
      {"sqlite:/veri/Password=x;a.db", "sqlite:/veri/Password=x;a.db"},
      {"postgresql://muh@sunucu:5432/firma", "postgresql://muh@sunucu:5432/firma"},
      {"postgresql://muh:gizli@sunucu:5432/firma", "postgresql://muh@sunucu:5432/firma"},
      {"postgres://muh:gizli@sunucu/firma?schema=donem2024", "postgres://muh@sunucu/firma?schema=donem2024"},
      {"postgresql://muh@sunucu/firma?options=a@b", "postgresql://muh@sunucu/firma?options=a@b"},
      // Addresses that cannot be read lose everything between the user and the host.
      {"postgresql://muh:giz/li@sunucu/firma", "postgresql://muh@sunucu/firma"},
      {"postgresql://muh:gizli@sunucu:port/firma", "postgresql://muh@sunucu:port/firma"},
      {"Provider=SQLOLEDB.1;Password=1;Persist Security Info=True;User ID=sa;Initial Catalog=ZNT",
       "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Initial Catalog=ZNT"},
      {"Driver=x; PWD =abc;Server=s", "Driver=x;Server=s"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(connectionTextWithoutPassword(QString::fromUtf8(c.given)), QString::fromUtf8(c.kept)) << c.given;
}

TEST(Connection, MissingSqliteFileIsReportedAndNotCreated) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Yok.db"));
  Connection c(QStringLiteral("sqlite:") + file);
  try {
    c.open();
    FAIL() << "opened a missing file";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

  Connection inMissingFolder(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("yok/Firma.db")));
  EXPECT_THROW(inMissingFolder.open(Connection::OpenMode::Create), DatabaseError);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("yok"))));
}

TEST(Connection, NotADatabaseFileIsRefused) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("metin.db"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  Connection c(QStringLiteral("sqlite:") + file);
  EXPECT_THROW(c.open(), DatabaseError);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST(Connection, UnreachableServerNamesIt) {
  // Port 1 on loopback has no server.
  Connection c(QStringLiteral("postgresql://postgres@127.0.0.1:1/firma"));
  try {
    c.open();
    FAIL() << "connected";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(QLatin1String("127.0.0.1:1"))) << e.message().toStdString();
  }
}

TEST(Parameters, NamedMarksBecomePositional) {
  const ParsedSql p = parseParameters(QStringLiteral(
      "SELECT ':Yok', \"a:b\", x::text FROM T -- :Yorum\nWHERE A = :Kod OR B = :Kod /* :Not */ AND C = :Ad_2"));
  EXPECT_EQ(p.names, (QStringList{QStringLiteral("Kod"), QStringLiteral("Kod"), QStringLiteral("Ad_2")}));
  EXPECT_TRUE(p.sql.contains(QLatin1String("':Yok'")));
  EXPECT_TRUE(p.sql.contains(QLatin1String("x::text")));
  EXPECT_TRUE(p.sql.contains(QLatin1String("A = ? OR B = ?")));
}

// ---------------------------------------------------------------------------
// On both engines.

class ConnectionTest : public DatabaseTest {};
BALMO_ON_BOTH_ENGINES(ConnectionTest);

TEST_P(ConnectionTest, TurkishTextComparesCaseInsensitively) {
  createCities(*db);
  const auto count = [&](const QString& where, const QString& value) {
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sehir WHERE ") + where, {{QStringLiteral("v"), value}})
        .toInt();
  };
  EXPECT_EQ(count(QStringLiteral("Ad = :v"), QStringLiteral("istanbul")), 1);
  EXPECT_EQ(count(QStringLiteral("Ad = :v"), QStringLiteral("ISTANBUL")), 0);  // I is the capital of ı
  EXPECT_EQ(count(QStringLiteral("Ad = :v"), QStringLiteral("ÖDEMİŞ")), 1);
  EXPECT_EQ(count(QStringLiteral("Ad LIKE :v"), QStringLiteral("IL%")), 1);  // ılık
  const auto like = [&](const QString& pattern) {
    return column(*db, QStringLiteral("SELECT Ad FROM Sehir WHERE Ad LIKE :v ORDER BY Ad"), {{QStringLiteral("v"), pattern}});
  };
  EXPECT_EQ(like(QStringLiteral("is%")), QStringList{QStringLiteral("İSTANBUL")});  // not Isparta
  EXPECT_EQ(like(QStringLiteral("ıs%")), QStringList{QStringLiteral("Isparta")});
  EXPECT_EQ(like(QStringLiteral("I%")), (QStringList{QStringLiteral("ılık"), QStringLiteral("ırmak"), QStringLiteral("Isparta")}));
  EXPECT_EQ(count(QStringLiteral("Ad LIKE :v"), QStringLiteral("%MİR")), 1);
  EXPECT_EQ(count(QStringLiteral("Ad NOT LIKE :v"), QStringLiteral("%a%")), 6);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT upper(Ad) FROM Sehir WHERE Ad = 'izmir'")).toString(),
            QStringLiteral("İZMİR"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT lower(Ad) FROM Sehir WHERE Ad = 'ısparta'")).toString(),
            QStringLiteral("ısparta"));

  EXPECT_EQ(column(*db, QStringLiteral("SELECT Ad FROM Sehir ORDER BY Ad")),
            (QStringList{QStringLiteral("Ankara"), QStringLiteral("cide"), QStringLiteral("çorum"),
                         QStringLiteral("ılık"), QStringLiteral("ırmak"), QStringLiteral("Isparta"),
                         QStringLiteral("İSTANBUL"), QStringLiteral("izmir"), QStringLiteral("Ordu"),
                         QStringLiteral("Ödemiş")}));
}

TEST_P(ConnectionTest, ParametersStayData) {
  db->exec(QStringLiteral("CREATE TABLE Notlar (Metin %1)").arg(db->dialect().columnType(FieldType::Memo)));
  const QStringList hostile = {QStringLiteral("O'Reilly"), QStringLiteral("a'; DROP TABLE Notlar; --"),
                               QStringLiteral("x -- y"), QStringLiteral("/* yorum */"), QStringLiteral(":Ad"),
                               QStringLiteral("\"; DELETE FROM Notlar")};
  for (const QString& text : hostile)
    db->exec(QStringLiteral("INSERT INTO Notlar (Metin) VALUES (:Metin)"), {{QStringLiteral("Metin"), text}});
  EXPECT_TRUE(db->hasTable(QStringLiteral("Notlar")));
  for (const QString& text : hostile) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Notlar WHERE Metin = :M AND :M = Metin"),
                         {{QStringLiteral("M"), text}})
                  .toInt(),
              1);
  }
}

TEST_P(ConnectionTest, MissingParameterValueIsAnError) {
  EXPECT_THROW(db->scalar(QStringLiteral("SELECT :Yok")), DatabaseError);
}

TEST_P(ConnectionTest, SharedFunctionsAnswerAlike) {
  struct Case {
    const char* sql;
    QVariant expected;
  } cases[] = {
      {"SELECT substr('Çarşamba', 1, 3)", QStringLiteral("Çar")},
      {"SELECT substr('Çarşamba', length('Çarşamba') - 3)", QStringLiteral("amba")},
      {"SELECT lpad('7', 3, '0')", QStringLiteral("007")},
      {"SELECT concat('a', NULL, 'b')", QStringLiteral("ab")},
      {"SELECT COALESCE(NULL, 'x') || 'y'", QStringLiteral("xy")},
      {"SELECT round(CAST(1.23456 AS DOUBLE PRECISION), 2)", 1.23},
      {"SELECT strpos('Ödeme', 'em')", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QVariant v = db->scalar(QString::fromUtf8(c.sql));
    if (c.expected.userType() == QMetaType::QString)
      EXPECT_EQ(v.toString(), c.expected.toString());
    else
      EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble());
  }
}

// Calendar months added by the dialect clip the day to the end of a shorter
// month, keep the time of day, drop the fraction of a count and
// give NULL for a missing date or count, alike on both engines; a dataset
// reads the sum as a date when told to, on SQLite too.
TEST_P(ConnectionTest, AddedMonthsClipTheDayAlike) {
  db->exec(QStringLiteral("CREATE TABLE Ay_Ekle (No INTEGER, Tarih TIMESTAMP, Ay DOUBLE PRECISION)"));
  const struct {
    QVariant tarih, ay;
    const char* expected;  // "" for NULL
  } cases[] = {
      {QDateTime(QDate(2025, 1, 31), QTime(0, 0)), 1.0, "2025-02-28 00:00:00"},
      {QDateTime(QDate(2024, 1, 15), QTime(0, 0)), 24.0, "2026-01-15 00:00:00"},
      {QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 1.0, "2024-02-29 00:00:00"},
      {QDateTime(QDate(2024, 2, 29), QTime(0, 0)), 12.0, "2025-02-28 00:00:00"},
      {QDateTime(QDate(2024, 3, 31), QTime(0, 0)), -1.0, "2024-02-29 00:00:00"},
      {QDateTime(QDate(2025, 10, 31), QTime(14, 45, 10)), 1.9, "2025-11-30 14:45:10"},
      {QDateTime(QDate(2025, 5, 6), QTime(0, 0)), 0.0, "2025-05-06 00:00:00"},
      {QDateTime(QDate(2025, 5, 6), QTime(0, 0)), QVariant(QVariant::Double), ""},
      {QVariant(QVariant::DateTime), 3.0, ""},
  };
  int no = 0;
  for (const auto& c : cases)
    db->exec(QStringLiteral("INSERT INTO Ay_Ekle VALUES (:n, :t, :a)"),
             {{QStringLiteral("n"), ++no}, {QStringLiteral("t"), c.tarih}, {QStringLiteral("a"), c.ay}});
  Dataset ds(db.get(), QStringLiteral("SELECT No, %1 AS Bitis FROM Ay_Ekle ORDER BY No")
                           .arg(db->dialect().addMonths(QStringLiteral("Tarih"), QStringLiteral("Ay"))));
  ds.setExpressionType(QStringLiteral("Bitis"), FieldType::DateTime);
  ds.open();
  EXPECT_EQ(ds.field(QStringLiteral("Bitis")).dataType(), FieldType::DateTime);
  ASSERT_EQ(ds.recordCount(), int(std::size(cases)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tarih.toString().toStdString() + " + " + c.ay.toString().toStdString());
    const Field& f = ds.field(QStringLiteral("Bitis"));
    EXPECT_EQ(f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QString::fromLatin1(c.expected));
    ds.next();
  }
  // Compared with a bound date in a condition.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Ay_Ekle WHERE %1 >= :d1 AND %1 < :d2")
                           .arg(db->dialect().addMonths(QStringLiteral("Tarih"), QStringLiteral("Ay"))),
                       {{QStringLiteral("d1"), QDateTime(QDate(2025, 2, 28), QTime(0, 0))},
                        {QStringLiteral("d2"), QDateTime(QDate(2025, 3, 1), QTime(0, 0))}})
                .toInt(),
            2);
}

// An order key over a column that can be empty lists the empty rows first
// ascending and last descending on both engines, also as the second key,
// over a date and a number, and the row a LIMIT picks is the same.
TEST_P(ConnectionTest, AnOrderKeyPutsEmptyValuesWhereSqliteDoes) {
  db->exec(QStringLiteral("CREATE TABLE Sira (Kayit_No INTEGER, Grup INTEGER, Tarih TIMESTAMP, Tutar DOUBLE PRECISION)"));
  const struct {
    int no, grup;
    QVariant tarih, tutar;
  } rows[] = {
      {1, 1, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 5.0},
      {2, 1, QVariant(QVariant::DateTime), QVariant(QVariant::Double)},
      {3, 2, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QVariant(QVariant::Double)},
      {4, 1, QDateTime(QDate(2025, 2, 1), QTime(0, 0)), -2.0},
      {5, 2, QVariant(QVariant::DateTime), 7.0},
  };
  for (const auto& r : rows)
    db->exec(QStringLiteral("INSERT INTO Sira VALUES (:n, :g, :t, :m)"),
             {{QStringLiteral("n"), r.no}, {QStringLiteral("g"), r.grup}, {QStringLiteral("t"), r.tarih},
              {QStringLiteral("m"), r.tutar}});
  const QString tarih = QStringLiteral("Tarih"), tutar = QStringLiteral("Tutar");
  const struct {
    QString order;
    const char* expected;
  } cases[] = {
      {Dialect::orderKey(tarih), "2 5 3 4 1"},
      {Dialect::orderKey(tarih, Dialect::Descending), "1 4 3 2 5"},
      {QStringLiteral("Grup, ") + Dialect::orderKey(tarih, Dialect::Descending), "1 4 2 3 5"},
      {QStringLiteral("Grup DESC, ") + Dialect::orderKey(tutar), "3 5 2 4 1"},
      {Dialect::orderKey(tutar, Dialect::Descending), "5 1 4 2 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order.toStdString());
    const QString sql = QStringLiteral("SELECT Kayit_No FROM Sira ORDER BY %1, Kayit_No").arg(c.order);
    QStringList got;
    QSqlQuery& q = db->run(sql, {});
    while (q.next()) got << q.value(0).toString();
    db->release(q);
    EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromLatin1(c.expected));
    // The first row a LIMIT picks is the first of the whole order.
    EXPECT_EQ(db->scalar(sql + QStringLiteral(" LIMIT 1")).toString(), got.value(0));
  }
}

TEST_P(ConnectionTest, TransactionScopesJoinAndRollBack) {
  db->exec(QStringLiteral("CREATE TABLE Sayac (Ad %1, Deger INTEGER)").arg(db->dialect().columnType(FieldType::String, 20)));
  const auto rows = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Sayac")).toInt(); };
  {
    Transaction outer(*db);
    db->exec(QStringLiteral("INSERT INTO Sayac VALUES ('a', 1)"));
    {
      Transaction inner(*db);
      db->exec(QStringLiteral("INSERT INTO Sayac VALUES ('b', 2)"));
      inner.commit();
    }
    EXPECT_EQ(db->transactionDepth(), 1);
    // leaving without commit rolls both back
  }
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(db->transactionDepth(), 0);

  {
    Transaction outer(*db);
    db->exec(QStringLiteral("INSERT INTO Sayac VALUES ('a', 1)"));
    { Transaction inner(*db); }  // an inner step failed
    EXPECT_THROW(outer.commit(), DatabaseError);
  }
  EXPECT_EQ(rows(), 0);

  {
    Transaction t(*db);
    db->exec(QStringLiteral("INSERT INTO Sayac VALUES ('a', 1)"));
    t.commit();
  }
  EXPECT_EQ(rows(), 1);
}

// Follow-ups wait for the outermost transaction: those for a commit run
// once its scope is left, those for a rollback right after it, in reverse;
// one that throws does not stop the others, and outside a transaction the
// follow-up for a commit is simply called.
TEST_P(ConnectionTest, FollowUpsWaitForTheEndOfTheOutermostTransaction) {
  QStringList log;
  const auto note = [&log](const char* what) { return [&log, what] { log << QString::fromLatin1(what); }; };
  db->whenTransactionEnds(note("at once"), note("never"));
  EXPECT_EQ(log, QStringList{QStringLiteral("at once")});

  log.clear();
  {
    Transaction outer(*db);
    {
      Transaction inner(*db);
      db->whenTransactionEnds(note("c1"), note("r1"));
      inner.commit();
    }
    db->whenTransactionEnds([] { throw DatabaseError(QStringLiteral("bozuk")); });
    db->whenTransactionEnds(note("c2"), note("r2"));
    outer.commit();
    EXPECT_TRUE(log.isEmpty());
    // A transaction begun before the committed scope is left has its own.
    Transaction next(*db);
    db->whenTransactionEnds(note("c3"), note("r3"));
  }
  EXPECT_EQ(log, (QStringList{QStringLiteral("r3"), QStringLiteral("c1"), QStringLiteral("c2")}));

  log.clear();
  {
    Transaction outer(*db);
    db->whenTransactionEnds(note("c1"), note("r1"));
    db->whenTransactionEnds(note("c2"), note("r2"));
    { Transaction inner(*db); }  // an inner step failed
    EXPECT_THROW(outer.commit(), DatabaseError);
  }
  EXPECT_EQ(log, (QStringList{QStringLiteral("r2"), QStringLiteral("r1")}));
}

// A savepoint takes back its own part of a transaction and nothing else:
// the rows written since, a failed statement since (PostgreSQL takes
// statements again), an inner scope's rollback mark, the locks taken since;
// the follow-ups queued since end with it (their rollback part at once),
// those queued before and in a released savepoint wait for the end.
TEST_P(ConnectionTest, ASavepointTakesBackItsPartAlone) {
  db->exec(QStringLiteral("CREATE TABLE Tekil (Kod %1 PRIMARY KEY)").arg(db->dialect().columnType(FieldType::String, 10)));
  const auto codes = [&] { return column(*db, QStringLiteral("SELECT Kod FROM Tekil ORDER BY Kod")); };
  const auto advisoryLocks = [&] {
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                     "pid = pg_backend_pid() AND granted"))
        .toInt();
  };
  EXPECT_THROW(Savepoint{*db}, DatabaseError);

  QStringList log;
  const auto note = [&log](const char* what) { return [&log, what] { log << QString::fromLatin1(what); }; };
  {
    Transaction t(*db);
    db->whenTransactionEnds(note("c-before"), note("r-before"));
    db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('A')"));
    {
      Savepoint kept(*db);
      db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('B')"));
      db->whenTransactionEnds(note("c-kept"), note("r-kept"));
      db->lockKeys(7, {QStringLiteral("tutulan")});
      kept.release();
    }
    {
      Savepoint back(*db);
      db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('C')"));
      db->whenTransactionEnds(note("c-back1"), note("r-back1"));
      db->whenTransactionEnds(note("c-back2"), note("r-back2"));
      db->lockKeys(7, {QStringLiteral("birakilan")});
      EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('A')")), DatabaseError);
      { Transaction inner(*db); }  // an inner step failed as well
      back.rollback();
    }
    EXPECT_EQ(log, (QStringList{QStringLiteral("r-back2"), QStringLiteral("r-back1")}));
    EXPECT_FALSE(db->transactionAborted());
    EXPECT_EQ(db->transactionDepth(), 1);
    EXPECT_TRUE(db->holdsKey(7, QStringLiteral("tutulan")));
    if (!isSqlite()) {
      EXPECT_FALSE(db->holdsKey(7, QStringLiteral("birakilan")));
      EXPECT_EQ(advisoryLocks(), 1);  // the server gave up the lock taken back
    }
    // Left by an exception, the scope takes its part back too; nested
    // savepoints take back only their own.
    try {
      Savepoint outer(*db);
      db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('D')"));
      {
        Savepoint inner(*db);
        db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('E')"));
      }
      outer.release();
      Savepoint thrown(*db);
      db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('F')"));
      throw UserError(QStringLiteral("satır reddedildi"));
    } catch (const UserError&) {
    }
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));
    log.clear();
    t.commit();
  }
  EXPECT_EQ(log, (QStringList{QStringLiteral("c-before"), QStringLiteral("c-kept")}));
  EXPECT_EQ(codes(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));

  // What a savepoint kept goes with its transaction.
  {
    Transaction t(*db);
    Savepoint sp(*db);
    db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('G')"));
    sp.release();
  }
  EXPECT_EQ(codes().size(), 3);
}

// Rows held for the end of a transaction (holdWrites) are written once,
// just before the outermost COMMIT, and before a savepoint or a statement
// naming their table, so the table's row numbers follow the order of the
// writes; a rollback, whole or to a savepoint set before them, drops them;
// a flush that fails takes the transaction back and the commit throws it.
TEST_P(ConnectionTest, HeldRowsAreWrittenJustBeforeTheOutermostCommit) {
  const Dialect& d = db->dialect();
  db->exec(QStringLiteral("CREATE TABLE Notlar (%1, Ad %2 NOT NULL)")
               .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10)));
  db->exec(QStringLiteral("CREATE TABLE Baska (Ad %1)").arg(d.columnType(FieldType::String, 10)));
  QStringList pending;
  int flushes = 0, drops = 0;
  const auto hold = [&](const QString& ad) {
    db->holdWrites(
        &pending, QStringLiteral("Notlar"),
        [&] {
          ++flushes;
          const QStringList rows = std::exchange(pending, {});
          for (const QString& r : rows)
            db->exec(QStringLiteral("INSERT INTO Notlar (Ad) VALUES (:a)"),
                     {{QStringLiteral("a"), r.isEmpty() ? QVariant(QVariant::String) : QVariant(r)}});
        },
        [&] {
          ++drops;
          pending.clear();
        });
    pending << ad;
  };
  const auto names = [&] { return column(*db, QStringLiteral("SELECT Ad FROM Notlar ORDER BY Kayit_No")); };
  EXPECT_THROW(hold(QStringLiteral("x")), DatabaseError);  // outside a transaction
  pending.clear();

  {
    Transaction outer(*db);
    {
      Transaction inner(*db);
      hold(QStringLiteral("a"));
      inner.commit();  // an inner commit writes nothing
    }
    db->exec(QStringLiteral("INSERT INTO Baska VALUES ('z')"));  // nor a statement of another table
    EXPECT_EQ(flushes, 0);
    hold(QStringLiteral("b"));
    // A statement naming the table finds the held rows written before it.
    db->exec(QStringLiteral("INSERT INTO Notlar (Ad) VALUES ('c')"));
    EXPECT_EQ(flushes, 1);
    hold(QStringLiteral("d"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM notlar")).toInt(), 4);
    hold(QStringLiteral("e"));
    {
      Savepoint sp(*db);  // what was held before stays
      EXPECT_EQ(flushes, 3);
      hold(QStringLiteral("f"));
      sp.rollback();
    }
    EXPECT_EQ(drops, 1);
    hold(QStringLiteral("g"));
    {
      Savepoint sp(*db);
      hold(QStringLiteral("h"));
      sp.release();
    }
    outer.commit();
    EXPECT_EQ(flushes, 5);
  }
  EXPECT_TRUE(pending.isEmpty());
  const QStringList kept{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                         QStringLiteral("e"), QStringLiteral("g"), QStringLiteral("h")};
  EXPECT_EQ(names(), kept);

  // A rollback drops them, also one the commit itself makes.
  {
    Transaction t(*db);
    hold(QStringLiteral("r"));
  }
  EXPECT_EQ(drops, 2);
  {
    Transaction t(*db);
    hold(QStringLiteral("s"));
    { Transaction inner(*db); }  // an inner step failed
    EXPECT_THROW(t.commit(), DatabaseError);
  }
  EXPECT_EQ(drops, 3);
  EXPECT_EQ(flushes, 5);
  EXPECT_EQ(names(), kept);

  // A flush that fails takes the whole transaction back, and the commit
  // says why.
  {
    Transaction t(*db);
    db->exec(QStringLiteral("INSERT INTO Baska VALUES ('y')"));
    hold(QStringLiteral("t"));
    hold(QString());  // refused: Ad may not be empty
    EXPECT_THROW(t.commit(), DatabaseError);
    EXPECT_EQ(db->transactionDepth(), 0);
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Baska")).toInt(), 1);
  EXPECT_EQ(names(), kept);
  pending.clear();

  // Once a statement of the transaction failed on PostgreSQL, holding is
  // refused with that failure, as a statement would be.
  if (!isSqlite()) {
    Transaction t(*db);
    EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO Notlar (Ad) VALUES (NULL)")), DatabaseError);
    EXPECT_THROW(hold(QStringLiteral("u")), DatabaseError);
  }
  EXPECT_EQ(names(), kept);
}

// A dataset whose save was taken back with a savepoint shows the rows the
// database holds again, and its next save in the same transaction is still
// undone when the whole transaction is rolled back.
TEST_P(ConnectionTest, ADatasetFollowsASavepointTakenBack) {
  db->exec(QStringLiteral("CREATE TABLE Kalem (%1, Ad %2)")
               .arg(db->dialect().identityColumn(QStringLiteral("Kayit_No")),
                    db->dialect().columnType(FieldType::String, 20)));
  Dataset rows(db.get(), QStringLiteral("SELECT * FROM Kalem ORDER BY Kayit_No"));
  rows.open();
  const auto add = [&](const char* ad) {
    rows.append();
    rows.field(QStringLiteral("Ad")).setValue(QString::fromLatin1(ad));
    rows.post();
  };
  {
    Transaction t(*db);
    {
      Savepoint sp(*db);
      add("geri");
      sp.rollback();
    }
    if (rows.editing()) rows.cancel();
    EXPECT_EQ(rows.recordCount(), 0);
    add("sonra");
    EXPECT_EQ(rows.recordCount(), 1);
  }
  if (rows.editing()) rows.cancel();
  EXPECT_EQ(rows.recordCount(), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Kalem")).toInt(), 0);
}

TEST_P(ConnectionTest, FailedStatementInsideTransactionLeavesNothing) {
  db->exec(QStringLiteral("CREATE TABLE Tekil (Kod %1 PRIMARY KEY)").arg(db->dialect().columnType(FieldType::String, 10)));
  try {
    Transaction t(*db);
    db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('A')"));
    db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('A')"));
    t.commit();
    FAIL() << "duplicate key accepted";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(e.message().isEmpty());
    EXPECT_TRUE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Tekil")).toInt(), 0);
  // Other refusals are no repeated key.
  db->exec(
      QStringLiteral("CREATE TABLE Zorunlu (Kod %1 NOT NULL)").arg(db->dialect().columnType(FieldType::String, 10)));
  try {
    db->exec(QStringLiteral("INSERT INTO Zorunlu VALUES (NULL)"));
    FAIL() << "empty code accepted";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(e.uniqueKeyViolated()) << e.message().toStdString();
  }
  // The connection is usable afterwards.
  db->exec(QStringLiteral("INSERT INTO Tekil VALUES ('B')"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Tekil")).toInt(), 1);
}

TEST_P(ConnectionTest, CatalogueDescribesTablesColumnsAndIndexes) {
  const Dialect& d = db->dialect();
  // Hand-made, not the model's Stok: the platform layer is tested without the schema.
  db->exec(QStringLiteral("CREATE TABLE Stok (%1, Mal_Kodu %2 NOT NULL, Mal_Adi %3, Aciklama %4, "
                          "Miktar %5, Tarih %6, Resim %7, Aktif %8)")
               .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 25),
                    d.columnType(FieldType::String, 50, true), d.columnType(FieldType::Memo),
                    d.columnType(FieldType::Float), d.columnType(FieldType::DateTime),
                    d.columnType(FieldType::Blob), d.columnType(FieldType::Boolean)));
  db->exec(QStringLiteral("CREATE UNIQUE INDEX Stok_Mal_Kodu ON Stok (Mal_Kodu, Mal_Adi)"));

  EXPECT_TRUE(db->hasTable(QStringLiteral("STOK")));
  EXPECT_TRUE(db->hasTable(QStringLiteral("stok")));
  EXPECT_FALSE(db->hasTable(QStringLiteral("Stok2")));

  const QVector<ColumnInfo> cols = db->columns(QStringLiteral("Stok"));
  ASSERT_EQ(cols.size(), 8);
  struct Expect {
    const char* name;
    FieldType type;
    int width;
    bool nullable;
  } expected[] = {{"Kayit_No", FieldType::Integer, 0, false}, {"Mal_Kodu", FieldType::String, 25, false},
                  {"Mal_Adi", FieldType::String, 50, true},   {"Aciklama", FieldType::Memo, 0, true},
                  {"Miktar", FieldType::Float, 0, true},      {"Tarih", FieldType::DateTime, 0, true},
                  {"Resim", FieldType::Blob, 0, true},        {"Aktif", FieldType::Boolean, 0, true}};
  for (int i = 0; i < cols.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(cols[i].name.compare(QString::fromLatin1(expected[i].name), Qt::CaseInsensitive), 0);
    EXPECT_EQ(cols[i].type, expected[i].type) << cols[i].typeName.toStdString();
    EXPECT_EQ(cols[i].width, expected[i].width);
    EXPECT_EQ(cols[i].nullable, expected[i].nullable);
  }
  EXPECT_TRUE(cols[0].identity);
  EXPECT_TRUE(cols[0].primaryKey);
  EXPECT_EQ(cols[1].collation, QStringLiteral("tr_ci"));
  EXPECT_TRUE(cols[2].collation.isEmpty() || cols[2].collation != QStringLiteral("tr_ci"));
  EXPECT_EQ(db->primaryKey(QStringLiteral("Stok")).size(), 1);

  bool found = false;
  for (const IndexInfo& i : db->indexes(QStringLiteral("Stok"))) {
    if (i.name.compare(QLatin1String("Stok_Mal_Kodu"), Qt::CaseInsensitive) != 0) continue;
    found = true;
    EXPECT_TRUE(i.unique);
    ASSERT_EQ(i.columns.size(), 2);
    EXPECT_EQ(i.columns[0].compare(QLatin1String("Mal_Kodu"), Qt::CaseInsensitive), 0);
  }
  EXPECT_TRUE(found);

  // Schema statements refresh what the catalogue remembers.
  db->exec(QStringLiteral("ALTER TABLE Stok ADD COLUMN Yeni_Alan INTEGER"));
  EXPECT_TRUE(db->column(QStringLiteral("Stok"), QStringLiteral("yeni_alan")).has_value());
}

TEST_P(ConnectionTest, DateTimesRoundTrip) {
  db->exec(QStringLiteral("CREATE TABLE Olay (Tarih %1)").arg(db->dialect().columnType(FieldType::DateTime)));
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 15));
  db->exec(QStringLiteral("INSERT INTO Olay VALUES (:T)"), {{QStringLiteral("T"), when}});
  db->exec(QStringLiteral("INSERT INTO Olay VALUES (:T)"), {{QStringLiteral("T"), QDate(2024, 3, 6)}});
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Olay WHERE Tarih >= :A AND Tarih < :B"),
                       {{QStringLiteral("A"), QDate(2024, 3, 5)}, {QStringLiteral("B"), QDate(2024, 3, 6)}})
                .toInt(),
            1);
  for (const auto& [part, expected] : {std::pair{"year", 2024}, {"month", 3}, {"day", 5}, {"hour", 14}, {"minute", 30}}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT date_part('%1', Tarih) FROM Olay WHERE Tarih = :T").arg(QLatin1String(part)),
                         {{QStringLiteral("T"), when}})
                  .toInt(),
              expected);
  }
}

TEST_P(ConnectionTest, CommandTimeoutStopsALongStatement) {
  db->setCommandTimeout(1);
  const QString endless =
      isSqlite() ? QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c")
                 : QStringLiteral("SELECT pg_sleep(5)");
  try {
    db->scalar(endless);
    FAIL() << "the statement was not stopped";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(e.message().isEmpty());
  }
  db->setCommandTimeout(3000);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// A PostgreSQL session compiles no statement just in time (a report over a
// million lines spent longer compiling than reading), also once reopened.
TEST_P(ConnectionTest, PostgresSessionsRunWithoutJustInTimeCompilation) {
  if (isSqlite()) GTEST_SKIP() << "SQLite compiles nothing";
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
  db->open();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
}

// A PostgreSQL database opened only to be read: a schema it names is not
// made, no transaction of it writes.
TEST_P(ConnectionTest, AReadOnlyConnectionSetsNothingUpAndWritesNothing) {
  if (isSqlite()) GTEST_SKIP() << "the file case is SqliteFile.AReadOnlyConnectionWritesNothing";
  db->exec(QStringLiteral("CREATE TABLE Sayac (Deger INTEGER)"));
  db->exec(QStringLiteral("INSERT INTO Sayac VALUES (7)"));
  Connection r(connectionString);
  std::vector<QString> seen;
  r.statementSeen = [&](const QString& sql, const SqlParams&) { seen.push_back(sql); };
  r.open(Connection::OpenMode::ReadOnly);
  for (const QString& sql : seen)
    EXPECT_FALSE(sql.contains(QLatin1String("CREATE"), Qt::CaseInsensitive)) << sql.toStdString();
  EXPECT_EQ(r.scalar(QStringLiteral("SELECT Deger FROM Sayac")).toInt(), 7);
  EXPECT_THROW(r.exec(QStringLiteral("UPDATE Sayac SET Deger = 8")), DatabaseError);
  {
    Transaction t(r);
    EXPECT_THROW(r.exec(QStringLiteral("INSERT INTO Sayac VALUES (9)")), DatabaseError);
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(Deger) FROM Sayac")).toInt(), 7);

  const QString base = connectionString.left(connectionString.indexOf(QLatin1Char('?')));
  Connection yok(base + QStringLiteral("?schema=t_okunur_yok"));
  yok.open(Connection::OpenMode::ReadOnly);
  EXPECT_FALSE(yok.hasTable(QStringLiteral("Sayac")));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = 't_okunur_yok'")).toInt(), 0);
}

// A company file holds the company's books: only its owner reads it, and
// its journal files too.
TEST(SqliteFile, ANewFileIsTheOwnersOnly) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Firma.db"));
  Connection c(QStringLiteral("sqlite:") + file);
  c.open(Connection::OpenMode::Create);
  c.exec(QStringLiteral("CREATE TABLE Sayac (Deger INTEGER)"));
  c.exec(QStringLiteral("INSERT INTO Sayac VALUES (1)"));
  constexpr QFile::Permissions others =
      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  for (const QString& f : QStringList{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
    SCOPED_TRACE(f.toStdString());
    ASSERT_TRUE(QFileInfo::exists(f));
    EXPECT_EQ(QFile::permissions(f) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(f) & QFile::ReadOwner);
  }
}

// A file opened only to be read keeps its journal mode and its bytes, gets
// no files beside it and refuses a write, also in a folder nobody may write.
TEST(SqliteFile, AReadOnlyConnectionWritesNothing) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("salt"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QStringLiteral("/Yedek.db");
  {
    Connection w(QStringLiteral("sqlite:") + file);
    w.open(Connection::OpenMode::Create);
    w.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    w.exec(QStringLiteral("CREATE TABLE Sayac (Deger INTEGER)"));
    w.exec(QStringLiteral("INSERT INTO Sayac VALUES (7)"));
  }
  const auto bytes = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray before = bytes();
  ASSERT_FALSE(before.isEmpty());
  QFile::setPermissions(file, QFile::ReadOwner);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  {
    Connection r(QStringLiteral("sqlite:") + file);
    r.open(Connection::OpenMode::ReadOnly);
    EXPECT_TRUE(r.readOnly());
    EXPECT_EQ(r.scalar(QStringLiteral("SELECT Deger FROM Sayac")).toInt(), 7);
    EXPECT_EQ(r.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_THROW(r.exec(QStringLiteral("INSERT INTO Sayac VALUES (8)")), DatabaseError);
    EXPECT_THROW(r.exec(QStringLiteral("CREATE TABLE Yeni (A INTEGER)")), DatabaseError);
    // Reopened after a drop, it is still only read.
    r.close();
    r.ensureOpen();
    EXPECT_THROW(r.exec(QStringLiteral("DELETE FROM Sayac")), DatabaseError);
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("Yedek.db")});
  EXPECT_EQ(bytes(), before);
  // A missing file is not made.
  Connection yok(QStringLiteral("sqlite:") + folder + QStringLiteral("/Yok.db"));
  EXPECT_THROW(yok.open(Connection::OpenMode::ReadOnly), DatabaseError);
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Yok.db")));
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SqliteFile, OpensInWalModeAndSharesRowsBetweenConnections) {
  QTemporaryDir dir;
  const QString cs = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("Firma.db"));
  Connection a(cs);
  a.open(Connection::OpenMode::Create);
  EXPECT_EQ(a.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
  a.exec(QStringLiteral("CREATE TABLE Sayac (Deger INTEGER)"));
  a.exec(QStringLiteral("INSERT INTO Sayac VALUES (1)"));

  Connection b(cs);
  b.open();
  {
    Transaction writer(a);
    a.exec(QStringLiteral("UPDATE Sayac SET Deger = 2"));
    // A reader sees the last committed value while a writer works.
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT Deger FROM Sayac")).toInt(), 1);
    writer.commit();
  }
  EXPECT_EQ(b.scalar(QStringLiteral("SELECT Deger FROM Sayac")).toInt(), 2);
}

TEST_P(ConnectionTest, AMisspeltQuotedNameIsAnError) {
  db->exec(QStringLiteral("CREATE TABLE Kisa (Ad %1)").arg(db->dialect().columnType(FieldType::String, 10)));
  EXPECT_THROW(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Kisa WHERE \"Yok_Alan\" = 'x'")), DatabaseError);
}

// A text bound to a column an INSERT or UPDATE writes is refused when it is
// longer than the column, with the same message on both engines; values
// that are not written to a bounded column are left to the statement.
TEST_P(ConnectionTest, ATextLongerThanItsColumnIsRefusedBeforeTheStatementRuns) {
  const Dialect& d = db->dialect();
  db->exec(
      QStringLiteral("CREATE TABLE Kisa (Kod %1, Ad %2, Uzun %3)")
          .arg(d.columnType(FieldType::String, 5), d.columnType(FieldType::String, 8), d.columnType(FieldType::Memo)));
  db->exec(QStringLiteral("INSERT INTO Kisa (Kod, Ad) VALUES ('A', 'Ad')"));
  const QString six = QStringLiteral("ABCDEF"), nine = QStringLiteral("Çok uzun!");
  struct Case {
    const char* sql;
    QString value;
    const char* refusal;  // empty: runs
  } cases[] = {
      {"INSERT INTO Kisa (Kod, Ad) VALUES (:v, 'x')", six, "Kod alanı en çok 5 karakter alabilir."},
      {"insert into Kisa (Ad, Kod) values ('x', :v)", six, "Kod alanı en çok 5 karakter alabilir."},
      {"INSERT INTO Kisa (Kod, Ad) VALUES ('B', :v)", nine, "Ad alanı en çok 8 karakter alabilir."},
      {"INSERT INTO Kisa (\"kod\", Ad) VALUES (:v, 'x') ON CONFLICT DO NOTHING", six,
       "kod alanı en çok 5 karakter alabilir."},
      {"UPDATE Kisa SET Ad = 'y', Kod = :v WHERE Kod = 'A'", six, "Kod alanı en çok 5 karakter alabilir."},
      {"UPDATE Kisa SET Ad = :v WHERE Kod IN (SELECT Kod FROM Kisa WHERE Ad = 'Ad')", nine,
       "Ad alanı en çok 8 karakter alabilir."},
      {"INSERT INTO Kisa (Kod, Uzun) VALUES ('C', :v)", QStringLiteral("x").repeated(5000), ""},
      {"INSERT INTO Kisa (Kod) VALUES (:v)", QStringLiteral("ÇĞİÖŞ"), ""},
      // A value compared with, not written to, the column.
      {"UPDATE Kisa SET Ad = 'z' WHERE Kod = :v", six, ""},
      {"DELETE FROM Kisa WHERE Kod = :v", six, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString rows = column(*db, QStringLiteral("SELECT Kod || '/' || COALESCE(Ad, '') FROM Kisa ORDER BY Kod"))
                             .join(QLatin1Char(' '));
    try {
      db->exec(QString::fromUtf8(c.sql), {{QStringLiteral("v"), c.value}});
      EXPECT_EQ(*c.refusal, 0) << "ran";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
      EXPECT_EQ(column(*db, QStringLiteral("SELECT Kod || '/' || COALESCE(Ad, '') FROM Kisa ORDER BY Kod"))
                    .join(QLatin1Char(' ')),
                rows);
    }
  }
}

// The values no column keeps alike on both engines, and those just inside
// what they keep.
TEST(OddValues, AreToldFromTheValuesBothEnginesKeep) {
  const double inf = std::numeric_limits<double>::infinity();
  const QChar high(0xD83D), low(0xDCE6);  // the halves of U+1F4E6
  const struct {
    const char* what;
    QVariant value;
    OddValue odd;
  } cases[] = {
      {"infinity", inf, OddValue::Number},
      {"minus infinity", -inf, OddValue::Number},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), OddValue::Number},
      {"float infinity", QVariant::fromValue(std::numeric_limits<float>::infinity()), OddValue::Number},
      // Past what a double holds to the kuruş.
      {"10^20", 1e20, OddValue::Number},
      {"minus 10^20", -1e20, OddValue::Number},
      {"10^15", 1e15, OddValue::Number},
      {"largest number", std::numeric_limits<double>::max(), OddValue::Number},
      {"smallest number", std::numeric_limits<double>::lowest(), OddValue::Number},
      {"year 10000", QDateTime(QDate(10000, 1, 1), QTime(0, 0)), OddValue::Date},
      {"year -50", QDate(-50, 6, 1), OddValue::Date},
      {"year -1", QDateTime(QDate(-1, 12, 31), QTime(23, 59)), OddValue::Date},
      {"NUL inside", QString(QStringLiteral("A") + QChar(0) + QStringLiteral("B")), OddValue::Text},
      {"NUL alone", QString(QChar(0)), OddValue::Text},
      {"high half at the end", QString(QStringLiteral("ab") + high), OddValue::Text},
      {"high half before a letter", QString(QString(high) + QStringLiteral("x")), OddValue::Text},
      {"low half alone", QString(QString(low) + QStringLiteral("x")), OddValue::Text},
      {"halves the wrong way round", QString(QString(low) + high), OddValue::Text},
      {"two high halves", QString(QString(high) + high + low), OddValue::Text},
      // Kept alike.
      {"just below 10^15", 999999999999999.88, OddValue::None},
      {"minus just below 10^15", -999999999999999.88, OddValue::None},
      {"year 1", QDate(1, 1, 1), OddValue::None},
      {"year 9999", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), OddValue::None},
      {"no date", QDateTime(), OddValue::None},
      {"a whole pair", QString(QStringLiteral("a") + high + low + QStringLiteral("b")), OddValue::None},
      {"Turkish letters", QStringLiteral("ÇĞİÖŞÜçğıöşü"), OddValue::None},
      {"a null text", QString(), OddValue::None},
      {"an integer", qint64(-1), OddValue::None},
      {"bytes with NUL", QByteArray("a\0b", 3), OddValue::None},
  };
  for (const auto& c : cases) EXPECT_EQ(oddValue(c.value), c.odd) << c.what;
}

// An odd value bound to a statement is refused before it runs, with the same
// Turkish text on both engines, naming the column it was to be written to
// or the parameter it is compared through; nothing is written, and a
// transaction around it goes on.
TEST_P(ConnectionTest, OddValuesAreRefusedAlikeBeforeTheStatementRuns) {
  const Dialect& d = db->dialect();
  db->exec(QStringLiteral("CREATE TABLE Tuhaf (Kod %1, Fiyat %2, Tarih %3, Ad %4)")
               .arg(d.columnType(FieldType::String, 10), d.columnType(FieldType::Float),
                    d.columnType(FieldType::DateTime), d.columnType(FieldType::String, 20)));
  db->exec(QStringLiteral("INSERT INTO Tuhaf (Kod, Fiyat, Tarih, Ad) VALUES ('A', 1.5, :t, 'Bir')"),
           {{QStringLiteral("t"), QDate(2024, 3, 5)}});
  const auto rows = [&] {
    return column(*db, QStringLiteral("SELECT Kod || '/' || COALESCE(CAST(Fiyat AS TEXT), '-') || '/' || "
                                      "COALESCE(CAST(date_part('year', Tarih) AS TEXT), '-') || '/' || "
                                      "COALESCE(Ad, '-') FROM Tuhaf ORDER BY Kod"))
        .join(QLatin1Char(' '));
  };
  const QString stored = rows();
  const QString sayi = QStringLiteral(" alanı için geçersiz sayı.");
  const QString tarih = QStringLiteral(" alanı için geçersiz tarih: yıl 1 ile 9999 arasında olmalıdır.");
  const QString karakter = QStringLiteral(" alanı için geçersiz karakter: metinde yazılamayan bir karakter var.");
  const struct {
    const char* what;
    const char* column;
    QVariant value;
    QString refusal;
  } values[] = {
      {"infinity", "Fiyat", std::numeric_limits<double>::infinity(), sayi},
      {"minus infinity", "Fiyat", -std::numeric_limits<double>::infinity(), sayi},
      {"NaN", "Fiyat", std::numeric_limits<double>::quiet_NaN(), sayi},
      {"10^20", "Fiyat", 1e20, sayi},
      {"minus 10^20", "Fiyat", -1e20, sayi},
      {"year 10000", "Tarih", QDateTime(QDate(10000, 1, 1), QTime(0, 0)), tarih},
      {"year -50", "Tarih", QDate(-50, 6, 1), tarih},
      {"NUL", "Ad", QString(QStringLiteral("A") + QChar(0) + QStringLiteral("B")), karakter},
      {"lone surrogate", "Ad", QString(QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B")), karakter},
  };
  const struct {
    const char* sql;
    bool named;  // the refusal names the column, else the parameter "Aranan"
  } statements[] = {
      {"INSERT INTO Tuhaf (Kod, %1) VALUES ('B', :Deger)", true},
      {"UPDATE Tuhaf SET Kod = 'C', %1 = :Deger WHERE Kod = 'A'", true},
      {"UPDATE Tuhaf SET Kod = 'C' WHERE %1 = :Aranan", false},
      {"DELETE FROM Tuhaf WHERE %1 = :Aranan OR Kod = 'A'", false},
      {"SELECT COUNT(*) FROM Tuhaf WHERE %1 = :Aranan", false},
  };
  for (const auto& v : values) {
    for (const auto& s : statements) {
      const QString column = QLatin1String(v.column);
      const QString sql = QString::fromLatin1(s.sql).arg(column);
      SCOPED_TRACE(std::string(v.what) + ": " + sql.toStdString());
      const SqlParams params{{QStringLiteral("Deger"), v.value}, {QStringLiteral("Aranan"), v.value}};
      const QString expected = (s.named ? column : QStringLiteral("Aranan")) + v.refusal;
      for (const auto& [how, action] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
               {"exec", [&] { db->exec(sql, params); }},
               {"scalar", [&] { db->scalar(sql, params); }},
               {"run", [&] { db->release(db->run(sql, params)); }}}) {
        SCOPED_TRACE(how);
        try {
          action();
          ADD_FAILURE() << "ran";
        } catch (const UserError& e) {
          EXPECT_EQ(e.message(), expected);
        }
      }
      EXPECT_EQ(rows(), stored);
    }
    // A list read straight through the engine refuses a condition's value alike.
    SCOPED_TRACE(v.what);
    Dataset list(db.get(), QStringLiteral("SELECT * FROM Tuhaf WHERE %1 = :Aranan").arg(QLatin1String(v.column)));
    list.setParam(QStringLiteral("Aranan"), v.value);
    try {
      list.open();
      ADD_FAILURE() << "read";
    } catch (const UserError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("Aranan") + v.refusal);
    }
    EXPECT_FALSE(list.active());
  }

  // Nothing reached the engine: a transaction goes on after a refusal
  // (PostgreSQL gives up a transaction whose statement failed).
  {
    Transaction t(*db);
    db->exec(QStringLiteral("INSERT INTO Tuhaf (Kod, Fiyat) VALUES ('B', 2)"));
    EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO Tuhaf (Kod, Fiyat) VALUES ('C', :f)"),
                          {{QStringLiteral("f"), std::numeric_limits<double>::quiet_NaN()}}),
                 UserError);
    db->exec(QStringLiteral("INSERT INTO Tuhaf (Kod, Fiyat) VALUES ('D', 4)"));
    t.commit();
  }
  EXPECT_EQ(column(*db, QStringLiteral("SELECT Kod FROM Tuhaf ORDER BY Kod")), QStringList({"A", "B", "D"}));
}

// The values just inside what both engines keep are stored and read back
// as they were given, through a statement and through a list alike.
TEST_P(ConnectionTest, ValuesAtTheEdgesOfWhatIsKeptComeBackUnchanged) {
  const Dialect& d = db->dialect();
  db->exec(
      QStringLiteral("CREATE TABLE Kenar (No integer, Fiyat %1, Tarih %2, Ad %3)")
          .arg(d.columnType(FieldType::Float), d.columnType(FieldType::DateTime), d.columnType(FieldType::String, 20)));
  const QString pair = QString::fromUtf8("\xF0\x9F\x93\xA6");
  const struct {
    double fiyat;
    QDateTime tarih;
    QString ad;
  } rows[] = {
      {999999999999999.88, QDateTime(QDate(1, 1, 1), QTime(0, 0)), pair},  // the largest amounts kept
      {-999999999999999.88, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
       QStringLiteral("ÇĞİ") + pair + QStringLiteral("öşü")},
      {0.1 + 0.2, QDateTime(QDate(1899, 12, 30), QTime(12, 0)), QStringLiteral("a\tb\nc")},
      {std::numeric_limits<double>::min(), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)), QStringLiteral(" ")},
  };
  for (int i = 0; i < int(std::size(rows)); ++i)
    db->exec(QStringLiteral("INSERT INTO Kenar (No, Fiyat, Tarih, Ad) VALUES (:n, :f, :t, :a)"),
             {{QStringLiteral("n"), i},
              {QStringLiteral("f"), rows[i].fiyat},
              {QStringLiteral("t"), rows[i].tarih},
              {QStringLiteral("a"), rows[i].ad}});
  Dataset list(db.get(), QStringLiteral("SELECT No, Fiyat, Tarih, Ad FROM Kenar ORDER BY No"));
  list.open();
  ASSERT_EQ(list.recordCount(), int(std::size(rows)));
  for (const auto& r : rows) {
    SCOPED_TRACE(list.recNo());
    EXPECT_EQ(list.field(QStringLiteral("Fiyat")).asFloat(), r.fiyat);
    EXPECT_EQ(list.field(QStringLiteral("Tarih")).asDateTime(), r.tarih);
    EXPECT_EQ(list.field(QStringLiteral("Ad")).asString(), r.ad);
    // Found again by each value, as a condition.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Kenar WHERE Fiyat = :f AND Tarih = :t AND Ad = :a"),
                         {{QStringLiteral("f"), r.fiyat}, {QStringLiteral("t"), r.tarih}, {QStringLiteral("a"), r.ad}})
                  .toInt(),
              1);
    list.next();
  }
}

// Two workstations that each hold a row the other wants: the server turns one
// of them back, and the message tells its user to try again, not that the
// data was wrong.
TEST_P(ConnectionTest, AWorkstationTurnedBackByADeadlockIsToldToTryAgain) {
  if (isSqlite()) return;  // one writer at a time: SQLite has no deadlock between connections
  db->exec(QStringLiteral("CREATE TABLE Kilit (No integer, Deger integer)"));
  db->exec(QStringLiteral("INSERT INTO Kilit (No, Deger) VALUES (1, 0), (2, 0)"));
  QVariant otherPid;
  std::string mine;
  OtherWorkstation other(connectionString, [&](Connection& c, OtherWorkstation& w) {
    otherPid = c.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    Transaction t(c);
    c.exec(QStringLiteral("UPDATE Kilit SET Deger = 2 WHERE No = 2"));
    w.step = 1;
    w.waitForStep(2);
    c.exec(QStringLiteral("UPDATE Kilit SET Deger = 2 WHERE No = 1"));
    t.commit();
  });
  {
    Transaction t(*db);
    db->exec(QStringLiteral("UPDATE Kilit SET Deger = 1 WHERE No = 1"));
    ASSERT_TRUE(other.waitForStep(1));
    other.step = 2;
    ASSERT_TRUE(OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(*db, otherPid); }));
    try {
      db->exec(QStringLiteral("UPDATE Kilit SET Deger = 1 WHERE No = 2"));
      t.commit();
    } catch (const DatabaseError& e) {
      mine = e.message().toStdString();
    }
  }
  const std::string theirs = other.join();
  // Exactly one of the two was turned back, with the message for it.
  ASSERT_NE(mine.empty(), theirs.empty()) << mine << " / " << theirs;
  const std::string message = mine.empty() ? theirs : mine;
  EXPECT_NE(message.find("başka bir iş istasyonunda aynı anda"), std::string::npos) << message;
  EXPECT_EQ(message.find("deadlock"), std::string::npos) << message;
  // The other one's changes are all there, the turned-back one's none.
  const int kept = mine.empty() ? 1 : 2;
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Kilit WHERE Deger = :d"), {{QStringLiteral("d"), kept}})
                .toInt(),
            2);
}

// A temporary twin keeps a connection's rows of a work table to itself: two
// connections fill the same table name at once and each reads, counts and
// deletes only its own rows; keys still come from the engine; the shared
// table stays empty, and the rows go with the connection.
TEST_P(ConnectionTest, ATemporaryTwinKeepsEachConnectionsRowsApart) {
  // Two connections of one database: the in-memory test database has one.
  QTemporaryDir dir;
  const QString cs = isSqlite() ? QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("Is.db")) : connectionString;
  auto own = std::make_unique<Connection>(cs);
  own->open(isSqlite() ? Connection::OpenMode::Create : Connection::OpenMode::Existing);
  Connection* db = own.get();
  const Dialect& d = db->dialect();
  db->exec(QStringLiteral("CREATE TABLE Is_Tablosu (%1, Kod %2, Miktar %3)")
               .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10),
                    d.columnType(FieldType::Float)));
  db->exec(QStringLiteral("CREATE INDEX Is_Tablosu_Kod ON Is_Tablosu (Kod)"));
  EXPECT_FALSE(db->makeTemporaryTwin(QStringLiteral("Yok_Boyle")));
  ASSERT_TRUE(db->makeTemporaryTwin(QStringLiteral("is_tablosu")));
  ASSERT_TRUE(db->makeTemporaryTwin(QStringLiteral("Is_Tablosu")));  // again: nothing new

  auto other = std::make_unique<Connection>(cs);
  other->open();
  ASSERT_TRUE(other->makeTemporaryTwin(QStringLiteral("Is_Tablosu")));
  const auto fill = [](Connection& c, const char* kod, int rows) {
    for (int i = 0; i < rows; ++i)
      c.exec(QStringLiteral("INSERT INTO Is_Tablosu (Kod, Miktar) VALUES (:k, :m)"),
             {{QStringLiteral("k"), QString::fromUtf8(kod)}, {QStringLiteral("m"), i + 1.0}});
  };
  fill(*db, "BIZ", 3);
  fill(*other, "ONLAR", 2);
  EXPECT_EQ(column(*db, QStringLiteral("SELECT DISTINCT Kod FROM Is_Tablosu")), QStringList{QStringLiteral("BIZ")});
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT Kayit_No) FROM Is_Tablosu")).toInt(), 3);
  other->exec(QStringLiteral("DELETE FROM Is_Tablosu"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Is_Tablosu")).toInt(), 3);

  // A dataset writes to the twin as to any table.
  Dataset rows(db, QStringLiteral("SELECT * FROM Is_Tablosu ORDER BY Kayit_No"));
  rows.open();
  rows.append();
  rows.field(QStringLiteral("Kod")).setValue(QStringLiteral("YENİ"));
  rows.post();
  EXPECT_GT(rows.value(QStringLiteral("Kayit_No")).toLongLong(), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Is_Tablosu")).toInt(), 4);

  other.reset();
  Connection third(cs);
  third.open();
  EXPECT_EQ(third.scalar(QStringLiteral("SELECT COUNT(*) FROM Is_Tablosu")).toInt(), 0);
}

// A twin the connection knows is not asked for again, but one that a
// rollback or a drop took is made again: the rows never reach the shared
// table.
TEST_P(ConnectionTest, ATemporaryTwinGoneWithARollbackOrADropIsMadeAgain) {
  QTemporaryDir dir;
  const QString cs = isSqlite() ? QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("Is.db")) : connectionString;
  auto own = std::make_unique<Connection>(cs);
  own->open(isSqlite() ? Connection::OpenMode::Create : Connection::OpenMode::Existing);
  Connection& db = *own;
  const Dialect& d = db.dialect();
  db.exec(QStringLiteral("CREATE TABLE Is_Tablosu (%1, Kod %2)")
              .arg(d.identityColumn(QStringLiteral("Kayit_No")), d.columnType(FieldType::String, 10)));
  Connection other(cs);
  other.open();
  const auto sharedRows = [&] { return other.scalar(QStringLiteral("SELECT COUNT(*) FROM Is_Tablosu")).toInt(); };
  const auto write = [&](const char* kod) {
    db.exec(QStringLiteral("INSERT INTO Is_Tablosu (Kod) VALUES (:k)"),
            {{QStringLiteral("k"), QString::fromUtf8(kod)}});
  };
  {
    Transaction t(db);
    ASSERT_TRUE(db.makeTemporaryTwin(QStringLiteral("Is_Tablosu")));
  }  // rolled back, and the twin with it
  ASSERT_TRUE(db.makeTemporaryTwin(QStringLiteral("Is_Tablosu")));
  write("A");
  EXPECT_EQ(sharedRows(), 0);
  int statements = 0;
  db.statementSeen = [&statements](const QString&, const SqlParams&) { ++statements; };
  EXPECT_TRUE(db.makeTemporaryTwin(QStringLiteral("is_tablosu")));
  db.statementSeen = nullptr;
  EXPECT_EQ(statements, 0);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Is_Tablosu")).toInt(), 1);

  db.exec(QStringLiteral("DROP TABLE Is_Tablosu"));  // the twin, which hides the shared table
  ASSERT_TRUE(db.makeTemporaryTwin(QStringLiteral("Is_Tablosu")));
  write("B");
  write("C");
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Is_Tablosu")).toInt(), 2);
  EXPECT_EQ(sharedRows(), 0);
}

// A read repeated is served by a statement the server keeps prepared
// (PostgreSQL): columns another connection adds to its table meanwhile are
// read at once outside a transaction, and inside one after that
// transaction's end.
TEST_P(ConnectionTest, AReadRepeatedSeesTheColumnsAnotherConnectionAdded) {
  QTemporaryDir dir;
  const QString cs =
      isSqlite() ? QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("Okuma.db")) : connectionString;
  auto own = std::make_unique<Connection>(cs);
  own->open(isSqlite() ? Connection::OpenMode::Create : Connection::OpenMode::Existing);
  Connection& db = *own;
  const Dialect& d = db.dialect();
  db.exec(QStringLiteral("CREATE TABLE Okuma_Tablosu (Kod %1, Miktar %2)")
              .arg(d.columnType(FieldType::String, 10), d.columnType(FieldType::Float)));
  db.exec(QStringLiteral("INSERT INTO Okuma_Tablosu (Kod, Miktar) VALUES ('A', 2.5)"));
  Connection other(cs);
  other.open();
  const QString sql = QStringLiteral("SELECT * FROM Okuma_Tablosu WHERE Kod = :k");
  const auto read = [&] {
    VariantRows rows(8);
    db.read(sql, {{QStringLiteral("k"), QStringLiteral("A")}}, rows);
    EXPECT_EQ(rows.rows.size(), 1);
    return rows.rows.isEmpty() ? QVector<QVariant>() : rows.rows.first();
  };
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(read().value(1).toDouble(), 2.5);
  other.exec(QStringLiteral("ALTER TABLE Okuma_Tablosu ADD COLUMN Ek %1").arg(d.columnType(FieldType::String, 5)));
  other.exec(QStringLiteral("UPDATE Okuma_Tablosu SET Ek = 'x', Miktar = 4"));
  const QVector<QVariant> after = read();
  EXPECT_DOUBLE_EQ(after.value(1).toDouble(), 4.0);
  EXPECT_EQ(after.value(2).toString(), QStringLiteral("x"));

  other.exec(QStringLiteral("ALTER TABLE Okuma_Tablosu ADD COLUMN Son %1").arg(d.columnType(FieldType::String, 5)));
  other.exec(QStringLiteral("UPDATE Okuma_Tablosu SET Son = 'y'"));
  try {
    Transaction t(db);
    read();
  } catch (const DatabaseError&) {
  }
  EXPECT_EQ(read().value(3).toString(), QStringLiteral("y"));
}

// The reads of one operation (Connection::readOnce, rowsOnce, scalarOnce,
// Dataset::setReadOnce), on both engines: a statement with the same values
// runs once within a transaction; a write of its table, a savepoint's
// rollback, a lock taken and the transaction's end make it run again, so
// what another workstation wrote between two operations, or while this one
// waited for its lock, is read.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include "TestDatabase.h"
#include "fixtures/OtherWorkstation.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"

namespace {

const QString kAd = QStringLiteral("SELECT Ad FROM Kart WHERE Kod = :k");

class OperationReads : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    if (isSqlite()) {  // a file, which a second connection opens too
      connectionString = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("okuma.db"));
      db = std::make_unique<Connection>(connectionString);
      db->open(Connection::OpenMode::Create);
    }
    db->exec(
        QStringLiteral("CREATE TABLE Kart (%1, Kod VARCHAR(10), Ad VARCHAR(20), Fiyat %2)")
            .arg(db->dialect().identityColumn(QStringLiteral("Kayit_No")), db->dialect().columnType(FieldType::Float)));
    db->exec(QStringLiteral("CREATE TABLE Hareket (Kod VARCHAR(10), Miktar %1)")
                 .arg(db->dialect().columnType(FieldType::Float)));
    db->exec(QStringLiteral("INSERT INTO Kart (Kod, Ad, Fiyat) VALUES ('K1', 'Kalem', 2.5), ('K2', 'Silgi', NULL)"));
    db->statementSeen = [this](const QString& sql, const SqlParams&) {
      if (sql.startsWith(kAd)) ++reads;  // also with a lock
    };
  }
  void TearDown() override {
    db->statementSeen = nullptr;
    DatabaseTest::TearDown();
  }
  QString ad(const char* kod = "K1") {
    return db->scalarOnce(kAd, {{QStringLiteral("k"), QString::fromLatin1(kod)}}).toString();
  }
  void rename(Connection& c, const char* to) {
    c.exec(QStringLiteral("UPDATE Kart SET Ad = :a WHERE Kod = 'K1'"), {{QStringLiteral("a"), QString::fromUtf8(to)}});
  }

  QTemporaryDir dir;
  int reads = 0;  // statements of kAd that reached the engine
};
BALMO_ON_BOTH_ENGINES(OperationReads);

TEST_P(OperationReads, AStatementRunsOncePerOperationWithTheSameValues) {
  // Outside a transaction every read runs.
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  EXPECT_EQ(reads, 2);
  reads = 0;
  {
    Transaction t(*db);
    EXPECT_EQ(ad(), QStringLiteral("Kalem"));
    EXPECT_EQ(ad(), QStringLiteral("Kalem"));
    EXPECT_EQ(ad("K2"), QStringLiteral("Silgi"));  // other values, another read
    EXPECT_EQ(ad("K2"), QStringLiteral("Silgi"));
    EXPECT_EQ(reads, 2);
    // The rows come back as the first read gave them: the number, the NULL,
    // the text and the empty result.
    const QString all = QStringLiteral("SELECT Kod, Fiyat, Ad FROM Kart WHERE Kod <> :k ORDER BY Kod");
    const auto first = db->rowsOnce(all, {{QStringLiteral("k"), QStringLiteral("X")}});
    const auto again = db->rowsOnce(all, {{QStringLiteral("k"), QStringLiteral("X")}});
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again, first);
    EXPECT_DOUBLE_EQ(again.at(0).at(1).toDouble(), 2.5);
    EXPECT_TRUE(again.at(1).at(1).isNull());
    EXPECT_EQ(again.at(1).at(2).toString(), QStringLiteral("Silgi"));
    EXPECT_FALSE(db->scalarOnce(kAd, {{QStringLiteral("k"), QStringLiteral("YOK")}}).isValid());
    EXPECT_FALSE(db->scalarOnce(kAd, {{QStringLiteral("k"), QStringLiteral("YOK")}}).isValid());
    EXPECT_EQ(reads, 3);
    t.commit();
  }
  // The next operation reads again.
  Transaction t(*db);
  ad();
  EXPECT_EQ(reads, 4);
  t.commit();
}

// Every way of writing the table drops its reads: a statement, a dataset's
// insert, update and delete; a write of another table keeps them.
TEST_P(OperationReads, AWriteOfTheTableReadsItAgain) {
  Transaction t(*db);
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  db->exec(QStringLiteral("INSERT INTO Hareket (Kod, Miktar) VALUES ('K1', 1)"));
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  EXPECT_EQ(reads, 1);

  rename(*db, "Kurşun");
  EXPECT_EQ(ad(), QStringLiteral("Kurşun"));

  Dataset kart(db.get(), QStringLiteral("SELECT * FROM Kart WHERE Kod = 'K1'"));
  kart.setUpdateTable(QStringLiteral("Kart"));
  kart.open();
  kart.edit();
  kart.field(QStringLiteral("Ad")).setValue(QStringLiteral("Dolma"));
  kart.post();
  EXPECT_EQ(ad(), QStringLiteral("Dolma"));

  EXPECT_EQ(ad("K3"), QString());
  kart.append();
  kart.field(QStringLiteral("Kod")).setValue(QStringLiteral("K3"));
  kart.field(QStringLiteral("Ad")).setValue(QStringLiteral("Cetvel"));
  kart.post();
  EXPECT_EQ(ad("K3"), QStringLiteral("Cetvel"));

  db->exec(QStringLiteral("DELETE FROM Kart WHERE Kod = 'K3'"));
  EXPECT_EQ(ad("K3"), QString());
  EXPECT_EQ(reads, 6);
  t.commit();
}

// A dataset opened again within the operation takes the rows of its first
// open; the next operation's open reads the rows as they are then.
TEST_P(OperationReads, ADatasetReadOnceOpensOnceAnOperation) {
  Dataset kart(db.get(), kAd);
  kart.setReadOnce(true);
  kart.setParam(QStringLiteral("k"), QStringLiteral("K1"));
  {
    Transaction t(*db);
    for (int i = 0; i < 3; ++i) {
      kart.close();
      kart.open();
      ASSERT_EQ(kart.recordCount(), 1);
      EXPECT_EQ(kart.field(QStringLiteral("Ad")).asString(), QStringLiteral("Kalem"));
    }
    EXPECT_EQ(reads, 1);
    t.commit();
  }
  rename(*db, "Kurşun");
  Transaction t(*db);
  kart.close();
  kart.open();
  EXPECT_EQ(kart.field(QStringLiteral("Ad")).asString(), QStringLiteral("Kurşun"));
  EXPECT_EQ(reads, 2);
  t.commit();
}

// A dataset holds a kept read while opening it again would hand back the
// same rows: same statement and values, within the operation that read
// them, and no write of its table since.
TEST_P(OperationReads, ADatasetKnowsWhetherItHoldsTheOperationsRead) {
  Dataset kart(db.get(), kAd);
  kart.setReadOnce(true);
  const SqlParams k1{{QStringLiteral("k"), QStringLiteral("K1")}};
  const SqlParams k2{{QStringLiteral("k"), QStringLiteral("K2")}};
  kart.setParam(QStringLiteral("k"), QStringLiteral("K1"));
  kart.open();
  EXPECT_FALSE(kart.holdsKeptRead(kAd, k1));  // read outside any operation
  Transaction t(*db);
  kart.close();
  kart.open();
  EXPECT_TRUE(kart.holdsKeptRead(kAd, k1));
  EXPECT_FALSE(kart.holdsKeptRead(kAd, k2));
  EXPECT_FALSE(kart.holdsKeptRead(kAd + QStringLiteral(" "), k1));
  rename(*db, "Kurşun");
  EXPECT_FALSE(kart.holdsKeptRead(kAd, k1));
  t.commit();
  EXPECT_FALSE(kart.holdsKeptRead(kAd, k1));
}

// A rollback, whole or to a savepoint, takes back what was written since:
// the rows read after the write are not handed out again.
TEST_P(OperationReads, ARollbackReadsAgain) {
  {
    Transaction t(*db);
    rename(*db, "Kurşun");
    EXPECT_EQ(ad(), QStringLiteral("Kurşun"));
  }  // rolled back
  {
    Transaction t(*db);
    EXPECT_EQ(ad(), QStringLiteral("Kalem"));
    {
      Savepoint sp(*db);
      rename(*db, "Kurşun");
      EXPECT_EQ(ad(), QStringLiteral("Kurşun"));
      sp.rollback();
    }
    EXPECT_EQ(ad(), QStringLiteral("Kalem"));
    t.commit();
  }
  EXPECT_EQ(reads, 4);
}

// Between two operations another workstation changes the row: the second
// operation reads the change.
TEST_P(OperationReads, AnotherWorkstationsChangeIsSeenAtTheNextOperation) {
  {
    Transaction t(*db);
    EXPECT_EQ(ad(), QStringLiteral("Kalem"));
    t.commit();
  }
  Connection other(connectionString);
  other.open();
  rename(other, "Kurşun");
  Transaction t(*db);
  EXPECT_EQ(ad(), QStringLiteral("Kurşun"));
  t.commit();
}

// Outside a transaction one field typed is one operation: what its change
// sets off reads a row once; the next field typed, or a message the user
// answers in between, reads it again.
TEST_P(OperationReads, AFieldTypedIsAnOperationOfItsOwn) {
  Dataset hareket(db.get(), QStringLiteral("SELECT * FROM Hareket"));
  hareket.setUpdateTable(QStringLiteral("Hareket"));
  hareket.open();
  hareket.append();
  bool asks = false;
  hareket.field(QStringLiteral("Kod")).onChange = [&](Field&) {
    ad();
    if (asks) dialogs::warning(QStringLiteral("Kontrol"));
    ad();
  };
  hareket.field(QStringLiteral("Kod")).setValue(QStringLiteral("K1"));
  EXPECT_EQ(reads, 1);
  hareket.field(QStringLiteral("Kod")).setValue(QStringLiteral("K2"));
  EXPECT_EQ(reads, 2);
  asks = true;
  dialogs::Script script;
  hareket.field(QStringLiteral("Kod")).setValue(QStringLiteral("K3"));
  EXPECT_EQ(reads, 4);
  ASSERT_EQ(script.shown().size(), 1);
  hareket.cancel();
  // Outside both, every read runs.
  ad();
  ad();
  EXPECT_EQ(reads, 6);
}

// On PostgreSQL an operation that read the card, then waited for the lock
// of another workstation that changed the card, reads the card again once
// it holds the lock.
TEST_P(OperationReads, AReadAfterALockWaitSeesWhatTheHolderWrote) {
  if (isSqlite()) GTEST_SKIP() << "SQLite's write lock is taken at the transaction's start";
  constexpr qint64 kSpace = 77;
  OtherWorkstation holder(connectionString, [&](Connection& c, OtherWorkstation& me) {
    Transaction t(c);
    c.lockKeys(kSpace, {QStringLiteral("K1")});
    me.step = 1;
    while (me.step < 2) QThread::msleep(10);
    rename(c, "Kurşun");
    t.commit();
  });
  ASSERT_TRUE(holder.waitForStep(1));
  Transaction t(*db);
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  holder.step = 2;  // writes and commits while this operation waits
  db->lockKeys(kSpace, {QStringLiteral("K1")});
  EXPECT_EQ(ad(), QStringLiteral("Kurşun"));
  t.commit();
  EXPECT_EQ(holder.join(), "");
}

// A row read with its lock stays the operation's read of it: another
// workstation cannot change it while the lock is held, so a key's lock taken
// afterwards drops every other read but this one; a write of its table
// drops it too.
TEST_P(OperationReads, ARowReadWithItsLockStaysReadUntilItIsWritten) {
  if (isSqlite()) GTEST_SKIP() << "SQLite locks the whole file for the transaction, no row";
  const SqlParams k1{{QStringLiteral("k"), QStringLiteral("K1")}};
  Transaction t(*db);
  VariantRows locked(1);
  db->readLocked(kAd, db->dialect().forUpdate(), k1, locked);
  ASSERT_EQ(locked.rows.size(), 1);
  EXPECT_EQ(locked.rows.first().first().toString(), QStringLiteral("Kalem"));
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  EXPECT_EQ(ad("K2"), QStringLiteral("Silgi"));
  EXPECT_EQ(reads, 2);
  db->lockKeys(77, {QStringLiteral("K9")});
  EXPECT_EQ(ad(), QStringLiteral("Kalem"));
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(ad("K2"), QStringLiteral("Silgi"));
  EXPECT_EQ(reads, 3);
  rename(*db, "Kurşun");
  EXPECT_EQ(ad(), QStringLiteral("Kurşun"));
  EXPECT_EQ(reads, 4);
  t.commit();
}

}  // namespace

// A workstation killed in the middle of its postings leaves nothing half
// done. A separate process (tests/helpers/PostingLoop.cpp) posts trade and
// stock documents, money movements and vouchers through the shared datasets
// on a whole company database; it is killed with SIGKILL at random moments
// and started again, several rounds. After every kill each item's and
// warehouse's stock totals equal the sums of their lines, the ledger follows
// the movements, every voucher balances and matches its lines, the journal
// runs without gaps, and each trade document's header, lines, movement and
// voucher agree (they are saved in one transaction).
//
// Every random choice follows from one seed, printed with any failure;
// BALMO_KILL_SEED=<seed> runs the same operations and kill points again
// (the moment of a kill within an operation varies with the machine).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <iostream>
#include <random>

#include "data/Balmo_Language.h"
#include "fixtures/HelperProcess.h"
#include "fixtures/Invariants.h"
#include "fixtures/StokFixture.h"

namespace {

// Stands in when BALMO_KILL_SEED gives no number; TheCheckerNamesEachFault uses it whatever the
// environment says.
constexpr quint64 kDefaultSeed = 1702;
constexpr int kRounds = 8;
constexpr int kMostOperationsPerRound = 60;  // a round is killed during operation 1..this

// Twelve significant digits, so that two amounts which differ() tells apart at one part in a
// million also look different in the fault text.
QString number(double v) { return QString::number(v, 'g', 12); }

// toULongLong clears ok for an unset variable as well as for text that is no number, so both fall
// back to the default; 0 is accepted as a seed.
quint64 killSeed() {
  bool ok = false;
  const quint64 seed = qEnvironmentVariable("BALMO_KILL_SEED").toULongLong(&ok);
  return ok ? seed : kDefaultSeed;
}

// The posting loop (tests/helpers/PostingLoop.cpp) as a child process.
class PostingLoop : public HelperProcess {
 public:
  // Posts until it is killed, or the given number of operations.
  explicit PostingLoop(quint64 seed, int operations = 0)
      : HelperProcess(QStringLiteral("balmo_posting_loop"), {QString::number(seed), QString::number(operations)}) {}

  int committed() const { return count(QStringLiteral("ok ")); }
  // The operation the kill met ("begin <n> <what>"), or empty when it fell
  // between two operations.
  QString interrupted() const {
    // Reads the output backwards, so the latest "begin" or "ok" line decides and lines of other
    // kinds are passed over. After "begin 7 …", "ok 7", "begin 8 …" the answer is the "begin 8"
    // line; had "ok 8" followed, it would be empty.
    for (auto it = lines().crbegin(); it != lines().crend(); ++it) {
      if (it->startsWith(QLatin1String("ok "))) return {};
      if (it->startsWith(QLatin1String("begin "))) return *it;
    }
    // Killed before any operation began: this counts as between operations too.
    return {};
  }
};

// Prepares the company the child process posts into and holds the checks run on it afterwards. The
// checks only read, and they return their findings as text; an empty list means the company is
// sound.
class PostingKill : public StockTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the flag is already set when
  // StockTest::SetUp runs.
  PostingKill() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    // A fatal failure in the base's SetUp only returns from that function; without this check the
    // inserts below would run on a company that was not set up.
    if (HasFatalFailure()) return;
    for (const char* k : {"K1", "K2", "K3", "K4", "K5"}) card(QLatin1String(k));
    unit(QStringLiteral("K1"), QStringLiteral("Koli"), 12);
    unit(QStringLiteral("K2"), QStringLiteral("Koli"), 24);
    unit(QStringLiteral("K3"), QStringLiteral("Paket"), 6);
    // Each group account comes directly before its sub-account, as 120 before 120.01. The names
    // hold Turkish letters, hence fromUtf8 and not QLatin1String.
    for (const auto& [kod, ad] : {std::pair{"120", "ALICILAR"}, std::pair{"120.01", "YURT İÇİ ALICILAR"},
                                  std::pair{"153", "TİCARİ MALLAR"}, std::pair{"153.01", "TİCARİ MALLAR"},
                                  std::pair{"320", "SATICILAR"}, std::pair{"320.01", "YURT İÇİ SATICILAR"},
                                  std::pair{"600", "YURT İÇİ SATIŞLAR"}, std::pair{"600.01", "TOPTAN SATIŞLAR"},
                                  std::pair{"610", "SATIŞTAN İADELER"}, std::pair{"610.01", "TOPTAN SATIŞTAN İADELER"}})
      db->exec(QStringLiteral("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :a)"),
               {{QStringLiteral("k"), QString::fromUtf8(kod)}, {QStringLiteral("a"), QString::fromUtf8(ad)}});
  }

  // Trade documents (sales, purchases and their returns) are saved whole:
  // the header's total is the sum of its lines, which carry its date; its
  // money movement (key "BLG-<record number>") takes the total on the
  // account side and its voucher takes it on both sides, on the same date;
  // nothing of a document is left without its header.
  QStringList documentFaults(Connection& c) {
    // Only these four kinds must have lines, a movement and a voucher that agree with the header;
    // other kinds in Satis_Islem are not held to these rules.
    const QStringList tradeKinds{Islem_Faturali_Toptan_Satis, Islem_Toptan_Satis_Iade, Islem_Faturali_Alis,
                                 Islem_Alis_Iade};
    QStringList faults;
    struct Lines {
      qint64 count = 0, otherDate = 0;
      double total = 0;
    };
    QHash<qint64, Lines> lines;
    // The LEFT JOIN keeps lines whose header is missing; an inner join would hide exactly the
    // orphans reported at the end. A line counts in Baska_Tarih unless its date equals the
    // header's, so a missing date counts as well: three lines with one on another day give Satir 3
    // and Baska_Tarih 1.
    Dataset a(&c, QStringLiteral("SELECT a.Islem_No, COUNT(*) AS Satir, SUM(a.TLTutar) AS Tutar, "
                                 "SUM(CASE WHEN a.Tarih = h.Tarih THEN 0 ELSE 1 END) AS Baska_Tarih "
                                 "FROM Satis_Alt a LEFT JOIN Satis_Islem h ON h.Kayit_No = a.Islem_No "
                                 "GROUP BY a.Islem_No"));
    for (a.open(); !a.eof(); a.next())
      lines[a.field(QStringLiteral("Islem_No")).asInteger()] = {a.field(QStringLiteral("Satir")).asInteger(),
                                                                a.field(QStringLiteral("Baska_Tarih")).asInteger(),
                                                                a.field(QStringLiteral("Tutar")).asFloat()};
    struct Movement {
      double amount, others;
      QDateTime tarih;
      QString account;
    };
    QHash<QString, Movement> movements;
    // The prefix leaves out movements that carry no document key; they would otherwise remain in
    // the hash and be reported as belonging to a lost document.
    Dataset m(&c, QStringLiteral("SELECT * FROM Cari WHERE Cari_Kodu_A LIKE 'BLG-%'"));
    for (m.open(); !m.eof(); m.next()) {
      // Absolute values are summed so that 5 on one side and -5 on another give 10 and do not
      // cancel to an innocent 0.
      double others = 0;
      for (const char* side : {"Cek_Borc", "Cek_Alacak", "Senet_Borc", "Senet_Alacak", "Kasa_Borc", "Kasa_Alacak"})
        others += std::fabs(m.field(QLatin1String(side)).asFloat());
      // Adding the two account sides makes the check independent of the direction: a total of 100
      // appears as 100 + 0 or as 0 + 100.
      movements.insert(
          m.field(QStringLiteral("Cari_Kodu_A")).asString(),
          {m.field(QStringLiteral("Cari_Borc")).asFloat() + m.field(QStringLiteral("Cari_Alacak")).asFloat(), others,
           m.field(QStringLiteral("Tarih")).asDateTime(), m.field(QStringLiteral("Car_Kod")).asString()});
    }
    struct Voucher {
      double borc, alacak;
      QDateTime tarih;
    };
    // The record number alone does not identify a voucher's source, because Fis_Ana also holds
    // vouchers of other kinds; kind and number together form the key.
    QHash<QPair<QString, qint64>, Voucher> vouchers;
    Dataset v(&c, QStringLiteral("SELECT Balmo_Islem_Turu, Balmo_Kayit_No, Borc, Alacak, Tarih FROM Fis_Ana"));
    for (v.open(); !v.eof(); v.next())
      vouchers.insert({v.field(QStringLiteral("Balmo_Islem_Turu")).asString(),
                       v.field(QStringLiteral("Balmo_Kayit_No")).asInteger()},
                      {v.field(QStringLiteral("Borc")).asFloat(), v.field(QStringLiteral("Alacak")).asFloat(),
                       v.field(QStringLiteral("Tarih")).asDateTime()});

    // The tolerance is relative with a floor of 1, which absorbs the rounding of summed doubles:
    // 50000 may be off by 0.05, while 0.5 and 0 may be off by 0.000001.
    const auto differ = [](double a, double b) {
      return std::fabs(a - b) > 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
    };
    Dataset h(&c, QStringLiteral("SELECT Kayit_No, Islem_Turu, Tarih, Genel_Toplam, Cari_Kod FROM Satis_Islem "
                                 "ORDER BY Kayit_No"));
    // Each header takes its own lines, movement and voucher out of the hashes, so whatever is left
    // after the loop has no header to belong to.
    for (h.open(); !h.eof(); h.next()) {
      const qint64 no = h.field(QStringLiteral("Kayit_No")).asInteger();
      // Taken before the kind is tested: lines of other kinds of documents must leave the hash
      // too, or they would be reported as orphans below. A header without lines gets a default
      // Lines with count 0 and total 0, so with a total of 100 it yields two faults, the missing
      // lines and the wrong sum.
      const Lines l = lines.take(no);
      const QString kind = h.field(QStringLiteral("Islem_Turu")).asString();
      if (!tradeKinds.contains(kind)) continue;
      const QString doc = QStringLiteral("document %1 (%2)").arg(no).arg(kind);
      const double total = h.field(QStringLiteral("Genel_Toplam")).asFloat();
      const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
      if (l.count == 0) faults << doc + QStringLiteral(": a header without lines");
      if (differ(l.total, total))
        faults << QStringLiteral("%1: Genel_Toplam %2, its lines sum to %3").arg(doc, number(total), number(l.total));
      if (l.otherDate > 0)
        faults << QStringLiteral("%1: %2 lines dated other than the header").arg(doc).arg(l.otherDate);
      const QString key = QStringLiteral("BLG-%1").arg(no);
      if (!movements.contains(key)) {
        faults << doc + QStringLiteral(": no money movement ") + key;
      } else {
        const Movement mv = movements.take(key);
        // The other sides are compared with exactly 0, without a tolerance: a sum of absolute
        // values is 0 only when every side is.
        if (differ(mv.amount, total) || mv.others != 0)
          faults << QStringLiteral("%1: movement %2 takes %3 on the account and %4 on other sides, the header %5")
                        .arg(doc, key, number(mv.amount), number(mv.others), number(total));
        if (mv.tarih != tarih || mv.account != h.field(QStringLiteral("Cari_Kod")).asString())
          faults << QStringLiteral("%1: movement %2 dated %3 for %4, the header %5 for %6")
                        .arg(doc, key, mv.tarih.toString(Qt::ISODate), mv.account, tarih.toString(Qt::ISODate),
                             h.field(QStringLiteral("Cari_Kod")).asString());
      }
      if (!vouchers.contains({kind, no})) {
        faults << doc + QStringLiteral(": no voucher");
      } else {
        const Voucher vc = vouchers.take({kind, no});
        // Both sides are held against the header's total, which also proves that the voucher
        // balances.
        if (differ(vc.borc, total) || differ(vc.alacak, total) || vc.tarih != tarih)
          faults << QStringLiteral("%1: voucher Borc %2, Alacak %3, dated %4; the header %5, dated %6")
                        .arg(doc, number(vc.borc), number(vc.alacak), vc.tarih.toString(Qt::ISODate), number(total),
                             tarih.toString(Qt::ISODate));
      }
    }
    // If the header of document 17 vanished but its three lines and its movement stayed, this
    // reports "3 lines of document 17" and the next loop "movement BLG-17".
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it)
      faults << QStringLiteral("%1 lines of document %2, which is gone").arg(it->count).arg(it.key());
    // Only the four trade kinds take their movement out above, so a BLG- movement under any other
    // kind of document is reported here as well.
    for (auto it = movements.constBegin(); it != movements.constEnd(); ++it)
      faults << QStringLiteral("movement %1 of a document that is gone").arg(it.key());
    // The query read every voucher, so those of other kinds are still in the hash and have to be
    // passed over.
    for (auto it = vouchers.constBegin(); it != vouchers.constEnd(); ++it)
      if (tradeKinds.contains(it.key().first))
        faults << QStringLiteral("voucher of document %1 (%2), which is gone").arg(it.key().second).arg(it.key().first);
    return faults;
  }

  QStringList faults(Connection& c) {
    QStringList all = fixtures::companyInvariants(c);
    const auto add = [&all](const QString& topic, const QStringList& found) {
      // A topic is written only together with its faults. The tests take an empty list as the sign
      // of a sound company, so a bare heading would fail them.
      if (found.isEmpty()) return;
      all << topic;
      for (const QString& f : found) all << QStringLiteral("  ") + f;
    };
    add(QStringLiteral("Voucher balance:"), fixtures::unbalancedVoucherFaults(c));
    add(QStringLiteral("Trade documents:"), documentFaults(c));
    return all;
  }
};

// All rounds work on the same company: each new loop goes on from what the killed one left, and
// the checks run after every kill.
TEST_P(PostingKill, EveryKillLeavesOnlyWholeOperations) {
  const quint64 seed = killSeed();
  // The first arg() fills both places of %1 and the second fills %2, so the text can be pasted as
  // a command that repeats the run on the failing engine.
  const std::string reproduce =
      QStringLiteral("seed %1; again: BALMO_KILL_SEED=%1 build/tests/data_tests --gtest_filter='*EveryKill*%2'")
          .arg(seed)
          .arg(GetParam() == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
          .toStdString();
  SCOPED_TRACE(reproduce);
  std::mt19937_64 rng(seed);
  int committed = 0, interrupted = 0;
  QStringList rounds;
  for (int round = 1; round <= kRounds; ++round) {
    // Gives every round its own operations: seed 1702 leads to loop seeds 170201 to 170208. Up to
    // 99 rounds, neighbouring seeds do not share a loop seed.
    const quint64 loopSeed = seed * 100 + round;
    // The kill point is drawn before the delay, in every round. Another order, or an extra draw in
    // between, would give an old seed different kill points.
    const int killDuring = std::uniform_int_distribution<int>(1, kMostOperationsPerRound)(rng);
    const int delayUs = std::uniform_int_distribution<int>(0, 20000)(rng);
    PostingLoop loop(loopSeed);
    ASSERT_TRUE(loop.waitFor(QStringLiteral("ready"), 60000))
        << "round " << round << ": the posting loop did not start: " << loop.ending().toStdString();
    // The space after the number matters: without it, waiting for operation 1 would also accept
    // "begin 12".
    ASSERT_TRUE(loop.waitFor(QStringLiteral("begin %1 ").arg(killDuring), 60000))
        << "round " << round << ": the posting loop stopped before operation " << killDuring << ": "
        << loop.ending().toStdString();
    // Up to 20 milliseconds, so the kill lands at varying depths of the operation, or after it in
    // a later one.
    QThread::usleep(delayUs);
    loop.kill();
    // Counted after the kill; a count taken earlier would miss operations finished during the
    // delay.
    committed += loop.committed();
    const QString during = loop.interrupted();
    interrupted += during.isEmpty() ? 0 : 1;
    rounds << QStringLiteral("round %1 (loop seed %2): %3 operations committed, killed %4")
                  .arg(round)
                  .arg(loopSeed)
                  .arg(loop.committed())
                  .arg(during.isEmpty() ? QStringLiteral("between operations") : QStringLiteral("during ") + during);
    // Lives only for this round, so the connection is gone before the next loop starts posting.
    Connection company(companyString);  // as a workstation that starts again
    company.open();
    const QStringList found = faults(company);
    // Stops at the first damaged round. Later loops would post on top of the damage, and their
    // kills would be blamed for it.
    ASSERT_TRUE(found.isEmpty()) << rounds.join(QLatin1Char('\n')).toStdString() << "\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
  }
  // The kills met postings in progress, and there were enough postings.
  EXPECT_GE(interrupted, kRounds / 2) << rounds.join(QLatin1Char('\n')).toStdString();
  // Keeps the test from passing on nearly empty databases. Kill points average about 30, so eight
  // rounds should commit well over 200 operations; 100 leaves room for unlucky draws.
  EXPECT_GE(committed, 100) << rounds.join(QLatin1Char('\n')).toStdString();
  std::cout << rounds.join(QLatin1Char('\n')).toStdString() << std::endl;
}

// The checker itself: after a loop that ran to its end the company is
// sound, and each fault put into it by hand is named.
TEST_P(PostingKill, TheCheckerNamesEachFault) {
  // The loop ends by itself after 80 operations. The fixed seed keeps the posted data the same
  // from run to run, which the corruptions below rely on to find rows of each sort.
  PostingLoop loop(kDefaultSeed, 80);
  ASSERT_TRUE(loop.finish(60000)) << loop.ending().toStdString();
  ASSERT_EQ(loop.committed(), 80);
  // The company must be sound first; a fault already present could otherwise pass for the one put
  // in by hand.
  ASSERT_EQ(faults(*db), QStringList());

  struct Corruption {
    const char* what;
    const char* sql;
    // Matched as a part of a line, case included, so rewording a checker's message means changing
    // the text here too.
    const char* says;  // a line of the faults names it so
  };
  // Subqueries with MIN or MAX pick rows that exist, so no record number is written down. COALESCE
  // turns an empty total into 0 first, because NULL + 1 stays NULL and the statement would corrupt
  // nothing.
  const Corruption corruptions[] = {
      {"an item total", "UPDATE Stok SET Gelen_Mal = COALESCE(Gelen_Mal, 0) + 1 WHERE Mal_Kodu = 'K1'",
       "Stok K1 Gelen_Mal (from its lines): expected"},
      {"an item's remainder", "UPDATE Stok SET Kalan_Mal = COALESCE(Kalan_Mal, 0) - 2 WHERE Mal_Kodu = 'K2'",
       "Stok K2 Kalan_Mal (from its lines): expected"},
      {"a line gone without its totals",
       "DELETE FROM Satis_Alt WHERE Kayit_No = (SELECT MIN(Kayit_No) FROM Satis_Alt WHERE Satir_Miktar > 0)",
       "Giren (sum of its Giriş lines): expected"},
      {"a warehouse total",
       "UPDATE Depo_Stoklari SET Cikan = COALESCE(Cikan, 0) + 1 WHERE Kayit_no = (SELECT MIN(Kayit_no) FROM "
       "Depo_Stoklari)",
       "Cikan (sum of its Çıkış lines): expected"},
      {"a warehouse row", "DELETE FROM Depo_Stoklari WHERE Kayit_no = (SELECT MIN(Kayit_no) FROM Depo_Stoklari)",
       "stock lines name them"},
      {"a ledger row", "DELETE FROM GCari WHERE Kayit_No = (SELECT MIN(Kayit_No) FROM GCari)", "expected one row of"},
      {"a ledger amount",
       "UPDATE GCari SET Alacak = Alacak + 1 WHERE Kayit_No = (SELECT MIN(Kayit_No) FROM GCari WHERE Alacak > 0)",
       " Alacak: expected"},
      {"a side without its ledger row",
       "UPDATE Cari SET Cek_Borc = 5, Cek_Borc_TL = 5 WHERE Cari_Kayit_No = (SELECT MIN(Cari_Kayit_No) FROM Cari "
       "WHERE COALESCE(Cek_Borc, 0) = 0)",
       "expected one row of 5, found 0 rows"},
      {"a movement gone without its ledger rows",
       "DELETE FROM Cari WHERE Cari_Kayit_No = (SELECT MIN(Islem_No) FROM GCari)", "is gone"},
      {"a voucher line",
       "UPDATE Fis_Alt SET Borc = Borc + 1 WHERE Kayit_no = (SELECT MIN(Kayit_no) FROM Fis_Alt WHERE Borc > 0)",
       "credits of its lines against their debits"},
      {"a voucher total", "UPDATE Fis_Ana SET Alacak = Alacak + 1 WHERE Kayit_No = (SELECT MIN(Kayit_No) FROM Fis_Ana)",
       "Alacak (sum of its lines): expected"},
      {"a voucher's lines", "DELETE FROM Fis_Alt WHERE Islem_No = (SELECT MIN(Kayit_No) FROM Fis_Ana)", "has no lines"},
      {"a voucher", "DELETE FROM Fis_Ana WHERE Kayit_No = (SELECT MAX(Kayit_No) FROM Fis_Ana)", "which is gone"},
      {"a journal number",
       "UPDATE Fis_Ana SET Islem_Kayit_No = Islem_Kayit_No + 1 WHERE Islem_Kayit_No = (SELECT MAX(Islem_Kayit_No) "
       "FROM Fis_Ana)",
       "(journal position): expected"},
      {"the journal's dates", "UPDATE Fis_Ana SET Tarih = (SELECT MAX(Tarih) FROM Fis_Ana) WHERE Islem_Kayit_No = 1",
       "before the previous voucher's"},
      {"a document total",
       "UPDATE Satis_Islem SET Genel_Toplam = Genel_Toplam + 1 WHERE Kayit_No = (SELECT MIN(Balmo_Kayit_No) FROM "
       "Fis_Ana)",
       "its lines sum to"},
  };
  for (const Corruption& k : corruptions) {
    SCOPED_TRACE(k.what);
    // Never committed, so each corruption is undone before the next. The checks have to read
    // through db itself, since another connection would not see the uncommitted change.
    Transaction t(*db);  // rolled back
    // A statement that touched no row would make the checker look blind when nothing had been
    // broken.
    EXPECT_GT(db->exec(QString::fromUtf8(k.sql)), 0);
    const QStringList found = faults(*db);
    // Other faults may stand beside the expected one, since one change can break several rules: a
    // deleted voucher also leaves its lines behind.
    EXPECT_TRUE(found.filter(QString::fromUtf8(k.says)).size() > 0) << found.join(QLatin1Char('\n')).toStdString();
  }
  // Shows that every rollback restored the company, so no corruption was judged on the remains of
  // an earlier one.
  EXPECT_EQ(faults(*db), QStringList());
}

// TEST_P only defines the pattern; the tests run once it is instantiated, here per engine, which
// GetParam() then returns.
BALMO_ON_BOTH_ENGINES(PostingKill);

}  // namespace

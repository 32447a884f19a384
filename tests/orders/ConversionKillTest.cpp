// A workstation killed while it makes orders, proformas and delivery notes
// into invoices leaves each conversion whole or not at all. A separate
// process (tests/helpers/CrossingConversions.cpp, "loop") converts them one
// after another; it is killed with SIGKILL at random moments within a
// conversion and started again. After every kill, from the rows alone: no
// invoice without its instalments and account rows adding up to its total,
// no order line counted delivered beyond the invoice lines that carry it,
// no note marked invoiced without its invoice or carried by one it does not
// name, stock and warehouse totals equal to the lines, and the company's
// invariants.
//
// Every random choice follows from one seed, printed with any failure;
// BALMO_KILL_SEED=<seed> runs the same operations and kill points again
// (the moment of a kill within a conversion varies with the machine).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <iostream>
#include <random>

#include "orders/ConversionFixture.h"

namespace {

constexpr quint64 kDefaultSeed = 2412;
constexpr int kKills = 14;
// A round is killed during one of its first conversions, so that the
// rounds spend their time converting rather than starting.
constexpr int kMostOperationsPerRound = 5;
// The rounds stop early once this much time went by.
constexpr int kBudgetMs = 60000;

quint64 killSeed() {
  bool ok = false;
  const quint64 seed = qEnvironmentVariable("BALMO_KILL_SEED").toULongLong(&ok);
  return ok ? seed : kDefaultSeed;
}

// The conversions' mean duration in microseconds from the loop's "ok <n>
// <microseconds>" lines; fallback when it said none.
qint64 meanConversion(const QStringList& lines, qint64 fallback) {
  qint64 sum = 0, n = 0;
  for (const QString& l : lines)
    if (l.startsWith(QLatin1String("ok "))) {
      sum += l.section(QLatin1Char(' '), 2, 2).toLongLong();
      ++n;
    }
  return n > 0 ? sum / n : fallback;
}

// The operation the kill met ("begin <n> <what>"), or empty when it fell
// between two conversions.
QString interrupted(const QStringList& lines) {
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    if (it->startsWith(QLatin1String("ok "))) return {};
    if (it->startsWith(QLatin1String("begin "))) return *it;
  }
  return {};
}

class ConversionKill : public ConversionTest {
 protected:
  // Whether the conversion a kill met ("begin <n> convert order <k>...",
  // "begin <n> invoice note <k>") left nothing: the order still has its
  // lines open, the note names no invoice.
  bool givenUp(Connection& c, const QString& met) {
    const qint64 k = met.section(QLatin1Char(' '), 4, 4).toLongLong();
    const SqlParams p{{QStringLiteral("k"), k}};
    if (met.contains(QLatin1String(" invoice note ")))
      return c.scalar(QStringLiteral("SELECT COALESCE(Irs_Kayit_No, 0) FROM Satis_Islem WHERE Kayit_No = :k"), p)
                 .toLongLong() == 0;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :k AND "
                                   "COALESCE(Miktar, 0) - COALESCE(Iade, 0) > 0"),
                    p)
               .toInt() > 0;
  }
};

TEST_P(ConversionKill, EveryKillLeavesOnlyWholeConversions) {
  const quint64 seed = killSeed();
  const std::string reproduce =
      QStringLiteral("seed %1; again: BALMO_KILL_SEED=%1 build/tests/orders_tests --gtest_filter='*EveryKill*%2'")
          .arg(seed)
          .arg(GetParam() == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
          .toStdString();
  SCOPED_TRACE(reproduce);
  std::mt19937_64 rng(seed);
  QElapsedTimer timer;
  timer.start();
  int rounds = 0, during = 0, committed = 0, rolledBack = 0;
  qint64 mean = 80000;  // before any conversion was measured
  QStringList said;
  while (rounds < kKills && timer.elapsed() < kBudgetMs) {
    ++rounds;
    const quint64 loopSeed = seed * 100 + quint64(rounds);
    const int killDuring = std::uniform_int_distribution<int>(1, kMostOperationsPerRound)(rng);
    // Somewhere within a conversion of the usual length.
    const double share = std::uniform_real_distribution<double>(0, 1)(rng);
    ConversionProcess loop({QStringLiteral("loop"), QString::number(loopSeed)});
    ASSERT_TRUE(loop.waitFor(QStringLiteral("ready"), 60000))
        << "round " << rounds << ": the loop did not start: " << loop.ending().toStdString();
    ASSERT_TRUE(loop.waitFor(QStringLiteral("begin %1 ").arg(killDuring), 60000))
        << "round " << rounds << ": the loop stopped before operation " << killDuring << ": "
        << loop.ending().toStdString();
    mean = meanConversion(loop.lines(), mean);
    QThread::usleep(static_cast<unsigned long>(share * double(mean)));
    loop.kill();
    const int done = loop.count(QStringLiteral("ok "));
    committed += done;
    const QString met = interrupted(loop.lines());
    Connection company(companyString);  // as a workstation that starts again
    company.open();
    const bool lost = !met.isEmpty() && givenUp(company, met);
    during += met.isEmpty() ? 0 : 1;
    rolledBack += lost ? 1 : 0;
    said << QStringLiteral("round %1 (loop seed %2): %3 operations done, killed %4%5")
                .arg(rounds)
                .arg(loopSeed)
                .arg(done)
                .arg(met.isEmpty() ? QStringLiteral("between conversions") : QStringLiteral("during ") + met)
                .arg(lost ? QStringLiteral(", which left nothing") : QString());
    const QStringList found = conversionFaults(company, false);
    ASSERT_TRUE(found.isEmpty()) << said.join(QLatin1Char('\n')).toStdString() << "\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
  }
  std::cout << said.join(QLatin1Char('\n')).toStdString() << "\n"
            << rounds << " kills in " << timer.elapsed() << " ms, a conversion taking " << mean / 1000 << " ms"
            << std::endl;
  // Most kills met a conversion under way, some of them before it
  // committed, and some conversions were whole before.
  EXPECT_GE(during, rounds / 2) << said.join(QLatin1Char('\n')).toStdString();
  EXPECT_GE(rolledBack, rounds / 4) << said.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(committed, 0);
  EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Islem WHERE Islem_Turu = :t"),
                       {{QStringLiteral("t"), Islem_Faturali_Toptan_Satis}})
                .toInt(),
            0);
}

// The checks themselves: after a loop that ran to its end every order is
// delivered and the company is sound; each fault a half-done conversion
// would leave, put in by hand, is named.
TEST_P(ConversionKill, TheChecksNameEachHalfDoneConversion) {
  ConversionProcess loop({QStringLiteral("loop"), QString::number(kDefaultSeed), QStringLiteral("12")});
  ASSERT_TRUE(loop.finish(120000)) << loop.ending().toStdString();
  ASSERT_EQ(loop.count(QStringLiteral("ok ")), 12);
  ASSERT_EQ(conversionFaults(*db, true), QStringList());
  ASSERT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Islem WHERE Irs_Kayit_No > 0 AND Islem_Turu = :t"),
                       {{QStringLiteral("t"), Islem_Toptan_Satis}})
                .toInt(),
            0)
      << "the loop invoiced no note";

  // The newest invoice of an order and of a note.
  const QString ofOrder = QStringLiteral(
      "(SELECT MAX(Islem_No) FROM Satis_Alt WHERE Iade_Kayit_No > 0 AND Islem_Turu = 'Faturalı Toptan Satış')");
  const QString ofNote =
      QStringLiteral("(SELECT MAX(Irs_Kayit_No) FROM Satis_Islem WHERE Islem_Turu = 'Toptan Satış')");
  struct Corruption {
    const char* what;
    QString sql;
    const char* says;  // a line of the faults names it so
  };
  const Corruption corruptions[] = {
      {"an invoice without its instalments", QStringLiteral("DELETE FROM Taksitler WHERE Islem_No = ") + ofOrder,
       ": no instalments"},
      {"an invoice that charged no one",
       QStringLiteral("DELETE FROM Cari WHERE Islem_Turu = 'Faturalı Toptan Satış' AND Ana_Table = ") + ofNote,
       "the account charged 0"},
      {"an invoice without its voucher",
       QStringLiteral("DELETE FROM Fis_Alt WHERE Islem_No IN (SELECT Kayit_No FROM Fis_Ana WHERE Balmo_Kayit_No = ") +
           ofOrder + QStringLiteral(")"),
       "its voucher debits the customer's account 0"},
      {"an invoice whose total is not its lines'",
       QStringLiteral("UPDATE Satis_Islem SET Genel_Toplam = Genel_Toplam + 1 WHERE Kayit_No = ") + ofOrder, "pieces"},
      {"an order line delivered twice",
       QStringLiteral("UPDATE Satis_Alt SET Iade = 2 * Iade WHERE Kayit_No = (SELECT MAX(Iade_Kayit_No) FROM "
                      "Satis_Alt)"),
       "the lines that deliver it took"},
      {"an order line counted delivered without its invoice's line",
       QStringLiteral("DELETE FROM Satis_Alt WHERE Kayit_No = (SELECT MAX(Kayit_No) FROM Satis_Alt WHERE "
                      "Iade_Kayit_No > 0)"),
       "the lines that deliver it took"},
      {"an order line left open",
       QStringLiteral("UPDATE Satis_Alt SET Miktar = Miktar + 1 WHERE Kayit_No = (SELECT "
                      "MAX(Iade_Kayit_No) FROM Satis_Alt)"),
       "delivered"},
      {"a note marked invoiced without its invoice's lines",
       QStringLiteral("DELETE FROM Satis_Alt WHERE Islem_No = ") + ofNote, "carried by 0 invoice lines"},
      {"a note's invoice it does not name",
       QStringLiteral("UPDATE Satis_Islem SET Irs_Kayit_No = 0 WHERE Irs_Kayit_No = ") + ofNote, "not invoiced"},
  };
  for (const Corruption& k : corruptions) {
    SCOPED_TRACE(k.what);
    Transaction t(*db);  // rolled back
    EXPECT_GT(db->exec(k.sql), 0);
    const QStringList found = conversionFaults(*db, true);
    EXPECT_FALSE(found.filter(QString::fromUtf8(k.says)).isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(conversionFaults(*db, true), QStringList());
}

BALMO_ON_BOTH_ENGINES(ConversionKill);

}  // namespace

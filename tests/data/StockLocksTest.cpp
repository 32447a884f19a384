// The locks of the items a save changes: one order on every workstation, in
// which codes the database takes for one code are one lock; each lock held
// until the transaction ends and taken anew by the next; a save that waits
// for an item holds none of the items after it. Two workstations saving
// documents that share items in opposite orders both save, every time, and
// leave totals that are the sums of their lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <atomic>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "fixtures/Invariants.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"

namespace {


QStringList texts(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* s : list) out << L(s);
  return out;
}

TEST(StockLockOrder, FoldsTurkishCaseDropsRepeatsAndSortsOneWay) {
  struct Case {
    const char* what;
    QStringList codes, keys;
  };
  const Case cases[] = {
      {"empty codes lock nothing", texts({"", ""}), {}},
      {"dotted i in both cases is one code", texts({"i", "İ", "kilim", "KİLİM"}), texts({"İ", "KİLİM"})},
      {"dotless ı and I are one code", texts({"ı", "I", "kılıç", "KILIÇ"}), texts({"I", "KILIÇ"})},
      {"i and I are two codes", texts({"i", "I"}), texts({"I", "İ"})},
      {"repeats in any case once", texts({"kalem", "KALEM", "Kalem", "silgi", ""}), texts({"KALEM", "SİLGİ"})},
      {"Turkish alphabetical order", texts({"D", "Ç", "C", "Ş", "S", "Ö", "O", "Ü", "U", "İ", "I", "G", "Ğ"}),
       texts({"C", "Ç", "D", "G", "Ğ", "I", "İ", "O", "Ö", "S", "Ş", "U", "Ü"})},
      {"codes of several characters", texts({"K10", "k2", "K1", "ÇAY", "CAM"}),
       texts({"CAM", "ÇAY", "K1", "K10", "K2"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(stockLockOrder(c.codes), c.keys);
  }
}

TEST(StockLockOrder, EveryOrderOfTheSameItemsLocksInOneOrder) {
  QStringList codes = texts({"b", "İP", "a", "ıspanak", "Ç", "ip", "C"});
  std::sort(codes.begin(), codes.end());
  const QStringList first = stockLockOrder(codes);
  EXPECT_EQ(first, texts({"A", "B", "C", "Ç", "ISPANAK", "İP"}));
  int orders = 0;
  do {
    ++orders;
    ASSERT_EQ(stockLockOrder(codes), first) << codes.join(QLatin1Char(',')).toStdString();
  } while (std::next_permutation(codes.begin(), codes.end()));
  EXPECT_EQ(orders, 5040);
}

class StockLocks : public StockTest {
 protected:
  bool postgres() const { return GetParam() == Engine::PostgreSQL; }
  // The item locks a session holds granted, or -1 on SQLite.
  static int itemLocks(Connection& asking, const QVariant& pid) {
    if (asking.engine() != Engine::PostgreSQL) return -1;
    return asking
        .scalar(L("SELECT COUNT(*) FROM pg_locks WHERE pid=:pid AND locktype='advisory' AND granted"),
                {{L("pid"), pid}})
        .toInt();
  }
  int ownItemLocks() { return postgres() ? itemLocks(*db, db->scalar(L("SELECT pg_backend_pid()"))) : -1; }
  // What ownItemLocks says for n locks on the engine.
  int locks(int n) const { return postgres() ? n : -1; }
  QVariant pidOf(Connection& c) { return postgres() ? c.scalar(L("SELECT pg_backend_pid()")) : QVariant(); }
};

TEST_P(StockLocks, ALockNeedsATransactionAndLastsUntilItEnds) {
  EXPECT_THROW(lockStockItems(*db, {L("A")}), DatabaseError);
  EXPECT_FALSE(holdsStockItem(*db, L("A")));
  enum class End { Commit, Rollback };
  for (const End end : {End::Commit, End::Rollback}) {
    SCOPED_TRACE(end == End::Commit ? "commit" : "rollback");
    {
      StockSave save(*db, texts({"a", "A", "i", "İ", ""}));
      for (const char* held : {"A", "a", "i", "İ"}) EXPECT_TRUE(holdsStockItem(*db, L(held))) << held;
      // SQLite's write transaction holds every item; PostgreSQL only those
      // locked, once for codes that are one code.
      EXPECT_EQ(holdsStockItem(*db, L("B")), !postgres());
      EXPECT_EQ(holdsStockItem(*db, L("I")), !postgres());
      EXPECT_EQ(ownItemLocks(), locks(2));
      // An item locked later is still locked; one held is passed over.
      lockStockItems(*db, texts({"B", "a"}));
      EXPECT_TRUE(holdsStockItem(*db, L("b")));
      EXPECT_EQ(ownItemLocks(), locks(3));
      if (end == End::Commit) save.commit();
    }
    EXPECT_FALSE(holdsStockItem(*db, L("A")));
    EXPECT_EQ(ownItemLocks(), locks(0));
  }
  // The next transaction holds nothing of the last one's: its locks are
  // taken again.
  Transaction t(*db);
  EXPECT_EQ(holdsStockItem(*db, L("A")), !postgres());
  lockStockItems(*db, {L("A")});
  EXPECT_EQ(ownItemLocks(), locks(1));
  t.commit();
}

BALMO_ON_BOTH_ENGINES(StockLocks);

// SQLite has one writer at a time: its write transaction serialises them.
class StockLocksTwoWorkstations : public StockLocks {};

// Another workstation's save of C, B and A while this one holds B: it
// takes A, waits for B and holds nothing after it; this workstation's save
// may then take C as well, and the other saves once this one commits.
TEST_P(StockLocksTwoWorkstations, ASaveThatWaitsHoldsNoneOfTheItemsAfterTheOneItWaitsFor) {
  const QVariant ownPid = pidOf(*db);
  std::atomic<qint64> otherPid{0};
  Transaction t(*db);
  lockStockItems(*db, {L("b")});
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    otherPid = c.scalar(L("SELECT pg_backend_pid()")).toLongLong();
    self.step = 1;
    StockSave save(c, texts({"C", "B", "a"}));
    self.step = 2;
    save.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  ASSERT_TRUE(OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(*db, qint64(otherPid)); }));
  EXPECT_EQ(itemLocks(*db, qint64(otherPid)), 1);  // A
  lockStockItems(*db, {L("C")});
  EXPECT_EQ(itemLocks(*db, ownPid), 2);
  EXPECT_EQ(other.step, 1);
  t.commit();
  EXPECT_EQ(other.join(), "");
  EXPECT_EQ(other.step, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, StockLocksTwoWorkstations, ::testing::Values(Engine::PostgreSQL), engineName);

// Two workstations, each a process of its own (tests/helpers/
// CrossingSaves.cpp), enter composites whose trees list A, B and C in
// opposite orders into documents of their own, round after round, and
// delete their documents' lines every fourth round.
class CrossingSaves : public StockTest {
 protected:
  CrossingSaves() { wholeCompany = true; }

  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* k : {"A", "B", "C", "P1", "P2"}) card(L(k));
    db->exec(L("UPDATE Stok SET Uretilen_Urun='True' WHERE Mal_Kodu IN ('P1', 'P2')"));
    for (const auto& [urun, bilesenler] : {std::pair{"P1", "ABC"}, std::pair{"P2", "CBA"}})
      for (const char* b = bilesenler; *b; ++b)
        db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar) VALUES (:u, :b, 1)"),
                 {{L("u"), L(urun)}, {L("b"), QString(QLatin1Char(*b))}});
  }

  qint64 newDocument() {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih) VALUES ('Stok Artır', :t)"),
             {{L("t"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  }
};

// One workstation's process, its output read as it comes.
class Workstation {
 public:
  explicit Workstation(const QStringList& arguments) {
    process_.setProgram(QCoreApplication::applicationDirPath() + L("/balmo_crossing_saves"));
    process_.setArguments(arguments);
    process_.start();
  }
  ~Workstation() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  bool ready() {
    return process_.waitForReadyRead(60000) && process_.readLine().trimmed() == QByteArrayLiteral("ready");
  }
  // The start, written at once: the test reads nothing until both end.
  void go() {
    process_.write("go\n");
    process_.waitForBytesWritten(10000);
  }
  // Whether it ended by itself with status 0; what it said is kept.
  bool finish() {
    const bool ended = process_.waitForFinished(300000);
    output_ = QString::fromUtf8(process_.readAllStandardOutput());
    errors_ = QString::fromUtf8(process_.readAllStandardError()).trimmed();
    return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }
  int rounds() const { return output_.count(L("ok ")); }
  std::string said() const { return QString(L("rounds done: %1; ").arg(rounds()) + errors_).toStdString(); }
  const QString& errors() const { return errors_; }

 private:
  QProcess process_;
  QString output_, errors_;
};

// Two workstations started together with their arguments: each does every
// round, neither reads the server's own English, and the company is sound.
void crossBoth(const QStringList& first, const QStringList& second, int rounds, const QString& companyString) {
  Workstation one(first), two(second);
  ASSERT_TRUE(one.ready());
  ASSERT_TRUE(two.ready());
  one.go();
  two.go();
  const bool oneSaved = one.finish(), twoSaved = two.finish();
  EXPECT_TRUE(oneSaved) << one.said();
  EXPECT_TRUE(twoSaved) << two.said();
  EXPECT_EQ(one.rounds(), rounds);
  EXPECT_EQ(two.rounds(), rounds);
  for (const Workstation* w : {&one, &two})
    EXPECT_FALSE(w->errors().contains(L("transaction is aborted"))) << w->said();

  Connection company(companyString);
  company.open();
  const QStringList faults = fixtures::companyInvariants(company);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_P(CrossingSaves, DocumentsSharingItemsInOppositeOrdersAreBothSavedEveryTime) {
  // The last delete is round 60; rounds 61 to 63 leave each document a line
  // of 3 of A, B and C.
  constexpr int kRounds = 63;
  const qint64 first = newDocument(), second = newDocument();
  ASSERT_NO_FATAL_FAILURE(crossBoth({L("composite"), QString::number(first), L("P1"), QString::number(kRounds)},
                                    {L("composite"), QString::number(second), L("P2"), QString::number(kRounds)},
                                    kRounds, companyString));
  for (const char* item : {"A", "B", "C"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(stok(L(item), L("Gelen_Mal")), 6);
    EXPECT_EQ(depo(L(item), L("MERKEZ")), L("6/0/6"));
  }
}

BALMO_ON_BOTH_ENGINES(CrossingSaves);

// Two workstations each enter purchase notes of the same four items, one
// in the order A, B, C, D and the other in the order D, C, B, A, and cancel,
// reinstate and delete every note at once: every operation goes through,
// none is turned back, and every note leaves the stock as it found it.
class CrossingNotes : public CrossingSaves {
 protected:
  void SetUp() override {
    CrossingSaves::SetUp();
    if (HasFatalFailure()) return;
    card(L("D"));
    for (const char* k : {"A", "B", "C", "D"}) unit(L(k), L("Adet"), 1);
    db->exec(L("INSERT INTO Musteri (Musteri_No, Ad) VALUES ('T1', 'Tedarikçi')"));
    db->exec(L("INSERT INTO Depo (Depo) VALUES ('MERKEZ')"));
    db->exec(L("INSERT INTO Depo (Depo) VALUES ('DEPO2')"));
  }

  // Both workstations' rounds, run at once.
  void cross(const char* mode, int rounds) {
    crossBoth({L(mode), L("A,B,C,D"), QString::number(rounds)}, {L(mode), L("D,C,B,A"), QString::number(rounds)},
              rounds, companyString);
  }
};

TEST_P(CrossingNotes, NotesOfTheSameItemsAreSavedCancelledReinstatedAndDeletedEveryTime) {
  ASSERT_NO_FATAL_FAILURE(cross("notes", 12));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Islem")).toInt(), 0);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt")).toInt(), 0);
  for (const char* item : {"A", "B", "C", "D"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(stok(L(item), L("Gelen_Mal")), 0);
    EXPECT_EQ(stok(L(item), L("Kalan_Mal")), 0);
  }
}

// The same with transfer slips whose warehouses are swapped by a header
// save once their lines are in; every other slip is deleted. The slips
// kept (six of each workstation) move one of each item from DEPO2 to
// MERKEZ.
TEST_P(CrossingNotes, TransfersOfTheSameItemsHaveTheirWarehousesSwappedEveryTime) {
  ASSERT_NO_FATAL_FAILURE(cross("transfers", 12));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Transfer_Depo")).toInt(), 12);
  for (const char* item : {"A", "B", "C", "D"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(depo(L(item), L("MERKEZ")), L("12/0/12"));
    EXPECT_EQ(depo(L(item), L("DEPO2")), L("0/12/-12"));
  }
}

// Two workstations raise the lines of their own purchase notes by one
// piece a round, both lines delivering one order line of 20 that had 2
// taken (one by each): every raise reaches the order line until it is
// full and none is written over by the other's; the two lines together
// count what the order gave them. The lines are of two items, so that the
// items' locks do not keep the two saves apart: only the order line's own
// statement does.
TEST_P(CrossingNotes, RaisesOfOneOrderLineAddUpToItsQuantity) {
  const QDateTime tarih(QDate(2024, 3, 5), QTime(0, 0));
  auto header = [&](const QString& kind) {
    db->exec(L("INSERT INTO Satis_Islem (Islem_Turu, Tarih, Musteri_No, Cari_Kod, Ad, Depo) "
               "VALUES (:k, :t, 'T1', 'T1', 'Tedarikçi', 'MERKEZ')"),
             {{L("k"), kind}, {L("t"), tarih}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  };
  auto line = [&](qint64 h, const QString& kind, const char* kod, double miktar, double iade, qint64 kaynak) {
    db->exec(L("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Miktar, Miktar_Birim, Fiyat, Fiyat_Kur, "
               "Iade, Iade_Kayit_No, Stok, Genel_Islem, Satir_Miktar, Depo, Tarih) VALUES (:h, :k, :kod, :m, 'Adet', "
               "10, 'TL', :i, :s, 'EVET', 'Giriş', :m, 'MERKEZ', :t)"),
             {{L("h"), h},
              {L("k"), kind},
              {L("kod"), L(kod)},
              {L("m"), miktar},
              {L("i"), iade},
              {L("s"), kaynak},
              {L("t"), tarih}});
    return db->scalar(L("SELECT MAX(Kayit_No) FROM Satis_Alt")).toLongLong();
  };
  const qint64 siparis = line(header(Islem_Verilen_Siparis), Islem_Verilen_Siparis, "A", 20, 2, 0);
  db->exec(L("UPDATE Satis_Alt SET Stok = 'HAYIR', Satir_Miktar = 0 WHERE Kayit_No = :k"), {{L("k"), siparis}});
  const qint64 first = header(Islem_Alis), second = header(Islem_Alis);
  line(first, Islem_Alis, "A", 1, 1, siparis);
  line(second, Islem_Alis, "B", 1, 1, siparis);
  constexpr int kRounds = 12;
  ASSERT_NO_FATAL_FAILURE(crossBoth({L("orders"), QString::number(first), QString::number(kRounds)},
                                    {L("orders"), QString::number(second), QString::number(kRounds)}, kRounds,
                                    companyString));
  EXPECT_EQ(db->scalar(L("SELECT Iade FROM Satis_Alt WHERE Kayit_No = :k"), {{L("k"), siparis}}).toDouble(), 20);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Iade) FROM Satis_Alt WHERE Iade_Kayit_No = :k"), {{L("k"), siparis}}).toDouble(),
            20);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Satis_Alt WHERE Iade_Kayit_No = :k"), {{L("k"), siparis}}).toDouble(),
            2 + 2 * kRounds);
  EXPECT_EQ(stok(L("A"), L("Gelen_Mal")), 1 + kRounds);
  EXPECT_EQ(stok(L("B"), L("Gelen_Mal")), 1 + kRounds);
}

// One workstation raises a line of a purchase note while another saves the
// note's header with a new date, round after round: a line's save takes its
// item before it writes the header's totals, the header's save takes every
// line's item before it carries the date to them, so both take the header
// first. Every save goes through, and the lines end with the header's date.
// Two workstations saving the header itself at once do too.
TEST_P(CrossingNotes, ALineAndItsHeaderSavedAtOnceAreBothSavedEveryTime) {
  const QDateTime tarih(QDate(2024, 3, 5), QTime(0, 0));
  qint64 belge = 0;
  {
    Ticari_Belge not_(DataModule1->ADOZNT);
    not_.Turu_Ac(Islem_Alis, L("Order By Tarih"), QDate(2000, 1, 1));
    Dataset& h = not_.TableSatis_Isl_Irs;
    Dataset& s = not_.TableSatis_Alt_Irs;
    h.append();
    h.field(L("Tarih")).setValue(tarih);
    h.field(L("Musteri_No")).setValue(L("T1"));
    h.field(L("Cari_Kod")).setValue(L("T1"));
    h.field(L("Ad")).setValue(L("Tedarikçi"));
    h.field(L("Depo")).setValue(L("MERKEZ"));
    h.post();
    belge = not_.kayitNo();
    for (const char* kod : {"A", "B", "C"}) {
      s.append();
      s.field(L("Mal_Kodu")).setValue(L(kod));
      s.field(L("Miktar")).setValue(1.0);
      s.field(L("Fiyat")).setValue(10.0);
      s.post();
    }
  }
  constexpr int kRounds = 12;
  ASSERT_NO_FATAL_FAILURE(crossBoth({L("orders"), QString::number(belge), QString::number(kRounds)},
                                    {L("header"), QString::number(belge), QString::number(kRounds)}, kRounds,
                                    companyString));
  EXPECT_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Islem_No = :h AND Mal_Kodu = 'A'"), {{L("h"), belge}})
                .toDouble(),
            1 + kRounds);
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h AND Tarih <> :t"),
                       {{L("h"), belge}, {L("t"), tarih}})
                .toInt(),
            0);
  EXPECT_EQ(stok(L("A"), L("Gelen_Mal")), 1 + kRounds);

  // Then two workstations save that header at once, round after round:
  // each waits for the other's save and writes from what it committed.
  ASSERT_NO_FATAL_FAILURE(crossBoth({L("header"), QString::number(belge), QString::number(kRounds)},
                                    {L("header"), QString::number(belge), QString::number(kRounds)}, kRounds,
                                    companyString));
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :h AND Tarih <> :t"),
                       {{L("h"), belge}, {L("t"), tarih}})
                .toInt(),
            0);
}

BALMO_ON_BOTH_ENGINES(CrossingNotes);

}  // namespace

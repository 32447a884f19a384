// The migration's slip and voucher jobs on a whole company of each engine:
// the production system's consumption and production slips, the year-end
// and closing-stock "Devir" slips of 50 lines through the slip engine, and
// the DOS account movements as vouchers of 50 lines through the real
// voucher window made unshown by name; a second run writing nothing, a
// refused slip leaving the ones before it whole until the source is put
// right.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "accounts/AccountsWindows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule2.h"
#include "documents/LinePickFixture.h"
#include "fixtures/Invariants.h"
#include "import/MemorySource.h"
#include "import/Migration.h"
#include "import/Morva_Isleri.h"
#include "payments/PaymentsWindows.h"

namespace {

class MorvaFis : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    registerAccountsWindows();
    registerPaymentsWindows();
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Arama_Karakter='0', "
               "F5_Kayit_Ekle='False', Bugun='False', Sifir_Alti='İzin Ver', Tah_Ted_Hizli='False'"));
    DataModule2->TableSistem.requery();
  }

  int count(const QString& sql) { return db->scalar(sql).toInt(); }
  int count(const char* sql) { return count(L(sql)); }
  int count(const QString& sql, const SqlParams& params) { return db->scalar(sql, params).toInt(); }
  QString text(const char* sql) { return db->scalar(L(sql)).toString(); }
  // The source keys a job recorded, in their order as texts.
  QStringList keys(const char* job) {
    QStringList out;
    Dataset k(db.get(), L("SELECT Source_Key FROM Migration_Keys WHERE Job = :j ORDER BY Source_Key"));
    k.setParam(L("j"), L(job));
    k.open();
    for (k.first(); !k.eof(); k.next()) out << textOf(k, L("Source_Key"));
    return out;
  }
  // Runs `job` expecting it to find every row written before: it writes
  // nothing, counts the rows it passed over into the run's tally and says
  // nothing itself (the tool window tells the user once per run).
  void expectAlreadyMigrated(const std::function<int()>& job) {
    dialogs::Script script;
    MigrationTally tally;
    run.tally = &tally;
    EXPECT_EQ(job(), 0);
    run.tally = nullptr;
    EXPECT_EQ(tally.written, 0);
    EXPECT_GT(tally.skipped, 0);
    EXPECT_TRUE(script.shown().isEmpty());
  }
  // The posting profiles the shared profile list shows.
  static QStringList listedProfiles() {
    QStringList out;
    Dataset& types = DataModule2->ADOQueryStk_Isl_Tp;
    if (!types.active()) return out;
    for (types.first(); !types.eof(); types.next()) out << textOf(types, L("Stok_Islem_Tipi"));
    return out;
  }
  void expectInvariants() {
    const QStringList faults = fixtures::companyInvariants(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(L("\n")).toStdString();
  }

  // The slips of a kind as "dd.MM.yyyy profile: code×quantity, ..." in their
  // order; with `lineCounts` only the number of lines instead of them.
  QStringList slips(const QString& kind, bool lineCounts = false) {
    QStringList out;
    Dataset h(db.get(),
              L("SELECT Kayit_No, Tarih, Prof_Grubu FROM Satis_Islem WHERE Islem_Turu = :t ORDER BY Kayit_No"));
    h.setParam(L("t"), kind);
    h.open();
    for (h.first(); !h.eof(); h.next()) {
      Dataset s(db.get(), L("SELECT Mal_Kodu, Miktar, Tarih FROM Satis_Alt WHERE Islem_No = :n ORDER BY Kayit_No"));
      s.setParam(L("n"), valueOf(h, L("Kayit_No")));
      s.open();
      QStringList lines;
      for (s.first(); !s.eof(); s.next())
        lines << textOf(s, L("Mal_Kodu")) + L("×") + QString::number(valueOf(s, L("Miktar")).toDouble());
      const QString head = valueOf(h, L("Tarih")).toDate().toString(L("dd.MM.yyyy")) +
                           (textOf(h, L("Prof_Grubu")).isEmpty() ? QString() : L(" ") + textOf(h, L("Prof_Grubu")));
      out << head + L(": ") + (lineCounts ? QString::number(lines.size()) : lines.join(L(", ")));
    }
    return out;
  }

  // The production system's movements: HARMAIN headers and HARCHILD lines
  // (their Adet and Aciklama read as Adet_1 and Aciklama_1 once joined).
  static void movements(MemorySource& s, const QList<QVariantList>& lines) {
    // "Yarımamül Üretim" and another type, in code page 857.
    const QByteArray semiFinished("Yar\x8Dmam\x81l \x9Aretim");
    s.table(L("HARMAIN"), {L("Anah"), L("Tarih"), L("Tipi"), L("Adet"), L("YariMamulKodu"), L("Aciklama")},
            {{10, QDateTime(QDate(2026, 3, 1), QTime()), semiFinished, 4, QByteArray("ym1"), L("İLK")},
             {11, L("02.03.2026"), QByteArray("montaj"), 2, QByteArray(""), L("İKİNCİ")},
             {5, L("31.12.2005"), semiFinished, 9, QByteArray("ym1"), L("ESKİ")}});
    s.table(L("HARCHILD"), {L("Anah"), L("GrupKodu"), L("ElemanKodu"), L("Adet"), L("Aciklama")}, lines);
  }

  MigrationRun run;
};

BALMO_ON_BOTH_ENGINES(MorvaFis);

// Pass 1 writes a "Stok Azalt" slip per movement from its rows with a
// quantity (their profile the cleaned type, added to the profiles once),
// the lines' continuation rows naming the semi-finished item on the
// semi-finished production type; pass 2 writes a "Stok Artır" slip of one
// line for the semi-finished production. A movement before 2006 stays
// behind; the rows of one Anah make one slip although another movement's
// row stands between them; a second run writes nothing.
TEST_P(MorvaFis, ProductionSlipsInTwoPasses) {
  MemorySource s(L("uretim"));
  movements(s, {{10, QByteArray("k"), QByteArray("1"), 2, L("kesim")},
                {11, QByteArray("a"), QByteArray("\x9F" "1", 2), 3, L("")},
                {10, QByteArray("k"), QByteArray("2"), 0, L("boş")},
                {10, QByteArray("k"), QByteArray("3"), 1.5, L("")},
                {5, QByteArray("k"), QByteArray("1"), 7, L("")}});
  EXPECT_EQ(migration::productionSlips(s, run), 3);
  EXPECT_EQ(slips(Islem_Stok_Azalt),
            QStringList({L("01.03.2026 YARIMAMÜL ÜRETİM: K1×2, K3×1.5"), L("02.03.2026 MONTAJ: AŞ1×3")}));
  EXPECT_EQ(slips(Islem_Stok_Artir), QStringList({L("01.03.2026 YARIMAMÜL ÜRETİMİ: YM1×4")}));
  // The consumed items' cards: named by their code as read, grouped by the
  // cleaned group; the semi-finished item's card named by its code.
  EXPECT_EQ(text("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'K1'"), L("1"));
  EXPECT_EQ(text("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu = 'AŞ1'"), L("A"));
  EXPECT_EQ(text("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'YM1'"), L("ym1"));
  EXPECT_EQ(text("SELECT Grup FROM Satis_Alt WHERE Mal_Kodu = 'K1'"), L("K"));
  EXPECT_EQ(text("SELECT Aciklama2 FROM Satis_Alt WHERE Mal_Kodu = 'K1'"), L("kesim"));
  // The continuation rows of the semi-finished production's lines only.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt_Devam d JOIN Satis_Alt a ON a.Kayit_No = d.Kayit_no "
                  "WHERE a.Mal_Kodu IN ('K1', 'K3') AND d.Uretilen_Urun_Kodu = 'YM1' AND d.Uretilen_Urun_Adi = 'ym1' "
                  "AND d.U_Miktar = 4"),
            2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt_Devam WHERE Uretilen_Urun_Kodu IS NOT NULL "
                  "AND Kayit_no IN (SELECT Kayit_No FROM Satis_Alt WHERE Mal_Kodu = 'AŞ1')"),
            0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Islem_Tipi WHERE Stok_Islem_Tipi IN "
                  "('YARIMAMÜL ÜRETİM', 'MONTAJ', 'YARIMAMÜL ÜRETİMİ')"),
            3);
  // One continuation row per line, and the shared profile list shows the
  // profiles added.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt_Devam d JOIN Satis_Alt a ON a.Kayit_No = d.Kayit_no "
                  "WHERE a.Mal_Kodu IN ('K1', 'K3')"),
            2);
  QStringList listed;
  Dataset& types = DataModule2->ADOQueryStk_Isl_Tp;
  ASSERT_TRUE(types.active());
  for (types.first(); !types.eof(); types.next()) listed << textOf(types, L("Stok_Islem_Tipi"));
  EXPECT_TRUE(listed.contains(L("MONTAJ")) && listed.contains(L("YARIMAMÜL ÜRETİMİ"))) << listed.join(L(",")).toStdString();
  // The stock the slips moved.
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'YM1'")).toDouble(), 4.0);
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Mal FROM Stok WHERE Mal_Kodu = 'K1'")).toDouble(), -2.0);
  EXPECT_EQ(keys("production-slips"), QStringList({L("artir:10"), L("azalt:10"), L("azalt:11")}));
  expectInvariants();

  EXPECT_EQ(migration::productionSlips(s, run), 0);
  EXPECT_EQ(slips(Islem_Stok_Azalt).size(), 2);
  EXPECT_EQ(slips(Islem_Stok_Artir).size(), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Islem_Tipi WHERE Stok_Islem_Tipi = 'MONTAJ'"), 1);
  expectInvariants();
}

// A consumption slip the slip's rules give up (an item without stock under
// "İzin Verme"; the rule told the user) ends the job naming its movement,
// with nothing of it written: no slip, no card, no key.
TEST_P(MorvaFis, ASlipTheRulesGiveUpNamesItsMovement) {
  db->exec(L("UPDATE Sistem SET Sifir_Alti='İzin Verme'"));
  DataModule2->TableSistem.requery();
  MemorySource s(L("uretim"));
  movements(s, {{11, QByteArray("a"), QByteArray("7"), 3, L("")}});
  std::optional<UserError> e;
  {
    dialogs::Script script;
    e = refusal([&] { migration::productionSlips(s, run); });
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->message().contains(L("Anah 11"))) << e->message().toStdString();
  EXPECT_TRUE(e->message().contains(L("belge kaydedilmedi"))) << e->message().toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'A7'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Migration_Keys"), 0);
  expectInvariants();
}

// Pass 2 takes a semi-finished production only when its movement made a
// quantity: a header Adet of 0 writes the consumption slip and no
// production slip.
TEST_P(MorvaFis, NoProductionSlipForAMovementThatMadeNothing) {
  MemorySource s(L("uretim"));
  s.table(L("HARMAIN"), {L("Anah"), L("Tarih"), L("Tipi"), L("Adet"), L("YariMamulKodu"), L("Aciklama")},
          {{12, L("01.03.2026"), QByteArray("Yar\x8Dmam\x81l \x9Aretim"), 0, QByteArray("ym2"), L("")}});
  s.table(L("HARCHILD"), {L("Anah"), L("GrupKodu"), L("ElemanKodu"), L("Adet"), L("Aciklama")},
          {{12, QByteArray("k"), QByteArray("1"), 2, L("")}});
  EXPECT_EQ(migration::productionSlips(s, run), 1);
  EXPECT_EQ(slips(Islem_Stok_Azalt).size(), 1);
  EXPECT_EQ(slips(Islem_Stok_Artir), QStringList());
  EXPECT_EQ(keys("production-slips"), QStringList({L("azalt:12")}));
  expectInvariants();
}

// A slip whose card the stock card's rules refuse (a code longer than its
// column) is taken back whole with the cards it made, the job stops naming
// its movement, the slip before it stays; once the source is put right the
// next run writes it and only it.
TEST_P(MorvaFis, ARefusedSlipIsAbsentUntilTheSourceIsPutRight) {
  const QByteArray tooLong = QByteArray("U").repeated(60);
  MemorySource bad(L("uretim"));
  movements(bad, {{10, QByteArray("k"), QByteArray("1"), 2, L("")},
                  {11, QByteArray("b"), QByteArray("1"), 1, L("")},
                  {11, QByteArray("k"), tooLong, 1, L("")}});
  std::optional<UserError> e;
  {
    dialogs::Script script;
    e = refusal([&] { migration::productionSlips(bad, run); });
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->message().contains(L("Anah 11"))) << e->message().toStdString();
  EXPECT_EQ(slips(Islem_Stok_Azalt), QStringList({L("01.03.2026 YARIMAMÜL ÜRETİM: K1×2")}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok WHERE Mal_Kodu = 'B1'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Islem_Tipi WHERE Stok_Islem_Tipi = 'MONTAJ'"), 0);
  // The shared lists were read again after the rollback: the profile the
  // refused slip added is not listed, the stock list stands on no card it
  // made.
  EXPECT_TRUE(DataModule2->ADOQueryStk_Isl_Tp.active());
  EXPECT_TRUE(listedProfiles().contains(L("YARIMAMÜL ÜRETİM")));
  EXPECT_FALSE(listedProfiles().contains(L("MONTAJ")));
  EXPECT_FALSE(DataModule2->TableStok.editing());
  EXPECT_NE(textOf(DataModule2->TableStok, L("Mal_Kodu")), L("B1"));
  EXPECT_EQ(slips(Islem_Stok_Artir), QStringList());
  expectInvariants();

  MemorySource good(L("uretim"));
  movements(good, {{10, QByteArray("k"), QByteArray("1"), 2, L("")},
                   {11, QByteArray("b"), QByteArray("1"), 1, L("")},
                   {11, QByteArray("k"), QByteArray("4"), 1, L("")}});
  EXPECT_EQ(migration::productionSlips(good, run), 2);
  EXPECT_EQ(slips(Islem_Stok_Azalt),
            QStringList({L("01.03.2026 YARIMAMÜL ÜRETİM: K1×2"), L("02.03.2026 MONTAJ: B1×1, K4×1")}));
  EXPECT_EQ(slips(Islem_Stok_Artir), QStringList({L("01.03.2026 YARIMAMÜL ÜRETİMİ: YM1×4")}));
  expectInvariants();
}

// 120 year-end rows make three "Devir" slips of 50, 50 and 20 lines dated
// 01.01.2006 (the lines too), the items made from the cleaned codes with
// the row's name and price; the headers take the slip window's own header
// rules (the slip mark, the discount and expense kinds of "Masraf", the
// invoice date); a second run writes nothing and says so.
TEST_P(MorvaFis, YearEndBalancesMakeSlipsOfFiftyLines) {
  db->exec(L("UPDATE Sistem SET Masraf = '%'"));
  DataModule2->TableSistem.requery();
  MemorySource s(L("devir"));
  QList<QVariantList> rows;
  for (int i = 1; i <= 120; ++i)
    rows << QVariantList{QByteArray("g"), QByteArray::number(i), L("Ürün %1").arg(i), i % 7 + 1, 2.5};
  s.table(L("Devir"), {L("Alan1"), L("Alan2"), L("Alan3"), L("Alan4"), L("Alan5")}, rows);
  // The label moves with every row, not once per slip.
  QList<int> ats;
  run.progress = [&](int total, int at) {
    EXPECT_EQ(total, 120);
    ats << at;
  };
  EXPECT_EQ(migration::yearEndBalances(s, run), 3);
  run.progress = {};
  QList<int> everyRow;
  for (int i = 1; i <= 120; ++i) everyRow << i;
  EXPECT_EQ(ats, everyRow);
  EXPECT_EQ(slips(Islem_Devir, true), QStringList({L("01.01.2006: 50"), L("01.01.2006: 50"), L("01.01.2006: 20")}));
  const SqlParams day{{L("t"), QDateTime(QDate(2006, 1, 1), QTime(0, 0))}};
  EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_Turu = 'Devir' AND Tarih = :t"), day).toInt(), 120);
  EXPECT_EQ(text("SELECT Mal_Adi FROM Stok WHERE Mal_Kodu = 'G120'"), L("Ürün 120"));
  EXPECT_EQ(text("SELECT Mal_Grubu FROM Stok WHERE Mal_Kodu = 'G120'"), L("G"));
  EXPECT_EQ(db->scalar(L("SELECT Miktar FROM Satis_Alt WHERE Mal_Kodu = 'G13'")).toDouble(), 7.0);
  EXPECT_EQ(db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu = 'G13'")).toDouble(), 2.5);
  EXPECT_EQ(db->scalar(L("SELECT Devir FROM Stok WHERE Mal_Kodu = 'G13'")).toDouble(), 7.0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem WHERE Irsaliye = 'Stok Art/Azl' AND Gen_Ind_Tur = '%' "
                  "AND Gen_Mas_Tur = '%' AND (Musteri_No IS NULL OR Musteri_No = '')"),
            3);
  EXPECT_EQ(db->scalar(L("SELECT MIN(Fatura_Tarih) FROM Satis_Islem")).toDate(), QDate(2006, 1, 1));
  // One key per row, the slip's Kayit_No its target.
  const QStringList k = keys("year-end-balances");
  EXPECT_EQ(k.size(), 120);
  EXPECT_TRUE(k.contains(L("devir:1")) && k.contains(L("devir:120")));
  EXPECT_EQ(count("SELECT COUNT(DISTINCT Target_Key) FROM Migration_Keys WHERE Job = 'year-end-balances'"), 3);
  expectInvariants();

  expectAlreadyMigrated([&] { return migration::yearEndBalances(s, run); });
  EXPECT_EQ(slips(Islem_Devir).size(), 3);
  expectInvariants();
}

// The closing stock: rows without a card, of a produced item or with a
// remainder of 0 or less are passed over and start no slip; the others
// make a "Devir" slip dated today with the row's warehouse.
TEST_P(MorvaFis, ClosingStockPassesOverRowsItCannotWrite) {
  card(L("K1"));
  card(L("K2"));
  card(L("P1"));
  card(L("P2"));
  db->exec(L("UPDATE Stok SET Uretilen_Urun = '*' WHERE Mal_Kodu = 'P1'"));
  db->exec(L("UPDATE Stok SET Uretilen_Urun = 'True' WHERE Mal_Kodu = 'P2'"));
  const QString today = QDate::currentDate().toString(L("dd.MM.yyyy"));
  const QStringList columns{L("Stok Kodu"), L("Kalan"), L("Depo")};
  {
    SCOPED_TRACE("only rows passed over");
    MemorySource s(L("kalan"));
    s.table(L("Kalan"), columns,
            {{L("YOK"), 5, L("MERKEZ")}, {L("P1"), 5, L("MERKEZ")}, {L("P2"), 5, L("MERKEZ")},
             {L("K1"), 0, L("MERKEZ")}, {L("K2"), -3, L("MERKEZ")}});
    EXPECT_EQ(migration::closingStock(s, run), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Islem"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Migration_Keys"), 0);
  }
  {
    SCOPED_TRACE("rows written among rows passed over");
    MemorySource s(L("kalan"));
    s.table(L("Kalan"), columns,
            {{L("YOK"), 5, L("MERKEZ")}, {L("K1"), 4, L("D2")}, {L("P1"), 5, L("MERKEZ")},
             {L("K2"), 2.5, L("MERKEZ")}, {L("K1"), 0, L("MERKEZ")}});
    EXPECT_EQ(migration::closingStock(s, run), 1);
    EXPECT_EQ(slips(Islem_Devir), QStringList({today + L(": K1×4, K2×2.5")}));
    EXPECT_EQ(text("SELECT Depo FROM Satis_Alt WHERE Mal_Kodu = 'K1'"), L("D2"));
    EXPECT_EQ(keys("closing-stock"), QStringList({L("kalan:2"), L("kalan:4")}));
    expectInvariants();
    expectAlreadyMigrated([&] { return migration::closingStock(s, run); });
    EXPECT_EQ(slips(Islem_Devir).size(), 1);
  }
}

// Of 70 closing-stock rows every seventh has no card: the 60 others make
// slips of 50 and 10 lines (the rows passed over take no place in them).
// Once the missing cards are made, the run again writes those 10 rows alone
// and no row twice.
TEST_P(MorvaFis, ClosingStockRunAgainAfterTheMissingCardsWereMade) {
  QList<QVariantList> rows;
  for (int i = 1; i <= 70; ++i) {
    const QString code = (i % 7 ? L("C%1") : L("N%1")).arg(i);
    if (i % 7) card(code);
    rows << QVariantList{code, double(i), L("MERKEZ")};
  }
  MemorySource s(L("kalan"));
  s.table(L("Kalan"), {L("Stok Kodu"), L("Kalan"), L("Depo")}, rows);
  const QString today = QDate::currentDate().toString(L("dd.MM.yyyy"));
  EXPECT_EQ(migration::closingStock(s, run), 2);
  EXPECT_EQ(slips(Islem_Devir, true), QStringList({today + L(": 50"), today + L(": 10")}));
  expectInvariants();

  for (int i = 7; i <= 70; i += 7) card(L("N%1").arg(i));
  EXPECT_EQ(migration::closingStock(s, run), 1);
  EXPECT_EQ(slips(Islem_Devir, true), QStringList({today + L(": 50"), today + L(": 10"), today + L(": 10")}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_Turu = 'Devir' AND Mal_Kodu LIKE 'N%'"), 10);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_Turu = 'Devir'"), 70);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT Mal_Kodu) FROM Satis_Alt WHERE Islem_Turu = 'Devir'"), 70);
  EXPECT_EQ(keys("closing-stock").size(), 70);
  expectInvariants();
}

// 120 debit movements of the DOS system (between credit movements and
// movements of no amount, which the debit run leaves) make three "Cari
// Borçlandır" vouchers of 50, 50 and 20 lines through the voucher window:
// the firm's account when it has one, else "BILINMEZ", made once; the
// description, amount and dates of the row; each line posted to its
// account; a second run writes nothing. The label moves with every row.
TEST_P(MorvaFis, DosVouchersOfFiftyLines) {
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES ('F1', 'F1', 'FİRMA', 'BİR', "
             "'Müşteri')"));
  db->exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad) VALUES ('F1', 'F1', 'FİRMA', 'BİR')"));
  MemorySource s(L("dos"));
  QList<QVariantList> rows;
  rows << QVariantList{L("F1"), L("A"), L("01.02.2026"), L("01.03.2026"), L("Z1"), L("ALACAK"), 0.5};
  rows << QVariantList{L("F1"), L("B"), L("01.02.2026"), L("01.03.2026"), L("Z2"), L("SIFIR"), 0.0};
  for (int i = 1; i <= 120; ++i)
    rows << QVariantList{i % 2 ? L("F1") : L("YOK"), L("B"),
                         i == 1 ? QVariant(QDateTime(QDate(2026, 2, 3), QTime())) : QVariant(L("04.02.2026")),
                         i == 1 ? QVariant(L("05.03.2026")) : QVariant(), L("B%1").arg(i), L("borç"), double(i)};
  s.table(L("CARI"), {L("FIRMA_KOD"), L("MTIP"), L("TARIH"), L("VADE"), L("BELGE"), L("ACIKLAMA"), L("TUTAR")}, rows);

  QList<int> ats;
  run.progress = [&](int, int at) { ats << at; };
  EXPECT_EQ(migration::dosVouchers(s, Islem_Cari_Borclandir, run), 3);
  run.progress = {};
  EXPECT_EQ(ats.size(), 120);
  EXPECT_EQ(ats.first(), 3);
  EXPECT_EQ(ats.last(), 122);
  QStringList vouchers;
  Dataset h(db.get(), L("SELECT Kayit_No FROM TahsilatMak WHERE Islem_Turu = 'Cari Borçlandır' ORDER BY Kayit_No"));
  h.open();
  for (h.first(); !h.eof(); h.next())
    vouchers << QString::number(
        db->scalar(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :n"), {{L("n"), valueOf(h, L("Kayit_No"))}})
            .toInt());
  EXPECT_EQ(vouchers, QStringList({L("50"), L("50"), L("20")}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Car_Kod = 'F1'"), 60);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Car_Kod = 'BILINMEZ'"), 60);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'BILINMEZ'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Miktar IN (0, 0.5)"), 0);
  EXPECT_EQ(text("SELECT Aciklama FROM Taksilat_Alt WHERE Miktar = 1"), L("B1 BORÇ"));  // cleaned as the DOS cards are
  EXPECT_EQ(text("SELECT Doviz FROM Taksilat_Alt WHERE Miktar = 1"), L("TL"));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Taksilat_Alt WHERE Miktar = 1")).toDate(), QDate(2026, 2, 3));
  EXPECT_EQ(db->scalar(L("SELECT Vade_Tarihi FROM Taksilat_Alt WHERE Miktar = 1")).toDate(), QDate(2026, 3, 5));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Taksilat_Alt WHERE Miktar = 2")).toDate(), QDate(2026, 2, 4));
  // Every line posted to its account.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari WHERE Car_Kod = 'F1'"), 60);
  EXPECT_EQ(db->scalar(L("SELECT SUM(Miktar) FROM Taksilat_Alt")).toDouble(), 7260.0);
  // One key per row, numbered over every row of the table, the credit and
  // empty ones too; its target the voucher the row went into.
  const QStringList k = keys("dos-vouchers-b");
  EXPECT_EQ(k.size(), 120);
  EXPECT_FALSE(k.contains(L("dos:1")) || k.contains(L("dos:2")));
  EXPECT_TRUE(k.contains(L("dos:3")) && k.contains(L("dos:122")));
  EXPECT_EQ(db->scalar(L("SELECT Target_Key FROM Migration_Keys WHERE Source_Key = 'dos:3'")).toString(),
            db->scalar(L("SELECT MIN(Kayit_No) FROM TahsilatMak")).toString());
  EXPECT_EQ(db->scalar(L("SELECT Target_Key FROM Migration_Keys WHERE Source_Key = 'dos:122'")).toString(),
            db->scalar(L("SELECT MAX(Kayit_No) FROM TahsilatMak")).toString());
  expectInvariants();

  expectAlreadyMigrated([&] { return migration::dosVouchers(s, Islem_Cari_Borclandir, run); });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 3);
  expectInvariants();
}

// Movements appended to the DOS table after a run: the run again writes
// them alone, as a voucher of their own, and the voucher of 10 lines
// written before stays as it is.
TEST_P(MorvaFis, DosVouchersOfRowsAppendedLater) {
  const QStringList columns{L("FIRMA_KOD"), L("MTIP"), L("TARIH"), L("VADE"), L("BELGE"), L("ACIKLAMA"), L("TUTAR")};
  QList<QVariantList> rows;
  const auto add = [&](int n) {
    for (int i = 0; i < n; ++i)
      rows << QVariantList{L("YOK"), L("A"), L("01.02.2026"), QVariant(), L("B%1").arg(rows.size() + 1), L(""),
                           double(rows.size() + 1)};
  };
  add(60);
  MemorySource first(L("dos"));
  first.table(L("CARI"), columns, rows);
  EXPECT_EQ(migration::dosVouchers(first, Islem_Cari_Alacaklandir, run), 2);
  add(30);
  MemorySource grown(L("dos"));
  grown.table(L("CARI"), columns, rows);
  EXPECT_EQ(migration::dosVouchers(grown, Islem_Cari_Alacaklandir, run), 1);
  QStringList vouchers;
  Dataset h(db.get(), L("SELECT Kayit_No FROM TahsilatMak ORDER BY Kayit_No"));
  h.open();
  for (h.first(); !h.eof(); h.next())
    vouchers << QString::number(
        db->scalar(L("SELECT COUNT(*) FROM Taksilat_Alt WHERE Makbuz_No = :n"), {{L("n"), valueOf(h, L("Kayit_No"))}})
            .toInt());
  EXPECT_EQ(vouchers, QStringList({L("50"), L("10"), L("30")}));
  EXPECT_EQ(count("SELECT COUNT(DISTINCT Miktar) FROM Taksilat_Alt"), 90);
  expectInvariants();
}

// A voucher the voucher window refuses (a description longer than its
// column) is written not at all: the job stops naming its source rows, no
// key is recorded, and the run after the source was put right writes it.
TEST_P(MorvaFis, ARefusedVoucherIsWrittenByTheNextRun) {
  const QStringList columns{L("FIRMA_KOD"), L("MTIP"), L("TARIH"), L("VADE"), L("BELGE"), L("ACIKLAMA"), L("TUTAR")};
  MemorySource bad(L("dos"));
  bad.table(L("CARI"), columns,
            {{L("YOK"), L("A"), L("01.02.2026"), QVariant(), L("Z1"), L("alacak"), 5.0},
             {L("YOK"), L("A"), L("01.02.2026"), QVariant(), L("Z2"), QString(L("x").repeated(150)), 6.0}});
  std::optional<UserError> e;
  {
    dialogs::Script script;
    e = refusal([&] { migration::dosVouchers(bad, Islem_Cari_Alacaklandir, run); });
  }
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->message().contains(L("satır 1-2"))) << e->message().toStdString();
  EXPECT_EQ(count("SELECT COUNT(*) FROM TahsilatMak"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Migration_Keys"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = 'BILINMEZ'"), 0);
  expectInvariants();

  MemorySource good(L("dos"));
  good.table(L("CARI"), columns,
             {{L("YOK"), L("A"), L("01.02.2026"), QVariant(), L("Z1"), L("alacak"), 5.0},
              {L("YOK"), L("A"), L("01.02.2026"), QVariant(), L("Z2"), L("kısa"), 6.0}});
  EXPECT_EQ(migration::dosVouchers(good, Islem_Cari_Alacaklandir, run), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Taksilat_Alt WHERE Car_Kod = 'BILINMEZ' AND Islem_Turu = 'Cari Alacaklandır'"), 2);
  // Without a due date the line falls due on the movement's day.
  EXPECT_EQ(db->scalar(L("SELECT Vade_Tarihi FROM Taksilat_Alt WHERE Miktar = 5")).toDate(), QDate(2026, 2, 1));
  expectInvariants();
}

// A source is named by its full path: a file of the same name in another
// folder is a source of its own and is written too, the same file given
// through another path is passed over, and a path too long for the key
// column is kept cut with its hash, found again by the next run.
TEST_P(MorvaFis, FilesOfOneNameInTwoFoldersAreTwoSources) {
  const auto devir = [](const QString& path, const char* code) {
    auto s = std::make_unique<MemorySource>(path);
    s->table(L("Devir"), {L("Alan1"), L("Alan2"), L("Alan3"), L("Alan4"), L("Alan5")},
             {{QByteArray("g"), QByteArray(code), L("Ürün"), 1, 2.0}});
    return s;
  };
  const QString longFolder = L("/veri/") + QString(230, QLatin1Char('k'));
  const auto a = devir(L("/veri/sube1/Devir.mdb"), "1");
  const auto b = devir(L("/veri/sube2/Devir.mdb"), "2");
  const auto c = devir(longFolder + L("/Devir.mdb"), "3");
  EXPECT_EQ(migration::yearEndBalances(*a, run), 1);
  EXPECT_EQ(migration::yearEndBalances(*b, run), 1);
  EXPECT_EQ(migration::yearEndBalances(*c, run), 1);
  EXPECT_EQ(migration::yearEndBalances(*devir(L("/veri/sube2/../sube1/Devir.mdb"), "1"), run), 0);
  EXPECT_EQ(migration::yearEndBalances(*c, run), 0);
  EXPECT_EQ(slips(Islem_Devir), QStringList({L("01.01.2006: G1×1"), L("01.01.2006: G2×1"), L("01.01.2006: G3×1")}));
  const QStringList k = keys("year-end-balances");
  ASSERT_EQ(k.size(), 3);
  EXPECT_TRUE(k.contains(L("/veri/sube1/Devir.mdb:1")));
  EXPECT_TRUE(k.contains(L("/veri/sube2/Devir.mdb:1")));
  const QString cut = k.filter(L("#")).value(0);
  EXPECT_EQ(cut.size(), MigrationJob::kKeyLength);
  EXPECT_TRUE(cut.startsWith(longFolder.left(100))) << cut.toStdString();
  expectInvariants();
}

// The voucher's DOS texts are cleaned of their code page 857 letters (the
// firm's code stays as read), and the placeholder "BILINMEZ" always has an
// account the voucher takes: a card "BILINMEZ" without an account code gets
// the code "BILINMEZ"; one with a code of its own the register lacks gets
// its register row and the lines go to that code.
void dosVoucherOverPlaceholderCard(Connection& db, MigrationRun& run, const char* cardCode, const char* lineCode) {
  db.exec(L("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad) VALUES ('BILINMEZ', :k, 'BILINMEZ')"),
          {{L("k"), *cardCode ? QVariant(L(cardCode)) : QVariant()}});
  MemorySource s(L("dos"));
  s.table(L("CARI"), {L("FIRMA_KOD"), L("MTIP"), L("TARIH"), L("VADE"), L("BELGE"), L("ACIKLAMA"), L("TUTAR")},
          {{QByteArray("yok"), L("A"), L("01.02.2026"), QVariant(), QByteArray("z\x8D"),
            QByteArray("\x9F" "eker \x81z\x81m"), 5.0}});
  {
    dialogs::Script script;
    EXPECT_EQ(migration::dosVouchers(s, Islem_Cari_Alacaklandir, run), 1);
  }
  EXPECT_EQ(db.scalar(L("SELECT Car_Kod FROM Taksilat_Alt")).toString(), L(lineCode));
  EXPECT_EQ(db.scalar(L("SELECT Aciklama FROM Taksilat_Alt")).toString(), L("ZI ŞEKER ÜZÜM"));
  EXPECT_EQ(db.scalar(L("SELECT COUNT(*) FROM Cari_Kod WHERE Cari_Kod = :k"), {{L("k"), L(lineCode)}}).toInt(), 1);
  EXPECT_EQ(db.scalar(L("SELECT Cari_Kod FROM Musteri WHERE Musteri_No = 'BILINMEZ'")).toString(), L(lineCode));
  EXPECT_EQ(db.scalar(L("SELECT COUNT(*) FROM Musteri")).toInt(), 1);
}

TEST_P(MorvaFis, APlaceholderCardWithoutAnAccountCodeGetsOne) {
  dosVoucherOverPlaceholderCard(*db, run, "", "BILINMEZ");
  expectInvariants();
}

TEST_P(MorvaFis, APlaceholderCardWithACodeTheRegisterLacksGetsItsRow) {
  dosVoucherOverPlaceholderCard(*db, run, "BLN9", "BLN9");
  expectInvariants();
}

}  // namespace

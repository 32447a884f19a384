// Composite products on document lines: a composite entered on a line becomes
// its component lines through every level, entering it again adds, a new
// quantity or total rescales or re-prices them, folding gives the composite
// back; trees that contain themselves are refused, a failing line takes the
// whole entry back, and both composite marks count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/CommonWindows.h"
#include "data/Balmo_Language.h"
#include "data/Bilesik_Urun.h"
#include "data/Fields.h"
#include "data/StockLocks.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"

namespace {


constexpr int kBelge = 7;

class BilesikUrun : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    registerCommonWindows();
    fixtures::createTables(*db, {"Urun_Agaci"});
    Connection report(reportString);
    report.open();
    fixtures::createTables(report, {"Uretilen_Fatura"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    DataModule1->ADOZNTRapor.forgetCatalogue();
    // What a sales invoice's new line gets from its window.
    DataModule1->TableStok_Islem_Alt.onNewRecord = [](Dataset& d) {
      d.field(L("Islem_No")).setValue(kBelge);
      d.field(L("Islem_Turu")).setValue(Islem_Faturali_Toptan_Satis);
      d.field(L("Genel_Islem")).setValue(Metin_Cikis);
      d.field(L("Stok")).setValue(L("EVET"));
      d.field(L("Miktar_Birim")).setValue(L("Adet"));
      d.field(L("Depo")).setValue(L("MERKEZ"));
      d.field(L("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
      d.field(L("KDV_O")).setValue(18);
    };
  }

  Dataset& lines() { return DataModule1->TableStok_Islem_Alt; }

  // Answers the next composite dialog: each text typed over its value and
  // Enter pressed while the dialog is open; without texts Esc cancels it.
  // Its two lines go into `asked`.
  QStringList asked;
  void count(dialogs::Script& script, const QStringList& typed) {
    script.onDialog([this, typed](QDialog& d) {
      d.show();
      QApplication::setActiveWindow(&d);
      auto* edit = d.findChild<QLineEdit*>(L("dxCalcEdit1"));
      asked << d.findChild<QLabel*>(L("Label1"))->text() + L(" - ") + d.findChild<QLabel*>(L("Label2"))->text();
      edit->setFocus();
      if (typed.isEmpty()) QTest::keyClick(edit, Qt::Key_Escape);
      for (const QString& text : typed) {
        if (!d.isVisible()) break;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
      }
      return d.result();
    });
  }

  // The document's lines, as its window holds them.
  void openLines() {
    querylists::open(DataModule1->ADOZNT, L("Satis_Alt"), lines(), {{L("Islem_No"), QString::number(kBelge)}}, false);
  }

  void composite(const QString& kod, const QString& mark = L("True")) {
    card(kod);
    db->exec(L("UPDATE Stok SET Uretilen_Urun=:m WHERE Mal_Kodu=:k"), {{L("m"), mark}, {L("k"), kod}});
  }
  void tree(const QString& urun, const QString& bilesen, double miktar, const QString& mamul = {}) {
    db->exec(L("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar, Mamul_Durum) VALUES (:u, :b, :m, :d)"),
             {{L("u"), urun}, {L("b"), bilesen}, {L("m"), miktar}, {L("d"), mamul}});
  }
  // A = 2 B + 1 C, marked the way older data marks a composite.
  void productA() {
    composite(L("A"), L("*"));
    card(L("B"));
    card(L("C"));
    tree(L("A"), L("B"), 2);
    tree(L("A"), L("C"), 1);
  }

  // Types the code on a new line and lets the routine take it over.
  bool enter(const QString& kod, double replace = 0, double newTotal = 0, double oldTotal = 0, double quantity = 0) {
    lines().append();
    lines().field(L("Mal_Kodu")).setValue(kod);
    return Bilesik_Urun_Ekle(lines(), kBelge, replace, kod, newTotal, oldTotal, quantity);
  }

  // A line as "code quantity tag".
  static QString lineText(Dataset& d) {
    return QStringLiteral("%1 %2 %3")
        .arg(d.value(L("Mal_Kodu")).toString())
        .arg(d.value(L("Miktar")).toDouble())
        .arg(d.value(L("Per_Ozel_Kod")).toString())
        .trimmed();
  }
  // The document's saved lines: "code quantity tag", in the order written.
  QStringList saved(int belge = kBelge) {
    QStringList out;
    Dataset d(db.get(), L("SELECT Mal_Kodu, Miktar, Per_Ozel_Kod FROM Satis_Alt WHERE Islem_No=:n ORDER BY Kayit_No"));
    d.setParam(L("n"), belge);
    d.open();
    for (d.first(); !d.eof(); d.next())
      out << lineText(d);
    return out;
  }
  // What the lines dataset shows, in the same form.
  QStringList shown() {
    QStringList out;
    Dataset& d = lines();
    const Bookmark at = d.bookmark();
    for (d.first(); !d.eof(); d.next())
      out << lineText(d);
    if (d.bookmarkValid(at)) d.gotoBookmark(at);
    return out;
  }

  void setAmounts(const QString& kod, double kalan, double tl, const QString& kdvDahil = L("Dahil")) {
    db->exec(L("UPDATE Satis_Alt SET Kalan=:k, TLTutar=:t, Kdv_Dahil=:d WHERE Mal_Kodu=:m AND Islem_No=:n"),
             {{L("k"), kalan}, {L("t"), tl}, {L("d"), kdvDahil}, {L("m"), kod}, {L("n"), kBelge}});
  }
};

TEST_P(BilesikUrun, CompositeBecomesItsComponentLinesThroughEveryLevel) {
  productA();
  dialogs::Script script;
  count(script, {L("3")});
  openLines();
  EXPECT_TRUE(enter(L("A")));
  // The composite's own line is gone; its components carry its code.
  EXPECT_EQ(saved(), (QStringList{L("B 6 A"), L("C 3 A")}));
  EXPECT_EQ(shown(), saved());
  EXPECT_FALSE(lines().editing());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).caption, L("Bileşik Ürün"));
  EXPECT_EQ(asked, QStringList{L("A - A adı")});
  // The lines went through the document's own rules.
  EXPECT_EQ(stok(L("B"), L("Cikan_Mal")), 6);

  // P = 2 D + 1 F, D = 5 E, F = 3 E + 1 B: both marks of a composite tree
  // row, and E reached through two products summed into one line.
  composite(L("P"));
  composite(L("D"));
  composite(L("F"), L("*"));
  card(L("E"));
  tree(L("P"), L("D"), 2, L("*"));
  tree(L("P"), L("F"), 1, L("True"));
  tree(L("D"), L("E"), 5);
  tree(L("F"), L("E"), 3);
  tree(L("F"), L("B"), 1);
  count(script, {L("1")});
  EXPECT_TRUE(enter(L("P")));
  EXPECT_EQ(saved(), (QStringList{L("B 6 A"), L("C 3 A"), L("E 13 P"), L("B 1 P")}));
  EXPECT_EQ(Bilesen_Miktari(L("E"), L("P"), 2), 26);
  EXPECT_EQ(Bilesen_Miktari(L("e"), L("p"), 1), 13);
  EXPECT_EQ(Bilesen_Miktari(L("C"), L("P"), 1), 0);

  // A plain card stays the line the user typed; nothing is asked.
  card(L("Z"));
  EXPECT_FALSE(enter(L("Z")));
  EXPECT_TRUE(lines().editing());
  EXPECT_EQ(lines().field(L("Mal_Kodu")).asString(), L("Z"));
  lines().cancel();
  // Cancelling the question ends the entry; the composite's line is gone.
  count(script, {});
  EXPECT_TRUE(enter(L("A")));
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(saved().size(), 4);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST_P(BilesikUrun, EnteringAgainAddsAndANewQuantitySetsTheComponentLines) {
  productA();
  // A line of A in another document is not this document's.
  db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Per_Ozel_Kod, Islem_No) VALUES ('B', 40, 'A', 8)"));
  dialogs::Script script;
  count(script, {L("3")});
  count(script, {L("abc"), L("2")});
  count(script, {L("1")});
  openLines();
  enter(L("A"));
  // Entered again: the lines grow, no line is added. A quantity that is no
  // number is asked again.
  enter(L("A"));
  EXPECT_EQ(saved(), (QStringList{L("B 10 A"), L("C 5 A")}));
  // The dialog twice, the second time telling "abc" and staying open.
  ASSERT_EQ(script.shown().size(), 3);
  EXPECT_EQ(script.shown().at(2).kind, dialogs::Kind::Warning);
  EXPECT_EQ(asked, (QStringList{L("A - A adı"), L("A - A adı")}));
  // "Miktarı Değiştir": a new number of composites sets the lines.
  EXPECT_TRUE(Bilesik_Urun_Ekle(lines(), kBelge, 1, L("A"), 0, 0, 0));
  EXPECT_EQ(saved(), (QStringList{L("B 2 A"), L("C 1 A")}));
  EXPECT_EQ(shown(), saved());
  EXPECT_EQ(saved(8), QStringList{L("B 40 A")});
  EXPECT_TRUE(script.unused().isEmpty());
}

TEST_P(BilesikUrun, ANewTotalRepricesTheComponentLines) {
  struct Case {
    const char* kdvDahil;
    double fiyatB, fiyatC;
  };
  // Lines of 60 and 40 (100 together) scaled to 150: B 90 over 6, C 60 over
  // 3; net of 18 % VAT unless the prices include it.
  const Case cases[] = {{"Dahil", 15, 20}, {"Dahil Değil", 15 * 100 / 118.0, 20 * 100 / 118.0}};
  productA();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kdvDahil);
    db->exec(L("DELETE FROM Satis_Alt"));
    dialogs::Script script;
    count(script, {L("3")});
    openLines();
    enter(L("A"));
    setAmounts(L("B"), 60, 60, L(c.kdvDahil));
    setAmounts(L("C"), 40, 40, L(c.kdvDahil));
    openLines();
    // "Toplam Fiyatı Değiştir": the quantity stays, nothing is asked.
    EXPECT_TRUE(Bilesik_Urun_Ekle(lines(), kBelge, 1, L("A"), 150, 100, 3));
    EXPECT_EQ(saved(), (QStringList{L("B 6 A"), L("C 3 A")}));
    EXPECT_NEAR(db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu='B'")).toDouble(), c.fiyatB, 1e-9);
    EXPECT_NEAR(db->scalar(L("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu='C'")).toDouble(), c.fiyatC, 1e-9);
    EXPECT_TRUE(script.unused().isEmpty());
  }
}

TEST_P(BilesikUrun, ComponentLinesFoldBackIntoTheirComposite) {
  productA();
  card(L("Z"));
  dialogs::Script script;
  count(script, {L("3")});
  openLines();
  enter(L("A"));
  line(Islem_Faturali_Toptan_Satis, L("Z"), 4, L("Adet"), L("MERKEZ"));
  db->exec(L("UPDATE Satis_Alt SET Mal_Adi='Z adı' WHERE Mal_Kodu='Z'"));
  // A line of a composite that has no tree is left out.
  db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Per_Ozel_Kod, Islem_No, Kalan) VALUES ('E', 1, 'YOK', :n, 9)"),
           {{L("n"), kBelge}});
  setAmounts(L("B"), 60, 61);
  setAmounts(L("C"), 40, 41);
  setAmounts(L("Z"), 30, 31);
  // B has left A's tree since: its line, the first of A, cannot tell how
  // many A it stands for and is never divided by; C's line tells.
  db->exec(L("DELETE FROM Urun_Agaci WHERE Alt_Stok_Kodu='B'"));
  openLines();
  lines().setRecNo(2);
  DataModule1->ADOZNTRapor.exec(L("INSERT INTO Uretilen_Fatura (Stok_Kodu, Miktar) VALUES ('ESKİ', 1)"));

  const QVector<ProducedProduct> folded = Uretilen_Urun_Topla(lines(), {});
  ASSERT_EQ(folded.size(), 1);
  EXPECT_EQ(folded[0].code, L("A"));
  EXPECT_EQ(folded[0].name, L("A adı"));
  EXPECT_EQ(folded[0].unit, L("Adet"));
  EXPECT_EQ(folded[0].quantity, 3);
  EXPECT_EQ(folded[0].amount, 100);
  EXPECT_EQ(folded[0].localAmount, 102);
  EXPECT_EQ(lines().recNo(), 2);
  // Without a listing the report table is not touched.
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Uretilen_Fatura")).toInt(), 1);

  // With one, plain lines are listed and the report table is written anew.
  const QVector<ProducedProduct> listed = Uretilen_Urun_Topla(lines(), L("Fatura"));
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[1].code, L("Z"));
  EXPECT_EQ(listed[1].name, L("Z adı"));
  EXPECT_EQ(listed[1].quantity, 4);
  Dataset rapor(&DataModule1->ADOZNTRapor,
                L("SELECT Stok_Kodu, Stok_Ad, Birim, Miktar, Toplam_Fiyat FROM Uretilen_Fatura ORDER BY Kayit_no"));
  rapor.open();
  QStringList rows;
  for (rapor.first(); !rapor.eof(); rapor.next())
    rows << QStringLiteral("%1|%2|%3|%4|%5")
                .arg(rapor.value(L("Stok_Kodu")).toString(), rapor.value(L("Stok_Ad")).toString(),
                     rapor.value(L("Birim")).toString())
                .arg(rapor.value(L("Miktar")).toDouble())
                .arg(rapor.value(L("Toplam_Fiyat")).toDouble());
  EXPECT_EQ(rows, (QStringList{L("A|A adı|Adet|3|102"), L("Z|Z adı|Adet|4|31")}));
}

TEST_P(BilesikUrun, ACompositeWithoutAQuantityInItsTreeKeepsQuantityZero) {
  composite(L("A"));
  card(L("B"));
  tree(L("A"), L("B"), 0);
  db->exec(L("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Per_Ozel_Kod, Islem_No, Kalan) VALUES ('B', 2, 'A', :n, 50)"),
           {{L("n"), kBelge}});
  openLines();
  const QVector<ProducedProduct> folded = Uretilen_Urun_Topla(lines(), L("Fatura"));
  ASSERT_EQ(folded.size(), 1);
  EXPECT_EQ(folded[0].quantity, 0);
  EXPECT_EQ(folded[0].amount, 50);
  // The report table lists what has a quantity.
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(L("SELECT COUNT(*) FROM Uretilen_Fatura")).toInt(), 0);
}

TEST_P(BilesikUrun, ATreeThatContainsItselfIsRefused) {
  struct Case {
    const char* product;
    const char* path;
  };
  // Directly, through another composite, and as a plain row of itself
  // (whose line would be expanded again by the document).
  composite(L("A1"));
  tree(L("A1"), L("B"), 1);
  tree(L("A1"), L("A1"), 1, L("*"));
  composite(L("A2"));
  composite(L("D2"));
  tree(L("A2"), L("D2"), 2, L("True"));
  tree(L("D2"), L("a2"), 1, L("*"));
  composite(L("A3"));
  tree(L("A3"), L("A3"), 1);
  const Case cases[] = {{"A1", "A1 → A1"}, {"A2", "A2 → D2 → a2"}, {"A3", "A3 → A3"}};
  openLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    dialogs::Script script;
    const auto refused = refusal([&] { enter(L(c.product), 0, 100, 100, 1); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().contains(L(c.path))) << refused->message().toStdString();
    // The line stays as the user typed it; nothing was written.
    EXPECT_TRUE(lines().editing());
    EXPECT_EQ(lines().field(L("Mal_Kodu")).asString(), L(c.product));
    lines().cancel();
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_TRUE(refusal([&] { Bilesen_Miktari(L("B"), L(c.product), 1); }));
    EXPECT_TRUE(refusal([&] { Bilesen_Ekle(lines(), L(c.product), L(c.product), 1); }));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}

TEST_P(BilesikUrun, AComponentLineThatFailsTakesTheWholeEntryBack) {
  productA();
  // W counts in kilograms and has no conversion for the line's unit: its
  // line is refused after B's was written.
  card(L("W"), L("Kg"));
  tree(L("A"), L("W"), 1);
  dialogs::Script script;
  count(script, {L("3")});
  openLines();
  EXPECT_TRUE(refusal([&] { enter(L("A")); }));
  EXPECT_TRUE(saved().isEmpty());
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(stok(L("B"), L("Cikan_Mal")), 0);
  EXPECT_EQ(DataModule1->ADOZNT.transactionDepth(), 0);
}

TEST_P(BilesikUrun, ACardPricedFromItsComponentsStaysOneLine) {
  composite(L("K"));
  card(L("B"));
  card(L("C"));
  db->exec(L("UPDATE Stok SET Bilesik_Fiyat='True', Satis_Fiyat1=5 WHERE Mal_Kodu='K'"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=10 WHERE Mal_Kodu='B'"));
  db->exec(L("UPDATE Stok SET Satis_Fiyat1=1 WHERE Mal_Kodu='C'"));
  tree(L("K"), L("B"), 2);
  tree(L("K"), L("C"), 3);
  dialogs::Script script;
  openLines();
  EXPECT_FALSE(enter(L("K")));
  ASSERT_TRUE(lines().editing());
  EXPECT_EQ(lines().field(L("Fiyat")).asFloat(), 2 * 10 + 3 * 1 + 5);
  lines().post();
  EXPECT_EQ(saved(), QStringList{L("K 0")});
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST(CompositeMark, OlderAndNewerMarksCount) {
  for (const char* mark : {"*", "True", " * "}) EXPECT_TRUE(isCompositeMark(L(mark))) << mark;
  for (const char* mark : {"", "False", "EVET", "**"}) EXPECT_FALSE(isCompositeMark(L(mark))) << mark;
}

BALMO_ON_BOTH_ENGINES(BilesikUrun);

// On PostgreSQL, with another workstation holding B: an entry of R = C + B
// + A, whose lines are written in that order, locks the items of all its
// lines before it writes the first. While it waits for B it has written
// nothing and holds A alone; it saves once the other workstation is done.
class BilesikUrunTwoWorkstations : public BilesikUrun {};

TEST_P(BilesikUrunTwoWorkstations, AnEntryLocksTheItemsOfAllItsLinesBeforeItWritesOne) {
  composite(L("R"));
  for (const char* k : {"A", "B", "C"}) card(L(k));
  for (const char* k : {"C", "B", "A"}) tree(L("R"), L(k), 1);
  const QVariant pid = DataModule1->ADOZNT.scalar(L("SELECT pg_backend_pid()"));
  std::atomic<int> written{-1}, held{-1};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    lockStockItems(c, {L("B")});
    self.step = 1;
    if (OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); })) {
      // A transaction that wrote a row holds the lock of its transaction id.
      written =
          c.scalar(L("SELECT COUNT(*) FROM pg_locks WHERE pid=:pid AND locktype='transactionid'"), {{L("pid"), pid}})
              .toInt();
      held = c.scalar(L("SELECT COUNT(*) FROM pg_locks WHERE pid=:pid AND locktype='advisory' AND granted"),
                      {{L("pid"), pid}})
                 .toInt();
    }
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  dialogs::Script script;
  openLines();
  Bilesen_Ekle(lines(), L("R"), L("R"), 1);
  EXPECT_EQ(other.join(), "");
  EXPECT_EQ(written, 0);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(saved(), (QStringList{L("C 1 R"), L("B 1 R"), L("A 1 R")}));
  EXPECT_EQ(stok(L("B"), L("Cikan_Mal")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, BilesikUrunTwoWorkstations, ::testing::Values(Engine::PostgreSQL), engineName);

}  // namespace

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
#include "data/StockLocks.h"
#include "fixtures/OtherWorkstation.h"
#include "fixtures/StokFixture.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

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
      d.field(S("Islem_No")).setValue(kBelge);
      d.field(S("Islem_Turu")).setValue(Islem_Faturali_Toptan_Satis);
      d.field(S("Genel_Islem")).setValue(Metin_Cikis);
      d.field(S("Stok")).setValue(S("EVET"));
      d.field(S("Miktar_Birim")).setValue(S("Adet"));
      d.field(S("Depo")).setValue(S("MERKEZ"));
      d.field(S("Tarih")).setValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
      d.field(S("KDV_O")).setValue(18);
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
      auto* edit = d.findChild<QLineEdit*>(S("dxCalcEdit1"));
      asked << d.findChild<QLabel*>(S("Label1"))->text() + S(" - ") + d.findChild<QLabel*>(S("Label2"))->text();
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
    querylists::open(DataModule1->ADOZNT, S("Satis_Alt"), lines(), {{S("Islem_No"), QString::number(kBelge)}}, false);
  }

  void composite(const QString& kod, const QString& mark = S("True")) {
    card(kod);
    db->exec(S("UPDATE Stok SET Uretilen_Urun=:m WHERE Mal_Kodu=:k"), {{S("m"), mark}, {S("k"), kod}});
  }
  void tree(const QString& urun, const QString& bilesen, double miktar, const QString& mamul = {}) {
    db->exec(S("INSERT INTO Urun_Agaci (Stok_Kodu, Alt_Stok_Kodu, Miktar, Mamul_Durum) VALUES (:u, :b, :m, :d)"),
             {{S("u"), urun}, {S("b"), bilesen}, {S("m"), miktar}, {S("d"), mamul}});
  }
  // A = 2 B + 1 C, marked the way older data marks a composite.
  void productA() {
    composite(S("A"), S("*"));
    card(S("B"));
    card(S("C"));
    tree(S("A"), S("B"), 2);
    tree(S("A"), S("C"), 1);
  }

  // Types the code on a new line and lets the routine take it over.
  bool enter(const QString& kod, double replace = 0, double newTotal = 0, double oldTotal = 0, double quantity = 0) {
    lines().append();
    lines().field(S("Mal_Kodu")).setValue(kod);
    return Bilesik_Urun_Ekle(lines(), kBelge, replace, kod, newTotal, oldTotal, quantity);
  }

  // A line as "code quantity tag".
  static QString lineText(Dataset& d) {
    return QStringLiteral("%1 %2 %3")
        .arg(d.value(S("Mal_Kodu")).toString())
        .arg(d.value(S("Miktar")).toDouble())
        .arg(d.value(S("Per_Ozel_Kod")).toString())
        .trimmed();
  }
  // The document's saved lines: "code quantity tag", in the order written.
  QStringList saved(int belge = kBelge) {
    QStringList out;
    Dataset d(db.get(), S("SELECT Mal_Kodu, Miktar, Per_Ozel_Kod FROM Satis_Alt WHERE Islem_No=:n ORDER BY Kayit_No"));
    d.setParam(S("n"), belge);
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

  void setAmounts(const QString& kod, double kalan, double tl, const QString& kdvDahil = S("Dahil")) {
    db->exec(S("UPDATE Satis_Alt SET Kalan=:k, TLTutar=:t, Kdv_Dahil=:d WHERE Mal_Kodu=:m AND Islem_No=:n"),
             {{S("k"), kalan}, {S("t"), tl}, {S("d"), kdvDahil}, {S("m"), kod}, {S("n"), kBelge}});
  }
};

TEST_P(BilesikUrun, CompositeBecomesItsComponentLinesThroughEveryLevel) {
  productA();
  dialogs::Script script;
  count(script, {S("3")});
  openLines();
  EXPECT_TRUE(enter(S("A")));
  // The composite's own line is gone; its components carry its code.
  EXPECT_EQ(saved(), (QStringList{S("B 6 A"), S("C 3 A")}));
  EXPECT_EQ(shown(), saved());
  EXPECT_FALSE(lines().editing());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).caption, S("Bileşik Ürün"));
  EXPECT_EQ(asked, QStringList{S("A - A adı")});
  // The lines went through the document's own rules.
  EXPECT_EQ(stok(S("B"), S("Cikan_Mal")), 6);

  // P = 2 D + 1 F, D = 5 E, F = 3 E + 1 B: both marks of a composite tree
  // row, and E reached through two products summed into one line.
  composite(S("P"));
  composite(S("D"));
  composite(S("F"), S("*"));
  card(S("E"));
  tree(S("P"), S("D"), 2, S("*"));
  tree(S("P"), S("F"), 1, S("True"));
  tree(S("D"), S("E"), 5);
  tree(S("F"), S("E"), 3);
  tree(S("F"), S("B"), 1);
  count(script, {S("1")});
  EXPECT_TRUE(enter(S("P")));
  EXPECT_EQ(saved(), (QStringList{S("B 6 A"), S("C 3 A"), S("E 13 P"), S("B 1 P")}));
  EXPECT_EQ(Bilesen_Miktari(S("E"), S("P"), 2), 26);
  EXPECT_EQ(Bilesen_Miktari(S("e"), S("p"), 1), 13);
  EXPECT_EQ(Bilesen_Miktari(S("C"), S("P"), 1), 0);

  // A plain card stays the line the user typed; nothing is asked.
  card(S("Z"));
  EXPECT_FALSE(enter(S("Z")));
  EXPECT_TRUE(lines().editing());
  EXPECT_EQ(lines().field(S("Mal_Kodu")).asString(), S("Z"));
  lines().cancel();
  // Cancelling the question ends the entry; the composite's line is gone.
  count(script, {});
  EXPECT_TRUE(enter(S("A")));
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(saved().size(), 4);
  EXPECT_TRUE(script.unused().isEmpty());
  EXPECT_TRUE(script.unanswered().isEmpty());
}

TEST_P(BilesikUrun, EnteringAgainAddsAndANewQuantitySetsTheComponentLines) {
  productA();
  // A line of A in another document is not this document's.
  db->exec(S("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Per_Ozel_Kod, Islem_No) VALUES ('B', 40, 'A', 8)"));
  dialogs::Script script;
  count(script, {S("3")});
  count(script, {S("abc"), S("2")});
  count(script, {S("1")});
  openLines();
  enter(S("A"));
  // Entered again: the lines grow, no line is added. A quantity that is no
  // number is asked again.
  enter(S("A"));
  EXPECT_EQ(saved(), (QStringList{S("B 10 A"), S("C 5 A")}));
  // The dialog twice, the second time telling "abc" and staying open.
  ASSERT_EQ(script.shown().size(), 3);
  EXPECT_EQ(script.shown().at(2).kind, dialogs::Kind::Warning);
  EXPECT_EQ(asked, (QStringList{S("A - A adı"), S("A - A adı")}));
  // "Miktarı Değiştir": a new number of composites sets the lines.
  EXPECT_TRUE(Bilesik_Urun_Ekle(lines(), kBelge, 1, S("A"), 0, 0, 0));
  EXPECT_EQ(saved(), (QStringList{S("B 2 A"), S("C 1 A")}));
  EXPECT_EQ(shown(), saved());
  EXPECT_EQ(saved(8), QStringList{S("B 40 A")});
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
    db->exec(S("DELETE FROM Satis_Alt"));
    dialogs::Script script;
    count(script, {S("3")});
    openLines();
    enter(S("A"));
    setAmounts(S("B"), 60, 60, S(c.kdvDahil));
    setAmounts(S("C"), 40, 40, S(c.kdvDahil));
    openLines();
    // "Toplam Fiyatı Değiştir": the quantity stays, nothing is asked.
    EXPECT_TRUE(Bilesik_Urun_Ekle(lines(), kBelge, 1, S("A"), 150, 100, 3));
    EXPECT_EQ(saved(), (QStringList{S("B 6 A"), S("C 3 A")}));
    EXPECT_NEAR(db->scalar(S("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu='B'")).toDouble(), c.fiyatB, 1e-9);
    EXPECT_NEAR(db->scalar(S("SELECT Fiyat FROM Satis_Alt WHERE Mal_Kodu='C'")).toDouble(), c.fiyatC, 1e-9);
    EXPECT_TRUE(script.unused().isEmpty());
  }
}

TEST_P(BilesikUrun, ComponentLinesFoldBackIntoTheirComposite) {
  productA();
  card(S("Z"));
  dialogs::Script script;
  count(script, {S("3")});
  openLines();
  enter(S("A"));
  line(Islem_Faturali_Toptan_Satis, S("Z"), 4, S("Adet"), S("MERKEZ"));
  db->exec(S("UPDATE Satis_Alt SET Mal_Adi='Z adı' WHERE Mal_Kodu='Z'"));
  // A line of a composite that has no tree is left out.
  db->exec(S("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Per_Ozel_Kod, Islem_No, Kalan) VALUES ('E', 1, 'YOK', :n, 9)"),
           {{S("n"), kBelge}});
  setAmounts(S("B"), 60, 61);
  setAmounts(S("C"), 40, 41);
  setAmounts(S("Z"), 30, 31);
  // B has left A's tree since: its line, the first of A, cannot tell how
  // many A it stands for and is never divided by; C's line tells.
  db->exec(S("DELETE FROM Urun_Agaci WHERE Alt_Stok_Kodu='B'"));
  openLines();
  lines().setRecNo(2);
  DataModule1->ADOZNTRapor.exec(S("INSERT INTO Uretilen_Fatura (Stok_Kodu, Miktar) VALUES ('ESKİ', 1)"));

  const QVector<ProducedProduct> folded = Uretilen_Urun_Topla(lines(), {});
  ASSERT_EQ(folded.size(), 1);
  EXPECT_EQ(folded[0].code, S("A"));
  EXPECT_EQ(folded[0].name, S("A adı"));
  EXPECT_EQ(folded[0].unit, S("Adet"));
  EXPECT_EQ(folded[0].quantity, 3);
  EXPECT_EQ(folded[0].amount, 100);
  EXPECT_EQ(folded[0].localAmount, 102);
  EXPECT_EQ(lines().recNo(), 2);
  // Without a listing the report table is not touched.
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(S("SELECT COUNT(*) FROM Uretilen_Fatura")).toInt(), 1);

  // With one, plain lines are listed and the report table is written anew.
  const QVector<ProducedProduct> listed = Uretilen_Urun_Topla(lines(), S("Fatura"));
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[1].code, S("Z"));
  EXPECT_EQ(listed[1].name, S("Z adı"));
  EXPECT_EQ(listed[1].quantity, 4);
  Dataset rapor(&DataModule1->ADOZNTRapor,
                S("SELECT Stok_Kodu, Stok_Ad, Birim, Miktar, Toplam_Fiyat FROM Uretilen_Fatura ORDER BY Kayit_no"));
  rapor.open();
  QStringList rows;
  for (rapor.first(); !rapor.eof(); rapor.next())
    rows << QStringLiteral("%1|%2|%3|%4|%5")
                .arg(rapor.value(S("Stok_Kodu")).toString(), rapor.value(S("Stok_Ad")).toString(),
                     rapor.value(S("Birim")).toString())
                .arg(rapor.value(S("Miktar")).toDouble())
                .arg(rapor.value(S("Toplam_Fiyat")).toDouble());
  EXPECT_EQ(rows, (QStringList{S("A|A adı|Adet|3|102"), S("Z|Z adı|Adet|4|31")}));
}

TEST_P(BilesikUrun, ACompositeWithoutAQuantityInItsTreeKeepsQuantityZero) {
  composite(S("A"));
  card(S("B"));
  tree(S("A"), S("B"), 0);
  db->exec(S("INSERT INTO Satis_Alt (Mal_Kodu, Miktar, Per_Ozel_Kod, Islem_No, Kalan) VALUES ('B', 2, 'A', :n, 50)"),
           {{S("n"), kBelge}});
  openLines();
  const QVector<ProducedProduct> folded = Uretilen_Urun_Topla(lines(), S("Fatura"));
  ASSERT_EQ(folded.size(), 1);
  EXPECT_EQ(folded[0].quantity, 0);
  EXPECT_EQ(folded[0].amount, 50);
  // The report table lists what has a quantity.
  EXPECT_EQ(DataModule1->ADOZNTRapor.scalar(S("SELECT COUNT(*) FROM Uretilen_Fatura")).toInt(), 0);
}

TEST_P(BilesikUrun, ATreeThatContainsItselfIsRefused) {
  struct Case {
    const char* product;
    const char* path;
  };
  // Directly, through another composite, and as a plain row of itself
  // (whose line would be expanded again by the document).
  composite(S("A1"));
  tree(S("A1"), S("B"), 1);
  tree(S("A1"), S("A1"), 1, S("*"));
  composite(S("A2"));
  composite(S("D2"));
  tree(S("A2"), S("D2"), 2, S("True"));
  tree(S("D2"), S("a2"), 1, S("*"));
  composite(S("A3"));
  tree(S("A3"), S("A3"), 1);
  const Case cases[] = {{"A1", "A1 → A1"}, {"A2", "A2 → D2 → a2"}, {"A3", "A3 → A3"}};
  openLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    dialogs::Script script;
    const auto refused = refusal([&] { enter(S(c.product), 0, 100, 100, 1); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().contains(S(c.path))) << refused->message().toStdString();
    // The line stays as the user typed it; nothing was written.
    EXPECT_TRUE(lines().editing());
    EXPECT_EQ(lines().field(S("Mal_Kodu")).asString(), S(c.product));
    lines().cancel();
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_TRUE(refusal([&] { Bilesen_Miktari(S("B"), S(c.product), 1); }));
    EXPECT_TRUE(refusal([&] { Bilesen_Ekle(lines(), S(c.product), S(c.product), 1); }));
    EXPECT_TRUE(script.shown().isEmpty());
  }
}

TEST_P(BilesikUrun, AComponentLineThatFailsTakesTheWholeEntryBack) {
  productA();
  // W counts in kilograms and has no conversion for the line's unit: its
  // line is refused after B's was written.
  card(S("W"), S("Kg"));
  tree(S("A"), S("W"), 1);
  dialogs::Script script;
  count(script, {S("3")});
  openLines();
  EXPECT_TRUE(refusal([&] { enter(S("A")); }));
  EXPECT_TRUE(saved().isEmpty());
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_FALSE(lines().editing());
  EXPECT_EQ(stok(S("B"), S("Cikan_Mal")), 0);
  EXPECT_EQ(DataModule1->ADOZNT.transactionDepth(), 0);
}

TEST_P(BilesikUrun, ACardPricedFromItsComponentsStaysOneLine) {
  composite(S("K"));
  card(S("B"));
  card(S("C"));
  db->exec(S("UPDATE Stok SET Bilesik_Fiyat='True', Satis_Fiyat1=5 WHERE Mal_Kodu='K'"));
  db->exec(S("UPDATE Stok SET Satis_Fiyat1=10 WHERE Mal_Kodu='B'"));
  db->exec(S("UPDATE Stok SET Satis_Fiyat1=1 WHERE Mal_Kodu='C'"));
  tree(S("K"), S("B"), 2);
  tree(S("K"), S("C"), 3);
  dialogs::Script script;
  openLines();
  EXPECT_FALSE(enter(S("K")));
  ASSERT_TRUE(lines().editing());
  EXPECT_EQ(lines().field(S("Fiyat")).asFloat(), 2 * 10 + 3 * 1 + 5);
  lines().post();
  EXPECT_EQ(saved(), QStringList{S("K 0")});
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST(CompositeMark, OlderAndNewerMarksCount) {
  for (const char* mark : {"*", "True", " * "}) EXPECT_TRUE(isCompositeMark(S(mark))) << mark;
  for (const char* mark : {"", "False", "EVET", "**"}) EXPECT_FALSE(isCompositeMark(S(mark))) << mark;
}

BALMO_ON_BOTH_ENGINES(BilesikUrun);

// On PostgreSQL, with another workstation holding B: an entry of R = C + B
// + A, whose lines are written in that order, locks the items of all its
// lines before it writes the first. While it waits for B it has written
// nothing and holds A alone; it saves once the other workstation is done.
class BilesikUrunTwoWorkstations : public BilesikUrun {};

TEST_P(BilesikUrunTwoWorkstations, AnEntryLocksTheItemsOfAllItsLinesBeforeItWritesOne) {
  composite(S("R"));
  for (const char* k : {"A", "B", "C"}) card(S(k));
  for (const char* k : {"C", "B", "A"}) tree(S("R"), S(k), 1);
  const QVariant pid = DataModule1->ADOZNT.scalar(S("SELECT pg_backend_pid()"));
  std::atomic<int> written{-1}, held{-1};
  OtherWorkstation other(companyString, [&](Connection& c, OtherWorkstation& self) {
    Transaction t(c);
    lockStockItems(c, {S("B")});
    self.step = 1;
    if (OtherWorkstation::waitUntil([&] { return OtherWorkstation::waitsForALock(c, pid); })) {
      // A transaction that wrote a row holds the lock of its transaction id.
      written =
          c.scalar(S("SELECT COUNT(*) FROM pg_locks WHERE pid=:pid AND locktype='transactionid'"), {{S("pid"), pid}})
              .toInt();
      held = c.scalar(S("SELECT COUNT(*) FROM pg_locks WHERE pid=:pid AND locktype='advisory' AND granted"),
                      {{S("pid"), pid}})
                 .toInt();
    }
    t.commit();
  });
  ASSERT_TRUE(other.waitForStep(1));
  dialogs::Script script;
  openLines();
  Bilesen_Ekle(lines(), S("R"), S("R"), 1);
  EXPECT_EQ(other.join(), "");
  EXPECT_EQ(written, 0);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(saved(), (QStringList{S("C 1 R"), S("B 1 R"), S("A 1 R")}));
  EXPECT_EQ(stok(S("B"), S("Cikan_Mal")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, BilesikUrunTwoWorkstations, ::testing::Values(Engine::PostgreSQL), engineName);

}  // namespace

// The stock count sheet opened modally by the main window's "Stok Sayım
// İşlemi", on a whole company of each engine: the full fill narrowed by
// range, group and brand, a typed count setting the difference, the partial
// fill per warehouse, and the posting of the differences as documents of at
// most 50 lines, whole or not at all.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/DataGrid.h"
#include "stock/SayimFixture.h"

namespace {

class Stok_Sayim : public SayimTest {};
BALMO_ON_BOTH_ENGINES(Stok_Sayim);

// Boxes of the full fill and the cards it lists.
struct Dolum {
  const char* name;
  const char* ilk;  // first item of the range (picked), "" none
  const char* son;  // last item typed into its box, "" none
  const char* grup;
  const char* marka;
  QStringList kodlar;
};

}  // namespace

TEST_P(Stok_Sayim, FullFillListsTheCardsOfRangeGroupAndBrand) {
  item("A1", "G1", "M1");
  item("A2", "G1", "M2");
  item("B1", "G2", "M1");
  item("B2", "G2", "M2");
  booked("A1", 5, "D2");
  booked("B1", 3, "MERKEZ");
  const Dolum cases[] = {
      {"all", "", "", "", "", {L("A1"), L("A2"), L("B1"), L("B2")}},
      {"brand", "", "", "", "M1", {L("A1"), L("B1")}},
      {"first item alone", "A2", "", "", "", {L("A2")}},
      {"range", "A2", "B1", "", "", {L("A2"), L("B1")}},
      {"group and brand", "", "", "G2", "M2", {L("B2")}},
  };
  for (const Dolum& c : cases) {
    SCOPED_TRACE(c.name);
    sheetRow(L("ESKI"), 1, 1, L("D2"), L("Adet"), L("P2"));  // another user's row, replaced too
    dialogs::Script script;
    onSheet(script, [&](TFormStok_Sayim& w) {
      if (*c.ilk) {
        w.SpeedButton1->click();
        EXPECT_EQ(w.Edit3->text(), L(c.ilk));
        EXPECT_EQ(w.Edit7->text(), L(c.ilk));
        EXPECT_EQ(w.Edit6->text(), L(c.ilk) + L(" adı"));
      }
      if (*c.son) w.Edit7->setText(L(c.son));
      w.Edit4->setText(L(c.grup));
      w.Edit5->setText(L(c.marka));
      w.BitBtnToplu->click();
      EXPECT_EQ(w.ADOQueryStok_SAyim->recordCount(), c.kodlar.size());
    });
    if (*c.ilk) search(script, {L(c.ilk)});
    script.answer(dialogs::Answer::Yes);
    runSheet();
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();
    QStringList expected;
    for (const QString& k : c.kodlar) {
      const double kalan = k == L("A1") ? 5 : k == L("B1") ? 3 : 0;
      expected << QStringLiteral("%1|MERKEZ|%2|%2|0").arg(k).arg(kalan);
    }
    EXPECT_EQ(sheet(), expected);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi WHERE Kullanici='P1'")), c.kodlar.size());
  }
}

TEST_P(Stok_Sayim, NoAnswerKeepsTheSheetAndATypedCountSetsTheDifference) {
  item("A1");
  booked("A1", 5, "MERKEZ");
  sheetRow(L("A1"), 5, 5, L("MERKEZ"));
  sheetRow(L("A2"), 0, 0, L("MERKEZ"));
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    screenshot(w, "Stok_Sayim");
    w.BitBtnToplu->click();  // answered No
    Dataset& q = *w.ADOQueryStok_SAyim;
    ASSERT_EQ(q.recordCount(), 2);
    ASSERT_TRUE(q.locate(L("Stok_Kodu"), L("A1")));
    q.edit();
    q.field(L("Aktif_Stok")).setValue(8.0);
    q.post();
    EXPECT_EQ(q.value(L("Stok_Kodu")).toString(), L("A1"));
    EXPECT_DOUBLE_EQ(q.value(L("Fark")).toDouble(), 3.0);
  });
  script.answer(dialogs::Answer::No);
  runSheet();
  EXPECT_EQ(sheet(), (QStringList{L("A1|MERKEZ|5|8|3"), L("A2|MERKEZ|0|0|0")}));
}

TEST_P(Stok_Sayim, PartialFillSumsPerWarehouseAndBooksTheUncountedToZero) {
  for (const char* k : {"A", "B", "C", "U"}) item(k);
  booked("A", 5, "MERKEZ");
  booked("A", 2, "D2");
  booked("B", 4, "MERKEZ");
  booked("U", 7, "D2");
  partial("A", 3, "MERKEZ");  // the first row: the uncounted are booked here
  partial("A", 1, "MERKEZ", "P2");
  partial("A", 6, "D2");
  partial("C", 2, "D2");
  partial("YOK", 9, "MERKEZ");  // no card: left out
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.BitBtnTopla->click();
    EXPECT_EQ(w.ADOQueryStok_SAyim->recordCount(), 5);
  });
  runSheet();
  EXPECT_EQ(sheet(), (QStringList{L("A|D2|2|6|4"), L("A|MERKEZ|5|4|-1"), L("B|MERKEZ|4|0|-4"), L("C|D2|0|2|2"),
                                  L("U|MERKEZ|0|0|0")}));
}

TEST_P(Stok_Sayim, PartialFillWithoutCountsListsEveryCardAtZero) {
  item("A");
  item("B");
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) { w.BitBtnTopla->click(); });
  runSheet();
  EXPECT_EQ(sheet(), (QStringList{L("A||0|0|0"), L("B||0|0|0")}));
}

TEST_P(Stok_Sayim, PostingWritesDocumentsOfFiftyLinesAndEmptiesTheCounts) {
  // 120 surpluses (half without a warehouse), one shortage, one unchanged.
  for (int i = 1; i <= 120; ++i) {
    const QString kod = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    item(kod.toUtf8().constData());
    sheetRow(kod, 0, 2, i % 2 ? L("D2") : QString(), L("Adet"), i == 7 ? L("P2") : L("P1"));
  }
  item("X1");
  booked("X1", 10, "MERKEZ");
  sheetRow(L("X1"), 10, 6, L("MERKEZ"));
  item("Z1");
  sheetRow(L("Z1"), 0, 0, L("MERKEZ"));
  partial("X1", 6, "MERKEZ", "P2");
  const int eskiBelge = count(L("SELECT COUNT(*) FROM Satis_Islem"));

  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.BitBtnAyarla->click();
    EXPECT_TRUE(w.ADOQueryStok_SAyim->isEmpty());
  });
  script.answer(dialogs::Answer::Yes);
  runSheet();

  Dataset belgeler(db.get(),
                   L("SELECT H.Kayit_No AS No, H.Islem_Turu AS Tur, H.Tarih AS Tarih, COUNT(A.Kayit_No) AS Satir "
                     "FROM Satis_Islem H LEFT JOIN Satis_Alt A ON A.Islem_No=H.Kayit_No "
                     "WHERE H.Irsaliye='Stok Art/Azl' GROUP BY H.Kayit_No, H.Islem_Turu, H.Tarih ORDER BY H.Kayit_No"));
  belgeler.open();
  QStringList seen;
  for (belgeler.first(); !belgeler.eof(); belgeler.next()) {
    seen
        << QStringLiteral("%1 %2").arg(belgeler.field(L("Tur")).asString()).arg(belgeler.field(L("Satir")).asInteger());
    EXPECT_EQ(belgeler.field(L("Tarih")).asDateTime().date(), QDate::currentDate());
  }
  EXPECT_EQ(seen, (QStringList{L("Stok Artır 50"), L("Stok Artır 50"), L("Stok Artır 20"), L("Stok Azalt 1")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), eskiBelge + 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt WHERE Mal_Kodu='Z1'")), 0);

  // The lines: quantity, base quantity, warehouse (an empty one defaulted), month.
  Dataset x(db.get(), L("SELECT Miktar, Satir_Miktar, Depo, Genel_Islem, Ay FROM Satis_Alt WHERE Mal_Kodu='X1' "
                        "AND Islem_Turu='Stok Azalt'"));
  x.open();
  ASSERT_EQ(x.recordCount(), 1);
  EXPECT_DOUBLE_EQ(x.field(L("Miktar")).asFloat(), 4);
  EXPECT_DOUBLE_EQ(x.field(L("Satir_Miktar")).asFloat(), -4);
  EXPECT_EQ(x.field(L("Genel_Islem")).asString(), L("Çıkış"));
  EXPECT_EQ(x.field(L("Ay")).asString(), TDataModule1::Ay_Kodu(QDate::currentDate()));
  EXPECT_EQ(db->scalar(L("SELECT Depo FROM Satis_Alt WHERE Mal_Kodu='S002'")).toString(), L("MERKEZ"));
  EXPECT_EQ(db->scalar(L("SELECT Depo FROM Satis_Alt WHERE Mal_Kodu='S007'")).toString(), L("D2"));
  EXPECT_DOUBLE_EQ(db->scalar(L("SELECT Satir_Miktar FROM Satis_Alt WHERE Mal_Kodu='S007'")).toDouble(), 2);

  // The totals of the cards and the warehouses.
  EXPECT_DOUBLE_EQ(stok(L("S002"), L("Kalan_Mal")), 2);
  EXPECT_EQ(depo(L("S002"), L("MERKEZ")), L("2/0/2"));
  EXPECT_EQ(depo(L("S007"), L("D2")), L("2/0/2"));
  EXPECT_DOUBLE_EQ(stok(L("X1"), L("Kalan_Mal")), 6);
  EXPECT_EQ(depo(L("X1"), L("MERKEZ")), L("10/4/6"));

  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Parcali_Sayim")), 0);
}

TEST_P(Stok_Sayim, AFailedPostingBooksNothingAndASecondRunBooksOnce) {
  item("S1");
  item("S2");
  item("S3");
  booked("S3", 5, "MERKEZ");
  sheetRow(L("S1"), 0, 2, L("MERKEZ"));
  sheetRow(L("S2"), 0, 3, L("MERKEZ"), L("Koli"));  // no conversion for Koli
  sheetRow(L("S3"), 5, 4, L("MERKEZ"));
  partial("S1", 2, "MERKEZ");
  const int belge = count(L("SELECT COUNT(*) FROM Satis_Islem"));
  const int satir = count(L("SELECT COUNT(*) FROM Satis_Alt"));
  {
    dialogs::Script script;
    onSheet(script, [&](TFormStok_Sayim& w) { w.BitBtnAyarla->click(); });
    script.answer(dialogs::Answer::Yes);
    runSheet();
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.shown().last().text.contains(L("Koli"))) << script.shown().last().text.toStdString();
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), belge);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), satir);
  EXPECT_DOUBLE_EQ(stok(L("S1"), L("Kalan_Mal")), 0);
  EXPECT_DOUBLE_EQ(stok(L("S3"), L("Kalan_Mal")), 5);
  EXPECT_EQ(sheet(), (QStringList{L("S1|MERKEZ|0|2|2"), L("S2|MERKEZ|0|3|3"), L("S3|MERKEZ|5|4|-1")}));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Parcali_Sayim")), 1);

  unit(L("S2"), L("Koli"), 12);
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) { w.BitBtnAyarla->click(); });
  script.answer(dialogs::Answer::Yes);
  runSheet();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Islem")), belge + 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Satis_Alt")), satir + 3);
  EXPECT_DOUBLE_EQ(stok(L("S2"), L("Kalan_Mal")), 36);
  EXPECT_DOUBLE_EQ(stok(L("S3"), L("Kalan_Mal")), 4);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Sayim_Islemi")), 0);
}

TEST_P(Stok_Sayim, BarcodeMovesTheSheetAndAnUnknownOneWarns) {
  item("A1");
  item("B1");
  db->exec(L("INSERT INTO Barkod_Stok (Barkod, Stok_Kodu) VALUES ('869B', 'B1')"));
  sheetRow(L("A1"), 0, 0, L("MERKEZ"));
  sheetRow(L("B1"), 0, 0, L("MERKEZ"));
  dialogs::Script script;
  onSheet(script, [&](TFormStok_Sayim& w) {
    w.Edit1->setText(L("869B"));
    w.Edit1Exit();
    EXPECT_EQ(w.ADOQueryStok_SAyim->value(L("Stok_Kodu")).toString(), L("B1"));
    w.Edit1->setText(L("000"));
    w.Edit1Exit();
    w.Edit1->clear();
  });
  runSheet();
  ASSERT_EQ(script.shown().size(), 2);  // the sheet, the warning
  EXPECT_EQ(script.shown().last().text, L("000 Barkodu Bulunamadı...!"));
  EXPECT_EQ(script.shown().last().caption, L("Barkodu Bulunamayan Ürün"));
}

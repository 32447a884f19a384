// The interest rows: the period kind is chosen from the five kinds only, a
// row is saved with it, the list is locked while a row is edited, and a
// delete is asked with the error symbol.
#include <QPushButton>

#include "CustomerListFixture.h"
#include "accounts/Vade.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {
// Adds nothing to the customer list fixture; it only gives these tests a suite name of their own.
// Each test seeds its rows through db, drives the window inside the body handed to run, and checks
// the stored rows with SQL once run has returned.
class Vade : public CustomerListTest {};
BALMO_ON_BOTH_ENGINES(Vade);
}  // namespace

TEST_P(Vade, ThePeriodKindIsOneOfTheFive) {
  // The two kinds start with different letters, so the single key N typed below can only pick
  // 'Nakit'.
  db->exec(L("INSERT INTO Odeme_Ces (Odeme_Cesit) VALUES ('Nakit'), ('Kredi Kartı')"));
  dialogs::Script script;
  run<TFormVade>(
      "TFormVade",
      [&](TFormVade& w) {
        EXPECT_EQ(w.windowTitle(), L("Vade"));
        QStringList kinds;
        for (int i = 0; i < w.DBComboBox1->count(); ++i) kinds << w.DBComboBox1->itemText(i);
        EXPECT_EQ(kinds, (QStringList{L("Günlük"), L("Aylık"), L("Yıllık"), L("Aylık Sabit"), L("Aylık Katlı")}));
        EXPECT_FALSE(w.DBComboBox1->isEditable()) << "no other text can be typed";
        QTest::mouseClick(w.BitBtnYeni, Qt::LeftButton);
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        EXPECT_FALSE(w.BitBtnKapat->isEnabled());
        w.DBLookupComboBox1->setFocus();
        QTest::keyClick(w.DBLookupComboBox1, Qt::Key_N);
        w.DBComboBox1->setFocus();
        // End picks the last of the five kinds. None of them starts with H, so the letters typed
        // next find no match and must leave that choice standing.
        QTest::keyClick(w.DBComboBox1, Qt::Key_End);
        QTest::keyClicks(w.DBComboBox1, L("HAFTA"));
        EXPECT_EQ(w.DBComboBox1->currentText(), L("Aylık Katlı")) << "typed letters only search the list";
        // Typed with a decimal comma; the query after the run expects the number 2.5 in Oran.
        retype(w.DBEdit1, L("2,5"));
        shot(w, "vade");
        QTest::mouseClick(w.BitBtnKaydet, Qt::LeftButton);
        EXPECT_TRUE(w.DBGrid1->isEnabled());
        EXPECT_TRUE(w.BitBtnKapat->isEnabled());
        w.reject();
      },
      script);
  // One row must hold all three values, so a kind, payment kind or rate that was shown but not
  // saved gives 0 here.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Vade WHERE Vade_Tip='Aylık Katlı' AND Odeme_Ces='Nakit' AND Oran=2.5")), 1);
}

// The delete question carries the error symbol; "Hayır" keeps the row. The
// edits take typing only after "&Yeni" or "Değiştir".
TEST_P(Vade, DeleteAsksWithTheErrorSymbolAndBrowsingTakesNoTyping) {
  db->exec(L("INSERT INTO Odeme_Ces (Odeme_Cesit) VALUES ('Nakit')"));
  db->exec(L("INSERT INTO Vade (Odeme_Ces, Vade_Kur, Vade_Tip, Oran) VALUES ('Nakit', 'TL', 'Aylık', 3)"));
  dialogs::Script script;
  run<TFormVade>(
      "TFormVade",
      [&](TFormVade& w) {
        ASSERT_EQ(DataModule1->TableVade.recordCount(), 1);
        // Tries to type 9 over the stored rate 3 without pressing a button first; the last check
        // of the test looks for a 9 in the table.
        retype(w.DBEdit1, L("9"));
        EXPECT_FALSE(DataModule1->TableVade.editing()) << "no edit state from typing";

        // No has to come first: it leaves the count at 1, so the same row is still there for Yes
        // to delete, which brings it to 0.
        for (dialogs::Answer a : {dialogs::Answer::No, dialogs::Answer::Yes}) {
          script.answer(a);
          QTest::mouseClick(w.BitBtnSil, Qt::LeftButton);
          const dialogs::Shown& asked = script.shown().constLast();
          EXPECT_EQ(asked.kind, dialogs::Kind::Question);
          EXPECT_EQ(asked.caption, L("Kayıt Sil"));
          EXPECT_EQ(asked.text, L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"));
          EXPECT_EQ(asked.icon, dialogs::Icon::Error);
          EXPECT_EQ(count(L("SELECT COUNT(*) FROM Vade")), a == dialogs::Answer::Yes ? 0 : 1);
        }
        // The table is empty by now and no answer is queued, so the next click must leave this
        // number of shown dialogs unchanged.
        const int asked = int(script.shown().size());
        QTest::mouseClick(w.BitBtnSil, Qt::LeftButton);
        EXPECT_EQ(script.shown().size(), asked) << "an empty list asks nothing";
        w.reject();
      },
      script);
  EXPECT_TRUE(script.unanswered().isEmpty());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Vade WHERE Oran=9")), 0);
}

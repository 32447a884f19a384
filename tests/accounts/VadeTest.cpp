// The interest rows: the period kind is chosen from the five kinds only, a
// row is saved with it, and the list is locked while a row is edited.
#include <QPushButton>

#include "CustomerListFixture.h"
#include "accounts/Vade.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {
class Vade : public CustomerListTest {};
BALMO_ON_BOTH_ENGINES(Vade);
}  // namespace

TEST_P(Vade, ThePeriodKindIsOneOfTheFive) {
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
        QTest::keyClick(w.DBComboBox1, Qt::Key_End);
        QTest::keyClicks(w.DBComboBox1, L("HAFTA"));
        EXPECT_EQ(w.DBComboBox1->currentText(), L("Aylık Katlı")) << "typed letters only search the list";
        retype(w.DBEdit1, L("2,5"));
        shot(w, "vade");
        QTest::mouseClick(w.BitBtnKaydet, Qt::LeftButton);
        EXPECT_TRUE(w.DBGrid1->isEnabled());
        EXPECT_TRUE(w.BitBtnKapat->isEnabled());
        w.reject();
      },
      script);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Vade WHERE Vade_Tip='Aylık Katlı' AND Odeme_Ces='Nakit' AND Oran=2.5")), 1);
}

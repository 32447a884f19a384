// The staff's shelves opened modally by the main window's "Reyon Bilgisi",
// on a whole company of each engine: change, a shelf and a special code
// saved to the staff member, the button states of each state.
#include <gtest/gtest.h>

#include <QPushButton>

#include "documents/LinePickFixture.h"
#include "platform/DataControls.h"
#include "stock/Reyon_Perso.h"

namespace {

class Reyon_Perso : public LinePickTest {};
BALMO_ON_BOTH_ENGINES(Reyon_Perso);

}  // namespace

TEST_P(Reyon_Perso, ShelfAndSpecialCodeSavedToTheStaffMember) {
  db->exec(L("INSERT INTO Reyon (Reyon) VALUES ('R1')"));
  db->exec(L("INSERT INTO Reyon (Reyon) VALUES ('R2')"));
  db->exec(L("INSERT INTO Eleman (Eleman_Kodu, Eleman_Adi, Eleman_Soyadi) VALUES ('P1', 'Ali', 'Kaya')"));
  DataModule2->TablePersonel.close();
  DataModule2->TableReyon.close();
  mainWindow();
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* f = qobject_cast<TFormReyonPer*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    showActive(f, f->DBEdit3);
    EXPECT_EQ(f->windowTitle(), L("Personel Reyon Bilgileri"));
    EXPECT_EQ(f->DBComboBox1->count(), 2);
    EXPECT_TRUE(f->BitBtnDegistir->isEnabled());
    EXPECT_FALSE(f->BitBtnKaydet->isEnabled());
    f->BitBtnDegistir->click();
    EXPECT_TRUE(f->BitBtnKaydet->isEnabled());
    EXPECT_FALSE(f->BitBtnKapat->isEnabled());
    Dataset& staff = DataModule2->TablePersonel;
    staff.field(L("Reyon")).setValue(L("R2"));
    staff.field(L("Ozel_Kod")).setValue(L("OK1"));
    f->BitBtnKaydet->click();
    EXPECT_FALSE(staff.editing());
    EXPECT_TRUE(f->BitBtnKapat->isEnabled());
    f->BitBtnKapat->click();
    return f->result();
  });
  ASSERT_TRUE(frame->runCommand(L("ReyonBilgisi1Click")));
  EXPECT_EQ(script.shown().size(), 1);
  EXPECT_EQ(db->scalar(L("SELECT Reyon FROM Eleman WHERE Eleman_Kodu='P1'")).toString(), L("R2"));
  EXPECT_EQ(db->scalar(L("SELECT Ozel_Kod FROM Eleman WHERE Eleman_Kodu='P1'")).toString(), L("OK1"));
}

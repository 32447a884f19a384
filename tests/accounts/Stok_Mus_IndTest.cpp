// Discounts per customer and item, in both modes: the pick fills the other
// side, the fixed side comes from the current customer or card, a row
// without its counterpart is not saved, and the list shows only the rows of
// the customer or the item.
#include <QPushButton>

#include "CustomerListFixture.h"
#include "accounts/Stok_Mus_Ind.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

// Drives the discount window against a seeded Stok_Mus_Indirim table, with both search windows
// replaced by dialogs that carry a fixed choice. SetUp registers those dialogs and inserts the
// starting rows. The tests set the current customer or item, open the window through run and let
// the script answer the search: Accepted makes the choice count, Rejected leaves the other side
// empty. The outcome is read from the dataset while the window is open and from the database
// afterwards.
class StokMusInd : public CustomerListTest {
 protected:
  void SetUp() override {
    CustomerListTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it must be checked
    // here before db is used.
    if (HasFatalFailure()) return;
    // The searches hand back what the user chose.
    windows::registerWindow(L("TFormCinsAra"), [](const WindowRequest& r) -> QWidget* {
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormCinsAra"));
      d->setProperty("choice", QStringList{L("S1")});
      return d;
    });
    windows::registerWindow(L("TFormMusAra"), [](const WindowRequest& r) -> QWidget* {
      auto* d = new QDialog(r.owner);
      d->setObjectName(L("FormMusAra"));
      d->setProperty("choice", QVariantMap{{L("Musteri_No"), L("M2")}, {L("Ad"), L("AYŞE")}, {L("Soyad"), L("KARA")}});
      return d;
    });
    // One row per mode: customer M1 finds only S9, item S1 finds only M9.
    db->exec(
        L("INSERT INTO Stok_Mus_Indirim (Stok_Kodu, Musteri_Kodu, Indirim1, Indirim2) VALUES "
          "('S9', 'M1', 5, 0), ('S1', 'M9', 7, 0)"));
  }
};
BALMO_ON_BOTH_ENGINES(StokMusInd);

}  // namespace

TEST_P(StokMusInd, ANewRowInEitherModeTakesBothSides) {
  const struct {
    const char* mode;
    const char* listed;  // the row of the fixed side already there
  } cases[] = {{"Musteri", "S9"}, {"Stok", "M9"}};
  for (const auto& c : cases) {
    // Removes the row saved by the previous case. Left in place, M1 with S1 would be listed beside
    // M9 in item mode, and the count of 1 would fail.
    db->exec(L("DELETE FROM Stok_Mus_Indirim WHERE Indirim1=12"));
    currentCustomer(L("M1"));
    currentStock(L("S1"));
    dialogs::Script script;
    const bool customerMode = QString::fromLatin1(c.mode) == L("Musteri");
    run<TFormStok_Mus_Ind>(
        "TFormStok_Mus_Ind",
        [&](TFormStok_Mus_Ind& w) {
          EXPECT_EQ(w.customerMode(), customerMode);
          EXPECT_EQ(w.Label1->text(), customerMode ? L("Müşteri Kodu") : L("Mal Kodu"));
          Dataset& d = DataModule2->ADOQueryStok_Mus_Ind;
          ASSERT_EQ(d.recordCount(), 1) << c.mode;
          EXPECT_EQ(textOf(d, customerMode ? L("Stok_Kodu") : L("Musteri_Kodu")), L(c.listed));
          shot(w, customerMode ? "stok_mus_ind_musteri" : "stok_mus_ind_stok");
          QTest::mouseClick(w.btnYeni, Qt::LeftButton);
          EXPECT_EQ(focused(), w.DBEdit5);
          retype(w.DBEdit5, L("12"));
          QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);
          EXPECT_FALSE(d.editing());
          w.reject();
        },
        script, c.mode, [&] { script.onDialog([](QDialog&) { return int(QDialog::Accepted); }); });
    // The picked side differs by mode: S1 comes with its name VİDA, M2 with the surname from the
    // search's choice.
    const QString row = customerMode ? L("Musteri_Kodu='M1' AND Stok_Kodu='S1' AND Stok_Adi='VİDA'")
                                     : L("Musteri_Kodu='M2' AND Musteri_Soyadi='KARA' AND Stok_Kodu='S1'");
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Mus_Indirim WHERE Indirim1=12 AND ") + row), 1) << c.mode;
  }
}

TEST_P(StokMusInd, ARowWithoutItsCounterpartIsNotSaved) {
  currentCustomer(L("M1"));
  dialogs::Script script;
  run<TFormStok_Mus_Ind>(
      "TFormStok_Mus_Ind",
      [&](TFormStok_Mus_Ind& w) {
        QTest::mouseClick(w.btnYeni, Qt::LeftButton);
        Dataset& d = DataModule2->ADOQueryStok_Mus_Ind;
        EXPECT_EQ(d.state(), DatasetState::Insert);
        EXPECT_TRUE(textOf(d, L("Stok_Kodu")).isEmpty());
        QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);
        // Still inserting means the save was refused without losing the new row, and focus moves
        // to the field that needs filling.
        EXPECT_EQ(d.state(), DatasetState::Insert);
        EXPECT_EQ(focused(), w.DBEdit4);
        w.reject();
      },
      script, "Musteri", [&] { script.onDialog([](QDialog&) { return int(QDialog::Rejected); }); });
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Stok_Mus_Indirim")), 2);
  // A message box would be recorded as a third dialog.
  EXPECT_TRUE(script.shown().size() == 2) << "the search and the window, no message";
}

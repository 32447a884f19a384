// The debt limits window: every account's limits row with its name from the
// register, a limit changed and saved through it, "Uyarma" ticked in the
// list itself, and the window existing once.
#include <QPushButton>
#include <QTableView>

#include "CustomerListFixture.h"
#include "accounts/Uyari_Risk.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"

namespace {

// Checks the limits window and the debt check that reads the same Kalan_Borc_Uyarisi rows. SetUp
// gives two accounts opposite settings: 120.01 has 1000 TL with the box clear, 120.02 has 50 USD
// with it ticked. One test edits an amount through the window, the other runs the check before and
// after ticking the box. Both save with F2, compare the stored row, and destroy the window by
// resetting its pointer.
class UyariRisk : public CustomerListTest {
 protected:
  void SetUp() override {
    CustomerListTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(
        L("INSERT INTO Cari_Kod (Cari_Kod, Personel_Kod, Ad, Soyad, Cins) VALUES "
          "('120.01', 'M1', 'ALİ', 'VELİ', 'Müşteri'), ('120.02', 'M2', 'AYŞE', 'KARA', 'Müşteri')"));
    db->exec(
        L("INSERT INTO Kalan_Borc_Uyarisi (Cari_Kod, Kalan_Miktar, Kalan_Doviz, Miktar_Uyari_Durum, Uyari_Gun, "
          "Uyar) VALUES ('120.01', 1000, 'TL', 'False', 10, 'False'), ('120.02', 50, 'USD', 'True', 0, 'False')"));
    // Reopened after the inserts so that the register holds the two new accounts, from which the
    // window takes its names.
    DataModule2->TableCariKod.close();
    DataModule2->TableCariKod.setSql(L("Select * From Cari_Kod"));
    DataModule2->TableCariKod.open();
  }
};
BALMO_ON_BOTH_ENGINES(UyariRisk);

}  // namespace

TEST_P(UyariRisk, ListsTheLimitsAndSavesAChangedAmount) {
  WindowRequest r{L("TFormUyari_Risk")};
  r.showing = Showing::Child;
  std::unique_ptr<QWidget> window(windows::create(r));
  auto* w = dynamic_cast<TFormUyari_Risk*>(window.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormUyari_Risk, w);
  // Holds only while the first window is alive, so that one stays owned by the pointer until the
  // reset below.
  EXPECT_EQ(windows::create(r), nullptr) << "exists once";
  showActive(w);
  EXPECT_EQ(w->windowTitle(), L("Uyarı Risk"));
  Dataset& d = DataModule2->TableBorc_Uyari;
  ASSERT_EQ(d.recordCount(), 2);
  // Moves to the second account, so the edit below also proves that the current row is the one
  // changed.
  ASSERT_TRUE(d.locate(L("Cari_Kod"), L("120.02")));
  EXPECT_EQ(w->DBEdit3->text(), L("AYŞE"));
  EXPECT_EQ(w->DBComboBox1->currentText(), L("USD"));
  const int uyarma = w->dxDBGrid1->columnOf(L("Miktar_Uyari_Durum"));
  EXPECT_GE(uyarma, 0);
  EXPECT_LT(w->dxDBGrid1->columnOf(L("Kalan_Miktar")), w->dxDBGrid1->columnOf(L("Kalan_Doviz")));
  shot(*w, "uyari_risk");

  retype(w->DBEdit1, L("2500"));
  press(Qt::Key_F2);
  EXPECT_FALSE(d.editing());
  EXPECT_EQ(textOf(d, L("Cari_Kod")), L("120.02")) << "the saved row stays current";
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Miktar FROM Kalan_Borc_Uyarisi WHERE Cari_Kod='120.02'")).toDouble(), 2500);
  // The other account keeps its 1000, so the save touched one row.
  EXPECT_EQ(db->scalar(L("SELECT Kalan_Miktar FROM Kalan_Borc_Uyarisi WHERE Cari_Kod='120.01'")).toDouble(), 1000);
  window.reset();
  EXPECT_EQ(FormUyari_Risk, nullptr);
}

// "Uyarma" is a box in the list: ticked for the account set never to be
// warned, and ticking another account there silences the next check of it.
TEST_P(UyariRisk, TheUyarmaBoxInTheListSilencesTheNextCheck) {
  db->exec(L("UPDATE Sistem SET Borclulari_Uyar = 'True'"));
  // The setting was changed directly in the database, so the table is closed rather than left with
  // the old row.
  DataModule2->TableSistem.close();
  db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Tur, Kayit_Tur, Vade) "
             "VALUES ('120.01', 'TL', 5000, 0, 5000, 0, 'Cari', 'C', :v)"),
           {{L("v"), QDateTime(QDate::currentDate().addDays(-60), QTime(0, 0))}});
  // Runs the check for 120.01, adds one to the counter for each dialog shown and rejects it, then
  // returns the text the check left in sonuc.
  const auto check = [](int& windows) {
    dialogs::Script script;
    script.onDialog([&](QDialog&) {
      ++windows;
      return int(QDialog::Rejected);
    });
    QString sonuc;
    DataModule2->Kalan_Borc_Uyar(L("120.01"), sonuc, QDate::currentDate(), 0, QDate::currentDate());
    return sonuc;
  };
  // This variable does not get in the way of windows:: below, because lookup of a name before ::
  // ignores variables.
  int windows = 0;
  // The warning window itself belongs to the common windows: a plain dialog
  // under its name tells here whether the check asked for it.
  windows::registerWindow(L("TFormKalan_Borc_Uyarisi"), [](const WindowRequest&) -> QWidget* { return new QDialog; });
  EXPECT_EQ(check(windows), QString());
  EXPECT_EQ(windows, 1) << "5000 TL overdue against 1000 warns";

  WindowRequest r{L("TFormUyari_Risk")};
  r.showing = Showing::Child;
  std::unique_ptr<QWidget> window(windows::create(r));
  auto* w = dynamic_cast<TFormUyari_Risk*>(window.get());
  ASSERT_NE(w, nullptr);
  showActive(w);
  DataGrid* grid = w->dxDBGrid1;
  QAbstractItemModel* m = grid->model();
  const int box = grid->columnOf(L("Miktar_Uyari_Durum"));
  ASSERT_GE(box, 0);
  EXPECT_EQ(grid->model()->headerData(box, Qt::Horizontal).toString(), L("Uyarma"));
  Dataset& d = DataModule2->TableBorc_Uyari;
  // Finds the grid row of an account, since grid rows need not match dataset rows. Rows with a
  // negative dataset index are skipped, and -1 means the account is not listed.
  auto rowOf = [&](const QString& kod) {
    for (int row = 0; row < m->rowCount(); ++row)
      if (grid->datasetRow(row) >= 0 && d.valueAt(grid->datasetRow(row), d.field(L("Cari_Kod")).index()) == kod)
        return row;
    return -1;
  };
  ASSERT_GE(rowOf(L("120.01")), 0);
  EXPECT_EQ(m->index(rowOf(L("120.02")), box).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->index(rowOf(L("120.01")), box).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

  QTableView* view = grid->view();
  view->setFocus();
  // Space acts on the current cell, so the view needs focus and the box's cell must be current
  // first.
  view->setCurrentIndex(m->index(rowOf(L("120.01")), box));
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(m->index(rowOf(L("120.01")), box).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  press(Qt::Key_F2);
  EXPECT_FALSE(d.editing());
  // The tick has to reach the database as the text True, the form in which 120.02 was seeded.
  EXPECT_EQ(db->scalar(L("SELECT Miktar_Uyari_Durum FROM Kalan_Borc_Uyarisi WHERE Cari_Kod='120.01'")).toString(),
            L("True"));
  window.reset();

  // The lambda only adds to the counter, so it starts again from zero.
  windows = 0;
  // The debt is still 5000 against 1000. Only the box has changed, and the check now returns True
  // without asking for the window.
  EXPECT_EQ(check(windows), L("True"));
  EXPECT_EQ(windows, 0);
}

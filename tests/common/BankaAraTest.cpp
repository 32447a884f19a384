// The one-column picker on the banks and on a caller's own list: typing
// finds the first row that begins with the text, letter for letter as typed;
// OK, Enter and a double click in the list choose, Esc and "İptal" do not;
// the keys move between the controls; the caller's dataset is the list.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "PickerFixture.h"
#include "common/BankaAra.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"

namespace {

class BankaAra : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    if (HasFatalFailure()) return;
    // In this order in the table, which is the list's order.
    for (const char* banka : {"AKBANK", "Akdeniz Bankası", "ALBARAKA", "İŞ BANKASI", "işçi bankası", "IŞIK BANK"})
      db->exec(L("INSERT INTO Banka (Banka) VALUES (:b)"), {{L("b"), L(banka)}});
  }
  static Dataset& banks() { return DataModule1->TableBanka; }
  static QString bank() { return textOf(banks(), L("Banka")); }
  static WindowRequest request() { return WindowRequest{L("TFormBankaAra")}; }
};
BALMO_ON_BOTH_ENGINES(BankaAra);

}  // namespace

// The banks by default, opened when the dialog is shown, with the focus in
// the search field.
TEST_P(BankaAra, ListsTheBanksByDefault) {
  ASSERT_FALSE(banks().active());
  run<TFormBankaAra>(request(), [this](TFormBankaAra& d) {
    EXPECT_EQ(FormBankaAra, &d);
    EXPECT_EQ(d.windowTitle(), L("Banka & Şube"));
    EXPECT_EQ(d.Label1->text(), L("&Arama İşlemi"));
    EXPECT_EQ(focused(), d.Edit1);
    EXPECT_TRUE(banks().active());
    EXPECT_EQ(d.DBGrid1->dataset(), &banks());
    QAbstractItemModel* m = d.DBGrid1->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), L("Banka"));
    EXPECT_TRUE(d.DBGrid1->view()->horizontalHeader()->font().bold());
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    screenshot(d, "banka_ara");
  });
  EXPECT_EQ(FormBankaAra, nullptr);
}

// Each change of the text moves the list to the first bank that begins with
// it, compared letter for letter: the other case finds nothing new and the
// list stays where the text before it left it. The Turkish dotted and
// dotless I are letters of their own. The text is typed a key at a time.
TEST_P(BankaAra, TypingFindsTheFirstRowBeginningWithTheTextInItsCase) {
  const struct {
    const char* from;   // the bank the list is on before
    const char* typed;  // the whole text of the search field
    const char* found;
  } cases[] = {
      {"ALBARAKA", "AK", "AKBANK"},      {"ALBARAKA", "Ak", "Akdeniz Bankası"},
      {"ALBARAKA", "ak", "ALBARAKA"},  // the other case: nothing new
      {"AKBANK", "AL", "ALBARAKA"},      {"AKBANK", "İŞ", "İŞ BANKASI"},
      {"AKBANK", "iş", "işçi bankası"},  {"AKBANK", "IŞ", "IŞIK BANK"},
      {"AKBANK", "ış", "AKBANK"},        {"AKBANK", "iŞ", "işçi bankası"},  // "i" found it, "iŞ" nothing new
      {"ALBARAKA", "AKBANKA", "AKBANK"},                                    // longer than any name: where "AKBANK" was
      {"ALBARAKA", "", "AKBANK"},                                           // emptied: the first row
  };
  run<TFormBankaAra>(request(), [&](TFormBankaAra& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      const QString typed = L(c.typed);
      {
        const QSignalBlocker quiet(d.Edit1);
        d.Edit1->setText(typed.isEmpty() ? L("Z") : QString());
      }
      ASSERT_TRUE(banks().locate(L("Banka"), L(c.from)));
      d.Edit1->setFocus();
      if (typed.isEmpty())
        press(Qt::Key_Backspace);
      else
        typeIntoFocus(typed);
      EXPECT_EQ(d.Edit1->text(), typed);
      EXPECT_EQ(bank(), L(c.found));
      // The grid shows the row the dataset is on.
      const int row = d.DBGrid1->view()->currentIndex().row();
      EXPECT_EQ(d.DBGrid1->model()->index(row, 0).data().toString(), L(c.found));
    }
  });
}

// OK, Enter or a double click in the list take the row the list is on, as
// the choice and as the caller's current row; Esc and "İptal" take nothing
// but leave the list where the user left it; with nothing to choose OK
// cancels.
TEST_P(BankaAra, OkEnterAndDoubleClickChooseEscAndCancelDoNot) {
  const auto viewRowOf = [](TFormBankaAra& d, const char* name) {
    for (int r = 0; r < d.DBGrid1->model()->rowCount(); ++r)
      if (d.DBGrid1->model()->index(r, 0).data().toString() == L(name)) return r;
    return -1;
  };
  const struct {
    const char* name;
    std::function<void(TFormBankaAra&)> close;
    int result;
    const char* choice;  // nullptr: none
  } cases[] = {
      {"OK", [](TFormBankaAra& d) { d.BitBtn1->click(); }, QDialog::Accepted, "ALBARAKA"},
      {"Enter in the list",
       [](TFormBankaAra& d) {
         d.DBGrid1->view()->setFocus();
         press(Qt::Key_Return);
       },
       QDialog::Accepted, "ALBARAKA"},
      {"double click",
       [&](TFormBankaAra& d) {
         QTableView* v = d.DBGrid1->view();
         const QRect cell = v->visualRect(v->model()->index(viewRowOf(d, "İŞ BANKASI"), 0));
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
         QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
       },
       QDialog::Accepted, "İŞ BANKASI"},
      {"Esc", [](TFormBankaAra&) { press(Qt::Key_Escape); }, QDialog::Rejected, nullptr},
      {"İptal", [](TFormBankaAra& d) { d.BitBtn2->click(); }, QDialog::Rejected, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = run<TFormBankaAra>(request(), [&](TFormBankaAra& d) {
      EXPECT_EQ(d.BitBtn2->text(), L("İptal"));
      typeIntoFocus(L("AL"));
      c.close(d);
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.choice, c.choice ? QVariant(L(c.choice)) : QVariant());
    EXPECT_EQ(bank(), L(c.choice ? c.choice : "ALBARAKA"));  // the list moved the banks
  }

  db->exec(L("DELETE FROM Banka"));
  banks().close();
  const Outcome none = run<TFormBankaAra>(request(), [](TFormBankaAra& d) { d.BitBtn1->click(); });
  EXPECT_EQ(none.result, QDialog::Rejected);
  EXPECT_FALSE(none.choice.isValid());
}

// Up and Down move between the controls, except in the list, where they
// move the rows; Enter goes on from the search field to the list.
TEST_P(BankaAra, UpDownAndEnterMoveBetweenTheControls) {
  run<TFormBankaAra>(request(), [](TFormBankaAra& d) {
    QTableView* list = d.DBGrid1->view();
    ASSERT_EQ(focused(), d.Edit1);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), list);
    EXPECT_EQ(textOf(DataModule1->TableBanka, L("Banka")), L("AKBANK"));
    press(Qt::Key_Down);  // in the list: the next row
    EXPECT_EQ(focused(), list);
    EXPECT_EQ(textOf(DataModule1->TableBanka, L("Banka")), L("Akdeniz Bankası"));
    d.BitBtn1->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), list);
    d.Edit1->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), list);
    EXPECT_TRUE(d.isVisible());
  });
}

// A caller's own list: its dataset (opened when the dialog is shown), its
// field in column 0 under the caller's title and width, the caller's
// caption; the choice is the value of that field.
TEST_P(BankaAra, ShowsTheCallersListUnderItsTitle) {
  for (const char* semt : {"Kadıköy", "Karşıyaka", "Beşiktaş"})
    db->exec(L("INSERT INTO Semt (Semt) VALUES (:s)"), {{L("s"), L(semt)}});
  Dataset& semtler = DataModule2->TableSemt;
  ASSERT_FALSE(semtler.active());
  WindowRequest r = request();
  r.caption = L("Semt Arama");
  r.dataSource = &semtler;
  r.dataField = L("Semt");
  r.extra.insert(L("columnTitle"), L("Semt Adı"));
  r.extra.insert(L("columnWidth"), 200);
  const Outcome out = run<TFormBankaAra>(r, [&](TFormBankaAra& d) {
    EXPECT_EQ(d.windowTitle(), L("Semt Arama"));
    EXPECT_TRUE(semtler.active());
    EXPECT_FALSE(banks().active());
    EXPECT_EQ(d.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), L("Semt Adı"));
    EXPECT_EQ(d.DBGrid1->view()->horizontalHeader()->sectionSize(0), 200);
    typeIntoFocus(L("Kar"));
    d.BitBtn1->click();
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toString(), L("Karşıyaka"));
  EXPECT_EQ(textOf(semtler, L("Semt")), L("Karşıyaka"));
}

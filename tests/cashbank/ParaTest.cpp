// The currency definitions opened from the main window's command on a whole
// company of each engine: a new currency saved with its history row and its
// code locked afterwards, a repeated or missing code refused with nothing
// written, and no delete.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "CashbankFixture.h"
#include "cashbank/rates/Para.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "shell/CommandBar.h"

namespace {

class Para : public CashbankTest {
 protected:
  TFormPara* open() {
    auto* w = openFromCommand<TFormPara>("DvizTanmlama1Click", "TFormPara");
    if (w) w->DBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& para() { return DataModule2->TablePara; }
};
BALMO_ON_BOTH_ENGINES(Para);

}  // namespace

// F8 starts a row at rate 1 with the code open; F2 saves it (the code
// without the blank typed before it) and its history row; the saved row's
// code stays locked, also under F7, where a new name is saved with a further
// history row. The command stays disabled while the window is open.
TEST_P(Para, ANewCurrencyIsSavedAndItsCodeThenStays) {
  TFormPara* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(frame->dxBarManager1->isEnabled(L("DvizTanmlama1Click"))) << "the command waits for the window";
  EXPECT_FALSE(w->DBEdit3->isEnabled());
  dialogs::Script script;
  press(Qt::Key_F8);
  EXPECT_EQ(para().state(), DatasetState::Insert);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_TRUE(w->DBEdit3->isEnabled());
  EXPECT_FALSE(w->DBGrid1->isEnabled());
  retype(w->DBEdit1, L("Avrupa Birliği"));
  retype(w->DBEdit2, L("Euro"));
  retype(w->DBEdit3, L(" EUR"));
  screenshot("Para");
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(para().state(), DatasetState::Browse);
  EXPECT_DOUBLE_EQ(rate("EUR"), 1);
  EXPECT_EQ(history("EUR"), 1);
  EXPECT_FALSE(w->DBEdit3->isEnabled());
  EXPECT_TRUE(w->DBGrid1->isEnabled());

  ASSERT_TRUE(para().locate(L("Kisaltma"), L("EUR")));
  press(Qt::Key_F7);
  EXPECT_EQ(para().state(), DatasetState::Edit);
  EXPECT_FALSE(w->DBEdit3->isEnabled()) << "a saved code stays";
  retype(w->DBEdit2, L("Avro"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(db->scalar(L("SELECT Parabirimi FROM Para WHERE Kisaltma = 'EUR'")).toString(), L("Avro"));
  EXPECT_EQ(history("EUR"), 2) << "a changed name is a further history row";
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Para")), 3);

  QPointer<TFormPara> gone(w);
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->childWindows().isEmpty());
  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(frame->dxBarManager1->isEnabled(L("DvizTanmlama1Click")));
}

// A code already there (the table has no key to refuse it) and a missing
// code: nothing is written, the row stays in editing with the code focused;
// only the repeat is told.
TEST_P(Para, ARepeatedOrMissingCodeIsRefused) {
  TFormPara* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* code;
    QStringList told;
  } cases[] = {
      {"USD", {L("Kısaltma: Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!")}},
      {"TL", {L("Kısaltma: Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!")}},
      {" USD ", {L("Kısaltma: Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!")}},
      {"usd", {L("Kısaltma: Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!")}},
      {"Usd ", {L("Kısaltma: Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!")}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    dialogs::Script script;
    press(Qt::Key_F8);
    retype(w->DBEdit1, L("Başka"));
    retype(w->DBEdit3, L(c.code));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), c.told);
    EXPECT_EQ(para().state(), DatasetState::Insert);
    EXPECT_EQ(focused(), w->DBEdit3);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Para")), 2);
    EXPECT_EQ(history(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(para().state(), DatasetState::Browse);
  }
  EXPECT_DOUBLE_EQ(rate("USD"), 30);
}

// A code typed in small letters is saved in capitals (ASCII ones: "chf",
// "inr"); codes a company saved before that differ only in letter case are
// named once as the window opens.
TEST_P(Para, CodesAreCapitalsAndCaseTwinsAreTold) {
  {
    TFormPara* w = open();
    ASSERT_NE(w, nullptr);
    for (const char* typed : {"chf", "inr"}) {
      dialogs::Script script;
      press(Qt::Key_F8);
      retype(w->DBEdit1, L("Başka"));
      retype(w->DBEdit3, L(typed));
      press(Qt::Key_F2);
      EXPECT_EQ(messages(script), QStringList()) << typed;
    }
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Para WHERE Kisaltma IN ('CHF', 'INR')")).toInt(), 2);
    EXPECT_EQ(db->scalar(L("SELECT COUNT(*) FROM Para WHERE Kisaltma = 'İNR'")).toInt(), 0);
    closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('usd', 'Dolar', 30)"));
  DataModule2->TablePara.close();
  dialogs::Script script;
  TFormPara* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(messages(script),
            QStringList{L("Kısaltma: Büyük Küçük Harf Farkıyla Tekrarlanan Para Kısaltmaları Var: USD / usd...!")});
}

// No delete button, and Ctrl+F10 asks nothing and deletes nothing.
TEST_P(Para, ACurrencyIsNeverDeleted) {
  TFormPara* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->findChild<QPushButton*>(L("BitBtnSil")), nullptr);
  ASSERT_TRUE(para().locate(L("Kisaltma"), L("USD")));
  dialogs::Script script;
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(script.shown().size(), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Para")), 2);
}

// The dataset's rule, whoever saves: a rate of 0 or below is refused and
// nothing is written; a positive one is saved with its history row. A row
// stored with rate 0 before the rule is saved again with it (start-up's
// history row of the day); a rate of 0 or below typed over it is refused.
TEST_P(Para, TheRateMustBeAboveZero) {
  Dataset& p = para();
  p.open();
  const struct {
    double kur;
    bool saved;
  } cases[] = {{0, false}, {-2.5, false}, {31.25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kur);
    ASSERT_TRUE(p.locate(L("Kisaltma"), L("USD")));
    const double before = rate("USD");
    const int rows = history();
    p.edit();
    p.field(L("Kur")).setValue(c.kur);
    if (c.saved) {
      p.post();
      EXPECT_DOUBLE_EQ(rate("USD"), c.kur);
      EXPECT_EQ(history(), rows + 1);
    } else {
      try {
        p.post();
        ADD_FAILURE() << "saved";
      } catch (const UserError& e) {
        EXPECT_EQ(e.message(), L("Kur Sıfırdan Büyük Olmalıdır...!"));
      }
      EXPECT_EQ(p.state(), DatasetState::Edit);
      p.cancel();
      EXPECT_DOUBLE_EQ(rate("USD"), before);
      EXPECT_EQ(history(), rows);
    }
  }

  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('ESK', 'Eski', 0)"));
  p.close();
  p.open();
  ASSERT_TRUE(p.locate(L("Kisaltma"), L("ESK")));
  p.edit();
  p.post();
  EXPECT_EQ(history("ESK"), 1);
  p.edit();
  p.field(L("Kur")).setValue(-1.0);
  EXPECT_THROW(p.post(), UserError);
  p.cancel();
  EXPECT_EQ(history("ESK"), 1);
}

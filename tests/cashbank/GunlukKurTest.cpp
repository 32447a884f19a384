// The day's rates opened from the main window's command on a whole company
// of each engine: a rate typed into the grid saved with its history row as
// the grid leaves the row, 0 and below refused with nothing written, no row
// added; the download button running the main window's download through the
// hook, and doing nothing without it.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "CashbankFixture.h"
#include "cashbank/rates/GunlukKur.h"
#include "data/Hooks.h"
#include "fixtures/RatePage.h"
#include "platform/DataGrid.h"

namespace {

class GunlukKur : public CashbankTest {
 protected:
  TFormGunlukKur* open() {
    auto* w = openFromCommand<TFormGunlukKur>("GnlkKurGirii1Click", "TFormGunlukKur");
    if (w) w->DBGrid1->view()->setFocus();
    return w;
  }
  static Dataset& para() { return DataModule2->TablePara; }

  // The rate of `code` typed into its cell, then Up to the row above, which
  // saves the row as the grid leaves it.
  void typeRate(TFormGunlukKur* w, const char* code, const QString& kur) {
    if (!para().editing()) ASSERT_TRUE(para().locate(L("Kisaltma"), L(code)));
    ASSERT_EQ(textOf(para(), L("Kisaltma")), L(code));
    w->DBGrid1->setCurrentColumn(L("Kur"));
    w->DBGrid1->view()->setFocus();
    QCoreApplication::processEvents();
    for (const QChar c : kur) typeText(focused(), QString(c));
    press(Qt::Key_Return);
    press(Qt::Key_Up);
  }
};
BALMO_ON_BOTH_ENGINES(GunlukKur);

}  // namespace

// The dollar's rate typed: 0 and below are refused with the rule's message,
// change nothing and leave the row in editing for another rate; above 0 it
// is saved with a history row. Closing with a refused rate gives it up.
TEST_P(GunlukKur, ATypedRateIsSavedAndZeroOrBelowRefused) {
  TFormGunlukKur* w = open();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* typed;
    double kur;  // in Para afterwards
    int history;
    QStringList told;
  } cases[] = {
      {"0", 30, 0, {L("Kur: Kur Sıfırdan Büyük Olmalıdır...!")}},
      {"-5", 30, 0, {L("Kur: Kur Sıfırdan Büyük Olmalıdır...!")}},
      {"32", 32, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs::Script script;
    typeRate(w, "USD", L(c.typed));
    EXPECT_EQ(messages(script), c.told);
    EXPECT_DOUBLE_EQ(rate("USD"), c.kur);
    EXPECT_EQ(history("USD"), c.history);
    EXPECT_EQ(para().editing(), !c.told.isEmpty());
  }
  screenshot("GunlukKur");
  // Insert and Ctrl+Delete add and delete nothing; neither does Down on the last row.
  for (const auto& [key, mods] : {std::pair{Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Delete, Qt::ControlModifier},
                                  {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}}) {
    dialogs::Script script;
    press(key, mods);
    EXPECT_EQ(script.shown().size(), 0);
  }
  ASSERT_TRUE(para().locate(L("Kisaltma"), L("USD")));
  w->DBGrid1->setCurrentColumn(L("Kur"));
  w->DBGrid1->view()->setFocus();
  for (const QChar c : QString(L("0"))) typeText(focused(), QString(c));
  press(Qt::Key_Return);
  dialogs::Script script;
  closeWindow(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(messages(script), QStringList{L("Kur: Kur Sıfırdan Büyük Olmalıdır...!")});
  EXPECT_TRUE(frame->childWindows().isEmpty());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Para")), 2);
  EXPECT_DOUBLE_EQ(rate("USD"), 32);
  EXPECT_EQ(history("USD"), 1);
  EXPECT_FALSE(para().editing());
}

// With the main window's hook the button runs its download command: the page
// of Sistem.Animasyon is read and the dollar's rate written with its history
// row, shown in the grid. Without the hook the button does nothing.
TEST_P(GunlukKur, TheDownloadButtonRunsTheMainWindowsDownload) {
  ratepage::addRules(*db);
  const QString page = home.path() + L("/kurlar.xml");
  {
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ratepage::page().toUtf8());
  }
  db->exec(L("UPDATE Sistem SET Animasyon = :a"), {{L("a"), QUrl::fromLocalFile(page).toString()}});
  DataModule2->TableSistem.close();
  DataModule2->TableSistem.open();
  Doviz_Indir_Istendi = false;

  TFormGunlukKur* w = open();
  ASSERT_NE(w, nullptr);
  {
    const WindowHooksScope none{WindowHooks{}};
    dialogs::Script script;
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_FALSE(frame->rateDownloadRunning());
    EXPECT_FALSE(Doviz_Indir_Istendi);
    EXPECT_EQ(script.shown().size(), 0);
    EXPECT_DOUBLE_EQ(rate("USD"), 30);
    EXPECT_EQ(history(), 0);
  }
  ASSERT_TRUE(windowHooks.runCommand);
  dialogs::Script script;
  QTest::mouseClick(w->Button1, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->rateDownloadRunning() && !Doviz_Indir_Istendi; }, 20000));
  EXPECT_DOUBLE_EQ(rate("USD"), 35.4213);
  EXPECT_EQ(history("USD"), 1);
  ASSERT_TRUE(para().locate(L("Kisaltma"), L("USD")));
  EXPECT_DOUBLE_EQ(para().field(L("Kur")).asFloat(), 35.4213) << "the grid's dataset shows the downloaded rate";
  EXPECT_EQ(w->DBGrid1->model()->index(1, 3).data().toString(), L("35,42130"));
  Doviz_Indir_Istendi = false;
}

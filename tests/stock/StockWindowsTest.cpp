// The stock windows opened by name: one child window of each definition
// window at a time, a modal one that first closes the open child, and
// closing that frees the window, its sub-window and its instance variable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "data/Fields.h"
#include "fixtures/StokFixture.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "stock/Mal_Grup.h"
#include "stock/MarkaModel.h"
#include "stock/StockWindows.h"

namespace {

class StockWindows : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Kdv"});
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
    windows::clearRegistry();
    registerStockWindows();
    frame.show();
  }
  void TearDown() override {
    // No window outlives the datasets it shows.
    for (QWidget* w : frame.childWindows()) closeWindow(w);
    processDeletes();
    windows::clearRegistry();
    StockTest::TearDown();
  }
  static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  MainFrame frame;
};
BALMO_ON_BOTH_ENGINES(StockWindows);

}  // namespace

TEST_P(StockWindows, OneChildAtATimeAModalOneClosesItAndClosingFreesTheWindow) {
  const struct {
    const char* windowClass;
    std::function<QWidget*()> instance;
    std::function<QPushButton*()> closeButton;
  } cases[] = {
      {"TFormMal_Grup", [] { return FormMal_Grup; }, [] { return FormMal_Grup->BitBtnKapat; }},
      {"TFormMarkaModel", [] { return FormMarkaModel; }, [] { return FormMarkaModel->BitBtnKapat; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowClass);
    dialogs::Script script;
    WindowRequest child;
    child.windowClass = L(c.windowClass);
    QPointer<QWidget> opened = windows::open(child);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, c.instance());
    EXPECT_EQ(frame.childWindows(), QList<QWidget*>{opened});
    // Asked again, the open one comes to the front.
    EXPECT_EQ(windows::open(child), nullptr);
    EXPECT_EQ(frame.childWindows(), QList<QWidget*>{opened});

    // A modal one: the child goes first; its opener frees it.
    WindowRequest modal = child;
    modal.showing = Showing::Modal;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(&d, c.instance());
      processDeletes();
      EXPECT_TRUE(opened.isNull());
      EXPECT_TRUE(frame.childWindows().isEmpty());
      c.closeButton()->click();
      return d.result();
    });
    EXPECT_EQ(windows::exec(modal), int(QDialog::Accepted));
    EXPECT_EQ(c.instance(), nullptr);

    // Kapat closes a child with its sub-window.
    opened = windows::open(child);
    ASSERT_NE(opened, nullptr);
    c.closeButton()->click();
    EXPECT_EQ(c.instance(), nullptr);  // ended, though not yet freed
    processDeletes();
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(c.instance(), nullptr);
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    ASSERT_EQ(script.shown().size(), 1);  // the modal window, nothing else
    EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Dialog);
  }
}

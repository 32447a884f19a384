// The main window's menus: the pop-up main menu reached by Ctrl+X, the
// "Ana Menü" button and a right click; its entries by their accelerator
// letters; the command bar, turned off, whose hidden items answer no key; and the
// commands whose windows are not part of the program yet, which say so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/Dialogs.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/FrameFixture.h"

namespace {

class MainMenu : public FrameTest {
 protected:
  QMenu* openSubMenu() const {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return popup && popup != frame.PopupMenu20002 ? popup : nullptr;
  }
};

TEST_F(MainMenu, OpensByCtrlXTheButtonAndARightClick) {
  QTest::keyClick(&frame, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(frame.PopupMenu20002->isVisible());
  frame.PopupMenu20002->hide();

  QTest::mouseClick(frame.BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(frame.PopupMenu20002->isVisible());
  frame.PopupMenu20002->hide();

  QWidget* area = frame.mdiArea()->viewport();
  QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(50, 50), area->mapToGlobal(QPoint(50, 50)));
  QApplication::sendEvent(area, &right);
  EXPECT_TRUE(frame.PopupMenu20002->isVisible());
}

// With the command bar turned off, its other shortcuts stand inside
// sub-menus no user sees: they answer nothing, though their commands are
// kept with their keys.
class HiddenBarMenu : public HiddenCommandBar, public MainMenu {};

TEST_F(HiddenBarMenu, HiddenBarShortcutsAnswerNothing) {
  dialogs::Script script;
  for (const Qt::Key key : {Qt::Key_B, Qt::Key_Q}) QTest::keyClick(&frame, key, Qt::ControlModifier);
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_FALSE(frame.PopupMenu20002->isVisible());
  ASSERT_NE(frame.dxBarManager1->find(QStringLiteral("dxBarButtonMusAraClick")), nullptr);
  EXPECT_EQ(frame.dxBarManager1->find(QStringLiteral("dxBarButtonMusAraClick"))->shortcut,
            QKeySequence(QStringLiteral("Ctrl+B")));
  EXPECT_EQ(frame.dxBarManager1->byShortcut(QKeySequence(QStringLiteral("Ctrl+Q"))), nullptr);
  EXPECT_EQ(frame.dxBarManager1->byShortcut(QKeySequence(QStringLiteral("Ctrl+X")))->name,
            QStringLiteral("Men1Click"));
}

// Accelerator letters lead to an entry; a command whose window is still to
// come says so plainly instead of doing nothing.
TEST_F(MainMenu, EntriesAreReachedByTheirLetters) {
  dialogs::Script script;
  QTest::keyClick(&frame, Qt::Key_X, Qt::ControlModifier);
  ASSERT_TRUE(frame.PopupMenu20002->isVisible());
  QTest::keyClick(frame.PopupMenu20002, Qt::Key_F);  // "&FATURA"
  QMenu* fatura = openSubMenu();
  ASSERT_NE(fatura, nullptr);
  QTest::keyClick(fatura, Qt::Key_S);  // "&SATIŞ FATURASI"
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].kind, dialogs::Kind::Information);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("\"SATIŞ FATURASI\" penceresi programın bu sürümünde henüz yok."));
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("SATIŞ FATURASI"));
}

// Every entry of the pop-up menu runs a command of the bar; the error
// display entry switches the mode, "ÇIKIŞ" asks before leaving.
TEST_F(MainMenu, EveryEntryHasItsCommand) {
  int entries = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      ++entries;
      Command* c = frame.dxBarManager1->find(a->objectName() + QStringLiteral("Click"));
      ASSERT_NE(c, nullptr) << a->text().toStdString();
      EXPECT_TRUE(bool(c->handler)) << a->text().toStdString();
    }
  };
  walk(frame.PopupMenu20002);
  EXPECT_EQ(entries, 39);

  Hata_Modu = QStringLiteral("HAYIR");
  EXPECT_TRUE(frame.runCommand(QStringLiteral("AYARLARHATADENETM1Click")));
  EXPECT_EQ(Hata_Modu, QStringLiteral("EVET"));
  frame.HataGster1Click();
  EXPECT_EQ(Hata_Modu, QStringLiteral("HAYIR"));

  frame.setWindowTitle(QStringLiteral("DEMO"));  // start-up has finished
  dialogs::Script script;
  script.answer(dialogs::Answer::No);
  EXPECT_TRUE(frame.runCommand(QStringLiteral("Kapat1Click")));
  EXPECT_TRUE(frame.isVisible());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown()[0].caption, QStringLiteral("Program Çıkışı"));
}

// "Stok Listesi" and "Müşteri Listesi" do nothing while their search is
// open (the bar item disabled); the pop-up entries are never disabled.
TEST_F(MainMenu, FrameButtonsFollowTheirBarItems) {
  dialogs::Script script;
  frame.dxBarManager1->setEnabled(QStringLiteral("StokDurumGzAt1Click"), false);
  frame.dxBarManager1->setEnabled(QStringLiteral("dxBarButtonMusAraClick"), false);
  QTest::mouseClick(frame.BitBtn1, Qt::LeftButton);
  QTest::mouseClick(frame.BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(script.shown().isEmpty());
  frame.dxBarManager1->setEnabled(QStringLiteral("StokDurumGzAt1Click"), true);
  QTest::mouseClick(frame.BitBtn1, Qt::LeftButton);
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("\"Stok Durum GözAt\""))) << script.shown()[0].text.toStdString();
}

}  // namespace

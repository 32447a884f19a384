// The main window shown and active, as the menu and command tests need it;
// the pop-up menu is closed and the error mode set back after each test.
#pragma once
#include <gtest/gtest.h>

#include <QMenu>
#include <QSettings>
#include <QTest>

#include "platform/Workstation.h"
#include "shell/AnaForm.h"

// The workstation's command bar turned off ("Pencere/KomutCubugu" false)
// while a fixture lives: a fixture that derives from it before FrameTest
// has it off when its frame is made.
struct HiddenCommandBar {
  HiddenCommandBar() { workstation::settings().setValue(QLatin1String(TFormAnaForm::commandBarSetting), false); }
  ~HiddenCommandBar() { workstation::settings().remove(QLatin1String(TFormAnaForm::commandBarSetting)); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.setGeometry(0, 0, 1024, 700);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  void TearDown() override {
    frame.PopupMenu20002->hide();
    Hata_Modu = QStringLiteral("NO");
  }
  TFormAnaForm frame;
};

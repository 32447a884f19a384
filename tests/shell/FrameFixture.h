// The main window shown and active, as the menu and command tests need it;
// the pop-up menu is closed and the error mode set back after each test.
#pragma once
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "shell/AnaForm.h"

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

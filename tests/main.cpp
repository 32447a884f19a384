// Test runner: GoogleTest inside a headless Qt application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/Database.h"
#include "platform/Workstation.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every run gets a workstation folder of its own.
  QTemporaryDir home;
  qputenv("BALMO_HOME", home.path().toUtf8());
  settleProcess();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  workstation::reset();
  return rc;
}

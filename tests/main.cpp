// Test runner: GoogleTest inside a headless Qt application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/DisplayFormat.h"
#include "platform/Workstation.h"

namespace {

// Start-up learns the separators of the workstation's locale into the
// process-wide display settings; each test begins with the defaults again,
// so one that started the main window leaves no other locale to the next.
class DisplaySettingsReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { displayformat::settings() = displayformat::Settings{}; }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every run gets a workstation folder of its own.
  QTemporaryDir home;
  qputenv("BALMO_HOME", home.path().toUtf8());
  settleProcess();
  Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DisplaySettingsReset);
  const int rc = RUN_ALL_TESTS();
  workstation::reset();
  return rc;
}

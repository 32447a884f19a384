// Opens what holds a connection as the program does (the workstation's store
// and settings, the demo company, the data modules on it) and ends without
// closing any of it, as a tool or test does that forgets destroyDataModules()
// and workstation::reset(). It must still end with status 0.
//
//   balmo_forgotten_reset return|exit
//
// "return" returns from main(), the application destroyed on the way out;
// "exit" calls exit() while the application is still there, as a library
// that ends the process does. It says "open" on standard output once
// everything is open; a failure on the way there ends it with status 2.
#include <QApplication>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/DataModule1.h"
#include "data/DataModules.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool viaExit = argc > 1 && std::strcmp(argv[1], "exit") == 0;
  dialogs::Script script;  // a box would wait for a user who is not there
  try {
    schema::createDemoCompanyIfNone();
    workstation::settings().setValue(QStringLiteral("ForgottenReset/Run"), QString::fromLatin1(argv[argc - 1]));
    createDataModules();
    if (!script.shown().isEmpty() || !DataModule1 || !DataModule1->ADOZNT.isOpen()) {
      std::fputs("the data modules did not open\n", stderr);
      return 2;
    }
    DataModule1->ADOZNT.exec(QStringLiteral("INSERT INTO Logfile (Odeme, Islem) VALUES ('Test', :i)"),
                             {{QStringLiteral("i"), QString::fromLatin1(argv[argc - 1])}});
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
    return 2;
  }
  std::puts("open");
  std::fflush(stdout);
  if (viaExit) std::exit(0);
  return 0;
}

// The program: a first start makes the demo company; then the splash window,
// the data modules and the main window, which brings the program up on the
// company the user chooses.
#include <QApplication>
#include <QScreen>

#include "accounts/AccountsWindows.h"
#include "data/DataModules.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "schema/FirstStart.h"
#include "shell/Acilis.h"
#include "shell/AnaForm.h"
#include "stock/StockWindows.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Balmo"));
  // Every subsystem's windows, opened by name from then on.
  registerStockWindows();
  registerAccountsWindows();
  try {
    schema::createDemoCompanyIfNone();
  } catch (const DatabaseError& e) {
    dialogs::error(QStringLiteral("Örnek şirket kurulamadı: ") + e.message());
    return 1;
  }
  auto* splash = new TFormAcilis;
  splash->show();
  splash->repaint();
  QApplication::processEvents();
  int rc = 0;
  bool stays = false;
  try {
    createDataModules();
    FormAnaForm = new TFormAnaForm;
    delete splash;
    splash = nullptr;
    FormAnaForm->FormCreate();
    stays = FormAnaForm->FormShow();
  } catch (const std::exception& e) {
    delete splash;
    dialogs::error(QString::fromUtf8(e.what()));
  }
  if (stays) {
    // Without a window manager a maximised window keeps its own size: fill
    // the screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      FormAnaForm->setGeometry(screen->availableGeometry());
    FormAnaForm->showMaximized();
    rc = app.exec();
  }
  delete FormAnaForm;
  destroyDataModules();
  return rc;
}

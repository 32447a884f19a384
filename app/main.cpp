// The program: the splash window, behind it the demo company of a first
// start, the data modules and the main window, which brings the program up
// on the company the user chooses.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "accounts/AccountsWindows.h"
#include "cashbank/CashbankWindows.h"
#include "reports/ReportsWindows.h"
#include "cheques/ChequesWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModules.h"
#include "documents/DocumentsWindows.h"
#include "invoices/InvoicesWindows.h"
#include "orders/OrdersWindows.h"
#include "payments/PaymentsWindows.h"
#include "personnel/PersonnelWindows.h"
#include "service/ServiceWindows.h"
#include "meetings/MeetingsWindows.h"
#include "import/ImportWindows.h"
#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"
#include "platform/ScreenPlace.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "shell/Acilis.h"
#include "shell/AnaForm.h"
#include "shell/FirmaSec.h"
#include "shell/ShellWindows.h"
#include "shell/Sifre.h"
#include "stock/StockWindows.h"

namespace {

// Start-up failed: see the exit status below.
constexpr int kStartupFailed = 1;

// Frees whatever holds a database connection while the application, and Qt's
// database layer with it, is still there: the main window, the data modules
// and the workstation's store. Left to static destruction after main, the
// store's connection would be removed from a connection list and a driver
// that are already gone.
//
// The same happens on every way out: main() returning, a signal that ended
// the event loop, and the display going away (programend::closeOnEnd), also
// while a start-up window waits. A frame still showing was not closed by its
// user, so it did not log the exit yet: it does so here, as a closed frame
// does. Returns the exit status of a program the display left: 0 once the main
// window was up, start-up failed before.
int closeEverything() {
  const bool running = FormAnaForm && FormAnaForm->isVisible();
  if (running) FormAnaForm->FormClose();
  delete FormAnaForm;
  FormAnaForm = nullptr;
  destroyDataModules();
  workstation::reset();
  return running ? 0 : kStartupFailed;
}

struct ShutDown {
  ShutDown() { programend::closeOnEnd(closeEverything); }
  ShutDown(const ShutDown&) = delete;
  ShutDown& operator=(const ShutDown&) = delete;
  ~ShutDown() { programend::closeNow(); }
};

// Unattended runs of the built program (tests/app), where no one answers the
// start-up windows:
//   --quit-after-start  OK in the company chooser on the company it stands on
//                       (the first), an empty company password, and the main
//                       window closed as soon as it is shown (Yes to the
//                       exit question);
//   --stay-after-start  the same answers, and the main window stays open; once
//                       it is shown, "balmo: started" is written to standard
//                       output (for tests that end the program from outside);
//   --refuse-start      Cancel in the company chooser;
//   --wait-in-chooser   the company chooser shown and left waiting for its
//                       user; once its loop runs, "balmo: chooser shown" is
//                       written to standard output (for tests that take the
//                       display away during start-up).
// Every message is written to standard error instead of being shown; any
// other window or question ends the run with status 2.
//
// The exit status: 0 when the program ran and was closed (by its user, by
// SIGTERM, SIGINT or SIGHUP, or by the display going away), and also when the
// user cancelled the company chooser or the company password (the user chose
// to leave; nothing went wrong, and a launcher has nothing to report); 1 when
// start-up failed (no company list, a company that cannot be checked or
// brought up to date, a demo company or an added company that could not be
// made, the main window not created, a start-up window or message a headless
// run cannot show, no display to start on, the display gone before the main
// window was up); 2 as above.
enum class Unattended { No, QuitAfterStart, StayAfterStart, RefuseStart, WaitInChooser };

Unattended unattendedMode() {
  const QStringList args = QCoreApplication::arguments();
  if (args.contains(QLatin1String("--quit-after-start"))) return Unattended::QuitAfterStart;
  if (args.contains(QLatin1String("--stay-after-start"))) return Unattended::StayAfterStart;
  if (args.contains(QLatin1String("--refuse-start"))) return Unattended::RefuseStart;
  if (args.contains(QLatin1String("--wait-in-chooser"))) return Unattended::WaitInChooser;
  return Unattended::No;
}

// A company the workstation is to work with, given on the command line
// until the company window is there:
//   --add-company <title> <company connection> [<report connection>]
// adds it to the workstation before start-up, making its databases when
// they are empty (schema::addCompany); the chooser then offers it.
struct CompanyToAdd {
  QString title, company, report;
};

std::optional<CompanyToAdd> companyToAdd() {
  const QStringList args = QCoreApplication::arguments();
  const int at = args.indexOf(QStringLiteral("--add-company"));
  if (at < 0) return std::nullopt;
  const auto value = [&](int i) {
    return i < args.size() && !args.at(i).startsWith(QLatin1String("--")) ? args.at(i) : QString();
  };
  return CompanyToAdd{value(at + 1), value(at + 2), value(at + 3)};
}

void answerStartUp(dialogs::Script& script, Unattended unattended) {
  const bool open = unattended != Unattended::RefuseStart;
  const auto answer = [open, unattended](QDialog& d) -> int {
    if (auto* chooser = qobject_cast<TFormFirmaSec*>(&d)) {
      if (unattended == Unattended::WaitInChooser) {
        QTimer::singleShot(0, chooser, [] {
          std::printf("balmo: chooser shown\n");
          std::fflush(stdout);
        });
        return chooser->exec();
      }
      chooser->FormShow();
      if (!open) {
        chooser->BitBtnIptalClick();
        return QDialog::Rejected;
      }
      chooser->acceptIfChosen();
      return chooser->result();
    }
    if (auto* sifre = qobject_cast<TFormSifre*>(&d)) {
      sifre->Edit2->clear();
      sifre->BitBtn1Click();
      return sifre->result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    }
    throw dialogs::Unanswered("unattended run: no answer for " + d.objectName().toStdString());
  };
  // A company that cannot be reached brings the chooser back: answer it a few times.
  for (int i = 0; i < 4; ++i) script.onDialog(answer);
  script.answer(dialogs::Answer::Yes);
}

// Tells why start-up ended. A run that cannot show the box (headless, or a
// question nobody answers) writes it to standard error instead: the program
// ends with its start-up status either way, never with an exception.
void tellStartupFailure(const QString& text) {
  try {
    dialogs::error(text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "balmo: Hata Mesajı: %s\n", qPrintable(text));
    std::fprintf(stderr, "balmo: (not shown: %s)\n", e.what());
  }
}

int unattendedResult(const dialogs::Script& script, int rc) {
  for (const dialogs::Shown& s : script.shown())
    std::fprintf(stderr, "balmo: %s: %s\n", qPrintable(s.caption), qPrintable(s.text));
  for (const QString& s : script.unanswered()) std::fprintf(stderr, "balmo: unanswered: %s\n", qPrintable(s));
  return script.unanswered().isEmpty() ? rc : 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  settleProcess();
  programend::failCleanlyWithoutDisplay();
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Balmo"));
  // Every subsystem's windows, opened by name from then on.
  registerCommonWindows();
  registerStockWindows();
  registerAccountsWindows();
  registerDocumentsWindows();
  registerInvoicesWindows();
  registerOrdersWindows();
  registerPaymentsWindows();
  registerChequesWindows();
  registerCashbankWindows();
  registerReportsWindows();
  registerPersonnelWindows();
  registerServiceWindows();
  registerMeetingsWindows();
  registerImportWindows();
  registerShellWindows();
  const ShutDown shutDown;
  programend::quitOnSignals();
  const Unattended unattended = unattendedMode();
  std::optional<dialogs::Script> script;
  if (unattended != Unattended::No) answerStartUp(script.emplace(), unattended);

  // Every window from the splash on opens inside the screen, in front.
  keepWindowsOnScreen();
  auto* splash = new TFormAcilis;
  splash->show();
  splash->repaint();
  QApplication::processEvents();
  if (const std::optional<CompanyToAdd> added = companyToAdd()) {
    try {
      if (added->title.isEmpty() || added->company.isEmpty())
        throw DatabaseError(
            QStringLiteral("Kullanım: balmo --add-company <ünvan> <şirket bağlantısı> [<rapor bağlantısı>]"));
      schema::addCompany(
          added->title, added->company, added->report,
          [splash](const QString& text, int done, int total) { splash->showProgress(text, done, total); });
    } catch (const DatabaseError& e) {
      delete splash;
      tellStartupFailure(QStringLiteral("Şirket eklenemedi: ") + e.message());
      return script ? unattendedResult(*script, kStartupFailed) : kStartupFailed;
    }
  }
  // A first start makes the demo company, each step on the splash.
  try {
    splash->createDemoCompanyIfNone();
  } catch (const DatabaseError& e) {
    delete splash;
    tellStartupFailure(QStringLiteral("Örnek şirket kurulamadı: ") + e.message());
    return script ? unattendedResult(*script, kStartupFailed) : kStartupFailed;
  }
  int rc = 0;
  bool stays = false;
  try {
    createDataModules();
    FormAnaForm = new TFormAnaForm;
    delete splash;
    splash = nullptr;
    FormAnaForm->FormCreate();
    stays = FormAnaForm->FormShow();
    if (!stays && FormAnaForm->startupFailed()) rc = kStartupFailed;
  } catch (const std::exception& e) {
    // A step that failed without being handled, or a window the run could
    // not show (dialogs::Unanswered): start-up failed.
    delete splash;
    tellStartupFailure(QString::fromUtf8(e.what()));
    rc = kStartupFailed;
  }
  if (stays) {
    // Without a window manager a maximised window keeps its own size: fill
    // the screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) FormAnaForm->setGeometry(screen->availableGeometry());
    FormAnaForm->showMaximized();
    if (unattended == Unattended::QuitAfterStart) QTimer::singleShot(0, FormAnaForm, &QWidget::close);
    if (unattended == Unattended::StayAfterStart)
      QTimer::singleShot(0, FormAnaForm, [] {
        std::printf("balmo: started\n");
        std::fflush(stdout);
      });
    // A signal that came during start-up, before there was a loop to end.
    if (!programend::quitRequested()) rc = app.exec();
  }
  return script ? unattendedResult(*script, rc) : rc;
}

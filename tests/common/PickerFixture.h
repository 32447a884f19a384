// A company with the tables the shared pick dialogs read, the common windows
// registered, and a way to open a picker by name as its callers do and work
// it from the keyboard while it is shown.
#pragma once
#include <QDialog>
#include <functional>

#include "common/CommonWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

class PickerTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Banka", "Sube", "Hesap_No", "Cari", "Eleman", "Satis_Alt", "Reyon", "Semt"});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerCommonWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  using Outcome = fixtures::DialogOutcome;

  // Opens the request's window modally by name and works it (fixtures::runDialog).
  template <class Dialog>
  static Outcome run(WindowRequest request, std::function<void(Dialog&)> work) {
    return fixtures::runDialog<Dialog>(std::move(request), std::move(work));
  }

  // Writes the dialog's picture when BALMO_SCREENSHOTS names a folder.
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
};

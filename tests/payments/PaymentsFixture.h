// A company with the tables the receipt windows read, the payments and
// accounts windows registered, and a way to open a dialog by name as its
// callers do and work it from the keyboard while it is shown.
#pragma once
#include <QDialog>
#include <functional>

#include "accounts/AccountsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/ModalDialog.h"
#include "fixtures/WindowKeys.h"
#include "payments/PaymentsWindows.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

class PaymentsTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Taksilat_Alt", "Cari"});
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerPaymentsWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  using Outcome = fixtures::DialogOutcome;

  // Opens the request's window modally by name with the owner and works it (fixtures::runDialog).
  template <class Dialog>
  Outcome run(WindowRequest request, std::function<void(Dialog&)> work) {
    return fixtures::runDialog<Dialog>(std::move(request), std::move(work), &owner);
  }

  // Writes the window's picture when BALMO_SCREENSHOTS names a folder.
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }

  // The window that opens the dialogs.
  QWidget owner;
};

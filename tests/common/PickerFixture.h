// A company with the tables the shared pick dialogs read, the common windows
// registered, and a way to open a picker by name as its callers do and work
// it from the keyboard while it is shown.
#pragma once
#include <QDialog>
#include <functional>

#include "common/CommonWindows.h"
#include "fixtures/CompanyFixture.h"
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

  // What the caller got back.
  struct Outcome {
    int result = QDialog::Rejected;
    QVariant choice;
  };

  // Opens the request's window modally by name; work gets the dialog shown
  // and active and drives it, and the dialog's own result is the answer.
  template <class Dialog>
  static Outcome run(WindowRequest request, std::function<void(Dialog&)> work) {
    dialogs::Script script;
    script.onDialog([&work](QDialog& d) {
      auto& dialog = dynamic_cast<Dialog&>(d);
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      work(dialog);
      return dialog.result();
    });
    request.showing = Showing::Modal;
    Outcome out;
    out.result = windows::exec(request, &out.choice);
    EXPECT_TRUE(script.unused().isEmpty());
    EXPECT_TRUE(script.unanswered().isEmpty());
    return out;
  }

  // Writes the dialog's picture when BALMO_SCREENSHOTS names a folder.
  void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
  }
};

// A whole company of each engine with the windows the program registers,
// and the main window that opens the repair window by its "Gelen Arızalar"
// as the user does. A test's SetUp writes its rows, then calls
// registerWindows(); its TearDown, when it has one, ends with
// ArizaTest::TearDown().
#pragma once
#include <QApplication>
#include <QDir>
#include <QStringList>

#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "documents/DocumentsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "fixtures/Invariants.h"
#include "fixtures/WindowKeys.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/Ariza_Form.h"
#include "service/ServiceWindows.h"
#include "shell/AnaForm.h"
#include "shell/ShellWindows.h"

class ArizaTest : public CompanyTest {
 protected:
  ArizaTest() { wholeCompany = true; }

  // The rows written read as the program reads them: the catalogue again,
  // the data modules made, the program's windows registered.
  void registerWindows() {
    db->forgetCatalogue();
    createModules();
    windows::clearRegistry();
    registerAccountsWindows();
    registerCommonWindows();
    registerDocumentsWindows();
    registerShellWindows();
    registerServiceWindows();
  }

  // The settings the repair windows are tried under: the lira as Islem_Kur,
  // Kdv 18 "Dahil", Tkn_Srv_Snr_Ftr "False".
  void settings() {
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Kdv=18, Kdv_Durum='Dahil', Tkn_Srv_Snr_Ftr='False'"));
  }
  // The company's currencies: the lira alone, or with the dollar at 30.
  void currencies(bool dollar) {
    db->exec(L("DELETE FROM Para"));
    db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('TL', 'Türk Lirası', 1)"));
    if (dollar) db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('USD', 'Amerikan Doları', 30)"));
  }

  // The main window and every window it holds closed, whatever they ask.
  void closeFrame() {
    if (!frame) return;
    dialogs::Script quiet;
    for (QWidget* w : frame->childWindows()) closeWindow(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete frame;
    frame = nullptr;
  }

  void TearDown() override {
    closeFrame();
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The repair window as "Gelen Arızalar" opens it, active; the main window
  // is made on the first call.
  TFormAriza_Form* open() {
    if (!frame) {
      frame = new TFormAnaForm;
      frame->setGeometry(QRect(QPoint(0, 0), QSize(1100, 900)));
      showActive(frame);
    }
    if (!frame->runCommand(L("GelenArzalar1Click"))) return nullptr;
    auto* w = qobject_cast<TFormAriza_Form*>(windows::findOpen(L("TFormAriza_Form")));
    if (w) showActive(w);
    return w;
  }

  // The messages a script answered, as "caption: text".
  static QStringList messages(const dialogs::Script& s) {
    QStringList out;
    for (const dialogs::Shown& m : s.shown())
      if (m.kind != dialogs::Kind::Dialog) out << m.caption + L(": ") + m.text;
    return out;
  }

  // The window of w into the folder BALMO_SCREENSHOTS names, when it names
  // one.
  static void screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->window()->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + L(name) + L(".png"));
  }

  void expectInvariants() { EXPECT_EQ(fixtures::companyInvariants(*db), QStringList()); }

  TFormAnaForm* frame = nullptr;
};

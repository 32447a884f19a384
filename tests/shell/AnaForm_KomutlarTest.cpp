// Commands of the main window's table: the maintenance command and its
// pop-up twin ask the registry for the repair tools, the sibling programs
// get their command line, and every command whose window the program has
// opens it from the real main window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <memory>

#include "TestSupport.h"
#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/CurrentUser.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "documents/DocumentsWindows.h"
#include "invoices/InvoicesWindows.h"
#include "orders/OrdersWindows.h"
#include "personnel/PersonnelWindows.h"
#include "service/ServiceWindows.h"
#include "meetings/MeetingsWindows.h"
#include "import/ImportWindows.h"
#include "reports/ReportsWindows.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"
#include "shell/CommandBar.h"
#include "shell/ShellWindows.h"
#include "stock/StockWindows.h"

// "Kod Kontrolü" of the bar and "KOD KONTROLÜ" of the pop-up both ask the
// registry for the repair tools, modally.
TEST(KodKontrolu, BothCommandsAskTheRegistryForTheRepairTools) {
  QVector<WindowRequest> requests;
  windows::registerWindow(L("TFormCariKodCont"), [&requests](const WindowRequest& r) -> QWidget* {
    requests << r;
    return new QDialog;
  });
  TFormAnaForm frame;
  dialogs::Script script;
  script.onDialog([](QDialog&) { return 0; });
  for (const char* command : {"CariKodKontrol1Click", "MenuItem15Click"}) {
    requests.clear();
    EXPECT_TRUE(frame.runCommand(L(command))) << command;
    ASSERT_EQ(requests.size(), 1) << command;
    EXPECT_EQ(requests[0].windowClass, L("TFormCariKodCont"));
  }
  EXPECT_EQ(script.shown().size(), 2);
  for (const dialogs::Shown& s : script.shown()) EXPECT_EQ(s.kind, dialogs::Kind::Dialog);
  windows::clearRegistry();
}

// The sibling programs get the company title as several words where it has
// blanks, and the signed-in user's record number, 0 while nobody is signed
// in. A stand-in program beside the tests writes down what it was given.
TEST(SiblingPrograms, GetTheTitleAsWordsAndTheUsersNumber) {
  HomeFolder home;
  const QString out = QDir(qEnvironmentVariable("BALMO_HOME")).filePath(L("args.txt"));
  const struct {
    const char* command;
    const char* program;
    int user;  // 0: nobody signed in
  } cases[] = {{"dxBarButton43Click", "Gaz_Istasyonu", 0}, {"dxBarButton44Click", "Uretim", 7}};
  TFormAnaForm frame;
  const QString savedTitle = Firma_Unvani;
  Firma_Unvani = L("DEMO FİRMA  LTD. ŞTİ.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/') + L(c.program);
    ASSERT_FALSE(QFile::exists(program)) << "a program of that name is in the way";
    {
      QFile script(program);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.part'\nmv '%1.part' '%1'\n")
                       .arg(out)
                       .toUtf8());
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile::remove(out);
    if (c.user) {
      CurrentUser u;
      u.kayitNo = c.user;
      currentuser::signIn(u);
    }
    EXPECT_TRUE(frame.runCommand(L(c.command)));
    for (int i = 0; i < 100 && !QFile::exists(out); ++i) QTest::qWait(50);
    currentuser::signOut();
    QFile::remove(program);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{L("DEMO"), L("FİRMA"), L("LTD."), L("ŞTİ."), QString::number(c.user)}));
  }
  Firma_Unvani = savedTitle;
}

namespace {

// The program's own windows, registered as app/main.cpp registers them, on
// a whole company, under the real main window.
class CommandTable : public CompanyTest {
 protected:
  CommandTable() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    createModules();
    ensureCaptionTables();  // as start-up does
    windows::clearRegistry();
    registerCommonWindows();
    registerStockWindows();
    registerAccountsWindows();
    registerDocumentsWindows();
    registerInvoicesWindows();
    registerOrdersWindows();
    registerReportsWindows();
    registerPersonnelWindows();
    registerServiceWindows();
    registerMeetingsWindows();
    registerImportWindows();
    registerShellWindows();
  }
  void TearDown() override {
    windows::clearRegistry();
    CompanyTest::TearDown();
  }

  // The windows open now: the frame's children and the other shown
  // top-level windows.
  static QList<QWidget*> openWindows(const TFormAnaForm& frame) {
    QList<QWidget*> out = frame.childWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &frame && w->isVisible() && !out.contains(w)) out << w;
    return out;
  }
};

// Every command of the table whose window the program has opens it from
// the real main window without a warning or an error: its presets reach
// what they name (controls, datasets, invokable handlers), a modal window
// is shown, a child or separate one stays open until it is closed. The
// code changes warn first, as they must.
TEST_P(CommandTable, EveryCommandWhoseWindowIsThereOpensIt) {
  const QSet<QString> warnFirst = {L("CariKodDeiiklii1Click"), L("Msteri1Click"), L("StokKoduDeiiklii1Click"),
                                   L("dxBarButton53Click")};
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

  int opened = 0;
  for (const Command* c : frame.dxBarManager1->commands()) {
    if (c->window.isEmpty() || !windows::isRegistered(c->window) || !c->enabled) continue;
    const std::string name = c->name.toStdString() + " (" + c->window.toStdString() + ")";
    SCOPED_TRACE(name);
    const QList<QWidget*> before = openWindows(frame);
    QStringList modal;  // the modal windows shown, by name
    dialogs::Script script;
    for (int i = 0; i < 3; ++i)
      script.onDialog([&modal](QDialog& d) {
        modal << d.objectName();
        d.show();
        d.reject();
        return d.result();
      });
    EXPECT_TRUE(frame.runCommand(c->name));

    QStringList said;
    for (const dialogs::Shown& s : script.shown())
      if (s.kind != dialogs::Kind::Dialog) said << s.caption + L(": ") + s.text;
    QStringList expected;
    if (warnFirst.contains(c->name))
      expected << L(
          "Network Uyarısı: Network Kullanımlardaki Tüm Kullanıcıların Programdan Çıktığına Emin "
          "Olunuz...!");
    EXPECT_EQ(said, expected);
    EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(L("; ")).toStdString();

    QList<QWidget*> now = openWindows(frame);
    for (QWidget* w : before) now.removeAll(w);
    if (c->opening == Opening::Modal) {
      EXPECT_FALSE(modal.isEmpty());
      EXPECT_TRUE(now.isEmpty());
    } else {
      EXPECT_EQ(now.size(), 1);
      for (QWidget* w : now) closeWindow(w);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindows(frame), before);
    ++opened;
  }
  // The table reaches the windows of every subsystem the program has.
  EXPECT_GT(opened, 40);
}

// The program ending with a child window open (a close it refused, the
// session ending): the window goes with the main window, and the command it
// disabled while open finds the command bar gone instead of ending the
// program.
TEST_P(CommandTable, AWindowLeftOpenGoesWithTheMainWindow) {
  auto frame = std::make_unique<TFormAnaForm>();
  frame->setGeometry(0, 0, 1024, 700);
  frame->show();
  QApplication::setActiveWindow(frame.get());
  for (const char* command : {"GenelGiderler1Click", "StokTanm1Click"}) {
    dialogs::Script script;
    ASSERT_TRUE(frame->runCommand(L(command))) << command;
    EXPECT_TRUE(script.unanswered().isEmpty()) << command;
  }
  ASSERT_EQ(frame->childWindows().size(), 2);
  QPointer<QWidget> left = frame->childWindows().constFirst();
  frame.reset();
  EXPECT_TRUE(left.isNull());
}

// Esc in the "İş&lem" menu of a report window (opened with Alt+L) closes
// the menu, not the window under it: the window was freed while the menu's
// loop still ran on its button, which ended the program.
TEST_P(CommandTable, EscInAReportWindowsMenuClosesTheMenuOnly) {
  TFormAnaForm frame;
  frame.setGeometry(0, 0, 1024, 700);
  frame.show();
  QApplication::setActiveWindow(&frame);
  dialogs::Script script;
  ASSERT_TRUE(frame.runCommand(L("StokHareketi2Click")));
  ASSERT_EQ(frame.childWindows().size(), 1);
  QPointer<QWidget> window = frame.childWindows().constFirst();
  frame.activate(window);
  QApplication::setActiveWindow(&frame);
  // The menu, once it shows, gets Esc.
  QString menu;
  bool stayed = false;
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    answer.stop();
    menu = QString::fromLatin1(popup->metaObject()->className());
    QTest::keyClick(popup, Qt::Key_Escape);
    stayed = window && window->isVisible();
  });
  answer.start();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus && window->isAncestorOf(focus));
  QTest::keyClick(focus, Qt::Key_L, Qt::AltModifier);
  for (int i = 0; i < 20 && menu.isEmpty(); ++i) QTest::qWait(10);
  QTest::qWait(20);
  EXPECT_EQ(menu, L("QMenu")) << "Alt+L opened no menu";
  EXPECT_TRUE(stayed);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());
  closeWindow(window);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(script.unanswered().isEmpty());
}

BALMO_ON_BOTH_ENGINES(CommandTable);

}  // namespace

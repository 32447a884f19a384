// Commands of the main window's table that need no window of their own to
// be checked: the maintenance command and its pop-up twin ask the registry
// for the repair tools, and the sibling programs get their command line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include "TestSupport.h"
#include "data/CurrentUser.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "shell/AnaForm.h"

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

// The built program, run unattended (see app/main.cpp) on a workstation folder
// of its own: however it ends (main window closed, start-up refused, start-up
// failed), it ends with status 0, and the log rows it wrote show how far it came.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "TestSupport.h"
#include "platform/Database.h"
#include "schema/FirstStart.h"

namespace {

struct Outcome {
  bool crashed = true;
  int status = -1;
  QString messages;  // standard error: what the program said
};

Outcome runProgram(const QString& home, const QStringList& options) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("BALMO_HOME"), home);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(BALMO_PROGRAM), options);
  Outcome run;
  if (!program.waitForFinished(90000)) {
    program.kill();
    program.waitForFinished();
    run.messages = QStringLiteral("the program did not end: ") + program.errorString();
    return run;
  }
  run.crashed = program.exitStatus() == QProcess::CrashExit;
  run.status = program.exitCode();
  run.messages = QString::fromUtf8(program.readAllStandardError());
  return run;
}

int logRows(const QString& islem) {
  Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
  demo.open();
  return demo.scalar(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Islem = :i"), {{QStringLiteral("i"), islem}})
      .toInt();
}

// One workstation through several runs, in this order: the first start makes
// the demo company and opens it.
TEST(Program, EveryWayOfEndingEndsWithStatusZero) {
  struct Case {
    const char* what;
    const char* option;
    bool companyListGone;  // the workstation's company points at a missing file
    int entries;           // "Programa Giriş" rows the run adds
    int exits;             // "Programdan Çıkış" rows the run adds
    const char* says;      // a line the run writes
  };
  const Case cases[] = {
      {"first start, main window closed", "--quit-after-start", false, 1, 1, "Programdan Çıkmak İstiyormusunuz...?"},
      {"main window closed again", "--quit-after-start", false, 1, 1, "FormSifre"},
      {"chooser cancelled", "--refuse-start", false, 0, 1, "FormFirmaSec"},
      {"company list unreachable", "--quit-after-start", true, 0, 0, "Program bu adım olmadan açılamaz ve kapanacak."},
  };
  HomeFolder home;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool demoExists = QFileInfo::exists(schema::demoCompanyFile());
    const int entries = demoExists ? logRows(QStringLiteral("Programa Giriş")) : 0;
    const int exits = demoExists ? logRows(QStringLiteral("Programdan Çıkış")) : 0;
    if (c.companyListGone) {
      Connection store(QStringLiteral("sqlite:") + workstation::localStorePath());
      store.open();
      store.exec(
          QStringLiteral("UPDATE Sirket SET Data_Yol = :d"),
          {{QStringLiteral("d"), QString(QStringLiteral("sqlite:") + home.path() + QStringLiteral("/yok/Kayip.db"))}});
    }

    const Outcome run = runProgram(home.path(), {QString::fromLatin1(c.option)});
    EXPECT_FALSE(run.crashed) << run.messages.toStdString();
    EXPECT_EQ(run.status, 0) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(QString::fromUtf8(c.says))) << run.messages.toStdString();
    EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), entries + c.entries);
    EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), exits + c.exits);
  }
}

// --add-company puts a company on the workstation before start-up: on an
// empty one it is the first company, made when its database is empty, and
// no demo company is made; without a connection the program says how the
// option is written and ends.
TEST(Program, AddCompanyOptionPutsTheCompanyOnTheWorkstation) {
  HomeFolder home;
  const QString company = QStringLiteral("sqlite:") + home.path() + QStringLiteral("/Merkez.db");
  const Outcome refused = runProgram(
      home.path(), {QStringLiteral("--add-company"), QStringLiteral("MERKEZ"), QStringLiteral("--refuse-start")});
  EXPECT_EQ(refused.status, 1) << refused.messages.toStdString();
  EXPECT_TRUE(refused.messages.contains(QStringLiteral("--add-company <ünvan> <şirket bağlantısı>")))
      << refused.messages.toStdString();

  const Outcome run = runProgram(home.path(), {QStringLiteral("--add-company"), QStringLiteral("MERKEZ"), company,
                                               QStringLiteral("--quit-after-start")});
  EXPECT_EQ(run.status, 0) << run.messages.toStdString();
  EXPECT_FALSE(QFileInfo::exists(schema::demoCompanyFile()));
  Connection store(QStringLiteral("sqlite:") + workstation::localStorePath());
  store.open();
  EXPECT_EQ(store.scalar(QStringLiteral("SELECT Data_Yol FROM Sirket")).toString(), company);
  Connection merkez(company);
  merkez.open();
  EXPECT_EQ(merkez.scalar(QStringLiteral("SELECT COUNT(*) FROM Logfile WHERE Islem = 'Programa Giriş'")).toInt(), 1);
}

}  // namespace

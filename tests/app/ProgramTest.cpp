// The built program, run unattended (see app/main.cpp) on a workstation folder
// of its own: it ends with status 0 when it was closed or the user refused to
// start, with 1 when start-up failed, and the log rows it wrote show how far
// it came.
#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <optional>

#include "TestSupport.h"
#include "platform/Database.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

namespace {

struct Outcome {
  bool crashed = true;
  int status = -1;
  QString messages;  // standard error: what the program said
};

// This test's environment, on the given Qt platform.
QProcessEnvironment onPlatform(const char* platform) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
  return env;
}

Outcome runProgram(const QString& home, const QStringList& options, QProcessEnvironment env = onPlatform("offscreen")) {
  QProcess program;
  env.insert(QStringLiteral("BALMO_HOME"), home);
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

// What a case does to the workstation before the run.
enum class Before {
  Nothing,
  StopUpgrade,    // the demo's chain not done from Ana_Alanlari_Guncelle on, and that step bound to fail
  FreeUpgrade,    // what stopped the step taken away again
  LoseCompanies,  // the workstation's company points at a missing file
};

void prepare(Before before, const QString& home) {
  if (before == Before::Nothing) return;
  if (before == Before::LoseCompanies) {
    Connection store(QStringLiteral("sqlite:") + workstation::localStorePath());
    store.open();
    store.exec(QStringLiteral("UPDATE Sirket SET Data_Yol = :d"),
               {{QStringLiteral("d"), QString(QStringLiteral("sqlite:") + home + QStringLiteral("/yok/Kayip.db"))}});
    return;
  }
  Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
  demo.open();
  if (before == Before::FreeUpgrade) {
    demo.exec(QStringLiteral("DROP VIEW Tablo_Adi"));
    demo.exec(QStringLiteral("ALTER TABLE Tablo_Adi_Eski RENAME TO Tablo_Adi"));
    return;
  }
  Connection report(QStringLiteral("sqlite:") + schema::demoReportFile());
  report.open();
  bool pending = false;
  for (int i = 0; i < schema::Upgrade::stepCount(); ++i) {
    pending = pending || schema::Upgrade::stepName(i) == QLatin1String("Ana_Alanlari_Guncelle");
    if (!pending) continue;
    for (Connection* c : {&demo, &report})
      c->exec(QStringLiteral("DELETE FROM Sema_Surumu WHERE Adim = :a"),
              {{QStringLiteral("a"), schema::Upgrade::stepName(i)}});
  }
  // The step writes rows into this list: a view it cannot write to stops it.
  demo.exec(QStringLiteral("ALTER TABLE Tablo_Adi RENAME TO Tablo_Adi_Eski"));
  demo.exec(QStringLiteral("CREATE VIEW Tablo_Adi AS SELECT 'x' AS Tablo_Adi WHERE 1 = 0"));
}

bool demoUpToDate() {
  Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
  demo.open();
  Connection report(QStringLiteral("sqlite:") + schema::demoReportFile());
  report.open();
  return !schema::Upgrade::needed(demo, report);
}

// One workstation through several runs, in this order: the first start makes
// the demo company and opens it; a user who cancels leaves with status 0; an
// upgrade that stops fails start-up with status 1, and the next start resumes
// it; a company list that cannot be reached fails start-up too.
TEST(Program, ExitStatusSaysWhetherStartUpFailed) {
  struct Case {
    const char* what;
    const char* option;
    Before before;
    int status;
    int entries;       // "Programa Giriş" rows the run adds
    int exits;         // "Programdan Çıkış" rows the run adds
    const char* says;  // a line the run writes
    bool upToDate;     // the demo's databases at full version after the run
  };
  const Case cases[] = {
      {"first start, main window closed", "--quit-after-start", Before::Nothing, 0, 1, 1,
       "Programdan Çıkmak İstiyormusunuz...?", true},
      {"main window closed again", "--quit-after-start", Before::Nothing, 0, 1, 1, "FormSifre", true},
      {"chooser cancelled", "--refuse-start", Before::Nothing, 0, 0, 1, "FormFirmaSec", true},
      {"upgrade stopped", "--quit-after-start", Before::StopUpgrade, 1, 0, 1, "Ana_Alanlari_Guncelle", false},
      {"upgrade resumed", "--quit-after-start", Before::FreeUpgrade, 0, 1, 1, "Programdan Çıkmak İstiyormusunuz...?",
       true},
      {"company list unreachable", "--quit-after-start", Before::LoseCompanies, 1, 0, 0,
       "Program bu adım olmadan açılamaz ve kapanacak.", true},
  };
  HomeFolder home;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool demoExists = QFileInfo::exists(schema::demoCompanyFile());
    const int entries = demoExists ? logRows(QStringLiteral("Programa Giriş")) : 0;
    const int exits = demoExists ? logRows(QStringLiteral("Programdan Çıkış")) : 0;
    prepare(c.before, home.path());

    const Outcome run = runProgram(home.path(), {QString::fromLatin1(c.option)});
    EXPECT_FALSE(run.crashed) << run.messages.toStdString();
    EXPECT_EQ(run.status, c.status) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(QString::fromUtf8(c.says))) << run.messages.toStdString();
    EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), entries + c.entries);
    EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), exits + c.exits);
    EXPECT_EQ(demoUpToDate(), c.upToDate);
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

// A workstation folder whose store is gone (lost, or the demo's folder
// restored alone) starts into the demo company it holds, with its rows; a
// demo whose first start was cut short is moved aside, not deleted, and the
// program says where it went.
TEST(Program, AWorkstationWithoutItsStoreStartsIntoTheDemoItHolds) {
  HomeFolder home;
  ASSERT_EQ(runProgram(home.path(), {QStringLiteral("--quit-after-start")}).status, 0);
  const auto customers = [] {
    Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    demo.open();
    return demo.scalar(QStringLiteral("SELECT COUNT(*) FROM Musteri WHERE Ad = 'KENDİ MÜŞTERİM'")).toInt();
  };
  {
    Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    demo.open();
    Transaction t(demo);
    for (int i = 0; i < 50; ++i)
      demo.exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Ad) VALUES (:n, 'KENDİ MÜŞTERİM')"),
                {{QStringLiteral("n"), QStringLiteral("K%1").arg(i)}});
    t.commit();
  }
  const auto loseStore = [] {
    for (const char* suffix : {"", "-wal", "-shm"})
      QFile::remove(workstation::localStorePath() + QLatin1String(suffix));
  };
  loseStore();
  const int entries = logRows(QStringLiteral("Programa Giriş"));
  const Outcome again = runProgram(home.path(), {QStringLiteral("--quit-after-start")});
  EXPECT_EQ(again.status, 0) << again.messages.toStdString();
  EXPECT_TRUE(again.messages.contains(QStringLiteral("Örnek şirket iş istasyonuna yeniden eklendi: ") +
                                      schema::demoCompanyFile()))
      << again.messages.toStdString();
  EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), entries + 1);
  EXPECT_EQ(customers(), 50);
  EXPECT_TRUE(demoUpToDate());

  // A demo file cut short: the new demo is made beside it.
  loseStore();
  {
    Connection demo(QStringLiteral("sqlite:") + schema::demoCompanyFile());
    demo.open();
    demo.exec(QStringLiteral("DELETE FROM Baslangic"));
  }
  const Outcome made = runProgram(home.path(), {QStringLiteral("--quit-after-start")});
  EXPECT_EQ(made.status, 0) << made.messages.toStdString();
  const QString said = QStringLiteral("Yarım kalmış örnek şirket dosyası kenara alındı: ");
  const int at = int(made.messages.indexOf(said));
  ASSERT_GE(at, 0) << made.messages.toStdString();
  const QString moved = made.messages.mid(at + said.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
  EXPECT_TRUE(QFileInfo(moved).isFile()) << moved.toStdString();
  EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), 1);
  EXPECT_EQ(customers(), 0);
  Connection old(QStringLiteral("sqlite:") + moved);
  old.open();
  EXPECT_EQ(old.scalar(QStringLiteral("SELECT COUNT(*) FROM Musteri WHERE Ad = 'KENDİ MÜŞTERİM'")).toInt(), 50);
}

// A run that nobody can answer (headless, without an unattended option)
// cannot show the company chooser or its error box: start-up fails with
// status 1 and says why on standard error, instead of ending in an abort.
TEST(Program, AHeadlessStartUpThatCannotAskFailsWithItsStatus) {
  const struct {
    const char* what;
    QStringList options;
    const char* says;
  } cases[] = {
      {"the company chooser", {}, "FormFirmaSec"},
      {"the message of a wrong option", {QStringLiteral("--add-company")}, "--add-company <ünvan> <şirket bağlantısı>"},
  };
  HomeFolder home;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = runProgram(home.path(), c.options);
    EXPECT_FALSE(run.crashed) << run.messages.toStdString();
    EXPECT_EQ(run.status, 1) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(QStringLiteral("balmo: Hata Mesajı: "))) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(QString::fromUtf8(c.says))) << run.messages.toStdString();
  }
}

// A display number no X server of this machine has: neither its lock file
// nor its socket is there.
QString unusedDisplay() {
  for (int n = 170;; ++n)
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
        !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      return QStringLiteral(":%1").arg(n);
}

// Started on X11 with no display to reach, the program does not abort in
// Qt's platform plugin: it says so and ends with the status of a failed
// start, having made nothing.
TEST(Program, WithoutADisplayItSaysSoAndFailsToStart) {
  const struct {
    const char* what;
    std::optional<QString> display;  // nullopt: DISPLAY unset
    const char* says;
  } cases[] = {
      {"DISPLAY unset", std::nullopt, "DISPLAY tanımlı değil"},
      {"no server on the display", unusedDisplay(), "ekranına bağlanılamadı"},
  };
  HomeFolder home;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QProcessEnvironment env = onPlatform("xcb");
    env.remove(QStringLiteral("DISPLAY"));
    if (c.display) env.insert(QStringLiteral("DISPLAY"), *c.display);
    const Outcome run = runProgram(home.path(), {QStringLiteral("--quit-after-start")}, env);
    EXPECT_FALSE(run.crashed) << run.messages.toStdString();
    EXPECT_EQ(run.status, 1) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(QStringLiteral("balmo: Ekran bağlantısı yok: "))) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(QString::fromUtf8(c.says))) << run.messages.toStdString();
    EXPECT_FALSE(QFileInfo::exists(schema::demoCompanyFile()));
  }
}

// The program on the display of env, run with an option that leaves it
// waiting: --stay-after-start in the main window, --wait-in-chooser in the
// company chooser of start-up.
class KeptOpen {
 public:
  KeptOpen(const QString& home, QProcessEnvironment env, const char* option) {
    env.insert(QStringLiteral("BALMO_HOME"), home);
    program_.setProcessEnvironment(env);
    program_.start(QStringLiteral(BALMO_PROGRAM), {QString::fromLatin1(option)});
  }
  ~KeptOpen() {
    if (program_.state() == QProcess::NotRunning) return;
    program_.kill();
    program_.waitForFinished();
  }
  // Waits until the program writes `line` to standard output (its window
  // is up); false when it ended first.
  bool reached(const char* line) {
    QString output;
    for (;;) {
      output += QString::fromUtf8(program_.readAllStandardOutput());
      if (output.contains(QLatin1String(line))) return true;
      if (!program_.waitForReadyRead(90000)) return false;
    }
  }
  void signal(int number) { ::kill(pid_t(program_.processId()), number); }
  Outcome finish() {
    Outcome run;
    if (!program_.waitForFinished(90000)) {
      run.messages = QStringLiteral("the program did not end");
      return run;
    }
    run.crashed = program_.exitStatus() == QProcess::CrashExit;
    run.status = program_.exitCode();
    run.messages = QString::fromUtf8(program_.readAllStandardError());
    return run;
  }

 private:
  // The program gets the signals' default handling whatever this test was
  // started with (a shell starts background jobs with SIGINT ignored).
  class Process : public QProcess {
   protected:
    void setupChildProcess() override {
      for (const int s : {SIGINT, SIGHUP, SIGTERM}) ::signal(s, SIG_DFL);
    }
  };
  Process program_;
};

// An X server of the test's own, on a display nobody uses.
class XServer {
 public:
  XServer() {
    server_.setProgram(QStringLiteral("Xvfb"));
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24")});
    server_.start();
    // The display's number, written once the server takes clients.
    while (server_.waitForReadyRead(30000)) {
      output_ += QString::fromUtf8(server_.readAllStandardOutput());
      if (output_.endsWith(QLatin1Char('\n'))) {
        display_ = QLatin1Char(':') + output_.trimmed();
        break;
      }
    }
  }
  ~XServer() { stop(); }
  // Empty when the server did not start.
  const QString& display() const { return display_; }
  QString failure() {
    return server_.errorString() + QLatin1Char(' ') + QString::fromUtf8(server_.readAllStandardError());
  }
  void stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished();
  }

 private:
  QProcess server_;
  QString output_, display_;
};

// However the kept-open program is ended from outside (a signal of the
// system, or its display going away at a logout or a dropped remote
// session) it closes its databases (no write-ahead log is left beside them).
// In the main window it logs its exit as a closed main window does and ends
// with status 0; in the company chooser, waiting in the dialog's own event
// loop, start-up failed: it logs neither an entry nor an exit and ends with
// status 1, in both cases without a crash.
TEST(Program, EndedFromOutsideItClosesItsDatabasesAndLogsTheExit) {
  const struct {
    const char* what;
    int signal;  // 0: the display is taken away
    const char* option;
    const char* waitsAfter;  // the line the program writes once it waits
    int status;
    int logged;  // "Programa Giriş" and "Programdan Çıkış" rows the run adds
  } cases[] = {
      {"SIGTERM", SIGTERM, "--stay-after-start", "balmo: started", 0, 1},
      {"SIGINT", SIGINT, "--stay-after-start", "balmo: started", 0, 1},
      {"SIGHUP", SIGHUP, "--stay-after-start", "balmo: started", 0, 1},
      {"display gone", 0, "--stay-after-start", "balmo: started", 0, 1},
      {"display gone in the company chooser", 0, "--wait-in-chooser", "balmo: chooser shown", 1, 0},
  };
  HomeFolder home;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool demoExists = QFileInfo::exists(schema::demoCompanyFile());
    const int entries = demoExists ? logRows(QStringLiteral("Programa Giriş")) : 0;
    const int exits = demoExists ? logRows(QStringLiteral("Programdan Çıkış")) : 0;

    std::optional<XServer> x;
    QProcessEnvironment env = onPlatform(c.signal == 0 ? "xcb" : "offscreen");
    if (c.signal == 0) {
      x.emplace();
      ASSERT_FALSE(x->display().isEmpty()) << "Xvfb (scripts/setup installs it): " << x->failure().toStdString();
      env.insert(QStringLiteral("DISPLAY"), x->display());
    }
    KeptOpen program(home.path(), env, c.option);
    ASSERT_TRUE(program.reached(c.waitsAfter)) << program.finish().messages.toStdString();
    if (c.signal != 0)
      program.signal(c.signal);
    else
      x->stop();
    const Outcome run = program.finish();

    EXPECT_FALSE(run.crashed) << run.messages.toStdString();
    EXPECT_EQ(run.status, c.status) << run.messages.toStdString();
    if (c.signal == 0) {
      EXPECT_TRUE(run.messages.contains(QStringLiteral("balmo: Ekran bağlantısı koptu"))) << run.messages.toStdString();
    }
    EXPECT_EQ(logRows(QStringLiteral("Programa Giriş")), entries + c.logged);
    EXPECT_EQ(logRows(QStringLiteral("Programdan Çıkış")), exits + c.logged);
    for (const QString& file : {schema::demoCompanyFile(), workstation::localStorePath()})
      EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << file.toStdString();
  }
}

}  // namespace

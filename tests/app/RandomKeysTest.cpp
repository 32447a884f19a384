// Random keys, text and clicks in every window the main window's command
// table opens, each in a process of its own (tests/helpers/RandomKeys.cpp):
// no window may end the program by a signal, hang, or let an exception reach
// the event loop. The commands are split into groups, one test case each, so
// that the groups run side by side. A failure names the command, the seed and
// the last events, and the line that replays it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStringList>

namespace {

constexpr int kGroups = 16;
constexpr int kEvents = 200;  // per window, in CI's short round
constexpr quint64 kSeed = 1;
constexpr int kWindowSeconds = 40;  // a window that takes longer hangs
constexpr int kLastEvents = 30;

// Commands whose windows still have a fault the random keys find, being
// mended on their own: left out of the round until then. Empty once they are.
const QSet<QString> kKnownFaults = {};

QString helperProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/balmo_random_keys"); }

struct HelperRun {
  bool finished = false;  // false: timed out
  bool crashed = false;
  int status = -1;  // the exit status, or the signal that ended it
  QStringList out;
  QString errors;
  qint64 milliseconds = 0;
};

HelperRun runHelper(const QStringList& args, int seconds) {
  QProcess p;
  p.start(helperProgram(), args);
  HelperRun r;
  QElapsedTimer t;
  t.start();
  r.finished = p.waitForFinished(seconds * 1000);
  if (!r.finished) {
    p.kill();
    p.waitForFinished();
  }
  r.milliseconds = t.elapsed();
  r.crashed = p.exitStatus() == QProcess::CrashExit;
  r.status = p.exitCode();
  r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  r.errors = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// The commands of the table whose window is there, as the helper lists
// them: name and window class.
const QList<QPair<QString, QString>>& commands() {
  static const QList<QPair<QString, QString>> all = [] {
    QList<QPair<QString, QString>> out;
    const HelperRun r = runHelper({QStringLiteral("list")}, 120);
    for (const QString& line : r.out) {
      const QStringList w = line.split(QLatin1Char(' '));
      if (w.size() == 3 && w[0] == QLatin1String("command")) out.append({w[1], w[2]});
    }
    return out;
  }();
  return all;
}

// What went wrong in a run, empty when nothing did.
QString fault(const HelperRun& r) {
  if (!r.finished) return QStringLiteral("hung (no end after %1 s)").arg(kWindowSeconds);
  if (r.crashed) return QStringLiteral("died of signal %1").arg(r.status);
  if (r.status == 3) {
    for (const QString& l : r.out)
      if (l.startsWith(QLatin1String("escaped: "))) return QStringLiteral("let an exception reach the event loop: ") + l.mid(9);
    return QStringLiteral("let an exception reach the event loop");
  }
  if (r.status != 0) return QStringLiteral("ended with status %1").arg(r.status);
  if (r.out.isEmpty() || !r.out.last().startsWith(QLatin1String("done "))) return QStringLiteral("did not finish its events");
  return {};
}

class RandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(RandomKeys, NoWindowOfTheGroupEndsTheProgramHangsOrLetsAnErrorEscape) {
  const auto& all = commands();
  ASSERT_GT(all.size(), 200) << "the helper listed too few commands";
  int ran = 0;
  for (int i = GetParam(); i < all.size(); i += kGroups) {
    const QString& command = all[i].first;
    if (kKnownFaults.contains(command)) continue;
    const QStringList args = {command, QString::number(kSeed), QString::number(kEvents)};
    const HelperRun r = runHelper(args, kWindowSeconds);
    ++ran;
    const QString why = fault(r);
    if (why.isEmpty()) continue;
    QStringList last;
    for (const QString& l : r.out)
      if (!l.startsWith(QLatin1String("escaped: ")) && !l.startsWith(QLatin1String("done "))) last << l;
    last = last.mid(qMax(0, int(last.size()) - kLastEvents));
    ADD_FAILURE() << command.toStdString() << " (" << all[i].second.toStdString() << "), seed " << kSeed << ", "
                  << why.toStdString() << "\nreplay: " << helperProgram().toStdString() << ' '
                  << args.join(QLatin1Char(' ')).toStdString() << "\nlast events:\n  "
                  << last.join(QStringLiteral("\n  ")).toStdString() << "\nstandard error (end):\n"
                  << r.errors.right(4000).toStdString();
  }
  EXPECT_GT(ran, 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, RandomKeys, ::testing::Range(0, kGroups));

}  // namespace

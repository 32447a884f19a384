#include "platform/ProgramEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QX11Info>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace programend {
namespace {

std::function<void()> closer;
bool closed = true;
Qt::HANDLE applicationThread = nullptr;
QtMessageHandler previousHandler = nullptr;

void runCloser() {
  closed = true;
  if (closer) closer();
}

bool displayLost() {
  return QX11Info::isPlatformX11() && QX11Info::connection() && xcb_connection_has_error(QX11Info::connection()) != 0;
}

// Qt's X11 plugin warns that the connection broke and calls exit(1) right
// after the warning (QXcbConnection::processXcbEvents, and the Xlib I/O
// error handler). The warning is the last moment at which the application,
// its windows and Qt's database layer are all still whole.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  previousHandler(type, context, text);
  if (type == QtDebugMsg || type == QtInfoMsg || closed || QThread::currentThreadId() != applicationThread ||
      !displayLost())
    return;
  int status = 0;
  try {
    runCloser();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "balmo: closing after the display went away failed: %s\n", e.what());
    status = 1;
  }
  std::fflush(nullptr);
  ::_exit(status);
}

int signalPipe[2] = {-1, -1};
volatile sig_atomic_t requested = 0;

void onSignal(int signal) {
  const int saved = errno;
  const char byte = char(signal);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void closeOnEnd(std::function<void()> close) {
  closer = std::move(close);
  closed = false;
  applicationThread = QThread::currentThreadId();
  if (!previousHandler) previousHandler = qInstallMessageHandler(onMessage);
}

void closeNow() {
  if (!closed) runCloser();
}

void quitOnSignals() {
  if (signalPipe[0] >= 0) return;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("balmo: signal pipe");
    return;
  }
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    requested = 1;
    QCoreApplication::exit(0);
  });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before = {};
    // A shell starts background programs with SIGINT ignored, nohup with
    // SIGHUP: they stay so.
    if (signal != SIGTERM && ::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

bool quitRequested() { return requested != 0; }

}  // namespace programend

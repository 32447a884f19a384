#include "platform/ProgramEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <QX11Info>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace programend {
namespace {

std::function<int()> closer;
bool closed = true;
Qt::HANDLE applicationThread = nullptr;
QtMessageHandler previousHandler = nullptr;

int runCloser() {
  closed = true;
  return closer ? closer() : 0;
}

bool displayLost() {
  return QX11Info::isPlatformX11() && QX11Info::connection() && xcb_connection_has_error(QX11Info::connection()) != 0;
}

// Qt makes its platform plugin while the application object is made, and
// ends with a fatal error (qFatal, an abort) when none could be made: on X11,
// the display could not be reached. Nothing of the program is open yet.
[[noreturn]] void endWithoutDisplay() {
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty())
    std::fprintf(stderr, "balmo: Ekran bağlantısı yok: DISPLAY tanımlı değil; program açılamadı.\n");
  else
    std::fprintf(stderr, "balmo: Ekran bağlantısı yok: \"%s\" ekranına bağlanılamadı; program açılamadı.\n",
                 display.constData());
  std::fflush(nullptr);
  ::_exit(1);
}

// A dialog made as a local object of a function whose exec() is still
// running (TFormFirmaSec chooser(this) in the main window's start-up, a
// message box) is a child of its owner: `close` deleting the owner would hand
// the dialog's stack memory to free(), which the C library reports as a
// double free and aborts. Freed from their owners, such windows stay as they
// are until the process ends.
void freeOwnedWindows() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->parentWidget()) window->setParent(nullptr, window->windowFlags());
}

// Qt's X11 plugin warns that the connection broke and calls exit(1) right
// after the warning (QXcbConnection::processXcbEvents, and the Xlib I/O
// error handler), in whatever event loop noticed it: the application's, a
// modal dialog's, or processEvents() of a splash window. The warning is the
// last moment at which the application, its windows and Qt's database layer
// are all still whole. Ending here with _exit skips static destruction,
// which would free Qt's objects while windows of the stack below still use
// them.
[[noreturn]] void endOnLostDisplay() {
  std::fprintf(stderr, "balmo: Ekran bağlantısı koptu; veritabanları kapatılıp program kapanıyor.\n");
  int status = 1;
  try {
    freeOwnedWindows();
    status = runCloser();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "balmo: Ekran bağlantısı koptuktan sonra kapanış tamamlanamadı: %s\n", e.what());
    status = 1;
  }
  std::fflush(nullptr);
  ::_exit(status);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  previousHandler(type, context, text);
  // The application object is there (made first thing in its constructor)
  // but its platform plugin is not.
  if (type == QtFatalMsg && QCoreApplication::instance() && QGuiApplication::platformName().isEmpty())
    endWithoutDisplay();
  if (type == QtDebugMsg || type == QtInfoMsg || closed || QThread::currentThreadId() != applicationThread ||
      !displayLost())
    return;
  endOnLostDisplay();
}

void watchMessages() {
  if (!previousHandler) previousHandler = qInstallMessageHandler(onMessage);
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

void failCleanlyWithoutDisplay() { watchMessages(); }

void closeOnEnd(std::function<int()> close) {
  closer = std::move(close);
  closed = false;
  applicationThread = QThread::currentThreadId();
  watchMessages();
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
  // A write to a display whose server is gone raises SIGPIPE, which would
  // end the program on the spot with its databases open; ignored, the write
  // fails and the X11 plugin reports the broken connection, which closes the
  // program as above.
  ::signal(SIGPIPE, SIG_IGN);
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

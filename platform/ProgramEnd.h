// The ways a program ends other than its user's closing it: a signal of the
// system (a logout, `kill`, Ctrl+C), the display going away, and no display to
// start on. Each ends with the program's databases closed, as a normal end
// does, and a message on standard error.
#pragma once
#include <functional>

namespace programend {

// Called first in main(), before the application object is made. Qt ends a
// start whose display cannot be reached (DISPLAY unset or naming no X
// server) with a fatal error of its platform plugin, an abort and a core
// dump: the program ends instead with "Ekran bağlantısı yok" on standard
// error and status 1. Nothing of the program is open yet.
void failCleanlyWithoutDisplay();

// Runs `close` once, at the first of:
// - closeNow(), which the program calls on its normal way out of main();
// - the connection to the X11 display breaking (a logout, a dropped remote
//   session, the server gone), in whatever event loop it is noticed: the
//   application's, a modal dialog's own (the company chooser and the
//   password of start-up, a message box), or the events a splash window
//   processes. Qt's X11 plugin then writes a warning and calls exit(1),
//   which would destroy the static objects of Qt's database layer before the
//   program's connections: `close` runs inside that warning, with everything
//   still there. A window that another one owns (a dialog whose exec() is
//   still on the stack, made there as a local object) is first taken from its
//   owner, so that `close` deleting the owner does not free it a second
//   time. The process then ends, without static destruction, with the
//   status `close` returns (1 if it threw), after "Ekran bağlantısı koptu" on
//   standard error.
// Called on the application's thread after the application object is made.
void closeOnEnd(std::function<int()> close);
void closeNow();

// SIGTERM, and SIGINT and SIGHUP unless the program was started with them
// ignored, end every running event loop the normal way
// (QCoreApplication::exit(0)), on the application's thread: the handler
// only writes to a pipe that a socket notifier reads. The same signal again
// ends the program at once. Called after the application object is made.
void quitOnSignals();
// Whether a signal asked the program to end. Start-up that has not reached
// its event loop yet (whose exit would be lost) asks this before entering it.
bool quitRequested();

}  // namespace programend

// The ways a program ends other than its user's closing it: a signal of the
// system (a logout, `kill`, Ctrl+C) and the display going away. Each ends
// with the program's databases closed, as a normal end does.
#pragma once
#include <functional>

namespace programend {

// Runs `close` once, at the first of:
// - closeNow(), which the program calls on its normal way out of main();
// - the connection to the X11 display breaking (a logout, a dropped remote
//   session, the server gone). Qt's X11 plugin then writes a warning and
//   calls exit(1), which would destroy the static objects of Qt's database
//   layer before the program's connections: `close` runs inside that
//   warning, with everything still there, and the process ends with status 0
//   once it has run (1 if it threw).
// Called on the application's thread after the application object is made.
void closeOnEnd(std::function<void()> close);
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

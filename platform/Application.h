// The program's application object. Every event passes its notify(): an
// exception that escapes every handler below (a close, a focus change, a
// timer) ends there, shown once as guard() shows it and written to the log,
// and the program goes on. Qt's event loop never sees one.
#pragma once
#include <QApplication>

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // How many exceptions reached notify() so far, and what the last one was
  // ("Abort", the text of a refusal or failure): none should, since every
  // handler a user's action runs is guarded. The random-key test
  // (tests/helpers/RandomKeys.cpp) fails a window on the first one.
  static int escapedEvents();
  static QString lastEscaped();
};

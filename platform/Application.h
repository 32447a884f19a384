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

  // What the last exception that reached notify() was ("Abort", the text of
  // a refusal or failure); escapedCount() (platform/Frame.h) counts them.
  // None should, since every handler a user's action runs is guarded: the
  // random-key test (tests/helpers/RandomKeys.cpp) fails a window on the first.
  static QString lastEscaped();
};

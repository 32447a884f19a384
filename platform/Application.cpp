#include "platform/Application.h"

#include <exception>

#include "platform/Frame.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportEscaped(std::current_exception());
    return false;
  }
}

/*
 * Catches what escapes an event's handlers, keeps a short description of it for lastEscaped(),
 * passes it to reportEscaped() and answers Qt that the event was not handled.
 */
#include "platform/Application.h"

#include <exception>

#include "platform/Database.h"
#include "platform/Frame.h"

namespace {

QString g_lastEscaped;

QString describe(const std::exception_ptr& error) {
  try {
    // Rethrowing lets the catch clauses sort the error by type; the first that fits wins, so
    // std::exception stands after the program's own types.
    std::rethrow_exception(error);
  } catch (const Abort&) {
    return QStringLiteral("Abort");
  } catch (const UserError& e) {
    return QStringLiteral("UserError: ") + e.message();
  } catch (const DatabaseError& e) {
    return QStringLiteral("DatabaseError: ") + e.message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown exception");
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

QString Application::lastEscaped() { return g_lastEscaped; }

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    g_lastEscaped = describe(std::current_exception());
    reportEscaped(std::current_exception());
    return false;
  }
}

#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/Frame.h"

namespace {

QHash<QString, WindowFactory>& factories() {
  static QHash<QString, WindowFactory> registry;
  return registry;
}

QString objectNameOf(const QString& windowClass) {
  return windowClass.startsWith(QLatin1Char('T')) ? windowClass.mid(1) : windowClass;
}

QWidget* create(const WindowRequest& request) {
  const auto it = factories().constFind(request.windowClass);
  if (it == factories().constEnd()) {
    const QString& asked = request.askedBy.isEmpty() ? request.caption : request.askedBy;
    const QString name = asked.isEmpty() ? request.windowClass : asked;
    dialogs::information(QStringLiteral("\"%1\" penceresi programın bu sürümünde henüz yok.").arg(name), name);
    return nullptr;
  }
  QWidget* w = (*it)(request);
  if (w && w->objectName().isEmpty()) w->setObjectName(objectNameOf(request.windowClass));
  return w;
}

}  // namespace

namespace windows {

void registerWindow(const QString& windowClass, WindowFactory factory) {
  factories().insert(windowClass, std::move(factory));
}

bool isRegistered(const QString& windowClass) { return factories().contains(windowClass); }

void clearRegistry() { factories().clear(); }

QWidget* open(const WindowRequest& request) {
  if (request.showing == Showing::Modal) {
    exec(request);
    return nullptr;
  }
  QWidget* w = create(request);
  if (!w) return nullptr;
  MainFrame* frame = MainFrame::instance();
  if (request.showing == Showing::Child && frame) {
    frame->addChild(w);
  } else {
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
  }
  return w;
}

int exec(const WindowRequest& request, QVariant* choice) {
  std::unique_ptr<QWidget> w(create(request));
  auto* dialog = qobject_cast<QDialog*>(w.get());
  const int result = dialog ? dialogs::exec(*dialog) : int(QDialog::Rejected);
  if (choice) *choice = result == QDialog::Accepted ? dialog->property("choice") : QVariant();
  return result;
}

QWidget* findOpen(const QString& windowClass) {
  const QString name = objectNameOf(windowClass);
  MainFrame* frame = MainFrame::instance();
  if (frame) {
    for (QWidget* w : frame->childWindows())
      if (w->objectName() == name) return w;
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && w->objectName() == name) return w;
  return nullptr;
}

bool bringToFront(const QString& windowClass) {
  QWidget* w = findOpen(windowClass);
  if (!w) return false;
  MainFrame* frame = MainFrame::instance();
  if (frame && frame->childWindows().contains(w)) {
    frame->activate(w);
  } else {
    w->raise();
    w->activateWindow();
  }
  return true;
}

}  // namespace windows

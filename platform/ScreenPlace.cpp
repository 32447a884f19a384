#include "platform/ScreenPlace.h"
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect placedWithin(const QSize& preferred, const QRect& available, const QMargins& frame, const QPoint& centre) {
  const QRect area = available.marginsRemoved(frame);
  const QSize size = preferred.boundedTo(area.size()).expandedTo(QSize(1, 1));
  QRect r(QPoint(0, 0), size);
  r.moveCenter(centre.isNull() ? area.center() : centre);
  // Inside the area: first the right and bottom edges, then the left and top
  // ones, so a window as large as the area starts at its corner.
  r.moveRight(std::min(r.right(), area.right()));
  r.moveBottom(std::min(r.bottom(), area.bottom()));
  r.moveLeft(std::max(r.left(), area.left()));
  r.moveTop(std::max(r.top(), area.top()));
  return r;
}

namespace {

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

void placeOnScreen(QWidget* window, QWidget* owner, const QSize& preferred) {
  QWidget* over = owner ? owner->window() : mainWindow();
  QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    window->resize(preferred);
    return;
  }
  // The title bar and borders the window manager adds: the owner's when it is
  // shown with them, else a usual one.
  QMargins frame(4, 30, 4, 4);
  if (over && over->isVisible()) {
    const QRect outer = over->frameGeometry();
    const QRect inner = over->geometry();
    if (outer != inner)
      frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  }
  const QPoint centre = over && over->isVisible() ? over->geometry().center() : QPoint();
  window->setGeometry(placedWithin(preferred, screen->availableGeometry(), frame, centre));
}

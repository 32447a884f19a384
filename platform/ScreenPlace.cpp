#include "platform/ScreenPlace.h"
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// The area a test set, while its scope lives.
std::optional<QRect>& setArea() {
  static std::optional<QRect> area;
  return area;
}

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

// `r` moved inside `area`: first the right and bottom edges, then the left
// and top ones, so a rectangle as large as the area starts at its corner.
QRect movedInside(QRect r, const QRect& area) {
  r.moveRight(std::min(r.right(), area.right()));
  r.moveBottom(std::min(r.bottom(), area.bottom()));
  r.moveLeft(std::max(r.left(), area.left()));
  r.moveTop(std::max(r.top(), area.top()));
  return r;
}

}  // namespace

QRect placedWithin(const QSize& preferred, const QRect& available, const QMargins& frame, const QPoint& centre) {
  const QRect area = available.marginsRemoved(frame);
  const QSize size = preferred.boundedTo(area.size()).expandedTo(QSize(1, 1));
  QRect r(QPoint(0, 0), size);
  r.moveCenter(centre.isNull() ? area.center() : centre);
  return movedInside(r, area);
}

QRect keptWithin(const QRect& current, const QRect& available, const QMargins& frame) {
  const QRect area = available.marginsRemoved(frame);
  if (area.contains(current)) return current;
  QRect r(current.topLeft(), current.size().boundedTo(area.size()).expandedTo(QSize(1, 1)));
  return movedInside(r, area);
}

QRect cascadedWithin(const QSize& size, const QRect& area, const QRect& last, int step) {
  QRect r(area.topLeft(), size.boundedTo(area.size()).expandedTo(QSize(1, 1)));
  if (last.isNull()) return r;
  QPoint at = last.topLeft() + QPoint(step, step);
  if (at.x() + r.width() - 1 > area.right()) at.setX(area.left());
  if (at.y() + r.height() - 1 > area.bottom()) at.setY(area.top());
  r.moveTopLeft(at);
  return movedInside(r, area);
}

QRect availableArea(const QWidget* near) {
  if (setArea()) return *setArea();
  const QWidget* over = near ? near->window() : nullptr;
  // A window not yet shown is on no screen of its own: the main window's.
  if (!over || !over->isVisible()) over = mainWindow();
  QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

AvailableAreaScope::AvailableAreaScope(const QRect& area) : before_(setArea().value_or(QRect())) { setArea() = area; }

AvailableAreaScope::~AvailableAreaScope() {
  if (before_.isNull())
    setArea().reset();
  else
    setArea() = before_;
}

QMargins windowFrameMargins(const QWidget* over) {
  if (over && over->isVisible()) {
    const QRect outer = over->frameGeometry();
    const QRect inner = over->geometry();
    if (outer != inner)
      return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
  }
  // Before the window manager framed it: a usual title bar and borders.
  return QMargins(4, 30, 4, 4);
}

void placeOnScreen(QWidget* window, QWidget* owner, const QSize& preferred) {
  QWidget* over = owner ? owner->window() : mainWindow();
  const QRect area = availableArea(over);
  if (area.isNull()) {
    window->resize(preferred);
    return;
  }
  const QPoint centre = over && over->isVisible() ? over->geometry().center() : QPoint();
  window->setGeometry(placedWithin(preferred, area, windowFrameMargins(over ? over : mainWindow()), centre));
}

void keepOnScreen(QWidget* window) {
  if (window->isMaximized() || window->isFullScreen()) return;
  const QRect area = availableArea(window);
  if (area.isNull()) return;
  // Framed already: its own frame; else that of the main window.
  const QMargins frame =
      window->frameGeometry() != window->geometry() ? windowFrameMargins(window) : windowFrameMargins(mainWindow());
  const QRect kept = keptWithin(window->geometry(), area, frame);
  if (kept == window->geometry()) return;
  // A window made at a fixed size larger than the area takes the area's.
  if (kept.width() < window->minimumWidth() && window->minimumWidth() == window->maximumWidth())
    window->setMinimumWidth(kept.width());
  if (kept.height() < window->minimumHeight() && window->minimumHeight() == window->maximumHeight())
    window->setMinimumHeight(kept.height());
  window->setGeometry(kept);
}

namespace {

bool isPlacedWindow(const QWidget* w) {
  if (!w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow: return false;
    default: return true;
  }
}

// Watches every widget of the program for the showing of a top-level window.
class ScreenKeeper : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!isPlacedWindow(w) || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
    keepOnScreen(w);
    // In front of what opened it, once it is on the screen; a window shown
    // after it takes the front instead.
    newest_ = w;
    QTimer::singleShot(0, w, [this, p = QPointer<QWidget>(w)] {
      if (!p || !p->isVisible() || p != newest_) return;
      p->raise();
      p->activateWindow();
    });
    return false;
  }

 private:
  QPointer<QWidget> newest_;
};

}  // namespace

void keepWindowsOnScreen() {
  static QPointer<ScreenKeeper> keeper;
  if (keeper || !qApp) return;
  keeper = new ScreenKeeper;
  keeper->setParent(qApp);
  qApp->installEventFilter(keeper);
}

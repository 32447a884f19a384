/*
 * Filters the application's key events for one window and replaces a plain Up or Down with a
 * Backtab or Tab sent to the focused control. The filter object is the window's child, so it goes
 * when the window goes.
 */
#include "platform/ArrowFocus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/EntryForm.h"

namespace {

// Whether w or one of its parents is a T (a combo box's line edit, a spin
// box's line edit, a grid's cell editor).
template <class T>
bool within(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<const T*>(w)) return true;
  return false;
}

bool keepsArrows(const QWidget* w) {
  return within<QAbstractItemView>(w) || within<QComboBox>(w) || within<QAbstractSpinBox>(w) ||
         within<QPlainTextEdit>(w) || within<QTextEdit>(w);
}

class ArrowFocus : public QObject {
 public:
  explicit ArrowFocus(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }
  ~ArrowFocus() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's arrows count as well, since their flag is masked out; an arrow with Shift, Ctrl
    // or Alt passes untouched.
    if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    QWidget* focus = focusedReceiver(window_, watched);
    if (!focus || keepsArrows(focus)) return false;
    // Accepting the override keeps a shortcut on the arrow from firing; the key then comes again
    // as a KeyPress, which moves the focus.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    const bool forward = key->key() == Qt::Key_Down;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    // This event passes the filter too, but its key is neither Up nor Down, so it is let through.
    QCoreApplication::sendEvent(focus, &tab);
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

void moveFocusWithArrows(QWidget* window) { new ArrowFocus(window); }

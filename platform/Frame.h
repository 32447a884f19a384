// The main window, an MDI frame holding the modeless child windows, and
// guard(), the one place where exceptions of event handlers end.
//
// Exceptions never cross Qt's event loop. Every slot, button and key handler
// of the window layer runs its action through guard(): Abort ends the action
// silently (a check already told the user, or needs not), a UserError is
// shown as a warning under its caption, a DatabaseError or any other
// std::exception is shown as an error (a row another user changed under a
// save, as a warning under the window's caption), and the event loop goes on.
//
//   connectGuarded(button, &QPushButton::clicked, this, [this] { kaydet(); });
#pragma once
#include <QMainWindow>
#include <QMetaObject>
#include <exception>
#include <functional>
#include <utility>

class QCloseEvent;
class QMdiArea;
class QMdiSubWindow;

// How guard() shows a DatabaseError: as an error ("Hata Mesajı", through the
// error handler below), or as a warning ("Uyarı"), as data-aware controls and
// entry windows show a refused value or save.
enum class ShowAs { Error, Warning };

// Runs the action; returns true when it ran to its end.
bool guard(const std::function<void()>& action, ShowAs showAs = ShowAs::Error);

// What a window's close does first (the focused control's typed value, a
// grid's open cell), run through guard(): a value the control cannot take is
// refused as on leaving the control (the message, the focus kept on it) and
// the close is given up. Returns whether the close may go on.
//
//   void TFormX::closeEvent(QCloseEvent* event) {
//     if (!closeAfter(event, [this] { DataControl::commitFocused(); })) return;
//     ...
bool closeAfter(QCloseEvent* event, const std::function<void()>& commit);

// Ends an exception that reached the program's outermost event handling
// (Application::notify): shown as guard() shows it, written to the log, the
// program going on.
void reportEscaped(std::exception_ptr error);
// How many exceptions reached reportEscaped since the program started: none
// should, every handler guarding its own action (tests read it).
int escapedCount();

// What guard() does with an error message: dialogs::error(message) unless the
// program sets another handler (the shell logs errors as its error mode says).
void setErrorHandler(std::function<void(const QString& message)> handler);

// Connects a signal to an action run through guard().
template <class Sender, class Signal>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context,
                                       std::function<void()> action) {
  return QObject::connect(sender, signal, context, [action = std::move(action)] { guard(action); });
}

// A window of its own (not in the frame) freed when it closes: a close
// asked for while a modal window is open waits until none is, as the
// frame's child windows do (the code that opened the modal still runs).
void holdCloseWhileModal(QWidget* window);

// Runs an action once, msec from now, through guard() (a window's timer:
// what it throws ends there), unless context is gone by then.
void singleShotGuarded(int msec, QObject* context, std::function<void()> action);

// Closes a window: a dialog is rejected, a child window of the frame closes
// with its MDI sub-window (and is freed), any other widget is closed.
void closeWindow(QWidget* window);

class MainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainFrame(QWidget* parent = nullptr);
  ~MainFrame() override;

  // The program's one main window; nullptr while there is none.
  static MainFrame* instance();

  QMdiArea* mdiArea() const { return mdi_; }

  // Brings the open child window of class W to the front, or creates it from
  // args when none is open.
  template <class W, class... Args>
  W* showChild(Args&&... args) {
    if (W* w = child<W>()) {
      activate(w);
      return w;
    }
    return addChild(new W(std::forward<Args>(args)...));
  }

  // The same for windows of one class told apart by their objectName.
  template <class W, class... Args>
  W* showNamedChild(const QString& name, Args&&... args) {
    if (W* w = child<W>(name)) {
      activate(w);
      return w;
    }
    W* w = new W(std::forward<Args>(args)...);
    w->setObjectName(name);
    return addChild(w);
  }

  // The open child window of class W (with that objectName when one is
  // given), or nullptr.
  template <class W>
  W* child(const QString& name = {}) const {
    for (QWidget* w : childWindows()) {
      W* c = dynamic_cast<W*>(w);
      if (c && (name.isEmpty() || c->objectName() == name)) return c;
    }
    return nullptr;
  }

  // Puts a widget into the MDI area as a child window: shown, activated, and
  // freed when it is closed. A widget resized before keeps that size. The
  // sub-window closes with the window whichever way it ends: a dialog that
  // ends (accept, reject), a window that closes itself (its Kapat, Esc).
  template <class W>
  W* addChild(W* window) {
    addChildWindow(window);
    return window;
  }

  QList<QWidget*> childWindows() const;  // the open ones, in creation order
  QWidget* activeChild() const;
  void activate(QWidget* childWindow);
  // Where child windows open, in the MDI area's viewport's coordinates.
  QRect childArea() const;

 private:
  void addChildWindow(QWidget* window);
  void placeChild(QMdiSubWindow* sub, const QSize& size, const QRect& lastPlace);

  QMdiArea* mdi_;
};

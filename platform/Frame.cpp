#include "platform/Frame.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ScreenPlace.h"

namespace {

MainFrame* g_frame = nullptr;
int g_escaped = 0;

std::function<void(const QString&)>& errorHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}

// Shows a message without letting anything escape: this runs in a catch block.
void show(const QString& message, ShowAs showAs, const QString& caption = QStringLiteral("Uyarı")) {
  try {
    if (showAs == ShowAs::Warning)
      dialogs::warning(message, caption);
    else if (errorHandler())
      errorHandler()(message);
    else
      dialogs::error(message);
  } catch (const std::exception& e) {
    qWarning("%s (while showing: %s)", e.what(), qPrintable(message));
  } catch (...) {
    qWarning("unknown exception while showing: %s", qPrintable(message));
  }
}

// The caption of the window the user works in: a modal dialog, else the
// frame's active child window, else the active window.
QString activeCaption() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w && g_frame)
    if (QMdiSubWindow* sub = g_frame->mdiArea()->activeSubWindow()) w = sub->widget();
  if (!w) w = QApplication::activeWindow();
  const QString caption = w ? w->windowTitle() : QString();
  return caption.isEmpty() ? QStringLiteral("Uyarı") : caption;
}

// Closes a child window's sub-window when the window closes itself (its
// Kapat, Esc, close()): the frame goes with the window instead of staying
// behind empty. The window decides first; a close it refuses (a question
// answered No) leaves both open. A sub-window closing its window meets the
// window's close again and takes no second turn.
//
// A close that comes while a modal window is open (a timer, or a button's
// click that lands a moment after its key, inside a preview's or a
// picker's own loop) waits until no modal window is left: the code that
// opened the modal (the window's, or a rule's working on its datasets) is
// still running under it, and the window freed there would free the modal
// and its opener under them. The close then runs as it would have.
//
// "Open" counts until the modal's own loop has ended, not only while it is
// shown: a modal that has just hidden still runs its loop a moment, and the
// code that opened it (the window's) resumes only after. The window's event
// loop level, taken when it is made, tells: a deeper level is a loop some
// code under the window still runs.
bool underAModal(int baseLevel) {
  return QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > baseLevel;
}

// Runs `close` once no modal window or deeper loop runs any more, checking
// every 50 ms on the timer `waiting` (made on its first use, owned by `owner`).
void closeWhenFree(QObject* owner, QTimer*& waiting, int baseLevel, std::function<void()> close) {
  if (!waiting) {
    QTimer* timer = waiting = new QTimer(owner);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, baseLevel, close = std::move(close)] {
      if (underAModal(baseLevel)) return;
      timer->stop();
      guard(close);
    });
  }
  waiting->start();
}

class SubWindowCloser : public QObject {
 public:
  SubWindowCloser(QWidget* window, QMdiSubWindow* sub)
      : QObject(sub), window_(window), sub_(sub), level_(QThread::currentThread()->loopLevel()) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    if (underAModal(level_)) {
      event->ignore();
      closeWhenFree(this, waiting_, level_, [this] { sub_->close(); });
      return true;
    }
    // The window's own handling, without this filter seeing the event again.
    // What its close throws gives the close up.
    window_->removeEventFilter(this);
    if (!guard([this, event] { QCoreApplication::sendEvent(window_, event); })) event->ignore();
    window_->installEventFilter(this);
    if (event->isAccepted() && !sub_->isHidden()) sub_->close();
    return true;
  }

 private:
  QWidget* window_;
  QMdiSubWindow* sub_;
  int level_;
  QTimer* waiting_ = nullptr;
};

// The same wait for a window of its own (not in the frame) that is freed
// when it closes.
//
// A dialog ends (done, accept, reject) without a close event, and Qt frees
// one marked to be freed on its close right there, with deleteLater: a
// delete the event loop runs next, inside a picker's or a menu's loop if
// the dialog ended under one (Alt+K's click on "Kapat" landing there). So a
// dialog is not marked; it is freed here once it has ended and no modal or
// deeper loop runs any more.
class ModalCloseHolder : public QObject {
 public:
  explicit ModalCloseHolder(QWidget* window)
      : QObject(window), window_(window), level_(QThread::currentThread()->loopLevel()) {
    window->installEventFilter(this);
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog && dialog->testAttribute(Qt::WA_DeleteOnClose)) {
      dialog->setAttribute(Qt::WA_DeleteOnClose, false);
      connect(dialog, &QDialog::finished, this, [this] {
        if (underAModal(level_))
          closeWhenFree(this, freeing_, level_, [this] { window_->deleteLater(); });
        else
          window_->deleteLater();
      });
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window_) return false;
    event->ignore();
    closeWhenFree(this, waiting_, level_, [this] { window_->close(); });
    return true;
  }

 private:
  QWidget* window_;
  int level_;
  QTimer* waiting_ = nullptr;
  QTimer* freeing_ = nullptr;
};

// Keeps the sub-window's close command to Ctrl+F4: the desktop's other
// close key (Ctrl+W) belongs to the windows' own commands. The sub-window
// makes its system menu again as its style changes, so every action it
// gets or changes is looked at.
class CloseKeyKeeper : public QObject {
 public:
  explicit CloseKeyKeeper(QMdiSubWindow* sub) : QObject(sub) {
    sub->installEventFilter(this);
    for (QAction* a : sub->actions()) keep(a);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged)
      keep(static_cast<QActionEvent*>(event)->action());
    return false;
  }

 private:
  static void keep(QAction* a) {
    QList<QKeySequence> keys = a->shortcuts();
    if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0) a->setShortcuts(keys);
  }
};

// Keeps a child window as large as its controls need: a window that shows
// a further part (a grid, a panel) grows its sub-window, inside the frame's
// area, instead of squeezing what it shows.
class ChildFitter : public QObject {
 public:
  ChildFitter(QWidget* window, QMdiSubWindow* sub, MainFrame* frame)
      : QObject(sub), window_(window), sub_(sub), frame_(frame) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::LayoutRequest && !pending_) {
      pending_ = true;
      // Once the window's layout has taken its new minimum.
      QMetaObject::invokeMethod(
          this, [this] { fit(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void fit() {
    pending_ = false;
    if (sub_->isHidden() || sub_->isMaximized() || sub_->isMinimized()) return;
    const QSize needed = sub_->minimumSizeHint().expandedTo(sub_->minimumSize());
    if (needed.width() <= sub_->width() && needed.height() <= sub_->height()) return;
    const QRect area = frame_->childArea();
    QRect r(sub_->pos(), sub_->size().expandedTo(needed).boundedTo(area.size()));
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    r.moveLeft(std::max(r.left(), area.left()));
    r.moveTop(std::max(r.top(), area.top()));
    sub_->setGeometry(r);
  }

  QWidget* window_;
  QMdiSubWindow* sub_;
  MainFrame* frame_;
  bool pending_ = false;
};

}  // namespace

bool guard(const std::function<void()>& action, ShowAs showAs) {
  try {
    action();
    return true;
  } catch (const Abort&) {
  } catch (const UserError& e) {
    show(e.message(), ShowAs::Warning, e.caption());
  } catch (const dialogs::Unanswered& e) {
    // A headless run met a dialog nobody answered; the Script keeps a record.
    qWarning("%s", e.what());
  } catch (const DatabaseError& e) {
    // Another user's change is no fault of the program: the user is told
    // under the window's caption, and nothing goes to the error log.
    if (e.cause() == DatabaseError::Cause::RowChanged)
      show(e.message(), ShowAs::Warning, activeCaption());
    else
      show(e.message(), showAs);
  } catch (const std::exception& e) {
    show(QString::fromLocal8Bit(e.what()), ShowAs::Error);
  } catch (...) {
    show(QStringLiteral("Bilinmeyen bir hata oluştu"), ShowAs::Error);
  }
  return false;
}

void setErrorHandler(std::function<void(const QString& message)> handler) { errorHandler() = std::move(handler); }

bool closeAfter(QCloseEvent* event, const std::function<void()>& commit) {
  if (guard(commit, ShowAs::Warning)) return true;
  event->ignore();
  return false;
}

int escapedCount() { return g_escaped; }

void reportEscaped(std::exception_ptr error) {
  ++g_escaped;
  guard([&error] {
    try {
      std::rethrow_exception(error);
    } catch (const Abort&) {
      throw;
    } catch (const std::exception& e) {
      qWarning("Olay işlenirken yakalanmamış hata: %s", e.what());
      throw;
    } catch (...) {
      qWarning("Olay işlenirken yakalanmamış bilinmeyen hata");
      throw;
    }
  });
}

void singleShotGuarded(int msec, QObject* context, std::function<void()> action) {
  QTimer::singleShot(msec, context, [action = std::move(action)] { guard(action); });
}

void holdCloseWhileModal(QWidget* window) {
  if (window) new ModalCloseHolder(window);
}

void closeWindow(QWidget* window) {
  if (!window) return;
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->reject();
  } else if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    sub->close();
  } else {
    window->close();
  }
}

// ---------------------------------------------------------------------------
// MainFrame

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setCentralWidget(mdi_);
  g_frame = this;
}

MainFrame::~MainFrame() {
  if (g_frame == this) g_frame = nullptr;
}

MainFrame* MainFrame::instance() { return g_frame; }

QList<QWidget*> MainFrame::childWindows() const {
  QList<QWidget*> out;
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    // A closed sub-window is hidden until its deletion is processed.
    if (!sub->isHidden() && sub->widget()) out << sub->widget();
  }
  return out;
}

QWidget* MainFrame::activeChild() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

void MainFrame::activate(QWidget* childWindow) {
  auto* sub = qobject_cast<QMdiSubWindow*>(childWindow->parentWidget());
  if (!sub) return;
  if (sub->isMinimized()) sub->showNormal();
  // Brought back inside the area should the frame have shrunk meanwhile.
  if (!sub->isMaximized()) {
    const QRect kept = keptWithin(sub->geometry(), childArea());
    if (kept != sub->geometry() && kept.width() >= sub->minimumWidth() && kept.height() >= sub->minimumHeight())
      sub->setGeometry(kept);
  }
  mdi_->setActiveSubWindow(sub);
}

void MainFrame::addChildWindow(QWidget* window) {
  // The sub-window frees the window with it when it closes, and its close
  // waits for a modal's end (SubWindowCloser). A dialog is not marked to be
  // freed on its own close: it would be freed when it ends (done, accept,
  // reject) without a close event, under a loop still running (see
  // ModalCloseHolder); its end closes the sub-window instead, below.
  window->setAttribute(Qt::WA_DeleteOnClose, !qobject_cast<QDialog*>(window));
  // A window made with a size of its own keeps it (as far as the area
  // allows) instead of shrinking to what its layout needs at least.
  const bool sized = window->testAttribute(Qt::WA_Resized);
  const QSize size = window->size();
  // The window the new one steps down from: the active one, else the newest.
  QMdiSubWindow* last = mdi_->activeSubWindow();
  if (!last || last->isHidden()) {
    last = nullptr;
    for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder))
      if (!s->isHidden() && !s->isMinimized() && !s->isMaximized()) last = s;
  }
  const QRect lastPlace = last && !last->isMaximized() ? last->geometry() : QRect();
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A dialog that ends (accepted, rejected or done) hides itself; its
  // sub-window goes with it instead of staying behind as an empty frame.
  if (auto* dialog = qobject_cast<QDialog*>(window)) connect(dialog, &QDialog::finished, sub, &QWidget::close);
  // Any other window that closes itself closes its sub-window too.
  new SubWindowCloser(window, sub);
  new CloseKeyKeeper(sub);
  new ChildFitter(window, sub, this);
  sub->show();
  QSize outer = sub->size();
  if (sized && window->size() != size) outer = sub->size() + size - window->size();
  placeChild(sub, outer, lastPlace);
  mdi_->setActiveSubWindow(sub);
  sub->raise();
}

QRect MainFrame::childArea() const {
  // The frame itself is kept on the screen (keepWindowsOnScreen) and fills
  // it in the program, so its area is on the screen too.
  return mdi_->viewport()->rect();
}

void MainFrame::placeChild(QMdiSubWindow* sub, const QSize& size, const QRect& lastPlace) {
  // Opened maximised, as the area opens one after a maximised window.
  if (sub->isMaximized()) return;
  const QRect area = childArea();
  // One title bar down and right of the window before.
  const int step = std::max(sub->height() - sub->widget()->height(), 20);
  const QRect place = cascadedWithin(size, area, lastPlace, step);
  if (place.size().width() < sub->minimumWidth() || place.size().height() < sub->minimumHeight()) {
    // A window whose controls need more than the area: as much of it as
    // fits, from the area's corner.
    sub->setGeometry(QRect(area.topLeft(), place.size().expandedTo(sub->minimumSize())));
    return;
  }
  sub->setGeometry(place);
}

/*
 * Maps class names to factories and turns a request into a live window: make calls the factory and
 * names the result, then show or exec decides where it appears and who frees it. Modeless windows
 * go to the main frame or free themselves on close, while modal ones are gone before the call
 * returns. The object name set in make is the link to the later lookups, which search the open
 * widgets instead of a list kept here. Datasets pass between windows as dynamic properties.
 */
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVBoxLayout>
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

QWidget* make(const WindowRequest& request) {
  const auto it = factories().constFind(request.windowClass);
  if (it == factories().constEnd()) {
    const QString& asked = request.askedBy.isEmpty() ? request.caption : request.askedBy;
    const QString name = asked.isEmpty() ? request.windowClass : asked;
    dialogs::information(QStringLiteral("\"%1\" penceresi programın bu sürümünde henüz yok.").arg(name), name);
    return nullptr;
  }
  QWidget* w = (*it)(request);
  // A name the factory set itself is kept, and findAllOpen then finds the window only if that name
  // equals the derived one.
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

QWidget* create(const WindowRequest& request) { return make(request); }

QWidget* show(QWidget* w, const WindowRequest& request) {
  if (!w) return nullptr;
  if (request.showing == Showing::Modal) {
    std::unique_ptr<QWidget> owned(w);
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialogs::exec(*dialog);
    return nullptr;
  }
  MainFrame* frame = MainFrame::instance();
  if (request.showing == Showing::Child && frame) {
    frame->addChild(w);
  } else {
    // Closing frees the window, so the pointer returned below holds only until then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    holdCloseWhileModal(w);
    w->show();
  }
  return w;
}

QWidget* open(const WindowRequest& request) {
  if (request.showing == Showing::Modal) {
    exec(request);
    return nullptr;
  }
  return show(make(request), request);
}

namespace {

// Shows a window that is no dialog (an entry window such as a card) modally
// inside a dialog of its own, with the window's name, caption and size;
// closing the window (its Kapat) ends the dialog, rejected.
class ModalHost : public QDialog {
 public:
  ModalHost(QWidget* window, QWidget* owner) : QDialog(owner), window_(window) {
    setObjectName(window->objectName());
    setWindowTitle(window->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    window->installEventFilter(this);
  }
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Hide rather than Close, since the filter sees a Close before the window has accepted or
    // refused it. isVisible() keeps out a hide that comes once the host itself is hidden, which
    // would otherwise reject a second time.
    if (watched == window_ && event->type() == QEvent::Hide && isVisible()) reject();
    return QDialog::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

}  // namespace

int exec(const WindowRequest& request, QVariant* choice) {
  std::unique_ptr<QWidget> w(make(request));
  if (!w) {
    if (choice) *choice = QVariant();
    return QDialog::Rejected;
  }
  std::unique_ptr<QDialog> host;
  auto* dialog = qobject_cast<QDialog*>(w.get());
  QWidget* window = w.get();
  if (!dialog) {
    // Ownership moves with the window: the host's layout makes it a child of the host, so w is now
    // null and host alone is left to free.
    host = std::make_unique<ModalHost>(w.release(), request.owner);
    dialog = host.get();
  }
  // The owner may go while the window runs (its window closed under it),
  // and the window with it: nothing freed so is freed again or read.
  const QPointer<QWidget> windowAlive(window);
  const QPointer<QDialog> hostAlive(host.get());
  const int result = dialogs::exec(*dialog);
  if (host && !hostAlive) (void)host.release();
  if (w && !windowAlive) (void)w.release();
  if (!windowAlive) {
    if (choice) *choice = QVariant();
    return QDialog::Rejected;
  }
  // Read before w and host go out of scope, since they take the window with them; an accepted
  // window without the property gives an invalid QVariant.
  if (choice) *choice = result == QDialog::Accepted ? window->property("choice") : QVariant();
  return result;
}

QVariantMap pickRow(WindowRequest request) {
  request.showing = Showing::Modal;
  QVariant chosen;
  // An accepted choice of another type, such as a plain string, counts as no row.
  if (exec(request, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return {};
  return chosen.toMap();
}

QVariantMap pickRow(const QString& windowClass, QWidget* owner) {
  WindowRequest request{windowClass};
  request.owner = owner;
  return pickRow(request);
}

QList<QWidget*> findAllOpen(const QString& windowClass) {
  const QString name = objectNameOf(windowClass);
  QList<QWidget*> out;
  MainFrame* frame = MainFrame::instance();
  if (frame) {
    for (QWidget* w : frame->childWindows())
      if (w->objectName() == name) out << w;
  }
  // The visibility test leaves out separate windows that are closed but not yet deleted. A window
  // run inside ModalHost turns up as its host, which bears the same name.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && w->objectName() == name) out << w;
  return out;
}

QWidget* findOpen(const QString& windowClass) {
  const QList<QWidget*> open = findAllOpen(windowClass);
  return open.isEmpty() ? nullptr : open.first();
}

void bringToFront(QWidget* window) {
  MainFrame* frame = MainFrame::instance();
  if (frame && frame->childWindows().contains(window)) {
    frame->activate(window);
  } else {
    window->raise();
    window->activateWindow();
  }
}

bool bringToFront(const QString& windowClass) {
  QWidget* w = findOpen(windowClass);
  if (!w) return false;
  bringToFront(w);
  return true;
}

namespace {
// The prefix keeps a dataset's name from colliding with the widget's own Qt properties.
QByteArray datasetProperty(const QString& name) { return "balmo_dataset_" + name.toUtf8(); }
}  // namespace

void publishDataset(QWidget* window, const QString& name, Dataset* dataset) {
  window->setProperty(datasetProperty(name).constData(), QVariant::fromValue(static_cast<void*>(dataset)));
}

Dataset* publishedDataset(QWidget* window, const QString& name) {
  if (!window) return nullptr;
  // A name never published yields an invalid QVariant, whose void* value is null.
  return static_cast<Dataset*>(window->property(datasetProperty(name).constData()).value<void*>());
}

}  // namespace windows

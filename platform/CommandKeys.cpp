#include "platform/CommandKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include "platform/Frame.h"

CommandKeys::CommandKeys(QWidget* window) : QObject(window), window_(window) {}

QAction* CommandKeys::add(const char* name, const char* caption, const char* keys, std::function<void()> run) {
  auto* a = new QAction(QString::fromUtf8(caption), window_);
  a->setObjectName(QString::fromLatin1(name));
  if (keys && *keys) keys_.append({QKeySequence(QString::fromLatin1(keys)), a});
  window_->addAction(a);
  connect(a, &QAction::triggered, window_, [run = std::move(run)] { guard(run); });
  return a;
}

void CommandKeys::showInMenus() {
  for (const auto& [sequence, a] : keys_) {
    a->setShortcut(sequence);
    a->setShortcutContext(Qt::WidgetShortcut);
  }
}

QKeySequence CommandKeys::pressed(const QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  return QKeySequence(int(mods) | key->key());
}

QAction* CommandKeys::action(const QKeyEvent* key) const {
  const QKeySequence p = pressed(key);
  QAction* found = nullptr;
  for (const auto& [sequence, a] : keys_)
    if (sequence == p) found = a;
  return found;
}

bool CommandKeys::answer(QEvent* event, QAction* action) {
  if (!action || !action->isEnabled()) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) action->trigger();
  return true;
}

bool CommandKeys::take(QEvent* event, const std::function<void()>& run) {
  event->accept();
  if (event->type() == QEvent::KeyPress) run();
  return true;
}

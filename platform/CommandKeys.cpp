/*
 * Keeps a window's commands as actions beside a list of their key sequences, and answers key
 * events on the window's behalf. The window's filter looks up a command with action() and hands it
 * to answer(), or passes its own function to take(); both claim the ShortcutOverride first and act
 * on the KeyPress that follows.
 */
#include "platform/CommandKeys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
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
    // WidgetShortcut is what keeps a key from running its command twice, once by the shortcut and
    // once by the window's filter.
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
  // The loop runs to its end on purpose of the rule that a later command replaces an earlier one
  // on the same keys.
  for (const auto& [sequence, a] : keys_)
    if (sequence == p) found = a;
  return found;
}

bool CommandKeys::editorKey(const QWidget* focus, const QKeyEvent* key) {
  bool readOnly = false;
  if (const auto* line = qobject_cast<const QLineEdit*>(focus))
    readOnly = line->isReadOnly();
  else if (const auto* text = qobject_cast<const QTextEdit*>(focus))
    readOnly = text->isReadOnly();
  else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
    readOnly = plain->isReadOnly();
  else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
    readOnly = spin->isReadOnly();
  else if (const auto* combo = qobject_cast<const QComboBox*>(focus); !combo || !combo->isEditable())
    return false;
  // Select all and copy change nothing, so a read-only box keeps them; the keys below would alter
  // the text.
  if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)) return true;
  return !readOnly && (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                       key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo));
}

bool CommandKeys::answer(QEvent* event, QAction* action) {
  if (!action || !action->isEnabled()) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) action->trigger();
  // An enabled action claims the event even when it is no KeyPress, but is triggered by a KeyPress
  // alone.
  return true;
}

bool CommandKeys::take(QEvent* event, const std::function<void()>& run) {
  event->accept();
  if (event->type() == QEvent::KeyPress) guard(run);
  return true;
}

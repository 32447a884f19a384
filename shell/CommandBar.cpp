/*
 * Holds commands by name, binds their shortcuts to a window and keeps the bar's links as a flat
 * list. A fired shortcut carries a name into run, which looks the command up and checks its
 * present state before calling the handler through guard. Links state their place as a path of
 * captions, so renaming a sub-menu means rewriting the paths below it.
 */
#include "shell/CommandBar.h"

#include <QShortcut>
#include <QWidget>

#include "platform/Frame.h"

CommandBar::CommandBar(QWidget* window) : window_(window) {}

CommandBar::~CommandBar() = default;

Command& CommandBar::add(Command command) {
  for (auto& c : commands_) {
    if (c->name == command.name) {
      // Both values are taken before the assignment overwrites them. With the key unchanged no
      // second QShortcut is made, since Qt treats two on one key as ambiguous and does not emit
      // activated.
      const bool wasBound = c->reachable && !c->shortcut.isEmpty();
      const QKeySequence oldKey = c->shortcut;
      *c = std::move(command);
      if (!wasBound || oldKey != c->shortcut) bindShortcut(*c);
      return *c;
    }
  }
  // Commands are held by pointer, so references handed out earlier stay valid when the list grows.
  commands_.push_back(std::make_shared<Command>(std::move(command)));
  bindShortcut(*commands_.back());
  return *commands_.back();
}

void CommandBar::bindShortcut(Command& command) {
  if (command.shortcut.isEmpty() || !command.reachable) return;
  // The shortcut looks its command up when it fires, so a disabled command
  // (or one replaced later) does what its current state says.
  auto* s = new QShortcut(command.shortcut, window_);
  s->setContext(Qt::WindowShortcut);
  const QString name = command.name;
  QObject::connect(s, &QShortcut::activated, window_, [this, name] { run(name); });
  shortcuts_ << s;
}

Command* CommandBar::find(const QString& name) {
  for (auto& c : commands_)
    if (c->name == name) return c.get();
  return nullptr;
}

const QVector<Command*> CommandBar::commands() const {
  QVector<Command*> out;
  for (const auto& c : commands_) out << c.get();
  return out;
}

bool CommandBar::run(const QString& name) {
  Command* c = find(name);
  if (!c || !c->enabled || !c->handler || isRefused(name)) return false;
  const auto handler = c->handler;  // the handler may replace its command
  guard(handler);
  return true;
}

void CommandBar::setEnabled(const QString& name, bool enabled) {
  if (Command* c = find(name)) c->enabled = enabled;
}

bool CommandBar::isEnabled(const QString& name) const {
  for (const auto& c : commands_)
    if (c->name == name) return c->enabled;
  return false;
}

Command* CommandBar::byShortcut(const QKeySequence& key) {
  for (auto& c : commands_)
    if (c->reachable && c->enabled && !refused_.contains(c->name) && !c->shortcut.isEmpty() && c->shortcut.matches(key) == QKeySequence::ExactMatch)
      return c.get();
  return nullptr;
}

void CommandBar::setItemCaption(const QString& name, const QString& caption, bool withHint) {
  for (BarItem& i : items_) {
    if (i.subMenu || i.name != name) continue;
    i.caption = caption;
    if (withHint) i.hint = caption;
  }
}

bool CommandBar::renameSubMenu(const QString& path, const QString& caption, const QString& newCaption) {
  const auto under = [&path](const QString& c) { return path.isEmpty() ? c : path + QLatin1Char('/') + c; };
  const QString from = under(caption), to = under(newCaption);
  bool found = false;
  for (BarItem& i : items_) {
    if (i.subMenu && i.path == path && i.caption == caption) {
      i.caption = newCaption;
      found = true;
    } else if (i.path == from) {
      i.path = to;
    } else if (i.path.startsWith(from + QLatin1Char('/'))) {
      // Renaming "Fatura" to "Fiş" under "İşlemler" turns "İşlemler/Fatura/Alış" into
      // "İşlemler/Fiş/Alış". The slash in the test keeps "İşlemler/Faturalar" out.
      i.path = to + i.path.mid(from.size());
    }
  }
  return found;
}

// A control character stands in for "&&" while the single marks are removed, so "A&&B &Kapat"
// gives "A&B Kapat".
QString plainCaption(QString caption) {
  return caption.replace(QLatin1String("&&"), QChar(0x1)).remove(QLatin1Char('&')).replace(QChar(0x1), QLatin1Char('&'));
}

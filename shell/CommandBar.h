// The frame's command bar held as a table of commands: each command has the
// handler's name (shared by the pop-up menu entry that does the same thing),
// a caption, an optional shortcut, whether it stands where the keyboard
// reaches it, whether it is enabled (some windows disable their command while
// they are open and read that state as a flag), and its handler.
//
// Only shortcuts of reachable, enabled commands answer; the others are kept
// with their command so that a configuration that shows them offers them
// unchanged.
#pragma once
#include <QKeySequence>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QShortcut;
class QWidget;

struct Command {
  QString name;     // the handler's name, unique: "Men1Click"
  QString caption;  // "Ana Menü (Ctrl+X)"
  QKeySequence shortcut;
  bool reachable = false;  // on the visible part of the bar
  bool enabled = true;
  std::function<void()> handler;
};

class CommandBar {
 public:
  // Shortcuts are bound to this window (and its child windows).
  explicit CommandBar(QWidget* window);
  ~CommandBar();
  CommandBar(const CommandBar&) = delete;
  CommandBar& operator=(const CommandBar&) = delete;

  // Adds a command; a name already there is replaced.
  Command& add(Command command);
  Command* find(const QString& name);
  const QVector<Command*> commands() const;

  // Runs the command's handler through the frame's error handling; false
  // when there is no such command or it is disabled.
  bool run(const QString& name);
  void setEnabled(const QString& name, bool enabled);
  bool isEnabled(const QString& name) const;

  // The reachable, enabled command that answers the key, or nullptr.
  Command* byShortcut(const QKeySequence& key);

 private:
  void bindShortcut(Command& command);

  QWidget* window_;
  QVector<std::shared_ptr<Command>> commands_;
  QVector<QShortcut*> shortcuts_;
};

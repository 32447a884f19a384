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
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QShortcut;
class QWidget;

// How a command shows its window.
enum class Opening {
  Action,  // no window: the command does its work itself
  Child,   // a new window each time (a child window of the frame unless noted)
  Once,    // the open window of its class is brought to the front instead
  Modal,   // shown modally and freed
};

struct Command {
  QString name;     // the handler's name, unique: "Men1Click"
  QString caption;  // "Ana Menü (Ctrl+X)"
  QKeySequence shortcut;
  bool reachable = false;  // on the visible part of the bar
  bool enabled = true;
  std::function<void()> handler;
  QString window;  // the window class it opens: "TFormMusteri"
  Opening opening = Opening::Action;
  QString flag;           // the command it disables while its window is open
  QString kind;           // the transaction kind it gives its window: "Faturalı Toptan Satış"
  QString windowCaption;  // the caption it gives its window, when it sets one
};

// A caption without its accelerator marks: "&" marks a letter, "&&" stands
// for one "&".
QString plainCaption(QString caption);

// Whether a bar item shows: never, only while the bar is being customised,
// or always.
enum class Visibility { Never, InCustomizing, Always };

// One link of the bar: a button (running the command of its name) or a
// sub-menu, standing under a path of sub-menu captions. An item linked in two
// sub-menus has two links of one name.
struct BarItem {
  QString path;     // "İşlemler/Fatura"; empty at the top of the bar
  QString name;     // the item's name: "Men1", "lemler2"
  QString caption;  // "&&" stands for one "&"
  bool subMenu = false;
  QString command;  // a button's command: "Men1Click"
  Visibility visibility = Visibility::Always;
  bool beginGroup = false;  // a separator stands before it
  QString hint;             // empty: none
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
  // when there is no such command or it is disabled or refused.
  bool run(const QString& name);
  void setEnabled(const QString& name, bool enabled);
  bool isEnabled(const QString& name) const;

  // Commands the signed-in user's rights switch off: not run, not offered
  // (data/Kullanici.h). Replaces the set given before.
  void setRefused(const QSet<QString>& names) { refused_ = names; }
  bool isRefused(const QString& name) const { return refused_.contains(name); }

  // The reachable, enabled command that answers the key, or nullptr.
  Command* byShortcut(const QKeySequence& key);

  // The bar's links in order; a button's command is added separately.
  void addItem(BarItem item) { items_ << std::move(item); }
  const QVector<BarItem>& items() const { return items_; }
  // Renames every link of a button; with withHint its hint takes the new
  // caption too.
  void setItemCaption(const QString& name, const QString& caption, bool withHint = false);
  // Renames the sub-menu of that caption standing under path (empty: the top
  // of the bar); the items under it follow. False when there is none.
  bool renameSubMenu(const QString& path, const QString& caption, const QString& newCaption);

 private:
  void bindShortcut(Command& command);

  QWidget* window_;
  QVector<std::shared_ptr<Command>> commands_;
  QVector<QShortcut*> shortcuts_;
  QVector<BarItem> items_;
  QSet<QString> refused_;
};

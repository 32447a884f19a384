// The named commands of a document window and the keys that run them.
//
// Each command is a QAction of the window (named, captioned, added to it)
// whose run goes through guard(). Its keys are no QAction shortcut: the
// window's event filter routes them, after its own rules (a picker's F5, a
// cell editor's Esc), and a command answers its keys only while enabled:
//
//   keys_ = new CommandKeys(this);
//   Ekle1 = keys_->add("Ekle1", "Satır Ekle (Ins)", "Ins", [this] { Ekle1Click(); });
//
//   bool TFormX::eventFilter(QObject* watched, QEvent* event) {
//     ... key events only; the window's own keys first ...
//     return CommandKeys::answer(event, keys_->action(key));
//   }
#pragma once
#include <QKeySequence>
#include <QObject>
#include <QPair>
#include <QVector>
#include <functional>

class QAction;
class QEvent;
class QKeyEvent;
class QWidget;

class CommandKeys : public QObject {
 public:
  // The commands of window; the object is the window's child.
  explicit CommandKeys(QWidget* window);

  // A command: caption in UTF-8, keys in QKeySequence's text form ("Ctrl+F10")
  // or nullptr for none.
  QAction* add(const char* name, const char* caption, const char* keys, std::function<void()> run);
  // The commands with keys, in the order they were made.
  const QVector<QPair<QKeySequence, QAction*>>& keys() const { return keys_; }
  // Shows each command's keys in the menus; the window's routing still
  // answers them (the shortcuts act only on the action's own widget).
  void showInMenus();

  // The key event as a sequence: its key with its modifiers, the keypad's
  // flag left out (the keypad's Ins is Ins).
  static QKeySequence pressed(const QKeyEvent* key);
  // The command whose keys are pressed; the latest made wins; nullptr for none.
  QAction* action(const QKeyEvent* key) const;

  // Whether the key is the focused text box's own (select all, copy, cut,
  // paste, undo, redo): a window's command on the same key leaves it to the
  // box, and acts while the focus is elsewhere. A read-only box keeps only
  // select all and copy.
  static bool editorKey(const QWidget* focus, const QKeyEvent* key);
  // Answers a ShortcutOverride or KeyPress with action: false while there is
  // none or it is disabled; otherwise the override is accepted, so that the
  // key comes as a KeyPress, and the KeyPress triggers the action.
  static bool answer(QEvent* event, QAction* action);
  // Answers a key the window takes for run: the override is accepted and
  // the KeyPress runs run through guard(), as a command runs: a refusal is
  // shown once, an Abort ends only the key's action, nothing leaves the
  // window's event filter.
  static bool take(QEvent* event, const std::function<void()>& run);

 private:
  QWidget* window_;
  QVector<QPair<QKeySequence, QAction*>> keys_;
};

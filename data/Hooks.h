// The one way the rules of the data layer reach the windows above them.
// The main window fills these hooks when it is created and clears them when
// it goes; until then (start-up, tests without a window) a rule goes on
// without asking: a notice is dropped, a typed account code is left as it
// is, the due-accounts list is not shown. Tests set the hooks they need and
// put the previous ones back (WindowHooksScope).
#pragma once
#include <QString>
#include <functional>

class Dataset;

struct WindowHooks {
  // The notification panel: text under title, for the given seconds.
  std::function<void(const QString& text, const QString& title, double seconds)> notice;
  // An account code typed into a field: the full code of the chart it
  // stands for, or the one the user picks in the chart picker, or empty.
  std::function<QString(const QString& code)> accountCode;
  // The due-accounts window ("Vadesi Gelen Hesaplar") over the balances
  // that TDataModule1::Cari_Bakiye_Ac opened.
  std::function<void(Dataset& balances)> dueAccounts;
  // The personnel card window (TFormPersonel), when it is open: its label of
  // the employee's points total (Label11) shows the total as text.
  std::function<void(const QString& total)> personnelPoints;
  // Runs a command of the main window by its name ("DovizBilgilerininternettenek1Click"),
  // as its menu item does: windows that start what only the main window
  // does (the rate download) go through it; unset, nothing runs.
  std::function<void(const QString& command)> runCommand;
};

inline WindowHooks windowHooks;

// Replaces the hooks for its lifetime and restores the previous ones.
class WindowHooksScope {
 public:
  explicit WindowHooksScope(WindowHooks hooks);
  ~WindowHooksScope();
  WindowHooksScope(const WindowHooksScope&) = delete;
  WindowHooksScope& operator=(const WindowHooksScope&) = delete;

 private:
  WindowHooks saved_;
};

// Shows a notice on the panel when a window is there to show it.
void notice(const QString& text, const QString& title, double seconds = 1);

// Messages of rules that run inside a save (boxes and notices) wait until the
// save's transaction on the company database has ended: no box stays open
// while the transaction holds its locks and another workstation waits for
// them. afterCommit drops the message when the save is rolled back (it spoke
// of a posting that did not happen); afterSave shows it either way (the
// reason the save was refused). Outside a transaction both show it at once.
void afterCommit(std::function<void()> message);
void afterSave(std::function<void()> message);

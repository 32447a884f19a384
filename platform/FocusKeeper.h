// Keeping the keys with a window across a modal dialog or a delete.
#pragma once
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace dialogs {

// Keeps the keys with the window that has the focus now. When the keeper
// goes and the focus is no longer inside `within` (unset: the active
// window) - a modal dialog ended and no window manager gave the focus back,
// or the focused control was hidden, disabled or freed meanwhile - that
// window is made active again and the focus goes back to the control, else
// to the nearest of its parents inside `within` that takes the focus, else
// to the first control of `within` that does. A focus moved meanwhile to
// another control inside `within` stays there; another window shown
// meanwhile and still open keeps the focus.
//
//   const dialogs::FocusKeeper keep(window);
//   ... a delete that may disable the focused control ...
class FocusKeeper {
 public:
  explicit FocusKeeper(QWidget* within = nullptr);
  ~FocusKeeper();
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  QPointer<QWidget> within_;
  QVector<QPointer<QWidget>> chain_;  // the focused control and its parents up to within_
  int unwinding_;                     // exceptions in flight when made: one more, and nothing is moved
};

}  // namespace dialogs

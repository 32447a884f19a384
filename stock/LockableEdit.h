// A data-aware edit that the window can keep read-only besides its dataset's
// state: the code of a card that documents use, the model (chosen from its
// brand's list), the totals that postings keep. Used by the stock card
// windows, included only by their sources.
#pragma once
#include "platform/DataControls.h"

class EditLock {
 public:
  virtual ~EditLock() = default;
  virtual void setLocked(bool on) = 0;
  virtual bool locked() const = 0;
};

template <class Edit>
class LockableEdit : public Edit, public EditLock {
 public:
  explicit LockableEdit(QWidget* parent) : Edit(parent) {}
  void setLocked(bool on) override {
    locked_ = on;
    this->refresh();
  }
  bool locked() const override { return locked_; }

 protected:
  void showState(bool enabled, bool writable) override { Edit::showState(enabled, writable && !locked_); }

 private:
  bool locked_ = false;
};

// The lock of an edit made as a LockableEdit; nullptr for any other edit.
inline EditLock* lockOf(DBEdit* edit) { return dynamic_cast<EditLock*>(edit); }

// A field edit the window can switch off beside the state of its dataset,
// and can make one that only shows its field (read-only whatever the state).
#pragma once
#include "platform/DataControls.h"

class GatedEdit : public DBEdit {
 public:
  explicit GatedEdit(QWidget* parent, bool showsOnly = false) : DBEdit(parent), showsOnly_(showsOnly) {
    if (showsOnly_) {
      setFocusPolicy(Qt::ClickFocus);
      QPalette shown = palette();
      shown.setColor(QPalette::Base, shown.color(QPalette::Window));
      setPalette(shown);
    }
  }
  void setAllowed(bool on) {
    if (allowed_ == on) return;
    allowed_ = on;
    refresh();
  }
  bool allowed() const { return allowed_; }

 protected:
  void showState(bool enabled, bool writable) override {
    DBEdit::showState(enabled && allowed_, writable && allowed_ && !showsOnly_);
  }

 private:
  bool allowed_ = true;
  bool showsOnly_ = false;
};

// Entry windows: the standard buttons that follow the state of the window's
// dataset, and the keys every entry window answers, implemented once.
//
// A window derives from EntryForm (or, for a modal window, keeps an
// EntryActions on its QDialog), names its main dataset and, for documents,
// its line dataset, and places the standard buttons it wants:
//
//   class TFormBirim : public EntryForm {
//     TFormBirim() {
//       setMainDataset(&TableBirim);
//       auto* buttons = new QHBoxLayout;
//       buttons->addWidget(newButton());
//       buttons->addWidget(saveButton());
//       ...
//     }
//   };
//
// Keys (each acts only while its button is enabled; without a button, while
// the datasets' state allows it):
//   F8        new record (append)          F2   save: what is typed in the focused
//                                               field or grid cell, the line, the record
//   F7        change (edit)                Ctrl+F10  delete, after "Kayıt Sil" Yes
//   Esc       cancel while editing, else close the window
//   F11       search()                     Ctrl+L    the calculator on a number field, writable
//                                               or not (isNumberField, platform/DataControls.h)
//   Insert    add a line                   F10  delete a line (lines only)
//   Enter     to the next control; inside a grid to the next cell; a memo
//             and a button keep their Enter
//   Up, Down  to the previous or next control, unless a grid, list, combo
//             box, memo or spin box has the focus
// While browsing, new, change, delete and close are enabled; while the record
// or its line is being edited or inserted, save and cancel.
//
// Actions run through guard(): an Abort stops them silently, a refusal
// (DatabaseError) is shown as a warning and the datasets stay as they were.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class Dataset;
class Field;
class QKeyEvent;
class QPushButton;

class EntryActions : public QObject {
  Q_OBJECT
 public:
  enum Button { New, Change, Delete, Save, Cancel, Close, ButtonCount };

  // Answers the keys pressed in window and its controls (not in the modal
  // windows it opens).
  explicit EntryActions(QWidget* window);
  ~EntryActions() override;

  void setMainDataset(Dataset* dataset);
  void setLineDataset(Dataset* dataset);
  Dataset* mainDataset() const { return main_; }
  Dataset* lineDataset() const { return line_; }

  // A standard button ("Yeni (F8)", "Değiştir (F7)", "Sil (Ctrl+F10)",
  // "Kaydet (F2)", "İptal (Esc)", "Kapat (Esc)"), made on first use as a
  // child of the window, connected to its action and enabled by state.
  QPushButton* button(Button b);
  // Makes a button of the window's own (its name, caption and place) the
  // standard button b: its clicks and b's key run b's action, and the key acts
  // only while the button is enabled. The window sets the states of adopted
  // buttons in afterUpdate when they differ from the standard ones.
  void adoptButton(Button b, QPushButton* button);
  // adoptButton for the six at once, in the order the windows lay them out:
  // Yeni, Kaydet, Değiştir, Sil, İptal, Kapat; a nullptr stays standard.
  void adoptButtons(QPushButton* newRecord, QPushButton* save, QPushButton* change, QPushButton* deleteRecord,
                    QPushButton* cancel, QPushButton* close);
  // Replaces the standard action of b (button and key) by the window's own;
  // it runs through guard() like the standard one.
  void setAction(Button b, std::function<void()> action);
  // Whether the button's action may run now.
  bool enabled(Button b) const;
  // Sets the buttons for the datasets' state, then calls afterUpdate.
  void updateButtons();

  // The actions of the buttons and keys.
  void newRecord();
  void save();
  void change();
  void deleteRecord();
  void cancel();
  void close();
  void addLine();
  void deleteLine();

  // Hooks a window may set.
  std::function<void()> search;                                // F11
  // Ctrl+L on a control that shows a number (field: the field behind it),
  // writable or not; unset, the shared calculator opens (openCalculator).
  std::function<void(QWidget* control, Field& field)> calculator;
  std::function<void()> afterUpdate;                           // after the buttons were set

  // Which keys the window answers besides its buttons: the command keys (F8,
  // F2, F7, Ctrl+F10, Esc and the line keys) and the moves between controls
  // (Enter, Up, Down). A window without a key table of its own turns the
  // first off; a window that sees its controls' keys only while it has the
  // focus itself (no key preview) turns the second off.
  bool commandKeys = true;
  bool moveKeys = true;
  // Whether the keys are answered now; unset, always. A window with a set of
  // actions for each of its pages makes each on the window and answers the
  // keys with the set of the page shown, wherever the focus is in the window.
  std::function<bool()> answersKeys;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Key { None, New, Save, Change, Delete, Escape, Search, AddLine, DeleteLine, Calculator, Next, Previous, Enter };
  Key keyFor(const QKeyEvent& event, QWidget* focus) const;
  void perform(Key key, QWidget* focus);
  void run(const std::function<void()>& action);
  void commitTyping();
  bool stateAllows(Button b) const;
  bool editing() const;
  void focusFirstControl();
  void listen(Dataset*& slot, int& listener, Dataset* dataset);

  QWidget* window_;
  Dataset* main_ = nullptr;
  Dataset* line_ = nullptr;
  int mainListener_ = 0, lineListener_ = 0;
  QPointer<QPushButton> buttons_[ButtonCount];
  std::function<void()> own_[ButtonCount];
};

// For an application event filter that answers keys inside window: the
// focused control when watched is that control, it lies inside window (or is
// window itself) and no popup (a combo box's list, a menu) is open; nullptr
// otherwise. So a key acts once, as the focused control receives it, not
// again as it travels up to the parents.
QWidget* focusedReceiver(QWidget* window, QObject* watched);

// Opens the shared calculator ("TFormParaDonustur", a separate window that
// stays on top) with the value of the number field behind control
// (fieldBehind, platform/DataControls.h; what is typed there and not yet
// written counts; 0 when it is empty), or brings the open calculator to the
// front with that value. Nothing happens for a control without a number
// field. owner: the window asking.
void openCalculator(QWidget* control, QWidget* owner = nullptr);

// A child window of the frame that enters records.
class EntryForm : public QWidget {
  Q_OBJECT
 public:
  explicit EntryForm(QWidget* parent = nullptr);

  EntryActions& actions() { return *actions_; }

 protected:
  void setMainDataset(Dataset* dataset) { actions_->setMainDataset(dataset); }
  void setLineDataset(Dataset* dataset) { actions_->setLineDataset(dataset); }

  QPushButton* newButton() { return actions_->button(EntryActions::New); }
  QPushButton* changeButton() { return actions_->button(EntryActions::Change); }
  QPushButton* deleteButton() { return actions_->button(EntryActions::Delete); }
  QPushButton* saveButton() { return actions_->button(EntryActions::Save); }
  QPushButton* cancelButton() { return actions_->button(EntryActions::Cancel); }
  QPushButton* closeButton() { return actions_->button(EntryActions::Close); }

  // Hooks.
  virtual void search() {}
  // Ctrl+L; the shared calculator unless the window has one of its own.
  virtual void calculator(QWidget* control, Field& field);
  // After the buttons were set for a change of state (adjust more controls here).
  virtual void stateChanged() {}
  // Whether the window may close now. A window that closes cancels the edits
  // still open in its datasets.
  virtual bool canClose() { return true; }

  void closeEvent(QCloseEvent* event) override;

 private:
  EntryActions* actions_;
};

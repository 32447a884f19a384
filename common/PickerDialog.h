// The frame the shared pick dialogs have in common: a modal dialog of a
// fixed size with only a close box, which sees every key of its controls
// first, and tells its caller what was chosen through its "choice" property
// (common/README.md).
//
// Keys, for the focused control of the dialog:
//   Up, Down   the previous or next control, unless the list has the focus
//   Enter      the next control; a button is pressed, and in the list it
//              chooses the current row as OK does
//   Esc        cancels
// A double click on the list chooses as OK does.
#pragma once
#include <QDialog>
#include <QVariant>

class DataGrid;
class Dataset;
class QAbstractItemView;
class QBoxLayout;
class QKeyEvent;
class QPushButton;

class PickerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PickerDialog(QWidget* parent = nullptr);
  ~PickerDialog() override;

  // OK: the choice is taken from the current row and the dialog closes
  // accepted; with no row to choose it closes as cancelled. Cancel leaves
  // the choice empty.
  void done(int result) override;

  QPushButton* BitBtn1 = nullptr;  // "Tamam"
  QPushButton* BitBtn2 = nullptr;  // "İptal"

 protected:
  // Adds the row of "Tamam" and "İptal" (after a stretch) to layout, with
  // their actions; buttons the dialog wants before them come first.
  void addOkCancel(QBoxLayout* layout, QWidget* before = nullptr);
  // The list of the dialog: its double click chooses, Enter in it chooses.
  void setList(DataGrid* list);
  // A list that is not a data grid (a string grid): the same keys and double
  // click; chosen() reads its current row.
  void setList(QAbstractItemView* view);
  DataGrid* list() const { return list_; }
  // What OK hands back as "choice"; an invalid value when there is nothing
  // to choose.
  virtual QVariant chosen() const = 0;
  // A key of the dialog's controls before the dialog's own handling (key
  // presses and releases); true when it was taken.
  virtual bool keyOfDialog(QKeyEvent* event, QWidget* focus);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The current row of a dataset as a choice (rowAsChoice, data/Fields.h).
  static QVariant rowOf(const Dataset& dataset);

 private:
  DataGrid* list_ = nullptr;
  QAbstractItemView* listView_ = nullptr;  // the list's view, a data grid's or a string grid
};

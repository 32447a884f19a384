// The one-column list both generic pickers (TFormBankaAra, TFormDeReAra)
// show: a search edit above a read-only list whose first column the caller
// binds to a field of any dataset, the caller's own or a shared one. The
// list moves that dataset itself: on OK its current row is the chosen one,
// and the dialog's "choice" is the value of the bound field there.
#pragma once
#include <QStringList>

#include "common/PickerDialog.h"

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;

class OneColumnPicker : public PickerDialog {
  Q_OBJECT
 public:
  QLabel* Label1;        // "&Arama İşlemi"
  QLineEdit* Edit1;      // the beginning of the value looked for
  DataGrid* DBGrid1;     // read-only; column 0 shows the bound field

  // Binds the list to a field of a dataset (opened when the dialog is shown,
  // if it is closed): column 0 shows it under title (empty: the field's own
  // label) and width pixels wide (0: as wide as the field).
  void bindList(Dataset* dataset, const QString& fieldName, const QString& title = {}, int width = 0);
  Dataset* listDataset() const { return dataset_; }
  const QString& listField() const { return field_; }

  // Each change of Edit1: the list's dataset goes to the first row whose
  // bound field begins with the typed text, letter for letter as typed ("ak"
  // does not find "AKBANK"); without such a row it stays where it is. An
  // empty text goes to the first row.
  void Edit1Change();

 protected:
  explicit OneColumnPicker(QWidget* parent);

  // Columns the list has after column 0 from the next bindList on, hidden
  // until the user shows them from the header's menu.
  void setHiddenFields(const QStringList& fields) { hidden_ = fields; }

  // Opens the list's dataset if it is closed and puts the focus into Edit1.
  void prepareList();
  QVariant chosen() const override;

 private:
  Dataset* dataset_ = nullptr;
  QString field_;
  QStringList hidden_;
};

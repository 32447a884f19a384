// The frame of the line pick dialogs that list texts their opener or they
// themselves write (price levels, a short list, prices in other currencies):
// a string grid over "Tamam" and "İptal", chosen with OK, Enter or a double
// click (common/PickerDialog.h). Rows are chosen whole.
#pragma once
#include <QStringList>
#include <QVector>

#include "common/PickerDialog.h"

class QTableWidget;

class StringGridPicker : public PickerDialog {
  Q_OBJECT
 public:
  QTableWidget* StringGrid1;  // read-only; row 0 the titles when the grid has a fixed row

  // The titles of the fixed row and the widths of the columns (pixels).
  void setTitles(const QStringList& titles, const QVector<int>& widths);
  // The rows under the titles, in order, and the first of them current.
  void setRows(const QVector<QStringList>& rows);
  // The texts of a row (empty past the last one).
  QStringList rowTexts(int row) const;
  // The current row, -1 when there is none.
  int currentRow() const;

 protected:
  // fixedRow: the grid shows titles above its rows.
  StringGridPicker(QWidget* parent, bool fixedRow);
  // The current row's texts; nothing without a row.
  QVariant chosen() const override;
};

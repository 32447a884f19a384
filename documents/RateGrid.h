// The grid of a document's rate rows that the rate dialog and the bulk
// currency change share ("DBGrid1"): the caller's rate dataset with the
// columns Kisaltma and Doviz (read-only) and Kur, Kur in a display format
// of the dialog's when it is a float field.
#pragma once
#include <QString>

class DataGrid;
class Dataset;
class QWidget;

namespace rategrid {

DataGrid* make(QWidget* parent);
// Binds the grid to the rate rows, Kur formatted with kurFormat when the
// field is a float (the dataset opened first when closed).
void bind(DataGrid* grid, Dataset* rates, const QString& kurFormat);

// After Down was released in the grid: a row the grid has just added at the
// end is given up, so no empty rate row is left behind.
void dropAppendedRow(DataGrid* grid);

}  // namespace rategrid

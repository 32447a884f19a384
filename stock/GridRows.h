// Rows of a card's detail list typed straight into a grid (units, extra
// barcodes): what is typed in a cell is written when the cell is left, the
// row is saved when the grid is left or the window closes, and a row the
// rules refuse is told and given up, so the shared dataset never stays in
// editing behind a closed window.
#pragma once

class DataGrid;
class Dataset;
class QWidget;

namespace gridrows {

// Saves the row being typed whenever the focus leaves the grid for another
// control of window (not for a window the grid's own keys open).
void postWhenLeft(QWidget* window, DataGrid* grid);

// The Down key on the last row of the grid appends a row (a new row not yet
// typed into stays the one row being added).
void appendOnDown(DataGrid* grid);

}  // namespace gridrows

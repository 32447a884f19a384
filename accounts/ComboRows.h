// Drop-downs of the list editors that offer the rows of a small table
// (expense types, contact positions).
#pragma once

class DBComboBox;
class Dataset;
class QString;

// Gives the box one item per row of the list (the value of its column; no
// items while the list is closed), then binds the box to its field, so that
// the value of the current row is found among the items.
void listRowsIn(DBComboBox* box, Dataset& list, const QString& column, Dataset& bound, const QString& field);

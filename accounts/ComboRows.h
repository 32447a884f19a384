// Drop-downs that offer the rows of a small table: the list editors' (expense
// types, contact positions) and the account reports' currencies.
#pragma once

class DBComboBox;
class Dataset;
class QComboBox;
class QString;

// Gives the box one item per row of the list (the value of its column; no
// items while the list is closed), then binds the box to its field, so that
// the value of the current row is found among the items.
void listRowsIn(DBComboBox* box, Dataset& list, const QString& column, Dataset& bound, const QString& field);

// The company's currencies (Para) after the items the box holds already, the
// company's own (Sistem.Islem_Kur) chosen when it is among them; throws
// DatabaseError.
void listCurrenciesIn(QComboBox* box);

// Chooses the currency, adding it first when the box lacks it (a currency the
// table no longer holds, or never did); an empty code changes nothing.
void chooseCurrency(QComboBox* box, const QString& code);

// Reading and writing fields and settings that a company database not yet
// brought up to date may lack: a column a later schema step adds reads as
// empty or 0 and is not written, instead of failing the rule that touches it.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

class Connection;
class Dataset;
class Field;

// A text literal of the sources, which are UTF-8: L("Çek").
inline QString L(const char* utf8) { return QString::fromUtf8(utf8); }

// The field when the open dataset's result has it, else nullptr.
Field* fieldIfAny(Dataset& ds, const QString& name);
// Its text, empty when the field is missing.
QString textOf(Dataset& ds, const QString& name);
// Its number, 0 when the field is missing or empty.
double numberOf(Dataset& ds, const QString& name);
// An amount to six decimals, so that sums of two-decimal amounts in binary
// fractions balance exactly (0.1 + 0.2 against 0.3 leaves no residue).
double settleAmount(double amount);
// A column for a statement's select list, or NULL where the table lacks it.
QString columnOrNull(Connection& c, const QString& table, const QString& column);
// Its value, invalid when the field is missing.
QVariant valueOf(Dataset& ds, const QString& name);
// The value it had before the current change (in after-post events: before
// the save), invalid when the field is missing.
QVariant oldValueOf(Dataset& ds, const QString& name);
// Declares the named fields on a closed dataset, so that every engine hands
// them back spelled as the model spells them and what a window sets on them
// stays across every open.
void declareFields(Dataset& ds, std::initializer_list<const char*> names);
// Sets the field when the result has it; a missing column is left out.
void setIfPresent(Dataset& ds, const QString& name, const QVariant& value);

// Whether the row being saved (a new one, or an edited one with one of the
// fields changed) holds in those fields the texts of another row of the
// dataset's table, compared as the database compares text (an empty text
// matches an empty or null one): a bound count, for a rule that tells a
// repeated row in words of its own before the save. False when a field is
// not a column of that table.
bool repeatsAnotherRow(Dataset& ds, const QStringList& fields);

// The current row of a dataset as a picker hands it back: field name to
// value, an invalid value when there is no row. The names are spelled the
// same on every engine (PostgreSQL hands result columns back in lower case):
// as the statement spells them, or, for "Select *", as the table's columns
// are spelled in the database model.
QVariant rowAsChoice(const Dataset& dataset);

// A setting of Sistem (DataModule2->TableSistem, opened when closed); empty
// or 0 when the column is missing.
QString setting(const QString& name);
double settingNumber(const QString& name);

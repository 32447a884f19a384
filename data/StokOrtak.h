// Small helpers shared by the stock rules of the data modules (not a public
// interface): reading settings and fields that an older company database may
// still lack, and writing the operation log from below the main window.
#pragma once
#include <QString>
#include <QVariant>

class Dataset;
class Field;

namespace stokortak {

// The field when the dataset's result has it, else nullptr.
Field* alan(Dataset& ds, const QString& name);
QString metin(Dataset& ds, const QString& name);
double sayi(Dataset& ds, const QString& name);
// Sets the field when the result has it; a missing column is left out.
void yaz(Dataset& ds, const QString& name, const QVariant& value);

// A setting of Sistem (TableSistem opened when closed); empty or 0 when the
// column is missing.
QString sistem(const QString& name);
double sistemSayi(const QString& name);

// The next value of a Baslangic counter, advanced at once inside the
// caller's transaction (a row lock on PostgreSQL, the write lock on SQLite),
// so two workstations never draw one number. A NULL counter counts as 0.
double sayacAl(const QString& column);
// The counter as it stands.
double sayacOku(const QString& column);

}  // namespace stokortak

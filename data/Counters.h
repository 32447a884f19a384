// The document and card counters of Baslangic, read and advanced by the
// rules of the data modules.
#pragma once
#include <QString>

// The next value of a Baslangic counter, advanced at once inside the
// caller's transaction (a row lock on PostgreSQL, the write lock on SQLite),
// so two workstations never draw one number. A NULL counter counts as 0.
double drawCounter(const QString& column);
// The counter as it stands.
double readCounter(const QString& column);

// The companies (or accounting periods) a workstation works with: its own
// list in the workstation store (table Sirket) and the shared list in the
// company database (Donem_Firma_Listesi), matched by title (Unvani, exactly
// as written). Passwords are kept in both only as salted hashes, and the
// shared list never holds a connection password.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class Connection;
class Dataset;

namespace schema {

// Columns both lists hold under the same name, in the order they are copied.
// The database name is Sirket.Database and Donem_Firma_Listesi.DataBaseX.
const QStringList& companyTextColumns();   // copied as text
const QStringList& companyValueColumns();  // copied as values: Logo, Password, DatabaseYolu, Rapor_Yolu

// Hashes the workstation companies' passwords still held as clear text and
// takes any password out of their connection strings (Data_Yol, Rapor_Yolu;
// see connectionTextWithoutPassword). Returns the number of rows changed.
int cleanWorkstationCompanies(Connection& store);

// Adds to the shared list every workstation company whose title the list
// lacks, in the workstation's order; a title found is left as it is, even
// when the other values differ. Each statement goes through `exec` with
// positional values (":p0", ":p1" ...). A password the workstation still
// holds as clear text is hashed, in the workstation's row too. Returns the
// number of companies added.
using StatementRunner = std::function<void(const QString& sql, const QVariantList& values)>;
int copyWorkstationCompanies(Connection& company, Connection& store, const StatementRunner& exec);

// The company list's rule before a row is saved: a password typed as clear
// text is replaced by its hash and a connection password is taken out, in
// the row that is saved; then the row is written into the workstation's
// company of the same title, or appended there when there is none. The
// workstation's connection string (Data_Yol) is not written: a company
// appended this way has none until it is set on the workstation.
// Row keys are column names of Donem_Firma_Listesi, in any case.
void mirrorCompanyToWorkstation(QVariantMap& row, Connection& store);
// The same on the company-list dataset in edit or insert state.
void mirrorCompanyToWorkstation(Dataset& companyList, Connection& store);

}  // namespace schema

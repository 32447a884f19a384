/*
 * Carries company rows between the workstation's own table and the shared list, pairing them by
 * exact title. In one direction, titles the shared list lacks are inserted from the workstation;
 * in the other, a row about to be saved is written over the workstation's row or appended there.
 * Both directions, and the cleaning that runs before the first, pass passwords and connection
 * strings through the same pair of functions. Rows travel as maps keyed by column name, read and
 * changed through helpers that ignore case.
 */
#include "schema/CompanyList.h"

#include <QSet>
#include <QSqlRecord>
#include <QUrl>

#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Password.h"

namespace schema {
namespace {

const QString kList = QStringLiteral("Donem_Firma_Listesi");
const QString kWorkstation = QStringLiteral("Sirket");

// QVariantMap keys are case-sensitive, hence the scan instead of a lookup. A missing column gives
// an invalid value, which callers treat just like NULL.
QVariant get(const QVariantMap& row, const QString& name) {
  for (auto it = row.cbegin(); it != row.cend(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  return {};
}

// Overwrites under the spelling the map already has. A plain insert of "Password" beside
// "PASSWORD" would leave two entries, and get() would return whichever sorts first.
void put(QVariantMap& row, const QString& name, const QVariant& value) {
  for (auto it = row.begin(); it != row.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
      it.value() = value;
      return;
    }
  row.insert(name, value);
}

// The text with `change` applied, or the value untouched when it is NULL.
QVariant changedText(const QVariant& value, QString (*change)(const QString&)) {
  // Without this return, toString() would turn NULL into an empty string and the column would stop
  // being NULL.
  if (value.isNull()) return value;
  return change(value.toString());
}

QString hashedPassword(const QString& s) { return password::hashed(s); }
QString withoutPassword(const QString& s) { return connectionTextWithoutPassword(s); }

// What the workstation's and the shared lists store of a password and of
// the two connection strings: a hash, and texts without a password.
constexpr std::pair<const char*, QString (*)(const QString&)> kSecretColumns[] = {
    {"Password", &hashedPassword}, {"Data_Yol", &withoutPassword}, {"Rapor_Yolu", &withoutPassword}};

// The workstation's companies, in its order.
QVector<QVariantMap> workstationCompanies(Connection& store) {
  // All rows are copied out and the query is released before returning, so callers can update
  // Sirket while they loop over the result.
  QVector<QVariantMap> out;
  QSqlQuery& q = store.run(QStringLiteral("SELECT * FROM Sirket ORDER BY Kayit_No"), {});
  while (q.next()) {
    const QSqlRecord r = q.record();
    QVariantMap row;
    for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i), q.value(i));
    out << row;
  }
  store.release(q);
  return out;
}

// The first workstation company whose title is exactly `title`.
std::optional<qint64> findWorkstationCompany(Connection& store, const QString& title) {
  std::optional<qint64> found;
  QSqlQuery& q = store.run(QStringLiteral("SELECT Kayit_No, Unvani FROM Sirket ORDER BY Kayit_No"), {});
  // Titles are compared here and not in a WHERE clause, so the match is case-sensitive whatever
  // the database's collation. Among duplicates the lowest Kayit_No wins.
  while (q.next())
    if (q.value(1).toString() == title) {
      found = q.value(0).toLongLong();
      break;
    }
  store.release(q);
  return found;
}

}  // namespace

// The names go unquoted into SQL and also serve as parameter names, so each must be a plain
// identifier.
const QStringList& companyTextColumns() {
  static const QStringList columns = {
      QStringLiteral("Unvani"),         QStringLiteral("Fatura_Adresi1"), QStringLiteral("Fatura_Adresi2"),
      QStringLiteral("Teslim_Adres1"),  QStringLiteral("Teslim_Adres2"),  QStringLiteral("Telefon_No"),
      QStringLiteral("Telefon_No2"),    QStringLiteral("Telefon_No3"),    QStringLiteral("Telefon_No4"),
      QStringLiteral("Fax_No"),         QStringLiteral("Fax_No2"),        QStringLiteral("Vergi_Dairesi"),
      QStringLiteral("Vergi_No"),       QStringLiteral("Yetk_Ad_Soyad1"), QStringLiteral("Gorevi1"),
      QStringLiteral("Yetk_Ad_Soyad2"), QStringLiteral("Gorevi2"),        QStringLiteral("Dahili2"),
      QStringLiteral("E_Mail2"),        QStringLiteral("E_Mail"),         QStringLiteral("E_Mail1"),
      QStringLiteral("WWW")};
  return columns;
}

// A name added here reaches only mirrorCompanyToWorkstation; copyWorkstationCompanies names its
// value columns itself.
const QStringList& companyValueColumns() {
  static const QStringList columns = {QStringLiteral("Logo"), QStringLiteral("Password"),
                                      QStringLiteral("DatabaseYolu"), QStringLiteral("Rapor_Yolu")};
  return columns;
}

int cleanWorkstationCompanies(Connection& store) {
  if (!store.hasTable(kWorkstation)) return 0;
  int changed = 0;
  // Opened at the first row that needs a change, so a list with nothing to change starts no
  // transaction. The changed rows are committed together.
  std::optional<Transaction> t;
  for (const QVariantMap& row : workstationCompanies(store)) {
    QStringList sets;
    SqlParams params;
    for (const auto& [name, change] : kSecretColumns) {
      const QString column = QLatin1String(name);
      const QVariant stored = get(row, column);
      const QVariant clean = changedText(stored, change);
      // Relies on both functions returning an already converted value unchanged; otherwise every
      // run would rewrite the rows and count them as changed.
      if (clean == stored) continue;
      sets << column + QStringLiteral(" = :") + column;
      params.append({column, clean});
    }
    // A row where only the password differs gives "SET Password = :Password" and leaves both
    // connection strings out of the statement.
    if (sets.isEmpty()) continue;
    if (!t) t.emplace(store);
    params.append({QStringLiteral("Kayit_No"), get(row, QStringLiteral("Kayit_No"))});
    store.exec(QStringLiteral("UPDATE Sirket SET %1 WHERE Kayit_No = :Kayit_No").arg(sets.join(QStringLiteral(", "))),
               params);
    ++changed;
  }
  if (t) t->commit();
  return changed;
}

// Only the cleaning of the workstation's rows has a transaction here. The inserts go one by one
// through `exec`, so grouping them is up to the caller.
int copyWorkstationCompanies(Connection& company, Connection& store, const StatementRunner& exec) {
  if (!store.hasTable(kWorkstation)) return 0;
  QVector<QVariantMap> companies = workstationCompanies(store);

  // Passwords written before they were hashed are hashed first and
  // connection passwords taken out, on the workstation too, so the clear
  // text leaves both.
  if (cleanWorkstationCompanies(store) > 0) companies = workstationCompanies(store);

  QSet<QString> titles;
  {
    QSqlQuery& q = company.run(QStringLiteral("SELECT Unvani FROM Donem_Firma_Listesi"), {});
    while (q.next()) titles.insert(q.value(0).toString());
    company.release(q);
  }

  int added = 0;
  for (const QVariantMap& row : companies) {
    const QString title = get(row, QStringLiteral("Unvani")).toString();
    if (titles.contains(title)) continue;
    // Makes a later workstation row of the same title count as present. With workstation titles A,
    // B, A and a shared list holding B, only the first A is inserted and the result is 1.
    titles.insert(title);
    QStringList columns, marks;
    QVariantList values;
    const auto add = [&](const QString& column, const QVariant& value) {
      if (!company.column(kList, column)) return;  // an older list without it
      columns << column;
      // Numbered by the values accepted so far, so a skipped column leaves no gap: DataBaseX is
      // :p0 and Unvani :p1, and if Fatura_Adresi1 is missing, Fatura_Adresi2 takes :p2.
      marks << QStringLiteral(":p%1").arg(values.size());
      values << value;
    };
    add(QStringLiteral("DataBaseX"), get(row, QStringLiteral("Database")));
    for (const QString& c : companyTextColumns()) add(c, get(row, c));
    add(QStringLiteral("Logo"), get(row, QStringLiteral("Logo")));
    // Copied as it stands, because the cleaning above has already hashed it and the rows were read
    // again if anything changed.
    add(QStringLiteral("Password"), get(row, QStringLiteral("Password")));
    add(QStringLiteral("DatabaseYolu"), get(row, QStringLiteral("DatabaseYolu")));
    add(QStringLiteral("Data_Yol"), changedText(get(row, QStringLiteral("Data_Yol")), withoutPassword));
    add(QStringLiteral("Rapor_Yolu"), changedText(get(row, QStringLiteral("Rapor_Yolu")), withoutPassword));
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(kList, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         values);
    ++added;
  }
  return added;
}

void mirrorCompanyToWorkstation(QVariantMap& row, Connection& store) {
  // Data_Yol is changed here for the caller's row only; it is not among the columns written to
  // Sirket below.
  for (const auto& [name, change] : kSecretColumns) {
    const QString column = QLatin1String(name);
    const QVariant before = get(row, column);
    const QVariant after = changedText(before, change);
    if (after != before) put(row, column, after);
  }

  const QString databaseColumn = store.dialect().quoteIdentifier(QStringLiteral("Database"));
  // `columns` and `params` must stay parallel, since the UPDATE pairs them by index. A column the
  // row lacks is not skipped but passed as an invalid value, so callers should supply the whole
  // row.
  QStringList columns{databaseColumn};
  SqlParams params{{QStringLiteral("Database"), get(row, QStringLiteral("DataBaseX"))}};
  for (const QString& c : companyTextColumns() + companyValueColumns()) {
    columns << c;
    params.append({c, get(row, c)});
  }

  // The search and the write share one transaction, so the Kayit_No found belongs to the same
  // state that is updated.
  Transaction t(store);
  const auto found = findWorkstationCompany(store, get(row, QStringLiteral("Unvani")).toString());
  if (found) {
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i) sets << columns.at(i) + QStringLiteral(" = :") + params.at(i).first;
    // Appended after the SET list is built, so the key is used only in the WHERE clause.
    params.append({QStringLiteral("Kayit_No"), *found});
    store.exec(QStringLiteral("UPDATE Sirket SET %1 WHERE Kayit_No = :Kayit_No").arg(sets.join(QStringLiteral(", "))),
               params);
  } else {
    QStringList marks;
    for (const auto& p : params) marks << QLatin1Char(':') + p.first;
    store.exec(QStringLiteral("INSERT INTO Sirket (%1) VALUES (%2)")
                   .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
  }
  t.commit();
}

// Only data fields enter the row. The changed values return to the dataset after the workstation
// write, so if that write throws, the fields keep what was typed.
void mirrorCompanyToWorkstation(Dataset& companyList, Connection& store) {
  QVariantMap row;
  for (const Field* f : companyList.fields())
    if (f->kind() == Field::Kind::Data) row.insert(f->fieldName(), f->value());
  mirrorCompanyToWorkstation(row, store);
  // The row is saved as the rule left it.
  for (const QString& column : {QStringLiteral("Password"), QStringLiteral("Data_Yol"), QStringLiteral("Rapor_Yolu")})
    if (Field* f = companyList.findField(column); f && f->value() != get(row, column)) f->setValue(get(row, column));
}

}  // namespace schema

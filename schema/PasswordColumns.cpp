#include "schema/PasswordColumns.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "platform/Database.h"
#include "platform/Password.h"

namespace schema {
namespace {

constexpr PasswordColumn kPasswordColumns[] = {
    {"Kullanici", "Password"},                 // the program's users
    {"Onay_Tablosu_Personel", "Kabul_Sifre"},  // an approver's acceptance password
    {"Islem_Onaylari", "Kabul_Sifre"},         // the password an approval was given with
    {"Sistem", "Sifre"},                       // the settings password
};

}  // namespace

std::span<const PasswordColumn> passwordColumns() { return kPasswordColumns; }

bool widenSqliteTextColumn(Connection& c, const QString& table, const QString& column, int width) {
  QString name, text;
  {
    QSqlQuery& q = c.run(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = "
                                        "lower(:t)"),
                         {{QStringLiteral("t"), table}});
    if (q.next()) {
      name = q.value(0).toString();
      text = q.value(1).toString();
    }
    c.release(q);
  }
  if (name.isEmpty()) return false;
  // The column's definition in CREATE TABLE, or in the ADD COLUMN text
  // SQLite appends to it: after "(" or ",", the name, then its type.
  const QRegularExpression declared(
      QStringLiteral("([(,]\\s*\"?%1\"?\\s+)VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)").arg(QRegularExpression::escape(column)),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = declared.match(text);
  if (!m.hasMatch() || m.captured(2).toInt() >= width) return false;
  const QString widened = text.left(m.capturedStart()) + m.captured(1) + QStringLiteral("VARCHAR(%1)").arg(width) +
                          text.mid(m.capturedEnd());
  // SQLite's way of changing a table's declaration without touching its
  // rows: the declared type of a text column has no part in how the values
  // are stored. The schema version tells every connection to read it again.
  const int version = c.scalar(QStringLiteral("PRAGMA schema_version")).toInt();
  c.exec(QStringLiteral("PRAGMA writable_schema = ON"));
  try {
    c.exec(QStringLiteral("UPDATE sqlite_master SET sql = :sql WHERE type = 'table' AND name = :name"),
           {{QStringLiteral("sql"), widened}, {QStringLiteral("name"), name}});
    c.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
  } catch (...) {
    c.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    throw;
  }
  c.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
  c.clearStatementCache();
  c.forgetCatalogue();
  return true;
}

int hashStoredPasswords(Connection& c) {
  int changed = 0;
  for (const PasswordColumn& pc : kPasswordColumns) {
    const QString table = QLatin1String(pc.table);
    const QString column = QLatin1String(pc.column);
    if (!c.column(table, column)) continue;
    const QStringList key = c.primaryKey(table);
    // The rows first, then the writes: a statement must be read whole
    // before the next one runs on the connection.
    QVector<QPair<QVariantList, QString>> clear;
    QSqlQuery& q = c.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL AND %3 <> ''")
                             .arg((key + QStringList{column}).join(QStringLiteral(", ")), table, column),
                         {});
    while (q.next()) {
      QVariantList keyValues;
      for (int i = 0; i < key.size(); ++i) keyValues << q.value(i);
      const QString stored = q.value(key.size()).toString();
      if (!password::isHash(stored)) clear.append({keyValues, stored});
    }
    c.release(q);
    for (const auto& [keyValues, stored] : clear) {
      SqlParams params{{QStringLiteral("Hash"), password::hash(stored)}};
      QStringList where;
      if (key.isEmpty()) {
        // A table without a key (the one settings row) is matched by the
        // value itself.
        where << QStringLiteral("%1 = :Old").arg(column);
        params.append({QStringLiteral("Old"), stored});
      } else {
        for (int i = 0; i < key.size(); ++i) {
          where << QStringLiteral("%1 = :k%2").arg(key.at(i)).arg(i);
          params.append({QStringLiteral("k%1").arg(i), keyValues.at(i)});
        }
      }
      changed += c.exec(
          QStringLiteral("UPDATE %1 SET %2 = :Hash WHERE %3").arg(table, column, where.join(QStringLiteral(" AND "))),
          params);
    }
  }
  return changed;
}

}  // namespace schema

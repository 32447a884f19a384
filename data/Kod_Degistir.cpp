#include "data/Kod_Degistir.h"

#include "data/Fields.h"
#include "platform/Database.h"

CodeColumns codeColumnsOf(Connection& connection, const QString& relationTip) {
  CodeColumns out;
  QSqlQuery& q = connection.run(
      L("SELECT Tablo_Adi, Alan_Adi FROM Relation_Yapisi WHERE Relation_Tip = :Relation ORDER BY Kayit_no"),
      {{L("Relation"), relationTip}});
  while (q.next()) out.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
  connection.release(q);
  return out;
}

int renameCode(Connection& c, const CodeColumns& columns, const QString& oldCode, const QString& newCode) {
  if (oldCode.isEmpty()) return 0;
  int changed = 0;
  Transaction t(c);
  for (const auto& [table, column] : columns) {
    // Names come from a table anyone may edit: only the database's own
    // tables and columns are named in a statement.
    if (table.isEmpty() || column.isEmpty() || !c.hasTable(table) || !c.column(table, column)) continue;
    const QString tableName = c.dialect().quoteIdentifier(table), columnName = c.dialect().quoteIdentifier(column);
    changed += c.exec(QStringLiteral("UPDATE %1 SET %2 = :Yeni WHERE %2 = :Eski").arg(tableName, columnName),
                      {{L("Yeni"), newCode}, {L("Eski"), oldCode}});
  }
  t.commit();
  return changed;
}

int renameCode(Connection& connection, const QString& relationTip, const QString& oldCode, const QString& newCode) {
  return renameCode(connection, codeColumnsOf(connection, relationTip), oldCode, newCode);
}

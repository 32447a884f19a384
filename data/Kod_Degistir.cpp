/*
 * Replaces one code by another in a list of table and column pairs. The short renameCode reads
 * that list with codeColumnsOf and hands it to the long one, which asks rowKindOf for each pair
 * whether the UPDATE must be narrowed, and adds up the rows changed.
 */
#include "data/Kod_Degistir.h"

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "platform/Database.h"

CodeColumns codeColumnsOf(Connection& connection, const QString& relationTip) {
  CodeColumns out;
  // The names are copied out and the query is given back before the updates start, so the returned
  // list no longer depends on it.
  QSqlQuery& q = connection.run(
      L("SELECT Tablo_Adi, Alan_Adi FROM Relation_Yapisi WHERE Relation_Tip = :Relation ORDER BY Kayit_no"),
      {{L("Relation"), relationTip}});
  while (q.next()) out.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
  connection.release(q);
  return out;
}

RowKind rowKindOf(const QString& relationTip, const QString& table, const QString& column) {
  const auto same = [](const QString& a, const char* b) { return a.compare(L(b), Qt::CaseInsensitive) == 0; };
  if (!same(table, "Cari_Kod") || !same(column, "Personel_Kod")) return {};
  // With Musteri_No, the update of Cari_Kod.Personel_Kod gains "AND Cins = :Tur", bound to
  // Metin_Musteri.
  if (same(relationTip, "Musteri_No")) return {L("Cins"), Metin_Musteri};
  if (same(relationTip, "Personel_Kodu")) return {L("Cins"), Metin_Personel};
  return {};
}

int renameCode(Connection& c, const QString& relationTip, const CodeColumns& columns, const QString& oldCode,
               const QString& newCode) {
  if (oldCode.isEmpty()) return 0;
  int changed = 0;
  Transaction t(c);
  for (const auto& [table, column] : columns) {
    // Names come from a table anyone may edit: only the database's own
    // tables and columns are named in a statement.
    if (table.isEmpty() || column.isEmpty() || !c.hasTable(table) || !c.column(table, column)) continue;
    const QString tableName = c.dialect().quoteIdentifier(table), columnName = c.dialect().quoteIdentifier(column);
    // Identifiers cannot be bound as parameters, so they go in as quoted text; the two codes are
    // bound.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = :Yeni WHERE %2 = :Eski").arg(tableName, columnName);
    SqlParams params{{L("Yeni"), newCode}, {L("Eski"), oldCode}};
    const RowKind kind = rowKindOf(relationTip, table, column);
    if (!kind.column.isEmpty()) {
      // Without the column that tells the kinds apart no row is known to be
      // of this kind.
      if (!c.column(table, kind.column)) continue;
      sql += QStringLiteral(" AND %1 = :Tur").arg(c.dialect().quoteIdentifier(kind.column));
      params.append({L("Tur"), kind.value});
    }
    // Counts per statement: a row holding the old code in two listed columns adds 2.
    changed += c.exec(sql, params);
  }
  t.commit();
  return changed;
}

int renameCode(Connection& connection, const QString& relationTip, const QString& oldCode, const QString& newCode) {
  return renameCode(connection, relationTip, codeColumnsOf(connection, relationTip), oldCode, newCode);
}

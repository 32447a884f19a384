// The declarative model of the company and report databases: tables with
// their columns, indexes and seed rows, read from the ".tables" files of this
// folder, and the DDL each engine needs for them.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/Dialect.h"

class Connection;

namespace schema {

struct ColumnDef {
  QString name;
  QString sqlType;  // as the system names it: "nvarchar(25)", "float", "datetime" ...
  FieldType type = FieldType::Unknown;
  int width = 0;
  int integerBytes = 0;  // of an Integer: 2 (smallint), 4 (int) or 8 (bigint)
  bool notNull = false;
  bool identity = false;
  bool primaryKey = false;
  QString primaryKeyName;
  bool defaultCollation = false;  // text compared with the engine's default, not Turkish
  bool defaultNow = false;        // a row inserted without a value gets the time of the insert
  QString defaultLiteral;         // a row inserted without a value gets this number or 'text'
};

struct IndexDef {
  QString name;
  QStringList columns;
  bool unique = false;
  // Columns whose NULLs come first ("Tarih nulls first"), as ORDER BY ...
  // NULLS FIRST lists them: SQLite's ascending order does so anyway,
  // PostgreSQL's is told.
  QStringList nullsFirst;
  // Columns the index holds with a value in place of NULL ("Sip_No or ''":
  // Coalesce(Sip_No, '')), each with that value as SQL writes it: the index
  // serves an ORDER BY or a comparison of that same Coalesce.
  QHash<QString, QString> orElse;
  // The condition of a partial index ("where Kod <> ''"), written in SQL
  // both engines share; empty: the index holds every row.
  QString where;
};

struct SeedRow {
  QStringList columns;
  QVariantList values;
};

struct TableDef {
  QString name;
  bool addOnly = false;  // an "alter" block: columns added to a table made elsewhere
  QVector<ColumnDef> columns;
  QVector<IndexDef> indexes;
  // Indexes for searches of a fragment of a text column (LIKE '%x%'): made
  // on PostgreSQL only, where the server offers pg_trgm (see
  // createTrigramIndexSql); not in `indexes`, which every database has.
  QVector<IndexDef> trigramIndexes;
  QVector<SeedRow> seeds;

  const ColumnDef* column(const QString& name) const;
};

// Reads a ".tables" text; throws DatabaseError naming the file and line of a
// mistake.
QVector<TableDef> parseTables(const QString& text, const QString& fileName);
// Reads one of the model files shipped with the program ("core").
const QVector<TableDef>& tables(const QString& modelName);

// Type and width of a column written the system's way ("nvarchar(40)").
ColumnDef columnFromType(const QString& name, const QString& sqlType);

// DDL for one engine.
QString columnDefinition(const ColumnDef& column, const Dialect& dialect);
QString createTableSql(const TableDef& table, const Dialect& dialect);
QString createIndexSql(const TableDef& table, const IndexDef& index, const Dialect& dialect);
// A trigram index (PostgreSQL): a GIN index with pg_trgm's operator class
// (as trigramOperatorClass names it) over the column as the Turkish LIKE
// compares it (Dialect::postgresLikeOperand), which the LIKE of a fragment
// then uses.
QString createTrigramIndexSql(const TableDef& table, const IndexDef& index, const QString& operatorClass);
// pg_trgm's operator class for GIN indexes, named with the schema the
// extension lives in ("public.gin_trgm_ops"). The extension is made in the
// public schema when it is missing and the server offers it to this user;
// when it cannot be had, and on SQLite, the answer is empty and trigram
// indexes are left out (a fragment search then reads every row, as it does
// on SQLite). A refusal is not an error: the connection's transaction, if
// one is open, goes on.
QString trigramOperatorClass(Connection& connection);
// Makes the table's indexes, and its trigram indexes where the server offers
// them, on a table just made from its definition.
void createIndexes(Connection& connection, const TableDef& table);
QString addColumnSql(const QString& table, const ColumnDef& column, const Dialect& dialect);

}  // namespace schema

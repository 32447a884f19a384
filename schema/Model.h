// The declarative model of the company and report databases: tables with
// their columns, indexes and seed rows, read from the ".tables" files of this
// folder, and the DDL each engine needs for them.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/Dialect.h"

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
QString addColumnSql(const QString& table, const ColumnDef& column, const Dialect& dialect);

}  // namespace schema

// Checks that a database holds what a model file describes: tables,
// columns with type, width, integer size, collation, nullability, counters and keys,
// indexes, and the seed rows.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Database.h"
#include "schema/Model.h"

// A model table exists with every column and index as the model gives it.
// Columns come from the connection's catalogue cache; indexes are read only
// for tables that declare some.
inline void expectTable(Connection& db, const schema::TableDef& t) {
  using schema::ColumnDef;
  SCOPED_TRACE(t.name.toStdString());
  ASSERT_TRUE(db.hasTable(t.name));
  for (const ColumnDef& c : t.columns) {
    SCOPED_TRACE(c.name.toStdString());
    const auto info = db.column(t.name, c.name);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->type, c.type) << info->typeName.toStdString();
    if (c.type == FieldType::String) {
      EXPECT_EQ(info->width, c.width);
    }
    // An integer column holds at least what the model's type holds: a 32-bit
    // column where the model says bigint cuts larger values off.
    if (c.type == FieldType::Integer) {
      EXPECT_GE(info->integerBytes, c.integerBytes)
          << info->typeName.toStdString() << " for " << c.sqlType.toStdString();
    }
    if (c.type == FieldType::String || c.type == FieldType::Memo) {
      EXPECT_EQ(info->collation, c.defaultCollation ? QString() : Dialect::textCollation());
    }
    EXPECT_EQ(info->nullable, !c.notNull);
    EXPECT_EQ(info->identity, c.identity);
    EXPECT_EQ(info->primaryKey, c.primaryKey);
    EXPECT_EQ(info->defaultValue.isEmpty(), !c.defaultNow && c.defaultLiteral.isEmpty()) << info->defaultValue.toStdString();
  }
  if (t.indexes.isEmpty()) return;
  const QVector<IndexInfo> present = db.indexes(t.name);
  for (const schema::IndexDef& i : t.indexes) {
    SCOPED_TRACE(i.name.toStdString());
    auto found = std::find_if(present.cbegin(), present.cend(),
                              [&](const IndexInfo& p) { return p.name.compare(i.name, Qt::CaseInsensitive) == 0; });
    ASSERT_NE(found, present.cend());
    EXPECT_EQ(found->unique, i.unique);
    // A column held as Coalesce(...) is an expression, which has no name.
    QStringList columns;
    for (const QString& c : i.columns) columns << (i.orElse.contains(c.toLower()) ? QString() : c);
    EXPECT_EQ(found->columns.join(QLatin1Char(',')).toLower(), columns.join(QLatin1Char(',')).toLower());
  }
}

inline void expectModel(Connection& db, const QString& model) {
  for (const schema::TableDef& t : schema::tables(model))
    if (!t.addOnly) expectTable(db, t);
}

// How many rows of the table hold the seed row's values.
inline int rowsLike(Connection& db, const schema::TableDef& t, const schema::SeedRow& seed) {
  QStringList where;
  SqlParams params;
  for (int i = 0; i < seed.columns.size(); ++i) {
    where << QStringLiteral("%1 = :p%2").arg(seed.columns.at(i)).arg(i);
    params.append({QStringLiteral("p%1").arg(i), seed.values.at(i)});
  }
  return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t.name, where.join(QStringLiteral(" AND "))),
                   params)
      .toInt();
}

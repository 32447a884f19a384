// What a benchmark over a few tables of the company model needs: the tables
// with their indexes as the model makes them, and rows put in by multi-row
// INSERTs.
#pragma once
#include <QStringList>
#include <utility>

#include "platform/Database.h"
#include "schema/Model.h"

// The tables named, from every step of the model that defines or grows
// them: created with their indexes when missing, grown by the columns (and
// their indexes) later steps add.
inline void createModelTables(Connection& c, const QStringList& wanted) {
  for (const char* model :
       {"core", "Sistem_Tablolari_Guncelle", "Ana_Tablolari_Olustur", "Ek_Tablolari_Olustur", "Ana_Alanlari_Guncelle",
        "Yeni_Tablolari_Olustur", "Rapor_Tablolari_Olustur", "Rapor_Alanlari_Guncelle"})
    for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model))) {
      if (!wanted.contains(t.name)) continue;
      if (!t.addOnly) {
        if (c.hasTable(t.name)) continue;
        c.exec(schema::createTableSql(t, c.dialect()));
        schema::createIndexes(c, t);
        c.forgetCatalogue();
        continue;
      }
      for (const schema::ColumnDef& col : t.columns)
        if (!c.column(t.name, col.name)) c.exec(schema::addColumnSql(t.name, col, c.dialect()));
      c.forgetCatalogue();
      // The indexes that come with the added columns.
      for (const schema::IndexDef& i : t.indexes) c.exec(schema::createIndexSql(t, i, c.dialect()));
    }
}

// Rows of one table by multi-row INSERTs of up to 200 rows, the rest when it
// goes out of scope.
class BenchRows {
 public:
  BenchRows(Connection& c, QString table, QStringList columns)
      : c_(c), table_(std::move(table)), columns_(std::move(columns)) {}
  ~BenchRows() { flush(); }
  BenchRows(const BenchRows&) = delete;
  BenchRows& operator=(const BenchRows&) = delete;
  void add(const QVariantList& values) {
    QStringList marks;
    for (const QVariant& v : values) {
      const QString name = QStringLiteral("p%1").arg(params_.size());
      marks << QLatin1Char(':') + name;
      params_.append({name, v});
    }
    rows_ << QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (rows_.size() >= 200) flush();
  }
  void flush() {
    if (rows_.isEmpty()) return;
    c_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table_, columns_.join(QLatin1Char(',')), rows_.join(QLatin1Char(','))),
            params_);
    rows_.clear();
    params_.clear();
  }

 private:
  Connection& c_;
  QString table_;
  QStringList columns_, rows_;
  SqlParams params_;
};

// What SQLite and PostgreSQL spell differently, in one place. Everything else
// the system writes is SQL both engines share (LIMIT, COALESCE, ||, CASE,
// date_part, left/right, ON CONFLICT ... DO UPDATE).
#pragma once
#include <QString>

enum class Engine { SQLite, PostgreSQL };

// The kinds of value a column or field holds.
enum class FieldType { Unknown, String, Memo, Integer, Float, Boolean, DateTime, Blob };

FieldType fieldTypeFromName(const QString& engineTypeName);
const char* fieldTypeName(FieldType type);

class Dialect {
 public:
  explicit Dialect(Engine engine = Engine::SQLite) : engine_(engine) {}
  Engine engine() const { return engine_; }
  bool isSqlite() const { return engine_ == Engine::SQLite; }

  // Column type for DDL; width applies to String. Text columns compare with
  // the Turkish case-insensitive collation unless defaultCollation is set.
  QString columnType(FieldType type, int width = 0, bool defaultCollation = false) const;
  // "Kayit_No" identity key column definition.
  QString identityColumn(const QString& name) const;
  // Statement that starts a writing transaction.
  QString beginTransaction() const;
  // Suffix that locks the selected rows until the transaction ends.
  QString forUpdate() const;
  // "a = b" that is also true when both are NULL.
  QString nullSafeEquals(const QString& left, const QString& right) const;
  // ALTER TABLE ... that changes a column's type (nothing to do on SQLite: empty).
  QString alterColumnType(const QString& table, const QString& column, const QString& type) const;

  // A quoted name, for the few columns named with a keyword. PostgreSQL
  // keeps unquoted names in lower case, so the quoted form is lower case there.
  QString quoteIdentifier(const QString& name) const;
  // The collation for case-insensitive Turkish text (registered on SQLite,
  // created on PostgreSQL).
  static QString textCollation() { return QStringLiteral("tr_ci"); }

 private:
  Engine engine_;
};

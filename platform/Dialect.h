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
  // Integers are 32-bit on PostgreSQL here; integerType gives other sizes.
  QString columnType(FieldType type, int width = 0, bool defaultCollation = false) const;
  // An integer column that holds at least `bytes` bytes (2, 4, 8). SQLite
  // keeps every integer in up to 8 bytes; PostgreSQL needs bigint for 8 (a
  // smaller one stays integer, so values written so far keep fitting).
  QString integerType(int bytes) const;
  // "Kayit_No" identity key column definition; bytes as for integerType.
  QString identityColumn(const QString& name, int bytes = 4) const;
  // Statement that starts a writing transaction.
  QString beginTransaction() const;
  // Suffix that locks the selected rows until the transaction ends.
  QString forUpdate() const;
  // "a = b" that is also true when both are NULL.
  QString nullSafeEquals(const QString& left, const QString& right) const;
  // A text expression compared, sorted and grouped by its bytes instead of
  // its column's Turkish collation: texts that differ only in case stay
  // apart. A GROUP BY on it hashes bytes on PostgreSQL instead of making an
  // ICU sort key for every row.
  QString byBytes(const QString& expression) const;
  enum Direction { Ascending, Descending };
  // An ORDER BY key over a column or expression that can be empty (NULL),
  // its empty values placed as SQLite places them: first when ascending,
  // last when descending ("Tarih NULLS FIRST", "Vade DESC NULLS LAST").
  // PostgreSQL by itself puts them the other way round, so the same rows
  // would list, and a LIMIT pick, differently. The text is the same on both
  // engines (SQLite reads it as its own order and uses its indexes as
  // without it), so statements kept as text spell the same words; an
  // index that is to serve such an order lists its column "nulls first"
  // (schema/core.tables). Keys that are never empty (Kayit_No) need none.
  static QString orderKey(const QString& expression, Direction direction = Ascending);
  // A date-time expression plus a number of calendar months (whole months,
  // the fraction dropped; NULL when either is NULL), the time of day kept
  // and the day clipped to the last day of a shorter month: 31.01.2025 + 1
  // is 28.02.2025. SQLite's own date(x, '+1 months') would run on into
  // March, so SQLite calls the connection's add_months
  // (platform/SqliteFunctions.cpp).
  QString addMonths(const QString& dateExpression, const QString& monthsExpression) const;
  // ALTER TABLE ... that changes a column's type (nothing to do on SQLite: empty).
  QString alterColumnType(const QString& table, const QString& column, const QString& type) const;

  // A quoted name, for the few columns named with a keyword. PostgreSQL
  // keeps unquoted names in lower case, so the quoted form is lower case there.
  QString quoteIdentifier(const QString& name) const;
  // The collation for case-insensitive Turkish text (registered on SQLite,
  // created on PostgreSQL).
  static QString textCollation() { return QStringLiteral("tr_ci"); }
  // A LIKE pattern that matches every text beginning with `text`, each of
  // its characters ("%", "_" and the escape "!" too) taken as itself. The
  // statement names the escape after the pattern: "LIKE :p ESCAPE '!'" (the
  // engines have no common default).
  static QString likePrefix(const QString& text);
  // The end of the range of texts beginning with `text` in the Turkish
  // collation of both engines (ICU gives U+FFFF the highest weight): with
  // "col >= :text AND col < :end" beside the LIKE, the column's index
  // answers a prefix search. The range alone is no prefix (the collation
  // weighs accents after letters: "Kâmil" lies in the range of "KAM"), so
  // the LIKE stays.
  static QString prefixEnd(const QString& text) { return text + QChar(0xFFFF); }
  // What LIKE compares on PostgreSQL, on both sides: the text lower-cased
  // the Turkish way. The LIKE of the public schema is this expression of
  // either operand under pg_catalog's LIKE, which the planner sees once the
  // function is inlined; an index that is to serve LIKE is made on this
  // expression of its column.
  static QString postgresLikeOperand(const QString& expression) {
    return QStringLiteral("pg_catalog.lower(%1 COLLATE public.tr)").arg(expression);
  }

 private:
  Engine engine_;
};

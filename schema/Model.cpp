/*
 * Turns the text of a ".tables" resource into TableDef values, and those values into the SQL that
 * builds the tables, their indexes and added columns on PostgreSQL or SQLite. tables() reads a
 * model once and hands it to parseTables(), which works line by line and throws DatabaseError with
 * the file and line number at the first line it can't take. The SQL functions then only build
 * strings from a definition and a Dialect. createIndexes() and trigramOperatorClass() are the
 * exceptions: they run statements on the given connection, so the table must exist before
 * createIndexes() is called.
 */
#include "schema/Model.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "platform/Database.h"

// Q_INIT_RESOURCE has to be used outside any namespace, so it sits in this function of the global
// one. It makes the resources usable even when they are linked from a static library.
static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace schema {
namespace {

// Never returns, so callers go on after a failed check without an else, as if the check had
// passed.
[[noreturn]] void syntaxError(const QString& file, int line, const QString& what) {
  throw DatabaseError(QStringLiteral("Veritabanı modeli okunamadı (%1, satır %2): %3").arg(file).arg(line).arg(what));
}

// Values of a seed row: 'text' ('' for a quote), numbers and NULL.
QVariantList parseValues(const QString& text, const QString& file, int line) {
  // One pass with the index i: skip blanks, read one value, then expect a comma or the end. For
  // example, 1, 'it''s', NULL gives the integer 1, the text it's and an invalid QVariant. Commas
  // and brackets inside quotes belong to the text.
  QVariantList out;
  int i = 0;
  const int n = text.size();
  auto skipSpace = [&] {
    while (i < n && text.at(i).isSpace()) ++i;
  };
  for (;;) {
    skipSpace();
    // Reached for an empty list and also after a trailing comma, since the loop comes back here
    // once a comma has been passed.
    if (i >= n) syntaxError(file, line, QStringLiteral("değer bekleniyordu"));
    if (text.at(i) == QLatin1Char('\'')) {
      QString value;
      ++i;
      for (;;) {
        if (i >= n) syntaxError(file, line, QStringLiteral("kapanmamış metin"));
        if (text.at(i) == QLatin1Char('\'')) {
          // Two quotes in a row stand for one quote in the text; a single one closes it. The
          // look-ahead is bounded, so a quote as the last character closes the value.
          if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
            value += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text.at(i++);
      }
      out << value;
    } else {
      // An unquoted value runs to the next comma or blank. With nothing before the comma the token
      // is empty, fails every conversion below and ends as a syntax error.
      const int start = i;
      while (i < n && text.at(i) != QLatin1Char(',') && !text.at(i).isSpace()) ++i;
      const QString token = text.mid(start, i - start);
      bool ok = false;
      if (token.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        out << QVariant();
      } else if (const qlonglong v = token.toLongLong(&ok); ok) {
        // The whole-number test comes before the floating one, so 5 stays an integer while 5.0
        // becomes a double.
        out << v;
      } else if (const double d = token.toDouble(&ok); ok) {
        out << d;
      } else {
        syntaxError(file, line, QStringLiteral("anlaşılmayan değer: %1").arg(token));
      }
    }
    skipSpace();
    if (i >= n) return out;
    if (text.at(i) != QLatin1Char(',')) syntaxError(file, line, QStringLiteral("',' bekleniyordu"));
    ++i;
  }
}

// Empty parts are dropped before trimming, so "A,,B" gives two names, but a part made only of
// blanks stays as an empty name.
QStringList parseNameList(const QString& text) {
  QStringList out;
  for (const QString& s : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) out << s.trimmed();
  return out;
}

}  // namespace

// Compares without regard to case, so index and seed lines may spell a column differently from its
// definition. Returns null when there is none. The pointer leads into columns and is no longer
// valid once that list changes.
const ColumnDef* TableDef::column(const QString& columnName) const {
  for (const ColumnDef& c : columns)
    if (c.name.compare(columnName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Splits a type such as nvarchar(50) into its base word and width, giving String with width 50.
// Only one plain number is accepted in the brackets: decimal(10,2) does not match, the base stays
// empty and no branch sets a type.
ColumnDef columnFromType(const QString& name, const QString& sqlType) {
  ColumnDef c;
  c.name = name;
  c.sqlType = sqlType.trimmed().toLower();
  static const QRegularExpression re(QStringLiteral("^([a-z]+)(?:\\((\\d+)\\))?$"));
  const auto m = re.match(c.sqlType);
  const QString base = m.hasMatch() ? m.captured(1) : QString();
  c.width = m.hasMatch() ? m.captured(2).toInt() : 0;
  if (base == QLatin1String("nvarchar") || base == QLatin1String("varchar") || base == QLatin1String("nchar") ||
      base == QLatin1String("char")) {
    c.type = FieldType::String;
    // A text type without a length gets one character, so "char" means the same as "char(1)".
    if (c.width == 0) c.width = 1;
  } else if (base == QLatin1String("ntext") || base == QLatin1String("text")) {
    c.type = FieldType::Memo;
  } else if (base == QLatin1String("int") || base == QLatin1String("integer") || base == QLatin1String("smallint") ||
             base == QLatin1String("bigint") || base == QLatin1String("tinyint")) {
    c.type = FieldType::Integer;
    // Plain int and integer take the last case, 4 bytes.
    c.integerBytes = base == QLatin1String("bigint")     ? 8
                     : base == QLatin1String("smallint") ? 2
                     : base == QLatin1String("tinyint")  ? 1
                                                         : 4;
  } else if (base == QLatin1String("float") || base == QLatin1String("real") || base == QLatin1String("money") ||
             base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
    c.type = FieldType::Float;
  } else if (base == QLatin1String("datetime") || base == QLatin1String("smalldatetime") || base == QLatin1String("date")) {
    c.type = FieldType::DateTime;
  } else if (base == QLatin1String("bit")) {
    c.type = FieldType::Boolean;
  } else if (base == QLatin1String("image") || base == QLatin1String("varbinary")) {
    c.type = FieldType::Blob;
  }
  // Width counts for String alone; decimal(18) ends as Float with width 0.
  if (c.type != FieldType::String) c.width = 0;
  return c;
}

// A "table" or "alter" line opens a block, and the lines after it add to the last block. Each line
// is tried as an index, then a seed row, then a column. The index test must come first, because
// "index Foo (Kod)" also fits the column pattern. Columns have to stand before the index and seed
// lines that name them, except for indexes in an "alter" block.
QVector<TableDef> parseTables(const QString& text, const QString& fileName) {
  QVector<TableDef> out;
  const QStringList lines = text.split(QLatin1Char('\n'));
  static const QRegularExpression indexRe(
      QStringLiteral("^(unique\\s+|trigram\\s+)?index\\s+(\\w+)\\s*\\(([^)]*)\\)(?:\\s+where\\s+(.+))?$"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression nullsFirstRe(QStringLiteral("^(\\w+)\\s+nulls\\s+first$"),
                                               QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression orElseRe(QStringLiteral("^(\\w+)\\s+or\\s+('[^']*'|-?\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
  // The values part is greedy and ends at the last bracket of the line, so a quoted value may
  // itself hold a closing bracket.
  static const QRegularExpression seedRe(QStringLiteral("^seed\\s*\\(([^)]*)\\)\\s*values\\s*\\((.*)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  // Column names may hold Turkish letters ("Izın_Bas_Tar").
  static const QRegularExpression columnRe(
      QStringLiteral("^(\\w+)\\s+([A-Za-z]+(?:\\(\\d+\\))?)((?:\\s+.*)?)$"),
      QRegularExpression::UseUnicodePropertiesOption);
  QHash<QString, int> seen;
  for (int ln = 0; ln < lines.size(); ++ln) {
    const QString line = lines.at(ln).trimmed();
    const int lineNo = ln + 1;
    // A # starts a comment only at the beginning of a line; further on it is part of the line.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1String("table ")) || line.startsWith(QLatin1String("alter "))) {
      TableDef t;
      t.addOnly = line.startsWith(QLatin1String("alter "));
      // Both keywords, with their blank, are six characters long.
      t.name = line.mid(6).trimmed();
      const QString key = (t.addOnly ? QStringLiteral("alter ") : QString()) + t.name.toLower();
      // An "alter" block may come back: columns added in several runs, in order.
      if (!t.addOnly && seen.contains(key)) syntaxError(fileName, lineNo, QStringLiteral("%1 tablosu iki kez tanımlı").arg(t.name));
      seen.insert(key, out.size());
      out << t;
      continue;
    }
    if (out.isEmpty()) syntaxError(fileName, lineNo, QStringLiteral("önce 'table' satırı gelmeli"));
    // Valid for this line only: appending the next block to out may move the elements.
    TableDef& t = out.last();
    if (const auto m = indexRe.match(line); m.hasMatch()) {
      IndexDef i;
      const QString kind = m.captured(1).trimmed().toLower();
      i.unique = kind == QLatin1String("unique");
      i.name = m.captured(2);
      // Each item may carry one addition: "Kod or 0" puts Kod in columns and 0 in orElse, "Tarih
      // nulls first" puts Tarih in columns and nullsFirst. An item that fits neither pattern is
      // taken whole as a name. The keys of orElse are lower case, which createIndexSql() relies on
      // when it looks them up.
      for (const QString& item : parseNameList(m.captured(3))) {
        const auto nf = nullsFirstRe.match(item);
        const auto oe = orElseRe.match(item);
        i.columns << (nf.hasMatch() ? nf.captured(1) : oe.hasMatch() ? oe.captured(1) : item);
        if (nf.hasMatch()) i.nullsFirst << nf.captured(1);
        if (oe.hasMatch()) i.orElse.insert(oe.captured(1).toLower(), oe.captured(2));
      }
      i.where = m.captured(4).trimmed();
      // An "alter" block's index may take the table's own columns besides
      // those the block adds; they are checked against the whole table.
      if (!t.addOnly)
        for (const QString& c : i.columns)
          if (!t.column(c)) syntaxError(fileName, lineNo, QStringLiteral("dizindeki %1 alanı tabloda yok").arg(c));
      if (t.addOnly && (kind == QLatin1String("trigram") || i.unique))
        syntaxError(fileName, lineNo, QStringLiteral("eklenen alanların tablosuna yalnız düz dizin yazılır"));
      if (kind == QLatin1String("trigram")) {
        const ColumnDef* c = i.columns.size() == 1 ? t.column(i.columns.first()) : nullptr;
        if (!c || (c->type != FieldType::String && c->type != FieldType::Memo) || !i.nullsFirst.isEmpty() ||
            !i.orElse.isEmpty() || !i.where.isEmpty())
          syntaxError(fileName, lineNo, QStringLiteral("trigram dizini tek bir metin alanı üzerine kurulur"));
        t.trigramIndexes << i;
      } else {
        t.indexes << i;
      }
      continue;
    }
    if (const auto m = seedRe.match(line); m.hasMatch()) {
      if (t.addOnly) syntaxError(fileName, lineNo, QStringLiteral("eklenen alanların tablosuna satır yazılmaz"));
      SeedRow r;
      r.columns = parseNameList(m.captured(1));
      r.values = parseValues(m.captured(2), fileName, lineNo);
      // Values are matched to columns by position, so both lists must have the same length.
      if (r.columns.size() != r.values.size())
        syntaxError(fileName, lineNo, QStringLiteral("alan ve değer sayısı farklı"));
      for (const QString& c : r.columns)
        if (!t.column(c)) syntaxError(fileName, lineNo, QStringLiteral("%1 alanı tabloda yok").arg(c));
      t.seeds << r;
      continue;
    }
    const auto m = columnRe.match(line);
    if (!m.hasMatch()) syntaxError(fileName, lineNo, QStringLiteral("anlaşılmayan satır: %1").arg(line));
    ColumnDef c = columnFromType(m.captured(1), m.captured(2));
    if (c.type == FieldType::Unknown) syntaxError(fileName, lineNo, QStringLiteral("bilinmeyen tür: %1").arg(m.captured(2)));
    if (t.column(c.name)) syntaxError(fileName, lineNo, QStringLiteral("%1 alanı iki kez tanımlı").arg(c.name));
    // The same words twice: the lower-case list is for recognising keywords, the original one for
    // what must keep its case, key names and default literals. Both are split at the same blanks,
    // so an index w fits both. value() returns an empty string past the end, which makes the
    // look-ahead to w + 1 harmless on the last word.
    QStringList words = m.captured(3).simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList original = m.captured(3).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int w = 0; w < words.size(); ++w) {
      const QString& word = words.at(w);
      if (word == QLatin1String("not") && words.value(w + 1) == QLatin1String("null")) {
        c.notNull = true;
        ++w;
      } else if (word == QLatin1String("identity")) {
        c.identity = true;
        c.notNull = true;
      } else if (word == QLatin1String("primary") && words.value(w + 1) == QLatin1String("key")) {
        c.primaryKey = true;
        c.notNull = true;
        ++w;
        // The word after "primary key" is the key's name unless it begins another attribute.
        // "primary key PK_X not null" stores PK_X, while "primary key not null" leaves the name
        // empty and a PK_ name is built later.
        const QString next = words.value(w + 1);
        if (!next.isEmpty() && next != QLatin1String("not") && next != QLatin1String("identity") &&
            next != QLatin1String("default")) {
          c.primaryKeyName = original.value(w + 1);
          ++w;
        }
      } else if (word == QLatin1String("default") && words.value(w + 1) == QLatin1String("collation")) {
        c.defaultCollation = true;
        ++w;
      } else if (word == QLatin1String("default") && words.value(w + 1) != QLatin1String("now") &&
                 w + 1 < words.size()) {
        // A number or a quoted text without blanks or quotes inside: it goes
        // into the DDL as written.
        static const QRegularExpression literalRe(QStringLiteral("^(-?\\d+(\\.\\d+)?|'[^' ]*')$"));
        // The literal is a single word, as the attributes were split at blanks. That is why a
        // quoted default can't contain any.
        const QString literal = original.value(w + 1);
        if (!literalRe.match(literal).hasMatch())
          syntaxError(fileName, lineNo, QStringLiteral("anlaşılmayan varsayılan değer: %1").arg(literal));
        c.defaultLiteral = literal;
        ++w;
      } else if (word == QLatin1String("default") && words.value(w + 1) == QLatin1String("now")) {
        if (c.type != FieldType::DateTime)
          syntaxError(fileName, lineNo, QStringLiteral("'default now' yalnızca tarih alanında kullanılır"));
        c.defaultNow = true;
        ++w;
      } else {
        syntaxError(fileName, lineNo, QStringLiteral("anlaşılmayan sözcük: %1").arg(original.value(w)));
      }
    }
    t.columns << c;
  }
  // A counter column is the row's key on both engines; a key the table names
  // on another column becomes a unique index of the same name.
  for (TableDef& t : out) {
    // Found in a pass of its own, since the counter column may stand after the key column that has
    // to give way to it.
    bool hasIdentity = false;
    for (const ColumnDef& c : t.columns) hasIdentity = hasIdentity || c.identity;
    for (ColumnDef& c : t.columns) {
      if (c.identity) c.primaryKey = true;
      if (hasIdentity && c.primaryKey && !c.identity) {
        IndexDef i;
        // With a counter column Id and "Kod int primary key" in table T, Id becomes the key and
        // Kod gets the unique index PK_T. Kod keeps the notNull that "primary key" gave it.
        i.name = c.primaryKeyName.isEmpty() ? QStringLiteral("PK_") + t.name : c.primaryKeyName;
        i.columns = QStringList{c.name};
        i.unique = true;
        t.indexes << i;
        c.primaryKey = false;
        c.primaryKeyName.clear();
      }
    }
  }
  return out;
}

// Models stay loaded for the life of the process. If the resource is missing or the parser throws,
// nothing has been inserted yet, so the next call tries again.
const QVector<TableDef>& tables(const QString& modelName) {
  static QHash<QString, QVector<TableDef>> loaded;
  auto it = loaded.constFind(modelName);
  if (it != loaded.constEnd()) return *it;
  initSchemaResources();
  const QString path = QStringLiteral(":/schema/%1.tables").arg(modelName);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw DatabaseError(QStringLiteral("Veritabanı modeli bulunamadı: %1").arg(path));
  return *loaded.insert(modelName, parseTables(QString::fromUtf8(f.readAll()), modelName + QStringLiteral(".tables")));
}

// The definition of one column, used for new tables and for added columns. A counter column comes
// whole from the dialect, without the NOT NULL and default parts below. The primary key of other
// columns is not written here, because it may span several; createTableSql() adds it as a
// constraint.
QString columnDefinition(const ColumnDef& c, const Dialect& d) {
  if (c.identity) return d.identityColumn(c.name, c.integerBytes);
  // On SQLite an INTEGER key of one column is the row id, which the engine
  // fills when a row comes without it; a key the writer gives is spelt INT.
  const bool writerKey = c.primaryKey && c.type == FieldType::Integer && d.isSqlite();
  QString def = c.name + QLatin1Char(' ') +
                (writerKey                      ? QStringLiteral("INT")
                 : c.type == FieldType::Integer ? d.integerType(c.integerBytes)
                                                : d.columnType(c.type, c.width, c.defaultCollation));
  if (c.notNull) def += QStringLiteral(" NOT NULL");
  // now() gives the local time in the form date-time columns store on both
  // engines (registered on every SQLite connection).
  if (c.defaultNow) def += QStringLiteral(" DEFAULT (now())");
  if (!c.defaultLiteral.isEmpty()) def += QStringLiteral(" DEFAULT ") + c.defaultLiteral;
  return def;
}

// Key columns are gathered into one table constraint. With A as "primary key PK_X" and B as
// "primary key", the result is CONSTRAINT PK_X PRIMARY KEY (A, B). If several columns give a name,
// the last one is used; if none does, it is PK_ and the table name.
QString createTableSql(const TableDef& t, const Dialect& d) {
  QStringList parts;
  QStringList key;
  QString keyName;
  for (const ColumnDef& c : t.columns) {
    parts << columnDefinition(c, d);
    if (c.primaryKey && !c.identity) {
      key << c.name;
      if (!c.primaryKeyName.isEmpty()) keyName = c.primaryKeyName;
    }
  }
  if (!key.isEmpty())
    parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                 .arg(keyName.isEmpty() ? QStringLiteral("PK_") + t.name : keyName, key.join(QStringLiteral(", ")));
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")));
}

QString createIndexSql(const TableDef& t, const IndexDef& i, const Dialect& d) {
  QStringList columns;
  for (const QString& c : i.columns) {
    const auto orElse = i.orElse.constFind(c.toLower());
    // Both engines treat NULLs as different from each other in a unique index. Indexing
    // Coalesce(Kod, 0) makes rows without a value count as equal to each other and to 0. The inner
    // brackets are needed because PostgreSQL wants them around an index expression.
    if (orElse != i.orElse.cend())
      columns << QStringLiteral("(Coalesce(%1, %2))").arg(c, *orElse);
    else
      columns << (!d.isSqlite() && i.nullsFirst.contains(c, Qt::CaseInsensitive) ? c + QStringLiteral(" NULLS FIRST")
                                                                                 : c);
  }
  QString sql =
      QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
          .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, t.name, columns.join(QStringLiteral(", ")));
  if (!i.where.isEmpty()) sql += QStringLiteral(" WHERE ") + i.where;
  return sql;
}

// The indexed expression comes from Dialect::postgresLikeOperand(). PostgreSQL uses an expression
// index only for queries with the same expression, so a search has to be written with that operand
// too.
QString createTrigramIndexSql(const TableDef& t, const IndexDef& i, const QString& operatorClass) {
  return QStringLiteral("CREATE INDEX %1 ON %2 USING gin ((%3) %4)")
      .arg(i.name, t.name, Dialect::postgresLikeOperand(i.columns.value(0)), operatorClass);
}

// Returns the quoted, schema-qualified operator class, for example "public".gin_trgm_ops, or an
// empty string on another engine or when the extension can't be had. Creation is tried only if the
// extension is absent, so a user without the right to create it can still use an installed one.
// The schema is read from the catalog because it may have been installed somewhere other than
// public.
QString trigramOperatorClass(Connection& c) {
  if (c.engine() != Engine::PostgreSQL) return {};
  const auto extensionSchema = [&c] {
    return c
        .scalar(QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace "
                               "WHERE e.extname = 'pg_trgm'"))
        .toString();
  };
  QString where = extensionSchema();
  if (where.isEmpty()) {
    // Inside a savepoint: a refused CREATE EXTENSION would otherwise end the
    // transaction it runs in (a step of the upgrade).
    Transaction t(c);
    c.exec(QStringLiteral("SAVEPOINT trigram_extension"));
    try {
      c.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public"));
    } catch (const DatabaseError&) {
      c.exec(QStringLiteral("ROLLBACK TO SAVEPOINT trigram_extension"));
    }
    // Rolling back to a savepoint leaves the savepoint in place, so the release is right after
    // success and after a refusal.
    c.exec(QStringLiteral("RELEASE SAVEPOINT trigram_extension"));
    t.commit();
    where = extensionSchema();
  }
  if (where.isEmpty()) return {};
  // Quotes inside the schema name are doubled, as a quoted identifier requires.
  return QLatin1Char('"') + QString(where).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
         QStringLiteral("\".gin_trgm_ops");
}

// The statements have no IF NOT EXISTS, so an index already there under the same name makes its
// statement fail. Trigram indexes are left out without an error when there is no operator class.
// The early return matters: asking for the class may create the extension, which a table without
// such indexes doesn't need.
void createIndexes(Connection& c, const TableDef& t) {
  for (const IndexDef& i : t.indexes) c.exec(createIndexSql(t, i, c.dialect()));
  if (t.trigramIndexes.isEmpty()) return;
  if (const QString ops = trigramOperatorClass(c); !ops.isEmpty())
    for (const IndexDef& i : t.trigramIndexes) c.exec(createTrigramIndexSql(t, i, ops));
}

QString addColumnSql(const QString& table, const ColumnDef& c, const Dialect& d) {
  // Added columns are nullable: rows already in the table have no value.
  ColumnDef added = c;
  // Cleared on a copy, so the model keeps its own flag. PostgreSQL refuses a NOT NULL column
  // without a default once the table has rows, and SQLite refuses it too. A default in the
  // definition is still written.
  added.notNull = false;
  return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDefinition(added, d));
}

}  // namespace schema

/*
 * Builds and runs Select, Delete and free-form statements over a table and its key columns. Table,
 * key, field and order names are checked against the connection's catalogue and joined into the
 * SQL text, while values travel as bound parameters. The calls that take two texts turn them into
 * pairs first; conditions() then checks and names the keys, and keyValue() converts each value to
 * its column's type. Reads end in openWith(), which may reuse the rows already held, and other
 * statements end in point() followed by execSql(). The checks come before point() closes the
 * dataset, so a refused call leaves it as it was.
 */
#include "data/QueryLists.h"

#include <QLocale>
#include <QRegularExpression>

#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace querylists {
namespace {

// Being noreturn lets a function or lambda with a result end in a refusal without returning a
// made-up value.
[[noreturn]] void refuse(const QString& text) { throw DatabaseError(text); }

// A table name cannot be bound as a parameter, so it has to pass here before it is joined into a
// statement.
void checkTable(Connection& c, const QString& table) {
  if (table.trimmed().isEmpty()) refuse(QStringLiteral("Tablo adı boş."));
  if (!c.hasTable(table)) refuse(QStringLiteral("'%1' tablosu veritabanında yok.").arg(table));
}

// Hands back the catalogue's entry so that the caller can convert a value by the column's type.
// The name is looked up as given; checkFields and conditions trim it first.
ColumnInfo checkColumn(Connection& c, const QString& table, const QString& name) {
  if (name.isEmpty()) refuse(QStringLiteral("%1 tablosu için boş bir alan adı verildi.").arg(table));
  const std::optional<ColumnInfo> col = c.column(table, name);
  if (!col) refuse(QStringLiteral("'%1' alanı %2 tablosunda yok.").arg(name, table));
  return *col;
}

// A column of unknown type counts as text, so its value is bound as typed; otherwise keyValue()
// would refuse it as a key.
bool isTextColumn(const ColumnInfo& col) {
  return col.type == FieldType::String || col.type == FieldType::Memo || col.type == FieldType::Unknown;
}

// The escape of LIKE patterns (Dialect::likePrefix), the same on both
// engines (each has its own default: a backslash on PostgreSQL, none on
// SQLite).
const QString kEscapeClause = QStringLiteral(" ESCAPE '!'");

// A value given as text, as the key column holds it.
QVariant keyValue(const ColumnInfo& col, const QString& text, bool like) {
  // This comes before the type switch because a prefix is text whatever the column holds: "12" on
  // a number column is to find 12, 120 and 1257, and it must not be turned into a number.
  if (like) return Dialect::likePrefix(text);
  if (isTextColumn(col)) return text;
  const QString t = text.trimmed();
  // Never returns; the QVariant result type only lets the call stand in the conditional and return
  // statements below.
  auto wrong = [&](const char* what) -> QVariant {
    refuse(QStringLiteral("'%1' değeri %2 alanı için %3 değil.").arg(text, col.name, QString::fromUtf8(what)));
  };
  bool ok = false;
  switch (col.type) {
    case FieldType::Integer: {
      // Empty stands for 0, and the "is Null" part that open() and remove() add for an empty value
      // brings in the rows without a number.
      if (t.isEmpty()) return qlonglong(0);
      const qlonglong v = t.toLongLong(&ok);
      return ok ? QVariant(v) : wrong("bir tam sayı");
    }
    case FieldType::Float: {
      if (t.isEmpty()) return 0.0;
      // The form with '.' is tried first, so "12.5" is twelve and a half whatever the display
      // format; only text that fails here goes to parseNumber.
      double v = QLocale::c().toDouble(t, &ok);
      if (!ok) {
        const std::optional<double> typed = displayformat::parseNumber(t);
        if (!typed) return wrong("bir sayı");
        v = *typed;
      }
      return v;
    }
    case FieldType::Boolean: {
      if (t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
      if (t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
      return wrong("True ya da False");
    }
    case FieldType::DateTime: {
      // A null date equals nothing in SQL, so for an empty value the "is Null" part added by
      // open() and remove() does the matching.
      if (t.isEmpty()) return QVariant(QVariant::DateTime);
      if (const std::optional<QDateTime> d = displayformat::parseDateTime(t)) return *d;
      // Tried only when the display format does not fit. fromString wants the whole text to match,
      // so "2024-03-05" fails the first two formats and is taken by the third as midnight of that
      // day.
      for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
      }
      return wrong("bir tarih");
    }
    default: refuse(QStringLiteral("%1 alanı bir anahtar olarak kullanılamaz.").arg(col.name));
  }
}

// "Top n" in front of a field list, as the system writes a row limit.
int takeLimit(QString& fields) {
  // "Top 5 Kod, Ad" leaves "Kod, Ad" in fields and returns 5. The result is -1 when no limit is
  // written, which keeps "Top 0" apart as a real limit of no rows. The dot also matches line
  // breaks, so a list written over several lines is kept whole.
  static const QRegularExpression re(
      QStringLiteral("^\\s*top\\s+(\\d+)\\s+(.*)$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(fields);
  if (!m.hasMatch()) return -1;
  // The match holds its own copy of the text, so the number can still be read after fields is
  // overwritten.
  fields = m.captured(2);
  return m.captured(1).toInt();
}

// The field list, each item "*" or a column of the table.
QString checkFields(Connection& c, const QString& table, QString fields, int* limit) {
  *limit = takeLimit(fields);
  fields = fields.trimmed();
  if (fields.isEmpty()) refuse(QStringLiteral("%1 tablosu için alan listesi boş.").arg(table));
  // Each item is looked up as one whole name, so expressions, aliases and an empty item between
  // two commas are refused along with unknown columns.
  for (const QString& item : fields.split(QLatin1Char(','))) {
    const QString name = item.trimmed();
    if (name != QLatin1String("*")) checkColumn(c, table, name);
  }
  return fields;
}

// An order list: columns of the table, each optionally followed by Asc or Desc.
void checkOrder(Connection& c, const QString& table, const QString& orderBy) {
  // One word and an optional direction per item: "Tarih Desc, Kod" checks Tarih and Kod, while a
  // function call or a dotted name does not match and is refused.
  static const QRegularExpression item(QStringLiteral("^\\s*(\\w+)(?:\\s+(?:asc|desc))?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  for (const QString& part : orderBy.split(QLatin1Char(','))) {
    const auto m = item.match(part);
    if (!m.hasMatch()) refuse(QStringLiteral("Sıralama '%1' anlaşılamadı.").arg(orderBy));
    checkColumn(c, table, m.captured(1));
  }
}

// One checked key on its way into a statement: the column goes into the text, the value is
// converted by info and bound under param.
struct Condition {
  QString column;  // as the caller wrote it
  // Without the colon; differs from column only when the same key is given more than once.
  QString param;
  QString value;
  ColumnInfo info;
};

// The pairs of the text form: keys and values with ';' between the items.
KeyValues pairs(const QString& table, const QString& keys, const QString& values) {
  // No pairs makes conditions() refuse the call. The text ";" is not empty: with the keys "A;B" it
  // gives both an empty value.
  if (values.isEmpty()) return {};
  QStringList keyList = keys.split(QLatin1Char(';'));
  // Only one trailing separator is dropped. A lone blank key stays in the list, so checkColumn can
  // refuse it.
  if (keyList.size() > 1 && keyList.last().trimmed().isEmpty()) keyList.removeLast();  // "A;B;"
  const QStringList valueList = values.split(QLatin1Char(';'));
  // Dropping the extra values would hide a value that itself holds ';': "x;y" given for the single
  // key A arrives here as two values.
  if (valueList.size() > keyList.size())
    refuse(QStringLiteral("%1 tablosu için %2 anahtara %3 değer verildi.")
               .arg(table)
               .arg(keyList.size())
               .arg(valueList.size()));
  KeyValues out;
  // A key past the end of the values takes an empty text, never NULL: its
  // condition then matches empty and NULL values alike.
  for (int i = 0; i < keyList.size(); ++i)
    out.append({keyList.at(i), i < valueList.size() ? valueList.at(i) : QStringLiteral("")});
  return out;
}

// Checks the keys against the table and names their parameters.
QVector<Condition> conditions(Connection& c, const QString& table, const KeyValues& keys) {
  // Without this stop the loops over the keys would add no condition, and a Select or Delete would
  // reach the whole table.
  if (keys.isEmpty())
    refuse(QStringLiteral("%1 tablosu için anahtar değeri verilmedi; bütün kayıtlar ancak açıkça istenerek "
                          "seçilebilir ya da silinebilir.")
               .arg(table));
  QVector<Condition> out;
  for (const KeyValue& kv : keys) {
    Condition k;
    k.column = kv.key.trimmed();
    k.info = checkColumn(c, table, k.column);
    // keyValue() hands a text value on unchanged, so a null string is made empty here before it
    // can reach the parameter as null.
    k.value = kv.value.isNull() ? QStringLiteral("") : kv.value;
    k.param = k.column;
    // Counts the earlier uses of the column without regard to case, so Kod, kod, KOD get the
    // parameters Kod, kod_2, KOD_3. Under one shared name the conditions could not hold different
    // values.
    int same = 1;
    for (const Condition& earlier : out) same += earlier.column.compare(k.column, Qt::CaseInsensitive) == 0 ? 1 : 0;
    if (same > 1) k.param += QStringLiteral("_%1").arg(same);
    out << k;
  }
  return out;
}

}  // namespace

// A dataset holding a change the user has not saved is not re-pointed:
// closing it would drop the change without a word.
void checkNoPendingChange(const Dataset& query) {
  // Both tests are needed: a dataset in editing whose values were not touched may be closed, as
  // nothing is lost.
  if (!query.editing() || !query.modified()) return;
  const QString table = query.updateTable();
  throw UserError((table.isEmpty() ? QStringLiteral("Kaydedilmemiş bir değişiklik var")
                                   : QStringLiteral("%1 kaydında kaydedilmemiş bir değişiklik var").arg(table)) +
                      QStringLiteral("; bu işlem onu kapatırdı. Önce değişikliği kaydedin ya da vazgeçin."),
                  QStringLiteral("Kaydedilmemiş Değişiklik"));
}

namespace {

// Leaves query closed with the new statement and its parameters set; the caller opens or executes
// it. The pending change is checked again here, before the close, and removeAll() relies on that.
// The dataset is given the address of c, so the connection must outlive its use there.
void point(Dataset& query, Connection& c, const QString& sql, const SqlParams& params) {
  checkNoPendingChange(query);
  query.close();
  query.setConnection(&c);
  query.setSql(sql);
  for (const auto& p : params) query.setParam(p.first, p.second);
}

// Zero is a limit too and gives "LIMIT 0"; only a negative number means none.
QString limitLine(int limit) { return limit >= 0 ? QStringLiteral("\n LIMIT %1").arg(limit) : QString(); }

bool openWith(Dataset& query, Connection& c, const QString& sql, const SqlParams& params, bool wantCount) {
  // Looked up again within the same operation (a typed card is looked for by
  // each of its rules): the rows held are those a new read would give, and
  // the datasets that follow the query need not be read again.
  if (query.active() && query.connection() == &c && query.holdsKeptRead(sql, params)) {
    // An earlier use may have left the cursor on another row, and the caller expects the first
    // one, as after a new read.
    query.first();
    return wantCount && !query.isEmpty();
  }
  point(query, c, sql, params);
  query.open();
  return wantCount && !query.isEmpty();
}

}  // namespace

// For the keys A = "5" and B = "" the text becomes "Select * From T", "Where (A =:A)", "and (B =:B
// or B is Null)", one line each. Conversion of a value can still refuse inside the loop, which is
// why the dataset is handed to openWith() only at the end.
bool open(Connection& connection, const QString& table, Dataset& query, const KeyValues& keys, bool wantCount,
          const QString& fields, bool useLike, bool orderByKeys, const QString& orderBy) {
  checkNoPendingChange(query);
  checkTable(connection, table);
  int limit = -1;
  const QString fieldList = checkFields(connection, table, fields, &limit);
  const QVector<Condition> conds = conditions(connection, table, keys);
  // An orderBy given without orderByKeys is not checked because it never enters the statement.
  if (orderByKeys && !orderBy.isEmpty()) checkOrder(connection, table, orderBy);

  QStringList lines{QStringLiteral("Select ") + fieldList + QStringLiteral(" From ") + table};
  SqlParams params;
  QStringList order;
  for (const Condition& k : conds) {
    // LIKE compares text, and PostgreSQL has no such operator for numbers or dates, so other
    // columns are cast. The "is Null" part and the ordering keep the bare column.
    const QString column =
        useLike && !isTextColumn(k.info) ? QStringLiteral("CAST(%1 AS TEXT)").arg(k.column) : k.column;
    // Only the Select line stands in the list at the first key, hence the test for size 1.
    QString line = (lines.size() == 1 ? QStringLiteral(" Where (") : QStringLiteral(" and (")) + column +
                   (useLike ? QStringLiteral(" like :") : QStringLiteral(" =:")) + k.param +
                   (useLike ? kEscapeClause : QString());
    // With useLike an empty value gives the bare "%", which matches every text but not NULL; this
    // part adds the NULL rows, so such a key filters nothing out.
    if (k.value.isEmpty()) line += QStringLiteral(" or ") + k.column + QStringLiteral(" is Null");
    lines << line + QLatin1Char(')');
    params.append({k.param, keyValue(k.info, k.value, useLike)});
    order << Dialect::orderKey(k.column);  // an empty value is looked for too
  }
  if (orderByKeys)
    lines << (orderBy.isEmpty() ? QStringLiteral(" Order By ") + order.join(QLatin1Char(','))
                                : QStringLiteral("Order By ") + orderBy);
  // LIMIT has to follow Order By, and so cuts the rows after they are sorted.
  return openWith(query, connection, lines.join(QLatin1Char('\n')) + limitLine(limit), params, wantCount);
}

bool open(Connection& connection, const QString& table, Dataset& query, const QString& keys, const QString& values,
          bool wantCount, const QString& fields, bool useLike, bool orderByKeys, const QString& orderBy) {
  return open(connection, table, query, pairs(table, keys, values), wantCount, fields, useLike, orderByKeys, orderBy);
}

bool openAll(Connection& connection, const QString& table, Dataset& query, bool wantCount, const QString& fields,
             const QString& orderBy) {
  checkNoPendingChange(query);
  checkTable(connection, table);
  int limit = -1;
  const QString fieldList = checkFields(connection, table, fields, &limit);
  QString sql = QStringLiteral("Select ") + fieldList + QStringLiteral(" From ") + table;
  // Here orderBy works by itself, with no switch beside it as in open().
  if (!orderBy.isEmpty()) {
    checkOrder(connection, table, orderBy);
    sql += QStringLiteral("\nOrder By ") + orderBy;
  }
  return openWith(query, connection, sql + limitLine(limit), {}, wantCount);
}

// The comparison is always "=", never a prefix, so deleting the code "1" leaves "10" alone.
// Afterwards query carries the Delete statement and must be pointed at a Select before it is read
// again.
int remove(Connection& connection, Dataset& query, const QString& table, const KeyValues& keys) {
  checkNoPendingChange(query);
  checkTable(connection, table);
  const QVector<Condition> conds = conditions(connection, table, keys);
  QString sql = QStringLiteral("Delete From ") + table;
  SqlParams params;
  bool first = true;
  for (const Condition& k : conds) {
    // The parentheses keep "or ... is Null" inside its own key. AND binds tighter than OR, so
    // without them "A =:A and B =:B or B is Null" would delete every row whose B is NULL, whatever
    // its A.
    sql +=
        (first ? QStringLiteral(" Where (") : QStringLiteral("\n and (")) + k.column + QStringLiteral(" =:") + k.param;
    if (k.value.isEmpty()) sql += QStringLiteral(" or ") + k.column + QStringLiteral(" is Null");
    sql += QLatin1Char(')');
    params.append({k.param, keyValue(k.info, k.value, false)});
    first = false;
  }
  point(query, connection, sql, params);
  return query.execSql();
}

int remove(Connection& connection, Dataset& query, const QString& table, const QString& keys, const QString& values) {
  return remove(connection, query, table, pairs(table, keys, values));
}

int removeAll(Connection& connection, Dataset& query, const QString& table) {
  checkTable(connection, table);
  point(query, connection, QStringLiteral("Delete From ") + table, {});
  return query.execSql();
}

namespace {

// The table a statement writes to or reads from, for checking its keys.
QString statementTable(const QString& sql) {
  // Each kind of statement has its own group, so at most one of the four is filled and the loop
  // below picks it. For a Select the lazy match stops at the first From that a word follows.
  static const QRegularExpression target(
      QStringLiteral("^\\s*(?:update\\s+(\\w+)|delete\\s+from\\s+(\\w+)|insert\\s+into\\s+(\\w+)|"
                     "select\\s.*?\\sfrom\\s+(\\w+))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = target.match(sql);
  QString table;
  for (int i = 1; i <= 4 && m.hasMatch(); ++i)
    if (!m.captured(i).isEmpty()) table = m.captured(i);
  if (table.isEmpty())
    refuse(QStringLiteral("Anahtar alanları denetlenebilmesi için komutun tablosu belli olmalı:\n%1").arg(sql));
  return table;
}

// A null keys pointer means the statement runs as written, while a pointer to an empty list is
// refused by conditions(). Conditions are appended at the end of sql, so with keys it must stop
// where a Where can follow: "Update T Set X=0" with the key A gets the line "Where A=:A".
int runWith(Connection& connection, Dataset& query, const QString& sql, const KeyValues* keys, bool useLike) {
  checkNoPendingChange(query);
  QString text = sql;
  SqlParams params;
  if (keys) {
    const QString table = statementTable(sql);
    checkTable(connection, table);
    bool first = true;
    for (const Condition& k : conditions(connection, table, *keys)) {
      text += (first ? QStringLiteral("\n Where ") : QStringLiteral("\n and ")) + k.column +
              (useLike ? QStringLiteral(" like :") : QStringLiteral("=:")) + k.param +
              (useLike ? kEscapeClause : QString());
      params.append({k.param, keyValue(k.info, k.value, useLike)});
      first = false;
    }
  }
  point(query, connection, text, params);
  return query.execSql();
}

}  // namespace

int run(Connection& connection, Dataset& query, const QString& sql, const KeyValues& keys, bool useLike) {
  return runWith(connection, query, sql, &keys, useLike);
}

int run(Connection& connection, Dataset& query, const QString& sql, const QString& keys, const QString& values,
        bool useLike) {
  // Both texts must be empty to run without conditions. Values without a key go on and are
  // refused, since their blank key is no column name.
  if (keys.trimmed().isEmpty() && values.isEmpty()) return runWith(connection, query, sql, nullptr, useLike);
  // Keys without values give no pairs, which is refused.
  const KeyValues list = pairs(statementTable(sql), keys, values);
  return runWith(connection, query, sql, &list, useLike);
}

bool find(Connection& connection, Dataset& query, const QString& table, const QString& keyField, const QString& value,
          bool wantResult, const QString& fields) {
  checkNoPendingChange(query);
  checkTable(connection, table);
  int limit = -1;
  const QString fieldList = checkFields(connection, table, fields, &limit);
  // With empty values ruled out, the condition below needs no "is Null" part.
  if (value.isEmpty()) refuse(QStringLiteral("%1 tablosunda aranacak %2 değeri boş.").arg(table, keyField));
  const ColumnInfo key = checkColumn(connection, table, keyField);
  const QString sql = QStringLiteral("Select ") + fieldList + QStringLiteral(" From ") + table +
                      QStringLiteral(" Where ") + keyField + QStringLiteral("=:") + keyField + limitLine(limit);
  return openWith(query, connection, sql, {{keyField, keyValue(key, value, false)}}, wantResult);
}

bool findAll(Connection& connection, Dataset& query, const QString& table, bool wantResult, const QString& fields) {
  return openAll(connection, table, query, wantResult, fields);
}

}  // namespace querylists

// The catch blocks do not return but fall through to the cancel at the end. An exception of a type
// not listed there leaves the function with the dataset still in editing.
bool Kaydetme_Sor(Dataset& query, const QString& subject) {
  if (!query.editing()) return false;
  if (dialogs::question(subject + QStringLiteral(" Bilgilerini Kaydetmek İstiyormusunuz...?"),
                        QStringLiteral("Bilgi Kaydetme")) != dialogs::Answer::Yes) {
    query.cancel();
    return false;
  }
  try {
    query.post();
    return true;
  } catch (const Abort&) {
    // A check refused the save and has told the user why.
  } catch (const UserError& e) {
    dialogs::warning(e.message(), e.caption());
  } catch (const DatabaseError& e) {
    dialogs::error(e.message());
  }
  // Reached only when post() threw. Left in editing, the refused change would make
  // checkNoPendingChange() stop the next statement set on this dataset.
  query.cancel();
  return false;
}

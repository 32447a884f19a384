#include "data/Log_Yaz.h"

#include <QHash>
#include <iterator>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

LogStamp logStamp() {
  const QDateTime now = QDateTime::currentDateTime();
  const QTime time(now.time().hour(), now.time().minute(), now.time().second());
  return {QDateTime(now.date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), time), Aktif_Personel_Kodu};
}

namespace {

// The log line as the program made it up, before its columns are known.
struct LogValues {
  QString odeme, islemT, islem;
  double miktar;
  QString birimT;
  double kalanMiktar;
};

// A log line keeps what fits of the texts the program made up: the
// operation it records must not fail for its description.
QString fitting(const QString& text, int width) { return width > 0 ? text.left(width) : text; }

void writeThroughDataset(Dataset& log, const LogValues& v) {
  EditScope row(log, EditScope::Append);
  const auto fit = [&](const char* column, const QString& text) {
    const Field* f = fieldIfAny(log, L(column));
    return fitting(text, f ? f->size() : 0);
  };
  setIfPresent(log, L("Islem"), fit("Islem", v.islem));
  setIfPresent(log, L("Islem_T"), fit("Islem_T", v.islemT));
  setIfPresent(log, L("Odeme"), fit("Odeme", v.odeme));
  setIfPresent(log, L("Miktar"), v.miktar);
  setIfPresent(log, L("Birim_T"), fit("Birim_T", v.birimT));
  setIfPresent(log, L("Kalan_Miktar"), v.kalanMiktar);
  row.post();
}

// Through the log's dataset, as every row was once written: for a table
// this writer does not know the shape of (missing, a column of another type,
// a column it leaves empty that needs a value), which then answers as the
// dataset always did.
void writeThroughDataset(const LogValues& v) {
  Dataset& log = DataModule1->TableLogFile;
  if (!log.active() || log.editing()) {
    log.close();
    log.open();
  }
  try {
    writeThroughDataset(log, v);
    log.close();
  } catch (...) {
    log.close();
    throw;
  }
}

// One row as the statement writes it: the columns that get a value (in the
// table's order) and their values.
struct LogRow {
  QStringList columns;
  QVariantList values;
};

// Makes the row the log's dataset would write: the values its fields would
// hold (texts fitted to their columns, the date, time and staff code of a
// new row), an empty column with a default left out for the default, and
// the refusals of its save (an odd value, a text still too long) at once.
// False when the table is not one this can write alike.
bool makeRow(Connection& c, const LogValues& v, LogRow& out) {
  const QVector<ColumnInfo> columns = c.columns(QStringLiteral("Logfile"));
  if (columns.isEmpty()) return false;
  const LogStamp stamp = logStamp();
  enum Kind { Text, Number, Moment };
  struct Value {
    const char* name;
    Kind kind;
    QVariant value;  // a text still to be fitted
    bool given;      // filled by the new-record rule: the table must have it
  };
  const Value values[] = {
      {"Personel", Text, stamp.personel, true},
      {"Tarih", Moment, stamp.tarih, true},
      {"Saat", Moment, stamp.saat, true},
      {"Islem", Text, v.islem, false},
      {"Islem_T", Text, v.islemT, false},
      {"Odeme", Text, v.odeme, false},
      {"Miktar", Number, v.miktar, false},
      {"Birim_T", Text, v.birimT, false},
      {"Kalan_Miktar", Number, v.kalanMiktar, false},
  };
  bool found[std::size(values)] = {};
  for (const ColumnInfo& col : columns) {
    int at = -1;
    for (int i = 0; i < int(std::size(values)); ++i)
      if (col.name.compare(QLatin1String(values[i].name), Qt::CaseInsensitive) == 0) at = i;
    if (at < 0) {
      if (!col.nullable && !col.identity && col.defaultValue.isEmpty()) return false;
      continue;
    }
    const Value& value = values[at];
    found[at] = true;
    const bool text = col.type == FieldType::String || col.type == FieldType::Memo;
    if ((value.kind == Text && !text) || (value.kind == Number && col.type != FieldType::Float) ||
        (value.kind == Moment && col.type != FieldType::DateTime))
      return false;
    QVariant written = value.value;
    // The new-record rule's staff code is not fitted; the texts of the line are.
    if (value.kind == Text && !value.given) written = fitting(written.toString(), col.width);
    const QString label = QLatin1String(value.name);
    if (written.isNull()) {
      if (!col.nullable && col.defaultValue.isEmpty()) return false;
      // A column with a default takes it when the row leaves it out.
      if (!col.defaultValue.isEmpty()) continue;
    } else {
      if (const OddValue odd = oddValue(written); odd != OddValue::None) throw oddValueRefused(label, odd);
      if (text && col.width > 0 && textLength(written.toString()) > col.width) throw textTooLong(label, col.width);
    }
    out.columns << label;
    out.values << written;
  }
  for (int i = 0; i < int(std::size(values)); ++i)
    if (values[i].given && !found[i]) return false;
  return true;
}

// The rows in their order, by as few statements as their columns allow:
// those in a row that fill the same columns share one INSERT of up to a
// hundred rows, which numbers them in the order of its VALUES.
// The values are bound as the log's dataset binds those of its save, the
// checks of its save already made (makeRow).
void writeRows(Connection& c, const QVector<LogRow>& rows) {
  constexpr int kRowsPerStatement = 100;
  for (int from = 0; from < rows.size();) {
    const QStringList& columns = rows.at(from).columns;
    int to = from + 1;
    while (to < rows.size() && to - from < kRowsPerStatement && rows.at(to).columns == columns) ++to;
    QString marks = QStringLiteral("(?");
    for (int i = 1; i < columns.size(); ++i) marks += QStringLiteral(",?");
    marks += QLatin1Char(')');
    QStringList tuples;
    QVariantList values;
    values.reserve((to - from) * columns.size());
    for (int r = from; r < to; ++r) {
      tuples << marks;
      values << rows.at(r).values;
    }
    c.release(c.runPositional(QStringLiteral("INSERT INTO Logfile (%1) VALUES %2")
                                  .arg(columns.join(QLatin1Char(',')), tuples.join(QLatin1Char(','))),
                              values));
    from = to;
  }
}

// The rows a running transaction of each connection holds for its commit.
QHash<Connection*, QVector<LogRow>>& heldRows() {
  static QHash<Connection*, QVector<LogRow>> rows;
  return rows;
}

}  // namespace

void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar, const QString& birimT,
             double kalanMiktar) {
  const LogValues values{odeme, islemT, islem, miktar, birimT, kalanMiktar};
  Connection* c = DataModule1->TableLogFile.connection();
  if (!c) c = &DataModule1->ADOZNT;
  LogRow row;
  if (!makeRow(*c, values, row)) {
    writeThroughDataset(values);  // its statements send the rows held before it first
    return;
  }
  if (c->transactionDepth() == 0) {
    writeRows(*c, {row});
    return;
  }
  // Within a transaction the row waits for its commit and goes with the
  // other rows of the transaction in one statement; a rollback drops it.
  c->holdWrites(
      &heldRows(), QStringLiteral("Logfile"), [c] { writeRows(*c, heldRows().take(c)); },
      [c] { heldRows().remove(c); });
  heldRows()[c].append(row);
}

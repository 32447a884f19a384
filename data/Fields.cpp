/*
 * Gives the data rules tolerant access to fields, settings and the current row, so that a column
 * an older database lacks does not break them. The readers and the setter of single fields go
 * through fieldIfAny, which yields nothing for a closed dataset. Settings use the same readers
 * over one shared dataset, opened at the first request. The duplicate check and the picker row
 * work on a whole row: the first asks the database before a save, the second pairs each value with
 * a spelling that does not depend on the engine.
 */
#include "data/Fields.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "data/DataModule2.h"
#include "data/ReportFolder.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/TurkishText.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

// A negative index marks a field object that exists on the dataset but has no column in the open
// result, so it counts as missing.
Field* fieldIfAny(Dataset& ds, const QString& name) {
  if (!ds.active()) return nullptr;
  Field* f = ds.findField(name);
  return f && f->index() >= 0 ? f : nullptr;
}

QString textOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->asString() : QString();
}

QString columnOrNull(Connection& c, const QString& table, const QString& column) {
  return !column.isEmpty() && c.column(table, column) ? column : QStringLiteral("NULL");
}

// std::round takes halves away from zero, so an amount and its negative settle to exact opposites.
double settleAmount(double amount) { return std::round(amount * 1e6) / 1e6; }

double numberOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->asFloat() : 0.0;
}

bool repeatsAnotherRow(Dataset& ds, const QStringList& fields) {
  const QString table = ds.updateTable();
  Connection* c = ds.connection();
  if (fields.isEmpty() || table.isEmpty() || !c || !ds.editing()) return false;
  QStringList where;
  SqlParams params;
  bool changed = ds.state() == DatasetState::Insert;
  for (const QString& name : fields) {
    Field* f = fieldIfAny(ds, name);
    if (!f || !c->column(table, name)) return false;  // only the table's own columns are named in the statement
    const QString value = f->asString();
    changed = changed || turkish::toUpper(value) != turkish::toUpper(f->oldValue().toString());
    // The number is taken before the parameter is added, so marks run k0, k1. Fields A = "x" and B
    // empty give "A = :k0 AND (B IS NULL OR B = :k1)".
    const QString mark = QStringLiteral("k%1").arg(params.size());
    where
        << (value.isEmpty() ? QStringLiteral("(%1 IS NULL OR %1 = :%2)") : QStringLiteral("%1 = :%2")).arg(name, mark);
    params.push_back({mark, value.isEmpty() ? QString(QLatin1String("")) : value});  // a null text binds as NULL
  }
  // A row that keeps its texts is not compared with itself.
  if (!changed) return false;
  // An edited row gets here only with a changed text, so its stored version still differs and is
  // not counted; one match is already another row.
  return c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))),
                   params)
             .toInt() > 0;
}

QVariant valueOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->value() : QVariant();
}

QVariant oldValueOf(Dataset& ds, const QString& name) {
  Field* f = fieldIfAny(ds, name);
  return f ? f->oldValue() : QVariant();
}

void setIfPresent(Dataset& ds, const QString& name, const QVariant& value) {
  if (Field* f = fieldIfAny(ds, name)) f->setValue(value);
}

namespace {
Dataset& settings() {
  Dataset& s = DataModule2->TableSistem;
  if (!s.active()) s.open();
  return s;
}
}  // namespace

QString setting(const QString& name) {
  Dataset& s = settings();
  // The report folder is the workstation's own on a shared company.
  if (name.compare(QLatin1String("Fatura_Yol"), Qt::CaseInsensitive) == 0 && s.connection())
    return reportfolder::current(*s.connection(), textOf(s, name));
  return textOf(s, name);
}

double settingNumber(const QString& name) { return numberOf(settings(), name); }

QVariant rowAsChoice(const Dataset& dataset) {
  if (!dataset.active() || dataset.isEmpty()) return {};
  std::optional<schema::TableDef> table;
  try {
    table = schema::Upgrade::finalTable(dataset.updateTable());
  } catch (const DatabaseError&) {
    // not a table of the model: the statement's spelling or the engine's
  }
  // The select list: the statement up to its first "From".
  const QString sql = dataset.sql();
  static const QRegularExpression from(QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
  // Without a match capturedStart is -1, and left(-1) would return the whole statement; qMax turns
  // that into an empty select list.
  const QString selected = sql.left(qMax(0, int(from.match(sql).capturedStart())));
  QVariantMap row;
  for (const Field* f : dataset.fields()) {
    QString name = f->fieldName();
    // The lookarounds refuse parameters and parts of longer names: "kod" matches neither ":Kod"
    // nor "Stok_Kod".
    const QRegularExpression word(QStringLiteral("(?<![\\w:])%1(?!\\w)").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = word.match(selected); m.hasMatch())
      name = m.captured();
    else if (const schema::ColumnDef* c = table ? table->column(name) : nullptr)
      name = c->name;
    row.insert(name, f->value());
  }
  return row;
}

// Names are read as Latin-1, not as UTF-8 like L does, so keep them plain ASCII.
void declareFields(Dataset& ds, std::initializer_list<const char*> names) {
  for (const char* n : names) ds.field(QLatin1String(n));
}

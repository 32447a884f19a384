/*
 * Gathers one transfer slip into a DepoTransferVerisi and passes it through a report template, for
 * a preview, for the designer or as a filled Report. Depo_Transfer_Verileri reads the header, the
 * lines and then the target warehouse, in that order because the header names the warehouse. It
 * keeps the column names even when no row is found, which is what lets the designer work without a
 * slip. fill then hands rows, shared values and number masks to the report.
 */
#include "stock/Depo_Transfer_Yazdir.h"

#include <QSet>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

namespace {

const char* const kTemplate = "Depo_Transfer.frf";
const char* const kShipped = "Depo_Transfer.kreport";

// The rows of one table read by a bound statement, the columns spelled as the
// database model spells them (PostgreSQL hands names back in lower case).
struct Rows {
  QStringList columns;
  QVector<QVariantList> values;
};

// Null stays an invalid QVariant, so the report can tell an empty field from a zero.
QVariant typed(const Field& f) {
  if (f.isNull()) return {};
  switch (f.dataType()) {
    case FieldType::Integer: return f.asInteger();
    case FieldType::Float: return f.asFloat();
    case FieldType::DateTime: return f.asDateTime();
    default: return f.value();
  }
}

Rows select(Connection& c, const QString& table, const QString& sql, const SqlParams& params) {
  schema::TableDef def;
  try {
    // A table the model does not know is no error here: def stays empty and the columns keep the
    // names the dataset gives.
    def = schema::Upgrade::finalTable(table);
  } catch (const DatabaseError&) {
  }
  Dataset ds(&c, sql);
  for (const auto& [name, value] : params) ds.setParam(name, value);
  ds.open();
  Rows r;
  const QVector<Field*> fields = ds.fields();
  // Names are collected before any row is read, so an empty result still has its columns.
  for (Field* f : fields) {
    const schema::ColumnDef* col = def.column(f->fieldName());
    r.columns << (col ? col->name : f->fieldName());
  }
  for (ds.first(); !ds.eof(); ds.next()) {
    QVariantList row;
    row.reserve(fields.size());
    for (Field* f : fields) row << typed(*f);
    r.values << row;
  }
  ds.close();
  return r;
}

// QString::toLower does not follow the system locale, so "I" becomes "i" on a Turkish system too
// and Islem_No matches islem_no.
QString key(const QString& name) { return name.toLower(); }

double number(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }

// The company's template, else the shipped one.
Report loadTemplate() {
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L(kTemplate));
  if (!report) report = Report::loadFile(schema::shippedTemplate(L(kShipped)));
  if (!report) throw UserError(L("Depo_Transfer rapor şablonu okunamadı."), L("Depo Fişi"));
  return std::move(*report);
}

void fill(Report& report, const DepoTransferVerisi& v) {
  report.setRows(v.columns, v.rows);
  for (const auto& [name, value] : v.values) report.setVariable(name, value);
  // Quantities and prices as the window shows them; the other line amounts
  // with two decimals.
  const auto format = [&report](const QString& mask, std::initializer_list<const char*> names) {
    // An empty mask sets nothing, leaving the format these names already have in the report.
    if (mask.isEmpty()) return;
    for (const char* n : names) report.setFormat(L(n), mask);
  };
  format(Miktar_Formati, {"Miktar"});
  // Header totals are listed both with the prefix and bare because a format is set per name, and a
  // template may use either.
  format(Fiyat_Formati, {"Fiyat", "Alis_Fiyat", "Alis_Kdv_Miktari", "Alis_Genel_Tutar", "Alis_Genel_Kdv_Tutar",
                         "Transfer_Depo.Toplam_Matrah", "Transfer_Depo.Toplam_Kdv", "Transfer_Depo.Genel_Toplam",
                         "Transfer_Depo.Alis_Matrah", "Transfer_Depo.Alis_Kdv", "Transfer_Depo.Alis_Toplam",
                         "Toplam_Matrah", "Toplam_Kdv", "Genel_Toplam", "Alis_Matrah", "Alis_Kdv", "Alis_Toplam"});
  format(L("#,##0.00"), {"Kdv_Miktari", "Genel_Tutar", "Genel_Kdv_Tutar"});
}

}  // namespace

std::optional<QVariant> DepoTransferVerisi::value(const QString& name) const {
  for (const auto& [n, v] : values)
    if (key(n) == key(name)) return v;
  return std::nullopt;
}

QVariant DepoTransferVerisi::lineValue(int row, const QString& column) const {
  if (row < 0 || row >= rows.size()) return {};
  for (int i = 0; i < columns.size(); ++i)
    if (key(columns[i]) == key(column)) return rows[row].value(i);
  return {};
}

DepoTransferVerisi Depo_Transfer_Verileri(Connection& company, qint64 fisNo) {
  DepoTransferVerisi v;
  const Rows baslik = select(company, L("Transfer_Depo"), L("SELECT * FROM Transfer_Depo WHERE Kayit_no=:Kayit_no"),
                             {{L("Kayit_no"), fisNo}});
  const Rows satirlar =
      select(company, L("Transfer_Depo_Alt"),
             L("SELECT * FROM Transfer_Depo_Alt WHERE Sira_no=:Kayit_no ORDER BY Kayit_no"), {{L("Kayit_no"), fisNo}});
  v.found = !baslik.values.isEmpty();
  v.columns = satirlar.columns;
  // Lines are handed over only when their header exists; the column names above are given either
  // way.
  if (v.found) v.rows = satirlar.values;

  const QVariantList bas = v.found ? baslik.values.first() : QVariantList();
  QString hedef;
  for (int i = 0; i < baslik.columns.size(); ++i)
    if (key(baslik.columns[i]) == QLatin1String("hedef_depo")) hedef = bas.value(i).toString();
  // Run even when no slip was found, since the designer still needs the warehouse's column names.
  const Rows depo =
      select(company, L("Depo"), L("SELECT * FROM Depo WHERE Depo=:Hedef_Depo"), {{L("Hedef_Depo"), hedef}});
  const QVariantList dep = depo.values.isEmpty() ? QVariantList() : depo.values.first();

  // A bare name reaches the first of the header and the target warehouse that
  // has it, unless a line column of that name hides it.
  QSet<QString> taken;
  // Line columns claim their names first. Both header and lines have Kayit_no, so the bare name
  // means the line's, and the header's is reached only as Transfer_Depo.Kayit_no.
  for (const QString& c : v.columns) taken.insert(key(c));
  QVector<QPair<QString, QVariant>> bare;
  const auto share = [&](const QString& prefix, const QString& column, const QVariant& value) {
    v.values.append({prefix + column, value});
    if (!taken.contains(key(column))) {
      taken.insert(key(column));
      bare.append({column, value});
    }
  };
  double toplam = 0;
  for (int i = 0; i < baslik.columns.size(); ++i) {
    const QString& c = baslik.columns[i];
    share(L("Transfer_Depo."), c, bas.value(i));
    // Genel_Toplam is summed here from the two header totals, a null counting as 0: 100 and 18
    // give 118. It is shared after the header's columns, so a line or header column of that name
    // keeps the bare name.
    if (key(c) == QLatin1String("toplam_matrah") || key(c) == QLatin1String("toplam_kdv"))
      toplam += number(bas.value(i));
  }
  share(L("Transfer_Depo."), L("Genel_Toplam"), v.found ? QVariant(toplam) : QVariant());
  // Without a warehouse row dep is empty and value(i) gives an invalid QVariant, so the names
  // arrive with blank values.
  for (int i = 0; i < depo.columns.size(); ++i) share(L("Depo_Detay."), depo.columns[i], dep.value(i));
  v.values += bare;
  return v;
}

Report Depo_Transfer_Raporu(Connection& company, qint64 fisNo) {
  Report report = loadTemplate();
  fill(report, Depo_Transfer_Verileri(company, fisNo));
  return report;
}

void Depo_Transfer_Yazdir(QWidget* owner, qint64 fisNo) {
  if (fisNo <= 0) return;
  Report report = loadTemplate();
  // Read here rather than through Depo_Transfer_Raporu, so that a slip without a header opens no
  // preview.
  const DepoTransferVerisi v = Depo_Transfer_Verileri(DataModule1->ADOZNT, fisNo);
  if (!v.found) return;
  fill(report, v);
  report.preview(owner);
}

void Depo_Transfer_Tasarla(QWidget* owner) {
  Report report = loadTemplate();
  // The shipped template is designed into the company's folder, never into
  // the program.
  const QString company = Report::templatePath(setting(L("Fatura_Yol")), L(kTemplate));
  if (report.fileName() != company) report.setFileName(company);
  // Number 0 stands for no slip: the designer gets the field names without data.
  fill(report, Depo_Transfer_Verileri(DataModule1->ADOZNT, 0));
  report.design(owner);
}

#include "schema/FirstStart.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

namespace schema {
namespace {

// Inserts a row with the values whose columns the table has; columns that a
// later upgrade adds are filled once they exist.
void insertRow(Connection& c, const QString& table, const QVariantMap& values) {
  QStringList cols, marks;
  SqlParams params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (!c.column(table, it.key())) continue;
    cols << it.key();
    marks << QLatin1Char(':') + it.key();
    params.append({it.key(), it.value()});
  }
  c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         params);
}

void writeStartRows(Connection& c) {
  const QString reportFolder = workstation::path(QStringLiteral("DemoData/Raporlar"));
  QDir().mkpath(reportFolder);
  const QString cashDesk = QStringLiteral("MERKEZ");
  const QString warehouse = QStringLiteral("MERKEZ");
  Transaction t(c);
  insertRow(c, QStringLiteral("Sistem"),
            {{QStringLiteral("Fatura_Yol"), reportFolder},
             {QStringLiteral("Depo"), warehouse},
             {QStringLiteral("Kasa_Kodu"), cashDesk},
             {QStringLiteral("SKGLEEW"), QStringLiteral("TL")},
             {QStringLiteral("Musteri_Yuzde"), QStringLiteral("0")},
             {QStringLiteral("Miktar_Duyar"), QStringLiteral("#,##0.00")},
             {QStringLiteral("Fiyat_Duyar"), QStringLiteral("#,##0.00")},
             {QStringLiteral("Kdv"), 20.0}});
  insertRow(c, QStringLiteral("Ana_Sistem2"), {{QStringLiteral("Olumsuz_Prof"), QStringLiteral("0")},
                                               {QStringLiteral("Devir2007"), QStringLiteral("EVET")}});
  insertRow(c, QStringLiteral("SistemMuh"), {{QStringLiteral("ilk_Kod"), 3},
                                             {QStringLiteral("Orta_Kod"), 3},
                                             {QStringLiteral("Son_Kod"), 3},
                                             {QStringLiteral("Kod_Duzey"), 3}});
  QVariantMap counters;
  for (const ColumnInfo& col : c.columns(QStringLiteral("Baslangic")))
    if (col.type == FieldType::Float || (col.type == FieldType::Integer && !col.identity)) counters.insert(col.name, 1);
  insertRow(c, QStringLiteral("Baslangic"), counters);
  insertRow(c, QStringLiteral("Para"), {{QStringLiteral("Kisaltma"), QStringLiteral("TL")},
                                        {QStringLiteral("Parabirimi"), QStringLiteral("Türk Lirası")},
                                        {QStringLiteral("Ulke"), QStringLiteral("Türkiye")},
                                        {QStringLiteral("Kur"), 1.0},
                                        {QStringLiteral("Tarih"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
  insertRow(c, QStringLiteral("Depo"), {{QStringLiteral("Depo"), warehouse}});
  // The cash desk table comes with a later creation step.
  if (c.hasTable(QStringLiteral("Kasa_Turleri")))
    insertRow(c, QStringLiteral("Kasa_Turleri"), {{QStringLiteral("Kasa_Kodu"), cashDesk},
                                                  {QStringLiteral("Kasa_Adi"), QStringLiteral("Merkez Kasa")}});
  t.commit();
}

}  // namespace

QString demoCompanyFile() { return workstation::path(QStringLiteral("DemoData/Demo.db")); }
QString demoReportFile() { return workstation::path(QStringLiteral("RaporData/Demo_Rapor.db")); }

void ensureWorkstationTables() {
  Connection& store = workstation::localStore();
  Transaction t(store);
  for (const TableDef& table : tables(QStringLiteral("workstation"))) {
    if (store.hasTable(table.name)) {
      // A store made by an earlier version gains the columns it lacks.
      for (const ColumnDef& col : table.columns)
        if (!store.column(table.name, col.name)) store.exec(addColumnSql(table.name, col, store.dialect()));
      continue;
    }
    store.exec(createTableSql(table, store.dialect()));
    for (const IndexDef& i : table.indexes) store.exec(createIndexSql(table, i, store.dialect()));
  }
  t.commit();
}

bool createDemoCompanyIfNone() {
  ensureWorkstationTables();
  Connection& store = workstation::localStore();
  if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt() > 0) return false;

  workstation::ensureFolders();
  // A half-made demo from an interrupted first start is made again.
  for (const QString& f : {demoCompanyFile(), demoReportFile()})
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(f + suffix);

  const QString companyString = QStringLiteral("sqlite:") + demoCompanyFile();
  const QString reportString = QStringLiteral("sqlite:") + demoReportFile();
  // The workstation's row is written first, so the upgrade puts the demo in
  // the company list, and kept only when the demo is complete.
  Transaction workstationRow(store);
  store.exec(QStringLiteral("INSERT INTO Sirket (%1, Unvani, DatabaseYolu, Data_Yol, Rapor_Yolu) "
                            "VALUES (:Database, :Unvani, :DatabaseYolu, :Data_Yol, :Rapor_Yolu)")
                 .arg(store.dialect().quoteIdentifier(QStringLiteral("Database"))),
             {{QStringLiteral("Database"), QStringLiteral("Demo")},
              {QStringLiteral("Unvani"), QStringLiteral("DEMO FİRMA")},
              {QStringLiteral("DatabaseYolu"), workstation::path(QStringLiteral("DemoData"))},
              {QStringLiteral("Data_Yol"), companyString},
              {QStringLiteral("Rapor_Yolu"), reportString}});
  {
    Connection company(companyString);
    company.open(Connection::OpenMode::Create);
    Connection report(reportString);
    report.open(Connection::OpenMode::Create);
    Upgrade(company, report).run();
    writeStartRows(company);
  }
  workstationRow.commit();
  return true;
}

}  // namespace schema

#include "schema/FirstStart.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QVariantMap>
#include <optional>

#include "platform/Database.h"
#include "platform/Workstation.h"
#include "schema/CompanyList.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

// Resources of a static library are registered by hand.
static void initTemplateResources() { Q_INIT_RESOURCE(templates); }

namespace schema {
namespace {

const QString kCashDesk = QStringLiteral("MERKEZ");
const QString kWarehouse = QStringLiteral("MERKEZ");
// The local currency: the code of its Para row and of Sistem.SKGLEEW.
const QString kLocalCurrency = QStringLiteral("TL");

// Inserts a row with the values whose columns the table has.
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

// The settings row (Sistem), which steps of the chain read: the quick-sale
// switches get their row when the settings use them, the analysis
// catalogue's number fields the price format as their edit mask. A new
// company works in Turkish lira from its first card: every list of the
// settings window's first page, and the settings new cards, units and
// accounts take their defaults from, hold a value (schema/README.md lists them).
void writeSettings(Connection& c) {
  const QString reportFolder = workstation::path(QStringLiteral("DemoData/Raporlar"));
  QDir().mkpath(reportFolder);
  copyReportTemplates(reportFolder);
  // The folder is on this workstation's disc: a shared company's row keeps
  // none (each workstation keeps its own), an embedded company's keeps it.
  const bool shared = c.engine() != Engine::SQLite;
  if (shared) workstation::keepReportFolder(c.connectionString(), reportFolder);
  Transaction t(c);
  insertRow(c, QStringLiteral("Sistem"),
            {{QStringLiteral("Fatura_Yol"), shared ? QVariant() : QVariant(reportFolder)},
             {QStringLiteral("Depo"), kWarehouse},
             {QStringLiteral("Kasa_Kodu"), kCashDesk},
             {QStringLiteral("SKGLEEW"), kLocalCurrency},
             // The lira's sub-unit, named after the fraction of an amount in words.
             {QStringLiteral("SKGLEEW_Alt"), QStringLiteral("Kr")},
             {QStringLiteral("SKGLEEW_Alt_Say"), 2},
             {QStringLiteral("Islem_Kur"), kLocalCurrency},
             {QStringLiteral("Alis_Fiyat_Dov"), kLocalCurrency},
             {QStringLiteral("Uyari_Doviz"), kLocalCurrency},
             {QStringLiteral("Satis_Fiyat"), QStringLiteral("Satış Fiyatı1")},
             {QStringLiteral("Masraf"), QStringLiteral("%")},
             {QStringLiteral("Indirim_T"), QStringLiteral("Satış Fiyatı")},
             {QStringLiteral("Masraf_T"), QStringLiteral("Satış Fiyatı")},
             {QStringLiteral("Kar_Hesabi"), QStringLiteral("Oran")},
             {QStringLiteral("Kdv_Durum"), QStringLiteral("Dahil")},
             {QStringLiteral("Alis_Kdv_Durum"), QStringLiteral("Dahil Değil")},
             {QStringLiteral("Odeme_Sekli"), QStringLiteral("Nakit")},
             {QStringLiteral("Kdv"), 20.0},
             {QStringLiteral("Birim"), QStringLiteral("ADET")},
             {QStringLiteral("Opsiyon_Tur"), QStringLiteral("Gün")},
             {QStringLiteral("Sifir_Alti"), QStringLiteral("İzin Ver")},
             {QStringLiteral("Stok_Kritik"), QStringLiteral("İzin Ver")},
             // The check box "Son Alış Fiyatını Uygula" unticked, as an empty
             // setting reads: purchases leave the cards' last purchase and
             // the supplier prices alone until the company ticks it.
             {QStringLiteral("Son_Alis_Uyg"), QStringLiteral("False")},
             {QStringLiteral("Musteri_Yuzde"), QStringLiteral("0")},
             {QStringLiteral("Miktar_Duyar"), QStringLiteral("#,##0.00")},
             {QStringLiteral("Fiyat_Duyar"), QStringLiteral("#,##0.00")},
             {QStringLiteral("Hizli_Satis"), QStringLiteral("True")}});
  t.commit();
}

// The other rows start-up reads, once the chain has made their tables.
void writeStartRows(Connection& c) {
  Transaction t(c);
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
  insertRow(c, QStringLiteral("Para"),
            {{QStringLiteral("Kisaltma"), kLocalCurrency},
             {QStringLiteral("Parabirimi"), QStringLiteral("Türk Lirası")},
             {QStringLiteral("Ulke"), QStringLiteral("Türkiye")},
             {QStringLiteral("Kur"), 1.0},
             {QStringLiteral("Tarih"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
  insertRow(c, QStringLiteral("Depo"), {{QStringLiteral("Depo"), kWarehouse}});
  // The VAT rates the stock card offers.
  for (double rate : {0.0, 1.0, 10.0, 20.0}) insertRow(c, QStringLiteral("Kdv"), {{QStringLiteral("Kdv_Orani"), rate}});
  // The captions of the stock cards' 25 detail texts; 13 and 14 hold the
  // customer's number and name.
  if (c.hasTable(QStringLiteral("Stok_Detay_Caption"))) {
    QVariantMap captions;
    for (int i = 1; i <= 25; ++i)
      captions.insert(QStringLiteral("Aciklama%1").arg(i), QStringLiteral("Açıklama %1").arg(i));
    captions.insert(QStringLiteral("Aciklama13"), QStringLiteral("Cari Kart No"));
    captions.insert(QStringLiteral("Aciklama14"), QStringLiteral("Cari Kart İsmi"));
    insertRow(c, QStringLiteral("Stok_Detay_Caption"), captions);
  }
  // The cash desk table comes with a later creation step.
  if (c.hasTable(QStringLiteral("Kasa_Turleri")))
    insertRow(c, QStringLiteral("Kasa_Turleri"),
              {{QStringLiteral("Kasa_Kodu"), kCashDesk}, {QStringLiteral("Kasa_Adi"), QStringLiteral("Merkez Kasa")}});
  t.commit();
}

}  // namespace

QString shippedTemplate(const QString& fileName) {
  initTemplateResources();
  return QStringLiteral(":/templates/") + fileName;
}

void copyReportTemplates(const QString& folder) {
  initTemplateResources();
  QDir().mkpath(folder);
  for (const QString& name : QDir(QStringLiteral(":/templates")).entryList(QDir::Files)) {
    const QString target = QDir(folder).filePath(name);
    if (QFile::exists(target)) continue;
    if (QFile::copy(shippedTemplate(name), target))
      QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  }
}

QString demoCompanyFile() { return workstation::path(QStringLiteral("DemoData/Demo.db")); }
QString demoReportFile() { return workstation::path(QStringLiteral("RaporData/Demo_Rapor.db")); }

namespace {
// One row a table of the model starts with.
void insertSeed(Connection& store, const QString& table, const SeedRow& r) {
  QStringList marks;
  SqlParams params;
  for (int i = 0; i < r.values.size(); ++i) {
    marks << QStringLiteral(":p%1").arg(i);
    params.push_back({QStringLiteral("p%1").arg(i), r.values.at(i)});
  }
  store.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, r.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             params);
}

// The rows a table of the model starts with.
void insertSeeds(Connection& store, const TableDef& table) {
  for (const SeedRow& r : table.seeds) insertSeed(store, table.name, r);
}
}  // namespace

void addMissingRediscountPositions(Connection& store) {
  const QString name = QStringLiteral("ReeskontRel");
  if (!store.hasTable(name)) return;
  // The pairs the store holds, read once.
  QSet<QPair<QString, QString>> held;
  QSqlQuery& q = store.run(QStringLiteral("SELECT Reeskont, Belge FROM ReeskontRel"), {});
  while (q.next()) held.insert({q.value(0).toString(), q.value(1).toString()});
  store.release(q);
  for (const TableDef& table : tables(QStringLiteral("workstation"))) {
    if (table.name != name) continue;
    for (const SeedRow& r : table.seeds) {
      const QString reeskont = r.values.value(r.columns.indexOf(QStringLiteral("Reeskont"))).toString();
      const QString belge = r.values.value(r.columns.indexOf(QStringLiteral("Belge"))).toString();
      if (held.contains({reeskont, belge})) continue;
      insertSeed(store, table.name, r);
      held.insert({reeskont, belge});
    }
  }
}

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
    insertSeeds(store, table);
  }
  // A kinds table emptied by hand gets its rows back.
  for (const TableDef& table : tables(QStringLiteral("workstation")))
    if (!table.seeds.isEmpty() && store.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toInt() == 0)
      insertSeeds(store, table);
  // A store made before a position was known gains it.
  addMissingRediscountPositions(store);
  // Rows an earlier version wrote keep no clear password.
  cleanWorkstationCompanies(store);
  t.commit();
}

namespace {

// Brings the empty databases of a new company to the full layout and writes
// the rows start-up reads: the core tables, the settings (which steps of the
// chain read), the rest of the chain, then the other rows. Tells each step
// with its caption, done counting from 0 of total.
void makeCompanyDatabases(Connection& company, Connection& report,
                          const std::function<void(const QString& what, int done)>& tell) {
  Upgrade upgrade(company, report);
  upgrade.onStep = [&](const QString& caption, int index, int) { tell(caption, index); };
  upgrade.Cekirdek_Tablolari_Olustur();
  writeSettings(company);
  upgrade.runChain();
  tell(QStringLiteral("Başlangıç kayıtları"), Upgrade::stepCount());
  writeStartRows(company);
}

// The steps of the upgrade, then the rows start-up reads.
int makingSteps() { return Upgrade::stepCount() + 1; }

}  // namespace

namespace {

const QString kDemoTitle = QStringLiteral("DEMO FİRMA");

// The journal files SQLite keeps beside a database file.
const QString kJournalSuffixes[] = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

bool anyPartOf(const QString& file) {
  if (QFileInfo::exists(file)) return true;
  for (const QString& suffix : kJournalSuffixes)
    if (QFileInfo::exists(file + suffix)) return true;
  return false;
}

// Whether a database has a row in the table (false when it lacks the table).
bool hasRow(Connection& c, const QString& table) {
  return c.hasTable(table) && c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0;
}

// Whether the demo's company file is a complete company, one start-up can
// open and bring up to date. Making a company writes, in this order: the
// core tables with the chain's first record in Sema_Surumu, the settings
// row (Sistem), the steps of the chain (the marker column
// Ana_Sistem2.Devir2007 among them), and last, in one transaction, the rows
// start-up reads (Ana_Sistem2, SistemMuh, Baslangic and the others). So a
// file is complete when it reads as a database and holds all of these: the
// core step's record, the marker column, and a row in each of Sistem,
// Ana_Sistem2, SistemMuh and Baslangic. A demo made by an earlier version
// passes too (start-up runs the steps it lacks after the password); a first
// start cut short, an empty file or one that is no database does not.
// Nothing is written beyond what opening a company file writes, and a file
// without a database's header is not even opened.
bool completeCompany(const QString& file) {
  // A file without the header of a database is not opened: opening would
  // write one into it.
  QFile header(file);
  if (!header.open(QIODevice::ReadOnly) || header.read(16) != QByteArray("SQLite format 3", 16)) return false;
  header.close();
  try {
    Connection c(QStringLiteral("sqlite:") + file);
    c.open();
    if (!c.hasTable(QStringLiteral("Sema_Surumu")) ||
        !c.scalar(QStringLiteral("SELECT 1 FROM Sema_Surumu WHERE Adim = :Adim"),
                  {{QStringLiteral("Adim"), Upgrade::stepName(0)}})
             .isValid())
      return false;
    if (!c.column(QStringLiteral("Ana_Sistem2"), QStringLiteral("Devir2007"))) return false;
    for (const char* table : {"Sistem", "Ana_Sistem2", "SistemMuh", "Baslangic"})
      if (!hasRow(c, QString::fromLatin1(table))) return false;
    return true;
  } catch (const DatabaseError& e) {
    qWarning("Örnek şirket dosyası okunamadı (%s): %s", qPrintable(file), qPrintable(e.message()));
    return false;
  }
}

// Whether a report database file opens (an empty one does: start-up makes
// its tables).
bool opens(const QString& file) {
  try {
    Connection c(QStringLiteral("sqlite:") + file);
    c.open();
    c.tables();
    return true;
  } catch (const DatabaseError&) {
    return false;
  }
}

// Moves a database file and its journal files aside under a dated name in
// its folder ("Demo.db" to "Demo-20260325-101500.db", "Demo.db-wal" to
// "Demo-20260325-101500.db-wal"), so that SQLite still reads the moved file
// with its log. Nothing is deleted: a file that cannot be moved stops the
// first start (DatabaseError). Returns the new name of the file, or of its
// first journal file when only journal files were there.
QString moveAside(const QString& file, const QDateTime& at) {
  const QFileInfo info(file);
  const QString stamp = at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target;
  for (int n = 1; target.isEmpty() || anyPartOf(target); ++n)
    target = info.dir().filePath(
        QStringLiteral("%1-%2%3.%4")
            .arg(info.completeBaseName(), stamp, n == 1 ? QString() : QStringLiteral("-%1").arg(n), info.suffix()));
  QString moved;
  for (const QString& suffix : {QString(), kJournalSuffixes[0], kJournalSuffixes[1], kJournalSuffixes[2]}) {
    if (!QFileInfo::exists(file + suffix)) continue;
    if (!QFile::rename(file + suffix, target + suffix))
      throw DatabaseError(QStringLiteral("Örnek şirket dosyası kenara alınamadı: %1").arg(file + suffix));
    if (moved.isEmpty()) moved = target + suffix;
  }
  return moved;
}

// The title the demo company has in its own company list: the row naming
// this file, else a row naming a file of the same name elsewhere (a
// workstation folder restored to another place), else the demo's title.
QString demoTitle(Connection& company, const QString& companyString) {
  if (!company.hasTable(QStringLiteral("Donem_Firma_Listesi"))) return kDemoTitle;
  QVector<QPair<QString, QString>> rows;
  QSqlQuery& q = company.run(QStringLiteral("SELECT Unvani, Data_Yol FROM Donem_Firma_Listesi ORDER BY Kayit_No"), {});
  while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString().trimmed()});
  company.release(q);
  const QString fileName = QFileInfo(demoCompanyFile()).fileName();
  QString sameName;
  for (const auto& [unvani, dataYol] : rows) {
    if (unvani.trimmed().isEmpty()) continue;
    if (dataYol == companyString) return unvani;
    if (!sameName.isEmpty() || !dataYol.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) continue;
    if (QFileInfo(dataYol.mid(7)).fileName().compare(fileName, Qt::CaseInsensitive) == 0) sameName = unvani;
  }
  return sameName.isEmpty() ? kDemoTitle : sameName;
}

// Adds a complete demo company found without its workstation row to the
// workstation again: its row in the company table, and in its own company
// list (the chooser's) the row of its title with these connections. A
// missing report database is made empty (start-up makes its tables after
// the password); one that does not open is moved aside first. The company's
// data is not touched.
void registerDemoAgain(Connection& store, const std::function<void(const QString&)>& note) {
  const QString companyString = QStringLiteral("sqlite:") + demoCompanyFile();
  const QString reportString = QStringLiteral("sqlite:") + demoReportFile();
  if (QFileInfo::exists(demoReportFile()) && !opens(demoReportFile()))
    note(QStringLiteral("Açılamayan rapor veritabanı kenara alındı: ") +
         moveAside(demoReportFile(), QDateTime::currentDateTime()));
  if (!QFileInfo::exists(demoReportFile())) {
    Connection report(reportString);
    report.open(Connection::OpenMode::Create);
  }
  Connection company(companyString);
  company.open();
  const QString title = demoTitle(company, companyString);
  Transaction workstationRow(store);
  store.exec(QStringLiteral("INSERT INTO Sirket (%1, Unvani, DatabaseYolu, Data_Yol, Rapor_Yolu) "
                            "VALUES (:Database, :Unvani, :DatabaseYolu, :Data_Yol, :Rapor_Yolu)")
                 .arg(store.dialect().quoteIdentifier(QStringLiteral("Database"))),
             {{QStringLiteral("Database"), QFileInfo(demoCompanyFile()).completeBaseName()},
              {QStringLiteral("Unvani"), title},
              {QStringLiteral("DatabaseYolu"), workstation::path(QStringLiteral("DemoData"))},
              {QStringLiteral("Data_Yol"), companyString},
              {QStringLiteral("Rapor_Yolu"), reportString}});
  // A list without the title gains it from the workstation's row; a row of
  // the title points at these files.
  Upgrade(company, company).Donem_Firma_Listesi_Guncelle(true);
  {
    Transaction t(company);
    company.exec(QStringLiteral("UPDATE Donem_Firma_Listesi SET Data_Yol = :Data_Yol, Rapor_Yolu = :Rapor_Yolu "
                                "WHERE Unvani = :Unvani AND (Data_Yol IS NULL OR Data_Yol <> :Data_Yol OR "
                                "Rapor_Yolu IS NULL OR Rapor_Yolu <> :Rapor_Yolu)"),
                 {{QStringLiteral("Unvani"), title},
                  {QStringLiteral("Data_Yol"), companyString},
                  {QStringLiteral("Rapor_Yolu"), reportString}});
    t.commit();
  }
  workstationRow.commit();
}

// Writes a note of the first start into a company's operation log.
void logNote(Connection& company, const QString& text) {
  if (!company.hasTable(QStringLiteral("Logfile"))) return;
  Transaction t(company);
  company.exec(QStringLiteral("INSERT INTO Logfile (Personel, Tarih, Saat, Islem) VALUES (:p, :t, :s, :i)"),
               {{QStringLiteral("p"), QStringLiteral("Sistem")},
                {QStringLiteral("t"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                {QStringLiteral("s"), QDateTime(QDate(1899, 12, 30), QTime::currentTime())},
                {QStringLiteral("i"), text.left(255)}});
  t.commit();
}

}  // namespace

bool createDemoCompanyIfNone(const Progress& progress) {
  const int total = makingSteps();
  // What the first start had to do with files it found stays on every line
  // the splash shows after it.
  QStringList notes;
  const auto shown = [&](const QString& line) {
    return notes.isEmpty() ? line : line + QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
  };
  const auto note = [&](const QString& text) {
    qWarning("%s", qPrintable(text));
    notes << text;
  };
  const auto tell = [&](const QString& what, int done) {
    if (progress) progress(shown(QStringLiteral("Örnek şirket kuruluyor: ") + what), done, total);
  };
  ensureWorkstationTables();
  Connection& store = workstation::localStore();
  if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket")).toInt() > 0) return false;

  workstation::ensureFolders();
  // A complete demo whose workstation row was lost (the workstation's store
  // lost, or the demo's folder restored alone) is offered again as it is.
  if (completeCompany(demoCompanyFile())) {
    registerDemoAgain(store, note);
    note(QStringLiteral("Örnek şirket iş istasyonuna yeniden eklendi: ") + demoCompanyFile());
    if (progress) progress(shown(QStringLiteral("Örnek şirket hazır")), total, total);
    return false;
  }
  // Anything else in the demo's place (a first start cut short, a file that
  // is no company, journal files left behind) is moved aside, never deleted,
  // and the new demo is made in its place.
  const QDateTime now = QDateTime::currentDateTime();
  for (const QString& f : {demoCompanyFile(), demoReportFile()})
    if (anyPartOf(f))
      note((f == demoCompanyFile() ? QStringLiteral("Yarım kalmış örnek şirket dosyası kenara alındı: ")
                                   : QStringLiteral("Eski örnek şirket rapor dosyası kenara alındı: ")) +
           moveAside(f, now));

  const QString companyString = QStringLiteral("sqlite:") + demoCompanyFile();
  const QString reportString = QStringLiteral("sqlite:") + demoReportFile();
  // The workstation's row is written first, so the upgrade puts the demo in
  // the company list, and kept only when the demo is complete.
  Transaction workstationRow(store);
  store.exec(QStringLiteral("INSERT INTO Sirket (%1, Unvani, DatabaseYolu, Data_Yol, Rapor_Yolu) "
                            "VALUES (:Database, :Unvani, :DatabaseYolu, :Data_Yol, :Rapor_Yolu)")
                 .arg(store.dialect().quoteIdentifier(QStringLiteral("Database"))),
             {{QStringLiteral("Database"), QStringLiteral("Demo")},
              {QStringLiteral("Unvani"), kDemoTitle},
              {QStringLiteral("DatabaseYolu"), workstation::path(QStringLiteral("DemoData"))},
              {QStringLiteral("Data_Yol"), companyString},
              {QStringLiteral("Rapor_Yolu"), reportString}});
  {
    Connection company(companyString);
    company.open(Connection::OpenMode::Create);
    Connection report(reportString);
    report.open(Connection::OpenMode::Create);
    makeCompanyDatabases(company, report, tell);
    for (const QString& text : notes) logNote(company, text);
  }
  workstationRow.commit();
  if (progress) progress(shown(QStringLiteral("Örnek şirket hazır")), total, total);
  return true;
}

bool addCompany(const QString& title, const QString& companyString, const QString& reportString,
                const Progress& progress) {
  const QString unvani = title.trimmed();
  if (unvani.isEmpty()) throw DatabaseError(QStringLiteral("Eklenecek şirketin ünvanı boş."));
  const QString raporYolu = reportString.trimmed().isEmpty() ? companyString : reportString.trimmed();
  const int total = makingSteps();
  const auto tell = [&](const QString& what, int done) {
    if (progress) progress(unvani + QStringLiteral(" kuruluyor: ") + what, done, total);
  };
  ensureWorkstationTables();
  Connection& store = workstation::localStore();

  // The workstation's row first (kept only when all went through), so that
  // the company list takes the company from it.
  Transaction workstationRow(store);
  const SqlParams row{{QStringLiteral("Unvani"), unvani},
                      {QStringLiteral("Data_Yol"), companyString},
                      {QStringLiteral("Rapor_Yolu"), raporYolu}};
  const bool known =
      store.scalar(QStringLiteral("SELECT COUNT(*) FROM Sirket WHERE Unvani = :Unvani"), row.mid(0, 1)).toInt() > 0;
  if (known) {
    store.exec(
        QStringLiteral("UPDATE Sirket SET Data_Yol = :Data_Yol, Rapor_Yolu = :Rapor_Yolu WHERE Unvani = :Unvani"), row);
  } else {
    const ConnectionString place = ConnectionString::parse(companyString);
    // The data folder: an SQLite company's own folder, else the
    // workstation's data folder.
    const bool file = place.engine == Engine::SQLite && place.file != QLatin1String(":memory:");
    store.exec(
        QStringLiteral("INSERT INTO Sirket (%1, Unvani, DatabaseYolu, Data_Yol, Rapor_Yolu) "
                       "VALUES (:Database, :Unvani, :DatabaseYolu, :Data_Yol, :Rapor_Yolu)")
            .arg(store.dialect().quoteIdentifier(QStringLiteral("Database"))),
        row + SqlParams{{QStringLiteral("Database"),
                         place.engine == Engine::SQLite ? QFileInfo(place.file).completeBaseName() : place.database},
                        {QStringLiteral("DatabaseYolu"), file ? QFileInfo(place.file).absolutePath()
                                                              : workstation::path(QStringLiteral("DemoData"))}});
  }

  bool made = false;
  {
    Connection company(companyString);
    company.open(Connection::OpenMode::Create);
    // A company and report database may be one and the same.
    std::optional<Connection> separateReport;
    if (raporYolu != companyString) separateReport.emplace(raporYolu).open(Connection::OpenMode::Create);
    Connection& report = separateReport ? *separateReport : company;
    if (company.tables().isEmpty()) {
      makeCompanyDatabases(company, report, tell);
      made = true;
    }
  }

  // The chooser offers the companies of the list in the database of the
  // workstation's first company.
  const QString listString =
      store.scalar(QStringLiteral("SELECT Data_Yol FROM Sirket ORDER BY Kayit_No LIMIT 1")).toString();
  {
    Connection list(listString);
    list.open();
    Upgrade(list, list).Donem_Firma_Listesi_Guncelle(true);
    if (known) {
      Transaction t(list);
      list.exec(QStringLiteral("UPDATE Donem_Firma_Listesi SET Data_Yol = :Data_Yol, Rapor_Yolu = :Rapor_Yolu "
                               "WHERE Unvani = :Unvani"),
                row);
      t.commit();
    }
  }
  workstationRow.commit();
  if (progress) progress(unvani + QStringLiteral(" hazır"), total, total);
  return made;
}

}  // namespace schema

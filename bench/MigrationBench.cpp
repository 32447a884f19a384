// The migration's invoice writer (import/Morva_Covert_Fatura.cpp): the
// production system's purchases (migration::productionPurchases), ten
// invoices of twenty lines a run, written as the job writes them (through
// the invoice window, one open for the run), against the engine inserting
// the same rows, on SQLite and PostgreSQL:
//
//   invoices: the job over a source of ten new invoices (new keys each
//             run), customer and items present
//   inserts:  every row such a run wrote (the header, lines, rates,
//             instalments, movements, voucher and log rows: each table with
//             a record number), by bound prepared INSERTs, one transaction
//             per invoice; removed again outside the timing
//
// Target: the job within 10 times the inserts of its rows.
//
// The company is made by the upgrade chain, with the settings, customer and
// item cards of the migration's tests; a first run outside the timing makes
// the window's and the job's own first reads.
#include <QApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchCompany.h"
#include "BenchMain.h"
#include "BenchReport.h"
#include "accounts/AccountsWindows.h"
#include "common/CommonWindows.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "documents/DocumentsWindows.h"
#include "import/ImportSource.h"
#include "import/Morva_Isleri.h"
#include "invoices/InvoicesWindows.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"
#include "stock/StockWindows.h"

namespace {

constexpr double kRatioTarget = 10.0;
constexpr int kInvoices = 10;
constexpr int kLines = 20;

// The production system's purchase tables held in memory.
class Purchases : public ImportSource {
 public:
  // kInvoices headers numbered from `first`, each of kLines lines.
  explicit Purchases(int first) {
    for (int i = 0; i < kInvoices; ++i) {
      SourceRow h;
      h.add(QStringLiteral("Anah"), first + i);
      h.add(QStringLiteral("FirmaKod"), QStringLiteral("M1"));
      h.add(QStringLiteral("Tarih"), QDateTime(QDate(2026, 3, 1), QTime()));
      h.add(QStringLiteral("Aciklama"), QStringLiteral("AKTARIM"));
      headers_ << h;
      for (int l = 1; l <= kLines; ++l) {
        SourceRow r;
        r.add(QStringLiteral("FatKod"), first + i);
        r.add(QStringLiteral("GrupKodu"), QStringLiteral("K"));
        r.add(QStringLiteral("ElemanKodu"), QStringLiteral("%1").arg(l, 2, 10, QLatin1Char('0')));
        r.add(QStringLiteral("Adet"), 1 + l % 5);
        r.add(QStringLiteral("BirimFiyati"), 10.0 + l);
        lines_ << r;
      }
    }
  }
  QString name() const override { return QStringLiteral("uretim"); }
  QStringList tables() const override { return {QStringLiteral("FATMAIN"), QStringLiteral("FATCHILD")}; }
  QList<SourceRow> rows(const QString& table) const override {
    if (table.compare(QLatin1String("FATMAIN"), Qt::CaseInsensitive) == 0) return headers_;
    if (table.compare(QLatin1String("FATCHILD"), Qt::CaseInsensitive) == 0) return lines_;
    throw UserError(QStringLiteral("uretim kaynağında %1 tablosu yok.").arg(table));
  }

 private:
  QList<SourceRow> headers_, lines_;
};

void fillCompany(Connection& c, const Bench_Company& e) {
  c.exec(QStringLiteral(
      "INSERT INTO Sistem (Urunlere_Taksit, Pesinat__Dahil, B_Stk_Grp, B_Stk_Mrk, B_Stk_Mdl, Islem_Kur, Kdv, "
      "Kdv_Durum, Arama_Karakter, F5_Kayit_Ekle, Bugun, Faturalandi, Sifir_Alti) VALUES ('False', 'False', 0, 3, 2, "
      "'TL', 18, 'Dahil', '0', 'False', 'False', 'FATURALANDI', 'İzin Ver')"));
  c.exec(QStringLiteral("INSERT INTO Baslangic (Fatura_Baslangic) VALUES (1)"));
  c.exec(QStringLiteral("INSERT INTO Hizli_Satis (F_T_S) VALUES ('False')"));
  c.exec(QStringLiteral("INSERT INTO Ana_Sistem2 (Olumsuz_Prof) VALUES ('0')"));
  c.exec(QStringLiteral("INSERT INTO Donem_Firma_Listesi (DataBaseX, Unvani, Data_Yol, Rapor_Yolu) "
                        "VALUES ('Bench', 'BENCH FİRMA', :d, :r)"),
         {{QStringLiteral("d"), e.companyString}, {QStringLiteral("r"), e.reportString}});
  c.exec(QStringLiteral("DELETE FROM Para"));
  insertRow(c, QStringLiteral("Para"),
            {{QStringLiteral("Kisaltma"), QStringLiteral("TL")},
             {QStringLiteral("Parabirimi"), QStringLiteral("Türk Lirası")},
             {QStringLiteral("Kur"), 1.0}});
  c.exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Adres1, Tel) "
                        "VALUES ('M1', 'C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111')"));
  c.exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Adres1, Telefon1, Sicil_No) "
                        "VALUES ('C1', 'ABC MARKET', 'S', 'MERKEZ 1', '111', '123')"));
  for (int l = 1; l <= kLines; ++l) {
    const QString kod = QStringLiteral("K%1").arg(l, 2, 10, QLatin1Char('0'));
    c.exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Birim, Hizmet, Kritik) "
                          "VALUES (:k, :a, 'K', 'Adet', 'False', 3)"),
           {{QStringLiteral("k"), kod}, {QStringLiteral("a"), QString(kod + QStringLiteral(" ADI"))}});
    c.exec(QStringLiteral("INSERT INTO Birim (Mal_Kodu, Birim, Miktar) VALUES (:k, 'Adet', 1)"),
           {{QStringLiteral("k"), kod}});
  }
}

// The rows a run wrote: for every table with a single record number, those
// above the number it held before.
struct Written_Rows {
  QString table, key;
  qint64 before = 0;
  QVector<SqlParams> rows;  // without the record number and NULLs
};

QHash<QString, QPair<QString, qint64>> highestKeys(Connection& c) {
  QHash<QString, QPair<QString, qint64>> out;
  for (const QString& t : c.tables()) {
    const QStringList key = c.primaryKey(t);
    if (key.size() != 1) continue;
    const std::optional<ColumnInfo> k = c.column(t, key.first());
    if (!k || !k->identity) continue;
    out.insert(t, {key.first(), c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(key.first(), t))
                                    .toLongLong()});
  }
  return out;
}

std::vector<Written_Rows> rowsAbove(Connection& c, const QHash<QString, QPair<QString, qint64>>& before) {
  std::vector<Written_Rows> out;
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    Written_Rows w{it.key(), it.value().first, it.value().second, {}};
    QSqlQuery& q = c.run(QStringLiteral("SELECT * FROM %1 WHERE %2 > :k ORDER BY %2").arg(w.table, w.key),
                         {{QStringLiteral("k"), w.before}});
    while (q.next()) {
      const QSqlRecord r = q.record();
      SqlParams row;
      for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(w.key, Qt::CaseInsensitive) != 0 && !r.isNull(i))
          row.append({r.fieldName(i), r.value(i)});
      w.rows << row;
    }
    c.release(q);
    if (!w.rows.isEmpty()) out.push_back(std::move(w));
  }
  return out;
}

void removeAbove(Connection& c, const std::vector<Written_Rows>& written) {
  Transaction t(c);
  for (const Written_Rows& w : written)
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 > :k").arg(w.table, w.key), {{QStringLiteral("k"), w.before}});
  t.commit();
}

int nextKey = 1000;
std::vector<Written_Rows> runRows;  // what one run wrote

void runInvoices(benchmark::State& state) {
  MigrationRun run;
  dialogs::Script script;  // a question would end the run, not wait
  try {
    for (auto _ : state) {
      state.PauseTiming();
      Purchases source(nextKey);
      nextKey += kInvoices;
      state.ResumeTiming();
      if (migration::productionPurchases(source, run) != kInvoices)
        throw DatabaseError(QStringLiteral("the job did not write every invoice"));
    }
    if (!script.shown().isEmpty()) throw DatabaseError(QStringLiteral("asked: ") + script.shown().constFirst().text);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.counters["lines"] = kInvoices * kLines;
}

// Each written row again, by table; a movement's key (Cari.Cari_Kodu_A) is
// unique, so the copies take keys of their own.
void runInserts(benchmark::State& state) {
  Connection& c = DataModule1->ADOZNT;
  static int movement = 0;
  try {
    for (auto _ : state) {
      state.PauseTiming();
      const auto before = highestKeys(c);
      state.ResumeTiming();
      for (int i = 0; i < kInvoices; ++i) {
        Transaction t(c);
        for (const Written_Rows& w : runRows) {
          const int from = int(qint64(w.rows.size()) * i / kInvoices), to = int(qint64(w.rows.size()) * (i + 1) / kInvoices);
          for (int r = from; r < to; ++r) {
            SqlParams row = w.rows.at(r);
            if (w.table.compare(QLatin1String("Cari"), Qt::CaseInsensitive) == 0)
              for (auto& [name, v] : row)
                if (name.compare(QLatin1String("Cari_Kodu_A"), Qt::CaseInsensitive) == 0)
                  v = QStringLiteral("B%1").arg(++movement);
            insertRow(c, w.table, row);
          }
        }
        t.commit();
      }
      state.PauseTiming();
      std::vector<Written_Rows> copies;
      for (auto it = before.cbegin(); it != before.cend(); ++it) copies.push_back({it.key(), it.value().first, it.value().second, {}});
      removeAbove(c, copies);
      state.ResumeTiming();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  int rows = 0;
  for (const Written_Rows& w : runRows) rows += w.rows.size();
  state.counters["rows"] = rows;
}

std::string caseName(const Bench_Company& e, const char* what) {
  return std::string("migration/") + e.name.toStdString() + "/" + what;
}

bool runCompany(Bench_Company& e, MedianReporter& reporter) {
  Workstation_Folder home;
  bool ok = true;
  try {
    std::fprintf(stderr, "preparing %s: company, %d invoices of %d lines a run\n", qPrintable(e.name), kInvoices,
                 kLines);
    openBenchCompany(e, home, [&e](Connection& c) { fillCompany(c, e); });
    // A first run outside the timing, whose rows the inserts copy: they
    // are removed again, so that the copies meet no number already given.
    {
      dialogs::Script script;
      Connection& c = DataModule1->ADOZNT;
      const auto before = highestKeys(c);
      Purchases source(nextKey);
      nextKey += kInvoices;
      // The statements the run asks of the connection, an invoice's on
      // average, the window's opening included (a dataset's own writes and
      // re-reads of its rows are not seen there).
      int statements = 0;
      c.statementSeen = [&statements](const QString&, const SqlParams&) { ++statements; };
      const int written = migration::productionPurchases(source, MigrationRun{});
      c.statementSeen = nullptr;
      if (written != kInvoices) throw DatabaseError(QStringLiteral("the first run did not write every invoice"));
      std::fprintf(stderr, "statements an invoice runs through the connection: %d\n", statements / kInvoices);
      runRows = rowsAbove(c, before);
      removeAbove(c, runRows);
      std::fprintf(stderr, "a run writes:");
      for (const Written_Rows& w : runRows) std::fprintf(stderr, " %s %d", qPrintable(w.table), int(w.rows.size()));
      std::fprintf(stderr, "\n");
    }
    medianOfThree(benchmark::RegisterBenchmark(caseName(e, "invoices").c_str(), runInvoices));
    medianOfThree(benchmark::RegisterBenchmark(caseName(e, "inserts").c_str(), runInserts));
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& err) {
    std::fprintf(stderr, "benchmark set-up failed on %s: %s\n", qPrintable(e.name), err.what());
    ok = false;
  }
  benchmark::ClearRegisteredBenchmarks();
  runRows.clear();
  // The invoice windows the job closed go before the company does.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  closeBenchCompany(e, home);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  // The invoice window the job writes through is made without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  // The windows the invoice window opens beside it, as the program has them.
  registerCommonWindows();
  registerStockWindows();
  registerDocumentsWindows();
  registerAccountsWindows();
  registerInvoicesWindows();
  std::vector<Bench_Company> engines = benchCompanies("migration");
  MedianReporter reporter;
  bool ok = true;
  for (Bench_Company& e : engines) ok = runCompany(e, reporter) && ok;

  std::printf("\n");
  for (const Bench_Company& e : engines)
    printRatioOver(reporter, caseName(e, "invoices"), caseName(e, "inserts"), kRatioTarget);
  std::fflush(stdout);
  benchmark::Shutdown();
  return ok && !reporter.failed() ? 0 : 1;
}

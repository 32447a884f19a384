// The customer card's statement (customercard::Statement, accounts/
// MusteriSayfalari.h) of an account with 10,000 and with 100,000 ledger
// rows, on SQLite and PostgreSQL: the card's own statement with its running
// balance read through a Dataset as the card opens it (open, the count, the
// thirty rows a grid shows and the balance after the last row).
//
// Each database holds, besides the account's rows in the card's currency,
// half as many rows again that the statement leaves out: the account's
// detail rows (Kayit_Tur "M"), its rows in another currency, and the rows
// of other accounts. Dates are spread over four years and written in no
// order, a third of the rows without a due date.
//
// After the table: the statement's time at the larger size against what it
// may take, and for each engine the larger size over the smaller ("10k/100k
// ratio"), which should grow with the rows.
//
// GCari and its indexes come from the database model (schema/core.tables and
// the columns later steps add). SQLite runs on temporary files; PostgreSQL
// when BALMO_BENCH_PG_URL holds a connection string (scripts/bench sets it),
// in schemas of their own that are dropped at the end.
// BALMO_BENCH_STATEMENT_ROWS changes the larger row count (the smaller is a
// tenth of it).
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "accounts/MusteriSayfalari.h"
#include "data/Balmo_Language.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "schema/Model.h"

namespace {

constexpr double kTargetMs = 300.0;
constexpr double kGrowthTarget = 12.0;

const QString kAccount = QStringLiteral("120.01.0001");
const QString kCurrency = QStringLiteral("TL");

BenchTargets targets;

void createLedger(Connection& c, int n) {
  for (const schema::TableDef& t : schema::tables(QStringLiteral("core"))) {
    if (t.addOnly || t.name != QLatin1String("GCari")) continue;
    c.exec(schema::createTableSql(t, c.dialect()));
    for (const schema::IndexDef& i : t.indexes) c.exec(schema::createIndexSql(t, i, c.dialect()));
  }
  // The columns the later steps add (Satir_Bakiye, ...).
  for (const char* model : {"Sistem_Tablolari_Guncelle", "Ana_Tablolari_Olustur", "Ek_Tablolari_Olustur",
                            "Ana_Alanlari_Guncelle", "Yeni_Tablolari_Olustur"})
    for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model)))
      if (t.addOnly && t.name == QLatin1String("GCari"))
        for (const schema::ColumnDef& col : t.columns)
          if (!c.column(t.name, col.name)) c.exec(schema::addColumnSql(t.name, col, c.dialect()));
  c.forgetCatalogue();

  const QStringList kinds = {QStringLiteral("Satış Faturası"), QStringLiteral("Alış Faturası"),
                             QStringLiteral("Tahsilat"), QStringLiteral("Tediye"), QStringLiteral("Cari Borçlandır")};
  const QDateTime first(QDate(2021, 1, 1), QTime(9, 0));
  // The account's own rows and half as many that the statement leaves out.
  const int total = n + n / 2;
  constexpr int kBatch = 100;
  QRandomGenerator rng(30);
  int own = 0;
  Transaction tr(c);
  for (int start = 0; start < total; start += kBatch) {
    QStringList rows;
    SqlParams params;
    for (int i = start; i < qMin(total, start + kBatch); ++i) {
      const int k = i - start;
      rows << QStringLiteral("(:c%1, :d%1, :kt%1, :t%1, :ta%1, :v%1, :b%1, :a%1, :s%1, :it%1, :f%1, :ac%1, :at%1)")
                  .arg(k);
      // Which row this is: the account's own until n are written, spread
      // among the others by chance.
      QString account = kAccount, currency = kCurrency, kind = QStringLiteral("A");
      const bool mine = own < n && (int(rng.bounded(total - i)) < n - own);
      if (mine) {
        ++own;
      } else {
        switch (rng.bounded(3)) {
          case 0: kind = QStringLiteral("M"); break;
          case 1: currency = QStringLiteral("USD"); break;
          default: account = QStringLiteral("120.01.%1").arg(2 + rng.bounded(500), 4, 10, QLatin1Char('0'));
        }
      }
      const QDateTime tarih = first.addDays(rng.bounded(4 * 365)).addSecs(60 * rng.bounded(600));
      const double amount = 10 + rng.bounded(100000) / 100.0;
      const bool debit = rng.bounded(2) == 0;
      params.append({QStringLiteral("c%1").arg(k), account});
      params.append({QStringLiteral("d%1").arg(k), currency});
      params.append({QStringLiteral("kt%1").arg(k), kind});
      params.append({QStringLiteral("t%1").arg(k), Tur_Cari});
      params.append({QStringLiteral("ta%1").arg(k), tarih});
      params.append({QStringLiteral("v%1").arg(k),
                     rng.bounded(3) == 0 ? QVariant(QVariant::DateTime) : QVariant(tarih.addDays(30))});
      params.append({QStringLiteral("b%1").arg(k), debit ? amount : 0.0});
      params.append({QStringLiteral("a%1").arg(k), debit ? 0.0 : amount});
      params.append({QStringLiteral("s%1").arg(k), debit ? amount : -amount});
      params.append({QStringLiteral("it%1").arg(k), kinds.at(rng.bounded(kinds.size()))});
      params.append({QStringLiteral("f%1").arg(k), QStringLiteral("F%1").arg(i, 8, 10, QLatin1Char('0'))});
      params.append({QStringLiteral("ac%1").arg(k), QStringLiteral("Açıklama %1").arg(i)});
      params.append({QStringLiteral("at%1").arg(k), double(i)});
    }
    c.exec(QStringLiteral("INSERT INTO GCari (Car_Kod, Doviz, Kayit_Tur, Tur, Tarih, Vade, Borc, Alacak, "
                          "Satir_Bakiye, Islem_Turu, Fatura, Aciklama, Ana_Table) VALUES ") +
               rows.join(QStringLiteral(", ")),
           params);
  }
  tr.commit();
  if (c.engine() == Engine::PostgreSQL) c.exec(QStringLiteral("ANALYZE GCari"));
}

void runStatement(benchmark::State& state, BenchTarget* t) {
  qint64 rows = 0;
  double balance = 0;
  const char* const shownFields[] = {"Tarih", "Vade", "Borc", "Alacak", "Toplam_Bakiye"};
  try {
    for (auto _ : state) {
      Dataset ds(t->conn.get());
      customercard::Statement::prepareQuery(ds);
      ds.setParam(QStringLiteral("Cari_Kod"), kAccount);
      ds.setParam(QStringLiteral("Doviz2"), kCurrency);
      ds.open();
      rows = ds.recordCount();
      // The rows a grid shows, and the account's balance.
      const int shown = qMin(30, ds.recordCount());
      for (const char* f : shownFields) {
        const int index = ds.field(QString::fromLatin1(f)).index();
        for (int r = 0; r < shown; ++r) benchmark::DoNotOptimize(ds.valueAt(r, index));
      }
      ds.last();
      balance = ds.fieldByName(QStringLiteral("Toplam_Bakiye")).asFloat();
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = double(rows);
  state.counters["balance"] = balance;
  state.SetLabel(t->size.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::vector<int> sizes = benchSizes("BALMO_BENCH_STATEMENT_ROWS");
  try {
    targets = openBenchTargets(dir, "ledger", "statement rows", sizes, createLedger);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  auto name = [](const BenchTarget& t) {
    return std::string("statement/") + t.name.toStdString() + "/" + t.size.toStdString();
  };
  for (auto& t : targets)
    medianOfThree(benchmark::RegisterBenchmark(name(*t).c_str(),
                                               [target = t.get()](benchmark::State& st) { runStatement(st, target); }));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  const std::string small = benchSizeLabel(sizes.front()).toStdString(),
                    large = benchSizeLabel(sizes.back()).toStdString();
  for (const auto& t : targets)
    if (t->rows == sizes.back()) printTime(reporter, name(*t), kTargetMs);
  for (const auto& t : targets)
    if (t->rows == sizes.front())
      printGrowth(reporter, "statement/" + t->name.toStdString(), small, large, kGrowthTarget);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

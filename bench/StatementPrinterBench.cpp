// The statement printer (DevirliCariDokum, accounts/DevirliCariDokum.h) over a
// ledger of 100,000 rows on SQLite and PostgreSQL: a statement of all
// accounts and currencies for a date range, with the balance carried in from
// before the range and the interest figures on, built from the database to a
// filled row set (open(): the rows, every row's figures, the carry of every
// account and currency, the account cards).
//
// The ledger holds 40 accounts in three currencies over four years, written
// in no order, a third of the rows without a due date, a tenth of them detail
// rows (Kayit_Tur "M") that the statement leaves out. The range is the last
// three years, so a quarter of the rows are carried.
//
// After the table: the time against what it may take, and for each engine
// the printer over the engine's own plain SELECT of the same rows (read
// through Connection::read, each value taken once), the floor it cannot go
// below.
//
// GCari and its indexes come from the database model, as in the other
// benchmarks; SQLite on temporary files, PostgreSQL when BALMO_BENCH_PG_URL
// holds a connection string (scripts/bench sets it).
// BALMO_BENCH_STATEMENT_PRINTER_ROWS changes the row count.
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
#include "accounts/DevirliCariDokum.h"
#include "data/Balmo_Language.h"
#include "platform/Database.h"
#include "schema/Model.h"

namespace {

constexpr double kTargetMs = 300.0;
constexpr int kAccounts = 40;

BenchTargets targets;

const QString kStatement = QStringLiteral(
    "Select * From GCari Where Tarih>=:Tarih and Tarih<=:Tarih1 and Tur='Cari' and Kayit_Tur<>'M' "
    "Order By Doviz,Car_Kod,Tarih");
const QString kCarry =
    QStringLiteral("Tarih<:Tarih and Car_Kod=:Car_Kod and Tur='Cari' and Kayit_Tur<>'M' and Doviz=:Doviz");
const QVariantMap kRange{{QStringLiteral("Tarih"), QDateTime(QDate(2022, 1, 1), QTime(0, 0))},
                         {QStringLiteral("Tarih1"), QDateTime(QDate(2024, 12, 31), QTime(23, 59))}};

QString account(int i) { return QStringLiteral("120.01.%1").arg(i, 4, 10, QLatin1Char('0')); }

void createLedger(Connection& c, int n) {
  for (const char* model : {"core", "Sistem_Tablolari_Guncelle", "Ana_Tablolari_Olustur", "Ek_Tablolari_Olustur",
                            "Ana_Alanlari_Guncelle", "Yeni_Tablolari_Olustur"})
    for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model))) {
      if (t.name != QLatin1String("GCari") && t.name != QLatin1String("Cari_Kod")) continue;
      if (!t.addOnly) {
        c.exec(schema::createTableSql(t, c.dialect()));
        for (const schema::IndexDef& i : t.indexes) c.exec(schema::createIndexSql(t, i, c.dialect()));
      } else {
        for (const schema::ColumnDef& col : t.columns)
          if (!c.column(t.name, col.name)) c.exec(schema::addColumnSql(t.name, col, c.dialect()));
      }
      c.forgetCatalogue();
    }

  Transaction tr(c);
  for (int i = 0; i < kAccounts; ++i)
    c.exec(QStringLiteral("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Adres1, Il) VALUES (:k, :a, :s, :d, :i)"),
           {{QStringLiteral("k"), account(i)},
            {QStringLiteral("a"), QStringLiteral("HESAP %1").arg(i)},
            {QStringLiteral("s"), QStringLiteral("SOYAD")},
            {QStringLiteral("d"), QStringLiteral("ÇARŞI CAD. %1").arg(i)},
            {QStringLiteral("i"), QStringLiteral("İZMİR")}});
  const QStringList currencies = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")};
  const QStringList kinds = {QStringLiteral("Satış Faturası"), QStringLiteral("Tahsilat"), QStringLiteral("Tediye")};
  const QDateTime first(QDate(2021, 1, 1), QTime(9, 0));
  QRandomGenerator rng(121);
  constexpr int kBatch = 100;
  for (int start = 0; start < n; start += kBatch) {
    QStringList rows;
    SqlParams p;
    for (int i = start; i < qMin(n, start + kBatch); ++i) {
      const int k = i - start;
      rows << QStringLiteral("(:c%1, :d%1, :kt%1, :t%1, :ta%1, :v%1, :b%1, :a%1, :bt%1, :at%1, :it%1, :f%1, :ac%1)")
                  .arg(k);
      const QString currency = currencies.at(rng.bounded(3));
      const double rate = currency == QLatin1String("TL") ? 1 : 30;
      const QDateTime tarih = first.addDays(rng.bounded(4 * 365)).addSecs(60 * rng.bounded(600));
      const double amount = 10 + rng.bounded(100000) / 100.0;
      const bool debit = rng.bounded(2) == 0;
      p.append({QStringLiteral("c%1").arg(k), account(rng.bounded(kAccounts))});
      p.append({QStringLiteral("d%1").arg(k), currency});
      p.append({QStringLiteral("kt%1").arg(k), rng.bounded(10) == 0 ? QStringLiteral("M") : QStringLiteral("A")});
      p.append({QStringLiteral("t%1").arg(k), Tur_Cari});
      p.append({QStringLiteral("ta%1").arg(k), tarih});
      p.append({QStringLiteral("v%1").arg(k),
                rng.bounded(3) == 0 ? QVariant(QVariant::DateTime) : QVariant(tarih.addDays(30))});
      p.append({QStringLiteral("b%1").arg(k), debit ? amount : 0.0});
      p.append({QStringLiteral("a%1").arg(k), debit ? 0.0 : amount});
      p.append({QStringLiteral("bt%1").arg(k), debit ? amount * rate : 0.0});
      p.append({QStringLiteral("at%1").arg(k), debit ? 0.0 : amount * rate});
      p.append({QStringLiteral("it%1").arg(k), kinds.at(rng.bounded(kinds.size()))});
      p.append({QStringLiteral("f%1").arg(k), QStringLiteral("F%1").arg(i, 8, 10, QLatin1Char('0'))});
      p.append({QStringLiteral("ac%1").arg(k), QStringLiteral("Açıklama %1").arg(i)});
    }
    c.exec(QStringLiteral("INSERT INTO GCari (Car_Kod, Doviz, Kayit_Tur, Tur, Tarih, Vade, Borc, Alacak, Borc_TL, "
                          "Alacak_TL, Islem_Turu, Fatura, Aciklama) VALUES ") +
               rows.join(QStringLiteral(", ")),
           p);
  }
  tr.commit();
  if (c.engine() == Engine::PostgreSQL) c.exec(QStringLiteral("ANALYZE"));
}

void runPrinter(benchmark::State& state, BenchTarget* t) {
  int rows = 0;
  double balance = 0;
  try {
    for (auto _ : state) {
      DevirliCariDokum p(*t->conn);
      p.devir = 56;
      p.adat = true;
      p.today = QDate(2025, 6, 30);
      p.setStatement(kStatement, kRange);
      p.setCarryForward(kCarry, {});
      p.open();
      rows = p.rowCount();
      balance = p.value(rows - 1, QStringLiteral("Kalan")).toDouble();
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
  state.counters["balance"] = balance;
}

// Takes every value once, as a report would.
class Touch : public RowReader {
 public:
  qint64 rows = 0, sum = 0;
  void columns(const QVector<ResultColumn>&) override {}
  void row() override { ++rows; }
  void null(int) override {}
  void integer(int, qint64 v) override { sum += v; }
  void real(int, double v) override { sum += qint64(v); }
  void text(int, const char*, int length) override { sum += length; }
  void bytes(int, const char*, int length) override { sum += length; }
  void value(int, const QVariant&) override { ++sum; }
};

void runPlain(benchmark::State& state, BenchTarget* t) {
  qint64 rows = 0;
  SqlParams p;
  for (auto it = kRange.cbegin(); it != kRange.cend(); ++it) p.append({it.key(), it.value()});
  try {
    for (auto _ : state) {
      Touch touch;
      t->conn->read(kStatement, p, touch);
      rows = touch.rows;
      benchmark::DoNotOptimize(touch.sum);
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = double(rows);
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BALMO_BENCH_STATEMENT_PRINTER_ROWS", &ok);
  try {
    targets = openBenchTargets(dir, "printer", "ledger rows", {ok && n > 0 ? n : 100000}, createLedger);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  auto name = [](const BenchTarget& t, const char* what) {
    return std::string("statement_printer/") + t.name.toStdString() + "/" + what;
  };
  for (auto& t : targets) {
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "printer").c_str(),
                                               [target = t.get()](benchmark::State& st) { runPrinter(st, target); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "plain_select").c_str(),
                                               [target = t.get()](benchmark::State& st) { runPlain(st, target); }));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  for (const auto& t : targets) printTime(reporter, name(*t, "printer"), kTargetMs);
  for (const auto& t : targets) printRatioOver(reporter, name(*t, "printer"), name(*t, "plain_select"), 0);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

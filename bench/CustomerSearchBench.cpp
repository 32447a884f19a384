// The customer search's list statements on 10,000 and 100,000 customers, on
// SQLite and PostgreSQL: each built by the window's own statement builder
// (MusAraSearch, accounts/MusAra.h) and read through a Dataset as the
// window opens its list (open on the first rows, the count, the thirty rows
// a grid shows), each beside the whole result's floor ("plain/"): the same
// statement through Qt SQL with every value of every row read once.
//
//   number_prefix:  "AB01" typed into the number edit (ordered by number)
//   name_prefix:    "KUYUMCU ALTIN 1" typed into the name edit (ordered by name)
//   surname_prefix: "YIL" typed into the surname edit (ordered by surname)
//   empty_name:     the name edit emptied with Musteri_Yuzde "0" (every
//                   customer, NULL names too, ordered by name)
//   list_all:       the list at show with Musteri_Yuzde "0" (every customer,
//                   ordered by number)
//
// After the table: the prefix searches' times at the larger size against
// what they may take, on each engine, and for each engine the list of every
// customer at the larger size over the smaller ("10k/100k ratio"), which
// should grow no faster than the rows.
//
// The table and its indexes come from the database model (schema/core.tables).
// SQLite runs on temporary files; PostgreSQL when BALMO_BENCH_PG_URL holds
// a connection string (scripts/bench sets it), in schemas of their own that
// are dropped at the end. BALMO_BENCH_CUSTOMER_ROWS changes the larger
// customer count (the smaller is a tenth of it).
#include <unistd.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "accounts/MusAra.h"
#include "platform/Database.h"
#include "schema/Model.h"

namespace {

constexpr double kTargetMs = 50.0;
constexpr double kGrowthTarget = 12.0;

BenchTargets targets;

void createCustomers(Connection& c, int n) {
  for (const schema::TableDef& t : schema::tables(QStringLiteral("core"))) {
    if (t.addOnly || t.name != QLatin1String("Musteri")) continue;
    c.exec(schema::createTableSql(t, c.dialect()));
    schema::createIndexes(c, t);
  }
  c.forgetCatalogue();
  const QStringList trades = {QStringLiteral("KUYUMCU"), QStringLiteral("MARKET"), QStringLiteral("İNŞAAT"),
                              QStringLiteral("ÇİÇEKÇİ"), QStringLiteral("ECZANE"), QStringLiteral("ŞARKÜTERİ"),
                              QStringLiteral("OTOMOTİV"), QStringLiteral("ısıtma")};
  const QStringList words = {QStringLiteral("ALTIN"), QStringLiteral("GÜNEŞ"), QStringLiteral("YILDIZ"),
                             QStringLiteral("İPEK"), QStringLiteral("ışık")};
  const QStringList surnames = {QStringLiteral("YILMAZ"), QStringLiteral("KAYA"), QStringLiteral("DEMİR"),
                                QStringLiteral("ŞAHİN"), QStringLiteral("ÇELİK"), QStringLiteral("YILDIRIM"),
                                QStringLiteral("ÖZTÜRK"), QStringLiteral("AYDIN")};
  constexpr int kBatch = 200;
  QRandomGenerator rng(29);
  Transaction tr(c);
  for (int start = 0; start < n; start += kBatch) {
    QStringList rows;
    SqlParams params;
    for (int i = start; i < qMin(n, start + kBatch); ++i) {
      const int k = i - start;
      rows << QStringLiteral("(:n%1, :k%1, :a%1, :s%1, :o%1, :f%1, :d%1)").arg(k);
      const QString prefix = QString(QChar('A' + rng.bounded(26))) + QChar('A' + rng.bounded(26));
      const QString number = prefix + QString::number(i).rightJustified(6, QLatin1Char('0'));
      params.append({QStringLiteral("n%1").arg(k), number});
      params.append({QStringLiteral("k%1").arg(k), QString(QStringLiteral("120.") + number)});
      // One customer in fifty has no name, as imported cards may.
      params.append({QStringLiteral("a%1").arg(k),
                     i % 50 == 7 ? QVariant(QVariant::String)
                                 : QVariant(QStringLiteral("%1 %2 %3")
                                                .arg(trades.at(rng.bounded(trades.size())),
                                                     words.at(rng.bounded(words.size())))
                                                .arg(rng.bounded(1000)))});
      params.append({QStringLiteral("s%1").arg(k), surnames.at(rng.bounded(surnames.size()))});
      params.append({QStringLiteral("o%1").arg(k), QStringLiteral("OZ%1").arg(i % 40)});
      params.append({QStringLiteral("f%1").arg(k), i % 3 ? QStringLiteral("TOPTAN") : QStringLiteral("PERAKENDE")});
      params.append({QStringLiteral("d%1").arg(k), QStringLiteral("CADDE %1").arg(i)});
    }
    c.exec(QStringLiteral("INSERT INTO Musteri (Musteri_No, Cari_Kod, Ad, Soyad, Ozel_Kod, Firma, Adres1) VALUES ") +
               rows.join(QStringLiteral(", ")),
           params);
  }
  tr.commit();
  if (c.engine() == Engine::PostgreSQL) c.exec(QStringLiteral("ANALYZE Musteri"));
}

MusAraSearch prefixSearch(const char* column, const char* text) {
  MusAraSearch s;
  s.prefix(QString::fromLatin1(column), QString::fromUtf8(text));
  s.order = QString::fromLatin1(column);
  return s;
}
MusAraSearch numberPrefix() { return prefixSearch("Musteri_No", "AB01"); }
MusAraSearch namePrefix() { return prefixSearch("Ad", "KUYUMCU ALTIN 1"); }
MusAraSearch surnamePrefix() { return prefixSearch("Soyad", "YIL"); }
MusAraSearch emptyName() { return prefixSearch("Ad", ""); }
MusAraSearch listAll() {
  MusAraSearch s;
  s.order = QStringLiteral("Musteri_No");
  return s;
}

void runSearch(benchmark::State& state, BenchTarget* t, MusAraSearch (*make)()) {
  const MusAraSearch search = make();
  runListSearch(state, *t, search.statement(), search.params, MusAraSearch::firstRows, search.countStatement());
}

// The whole result's floor: the statement run through Qt SQL and every value
// of every row read once, what the list cost before it read its first rows
// alone.
void runPlain(benchmark::State& state, BenchTarget* t, MusAraSearch (*make)()) {
  const MusAraSearch search = make();
  const SqlParams& params = search.params;
  qint64 rows = 0;
  try {
    for (auto _ : state) {
      QSqlQuery& q = t->conn->run(search.statement(), params);
      const int columns = q.record().count();
      qint64 n = 0;
      while (q.next()) {
        for (int f = 0; f < columns; ++f) benchmark::DoNotOptimize(q.value(f));
        ++n;
      }
      t->conn->release(q);
      rows = n;
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = double(rows);
  state.SetLabel(t->size.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::vector<int> sizes = benchSizes("BALMO_BENCH_CUSTOMER_ROWS");
  try {
    targets = openBenchTargets(dir, "customers", "customers", sizes, createCustomers);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const struct {
    const char* name;
    MusAraSearch (*make)();
  } searches[] = {{"number_prefix", numberPrefix},
                  {"name_prefix", namePrefix},
                  {"surname_prefix", surnamePrefix},
                  {"empty_name", emptyName},
                  {"list_all", listAll}};
  auto name = [](const char* kind, const char* search, const BenchTarget& t) {
    return std::string(kind) + "/" + search + "/" + t.name.toStdString() + "/" + t.size.toStdString();
  };
  for (auto& t : targets)
    for (const auto& s : searches) {
      medianOfThree(benchmark::RegisterBenchmark(
          name("search", s.name, *t).c_str(),
          [target = t.get(), make = s.make](benchmark::State& st) { runSearch(st, target, make); }));
      medianOfThree(benchmark::RegisterBenchmark(
          name("plain", s.name, *t).c_str(),
          [target = t.get(), make = s.make](benchmark::State& st) { runPlain(st, target, make); }));
    }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  const std::string small = benchSizeLabel(sizes.front()).toStdString(),
                    large = benchSizeLabel(sizes.back()).toStdString();
  for (const auto& t : targets)
    if (t->rows == sizes.back())
      for (const char* s : {"number_prefix", "name_prefix", "surname_prefix"})
        printTime(reporter, name("search", s, *t), kTargetMs);
  for (const auto& t : targets)
    if (t->rows == sizes.front())
      for (const char* kind : {"search", "plain"})
        printGrowth(reporter, std::string(kind) + "/list_all/" + t->name.toStdString(), small, large, kGrowthTarget);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

// The stock search's list statements on 10,000 and 100,000 stock cards, on
// SQLite and PostgreSQL: each built by the window's own statement builder
// (CinsAraSearch, stock/CinsAra.h) and read through a Dataset as the window
// opens its list (open, the count, the thirty rows a grid shows).
//
//   code_prefix:   "AB01" typed into the code box (a prefix, ordered by code)
//   name_prefix:   "KOLYE ALTIN 1" typed into the name box (a prefix, ordered by name)
//   name_fragment: "%ALTIN 12%" in the name box (contains, ordered by name)
//   list_all:      F11 on an empty box (every card, ordered by code)
//
// After the table: the times of the searches at the larger size against
// what they may take, and for each engine the whole list at the larger size
// over the smaller ("10k/100k ratio"), which should grow with the rows.
//
// The table and its indexes come from the database model (schema/core.tables,
// with the name's trigram index where the PostgreSQL server offers it).
// SQLite runs on temporary files; PostgreSQL when BALMO_BENCH_PG_URL holds
// a connection string (scripts/bench sets it), in schemas of their own that
// are dropped at the end. BALMO_BENCH_STOCK_ROWS changes the larger card
// count (the smaller is a tenth of it).
#include <unistd.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "platform/Database.h"
#include "schema/Model.h"
#include "stock/CinsAra.h"

namespace {

constexpr double kTargetMs = 50.0;
constexpr double kGrowthTarget = 12.0;

BenchTargets targets;

void createStock(Connection& c, int n) {
  for (const schema::TableDef& t : schema::tables(QStringLiteral("core"))) {
    if (t.addOnly || (t.name != QLatin1String("Stok") && t.name != QLatin1String("Barkod_Stok"))) continue;
    c.exec(schema::createTableSql(t, c.dialect()));
    schema::createIndexes(c, t);
  }
  // The card's columns the later steps add (Hizmet, the prices' rates, ...).
  for (const char* model : {"Sistem_Tablolari_Guncelle", "Ana_Tablolari_Olustur", "Ek_Tablolari_Olustur",
                            "Ana_Alanlari_Guncelle", "Yeni_Tablolari_Olustur"})
    for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model)))
      if (t.addOnly && t.name == QLatin1String("Stok"))
        for (const schema::ColumnDef& col : t.columns)
          if (!c.column(t.name, col.name)) c.exec(schema::addColumnSql(t.name, col, c.dialect()));
  c.forgetCatalogue();
  const QStringList things = {QStringLiteral("YÜZÜK"), QStringLiteral("KOLYE"), QStringLiteral("BİLEZİK"),
                              QStringLiteral("KÜPE"), QStringLiteral("SAAT"), QStringLiteral("KABLO"),
                              QStringLiteral("ŞARJ ALETİ"), QStringLiteral("ÇANTA")};
  const QStringList kinds = {QStringLiteral("ALTIN"), QStringLiteral("GÜMÜŞ"), QStringLiteral("ÇELİK"),
                             QStringLiteral("İNCE"), QStringLiteral("ışıklı")};
  constexpr int kBatch = 200;
  QRandomGenerator rng(28);
  Transaction tr(c);
  for (int start = 0; start < n; start += kBatch) {
    QStringList rows;
    SqlParams params;
    for (int i = start; i < qMin(n, start + kBatch); ++i) {
      const int k = i - start;
      rows << QStringLiteral("(:k%1, :a%1, :g%1, :m%1, :q%1, 'False')").arg(k);
      const QString prefix = QString(QChar('A' + rng.bounded(26))) + QChar('A' + rng.bounded(26));
      params.append({QStringLiteral("k%1").arg(k), QString(prefix + QString::number(i).rightJustified(6, QLatin1Char('0')))});
      params.append({QStringLiteral("a%1").arg(k), QStringLiteral("%1 %2 %3")
                                                       .arg(things.at(rng.bounded(things.size())),
                                                            kinds.at(rng.bounded(kinds.size())))
                                                       .arg(rng.bounded(1000))});
      params.append({QStringLiteral("g%1").arg(k), things.at(i % things.size())});
      params.append({QStringLiteral("m%1").arg(k), QStringLiteral("MARKA%1").arg(i % 50)});
      params.append({QStringLiteral("q%1").arg(k), double(rng.bounded(20)) - 5});
    }
    c.exec(QStringLiteral("INSERT INTO Stok (Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Kalan_Mal, Hizmet) VALUES ") +
               rows.join(QStringLiteral(", ")),
           params);
  }
  tr.commit();
  if (c.engine() == Engine::PostgreSQL) c.exec(QStringLiteral("ANALYZE Stok"));
}

CinsAraSearch codePrefix() {
  CinsAraSearch s;
  s.like(QStringLiteral("Mal_Kodu"), QStringLiteral("AB01%"));
  s.order = QStringLiteral("Mal_Kodu");
  return s;
}
CinsAraSearch namePrefix() {
  CinsAraSearch s;
  s.like(QStringLiteral("Mal_Adi"), QStringLiteral("KOLYE ALTIN 1%"));
  s.order = QStringLiteral("Mal_Adi");
  return s;
}
CinsAraSearch nameFragment() {
  CinsAraSearch s;
  s.like(QStringLiteral("Mal_Adi"), QStringLiteral("%ALTIN 12%"));
  s.order = QStringLiteral("Mal_Adi");
  return s;
}
CinsAraSearch listAll() {
  CinsAraSearch s;
  s.add(QStringLiteral("Mal_Kodu<>:Mal_Kodud"));
  s.bind(QStringLiteral("Mal_Kodud"), QStringLiteral(""));
  s.order = QStringLiteral("Mal_Kodu");
  return s;
}

void runSearch(benchmark::State& state, BenchTarget* t, CinsAraSearch (*make)()) {
  const CinsAraSearch search = make();
  const QStringList columns = CinsAraSearch::listColumns(*t->conn);
  runListSearch(state, *t, search.statement(QStringLiteral("Satış Fiyatı1"), false, columns), search.params);
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::vector<int> sizes = benchSizes("BALMO_BENCH_STOCK_ROWS");
  try {
    targets = openBenchTargets(dir, "stock", "stock cards", sizes, createStock);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const struct {
    const char* name;
    CinsAraSearch (*make)();
  } searches[] = {
      {"code_prefix", codePrefix}, {"name_prefix", namePrefix}, {"name_fragment", nameFragment}, {"list_all", listAll}};
  auto name = [](const char* search, const BenchTarget& t) {
    return std::string("search/") + search + "/" + t.name.toStdString() + "/" + t.size.toStdString();
  };
  for (auto& t : targets)
    for (const auto& s : searches)
      medianOfThree(benchmark::RegisterBenchmark(
          name(s.name, *t).c_str(),
          [target = t.get(), make = s.make](benchmark::State& st) { runSearch(st, target, make); }));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  const std::string small = benchSizeLabel(sizes.front()).toStdString(),
                    large = benchSizeLabel(sizes.back()).toStdString();
  for (const auto& t : targets)
    if (t->rows == sizes.back())
      for (const char* s : {"code_prefix", "name_prefix", "name_fragment"}) printTime(reporter, name(s, *t), kTargetMs);
  for (const auto& t : targets)
    if (t->rows == sizes.front())
      printGrowth(reporter, "search/list_all/" + t->name.toStdString(), small, large, kGrowthTarget);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

// The invoice search's list statements ("Fatura Ara", invoices/Fatura_Ara.h)
// on 10,000 and 100,000 invoice headers, on SQLite and PostgreSQL: each built
// by the window's own statement builder (faturaAraSearch) from the filter its
// edits give, with every invoice kind and no cancelled header as the window
// filters by default, and read through a Dataset as the window opens its
// list (open, the count, the thirty rows a grid shows).
//
//   name_no_hit:     "KUYUMCU BAKIR" typed into the name edit, which no
//                    invoice's name begins with
//   name_prefix:     "KUYUMCU ALTIN 1" typed into the name edit (a few
//                    hundred invoices at the larger size)
//   account_no_hit:  "120.5" typed into the account with the quick search
//                    (Sistem.Hizli_Fat_Ara: accounts beginning with it)
//   account_exact:   "120.00042" in the account and F11 (one account's
//                    invoices, about fifty at the larger size)
//
// After the table: each case's time at the larger size against what it may
// take, for each engine.
//
// The tables and their indexes come from the database model
// (schema/core.tables, with the columns the later steps add to the header).
// SQLite runs on temporary files; PostgreSQL when BALMO_BENCH_PG_URL holds a
// connection string (scripts/bench sets it), in schemas of their own that
// are dropped at the end. BALMO_BENCH_INVOICE_ROWS changes the larger
// header count (the smaller is a tenth of it).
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
#include "data/Balmo_Language.h"
#include "invoices/Fatura_Ara.h"
#include "platform/Database.h"
#include "schema/Model.h"

namespace {

constexpr double kTargetMs = 50.0;

BenchTargets targets;

void createInvoices(Connection& c, int n) {
  const QStringList tables = {QStringLiteral("Satis_Islem"), QStringLiteral("Kapali_Fatura")};
  for (const schema::TableDef& t : schema::tables(QStringLiteral("core"))) {
    if (t.addOnly || !tables.contains(t.name)) continue;
    c.exec(schema::createTableSql(t, c.dialect()));
    for (const schema::IndexDef& i : t.indexes) c.exec(schema::createIndexSql(t, i, c.dialect()));
  }
  // The header's columns the later steps add (e-invoice staging, ...).
  for (const char* model : {"Sistem_Tablolari_Guncelle", "Ana_Tablolari_Olustur", "Ek_Tablolari_Olustur",
                            "Ana_Alanlari_Guncelle", "Yeni_Tablolari_Olustur"})
    for (const schema::TableDef& t : schema::tables(QString::fromLatin1(model)))
      if (t.addOnly && tables.contains(t.name))
        for (const schema::ColumnDef& col : t.columns)
          if (!c.column(t.name, col.name)) c.exec(schema::addColumnSql(t.name, col, c.dialect()));
  c.forgetCatalogue();

  const QStringList kinds = {Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Faturali_Alis,
                             Islem_Faturali_Toptan_Satis_Iade, Islem_Express_Kasa};
  const QStringList trades = {QStringLiteral("KUYUMCU"),  QStringLiteral("MARKET"), QStringLiteral("İNŞAAT"),
                              QStringLiteral("ÇİÇEKÇİ"),  QStringLiteral("ECZANE"), QStringLiteral("ŞARKÜTERİ"),
                              QStringLiteral("OTOMOTİV"), QStringLiteral("ısıtma")};
  const QStringList words = {QStringLiteral("ALTIN"), QStringLiteral("GÜNEŞ"), QStringLiteral("YILDIZ"),
                             QStringLiteral("İPEK"), QStringLiteral("ışık")};
  const QStringList surnames = {QStringLiteral("YILMAZ"), QStringLiteral("KAYA"),  QStringLiteral("DEMİR"),
                                QStringLiteral("ŞAHİN"),  QStringLiteral("ÇELİK"), QStringLiteral("")};
  const int accounts = qMax(1, n / 50);
  const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
  constexpr int kBatch = 100;
  QRandomGenerator rng(31);
  Transaction tr(c);
  for (int start = 0; start < n; start += kBatch) {
    QStringList rows;
    SqlParams params;
    for (int i = start; i < qMin(n, start + kBatch); ++i) {
      const int k = i - start;
      rows << QStringLiteral(
                  "(:t%1, :c%1, :c%1, :a%1, :s%1, :d%1, :d%1, :d%1, :n%1, :n%1, :k%1, :k%1, :b%1, "
                  "'FATURALANDI', '')")
                  .arg(k);
      const QString account = QStringLiteral("120.%1").arg(rng.bounded(accounts), 5, 10, QLatin1Char('0'));
      params.append({QStringLiteral("t%1").arg(k), kinds.at(rng.bounded(kinds.size()))});
      params.append({QStringLiteral("c%1").arg(k), account});
      params.append({QStringLiteral("a%1").arg(k),
                     QStringLiteral("%1 %2 %3")
                         .arg(trades.at(rng.bounded(trades.size())), words.at(rng.bounded(words.size())))
                         .arg(rng.bounded(1000))});
      params.append({QStringLiteral("s%1").arg(k), surnames.at(rng.bounded(surnames.size()))});
      params.append({QStringLiteral("d%1").arg(k), first.addSecs(qint64(i) * 300)});
      params.append({QStringLiteral("n%1").arg(k), double(i + 1)});
      params.append({QStringLiteral("k%1").arg(k), double(rng.bounded(100000)) / 100});
      // One header in a hundred is cancelled.
      params.append({QStringLiteral("b%1").arg(k), i % 100 == 3 ? QStringLiteral("True") : QStringLiteral("False")});
    }
    c.exec(QStringLiteral("INSERT INTO Satis_Islem (Islem_Turu, Musteri_No, Cari_Kod, Ad, Soyad, Tarih, Fatura_Tarih, "
                          "Irsaliye_Tarih, Fatura_No, Irsaliye_No, Kalan_Miktar, Genel_Toplam, Kalan_Banka, "
                          "Faturalandi, Personel_No) VALUES ") +
               rows.join(QStringLiteral(", ")),
           params);
  }
  // Every other invoice has a cash row and its rest row.
  for (int start = 1; start <= n; start += 2 * kBatch) {
    QStringList rows;
    SqlParams params;
    for (int h = start, k = 0; h <= qMin(n, start + 2 * kBatch - 1); h += 2, ++k) {
      rows << QStringLiteral("(:h%1, 'Nakit', 10, 'TL', 10, 10, '', :v%1), (:h%1, 'Nakit', 5, 'TL', 5, 5, '*', :v%1)")
                  .arg(k);
      params.append({QStringLiteral("h%1").arg(k), h});
      params.append({QStringLiteral("v%1").arg(k), first.addSecs(qint64(h) * 300)});
    }
    c.exec(QStringLiteral("INSERT INTO Kapali_Fatura (Islem_No, Islem_Turu, Tutar, Doviz, TLTutar, Donusen_Tutar, "
                          "Islem_Tipi, Vade) VALUES ") +
               rows.join(QStringLiteral(", ")),
           params);
  }
  tr.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const QString& t : tables) c.exec(QStringLiteral("ANALYZE ") + t);
}

// The filter of the window's F11 with one edit filled: every invoice kind,
// no cancelled header, any date.
FaturaAraFilter typed() {
  FaturaAraFilter f;
  f.cancelledToo = false;
  return f;
}
FaturaAraFilter nameNoHit() {
  FaturaAraFilter f = typed();
  f.name = QStringLiteral("KUYUMCU BAKIR");
  return f;
}
FaturaAraFilter namePrefix() {
  FaturaAraFilter f = typed();
  f.name = QStringLiteral("KUYUMCU ALTIN 1");
  return f;
}
FaturaAraFilter accountNoHit() {
  FaturaAraFilter f = typed();
  f.account = QStringLiteral("120.5");
  f.accountPrefix = true;
  return f;
}
FaturaAraFilter accountExact() {
  FaturaAraFilter f = typed();
  f.account = QStringLiteral("120.00042");
  return f;
}

void runSearch(benchmark::State& state, BenchTarget* t, FaturaAraFilter (*make)()) {
  const FaturaAraSearch search = faturaAraSearch(make());
  runListSearch(state, *t, search.statement(), search.params);
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::vector<int> sizes = benchSizes("BALMO_BENCH_INVOICE_ROWS");
  try {
    targets = openBenchTargets(dir, "invoices", "invoice headers", sizes, createInvoices);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const struct {
    const char* name;
    FaturaAraFilter (*make)();
  } searches[] = {{"name_no_hit", nameNoHit},
                  {"name_prefix", namePrefix},
                  {"account_no_hit", accountNoHit},
                  {"account_exact", accountExact}};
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
  for (const auto& t : targets)
    if (t->rows == sizes.back())
      for (const auto& s : searches) printTime(reporter, name(s.name, *t), kTargetMs);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

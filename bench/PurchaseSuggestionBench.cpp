// The purchase suggestion's build (Siparis_Listesi_Hazirla,
// orders/Siparis_Alim_Listesi.h) on 10,000 and 100,000 stock cards, on
// SQLite and PostgreSQL, against the engine reading the same rows of the
// same SELECT (engine_select): the build deletes the workstation's rows and
// writes the list by one INSERT … SELECT in one transaction, so what it may
// cost beyond the read is the writing of the rows. Target: within 1.5 times.
//
// Each card has a last purchase (a purchase document of ten lines names it),
// three sale lines on documents of ten lines, one in three cards a line on an
// order given to a supplier, and two units (ADET 1, KOLI 12). The tables and
// their indexes come from the database model. BALMO_BENCH_PURCHASE_ROWS
// changes the larger card count (the smaller is a tenth of it).
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchModelTables.h"
#include "BenchTargets.h"
#include "data/Balmo_Language.h"
#include "orders/Siparis_Alim_Listesi.h"
#include "platform/Database.h"
#include "schema/Model.h"

namespace {

constexpr double kRatioTarget = 1.5;
const QString kBilgisayar = QStringLiteral("BENCH");

BenchTargets targets;

void createTables(Connection& c) {
  createModelTables(c, {QStringLiteral("Stok"),      QStringLiteral("Satis_Islem"),
                              QStringLiteral("Satis_Alt"), QStringLiteral("Birim"),
                              QStringLiteral("Musteri"),   QStringLiteral("Siparis_Raporu_Hazirla")});
}


void fill(Connection& c, int n) {
  createTables(c);
  Transaction t(c);
  {
    BenchRows musteri(
        c, QStringLiteral("Musteri"),
        {QStringLiteral("Musteri_No"), QStringLiteral("Ad"), QStringLiteral("Soyad"), QStringLiteral("Cari_Kod")});
    for (int i = 0; i < 200; ++i)
      musteri.add({QStringLiteral("M%1").arg(i), QStringLiteral("FİRMA %1").arg(i), QStringLiteral("LTD"),
                   QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
  }
  // Headers: purchases (one per ten cards), sales (three per ten cards),
  // orders given (one per thirty cards), numbered in this order.
  const int purchases = (n + 9) / 10, sales = 3 * purchases, orders = (n + 29) / 30;
  const QDateTime day(QDate(2026, 6, 1), QTime(0, 0));
  {
    BenchRows h(c, QStringLiteral("Satis_Islem"),
           {QStringLiteral("Kayit_No"), QStringLiteral("Islem_Turu"), QStringLiteral("Tarih"),
            QStringLiteral("Musteri_No"), QStringLiteral("Kalan_Banka")});
    qint64 no = 0;
    for (int i = 0; i < purchases; ++i)
      h.add({++no, Islem_Faturali_Alis, day.addDays(i % 300), QStringLiteral("M%1").arg(i % 200),
             QStringLiteral("False")});
    for (int i = 0; i < sales; ++i)
      h.add({++no, i % 2 ? Islem_Perakende_Satis : Islem_Faturali_Toptan_Satis, day.addDays(i % 300),
             QStringLiteral("M%1").arg(i % 200), i % 50 == 0 ? QStringLiteral("True") : QStringLiteral("False")});
    for (int i = 0; i < orders; ++i)
      h.add({++no, Islem_Verilen_Siparis, day.addDays(i % 300), QStringLiteral("M%1").arg(i % 200),
             QStringLiteral("False")});
  }
  {
    BenchRows stok(c, QStringLiteral("Stok"),
              {QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"), QStringLiteral("Mal_Grubu"),
               QStringLiteral("Marka"), QStringLiteral("Birim"), QStringLiteral("Kritik"), QStringLiteral("Kalan_Mal"),
               QStringLiteral("Gelen_Mal"), QStringLiteral("Cikan_Mal"), QStringLiteral("Alis_Fiyat1"),
               QStringLiteral("Alis_Kur1"), QStringLiteral("Son_Alis_Kayit_No"), QStringLiteral("Kullanilmiyan")});
    BenchRows birim(c, QStringLiteral("Birim"),
               {QStringLiteral("Mal_Kodu"), QStringLiteral("Birim"), QStringLiteral("Miktar")});
    BenchRows alt(c, QStringLiteral("Satis_Alt"),
             {QStringLiteral("Islem_No"), QStringLiteral("Islem_Turu"), QStringLiteral("Mal_Kodu"),
              QStringLiteral("Miktar"), QStringLiteral("Miktar_Birim"), QStringLiteral("Stok"), QStringLiteral("Iade"),
              QStringLiteral("Fiyat"), QStringLiteral("Fiyat_Kur"), QStringLiteral("Indirim_Turu"),
              QStringLiteral("Indirim"), QStringLiteral("Indirim_Kur")});
    for (int i = 0; i < n; ++i) {
      const QString kod = QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0'));
      const qint64 alis = 1 + i / 10;
      stok.add({kod, QStringLiteral("ÜRÜN %1").arg(i), QStringLiteral("GRUP%1").arg(i % 40),
                QStringLiteral("MARKA%1").arg(i % 25), QStringLiteral("ADET"), double(i % 120), double(i % 90),
                double(i % 90 + 20), 20.0, 8.5, QStringLiteral("TL"), alis, QStringLiteral("False")});
      birim.add({kod, QStringLiteral("ADET"), 1.0});
      birim.add({kod, QStringLiteral("KOLI"), 12.0});
      alt.add({alis, Islem_Faturali_Alis, kod, 10.0, QStringLiteral("ADET"), QStringLiteral("EVET"), 0.0, 7.5,
               QStringLiteral("TL"), QStringLiteral("%"), 2.0, QStringLiteral("%")});
      for (int s = 0; s < 3; ++s)
        alt.add({qint64(purchases + 1 + (3 * i + s) / 10), s ? Islem_Perakende_Satis : Islem_Faturali_Toptan_Satis, kod,
                 double(1 + s), s == 2 ? QStringLiteral("KOLI") : QStringLiteral("ADET"), QStringLiteral("EVET"), 0.0,
                 10.0, QStringLiteral("TL"), QStringLiteral("%"), 0.0, QStringLiteral("%")});
      if (i % 3 == 0)
        alt.add({qint64(purchases + sales + 1 + i / 30), Islem_Verilen_Siparis, kod, 2.0, QStringLiteral("KOLI"),
                 QStringLiteral("HAYIR"), 1.0, 7.5, QStringLiteral("TL"), QStringLiteral("%"), 0.0,
                 QStringLiteral("%")});
    }
  }
  t.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const char* table : {"Stok", "Satis_Islem", "Satis_Alt", "Birim", "Musteri"})
      c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

// The window's build: the workstation's rows replaced by the list.
void runBuild(benchmark::State& state, BenchTarget* t) {
  int rows = 0;
  try {
    for (auto _ : state) rows = Siparis_Listesi_Hazirla(*t->conn, Siparis_Alim_Filtresi{}, kBilgisayar);
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The engine reading the rows of the same SELECT, every value touched.
void runSelect(benchmark::State& state, BenchTarget* t) {
  SqlParams params;
  const QString sql = Siparis_Listesi_Secimi(Siparis_Alim_Filtresi{}, kBilgisayar, params);
  runStatement(state, *t, sql, params);
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::vector<int> sizes = benchSizes("BALMO_BENCH_PURCHASE_ROWS");
  try {
    targets = openBenchTargets(dir, "purchase", "stock cards", sizes, fill);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const auto name = [](const char* kase, const BenchTarget& t) {
    return std::string("purchase_suggestion/") + t.name.toStdString() + "/" + t.size.toStdString() + "/" + kase;
  };
  for (auto& t : targets) {
    medianOfThree(benchmark::RegisterBenchmark(name("build", *t).c_str(),
                                               [target = t.get()](benchmark::State& st) { runBuild(st, target); }));
    medianOfThree(benchmark::RegisterBenchmark(name("engine_select", *t).c_str(),
                                               [target = t.get()](benchmark::State& st) { runSelect(st, target); }));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& t : targets) printRatioOver(reporter, name("build", *t), name("engine_select", *t), kRatioTarget);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

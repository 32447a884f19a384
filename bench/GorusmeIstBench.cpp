// The meeting statistics' fill (Gorusme_Istatistik_Doldur, meetings/Grs_Ist.h)
// over 1,000,000 document lines of 100,000 sales documents, on SQLite and
// PostgreSQL, against the engine's plain SELECT of the same rows:
//
//   doldur:      every document kind, no criteria: the lines read on the
//                company connection with their document, staff card and
//                carried-on state, written to the report connection's
//                temporary twin of Gorusme_Istatistik, in one transaction
//   engine_join: the plain SELECT of the same join, columns and order
//                (without the carried-on state), read to the end
//
// Target: within 3 times. The documents: ten lines each over two years,
// the eight kinds the statistics read in turn, one in twenty cancelled;
// every fifth line carried into a later one, one in fifty marked "-".
// BALMO_BENCH_GORUSME_LINES changes the number of lines.
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "BenchModelTables.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "data/Balmo_Language.h"
#include "meetings/Grs_Ist.h"
#include "platform/Database.h"

namespace {

constexpr double kRatioTarget = 3.0;
const QDate kFirst(2024, 1, 1);

BenchTargets targets;

void fill(Connection& c, int lines) {
  createModelTables(c, {QStringLiteral("Gorusmeler"), QStringLiteral("Gorusme_Yapanlar"),
                        QStringLiteral("Gorusme_Urunleri"), QStringLiteral("Eleman"), QStringLiteral("Stok"),
                        QStringLiteral("Satis_Islem"), QStringLiteral("Satis_Alt"),
                        QStringLiteral("Gorusme_Istatistik")});
  const QString kinds[] = {Islem_Toptan_Gelen_Proforma_Fatura, Islem_Perakende_Gelen_Proforma_Fatura,
                           Islem_Toptan_Gelen_Siparis,         Islem_Perakende_Gelen_Siparis,
                           Islem_Toptan_Satis,                 Islem_Perakende_Satis,
                           Islem_Faturali_Toptan_Satis,        Islem_Faturali_Perakende_Satis};
  Transaction t(c);
  {
    BenchRows e(c, QStringLiteral("Eleman"),
                {QStringLiteral("Eleman_Kodu"), QStringLiteral("Eleman_Adi"), QStringLiteral("Eleman_Soyadi")});
    for (int i = 0; i < 20; ++i)
      e.add({QStringLiteral("P%1").arg(i), QStringLiteral("AD %1").arg(i), QStringLiteral("SOYAD %1").arg(i)});
    const int docs = (lines + 9) / 10;
    BenchRows h(c, QStringLiteral("Satis_Islem"),
                {QStringLiteral("Kayit_No"), QStringLiteral("Islem_Turu"), QStringLiteral("Tarih"),
                 QStringLiteral("Cari_Kod"), QStringLiteral("Ad"), QStringLiteral("Adres1"), QStringLiteral("Il"),
                 QStringLiteral("Kalan_Banka")});
    for (int i = 0; i < docs; ++i)
      h.add({qint64(i + 1), kinds[i % 8], QDateTime(kFirst.addDays(i % 730), QTime(0, 0)),
             QStringLiteral("C%1").arg(i % 1000), QStringLiteral("MÜŞTERİ %1").arg(i % 1000),
             QStringLiteral("CADDE %1").arg(i % 1000), QStringLiteral("İL %1").arg(i % 81),
             i % 20 == 19 ? QStringLiteral("True") : QStringLiteral("False")});
    BenchRows alt(c, QStringLiteral("Satis_Alt"),
                  {QStringLiteral("Kayit_No"), QStringLiteral("Islem_No"), QStringLiteral("Islem_Turu"),
                   QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"), QStringLiteral("Miktar"),
                   QStringLiteral("Fiyat"), QStringLiteral("Fiyat_Kur"), QStringLiteral("Personel"),
                   QStringLiteral("Hesapla"), QStringLiteral("Istatistik"), QStringLiteral("Irsaliyeli")});
    for (int i = 0; i < lines; ++i) {
      const int doc = i / 10;
      alt.add({qint64(i + 1), qint64(doc + 1), kinds[doc % 8], QStringLiteral("K%1").arg(i % 2000, 5, 10, QLatin1Char('0')),
               QStringLiteral("ÜRÜN %1").arg(i % 2000), double(i % 7 + 1), double(i % 100) * 1.5,
               QStringLiteral("TL"), QStringLiteral("P%1").arg(i % 20),
               i % 50 == 49 ? QVariant(QStringLiteral("-")) : QVariant(), double(i % 5),
               i % 5 == 4 && i >= 20 ? QVariant(double(i - 19)) : QVariant()});
    }
  }
  t.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const char* table : {"Satis_Islem", "Satis_Alt", "Eleman"})
      c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

// The fill as "İşlemi Başlat" runs it, the meetings left out (there are
// none), on a second connection to the same database as the report
// connection.
void runFill(benchmark::State& state, BenchTarget* t, Connection* rapor) {
  int rows = 0;
  try {
    Grs_Ist_Kriteri k;
    k.gorusmeler = false;
    for (auto _ : state) rows = Gorusme_Istatistik_Doldur(*t->conn, *rapor, k);
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = double(rows);
}

void runJoin(benchmark::State& state, BenchTarget* t) {
  runStatement(state, *t,
               QStringLiteral(
                   "SELECT Satis_Islem.Kayit_No, C.Mal_Kodu, C.Mal_Adi, Satis_Islem.Ad, Satis_Islem.Adres1,"
                   " Eleman.Eleman_Adi, Eleman.Eleman_Soyadi, Satis_Islem.Tarih, C.Miktar, C.Fiyat, C.Fiyat_Kur,"
                   " Satis_Islem.Kalan_Banka, C.Islem_Turu, C.Istatistik, Satis_Islem.Il, Satis_Islem.Islem_Turu"
                   " FROM Satis_Islem INNER JOIN Satis_Alt C ON Satis_Islem.Kayit_No = C.Islem_No"
                   " LEFT OUTER JOIN Eleman ON C.Personel = Eleman.Eleman_Kodu"
                   " WHERE C.Kayit_No>0 and (C.Hesapla is Null or C.Hesapla<>:Hesapla)"
                   " Order By Satis_Islem.Tarih,C.Kayit_No"),
               {{QStringLiteral("Hesapla"), QStringLiteral("-")}});
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BALMO_BENCH_GORUSME_LINES", &ok);
  const std::vector<int> sizes{ok && n >= 10 ? n : 1000000};
  std::vector<std::unique_ptr<Connection>> raporlar;
  try {
    targets = openBenchTargets(dir, "gorusmeist", "document lines", sizes, fill);
    for (auto& t : targets) {
      raporlar.push_back(std::make_unique<Connection>(t->conn->connectionString()));
      raporlar.back()->open();
    }
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const auto name = [](const char* kase, const BenchTarget& t) {
    return std::string("gorusme_ist/") + t.name.toStdString() + "/" + t.size.toStdString() + "/" + kase;
  };
  for (size_t i = 0; i < targets.size(); ++i) {
    BenchTarget* target = targets[i].get();
    Connection* rapor = raporlar[i].get();
    medianOfThree(benchmark::RegisterBenchmark(name("doldur", *target).c_str(),
                                               [target, rapor](benchmark::State& st) { runFill(st, target, rapor); }));
    medianOfThree(benchmark::RegisterBenchmark(name("engine_join", *target).c_str(),
                                               [target](benchmark::State& st) { runJoin(st, target); }));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& t : targets) printRatioOver(reporter, name("doldur", *t), name("engine_join", *t), kRatioTarget);
  std::fflush(stdout);
  raporlar.clear();
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

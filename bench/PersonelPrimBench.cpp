// The sales premium computation (Personel_Prim_Hesapla, personnel/
// Personel_Prim.h) of one employee over 200,000 document lines, on SQLite
// and PostgreSQL, against the engine reading the same sums through one plain
// grouped SELECT (engine_group: quantities and amounts sold and returned,
// cash and credit, by district, item and unit of the same lines).
// Target: within 2 times. The computation reads the lines in order, groups
// and prices them and writes its totals row and one row per district and
// item in one transaction.
//
// The company: 500 stock cards of two units (ADET 1, KOLI 12), 8 districts,
// a scheme with a rule per item in every district; documents of ten lines
// each over one year, one in fifty cancelled, sales and returns, cash and
// credit, every fourth line in boxes; all lines the employee's. The tables
// and their indexes come from the database model. BALMO_BENCH_PRIM_LINES
// changes the number of lines.
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "BenchModelTables.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "personnel/Personel_Prim.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

constexpr double kRatioTarget = 2.0;
constexpr int kCards = 500, kDistricts = 8;
const QDate kFirst(2026, 1, 1), kLast(2026, 12, 31);
const QString kPersonel = QStringLiteral("PC1");
const QString kPrim = QStringLiteral("P1");

BenchTargets targets;

QString cardCode(int i) { return QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')); }
QString district(int i) { return QStringLiteral("SEMT %1").arg(i); }

void fill(Connection& c, int lines) {
  createModelTables(c, {QStringLiteral("Stok"), QStringLiteral("Satis_Islem"), QStringLiteral("Satis_Alt"),
                        QStringLiteral("Birim"), QStringLiteral("Prim_Grup"), QStringLiteral("Mal_Bazi_Prim"),
                        QStringLiteral("HesaplananPrim"), QStringLiteral("Personel_Prim_Hesapla")});
  Transaction t(c);
  {
    BenchRows stok(c, QStringLiteral("Stok"),
                   {QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"), QStringLiteral("Birim")});
    BenchRows birim(c, QStringLiteral("Birim"),
                    {QStringLiteral("Mal_Kodu"), QStringLiteral("Birim"), QStringLiteral("Miktar")});
    BenchRows kural(c, QStringLiteral("Mal_Bazi_Prim"),
                    {QStringLiteral("Prim_Adi"), QStringLiteral("Mal_Kodu"), QStringLiteral("Semt"),
                     QStringLiteral("Satis_Fiy_Kull"), QStringLiteral("Alt_Prim"), QStringLiteral("Alt_Prim_Ver_Oran"),
                     QStringLiteral("Pesinat_Ver_Oran"), QStringLiteral("Ek_Ver_Oran"), QStringLiteral("Pesin_Fiyat"),
                     QStringLiteral("Vadeli_Fiyat"), QStringLiteral("Kota_Fiyat")});
    for (int i = 0; i < kCards; ++i) {
      stok.add({cardCode(i), QStringLiteral("ÜRÜN %1").arg(i), QStringLiteral("ADET")});
      birim.add({cardCode(i), QStringLiteral("ADET"), 1.0});
      birim.add({cardCode(i), QStringLiteral("KOLI"), 12.0});
      for (int s = 0; s < kDistricts; ++s)
        kural.add({kPrim, cardCode(i), district(s), i % 2 ? QStringLiteral("True") : QStringLiteral("False"), 50.0,
                   0.01, 0.02, 0.005, 0.5, 0.4, 0.1});
    }
  }
  c.exec(QStringLiteral("INSERT INTO Prim_Grup (Prim_Adi, Tarih, Fiyat_Turu) VALUES (:p, :t, 'Satış Fiyatı')"),
         {{QStringLiteral("p"), kPrim}, {QStringLiteral("t"), QDateTime(kFirst, QTime(0, 0))}});
  const QString kinds[] = {QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Perakende Satış"),
                           QStringLiteral("Toptan Satış"), QStringLiteral("Faturalı Toptan Satış İade")};
  const int documents = (lines + 9) / 10;
  {
    BenchRows h(c, QStringLiteral("Satis_Islem"),
                {QStringLiteral("Kayit_No"), QStringLiteral("Islem_Turu"), QStringLiteral("Tarih"),
                 QStringLiteral("Semt"), QStringLiteral("Kalan_Banka")});
    for (int i = 0; i < documents; ++i)
      h.add({qint64(i + 1), kinds[i % 4], QDateTime(kFirst.addDays(i % 365), QTime(10, 0)), district(i % kDistricts),
             i % 50 == 0 ? QStringLiteral("True") : QStringLiteral("False")});
    BenchRows alt(c, QStringLiteral("Satis_Alt"),
                  {QStringLiteral("Islem_No"), QStringLiteral("Islem_Turu"), QStringLiteral("Mal_Kodu"),
                   QStringLiteral("Miktar"), QStringLiteral("Miktar_Birim"), QStringLiteral("Kalan_Kdvsiz_Kendi"),
                   QStringLiteral("Pesin"), QStringLiteral("Personel"), QStringLiteral("Stok"), QStringLiteral("Tarih"),
                   QStringLiteral("Fiyat")});
    for (int i = 0; i < lines; ++i) {
      const int doc = i / 10;
      const bool koli = i % 4 == 0;
      const double miktar = 1 + i % 5;
      alt.add({qint64(doc + 1), kinds[doc % 4], cardCode((i * 7 + i / kCards) % kCards), miktar,
               koli ? QStringLiteral("KOLI") : QStringLiteral("ADET"), miktar * (koli ? 120.0 : 10.0),
               i % 3 == 0 ? QStringLiteral("Net Peşin") : QStringLiteral("Açık Hesap"), kPersonel,
               i % 40 == 0 ? QStringLiteral("HAYIR") : QStringLiteral("EVET"),
               QDateTime(kFirst.addDays(doc % 365), QTime(10, 0)), 10.0});
    }
  }
  t.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const char* table : {"Stok", "Satis_Islem", "Satis_Alt", "Birim", "Mal_Bazi_Prim"})
      c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

// The computation as the window runs it; the computation rows of earlier
// repetitions stay, as those of earlier computations would.
void runComputation(benchmark::State& state, BenchTarget* t) {
  int rows = 0;
  try {
    for (auto _ : state) {
      const Prim_Hesap_Sonucu s = Personel_Prim_Hesapla(*t->conn, kPersonel, kPersonel, kFirst, kLast, kPrim);
      rows = s.satirSayisi;
      benchmark::DoNotOptimize(s.Tutar);
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The same sums of the same lines, grouped by the engine.
void runGroup(benchmark::State& state, BenchTarget* t) {
  const QString sale = QStringLiteral(
      "a.Islem_Turu In ('Perakende Satış','Toptan Satış','Faturalı Perakende Satış','Faturalı Toptan Satış')");
  const QString ret = QStringLiteral(
      "a.Islem_Turu In ('Toptan Satış İade','Perakende Satış İade','Faturalı Perakende Satış İade',"
      "'Faturalı Toptan Satış İade')");
  QStringList sums;
  for (const QString& kind : {sale, ret})
    for (const char* cash : {"=", "<>"})
      for (const char* column : {"a.Miktar", "a.Kalan_Kdvsiz_Kendi"})
        sums << QStringLiteral("Sum(Case When %1 and a.Pesin%2'Net Peşin' Then %3 Else 0 End)")
                    .arg(kind, QLatin1String(cash), QLatin1String(column));
  const QString sql =
      QStringLiteral("Select i.Semt, a.Mal_Kodu, a.Miktar_Birim, ") + sums.join(QStringLiteral(", ")) +
      QStringLiteral(" From Satis_Alt a, Satis_Islem i Where a.Stok=:Stok and a.Personel=:Cari_Kod and "
                     "i.Kayit_No=a.Islem_No and a.Tarih>=:Tarih1 and a.Tarih<:Tarih2 and "
                     "Coalesce(i.Kalan_Banka,'False')<>'True' Group By i.Semt, a.Mal_Kodu, a.Miktar_Birim "
                     "Order By i.Semt, a.Mal_Kodu");
  runStatement(state, *t, sql,
               {{QStringLiteral("Stok"), QStringLiteral("EVET")},
                {QStringLiteral("Cari_Kod"), kPersonel},
                {QStringLiteral("Tarih1"), QDateTime(kFirst, QTime(0, 0))},
                {QStringLiteral("Tarih2"), QDateTime(kLast.addDays(1), QTime(0, 0))}});
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BALMO_BENCH_PRIM_LINES", &ok);
  const std::vector<int> sizes{ok && n >= 10 ? n : 200000};
  try {
    targets = openBenchTargets(dir, "personelprim", "document lines", sizes, fill);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const auto name = [](const char* kase, const BenchTarget& t) {
    return std::string("personel_prim/") + t.name.toStdString() + "/" + t.size.toStdString() + "/" + kase;
  };
  for (auto& t : targets) {
    medianOfThree(benchmark::RegisterBenchmark(name("computation", *t).c_str(),
                                               [target = t.get()](benchmark::State& st) { runComputation(st, target); }));
    medianOfThree(benchmark::RegisterBenchmark(name("engine_group", *t).c_str(),
                                               [target = t.get()](benchmark::State& st) { runGroup(st, target); }));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& t : targets)
    printRatioOver(reporter, name("computation", *t), name("engine_group", *t), kRatioTarget);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

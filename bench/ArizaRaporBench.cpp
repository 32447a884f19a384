// The repair report's statement (Ariza_Rapor_Sorgusu, service/Ariza_Rapor.h)
// over 200,000 item lines of 20,000 incoming repair forms, on SQLite and
// PostgreSQL, against the engine's plain SQL of the same rows:
//
//   rapor:          every line of the incoming forms with its form's
//                   columns and its warranty end (the dialect's month
//                   addition), opened through a Dataset as the window opens
//                   it and the rows a grid shows read
//   engine_join:    the plain SELECT of the same join, columns and order
//                   without the warranty end, read to the end
//   rapor_garanti:  the report with "Uyarı Takibi" over one month (the
//                   followed lines whose warranty ends in it)
//   engine_garanti: the same rows selected with the engine's own month
//                   arithmetic (SQLite: date(x, '+n months'), which does not
//                   clip the day; PostgreSQL: the interval), read to the end
//
// Target: within 2 times. The forms: ten lines each, dated over two years,
// warranty periods of 0 to 36 months, every third line followed, one form in
// ten outgoing (not listed). The tables and their indexes come from the
// database model. BALMO_BENCH_ARIZA_LINES changes the number of lines.
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "BenchModelTables.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "service/Ariza_Rapor.h"

namespace {

constexpr double kRatioTarget = 2.0;
const QDate kFirst(2024, 1, 1);
const QDate kGaranti1(2026, 3, 1), kGaranti2(2026, 3, 31);

BenchTargets targets;

void fill(Connection& c, int lines) {
  createModelTables(c, {QStringLiteral("Ariza_Form"), QStringLiteral("Ariza_Alt"), QStringLiteral("Ariza_Alt_Pers")});
  Transaction t(c);
  const int forms = (lines + 9) / 10;
  {
    BenchRows h(c, QStringLiteral("Ariza_Form"),
                {QStringLiteral("Kayit_no"), QStringLiteral("Islem_Turu"), QStringLiteral("Ariza_Form_No"),
                 QStringLiteral("Musteri_no"), QStringLiteral("Musteri_Ad"), QStringLiteral("Tarih"),
                 QStringLiteral("Tamamlandi")});
    for (int i = 0; i < forms; ++i)
      h.add({qint64(i + 1), i % 10 == 9 ? QStringLiteral("Giden Arıza Formu") : QStringLiteral("Gelen Ariza"),
             double(i + 1), QStringLiteral("M%1").arg(i % 500), QStringLiteral("MÜŞTERİ %1").arg(i % 500),
             QDateTime(kFirst.addDays(i % 730), QTime(9, 0)),
             i % 2 ? QStringLiteral("True") : QStringLiteral("False")});
    BenchRows alt(c, QStringLiteral("Ariza_Alt"),
                  {QStringLiteral("Sira_No"), QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"),
                   QStringLiteral("Seri_No"), QStringLiteral("Urun_Grubu"), QStringLiteral("Islem_Tarihi"),
                   QStringLiteral("Islem_Turu"), QStringLiteral("Musteri_Kod"), QStringLiteral("Garanti_Suresi"),
                   QStringLiteral("Garanti_TAkibi"), QStringLiteral("Ariza_Sevk"), QStringLiteral("Yapilan_Islem"),
                   QStringLiteral("Ariza_Seb"), QStringLiteral("Personel"), QStringLiteral("Personel_Ad")});
    for (int i = 0; i < lines; ++i) {
      const int form = i / 10;
      alt.add({qint64(form + 1), QStringLiteral("K%1").arg(i % 2000, 5, 10, QLatin1Char('0')),
               QStringLiteral("ÜRÜN %1").arg(i % 2000), QStringLiteral("SN%1").arg(i),
               QStringLiteral("GRUP %1").arg(i % 20), QDateTime(kFirst.addDays(form % 730), QTime(0, 0)),
               QStringLiteral("Gelen Ariza"), QStringLiteral("M%1").arg(form % 500), double((i * 7) % 37),
               i % 3 == 0 ? QStringLiteral("True") : QStringLiteral("False"), QStringLiteral("False"),
               i % 2 ? QStringLiteral("True") : QStringLiteral("False"), QStringLiteral("ÇALIŞMIYOR"),
               QStringLiteral("P%1").arg(i % 12), QStringLiteral("TEKNİSYEN %1").arg(i % 12)});
    }
  }
  t.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const char* table : {"Ariza_Form", "Ariza_Alt", "Ariza_Alt_Pers"})
      c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

Ariza_Rapor_Kosul kosul(bool garanti) {
  Ariza_Rapor_Kosul k;
  k.bugun = QDate(2026, 1, 15);
  k.uyariTakibi = garanti;
  k.garanti1 = kGaranti1;
  k.garanti2 = kGaranti2;
  return k;
}

// The report as the window opens it: its statement through a Dataset with
// the warranty end read as a date, and the thirty rows a grid shows.
void runReport(benchmark::State& state, BenchTarget* t, bool garanti) {
  qint64 rows = 0;
  try {
    for (auto _ : state) {
      const Ariza_Rapor_Sorgu s = Ariza_Rapor_Sorgusu(*t->conn, kosul(garanti));
      Dataset ds(t->conn.get(), s.sql);
      ds.setExpressionType(QStringLiteral("Garanti_Bit"), FieldType::DateTime);
      for (const auto& p : s.params) ds.setParam(p.first, p.second);
      ds.open();
      rows = ds.recordCount();
      for (int r = 0; r < qMin(30, ds.recordCount()); ++r)
        for (int f = 0; f < 10; ++f) benchmark::DoNotOptimize(ds.valueAt(r, f));
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = double(rows);
}

void runJoin(benchmark::State& state, BenchTarget* t) {
  runStatement(state, *t,
               QStringLiteral("Select Ariza_Form.*, Ariza_Alt.* From Ariza_Form, Ariza_Alt "
                              "Where Ariza_Form.Kayit_no=Ariza_Alt.Sira_No and Ariza_Form.Islem_Turu=:Islem_Turu "
                              "Order By Ariza_Form.Kayit_no, Ariza_Alt.Kayit_no"),
               {{QStringLiteral("Islem_Turu"), QStringLiteral("Gelen Ariza")}});
}

void runGarantiJoin(benchmark::State& state, BenchTarget* t) {
  const QString bitis = t->conn->engine() == Engine::SQLite
                            ? QStringLiteral(
                                  "datetime(Ariza_Alt.Islem_Tarihi, '+' || CAST(Ariza_Alt.Garanti_Suresi "
                                  "AS integer) || ' months')")
                            : QStringLiteral(
                                  "(Ariza_Alt.Islem_Tarihi + make_interval(months => "
                                  "CAST(trunc(Ariza_Alt.Garanti_Suresi) AS integer)))");
  runStatement(state, *t,
               QStringLiteral("Select Ariza_Form.*, Ariza_Alt.*, %1 As Garanti_Bit From Ariza_Form, Ariza_Alt "
                              "Where Ariza_Form.Kayit_no=Ariza_Alt.Sira_No and Ariza_Form.Islem_Turu=:Islem_Turu "
                              "and Ariza_Alt.Garanti_TAkibi=:Takip and %1>=:Bas and %1<:Son "
                              "Order By Ariza_Form.Kayit_no, Ariza_Alt.Kayit_no")
                   .arg(bitis),
               {{QStringLiteral("Islem_Turu"), QStringLiteral("Gelen Ariza")},
                {QStringLiteral("Takip"), QStringLiteral("True")},
                {QStringLiteral("Bas"), QDateTime(kGaranti1, QTime(0, 0))},
                {QStringLiteral("Son"), QDateTime(kGaranti2.addDays(1), QTime(0, 0))}});
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BALMO_BENCH_ARIZA_LINES", &ok);
  const std::vector<int> sizes{ok && n >= 10 ? n : 200000};
  try {
    targets = openBenchTargets(dir, "arizarapor", "repair lines", sizes, fill);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const auto name = [](const char* kase, const BenchTarget& t) {
    return std::string("ariza_rapor/") + t.name.toStdString() + "/" + t.size.toStdString() + "/" + kase;
  };
  for (auto& t : targets) {
    BenchTarget* target = t.get();
    medianOfThree(benchmark::RegisterBenchmark(name("rapor", *t).c_str(),
                                               [target](benchmark::State& st) { runReport(st, target, false); }));
    medianOfThree(benchmark::RegisterBenchmark(name("engine_join", *t).c_str(),
                                               [target](benchmark::State& st) { runJoin(st, target); }));
    medianOfThree(benchmark::RegisterBenchmark(name("rapor_garanti", *t).c_str(),
                                               [target](benchmark::State& st) { runReport(st, target, true); }));
    medianOfThree(benchmark::RegisterBenchmark(name("engine_garanti", *t).c_str(),
                                               [target](benchmark::State& st) { runGarantiJoin(st, target); }));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& t : targets) {
    printRatioOver(reporter, name("rapor", *t), name("engine_join", *t), kRatioTarget);
    printRatioOver(reporter, name("rapor_garanti", *t), name("engine_garanti", *t), kRatioTarget);
  }
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

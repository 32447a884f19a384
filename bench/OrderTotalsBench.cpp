// The order totals' run (Siparis_Toplam_Doldur, orders/Siparis_Toplam.h)
// over 10,000 and 100,000 order lines, on SQLite and PostgreSQL, against the
// engine reading the rows of the same grouped SELECT (engine_select): the
// run empties the connection's temporary twin of Siparis_Rapor and writes a
// row per group in one transaction (per account with the accounts' card
// names read by their codes), then the report's statement reads them back.
// Target: within 1.5 times. Per item and per account and item.
//
// 2,000 stock cards of two units (ADET 1, KOLI 12) and 200 accounts; orders
// of ten lines each, received (wholesale and retail) and given, a third of
// the lines partly delivered, one line in fifty marked "-". The tables and
// their indexes come from the database model. BALMO_BENCH_ORDER_LINES
// changes the larger line count (the smaller is a tenth of it).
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
#include "orders/Siparis_Toplam.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "schema/Model.h"

namespace {

constexpr double kRatioTarget = 1.5;
const QString kYerel = QStringLiteral("TL");

BenchTargets targets;

void createTables(Connection& c) {
  createModelTables(c, {QStringLiteral("Stok"),    QStringLiteral("Satis_Islem"), QStringLiteral("Satis_Alt"),    QStringLiteral("Birim"),
      QStringLiteral("Musteri"), QStringLiteral("Cari_Kod"),    QStringLiteral("Siparis_Rapor")});
}


void fill(Connection& c, int lines) {
  createTables(c);
  Transaction t(c);
  constexpr int kCards = 2000, kAccounts = 200;
  {
    BenchRows musteri(
        c, QStringLiteral("Musteri"),
        {QStringLiteral("Musteri_No"), QStringLiteral("Ad"), QStringLiteral("Soyad"), QStringLiteral("Cari_Kod")});
    BenchRows cari(c, QStringLiteral("Cari_Kod"),
                   {QStringLiteral("Cari_Kod"), QStringLiteral("Ad"), QStringLiteral("Soyad")});
    for (int i = 0; i < kAccounts; ++i) {
      const QString kod = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
      musteri.add({kod, QStringLiteral("FİRMA %1").arg(i), QStringLiteral("LTD"), kod});
      cari.add({kod, QStringLiteral("FİRMA %1").arg(i), QStringLiteral("LTD")});
    }
    BenchRows stok(
        c, QStringLiteral("Stok"),
        {QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"), QStringLiteral("Mal_Grubu"), QStringLiteral("Birim")});
    BenchRows birim(c, QStringLiteral("Birim"),
                    {QStringLiteral("Mal_Kodu"), QStringLiteral("Birim"), QStringLiteral("Miktar")});
    for (int i = 0; i < kCards; ++i) {
      const QString kod = QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0'));
      stok.add({kod, QStringLiteral("ÜRÜN %1").arg(i), QStringLiteral("GRUP%1").arg(i % 40), QStringLiteral("ADET")});
      birim.add({kod, QStringLiteral("ADET"), 1.0});
      birim.add({kod, QStringLiteral("KOLI"), 12.0});
    }
  }
  const int orders = (lines + 9) / 10;
  const QDateTime day(QDate(2026, 1, 1), QTime(0, 0));
  const QString kinds[] = {Islem_Toptan_Gelen_Siparis, Islem_Perakende_Gelen_Siparis, Islem_Verilen_Siparis};
  {
    BenchRows h(c, QStringLiteral("Satis_Islem"),
                {QStringLiteral("Kayit_No"), QStringLiteral("Islem_Turu"), QStringLiteral("Sip_No"),
                 QStringLiteral("Sip_Tar"), QStringLiteral("Cari_Kod"), QStringLiteral("Kalan_Banka")});
    for (int i = 0; i < orders; ++i)
      h.add({qint64(i + 1), kinds[i % 3], QString::number(i + 1), day.addDays(i % 300),
             QStringLiteral("C%1").arg(i % kAccounts, 4, 10, QLatin1Char('0')), QStringLiteral("False")});
    BenchRows alt(c, QStringLiteral("Satis_Alt"),
                  {QStringLiteral("Islem_No"), QStringLiteral("Mal_Kodu"), QStringLiteral("Miktar"),
                   QStringLiteral("Miktar_Birim"), QStringLiteral("Iade"), QStringLiteral("TLTutar"),
                   QStringLiteral("Kalan"), QStringLiteral("Kalan_Kdvsiz_Kendi"), QStringLiteral("Kalan_Kendi"),
                   QStringLiteral("Fiyat_Kur"), QStringLiteral("Hesapla"), QStringLiteral("Stok")});
    for (int i = 0; i < lines; ++i) {
      const bool koli = i % 4 == 0;
      const double miktar = 1 + i % 7;
      const double tutar = miktar * (koli ? 120.0 : 10.0);
      alt.add({qint64(1 + i / 10), QStringLiteral("K%1").arg((i * 7 + i / kCards) % kCards, 6, 10, QLatin1Char('0')),
               miktar, koli ? QStringLiteral("KOLI") : QStringLiteral("ADET"), i % 3 == 0 ? miktar / 2 : 0.0, tutar,
               tutar * 1.18, tutar, tutar * 1.18, i % 5 == 0 ? QStringLiteral("USD") : QStringLiteral("TL"),
               i % 50 == 0 ? QVariant(QStringLiteral("-")) : QVariant(), QStringLiteral("HAYIR")});
    }
  }
  t.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const char* table : {"Stok", "Satis_Islem", "Satis_Alt", "Birim", "Musteri", "Cari_Kod"})
      c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

Siparis_Toplam_Kriteri kriterOf(bool cariBazli) {
  Siparis_Toplam_Kriteri k;
  k.taraf = QStringLiteral("Alınan Sipariş");
  k.cariBazli = cariBazli;
  k.sadeceKarsilanmayan = true;
  return k;
}

// The window's run: the twin filled, then its rows read as the report reads
// them.
void runTotals(benchmark::State& state, BenchTarget* t, bool cariBazli) {
  const Siparis_Toplam_Kriteri k = kriterOf(cariBazli);
  QHash<QString, Siparis_Toplam_Adi> names;
  int rows = 0;
  try {
    for (auto _ : state) {
      Siparis_Toplam_Doldur(*t->conn, *t->conn, k, kYerel, &names);
      // Read back as the window's dataset reads it for the report.
      Dataset back(t->conn.get(), Siparis_Toplam_Okuma(k));
      back.open();
      rows = 0;
      const QVector<Field*> fields = back.fields();
      for (back.first(); !back.eof(); back.next()) {
        for (Field* f : fields) benchmark::DoNotOptimize(f->value());
        ++rows;
      }
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The engine reading the rows of the same grouped SELECT, every value touched.
void runSelect(benchmark::State& state, BenchTarget* t, bool cariBazli) {
  SqlParams params;
  const QString sql = Siparis_Toplam_Secimi(kriterOf(cariBazli), params);
  runStatement(state, *t, sql, params);
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::vector<int> sizes = benchSizes("BALMO_BENCH_ORDER_LINES");
  try {
    targets = openBenchTargets(dir, "ordertotals", "order lines", sizes, fill);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  const auto name = [](const char* kase, const char* grouping, const BenchTarget& t) {
    return std::string("order_totals/") + t.name.toStdString() + "/" + t.size.toStdString() + "/" + grouping + "/" +
           kase;
  };
  for (auto& t : targets)
    for (const bool cari : {false, true}) {
      const char* grouping = cari ? "per_account" : "per_item";
      medianOfThree(benchmark::RegisterBenchmark(
          name("run", grouping, *t).c_str(),
          [target = t.get(), cari](benchmark::State& st) { runTotals(st, target, cari); }));
      medianOfThree(benchmark::RegisterBenchmark(
          name("engine_select", grouping, *t).c_str(),
          [target = t.get(), cari](benchmark::State& st) { runSelect(st, target, cari); }));
    }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& t : targets)
    for (const char* grouping : {"per_item", "per_account"})
      printRatioOver(reporter, name("run", grouping, *t), name("engine_select", grouping, *t), kRatioTarget);
  std::fflush(stdout);
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

// Opening a document window: the order, proforma, delivery-note and
// stock-slip windows read their kind's first document in their own order
// (Ticari_Belge::Turu_Ac with the window's ordering and yalnizIlki, as each
// window's Tur_Kayitlarini_Ac or Turu_Ac calls it) with its lines, rates and
// customer rows. Each window's kind is timed on a kind holding 500 documents
// and on one holding 50,000, in the same company, on SQLite and PostgreSQL.
// Target: the larger kind opens within 1.5 times the smaller (an index of
// the kind in the window's order reads the first document without reading
// or sorting the others).
//
// A step from document to document in the order, proforma and delivery-note
// windows (Gezinti_Hedefi with the window's order, as its navigation
// buttons call it) is timed the same way: from the kind's middle document
// on and back (on meets the undated documents, which count as today's, and
// takes the first of them and of the dated ones; back meets dated ones
// only). Target: 1.5 times too.
//
// The delivery-note window's opening is timed once more on its smaller kind
// with 500 customer cards in the company and with 50,000 (a hundredth of
// the larger count and the larger count), every document of the kind
// naming the first card: the header shows its customer's sales type and
// payment term. Target: 1.5 times (the header reads its own customer, not
// the customer table).
//
// The company is made by the upgrade chain (its tables and indexes as a
// customer's); every document header is written directly, one in a hundred
// without its date (the window lists those first). The first document of
// each kind has three lines. BALMO_BENCH_WINDOW_DOCUMENTS changes the
// larger count (the smaller is a hundredth of it).
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchCompany.h"
#include "BenchMain.h"
#include "BenchModelTables.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "data/Belge_Penceresi.h"
#include "data/DataModule1.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dialect.h"

namespace {

constexpr double kGrowthTarget = 1.5;

// A window's first read: its ordering, the date and number columns it
// orders by, and the two kinds it is opened on (the large one first).
struct Window_Order {
  const char* window;
  QString orderBy;
  const char* dateColumn;
  const char* numberColumn;  // nullptr: the stock slip orders by date alone
  bool numericNumber;
  const char* largeKind;
  const char* smallKind;
};

std::vector<Window_Order> windowOrders() {
  const auto by = [](const char* date, const char* no) -> QString {
    return QStringLiteral("Order By ") + Dialect::orderKey(QString::fromLatin1(date)) +
           (no ? QLatin1Char(',') + QString::fromLatin1(no) : QString()) + QStringLiteral(",Kayit_No");
  };
  return {
      // orders/Siparis_Penceresi.cpp, Tur_Kayitlarini_Ac.
      {"order", by("Sip_Tar", "Sip_No"), "Sip_Tar", "Sip_No", false, "Toptan Gelen Sipariş", "Verilen Sipariş"},
      {"proforma", by("Prof_Tar", "Prof_No"), "Prof_Tar", "Prof_No", true, "Toptan Gelen Proforma Fatura",
       "Verilen Proforma Fatura"},
      // documents/Irsaliye.cpp, Tur_Kayitlarini_Ac.
      {"delivery_note", by("Irsaliye_Tarih", "Irsaliye_No"), "Irsaliye_Tarih", "Irsaliye_No", false, "Toptan Satış",
       "Alış"},
      // stock/StokArtAzl.cpp, Turu_Ac.
      {"stock_slip", by("Tarih", nullptr), "Tarih", nullptr, false, "Stok Artır", "Stok Azalt"},
  };
}

int largeCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BALMO_BENCH_WINDOW_DOCUMENTS", &ok);
  return ok && n >= 100 ? n : 50000;
}

void fillCompany(Connection& c, int large) {
  const QDateTime start(QDate(2022, 1, 1), QTime(9, 0));
  Transaction t(c);
  for (const Window_Order& w : windowOrders()) {
    QStringList columns = {QStringLiteral("Islem_Turu"), QStringLiteral("Kalan_Banka"),
                           QString::fromLatin1(w.dateColumn)};
    if (w.numberColumn) columns << QString::fromLatin1(w.numberColumn);
    // The stock slip's date is the header's own; the others carry it too.
    if (qstrcmp(w.dateColumn, "Tarih") != 0) columns << QStringLiteral("Tarih");
    BenchRows rows(c, QStringLiteral("Satis_Islem"), columns);
    for (const auto& [kind, count] : {std::pair{w.largeKind, large}, std::pair{w.smallKind, large / 100}}) {
      for (int i = 0; i < count; ++i) {
        const QDateTime when = start.addSecs(qint64(i) * 600);
        QVariantList v = {QString::fromUtf8(kind), QStringLiteral("False"),
                          i % 100 == 7 ? QVariant() : QVariant(when)};
        if (w.numberColumn) v << (w.numericNumber ? QVariant(double(i + 1)) : QVariant(QString::number(i + 1)));
        if (qstrcmp(w.dateColumn, "Tarih") != 0) v << when;
        rows.add(v);
      }
    }
  }
  t.commit();
  // Three lines on the first document of each kind, as the window shows it.
  for (const Window_Order& w : windowOrders())
    for (const char* kind : {w.largeKind, w.smallKind}) {
      const QString sql = QStringLiteral("Select Kayit_No From Satis_Islem Where Islem_Turu=:t ") + w.orderBy +
                          QStringLiteral(" LIMIT 1");
      const qint64 first = c.scalar(sql, {{QStringLiteral("t"), QString::fromUtf8(kind)}}).toLongLong();
      for (int l = 1; l <= 3; ++l)
        insertRow(c, QStringLiteral("Satis_Alt"),
                  {{QStringLiteral("Islem_No"), first},
                   {QStringLiteral("Islem_Turu"), QString::fromUtf8(kind)},
                   {QStringLiteral("Mal_Kodu"), QStringLiteral("ST%1").arg(l)},
                   {QStringLiteral("Miktar"), 1.0},
                   {QStringLiteral("Sira_Numarasi"), double(l)}});
    }
  c.exec(QStringLiteral("ANALYZE"));
}

std::unique_ptr<Ticari_Belge> belge;

// The window's first read, timed: the header of the kind's first document
// in the window's order with its lines and the rows that go with them. The
// case reports the lines of the document read.
void runOpen(benchmark::State& state, const Window_Order* w, const char* kind) {
  int lines = 0;
  try {
    for (auto _ : state) {
      belge->Turu_Ac(QString::fromUtf8(kind), w->orderBy, {}, {}, true);
      lines = belge->TableSatis_Alt_Irs.recordCount();
      benchmark::DoNotOptimize(belge->kayitNo());
    }
    if (belge->kayitNo() <= 0) throw DatabaseError(QStringLiteral("the window read no document"));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["lines"] = lines;
}

// `count` customer cards, BM000000 first, and every document of the kind
// naming it.
void setCustomers(Connection& c, const char* kind, int count) {
  Transaction t(c);
  c.exec(QStringLiteral("DELETE FROM Musteri"));
  BenchRows rows(c, QStringLiteral("Musteri"),
                 {QStringLiteral("Musteri_No"), QStringLiteral("Ad"), QStringLiteral("Satis_Tipi"),
                  QStringLiteral("Vade_Opsiyon"), QStringLiteral("Opsiyon_Turu")});
  for (int i = 0; i < count; ++i)
    rows.add({QStringLiteral("BM%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Müşteri"),
              i % 2 ? QStringLiteral("True") : QStringLiteral("False"), double(i % 90), QStringLiteral("Gün")});
  rows.flush();
  c.exec(QStringLiteral("UPDATE Satis_Islem SET Musteri_No='BM000000' WHERE Islem_Turu=:t"),
         {{QStringLiteral("t"), QString::fromUtf8(kind)}});
  t.commit();
  c.exec(QStringLiteral("ANALYZE"));
}

// The window's first read with `customers` cards in the company, timed; the
// case fails when the header does not show its customer's sales type.
void runOpenWithCustomers(benchmark::State& state, const Window_Order* w, int customers) {
  try {
    setCustomers(belge->connection(), w->smallKind, customers);
    for (auto _ : state) {
      belge->Turu_Ac(QString::fromUtf8(w->smallKind), w->orderBy, {}, {}, true);
      benchmark::DoNotOptimize(belge->kayitNo());
    }
    if (belge->TableSatis_Isl_Irs.value(QStringLiteral("Satis_Tipi")).toString() != QLatin1String("False"))
      throw DatabaseError(QStringLiteral("the header shows no customer's sales type"));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// A step on and a step back from the kind's middle document (in the step's
// order) in the window's order, timed; the case fails when either step
// finds no document.
void runStep(benchmark::State& state, const Window_Order* w, const char* kind, qint64 middle) {
  const Gezinti_Sirasi sira{QString::fromLatin1(w->dateColumn), QString::fromLatin1(w->numberColumn), w->numericNumber};
  try {
    belge->Kayit_Ac(middle);
    qint64 on = 0, back = 0;
    for (auto _ : state) {
      on = Gezinti_Hedefi(*belge, QString::fromUtf8(kind), sira, Gezinti::Sonraki, false);
      back = Gezinti_Hedefi(*belge, QString::fromUtf8(kind), sira, Gezinti::Onceki, false);
      benchmark::DoNotOptimize(on + back);
    }
    if (on <= 0 || back <= 0) throw DatabaseError(QStringLiteral("a step found no document"));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// The kind's document in the middle of its documents by record number: a
// dated one, its neighbours dated too.
qint64 middleDocument(Connection& c, const char* kind) {
  const QVariant v = c.scalar(QStringLiteral("Select Min(Kayit_No) + (Max(Kayit_No) - Min(Kayit_No)) / 2 + 1 "
                                             "From Satis_Islem Where Islem_Turu=:t"),
                              {{QStringLiteral("t"), QString::fromUtf8(kind)}});
  return v.toLongLong();
}

std::string stem(const Bench_Company& e, const Window_Order& w) {
  return std::string("document_open/") + e.name.toStdString() + "/" + w.window;
}

std::string customersStem(const Bench_Company& e, const Window_Order& w) {
  return std::string("document_open_customers/") + e.name.toStdString() + "/" + w.window;
}

std::string stepStem(const Bench_Company& e, const Window_Order& w) {
  return std::string("document_step/") + e.name.toStdString() + "/" + w.window;
}

bool runEngine(Bench_Company& e, MedianReporter& reporter, int large) {
  Workstation_Folder home;
  bool ok = true;
  try {
    std::fprintf(stderr, "preparing %s: %d and %d documents of each window's kind\n", qPrintable(e.name), large,
                 large / 100);
    openBenchCompany(e, home, [large](Connection& c) { fillCompany(c, large); });
    belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    static std::vector<Window_Order> orders;
    orders = windowOrders();
    for (const Window_Order& w : orders)
      for (const auto& [kind, count] : {std::pair{w.smallKind, large / 100}, std::pair{w.largeKind, large}})
        medianOfThree(benchmark::RegisterBenchmark(
            (stem(e, w) + "/" + benchSizeLabel(count).toStdString()).c_str(),
            [w = &w, kind = kind](benchmark::State& st) { runOpen(st, w, kind); }));
    for (const Window_Order& w : orders) {
      if (!w.numberColumn) continue;  // the stock slip window has no steps
      for (const auto& [kind, count] : {std::pair{w.smallKind, large / 100}, std::pair{w.largeKind, large}}) {
        const qint64 middle = middleDocument(belge->connection(), kind);
        medianOfThree(benchmark::RegisterBenchmark(
            (stepStem(e, w) + "/" + benchSizeLabel(count).toStdString()).c_str(),
            [w = &w, kind = kind, middle](benchmark::State& st) { runStep(st, w, kind, middle); }));
      }
    }
    // Last: the other cases run on the company's own customers.
    for (const Window_Order& w : orders) {
      if (qstrcmp(w.window, "delivery_note") != 0) continue;
      for (const int count : {large / 100, large})
        medianOfThree(benchmark::RegisterBenchmark(
            (customersStem(e, w) + "/" + benchSizeLabel(count).toStdString()).c_str(),
            [w = &w, count](benchmark::State& st) { runOpenWithCustomers(st, w, count); }));
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& err) {
    std::fprintf(stderr, "benchmark set-up failed on %s: %s\n", qPrintable(e.name), err.what());
    ok = false;
  }
  benchmark::ClearRegisteredBenchmarks();
  belge.reset();
  closeBenchCompany(e, home);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  const int large = largeCount();
  std::vector<Bench_Company> engines = benchCompanies("docopen");
  MedianReporter reporter;
  bool ok = true;
  for (Bench_Company& e : engines) ok = runEngine(e, reporter, large) && ok;

  std::printf("\n");
  const std::string small = benchSizeLabel(large / 100).toStdString(), big = benchSizeLabel(large).toStdString();
  for (const Bench_Company& e : engines)
    for (const Window_Order& w : windowOrders()) {
      printGrowth(reporter, stem(e, w), small, big, kGrowthTarget);
      if (w.numberColumn) printGrowth(reporter, stepStem(e, w), small, big, kGrowthTarget);
      if (qstrcmp(w.window, "delivery_note") == 0)
        printGrowth(reporter, customersStem(e, w), small, big, kGrowthTarget);
    }
  std::fflush(stdout);
  benchmark::Shutdown();
  return ok && !reporter.failed() ? 0 : 1;
}

// The current position report (Durum_Raporu_Doldur, reports/Durum_Raporu.h)
// on a company of its own with money movements and cards, on SQLite and
// PostgreSQL:
//
//   gruplu:        every section one row per currency, converted into USD,
//                  to its filled work rows in the report database
//   engine_gruplu: the plain grouped SELECTs of the same totals (the eight
//                  sections' sums by currency, one UNION ALL), read to the
//                  end
//   detay:         every section one row per desk, account, debtor and
//                  item, unconverted, to its filled work rows
//   engine_detay:  the plain grouped SELECTs of the same totals by key,
//                  read to the end
//
// After the table: each run over its plain statement (target at most 2x).
//
// The company: 200,000 money movements (Cari) through 10 cash desks and 20
// bank accounts in three currencies, each with its ledger row (GCari,
// kind "Cari") on one of 20,000 accounts; 20,000 cheque and note cards in
// the four states and owners the report reads, and others; 20,000 stock
// cards, most with stock on hand. BALMO_BENCH_DURUM_ROWS changes the number
// of movements (the rest shrinks with it).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "platform/Database.h"
#include "reports/Durum_Raporu.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

namespace {

// Both lists are filled by main() before a benchmark is registered, with reports[i] belonging to
// targets[i]. The registered lambdas keep raw pointers into them, so neither list may be emptied
// until the benchmarks have run.
BenchTargets targets;
std::vector<std::unique_ptr<Connection>> reports;

// A multi-row INSERT run again and again with new values.
class DrbInsert {
 public:
  // Builds the parameter names and the text of a full batch once, so later batches change nothing
  // but values. The order is row by row: with 3 columns, p1_0 sits at index 3, which is where
  // add() looks for it.
  DrbInsert(Connection& c, const QString& table, const QStringList& columns, int rows)
      : c_(c), table_(table), columns_(columns), rows_(rows) {
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < columns.size(); ++k) params_.append({QStringLiteral("p%1_%2").arg(r).arg(k), QVariant()});
    sql_ = statement(rows);
  }
  // The values must come in column order and number exactly columns_.size(). A shorter list would
  // leave values of an earlier batch in place, and a longer one would run into the next row. With
  // 13 columns and two rows waiting, the new row starts at index 26.
  void add(std::initializer_list<QVariant> values) {
    int k = filled_ * columns_.size();
    for (const QVariant& v : values) params_[k++].second = v;
    if (++filled_ == rows_) flush();
  }
  // Must be called after the last add(): there is no destructor that writes the waiting rows. It
  // does nothing when the last batch was just full.
  void flush() {
    if (filled_ == 0) return;
    // A partly filled batch needs a shorter statement of its own, and the parameters are cut to
    // the same length so that leftovers of the batch before are not sent.
    c_.exec(filled_ == rows_ ? sql_ : statement(filled_), params_.mid(0, filled_ * columns_.size()));
    filled_ = 0;
  }

 private:
  // For two rows of two columns the value part reads (:p0_0,:p0_1),(:p1_0,:p1_1). The names must
  // stay the same as those the constructor puts into params_.
  QString statement(int rows) const {
    QStringList values;
    for (int r = 0; r < rows; ++r) {
      QStringList names;
      for (int k = 0; k < columns_.size(); ++k) names << QStringLiteral(":p%1_%2").arg(r).arg(k);
      values << QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table_, columns_.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
  }
  Connection& c_;
  QString table_;
  QStringList columns_;
  int rows_;
  SqlParams params_;
  QString sql_;
  // Rows waiting in params_. Between calls it stays below rows_, since add() flushes as soon as
  // the batch is full.
  int filled_ = 0;
};

// The tables made in the company database on both engines. Suan_Durum is not among them because
// its place depends on the engine: see openReport().
const QStringList kDrbTablolar = {QStringLiteral("Cari"),     QStringLiteral("GCari"),   QStringLiteral("Cari_Kod"),
                                  QStringLiteral("Hesap_No"), QStringLiteral("Portfoy"), QStringLiteral("Stok"),
                                  QStringLiteral("Para")};

void createCompany(Connection& c, int movements) {
  QElapsedTimer clock;
  clock.start();
  // 200,000 movements give 20,000 of each. The floor of 10 keeps the random picks below from an
  // empty range.
  const int accounts = std::max(10, movements / 10), cards = std::max(10, movements / 10),
            items = std::max(10, movements / 10);
  QStringList tables = kDrbTablolar;
  // On PostgreSQL the report connection opens this same database, so its work table is made here.
  if (c.engine() == Engine::PostgreSQL) tables << QStringLiteral("Suan_Durum");
  std::vector<schema::TableDef> defs;
  for (const QString& name : tables) {
    schema::TableDef t = schema::Upgrade::finalTable(name);
    c.exec(schema::createTableSql(t, c.dialect()));
    // Kept for the indexes, which are made after the rows are in.
    defs.push_back(t);
  }
  c.forgetCatalogue();
  // The fixed seed gives both engines the same company on each run. An added, removed or moved
  // draw changes the rows that follow it.
  QRandomGenerator rng(118);
  const QStringList kurlar = {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")};
  // One transaction around all the rows; without it SQLite would commit after each INSERT.
  Transaction tr(c);
  // The codes are those of kurlar, so the currencies drawn below all have a rate.
  for (const auto& [kod, kur] : {std::pair{"TL", 1.0}, {"USD", 30.0}, {"EUR", 33.0}})
    c.exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES (:k, :r)"),
           {{QStringLiteral("k"), QString::fromLatin1(kod)}, {QStringLiteral("r"), kur}});
  // hesap(7) is TR0007 and cari(42) is 120.00042. Master rows and movements take their keys from
  // the same two lambdas, which is what makes the joins match.
  const auto hesap = [](int i) { return QStringLiteral("TR%1").arg(i, 4, 10, QLatin1Char('0')); };
  const auto cari = [](int i) { return QStringLiteral("120.%1").arg(i, 5, 10, QLatin1Char('0')); };
  for (int i = 0; i < 20; ++i)
    c.exec(QStringLiteral("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:h, :b, :s, :k)"),
           {{QStringLiteral("h"), hesap(i)}, {QStringLiteral("b"), QStringLiteral("BANKA %1").arg(i % 5)},
            {QStringLiteral("s"), QStringLiteral("ŞUBE %1").arg(i)}, {QStringLiteral("k"), kurlar.at(i % 3)}});
  {
    DrbInsert kod(c, QStringLiteral("Cari_Kod"), {"Cari_Kod", "Ad", "Soyad"}, 200);
    for (int i = 0; i < accounts; ++i) kod.add({cari(i), QStringLiteral("AD %1").arg(i), QStringLiteral("SOYAD")});
    kod.flush();
  }
  {
    // 60 rows of 13 columns bind 780 values, below the 999 that older SQLite builds allow in one
    // statement by default. Check the product when adding a column or raising the batch.
    DrbInsert hareket(c, QStringLiteral("Cari"),
                      {"Cari_Kodu_A", "Car_Kod", "Cari_Borc", "Cari_Alacak", "Kur", "Kasa_Borc", "Kasa_Alacak",
                       "Kasa_Kur", "Kasa_Kodu", "Banka_Borc", "Banka_Alacak", "Banka_Kur", "Hesap_No"},
                      60);
    DrbInsert defter(c, QStringLiteral("GCari"),
                     {"Cari_Kod", "Car_Kod", "Borc", "Alacak", "Doviz", "Tur", "Kayit_Tur", "Islem_No"}, 100);
    for (int i = 0; i < movements; ++i) {
      const QString doviz = kurlar.at(rng.bounded(3));
      // From 1.00 to 1000.99.
      const double tutar = 1 + rng.bounded(100000) / 100.0;
      const bool giris = rng.bounded(2) == 0;
      const bool banka = rng.bounded(3) == 0;
      const QString kod = cari(int(rng.bounded(accounts)));
      const QVariant bos;
      // A receipt or payment through a desk, or a transfer through a bank
      // account; a few old rows with empty amounts on the other side.
      const QVariant other = rng.bounded(20) == 0 ? bos : QVariant(0.0);
      // A desk receipt of 50 USD gets Cari_Alacak 50, Kasa_Borc 50, Kasa_Kur USD and no bank
      // account. A bank transfer has a blank Kasa_Kur and a Hesap_No instead, so a movement counts
      // in one of the two sections and not in both.
      hareket.add({QStringLiteral("B%1").arg(i), kod, giris ? 0.0 : tutar, giris ? tutar : 0.0, doviz,
                   banka ? QVariant(0.0) : QVariant(giris ? tutar : 0.0),
                   banka ? QVariant(0.0) : (giris ? other : QVariant(tutar)), banka ? QString() : doviz,
                   banka ? QString() : QStringLiteral("KASA%1").arg(rng.bounded(10)),
                   banka ? QVariant(giris ? tutar : 0.0) : bos, banka ? (giris ? other : QVariant(tutar)) : bos,
                   banka ? doviz : QString(), banka ? QVariant(hesap(int(rng.bounded(20)))) : bos});
      // The ledger row repeats the account, amounts and currency of the movement. Its Cari_Kod is
      // the row number with a letter, such as 1B for a receipt; the account is in Car_Kod.
      defter.add({QStringLiteral("%1%2").arg(i + 1).arg(giris ? QLatin1Char('B') : QLatin1Char('A')), kod,
                  giris ? 0.0 : tutar, giris ? tutar : 0.0, doviz, QStringLiteral("Cari"), QStringLiteral("G"), i + 1});
    }
    // 200,000 movements at 60 a batch leave 20 rows waiting here, which would otherwise be lost.
    hareket.flush();
    defter.flush();
  }
  {
    // The first four pairs are those plainParams() asks for. The last two match no section, so
    // about a third of the cards must be filtered out.
    const char* const turler[][2] = {{"P", "MÇ"}, {"P", "MS"}, {"C", "BÇ"}, {"C", "BS"}, {"T", "MÇ"}, {"K", "BS"}};
    DrbInsert kart(c, QStringLiteral("Portfoy"),
                   {"Portfoy", "Tur", "Evrak_Sahibi", "Tutar", "Doviz", "Son_Borclu", "Kayit_No", "Sira_No"}, 100);
    for (int i = 0; i < cards; ++i) {
      const auto& t = turler[rng.bounded(6)];
      kart.add({QStringLiteral("PF%1").arg(i), QString::fromUtf8(t[0]), QString::fromUtf8(t[1]),
                1 + rng.bounded(500000) / 100.0, kurlar.at(rng.bounded(3)), cari(int(rng.bounded(accounts))),
                1.0, 1.0});
    }
    kart.flush();
  }
  {
    DrbInsert stok(c, QStringLiteral("Stok"),
                   {"Mal_Kodu", "Mal_Adi", "Birim", "Kalan_Mal", "Alis_Fiyat1", "Alis_Kur1", "Satis_Fiyat1",
                    "Satis_Kur1"},
                   100);
    // The stock on hand runs from -10 to 49, so 49 of 60 possible values pass the Kalan_Mal>0
    // test.
    for (int i = 0; i < items; ++i)
      stok.add({QStringLiteral("ST%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("ÜRÜN %1").arg(i),
                QStringLiteral("Adet"), double(int(rng.bounded(60)) - 10), 1 + rng.bounded(10000) / 100.0,
                kurlar.at(rng.bounded(3)), 2 + rng.bounded(10000) / 100.0, kurlar.at(rng.bounded(3))});
    stok.flush();
  }
  tr.commit();
  // Building the indexes over the finished rows costs less than updating them with each INSERT.
  // ANALYZE comes after them, so that SQLite gathers their statistics too.
  for (const schema::TableDef& t : defs)
    for (const schema::IndexDef& i : t.indexes) c.exec(schema::createIndexSql(t, i, c.dialect()));
  c.exec(QStringLiteral("ANALYZE"));
  c.forgetCatalogue();
  std::printf("set-up %s: %d movements, %d accounts, %d cards, %d items: %.1f s\n",
              c.engine() == Engine::PostgreSQL ? "PostgreSQL" : "SQLite", movements, accounts, cards, items,
              clock.elapsed() / 1000.0);
  std::fflush(stdout);
}

// Call it after createCompany(), which makes Suan_Durum on PostgreSQL. On SQLite the report gets a
// file of its own with a fixed name, enough for the single size main() asks for.
std::unique_ptr<Connection> openReport(const BenchTarget& t, const QTemporaryDir& dir) {
  if (t.conn->engine() == Engine::PostgreSQL) {
    auto r = std::make_unique<Connection>(t.conn->connectionString());
    r->open();
    return r;
  }
  auto r = std::make_unique<Connection>(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("durum_rapor.db")));
  r->open(Connection::OpenMode::Create);
  r->exec(schema::createTableSql(schema::Upgrade::finalTable(QStringLiteral("Suan_Durum")), r->dialect()));
  r->forgetCatalogue();
  return r;
}

DurumSecenekleri secenekler(bool gruplu) {
  DurumSecenekleri s;
  for (int b = 0; b < DurumBolumSayisi; ++b) s.grup[b] = gruplu;
  s.doviz = gruplu ? QStringLiteral("USD") : QString();
  return s;
}

// The work rows are filled anew in each iteration, and the rows counter shows the count of the
// last one. A database error skips this case and lets the others run.
void runDurum(benchmark::State& state, BenchTarget* t, Connection* report, bool gruplu) {
  int rows = 0;
  try {
    for (auto _ : state) rows = Durum_Raporu_Doldur(*t->conn, *report, secenekler(gruplu)).satir;
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The same totals as one plain statement: each section's sums by currency
// (and, in detail, by key), the values bound.
QString plainSql(bool gruplu) {
  // Union All needs the same number of columns in all eight parts: sum and currency when grouped,
  // with the key as a third in detail. Grouped, three currencies give at most 24 rows.
  QStringList parts;
  // One arg() fills both places of %1, so the key enters the Select and the Group By together.
  // Coalesce keeps a group whose amounts are all NULL from giving a NULL total.
  parts << QStringLiteral("Select Sum(Coalesce(Kasa_Borc,0))-Sum(Coalesce(Kasa_Alacak,0)),Kasa_Kur%1 From Cari "
                          "Where Kasa_Kur<>'' Group By Kasa_Kur%1")
               .arg(gruplu ? QString() : QStringLiteral(",Kasa_Kodu"));
  // Desk movements have a NULL Hesap_No and drop out in the join, so no test on Banka_Kur is
  // needed.
  parts << QStringLiteral("Select Sum(Coalesce(Banka_Borc,0))-Sum(Coalesce(Banka_Alacak,0)),Banka_Kur%1 From Cari,"
                          "Hesap_No Where Hesap_No.Hesap_no=Cari.Hesap_No Group By Banka_Kur%1")
               .arg(gruplu ? QString() : QStringLiteral(",Cari.Hesap_No"));
  parts << QStringLiteral("Select Sum(Borc)-Sum(Alacak),GCari.Doviz%1 From GCari,Cari_Kod Where GCari.Tur=:Tur and "
                          "Cari_Kod.Cari_Kod=GCari.Car_Kod and Kayit_Tur<>:M Group By GCari.Doviz%1")
               .arg(gruplu ? QString() : QStringLiteral(",GCari.Car_Kod"));
  // The second arg() numbers the parameters: i = 2 gives :T2 and :E2, which plainParams() binds to
  // C and BÇ.
  for (int i = 0; i < 4; ++i)
    parts << QStringLiteral("Select Sum(Tutar),Portfoy.Doviz%1 From Portfoy,Cari_Kod Where Portfoy.Tur=:T%2 and "
                            "Evrak_Sahibi=:E%2 and Cari_Kod.Cari_Kod=Portfoy.Son_Borclu Group By Portfoy.Doviz%1")
                 .arg(gruplu ? QString() : QStringLiteral(",Portfoy.Son_Borclu"))
                 .arg(i);
  // In detail an item is already one row, so nothing is summed.
  parts << (gruplu ? QStringLiteral("Select Sum(Alis_Fiyat1*Kalan_Mal),Alis_Kur1 From Stok Where Kalan_Mal>0 "
                                    "Group By Alis_Kur1")
                   : QStringLiteral("Select Alis_Fiyat1*Kalan_Mal,Alis_Kur1,Mal_Kodu From Stok Where Kalan_Mal>0"));
  return parts.join(QStringLiteral(" Union All "));
}

// Serves both forms of plainSql(), whose parameter names are the same. The order of the pairs
// decides the number in T0 to T3 and E0 to E3.
SqlParams plainParams() {
  SqlParams p{{QStringLiteral("Tur"), QStringLiteral("Cari")}, {QStringLiteral("M"), QStringLiteral("M")}};
  const char* const turler[][2] = {{"P", "MÇ"}, {"P", "MS"}, {"C", "BÇ"}, {"C", "BS"}};
  for (int i = 0; i < 4; ++i) {
    p.append({QStringLiteral("T%1").arg(i), QString::fromUtf8(turler[i][0])});
    p.append({QStringLiteral("E%1").arg(i), QString::fromUtf8(turler[i][1])});
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  // Qt looks for its SQL driver plugins through the application object, so it must exist before
  // the first connection.
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bool ok = false;
  const int requested = qEnvironmentVariableIntValue("BALMO_BENCH_DURUM_ROWS", &ok);
  // An unset, unreadable or too small value falls back to the default: 5000 is taken, 50 gives
  // 200,000.
  const int movements = ok && requested >= 100 ? requested : 200000;
  try {
    targets = openBenchTargets(dir, "durum_raporu", "money movements", {movements}, createCompany);
    for (const auto& t : targets) reports.push_back(openReport(*t, dir));
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  // Registration and the ratio lines build their names here, so the reporter finds a run under the
  // name it was registered with.
  auto name = [](const BenchTarget& t, const char* kase) {
    return std::string("durum_raporu/") + t.name.toStdString() + "/" + kase;
  };
  for (size_t i = 0; i < targets.size(); ++i) {
    BenchTarget* t = targets[i].get();
    Connection* report = reports[i].get();
    for (const bool gruplu : {true, false}) {
      // The lambda runs later, inside RunSpecifiedBenchmarks(), so it copies the pointers and the
      // flag; references to the loop variables would be dangling by then.
      medianOfThree(benchmark::RegisterBenchmark(name(*t, gruplu ? "gruplu" : "detay").c_str(),
                                                 [t, report, gruplu](benchmark::State& st) {
                                                   runDurum(st, t, report, gruplu);
                                                 }));
      medianOfThree(benchmark::RegisterBenchmark(name(*t, gruplu ? "engine_gruplu" : "engine_detay").c_str(),
                                                 [t, gruplu](benchmark::State& st) {
                                                   runStatement(st, *t, plainSql(gruplu), plainParams());
                                                 }));
    }
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  // The report may take at most twice the plain statements of its totals.
  for (const auto& t : targets) {
    printRatioOver(reporter, name(*t, "gruplu"), name(*t, "engine_gruplu"), 2.0);
    printRatioOver(reporter, name(*t, "detay"), name(*t, "engine_detay"), 2.0);
  }
  std::fflush(stdout);
  // The report connections are second sessions on the PostgreSQL database or a file in dir, so
  // they close before closeBenchTargets() gets both.
  for (auto& r : reports) r->close();
  reports.clear();
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

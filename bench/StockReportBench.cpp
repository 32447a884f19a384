// The two stock reports that read every document line, on a company with
// 1,000,000 lines, on SQLite and PostgreSQL:
//
//   depo_raporu:    the stock by warehouse report (Depo_Stok_Doldur,
//                   stock/StokDepoRaporu.h) with its default criteria, to
//                   its filled work rows in the report database
//   donem_envanter: the period inventory's statement (Donem_Envanter_Sql,
//                   stock/Donem_Ici_Env.h) at a date in the middle of the
//                   lines, opened through a Dataset and every row read
//   engine_group:   one plain grouped SELECT over the lines (the quantity by
//                   item, warehouse and direction), read to the end
//   engine_sum:     the base quantity by item up to the same date, read to
//                   the end
//   islem_ozet:     the stock transaction summary (Stok_Islem_Ozet_Doldur,
//                   reports/Stok_Islem_Ozet.h) as the "Satış Özeti" command
//                   sets it (per item and month, sales and sales returns),
//                   to its filled work rows in the report database
//   engine_ozet:    the plain grouped SELECT of the same totals (quantity
//                   and amount by item, month and kind of the sales and
//                   sales returns), read to the end
//   eldeki_fifo:    the stock on hand valued FIFO per item and warehouse
//                   (Eldeki_Maliyet_Hesapla, reports/Maliyet.h), detailed,
//                   to its filled work rows in the report database
//   engine_kalan:   the plain grouped SELECT of the remaining base quantity
//                   by item and warehouse, read to the end
//   hareket:        the stock movement report (Stok_Hareket_Doldur,
//                   reports/Hareket_Rapor.h) as the "Stok Hareket
//                   Raporları" command sets it (grouped by item, every line
//                   kind ticked), to its filled work rows in the report
//                   database
//   hareket_ekran:  the same run with its result window's read of the work
//                   table and its grid (grouped by item, with its sums)
//   engine_hareket: the plain SELECT of the same lines (the same join with
//                   the cards and the same filters) ordered by item and
//                   date, read to the end
//
// After the table: the reports' times against what they may take and each
// over the engine's own plain query of the same kind, then the query plans
// of the two reports (which index each engine takes).
//
// The company: 20,000 stock cards, each with its base unit "Adet" and every
// third also "Koli" of 12; 8 warehouses, each card kept in one of them and
// every third card in a second one too (the lines of a card: 85 % in its
// home warehouse); 40,000 documents over four years
// (about one in fifty cancelled), half sales and half purchases, each with
// its lines; a few thousand warehouse transfer lines without a document
// (negative Islem_No). A few lines are not stock lines (Stok 'HAYIR').
//
// Tables and indexes come from the database model (Upgrade::finalTable);
// the lines' indexes are made after the rows are in, as an upgrade of an
// existing company would. SQLite runs on temporary files (the report
// database is a second file); PostgreSQL when BALMO_BENCH_PG_URL holds a
// connection string (scripts/bench sets it), in a schema of its own that
// also holds the report table, dropped at the end.
// BALMO_BENCH_REPORT_LINES changes the number of lines (the cards,
// documents and transfers shrink with it).
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "reports/Hareket_Rapor.h"
#include "reports/Maliyet.h"
#include "reports/Satis_Grafik.h"
#include "reports/Stok_Islem_Ozet.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"
#include "stock/Donem_Ici_Env.h"
#include "stock/StokDepoRaporu.h"

namespace {

constexpr double kTargetMs = 2000.0;

const QDate kFirstDay(2021, 1, 1);
constexpr int kDays = 4 * 365;
// The inventory's date: the middle of the four years.
const QDate kInventoryDate = kFirstDay.addDays(kDays / 2);

BenchTargets targets;
// The report database of each target (same index).
std::vector<std::unique_ptr<Connection>> reports;

struct Sizes {
  int lines, items, documents, transfers;
};
Sizes sizesFor(int lines) {
  Sizes s;
  s.lines = lines;
  s.items = std::max(10, lines / 50);
  s.documents = std::max(4, lines / 25);
  s.transfers = std::max(2, lines / 500);  // transfer lines, two per move
  return s;
}

// An item is kept in its home warehouse and, every third item, in a second
// one: most of its lines are in the home warehouse (`home`), the others in
// the second when it has one. Transfers move items anywhere.
int depotOf(int item, bool home, int depots) {
  const int first = item % depots;
  if (home || item % 3 != 0) return first;
  return (first + 1 + item / depots % (depots - 1)) % depots;
}

QString code(int item) { return QStringLiteral("ST%1").arg(item, 6, 10, QLatin1Char('0')); }

// A multi-row INSERT of `rows` rows into `columns`, run again and again with
// new values: the statement text and its parameter names are made once.
class BatchInsert {
 public:
  BatchInsert(Connection& c, const QString& table, const QStringList& columns, int rows)
      : c_(c), table_(table), columns_(columns), rows_(rows) {
    params_.reserve(rows * columns.size());
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < columns.size(); ++k) params_.append({QStringLiteral("p%1_%2").arg(r).arg(k), QVariant()});
    sql_ = statement(rows);
  }
  // Adds one row's values (in the order of the columns).
  void add(std::initializer_list<QVariant> values) {
    int k = filled_ * columns_.size();
    for (const QVariant& v : values) params_[k++].second = v;
    if (++filled_ == rows_) flush();
  }
  void flush() {
    if (filled_ == 0) return;
    if (filled_ == rows_) {
      c_.exec(sql_, params_);
    } else {
      c_.exec(statement(filled_), params_.mid(0, filled_ * columns_.size()));
    }
    filled_ = 0;
  }

 private:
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
  int filled_ = 0;
};

void createCompany(Connection& c, int lines) {
  QElapsedTimer clock;
  clock.start();
  const Sizes n = sizesFor(lines);
  std::vector<schema::TableDef> lineTables;
  QStringList tables = {QStringLiteral("Stok"), QStringLiteral("Birim"), QStringLiteral("Satis_Islem"),
                        QStringLiteral("Satis_Alt")};
  // The settings row the transaction summary reads its price level from.
  tables << QStringLiteral("Sistem");
  // On PostgreSQL the report tables live in the same schema.
  if (c.engine() == Engine::PostgreSQL) tables << QStringLiteral("Stok_Kalan_Rapor") << QStringLiteral("Stok_Islem_Ozet")
                                              << QStringLiteral("Maliyet_Analiz") << QStringLiteral("Stok_Hareket");
  for (const QString& name : tables) {
    schema::TableDef t = schema::Upgrade::finalTable(name);
    c.exec(schema::createTableSql(t, c.dialect()));
    lineTables.push_back(t);
  }
  c.forgetCatalogue();

  QRandomGenerator rng(51);
  const QStringList depots = {QStringLiteral("Merkez"), QStringLiteral("Şube 1"),  QStringLiteral("Şube 2"),
                              QStringLiteral("Şube 3"), QStringLiteral("Ankara"),  QStringLiteral("İzmir"),
                              QStringLiteral("Bursa"),  QStringLiteral("Konsinye")};
  const QStringList groups = {QStringLiteral("GIDA"), QStringLiteral("TEMİZLİK"), QStringLiteral("KIRTASİYE"),
                              QStringLiteral("ELEKTRİK"), QStringLiteral("HIRDAVAT")};
  const QString tl = QStringLiteral("TL"), adet = QStringLiteral("Adet"), koli = QStringLiteral("Koli"),
                evet = QStringLiteral("EVET"), hayir = QStringLiteral("HAYIR"), giris = QStringLiteral("Giriş"),
                cikis = QStringLiteral("Çıkış"), tru = QStringLiteral("True"), fals = QStringLiteral("False");
  std::vector<double> prices(n.items);
  Transaction tr(c);
  c.exec(QStringLiteral("INSERT INTO Sistem (Satis_Fiyat) VALUES (:s)"), {{QStringLiteral("s"), QStringLiteral("Satış Fiyatı1")}});
  {
    BatchInsert cards(c, QStringLiteral("Stok"),
                      {"Mal_Kodu", "Mal_Adi", "Mal_Grubu", "Birim", "Alis_Fiyat1", "Alis_Kur1", "Kalan_Mal"}, 100);
    BatchInsert units(c, QStringLiteral("Birim"), {"Mal_Kodu", "Birim", "Miktar"}, 200);
    for (int i = 0; i < n.items; ++i) {
      prices[i] = 1 + rng.bounded(50000) / 100.0;
      cards.add({code(i), QStringLiteral("ÜRÜN %1").arg(i), groups.at(i % groups.size()), adet, prices[i], tl, 0.0});
      units.add({code(i), adet, 1.0});
      if (i % 3 == 0) units.add({code(i), koli, 12.0});
    }
    cards.flush();
    units.flush();
  }
  {
    // Documents in date order, numbered 1.. by the table as they go in.
    const QStringList sales = {QStringLiteral("Toptan Satış"), QStringLiteral("Perakende Satış"),
                               QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Perakende Satış")};
    const QStringList purchases = {QStringLiteral("Faturalı Alış"), QStringLiteral("Alış")};
    BatchInsert docs(c, QStringLiteral("Satis_Islem"), {"Islem_Turu", "Tarih", "Kalan_Banka", "Cari_Kod"}, 200);
    BatchInsert rows(
        c, QStringLiteral("Satis_Alt"),
        {"Mal_Kodu", "Depo", "Miktar", "Miktar_Birim", "Satir_Miktar", "Fiyat", "Fiyat_Kur", "TLTutar", "Kalan",
         "Kalan_Kendi", "Kalan_Kdvsiz_Kendi", "Tarih", "Islem_No", "Genel_Islem", "Stok", "Islem_Turu"},
        100);
    const int documentLines = n.lines - n.transfers;
    int written = 0;
    const QDateTime start(kFirstDay, QTime(8, 0));
    for (int d = 0; d < n.documents; ++d) {
      const bool in = rng.bounded(2) == 0;
      const QString kind = in ? purchases.at(rng.bounded(purchases.size())) : sales.at(rng.bounded(sales.size()));
      const QDateTime when = start.addDays(qint64(d) * kDays / n.documents).addSecs(60 * rng.bounded(600));
      docs.add({kind, when, rng.bounded(50) == 0 ? tru : fals, QStringLiteral("120.%1").arg(rng.bounded(2000))});
      // Lines spread evenly over the documents, a few more or less each.
      const int upTo = int(qint64(d + 1) * documentLines / n.documents);
      for (; written < upTo; ++written) {
        const int item = int(rng.bounded(n.items));
        const QString& depo = depots.at(depotOf(item, rng.bounded(100) < 85, depots.size()));
        const bool box = item % 3 == 0 && rng.bounded(5) == 0;
        const double qty = 1 + rng.bounded(20);
        const double base = box ? qty * 12 : qty;
        const double amount = base * prices[item] * (in ? 1.0 : 1.3);
        rows.add({code(item), depo, qty, box ? koli : adet, in ? base : -base, prices[item], tl, amount, amount * 1.18,
                  amount * 1.18, amount, when, d + 1, in ? giris : cikis, rng.bounded(100) == 0 ? hayir : evet, kind});
      }
    }
    // Transfers: out of one warehouse, into another, no document.
    for (int t = 0; t + 1 < n.transfers; t += 2) {
      const int item = int(rng.bounded(n.items));
      const double qty = 1 + rng.bounded(10);
      const QDateTime when = start.addDays(rng.bounded(kDays)).addSecs(60 * rng.bounded(600));
      const int from = int(rng.bounded(depots.size())),
                to = (from + 1 + int(rng.bounded(depots.size() - 1))) % depots.size();
      const double amount = qty * prices[item];
      for (const bool in : {false, true})
        rows.add({code(item), depots.at(in ? to : from), qty, adet, in ? qty : -qty, prices[item], tl, amount, amount,
                  amount, amount, when, -(t / 2 + 1), in ? giris : cikis, evet, QStringLiteral("Depo Transfer")});
    }
    docs.flush();
    rows.flush();
  }
  tr.commit();
  const double inserted = clock.elapsed() / 1000.0;
  for (const schema::TableDef& t : lineTables)
    for (const schema::IndexDef& i : t.indexes) c.exec(schema::createIndexSql(t, i, c.dialect()));
  c.exec(QStringLiteral("ANALYZE"));
  c.forgetCatalogue();
  std::printf("set-up %s: %d lines, %d cards, %d documents: rows %.1f s, indexes and statistics %.1f s\n",
              c.engine() == Engine::PostgreSQL ? "PostgreSQL" : "SQLite", n.lines, n.items, n.documents, inserted,
              clock.elapsed() / 1000.0 - inserted);
  std::fflush(stdout);
}

// The report database of a target: a second SQLite file with the report
// table, or a second connection to the same PostgreSQL schema.
std::unique_ptr<Connection> openReport(const BenchTarget& t, const QTemporaryDir& dir) {
  if (t.conn->engine() == Engine::PostgreSQL) {
    auto r = std::make_unique<Connection>(t.conn->connectionString());
    r->open();
    return r;
  }
  auto r = std::make_unique<Connection>(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("report.db")));
  r->open(Connection::OpenMode::Create);
  for (const char* table : {"Stok_Kalan_Rapor", "Stok_Islem_Ozet", "Maliyet_Analiz", "Stok_Hareket"})
    r->exec(schema::createTableSql(schema::Upgrade::finalTable(QString::fromLatin1(table)), r->dialect()));
  r->forgetCatalogue();
  return r;
}

void runDepoRaporu(benchmark::State& state, BenchTarget* t, Connection* report) {
  int rows = 0;
  try {
    for (auto _ : state) rows = Depo_Stok_Doldur(*t->conn, *report, DepoStokKriter{}, QStringLiteral("TL"));
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The "Satış Özeti" command's criteria: per item and month, the sales and
// the sales returns, amounts with VAT in the local currency.
StokIslemKriter satisOzeti() {
  StokIslemKriter k;
  k.turler[TurSatis] = k.turler[TurSIade] = true;
  return k;
}

void runIslemOzet(benchmark::State& state, BenchTarget* t, Connection* report) {
  int rows = 0;
  StokIslemToplamlari toplam;
  try {
    for (auto _ : state)
      rows = Stok_Islem_Ozet_Doldur(*t->conn, *report, satisOzeti(), QStringLiteral("TL"), &toplam);
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  } catch (const UserError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
  state.counters["sales"] = toplam.satisTutar;
}

// "Ayrıntılı Envanter (Depo)" valued FIFO.
void runEldekiFifo(benchmark::State& state, BenchTarget* t, Connection* report) {
  MaliyetKriter k;
  k.depoyaGore = true;
  k.yontem = MaliyetYontemi::Fifo;
  MaliyetSonucu s;
  try {
    for (auto _ : state) s = Eldeki_Maliyet_Hesapla(*t->conn, *report, k, QStringLiteral("TL"));
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = s.satirlar;
}

// The "Stok Hareket Raporları" command's criteria: grouped by item, every
// line kind of the list ticked, amounts without VAT in the local currency.
HareketKriter stokHareketi() {
  HareketKriter k;
  k.islemTurleri = hareketIslemTurleri();
  k.gruplar = QStringList{QStringLiteral("Mal_Kodu")};
  return k;
}

void runHareket(benchmark::State& state, BenchTarget* t, Connection* report) {
  int rows = 0;
  try {
    for (auto _ : state) rows = Stok_Hareket_Doldur(*t->conn, *report, stokHareketi());
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  } catch (const UserError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The movement report as its command shows it: the run, then the result
// window's read of the work table in its order and its grid, grouped by the
// item with the sums of the incoming and outgoing quantities and amounts
// (TFormHareket_Ekran, reports/Hareket_Rapor.cpp), the sums read from its
// footer. The window reads the work table's first rows (the grid reads
// more as it is scrolled) and the sums and groups in one pass over it. The
// case reports the rows the grid holds.
void runHareketEkran(benchmark::State& state, BenchTarget* t, Connection* report) {
  int rows = 0;
  try {
    for (auto _ : state) {
      Stok_Hareket_Doldur(*t->conn, *report, stokHareketi());
      Dataset ds(report, QStringLiteral("Select * From Stok_Hareket Order By Kayit_No"));
      ds.setFirstRows(kMovementGridFirstRows);
      ds.open();
      DataGrid grid;
      QVector<GridColumn> columns;
      for (const char* f : {"Kayit_No",  "Tarih",       "Islem_Turu",   "Cari_Kod",     "Cari_Ad", "Cari_Soyad",
                            "Stok_Kodu", "Mal_Adi",     "Birim",        "Depo",         "Grup",    "G_Miktar",
                            "G_Tutar",   "C_Miktar",    "C_Tutar",      "Doviz",        "Giris",   "Giris_Tutar",
                            "Cikis",     "Cikis_Tutar", "Gorunur_Stok", "Gorunur_Tutar"})
        columns << grid.makeColumn(QString::fromLatin1(f), QString::fromLatin1(f), 80);
      grid.setColumns(columns);
      for (const char* f : {"G_Miktar", "G_Tutar", "C_Miktar", "C_Tutar"})
        grid.setSummary(QString::fromLatin1(f), GridColumn::Summary::Sum);
      grid.setGroupColumn(QStringLiteral("Stok_Kodu"));
      grid.setDataset(&ds);
      benchmark::DoNotOptimize(grid.footerText(QStringLiteral("G_Tutar")));
      rows = ds.recordCount();
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  } catch (const UserError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// The lines the movement report reads, with the same join and filters
// (every kind of its list with the invoice twins, cancelled documents
// left out), ordered by item and then date.
SqlParams hareketParams() {
  SqlParams p{{QStringLiteral("Stok"), QStringLiteral("EVET")}};
  QStringList kinds;
  for (const QString& kind : hareketIslemTurleri()) {
    kinds << kind;
    if (kind.startsWith(QStringLiteral("Alış")) || kind.contains(QStringLiteral("Satış")))
      kinds << QStringLiteral("Faturalı ") + kind;
  }
  for (int i = 0; i < kinds.size(); ++i) p.append({QStringLiteral("T%1").arg(i), kinds.at(i)});
  return p;
}
QString hareketSql() {
  QStringList names;
  for (int i = 0; i < hareketParams().size() - 1; ++i) names << QStringLiteral(":T%1").arg(i);
  return QStringLiteral(
             "Select Satis_Alt.Islem_no, Satis_Alt.Tarih, Satis_Alt.Musteri_No, Satis_Alt.Personel, "
             "Satis_Alt.Islem_Turu, Satis_Alt.Mal_Kodu, Satis_Alt.Mal_Adi, Satis_Alt.Depo, Stok.Mal_Grubu, "
             "Satis_Alt.Miktar, Satis_Alt.Miktar_Birim, Satis_Alt.Fiyat, Satis_Alt.Fiyat_Kur, Stok.Birim, "
             "Satis_Alt.Kalan, Satis_Alt.Genel_Islem, Satis_Alt.TLTutar, Satis_Alt.Kalan_Kendi, "
             "Satis_Alt.Kalan_Kdvsiz_Kendi From Satis_Alt, Stok Where Satis_Alt.Mal_Kodu=Stok.Mal_Kodu "
             "and Satis_Alt.Stok=:Stok and (Satis_Alt.Islem_No<0 or Satis_Alt.Islem_no in (Select Kayit_no "
             "from Satis_Islem Where Coalesce(Satis_Islem.Kalan_Banka,'False')<>'True')) "
             "and Satis_Alt.Islem_Turu in (%1) Order By Satis_Alt.Mal_Kodu, Satis_Alt.Tarih, Satis_Alt.Kayit_no")
      .arg(names.join(QLatin1Char(',')));
}

void runDonemEnvanter(benchmark::State& state, BenchTarget* t) {
  int rows = 0;
  double total = 0;
  try {
    for (auto _ : state) {
      SqlParams params;
      DonemEnvanterKriter k;
      k.tarih = kInventoryDate;
      Dataset ds(t->conn.get(), Donem_Envanter_Sql(k, params));
      for (const auto& p : params) ds.setParam(p.first, p.second);
      ds.open();
      rows = ds.recordCount();
      const int fields = ds.fieldCount();
      const int kalan = ds.field(QStringLiteral("Donem_Kalan")).index();
      total = 0;
      for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(ds.valueAt(r, f));
        total += ds.valueAt(r, kalan).toDouble();
      }
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
  state.counters["stock"] = total;
}

const QString kGroupSql = QStringLiteral(
    "Select Mal_Kodu, Depo, Genel_Islem, Sum(Miktar), Sum(TLTutar) From Satis_Alt Where Stok=:Stok "
    "Group By Mal_Kodu, Depo, Genel_Islem");
const QString kSumSql = QStringLiteral(
    "Select Mal_Kodu, Sum(Satir_Miktar) From Satis_Alt Where Stok=:Stok and Tarih<:Tarih Group By Mal_Kodu");
// The sales kinds of the "Satış" and "Satış İade" boxes, bound.
const QString kOzetSql = QStringLiteral(
    "Select Satis_Alt.Mal_Kodu, date_part('month', Satis_Islem.Tarih), date_part('year', Satis_Islem.Tarih), "
    "Satis_Islem.Islem_Turu, Sum(Satis_Alt.Miktar), Sum(Satis_Alt.Kalan) From Satis_Alt, Satis_Islem "
    "Where Satis_Alt.Stok=:Stok and Satis_Alt.Islem_No=Satis_Islem.Kayit_No "
    "and Satis_Islem.Islem_Turu in (:T0,:T1,:T2,:T3,:T4,:T5,:T6,:T7,:T8,:T9) "
    "Group By Satis_Alt.Mal_Kodu, date_part('month', Satis_Islem.Tarih), date_part('year', Satis_Islem.Tarih), "
    "Satis_Islem.Islem_Turu");
// The remaining base quantity by item and warehouse, units converted.
const QString kKalanSql = QStringLiteral(
    "Select Satis_Alt.Mal_Kodu, Satis_Alt.Depo, "
    "Sum(Case When Satis_Alt.Genel_Islem=:Giris Then Satis_Alt.Miktar*Birim.Miktar "
    "Else -Satis_Alt.Miktar*Birim.Miktar End) From Satis_Alt, Birim "
    "Where Satis_Alt.Stok=:Stok and Birim.Mal_Kodu=Satis_Alt.Mal_Kodu and Birim.Birim=Satis_Alt.Miktar_Birim "
    "Group By Satis_Alt.Mal_Kodu, Satis_Alt.Depo");
SqlParams ozetParams() {
  SqlParams p{{QStringLiteral("Stok"), QStringLiteral("EVET")}};
  const QStringList kinds = {QStringLiteral("Faturalı Toptan Satış"), QStringLiteral("Faturalı Perakende Satış"),
                             QStringLiteral("Toptan Satış"), QStringLiteral("Perakende Satış"),
                             QStringLiteral("Express Kasa"), QStringLiteral("Faturalı Toptan Satış İade"),
                             QStringLiteral("Faturalı Perakende Satış İade"), QStringLiteral("Toptan Satış İade"),
                             QStringLiteral("Perakende Satış İade"), QStringLiteral("Express İade")};
  for (int i = 0; i < kinds.size(); ++i) p.append({QStringLiteral("T%1").arg(i), kinds.at(i)});
  return p;
}
SqlParams sumParams() {
  return {{QStringLiteral("Stok"), QStringLiteral("EVET")},
          {QStringLiteral("Tarih"), QDateTime(kInventoryDate.addDays(1), QTime(0, 0))}};
}

// The transaction analysis ("İşlem Analizi") by item and month over every
// kind of line (Analiz_Sorgusu_Hazirla, reports/Satis_Grafik.h): its
// statement opened through a Dataset as the window opens it, every row read;
// against the plain grouped SELECT of the same totals (base quantity and
// amount by item, year, month and kind, cancelled documents left out).
SatisGrafikSecim islemAnaliziAylik() {
  SatisGrafikSecim s;
  s.aile = AnalizAilesi::Butun;
  s.periyot = AnalizPeriyodu::Ay;
  return s;
}

void runIslemAnalizi(benchmark::State& state, BenchTarget* t) {
  int rows = 0;
  double total = 0;
  try {
    for (auto _ : state) {
      const AnalizSorgusu a = Analiz_Sorgusu_Hazirla(islemAnaliziAylik());
      Dataset ds(t->conn.get(), a.sql);
      for (const auto& p : a.params) ds.setParam(p.first, p.second);
      ds.open();
      rows = ds.recordCount();
      const int fields = ds.fieldCount();
      const int miktar = ds.field(QStringLiteral("Toplam_Miktar")).index();
      total = 0;
      for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(ds.valueAt(r, f));
        total += ds.valueAt(r, miktar).toDouble();
      }
    }
  } catch (const DatabaseError& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
  state.counters["quantity"] = total;
}

const QString kAnalizSql = QStringLiteral(
    "Select Satis_Alt.Mal_Kodu, date_part('year', Satis_Alt.Tarih), date_part('month', Satis_Alt.Tarih), "
    "Satis_Alt.Islem_Turu, Sum(Satis_Alt.Miktar*Birim.Miktar), Sum(Satis_Alt.TLTutar) "
    "From Satis_Alt, Satis_Islem, Birim Where Satis_Alt.Stok=:Stok and Satis_Alt.Islem_No=Satis_Islem.Kayit_No "
    "and Coalesce(Satis_Islem.Kalan_Banka,'False')<>'True' "
    "and Birim.Mal_Kodu=Satis_Alt.Mal_Kodu and Birim.Birim=Satis_Alt.Miktar_Birim "
    "Group By Satis_Alt.Mal_Kodu, date_part('year', Satis_Alt.Tarih), date_part('month', Satis_Alt.Tarih), "
    "Satis_Alt.Islem_Turu");

// The plan the engine picks for a statement, one step a line.
QString plan(Connection& c, QString sql, SqlParams params) {
  QString out;
  if (c.engine() == Engine::SQLite) {
    QSqlQuery& q = c.run(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    while (q.next()) out += QStringLiteral("  ") + q.value(3).toString() + QLatin1Char('\n');
    c.release(q);
    return out;
  }
  // EXPLAIN takes no parameters: the values go in as literals (longest
  // name first, so ":Tarih1" is not taken for ":Tarih").
  std::sort(params.begin(), params.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& p : params) {
    const QString v = p.second.userType() == QMetaType::QDateTime
                          ? p.second.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : p.second.toString();
    sql.replace(QLatin1Char(':') + p.first,
                QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
  }
  QSqlQuery& q = c.run(QStringLiteral("EXPLAIN ") + sql, {});
  while (q.next()) out += QStringLiteral("  ") + q.value(0).toString() + QLatin1Char('\n');
  c.release(q);
  return out;
}

void printPlans(BenchTarget& t) {
  // The stock by warehouse report's read of the lines, as Depo_Stok_Doldur
  // builds it with the default criteria: every line on SQLite, totals per
  // key by the texts' bytes on PostgreSQL.
  const Dialect& d = t.conn->dialect();
  const bool sqlite = d.isSqlite();
  QStringList keys{QStringLiteral("Mal_Kodu"), QStringLiteral("Depo"), QStringLiteral("Miktar_Birim"),
                   QStringLiteral("Genel_Islem")};
  if (!sqlite)
    for (QString& key : keys) key = d.byBytes(key);
  QString depo = QStringLiteral("Select %1, '', %2 From Satis_Alt Where Stok=:Stok and Genel_Islem In (:Giris, :Cikis)")
                     .arg(keys.join(QStringLiteral(", ")),
                          sqlite ? QStringLiteral("Miktar, TLTutar") : QStringLiteral("Sum(Miktar), Sum(TLTutar)"));
  if (!sqlite) depo += QStringLiteral(" Group By ") + keys.join(QStringLiteral(", "));
  const SqlParams depoParams{{QStringLiteral("Stok"), QStringLiteral("EVET")},
                             {QStringLiteral("Giris"), QStringLiteral("Giriş")},
                             {QStringLiteral("Cikis"), QStringLiteral("Çıkış")}};
  SqlParams envParams;
  DonemEnvanterKriter k;
  k.tarih = kInventoryDate;
  const QString env = Donem_Envanter_Sql(k, envParams);
  try {
    std::printf("\nplan %s depo_raporu:\n%s", qPrintable(t.name), qPrintable(plan(*t.conn, depo, depoParams)));
    std::printf("plan %s donem_envanter:\n%s", qPrintable(t.name), qPrintable(plan(*t.conn, env, envParams)));
  } catch (const DatabaseError& e) {
    std::printf("plan %s: %s\n", qPrintable(t.name), e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  // The movement report's result grid is made without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  bool ok = false;
  const int requested = qEnvironmentVariableIntValue("BALMO_BENCH_REPORT_LINES", &ok);
  const int lines = ok && requested >= 100 ? requested : 1000000;
  try {
    targets = openBenchTargets(dir, "stock_report", "document lines", {lines}, createCompany);
    for (const auto& t : targets) reports.push_back(openReport(*t, dir));
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
    return 1;
  }
  auto name = [](const BenchTarget& t, const char* kase) {
    return std::string("stock_report/") + t.name.toStdString() + "/" + kase;
  };
  for (size_t i = 0; i < targets.size(); ++i) {
    BenchTarget* t = targets[i].get();
    Connection* report = reports[i].get();
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "depo_raporu").c_str(),
                                               [t, report](benchmark::State& st) { runDepoRaporu(st, t, report); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "donem_envanter").c_str(),
                                               [t](benchmark::State& st) { runDonemEnvanter(st, t); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "engine_group").c_str(), [t](benchmark::State& st) {
      runStatement(st, *t, kGroupSql, {{QStringLiteral("Stok"), QStringLiteral("EVET")}});
    }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "engine_sum").c_str(),
                                               [t](benchmark::State& st) { runStatement(st, *t, kSumSql, sumParams()); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "islem_ozet").c_str(),
                                               [t, report](benchmark::State& st) { runIslemOzet(st, t, report); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "engine_ozet").c_str(),
                                               [t](benchmark::State& st) { runStatement(st, *t, kOzetSql, ozetParams()); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "hareket").c_str(),
                                               [t, report](benchmark::State& st) { runHareket(st, t, report); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "hareket_ekran").c_str(),
                                               [t, report](benchmark::State& st) { runHareketEkran(st, t, report); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "engine_hareket").c_str(), [t](benchmark::State& st) {
      runStatement(st, *t, hareketSql(), hareketParams());
    }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "eldeki_fifo").c_str(),
                                               [t, report](benchmark::State& st) { runEldekiFifo(st, t, report); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "engine_kalan").c_str(), [t](benchmark::State& st) {
      runStatement(st, *t, kKalanSql,
               {{QStringLiteral("Giris"), QStringLiteral("Giriş")}, {QStringLiteral("Stok"), QStringLiteral("EVET")}});
    }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "islem_analizi").c_str(),
                                               [t](benchmark::State& st) { runIslemAnalizi(st, t); }));
    medianOfThree(benchmark::RegisterBenchmark(name(*t, "engine_analiz").c_str(), [t](benchmark::State& st) {
      runStatement(st, *t, kAnalizSql, {{QStringLiteral("Stok"), QStringLiteral("EVET")}});
    }));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n");
  for (const auto& t : targets) {
    printTime(reporter, name(*t, "depo_raporu"), kTargetMs);
    printTime(reporter, name(*t, "donem_envanter"), kTargetMs);
  }
  // The summary may take at most twice its plain grouped statement.
  for (const auto& t : targets) printRatioOver(reporter, name(*t, "islem_ozet"), name(*t, "engine_ozet"), 2.0);
  // The movement report may take at most twice its plain ordered statement.
  for (const auto& t : targets) printRatioOver(reporter, name(*t, "hareket"), name(*t, "engine_hareket"), 2.0);
  // So may the report with its result grid.
  for (const auto& t : targets) printRatioOver(reporter, name(*t, "hareket_ekran"), name(*t, "engine_hareket"), 2.0);
  // The FIFO valuation may take at most three times the plain remaining
  // quantities.
  for (const auto& t : targets) printRatioOver(reporter, name(*t, "eldeki_fifo"), name(*t, "engine_kalan"), 3.0);
  // The transaction analysis may take at most twice its plain grouped statement.
  for (const auto& t : targets) printRatioOver(reporter, name(*t, "islem_analizi"), name(*t, "engine_analiz"), 2.0);
  for (const auto& t : targets) {
    printRatioOver(reporter, name(*t, "depo_raporu"), name(*t, "engine_group"), 0);
    printRatioOver(reporter, name(*t, "donem_envanter"), name(*t, "engine_sum"), 0);
  }
  for (const auto& t : targets) printPlans(*t);
  std::fflush(stdout);
  for (auto& r : reports) r->close();
  reports.clear();
  closeBenchTargets(targets, dir);
  benchmark::Shutdown();
  return reporter.failed() ? 1 : 0;
}

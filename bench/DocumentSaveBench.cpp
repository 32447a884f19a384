// Saving one open commercial document (Ticari_Belge, data/Ticari_Belge.h)
// of 1,000 lines, on SQLite and PostgreSQL:
//
//   line_save:   the middle line located on the open document, its Miktar
//                changed (between two values, so that every iteration
//                writes), posted: the line's pricing and its save.
//   header_save: the header's Aciklama changed (between two values), posted:
//                the totals from the saved lines, the general discount and
//                expense, the header's row and its after-save. The general
//                discount (25 % of an amount in whole liras, so that the
//                lines' share stays exactly 25 whichever quantity the middle
//                line holds) and expense stay, so no line is written again.
//   engine_line: the least a line's save costs on the engine: one bound
//                UPDATE of that line's Miktar by its key and one bound SELECT
//                of the sums of the document's lines, in one transaction, on
//                the document's own connection.
//
//   lines_reread: the open document's lines read again (requery), as the
//                lines follow the header: every header save re-reads them.
//
//   line_entry/100, line_entry/1000: a new line typed into an open purchase
//                document of 100 and of 1,000 lines as the window enters it
//                (appended, its values set, posted through the lines
//                dataset: the pricing, the stock effect, the header's
//                totals and its save); the line is deleted again outside the
//                timing, so every iteration enters a line at that size. The
//                1,000-line cost over the 100-line cost is printed as a
//                ratio: a line costs the same at either size.
//
// After the table each save's time is printed against the most it may take,
// and its ratio to engine_line of the same engine; under "where the time
// goes", the header's save over the lines' re-read.
//
// The document needs the data modules, which are global and point at the
// workstation's one company. The engines therefore run one after the other,
// each in a run of the benchmark library of its own: a workstation folder
// (BALMO_HOME) and a company made whole by the upgrade chain, its settings,
// rates, stock cards and the document written, the modules created on it and
// the document opened; then that engine's three cases (shuffled among
// themselves); then the document and the modules go, the company is dropped
// and the next engine is prepared. Each run prints its own table.
//
// SQLite runs in a temporary folder; PostgreSQL when BALMO_BENCH_PG_URL
// holds a connection string (scripts/bench sets it), in a schema of its own
// that is dropped at the end (kept with BALMO_BENCH_KEEP=1).
#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "BenchCompany.h"
#include "BenchMain.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModules.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"
#include "schema/Upgrade.h"

namespace {

constexpr double kTargetMs = 50.0;
constexpr int kLines = 1000;
constexpr int kStockCards = 20;

const QString kIslemTuru = QStringLiteral("Toptan Satış");

// One engine's company and the document in it.
struct Engine_Company : Bench_Company {
  qint64 header = 0;
  qint64 middleLine = 0;
  double middleMiktar = 0;  // what the middle line holds when written
  // The purchase documents lines are entered into, by their size.
  std::vector<std::pair<int, qint64>> entryDocuments{{100, 0}, {1000, 0}};
};

// The benchmark names, "document_save/SQLite/line_save".
std::string caseName(const Engine_Company& e, const char* what) {
  return "document_save/" + e.name.toStdString() + "/" + what;
}

// A purchase document of `lines` lines on the customer M1, its rate rows
// and lines written in bound multi-row statements; returns its key.
qint64 writeDocument(Connection& c, const QString& kind, const QDate& tarih, int lines, QRandomGenerator& rng) {
  insertRow(c, QStringLiteral("Satis_Islem"),
            {{QStringLiteral("Islem_Turu"), kind},
             {QStringLiteral("Musteri_No"), QStringLiteral("M1")},
             {QStringLiteral("Ad"), QStringLiteral("Bench Müşteri")},
             {QStringLiteral("Tarih"), tarih},
             {QStringLiteral("Kalan_Banka"), QStringLiteral("False")},
             {QStringLiteral("Kdv_Ayri"), QStringLiteral("B")},
             {QStringLiteral("Kalan_Kur"), QStringLiteral("TL")},
             {QStringLiteral("Gen_Ind_Tur"), QStringLiteral("False")},
             {QStringLiteral("Gen_Ind_Kur"), QStringLiteral("TL")},
             {QStringLiteral("Gen_Ind_Mik"), 0.0},
             {QStringLiteral("Gen_Mas_Kur"), QStringLiteral("TL")},
             {QStringLiteral("Gen_Mas_Mik"), 0.0},
             {QStringLiteral("Irsaliye_No"), QStringLiteral("2")}});
  const qint64 header = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  for (const auto& [kod, ad, kur] : {std::tuple{"TL", "Türk Lirası", 1.0}, std::tuple{"USD", "Amerikan Doları", 30.0}})
    insertRow(c, QStringLiteral("Islem_Kur"),
              {{QStringLiteral("Islem_No"), header},
               {QStringLiteral("Doviz"), QString::fromUtf8(ad)},
               {QStringLiteral("Kisaltma"), QString::fromUtf8(kod)},
               {QStringLiteral("Kur"), kur}});
  for (int i = 0; i < lines; ++i) {
    const int card = 1 + int(rng.bounded(kStockCards));
    const bool dollar = i % 10 == 9;
    const double miktar = double(1 + rng.bounded(20));
    const double fiyat = dollar ? double(1 + rng.bounded(40)) : double(10 * card + rng.bounded(100));
    const double tutar = miktar * fiyat;
    const double tl = dollar ? tutar * 30 : tutar;
    const double kdv = tl * 18 / 100;
    insertRow(c, QStringLiteral("Satis_Alt"),
              {{QStringLiteral("Islem_No"), header},
               {QStringLiteral("Islem_Turu"), kind},
               {QStringLiteral("Mal_Kodu"), QStringLiteral("S%1").arg(card, 3, 10, QLatin1Char('0'))},
               {QStringLiteral("Mal_Adi"), QStringLiteral("Ürün %1").arg(card)},
               {QStringLiteral("Miktar"), miktar},
               {QStringLiteral("Fiyat"), fiyat},
               {QStringLiteral("Fiyat_Kur"), dollar ? QStringLiteral("USD") : QStringLiteral("TL")},
               {QStringLiteral("Tutar"), tutar},
               {QStringLiteral("TLTutar"), tl},
               {QStringLiteral("Kdv_Hes"), kdv},
               {QStringLiteral("Kalan"), tl + kdv},
               {QStringLiteral("Sira_Numarasi"), double(i + 1)},
               {QStringLiteral("Miktar_Birim"), QStringLiteral("ADET")},
               {QStringLiteral("KDV_O"), 18.0},
               {QStringLiteral("Kdv_Dahil"), QStringLiteral("Dahil Değil")},
               {QStringLiteral("Indirim_Turu"), QStringLiteral("%")},
               {QStringLiteral("Masraf_Turu"), QStringLiteral("%")},
               {QStringLiteral("Ind_Tur2"), QStringLiteral("%")},
               {QStringLiteral("Mas_Tur2"), QStringLiteral("%")},
               {QStringLiteral("Stok"), QStringLiteral("EVET")},
               {QStringLiteral("Tarih"), tarih},
               {QStringLiteral("Musteri_No"), QStringLiteral("M1")},
               {QStringLiteral("Indirim_Miktari"), 0.0},
               {QStringLiteral("Masraf_Miktari"), 0.0},
               {QStringLiteral("Fat_Ind_Oran"), 0.0},
               {QStringLiteral("Fat_Mas_Oran"), 0.0}});
  }
  return header;
}

// The settings, money, customer and stock rows a document reads, then the
// header with its rate rows and kLines lines, in one transaction.
void fillCompany(Connection& c, Engine_Company& e) {
  Transaction tr(c);
  c.exec(QStringLiteral(
      "INSERT INTO Sistem (Urunlere_Taksit, Pesinat__Dahil, B_Stk_Grp, B_Stk_Mrk, B_Stk_Mdl, Islem_Kur, Masraf, "
      "Kar_Hesapla, Indirim_T, Masraf_T, Aciklama_Ekle, Alt_Toplam_Hesapma, Tek_Sip_Denetle) "
      "VALUES ('False', 'False', 0, 3, 2, 'TL', '%', 'False', 'Satış Fiyatı', 'Satış Fiyatı', 'False', 'False', "
      "'False')"));
  c.exec(QStringLiteral("INSERT INTO Baslangic (Fatura_Baslangic) VALUES (1)"));
  c.exec(QStringLiteral("INSERT INTO Hizli_Satis (F_T_S) VALUES ('False')"));
  c.exec(QStringLiteral("INSERT INTO Ana_Sistem2 (Olumsuz_Prof) VALUES ('0')"));
  c.exec(QStringLiteral("INSERT INTO Donem_Firma_Listesi (DataBaseX, Unvani, Data_Yol, Rapor_Yolu) "
                        "VALUES ('Bench', 'BENCH FİRMA', :d, :r)"),
         {{QStringLiteral("d"), e.companyString}, {QStringLiteral("r"), e.reportString}});
  c.exec(QStringLiteral("DELETE FROM Para"));
  for (const auto& [kod, ad, kur] : {std::tuple{"TL", "Türk Lirası", 1.0}, std::tuple{"USD", "Amerikan Doları", 30.0}})
    insertRow(c, QStringLiteral("Para"),
              {{QStringLiteral("Kisaltma"), QString::fromUtf8(kod)},
               {QStringLiteral("Parabirimi"), QString::fromUtf8(ad)},
               {QStringLiteral("Kur"), kur}});
  insertRow(c, QStringLiteral("Musteri"),
            {{QStringLiteral("Musteri_No"), QStringLiteral("M1")},
             {QStringLiteral("Ad"), QStringLiteral("Bench Müşteri")},
             {QStringLiteral("Satis_Tipi"), QStringLiteral("False")},
             {QStringLiteral("Vade_Opsiyon"), 30.0},
             {QStringLiteral("Opsiyon_Turu"), QStringLiteral("Gün")}});
  // Each card with the unit its lines are typed in.
  for (int i = 1; i <= kStockCards; ++i) {
    const QString kod = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    insertRow(c, QStringLiteral("Stok"),
              {{QStringLiteral("Mal_Kodu"), kod},
               {QStringLiteral("Mal_Adi"), QStringLiteral("Ürün %1").arg(i)},
               {QStringLiteral("Birim"), QStringLiteral("ADET")},
               {QStringLiteral("Alis_Fiyat1"), double(10 * i)},
               {QStringLiteral("Alis_Kur1"), QStringLiteral("TL")}});
    insertRow(c, QStringLiteral("Birim"),
              {{QStringLiteral("Mal_Kodu"), kod}, {QStringLiteral("Miktar"), 1.0}, {QStringLiteral("Birim"), QStringLiteral("ADET")}});
  }

  const QDate tarih(2026, 12, 1);
  insertRow(c, QStringLiteral("Satis_Islem"),
            {{QStringLiteral("Islem_Turu"), kIslemTuru},
             {QStringLiteral("Musteri_No"), QStringLiteral("M1")},
             {QStringLiteral("Ad"), QStringLiteral("Bench Müşteri")},
             {QStringLiteral("Tarih"), tarih},
             {QStringLiteral("Aciklama"), QStringLiteral("Açıklama A")},
             {QStringLiteral("Kalan_Banka"), QStringLiteral("False")},
             {QStringLiteral("Kdv_Ayri"), QStringLiteral("B")},
             {QStringLiteral("Kalan_Kur"), QStringLiteral("TL")},
             {QStringLiteral("Gen_Ind_Tur"), QStringLiteral("False")},
             {QStringLiteral("Gen_Ind_Kur"), QStringLiteral("%")},
             {QStringLiteral("Gen_Ind_Mik"), 25.0},
             {QStringLiteral("Gen_Mas_Kur"), QStringLiteral("TL")},
             {QStringLiteral("Gen_Mas_Mik"), 0.0},
             {QStringLiteral("Irsaliye_No"), QStringLiteral("1")}});
  e.header = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Satis_Islem")).toLongLong();
  for (const auto& [kod, ad, kur] : {std::tuple{"TL", "Türk Lirası", 1.0}, std::tuple{"USD", "Amerikan Doları", 30.0}})
    insertRow(c, QStringLiteral("Islem_Kur"),
              {{QStringLiteral("Islem_No"), e.header},
               {QStringLiteral("Doviz"), QString::fromUtf8(ad)},
               {QStringLiteral("Kisaltma"), QString::fromUtf8(kod)},
               {QStringLiteral("Kur"), kur}});

  // Whole quantities and prices: every line's amount, and so the header's
  // totals, are whole liras. Every tenth line is priced in dollars.
  constexpr int kBatch = 50;
  QRandomGenerator rng(46);
  for (int start = 0; start < kLines; start += kBatch) {
    QStringList rows;
    SqlParams p;
    for (int i = start; i < qMin(kLines, start + kBatch); ++i) {
      const int k = i - start;
      const QStringList names = {QStringLiteral("mk"), QStringLiteral("ma"), QStringLiteral("mi"), QStringLiteral("fi"),
                                 QStringLiteral("fk"), QStringLiteral("tu"), QStringLiteral("tl"), QStringLiteral("kd"),
                                 QStringLiteral("ka"), QStringLiteral("sn")};
      QStringList marks;
      for (const QString& n : names) marks << QStringLiteral(":%1%2").arg(n).arg(k);
      rows << QStringLiteral(
                  "(:no, :tur, %1, 'ADET', 18, 'Dahil Değil', '%', '%', '%', '%', 'EVET', :tarih, "
                  "'M1', 0, 0, 0, 0)")
                  .arg(marks.join(QStringLiteral(", ")));
      const int card = 1 + int(rng.bounded(kStockCards));
      const bool dollar = i % 10 == 9;
      const double miktar = double(1 + rng.bounded(20));
      const double fiyat = dollar ? double(1 + rng.bounded(40)) : double(10 * card + rng.bounded(100));
      const double tutar = miktar * fiyat;
      const double tl = dollar ? tutar * 30 : tutar;
      const double kdv = tl * 18 / 100;
      p.append({QStringLiteral("mk%1").arg(k), QStringLiteral("S%1").arg(card, 3, 10, QLatin1Char('0'))});
      p.append({QStringLiteral("ma%1").arg(k), QStringLiteral("Ürün %1").arg(card)});
      p.append({QStringLiteral("mi%1").arg(k), miktar});
      p.append({QStringLiteral("fi%1").arg(k), fiyat});
      p.append({QStringLiteral("fk%1").arg(k), dollar ? QStringLiteral("USD") : QStringLiteral("TL")});
      p.append({QStringLiteral("tu%1").arg(k), tutar});
      p.append({QStringLiteral("tl%1").arg(k), tl});
      p.append({QStringLiteral("kd%1").arg(k), kdv});
      p.append({QStringLiteral("ka%1").arg(k), tl + kdv});
      p.append({QStringLiteral("sn%1").arg(k), double(i + 1)});
    }
    p.append({QStringLiteral("no"), e.header});
    p.append({QStringLiteral("tur"), kIslemTuru});
    p.append({QStringLiteral("tarih"), tarih});
    c.exec(QStringLiteral("INSERT INTO Satis_Alt (Islem_No, Islem_Turu, Mal_Kodu, Mal_Adi, Miktar, Fiyat, Fiyat_Kur, "
                          "Tutar, TLTutar, Kdv_Hes, Kalan, Sira_Numarasi, Miktar_Birim, KDV_O, Kdv_Dahil, "
                          "Indirim_Turu, Masraf_Turu, Ind_Tur2, Mas_Tur2, Stok, Tarih, Musteri_No, Indirim_Miktari, "
                          "Masraf_Miktari, Fat_Ind_Oran, Fat_Mas_Oran) VALUES ") +
               rows.join(QStringLiteral(", ")),
           p);
  }
  for (auto& [size, header] : e.entryDocuments) header = writeDocument(c, Islem_Alis, tarih, size, rng);
  e.middleLine = c.scalar(QStringLiteral("SELECT Kayit_No FROM Satis_Alt WHERE Islem_No = :no AND Sira_Numarasi = :s"),
                          {{QStringLiteral("no"), e.header}, {QStringLiteral("s"), double(kLines / 2)}})
                     .toLongLong();
  e.middleMiktar = c.scalar(QStringLiteral("SELECT Miktar FROM Satis_Alt WHERE Kayit_No = :k"),
                            {{QStringLiteral("k"), e.middleLine}})
                       .toDouble();
  tr.commit();
  if (c.engine() == Engine::PostgreSQL)
    for (const char* t : {"Satis_Alt", "Satis_Islem", "Islem_Kur", "Stok", "Birim", "Para"})
      c.exec(QStringLiteral("ANALYZE ") + QString::fromLatin1(t));
}

// What one engine's run holds while its cases run.
struct Open_Document {
  Engine_Company* e = nullptr;
  std::unique_ptr<Ticari_Belge> belge;
  bool alternate = false;
  // The purchase documents, open as their windows hold them, by size.
  std::map<int, std::unique_ptr<Ticari_Belge>> entry;
};
Open_Document current;

// The two quantities the middle line takes in turn: neither is the one it
// was written with, so the first save changes it too.
double nextMiktar() {
  current.alternate = !current.alternate;
  return current.e->middleMiktar + (current.alternate ? 1 : 2);
}

double savedMiktar(Connection& c) {
  return c
      .scalar(QStringLiteral("SELECT Miktar FROM Satis_Alt WHERE Kayit_No = :k"),
              {{QStringLiteral("k"), current.e->middleLine}})
      .toDouble();
}

void runLineSave(benchmark::State& state) {
  Ticari_Belge& b = *current.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  double miktar = 0;
  try {
    for (auto _ : state) {
      if (!s.locate(QStringLiteral("Kayit_No"), current.e->middleLine))
        throw DatabaseError(QStringLiteral("the middle line is not on the open document"));
      miktar = nextMiktar();
      s.edit();
      s.field(QStringLiteral("Miktar")).setValue(miktar);
      s.post();
    }
    if (savedMiktar(b.connection()) != miktar) throw DatabaseError(QStringLiteral("the line's Miktar was not saved"));
  } catch (const std::exception& e) {
    if (s.editing()) s.cancel();
    state.SkipWithError(e.what());
    return;
  }
  state.counters["lines"] = double(s.recordCount());
}

void runHeaderSave(benchmark::State& state) {
  Ticari_Belge& b = *current.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  QString aciklama;
  try {
    for (auto _ : state) {
      aciklama = h.field(QStringLiteral("Aciklama")).asString() == QStringLiteral("Açıklama A")
                     ? QStringLiteral("Açıklama B")
                     : QStringLiteral("Açıklama A");
      h.edit();
      h.field(QStringLiteral("Aciklama")).setValue(aciklama);
      h.post();
    }
    Connection& c = b.connection();
    const SqlParams no{{QStringLiteral("no"), current.e->header}};
    if (c.scalar(QStringLiteral("SELECT Aciklama FROM Satis_Islem WHERE Kayit_No = :no"), no).toString() != aciklama)
      throw DatabaseError(QStringLiteral("the header's Aciklama was not saved"));
    // The lines keep the general discount's share: the saves wrote none of them.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Satis_Alt WHERE Islem_No = :no AND Fat_Ind_Oran <> 25"), no)
            .toLongLong() != 0)
      throw DatabaseError(QStringLiteral("the general discount's share moved on the lines"));
  } catch (const std::exception& e) {
    if (h.editing()) h.cancel();
    state.SkipWithError(e.what());
    return;
  }
  state.counters["lines"] = double(b.TableSatis_Alt_Irs.recordCount());
}

void runEngineLine(benchmark::State& state) {
  Connection& c = current.belge->connection();
  const QString update = QStringLiteral("UPDATE Satis_Alt SET Miktar = :m WHERE Kayit_No = :k");
  const QString sums = QStringLiteral(
      "SELECT SUM(Tutar), SUM(TLTutar), SUM(Kdv_Hes), SUM(Indirim_Miktari), SUM(Masraf_Miktari), COUNT(*) "
      "FROM Satis_Alt WHERE Islem_No = :no");
  double total = 0;
  qint64 lines = 0;
  try {
    for (auto _ : state) {
      Transaction t(c);
      c.exec(update, {{QStringLiteral("m"), nextMiktar()}, {QStringLiteral("k"), current.e->middleLine}});
      QSqlQuery& q = c.run(sums, {{QStringLiteral("no"), current.e->header}});
      if (q.next()) {
        total = q.value(0).toDouble() + q.value(1).toDouble() + q.value(2).toDouble() + q.value(3).toDouble() +
                q.value(4).toDouble();
        lines = q.value(5).toLongLong();
      }
      c.release(q);
      t.commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  benchmark::DoNotOptimize(total);
  state.counters["lines"] = double(lines);
}

void runLinesReread(benchmark::State& state) {
  Dataset& s = current.belge->TableSatis_Alt_Irs;
  try {
    for (auto _ : state) s.requery();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["lines"] = double(s.recordCount());
}

// A line typed into the purchase document of `size` lines and saved; the
// line goes again, untimed, so that the document keeps its size.
void runLineEntry(benchmark::State& state, int size) {
  Ticari_Belge& b = *current.entry.at(size);
  Dataset& s = b.TableSatis_Alt_Irs;
  dialogs::Script script;  // a question would end the run, not wait
  int card = 0;
  try {
    for (auto _ : state) {
      card = card % kStockCards + 1;
      s.append();
      // The values a line is saved with; the cards hold no unit to fill
      // them from.
      const std::pair<const char*, QVariant> values[] = {
          {"Islem_Turu", Islem_Alis},
          {"Mal_Kodu", QStringLiteral("S%1").arg(card, 3, 10, QLatin1Char('0'))},
          {"Mal_Adi", QStringLiteral("Ürün %1").arg(card)},
          {"Miktar_Birim", QStringLiteral("ADET")},
          {"Miktar", double(1 + card % 7)},
          {"Fiyat", double(10 * card)},
          {"Fiyat_Kur", QStringLiteral("TL")},
          {"Kdv_Dahil", QStringLiteral("Dahil Değil")},
          {"KDV_O", 18.0},
          {"Indirim_Turu", QStringLiteral("%")},
          {"Masraf_Turu", QStringLiteral("%")},
          {"Ind_Tur2", QStringLiteral("%")},
          {"Mas_Tur2", QStringLiteral("%")},
          {"Stok", QStringLiteral("EVET")}};
      for (const auto& [column, value] : values) s.field(QLatin1String(column)).setValue(value);
      s.post();
      state.PauseTiming();
      if (s.recordCount() != size + 1) throw DatabaseError(QStringLiteral("the new line is not on the document"));
      s.deleteRecord();
      state.ResumeTiming();
    }
    if (!script.shown().isEmpty()) throw DatabaseError(QStringLiteral("asked: ") + script.shown().constFirst().text);
  } catch (const std::exception& e) {
    if (s.editing()) s.cancel();
    state.SkipWithError(e.what());
    return;
  }
  state.counters["lines"] = double(s.recordCount());
}

// Prepares the engine's company, opens the document on the modules and runs
// the engine's cases; everything is taken down again before it returns.
// False when the set-up failed.
bool runEngine(Engine_Company& e, MedianReporter& reporter) {
  Workstation_Folder home;
  bool ok = true;
  try {
    std::fprintf(stderr, "preparing %s: company, 1 document of %d lines\n", qPrintable(e.name), kLines);
    openBenchCompany(e, home, [&e](Connection& c) { fillCompany(c, e); });
    current = Open_Document{};
    current.e = &e;
    current.belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
    current.belge->Kayit_Ac(e.header);
    // One save outside the timing settles the header's totals and the
    // lines' share of the general discount.
    Dataset& h = current.belge->TableSatis_Isl_Irs;
    h.edit();
    h.post();

    for (const auto& [size, header] : e.entryDocuments) {
      auto& belge = current.entry[size];
      belge = std::make_unique<Ticari_Belge>(DataModule1->ADOZNT);
      belge->Turu_Ac(Islem_Alis);
      belge->TableSatis_Isl_Irs.locate(QStringLiteral("Kayit_No"), header);
      Dataset& eh = belge->TableSatis_Isl_Irs;
      eh.edit();
      eh.post();
    }

    for (const auto& [what, run] :
         {std::pair{"line_save", &runLineSave}, std::pair{"header_save", &runHeaderSave},
          std::pair{"engine_line", &runEngineLine}, std::pair{"lines_reread", &runLinesReread}})
      medianOfThree(benchmark::RegisterBenchmark(caseName(e, what).c_str(), run));
    for (const auto& [size, header] : e.entryDocuments)
      medianOfThree(benchmark::RegisterBenchmark(
          (caseName(e, "line_entry") + "/" + std::to_string(size)).c_str(),
          [size = size](benchmark::State& st) { runLineEntry(st, size); }));
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& err) {
    std::fprintf(stderr, "benchmark set-up failed on %s: %s\n", qPrintable(e.name), err.what());
    ok = false;
  }
  benchmark::ClearRegisteredBenchmarks();
  current.entry.clear();
  current.belge.reset();
  current = Open_Document{};
  closeBenchCompany(e, home);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  QCoreApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;

  std::vector<Engine_Company> engines;
  for (const Bench_Company& b : benchCompanies("docsave")) engines.push_back(Engine_Company{b});

  MedianReporter reporter;
  bool ok = true;
  for (Engine_Company& e : engines) ok = runEngine(e, reporter) && ok;

  std::printf("\n");
  for (const Engine_Company& e : engines)
    for (const char* what : {"line_save", "header_save"}) printTime(reporter, caseName(e, what), kTargetMs);
  for (const Engine_Company& e : engines)
    for (const char* what : {"line_save", "header_save"})
      printRatioOver(reporter, caseName(e, what), caseName(e, "engine_line"), 0);
  for (const Engine_Company& e : engines) printGrowth(reporter, caseName(e, "line_entry"), "100", "1000", 1.5);
  std::printf("where the time goes:\n");
  for (const Engine_Company& e : engines)
    printRatioOver(reporter, caseName(e, "header_save"), caseName(e, "lines_reread"), 0);
  std::fflush(stdout);
  benchmark::Shutdown();
  return ok && !reporter.failed() ? 0 : 1;
}

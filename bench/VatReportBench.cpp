// The VAT reports over a company of 1,000,000 invoice lines, on SQLite and
// PostgreSQL, each from its button to its result window (the window shown
// and closed again at once), against the engine reading a plain SQL of the
// same rows:
//
//   genel_kdv:          "Genel Kdv Raporu" (reports/Genel_Kdv.h): "Kdv
//                       Hesapla" with output "Ekran", every year: the work
//                       table Kdv_Raporu filled and shown
//   engine_genel_kdv:   the invoice lines with VAT of the invoices that are
//                       not cancelled, with their account's names, and the
//                       general-expense lines with a rate, in the report's
//                       order, read to the end
//   kdv_listesi:        "Fatura Kdv Listesi" (reports/Kdv_Raporlari.h):
//                       "İşlemi Uygula" with output "Ekran", every kind,
//                       rate and date: the VAT and base per invoice and rate,
//                       the totals per kind and the Kdv_Rapor row, shown
//   engine_kdv_listesi: the VAT and base per invoice and rate with its
//                       account's names, ordered as the list, read to the
//                       end
//
// Target: each report within 2 times its plain SQL.
//
// The company is made by the upgrade chain. Invoices of ten lines over
// three years, of the ten kinds the lists know and a few others, one in
// fifty cancelled, one in twenty with a receipt-type posting profile; lines
// at 1, 8 and 18 % with their VAT added, one in thirty with it subtracted;
// 2,000 account cards; a general-expense receipt line for every hundred
// invoice lines. BALMO_BENCH_VAT_LINES changes the number of lines.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchCompany.h"
#include "BenchMain.h"
#include "BenchModelTables.h"
#include "BenchReport.h"
#include "BenchTargets.h"
#include "data/DataModule1.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "reports/Genel_Kdv.h"
#include "reports/Kdv_Raporlari.h"

namespace {

constexpr double kRatioTarget = 2.0;
constexpr int kLinesPerInvoice = 10;
constexpr int kAccounts = 2000;

int lineCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BALMO_BENCH_VAT_LINES", &ok);
  return ok && n >= 100 ? n : 1000000;
}

void fillCompany(Connection& c, int lines) {
  const QStringList kinds = {
      QStringLiteral("Faturalı Toptan Satış"),        QStringLiteral("Faturalı Toptan Satış İade"),
      QStringLiteral("Alınan Hizmet Faturası"),       QStringLiteral("Verilen Hizmet Faturası"),
      QStringLiteral("Faturalı Perakende Satış"),     QStringLiteral("Faturalı Perakende Satış İade"),
      QStringLiteral("Express Kasa"),                 QStringLiteral("Express İade"),
      QStringLiteral("Faturalı Alış"),                QStringLiteral("Faturalı Alış İade"),
      QStringLiteral("Faturalı Konsinye"),            QStringLiteral("Toptan Satış")};
  QRandomGenerator rng(154);
  Transaction t(c);
  c.exec(QStringLiteral("INSERT INTO Fis_Turu (Fis_Adi, Fis_Turu, Cari_Entegre, Stok_Entegre) VALUES "
                        "('Bench Fatura', 'Fatura', 'True', 'True'), ('Bench Fiş', 'Fiş', 'True', 'True')"));
  {
    BenchRows cards(c, QStringLiteral("Cari_Kod"),
                    {QStringLiteral("Cari_Kod"), QStringLiteral("Ad"), QStringLiteral("Soyad")});
    for (int i = 0; i < kAccounts; ++i)
      cards.add({QStringLiteral("120.%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("FİRMA %1").arg(i),
                 QStringLiteral("LTD")});
  }
  const int invoices = std::max(1, lines / kLinesPerInvoice);
  const QDateTime start(QDate(2023, 1, 1), QTime(9, 0));
  {
    BenchRows headers(c, QStringLiteral("Satis_Islem"),
                      {QStringLiteral("Islem_Turu"), QStringLiteral("Tarih"), QStringLiteral("Fatura_No"),
                       QStringLiteral("Cari_Kod"), QStringLiteral("Fis_Turu"), QStringLiteral("Faturalandi"),
                       QStringLiteral("Kalan_Banka")});
    for (int i = 0; i < invoices; ++i) {
      const bool fis = rng.bounded(20) == 0;
      headers.add({kinds.at(int(rng.bounded(kinds.size()))),
                   start.addSecs(qint64(i) * 3 * 365 * 86400 / invoices),
                   double(i + 1),
                   QStringLiteral("120.%1").arg(rng.bounded(kAccounts), 4, 10, QLatin1Char('0')),
                   fis ? QStringLiteral("Fiş") : QStringLiteral("Fatura"),
                   fis ? QStringLiteral("Bench Fiş") : QStringLiteral("Bench Fatura"),
                   rng.bounded(50) == 0 ? QStringLiteral("True") : QStringLiteral("False")});
    }
  }
  const qint64 first = c.scalar(QStringLiteral("SELECT MIN(Kayit_No) FROM Satis_Islem")).toLongLong();
  {
    BenchRows rows(c, QStringLiteral("Satis_Alt"),
                   {QStringLiteral("Islem_No"), QStringLiteral("Mal_Kodu"), QStringLiteral("Kdv_O"),
                    QStringLiteral("Kdv"), QStringLiteral("TLTutar"), QStringLiteral("Kdv_Ekle"),
                    QStringLiteral("Kdv_Dahil"), QStringLiteral("Stok"), QStringLiteral("Sira_Numarasi")});
    const double rates[] = {1, 8, 18};
    for (int l = 0; l < lines; ++l) {
      const double rate = rates[rng.bounded(3)];
      const double amount = 1 + rng.bounded(100000) / 100.0;
      rows.add({first + l / kLinesPerInvoice, QStringLiteral("ST%1").arg(rng.bounded(5000)), rate,
                amount * rate / 100, amount, rng.bounded(30) == 0 ? QStringLiteral("-") : QStringLiteral("+"),
                QStringLiteral("Dahil Değil"), QStringLiteral("EVET"), double(l % kLinesPerInvoice + 1)});
    }
  }
  {
    BenchRows expenses(c, QStringLiteral("Taksilat_Alt"),
                       {QStringLiteral("Islem_Turu"), QStringLiteral("Car_Kod"), QStringLiteral("Tarih"),
                        QStringLiteral("Kdv"), QStringLiteral("Kdv_Dur"), QStringLiteral("TLTutar"),
                        QStringLiteral("Doviz"), QStringLiteral("Miktar")});
    const int n = std::max(1, lines / 100);
    for (int i = 0; i < n; ++i)
      expenses.add({QStringLiteral("Genel Giderler"),
                    QStringLiteral("120.%1").arg(rng.bounded(kAccounts), 4, 10, QLatin1Char('0')),
                    start.addSecs(qint64(i) * 3 * 365 * 86400 / n), 18.0,
                    i % 2 ? QStringLiteral("True") : QStringLiteral("False"), 10 + i % 1000 / 10.0,
                    QStringLiteral("TL"), 10 + i % 1000 / 10.0});
  }
  t.commit();
  c.exec(QStringLiteral("ANALYZE"));
}

// The statements of the plain reads: the general report's two, in its
// order; the list's one.
const QString kCards = QStringLiteral(
    "Left Join (Select Cari_Kod,Min(Ad) As Ad,Min(Soyad) As Soyad From Cari_Kod Group By Cari_Kod) Kartlar");
QString genelFaturaSql() {
  return QStringLiteral(
             "Select Satis_Islem.Cari_Kod,Kartlar.Ad,Kartlar.Soyad,Satis_Alt.Kdv_O,"
             "Satis_Islem.Islem_Turu,Satis_Islem.Tarih,Satis_Alt.Kdv,Satis_Alt.TLTutar,Satis_Islem.Fatura_No "
             "From Satis_Alt Inner Join Satis_Islem On Satis_Alt.Islem_No=Satis_Islem.Kayit_No %1 "
             "On Kartlar.Cari_Kod=Satis_Islem.Cari_Kod Where Satis_Islem.Fis_Turu<>:Fis_Turu and "
             "Satis_Alt.Kdv_Ekle=:Kdv_Ekle and (Satis_Islem.Islem_Turu like :T1 or Satis_Islem.Islem_Turu=:T2 or "
             "Satis_Islem.Islem_Turu=:T3 or Satis_Islem.Islem_Turu=:T4 or Satis_Islem.Islem_Turu=:T5) and "
             "Satis_Alt.Kdv>0 and Coalesce(Satis_Islem.Kalan_Banka,'False')<>:Iptal "
             "Order By Satis_Islem.Tarih,Satis_Islem.Kayit_No,Satis_Alt.Kayit_No")
      .arg(kCards);
}
SqlParams genelFaturaParams() {
  return {{QStringLiteral("Fis_Turu"), QStringLiteral("Fiş")},
          {QStringLiteral("Kdv_Ekle"), QStringLiteral("+")},
          {QStringLiteral("T1"), QStringLiteral("%Faturalı%")},
          {QStringLiteral("T2"), QStringLiteral("Express Kasa")},
          {QStringLiteral("T3"), QStringLiteral("Express İade")},
          {QStringLiteral("T4"), QStringLiteral("Alınan Hizmet Faturası")},
          {QStringLiteral("T5"), QStringLiteral("Verilen Hizmet Faturası")},
          {QStringLiteral("Iptal"), QStringLiteral("True")}};
}
QString genelGiderSql() {
  return QStringLiteral(
             "Select Taksilat_Alt.Car_Kod,Taksilat_Alt.Tarih,Taksilat_Alt.Islem_Turu,Taksilat_Alt.Kdv,"
             "Taksilat_Alt.Kdv_Dur,Taksilat_Alt.TLTutar,Kartlar.Ad,Kartlar.Soyad From Taksilat_Alt %1 "
             "On Kartlar.Cari_Kod=Taksilat_Alt.Car_Kod Where Taksilat_Alt.Islem_Turu=:Islem_Turu and "
             "Taksilat_Alt.Kdv>0 and Taksilat_Alt.TLTutar>0 Order By Taksilat_Alt.Tarih,Taksilat_Alt.Kayit_No")
      .arg(kCards);
}
QString listeSql() {
  return QStringLiteral(
             "Select Satis_Islem.Kayit_No,Satis_Islem.Fatura_No,Satis_Islem.Tarih,Satis_Islem.Cari_Kod,"
             "Satis_Islem.Islem_Turu,Kartlar.Ad,Kartlar.Soyad,Satis_Alt.Kdv_O,Sum(Satis_Alt.Kdv),"
             "Sum(Satis_Alt.TLTutar) From Satis_Islem Inner Join Satis_Alt On Satis_Islem.Kayit_No=Satis_Alt.Islem_No "
             "Inner Join Fis_Turu On Satis_Islem.Faturalandi=Fis_Turu.Fis_Adi %1 "
             "On Kartlar.Cari_Kod=Satis_Islem.Cari_Kod Where Fis_Turu.Fis_Turu<>:Fis_Turu and "
             "Satis_Alt.Kdv_Ekle=:Kdv_Ekle and Coalesce(Satis_Islem.Kalan_Banka,'False')<>:Iptal and "
             "(Satis_Islem.Islem_Turu like :T1 or Satis_Islem.Islem_Turu=:T2 or Satis_Islem.Islem_Turu=:T3 or "
             "Satis_Islem.Islem_Turu=:T4 or Satis_Islem.Islem_Turu=:T5) "
             "Group By Satis_Islem.Islem_Turu,Satis_Alt.Kdv_O,Satis_Islem.Kayit_No,Satis_Islem.Fatura_No,"
             "Satis_Islem.Tarih,Satis_Islem.Cari_Kod,Kartlar.Ad,Kartlar.Soyad "
             "Order By Satis_Islem.Islem_Turu,Satis_Alt.Kdv_O,Satis_Islem.Tarih,Satis_Islem.Fatura_No,"
             "Satis_Islem.Kayit_No")
      .arg(kCards);
}

// The statements read to their end, every value touched; the rows read.
int readAll(Connection& c, const std::vector<std::pair<QString, SqlParams>>& statements) {
  int rows = 0;
  for (const auto& [sql, params] : statements) {
    QSqlQuery& q = c.run(sql, params);
    const int width = q.record().count();
    while (q.next()) {
      for (int f = 0; f < width; ++f) benchmark::DoNotOptimize(q.value(f));
      ++rows;
    }
    c.release(q);
  }
  return rows;
}

void runEngine(benchmark::State& state, int which) {
  int rows = 0;
  try {
    for (auto _ : state) {
      if (which == 0)
        rows = readAll(DataModule1->ADOZNT,
                       {{genelFaturaSql(), genelFaturaParams()},
                        {genelGiderSql(), {{QStringLiteral("Islem_Turu"), QStringLiteral("Genel Giderler")}}}});
      else
        rows = readAll(DataModule1->ADOZNT, {{listeSql(), genelFaturaParams()}});
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

// A report's button pressed with its output on the screen: the result
// window is shown and closed at once; the case reports the rows it shows.
void runReport(benchmark::State& state, bool genel) {
  int rows = 0;
  try {
    for (auto _ : state) {
      dialogs::Script script;
      script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
      if (genel) {
        TFormGenel_Kdv_Raporu w(nullptr);
        rows = w.BitBtn1Click();
      } else {
        TFormKdv_Raporlari w(nullptr);
        w.Label6->setText(QStringLiteral("Kdv_Listesi"));
        w.BitBtn1Click();
        rows = w.QueryKdvRapor.recordCount();
      }
      for (const auto& m : script.shown())
        if (m.kind != dialogs::Kind::Dialog) throw DatabaseError(QStringLiteral("asked: ") + m.text);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["rows"] = rows;
}

std::string caseName(const Bench_Company& e, const char* what) {
  return std::string("vat_report/") + e.name.toStdString() + "/" + what;
}

bool runCompany(Bench_Company& e, MedianReporter& reporter, int lines) {
  Workstation_Folder home;
  bool ok = true;
  try {
    std::fprintf(stderr, "preparing %s: %d invoice lines\n", qPrintable(e.name), lines);
    openBenchCompany(e, home, [lines](Connection& c) { fillCompany(c, lines); });
    medianOfThree(benchmark::RegisterBenchmark(caseName(e, "genel_kdv").c_str(),
                                               [](benchmark::State& st) { runReport(st, true); }));
    medianOfThree(benchmark::RegisterBenchmark(caseName(e, "engine_genel_kdv").c_str(),
                                               [](benchmark::State& st) { runEngine(st, 0); }));
    medianOfThree(benchmark::RegisterBenchmark(caseName(e, "kdv_listesi").c_str(),
                                               [](benchmark::State& st) { runReport(st, false); }));
    medianOfThree(benchmark::RegisterBenchmark(caseName(e, "engine_kdv_listesi").c_str(),
                                               [](benchmark::State& st) { runEngine(st, 1); }));
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& err) {
    std::fprintf(stderr, "benchmark set-up failed on %s: %s\n", qPrintable(e.name), err.what());
    ok = false;
  }
  benchmark::ClearRegisteredBenchmarks();
  closeBenchCompany(e, home);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  settleProcess();
  // The result windows are made and closed without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!initBenchmark(argc, argv)) return 1;
  const int lines = lineCount();
  std::vector<Bench_Company> engines = benchCompanies("vat");
  MedianReporter reporter;
  bool ok = true;
  for (Bench_Company& e : engines) ok = runCompany(e, reporter, lines) && ok;

  std::printf("\n");
  for (const Bench_Company& e : engines) {
    printRatioOver(reporter, caseName(e, "genel_kdv"), caseName(e, "engine_genel_kdv"), kRatioTarget);
    printRatioOver(reporter, caseName(e, "kdv_listesi"), caseName(e, "engine_kdv_listesi"), kRatioTarget);
  }
  std::fflush(stdout);
  benchmark::Shutdown();
  return ok && !reporter.failed() ? 0 : 1;
}

// The instalment card: due periods of an account's ledger, netted first in,
// first out, in this session's twin of the work table Borc_Alacak.
#include "data/Taksit_Karti.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

const char* const kTable = "Borc_Alacak";
const char* const kTemplate = "Taksit_Kart.frf";
const char* const kBorc = "Borç";
const char* const kAlacak = "Alacak";
// Borc_Alacak.Ad is shorter than Musteri.Ad.
const int kAdWidth = 50;

Connection& reportConnection() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // This session's own rows: another workstation's run never sees them.
  rapor.makeTemporaryTwin(L(kTable));
  return rapor;
}

enum class Period { Month, Day, Week };

Period periodSetting() {
  const QString v = setting(L("Tks_Gun"));
  if (v == QLatin1String("True")) return Period::Day;
  if (v == QLatin1String("Haft")) return Period::Week;
  return Period::Month;
}

// Sorts the periods: currency, then undated before dated, then by the first
// day of the period (the Monday of a week, the day itself, 0 for a month),
// so periods follow the calendar even where a week number wraps round.
using PeriodKey = std::tuple<QString, int, int, qint64, int>;  // Doviz, Yil, Ay, first day, Gun

struct PeriodSum {
  double kalan = 0;
};

void loadCustomer(const QString& cariKod) {
  if (setting(L("Musteri_Yuzde")) != QLatin1String("0")) {
    DataModule2->Musteri_Bul(cariKod, false, L("Cari_Kod"));
  } else {
    DataModule2->findAllCustomers(false);
    DataModule2->TableMusteri.locate(L("Cari_Kod"), cariKod);
  }
}

// The netting on a connection whose twin of Borc_Alacak is made.
void mahsup(Connection& rapor, const QString& cariKod, const QString& doviz, const QString& tur, double miktar,
            const TaksitDonemi& donem) {
  double rest = settleAmount(miktar);
  while (rest > 0) {
    QSqlQuery& q = rapor.run(L("Select Kayit_no, Tur, Miktar From Borc_Alacak Where Cari_Kod=:Cari_Kod and "
                               "Doviz=:Doviz Order By Kayit_no LIMIT 1"),
                             {{L("Cari_Kod"), cariKod}, {L("Doviz"), doviz}});
    std::optional<qint64> kayitNo;
    QString openTur;
    double open = 0;
    if (q.next()) {
      kayitNo = q.value(0).toLongLong();
      openTur = q.value(1).toString();
      open = settleAmount(q.value(2).toDouble());
    }
    rapor.release(q);

    if (!kayitNo || openTur == tur) {
      rapor.exec(L("INSERT INTO Borc_Alacak (Cari_Kod, Miktar, Tur, Doviz, Ad, Soyad, Telefon, Gun, Ay, Yil) "
                   "VALUES (:Cari_Kod, :Miktar, :Tur, :Doviz, :Ad, :Soyad, :Telefon, :Gun, :Ay, :Yil)"),
                 {{L("Cari_Kod"), cariKod},
                  {L("Miktar"), rest},
                  {L("Tur"), tur},
                  {L("Doviz"), doviz},
                  {L("Ad"), donem.ad.left(kAdWidth)},
                  {L("Soyad"), donem.soyad},
                  {L("Telefon"), donem.telefon},
                  {L("Gun"), donem.gun},
                  {L("Ay"), donem.ay},
                  {L("Yil"), donem.yil}});
      return;
    }
    if (rest >= open) {
      rapor.exec(L("DELETE FROM Borc_Alacak Where Kayit_no=:Kayit_no"), {{L("Kayit_no"), *kayitNo}});
      rest = settleAmount(rest - open);
    } else {
      rapor.exec(L("UPDATE Borc_Alacak SET Miktar=:Miktar Where Kayit_no=:Kayit_no"),
                 {{L("Miktar"), settleAmount(open - rest)}, {L("Kayit_no"), *kayitNo}});
      return;
    }
  }
}

}  // namespace

void Borc_Alacak_Mahsup(const QString& cariKod, const QString& doviz, const QString& tur, double miktar,
                        const TaksitDonemi& donem) {
  if (settleAmount(miktar) <= 0) return;
  mahsup(reportConnection(), cariKod, doviz, tur, miktar, donem);
}

void Taksit_Karti_Hazirla(const QString& cariKod, const QString& noPrint, const QString& clear, double odenen,
                          const QDateTime& odemeZamani, QWidget* parent) {
  loadCustomer(cariKod);

  // The ledger rows of the account with its customer card; a code without a
  // card gives none. Periods are formed here rather than by the engine, so
  // both engines number weeks and place undated rows alike.
  Dataset& s = DataModule1->ADOQueryTaksitSonuc;
  s.close();
  s.setConnection(&DataModule1->ADOZNT);
  s.setSql(
      L("Select GCari.Borc, GCari.Alacak, GCari.Doviz, GCari.Vade, Musteri.Ad, Musteri.Soyad, Musteri.Tel "
        "From GCari, Musteri Where GCari.Kayit_Tur<>:Kayit_TurA and Musteri.Cari_Kod=GCari.Car_Kod "
        "and Musteri.Cari_Kod=:Cari_Kod and GCari.Tur=:Tur"));
  s.setParam(L("Kayit_TurA"), L("M"));
  s.setParam(L("Cari_Kod"), cariKod);
  s.setParam(L("Tur"), Tur_Cari);
  s.open();

  const Period period = periodSetting();
  std::map<PeriodKey, PeriodSum> periods;
  TaksitDonemi musteri;
  for (s.first(); !s.eof(); s.next()) {
    musteri.ad = s.field(L("Ad")).asString();
    musteri.soyad = s.field(L("Soyad")).asString();
    musteri.telefon = s.field(L("Tel")).asString();
    const QDate vade = s.field(L("Vade")).asDateTime().date();
    int yil = 0, ay = 0, gun = 0;
    qint64 firstDay = 0;
    if (vade.isValid()) {
      yil = vade.year();
      ay = vade.month();
      if (period == Period::Day) {
        gun = vade.day();
        firstDay = vade.toJulianDay();
      } else if (period == Period::Week) {
        gun = vade.weekNumber();
        firstDay = vade.addDays(1 - vade.dayOfWeek()).toJulianDay();
      }
    }
    // An empty currency is kept as '' so that the netting finds its rows.
    const QString doviz = s.field(L("Doviz")).isNull() ? QStringLiteral("") : s.field(L("Doviz")).asString();
    PeriodSum& sum = periods[PeriodKey{doviz, yil, ay, firstDay, gun}];
    sum.kalan += s.field(L("Borc")).asFloat() - s.field(L("Alacak")).asFloat();
  }

  Connection& rapor = reportConnection();
  {
    Transaction t(rapor);
    if (clear == QLatin1String("EVET")) rapor.exec(L("DELETE FROM Borc_Alacak"));
    for (const auto& [key, sum] : periods) {
      TaksitDonemi donem = musteri;
      donem.yil = std::get<1>(key);
      donem.ay = std::get<2>(key);
      donem.gun = std::get<4>(key);
      const double kalan = settleAmount(sum.kalan);
      if (kalan > 0)
        mahsup(rapor, cariKod, std::get<0>(key), L(kBorc), kalan, donem);
      else if (kalan < 0)
        mahsup(rapor, cariKod, std::get<0>(key), L(kAlacak), -kalan, donem);
    }
    t.commit();
  }

  // Rows of one account and currency are appended in period order and only
  // one kind stays open, so the record number orders them inside a month.
  Dataset& b = DataModule1->ADOQueryBorcAlacak;
  b.close();
  b.setConnection(&rapor);
  b.setSql(L("Select * From Borc_Alacak Order by Cari_Kod,Doviz,Yil,Ay,Kayit_no"));
  b.open();

  DataModule1->paidInstalment = odenen;
  DataModule1->paymentDate = odemeZamani.isValid() ? odemeZamani.date() : QDate::currentDate();
  if (!noPrint.isEmpty()) return;

  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L(kTemplate));
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Taksit_Kart.kreport")));
  if (report) {
    report->setDataset(&b);
    DataModule1->setGeneralReportVariables(*report);
    // The card's head, also when nothing is open.
    report->setVariable(L("Musteri_Kodu"), cariKod);
    report->setVariable(L("Musteri_Adi"), QString(musteri.ad + QLatin1Char(' ') + musteri.soyad).trimmed());
    report->setVariable(L("Musteri_Tel"), musteri.telefon);
    const QString para = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
    report->setFormat(L("Miktar"), para);
    report->setFormat(L("Odenen_Taksit"), para);
    report->preview(parent);
  }
  s.close();
  b.close();
  DataModule1->ADOQueryTaksitDokum.close();
}

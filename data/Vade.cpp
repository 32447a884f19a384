// Balances of an account from the ledger, the credit-limit check of a
// customer, and due dates by payment rule and holiday policy.
#include "data/Vade.h"

#include <QDate>
#include <QStringList>

#include "data/Balmo_Language.h"
#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "data/Globals.h"

namespace {

// The shared ADOQueryTatil is closed before its SQL is replaced and again after the test, so no
// holiday query stays open between calls. The whole QDateTime is bound, time of day included, and
// that full value is compared with Tatil_Gunu.
bool isHoliday(const QDateTime& date) {
  Dataset& q = DataModule2->ADOQueryTatil;
  q.close();
  q.setConnection(&DataModule1->ADOZNT);
  q.setSql(QStringLiteral("Select * From Tatil_Gunleri Where Tatil_Gunu=:Tarih"));
  q.setParam(QStringLiteral("Tarih"), date);
  q.open();
  const bool found = !q.isEmpty();
  q.close();
  return found;
}

// Day x of the month that starts on firstOfMonth; a day the month does not
// have (31 in April, 30 in February) is its last day.
QDate dayOfMonth(const QDate& firstOfMonth, int x) {
  // The range is tested before the cut to the month's length. Without it 0 would build an invalid
  // QDate, and 32 would quietly become the last day of the month.
  if (x < 1 || x > 31)
    throw DatabaseError(QStringLiteral("Vade günü %1 bir ayın günü olamaz: 1 ile 31 arasında olmalıdır.").arg(x));
  return QDate(firstOfMonth.year(), firstOfMonth.month(), qMin(x, firstOfMonth.daysInMonth()));
}

}  // namespace

// The policy is read only once the date has proved to be a holiday, so an unknown policy does no
// harm on other days. The four counts matter to kHolidayNextPeriod alone. Each step costs one
// query, as the moved date is tested afresh.
QDateTime Tatil_Gunu_Kaydir(const QString& politika, int hafta, int gun, const QDateTime& tarih, int ay, int yil) {
  QDateTime d = tarih;
  // Holidays are finitely many, so every walk ends on a day that is none.
  while (d.isValid() && isHoliday(d)) {
    // Returns at once, because testing the same holiday again would never end the loop.
    if (politika == kHolidaySameDay) return d;
    if (politika == kHolidayDayBefore) {
      d = d.addDays(-1);
    } else if (politika == kHolidayDayAfter) {
      d = d.addDays(1);
    } else if (politika == kHolidayNextPeriod) {
      // Only which count is positive matters, not its size: ay = 3 still moves one month at a
      // time, and the other three must be exactly 0. Each step starts from the date already moved,
      // so 31 January that became 28 February goes on to 28 March, not 31 March.
      if (hafta > 0 && gun == 0 && ay == 0 && yil == 0)
        d = d.addDays(7);
      else if (ay > 0 && hafta == 0 && gun == 0 && yil == 0)
        d = d.addMonths(1);
      else if (gun > 0 && hafta == 0 && ay == 0 && yil == 0)
        d = d.addDays(1);
      else if (yil > 0 && hafta == 0 && gun == 0 && ay == 0)
        d = d.addYears(1);
      else
        return d;  // no single period to move by: the date stays
    } else {
      return QDateTime();
    }
  }
  // An invalid tarih never enters the loop and comes back as it was given.
  return d;
}

// ---------------------------------------------------------------------------
// Balances

QStringList TDataModule1::balanceQueryHead() {
  // The part of the balance query up to From; the caller has to add the conditions and the Group
  // By on Doviz, Car_Kod and Tur. Doviz_Kuru is the _TL balance divided by the currency balance:
  // 3200 over 100 gives 32. Where the currency balance is 0 the division is avoided and the _TL
  // difference itself is returned.
  return {
      QStringLiteral("Select Sum(Borc)as Borc,Sum(Alacak) As Alacak,Sum(Borc)-Sum(Alacak) as Kalan,Doviz,Car_Kod,Tur,"),
      QStringLiteral("Case Sum(Borc)-Sum(Alacak)"),
      QStringLiteral("WHEN 0 THEN"),
      QStringLiteral("(Sum(Borc_TL)-Sum(Alacak_TL))"),
      QStringLiteral("ELSE"),
      QStringLiteral("(Sum(Borc_TL)-Sum(Alacak_TL))/(Sum(Borc)-Sum(Alacak))"),
      QStringLiteral("END"),
      QStringLiteral("As Doviz_Kuru"),
      QStringLiteral(" From GCari"),
  };
}

// The result is left open in QueryVadeSiz_Kont for the caller to read, one row for each currency,
// account and Tur. An empty doviz takes in all currencies.
void TDataModule1::Cari_Bakiye_Ac(const QString& hesapKodu, const QString& tur, const QString& doviz) {
  Dataset& q = QueryVadeSiz_Kont;
  q.close();
  QStringList lines = balanceQueryHead();
  lines << QStringLiteral("Where Car_Kod=:Car_Kod") << QStringLiteral("and Kayit_Tur<>:Kayit_Tur");
  // The optional conditions and their parameters are added under the same tests, here and after
  // setSql. Change one and the other has to follow, or the SQL and its parameters no longer match.
  if (!doviz.isEmpty()) lines << QStringLiteral("and Doviz=:Doviz");
  // For documents: account rows, and cheques and notes only while their card
  // is still in the portfolio.
  const bool portfolioOnly = tur.isEmpty() || tur == QLatin1String("Fatura");
  if (portfolioOnly)
    lines << QStringLiteral(
        " and (Tur=:Tur_Cari or (Tur=:Tur_Cek and GCari.Portfoy in (Select Portfoy From Portfoy Where "
        "Tur=:Portfoy_Tur))"
        " or (Tur=:Tur_Senet and GCari.Portfoy in (Select Portfoy From Portfoy Where Tur=:Portfoy_Tur)))");
  lines << QStringLiteral("Group By Doviz,Car_Kod,Tur");
  q.setConnection(&ADOZNT);
  q.setSql(lines.join(QLatin1Char('\n')));
  q.setParam(QStringLiteral("Car_Kod"), hesapKodu);
  q.setParam(QStringLiteral("Kayit_Tur"), QStringLiteral("M"));
  if (!doviz.isEmpty()) q.setParam(QStringLiteral("Doviz"), doviz);
  if (portfolioOnly) {
    q.setParam(QStringLiteral("Tur_Cari"), Tur_Cari);
    q.setParam(QStringLiteral("Tur_Cek"), Tur_Cek);
    q.setParam(QStringLiteral("Tur_Senet"), Tur_Senet);
    q.setParam(QStringLiteral("Portfoy_Tur"), QStringLiteral("P"));
  }
  q.open();
  // Doviz_Kuru is calculated by the Select and has no column of its own in GCari, so it is not
  // open to edits.
  q.field(QStringLiteral("Doviz_Kuru")).readOnly = true;

  // Only a call with an empty tur goes on to the due accounts hook; "Fatura" and "Risk" just open
  // the balances.
  if (!tur.isEmpty()) return;
  // The right is the signed-in user's, whatever row of the users' table a
  // window has made current.
  if (currentuser::mayShowBalances() && windowHooks.dueAccounts) windowHooks.dueAccounts(q);
}

// ---------------------------------------------------------------------------
// Credit limit

bool TDataModule1::Risk_Kont(const QString& hesapKodu, double& risk) {
  // True means that the limit is exceeded and the user has been warned. False also covers an empty
  // code, an unknown customer and a customer without a limit, all with risk at 0. The call moves
  // the current row of TableMusteri and reopens QueryVadeSiz_Kont.
  risk = 0;
  if (hesapKodu.isEmpty()) return false;
  Dataset& musteri = DataModule2->TableMusteri;
  // Musteri_Yuzde "0": the customers are read whole, as at start-up.
  bool found;
  if (setting(L("Musteri_Yuzde")) != QLatin1String("0")) {
    found = DataModule2->Musteri_Bul(hesapKodu, true, QStringLiteral("Cari_Kod"));
  } else {
    DataModule2->findAllCustomers(false);
    found = musteri.locate(QStringLiteral("Cari_Kod"), hesapKodu);
  }
  if (!found) return false;
  const double limit = musteri.field(QStringLiteral("Kredi_Limit")).asFloat();
  // A limit of 0 or less means that none is set, so the balances are not even read.
  if (limit <= 0) return false;
  const QString limitKur = musteri.field(QStringLiteral("Kredi_Kur")).asString();
  const QString adSoyad = musteri.field(QStringLiteral("Ad")).asString() + QLatin1Char(' ') +
                          musteri.field(QStringLiteral("Soyad")).asString();

  // Every open balance, converted into the limit's currency at today's rate.
  Cari_Bakiye_Ac(hesapKodu, QStringLiteral("Risk"), {});
  Dataset& q = QueryVadeSiz_Kont;
  double total = 0;
  // Kalan is debit minus credit and keeps its sign, so a credit balance lowers the risk: 1000 and
  // -300 give 700.
  for (q.first(); !q.eof(); q.next()) {
    const RateConversion c = DataModule2->Doviz_Cevir(limitKur, q.field(QStringLiteral("Doviz")).asString(),
                                                      q.field(QStringLiteral("Kalan")).asFloat(), QDate::currentDate());
    // One balance that cannot be converted stops the check, since leaving it out would give a
    // wrong total.
    if (!c.ok())
      throw DatabaseError(adSoyad + QStringLiteral(" için risk hesaplanamadı: ") +
                          (c.missingCurrency.isEmpty() ? QStringLiteral("risk limitinin para birimi boş")
                                                       : c.missingCurrency + QStringLiteral(" kuru yok")) +
                          QStringLiteral("...!"));
    total += c.amount;
  }
  // Handed out before the comparison, so the caller gets the total within the limit too. A risk
  // equal to the limit does not exceed it.
  risk = total;
  if (limit >= risk) return false;

  auto withCurrency = [&](double v) -> QString {
    return displayformat::formatNumber(Fiyat_Formati, v) + QLatin1Char(' ') + limitKur;
  };
  dialogs::warning(QStringList{adSoyad + QStringLiteral(" Risk Limitini Aştı...!"),
                               QStringLiteral("Belirlenen Risk Limiti..........:=") + withCurrency(limit),
                               QStringLiteral("Şu Anki Riski...................:=") + withCurrency(risk),
                               QStringLiteral("Geçilen Risk....................:=") + withCurrency(risk - limit)}
                       .join(QStringLiteral("\n\n")),
                   QStringLiteral("Risk Limiti"));
  return true;
}

// ---------------------------------------------------------------------------
// Due dates

QDateTime TDataModule1::Vade_Hesapla(int gun, const QString& kural, const QDateTime& tarih, const QString& tatilKurali,
                                     int sabitGun) {
  if (!tarih.isValid()) throw DatabaseError(QStringLiteral("Vadesi hesaplanacak tarih boş."));
  const QDate b = tarih.date();
  // Months are stepped from the 1st, which every month has; the wanted day is applied afterwards
  // by dayOfMonth.
  const QDate monthStart(b.year(), b.month(), 1);
  // For the two monthly rules the day of the month is sabitGun, or gun when sabitGun is 0. The
  // last branch counts gun as days from tarih and ignores sabitGun.
  const int x = sabitGun != 0 ? sabitGun : gun;
  QDateTime vade;
  // With day 15, 10 March gives 15 March, 15 March stays, and 20 March gives 15 April.
  if (kural == QStringLiteral("Her Ayın"))
    vade = QDateTime(dayOfMonth(x < b.day() ? monthStart.addMonths(1) : monthStart, x), QTime(0, 0));
  else if (kural == QStringLiteral("Gelecek Ayın"))
    vade = QDateTime(dayOfMonth(monthStart.addMonths(1), x), QTime(0, 0));
  else if (kural == QLatin1String("Ay Sonu"))
    vade = QDateTime(QDate(b.year(), b.month(), b.daysInMonth()), QTime(23, 59, 59, 999));
  else
    vade = tarih.addDays(gun);
  // The 1 is passed as the day count with the other counts at 0, so kHolidayNextPeriod moves one
  // day at a time here. The result is a null date when vade is a holiday and the policy is
  // unknown.
  return Tatil_Gunu_Kaydir(tatilKurali, 0, 1, vade, 0, 0);
}

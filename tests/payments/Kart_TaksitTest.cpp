// The instalment plan of a card payment: shares after the customer's and the
// bank's rates, value dates by the channel's rule and holiday policy.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTableView>

#include "PaymentsFixture.h"
#include "data/Vade.h"
#include "payments/Kart_Taksit.h"

namespace {

// Checks the card instalment plan from Taksit_Plani and the reading of a channel row by
// Kart_Kanali_Oku. The plan tests build a Kart_Kanali in memory through kanal() and pass it to
// Taksit_Plani; they compare either each share's amounts or, through dates(), just the bank value
// dates. Holidays come from the database, so they must be inserted before the plan is computed.
// The reading test goes the other way, from inserted rows through an open Dataset to the struct's
// fields.
class Kart_Taksit : public PaymentsTest {
 protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // lines below would go on with a fixture that is half built.
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"Tatil_Gunleri", "Banka_Hesap_Durum"});
    // Both connections must drop their catalogue after the tables are created, not before, so that
    // neither goes on with one that lacks them.
    db->forgetCatalogue();
    DataModule1->ADOZNT.forgetCatalogue();
  }

  void holiday(const QDate& d) {
    db->exec(QStringLiteral("INSERT INTO Tatil_Gunleri (Tatil_Gunu, Aciklama) VALUES (:d, 'Tatil')"),
             {{QStringLiteral("d"), QDateTime(d, QTime(0, 0))}});
  }

  // Leaves both rates as Kart_Kanali initialises them; a test about amounts sets them on the
  // result.
  static Kart_Kanali kanal(const char* kural, int vadeGun, bool tamAy, const QString& politika = kHolidaySameDay,
                           int arasi = 0) {
    Kart_Kanali k;
    k.Odeme_Tar_Sekli = QString::fromUtf8(kural);
    k.Vade_Gun = vadeGun;
    k.Tam_Ay = tamAy;
    k.Tatil_Politikasi = politika;
    k.Taksit_Arasi_Gun = arasi;
    return k;
  }

  static QVector<QDate> dates(const QVector<Kart_Taksiti>& plan) {
    QVector<QDate> out;
    for (const Kart_Taksiti& t : plan) out.append(t.Bnk_Vade);
    return out;
  }
};

TEST_P(Kart_Taksit, SharesLeaveTheCustomersAndTheBanksRates) {
  // Both rates are taken from the gross share, not one after the other: 300 in 3 gives 100, the
  // customer's 5 leaves 95 and the bank's 2 leaves 98.
  struct Case {
    const char* name;
    double banka, musteri;
    int n;
    double brut;
    int count;
    double pay, fiyat, bankaYatan;
  } cases[] = {
      {"three at bank 2", 2, 0, 3, 300, 3, 100, 100, 98},
      {"customer 5 too", 2, 5, 3, 300, 3, 100, 95, 98},
      {"count 0 is one of the whole", 2, 0, 0, 250, 1, 250, 250, 245},
      {"a negative count is one too", 0, 0, -2, 80, 1, 80, 80, 80},
      {"gross 0 gives none", 2, 5, 3, 0, 0, 0, 0, 0},
      {"a refund splits as well", 2, 0, 2, -100, 2, -50, -50, -49},
  };
  const QDate tarih(2024, 4, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kart_Kanali k = kanal("Gün", 30, false);
    k.Visa_Oran = c.banka;
    k.Mus_Visa_Oran = c.musteri;
    const QVector<Kart_Taksiti> plan = Taksit_Plani(k, c.n, c.brut, tarih);
    // Fatal, because a plan of the wrong length would make the checks by index meaningless. For
    // gross 0 the plan is empty and the loop checks nothing more.
    ASSERT_EQ(plan.size(), c.count);
    for (int i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].Taksit, i + 1);
      EXPECT_DOUBLE_EQ(plan[i].Pay, c.pay);
      EXPECT_DOUBLE_EQ(plan[i].Fiyat, c.fiyat);
      EXPECT_DOUBLE_EQ(plan[i].Bnk_Ytn_Fiyat, c.bankaYatan);
    }
  }
}

TEST_P(Kart_Taksit, ValueDatesFollowTheChannelsRule) {
  // Whole months are counted from the first value date, not the previous one: January 31 gives
  // February 29, then March 31 again. With day steps, January 31 plus 30 is March 1. For a fixed
  // day already past, as the 15th on March 20, the first date falls in the next month.
  struct Case {
    const char* name;
    Kart_Kanali kanal;
    QDate tarih;
    QVector<QDate> vadeler;
  } cases[] = {
      {"days apart", kanal("Gün", 30, false), QDate(2024, 1, 31),
       {QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 4, 30)}},
      {"whole months from the first", kanal("Gün", 30, true), QDate(2024, 1, 31),
       {QDate(2024, 3, 1), QDate(2024, 4, 1), QDate(2024, 5, 1)}},
      {"whole months keep a month end short", kanal("Gün", 0, true), QDate(2024, 1, 31),
       {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)}},
      {"every month on the channel's day", kanal("Her Ayın", 15, true), QDate(2024, 3, 20),
       {QDate(2024, 4, 15), QDate(2024, 5, 15), QDate(2024, 6, 15)}},
      {"every month on the fixed later day", kanal("Her Ayın", 15, true, kHolidaySameDay, 5), QDate(2024, 3, 10),
       {QDate(2024, 3, 15), QDate(2024, 5, 5), QDate(2024, 6, 5)}},
      {"month end", kanal("Ay Sonu", 0, true), QDate(2024, 1, 10),
       {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dates(Taksit_Plani(c.kanal, 3, 300, c.tarih)), c.vadeler);
  }
}

TEST_P(Kart_Taksit, HolidaysMoveEachValueDateByThePolicy) {
  holiday(QDate(2024, 5, 10));  // the first value date
  holiday(QDate(2024, 6, 10));  // the second, a month on
  holiday(QDate(2024, 6, 11));
  // Later dates follow the first one after its move. With the day-after policy May 10 becomes May
  // 11, so the second starts at June 11, a holiday, and ends on June 12; the third is July 11,
  // although July 10 is no holiday. Weekends alone move nothing: May 11, 2024 is a Saturday.
  struct Case {
    QString politika;
    QVector<QDate> vadeler;
  } cases[] = {
      {kHolidaySameDay, {QDate(2024, 5, 10), QDate(2024, 6, 10), QDate(2024, 7, 10)}},
      {kHolidayDayAfter, {QDate(2024, 5, 11), QDate(2024, 6, 12), QDate(2024, 7, 11)}},
      {kHolidayDayBefore, {QDate(2024, 5, 9), QDate(2024, 6, 9), QDate(2024, 7, 9)}},
      {kHolidayNextPeriod, {QDate(2024, 5, 11), QDate(2024, 6, 12), QDate(2024, 7, 11)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.politika.toStdString());
    EXPECT_EQ(dates(Taksit_Plani(kanal("Gün", 30, true, c.politika), 3, 300, QDate(2024, 4, 10))), c.vadeler);
  }
}

TEST_P(Kart_Taksit, ChannelColumnsAreReadFromTheCurrentRow) {
  // The numbers in the first row differ from each other, so a field read from the wrong column
  // shows up. Tam_Ay is stored as text, and 'False' must read as false although it is not empty.
  db->exec(QStringLiteral(
      "INSERT INTO Banka_Hesap_Durum (Islem_Adi, Hesap_Kodu, Banka, Doviz, Visa_Oran, Mus_Visa_Oran, Vade_Gun, "
      "Odeme_Tar_Sekli, Taksit_Arasi_Gun, Tatil_Politikasi, Tam_Ay) VALUES "
      "('POS A', 'H1', 'B', 'TL', 2.5, 1, 30, 'Her Ayın', 7, 'Aynı Gün', 'True'), "
      "('POS B', 'H1', 'B', 'TL', 0, 0, 0, 'Gün', 0, '', 'False')"));
  Dataset q(db.get());
  // The order puts 'POS A' on the current row after open(), and next() then reaches 'POS B'.
  q.setSql(QStringLiteral("SELECT * FROM Banka_Hesap_Durum ORDER BY Islem_Adi"));
  q.open();
  Kart_Kanali a = Kart_Kanali_Oku(q);
  EXPECT_DOUBLE_EQ(a.Visa_Oran, 2.5);
  EXPECT_DOUBLE_EQ(a.Mus_Visa_Oran, 1);
  EXPECT_EQ(a.Vade_Gun, 30);
  EXPECT_EQ(a.Odeme_Tar_Sekli, QStringLiteral("Her Ayın"));
  EXPECT_EQ(a.Taksit_Arasi_Gun, 7);
  EXPECT_EQ(a.Tatil_Politikasi, kHolidaySameDay);
  EXPECT_TRUE(a.Tam_Ay);
  q.next();
  EXPECT_FALSE(Kart_Kanali_Oku(q).Tam_Ay);
  q.close();
  const Kart_Kanali none = Kart_Kanali_Oku(q);  // a closed dataset reads as an empty channel
  EXPECT_EQ(none.Vade_Gun, 0);
  EXPECT_TRUE(none.Odeme_Tar_Sekli.isEmpty());
}

// TEST_P only defines the tests; this instantiation makes them run, with the engine as the
// parameter.
BALMO_ON_BOTH_ENGINES(Kart_Taksit);

}  // namespace

// Balances from the ledger, the credit-limit check, due dates by payment rule
// and the holiday shift.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Hooks.h"
#include "data/Vade.h"
#include "fixtures/CariFixture.h"
#include "platform/Dialogs.h"

namespace {

// Posts ledger movements, customers and holidays into a test company and checks what DataModule1
// and Tatil_Gunu_Kaydir make of them. Movements go in through move() and detailRow(), and
// balances() runs Cari_Bakiye_Ac and reads the result back from QueryVadeSiz_Kont, which stays
// open for later checks. Rows of Kullanici and Sistem are written past their open datasets, so the
// tests close and reopen those before relying on them. The date tests are tables of input and
// expected due date, built on midnight values because the time of day counts in the holiday
// comparison.
QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

class Vade : public CariTest {
 protected:
  // One movement of the account; cheque and note rows name their card.
  void move(const QString& key, const QString& account, const char* side, double amount, double amountTl,
            const QString& currency = QStringLiteral("TL"), const QString& card = {}) {
    // The side names the amount column and, with "_TL" added, its lira twin: "Cari_Borc" also
    // fills "Cari_Borc_TL". Both amounts are given by the caller, so a currency movement carries
    // its own rate, as 100 USD against 3000 TL does.
    writeMovement(key, [&](Dataset& c) {
      c.field(QStringLiteral("Car_Kod")).setValue(account);
      c.field(QLatin1String(side)).setValue(amount);
      c.field(QLatin1String(side) + QStringLiteral("_TL")).setValue(amountTl);
      // All three currency fields get the same value, so the row has its currency whether its side
      // is a Cari, Cek or Senet column.
      c.field(QStringLiteral("Kur")).setValue(currency);
      c.field(QStringLiteral("Cek_Kur")).setValue(currency);
      c.field(QStringLiteral("Senet_Kur")).setValue(currency);
      c.field(QStringLiteral("Cek_No")).setValue(card);
    });
  }

  // The card's Tur affects the balance: with kind "Fatura" a cheque whose card has Tur "T" is left
  // out, with "Risk" it counts.
  void card(const QString& portfoy, const QString& tur) {
    db->exec(QStringLiteral("INSERT INTO Portfoy (Portfoy, Tur) VALUES (:p, :t)"),
             {{QStringLiteral("p"), portfoy}, {QStringLiteral("t"), tur}});
  }

  // Appends straight to GCari through TableMuavin instead of writeMovement. The row has the
  // account, kind and currency of an ordinary debit, so if the balance query took it in, the
  // amount would show up in "TL Cari".
  void detailRow(const QString& account, double borc) {
    Dataset& m = DataModule1->TableMuavin;
    TFormAnaForm::Sorgu_Ac(company(), QStringLiteral("GCari"), m, QStringLiteral("Cari_Kod"), QStringLiteral("x"));
    m.append();
    m.field(QStringLiteral("Car_Kod")).setValue(account);
    m.field(QStringLiteral("Tur")).setValue(QStringLiteral("Cari"));
    m.field(QStringLiteral("Doviz")).setValue(QStringLiteral("TL"));
    m.field(QStringLiteral("Borc")).setValue(borc);
    m.post();
  }

  // "Doviz Tur" -> remaining balance, and the rate of a currency's balance.
  QMap<QString, double> balances(const QString& account, const QString& kind, const QString& currency = {}) {
    DataModule1->Cari_Bakiye_Ac(account, kind, currency);
    Dataset& q = DataModule1->QueryVadeSiz_Kont;
    QMap<QString, double> out;
    // Collecting into a map sorted by key makes the comparison independent of the order in which
    // the query returns its rows.
    for (q.first(); !q.eof(); q.next()) {
      EXPECT_EQ(q.field(QStringLiteral("Car_Kod")).asString(), account);
      out.insert(
          q.field(QStringLiteral("Doviz")).asString() + QLatin1Char(' ') + q.field(QStringLiteral("Tur")).asString(),
          q.field(QStringLiteral("Kalan")).asFloat());
    }
    return out;
  }

  void holiday(const QDateTime& d) {
    db->exec(QStringLiteral("INSERT INTO Tatil_Gunleri (Tatil_Gunu, Aciklama) VALUES (:d, 'Tatil')"),
             {{QStringLiteral("d"), d}});
  }
};

using Balances = QMap<QString, double>;

// P1 has Tur "P" and P2 Tur "T", so the cheques come to -300 for "Fatura" and -300 - 200 = -500
// for "Risk". Dollars net to 40 - 100 = -60. Had the detail row been counted, "TL Cari" would be
// 6000 instead of 1000.
TEST_P(Vade, BalancesPerCurrencyAndKindLeaveOutDetailRows) {
  move("1", "M1", "Cari_Borc", 1000, 1000);
  move("2", "M1", "Cek_Alacak", 300, 300, "TL", "P1");
  move("3", "M1", "Cek_Alacak", 200, 200, "TL", "P2");
  move("4", "M1", "Senet_Borc", 50, 50, "TL", "S1");
  move("5", "M1", "Cari_Alacak", 100, 3000, "USD");
  move("6", "M1", "Cari_Borc", 40, 1300, "USD");
  move("7", "M2", "Cari_Borc", 7, 7);
  card("P1", "P");
  card("P2", "T");
  card("S1", "P");
  detailRow("M1", 5000);

  EXPECT_EQ(balances("M1", "Fatura"),
            (Balances{{"TL Cari", 1000}, {"TL Çek", -300}, {"TL Senet", 50}, {"USD Cari", -60}}));
  EXPECT_EQ(balances("M1", "Risk"),
            (Balances{{"TL Cari", 1000}, {"TL Çek", -500}, {"TL Senet", 50}, {"USD Cari", -60}}));
  // Narrowing to USD leaves a single row, so the rate read after the walk can only belong to the
  // dollar balance: (1300 - 3000) / (40 - 100).
  EXPECT_EQ(balances("M1", "Risk", "USD"), (Balances{{"USD Cari", -60}}));
  // The average rate of the open dollar balance: -1700 TL over -60 dollars.
  EXPECT_NEAR(DataModule1->QueryVadeSiz_Kont.field(QStringLiteral("Doviz_Kuru")).asFloat(), 1700.0 / 60, 1e-9);
  EXPECT_TRUE(balances("YOK", "Risk").isEmpty());

  // Without a kind the due-accounts window opens over the balances, when the
  // user may see accounts or there are no users.
  int shown = 0;
  WindowHooks hooks;
  hooks.dueAccounts = [&](Dataset& d) {
    ++shown;
    EXPECT_EQ(&d, &DataModule1->QueryVadeSiz_Kont);
  };
  const WindowHooksScope window(hooks);
  // An empty kind gives the cheque balance of "Fatura", -300, and the currency filter drops the
  // dollar row.
  EXPECT_EQ(balances("M1", {}, "TL"), (Balances{{"TL Cari", 1000}, {"TL Çek", -300}, {"TL Senet", 50}}));
  EXPECT_EQ(shown, 1);
  // The right is the signed-in user's: a row of the users' table that
  // happens to be current does not decide it.
  db->exec(QStringLiteral("INSERT INTO Kullanici (UserName, Cari) VALUES ('a', 'False'), ('b', 'True')"));
  DataModule1->TableKullanici.close();
  DataModule1->TableKullanici.open();
  // The table is moved to the other user's row, whose right is 'True', while the user signed in
  // below has none. The count must stay at 1.
  DataModule1->TableKullanici.last();
  CurrentUser denied;
  denied.kayitNo = 1;
  denied.userName = QStringLiteral("a");
  denied.cari = false;
  currentuser::signIn(denied);
  balances("M1", {});
  EXPECT_EQ(shown, 1);
  CurrentUser allowed = denied;
  allowed.cari = true;
  // Now the reverse: the current row is moved back to the start of the table while the signed-in
  // user has the right, so the window must open a second time.
  DataModule1->TableKullanici.first();
  currentuser::signIn(allowed);
  balances("M1", {});
  EXPECT_EQ(shown, 2);
  // The signed-in user is held outside the fixture object, so it is cleared here rather than left
  // for the next test.
  currentuser::signOut();
}

// The same two debits are measured against both currencies: 100 + 1500 / 30 = 150 in dollars, 100
// * 30 + 1500 = 4500 in lira. A limit of 0 means no limit and reports a risk of 0.
TEST_P(Vade, CreditLimitIsComparedInTheLimitsCurrency) {
  db->exec(QStringLiteral("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1), ('USD', 30)"));
  move("1", "M1", "Cari_Borc", 100, 3000, "USD");
  move("2", "M1", "Cari_Borc", 1500, 1500);
  struct Case {
    const char* yuzde;
    double limit;
    const char* kur;
    bool over;
    double risk;
  } cases[] = {
      {"1", 0, "USD", false, 0},      // no limit, whatever the balance
      {"1", 151, "USD", false, 150},  // 100 dollars + 1500 TL at 30
      {"0", 150, "USD", false, 150},  // equal is not over; the whole customer list
      {"1", 149, "USD", true, 150},  {"0", 4000, "TL", true, 4500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // Only the customer row is replaced between cases; the movements and rates stay, so the risk
    // changes with the limit's currency alone.
    db->exec(QStringLiteral("DELETE FROM Musteri"));
    db->exec(QStringLiteral("INSERT INTO Musteri (Cari_Kod, Ad, Soyad, Kredi_Limit, Kredi_Kur) "
                            "VALUES ('M1', 'Ali', 'Veli', :l, :k)"),
             {{QStringLiteral("l"), c.limit}, {QStringLiteral("k"), QString::fromLatin1(c.kur)}});
    db->exec(QStringLiteral("UPDATE Sistem SET Musteri_Yuzde = :y"),
             {{QStringLiteral("y"), QString::fromLatin1(c.yuzde)}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
    dialogs::Script script;
    // Starting from -1 proves that Risk_Kont writes the risk itself, also when the answer is 0.
    double risk = -1;
    EXPECT_EQ(DataModule1->Risk_Kont(QStringLiteral("M1"), risk), c.over);
    EXPECT_NEAR(risk, c.risk, 1e-9);
    // Stops the test when the count is wrong, since at(0) below needs a message to exist.
    ASSERT_EQ(script.shown().size(), c.over ? 1 : 0);
    if (c.over) {
      EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("Risk Limiti"));
      EXPECT_TRUE(script.shown().at(0).text.startsWith(QStringLiteral("Ali Veli Risk Limitini Aştı...!\n\n")));
      EXPECT_TRUE(script.shown().at(0).text.contains(QStringLiteral("Geçilen Risk")));
    }
  }
  double risk = -1;
  EXPECT_FALSE(DataModule1->Risk_Kont(QStringLiteral("YOK"), risk));
  EXPECT_EQ(risk, 0);
}

// "Her Ayın" stays in the month while the day has not passed, the day itself included, and
// otherwise moves to the next: the 20th with day 15 gives 15 April. A day the month lacks becomes
// its last day. "Ay Sonu" ends at the last millisecond, and "Gün" adds plain days and keeps the
// time.
TEST_P(Vade, DueDatesByRuleAtMonthEndsAndLeapYears) {
  struct Case {
    int gun;
    const char* kural;
    QDateTime tarih;
    int sabit;
    QDateTime vade;
  } cases[] = {
      {15, "Her Ayın", day(2024, 3, 20), 0, day(2024, 4, 15)},
      {15, "Her Ayın", day(2024, 3, 10), 0, day(2024, 3, 15)},
      {15, "Her Ayın", day(2024, 3, 15), 0, day(2024, 3, 15)},
      {15, "Her Ayın", day(2024, 3, 10), 5, day(2024, 4, 5)},  // the fixed day wins
      {30, "Her Ayın", day(2024, 1, 31), 0, day(2024, 2, 29)},
      {30, "Her Ayın", day(2023, 1, 31), 0, day(2023, 2, 28)},
      {31, "Her Ayın", day(2024, 4, 10), 0, day(2024, 4, 30)},  // April has no 31st
      {5, "Her Ayın", day(2024, 12, 20), 0, day(2025, 1, 5)},
      {31, "Gelecek Ayın", day(2024, 1, 10), 0, day(2024, 2, 29)},
      {31, "Gelecek Ayın", day(2023, 1, 10), 0, day(2023, 2, 28)},
      {31, "Gelecek Ayın", day(2024, 3, 5), 0, day(2024, 4, 30)},
      {31, "Gelecek Ayın", day(2024, 4, 5), 0, day(2024, 5, 31)},
      {0, "Gelecek Ayın", day(2024, 12, 5), 10, day(2025, 1, 10)},
      {0, "Ay Sonu", day(2024, 4, 10), 0, QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59, 999))},
      {0, "Ay Sonu", day(2024, 2, 1), 0, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
      {0, "Ay Sonu", day(2100, 2, 1), 0, QDateTime(QDate(2100, 2, 28), QTime(23, 59, 59, 999))},
      {30, "Gün", day(2024, 1, 31), 0, day(2024, 3, 1)},
      {0, "Gün", QDateTime(QDate(2024, 1, 31), QTime(10, 30)), 0, QDateTime(QDate(2024, 1, 31), QTime(10, 30))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kural) + " " + c.tarih.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(DataModule1->Vade_Hesapla(c.gun, QString::fromUtf8(c.kural), c.tarih, kHolidayDayAfter, c.sabit),
              c.vade);
  }
  // "Her Ayın" with neither a day nor a fixed day has no date to aim at and throws. Day 0 is
  // accepted above where a fixed day is given or the rule needs no day of the month.
  EXPECT_THROW(DataModule1->Vade_Hesapla(0, QStringLiteral("Her Ayın"), day(2024, 3, 1), kHolidaySameDay, 0),
               DatabaseError);
}

// A shifted date is tested again until it is free: the 20th goes over the 21st to the 22nd, and
// backwards the 21st goes over the 20th to the 19th. kHolidayNextPeriod steps by the given week,
// day, month or year instead. An unknown policy gives a null date only when the date is a holiday,
// and 01:00 on a holiday does not match its midnight entry.
TEST_P(Vade, HolidaysAreWalkedOverByThePolicy) {
  holiday(day(2024, 4, 20));  // Saturday
  holiday(day(2024, 4, 21));  // Sunday
  holiday(day(2024, 4, 23));
  struct Case {
    QString politika;
    int hafta, gun, ay, yil;
    QDateTime tarih, expected;
  } cases[] = {
      {kHolidayDayAfter, 0, 1, 0, 0, day(2024, 4, 20), day(2024, 4, 22)},
      {kHolidayDayBefore, 0, 1, 0, 0, day(2024, 4, 21), day(2024, 4, 19)},
      {kHolidaySameDay, 0, 1, 0, 0, day(2024, 4, 20), day(2024, 4, 20)},
      {kHolidayNextPeriod, 0, 1, 0, 0, day(2024, 4, 20), day(2024, 4, 22)},
      {kHolidayNextPeriod, 1, 0, 0, 0, day(2024, 4, 21), day(2024, 4, 28)},
      {kHolidayNextPeriod, 0, 0, 1, 0, day(2024, 4, 23), day(2024, 5, 23)},
      {kHolidayNextPeriod, 0, 0, 0, 1, day(2024, 4, 23), day(2025, 4, 23)},
      {kHolidayDayAfter, 0, 1, 0, 0, day(2024, 4, 22), day(2024, 4, 22)},  // no holiday
      {QString(), 0, 1, 0, 0, day(2024, 4, 22), day(2024, 4, 22)},          // no holiday, no policy
      {QString(), 0, 1, 0, 0, day(2024, 4, 20), QDateTime()},               // unknown policy
      {kHolidayDayAfter, 0, 1, 0, 0, day(2024, 4, 20).addSecs(3600), day(2024, 4, 20).addSecs(3600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.politika.toStdString() + " " + c.tarih.toString(Qt::ISODate).toStdString());
    // The date stands between the days and the months in this call, unlike in the struct; the
    // counts are all int, so a swapped pair would still compile.
    EXPECT_EQ(Tatil_Gunu_Kaydir(c.politika, c.hafta, c.gun, c.tarih, c.ay, c.yil), c.expected);
  }
  // Due dates move off holidays too.
  EXPECT_EQ(DataModule1->Vade_Hesapla(10, QStringLiteral("Gün"), day(2024, 4, 10), kHolidayDayAfter, 0),
            day(2024, 4, 22));
  EXPECT_EQ(DataModule1->Vade_Hesapla(23, QStringLiteral("Her Ayın"), day(2024, 4, 10), kHolidayDayBefore, 0),
            day(2024, 4, 22));
  // 21 April is the raw due date; it and the 20th are holidays, so the policy walks back to the
  // 19th.
  EXPECT_EQ(DataModule1->Vade_Hesapla(21, QStringLiteral("Gelecek Ayın"), day(2024, 3, 10), kHolidayDayBefore, 0),
            day(2024, 4, 19));
}

// The TEST_P bodies above run only through this instantiation, once for each engine.
BALMO_ON_BOTH_ENGINES(Vade);

}  // namespace

// The statement printer: the running balance of each account (per currency,
// or across currencies in a local-currency statement), the balance carried
// in from before the period, the interest figures against a fixed day, the
// account card of each row, and the customer card's statement (F6) shown
// through the printer.
#include <QDateTime>

#include "CustomerListFixture.h"
#include "accounts/DevirliCariDokum.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Report.h"

namespace {

struct Row {
  const char* account;
  const char* currency;
  const char* date;  // "yyyy-MM-dd" or "yyyy-MM-dd HH:mm"
  const char* due;   // empty: none
  double borc, alacak;
  double borcTL = -1, alacakTL = -1;  // -1: as Borc and Alacak
  const char* kind = "A";
};

QDateTime at(const char* text) {
  const QString t = QString::fromLatin1(text);
  return t.size() > 10 ? QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"))
                       : QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
}

class DevirliCariDokumTest : public CustomerListTest {
 protected:
  void SetUp() override {
    CustomerListTest::SetUp();
    if (HasFatalFailure()) return;
    Fiyat_Formati = L("#,##0.00");
    db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Adres1, Il) VALUES "
               "('120.01', 'ALİ', 'VELİ', 'ÇARŞI 1', 'İZMİR'), ('120.02', 'AYŞE', 'KARA', 'PAZAR 2', 'BURSA')"));
  }
  void TearDown() override {
    Fiyat_Formati.clear();
    CustomerListTest::TearDown();
  }

  void post(const QVector<Row>& rows) {
    for (const Row& r : rows)
      db->exec(L("INSERT INTO GCari (Car_Kod, Cari_Kod, Doviz, Tarih, Vade, Borc, Alacak, Borc_TL, Alacak_TL, Tur, "
                 "Kayit_Tur) VALUES (:k, :ck, :d, :t, :v, :b, :a, :bt, :at, :tur, :kt)"),
               {{L("k"), L(r.account)},
                {L("ck"), QString(L(r.account) + L(" ") + L(r.currency))},
                {L("d"), L(r.currency)},
                {L("t"), QVariant(at(r.date))},
                {L("v"), *r.due ? QVariant(at(r.due)) : QVariant(QVariant::DateTime)},
                {L("b"), QVariant(r.borc)},
                {L("a"), QVariant(r.alacak)},
                {L("bt"), QVariant(r.borcTL < 0 ? r.borc : r.borcTL)},
                {L("at"), QVariant(r.alacakTL < 0 ? r.alacak : r.alacakTL)},
                {L("tur"), L("Cari")},
                {L("kt"), L(r.kind)}});
  }

  QVector<double> column(const DevirliCariDokum& p, const char* name) {
    QVector<double> v;
    for (int r = 0; r < p.rowCount(); ++r) v << p.value(r, L(name)).toDouble();
    return v;
  }
  QStringList texts(const DevirliCariDokum& p, const char* name) {
    QStringList v;
    for (int r = 0; r < p.rowCount(); ++r) v << p.value(r, L(name)).toString();
    return v;
  }
};
BALMO_ON_BOTH_ENGINES(DevirliCariDokumTest);

}  // namespace

// The balance runs per account and currency in the statement's order and
// restarts where the key changes; a local-currency statement runs one balance
// per account over all its currencies in Borc_TL - Alacak_TL.
TEST_P(DevirliCariDokumTest, RunningBalancePerGroup) {
  post({{"120.01", "TL", "2024-01-02", "", 100, 0},
        {"120.01", "TL", "2024-01-05", "", 0, 30},
        {"120.01", "USD", "2024-01-03", "", 10, 0, 300, 0},
        {"120.01", "USD", "2024-01-04", "", 0, 4, 0, 120},
        {"120.02", "TL", "2024-01-01", "", 0, 20},
        {"120.02", "TL", "2024-01-06", "", 50, 0}});
  struct Case {
    const char* name;
    bool local;
    const char* order;
    QVector<double> kalan;
  } cases[] = {
      {"per account and currency", false, "Doviz,Car_Kod,Tarih", {100, 70, -20, 30, 10, 6}},
      {"local currency", true, "Car_Kod,Tarih", {100, 400, 280, 250, -20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevirliCariDokum p(*db);
    p.yerelPara = c.local;
    p.setStatement(L("Select * From GCari Order By ") + L(c.order), {});
    p.open();
    EXPECT_EQ(column(p, "Kalan"), c.kalan);
    for (int r = 0; r < p.rowCount(); ++r) {
      const double k = c.kalan[r];
      EXPECT_EQ(p.value(r, L("Borc_Kalan")).toDouble(), k > 0 ? k : 0) << r;
      EXPECT_EQ(p.value(r, L("Alacak_Kalan")).toDouble(), k < 0 ? -k : 0) << r;
    }
  }
}

// Amounts that cancel leave a balance of exactly 0, neither debit nor credit.
TEST_P(DevirliCariDokumTest, ZeroBalanceIsNeitherDebitNorCredit) {
  post({{"120.01", "TL", "2024-01-01", "", 0.1, 0},
        {"120.01", "TL", "2024-01-02", "", 0.2, 0},
        {"120.01", "TL", "2024-01-03", "", 0, 0.3}});
  DevirliCariDokum p(*db);
  p.setStatement(L("Select * From GCari Order By Doviz,Car_Kod,Tarih"), {});
  p.open();
  ASSERT_EQ(p.rowCount(), 3);
  EXPECT_EQ(p.value(2, L("Kalan")).toDouble(), 0.0);
  EXPECT_EQ(p.value(2, L("Borc_Kalan")).toDouble(), 0.0);
  EXPECT_EQ(p.value(2, L("Alacak_Kalan")).toDouble(), 0.0);
}

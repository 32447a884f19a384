// The statement printer: the running balance of each account (per currency,
// or across currencies in a local-currency statement), the balance carried
// in from before the period, the interest figures against a fixed day, the
// account card of each row, and the customer card's statement (F6) shown
// through the printer.
#include <QDateTime>

#include <QFile>
#include <QPushButton>
#include "CustomerListFixture.h"

#include "accounts/DevirliCariDokum.h"
#include "accounts/Musteri.h"
#include "accounts/MusteriSayfalari.h"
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
    db->exec(
        L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad, Adres1, Il) VALUES "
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

// With the carry-forward on, the first row of an account in the period starts
// from the balance of the account's rows before it (within the condition's
// filters); an account with rows only before the period does not appear.
TEST_P(DevirliCariDokumTest, CarryForwardBeforeThePeriod) {
  post({{"120.01", "TL", "2024-01-10", "", 500, 0},
        {"120.01", "TL", "2024-02-10", "", 0, 200},
        {"120.01", "TL", "2024-02-11", "", 1000, 0, -1, -1, "M"},  // a detail row: never summed
        {"120.01", "USD", "2024-02-12", "", 7, 0, 210, 0},
        {"120.01", "TL", "2024-03-05", "", 100, 0},
        {"120.01", "TL", "2024-03-06", "", 0, 40},
        {"120.01", "USD", "2024-03-07", "", 3, 0, 90, 0},
        {"120.02", "TL", "2024-01-15", "", 999, 0}});  // only before the period
  const QVariantMap period{{L("Tarih"), at("2024-03-01")}, {L("Tarih1"), at("2024-03-31")}};
  struct Case {
    const char* name;
    bool local;
    const char* w;  // besides the date range and Kayit_Tur
    const char* d;  // after "Tarih<:Tarih and Car_Kod=:Car_Kod"
    const char* order;
    QVector<double> kalan;
    QStringList devirKalan;
    QVector<double> sumBorc;
  } cases[] = {
      {"per currency",
       false,
       "",
       " and Kayit_Tur<>'M' and Doviz=:Doviz",
       "Doviz,Car_Kod,Tarih",
       {400, 360, 10},
       {L("300,00"), L("300,00"), L("7,00")},
       {500, 500, 7}},
      {"debit rows only",
       false,
       " and Borc>0",
       " and Borc>0 and Kayit_Tur<>'M' and Doviz=:Doviz",
       "Doviz,Car_Kod,Tarih",
       {600, 10},
       {L("500,00"), L("7,00")},
       {500, 7}},
      {"local currency",
       true,
       "",
       " and Kayit_Tur<>'M'",
       "Car_Kod,Tarih",
       {610, 570, 660},
       {L("510,00"), L("510,00"), L("510,00")},
       {710, 710, 710}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevirliCariDokum p(*db);
    p.devir = 56;
    p.yerelPara = c.local;
    p.setStatement(L("Select * From GCari Where Tarih>=:Tarih and Tarih<=:Tarih1 and Kayit_Tur<>'M'") + L(c.w) +
                       L(" Order By ") + L(c.order),
                   period);
    p.setCarryForward(L("Tarih<:Tarih and Car_Kod=:Car_Kod") + L(c.d), {});
    p.open();
    EXPECT_EQ(column(p, "Kalan"), c.kalan);
    EXPECT_EQ(texts(p, "Devir_Kalan"), c.devirKalan);
    EXPECT_EQ(column(p, "SUMOFBorc"), c.sumBorc);
    EXPECT_FALSE(texts(p, "Car_Kod").contains(L("120.02")));
    EXPECT_EQ(p.value(0, L("Devir_Aciklama")).toString(), L("DEVREDEN YEKÜN...:"));
  }

  // Carry-forward off: no carry, no carry texts.
  DevirliCariDokum p(*db);
  p.setStatement(L("Select * From GCari Where Tarih>=:Tarih and Tarih<=:Tarih1 Order By Doviz,Car_Kod,Tarih"), period);
  p.setCarryForward(L("Tarih<:Tarih and Car_Kod=:Car_Kod and Doviz=:Doviz"), {});
  p.open();
  EXPECT_EQ(column(p, "Kalan"), (QVector<double>{100, 60, 3}));
  EXPECT_EQ(texts(p, "Devir_Aciklama"), (QStringList{QString(), QString(), QString()}));
  EXPECT_TRUE(p.value(0, L("SUMOFBorc")).isNull());
}

// More accounts than one carry statement takes: every group still gets its
// own carry and its own card, whichever statement summed it.
TEST_P(DevirliCariDokumTest, CarryAndCardsOfManyAccounts) {
  constexpr int kAccounts = 430;
  {
    Transaction t(*db);
    for (int i = 0; i < kAccounts; ++i) {
      const QString kod = QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
      db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad) VALUES (:k, :ad)"),
               {{L("k"), QVariant(kod)}, {L("ad"), QVariant(L("AD ") + kod)}});
      for (const auto& [day, borc] : {std::pair{1, double(i)}, std::pair{20, 1000.0}})
        db->exec(L("INSERT INTO GCari (Car_Kod, Doviz, Tarih, Borc, Alacak, Borc_TL, Alacak_TL, Tur, Kayit_Tur) "
                   "VALUES (:k, 'TL', :t, :b, 0, :b, 0, 'Cari', 'A')"),
                 {{L("k"), QVariant(kod)},
                  {L("t"), QVariant(QDateTime(QDate(2024, 1, day), QTime(0, 0)))},
                  {L("b"), QVariant(borc)}});
    }
    t.commit();
  }
  DevirliCariDokum p(*db);
  p.devir = 56;
  p.setStatement(L("Select * From GCari Where Tarih>=:Tarih Order By Doviz,Car_Kod,Tarih"),
                 {{L("Tarih"), at("2024-01-10")}});
  p.setCarryForward(L("Tarih<:Tarih and Car_Kod=:Car_Kod and Doviz=:Doviz"), {});
  p.open();
  ASSERT_EQ(p.rowCount(), kAccounts);
  int wrong = 0;
  for (int r = 0; r < kAccounts; ++r) {
    const QString kod = QStringLiteral("K%1").arg(r, 4, 10, QLatin1Char('0'));
    if (p.value(r, L("Kalan")).toDouble() != 1000.0 + r || p.value(r, L("SUMOFBorc")).toDouble() != r ||
        p.value(r, L("Ad")).toString() != L("AD ") + kod) {
      if (++wrong < 4)
        ADD_FAILURE() << r << ": " << p.value(r, L("Kalan")).toDouble() << " "
                      << p.value(r, L("Ad")).toString().toStdString();
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The condition's other parameters take the values the opener gives; a
// parameter's name inside a quoted text is text.
TEST_P(DevirliCariDokumTest, CarryConditionWithItsOwnParameters) {
  post({{"120.01", "TL", "2024-01-10", "", 500, 0},
        {"120.01", "TL", "2024-01-11", "", 50, 0, -1, -1, "K"},
        {"120.01", "TL", "2024-01-12", "", 7, 0},
        {"120.01", "TL", "2024-03-05", "", 100, 0}});
  db->exec(L("UPDATE GCari SET Aciklama=':Car_Kod' WHERE Borc=7"));
  DevirliCariDokum p(*db);
  p.devir = 1;
  p.setStatement(L("Select * From GCari Where Tarih>=:Tarih Order By Doviz,Car_Kod,Tarih"),
                 {{L("Tarih"), at("2024-03-01")}});
  p.setCarryForward(L("Tarih<:Tarih and Car_Kod=:Car_Kod and Kayit_Tur<>:Kayit_Tur "
                      "and (Aciklama IS NULL or Aciklama=':Car_Kod') and Doviz=:Doviz"),
                    // the row's own values win over the opener's for :Tarih and :Car_Kod
                    {{L("Kayit_Tur"), L("K")}, {L("Tarih"), at("2030-01-01")}, {L("Car_Kod"), L("120.02")}});
  p.open();
  EXPECT_EQ(column(p, "Kalan"), (QVector<double>{607}));
}

// Interest days run to the 31st of December of today's year from the due
// date, or from the posting date when there is no due date (none stored, or
// one a hundred years back); Kalan_Adat counts days from the posting to today.
TEST_P(DevirliCariDokumTest, InterestAgainstToday) {
  post({{"120.01", "TL", "2024-06-05 12:00", "2024-12-01", 100, 0},
        {"120.01", "TL", "2024-12-21", "", 0, 10},
        {"120.01", "TL", "2024-12-26", "1900-01-01", 2, 0}});
  struct Case {
    bool interest;
    QVector<double> miktar, adat;
  } cases[] = {{true, {100, -10, 2}, {3000, -100, 10}}, {false, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interest);
    DevirliCariDokum p(*db);
    p.adat = c.interest;
    p.today = QDate(2024, 6, 15);
    p.setStatement(L("Select * From GCari Order By Doviz,Car_Kod,Tarih"), {});
    p.open();
    ASSERT_EQ(p.rowCount(), 3);
    EXPECT_EQ(column(p, "Kalan_Adat"), (QVector<double>{950, 10 * 189, -2 * 194}));
    for (int r = 0; r < 3; ++r) {
      if (c.interest) {
        EXPECT_EQ(p.value(r, L("Miktar")).toDouble(), c.miktar[r]) << r;
        EXPECT_EQ(p.value(r, L("Adat")).toDouble(), c.adat[r]) << r;
      } else {
        EXPECT_TRUE(p.value(r, L("Miktar")).isNull());
        EXPECT_TRUE(p.value(r, L("Adat")).isNull());
      }
      for (const char* never : {"Gun", "Ort_Vade", "Adat_Vade"}) EXPECT_TRUE(p.value(r, L(never)).isNull()) << never;
    }
  }
}

// The day a hundred years back: a due date at midnight of it is no due date,
// one later that day is, and counts from its time of day.
TEST_P(DevirliCariDokumTest, ADueDateAHundredYearsBackIsNone) {
  post({{"120.02", "TL", "2024-06-01", "1924-06-15 12:00", 1, 0}, {"120.02", "TL", "2024-06-02", "1924-06-15", 1, 0}});
  DevirliCariDokum p(*db);
  p.adat = true;
  p.today = QDate(2024, 6, 15);
  p.setStatement(L("Select * From GCari Where Car_Kod='120.02' Order By Tarih"), {});
  p.open();
  ASSERT_EQ(p.rowCount(), 2);
  EXPECT_EQ(p.value(0, L("Adat")).toDouble(), QDate(1924, 6, 15).daysTo(QDate(2024, 12, 31)) - 0.5);
  EXPECT_EQ(p.value(1, L("Adat")).toDouble(), double(QDate(2024, 6, 2).daysTo(QDate(2024, 12, 31))));
}

// Each row carries its account's card; card columns named like ledger
// columns come with "Kart_" before the name, the ledger's keep their meaning.
TEST_P(DevirliCariDokumTest, AccountCardOfEachRow) {
  db->exec(L("UPDATE Cari_Kod SET Ozel_Kod='KART' WHERE Cari_Kod='120.02'"));
  post({{"120.01", "TL", "2024-01-02", "", 100, 0}, {"120.02", "TL", "2024-01-01", "", 0, 20}});
  DevirliCariDokum p(*db);
  p.setStatement(L("Select * From GCari Order By Doviz,Car_Kod,Tarih"), {});
  p.open();
  EXPECT_EQ(texts(p, "Ad"), (QStringList{L("ALİ"), L("AYŞE")}));
  EXPECT_EQ(texts(p, "Soyad"), (QStringList{L("VELİ"), L("KARA")}));
  EXPECT_EQ(texts(p, "Il"), (QStringList{L("İZMİR"), L("BURSA")}));
  EXPECT_EQ(texts(p, "Cari_Kod"), (QStringList{L("120.01 TL"), L("120.02 TL")}));
  EXPECT_EQ(texts(p, "Kart_Cari_Kod"), (QStringList{L("120.01"), L("120.02")}));
  if (p.columns().contains(L("Ozel_Kod"), Qt::CaseInsensitive) &&
      p.columns().contains(L("Kart_Ozel_Kod"), Qt::CaseInsensitive)) {
    EXPECT_EQ(p.value(1, L("Kart_Ozel_Kod")).toString(), L("KART"));
  }

  // The report sees the same rows, with the carry texts as variables.
  std::optional<Report> report = DevirliCariDokum::loadTemplate(L("\\Extra.frf"));
  ASSERT_TRUE(report);
  p.fill(*report);
  const QString page = report->pageTexts(0).join(L(" "));
  EXPECT_TRUE(page.contains(L("ALİ"))) << page.toStdString();
  EXPECT_TRUE(page.contains(L("100,00"))) << page.toStdString();

  // A longer name shows in its first 50 characters.
  db->exec(L("UPDATE Cari_Kod SET Ad=:ad WHERE Cari_Kod='120.01'"), {{L("ad"), QVariant(QString(60, QChar(0x15E)))}});
  p.open();
  EXPECT_EQ(p.value(0, L("Ad")).toString(), QString(50, QChar(0x15E)));
}

TEST_P(DevirliCariDokumTest, AFaultyStatementIsADatabaseError) {
  DevirliCariDokum p(*db);
  p.setStatement(L("Select * From GCari_Yok"), {});
  EXPECT_THROW(p.open(), DatabaseError);
  p.devir = 56;
  post({{"120.01", "TL", "2024-01-02", "", 100, 0}});
  p.setStatement(L("Select * From GCari Order By Doviz,Car_Kod,Tarih"), {});
  p.setCarryForward(L("Tarih<:Tarih and Yok=1"), {});
  EXPECT_THROW(p.open(), DatabaseError);
}

// F6 on the customer card previews the account's statement in the card's
// currency through the printer, with the shipped template while the company
// has none of its own.
TEST_P(DevirliCariDokumTest, CustomerCardStatementPreview) {
  db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Extra_Goster='True', Fatura_Yol=''"));
  post({{"120.01", "TL", "2024-01-02", "", 1250, 0},
        {"120.01", "TL", "2024-01-05", "", 0, 250},
        {"120.01", "USD", "2024-01-06", "", 77, 0},             // another currency
        {"120.01", "TL", "2024-01-07", "", 5, 0, -1, -1, "M"},  // a detail row
        {"120.02", "TL", "2024-01-03", "", 40, 0}});
  db->exec(L("UPDATE GCari SET Aciklama='SATIR ' || Car_Kod"));
  db->forgetCatalogue();
  auto* card = new TFormMusteri;
  showActive(card, card->pages.DBEdit3);
  ASSERT_TRUE(DataModule2->Musteri_Bul(L("M1"), true, L("Musteri_No")));
  card->statement->Extre_Ac(true);

  const QString file = home.path() + L("/extre.txt");
  dialogs::Script script;
  script.fileName(file);
  int previews = 0;
  script.onDialog([&](QDialog& d) {
    ++previews;
    EXPECT_EQ(d.objectName(), L("RaporOnizleme"));
    shot(d, "hesap_extresi");
    if (auto* b = d.findChild<QPushButton*>(L("disaAktar"))) b->click();
    return int(QDialog::Accepted);
  });
  card->pages.DBEdit3->setFocus();
  press(Qt::Key_F6);
  EXPECT_EQ(previews, 1);
  delete card;

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  for (const char* shown : {"Hesap Ekstresi", "120.01", "ALİ", "1.250,00", "250,00", "1.000,00"})
    EXPECT_TRUE(text.contains(L(shown))) << shown << "\n" << text.toStdString();
  for (const char* left : {"77,00", "1.005,00", "40,00"})
    EXPECT_FALSE(text.contains(L(left))) << left << "\n" << text.toStdString();
}

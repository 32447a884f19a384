// The instalment card on a whole company of each engine: ledger rows broken
// into due periods by month, day or ISO week, netted first in, first out in
// the session's own Borc_Alacak rows; the card left open for the caller or
// previewed from its template. The account code carries an apostrophe, so a
// value pasted into a statement would break every run.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Taksit_Karti.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

const QString kCari = L("C'1");

struct Satir {
  const char* vade;  // "yyyy-MM-dd", or nullptr for no due date
  double borc, alacak;
  const char* doviz = "TL";
  const char* tur = "Cari";
  const char* kayitTur = "B";
  const char* cari = nullptr;  // kCari when null
};

class Taksit_Karti : public CompanyTest {
 protected:
  Taksit_Karti() { wholeCompany = true; }

  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("UPDATE Sistem SET Islem_Kur='TL', Musteri_Yuzde='1', Fatura_Yol=:y"), {{L("y"), home.path()}});
    db->exec(L("INSERT INTO Musteri (Cari_Kod, Ad, Soyad, Tel) VALUES (:c, 'ÇAĞLA', 'ÖZ', '0212'), "
               "('BAŞKA', 'Diğer', 'Müşteri', '')"),
             {{L("c"), kCari}});
    createModules();
  }

  void tksGun(const char* value) {
    db->exec(L("UPDATE Sistem SET Tks_Gun=:v"), {{L("v"), L(value)}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }

  void gcari(const Satir& s) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Tur, Kayit_Tur, Borc, Alacak, Doviz, Tarih, Vade) "
               "VALUES (:c, :t, :kt, :b, :a, :d, :tarih, :v)"),
             {{L("c"), s.cari ? L(s.cari) : kCari},
              {L("t"), L(s.tur)},
              {L("kt"), L(s.kayitTur)},
              {L("b"), s.borc},
              {L("a"), s.alacak},
              {L("d"), L(s.doviz)},
              {L("tarih"), QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
              {L("v"), s.vade ? QVariant(QDateTime(QDate::fromString(L(s.vade), Qt::ISODate), QTime(0, 0)))
                              : QVariant(QVariant::DateTime)}});
  }

  // The open rows as the card reads them: "Doviz|Tur|Miktar|Yil|Ay|Gun".
  static QStringList openRows() {
    Dataset& b = DataModule1->ADOQueryBorcAlacak;
    QStringList out;
    for (b.first(); !b.eof(); b.next())
      out << QStringList{b.field(L("Doviz")).asString(),
                         b.field(L("Tur")).asString(),
                         QString::number(b.field(L("Miktar")).asFloat()),
                         QString::number(b.field(L("Yil")).asInteger()),
                         QString::number(b.field(L("Ay")).asInteger()),
                         QString::number(b.field(L("Gun")).asInteger())}
                 .join(QLatin1Char('|'));
    return out;
  }

  void run() { Taksit_Karti_Hazirla(kCari, L("EVET"), L("EVET"), 0, QDateTime()); }
};

TEST_P(Taksit_Karti, PeriodsAreNettedOldestFirst) {
  struct Case {
    const char* name;
    const char* tksGun;
    std::vector<Satir> satirlar;
    QStringList expected;
  } cases[] = {
      {"debits only: one row per period",
       "",
       {{"2024-01-10", 100, 0}, {"2024-01-25", 20, 0}, {"2024-03-05", 50, 0}},
       {"TL|Borç|120|2024|1|0", "TL|Borç|50|2024|3|0"}},
      {"a payment reduces the oldest debit and leaves the later one",
       "",
       {{"2024-01-10", 100, 0}, {"2024-02-10", 0, 30}, {"2024-03-10", 50, 0}},
       {"TL|Borç|70|2024|1|0", "TL|Borç|50|2024|3|0"}},
      {"a payment consumes older periods",
       "",
       {{"2024-01-10", 100, 0}, {"2024-02-10", 50, 0}, {"2024-03-10", 0, 120}},
       {"TL|Borç|30|2024|2|0"}},
      {"an exact balance leaves nothing, also of amounts without an exact binary form",
       "",
       {{"2024-01-10", 0.1, 0}, {"2024-01-20", 0.2, 0}, {"2024-02-10", 0, 0.3}},
       {}},
      {"an excess is left as credit carrying the payment's period",
       "True",
       {{"2024-01-10", 100, 0}, {"2024-02-14", 0, 130}},
       {"TL|Alacak|30|2024|2|14"}},
      {"rows without a due date come first, with period 0",
       "",
       {{"2024-01-10", 0, 30}, {nullptr, 50, 0}, {"2024-02-10", 20, 0}},
       {"TL|Borç|20|0|0|0", "TL|Borç|20|2024|2|0"}},
      {"currencies apart; detail rows, cheques and other accounts left out",
       "",
       {{"2024-01-10", 10, 0, "USD"},
        {"2024-01-10", 0, 4, "TL"},
        {"2024-01-10", 999, 0, "TL", "Cari", "M"},
        {"2024-01-10", 999, 0, "TL", "Çek"},
        {"2024-01-10", 999, 0, "TL", "Cari", "B", "BAŞKA"}},
       {"TL|Alacak|4|2024|1|0", "USD|Borç|10|2024|1|0"}},
      {"days inside a month in calendar order",
       "True",
       {{"2024-03-15", 10, 0}, {"2024-03-03", 5, 0}, {"2024-03-20", 0, 7}},
       {"TL|Borç|8|2024|3|15"}},
      // ISO weeks: 23.12.2024 is week 52, 30.12.2024 and 02.01.2025 week 1
      // of 2025, 06.01.2025 week 2. December's week 1 is younger than its
      // week 52, so the later payment takes week 52 first.
      {"weeks across a year boundary",
       "Haft",
       {{"2024-12-23", 10, 0},
        {"2024-12-30", 15, 0},
        {"2024-12-31", 5, 0},
        {"2025-01-02", 40, 0},
        {"2025-01-06", 80, 0},
        {"2025-01-13", 0, 15}},
       {"TL|Borç|15|2024|12|1", "TL|Borç|40|2025|1|1", "TL|Borç|80|2025|1|2"}},
      {"two weeks of one month are two periods",
       "Haft",
       {{"2024-04-01", 10, 0}, {"2024-04-08", 20, 0}},
       {"TL|Borç|10|2024|4|14", "TL|Borç|20|2024|4|15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(L("DELETE FROM GCari"));
    tksGun(c.tksGun);
    for (const Satir& s : c.satirlar) gcari(s);
    run();
    EXPECT_EQ(openRows(), c.expected);
  }
}

// The netting on its own: an amount against rows of the other kind, oldest
// first, and the period it carries when it is left open.
TEST_P(Taksit_Karti, NettingTakesTheOldestRowsOfTheOtherKind) {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(L("Borc_Alacak"));
  rapor.exec(L("DELETE FROM Borc_Alacak"));
  TaksitDonemi d{L("ÇAĞLA"), L("ÖZ"), L("0212"), 2024, 5, 0};
  Borc_Alacak_Mahsup(kCari, L("TL"), L("Borç"), 40, d);
  Borc_Alacak_Mahsup(kCari, L("TL"), L("Borç"), 60, d);
  Borc_Alacak_Mahsup(kCari, L("USD"), L("Alacak"), 5, d);  // another currency: no netting
  Borc_Alacak_Mahsup(kCari, L("TL"), L("Alacak"), 0, d);   // nothing
  d.ay = 6;
  Borc_Alacak_Mahsup(kCari, L("TL"), L("Alacak"), 70, d);
  Dataset& b = DataModule1->ADOQueryBorcAlacak;
  b.close();
  b.setConnection(&rapor);
  b.setSql(L("Select * From Borc_Alacak Order by Doviz, Kayit_no"));
  b.open();
  EXPECT_EQ(openRows(), (QStringList{"TL|Borç|30|2024|5|0", "USD|Alacak|5|2024|5|0"}));
  Borc_Alacak_Mahsup(kCari, L("TL"), L("Alacak"), 45, d);
  b.requery();
  EXPECT_EQ(openRows(), (QStringList{"TL|Alacak|15|2024|6|0", "USD|Alacak|5|2024|5|0"}));
  b.first();
  EXPECT_EQ(b.field(L("Ad")).asString(), L("ÇAĞLA"));
  EXPECT_EQ(b.field(L("Telefon")).asString(), L("0212"));
}

// Two workstations on one report database: each run empties and fills only
// its own rows; the permanent table holds no one's.
TEST_P(Taksit_Karti, EachSessionKeepsItsOwnRows) {
  gcari({"2024-03-01", 5, 0});
  Connection other(DataModule1->ADOZNTRapor.connectionString());
  other.open();
  other.makeTemporaryTwin(L("Borc_Alacak"));
  other.exec(L("INSERT INTO Borc_Alacak (Cari_Kod, Miktar, Tur, Doviz) VALUES (:c, 7, 'Alacak', 'TL')"),
             {{L("c"), kCari}});
  run();
  EXPECT_EQ(openRows(), QStringList{"TL|Borç|5|2024|3|0"});
  EXPECT_EQ(other.scalar(L("SELECT Miktar FROM Borc_Alacak")).toDouble(), 7);
  EXPECT_EQ(other.scalar(L("SELECT COUNT(*) FROM Borc_Alacak")).toInt(), 1);
  Connection third(DataModule1->ADOZNTRapor.connectionString());
  third.open();
  EXPECT_EQ(third.scalar(L("SELECT COUNT(*) FROM Borc_Alacak")).toInt(), 0);

  // Without "EVET" the earlier rows stay; an unknown account adds none.
  Taksit_Karti_Hazirla(L("YOK"), L("EVET"), QString(), 0, QDateTime());
  EXPECT_EQ(openRows(), QStringList{"TL|Borç|5|2024|3|0"});
  Taksit_Karti_Hazirla(L("YOK"), L("EVET"), L("EVET"), 0, QDateTime());
  EXPECT_EQ(openRows(), QStringList{});
}

// For the receipt the card stays open with the payment's amount and date;
// for the other callers it is previewed from the shipped template, with the
// customer's head and the open periods.
TEST_P(Taksit_Karti, TheCardIsLeftOpenOrPreviewed) {
  Fiyat_Formati = L("#,##0.00");
  gcari({"2024-01-10", 1250.5, 0});
  gcari({"2024-02-10", 300, 0, "USD"});
  dialogs::Script script;
  script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
  Taksit_Karti_Hazirla(kCari, L("EVET"), L("EVET"), 99.5, QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
  EXPECT_TRUE(script.shown().isEmpty());
  EXPECT_TRUE(DataModule1->ADOQueryBorcAlacak.active());
  EXPECT_EQ(DataModule1->paidInstalment, 99.5);
  EXPECT_EQ(DataModule1->paymentDate, QDate(2024, 3, 5));

  auto report = Report::loadFile(schema::shippedTemplate(L("Taksit_Kart.kreport")));
  ASSERT_TRUE(report.has_value());
  report->setDataset(&DataModule1->ADOQueryBorcAlacak);
  DataModule1->setGeneralReportVariables(*report);
  report->setVariable(L("Musteri_Adi"), L("ÇAĞLA ÖZ"));
  report->setFormat(L("Miktar"), Fiyat_Formati);
  const QString page = report->pageTexts(0).join(QLatin1Char(' '));
  for (const char* text : {"Taksit Kartı", "ÇAĞLA ÖZ", "05.03.2024", "1.250,50", "300,00", "USD", "Borç"})
    EXPECT_TRUE(page.contains(L(text))) << text << " in " << page.toStdString();

  Taksit_Karti_Hazirla(kCari, QString(), L("EVET"), 0, QDateTime());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(DataModule1->paymentDate, QDate::currentDate());
  EXPECT_FALSE(DataModule1->ADOQueryBorcAlacak.active());
  Fiyat_Formati.clear();
}

BALMO_ON_BOTH_ENGINES(Taksit_Karti);

}  // namespace

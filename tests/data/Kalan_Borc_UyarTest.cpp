// The remaining-debt check of a sales line: the switch, the limits row made
// on first use with the company defaults, the account's balances converted
// into the limit's currency (the line's amount at its own date), the limit
// and the grace days, the refusal mode, the warning window and what it is
// told.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "data/Fields.h"
#include "data/Globals.h"
#include "fixtures/CompanyFixture.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kUnchanged = QStringLiteral("unchanged");
QDate today() { return QDate::currentDate(); }
QDateTime daysAgo(int n) { return QDateTime(today().addDays(-n), QTime(0, 0)); }

class KalanBorcUyar : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (HasFatalFailure()) return;
    fixtures::createTables(*db, {"GCari", "Kalan_Borc_Uyarisi"});
    db->exec(L("UPDATE Sistem SET Borclulari_Uyar = 'True', Uyari_Tutar = 1000, Uyari_Doviz = 'TL', Uyari_Gun = 10"));
    db->exec(L("INSERT INTO Para (Kisaltma, Kur) VALUES ('TL', 1), ('USD', 30), ('EUR', 33)"));
    savedFormat_ = Fiyat_Formati;
    Fiyat_Formati = L("#,##0.00");
    createModules();
    // The warning window is recorded, not shown.
    windows::clearRegistry();
    windows::registerWindow(L("TFormKalan_Borc_Uyarisi"), [this](const WindowRequest& r) -> QWidget* {
      windowsShown << r;
      if (r.dataSource) limitsShown << textOf(*r.dataSource, L("Cari_Kod"));
      return nullptr;
    });
  }
  void TearDown() override {
    windows::clearRegistry();
    Fiyat_Formati = savedFormat_;
    CompanyTest::TearDown();
  }

  // A ledger row of the account (account side unless told).
  void ledger(const QString& account, const QString& currency, double borc, double alacak, const QDateTime& vade,
              const QString& tur = L("Cari"), const QString& kayitTur = L("C")) {
    db->exec(L("INSERT INTO GCari (Car_Kod, Cari_Kod, Doviz, Borc, Alacak, Borc_TL, Alacak_TL, Tur, Kayit_Tur, Vade) "
               "VALUES (:a, :a, :d, :b, :c, :b, :c, :t, :k, :v)"),
             {{L("a"), account},
              {L("d"), currency},
              {L("b"), borc},
              {L("c"), alacak},
              {L("t"), tur},
              {L("k"), kayitTur},
              {L("v"), vade}});
  }
  void setLimits(const QString& account, const QString& assignments) {
    db->exec(L("UPDATE Kalan_Borc_Uyarisi SET %1 WHERE Cari_Kod=:a").arg(assignments), {{L("a"), account}});
  }

  // What the check leaves in Sonuc for a line of tutar (local currency).
  QString check(const QString& account, double tutar = 0, const QDate& tutarTarihi = today()) {
    QString sonuc = kUnchanged;
    DataModule2->Kalan_Borc_Uyar(account, sonuc, today(), tutar, tutarTarihi);
    return sonuc;
  }
  int limitRows() { return db->scalar(L("SELECT COUNT(*) FROM Kalan_Borc_Uyarisi")).toInt(); }
  QStringList linesShown() const {
    return windowsShown.isEmpty() ? QStringList() : windowsShown.last().extra.value(L("lines")).toStringList();
  }

  QVector<WindowRequest> windowsShown;
  QStringList limitsShown;

 private:
  QString savedFormat_;
};
BALMO_ON_BOTH_ENGINES(KalanBorcUyar);

}  // namespace

TEST_P(KalanBorcUyar, SwitchedOffNothingIsReadOrMade) {
  db->exec(L("UPDATE Sistem SET Borclulari_Uyar = 'False'"));
  DataModule2->TableSistem.close();
  ledger(L("M1"), L("TL"), 5000, 0, daysAgo(60));
  dialogs::Script script;
  EXPECT_EQ(check(L("M1")), kUnchanged);
  EXPECT_EQ(limitRows(), 0);
  EXPECT_TRUE(windowsShown.isEmpty());
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(KalanBorcUyar, AnEmptyAccountCodeReadsAndChangesNoLimitsRow) {
  db->exec(
      L("INSERT INTO Kalan_Borc_Uyarisi (Cari_Kod, Kalan_Miktar, Kalan_Doviz, Uyar, Miktar_Uyari_Durum) "
        "VALUES ('M1', 0, 'TL', 'True', 'False')"));
  ledger(L("M1"), L("TL"), 5000, 0, daysAgo(60));
  for (const QString& empty : {QString(), L("  ")}) EXPECT_EQ(check(empty, 100), kUnchanged);
  EXPECT_EQ(limitRows(), 1);
  EXPECT_TRUE(windowsShown.isEmpty());
}

TEST_P(KalanBorcUyar, TheFirstCheckMakesTheLimitsRowWithTheCompanyDefaults) {
  // Debit and credit balance; cheque rows and detail rows of kind "M" do
  // not count.
  ledger(L("M1"), L("TL"), 700, 0, daysAgo(60));
  ledger(L("M1"), L("TL"), 0, 700, daysAgo(50));
  ledger(L("M1"), L("TL"), 4000, 0, daysAgo(60), L("Çek"));
  ledger(L("M1"), L("TL"), 4000, 0, daysAgo(60), L("Cari"), L("M"));
  ledger(L("M2"), L("TL"), 9000, 0, daysAgo(60));
  db->exec(L("INSERT INTO Cari_Kod (Cari_Kod, Ad, Soyad) VALUES ('M1', 'Ahmet', 'Yılmaz')"));
  DataModule2->Cari_Kod_Bul(L("M1"), false, L("Cari_Kod"));
  EXPECT_EQ(check(L("M1")), L("True"));
  EXPECT_TRUE(windowsShown.isEmpty());

  ASSERT_EQ(limitRows(), 1);
  Dataset row(db.get(), L("SELECT * FROM Kalan_Borc_Uyarisi"));
  row.open();
  EXPECT_EQ(textOf(row, L("Cari_Kod")), L("M1"));
  EXPECT_EQ(row.field(L("Baslangic_Tarihi")).asDateTime(), QDateTime(today(), QTime(0, 0)));
  EXPECT_EQ(textOf(row, L("Uyari_Durum")), L("False"));
  EXPECT_EQ(numberOf(row, L("Kalan_Miktar")), 1000);
  EXPECT_EQ(textOf(row, L("Kalan_Doviz")), L("TL"));
  EXPECT_EQ(textOf(row, L("Miktar_Uyari_Durum")), L("False"));
  EXPECT_EQ(numberOf(row, L("Uyari_Gun")), 10);
  EXPECT_TRUE(row.field(L("Bitis_Tarihi")).isNull());
  // The shared dataset stands on the account's row, named from the register.
  EXPECT_EQ(textOf(DataModule2->TableBorc_Uyari, L("Cari_Kod")), L("M1"));
  EXPECT_EQ(textOf(DataModule2->TableBorc_Uyari, L("Ad")), L("Ahmet"));
  EXPECT_EQ(textOf(DataModule2->TableBorc_Uyari, L("Soyad")), L("Yılmaz"));

  // The next check reads the row as it is.
  setLimits(L("M1"), L("Kalan_Miktar = 10"));
  EXPECT_EQ(check(L("M1"), 50), kUnchanged);
  EXPECT_EQ(limitRows(), 1);
  EXPECT_EQ(windowsShown.size(), 1);
}

TEST_P(KalanBorcUyar, AboveTheLimitOnlyWarns) {
  ledger(L("M1"), L("TL"), 1000, 0, daysAgo(30));
  dialogs::Script script;
  // Exactly the limit: no warning, Sonuc unchanged.
  EXPECT_EQ(check(L("M1")), kUnchanged);
  EXPECT_TRUE(windowsShown.isEmpty());
  // A line of 0.01 more: the window, Sonuc still unchanged (the line goes on).
  EXPECT_EQ(check(L("M1"), 0.01), kUnchanged);
  ASSERT_EQ(windowsShown.size(), 1);
  const WindowRequest& r = windowsShown.last();
  EXPECT_EQ(r.showing, Showing::Modal);
  EXPECT_EQ(r.caption, L("Kalan Borç Uyarısı"));
  EXPECT_EQ(linesShown(),
            (QStringList{L("M1 Cari Kodlu Müşterinin"), today().toString(L("dd.MM.yyyy")) + L(" Tarihi İtibariyle "),
                         L("1.000,01 TL"), L(" Tutarında Borcunun Vadesi Geçmiştir...!")}));
  EXPECT_EQ(limitsShown, QStringList{L("M1")}) << "the window edits the account's limits row";
  EXPECT_TRUE(script.shown().isEmpty());

  // The debt itself above the limit.
  ledger(L("M2"), L("TL"), 1000.01, 0, daysAgo(30));
  EXPECT_EQ(check(L("M2")), kUnchanged);
  EXPECT_EQ(windowsShown.size(), 2);
}

TEST_P(KalanBorcUyar, TheWarningStartsAfterTheGraceDays) {
  const struct {
    const char* name;
    int dueDaysAgo;  // -1: no due date on the debit row
    bool warned;
  } cases[] = {
      {"10 days ago", 10, true}, {"9 days ago", 9, false}, {"in the future", -5, false}, {"no due date", -1, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString account = QStringLiteral("M%1").arg(++n);
    ledger(account, L("TL"), 2000, 0, c.dueDaysAgo == -1 ? QDateTime() : daysAgo(c.dueDaysAgo));
    // An older due date on a credit row, or on a row of kind "M", does not count.
    ledger(account, L("TL"), 0, 10, daysAgo(400));
    ledger(account, L("TL"), 5, 0, daysAgo(400), L("Cari"), L("M"));
    const qsizetype before = windowsShown.size();
    EXPECT_EQ(check(account), kUnchanged);
    EXPECT_EQ(windowsShown.size() - before, c.warned ? 1 : 0);
  }
  // The latest due date counts, over debit rows of every kind.
  ledger(L("M9"), L("TL"), 2000, 0, daysAgo(30));
  ledger(L("M9"), L("TL"), 1, 0, daysAgo(3), L("Çek"));
  EXPECT_EQ(check(L("M9")), kUnchanged);
  EXPECT_EQ(windowsShown.size(), 2);
}

TEST_P(KalanBorcUyar, BalancesInTwoCurrenciesAreConvertedIntoTheLimitsCurrency) {
  // 1500 TL = 50 USD, and 40 USD: 90 USD against a limit of 100 USD.
  ledger(L("M1"), L("TL"), 1500, 0, daysAgo(30));
  ledger(L("M1"), L("USD"), 60, 20, daysAgo(30));
  ASSERT_EQ(check(L("M1")), kUnchanged);  // makes the row: 2700 TL against 1000 TL
  windowsShown.clear();
  setLimits(L("M1"), L("Kalan_Miktar = 100, Kalan_Doviz = 'USD'"));
  EXPECT_EQ(check(L("M1")), kUnchanged);
  // A line of 300 TL at today's rate is 10 USD: exactly the limit.
  EXPECT_EQ(check(L("M1"), 300), kUnchanged);
  EXPECT_TRUE(windowsShown.isEmpty());
  // Converted at its own date's rate (20) it is 15 USD: 105 USD.
  const QDate vade = today().addDays(30);
  db->exec(L("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES ('USD', 20, :t)"),
           {{L("t"), QDateTime(vade, QTime(0, 0))}});
  EXPECT_EQ(check(L("M1"), 300, vade), kUnchanged);
  ASSERT_EQ(windowsShown.size(), 1);
  EXPECT_EQ(linesShown().value(2), L("105,00 USD"));
}

TEST_P(KalanBorcUyar, RefusalModeRefusesWithABoxInsteadOfTheWindow) {
  ledger(L("M1"), L("TL"), 5000, 0, daysAgo(30));
  check(L("M1"));
  setLimits(L("M1"), L("Uyar = 'True'"));
  windowsShown.clear();
  dialogs::Script script;
  EXPECT_EQ(check(L("M1")), L("False"));
  EXPECT_TRUE(windowsShown.isEmpty());
  ASSERT_EQ(script.shown().size(), 1);
  EXPECT_EQ(script.shown().at(0).kind, dialogs::Kind::Warning);
  EXPECT_EQ(script.shown().at(0).caption, L("İşlem Yapma Engeli"));
  EXPECT_EQ(script.shown().at(0).text, L("Hesap Durumları Nedeniyle Belirtilen Şahsa İşlem Yapılamaz...!"));

  // Below the limit or inside the grace days nothing is refused.
  setLimits(L("M1"), L("Kalan_Miktar = 6000"));
  EXPECT_EQ(check(L("M1")), kUnchanged);
  EXPECT_EQ(script.shown().size(), 1);
}

TEST_P(KalanBorcUyar, AnAccountSetNeverToBeWarnedPasses) {
  ledger(L("M1"), L("TL"), 5000, 0, daysAgo(30));
  check(L("M1"));
  setLimits(L("M1"), L("Miktar_Uyari_Durum = 'True', Uyar = 'True'"));
  windowsShown.clear();
  dialogs::Script script;
  EXPECT_EQ(check(L("M1")), L("True"));
  EXPECT_TRUE(windowsShown.isEmpty());
  EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(KalanBorcUyar, ACheckInsideASaveWaitsForItsEndToShowTheWindow) {
  ledger(L("M1"), L("TL"), 5000, 0, daysAgo(30));
  {
    Transaction t(DataModule1->ADOZNT);
    EXPECT_EQ(check(L("M1")), kUnchanged);
    EXPECT_TRUE(windowsShown.isEmpty()) << "no window while the save holds its locks";
    t.commit();
  }
  ASSERT_EQ(windowsShown.size(), 1);
  EXPECT_EQ(limitsShown, QStringList{L("M1")});
}

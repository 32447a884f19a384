// Deposits and withdrawals opened from the main window's commands on a whole
// company of each engine: stepping through a kind's slips by date and number,
// what a save posts (movement, ledger, voucher lines) checked against the
// invariants of every slip after each step, the rate of the slip's date,
// and a failure inside the save leaving nothing behind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include "CashbankFixture.h"
#include "fixtures/Invariants.h"
#include "cashbank/desks/Kasa_Tanim.h"
#include "cashbank/rates/Para.h"
#include "cashbank/slips/BankaYatirma.h"
#include "cashbank/slips/Banka_Fisi.h"
#include "cashbank/slips/Banka_Fisi_Ara.h"
#include "common/BankaHesapAra.h"
#include "platform/DataControls.h"
#include "platform/DateEdit.h"

namespace {

const QString kYatir = QStringLiteral("Para Yatır");
const QString kCek = QStringLiteral("Para Çek");

class BankaYatirma : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"BankaHesap", "Cari", "GCari", "Fis_Alt", "Fis_Ana", "Hesap_No", "Kasa_Turleri", "Fis_Kodl"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    for (const auto& [no, banka, sube, kur] : {std::tuple{"TL-1", "Ziraat", "Merkez", "TL"},
                                               {"USD-1", "Garanti", "Kadıköy", "USD"},
                                               {"EUR-1", "Garanti", "Kadıköy", "EUR"}})
      db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES (:n, :b, :s, :k)"),
               {{L("n"), L(no)}, {L("b"), L(banka)}, {L("s"), L(sube)}, {L("k"), L(kur)}});
    db->exec(L("INSERT INTO Kasa_Turleri (Kasa_Kodu, Muhasebe_Kodu) VALUES ('MERKEZ', '100.01')"));
    for (const char* kod : {"100.01", "102.01", "102.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // Codes of 3 + 2 digits ("100.01") are full codes of the chart.
    if (count(L("SELECT COUNT(*) FROM SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
    db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
    DataModule1->ADOQuerySistemMuh.close();
    Varsayilan_Kasa_Kodu = L("MERKEZ");
    defaultAccount("");
  }
  void TearDown() override {
    Varsayilan_Kasa_Kodu.clear();
    CashbankTest::TearDown();
  }

  void defaultAccount(const char* hesapNo) {
    db->exec(L("UPDATE Sistem SET Islem_Kur = 'TL', Banka_Hesap_No = :h"), {{L("h"), L(hesapNo)}});
    DataModule2->TableSistem.close();
    DataModule2->TableSistem.open();
  }
  void historyRate(const char* code, const QDate& day, double kur) {
    db->exec(L("INSERT INTO GecmisPara (Kisaltma, Tarih, Kur) VALUES (:k, :t, :r)"),
             {{L("k"), L(code)}, {L("t"), QDateTime(day, QTime(0, 0))}, {L("r"), kur}});
  }
  qint64 slip(const QString& tur, const QVariant& tarih, const char* hesap = "TL-1") {
    db->exec(L("INSERT INTO BankaHesap (Islem_Turu, Tarih, Hesap_No, Kur, Tutar, TL_Kur, Cari_Kod) "
               "VALUES (:t, :d, :h, 'TL', 1, 1, 'x')"),
             {{L("t"), tur}, {L("d"), tarih}, {L("h"), L(hesap)}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM BankaHesap")).toLongLong();
  }

  TFormBankaYatirma* open(const char* command = "HesabaParaYatrma1Click") {
    auto* w = openFromCommand<TFormBankaYatirma>(command, "TFormBankaYatirma");
    if (w) w->DBEdit4->setFocus();
    return w;
  }

  // The movement of a slip: its sides as "side amount/local" and where it went.
  QString movement(qint64 no) {
    const QString sql = L("SELECT c.Banka_Borc, c.Banka_Borc_TL, c.Banka_Alacak, c.Banka_Alacak_TL, c.Kasa_Borc, "
                          "c.Kasa_Borc_TL, c.Kasa_Alacak, c.Kasa_Alacak_TL, c.Hesap_No, c.Banka, c.Kasa_Kodu "
                          "FROM Cari c JOIN BankaHesap b ON c.Cari_Kodu_A = CAST(b.Kayit_no AS TEXT) || b.Cari_Kod "
                          "WHERE b.Kayit_no = :n");
    QSqlQuery& q = db->run(sql, {{L("n"), no}});
    QStringList out;
    const char* sides[] = {"Banka_Borc", "Banka_Alacak", "Kasa_Borc", "Kasa_Alacak"};
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < 4; ++i)
        if (q.value(2 * i).toDouble() != 0 || q.value(2 * i + 1).toDouble() != 0)
          row << L("%1 %2/%3").arg(L(sides[i])).arg(q.value(2 * i).toDouble()).arg(q.value(2 * i + 1).toDouble());
      row << q.value(8).toString() << q.value(9).toString() << q.value(10).toString();
      out << row.join(L(" "));
    }
    db->release(q);
    return out.join(L(" | "));
  }

  // What holds for every slip whatever was done: the company's books sound,
  // one movement under its key, no movement of these kinds without its
  // slip, voucher lines only for a slip with both codes, balanced and on its
  // current codes.
  void expectInvariants() {
    SCOPED_TRACE("invariants");
    // The company's books: ledger rows, vouchers and keys as every operation leaves them.
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) +
                               fixtures::unbalancedVoucherFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaHesap b WHERE (SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = "
                      "CAST(b.Kayit_no AS TEXT) || b.Cari_Kod) <> 1")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE c.Islem_Turu IN ('Para Yatır', 'Para Çek') AND NOT EXISTS "
                      "(SELECT 1 FROM BankaHesap b WHERE CAST(b.Kayit_no AS TEXT) || b.Cari_Kod = c.Cari_Kodu_A)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana f WHERE f.Balmo_Islem_Turu IN ('Para Yatır', 'Para Çek') AND "
                      "(SELECT COUNT(*) FROM Fis_Alt a JOIN BankaHesap b ON b.Kayit_no = f.Balmo_Kayit_No WHERE "
                      "a.Islem_No = f.Kayit_No AND (a.Kod = b.Muhasebe_Kodu OR a.Kod = b.Krs_Muhs_Kodu) AND "
                      "COALESCE(b.Muhasebe_Kodu, '') <> '' AND COALESCE(b.Krs_Muhs_Kodu, '') <> '') <> "
                      "(SELECT COUNT(*) FROM Fis_Alt a WHERE a.Islem_No = f.Kayit_No)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana f WHERE f.Balmo_Islem_Turu IN ('Para Yatır', 'Para Çek') AND "
                      "ABS((SELECT COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) FROM Fis_Alt a WHERE "
                      "a.Islem_No = f.Kayit_No)) > 0.001")),
              0);
  }

  // Puts a browsing slip into editing and gives it the bank side's code.
  void setBankCode(TFormBankaYatirma* w, const char* kod) {
    Dataset& d = w->TableBankaYatirim;
    if (!d.editing()) d.edit();
    d.field(L("Muhasebe_Kodu")).setValue(L(kod));
  }
  qint64 shown(TFormBankaYatirma* w) { return w->TableBankaYatirim.value(L("Kayit_no")).toLongLong(); }
  // Makes the database refuse every voucher line statement of the kind
  // ("INSERT", "DELETE") with the text "dur".
  void refuseVoucherLines(const char* op) {
    if (GetParam() == Engine::SQLite) {
      db->exec(L("CREATE TRIGGER Satir_Reddi BEFORE %1 ON Fis_Alt BEGIN SELECT RAISE(ABORT, 'dur'); END").arg(L(op)));
    } else {
      db->exec(L("CREATE FUNCTION Satir_Reddi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                 "'dur'; END $$"));
      db->exec(L("CREATE TRIGGER Satir_Reddi BEFORE %1 ON Fis_Alt FOR EACH ROW EXECUTE FUNCTION Satir_Reddi()")
                   .arg(L(op)));
    }
  }
};
BALMO_ON_BOTH_ENGINES(BankaYatirma);

}  // namespace

// Three deposits of today (made in the order 10, 11, 12), one earlier, one
// later, one without a date (stepped as today's, after the others of today)
// and a withdrawal of today that no step of the deposits shows. Each button
// from each starting slip, the ends showing the first and last again.
TEST_P(BankaYatirma, StepsGoByDateThenNumberWithinTheKind) {
  const QDate today = QDate::currentDate();
  const qint64 later = slip(kYatir, QDateTime(today.addDays(3), QTime(0, 0)));
  const qint64 s10 = slip(kYatir, QDateTime(today, QTime(0, 0)));
  const qint64 earlier = slip(kYatir, QDateTime(today.addDays(-5), QTime(0, 0)));
  slip(kCek, QDateTime(today, QTime(0, 0)));
  const qint64 s11 = slip(kYatir, QDateTime(today, QTime(0, 0)));
  const qint64 s12 = slip(kYatir, QDateTime(today, QTime(0, 0)));
  const qint64 undated = slip(kYatir, QVariant(QVariant::DateTime));

  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TableBankaYatirim.value(L("Islem_Turu")).toString(), kYatir);
  struct Case {
    qint64 from;
    QToolButton* button;
    qint64 to;
  } cases[] = {
      {s11, w->SpeedButton6, s10},        {s11, w->SpeedButton7, s12},       {s10, w->SpeedButton6, earlier},
      {earlier, w->SpeedButton6, earlier}, {s12, w->SpeedButton7, undated},  {undated, w->SpeedButton6, s12},
      {undated, w->SpeedButton7, later},   {later, w->SpeedButton7, later},  {s11, w->SpeedButton5, earlier},
      {s11, w->SpeedButton8, later},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::number(c.from).toStdString() + " " + c.button->objectName().toStdString());
    w->fis->Kayit_Ac(c.from);
    ASSERT_EQ(shown(w), c.from);
    c.button->click();
    EXPECT_EQ(shown(w), c.to);
    EXPECT_EQ(w->TableBankaYatirim.recordCount(), 1);
    EXPECT_EQ(w->DBEdit2->text(), L("Ziraat"));
  }
}

// What a save posts, by kind, account and codes, with the invariants after
// each: the rate of the slip's date from the history (30 on the slip's day
// while the current rate says 35), the sides by kind, voucher lines only
// with both codes.
TEST_P(BankaYatirma, ASavePostsTheMovementAndVoucherOfItsKind) {
  const QDate day = QDate::currentDate().addDays(-2);
  db->exec(L("UPDATE Para SET Kur = 35 WHERE Kisaltma = 'USD'"));
  historyRate("USD", day, 30);
  struct Case {
    const char* command;
    const char* caption;
    const char* hesap;
    const char* bankCode;
    const char* movement;
    const char* lines;
  } cases[] = {
      {"HesabaParaYatrma1Click", "Bankaya Para Yatırma", "USD-1", "102.01",
       "Banka_Borc 100/3000 Kasa_Alacak 100/3000 USD-1 Garanti MERKEZ",
       "102.01 MUH_BNK_KOD 3000/0, 100.01 MUH_KS_KOD 0/3000"},
      {"HesaptanParaekme1Click", "Bankadan Para Çekme", "USD-1", "102.01",
       "Banka_Alacak 100/3000 Kasa_Borc 100/3000 USD-1 Garanti MERKEZ",
       "102.01 MUH_BNK_KOD 0/3000, 100.01 MUH_KS_KOD 3000/0"},
      {"HesabaParaYatrma1Click", "Bankaya Para Yatırma", "TL-1", "", "Banka_Borc 100/100 Kasa_Alacak 100/100 TL-1 Ziraat MERKEZ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.hesap);
    defaultAccount(c.hesap);
    TFormBankaYatirma* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L(c.caption));
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_TRUE(w->TableBankaYatirim.editing());
    EXPECT_EQ(focused(), w->DBEdit4);
    retype(w->DBDateEdit1, day.toString(L("dd.MM.yyyy")));
    retype(w->DBEdit4, L("100"));
    if (*c.bankCode) setBankCode(w, c.bankCode);
    w->TableBankaYatirim.field(L("Aciklama")).setValue(L("Gün sonu"));
    Aktif_Personel_Kodu = L("P1");
    press(Qt::Key_F2);
    Aktif_Personel_Kodu.clear();
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(w->TableBankaYatirim.editing());
    const qint64 no = shown(w);
    const QString tur = w->TableBankaYatirim.value(L("Islem_Turu")).toString();
    EXPECT_EQ(movement(no), L(c.movement));
    EXPECT_EQ(lines(tur, no), L(c.lines));
    // The movement's other columns, which the cash and bank lists filter and sum on.
    const QString kur = L(c.hesap).section(QLatin1Char('-'), 0, 0);
    QSqlQuery& q = db->run(L("SELECT Kasa_Kur, Banka_Kur, Odeme_Ces, Ana_Table, Sube, Aciklama, Personel, Islem_Turu "
                             "FROM Cari WHERE Islem_Turu = :t AND Ana_Table = :n"),
                           {{L("t"), tur}, {L("n"), no}});
    ASSERT_TRUE(q.next());
    QStringList detail;
    for (int i = 0; i < 8; ++i) detail << q.value(i).toString();
    db->release(q);
    EXPECT_EQ(detail, (QStringList{kur, kur, L("Nakit"), QString::number(no),
                                   kur == L("USD") ? L("Kadıköy") : L("Merkez"), L("Gün sonu"), L("P1"), tur}));
    expectInvariants();
    screenshot("BankaYatirma");
    closeWindow(w);
  }
}

// A saved deposit saved again keeps its one movement; its bank code moved
// from A to B moves the line, from B to empty takes both lines; the delete
// leaves nothing of it.
TEST_P(BankaYatirma, ResaveAndDeleteKeepOneMovementAndTheLinesOfTheCodes) {
  defaultAccount("TL-1");
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  retype(w->DBEdit4, L("100"));
  setBankCode(w, "102.01");
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableBankaYatirim.editing());
  const qint64 no = shown(w);
  struct Step {
    const char* code;
    double amount;
    const char* lines;
  } steps[] = {
      {"102.01", 100, "102.01 MUH_BNK_KOD 100/0, 100.01 MUH_KS_KOD 0/100"},
      {"102.02", 250, "102.02 MUH_BNK_KOD 250/0, 100.01 MUH_KS_KOD 0/250"},
      {"", 250, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    setBankCode(w, s.code);
    retype(w->DBEdit4, QString::number(s.amount));
    press(Qt::Key_F2);
    ASSERT_FALSE(w->TableBankaYatirim.editing());
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
    EXPECT_EQ(movement(no), L("Banka_Borc %1/%1 Kasa_Alacak %1/%1 TL-1 Ziraat MERKEZ").arg(s.amount));
    EXPECT_EQ(lines(kYatir, no), L(s.lines));
    expectInvariants();
  }
  setBankCode(w, "102.01");
  press(Qt::Key_F2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt")), 2);
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(messages(script), QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")});
  for (const char* t : {"BankaHesap", "Cari", "GCari", "Fis_Alt"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
  // Nothing of the deleted slip stays on the window, its bank neither.
  EXPECT_EQ(w->DBEdit1->text(), QString());
  EXPECT_EQ(w->DBEdit2->text(), QString());
  EXPECT_EQ(w->DBEdit3->text(), QString());
  expectInvariants();
}

// An account number typed over the default one shows its bank at once, and
// the movement carries that account's bank and branch.
TEST_P(BankaYatirma, ATypedAccountShowsAndPostsItsBank) {
  defaultAccount("TL-1");
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  EXPECT_EQ(w->DBEdit2->text(), L("Ziraat"));
  retype(w->DBEdit1, L("USD-1"));
  press(Qt::Key_Return);
  EXPECT_EQ(w->DBEdit2->text(), L("Garanti"));
  EXPECT_EQ(w->DBEdit3->text(), L("Kadıköy"));
  retype(w->DBEdit4, L("100"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script), QStringList());
  ASSERT_FALSE(w->TableBankaYatirim.editing());
  EXPECT_EQ(movement(shown(w)), L("Banka_Borc 100/3000 Kasa_Alacak 100/3000 USD-1 Garanti MERKEZ"));
  expectInvariants();
}

// The rate of a new slip: a dollar account picked on a lira slip takes the
// dollar's rate; of two history rows of the slip's day the later counts; a
// currency without any rate is refused by name with nothing written and the
// slip left in editing.
TEST_P(BankaYatirma, TheSlipsRateIsItsCurrencysOnItsDate) {
  const QDate day = QDate::currentDate().addDays(-1);
  historyRate("USD", day, 29);
  historyRate("USD", day, 31);
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  const auto pick = [](const char* hesap) {
    return [hesap](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
      if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L(hesap))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
      return int(QDialog::Accepted);
    };
  };
  struct Case {
    const char* hesap;
    QDate date;
    double rate;
  } cases[] = {{"USD-1", {}, 30}, {"USD-1", day, 31}, {"TL-1", day, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hesap);
    dialogs::Script script;
    script.onDialog(pick(c.hesap));
    press(Qt::Key_F8);
    ASSERT_EQ(w->DBEdit1->text(), L(c.hesap));
    EXPECT_EQ(w->TableBankaYatirim.value(L("Kur")).toString(), L(c.hesap).left(c.hesap[0] == 'T' ? 2 : 3));
    if (c.date.isValid()) retype(w->DBDateEdit1, c.date.toString(L("dd.MM.yyyy")));
    retype(w->DBEdit4, L("100"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(w->TableBankaYatirim.editing());
    EXPECT_DOUBLE_EQ(w->TableBankaYatirim.value(L("TL_Kur")).toDouble(), c.rate);
    EXPECT_EQ(movement(shown(w)), L("Banka_Borc 100/%1 Kasa_Alacak 100/%1 %2 %3 MERKEZ")
                                      .arg(100 * c.rate)
                                      .arg(L(c.hesap), c.hesap[0] == 'T' ? L("Ziraat") : L("Garanti")));
  }
  {
    // A saved slip saved again keeps its rate, although the day's rate has
    // changed since: saving it again changes no posted local amount.
    dialogs::Script script;
    script.onDialog(pick("USD-1"));
    press(Qt::Key_F8);
    retype(w->DBDateEdit1, day.toString(L("dd.MM.yyyy")));
    retype(w->DBEdit4, L("100"));
    press(Qt::Key_F2);
    ASSERT_FALSE(w->TableBankaYatirim.editing());
    historyRate("USD", day, 45);
    retype(w->DBEdit4, L("200"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(w->TableBankaYatirim.editing());
    EXPECT_DOUBLE_EQ(w->TableBankaYatirim.value(L("TL_Kur")).toDouble(), 31);
    EXPECT_EQ(movement(shown(w)), L("Banka_Borc 200/6200 Kasa_Alacak 200/6200 USD-1 Garanti MERKEZ"));
    expectInvariants();
  }
  const int slips = count(L("SELECT COUNT(*) FROM BankaHesap"));

  dialogs::Script script;
  script.onDialog(pick("EUR-1"));
  press(Qt::Key_F8);
  retype(w->DBEdit4, L("100"));
  press(Qt::Key_F2);
  const QStringList shownMessages = messages(script);
  ASSERT_EQ(shownMessages.size(), 1);
  EXPECT_TRUE(shownMessages[0].contains(L("EUR"))) << shownMessages[0].toStdString();
  EXPECT_TRUE(w->TableBankaYatirim.editing());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaHesap")), slips);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), slips);
  expectInvariants();
}

// A currency and a cash desk being changed in their own windows keep what
// was typed when a deposit window opens and a new slip takes today's rate:
// the shared lists are not closed under them.
TEST_P(BankaYatirma, ADepositLeavesEditsOfTheCurrencyAndCashDeskWindowsAlone) {
  defaultAccount("USD-1");
  auto* para = openFromCommand<TFormPara>("DvizTanmlama1Click", "TFormPara");
  ASSERT_NE(para, nullptr);
  para->DBEdit1->setFocus();
  press(Qt::Key_F7);
  retype(para->DBEdit2, L("Yeni Ad"));
  auto* kasa = openFromCommand<TFormKasa_Tanim>("dxBarButton4Click", "TFormKasa_Tanim");
  ASSERT_NE(kasa, nullptr);
  kasa->DBEdit1->setFocus();
  press(Qt::Key_F7);
  ASSERT_TRUE(DataModule2->TablePara.editing());
  ASSERT_TRUE(DataModule1->ADOQueryKasa_Turleri.editing());

  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  press(Qt::Key_F8);
  ASSERT_EQ(w->DBEdit1->text(), L("USD-1"));
  EXPECT_DOUBLE_EQ(w->TableBankaYatirim.value(L("TL_Kur")).toDouble(), 30);
  EXPECT_TRUE(DataModule2->TablePara.editing());
  EXPECT_EQ(para->DBEdit2->text(), L("Yeni Ad"));
  EXPECT_TRUE(DataModule1->ADOQueryKasa_Turleri.editing());
  DataModule2->TablePara.cancel();
  DataModule1->ADOQueryKasa_Turleri.cancel();
}

// A voucher line that cannot be written fails the whole save: no slip, no
// movement, no ledger row, no line, and the slip stays in editing with what
// was typed.
TEST_P(BankaYatirma, AFailingVoucherLineLeavesNothing) {
  defaultAccount("TL-1");
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Satir_Yazilmaz BEFORE INSERT ON Fis_Alt BEGIN SELECT RAISE(ABORT, 'dur'); END"));
  } else {
    db->exec(L("CREATE FUNCTION Satir_Yazilmaz() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
               "'dur'; END $$"));
    db->exec(L("CREATE TRIGGER Satir_Yazilmaz BEFORE INSERT ON Fis_Alt FOR EACH ROW EXECUTE FUNCTION "
               "Satir_Yazilmaz()"));
  }
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  retype(w->DBEdit4, L("100"));
  setBankCode(w, "102.01");
  press(Qt::Key_F2);
  // The database's refusal of the line is what is shown.
  const QStringList shownMessages = messages(script);
  ASSERT_EQ(shownMessages.size(), 1);
  EXPECT_TRUE(shownMessages[0].contains(L("dur"))) << shownMessages[0].toStdString();
  EXPECT_TRUE(w->TableBankaYatirim.editing());
  EXPECT_DOUBLE_EQ(w->TableBankaYatirim.value(L("Tutar")).toDouble(), 100);
  for (const char* t : {"BankaHesap", "Cari", "GCari", "Fis_Alt", "Fis_Ana"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
}

// Save refuses without an account or with an amount not above 0, moving the
// focus to the field, without a message; a typed account brings its
// A delete the database refuses halfway (at the voucher lines) keeps the
// slip, its movement and its lines whole.
TEST_P(BankaYatirma, AFailingDeleteKeepsTheSlipWhole) {
  defaultAccount("TL-1");
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  retype(w->DBEdit4, L("100"));
  setBankCode(w, "102.01");
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableBankaYatirim.editing());
  const qint64 no = shown(w);
  refuseVoucherLines("DELETE");
  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  const QStringList shownMessages = messages(script);
  ASSERT_EQ(shownMessages.size(), 2);
  EXPECT_TRUE(shownMessages[1].contains(L("dur"))) << shownMessages[1].toStdString();
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaHesap")), 1);
  EXPECT_EQ(movement(no), L("Banka_Borc 100/100 Kasa_Alacak 100/100 TL-1 Ziraat MERKEZ"));
  EXPECT_EQ(lines(kYatir, no), L("102.01 MUH_BNK_KOD 100/0, 100.01 MUH_KS_KOD 0/100"));
  expectInvariants();
}

// currency, one not defined is refused by name; Esc gives the slip up.
TEST_P(BankaYatirma, AMissingAccountOrAmountTakesTheFocus) {
  defaultAccount("TL-1");
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  press(Qt::Key_F8);
  retype(w->DBEdit4, L("0"));
  press(Qt::Key_F2);
  EXPECT_EQ(focused(), w->DBEdit4);
  retype(w->DBEdit4, L("5"));
  retype(w->DBEdit1, QString());
  press(Qt::Key_F2);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_TRUE(w->TableBankaYatirim.editing());
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaHesap")), 0);
  // A typed account brings its currency; one that is not defined is
  // refused by name, the slip kept as typed.
  retype(w->DBEdit1, L("USD-1"));
  w->DBEdit4->setFocus();
  EXPECT_EQ(w->TableBankaYatirim.value(L("Kur")).toString(), L("USD"));
  EXPECT_DOUBLE_EQ(w->TableBankaYatirim.value(L("TL_Kur")).toDouble(), 30);
  retype(w->DBEdit1, L("YOK-1"));
  press(Qt::Key_F2);
  EXPECT_EQ(messages(script),
            QStringList{L("Hesap Kontrolü: \"YOK-1\" numaralı banka hesabı tanımlı değil; lütfen hesabı listeden "
                          "seçiniz.")});
  EXPECT_TRUE(w->TableBankaYatirim.editing());
  EXPECT_EQ(w->DBEdit1->text(), L("YOK-1"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaHesap")), 0);
  // Esc gives the slip up; the window stays, browsing.
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->TableBankaYatirim.editing());
  EXPECT_TRUE(w->BitBtnYeni->isEnabled());
  EXPECT_FALSE(w->BitBtnKaydet->isEnabled());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaHesap")), 0);
}

// F11 lists every deposit (the date box unticked), the date range and the
// picked account narrow the list, and the row chosen is the slip shown.
TEST_P(BankaYatirma, TheSearchNarrowsByDateAndAccountAndShowsTheChosenSlip) {
  const QDate today = QDate::currentDate();
  const qint64 old = slip(kYatir, QDateTime(today.addDays(-10), QTime(0, 0)), "USD-1");
  const qint64 tl = slip(kYatir, QDateTime(today, QTime(14, 30)), "TL-1");
  const qint64 usd = slip(kYatir, QDateTime(today, QTime(0, 0)), "USD-1");
  slip(kCek, QDateTime(today, QTime(0, 0)), "USD-1");
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  QStringList listed;
  dialogs::Script script;
  // The search first, then the account picker it opens.
  script.onDialog([&](QDialog& d) {
    auto* s = dynamic_cast<TFormBankaFisAra*>(&d);
    if (!s) return int(QDialog::Rejected);
    s->show();
    listed << d.windowTitle() << listedColumn(s->Query, L("Kayit_no"));
    s->CheckBox1->setChecked(true);
    s->DateTimePicker1->setDate(today);
    s->DateTimePicker2->setDate(today);
    s->BitBtn3->click();
    listed << listedColumn(s->Query, L("Kayit_no"));
    s->SpeedButton1->click();
    listed << s->Edit2->text();
    s->BitBtn3->click();
    listed << listedColumn(s->Query, L("Kayit_no"));
    if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty())
      s->grab().save(QString::fromLocal8Bit(dir) + L("/BankaYatirmaAra.png"));
    if (!s->Query.locate(L("Kayit_no"), usd)) return int(QDialog::Rejected);
    d.setProperty("choice", rowAsChoice(s->Query));
    return int(QDialog::Accepted);
  });
  script.onDialog([](QDialog& d) {
    auto* picker = dynamic_cast<TFormBankaHesapAra*>(&d);
    if (!picker || !picker->TableBankaHesap.locate(L("Hesap_no"), L("USD-1"))) return int(QDialog::Rejected);
    d.setProperty("choice", rowAsChoice(picker->TableBankaHesap));
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F11);
  EXPECT_EQ(listed, (QStringList{L("Para Yatır İşlemi Arama"), L("%1,%2,%3").arg(old).arg(usd).arg(tl),
                                 L("%1,%2").arg(usd).arg(tl), L("Garanti Bankası Kadıköy Şubesi"),
                                 QString::number(usd)}));
  EXPECT_EQ(shown(w), usd);
  EXPECT_EQ(w->DBEdit2->text(), L("Garanti"));
}

// A shown slip goes into editing when an account is picked for it (with the
// account's currency, rate and bank) or when something is typed into it;
// Esc brings it back as saved.
TEST_P(BankaYatirma, APickOrTypingPutsAShownSlipIntoEditing) {
  const qint64 no = slip(kYatir, QDateTime(QDate::currentDate(), QTime(0, 0)), "TL-1");
  TFormBankaYatirma* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(shown(w), no);
  dialogs::Script script;
  script.onDialog([](QDialog& d) {
    auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
    if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L("USD-1"))) return int(QDialog::Rejected);
    d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(w->SpeedButton1->isEnabled());
  w->SpeedButton1->click();
  EXPECT_TRUE(w->TableBankaYatirim.editing());
  EXPECT_EQ(w->TableBankaYatirim.value(L("Hesap_No")).toString(), L("USD-1"));
  EXPECT_EQ(w->TableBankaYatirim.value(L("Kur")).toString(), L("USD"));
  EXPECT_DOUBLE_EQ(w->TableBankaYatirim.value(L("TL_Kur")).toDouble(), 30);
  EXPECT_EQ(w->DBEdit2->text(), L("Garanti"));
  EXPECT_EQ(focused(), w->DBEdit4);
  press(Qt::Key_Escape);
  EXPECT_FALSE(w->TableBankaYatirim.editing());
  EXPECT_EQ(w->DBEdit1->text(), L("TL-1"));
  EXPECT_EQ(w->DBEdit2->text(), L("Ziraat"));

  w->DBEdit4->setFocus();
  typeIntoFocus(L("7"));
  EXPECT_TRUE(w->TableBankaYatirim.editing());
  EXPECT_FALSE(w->BitBtnYeni->isEnabled());
  EXPECT_FALSE(w->SpeedButton7->isEnabled());
  EXPECT_TRUE(w->BitBtnKaydet->isEnabled());
}

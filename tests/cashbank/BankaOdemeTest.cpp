// Bank payments, interest income and opening slips opened from the main
// window's three commands on a whole company of each engine: what each kind
// posts with the invariants after every step, an amount not above 0 or a
// slip without an account held back by the focus, a changed slip keeping its
// one movement and a deleted one leaving nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include "CashbankFixture.h"
#include "fixtures/Invariants.h"
#include "cashbank/slips/BankaOdeme.h"
#include "cashbank/slips/Banka_Fisi.h"
#include "cashbank/slips/Banka_Fisi_Ara.h"
#include "common/BankaHesapAra.h"
#include "platform/DataControls.h"
#include "platform/DateEdit.h"

namespace {

class BankaOdeme : public CashbankTest {
 protected:
  void SetUp() override {
    CashbankTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"BankaOde", "Cari", "GCari", "Fis_Alt", "Fis_Ana", "Hesap_No", "Fis_Kodl"})
      db->exec(L("DELETE FROM %1").arg(L(t)));
    db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('USD-1', 'Garanti', 'Kadıköy', 'USD')"));
    db->exec(L("UPDATE Para SET Kur = 2 WHERE Kisaltma = 'USD'"));
    for (const char* kod : {"102.01", "770.01", "770.02"})
      db->exec(L("INSERT INTO Fis_Kodl (Kod, Kod_Adi) VALUES (:k, :k)"), {{L("k"), L(kod)}});
    // Codes of 3 + 2 digits ("102.01") are full codes of the chart.
    if (count(L("SELECT COUNT(*) FROM SistemMuh")) == 0) db->exec(L("INSERT INTO SistemMuh (ilk_Kod) VALUES (3)"));
    db->exec(L("UPDATE SistemMuh SET ilk_Kod = 3, Orta_Kod = 2, Son_Kod = 0, En_Skont = 0"));
    DataModule1->ADOQuerySistemMuh.close();
  }

  // The window of the command, with the account picker answering "USD-1".
  TFormBankaOdeme* open(const char* command) {
    auto* w = openFromCommand<TFormBankaOdeme>(command, "TFormBankaOdeme");
    if (w) w->BtnYeni1->setFocus();
    return w;
  }
  static std::function<int(QDialog&)> pickAccount() {
    return [](QDialog& d) {
      auto* p = dynamic_cast<TFormBankaHesapAra*>(&d);
      if (!p || !p->TableBankaHesap.locate(L("Hesap_no"), L("USD-1"))) return int(QDialog::Rejected);
      d.setProperty("choice", rowAsChoice(p->TableBankaHesap));
      return int(QDialog::Accepted);
    };
  }
  static void setCodes(TFormBankaOdeme* w, const char* bank, const char* counter) {
    Dataset& d = w->TableBankaOde;
    if (!d.editing()) d.edit();
    d.field(L("Muhasebe_Kodu")).setValue(L(bank));
    d.field(L("Krs_Muhs_Kodu")).setValue(L(counter));
  }
  static qint64 shown(TFormBankaOdeme* w) { return w->TableBankaOde.value(L("Kayit_no")).toLongLong(); }

  QString movement(qint64 no) {
    QSqlQuery& q = db->run(L("SELECT c.Banka_Borc, c.Banka_Borc_TL, c.Banka_Alacak, c.Banka_Alacak_TL, c.B_A, "
                             "c.Hesap_No, c.Banka, c.Banka_Kur FROM Cari c JOIN BankaOde b ON c.Cari_Kodu_A = "
                             "b.Cari_Kod || 'BanOde' || CAST(b.Kayit_no AS TEXT) WHERE b.Kayit_no = :n"),
                           {{L("n"), no}});
    QStringList out;
    while (q.next()) {
      QStringList row;
      if (q.value(0).toDouble() != 0 || q.value(1).toDouble() != 0)
        row << L("Banka_Borc %1/%2").arg(q.value(0).toDouble()).arg(q.value(1).toDouble());
      if (q.value(2).toDouble() != 0 || q.value(3).toDouble() != 0)
        row << L("Banka_Alacak %1/%2").arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
      for (int i = 4; i < 8; ++i) row << q.value(i).toString();
      out << row.join(L(" "));
    }
    db->release(q);
    return out.join(L(" | "));
  }
  // The company's books sound; one movement per slip under its key and none
  // without its slip; the voucher of every slip on its current codes.
  void expectInvariants() {
    SCOPED_TRACE("invariants");
    // The company's books: ledger rows, vouchers and keys as every operation leaves them.
    const QStringList faults = fixtures::ledgerFaults(*db) + fixtures::voucherFaults(*db) +
                               fixtures::unbalancedVoucherFaults(*db) + fixtures::movementFaults(*db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString key = L("b.Cari_Kod || 'BanOde' || CAST(b.Kayit_no AS TEXT)");
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaOde b WHERE (SELECT COUNT(*) FROM Cari c WHERE c.Cari_Kodu_A = %1) "
                      "<> 1")
                        .arg(key)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari c WHERE NOT EXISTS (SELECT 1 FROM BankaOde b WHERE %1 = "
                      "c.Cari_Kodu_A)")
                        .arg(key)),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Alt a JOIN Fis_Ana f ON a.Islem_No = f.Kayit_No LEFT JOIN BankaOde b "
                      "ON b.Kayit_no = f.Balmo_Kayit_No WHERE b.Kayit_no IS NULL OR (a.Kod <> b.Muhasebe_Kodu AND "
                      "a.Kod <> b.Krs_Muhs_Kodu)")),
              0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM Fis_Ana f WHERE ABS((SELECT COALESCE(SUM(Borc), 0) - "
                      "COALESCE(SUM(Alacak), 0) FROM Fis_Alt a WHERE a.Islem_No = f.Kayit_No)) > 0.001")),
              0);
  }
};
BALMO_ON_BOTH_ENGINES(BankaOdeme);

}  // namespace

// Each command's kind and caption, 250 dollars at the dollar's current rate
// 2: a payment on the bank's credit side ("S"), interest and an opening
// balance on its debit side ("A"), the voucher's sides following.
TEST_P(BankaOdeme, EachKindPostsItsSideAndVoucher) {
  struct Case {
    const char* command;
    const char* kind;
    const char* movement;
    const char* lines;
  } cases[] = {
      {"Bankadademe1Click", "Bankadan Para Ödeme", "Banka_Alacak 250/500 S USD-1 Garanti USD",
       "102.01 MUH_BNK_KOD 0/500, 770.01 MUH_KRS_KOD 500/0"},
      {"BankaFaizGelirleri1Click", "Banka Faiz Gelirleri", "Banka_Borc 250/500 A USD-1 Garanti USD",
       "102.01 MUH_BNK_KOD 500/0, 770.01 MUH_KRS_KOD 0/500"},
      {"BankaAlFii1Click", "Banka Açılış Fişi", "Banka_Borc 250/500 A USD-1 Garanti USD",
       "102.01 MUH_BNK_KOD 500/0, 770.01 MUH_KRS_KOD 0/500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TFormBankaOdeme* w = open(c.command);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L(c.kind));
    dialogs::Script script;
    script.onDialog(pickAccount());
    press(Qt::Key_F8);
    ASSERT_TRUE(w->TableBankaOde.editing());
    EXPECT_EQ(focused(), w->DBEdit4);
    EXPECT_EQ(w->DBEdit2->text(), L("Garanti"));
    typeIntoFocus(L("250"));
    setCodes(w, "102.01", "770.01");
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
    ASSERT_FALSE(w->TableBankaOde.editing());
    EXPECT_EQ(w->TableBankaOde.value(L("Islem_Turu")).toString(), L(c.kind));
    EXPECT_DOUBLE_EQ(w->TableBankaOde.value(L("TLTutar")).toDouble(), 500);
    EXPECT_EQ(movement(shown(w)), L(c.movement));
    EXPECT_EQ(lines(L(c.kind), shown(w)), L(c.lines));
    expectInvariants();
    screenshot("BankaOdeme");
    closeWindow(w);
  }
}

// An amount of 0 or below, or no account, takes the focus with no message
// and nothing saved; the slip stays in editing.
TEST_P(BankaOdeme, AnAmountNotAboveZeroOrNoAccountTakesTheFocus) {
  TFormBankaOdeme* w = open("Bankadademe1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog(pickAccount());
  press(Qt::Key_F8);
  for (const char* amount : {"0", "-5"}) {
    SCOPED_TRACE(amount);
    retype(w->DBEdit4, L(amount));
    press(Qt::Key_F2);
    EXPECT_EQ(focused(), w->DBEdit4);
    EXPECT_TRUE(w->TableBankaOde.editing());
  }
  w->TableBankaOde.field(L("Hesap_No")).setValue(QString());
  retype(w->DBEdit4, L("5"));
  press(Qt::Key_F2);
  EXPECT_EQ(focused(), w->DBEdit1);
  EXPECT_EQ(messages(script), QStringList());
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM BankaOde")), 0);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 0);
}

// F7 and a new amount and counter code: the same movement rewritten, the
// old code's line gone; the delete leaves no slip, movement, ledger row or
// line.
TEST_P(BankaOdeme, AChangedSlipKeepsItsMovementAndADeletedOneLeavesNothing) {
  TFormBankaOdeme* w = open("Bankadademe1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog(pickAccount());
  press(Qt::Key_F8);
  typeIntoFocus(L("250"));
  setCodes(w, "102.01", "770.01");
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableBankaOde.editing());
  const qint64 no = shown(w);

  w->BtnYeni1->setFocus();
  press(Qt::Key_F7);
  EXPECT_EQ(focused(), w->DBEdit4);
  retype(w->DBEdit4, L("100"));
  setCodes(w, "102.01", "770.02");
  press(Qt::Key_F2);
  ASSERT_FALSE(w->TableBankaOde.editing());
  EXPECT_EQ(movement(no), L("Banka_Alacak 100/200 S USD-1 Garanti USD"));
  EXPECT_EQ(lines(L("Bankadan Para Ödeme"), no), L("102.01 MUH_BNK_KOD 0/200, 770.02 MUH_KRS_KOD 200/0"));
  expectInvariants();

  script.answer(dialogs::Answer::Yes);
  press(Qt::Key_F10, Qt::ControlModifier);
  for (const char* t : {"BankaOde", "Cari", "GCari", "Fis_Alt"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
  expectInvariants();
}

// A voucher line the database refuses fails the whole save of a payment: no
// slip, movement, ledger row or line, and the slip stays in editing with
// what was typed.
TEST_P(BankaOdeme, AFailingVoucherLineLeavesNothing) {
  if (GetParam() == Engine::SQLite) {
    db->exec(L("CREATE TRIGGER Satir_Reddi BEFORE INSERT ON Fis_Alt BEGIN SELECT RAISE(ABORT, 'dur'); END"));
  } else {
    db->exec(L("CREATE FUNCTION Satir_Reddi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
               "'dur'; END $$"));
    db->exec(L("CREATE TRIGGER Satir_Reddi BEFORE INSERT ON Fis_Alt FOR EACH ROW EXECUTE FUNCTION Satir_Reddi()"));
  }
  TFormBankaOdeme* w = open("Bankadademe1Click");
  ASSERT_NE(w, nullptr);
  dialogs::Script script;
  script.onDialog(pickAccount());
  press(Qt::Key_F8);
  ASSERT_TRUE(w->TableBankaOde.editing());
  typeIntoFocus(L("250"));
  setCodes(w, "102.01", "770.01");
  press(Qt::Key_F2);
  const QStringList shownMessages = messages(script);
  ASSERT_EQ(shownMessages.size(), 1);
  EXPECT_TRUE(shownMessages[0].contains(L("dur"))) << shownMessages[0].toStdString();
  EXPECT_TRUE(w->TableBankaOde.editing());
  EXPECT_DOUBLE_EQ(w->TableBankaOde.value(L("Miktar")).toDouble(), 250);
  for (const char* t : {"BankaOde", "Cari", "GCari", "Fis_Alt", "Fis_Ana"})
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1").arg(L(t))), 0) << t;
}

// F11 searches the slips of the window's kind only: the day's filter takes
// the whole day, and the chosen slip is the one shown afterwards.
TEST_P(BankaOdeme, TheSearchListsTheKindsSlipsAndShowsTheChosenOne) {
  const QDate today = QDate::currentDate();
  const auto slip = [&](const char* kind, const QDateTime& tarih) {
    db->exec(L("INSERT INTO BankaOde (Islem_Turu, Tarih, Hesap_No, Miktar, Doviz, Kur, TLTutar, Cari_Kod) "
               "VALUES (:t, :d, 'USD-1', 10, 'USD', 2, 20, 'x')"),
             {{L("t"), L(kind)}, {L("d"), tarih}});
    return db->scalar(L("SELECT MAX(Kayit_no) FROM BankaOde")).toLongLong();
  };
  const qint64 old = slip("Bankadan Para Ödeme", QDateTime(today.addDays(-3), QTime(0, 0)));
  const qint64 late = slip("Bankadan Para Ödeme", QDateTime(today, QTime(23, 15)));
  slip("Banka Faiz Gelirleri", QDateTime(today, QTime(0, 0)));
  TFormBankaOdeme* w = open("Bankadademe1Click");
  ASSERT_NE(w, nullptr);
  QStringList listed;
  dialogs::Script script;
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
    if (!s->Query.locate(L("Kayit_no"), late)) return int(QDialog::Rejected);
    d.setProperty("choice", rowAsChoice(s->Query));
    return int(QDialog::Accepted);
  });
  press(Qt::Key_F11);
  EXPECT_EQ(listed, (QStringList{L("Bankadan Para Ödeme İşlemi Arama"), L("%1,%2").arg(old).arg(late),
                                 QString::number(late)}));
  EXPECT_EQ(shown(w), late);
}

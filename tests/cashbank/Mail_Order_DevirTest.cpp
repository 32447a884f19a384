// The mail-order carry-over window opened from the main window's command on
// a whole company of each engine, typed as a user types: the defaults, the
// customer and account picks, the rate of the charge's currency and date,
// the commission and the customer's debit posted by the save (checked
// against the books after every posting), the silent save checks and the
// refused codes, the locks of a charge paid in (also when another
// workstation confirmed it meanwhile), the copies in one transaction, a
// failure in the middle of a save, and the search through the confirmation
// window's picker.
#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include "MailOrderFixture.h"
#include "data/Hooks.h"
#include "platform/DataControls.h"

namespace {

class MailOrderDevir : public MailOrderTest {
 protected:
  static Dataset& row(TFormMail_Order_Devir* w) { return w->ADOQueryMail_Order; }
  static qint64 shown(TFormMail_Order_Devir* w) {
    return row(w).active() && !row(w).isEmpty() ? row(w).value(L("Kayit_No")).toLongLong() : 0;
  }
  // The charges entered by hand as "Tarih Vade amounts", by number.
  QStringList charges() {
    QSqlQuery& q = db->run(L("SELECT Kayit_No, Tarih, Vade FROM Kapali_Fatura WHERE Islem_No = -1000 ORDER BY "
                             "Kayit_No"),
                           {});
    QVector<qint64> numbers;
    QStringList out;
    while (q.next()) {
      numbers << q.value(0).toLongLong();
      out << q.value(1).toDateTime().toString(L("dd.MM.yyyy")) + L(" ") +
                 q.value(2).toDateTime().toString(L("dd.MM.yyyy"));
    }
    db->release(q);
    for (int i = 0; i < numbers.size(); ++i) out[i] += L(" ") + amounts(numbers[i]);
    return out;
  }
};
BALMO_ON_BOTH_ENGINES(MailOrderDevir);

}  // namespace

// A new charge's defaults; 1000 dollars charged at 2.5 percent commission:
// the account brings the dollar's rate 30, the save pays 975 into the bank
// and debits the customer 1000 dollars worth 30000; F12 shows his balances.
// Saved again, the same debit carries the new amount; a commission of 0
// pays the whole amount in. The delete asks and takes the debit along.
TEST_P(MailOrderDevir, AChargeDebitsTheCustomerInItsCurrency) {
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Mail Order Devir"));
  EXPECT_EQ(FormMail_Order_Devir, w);
  Dataset& d = row(w);
  {
    dialogs::Script script;
    press(Qt::Key_F8);
    ASSERT_EQ(d.state(), DatasetState::Insert);
    EXPECT_EQ(focused(), w->DBDateEdit1);
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    EXPECT_EQ(d.value(L("Islem_No")).toInt(), -1000);
    EXPECT_EQ(d.value(L("Mail_Order")).toString(), L("0"));
    EXPECT_EQ(d.value(L("Islem_Turu")).toString(), L("Mail Order"));
    EXPECT_EQ(d.field(L("Tarih")).asDateTime(), today);
    EXPECT_EQ(d.field(L("Vade")).asDateTime(), today);
    EXPECT_EQ(d.value(L("Doviz")).toString(), L("TL"));
    EXPECT_EQ(d.value(L("Must_Kom")).toDouble(), 0);
    EXPECT_EQ(d.value(L("Taksit_Sayisi")).toInt(), 1);
    EXPECT_EQ(w->Edit1->text(), L("1,00"));
    EXPECT_FALSE(w->BtnYeni->isEnabled());
    EXPECT_TRUE(w->BtnKaydet->isEnabled() && w->SpeedButton1->isEnabled() && w->SpeedButton2->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_FALSE(d.editing());
    EXPECT_EQ(messages(script), QStringList());
  }

  EXPECT_EQ(enterCharge(w, "AYŞE", "USD-1", nullptr, "2,5", "1000"), QStringList());
  ASSERT_FALSE(d.editing());
  const qint64 no = shown(w);
  ASSERT_GT(no, 0);
  EXPECT_EQ(amounts(no), L("1000/1000/30000/975 USD"));
  EXPECT_EQ(debit(no), L("M1 1000/30000 USD Mail Order Devir Mail Order A %1").arg(no));
  EXPECT_EQ(w->Edit1->text(), L("30,00"));
  EXPECT_EQ(w->DBEdit2->text() + L(" ") + w->DBEdit3->text() + L(", ") + w->DBEdit4->text(),
            L("AYŞE KAYA, 0212 555 11 22"));
  EXPECT_EQ(w->DBEdit5->text(), L("4000111122223333"));
  EXPECT_EQ(w->DBEdit7->text() + L(" ") + w->DBEdit8->text() + L(" ") + w->DBEdit9->text(), L("Garanti Kadıköy USD"));
  EXPECT_EQ(w->DBEdit12->text(), L("975,00"));
  expectInvariants();
  screenshot("Mail_Order_Devir");
  {
    // F12: the customer's balances, whatever the buttons' state.
    QString asked;
    WindowHooks hooks = windowHooks;
    hooks.dueAccounts = [&](Dataset& balances) { asked = balances.param(L("Car_Kod")).toString(); };
    const WindowHooksScope scope(hooks);
    press(Qt::Key_F12);
    EXPECT_EQ(asked, L("M1"));
  }

  {
    dialogs::Script script;
    // Typing alone does not start an edit; F7 does.
    w->DBEdit11->setFocus();
    typeIntoFocus(L("5"));
    EXPECT_FALSE(d.editing());
    press(Qt::Key_F7);
    ASSERT_EQ(d.state(), DatasetState::Edit);
    retype(w->DBEdit11, L("2000"));
    press(Qt::Key_F2);
    EXPECT_EQ(amounts(no), L("2000/2000/60000/1950 USD"));
    EXPECT_EQ(debit(no), L("M1 2000/60000 USD Mail Order Devir Mail Order A %1").arg(no));
    press(Qt::Key_F7);
    retype(w->DBEdit10, L("0"));
    press(Qt::Key_F2);
    EXPECT_EQ(amounts(no), L("2000/2000/60000/2000 USD"));
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Cari")), 1);
  expectInvariants();

  {
    dialogs::Script script;
    script.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(shown(w), no);
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script), (QStringList{L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                                             L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?")}));
  }
  EXPECT_EQ(written(), 0);
  EXPECT_TRUE(w->isAncestorOf(focused()));
  expectInvariants();
}

// The rate of the charge's currency on its date: the day's last history row,
// else the current rate, 1 for the local currency; taken again when the date
// changes; a currency without a rate leaves the rate typed.
TEST_P(MailOrderDevir, TheRateIsTheCurrencysOnTheChargesDate) {
  db->exec(L("INSERT INTO Para (Kisaltma, Parabirimi, Kur) VALUES ('GBP', 'Sterlin', 0)"));
  for (const double kur : {31.0, 32.0})
    db->exec(L("INSERT INTO GecmisPara (Kisaltma, Kur, Tarih) VALUES ('USD', :k, :t)"),
             {{L("k"), kur}, {L("t"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
  db->exec(L("INSERT INTO Hesap_No (Hesap_no, Banka, Sube, Kur) VALUES ('GBP-1', 'HSBC', 'Levent', 'GBP')"));
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* tarih;
    const char* hesap;
    const char* kur;
  } cases[] = {
      {"01.03.2024", "USD-1", "32,00"},  // the day's last history row
      {"02.03.2024", "USD-1", "30,00"},  // a day without history: the current rate
      {nullptr, "TL-1", "1,00"},         // the local currency
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tarih ? c.tarih : c.hesap);
    dialogs::Script script;
    script.onDialog(chooseAccount(c.hesap));
    press(Qt::Key_F8);
    if (c.tarih) {
      retype(w->DBDateEdit1, L(c.tarih));
      press(Qt::Key_Return);
    }
    w->DBEdit6->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(w->Edit1->text(), L(c.kur));
    press(Qt::Key_Escape);
    EXPECT_EQ(messages(script), QStringList());
  }
  {
    dialogs::Script script;
    script.onDialog(chooseAccount("USD-1")).onDialog(chooseAccount("GBP-1"));
    press(Qt::Key_F8);
    w->DBEdit6->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(w->Edit1->text(), L("30,00"));
    // The date changed afterwards brings that day's rate.
    retype(w->DBDateEdit1, L("01.03.2024"));
    press(Qt::Key_Return);
    EXPECT_EQ(w->Edit1->text(), L("32,00"));
    retype(w->Edit1, L("45,123456"));
    press(Qt::Key_Return);
    w->DBEdit6->setFocus();
    press(Qt::Key_F5);
    EXPECT_EQ(row(w).value(L("Doviz")).toString(), L("GBP"));
    EXPECT_EQ(w->Edit1->text(), L("45,123456"));
    EXPECT_DOUBLE_EQ(w->kur(), 45.123456);
    press(Qt::Key_Escape);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(written(), 0);
}

// Each missing value holds the save back with the focus on its field and no
// word; a code no card or account holds, and a rate that is no number, are
// named. Nothing is written and the charge stays as typed.
TEST_P(MailOrderDevir, TheSaveChecksHoldTheChargeBack) {
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* name;
    std::function<QLineEdit*()> field;  // emptied or retyped; the save leaves the focus there
    const char* typed;
    const char* message;
  };
  const std::vector<Case> table = {
      {"no customer", [w] { return w->DBEdit1; }, "", nullptr},
      {"no account", [w] { return w->DBEdit6; }, "", nullptr},
      {"rate 0", [w] { return w->Edit1; }, "0", nullptr},
      {"no date", [w] { return w->DBDateEdit1; }, "", nullptr},
      {"no due date", [w] { return w->DBDateEdit2; }, "", nullptr},
      {"no card", [w] { return w->DBEdit1; }, "M9",
       "Cari Kontrolü: \"M9\" Kodlu Cari Kart Tanımlı Değil; Lütfen Cariyi Listeden Seçiniz (F5)...!"},
      {"no such account", [w] { return w->DBEdit6; }, "YOK-1",
       "Hesap Kontrolü: \"YOK-1\" Numaralı Banka Hesabı Tanımlı Değil; Lütfen Hesabı Listeden Seçiniz (F5)...!"},
      {"rate no number", [w] { return w->Edit1; }, "otuz",
       "Kur: 'otuz' Geçerli Bir Kur Değil; Lütfen Kuru Sayı Olarak Giriniz...!"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    dialogs::Script script;
    press(Qt::Key_F8);
    // The codes typed: the customer brings his card number, the account its
    // bank, branch, currency and so the dollar's rate.
    retype(w->DBEdit1, L("M2"));
    press(Qt::Key_Return);
    retype(w->DBEdit6, L("USD-1"));
    press(Qt::Key_Return);
    EXPECT_EQ(row(w).value(L("Ciro_Edilen")).toString(), L("5000111122223333"));
    EXPECT_EQ(row(w).value(L("Banka")).toString(), L("Garanti"));
    EXPECT_EQ(w->Edit1->text(), L("30,00"));
    retype(w->DBEdit11, L("100"));
    retype(c.field(), L(c.typed));
    w->DBEdit11->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), c.message ? QStringList{L(c.message)} : QStringList());
    EXPECT_EQ(focused(), static_cast<QWidget*>(c.field()));
    EXPECT_EQ(row(w).state(), DatasetState::Insert);
    EXPECT_EQ(row(w).value(L("Cekilen_Tutar")).toDouble(), 100);
    EXPECT_EQ(written(), 0);
    press(Qt::Key_Escape);
    EXPECT_FALSE(row(w).editing());
  }
}

// A charge paid into the bank (state "2") takes no change and no delete,
// also when another workstation confirmed it after this one read it: the
// change is refused as it starts or, begun before, as it is saved, and the
// delete once asked. An empty window has nothing to delete.
TEST_P(MailOrderDevir, AChargePaidInIsLocked) {
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  const QString locked = L("Kullanılan Mail Order: Aktif Mail Order Bankaya Aktarılmıştır...!");
  const QString used = L("Mail Order İşlemi: Silmek İstediğiniz Kayıt Mail Order İşlemlerinde Kullanılmıştır...!");
  {
    dialogs::Script script;
    press(Qt::Key_F10, Qt::ControlModifier);
    press(Qt::Key_F7);
    EXPECT_EQ(messages(script), QStringList{used});
    EXPECT_FALSE(row(w).active() && row(w).editing());
  }
  ASSERT_EQ(enterCharge(w, "AYŞE", "USD-1", nullptr, "2,5", "1000"), QStringList());
  const qint64 no = shown(w);
  const auto confirmElsewhere = [&] {
    TFormMail_Order_Odeme other(nullptr, true);
    other.Aktar(no);
  };

  // Begun before the other workstation confirmed it: the save is refused.
  press(Qt::Key_F7);
  ASSERT_TRUE(row(w).editing());
  retype(w->DBEdit11, L("2000"));
  confirmElsewhere();
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList{locked});
  }
  EXPECT_TRUE(row(w).editing());
  EXPECT_EQ(amounts(no), L("1000/1000/30000/975 USD"));
  press(Qt::Key_Escape);
  expectInvariants();

  // The shown state is stale: F7 and the delete read the stored one.
  EXPECT_EQ(row(w).value(L("Mail_Order")).toString(), L("0"));
  {
    dialogs::Script script;
    script.answer(dialogs::Answer::Yes);
    press(Qt::Key_F7);
    EXPECT_FALSE(row(w).editing());
    press(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages(script),
              (QStringList{locked, L("Kayıt Sil: Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), used}));
  }
  w->Kayit_Ac(no);
  {
    dialogs::Script script;
    press(Qt::Key_F10, Qt::ControlModifier);
    press(Qt::Key_F7);
    EXPECT_EQ(messages(script), (QStringList{used, locked}));
  }
  EXPECT_EQ(state(no), L("2"));
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Kapali_Fatura")), 1);
  EXPECT_TRUE(w->isAncestorOf(focused()));
  expectInvariants();
}

// Three copies every 30 days of a charge dated and due 1 March 2024: each
// keeps the date, amount, commission, rate, customer and account, is due 30,
// 60 and 90 days after it and debits the customer; the window ends on the
// last. A run refused at its third copy leaves no copy at all.
TEST_P(MailOrderDevir, CopiesAreMadeAllOrNone) {
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog(chooseCustomer("AYŞE")).onDialog(chooseAccount("USD-1"));
    press(Qt::Key_F8);
    retype(w->DBDateEdit1, L("01.03.2024"));
    press(Qt::Key_Return);
    retype(w->DBDateEdit2, L("01.03.2024"));
    press(Qt::Key_Return);
    press(Qt::Key_F5);
    press(Qt::Key_F5);
    retype(w->Edit1, L("30"));
    retype(w->DBEdit10, L("2,5"));
    retype(w->DBEdit11, L("1000"));
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  const qint64 source = shown(w);
  ASSERT_GT(source, 0);
  {
    dialogs::Script script;
    script.onDialog(copies(3, 30));
    press(Qt::Key_F4);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(messages(script), QStringList());
  }
  const QString each = L(" 1000/1000/30000/975 USD");
  EXPECT_EQ(charges(), (QStringList{L("01.03.2024 01.03.2024") + each, L("01.03.2024 31.03.2024") + each,
                                    L("01.03.2024 30.04.2024") + each, L("01.03.2024 30.05.2024") + each}));
  const qint64 last = db->scalar(L("SELECT MAX(Kayit_No) FROM Kapali_Fatura")).toLongLong();
  EXPECT_EQ(shown(w), last);
  EXPECT_EQ(debit(last), L("M1 1000/30000 USD Mail Order Devir Mail Order A %1").arg(last));
  EXPECT_EQ(row(w).value(L("Ciro_Edilen")).toString(), L("4000111122223333"));
  expectInvariants();

  const int before = written();
  refuseMovements(count(L("SELECT COUNT(*) FROM Cari")) + 2);
  w->Kayit_Ac(source);
  {
    dialogs::Script script;
    script.onDialog(copies(3, 30));
    press(Qt::Key_F4);
    const QStringList shownMessages = messages(script);
    ASSERT_EQ(shownMessages.size(), 1) << shownMessages.join(L("\n")).toStdString();
    EXPECT_TRUE(shownMessages[0].contains(L("hareket reddedildi"))) << shownMessages[0].toStdString();
  }
  allowMovements();
  EXPECT_EQ(written(), before);
  EXPECT_EQ(shown(w), source);
  EXPECT_FALSE(row(w).editing());
  expectInvariants();
}

// The debit refused by the database: the save fails whole, nothing of the
// charge or its debit is kept and the charge stays in editing as typed;
// saved again once the database takes it.
TEST_P(MailOrderDevir, AFailureMidSaveLeavesNothing) {
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  refuseMovements();
  const QStringList shownMessages = enterCharge(w, "ALİ", "USD-1", "31", "2,5", "1000");
  ASSERT_EQ(shownMessages.size(), 1);
  EXPECT_TRUE(shownMessages[0].contains(L("hareket reddedildi"))) << shownMessages[0].toStdString();
  EXPECT_EQ(row(w).state(), DatasetState::Insert);
  EXPECT_EQ(row(w).value(L("Cekilen_Tutar")).toDouble(), 1000);
  EXPECT_EQ(w->Edit1->text(), L("31,00"));
  EXPECT_EQ(written(), 0);
  allowMovements();
  {
    dialogs::Script script;
    press(Qt::Key_F2);
    EXPECT_EQ(messages(script), QStringList());
  }
  ASSERT_FALSE(row(w).editing());
  EXPECT_EQ(amounts(shown(w)), L("1000/1000/31000/975 USD"));
  EXPECT_EQ(row(w).value(L("Ciro_Edilen")).toString(), L("5000111122223333"));
  expectInvariants();
}

// F11 opens the confirmation window as the picker of the charges entered
// here: from its first list on it holds only the rows of no invoice, not
// yet paid in, due any day; the charge chosen is shown. An invoice's
// payment row is never shown here.
TEST_P(MailOrderDevir, TheSearchPicksAChargeEnteredHere) {
  const QDate today = QDate::currentDate();
  const qint64 later = insertCharge(-1000, "M1", "USD-1", 100, 30, today.addDays(10));
  insertCharge(-1000, "M2", "USD-1", 200, 30, today, "2");
  const qint64 invoice = insertCharge(77, "M1", "TL-1", 300, 1, today);
  TFormMail_Order_Devir* w = openDevir();
  ASSERT_NE(w, nullptr);
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      auto* s = dynamic_cast<TFormMail_Order_Odeme*>(&d);
      if (!s) return int(QDialog::Rejected);
      EXPECT_TRUE(s->picking());
      EXPECT_FALSE(s->CheckBox1->isChecked());
      EXPECT_FALSE(s->CheckBox2->isEnabled());
      EXPECT_EQ(listedColumn(s->ADOQueryMail_Order, L("Kayit_No")), QString::number(later));
      EXPECT_EQ(s->windowTitle(), L("Mail Order Ödemesi"));
      if (const QByteArray dir = qgetenv("BALMO_SCREENSHOTS"); !dir.isEmpty()) {
        s->show();
        s->grab().save(QString::fromLocal8Bit(dir) + L("/Mail_Order_Odeme_Sec.png"));
        s->hide();
      }
      s->BitBtn1Click();
      return d.result();
    });
    press(Qt::Key_F11);
    EXPECT_TRUE(script.unanswered().isEmpty());
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(shown(w), later);
  EXPECT_EQ(w->DBEdit2->text(), L("AYŞE"));
  EXPECT_EQ(w->Edit1->text(), L("30,00"));
  w->Kayit_Ac(invoice);
  EXPECT_EQ(shown(w), 0);
}

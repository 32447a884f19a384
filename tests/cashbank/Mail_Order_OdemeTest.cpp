// The mail-order confirmation window opened from the main window's command
// on a whole company of each engine: the charges it lists (of every origin,
// pending or paid in, by due date and customer, only with their account and
// customer card), grouped by currency and customer with their sums; the
// confirmation that posts the bank's side and its taking back, each checked
// against the books; a row another workstation confirmed meanwhile and a
// failure in the middle of a confirmation, which leave nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "MailOrderFixture.h"
#include "platform/DateEdit.h"

namespace {

const QString kConfirm =
    L("Mail Order Aktarımı: Seçili Mail Order İşlemini Banka Hesabına Aktarılacak Eminmisiniz...?");
const QString kTakeBack =
    L("Mail Order Hesabı: İşlem Yapılan Mail Orderı Banka Hesaplarından Geri Almak "
      "Üzeresiniz...!'\nİşlem Yapmak İstiyormusunuz...?");

class MailOrderOdeme : public MailOrderTest {
 protected:
  static Dataset& list(TFormMail_Order_Odeme* w) { return w->ADOQueryMail_Order; }
  static QString listed(TFormMail_Order_Odeme* w) { return listedColumn(list(w), L("Kayit_No")); }
  static QString numbers(std::initializer_list<qint64> rows) {
    QStringList out;
    for (const qint64 n : rows) out << QString::number(n);
    return out.join(QLatin1Char(','));
  }
  // "Onayla" on a listed row, the question answered.
  static QStringList confirm(TFormMail_Order_Odeme* w, qint64 no, dialogs::Answer answer) {
    dialogs::Script script;
    script.answer(answer);
    EXPECT_TRUE(list(w).locate(L("Kayit_No"), no));
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(script.unused().isEmpty());
    return messages(script);
  }
  // A charge typed in the carry-over window: 1000 dollars at 2.5 percent,
  // the dollar at 30, due today.
  qint64 typedCharge() {
    TFormMail_Order_Devir* d = openDevir();
    if (!d) return 0;
    EXPECT_EQ(enterCharge(d, "AYŞE", "USD-1", nullptr, "2,5", "1000"), QStringList());
    const qint64 no = d->ADOQueryMail_Order.value(L("Kayit_No")).toLongLong();
    closeWindow(d);
    return no;
  }
};
BALMO_ON_BOTH_ENGINES(MailOrderOdeme);

}  // namespace

// 1000 dollars charged at 2.5 percent and 30: the confirmation pays 975
// dollars worth 29250 into the account, on today, under the user's code,
// and the charge leaves the pending list for the paid-in one; taken back,
// the bank's side goes and the charge is pending again. A question
// answered No changes nothing.
TEST_P(MailOrderOdeme, ConfirmingPostsTheBankSideAndTakingItBackRemovesIt) {
  const qint64 no = typedCharge();
  ASSERT_GT(no, 0);
  TFormMail_Order_Odeme* w = openOdeme();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), L("Mail Order Ödemesi"));
  EXPECT_EQ(FormMail_Order_Odeme, w);
  EXPECT_FALSE(w->picking());
  EXPECT_TRUE(w->CheckBox1->isChecked());
  EXPECT_EQ(listed(w), QString::number(no));
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Banka_Yatan")), L("975,00"));
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Cekilen_Tutar")), L("1.000,00"));
  screenshot("Mail_Order_Odeme");

  EXPECT_EQ(confirm(w, no, dialogs::Answer::No), QStringList{kConfirm});
  EXPECT_EQ(state(no), L("0"));
  EXPECT_EQ(confirm(w, no, dialogs::Answer::Yes), QStringList{kConfirm});
  EXPECT_EQ(state(no), L("2"));
  EXPECT_EQ(bankSide(no), L("USD-1 Garanti Kadıköy 975/29250 USD Banka Mail Order Aktarım %1 P1").arg(no));
  EXPECT_EQ(db->scalar(L("SELECT Tarih FROM Cari WHERE Cari_Kodu_A = :a"),
                       {{L("a"), QString(QString::number(no) + L("MOR"))}})
                .toDateTime()
                .date(),
            QDate::currentDate());
  EXPECT_EQ(listed(w), QString());
  expectInvariants();

  w->CheckBox2->setChecked(true);
  w->dxDBGrid1->view()->setFocus();
  press(Qt::Key_F11);
  EXPECT_EQ(listed(w), QString::number(no));
  EXPECT_EQ(confirm(w, no, dialogs::Answer::No), QStringList{kTakeBack});
  EXPECT_EQ(state(no), L("2"));
  EXPECT_EQ(confirm(w, no, dialogs::Answer::Yes), QStringList{kTakeBack});
  EXPECT_EQ(state(no), L("0"));
  EXPECT_EQ(bankSide(no), QString());
  EXPECT_EQ(listed(w), QString());
  w->CheckBox2->setChecked(false);
  press(Qt::Key_F11);
  EXPECT_EQ(listed(w), QString::number(no));
  EXPECT_TRUE(w->isAncestorOf(focused()));
  expectInvariants();
}

// Which charges the list holds: kind "Mail Order" of any origin in the
// state asked for, due between the dates (whole days) when "Vade Tarihi"
// is ticked, of the customer given, each with its account and customer
// card; the sums under the list only over one currency.
TEST_P(MailOrderOdeme, TheListHoldsTheChargesAsked) {
  const QDate today = QDate::currentDate();
  const qint64 typed = insertCharge(-1000, "M1", "USD-1", 1000, 30, today);
  const qint64 invoice = insertCharge(77, "M2", "TL-1", 500, 1, today);
  insertCharge(-1000, "M9", "USD-1", 100, 30, today);          // no customer card
  insertCharge(-1000, "M1", "YOK-1", 100, 30, today);          // no such account
  insertCharge(78, "M1", "TL-1", 100, 1, today, "0", "Visa");  // a card payment
  const qint64 paid = insertCharge(-1000, "M2", "TL-1", 50, 1, today, "2");
  const qint64 due = insertCharge(79, "M2", "TL-1", 70, 1, today.addDays(1));
  TFormMail_Order_Odeme* w = openOdeme();
  ASSERT_NE(w, nullptr);
  // By customer code, then due date.
  EXPECT_EQ(listed(w), numbers({typed, invoice}));
  // Dollars and liras: each currency's group has its sums, the list none.
  EXPECT_FALSE(w->dxDBGrid1->footerVisible());
  EXPECT_EQ(w->dxDBGrid1->datasetRow(0), -1);

  w->CheckBox1->setChecked(false);
  w->dxDBGrid1->view()->setFocus();
  press(Qt::Key_F11);
  EXPECT_EQ(listed(w), numbers({typed, invoice, due}));
  w->CheckBox1->setChecked(true);
  w->DateTimePicker1->setDate(today.addDays(1));
  w->DateTimePicker2->setDate(today.addDays(1));
  press(Qt::Key_F11);
  EXPECT_EQ(listed(w), QString::number(due));
  {
    dialogs::Script script;
    w->DateTimePicker2->setDate(today);
    press(Qt::Key_F11);
    EXPECT_EQ(messages(script), QStringList{L("Tarih: Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz...!")});
    EXPECT_EQ(listed(w), QString::number(due));
  }
  w->DateTimePicker1->setDate(today);
  w->CheckBox2->setChecked(true);
  press(Qt::Key_F11);
  EXPECT_EQ(listed(w), QString::number(paid));
  w->CheckBox2->setChecked(false);

  // The customer from the search (F5), or a cancelled search for none.
  {
    dialogs::Script script;
    script.onDialog([](QDialog& d) {
      QVariantMap row{{L("Cari_Kod"), L("M2")}, {L("Ad"), L("ALİ")}, {L("Soyad"), L("VELİ")}};
      d.setProperty("choice", row);
      return int(QDialog::Accepted);
    });
    w->Edit1->setFocus();
    press(Qt::Key_F5);
    EXPECT_TRUE(script.unanswered().isEmpty());
  }
  EXPECT_EQ(w->Edit1->text() + L(" ") + w->Edit2->text(), L("M2 ALİ VELİ"));
  press(Qt::Key_F11);
  EXPECT_EQ(listed(w), QString::number(invoice));
  EXPECT_TRUE(w->dxDBGrid1->footerVisible());
  EXPECT_EQ(w->dxDBGrid1->footerText(L("Tutar")), L("500,00"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    press(Qt::Key_F5);
  }
  EXPECT_EQ(w->Edit1->text() + w->Edit2->text(), QString());

  // An invoice's charge is confirmed as any other; one without a local
  // value is left alone without a word.
  EXPECT_EQ(confirm(w, invoice, dialogs::Answer::Yes), QStringList{kConfirm});
  EXPECT_EQ(bankSide(invoice), L("TL-1 Ziraat Merkez 500/500 TL Banka Mail Order Aktarım %1 P1").arg(invoice));
  db->exec(L("UPDATE Kapali_Fatura SET TLTutar = 0 WHERE Kayit_No = :n"), {{L("n"), typed}});
  press(Qt::Key_F11);
  {
    dialogs::Script script;
    ASSERT_TRUE(list(w).locate(L("Kayit_No"), typed));
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(messages(script), QStringList());
  }
  EXPECT_EQ(state(typed), L("0"));
  expectInvariants();
}

// Another workstation confirmed the charge after this list was read: the
// confirmation here is refused and the list shows it gone; a confirmation
// whose bank side the database refuses leaves the charge pending.
TEST_P(MailOrderOdeme, WhatChangedElsewhereOrFailsLeavesOneConfirmation) {
  const qint64 no = insertCharge(-1000, "M1", "USD-1", 1000, 30, QDate::currentDate());
  db->exec(L("UPDATE Kapali_Fatura SET Banka_Yatan = 975 WHERE Kayit_No = :n"), {{L("n"), no}});
  TFormMail_Order_Odeme* w = openOdeme();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(listed(w), QString::number(no));

  refuseMovements();
  {
    const QStringList shownMessages = confirm(w, no, dialogs::Answer::Yes);
    ASSERT_EQ(shownMessages.size(), 2);
    EXPECT_TRUE(shownMessages[1].contains(L("hareket reddedildi"))) << shownMessages[1].toStdString();
  }
  allowMovements();
  EXPECT_EQ(state(no), L("0"));
  EXPECT_EQ(bankSide(no), QString());

  TFormMail_Order_Odeme other(nullptr, true);
  other.Aktar(no);
  EXPECT_EQ(confirm(w, no, dialogs::Answer::Yes),
            (QStringList{kConfirm, L("Mail Order Aktarımı: Seçili Mail Order Başka Bir Kullanıcı Tarafından Bankaya "
                                     "Aktarılmıştır...!")}));
  EXPECT_EQ(listed(w), QString());
  EXPECT_EQ(bankSide(no), L("USD-1 Garanti Kadıköy 975/29250 USD Banka Mail Order Aktarım %1 P1").arg(no));
  expectInvariants();
}

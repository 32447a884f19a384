// Mail-order numbers: a row needs its number (given up without a word), a
// number kept for any customer is refused with the system's message, and a
// saved row belongs to the current customer.
#include <QPushButton>

#include "CustomerListFixture.h"
#include "accounts/Mail_Order_Bilgileri.h"
#include "platform/DataGrid.h"

namespace {
class MailOrder : public CustomerListTest {};
BALMO_ON_BOTH_ENGINES(MailOrder);
}  // namespace

TEST_P(MailOrder, TheNumberIsRequiredAndUnique) {
  db->exec(L("INSERT INTO Mail_Order_Num (Mail_Order_Num, Musteri_No) VALUES ('4000111122223333', 'M2')"));
  currentCustomer(L("M1"));
  dialogs::Script script;
  run<TFormMail_Order_Bilgileri>(
      "TFormMail_Order_Bilgileri",
      [&](TFormMail_Order_Bilgileri& w) {
        Dataset& d = *w.ADOQueryMail_Order;
        EXPECT_EQ(w.windowTitle(), L("Mail Orer Bilgileri"));
        EXPECT_EQ(d.recordCount(), 0) << "only the customer's numbers";
        // Empty: nothing saved, nothing said.
        QTest::mouseClick(w.BitBtnYeni, Qt::LeftButton);
        EXPECT_EQ(d.state(), DatasetState::Insert);
        EXPECT_TRUE(w.BitBtnKaydet->isEnabled());
        EXPECT_FALSE(w.BitBtnKapat->isEnabled());
        QTest::mouseClick(w.BitBtnKaydet, Qt::LeftButton);
        EXPECT_TRUE(script.shown().size() == 1) << "the window only";
        // Another customer's number: refused with the message.
        d.field(L("Mail_Order_Num")).setValue(L("4000111122223333"));
        QTest::mouseClick(w.BitBtnKaydet, Qt::LeftButton);
        ASSERT_EQ(script.shown().size(), 2);
        EXPECT_EQ(script.shown().at(1).kind, dialogs::Kind::Warning);
        EXPECT_EQ(script.shown().at(1).caption, L("Kullanılan Mail Order"));
        EXPECT_EQ(script.shown().at(1).text, L("Mail Order Bilgilerinin Daha Önce Varolmadığına Emin Olunuz...!"));
        EXPECT_TRUE(d.editing());
        // A new number is saved for this customer.
        d.field(L("Mail_Order_Num")).setValue(L("5000111122223333"));
        QTest::mouseClick(w.BitBtnKaydet, Qt::LeftButton);
        EXPECT_FALSE(d.editing());
        EXPECT_TRUE(w.BitBtnKapat->isEnabled());
        shot(w, "mail_order_bilgileri");
        w.reject();
      },
      script);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mail_Order_Num")), 2);
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Mail_Order_Num WHERE Mail_Order_Num='5000111122223333' AND Musteri_No='M1'")),
            1);
}

// The customer's addresses: the first address lines named after the
// customer's type, a new address saved for the current customer, and the
// district and province picked into it.
#include <QLabel>
#include <QPushButton>

#include "CustomerListFixture.h"
#include "accounts/Musteri_Adres.h"
#include "platform/DataControls.h"

namespace {
// Each test makes a customer current, opens TFormMusteri_Adres through run and works it from a
// lambda with keys and clicks, which ends by rejecting the window. The outcome is read from the
// window's controls, from the shared DataModule2->TableAdres or, for a save, from the Adres table
// itself. Every test runs on both engines.
class MusteriAdres : public CustomerListTest {};
BALMO_ON_BOTH_ENGINES(MusteriAdres);
}  // namespace

TEST_P(MusteriAdres, CaptionsFollowTheCustomerType) {
  const struct {
    const char* firma;
    QStringList captions;
  } cases[] = {
      {"ÜNİVERSİTE", {L("Fakülte"), L("Bölüm"), L("Öğr. Grv.")}},
      {"KURUM", {L("Kurum Adı"), L("Birim"), L("Kişi Adı")}},
      {"ÖZEL SEKTÖR", {L("Sektör"), L("Şirketin Adı"), L("Kişi Adı")}},
      {"", {L("Adres1"), L("Adres2"), L("İlgili")}},
      {"Kurum", {L("Adres1"), L("Adres2"), L("İlgili")}},  // compared exactly
  };
  for (const auto& c : cases) {
    // The type is rewritten on the same customer before each opening, so every round shows that
    // the captions are worked out afresh from the stored Firma. 'KURUM' gives "Kurum Adı", while
    // 'Kurum' falls back to "Adres1" just as an empty type does.
    db->exec(L("UPDATE Musteri SET Firma=:f WHERE Musteri_No='M1'"), {{L("f"), L(c.firma)}});
    currentCustomer(L("M1"));
    dialogs::Script script;
    run<TFormMusteri_Adres>(
        "TFormMusteri_Adres",
        [&](TFormMusteri_Adres& w) {
          EXPECT_EQ(w.windowTitle(), L("Müşteri Adresleri"));
          EXPECT_EQ((QStringList{w.Label1->text(), w.Label2->text(), w.Label3->text()}), c.captions) << c.firma;
          EXPECT_EQ(w.Label4->text(), L("Semt"));
          EXPECT_EQ(w.DBEditNo->text(), L("M1"));
          w.reject();
        },
        script);
  }
}

TEST_P(MusteriAdres, ANewAddressBelongsToTheCurrentCustomer) {
  currentCustomer(L("M2"));
  dialogs::Script script;
  run<TFormMusteri_Adres>(
      "TFormMusteri_Adres",
      [&](TFormMusteri_Adres& w) {
        EXPECT_FALSE(w.BitBtn5->isEnabled());
        press(Qt::Key_F8);
        EXPECT_TRUE(w.BitBtn5->isEnabled());
        retype(w.DBEdit1, L("ATATÜRK CAD. 5"));
        shot(w, "musteri_adres");
        press(Qt::Key_F2);
        EXPECT_FALSE(DataModule2->TableAdres.editing());
        w.reject();
      },
      script);
  // The window was left with reject, so the row can only come from F2. Nobody typed the customer
  // number: M2 must have been filled in from the current customer.
  EXPECT_EQ(count(L("SELECT COUNT(*) FROM Adres WHERE Musteri_no='M2' AND Adres1='ATATÜRK CAD. 5'")), 1);
}

// The district and province buttons ask the one-column picker under their
// own caption and write its choice into their field only on OK.
TEST_P(MusteriAdres, DistrictAndProvinceComeFromThePickerOnlyOnOk) {
  QVector<WindowRequest> asked;
  windows::registerWindow(L("TFormBankaAra"), [&](const WindowRequest& r) -> QWidget* {
    asked << r;
    auto* picker = new QDialog;
    // The choice is set whatever the answer will be, so a cancelled picker carries one too. The
    // window has to go by the dialog's result, not by the presence of a choice.
    picker->setProperty("choice", L("KADIKÖY"));
    return picker;
  });
  const struct {
    const char* button;
    const char* caption;
    const char* field;
  } cases[] = {{"BitBtn5", "Semt Ara", "Semt"}, {"BitBtn11", "İl Arama", "Il"}};
  currentCustomer(L("M2"));
  dialogs::Script script;
  run<TFormMusteri_Adres>(
      "TFormMusteri_Adres",
      [&](TFormMusteri_Adres& w) {
        Dataset& a = DataModule2->TableAdres;
        press(Qt::Key_F8);
        for (const auto& c : cases) {
          SCOPED_TRACE(c.button);
          auto* button = w.findChild<QPushButton*>(L(c.button));
          ASSERT_NE(button, nullptr);
          QTest::mouseClick(button, Qt::LeftButton);  // cancelled
          ASSERT_FALSE(asked.isEmpty());
          EXPECT_EQ(asked.last().caption, L(c.caption));
          EXPECT_TRUE(textOf(a, L(c.field)).isEmpty()) << "cancelled: nothing written";
          QTest::mouseClick(button, Qt::LeftButton);  // chosen
          EXPECT_EQ(textOf(a, L(c.field)), L("KADIKÖY"));
        }
        EXPECT_EQ(asked.size(), 4);
        w.reject();
      },
      script, "",
      [&] {
        // One answer for each click, in click order: the district cancelled then chosen, the
        // province cancelled then chosen. These four match the four requests counted in asked.
        for (int result : {QDialog::Rejected, QDialog::Accepted, QDialog::Rejected, QDialog::Accepted})
          script.onDialog([result](QDialog&) { return result; });
      });
  EXPECT_TRUE(script.unanswered().isEmpty());
}

// The replicate dialog: opened by name as the slips and the invoice
// payments open it, counts typed from the keyboard, the counts it hands
// back, the refusal of counts the copying cannot use, and cancel.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>

#include "ChequesFixture.h"
#include "cheques/Cek_Senet_Cogalt.h"

namespace {

class Cek_Senet_Cogalt : public ChequesTest {
 protected:
  static WindowRequest request() { return WindowRequest{QStringLiteral("TFormCek_Senet_Cogalt")}; }

  // Types the two counts the way a user does: each box, then Enter to move on.
  static void typeCounts(const QString& adet, const QString& aralik) {
    typeIntoFocus(adet);
    press(Qt::Key_Return);
    typeIntoFocus(aralik);
    press(Qt::Key_Return);
  }
};
BALMO_ON_BOTH_ENGINES(Cek_Senet_Cogalt);

}  // namespace

// Shown: "Evrak Ürt", both counts at 0, the count box focused; Up and
// Down move between the controls.
TEST_P(Cek_Senet_Cogalt, OpensEmptyOnTheCount) {
  run<TFormCek_Senet_Cogalt>(request(), [](TFormCek_Senet_Cogalt& d) {
    EXPECT_EQ(d.windowTitle(), L("Evrak Ürt"));
    EXPECT_EQ(d.SpinEdit1->value(), 0);
    EXPECT_EQ(d.SpinEdit2->value(), 0);
    EXPECT_EQ(focused(), d.SpinEdit1);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), d.SpinEdit2);
    EXPECT_EQ(d.SpinEdit1->value(), 0);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), d.SpinEdit1);
    press(Qt::Key_Escape);
  });
}

// OK hands back the counts the copying can use; anything else names the
// box at fault, gives it the focus and keeps the dialog open.
TEST_P(Cek_Senet_Cogalt, AcceptsOnlyUsableCounts) {
  const struct {
    const char *adet, *aralik;
    const char* message;  // empty: accepted
  } cases[] = {
      {"1", "0", ""},
      {"12", "30", ""},
      {"120", "3660", ""},
      {"0", "30", "Üretilecek Adet En Az 1 Olmalıdır...!"},
      {"-3", "30", "Üretilecek Adet En Az 1 Olmalıdır...!"},
      {"121", "30", "Üretilecek Adet En Fazla 120 Olabilir...!"},
      {"5", "-1", "Vade Gün Aralıkları Eksi Olamaz...!"},
      {"5", "3661", "Vade Gün Aralıkları En Fazla 3660 Gün Olabilir...!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.adet) + " / " + c.aralik);
    const bool good = *c.message == 0;
    const Outcome out = run<TFormCek_Senet_Cogalt>(request(), [&](TFormCek_Senet_Cogalt& d) {
      typeCounts(QString::fromUtf8(c.adet), QString::fromUtf8(c.aralik));
      EXPECT_EQ(focused(), d.BitBtn1);
      press(Qt::Key_Return);
      const auto shown = messages();
      if (good) {
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_FALSE(d.isVisible());
        return;
      }
      ASSERT_EQ(shown.size(), 1);
      EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
      EXPECT_EQ(shown[0].caption, L("Evrak Ürt"));
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(focused(), QString::fromUtf8(c.message).startsWith(L("Üretilecek")) ? d.SpinEdit1 : d.SpinEdit2);
      press(Qt::Key_Escape);
    });
    if (good) {
      EXPECT_EQ(out.result, QDialog::Accepted);
      const QVariantMap counts = out.choice.toMap();
      EXPECT_EQ(counts.value(L("Adet")).toInt(), QString::fromUtf8(c.adet).toInt());
      EXPECT_EQ(counts.value(L("Aralik")).toInt(), QString::fromUtf8(c.aralik).toInt());
    } else {
      EXPECT_EQ(out.result, QDialog::Rejected);
      EXPECT_FALSE(out.choice.isValid());
    }
  }
}

// "İptal" and Esc give nothing back, whatever was typed.
TEST_P(Cek_Senet_Cogalt, CancelGivesNothing) {
  const struct {
    const char* how;
    std::function<void(TFormCek_Senet_Cogalt&)> act;
  } ways[] = {
      {"Esc", [](TFormCek_Senet_Cogalt&) { press(Qt::Key_Escape); }},
      {"İptal", [](TFormCek_Senet_Cogalt& d) { d.BitBtn2->click(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    const Outcome out = run<TFormCek_Senet_Cogalt>(request(), [&](TFormCek_Senet_Cogalt& d) {
      typeCounts(L("3"), L("30"));
      w.act(d);
    });
    EXPECT_EQ(out.result, QDialog::Rejected);
    EXPECT_FALSE(out.choice.isValid());
  }
}

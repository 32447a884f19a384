/*
 * Builds named buttons, labels and choice boxes on real Qt windows and reads back what the helpers
 * set: object name, text, focus policy, parent and layout. The button case also sends key and
 * mouse events, so its dialog must be shown and active before the focus checks mean anything. Each
 * window lives on the stack and deletes the widgets placed in it.
 */
#include "platform/NamedControls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dialog with an edit that has the focus and one button of the window.
struct DialogWithButton {
  // Declared first because members initialise in this order, and edit and button both take its
  // address as their parent.
  QDialog dialog;
  QLineEdit* edit = new QLineEdit(&dialog);
  QPushButton* button;

  explicit DialogWithButton(ButtonFocus focus)
      : button(namedButton(&dialog, "BitBtnKaydet", QStringLiteral("&Kaydet (F2)"), focus)) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(button);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // While the window is inactive Qt only remembers this request, so the test waits for
    // activation before it sends input.
    edit->setFocus();
  }
};

TEST(NamedControls, ButtonNeverPressedByEnterAndKeepsOrTakesTheFocusAsAsked) {
  const struct {
    ButtonFocus focus;
    Qt::FocusPolicy policy;
    bool clickTakesFocus;
  } cases[] = {
      {ButtonFocus::None, Qt::NoFocus, false},
      {ButtonFocus::Takes, Qt::StrongFocus, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clickTakesFocus ? "takes the focus" : "no focus");
    DialogWithButton w(c.focus);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.dialog));
    EXPECT_EQ(w.button->objectName(), QStringLiteral("BitBtnKaydet"));
    EXPECT_EQ(w.button->text(), QStringLiteral("&Kaydet (F2)"));
    EXPECT_EQ(w.button->focusPolicy(), c.policy);

    // Enter in the field: the dialog has no default button to press.
    QSignalSpy clicks(w.button, &QPushButton::clicked);
    // A QPushButton in a QDialog is auto-default unless told otherwise, and a Return the edit
    // leaves unhandled goes on to the dialog, which would click such a button.
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(w.dialog.isVisible());

    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // The cast gives both branches one pointer type. With None the edit must still have the focus
    // after the click; with Takes the button has it.
    EXPECT_EQ(QApplication::focusWidget(), c.clickTakesFocus ? static_cast<QWidget*>(w.button) : w.edit);
    // A button that had the focus still does not become the default.
    QTest::keyClick(w.edit, Qt::Key_Return);
    // The spy still holds the mouse click, so 1 means this second Return added nothing.
    EXPECT_EQ(clicks.count(), 1);
  }
}

TEST(NamedControls, SpeedButtonAndLabelCarryTheirNames) {
  QWidget window;
  QToolButton* speed = speedButton(&window, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Ürün Ara (F5)"));
  EXPECT_EQ(speed->objectName(), QStringLiteral("SpeedButton1"));
  EXPECT_EQ(speed->text(), QStringLiteral("…"));
  EXPECT_EQ(speed->toolTip(), QStringLiteral("Ürün Ara (F5)"));
  EXPECT_EQ(speed->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(speed->parentWidget(), &window);

  QLabel* label = namedLabel(&window, "Label1", QStringLiteral("Ü&rün Kodu"));
  EXPECT_EQ(label->objectName(), QStringLiteral("Label1"));
  EXPECT_EQ(label->text(), QStringLiteral("Ü&rün Kodu"));
  EXPECT_EQ(label->parentWidget(), &window);
}

// A box of choices: its buttons side by side in the order added, the first
// chosen, choosing another unchooses it; a second box chooses on its own.
TEST(NamedControls, ChoiceBoxChoosesItsFirstButton) {
  QWidget window;
  QGroupBox* box = choiceBox(&window, "RadioGroup1", QStringLiteral("Sıralama"));
  QRadioButton* tarih = choice(box, "RadioTarih", QStringLiteral("Tarih"));
  QRadioButton* vade = choice(box, "RadioVade", QStringLiteral("Vade Tarihi"));
  QGroupBox* other = choiceBox(&window, "RadioGroup2", QStringLiteral("Çıktı"));
  QRadioButton* ekran = choice(other, "RadioEkran", QStringLiteral("Ekran"));
  EXPECT_EQ(box->objectName(), QStringLiteral("RadioGroup1"));
  EXPECT_EQ(box->title(), QStringLiteral("Sıralama"));
  EXPECT_EQ(vade->objectName(), QStringLiteral("RadioVade"));
  EXPECT_EQ(vade->text(), QStringLiteral("Vade Tarihi"));
  auto* row = qobject_cast<QHBoxLayout*>(box->layout());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->indexOf(tarih), 0);
  EXPECT_EQ(row->indexOf(vade), 1);
  EXPECT_TRUE(tarih->isChecked());
  EXPECT_FALSE(vade->isChecked());
  EXPECT_TRUE(ekran->isChecked());
  // Only vade is set here: exclusivity must clear tarih, yet stop at the box and leave ekran
  // chosen.
  vade->setChecked(true);
  EXPECT_FALSE(tarih->isChecked());
  EXPECT_TRUE(ekran->isChecked());
}

}  // namespace

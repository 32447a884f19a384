// The date picker: its three ways out and what each hands back, the
// calendar standing on the caller's date.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPushButton>
#include <QTableView>

#include "PaymentsFixture.h"
#include "data/Fields.h"
#include "payments/Tarih.h"

namespace {

class Tarih : public PaymentsTest {};
BALMO_ON_BOTH_ENGINES(Tarih);

}  // namespace

// OK and Enter on the calendar hand back the date the calendar stands on;
// "Temizle" answers 7 and "İptal"/Esc cancel, neither with a date.
TEST_P(Tarih, EachButtonAnswersItsResult) {
  const QDate cell(2026, 3, 14);
  const struct {
    const char* how;
    std::function<void(TFormTarih&)> act;
    int result;
    QDate choice;
  } cases[] = {
      {"OK", [](TFormTarih& d) { d.BitBtn1->click(); }, QDialog::Accepted, cell},
      {"Enter on a day moved to with Right",
       [](TFormTarih&) {
         press(Qt::Key_Right);
         press(Qt::Key_Return);
       },
       QDialog::Accepted, cell.addDays(1)},
      {"Temizle", [](TFormTarih& d) { d.BitBtn2->click(); }, TFormTarih::Temizle, {}},
      {"İptal", [](TFormTarih& d) { d.BitBtn3->click(); }, QDialog::Rejected, {}},
      {"Esc", [](TFormTarih&) { press(Qt::Key_Escape); }, QDialog::Rejected, {}},
  };
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    WindowRequest r{L("TFormTarih")};
    r.key = cell;
    const Outcome out = run<TFormTarih>(r, [&](TFormTarih& d) {
      EXPECT_EQ(d.windowTitle(), L("Tarih"));
      EXPECT_EQ(d.BitBtn2->text(), L("Temizle"));
      EXPECT_EQ(d.BitBtn3->text(), L("İptal"));
      EXPECT_EQ(d.MonthCalendar1->selectedDate(), cell);
      EXPECT_TRUE(focused() == d.MonthCalendar1 || d.MonthCalendar1->isAncestorOf(focused()));
      c.act(d);
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.choice.toDate(), c.choice);
  }
}

// A click on a day picks that day and closes the picker.
TEST_P(Tarih, OneClickOnADayPicksIt) {
  WindowRequest r{L("TFormTarih")};
  r.key = QDate(2026, 3, 14);
  const Outcome out = run<TFormTarih>(r, [this](TFormTarih& d) {
    screenshot(d, "tarih");
    auto* view = d.MonthCalendar1->findChild<QTableView*>(L("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    QModelIndex day;
    for (int row = 1; row < view->model()->rowCount() && !day.isValid(); ++row)
      for (int col = 0; col < view->model()->columnCount(); ++col) {
        const QModelIndex i = view->model()->index(row, col);
        if (i.data().toInt() == 20) {
          day = i;
          break;
        }
      }
    ASSERT_TRUE(day.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(day).center());
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(out.result, QDialog::Accepted);
  EXPECT_EQ(out.choice.toDate(), QDate(2026, 3, 20));
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "TestSupport.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/NamedControls.h"

namespace {

class DateEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    box = dateEdit(&window, "DateTimePicker1");
    next = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  QWidget window;
  DateEdit* box = nullptr;
  QLineEdit* next = nullptr;
};

// Typings into a box holding 16.02.2024, left by Tab or Enter: both forms of
// a date over the whole text, digits typed into the day or the month alone, a
// short year; a text that is no date refused with its message, the text kept
// for mending and the box's date unchanged; an emptied box shows its date.
TEST_F(DateEditTest, TakesATypedDateAsTheSlipsDateDoes) {
  enum class Start { All, Day, Month };
  enum class Leave { Tab, Enter };
  const QDate before(2024, 2, 16);
  const struct {
    const char* what;
    Start start;
    const char* keys;
    Leave leave;
    QDate date;
    const char* text;
    const char* message;
  } cases[] = {
      {"dotted, over the whole date", Start::All, "01.02.2024", Leave::Tab, {2024, 2, 1}, "01.02.2024", ""},
      {"dotted, Enter", Start::All, "25.12.2023", Leave::Enter, {2023, 12, 25}, "25.12.2023", ""},
      {"digits only", Start::All, "01022024", Leave::Tab, {2024, 2, 1}, "01.02.2024", ""},
      {"digits only, Enter", Start::All, "31122025", Leave::Enter, {2025, 12, 31}, "31.12.2025", ""},
      {"dots typed among digits", Start::All, "0102.2024", Leave::Tab, {2024, 2, 1}, "01.02.2024", ""},
      {"into the day", Start::Day, "05", Leave::Tab, {2024, 2, 5}, "05.02.2024", ""},
      {"into the day, Enter", Start::Day, "29", Leave::Enter, {2024, 2, 29}, "29.02.2024", ""},
      {"into the month", Start::Month, "11", Leave::Tab, {2024, 11, 16}, "16.11.2024", ""},
      {"a two-digit year", Start::All, "010224", Leave::Tab, {2024, 2, 1}, "01.02.2024", ""},
      {"no 31 February", Start::All, "31.02.2024", Leave::Tab, before, "31.02.2024",
       "'31.02.2024' Geçerli Bir Tarih Değil...!"},
      {"no 31 February, digits, Enter", Start::All, "31022024", Leave::Enter, before, "31.02.2024",
       "'31.02.2024' Geçerli Bir Tarih Değil...!"},
      {"no month 13", Start::All, "01132024", Leave::Tab, before, "01.13.2024",
       "'01.13.2024' Geçerli Bir Tarih Değil...!"},
      {"no 30 February into the day", Start::Day, "30", Leave::Tab, before, "30.02.2024",
       "'30.02.2024' Geçerli Bir Tarih Değil...!"},
      {"partly typed", Start::All, "0102", Leave::Tab, before, "01.02.", "'01.02.' Geçerli Bir Tarih Değil...!"},
      {"emptied", Start::All, "", Leave::Tab, before, "16.02.2024", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box->setDate(before);
    box->setFocus(Qt::TabFocusReason);
    if (c.start == Start::All)
      box->selectAll();
    else
      box->setCursorPosition(c.start == Start::Day ? 0 : 3);
    QSignalSpy changed(box, &DateEdit::dateChanged);
    QSignalSpy finished(box, &QLineEdit::editingFinished);
    dialogs::Script script;
    if (*c.keys)
      typeText(box, QString::fromUtf8(c.keys));
    else
      QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, c.leave == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);

    EXPECT_EQ(box->date(), c.date);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
    QStringList shown;
    for (const dialogs::Shown& s : script.shown()) shown << s.text;
    const bool refused = *c.message != 0;
    EXPECT_EQ(shown, refused ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    if (refused) {
      EXPECT_EQ(QApplication::focusWidget(), box);  // left where it is, to be mended
      EXPECT_EQ(finished.count(), 0);
    } else {
      EXPECT_GE(finished.count(), 1);
      if (c.date != before) {
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.last().at(0).toDate(), c.date);
      } else {
        EXPECT_TRUE(changed.isEmpty());
      }
      if (c.leave == Leave::Tab) EXPECT_EQ(QApplication::focusWidget(), next);
    }
  }
}

// Typed over the whole date, the box changes its date once, with the date
// typed in full, not with the days passed on the way.
TEST_F(DateEditTest, AWholeDateTypedChangesTheDateOnce) {
  box->setDate(QDate(2024, 2, 16));
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
  QSignalSpy changed(box, &DateEdit::dateChanged);
  typeText(box, QStringLiteral("03042025"));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toDate(), QDate(2025, 4, 3));
  EXPECT_EQ(box->date(), QDate(2025, 4, 3));  // read before the box is left
}

// F4 and Alt+Down drop the calendar down on the box's date; a day or "Bugün"
// is taken at once; a filter's date cannot be emptied; a disabled box opens
// none.
TEST_F(DateEditTest, TheCalendarSetsTheDate) {
  box->setDate(QDate(2024, 3, 5));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F4);
  auto* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  auto* calendar = popup->findChild<QCalendarWidget*>();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
  EXPECT_EQ(popup->findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
  calendar->setSelectedDate(QDate(2024, 3, 20));
  QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(box->date(), QDate(2024, 3, 20));
  EXPECT_EQ(box->text(), QStringLiteral("20.03.2024"));

  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  popup->findChild<QPushButton*>(QStringLiteral("todayButton"))->click();
  EXPECT_EQ(box->date(), QDate::currentDate());

  box->setEnabled(false);
  box->showCalendar();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace

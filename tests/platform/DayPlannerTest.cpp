// The day planner's layout: half hours down the day, working time marked,
// overlapping items side by side sharing the width, a double click
// reporting the item under the pointer.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "platform/DayPlanner.h"

namespace {

DayPlanner::Item dayPlannerTestItem(int key, QTime start, QTime end, const char* subject) {
  return {key, start, end, QString::fromUtf8(subject), QString()};
}

void dayPlannerTestShot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("BALMO_SCREENSHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

TEST(DayPlanner, OverlappingItemsStandSideBySideAndOthersTakeTheWholeWidth) {
  DayPlanner p;
  p.resize(400, p.sizeHint().height());
  p.setDate(QDate(2024, 3, 4));  // a Monday
  // 1 and 2 overlap; 3 starts as 2 ends (09:30) and takes the lane 2 left;
  // 4 stands alone; 5 ends before it starts and is drawn as a half hour.
  p.setItems({dayPlannerTestItem(1, QTime(9, 0), QTime(10, 0), "Tanıtım"),
              dayPlannerTestItem(2, QTime(9, 0), QTime(9, 30), "Arama"),
              dayPlannerTestItem(3, QTime(9, 30), QTime(11, 0), "Şikayet"),
              dayPlannerTestItem(4, QTime(13, 0), QTime(14, 0), "Ziyaret"),
              dayPlannerTestItem(5, QTime(16, 0), QTime(15, 0), "Ters")});
  p.show();
  dayPlannerTestShot(p, "DayPlanner");

  const QRect r1 = p.itemRect(0), r2 = p.itemRect(1), r3 = p.itemRect(2), r4 = p.itemRect(3), r5 = p.itemRect(4);
  const int slot = p.slotHeight();
  EXPECT_EQ(r1.top(), p.headerHeight() + 18 * slot + 1);
  EXPECT_EQ(r2.top(), r1.top());
  EXPECT_FALSE(r1.intersects(r2));
  EXPECT_NEAR(r1.width(), r2.width(), 2);
  EXPECT_LT(r1.width(), p.width() / 2);
  // 2 sorts first (it ends sooner) and takes the left lane, 3 follows it there.
  EXPECT_LT(r2.left(), r1.left());
  EXPECT_EQ(r3.left(), r2.left());
  EXPECT_FALSE(r3.intersects(r1));
  EXPECT_GT(r3.top(), r2.bottom());
  EXPECT_NEAR(r3.height(), 3 * slot, 3);
  // The alone items take the whole width again.
  EXPECT_EQ(r4.left(), p.timeColumnWidth() + 3);
  EXPECT_GT(r4.width(), p.width() - p.timeColumnWidth() - 10);
  EXPECT_NEAR(r5.height(), slot, 3);

  EXPECT_EQ(p.itemAt(r1.center()), 0);
  EXPECT_EQ(p.itemAt(r2.center()), 1);
  EXPECT_EQ(p.itemAt(QPoint(r4.center().x(), p.headerHeight() + 2)), -1);

  QSignalSpy dbl(&p, &DayPlanner::itemDoubleClicked);
  QTest::mouseDClick(&p, Qt::LeftButton, Qt::NoModifier, r3.center());
  ASSERT_EQ(dbl.count(), 1);
  EXPECT_EQ(dbl.at(0).at(0).toInt(), 2);
  EXPECT_EQ(p.currentIndex(), 2);
  EXPECT_TRUE(p.setCurrentKey(4));
  EXPECT_EQ(p.currentIndex(), 3);
  EXPECT_FALSE(p.setCurrentKey(99));
}

TEST(DayPlanner, WorkingHoursOnWeekdaysOnlyAndTheDateInTheHeader) {
  DayPlanner p;
  const struct {
    QDate day;
    int slot;
    bool active;
  } cases[] = {
      {QDate(2024, 3, 4), 15, false},  // Monday 07:30
      {QDate(2024, 3, 4), 16, true},   // 08:00
      {QDate(2024, 3, 4), 39, true},   // 19:30
      {QDate(2024, 3, 4), 40, false},  // 20:00
      {QDate(2024, 3, 8), 20, true},   // Friday
      {QDate(2024, 3, 9), 20, false},  // Saturday
      {QDate(2024, 3, 10), 20, false}, // Sunday
  };
  for (const auto& c : cases) {
    p.setDate(c.day);
    EXPECT_EQ(p.isActiveSlot(c.slot), c.active) << c.day.toString().toStdString() << " " << c.slot;
  }
  p.setDate(QDate(2024, 3, 4));
  EXPECT_EQ(p.headerCaptions(), QStringList({QString(), QStringLiteral("04/03/2024")}));
  EXPECT_GE(p.sizeHint().height(), p.headerHeight() + DayPlanner::kSlots * p.slotHeight());
}

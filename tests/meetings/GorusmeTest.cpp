// A meeting's moments are kept as a date column and a time-of-day column:
// joined they give the moment, split again they give the two columns back.
#include <gtest/gtest.h>

#include <QDateTime>

#include "meetings/Gorusme.h"

TEST(GorusmeAni, JoinsAndSplitsTheDateAndTheTimeOfDay) {
  const struct {
    QVariant tarih, saat;
    QDateTime an;
  } cases[] = {
      {QDateTime(QDate(2024, 1, 10), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 30)),
       QDateTime(QDate(2024, 1, 10), QTime(9, 30))},
      // A date column that carries a time keeps only its day; a time column
      // on another day keeps only its time.
      {QDateTime(QDate(2024, 2, 29), QTime(13, 0)), QDateTime(QDate(2023, 5, 1), QTime(23, 59)),
       QDateTime(QDate(2024, 2, 29), QTime(23, 59))},
      // No time: the start of the day; no date: no moment.
      {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QVariant(), QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
      {QVariant(), QDateTime(QDate(1899, 12, 30), QTime(8, 0)), QDateTime()},
  };
  for (const auto& c : cases) {
    const QDateTime an = gorusmeAni(c.tarih, c.saat);
    EXPECT_EQ(an, c.an) << c.an.toString().toStdString();
    if (!an.isValid()) continue;
    EXPECT_EQ(gorusmeTarihi(an), c.an.date());
    EXPECT_EQ(gorusmeSaati(an), QDateTime(QDate(1899, 12, 30), c.an.time()));
  }
}

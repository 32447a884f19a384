#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Frame.h"
#include "platform/ScreenPlace.h"

namespace {

// The rectangle a preview or designer gets on a screen's available area.
TEST(ScreenPlace, KeepsThePreferredSizeWhenItFitsAndShrinksItWhenNot) {
  const QMargins frame(4, 30, 4, 4);
  const struct {
    const char* what;
    QSize preferred;
    QRect available;
    QPoint centre;
    QRect placed;
  } cases[] = {
      // A laptop's 1280×800 less a 32-pixel panel: 800 high does not fit.
      {"preview on 1280x800", {900, 800}, {0, 0, 1280, 768}, {}, {190, 30, 900, 734}},
      {"designer on 1280x800", {1100, 800}, {0, 0, 1280, 768}, {}, {90, 30, 1100, 734}},
      {"preview on full HD", {900, 800}, {0, 0, 1920, 1050}, {}, {510, 138, 900, 800}},
      // Too narrow as well: the whole area, from its corner.
      {"designer on 1024x600", {1100, 800}, {0, 0, 1024, 600}, {}, {4, 30, 1016, 566}},
      // A second screen to the right, its panel at the top.
      {"second screen", {900, 800}, {1920, 40, 1280, 984}, {}, {2110, 145, 900, 800}},
      // Centred on the owner, but kept inside the area.
      {"over the owner", {900, 600}, {0, 0, 1920, 1050}, {700, 500}, {251, 201, 900, 600}},
      {"owner near the corner", {900, 600}, {0, 0, 1920, 1050}, {1900, 1040}, {1016, 446, 900, 600}},
      {"owner on the left screen", {900, 800}, {1920, 0, 1280, 768}, {100, 100}, {1924, 30, 900, 734}},
  };
  for (const auto& c : cases) {
    const QRect r = placedWithin(c.preferred, c.available, frame, c.centre);
    EXPECT_EQ(r, c.placed) << c.what;
    EXPECT_TRUE(c.available.contains(r.marginsAdded(frame))) << c.what;
  }
}

// A window that opened where it no longer fits (a remembered place, a
// second screen gone, a designed size larger than the screen) is moved in,
// and shrunk only where it is larger than the area.
TEST(ScreenPlace, KeepsAWindowInsideTheAreaMovingItOnlyWhenItLeavesIt) {
  const QMargins frame(4, 30, 4, 4);
  const QRect laptop(0, 0, 1280, 768);
  const struct {
    const char* what;
    QRect current;
    QRect kept;
  } cases[] = {
      {"inside stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
      {"past the right edge", {700, 100, 800, 600}, {476, 100, 800, 600}},
      {"below the bottom", {100, 400, 800, 600}, {100, 164, 800, 600}},
      {"title bar above the top", {100, 10, 800, 600}, {100, 30, 800, 600}},
      {"on a screen that is gone", {2000, 1200, 800, 600}, {476, 164, 800, 600}},
      {"wider than the area", {205, 350, 1320, 600}, {4, 164, 1272, 600}},
      {"larger both ways", {0, 0, 1400, 900}, {4, 30, 1272, 734}},
  };
  for (const auto& c : cases) {
    const QRect r = keptWithin(c.current, laptop, frame);
    EXPECT_EQ(r, c.kept) << c.what;
    EXPECT_TRUE(laptop.contains(r.marginsAdded(frame))) << c.what;
  }
}

// Child windows step down and right from the one before and wrap back to
// the area's edge instead of walking off it.
TEST(ScreenPlace, CascadesChildWindowsAndWrapsBackInsideTheArea) {
  const QRect area(0, 0, 1280, 700);
  const struct {
    const char* what;
    QSize size;
    QRect last;
    QRect placed;
  } cases[] = {
      {"first at the corner", {800, 500}, {}, {0, 0, 800, 500}},
      {"a step from the last", {800, 500}, {0, 0, 800, 500}, {30, 30, 800, 500}},
      {"bottom reached: back to the top", {800, 500}, {300, 180, 800, 500}, {330, 0, 800, 500}},
      {"right reached: back to the left", {800, 500}, {460, 100, 800, 500}, {0, 130, 800, 500}},
      {"both reached", {800, 500}, {470, 190, 800, 500}, {0, 0, 800, 500}},
      {"larger than the area", {1320, 740}, {30, 30, 800, 500}, {0, 0, 1280, 700}},
      {"as wide as the area", {1280, 400}, {0, 0, 1280, 400}, {0, 30, 1280, 400}},
  };
  for (const auto& c : cases) {
    const QRect r = cascadedWithin(c.size, area, c.last, 30);
    EXPECT_EQ(r, c.placed) << c.what;
    EXPECT_TRUE(area.contains(r)) << c.what;
  }
}

// A window of the frame's area and a button at the foot of its layout.
QWidget* barWindow(const QSize& size) {
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  layout->addStretch();
  auto* kapat = new QPushButton(QStringLiteral("Kapat"), w);
  kapat->setObjectName(QStringLiteral("Kapat"));
  layout->addWidget(kapat);
  w->resize(size);
  return w;
}

// Ten child windows opened one after another, each larger than half the
// frame, some larger than the whole: every one lies inside the area, is the
// active one, and its button at the foot is inside the area too.
TEST(ScreenPlace, EveryChildWindowOpensInsideTheFrameAndActive) {
  MainFrame frame;
  frame.setGeometry(0, 0, 1280, 800);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const QRect area = frame.childArea();
  ASSERT_FALSE(area.isEmpty());
  for (int i = 0; i < 10; ++i) {
    QWidget* w = frame.addChild(barWindow(i % 3 == 2 ? QSize(1320, 900) : QSize(900, 560)));
    QApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(area.contains(sub->geometry())) << i << ": " << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                << sub->width() << "x" << sub->height();
    EXPECT_EQ(frame.activeChild(), w) << i;
    auto* kapat = w->findChild<QPushButton*>(QStringLiteral("Kapat"));
    const QRect button(kapat->mapTo(frame.mdiArea()->viewport(), QPoint(0, 0)), kapat->size());
    EXPECT_TRUE(area.contains(button)) << i;
  }
}

// A dialog shown larger than the screen, or where it would leave it, is
// kept inside the available area and comes in front.
TEST(ScreenPlace, KeepsEveryShownWindowOnTheScreenAndInFront) {
  const AvailableAreaScope laptop(QRect(0, 0, 1280, 800));
  keepWindowsOnScreen();
  MainFrame frame;
  frame.setGeometry(0, 0, 1280, 800);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  for (const QRect& asked : {QRect(205, 350, 1100, 640), QRect(0, 0, 1320, 700), QRect(900, 600, 500, 300)}) {
    QDialog dialog(&frame);
    dialog.setGeometry(asked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " " << dialog.frameGeometry().width();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &dialog) << asked.x();
  }
}

}  // namespace

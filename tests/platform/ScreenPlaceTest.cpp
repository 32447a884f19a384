#include <gtest/gtest.h>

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

}  // namespace

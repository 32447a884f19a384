// Stored colour texts (red in the low byte) against the colours shown.
#include "platform/ColorValue.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

namespace {

TEST(ColorValue, StoredTextsBecomeColoursWithRedInTheLowByte) {
  const struct {
    const char* text;
    std::optional<QColor> color;
  } cases[] = {
      {"255", QColor(255, 0, 0)},
      {"65280", QColor(0, 255, 0)},
      {"16711680", QColor(0, 0, 255)},
      {"8421504", QColor(128, 128, 128)},
      {"0", QColor(0, 0, 0)},
      {" 12632256 ", QColor(192, 192, 192)},
      {"", std::nullopt},
      {"kırmızı", std::nullopt},
      {"-16777201", std::nullopt},  // a system colour, not a colour of its own
      {"16777216", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(colorvalue::toColor(QString::fromUtf8(c.text)), c.color);
    if (c.color) EXPECT_EQ(colorvalue::toText(*c.color), QString::fromUtf8(c.text).trimmed());
  }
  EXPECT_EQ(colorvalue::toText(QColor(1, 2, 3)), QStringLiteral("197121"));
}

}  // namespace

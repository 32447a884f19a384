// EAN-13 check digits: twelve ASCII digits give a valid thirteen-digit
// barcode; any other length or character gives none.
#include <gtest/gtest.h>

#include "data/Ean13.h"
#include "data/Fields.h"

TEST(Ean13, TwelveDigitsGiveAValidBarcode) {
  const struct {
    const char* twelve;
    const char* barcode;  // "" when there is none
  } cases[] = {
      {"400638133393", "4006381333931"},
      {"590123412345", "5901234123457"},
      {"978030640615", "9780306406157"},
      {"869000000001", "8690000000012"},
      {"000000000000", "0000000000000"},
      {"100000000001", "1000000000016"},
      {"", ""},
      {"40063813339", ""},    // eleven
      {"4006381333931", ""},  // thirteen
      {"40063813339A", ""},
      {" 40063813339", ""},
      {"4006-8133393", ""},
      {"٤٠٠٦٣٨١٣٣٣٩٣", ""},  // digits, but not the ones a barcode holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twelve);
    const QString barcode = ean13Barcode(L(c.twelve));
    EXPECT_EQ(barcode, L(c.barcode));
    EXPECT_EQ(Ean13_Kontrol_Hanesi(L(c.twelve)).isNull(), barcode.isEmpty());
    if (!barcode.isEmpty()) {
      EXPECT_TRUE(isValidEan13(barcode));
      EXPECT_EQ(Ean13_Kontrol_Hanesi(L(c.twelve)), barcode.back());
    }
  }
}

TEST(Ean13, OnlyTheRightCheckDigitIsValid) {
  for (int d = 0; d <= 9; ++d)
    EXPECT_EQ(isValidEan13(L("400638133393") + QString::number(d)), d == 1) << d;
  for (const char* wrong : {"", "400638133393", "40063813339311", "400638133393A", "A006381333931"})
    EXPECT_FALSE(isValidEan13(L(wrong))) << wrong;
}

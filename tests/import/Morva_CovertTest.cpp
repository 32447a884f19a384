// The migration tool's text routines.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "data/Fields.h"
#include "import/Morva_Covert.h"

namespace {

struct MvcTextCase {
  QByteArray in;
  const char* out;
};

// DOS texts read as Windows-1254: the Turkish letters of code page 857 put
// right, upper-cased and trimmed.
TEST(Morva_CovertTest, MetinDuzeltPutsDosLettersRight) {
  const MvcTextCase cases[] = {
      {"  abc  ", "ABC"},
      {"istanbul", "İSTANBUL"},
      {QByteArray("\x8D" "zmir", 5), "IZMİR"},
      {QByteArray("\x81" "\x8A" "\x9A", 3), "ÜÜÜ"},
      {QByteArray("\x9F" "ek" "\x65" "r", 5), "ŞEKER"},
      {QByteArray("da" "\xA7", 3), "DAĞ"},
      {QByteArray("\x80" "\x99" "\x98" "\x9E" "\xA6", 5), "ÇÖİŞĞ"},
      {"   ", ""},
      {"", ""},
  };
  for (const MvcTextCase& c : cases)
    EXPECT_EQ(TFormMorva_Conv::Metin_Duzelt(c.in), L(c.out)) << c.in.toHex().toStdString();
}

TEST(Morva_CovertTest, SifirDoldurPadsToTheWidth) {
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QStringLiteral("123456789"), 10), QStringLiteral("0123456789"));
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QStringLiteral("1234567890"), 10), QStringLiteral("1234567890"));
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QStringLiteral("12345678901"), 10), QStringLiteral("12345678901"));
  EXPECT_EQ(TFormMorva_Conv::Sifir_Doldur(QString(), 10), QStringLiteral("0000000000"));
}

}  // namespace

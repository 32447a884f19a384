// The rows of an import source: columns matched without regard to case,
// values read as text, number and date, raw bytes of Unicode texts, and an
// Access file read through the interface.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"
#include "data/Fields.h"
#include "fixtures/JetFile.h"
#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

// Rows built by hand with add are read back through the typed readers, then rows of the same type
// come out of a small Access file written on the spot.
TEST(SourceRowTest, ReadsValuesByNameWithoutRegardToCase) {
  SourceRow row;
  row.add(QStringLiteral("MALKOD"), QStringLiteral("A1"));
  // Turkish notation: the dot groups thousands and the comma marks decimals, so this reads as
  // 1234.5.
  row.add(QStringLiteral("Fiyat"), QStringLiteral("1.234,50"));
  row.add(QStringLiteral("Adet"), 12.0);
  // Day, month, two-digit year: 07 must land in 2007, not 1907.
  row.add(QStringLiteral("Tarih"), QStringLiteral("05.03.07"));
  row.add(QStringLiteral("Bos"), QVariant());
  EXPECT_EQ(row.text(QStringLiteral("malkod")), QStringLiteral("A1"));
  EXPECT_DOUBLE_EQ(row.number(QStringLiteral("FIYAT")), 1234.5);
  EXPECT_EQ(row.text(QStringLiteral("Adet")), QStringLiteral("12"));
  EXPECT_EQ(row.date(QStringLiteral("Tarih")), QDate(2007, 3, 5));
  EXPECT_EQ(row.text(QStringLiteral("Bos")), QString());
  // A column the row lacks reads as 0 without throwing, so only has() tells it from a real zero.
  EXPECT_DOUBLE_EQ(row.number(QStringLiteral("Yok")), 0);
  EXPECT_FALSE(row.has(QStringLiteral("Yok")));
}

TEST(SourceRowTest, RawBytesOfAUnicodeTextAreItsTurkishCodePage) {
  SourceRow row;
  row.add(QStringLiteral("Ad"), L("ŞİŞLİ"));
  // Bytes given as the third argument come back from raw() unchanged, even beside a null value.
  row.add(QStringLiteral("Dos"), QString(), QByteArray("\x9F\x8D", 2));
  EXPECT_EQ(row.raw(QStringLiteral("Ad")), QByteArray("\xDE\xDD\xDE\x4C\xDD"));
  EXPECT_EQ(row.raw(QStringLiteral("dos")), QByteArray("\x9F\x8D", 2));
}

TEST(ImportSourceTest, AnAccessFileGivesItsRowsAndNamesWhatIsMissing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stok.mdb"));
  using fixtures::JetType;
  fixtures::writeJetFile(path, QStringLiteral("Stok"),
                         {{QStringLiteral("Kod"), JetType::Text}, {QStringLiteral("S_Fiyat"), JetType::Double}},
                         {{QStringLiteral("K1"), 12.5}, {QVariant(L("ÇAY")), QVariant()}});
  const auto source = openAccessSource(path);
  const QList<SourceRow> rows = source->rows(QStringLiteral("stok"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].text(QStringLiteral("KOD")), QStringLiteral("K1"));
  EXPECT_DOUBLE_EQ(rows[0].number(QStringLiteral("S_Fiyat")), 12.5);
  EXPECT_EQ(rows[1].text(QStringLiteral("Kod")), L("ÇAY"));
  // The empty cell stays null through the file, still distinct from a price of 0.
  EXPECT_TRUE(rows[1].value(QStringLiteral("S_Fiyat")).isNull());
  EXPECT_THROW(source->rows(QStringLiteral("Fiyat")), UserError);
  // No such file was written, and the refusal comes from opening, before rows are asked for.
  EXPECT_THROW(openAccessSource(dir.filePath(QStringLiteral("yok.mdb"))), UserError);
}

}  // namespace

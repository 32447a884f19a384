// Text files from other programs: UTF-8 with or without a byte-order mark,
// or the Turkish Windows code page, and the three kinds of line end.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/TextFile.h"

namespace {

struct TextCase {
  const char* name;
  QByteArray bytes;
  QStringList lines;
};

class TextFileLines : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFileLines, ReadsEveryLineInItsEncoding) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("seri.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(GetParam().bytes);
  f.close();
  QStringList lines;
  ASSERT_TRUE(readTextLines(path, &lines));
  EXPECT_EQ(lines, GetParam().lines);
}

const QString kSeri = QStringLiteral("ŞĞİ-1");

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextFileLines,
    ::testing::Values(
        TextCase{"Utf8", kSeri.toUtf8() + "\nB2\n", {kSeri, QStringLiteral("B2")}},
        TextCase{"Utf8Bom", "\xEF\xBB\xBF" + kSeri.toUtf8() + "\r\nB2", {kSeri, QStringLiteral("B2")}},
        // Ş, Ğ and İ as code page 1254 writes them: no UTF-8
        TextCase{"CodePage1254", QByteArray("\xDE\xD0\xDD-1\r\rB2\r"), {kSeri, QString(), QStringLiteral("B2")}},
        TextCase{"Empty", QByteArray(), {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(TextFile, MissingFileSaysWhy) {
  QStringList lines{QStringLiteral("kept")};
  QString error;
  EXPECT_FALSE(readTextLines(QStringLiteral("/nonexistent/seri.txt"), &lines, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}

}  // namespace

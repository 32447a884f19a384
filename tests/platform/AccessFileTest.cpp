// Reading the rows of an Access file: the values by their column names in
// their own types, over many data pages, and a clear refusal of a file or a
// table that is not there.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixtures/JetFile.h"
#include "platform/AccessFile.h"
#include "platform/Database.h"

namespace {

using fixtures::JetType;

// The dotless ı lies outside Latin-1, so each lookup by these two names also checks that such
// column names survive the reading.
const QString kFirma = QStringLiteral("FıRMANO");
const QString kAciklama = QStringLiteral("ACıKLAMA");

// The order here is the order of the values in each row given to write(), and the order columns()
// must report.
const QList<fixtures::JetColumn> kColumns{{QStringLiteral("No"), JetType::Long},
                                          {kFirma, JetType::Text},
                                          {QStringLiteral("TARIH"), JetType::DateTime},
                                          {kAciklama, JetType::Text},
                                          {QStringLiteral("NETODE"), JetType::Double},
                                          {QStringLiteral("MAKBUZNO"), JetType::Double}};

// Each test gets a fresh temporary directory, which QTemporaryDir deletes together with the
// fixture.
class AccessFileRead : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // The file name is fixed, so a second call within one test targets the same path. A failed write
  // is recorded with EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  QString write(const QList<QVariantList>& rows) {
    const QString path = dir.filePath(QStringLiteral("vt1.mdb"));
    EXPECT_TRUE(fixtures::writeJetFile(path, QStringLiteral("SMMUcret"), kColumns, rows));
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(AccessFileRead, ValuesComeInTheirOwnTypes) {
  // A leap day with seconds: 14:05:30 is 50730 of 86400 seconds, a day fraction with no exact
  // binary form, yet the value read must equal this one to the second.
  const QDateTime tarih(QDate(2024, 2, 29), QTime(14, 5, 30));
  const QString path = write({{7, QStringLiteral("120.01"), tarih, QStringLiteral("Şubat ücreti: İğdır ışık"), 1234.56,
                               98765.0},
                              {8, QVariant(), QVariant(), QVariant(), QVariant(), 1.0}});
  AccessFile file(path);
  EXPECT_EQ(file.tables(), QStringList{QStringLiteral("SMMUcret")});
  EXPECT_EQ(file.columns(QStringLiteral("SMMUcret")),
            (QStringList{QStringLiteral("No"), kFirma, QStringLiteral("TARIH"), kAciklama, QStringLiteral("NETODE"),
                         QStringLiteral("MAKBUZNO")}));
  // The table was written as "SMMUcret", so this lookup also checks that case is ignored in table
  // names.
  const QList<QVariantMap> rows = file.rows(QStringLiteral("smmucret"));
  ASSERT_EQ(rows.size(), 2);
  const QVariantMap& r = rows[0];
  // QVariant compares numbers by value across numeric types, so this pins the value 7 and not the
  // type that holds it.
  EXPECT_EQ(r.value(QStringLiteral("No")), QVariant(7.0));
  EXPECT_EQ(r.value(kFirma).toString(), QStringLiteral("120.01"));
  EXPECT_EQ(r.value(QStringLiteral("TARIH")).type(), QVariant::DateTime);
  EXPECT_EQ(r.value(QStringLiteral("TARIH")).toDateTime(), tarih);
  EXPECT_EQ(r.value(kAciklama).toString(), QStringLiteral("Şubat ücreti: İğdır ışık"));
  EXPECT_EQ(r.value(QStringLiteral("NETODE")).type(), QVariant::Double);
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("NETODE")).toDouble(), 1234.56);
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("MAKBUZNO")).toDouble(), 98765.0);
  // Nulls: empty texts, null numbers and dates.
  const QVariantMap& n = rows[1];
  EXPECT_EQ(n.value(kFirma).toString(), QString());
  EXPECT_TRUE(n.value(QStringLiteral("TARIH")).isNull());
  EXPECT_TRUE(n.value(QStringLiteral("NETODE")).isNull());
}

TEST_F(AccessFileRead, EveryRowOfManyPagesInOrder) {
  QList<QVariantList> rows;
  // The texts alone run to about 20,000 characters, far beyond one 4 KB page, so the rows must
  // spread over several.
  for (int i = 0; i < 400; ++i)
    rows.append({i, QStringLiteral("F%1").arg(i), QDateTime(QDate(2023, 1, 1).addDays(i), QTime(9, 0)),
                 QStringLiteral("açıklama %1 ").arg(i).repeated(4), i * 0.5, double(1000 + i)});
  const QList<QVariantMap> read = AccessFile(write(rows)).rows(QStringLiteral("SMMUcret"));
  // Fatal, because the loop below indexes 400 entries.
  ASSERT_EQ(read.size(), 400);
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(read[i].value(kFirma).toString(), QStringLiteral("F%1").arg(i));
    EXPECT_EQ(read[i].value(QStringLiteral("TARIH")).toDateTime(), QDateTime(QDate(2023, 1, 1).addDays(i), QTime(9, 0)));
    EXPECT_DOUBLE_EQ(read[i].value(QStringLiteral("NETODE")).toDouble(), i * 0.5);
  }
}

TEST_F(AccessFileRead, UnreadableFilesAndMissingTablesAreNamed) {
  const QString eksik = dir.filePath(QStringLiteral("yok.mdb"));
  const QString bozuk = dir.filePath(QStringLiteral("bozuk.mdb"));
  QFile f(bozuk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(5000, 'x'));
  // Closing flushes the buffered bytes, so the reader meets the full 5000.
  f.close();
  for (const QString& path : {eksik, bozuk, QString(dir.path())}) {
    try {
      AccessFile file(path);
      ADD_FAILURE() << "opened " << path.toStdString();
    } catch (const UserError& e) {
      // Only the start of the message is fixed; whatever follows it may differ between the three
      // paths.
      EXPECT_TRUE(e.message().startsWith(path + QStringLiteral(" dosyası açılamadı"))) << e.message().toStdString();
    }
  }
  // A table without rows gives an empty list, while a missing table throws.
  AccessFile file(write({}));
  EXPECT_TRUE(file.rows(QStringLiteral("SMMUcret")).isEmpty());
  try {
    file.rows(QStringLiteral("Cari"));
    ADD_FAILURE() << "read a missing table";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), file.path() + QStringLiteral(" dosyasında Cari tablosu yok."));
  }
}

}  // namespace

// Text files of separated values read through the source interface: the
// separator the first line uses, quoted fields, UTF-8 and code page 1254
// files, and a folder of files as tables.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include "TestSupport.h"
#include "data/Fields.h"
#include "import/ImportSource.h"
#include "platform/Database.h"

namespace {

void csvTestWrite(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The rows as lines of "column=value" joined by "|", to compare at a glance.
QStringList csvTestShown(const QList<SourceRow>& rows) {
  QStringList out;
  for (const SourceRow& r : rows) {
    QStringList cells;
    for (const QString& c : r.columns()) cells << c + QLatin1Char('=') + r.value(c).toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

TEST(CsvSourceTest, SeparatorsAndQuotes) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList expected;
  };
  const Case cases[] = {
      {"tab",
       "KOD\tAD\tFIYAT\nK1\tBir, iki; \xC3\xBC\xC3\xA7\t12,5\n",
       {QStringLiteral("KOD=K1|AD=Bir, iki; üç|FIYAT=12,5")}},
      {"semicolon",
       "Kod;Ad;Not\r\nK1;\"A;B\";\"\"\"X\"\" dedi\"\r\nK2;;\r\n",
       {QStringLiteral("Kod=K1|Ad=A;B|Not=\"X\" dedi"), QStringLiteral("Kod=K2|Ad=|Not=")}},
      {"comma",
       "Kod,Ad\nK1,\"Soyad, Ad\"\n\nK2\nK3,C,fazla\n",
       {QStringLiteral("Kod=K1|Ad=Soyad, Ad"), QStringLiteral("Kod=K2|Ad="), QStringLiteral("Kod=K3|Ad=C")}},
      // Blanks around an unquoted field go, inside quotes they stay.
      {"blanks", "Kod;Ad\n K1 ;\" A \"\n", {QStringLiteral("Kod=K1|Ad= A ")}},
      {"header only", "Kod;Ad\n", {}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("liste.csv"));
    csvTestWrite(path, c.bytes);
    const auto source = openCsvSource(path);
    const QList<SourceRow> rows = source->rows(QStringLiteral("LISTE"));
    EXPECT_EQ(csvTestShown(rows), c.expected) << c.name;
    for (const SourceRow& r : rows)
      for (const QString& col : r.columns()) {
        EXPECT_EQ(r.value(col).userType(), QMetaType::QString) << c.name;
        EXPECT_FALSE(r.value(col).isNull()) << c.name;
      }
  }
}

TEST(CsvSourceTest, ReadsUtf8AndTurkishCodePageFiles) {
  QTemporaryDir dir;
  const QString utf8 = dir.filePath(QStringLiteral("utf8.csv")), cp1254 = dir.filePath(QStringLiteral("eski.csv"));
  csvTestWrite(utf8, QByteArray("\xEF\xBB\xBF") + L("Kod;Ad\nK1;ŞİŞLİ\n").toUtf8());
  csvTestWrite(cp1254, "Kod;Ad\nK1;\xDE\xDD\xDE\x4C\xDD\n");
  for (const QString& path : {utf8, cp1254}) {
    const auto source = openCsvSource(path);
    const QList<SourceRow> rows = source->rows(source->tables().value(0));
    ASSERT_EQ(rows.size(), 1) << path.toStdString();
    // The byte-order mark does not end up in the first column's name.
    EXPECT_EQ(rows[0].columns(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Ad")}));
    EXPECT_EQ(rows[0].text(QStringLiteral("Ad")), L("ŞİŞLİ")) << path.toStdString();
    EXPECT_EQ(rows[0].raw(QStringLiteral("Ad")), QByteArray("\xDE\xDD\xDE\x4C\xDD"));
  }
}

// A DOS program's export in code page 857: bytes such as 0x81 (ü), 0x8D (ı)
// and 0x9E (ş) have no letter in 1254, so each field keeps the file's bytes
// for the clean-up of DOS texts, quoted or not, blanks around them cut but
// 0x85 (à) and 0xA0 (á) kept as the letters they are.
TEST(CsvSourceTest, ACodePage857FileKeepsEachFieldsBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("firma.csv"));
  csvTestWrite(path, QByteArray("KOD;AD;SEMT\r\n"
                                " F1 ;\"\x9E" "eker \x81r\x81n\";kad\x8Dk\x94y\r\n"
                                "F2;\xA0" "a\x85;\r\n"));
  const auto source = openCsvSource(path);
  const QList<SourceRow> rows = source->rows(QStringLiteral("firma"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].columns(), (QStringList{QStringLiteral("KOD"), QStringLiteral("AD"), QStringLiteral("SEMT")}));
  const struct {
    int row;
    const char* column;
    QByteArray raw;
  } cases[] = {
      {0, "KOD", "F1"},
      {0, "AD", "\x9E" "eker \x81r\x81n"},
      {0, "SEMT", "kad\x8Dk\x94y"},
      {1, "AD", "\xA0" "a\x85"},
  };
  for (const auto& c : cases) {
    const SourceRow& r = rows[c.row];
    EXPECT_EQ(r.raw(QLatin1String(c.column)), c.raw) << c.column;
    // The value is those bytes read as 1254.
    EXPECT_EQ(r.text(QLatin1String(c.column)), QTextCodec::codecForName("Windows-1254")->toUnicode(c.raw)) << c.column;
  }
  EXPECT_EQ(rows[1].text(QStringLiteral("SEMT")), QString());
  EXPECT_FALSE(rows[1].value(QStringLiteral("SEMT")).isNull());
}

TEST(CsvSourceTest, AFolderIsASourceOfItsCsvFiles) {
  QTemporaryDir dir;
  csvTestWrite(dir.filePath(QStringLiteral("Stok.csv")), "Kod;Ad\nS1;A\nS2;B\n");
  csvTestWrite(dir.filePath(QStringLiteral("CARI.CSV")), "Kod,Unvan\nC1,X\n");
  csvTestWrite(dir.filePath(QStringLiteral("oku.txt")), "Kod\nT1\n");
  const auto source = openCsvSource(dir.path());
  EXPECT_EQ(source->tables(), (QStringList{QStringLiteral("CARI"), QStringLiteral("Stok")}));
  EXPECT_EQ(csvTestShown(source->rows(QStringLiteral("stok"))),
            (QStringList{QStringLiteral("Kod=S1|Ad=A"), QStringLiteral("Kod=S2|Ad=B")}));
  EXPECT_EQ(csvTestShown(source->rows(QStringLiteral("Cari"))), QStringList{QStringLiteral("Kod=C1|Unvan=X")});
  try {
    source->rows(QStringLiteral("oku"));
    ADD_FAILURE() << "read a file that is no .csv";
  } catch (const UserError& e) {
    EXPECT_EQ(e.message(), L("%1 klasöründe oku tablosu yok.").arg(dir.path()));
  }
  EXPECT_THROW(openCsvSource(dir.filePath(QStringLiteral("yok.csv"))), UserError);
  QTemporaryDir empty;
  EXPECT_THROW(openCsvSource(empty.path()), UserError);
}

}  // namespace

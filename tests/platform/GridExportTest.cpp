/*
 * Checks the export of a table to Excel and to HTML by saving real files into a temporary
 * directory and searching their contents for exact fragments. One sample table feeds the workbook,
 * HTML and failure tests, so its row order, values and masks are tied to the cell addresses and
 * strings expected there. The mask test needs no file: it compares the translated formats
 * directly.
 */
#include "platform/GridExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fixtures/Xlsx.h"
#include "platform/Database.h"

namespace {

using gridexport::Column;
using gridexport::Row;
using gridexport::Table;

Table sample() {
  Table t;
  t.title = QStringLiteral("Cari Listesi");
  t.columns = {{QStringLiteral("Ünvan"), FieldType::String, {}, 150},
               {QStringLiteral("Şehir"), FieldType::String, {}, 0},
               {QStringLiteral("Bakiye"), FieldType::Float, QStringLiteral("#,##0.00"), 90},
               {QStringLiteral("Tarih"), FieldType::DateTime, QStringLiteral("dd.mm.yyyy"), 0}};
  // Midnight keeps the Excel day number whole; a time of day would add a fraction to the 45296
  // expected in the sheet.
  const QDateTime jan5(QDate(2024, 1, 5), QTime(0, 0));
  // Values stand in column order, with {} for a cell left empty. The group and total rows carry
  // their sums ready made: 12345.5 + 7.25 = 12352.75.
  t.rows = {
      {Row::Kind::Group, {QStringLiteral("Şehir: İstanbul (2 kayıt)"), {}, 12352.75, {}}},
      {Row::Kind::Data, {QStringLiteral("Işık Ticaret"), QStringLiteral("İstanbul"), 12345.5, jan5}},
      {Row::Kind::Data, {QStringLiteral("<b>Çınar</b> & Oğul"), QStringLiteral("İstanbul"), 7.25, {}}},
      {Row::Kind::Total, {QStringLiteral("Toplam"), {}, 12352.75, {}}},
  };
  return t;
}

// One member of the workbook, read with unzip.
}  // namespace

TEST(GridExport, ExcelFormatsFollowTheDisplayMasks) {
  const struct {
    const char* mask;
    FieldType type;
    // Quoted text changes from single to double quotes, and minutes change from nn to mm. With an
    // empty mask the field type picks the format, while a String field gets none even when it has
    // a mask.
    const char* excel;
  } cases[] = {
      {"#,##0.00", FieldType::Float, "#,##0.00"},
      {"0.00,", FieldType::Float, "#,##0.00"},  // a comma anywhere groups; Excel would divide by 1000
      {"#,##0.00 'TL';-#,##0.00 'TL';'-'", FieldType::Float, "#,##0.00 \"TL\";-#,##0.00 \"TL\";\"-\""},
      {"", FieldType::Float, "General"},
      {"", FieldType::Integer, "0"},
      {"dd.mm.yyyy", FieldType::DateTime, "dd\\.mm\\.yyyy"},
      {"dd/mm/yyyy hh:nn", FieldType::DateTime, "dd\\.mm\\.yyyy hh:mm"},
      {"", FieldType::DateTime, "dd\\.mm\\.yyyy hh:mm:ss"},
      {"#,##0", FieldType::String, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gridexport::excelFormat(QString::fromUtf8(c.mask), c.type).toStdString(), c.excel) << c.mask;
}

TEST(GridExport, WritesAWorkbookWithNumbersDatesAndTurkishTexts) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Cari Listesi.xlsx"));
  gridexport::saveXlsx(sample(), file);
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".yaziliyor")));

  // A workbook keeps its texts in a shared table that cells refer to by index, so texts are looked
  // up here and numbers in the sheet itself.
  const QString strings = unzip(file, "xl/sharedStrings.xml");
  for (const char* text : {"Ünvan", "Şehir", "Işık Ticaret", "İstanbul", "Şehir: İstanbul (2 kayıt)", "Toplam"})
    EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
  EXPECT_TRUE(strings.contains(QStringLiteral("&lt;b&gt;Çınar&lt;/b&gt; &amp; Oğul")));

  const QString sheet = unzip(file, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 5);  // the captions and four rows
  // Captions take row 1 and the group row 2, so C3 is the Bakiye of the first data row, 12345.5.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C3\" s=\""))) << "a number with its format";
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>12345.5</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45296</v>")));  // 2024-01-05 as Excel counts days
  // Row 4 is the second data row, whose date is {}.
  EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"D4\"")));  // no date: an empty cell
  EXPECT_TRUE(sheet.contains(QStringLiteral("<pane ySplit=\"1\"")));

  const QString styles = unzip(file, "xl/styles.xml");
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,##0.00\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd\\.mm\\.yyyy\"")));

  const QString book = unzip(file, "xl/workbook.xml");
  EXPECT_TRUE(book.contains(QStringLiteral("name=\"Cari Listesi\"")));
}

TEST(GridExport, WritesAnHtmlTableWithEscapedTurkishText) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("liste.html"));
  gridexport::saveHtml(sample(), file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());

  EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  EXPECT_TRUE(html.contains(QStringLiteral("<th>Ünvan</th><th>Şehir</th><th>Bakiye</th><th>Tarih</th>")));
  // The same mask that Excel receives is applied here as text with Turkish separators: 12345.5
  // under #,##0.00 becomes 12.345,50. Dates share the class of numbers.
  EXPECT_TRUE(html.contains(QStringLiteral(
      "<tr><td>Işık Ticaret</td><td>İstanbul</td><td class=\"n\">12.345,50</td><td class=\"n\">05.01.2024</td></tr>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;Çınar&lt;/b&gt; &amp; Oğul</td>")));
  // The closing bracket matters: a body tag does not match this search, only a bold tag that
  // slipped through unescaped.
  EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<tr class=\"g\"><td>Şehir: İstanbul (2 kayıt)</td><td></td><td class=\"n\">12.352,75</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<tr class=\"t\"><td>Toplam</td>")));
}

TEST(GridExport, FailuresNameTheFileAndLeaveNothingBehind) {
  QTemporaryDir dir;
  // The folder yok is never created, so neither format can open its target.
  const QString missing = dir.filePath(QStringLiteral("yok/liste"));
  for (const QString& file : QStringList{missing + QStringLiteral(".xlsx"), missing + QStringLiteral(".html")}) {
    try {
      if (file.endsWith(QLatin1String(".xlsx"))) gridexport::saveXlsx(sample(), file);
      else gridexport::saveHtml(sample(), file);
      ADD_FAILURE() << "no error for " << file.toStdString();
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QStringLiteral("yazılamadı"))) << e.message().toStdString();
    }
  }

  // A cell Excel cannot hold is cut to its limit, not refused.
  Table t = sample();
  // Row 1 is the first data row; its text is 7233 characters over the 32767 that an Excel cell
  // holds.
  t.rows[1].values[0] = QString(40000, QLatin1Char('x'));
  const QString file = dir.filePath(QStringLiteral("uzun.xlsx"));
  EXPECT_NO_THROW(gridexport::saveXlsx(t, file));
  EXPECT_TRUE(unzip(file, "xl/sharedStrings.xml").contains(QString(32767, QLatin1Char('x')) + QLatin1Char('<')));
}

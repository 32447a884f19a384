#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "TestSupport.h"
#include "platform/Report.h"


namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Template parts: a label and a field item (x and width in cm, one row high).
QString label(const char* caption, double x, double width, const char* align = "left") {
  return QStringLiteral(
             "<report:label report:caption=\"%1\" report:horizontal-align=\"%4\" svg:x=\"%2cm\" svg:y=\"0.1cm\" "
             "svg:width=\"%3cm\" "
             "svg:height=\"0.5cm\" report:z-index=\"1\"><report:text-style fo:font-family=\"DejaVu Sans\" "
             "fo:font-size=\"9\" fo:font-weight=\"bold\" fo:background-opacity=\"0%\"/></report:label>")
      .arg(q(caption))
      .arg(x)
      .arg(width)
      .arg(QLatin1String(align));
}

QString field(const char* source, double x, double width, const char* align = "left") {
  return QStringLiteral(
             "<report:field report:item-data-source=\"%1\" report:horizontal-align=\"%4\" svg:x=\"%2cm\" "
             "svg:y=\"0.1cm\" svg:width=\"%3cm\" svg:height=\"0.5cm\" report:z-index=\"1\"><report:text-style "
             "fo:font-family=\"DejaVu Sans\" fo:font-size=\"9\" fo:background-opacity=\"0%\"/></report:field>")
      .arg(q(source))
      .arg(x)
      .arg(width)
      .arg(QLatin1String(align));
}

QString section(const char* type, const QString& items, double height = 0.7) {
  return QStringLiteral("<report:section report:section-type=\"%1\" svg:height=\"%2cm\">%3</report:section>")
      .arg(QLatin1String(type))
      .arg(height)
      .arg(items);
}

QString reportXml(const QString& body) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kexireport>\n<kexireport>\n"
             "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
             "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
             "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
             "<report:title>Deneme Raporu</report:title>"
             "<report:page-style report:print-orientation=\"portrait\" fo:margin-top=\"1.5cm\" "
             "fo:margin-bottom=\"1.5cm\" fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\" "
             "report:page-size=\"A4\">predefined</report:page-style><report:body>%1</report:body>"
             "</report:content>\n</kexireport>\n")
      .arg(body);
}

// A product list: a title, column headings on every page, one line per row,
// the totals at the end and the page number at the foot of each page.
QString listTemplate() {
  const QString columns = field("Kod", 0, 2) + field("Ad", 2, 6) + field("Miktar", 8, 2.5, "right") +
                          field("Tutar", 10.5, 3.5, "right") + field("Tarih", 14.5, 3.5);
  return reportXml(section("header-report", label("Ürün Listesi", 0, 5) + field("Baslik", 5, 10), 1.0) +
                   section("header-page-any", label("Kod", 0, 2) + label("Ad", 2, 6) +
                                                  label("Miktar", 8, 2.5, "right") +
                                                  label("Tutar", 10.5, 3.5, "right") + label("Tarih", 14.5, 3.5)) +
                   QStringLiteral("<report:detail>") + section("detail", columns) + QStringLiteral("</report:detail>") +
                   section("footer-report", label("Genel Toplam", 2, 6) + field("Toplam_Miktar", 8, 2.5, "right") +
                                                field("Toplam_Tutar", 10.5, 3.5, "right")) +
                   section("footer-page-any", label("Sayfa", 14.5, 1.5) + field("=constants.PageNumber()", 16, 1)));
}

// Rows grouped by "Grup", with the group's name in its header and footer.
QString groupTemplate() {
  return reportXml(QStringLiteral("<report:detail><report:group report:group-column=\"Grup\">") +
                   section("group-header", label("Grup:", 0, 2) + field("Grup", 2, 5)) +
                   section("group-footer", label("Grup sonu:", 0, 3) + field("Grup", 3, 5)) +
                   QStringLiteral("</report:group>") + section("detail", field("Ad", 1, 6)) +
                   QStringLiteral("</report:detail>"));
}

void writeFile(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

int pdfPages(const QString& pdf) {
  for (const QString& line : programOutput(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// The lines of the text that contain the word, with runs of spaces folded.
QStringList linesWith(const QString& text, const QString& word) {
  QStringList out;
  for (QString line : text.split(QLatin1Char('\n')))
    if (line.contains(word)) out << line.simplified();
  return out;
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("Deneme.kreport")), listTemplate());
    db.open();
    const Dialect& d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE Urun (Kod %1, Ad %2, Miktar %3, Tutar %4, Tarih %5)")
                .arg(d.columnType(FieldType::String, 10), d.columnType(FieldType::String, 40),
                     d.columnType(FieldType::Integer), d.columnType(FieldType::Float),
                     d.columnType(FieldType::DateTime)));
    const struct {
      const char* kod;
      const char* ad;
      int miktar;
      double tutar;
      const char* tarih;
    } rows[] = {{"A-1", "Çağrı Şişe Ürün İğne", 1200, 1234.5, "2024-03-05 00:00:00"},
                {"B-2", "Işık Öğün Güç", 3, 1000000, "2024-12-31 14:30:00"},
                {"C-3", "ılık süt", 0, 0.25, nullptr}};
    for (const auto& r : rows)
      db.exec(QStringLiteral("INSERT INTO Urun VALUES (:K, :A, :M, :T, :D)"),
              {{QStringLiteral("K"), q(r.kod)},
               {QStringLiteral("A"), q(r.ad)},
               {QStringLiteral("M"), r.miktar},
               {QStringLiteral("T"), r.tutar},
               {QStringLiteral("D"),
                r.tarih ? QVariant(QDateTime::fromString(q(r.tarih), QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                        : QVariant()}});
  }

  // The product list over the table, with a money format on Tutar.
  Report productList(Dataset& ds) {
    ds.setConnection(&db);
    ds.setSql(QStringLiteral("SELECT Kod, Ad, Miktar, Tutar, Tarih FROM Urun ORDER BY Kod"));
    ds.field(QStringLiteral("Tutar")).displayFormat = QStringLiteral("#,##0.00");
    ds.open();
    std::optional<Report> r = Report::load(dir.path(), QStringLiteral("Deneme.frf"));
    EXPECT_TRUE(r.has_value());
    r->setDataset(&ds);
    r->setVariable(QStringLiteral("Baslik"), q("Şubat Sayımı — İğdır Deposu"));
    r->setTotal(QStringLiteral("Toplam_Tutar"), QStringLiteral("Tutar"));
    r->setTotal(QStringLiteral("Toplam_Miktar"), QStringLiteral("Miktar"));
    r->setFormat(QStringLiteral("Toplam_Miktar"), QStringLiteral("#,##0"));
    return std::move(*r);
  }

  // Sixty rows from a list: more than one page.
  Report longList() {
    std::optional<Report> r = Report::load(dir.path(), QStringLiteral("Deneme.frf"));
    EXPECT_TRUE(r.has_value());
    QVector<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
      rows.append({QStringLiteral("K%1").arg(i), q("Ürün %1").arg(i), i, i * 1.5, QVariant()});
    r->setRows({QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Miktar"), QStringLiteral("Tutar"),
                QStringLiteral("Tarih")},
               rows);
    return std::move(*r);
  }

  QString pdf(Report& r, const char* name = "rapor.pdf") {
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(r.exportPdf(path)) << r.errorString().toStdString();
    return path;
  }

  // The preview's "Dışa Aktar" pressed twice, the files chosen in turn.
  static void exportTwice(Report& r, const QString& first, const QString& second) {
    dialogs::Script script;
    script.fileName(first).fileName(second);
    script.onDialog([&](QDialog& w) {
      auto* exportButton = w.findChild<QAbstractButton*>(QStringLiteral("disaAktar"));
      if (!exportButton) return int(QDialog::Rejected);
      exportButton->click();
      exportButton->click();
      return int(QDialog::Accepted);
    });
    r.preview();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  static QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir dir;
  Connection db{QStringLiteral("sqlite::memory:")};
};

}  // namespace

TEST_F(ReportTest, DatasetRendersToPdfWithFormattedValuesAndTotals) {
  Dataset ds;
  Report r = productList(ds);
  ds.setRecNo(2);

  const QString file = pdf(r);
  const QString text = pdfText(file);
  EXPECT_EQ(pdfPages(file), 1);

  // Headings, title variable and Turkish letters survive the PDF.
  EXPECT_TRUE(text.contains(q("Ürün Listesi"))) << text.toStdString();
  EXPECT_TRUE(text.contains(q("Şubat Sayımı — İğdır Deposu"))) << text.toStdString();
  // Each row on one line: text as is, the money format on Tutar, integers
  // plain, dates as dd.mm.yyyy (with the time when there is one).
  EXPECT_EQ(linesWith(text, QStringLiteral("A-1")),
            QStringList{q("A-1 Çağrı Şişe Ürün İğne 1200 1.234,50 05.03.2024")});
  EXPECT_EQ(linesWith(text, QStringLiteral("B-2")),
            QStringList{q("B-2 Işık Öğün Güç 3 1.000.000,00 31.12.2024 14:30:00")});
  EXPECT_EQ(linesWith(text, QStringLiteral("C-3")), QStringList{q("C-3 ılık süt 0 0,25")});
  // Totals: Tutar's sum in its column's format, Miktar's in the format set for the total.
  EXPECT_EQ(linesWith(text, QStringLiteral("Genel Toplam")), QStringList{q("Genel Toplam 1.203 1.001.234,75")});
  EXPECT_EQ(linesWith(text, QStringLiteral("Sayfa")), QStringList{q("Sayfa 1")});

  // Reading the rows left the dataset on its record.
  EXPECT_EQ(ds.recNo(), 2);
}

TEST_F(ReportTest, EachOutputRendersAgainFromTheCurrentData) {
  Dataset ds;
  Report r = productList(ds);

  const QString first = pdfText(pdf(r, "bir.pdf"));
  EXPECT_EQ(pdfText(pdf(r, "iki.pdf")), first);

  // A format set by the caller replaces the field's own, and a changed row
  // shows in the next output.
  r.setFormat(QStringLiteral("Miktar"), QStringLiteral("#,##0 'ad.'"));
  db.exec(QStringLiteral("UPDATE Urun SET Tutar = 99.9 WHERE Kod = 'C-3'"));
  ds.requery();
  const QString changed = pdfText(pdf(r, "uc.pdf"));
  EXPECT_EQ(linesWith(changed, QStringLiteral("A-1")),
            QStringList{q("A-1 Çağrı Şişe Ürün İğne 1.200 ad. 1.234,50 05.03.2024")});
  EXPECT_EQ(linesWith(changed, QStringLiteral("C-3")), QStringList{q("C-3 ılık süt 0 ad. 99,90")});
  EXPECT_EQ(linesWith(changed, QStringLiteral("Genel Toplam")), QStringList{q("Genel Toplam 1.203 1.001.334,40")});

  // An output that cannot be written says so.
  const QString nowhere = dir.filePath(QStringLiteral("yok/rapor.pdf"));
  EXPECT_FALSE(r.exportPdf(nowhere));
  EXPECT_TRUE(r.errorString().contains(nowhere)) << r.errorString().toStdString();
  EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(ReportTest, RowsAreFormattedByValueTypeAndGroupsSortThem) {
  std::optional<Report> list = Report::load(dir.path(), QStringLiteral("Deneme"));
  ASSERT_TRUE(list);
  list->setRows({QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Miktar"), QStringLiteral("Tutar"),
                 QStringLiteral("Tarih")},
                {{QStringLiteral("K1"), q("Ölçü Çubuğu"), 7, 1234.5, QDate(2024, 2, 29)},
                 {QStringLiteral("K2"), QVariant(), QVariant(), 2.0, QDateTime(QDate(2023, 1, 9), QTime(8, 5))}});
  list->setTotal(QStringLiteral("Toplam_Tutar"), QStringLiteral("Tutar"));
  list->setTotal(QStringLiteral("Toplam_Miktar"), QStringLiteral("Miktar"));
  list->setFormat(QStringLiteral("Toplam_Tutar"), QStringLiteral("#,##0.00"));
  const QString text = pdfText(pdf(*list));
  // Without a format a double shows in general form, an integer plainly.
  EXPECT_EQ(linesWith(text, QStringLiteral("K1")), QStringList{q("K1 Ölçü Çubuğu 7 1234,5 29.02.2024")});
  EXPECT_EQ(linesWith(text, QStringLiteral("K2")), QStringList{q("K2 2 09.01.2023 08:05:00")});
  EXPECT_EQ(linesWith(text, QStringLiteral("Genel Toplam")), QStringList{q("Genel Toplam 7 1.236,50")});

  // Rows as maps; the group sorts them (Turkish order: C < Ç < I < İ) and
  // each group footer shows its own group.
  writeFile(dir.filePath(QStringLiteral("Grup.kreport")), groupTemplate());
  std::optional<Report> groups = Report::load(dir.path(), QStringLiteral("Grup.frf"));
  ASSERT_TRUE(groups);
  QVector<QVariantMap> rows;
  for (const char* g : {"İ:iğne", "Ç:çivi", "I:ısırgan", "C:cıvata", "Ç:çekiç"}) {
    const QStringList p = q(g).split(QLatin1Char(':'));
    rows.append({{QStringLiteral("Grup"), p[0]}, {QStringLiteral("Ad"), p[1]}});
  }
  groups->setRows(rows);
  QStringList lines;
  for (const QString& line : pdfText(pdf(*groups, "grup.pdf")).split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  EXPECT_EQ(lines, (QStringList{q("Grup: C"), q("cıvata"), q("Grup sonu: C"), q("Grup: Ç"), q("çivi"), q("çekiç"),
                                q("Grup sonu: Ç"), q("Grup: I"), q("ısırgan"), q("Grup sonu: I"), q("Grup: İ"),
                                q("iğne"), q("Grup sonu: İ")}));
}

TEST_F(ReportTest, TemplatesAreFoundByBaseNameOnlyWhenTheFileExists) {
  writeFile(dir.filePath(QStringLiteral("Bozuk.kreport")), QStringLiteral("<html>rapor değil</html>"));
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);

  const struct {
    const char* name;
    bool found;
  } cases[] = {{"Deneme.frf", true},     {"Deneme.fr3", true}, {"Deneme", true},    {"deneme.FRF", true},
               {"Deneme.kreport", true}, {"Yok.frf", false},   {"Bozuk.frf", false}};
  for (const auto& c : cases) {
    const std::optional<Report> r = Report::load(dir.path(), q(c.name));
    EXPECT_EQ(r.has_value(), c.found) << c.name;
    if (r) {
      EXPECT_EQ(r->fileName(), dir.filePath(QStringLiteral("Deneme.kreport"))) << c.name;
      EXPECT_EQ(r->title(), QStringLiteral("Deneme Raporu"));
    }
  }
  EXPECT_EQ(Report::templatePath(dir.path(), QStringLiteral("Yok.frf")), dir.filePath(QStringLiteral("Yok.kreport")));
  EXPECT_FALSE(Report::load(dir.filePath(QStringLiteral("yok-klasor")), QStringLiteral("Deneme.frf")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

// A stored template name holding a folder still names a file of the report
// folder: "../x" and "a/b/x" print the folder's "x", never one beside or
// below it; a name that is all folder, or a pattern, names no file there.
TEST_F(ReportTest, ATemplateNameNeverLeadsOutOfItsFolder) {
  const QDir folder(dir.filePath(QStringLiteral("Raporlar")));
  ASSERT_TRUE(QDir().mkpath(folder.path()));
  writeFile(folder.filePath(QStringLiteral("Deneme.kreport")), listTemplate());
  ASSERT_TRUE(folder.mkpath(QStringLiteral("a/b")));
  writeFile(folder.filePath(QStringLiteral("a/b/Alt.kreport")), listTemplate());

  const struct {
    const char* name;
    const char* path;  // in the folder
    bool found;
  } cases[] = {
      {"../Deneme", "Deneme.kreport", true},   // the one in the folder, not the one above it
      {"../../Deneme.frf", "Deneme.kreport", true},
      {"a/b/Deneme", "Deneme.kreport", true},
      {"a\\b\\deneme.frf", "Deneme.kreport", true},
      {"a/b/Alt", "Alt.kreport", false},        // the folder's own "Alt", which it has not
      {"..", ".kreport", false},
      {"../", ".kreport", false},
      {"*", "*.kreport", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Report::templatePath(folder.path(), q(c.name)), folder.filePath(q(c.path)));
    const std::optional<Report> r = Report::load(folder.path(), q(c.name));
    EXPECT_EQ(r.has_value(), c.found);
    if (r) EXPECT_EQ(r->fileName(), folder.filePath(q(c.path)));
  }
}

// A template without a detail section is refused with a reason instead of
// being rendered (KReport would read past its end).
TEST_F(ReportTest, ATemplateWithoutDetailIsRefusedWithAReason) {
  writeFile(dir.filePath(QStringLiteral("Bas.kreport")), reportXml(section("header-report", label("Yalnız Başlık", 0, 5))));
  std::optional<Report> r = Report::load(dir.path(), QStringLiteral("Bas.frf"));
  ASSERT_TRUE(r);
  r->setRows(QStringList{QStringLiteral("Kod")}, {QVariantList{QStringLiteral("A")}});
  EXPECT_FALSE(r->exportPdf(dir.filePath(QStringLiteral("bas.pdf"))));
  EXPECT_TRUE(r->errorString().contains(QStringLiteral("ayrıntı"))) << r->errorString().toStdString();
}

// A landscape page breaks where its paper ends: every row of a long list is
// printed once, on one of the pages, and each page shows its footer (the
// page is 21 cm high, not the 29.7 cm of the portrait sheet).
TEST_F(ReportTest, ALandscapePageBreaksWhereThePaperEndsAndShowsItsFooter) {
  QString landscape = listTemplate();
  ASSERT_TRUE(landscape.contains(QStringLiteral("report:print-orientation=\"portrait\"")));
  landscape.replace(QStringLiteral("report:print-orientation=\"portrait\""),
                    QStringLiteral("report:print-orientation=\"landscape\""));
  writeFile(dir.filePath(QStringLiteral("Deneme.kreport")), landscape);
  Report r = longList();
  const QString file = pdf(r, "yatay.pdf");
  const QString text = pdfText(file);
  const int pages = pdfPages(file);
  EXPECT_GE(pages, 2);
  EXPECT_EQ(r.pageCount(), pages);
  for (int i = 1; i <= 60; ++i)
    EXPECT_EQ(linesWith(text, q("Ürün %1 ").arg(i)).size(), 1) << i;
  EXPECT_EQ(linesWith(text, QStringLiteral("Sayfa")).size(), pages) << text.toStdString();
}

TEST_F(ReportTest, CopiesArePrintedWholeAndWithinThePageRange) {
  Report r = longList();
  const int pages = r.pageCount();
  ASSERT_GE(pages, 2);

  // A PDF printer makes no copies itself: every copy is whole and starts on
  // a page of its own.
  const struct {
    int copies, from, to;
    int expectedPages;
    QStringList expectedFooters;
  } cases[] = {
      {1, 0, 0, pages, {}},
      {3, 0, 0, 3 * pages, {}},
      {2, 2, 2, 2, {QStringLiteral("Sayfa 2"), QStringLiteral("Sayfa 2")}},
  };
  for (const auto& c : cases) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("kopya-%1-%2.pdf").arg(c.copies).arg(c.from));
    printer.setOutputFileName(file);
    printer.setFromTo(c.from, c.to);
    ASSERT_TRUE(r.print(printer, c.copies)) << r.errorString().toStdString();
    const QString text = pdfText(file);
    EXPECT_EQ(pdfPages(file), c.expectedPages) << c.copies << " kopya";
    const QStringList footers = linesWith(text, QStringLiteral("Sayfa"));
    if (c.expectedFooters.isEmpty()) {
      EXPECT_EQ(footers.size(), c.expectedPages);
      EXPECT_EQ(text.count(q("Ürün 1 ")), c.copies);  // the first row, once per copy
    } else {
      EXPECT_EQ(footers, c.expectedFooters);
    }
    EXPECT_EQ(printer.fromPage(), c.from);  // the caller's printer keeps its settings
  }
}

// A printer that writes to no file and names no printer (what a workstation
// without a printer gives) prints nothing and says so; a PDF printer with a
// file still prints.
TEST_F(ReportTest, APrintWithoutAPrinterSaysSo) {
  Report r = longList();
  QPrinter none(QPrinter::HighResolution);
  none.setOutputFormat(QPrinter::PdfFormat);
  none.setOutputFileName(QString());
  EXPECT_FALSE(r.print(none, 1));
  EXPECT_EQ(r.errorString(), QStringLiteral("Yazıcı bulunamadı"));

  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(dir.filePath(QStringLiteral("yazici.pdf")));
  ASSERT_TRUE(r.print(pdf, 1)) << r.errorString().toStdString();
  EXPECT_GE(pdfPages(pdf.outputFileName()), 1);
}

TEST_F(ReportTest, PreviewPagesThroughAndSavesAndPrintsFromTheWindow) {
  Report r = longList();
  const int pages = r.pageCount();
  ASSERT_GE(pages, 2);

  // The window opens on the first page and moves through the pages; saving
  // and printing from it render the report again and leave the pages shown as
  // they were.
  const QString saved = dir.filePath(QStringLiteral("onizleme.pdf"));
  const QString printed = dir.filePath(QStringLiteral("yazici.pdf"));
  QStringList seen;
  QImage first, second, afterOutputs;
  dialogs::Script script;
  script.fileName(saved);
  script.onDialog([&](QDialog& w) {
    auto* page = w.findChild<QLabel*>(QStringLiteral("sayfa"));
    auto* next = w.findChild<QAbstractButton*>(QStringLiteral("sonrakiSayfa"));
    auto* scroll = w.findChild<QScrollArea*>();
    if (!page || !next || !scroll) return int(QDialog::Rejected);
    auto image = [&] { return scroll->widget()->grab().toImage(); };
    seen << page->text();
    first = image();
    next->click();
    seen << page->text();
    second = image();
    for (int i = 0; i < pages + 2; ++i) next->click();
    seen << page->text();

    w.findChild<QAbstractButton*>(QStringLiteral("ilkSayfa"))->click();
    w.findChild<QAbstractButton*>(QStringLiteral("pdfKaydet"))->click();
    script.onDialog([&](QDialog& print) {  // the print dialog: print to a PDF file
      auto* printer = static_cast<QPrintDialog&>(print).printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(printed);
      return int(QDialog::Accepted);
    });
    w.findChild<QAbstractButton*>(QStringLiteral("yazdir"))->click();
    afterOutputs = image();
    return int(QDialog::Accepted);
  });
  r.preview();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("1 / %1").arg(pages), QStringLiteral("2 / %1").arg(pages),
                               QStringLiteral("%1 / %1").arg(pages)}));
  EXPECT_TRUE(script.unused().isEmpty()) << script.unused().join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(script.unanswered().isEmpty()) << script.unanswered().join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(pdfPages(saved), pages);
  EXPECT_EQ(pdfText(printed), pdfText(saved));
  EXPECT_EQ(afterOutputs, first);

  // The pages are painted at A4's proportions, with text, and differ.
  ASSERT_FALSE(first.isNull());
  EXPECT_NEAR(double(first.width()) / first.height(), 210.0 / 297.0, 0.01);
  int inked = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) inked += qGray(first.pixel(x, y)) < 128;
  EXPECT_GT(inked, 1000);
  EXPECT_NE(first, second);
}

TEST_F(ReportTest, DesignerSavesTheTemplateBack) {
  Dataset ds;
  Report r = productList(ds);
  const QString before = pdfText(pdf(r, "once.pdf"));

  bool opened = false;
  dialogs::Script script;
  script.onDialog([&](QDialog& w) {
    if (auto* save = w.findChild<QAction*>(QStringLiteral("kaydet"))) {
      opened = true;
      save->trigger();
    }
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(r.design());
  EXPECT_TRUE(opened);

  // The file now holds the designer's own form of the same report.
  QFile f(r.fileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_NE(QString::fromUtf8(f.readAll()), listTemplate());
  EXPECT_EQ(pdfText(pdf(r, "sonra.pdf")), before);
  std::optional<Report> reloaded = Report::load(dir.path(), QStringLiteral("Deneme.frf"));
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->title(), QStringLiteral("Deneme Raporu"));
}

// The preview's "Dışa Aktar" writes the rendered pages as text or CSV, by the
// extension chosen: every page, each line's texts in order.
TEST_F(ReportTest, PreviewExportsThePagesAsTextOrCsv) {
  Report r = longList();
  const int pages = r.pageCount();
  ASSERT_GE(pages, 2);
  r.setVariable(QStringLiteral("Baslik"), q("Ürünler; \"özet\""));
  const QStringList last = r.pageTexts(pages - 1);
  ASSERT_FALSE(last.isEmpty());
  EXPECT_TRUE(last.contains(q("Ürün 60")));
  EXPECT_TRUE(r.pageTexts(pages).isEmpty());

  const QString csv = dir.filePath(QStringLiteral("sayfalar.csv"));
  const QString text = dir.filePath(QStringLiteral("sayfalar"));
  exportTwice(r, csv, text);

  const QString csvText = read(csv);
  EXPECT_TRUE(csvText.contains(q("K60;Ürün 60;60;90\n"))) << csvText.toStdString();
  EXPECT_TRUE(csvText.contains(q("\nÜrün Listesi;\"Ürünler; \"\"özet\"\"\"\n"))) << csvText.toStdString();
  const QString plain = read(text + QStringLiteral(".txt"));
  EXPECT_EQ(plain.count(QLatin1Char('\f')), pages - 1);
  EXPECT_TRUE(plain.contains(q("K60 Ürün 60 60 90\n"))) << plain.toStdString();
}

// "Dışa Aktar" also writes HTML and RTF, by the extension chosen: the HTML a
// sheet per page holding every text of the rendering where it stands
// (escaped), the RTF each line's texts apart by tabs and the pages apart.
TEST_F(ReportTest, PreviewExportsThePagesAsHtmlOrRtf) {
  Report r = longList();
  const int pages = r.pageCount();
  ASSERT_GE(pages, 2);
  r.setVariable(QStringLiteral("Baslik"), q("Ürünler <özet> & \"fiyat\""));

  const QString html = dir.filePath(QStringLiteral("sayfalar.html"));
  const QString rtf = dir.filePath(QStringLiteral("sayfalar.RTF"));
  exportTwice(r, html, rtf);

  const QString page = read(html);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(page.contains(q("<title>Deneme Raporu</title>")));
  EXPECT_EQ(page.count(QStringLiteral("<div class=\"page\"")), pages);
  EXPECT_TRUE(page.contains(q("Ürünler &lt;özet&gt; &amp; &quot;fiyat&quot;</div>"))) << page.toStdString();
  for (int p = 0; p < pages; ++p)
    for (const QString& text : r.pageTexts(p))
      EXPECT_TRUE(page.contains(QStringLiteral(">%1</div>").arg(text.toHtmlEscaped()))) << text.toStdString();
  EXPECT_FALSE(page.contains(q("Ürünler <özet>")));

  const QString rich = read(rtf);
  EXPECT_TRUE(rich.startsWith(QStringLiteral("{\\rtf1"))) << rich.left(40).toStdString();
  EXPECT_TRUE(rich.endsWith(QStringLiteral("}\n")));
  EXPECT_EQ(rich.count(QStringLiteral("\\page")), pages - 1);
  // "Ürün 60": Ü and ü as Unicode escapes.
  EXPECT_TRUE(rich.contains(QStringLiteral("K60\\tab \\u220?r\\u252?n 60\\tab 60\\tab 90\\par"))) << rich.toStdString();
}

// A report read from a dataset, exported straight to HTML: its values as the
// rendering formats them, and no other file beside it.
TEST_F(ReportTest, HtmlHoldsTheFormattedValuesOfTheData) {
  Dataset ds;
  Report r = productList(ds);
  const QString path = dir.filePath(QStringLiteral("urunler.html"));
  ASSERT_TRUE(r.exportHtml(path)) << r.errorString().toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(f.readAll());
  for (const char* text : {"Çağrı Şişe Ürün İğne", "1.234,50", "05.03.2024", "31.12.2024 14:30", "ılık süt",
                           "Şubat Sayımı — İğdır Deposu"})
    EXPECT_TRUE(page.contains(q(text))) << text;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);  // template, page

  // A folder that cannot be written is refused with a message.
  EXPECT_FALSE(r.exportHtml(dir.filePath(QStringLiteral("yok/urunler.html"))));
  EXPECT_TRUE(r.errorString().contains(QStringLiteral("yok/urunler.html"))) << r.errorString().toStdString();
}

// The preview and the designer as they open: inside the screen's available
// area (the offscreen screen is 800×600, smaller than either's own size).
TEST_F(ReportTest, PreviewAndDesignerOpenInsideTheScreen) {
  Report r = longList();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LT(available.height(), 800);
  QStringList opened;
  dialogs::Script script;
  const auto inside = [&](QDialog& w) {
    opened << w.objectName();
    w.show();  // as the window opens, its layout's least size taken
    QCoreApplication::processEvents();
    EXPECT_TRUE(available.contains(w.frameGeometry())) << w.objectName().toStdString();
    EXPECT_TRUE(available.contains(w.geometry())) << w.objectName().toStdString();
    w.hide();
    return int(QDialog::Rejected);
  };
  script.onDialog(inside).onDialog(inside);
  r.preview();
  r.design();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("RaporOnizleme"), QStringLiteral("RaporTasarim")}));
}

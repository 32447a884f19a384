// The general report's variables: the paid instalment and the payment date
// of the module reach a rendered template, and the caller's own variables
// stay.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Report.h"

namespace {

QString fieldItem(const char* source, double x) {
  return QStringLiteral(
             "<report:field report:item-data-source=\"%1\" report:horizontal-align=\"left\" svg:x=\"%2cm\" "
             "svg:y=\"0.1cm\" svg:width=\"5cm\" svg:height=\"0.5cm\" report:z-index=\"1\"><report:text-style "
             "fo:font-family=\"DejaVu Sans\" fo:font-size=\"10\" fo:background-opacity=\"0%\"/></report:field>")
      .arg(L(source))
      .arg(x);
}

// A template showing three variables side by side in its header, over an
// empty detail section.
QString instalmentCard() {
  return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kexireport>\n<kexireport>\n"
           "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
           "<report:title>Taksit Kartı</report:title>"
           "<report:page-style report:print-orientation=\"portrait\" fo:margin-top=\"1.5cm\" "
           "fo:margin-bottom=\"1.5cm\" fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\" "
           "report:page-size=\"A4\">predefined</report:page-style><report:body>"
           "<report:section report:section-type=\"header-report\" svg:height=\"1cm\">") +
         fieldItem("Odenen_Taksit", 0) + fieldItem("Odeme_Zamani", 6) + fieldItem("Musteri", 12) +
         L("</report:section><report:detail><report:section report:section-type=\"detail\" svg:height=\"0.5cm\">"
           "</report:section></report:detail></report:body></report:content>\n</kexireport>\n");
}

}  // namespace

TEST(GeneralReport, ThePaidInstalmentAndItsDateReachTheTemplate) {
  HomeFolder home;
  QTemporaryDir dir;
  const QString path = dir.filePath(L("Taksit_Kart.kreport"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(instalmentCard().toUtf8());
  file.close();
  auto report = Report::loadFile(path);
  ASSERT_TRUE(report.has_value());
  report->setRows({L("Satir")}, {{1}});
  report->setVariable(L("Musteri"), L("ÖZGÜR TİCARET"));
  report->setVariable(L("Odenen_Taksit"), 1);  // the module's value wins

  TDataModule1 module;
  module.paidInstalment = 1250.5;
  module.paymentDate = QDate(2024, 3, 5);
  module.setGeneralReportVariables(*report);
  const QString pdf = dir.filePath(L("kart.pdf"));
  ASSERT_TRUE(report->exportPdf(pdf)) << report->errorString().toStdString();
  const QStringList words = pdfText(pdf).simplified().split(QLatin1Char(' '));
  EXPECT_EQ(words, (QStringList{L("1250,5"), L("05.03.2024"), L("ÖZGÜR"), L("TİCARET")}));
}

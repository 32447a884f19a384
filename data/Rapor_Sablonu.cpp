/*
 * Finds a report template by its base name, trying the company's folder first and the program's
 * shipped templates second.
 */
#include "data/Rapor_Sablonu.h"

#include <QFileInfo>

#include "data/Fields.h"
#include "platform/Database.h"
#include "schema/FirstStart.h"

Report Rapor_Sablonu(const QString& name) {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  // Only the last extension is cut, so "Kasa.frf" gives "Kasa"; a name such as ".frf", with
  // nothing before the dot, is used whole.
  const QString base = QFileInfo(name).completeBaseName().isEmpty() ? name : QFileInfo(name).completeBaseName();
  std::optional<Report> report;
  if (!folder.isEmpty()) report = Report::load(folder, base);
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(base + QStringLiteral(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, base));
  }
  if (!report)
    throw UserError(QStringLiteral("Lütfen ") + Report::templatePath(folder, base) +
                        QStringLiteral(" Dosyasının Varlığını Kontrol Ediniz...?"),
                    QStringLiteral("Rapor"));
  return std::move(*report);
}

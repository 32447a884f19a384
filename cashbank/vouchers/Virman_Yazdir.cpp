/*
 * Builds the printable report of one transfer voucher. A template is settled first, so a missing
 * one ends the call with UserError before the voucher is queried. The voucher's rows are then
 * copied out of a dataset that lives only during the call and handed to the report, and the
 * formats and the two values are set last.
 */
#include "cashbank/vouchers/Virman_Yazdir.h"

#include <QDate>
#include <QVariantList>
#include <QVector>

#include "cashbank/vouchers/VirmanAra.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

const char* const kSablon = "Virman";

}  // namespace

std::optional<Report> Virman_Raporu(qint64 kayitNo) {
  const QString folder = setting(L("Fatura_Yol"));
  const QString sablon = L(kSablon);
  std::optional<Report> report;
  if (!folder.isEmpty()) report = Report::load(folder, sablon + L(".frf"));
  if (!report) {
    // Reached both when no folder is set and when the folder's own file gave no report.
    report = Report::loadFile(schema::shippedTemplate(sablon + L(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, sablon + L(".frf")));
  }
  if (!report)
    throw UserError(L("Lütfen ") + Report::templatePath(folder, sablon) + L(" Dosyasının Varlığını Kontrol Ediniz...?"),
                    L("Rapor"));

  // The voucher's lines with its header; a voucher without lines is its
  // header alone, the line's columns empty.
  Dataset lines(&DataModule1->ADOZNT);
  lines.name = L("ADOQueryVirmanYazdir");
  // The left join keeps the header row when no line matches; an unknown Kayit_no matches no header
  // and leaves the result empty.
  lines.setSql(L("Select ") + voucherLineColumns() +
               L("\nFrom SQLVirman\nLeft Join SQLVirman_Alt On SQLVirman_Alt.Islem_No=SQLVirman.Kayit_no\n"
                 "Where SQLVirman.Kayit_no=:Kayit_no\nOrder By SQLVirman_Alt.Kayit_no"));
  lines.setParam(L("Kayit_no"), kayitNo);
  lines.open();
  const QStringList columns = voucherLineColumnNames();
  QVector<int> index;
  // Positions are looked up once by name, so each row below holds its values in the order of
  // columns, as setRows receives them.
  for (const QString& c : columns) index << lines.field(c).index();
  QVector<QVariantList> rows;
  for (int r = 0; r < lines.recordCount(); ++r) {
    QVariantList row;
    for (int i : index) row << lines.valueAt(r, i);
    rows << row;
  }
  report->setRows(columns, rows);

  // An empty Fiyat_Formati falls back to two decimals.
  const QString amount = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  for (const char* name :
       {"Borc", "Alacak", "Borc_TL", "Alacak_TL", "Borc_Toplam", "Alacak_Toplam", "Borc_Toplam_TL", "Alacak_Toplam_TL"})
    report->setFormat(L(name), amount);
  for (const char* name : {"Giris_Tar", "Vade_Tar"}) report->setFormat(L(name), L("dd.mm.yyyy"));
  report->setFormat(L("Virman_no"), L("0"));
  report->setVariable(L("Unvani"), Firma_Unvani);
  report->setVariable(L("DATE"), QDate::currentDate());
  return report;
}

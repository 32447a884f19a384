/*
 * Builds a unique-looking path for a report's PDF in the mail folder, then renders the report to
 * such a path, checks the result and hands it to the mail relay.
 */
#include "accounts/MailPdf.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "data/DataModule1.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"

namespace {

// A file name of letters, digits, "-" and "_" only: whatever else the
// company name or the address brings becomes "-".
QString safeFileName(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Plain ASCII ranges are tested because QChar::isLetter would also let letters such as "ş"
    // through.
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
    out += ok ? c : QLatin1Char('-');
  }
  return out;
}

}  // namespace

QString mailPdfFile(const QString& kind, const QString& address) {
  Dataset& sistem = DataModule1->ADOQueryAna_Sistem2;
  if (!sistem.active()) sistem.open();
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  // Only the name goes through safeFileName; the folder's slashes and the dot of ".pdf" would be
  // replaced by "-".
  return TDataModule4::mailFolder() + QLatin1Char('/') +
         safeFileName(TDataModule1::Turkce_Harf_Cevir(textOf(sistem, QStringLiteral("Firma_Adi"))) + kind +
                      TDataModule1::Dosya_Adi_Yap(stamp + QStringLiteral("-") + address)) +
         QStringLiteral(".pdf");
}

bool mailPdf(Report& report, const QString& file, const QString& subject, const QString& address) {
  // QFileInfo gives size 0 for a missing file too, so an export that leaves nothing behind also
  // counts as failed.
  if (!report.exportPdf(file) || QFileInfo(file).size() == 0) {
    dialogs::error(report.errorString(), QStringLiteral("Mail Gönderim"));
    QFile::remove(file);
    return false;
  }
  if (!DataModule4->Mail_Gonder(subject, address, QString(), file)) return false;
  // Sent: the file served its purpose.
  QFile::remove(file);
  return true;
}

// Mailing a report as a PDF file through the company's mail relay
// (TDataModule4::Mail_Gonder): the file is written into the workstation's
// mail folder under a name of letters, digits, "-" and "_" only, and
// removed once the relay has taken it; a failed send keeps it.
#pragma once
#include <QString>

class Report;

// The file a mail of that kind ("-EXTRE-BALMO-TICARI-") to that address
// is written to: company name, kind, the time and the address.
QString mailPdfFile(const QString& kind, const QString& address);
// Renders the report into the file and sends it; false (and no file left)
// when it cannot be rendered, false (file kept) when the relay refused it.
bool mailPdf(Report& report, const QString& file, const QString& subject, const QString& address);

// The lines of a document's accounting voucher as the tests compare them.
#pragma once
#include <QString>
#include <map>
#include <utility>

#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

// The voucher lines of the document whose key is `document`, as
// "kind code" (Tip_Kod, Kod) to (debit, credit).
inline std::map<QString, std::pair<double, double>> voucherLines(Connection& db, qint64 document) {
  std::map<QString, std::pair<double, double>> lines;
  Dataset d(&db, QStringLiteral("SELECT a.Tip_Kod, a.Kod, a.Borc, a.Alacak FROM Fis_Alt a, Fis_Ana f "
                                "WHERE a.Islem_No = f.Kayit_No AND f.Balmo_Kayit_No = :no"));
  d.setParam(QStringLiteral("no"), document);
  d.open();
  for (d.first(); !d.eof(); d.next())
    lines[textOf(d, QStringLiteral("Tip_Kod")) + QLatin1Char(' ') + textOf(d, QStringLiteral("Kod"))] = {
        numberOf(d, QStringLiteral("Borc")), numberOf(d, QStringLiteral("Alacak"))};
  return lines;
}

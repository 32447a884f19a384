#include "import/ImportSource.h"
#include "platform/Database.h"

std::unique_ptr<ImportSource> openOdbcSource(const QString&, const QString& shownName) {
  throw UserError(QStringLiteral("%1: ODBC kaynakları henüz okunamıyor.").arg(shownName));
}

std::unique_ptr<ImportSource> openSqlServerSource(const QString& server, const QString& catalogue, const QString&,
                                                  const QString&) {
  return openOdbcSource(QString(), server + QLatin1Char('/') + catalogue);
}

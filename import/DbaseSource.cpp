#include "import/ImportSource.h"
#include "platform/Database.h"

std::unique_ptr<ImportSource> openDbaseSource(const QString& path) {
  throw UserError(QStringLiteral("%1: dBASE dosyaları henüz okunamıyor.").arg(path));
}

#include "import/ImportSource.h"
#include "platform/Database.h"

std::unique_ptr<ImportSource> openCsvSource(const QString& path) {
  throw UserError(QStringLiteral("%1: metin dosyaları henüz okunamıyor.").arg(path));
}

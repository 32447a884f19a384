/*
 * Only the first filled text, tried as barcode, code, then name, decides the search: a barcode
 * that matches no line is not tried again by code or name.
 */
#include "data/LineFind.h"

#include <QVariantMap>

#include "data/Fields.h"
#include "platform/Dataset.h"

bool locateLine(Dataset& lines, const QVariant& choice) {
  if (!lines.active()) return false;
  const QVariantMap texts = choice.toMap();
  const QString barkod = texts.value(L("Barkod")).toString();
  if (!barkod.isEmpty()) return lines.locate(L("Barkod"), barkod);
  LocateOptions prefix;
  prefix.partialKey = true;
  for (const char* field : {"Mal_Kodu", "Mal_Adi"}) {
    const QString text = texts.value(L(field)).toString();
    if (!text.isEmpty()) return lines.locate(L(field), text, prefix);
  }
  return false;
}

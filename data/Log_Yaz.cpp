#include "data/Log_Yaz.h"

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar, const QString& birimT,
             double kalanMiktar) {
  Dataset& log = DataModule1->TableLogFile;
  log.close();
  log.open();
  EditScope row(log, EditScope::Append);
  // A log line keeps what fits of the texts the program made up: the
  // operation it records must not fail for its description.
  const auto fitting = [&](const char* column, const QString& text) {
    const Field* f = fieldIfAny(log, L(column));
    return f && f->size() > 0 ? text.left(f->size()) : text;
  };
  setIfPresent(log, L("Islem"), fitting("Islem", islem));
  setIfPresent(log, L("Islem_T"), fitting("Islem_T", islemT));
  setIfPresent(log, L("Odeme"), fitting("Odeme", odeme));
  setIfPresent(log, L("Miktar"), miktar);
  setIfPresent(log, L("Birim_T"), fitting("Birim_T", birimT));
  setIfPresent(log, L("Kalan_Miktar"), kalanMiktar);
  row.post();
}

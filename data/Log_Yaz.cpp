#include "data/Log_Yaz.h"

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar, const QString& birimT,
             double kalanMiktar) {
  Dataset& log = DataModule1->TableLogFile;
  // The log is only ever appended to: its dataset (one row read for its
  // columns) stays open from one line to the next, and is read again after
  // a hundred lines so that it never holds many.
  if (log.active() && log.recordCount() > 100) log.close();
  if (!log.active()) log.open();
  try {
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
  } catch (...) {
    // A log that could not be written is read again at its next line.
    log.close();
    throw;
  }
}

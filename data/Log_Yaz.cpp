#include "data/Log_Yaz.h"

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"

namespace {

void writeRow(Dataset& log, const QString& odeme, const QString& islemT, const QString& islem, double miktar,
              const QString& birimT, double kalanMiktar) {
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

}  // namespace

void Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar, const QString& birimT,
             double kalanMiktar) {
  Dataset& log = DataModule1->TableLogFile;
  // The log stays open from one row to the next (each opening read the
  // table again); it is opened afresh once it holds a hundred rows, and
  // closed when a row fails.
  if (!log.active() || log.editing() || log.recordCount() >= 100) {
    log.close();
    log.open();
  }
  try {
    writeRow(log, odeme, islemT, islem, miktar, birimT, kalanMiktar);
  } catch (...) {
    log.close();
    throw;
  }
}

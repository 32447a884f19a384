#include "data/Log_Yaz.h"

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

void logRow(Dataset& log, const QString& odeme, const QString& islemT, const QString& islem, double miktar,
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
  Connection& c = DataModule1->ADOZNT;
  // The log is only ever appended to: within one transaction the dataset,
  // once open, takes row after row without reading the table again (one
  // statement a row, not two). Outside a transaction, in the next one and
  // after a failure it is opened afresh.
  static quint64 openedIn = 0;
  const bool kept = c.transactionDepth() > 0 && openedIn == c.transactionNumber() &&
                    log.state() == DatasetState::Browse && log.recordCount() < 256;
  if (!kept) {
    log.close();
    log.open();
    openedIn = c.transactionDepth() > 0 ? c.transactionNumber() : 0;
  }
  try {
    logRow(log, odeme, islemT, islem, miktar, birimT, kalanMiktar);
  } catch (...) {
    log.close();
    openedIn = 0;
    throw;
  }
}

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
  setIfPresent(log, L("Islem"), islem);
  setIfPresent(log, L("Islem_T"), islemT);
  setIfPresent(log, L("Odeme"), odeme);
  setIfPresent(log, L("Miktar"), miktar);
  setIfPresent(log, L("Birim_T"), birimT);
  setIfPresent(log, L("Kalan_Miktar"), kalanMiktar);
  row.post();
}

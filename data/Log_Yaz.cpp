// The operation log row. The routine belongs to the main window, but it only
// touches the first data module, so it is built with the data modules: they
// write log rows of their own without linking the windows.
#include "data/DataModule1.h"
#include "platform/Dataset.h"
#include "shell/AnaForm.h"

void TFormAnaForm::Log_Yaz(const QString& odeme, const QString& islemT, const QString& islem, double miktar,
                           const QString& birimT, double kalanMiktar) {
  Dataset& log = DataModule1->TableLogFile;
  log.close();
  log.open();
  log.append();
  try {
    log.field(QStringLiteral("Islem")).setValue(islem);
    log.field(QStringLiteral("Islem_T")).setValue(islemT);
    log.field(QStringLiteral("Odeme")).setValue(odeme);
    log.field(QStringLiteral("Miktar")).setValue(miktar);
    log.field(QStringLiteral("Birim_T")).setValue(birimT);
    log.field(QStringLiteral("Kalan_Miktar")).setValue(kalanMiktar);
    log.post();
  } catch (...) {
    log.cancel();
    throw;
  }
}

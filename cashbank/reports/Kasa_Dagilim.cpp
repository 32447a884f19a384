#include "cashbank/reports/Kasa_Dagilim.h"

TFormKasa_Dagilim* FormKasa_Dagilim = nullptr;

TFormKasa_Dagilim::TFormKasa_Dagilim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKasa_Dagilim"));
  setWindowTitle(QStringLiteral("Kasa Dağılım Raporu"));
  FormKasa_Dagilim = this;
}

TFormKasa_Dagilim::~TFormKasa_Dagilim() {
  if (FormKasa_Dagilim == this) FormKasa_Dagilim = nullptr;
}

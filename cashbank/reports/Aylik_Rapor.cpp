#include "cashbank/reports/Aylik_Rapor.h"

TFormAylik_Rapor* FormAylik_Rapor = nullptr;

TFormAylik_Rapor::TFormAylik_Rapor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormAylik_Rapor"));
  setWindowTitle(QStringLiteral("Aylık Gider"));
  FormAylik_Rapor = this;
}

TFormAylik_Rapor::~TFormAylik_Rapor() {
  if (FormAylik_Rapor == this) FormAylik_Rapor = nullptr;
}

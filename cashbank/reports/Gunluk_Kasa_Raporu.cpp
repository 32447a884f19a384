#include "cashbank/reports/Gunluk_Kasa_Raporu.h"

TFormGunluk_Kasa_Raporu* FormGunluk_Kasa_Raporu = nullptr;

TFormGunluk_Kasa_Raporu::TFormGunluk_Kasa_Raporu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormGunluk_Kasa_Raporu"));
  setWindowTitle(QStringLiteral("Ödeme Raporu"));
  FormGunluk_Kasa_Raporu = this;
}

TFormGunluk_Kasa_Raporu::~TFormGunluk_Kasa_Raporu() {
  if (FormGunluk_Kasa_Raporu == this) FormGunluk_Kasa_Raporu = nullptr;
}

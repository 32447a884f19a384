#include "cashbank/reports/SHesapFilitre.h"

TFormSHesapFilitre* FormSHesapFilitre = nullptr;

TFormSHesapFilitre::TFormSHesapFilitre(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSHesapFilitre"));
  setWindowTitle(QStringLiteral("Hesap No Filitresi"));
  FormSHesapFilitre = this;
}

TFormSHesapFilitre::~TFormSHesapFilitre() {
  if (FormSHesapFilitre == this) FormSHesapFilitre = nullptr;
}

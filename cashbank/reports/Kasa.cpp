#include "cashbank/reports/Kasa.h"

TFormKasa* FormKasa = nullptr;

TFormKasa::TFormKasa(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormKasa"));
  setWindowTitle(QStringLiteral("Kasa Bilgileri"));
  FormKasa = this;
}

TFormKasa::~TFormKasa() {
  if (FormKasa == this) FormKasa = nullptr;
}

#include "cashbank/reports/Hesabim.h"

TFormHesabim* FormHesabim = nullptr;

TFormHesabim::TFormHesabim(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormHesabim"));
  setWindowTitle(QStringLiteral("Hesap Numarasına Göre Liste"));
  FormHesabim = this;
}

TFormHesabim::~TFormHesabim() {
  if (FormHesabim == this) FormHesabim = nullptr;
}

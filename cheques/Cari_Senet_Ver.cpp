/*
 * Opens the shared give slip window with the note texts and its own object name.
 */
#include "cheques/Cari_Senet_Ver.h"

TFormCari_Senet_Ver::TFormCari_Senet_Ver() : TFormCari_Evrak_Ver(senetVermeMetinleri()) {
  setObjectName(QStringLiteral("FormCari_Senet_Ver"));
}

QWidget* TFormCari_Senet_Ver::create(const WindowRequest& request) {
  return Verme_Ac(new TFormCari_Senet_Ver, request);
}

#include "service/Ariza_Penceresi.h"

#include <QWidget>

Ariza_Formu* arizaFormu(QWidget* owner) {
  for (QWidget* w = owner; w; w = w->parentWidget())
    if (auto* p = dynamic_cast<Ariza_Penceresi*>(w)) return &p->arizaFormu();
  return nullptr;
}

#include "service/Ariza_Yazdir.h"

void Ariza_Yazdir(Ariza_Formu&, QWidget*) {}
void Ariza_Tasarla(Ariza_Formu&, QWidget*) {}
void Talep_Formu_Cikart(Ariza_Formu&, QWidget*) {}

#include "service/Ariza_Fatura.h"

void Servis_Faturalandir(Ariza_Formu&, QWidget*) {}
void Servis_Faturasina_Git(Ariza_Formu&, QWidget*) {}

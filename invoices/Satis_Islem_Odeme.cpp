#include "invoices/Satis_Islem_Odeme.h"

#include "invoices/Fatura_Belgesi.h"

void Odeme_Olaylarini_Bagla(Fatura_Belgesi&) {}

bool Odeme_Kullanildi_Mi(Fatura_Belgesi&, const QString&) { return false; }

void Odeme_Isle(Fatura_Belgesi&) {}

void Odeme_Cari_Isle(Fatura_Belgesi&) {}

void Odeme_Kaydini_Geri_Al(Fatura_Belgesi&, const QString&) {}

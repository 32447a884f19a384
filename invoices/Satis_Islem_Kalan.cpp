#include "invoices/Satis_Islem_Kalan.h"

#include "invoices/Fatura_Belgesi.h"

void Kalan_Satiri_Guncelle(Fatura_Belgesi&) {}

void Kalan_Tutari_Goster(Fatura_Belgesi&) {}

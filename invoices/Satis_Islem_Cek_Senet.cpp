#include "invoices/Satis_Islem_Cek_Senet.h"

#include "invoices/Fatura_Belgesi.h"

void Portfoy_Bilgisi_Al(Fatura_Belgesi&) {}

void Portfoy_Sec(Fatura_Belgesi&) {}

void Cek_Senet_Isle(Fatura_Belgesi&) {}

void Cek_Senet_Kaydini_Geri_Al(Fatura_Belgesi&, const QString&) {}

bool Cek_Senet_Kullanildi_Mi(Fatura_Belgesi&, const QString&) { return false; }

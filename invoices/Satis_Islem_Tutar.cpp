#include "invoices/Satis_Islem_Tutar.h"

#include "data/Ticari_Belge.h"

bool Eksi_Deger_Kont(const Ticari_Belge& belge, double tutar) {
  if (belge.suruyor(Belge_Islemi::Iptal) || belge.suruyor(Belge_Islemi::Iptal_Yurutme) ||
      belge.suruyor(Belge_Islemi::Baslik_Sonrasi))
    return false;
  return tutar < -0.1;
}

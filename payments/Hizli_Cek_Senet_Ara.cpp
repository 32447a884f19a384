#include "payments/Hizli_Cek_Senet_Ara.h"

#include "payments/Hizli_Cari_Islem.h"

std::optional<QString> Hizli_Evrak_Sec(Hizli_Cari_Islem&, QWidget*) { return std::nullopt; }

void Hizli_Evrak_Listesi(Hizli_Cari_Islem&, QWidget*) {}

// The note give slip, "Cari Senet Verilmesi": the cheque give slip's window
// (cheques/Cari_Cek_Ver.h) in the words of notes. An own note is "BS"; a
// customer's note is endorsed ("Senet Ciro Edildi") or handed back
// ("Senet Geri Verme") by its last debtor alone; the Cari row carries the
// note side; the slip is not printed.
#pragma once
#include "cheques/Cari_Cek_Ver.h"

class TFormCari_Senet_Ver : public TFormCari_Evrak_Ver {
  Q_OBJECT

 public:
  TFormCari_Senet_Ver();
  static QWidget* create(const WindowRequest& request);
};

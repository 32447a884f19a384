// The profit analysis "Kar Analizi" (TFormKar_Analizi): every outgoing line
// of an item matched with the cost of the incoming lines that supplied it
// (FIFO, LIFO, or the running average), per item or, for the command
// "Depo'ya Göre" (hidden CheckBox1 ticked), per item and warehouse.
//
// "Karı Hesapla" lets Kar_Analizi_Hesapla (reports/Maliyet.h) fill
// Maliyet_Analiz on the report connection and opens the display statement:
// "Yazıcı" previews "Depo_Kar" (per warehouse) or "Kar", "Ekran" shows the
// result grid in its profit layout, "Düzenle" designs the template over
// what the work table holds, computing nothing. The criteria dialog is the
// stock on hand cost's (reports/Depo_Raporu.h) without the warehouse range,
// the "Grupla" boxes and the "Sıralama" and "Fiyat" groups: every amount is
// in local currency.
#pragma once
#include "reports/Depo_Raporu.h"

class TFormKar_Analizi : public MaliyetPenceresi {
  Q_OBJECT
 public:
  explicit TFormKar_Analizi(QWidget* parent = nullptr);
  ~TFormKar_Analizi() override;

  // "Karı Hesapla": the computation and the output of "Çıktı Birim".
  void BitBtn1Click();
};

// The window the last command opened; nullptr once it is closed.
extern TFormKar_Analizi* FormKar_Analizi;

// "Teknik Mesai": the working periods of technicians on one service row of
// the open repair form, edited on the form's own TableTeknik_Personel_Mesai
// (the periods of TableTeknik_Servis's current row, service/Ariza_Formu.h),
// so the form's rules run from here: a start after the end refused, and the
// service row's Hiz_Saat and Hiz_dk (the sum of its periods) after a save or
// a delete.
//
// Opened modally by name by the services window's "Çalışma Zamanları", with
// that window as the owner (arizaFormu finds the form above it); on a
// service row not saved yet, or without a repair form, nothing opens:
//
//   WindowRequest r{QStringLiteral("TFormeknik_Mesai")};
//   r.owner = servicesWindow;
//   r.showing = Showing::Modal;
//   windows::exec(r);
//
// "Yeni" opens the staff picker TFormPersonelAra at once; the button beside
// "Personel No", or F5 in that box, opens it again while a period is typed.
// A staff number typed there brings the staff member's name from Eleman
// (an unknown number empties the name). Keys as the trips
// window's: F8, F2, F7, Ctrl+F10, Esc; Enter, Up and Down move between the
// controls.
#pragma once
#include "service/Ariza_Alt_Pencere.h"

class DBEdit;
class DBMemo;
class QKeyEvent;
class QToolButton;

class TFormeknik_Mesai : public Ariza_Alt_Pencere {
  Q_OBJECT
 public:
  TFormeknik_Mesai(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormeknik_Mesai() override;

  Dataset& TableTeknik_Personel_Mesai;  // the periods of the current service row

  DBEdit* DBEditPErsonel_no;         // "Personel No"
  QToolButton* SpeedButtonPersonel;  // its staff picker, while a period is typed
  DBEdit* DBEditPersonel_Adi;        // the staff member's name and surname
  DBEdit* DBEditHizmet_Yeri;         // "Mesai Yeri"
  DBEdit* DBEditBas_Zamani;          // "Başlangıç Zamanı"
  DBEdit* DBEditBit_Zamani;          // "Bitiş Zamanı"
  DBMemo* DBMemoAciklama;            // "Açıklama"

  // A new period, then the staff picker; cancelled, the period stays new
  // and empty.
  void BtnYeniClick() override;
  // The picker: PErsonel_no = Eleman_Kodu, Personel_Adi = Eleman_Adi + " " +
  // Eleman_Soyadi.
  void Personel_Sec();
  // An empty PErsonel_no is refused with "Lütfen Arızada Çalışan Personelli
  // Belirtiniz..." ("Personel Belirtimi"); a start after the end keeps the
  // period typed, the focus on "Bitiş Zamanı".
  void BtnKaydetClick() override;
  // After "Aktif Mesai Kaydını Silmek İstediğinize Eminmisiniz...?".
  void BtnSilClick() override;
  // The common states, and the staff picker only while a period is typed.
  void Buton_Durum() override;
  // Personel_Adi for the typed PErsonel_no: Eleman_Adi + " " + Eleman_Soyadi
  // of that Eleman_Kodu, empty when there is none.
  void Personel_Adi_Bul();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The periods belong to a saved service row.
  bool yeniOlur() const override;

 private:
  int adListener_ = 0;
  bool secerken_ = false;     // the picker writes the number and the name
  bool adYaziliyor_ = false;  // the name being written for the number
};

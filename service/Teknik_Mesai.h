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
// "Personel No" opens it again while a period is typed. Keys as the trips
// window's: F8, F2, F7, Ctrl+F10, Esc; Enter, Up and Down move between the
// controls.
#pragma once
#include <QDialog>

class Ariza_Formu;
class DataGrid;
class Dataset;
class DBEdit;
class DBMemo;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormeknik_Mesai : public QDialog {
  Q_OBJECT
 public:
  TFormeknik_Mesai(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormeknik_Mesai() override;

  Ariza_Formu& form;
  Dataset& TableTeknik_Personel_Mesai;  // the periods of the current service row

  DataGrid* DBGrid1;                 // the periods, read-only
  DBEdit* DBEditPErsonel_no;         // "Personel No"
  QToolButton* SpeedButtonPersonel;  // its staff picker, while a period is typed
  DBEdit* DBEditPersonel_Adi;        // the staff member's name and surname
  DBEdit* DBEditHizmet_Yeri;         // "Mesai Yeri"
  DBEdit* DBEditBas_Zamani;          // "Başlangıç Zamanı"
  DBEdit* DBEditBit_Zamani;          // "Bitiş Zamanı"
  DBMemo* DBMemoAciklama;            // "Açıklama"
  QPushButton* BtnYeni;
  QPushButton* BtnKaydet;
  QPushButton* BtnDegistir;
  QPushButton* BtnSil;
  QPushButton* BtnIptal;
  QPushButton* BtnKapat;
  EntryActions* actions;

  // A new period, then the staff picker; cancelled, the period stays new
  // and empty.
  void BtnYeniClick();
  // The picker: PErsonel_no = Eleman_Kodu, Personel_Adi = Eleman_Adi + " " +
  // Eleman_Soyadi.
  void Personel_Sec();
  // An empty PErsonel_no is refused with "Lütfen Arızada Çalışan Personelli
  // Belirtiniz..." ("Personel Belirtimi"); a start after the end keeps the
  // period typed, the focus on "Bitiş Zamanı".
  void BtnKaydetClick();
  // After "Aktif Mesai Kaydını Silmek İstediğinize Eminmisiniz...?".
  void BtnSilClick();
  void Buton_Durum();

  // Closing gives up a period still typed.
  void done(int result) override;

 private:
  bool serviceSaved() const;
  int listener_ = 0;
};

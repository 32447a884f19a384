// "Araç Kullanımı": the service vehicle trips of the open repair form,
// edited on the form's own TableServis_Arac_Kll (service/Ariza_Formu.h), so
// the form's rules run from here: the driven kilometres (Bitis_Km −
// Baslangic_Km, a start above the end refused) before a trip is saved, and
// the form's Yol_Suresi (the sum of its trips) after a save or a delete.
//
// Opened modally by name from the repair window's "Araç Takip"; the owner is
// a window holding a repair form (arizaFormu), else nothing opens:
//
//   WindowRequest r{QStringLiteral("TFormArac_Kullanim")};
//   r.owner = repairWindow;
//   r.showing = Showing::Modal;
//   windows::exec(r);
//
// The list of trips above is read-only and enabled only while no trip is
// typed; the trip's fields below take typing after "Yeni" or "Değiştir"
// only. Keys: F8 "Yeni", F2 "Kaydet", F7 "Değiştir", Ctrl+F10 "Sil", Esc
// "İptal" while a trip is typed, else "Kapat"; Enter to the next control,
// Up and Down to the previous or next one unless the list has the focus.
#pragma once
#include "service/Ariza_Alt_Pencere.h"

class DBComboBox;
class DBEdit;
class DBMemo;
class DBNumberEdit;

class TFormArac_Kullanim : public Ariza_Alt_Pencere {
  Q_OBJECT
 public:
  TFormArac_Kullanim(Ariza_Formu& form, QWidget* parent = nullptr);
  ~TFormArac_Kullanim() override;

  Dataset& TableServis_Arac_Kll;  // the form's trips

  DBComboBox* DBComboBoxPlakasi;     // "Plakasi": the plates used so far, typing allowed
  DBEdit* DBEditYol_Cikis_Zmn;       // "Yola Çıkış Zamanı"
  DBEdit* DBEditYol_Cikis_Mahali;    // "Yola Çıkış Mahali"
  DBNumberEdit* DBEditBaslangic_Km;  // "Başlanıç Km"
  DBEdit* DBEditVaris_Yeri;          // "Varış Mahali"
  DBEdit* DBEditVaris_Zmn;           // "Varış Zamanı"
  DBEdit* DBEditGeri_Dns_Bas_Zmn;    // "Geri Dönüş Baş. Zamanı"
  DBEdit* DBEditGeri_Dns_Zmn;        // "Geri Dönüş Zamanı"
  DBEdit* DBEditGeri_Donus_Yeri;     // "Geri Dönüş Mahali"
  DBNumberEdit* DBEditBitis_Km;      // "Bitiş Km"
  DBNumberEdit* DBEditYapilan_Km;    // "Yapılan Km", shown only
  DBMemo* DBMemoAciklama;            // "Açıklama"
  DBEdit* DBEditSebep;               // "Çıkış Sebebi"

  // A new trip, its plate focused; only on a saved form.
  void BtnYeniClick() override;
  // An empty plate is refused with "Lütfen Servise Çıkan Araç Plakasını
  // Belirtiniz..." ("Plaka Belirtimi"); a start above the end keeps the
  // trip typed, the focus on "Bitiş Km".
  void BtnKaydetClick() override;
  // After "Aktif Araç Kaydını Silmek İstediğinize Eminmisiniz...?".
  void BtnSilClick() override;

 protected:
  // A trip belongs to a saved form: without one nothing new is typed.
  bool yeniOlur() const override;

 private:
  void fillPlates();
};

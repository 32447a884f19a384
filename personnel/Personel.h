// The employee card "Personel Tanımlaması" on the current row of the shared
// staff dataset DataModule2->TablePersonel (table Eleman): identity,
// family, employment, payroll and union data of one employee. The card has
// no query of its own, so windows that move the staff dataset move it too.
//
// The dataset's rules (data/Musteri.cpp) do what the card's save and
// delete write: the employee's row of the account-code register
// (Personel_Cari_Kod_Yaz, in the save's transaction), the account code
// derived from a new employee's code under Sistem.Cari_Sahis_Ayni, and a
// delete that is refused while the account has movements and otherwise
// takes the register row, the personal records and the salary periods with
// the card. The window adds the modes, the required boxes, Turkish upper
// case and the record windows (personnel/Personel_Kayitlari.h).
//
// An MDI child, one at a time (FormPersonel): its command is disabled while
// it is open; closing gives up an edit still open.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class EntryActions;
class PersonelRadioGroup;
class QLabel;
class QPushButton;

class TFormPersonel : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPersonel(QWidget* parent = nullptr);
  ~TFormPersonel() override;

  DBEdit* DBEditEleman_Kodu;  // "Kodu": upper case, no apostrophe, typed only in mode "Yeni"
  DBEdit* DBEditEleman_Adi;
  DBEdit* DBEditEleman_Soyadi;
  DBDateEdit* DBDateDogum_Tarihi;
  DBEdit* DBEditDogum_Yeri;
  DBEdit* DBEditBaba_Adi;
  DBEdit* DBEditAnne_Adi;
  DBComboBox* DBComboCinsiyet;
  DBCheckBox* DBCheckGocmen;
  DBComboBox* DBComboMedeni_Hal;
  DBComboBox* DBComboSakatlik;
  DBComboBox* DBComboOgrenim_Durum;
  DBDateEdit* DBDateIs_Giris_Tar;
  DBDateEdit* DBDateIs_Cikis_Tar;
  DBEdit* DBEditIs_Cikis_Neden;
  DBLookupCombo* DBLookupCalisma_Sekli;
  DBLookupCombo* DBLookupDepartman;
  DBLookupCombo* DBLookupMaas_Durumu;
  DBLookupCombo* DBLookupSabit_Maas_Donem;
  PersonelRadioGroup* RadioUcret;     // "Net", "Bürüt"
  PersonelRadioGroup* RadioIlk_Giris; // "İlk", "Tekrar"
  DBLookupCombo* DBLookupStatu;
  DBLookupCombo* DBLookupGorevi;
  DBLookupCombo* DBLookupMeslegi;
  DBLookupCombo* DBLookupSendika;
  DBLookupCombo* DBLookupReyon;
  DBEdit* DBEditSSK_No;
  DBEdit* DBEditSicil_No;
  DBEdit* DBEditIli;
  DBEdit* DBEditBan_Hes_No;
  DBEdit* DBEditVergi_no;
  DBEdit* DBEditOzel_Kod;
  DBEdit* DBEditCari_Kod;  // upper case, no apostrophe, typed only in mode "Yeni"
  DBEdit* DBEditMuh_Kod;   // upper case; the chart's rule completes it
  DBEdit* DBEditEMail;
  DBCheckBox* DBCheckAktif;  // "Çalışıyor"
  QLabel* Label11;           // the employee's points total

  QPushButton* SpeedButtonAra;         // the staff picker
  QPushButton* SpeedButtonIs_Cikis;    // Is_Cikis_Neden in the long-text dialog
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnSil;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnKapat;
  // The record windows, modal, for the current employee.
  QPushButton* BitBtnAdres;
  QPushButton* BitBtnEgitim;
  QPushButton* BitBtnDeneyim;
  QPushButton* BitBtnReferans;
  QPushButton* BitBtnDil;
  QPushButton* BitBtnNufus;
  QPushButton* BitBtnCocuk;
  QPushButton* BitBtnKonut;
  QPushButton* BitBtnSart;
  QPushButton* BitBtnGecDep;
  QPushButton* BitBtnMaas;
  EntryActions* actions;

  // "Yeni", "Degis", "Kaydet" or "Iptal".
  QString Personel_Islem;

  void BitBtnYeniClick();
  // The code, first name, surname and account code must be filled (the
  // first empty one is named and focused); a refused post shows "Belirtilen
  // Şahıs Kodunun Daha Önce Verilmediğine Dikkat Ediniz...!" and stays in edit.
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  // Refused while the account has movements; asks otherwise.
  void BitBtnSilClick();
  void BitBtniptalClick();
  // The staff picker; the card moves to the employee chosen.
  void SpeedButtonAraClick();
  // Opens a record window by its class for the current employee.
  void openRecords(const QString& windowClass);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Buton_Durum();
  void lockKeys(bool locked);
  int listener_ = 0;
  bool shown_ = false;
  std::function<void(const QString&)> previousPoints_;
};

extern TFormPersonel* FormPersonel;

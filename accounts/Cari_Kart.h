// The account-code register view "Cari Kart" (menu "Cari Kart Bilgileri"):
// one row of Cari_Kod at a time on the shared DataModule2->TableCariKod,
// with a navigator and the account-code picker to find a row. The view only
// shows: nothing in it starts an edit, and it has no new, save or delete
// command; register rows are written by the customer and staff cards and
// the repair tools.
//
// A child window of the frame that exists once (FormCari_Kart while it is
// open). When it shows, the register is read whole with Sistem.Musteri_Yuzde
// "0", else its first row only; a row chosen in the picker is then moved to
// ("0") or read by its code (Cari_Kod_Bul).
#pragma once
#include <QDialog>

class DBComboBox;
class DBEdit;
class DBNavigator;
class QLabel;
class QPushButton;

class TFormCari_Kart : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCari_Kart(QWidget* parent = nullptr);
  ~TFormCari_Kart() override;

  DBEdit* DBEdit1;             // Cari_Kod "Cari Kod"
  DBEdit* DBEdit2;             // Personel_Kod "No"
  DBEdit* DBEdit3;             // Ad
  DBEdit* DBEdit4;             // Soyad
  DBEdit* DBEdit5;             // Cins
  DBEdit* DBEdit6;             // Adres1 "Adres"
  DBEdit* DBEdit7;             // Adres2
  DBEdit* DBEdit8;             // Posta_Kod "Posta Kod"
  DBEdit* DBEdit9;             // Semt
  DBEdit* DBEdit10;            // Ilce "İlce"
  DBEdit* DBEdit11;            // Il "İl"
  DBEdit* DBEdit12;            // Telefon1 "Telefon"
  DBEdit* DBEdit13;            // Mus_Fax "Fax1"
  DBEdit* DBEdit14;            // Telefon2 "Fax2"
  DBEdit* DBEdit15;            // Vergi_Dairesi "Vergi Dairesi"
  DBEdit* DBEdit16;            // Sicil_No "Sicil No"
  DBEdit* DBEdit17;            // Risk
  DBComboBox* DBComboBox1;     // Kur: the currencies of Para (Kisaltma)
  DBNavigator* DBNavigator1;   // first, prior, next, last
  QPushButton* SpeedButton1;   // the account-code picker
  QPushButton* BitBtn1;        // "&Kapat (Esc)"

  // The register read again, whole or its first row (unless another window
  // is changing a row of it); done when the window is first shown.
  void FormShow();
  // The picker ("TFormCari_Ara", modal); its chosen account becomes the
  // current row.
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

extern TFormCari_Kart* FormCari_Kart;

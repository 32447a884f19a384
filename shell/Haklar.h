// The users and rights window ("Haklar"): the program's users
// (DataModule1->TableKullanici) and, per user, its menu rights
// (DataModule1->TableHaklar, a detail of the user). Adding, changing and
// deleting a user need the sign-in of an administrator (TFormKull_Sifre),
// except the first user of an empty table. Passwords are typed twice into
// unbound boxes and stored as hashes by the users' rules; they are never
// shown. The rights grid switches a level of a menu line on and off with
// Space or a double click on its "Etkin" cell, saved at once.
//
// Esc while a user is being typed or changed gives the change up, as
// "&İptal" does; closing the window gives it up too, so nothing half typed
// is ever saved by a later "&Yeni".
//
// Opened modally by "Menü Yönetim Sistemi", freed by the caller.
#pragma once
#include <QDialog>

class DataGrid;
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DBNavigator;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormHaklar : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHaklar(QWidget* parent = nullptr);
  ~TFormHaklar() override;

  DBEdit* DBEdit1;                   // UserName, "Kullanıcı Adı"
  QLineEdit* Edit1;                  // "Şifre", unbound
  QLineEdit* Edit2;                  // "Şifre Tekrarı", unbound
  DBEdit* DBEdit2;                   // Ad_Soyad, "Ad Soyad"
  DBLookupCombo* DBLookupComboBox1;  // Personel, "Personel No" (Eleman.Eleman_Kodu)
  QToolButton* SpeedButton1;         // the staff picker TFormPersonelAra
  DBLookupCombo* DBLookupComboBox2;  // Kasa_Kodu, "Kasa" (Kasa_Turleri.Kasa_Kodu)
  DBLookupCombo* DBLookupComboBox3;  // Depo_Kodu, "Depo" (Depo.Depo)
  DBEdit* DBEdit3;                   // Yuzde_Indirim, "Iskonto"
  DBCheckBox* DBCheckBox1;           // Administrator, "Yönetici"
  DBCheckBox* DBCheckBox2;           // Kasa, "Kasa"
  DBCheckBox* DBCheckBox3;           // Cari, "Bakiye Göster"
  DBCheckBox* DBCheckBox4;           // Islemleri_Gor, "Kullanıcı İşlemlerini Görsün"
  DBCheckBox* DBCheckBox5;           // Is_Bitimi_Kilitle, "Fatura Bitimi ile İşlemi Kilitle"
  DBCheckBox* DBCheckBox6;           // Satis_Fiyat1 .. DBCheckBox9 Satis_Fiyat4
  DBCheckBox* DBCheckBox7;
  DBCheckBox* DBCheckBox8;
  DBCheckBox* DBCheckBox9;
  DBCheckBox* DBCheckBox10;  // Alis_Fiyat1, DBCheckBox11 Alis_Fiyat2
  DBCheckBox* DBCheckBox11;
  DBNavigator* DBNavigator1;  // the users
  DataGrid* DBGrid1;          // the rights: Etkin/Menü1 .. Etkin/Menü4 ("Menü1" hidden)
  QPushButton* btnYeni;       // "&Yeni"
  QPushButton* btnDegistir;   // "Değiştir"
  QPushButton* btnSil;        // "&Sil"
  QPushButton* btnKaydet;     // "&Kaydet"
  QPushButton* btnIptal;      // "&İptal"
  QPushButton* btnKapat;      // "&Kapat"

  // Shows TFormKull_Sifre; true when a user of that name (ignoring case)
  // and password (letter case counts) exists and is an administrator.
  bool Yonetici_Onayi();
  void Dugmeleri_Ayarla(bool browsing);

  void btnYeniClick();
  void btnDegistirClick();
  void btnSilClick();
  void btnKaydetClick();
  void btnIptalClick();
  void SpeedButton1Click();
  // Switches the rights grid's current "Etkin" cell and saves the row.
  void toggleRight();

  // Esc and "&Kapat": a user row being typed or changed is given up (as
  // "&İptal" does) and the window stays; otherwise the window closes.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void saveRightsRow();
};

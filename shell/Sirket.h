// The company definitions (TFormSirket): the rows of the shared company list
// DataModule1->ADOQuerySirket_Listesi, the two settings of this machine's
// page "Ana Makine" (DataModule2->TableSistem), and a new company made from
// the window.
//
// The list is changed only after "Değiştir" was confirmed with the company's
// password. The two password boxes are not bound: both left empty keep the
// stored password; a matching pair is stored as its salted hash, which the
// list's save rule mirrors into the workstation's company row. "Ayarla" makes
// the current company this workstation's: its password, a check of the
// workstation store, today's rate rows, the settings read again and the
// captions.
//
// A child window of the frame, one at a time (FormSirket).
#pragma once
#include <QWidget>

class DBEdit;
class DBImage;
class DBMemo;
class DBNavigator;
class Dataset;
class EntryActions;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QFrame;

class TFormSirket : public QWidget {
  Q_OBJECT
 public:
  explicit TFormSirket(QWidget* parent = nullptr);
  ~TFormSirket() override;

  // Top of the window, on the company list.
  DBEdit* DBEdit1;        // Unvani, shown only
  DBEdit* DBEdit2;        // DataBaseX
  DBEdit* DBEdit3;        // Fatura_Adresi1
  DBEdit* DBEdit4;        // Fatura_Adresi2
  DBEdit* DBEdit5;        // Telefon_No
  DBEdit* DBEdit6;        // Telefon_No2
  DBEdit* DBEdit7;        // Vergi_Dairesi
  DBEdit* DBEdit8;        // Vergi_No
  DBMemo* DBMemo1;        // DatabaseYolu, shown only
  QToolButton* SpeedButton1;  // chooses the folder of DatabaseYolu while editing
  DBImage* DBImage1;      // Logo
  QTabWidget* PageControl1;
  QWidget* TabSheet1;     // "Ulaşım Bilgileri"
  QWidget* TabSheet2;     // "Yetkili Bilgileri"
  QWidget* TabSheet3;     // "Ana Makine"
  // Page "Ulaşım Bilgileri".
  DBEdit* DBEdit9;        // Telefon_No
  DBEdit* DBEdit10;       // Telefon_No2
  DBEdit* DBEdit11;       // Telefon_No3
  DBEdit* DBEdit12;       // Telefon_No4
  DBEdit* DBEdit13;       // Fax_No
  DBEdit* DBEdit14;       // Fax_No2
  DBEdit* DBEdit15;       // E_Mail
  DBEdit* DBEdit16;       // WWW
  // Page "Yetkili Bilgileri".
  DBEdit* DBEdit17;       // Yetk_Ad_Soyad1
  DBEdit* DBEdit18;       // Gorevi1
  DBEdit* DBEdit19;       // Yetk_Ad_Soyad2
  DBEdit* DBEdit20;       // Gorevi2
  DBEdit* DBEdit21;       // Dahili2
  DBEdit* DBEdit22;       // E_Mail1
  DBEdit* DBEdit23;       // E_Mail2
  DBEdit* DBEdit24;       // Data_Yol
  DBEdit* DBEdit25;       // Rapor_Yolu
  // Page "Ana Makine", on Sistem.
  DBMemo* DBMemo2;        // ANA_Makine_Remote
  DBEdit* DBEdit26;       // Makine_Adi
  QPushButton* BitBtn7;   // "Kaydet" of the page
  // The password panel, shown while editing; neither box is bound.
  QFrame* Panel1;
  QLineEdit* Edit1;       // "Şifre"
  QLineEdit* Edit2;       // "Şifre Tekrar"
  QLabel* Label_Durum;    // the status line
  DBNavigator* DBNavigator1;  // first, prior, next, last
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegistir;
  QPushButton* BitBtnIptal;
  QPushButton* BitBtnKapat;
  QPushButton* BitBtnLogo_Yukle;
  QPushButton* BitBtnLogo_Sil;
  QPushButton* BitBtnAyarla;
  QPushButton* BitBtnYeni_Sirket;
  EntryActions* actions;

  Dataset& list();

  // Browsing: "Değiştir", the navigator, "Ayarla", "Yeni Şirket" and
  // "&Kapat"; editing: "&Kaydet", "&İptal" and the password panel. Each
  // call empties both password boxes.
  void Dugmeleri_Ayarla(bool Browsing);

  // The company password for the current row, then editing.
  void BitBtnDegistirClick();
  // The password pair, the data folder, the save and its message.
  void BitBtnKaydetClick();
  void BitBtnIptalClick();
  // A picture file into Logo, and Logo emptied: a row being edited stays
  // being edited; a browsing row is saved at once, after its password.
  void BitBtnLogo_YukleClick();
  void BitBtnLogo_SilClick();
  // The data folder of DatabaseYolu through the folder chooser.
  void SpeedButton1Click();
  // Makes the current company this workstation's; refused for a row other
  // than the company whose data is open.
  void BitBtnAyarlaClick();
  // Saves Sistem when the page "Ana Makine" edited it.
  void BitBtn7Click();
  // A new company: title, connection text and an optional report
  // connection; its database is made and the list shows it at once.
  void BitBtnYeni_SirketClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  bool confirmPassword();

  struct Private;
  Private* d;
};

extern TFormSirket* FormSirket;

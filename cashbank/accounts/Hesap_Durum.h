// The collection channels of the bank accounts: the rows of
// Banka_Hesap_Durum on the shared DataModule1->ADOQueryHesap_Durum, each the
// terms under which collections through one account settle (commission,
// customer rate, due-date rule, instalments, holiday rule). The dataset's
// rules (data/Banka_Hesap.cpp) give a new channel its defaults, copy the
// bank's instalment count into the customer's, keep a mail-order channel
// off single payment and keep both rates between 0 and 100.
//
// The account comes from the account lookup (TFormHesapNoAra, by name) with
// its bank, branch, currency and accounting codes. A channel without a
// name, account, bank or currency is refused with one message.
//
// A child window of the frame, one at a time (FormHesap_Durum).
#pragma once
#include <QDialog>

class DataGrid;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBNumberEdit;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormHesap_Durum : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHesap_Durum(QWidget* parent = nullptr);
  ~TFormHesap_Durum() override;

  DBEdit* DBEdit1;                      // Islem_Adi, "İşlem Adı"
  DBEdit* DBEdit2;                      // Hesap_Kodu, "Hesap Numarası"
  QToolButton* SpeedButton1;            // the account lookup (F5 in DBEdit2)
  DBEdit *DBEdit3, *DBEdit4, *DBEdit5;  // Banka, Sube, Doviz: read-only
  DBNumberEdit* DBEdit6;                // Visa_Oran, "Visa Oran"
  DBNumberEdit* DBEdit7;                // Mus_Visa_Oran, "Müş. Oran"
  DBNumberEdit* DBEdit8;                // Vade_Gun, "Vade Zamanı"
  DBComboBox* DBComboBox1;              // Odeme_Tar_Sekli, "Ödeme Şekli"
  DBNumberEdit* DBEdit9;                // Taksit_Sayisi, "Viza Taksit"
  DBNumberEdit* DBEdit10;               // Taksit_Arasi_Gun, "Taksit Arası Gün"
  DBComboBox* DBComboBox2;              // Tatil_Politikasi, "Tatil Politikası"
  DBLookupCombo* DBLookupComboBox1;     // Hesap_Grubu, "Hesap Grubu"; Delete empties it
  DBNumberEdit* DBEdit11;               // Kom_Bed_Tak, "Koms. Bedl. Taks."
  DBNumberEdit* DBEdit12;               // Must_Taksitleri, "Müşt. Taksit"
  DBCheckBox* DBCheckBox1;              // Vade_Frk_Yns, "Tek Çekim"
  DBCheckBox* DBCheckBox2;              // Tam_Ay, "Tam Ay"
  DBCheckBox* DBCheckBox3;              // Mail_Order, "Mail Order"
  DBCheckBox* DBCheckBox4;              // Ilk_Hesap_Visa_Degil, "İlk Hesap Çek": only with "Mail Order"
  DBCheckBox* DBCheckBox5;              // Fatura_Yansit, "Fatura Yansıt"
  DataGrid* dxDBGrid1;                  // the channels grouped by account number
  QPushButton* BitBtn6;                 // "F6": the calculator
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtn1;
  EntryActions* actions;

  // Browsing (true): Yeni, Değiştir, Sil, the grid and Kapat enabled;
  // editing: Kaydet and İptal.
  void Buton_Enabled(bool browsing);
  // The account lookup: the chosen account's number, bank, branch,
  // currency and accounting codes go into the channel, which goes into
  // editing (a new one when there is none).
  void SpeedButton1Click();
  // The calculator on the focused edit when it edits a writable number.
  void BitBtn6Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void save();
  void showMailOrder();
  int listener_ = 0;
  QWidget* lastFocus_ = nullptr;
};

extern TFormHesap_Durum* FormHesap_Durum;

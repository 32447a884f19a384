// The charges and the payment of a repair form "Arıza Ödeme": the boxes of
// the open repair window's header (Ariza_Formu::TableAriza_Form), changed
// here in place so that the header's rules (the hourly and travel charges,
// the amount still due, the money movement) run when it is saved.
//
// Opened by name, modally, by the repair window's "Cari Yapısı ve Ödeme":
//   WindowRequest r{QStringLiteral("TFormAriza_Odeme")};
//   r.owner = repairWindow;            // an Ariza_Penceresi (or a window under one)
//   r.showing = Showing::Modal;
//   windows::exec(r);
// Without a repair form above its owner the window does not open.
//
// The totals the form computes are shown only (Servis_Ucr,
// Teknik_Servis_Bedeli, Toplam_Bedel, Srv_Ucreti, Yol_Ucreti, Servis_Kdv,
// Servis_Tutar, each beside Teknik_Servis_Dov), so are the two service
// codes; the rest takes typing while the header is being changed. The
// boxes never start a change by themselves: the toggle BitBtn1 reads
// "Değiştir" while the header browses (a click starts the change) and
// "Kaydet" while it is changed (a click saves it, one transaction with
// what the save derives). The two "Ara" buttons pick a service card from
// the stock search in service mode: the travel's (Arac_Hizmet_Kodu,
// Arac_Hizmet_Adi) and the hourly charge's (Servis_Hizmet_Kodu,
// Servis_Hizmet_Adi); a browsing header is put into its change first.
// "Kapat" closes; a change not saved stays with the repair window.
#pragma once
#include <QDialog>

class Ariza_Formu;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBNumberEdit;
class QPushButton;

class TFormAriza_Odeme : public QDialog {
  Q_OBJECT

 public:
  TFormAriza_Odeme(Ariza_Formu& form, QWidget* parent);
  ~TFormAriza_Odeme() override;

  Ariza_Formu& form;

  // Shown only.
  DBNumberEdit *DBEditServis_Ucr = nullptr, *DBEditTeknik_Servis_Bedeli = nullptr, *DBEditToplam_Bedel = nullptr,
               *DBEditSrv_Ucreti = nullptr, *DBEditYol_Ucreti = nullptr, *DBEditServis_Kdv = nullptr,
               *DBEditServis_Tutar = nullptr;
  QList<DBEdit*> DBEditTeknik_Servis_Dov;  // the currency beside each of them
  DBEdit *DBEditArac_Hizmet_Kodu = nullptr, *DBEditServis_Hizmet_Kodu = nullptr;
  // Typed while the header is changed.
  DBComboBox* DBComboBoxKasa_Kodu = nullptr;          // "Kasa Kodu": the cash desks
  DBNumberEdit* DBEditPesinat_Ucr = nullptr;          // "Peşinat Bedeli"
  DBComboBox* DBComboBoxPesinat_Ucr_Doviz = nullptr;  // its currency: Para
  DBDateEdit* DBDateEditKalan_Vade_Tar = nullptr;     // "Vade Tarihi"
  DBNumberEdit* DBEditKalan_Ucr = nullptr;            // "Kalan Ücreti"
  DBNumberEdit *DBEditSrv_Suresi = nullptr, *DBEditSrv_Fat_Suresi = nullptr, *DBEditSrv_Saat_Ucr = nullptr;
  DBNumberEdit *DBEditYol_Suresi = nullptr, *DBEditYol_Fat_Suresi = nullptr, *DBEditYol_Saat_Ucr = nullptr;
  DBComboBox* DBComboBoxServis_Ucr_Doviz = nullptr;   // the currency of the charges: Para
  DBComboBox *DBComboBoxServis_Kdv_O = nullptr, *DBComboBoxYol_Kdv = nullptr;  // the VAT rates
  DBComboBox *DBComboBoxServis_Kdv_Durum = nullptr, *DBComboBoxYol_Kdv_Durum = nullptr;  // "Dahil", "Dahil Değil"
  DBEdit *DBEditArac_Hizmet_Adi = nullptr, *DBEditServis_Hizmet_Adi = nullptr;

  QPushButton* BitBtn1 = nullptr;       // the toggle "Değiştir" / "Kaydet"
  QPushButton* SpeedButtonYol = nullptr;     // "Ara": the travel's service
  QPushButton* SpeedButtonServis = nullptr;  // "Ara": the hourly charge's service
  QPushButton* BitBtn2 = nullptr;       // "Kapat"

  void BitBtn1Click();
  void SpeedButtonYolClick();
  void SpeedButtonServisClick();

 private:
  void showToggle();
  void pickService(const char* codeField, const char* nameField);
  int listener_ = 0;
};

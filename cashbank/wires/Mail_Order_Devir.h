// Mail-order charges entered by hand ("Mail Order Devir"): a charge to a
// customer's card taken by mail or telephone, which the bank pays into one
// of the firm's accounts later, less its commission. Each charge is one
// Kapali_Fatura row tied to no invoice (Islem_No -1000, Islem_Turu "Mail
// Order"), shown one at a time on the window's own dataset; the bank side
// is posted later by the confirmation window (TFormMail_Order_Odeme).
//
// A new charge: today's dates, the settings' currency (Sistem.Islem_Kur) at
// its rate, state Mail_Order "0", no customer commission, one instalment.
// The rate "Kur" is the window's own edit (not a column): the currency's
// rate on the charge's date (Doviz_Cevir: the day's last history row, else
// the current rate; 1 for the local currency), taken again when the
// currency or the date changes, and for a saved charge TLTutar / Tutar.
//
// The save needs a customer, a bank account, a rate above 0 and both dates
// (the field takes the focus, no message); a customer code no card holds or
// an account number Hesap_No lacks is refused by name. It works out
// Banka_Yatan (Cekilen_Tutar less Visa_Kom percent), Tutar (Cekilen_Tutar)
// and TLTutar (Kur x Cekilen_Tutar) and writes, in its own transaction, the
// customer's debit: the movement keyed Kayit_No + "MORD" (Cari_Borc in the
// charge's currency, its local twin). Saved again, the same movement is
// rewritten; the delete takes it along.
//
// A charge paid into the bank (state "2") takes no change, and one not in
// state "0" is not deleted; both are checked against the stored row.
//
// "Çoğalt (F4)" copies the shown charge: TFormCek_Senet_Cogalt gives a count
// and an interval in days, and each copy keeps the charge's date, amount,
// rate, customer and account, due interval days after the one before it.
// The whole run is one transaction. The search (F11) picks a charge in the
// confirmation window opened in mode "Sec".
//
// A child window of the frame, a new one for each command.
#pragma once
#include <QWidget>
#include <memory>

class DBDateEdit;
class DBEdit;
class DBNumberEdit;
class Dataset;
class EntryActions;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormMail_Order_Devir : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> record_, customer_;  // made before the references below

 public:
  explicit TFormMail_Order_Devir(QWidget* parent = nullptr);
  ~TFormMail_Order_Devir() override;

  // The shown charge: "Select * From Kapali_Fatura" narrowed to one row
  // with Islem_No -1000.
  Dataset& ADOQueryMail_Order;
  // Its customer: "Select * From Musteri Where Cari_Kod=:Car_Kod".
  Dataset& ADOQueryMusteri;

  DBDateEdit* DBDateEdit1;    // Tarih, "Tarih"
  DBDateEdit* DBDateEdit2;    // Vade, "Vade Tarihi"
  DBEdit* DBEdit1;            // Car_Kod, "Cari Kod"
  QToolButton* SpeedButton1;  // the customer pick (F5 in DBEdit1)
  DBEdit* DBEdit2;            // Musteri.Ad, read-only
  DBEdit* DBEdit3;            // Musteri.Soyad, read-only
  DBEdit* DBEdit4;            // Musteri.Tel, "Telefon", read-only
  DBEdit* DBEdit5;            // Ciro_Edilen, "Mail Order Num", read-only
  DBEdit* DBEdit6;            // Hesap_No_1, "Banka Hesap"
  QToolButton* SpeedButton2;  // the bank account pick (F5 in DBEdit6)
  DBEdit* DBEdit7;            // Banka, "Banka Adı", read-only
  DBEdit* DBEdit8;            // Sube, "Şube Adı", read-only
  DBEdit* DBEdit9;            // Doviz, "Döviz", read-only
  QLineEdit* Edit1;           // "Kur": the rate, no column of its own
  DBNumberEdit* DBEdit10;     // Visa_Kom, "Bnk Kom."
  DBNumberEdit* DBEdit11;     // Cekilen_Tutar, "Çekilen"
  DBNumberEdit* DBEdit12;     // Banka_Yatan, "Yatan", read-only
  QPushButton *BtnYeni, *BtnKaydet, *BtnDegis, *BtnSil, *BtnIptal;
  QPushButton* BitBtn1;  // "&Ara (F11)"
  QPushButton* BitBtn3;  // "Kalan Cari (F12)"
  QPushButton* BitBtn4;  // "Çoğalt (F4)"
  QPushButton* BitBtn2;  // "&Kapat (Esc)"
  EntryActions* actions;

  // With 0 or less the first charge of the window (by record number), else
  // the charge of that number; a row of an invoice shows nothing.
  void Kayit_Ac(qint64 kayitNo);
  // The rate the edit shows and the save uses.
  double kur() const { return kur_; }
  // Browsing: Yeni, Çoğalt, Değiştir, Sil, Kapat and Ara; editing: Kaydet,
  // İptal and the two picks.
  void Buton_Enabled(bool browsing);
  void BtnYeniClick();
  void BtnKaydetClick();
  void BtnDegisClick();
  void BtnSilClick();
  void SpeedButton1Click();  // TFormMail_Order_Bildirim: Car_Kod and Ciro_Edilen
  void SpeedButton2Click();  // TFormBankaHesapAra: Hesap_No_1, Doviz, Banka, Sube
  void BitBtn1Click();       // the search
  void BitBtn3Click();       // the customer's balance (Cari_Bakiye_Ac)
  // "Çoğalt (F4)": copies of the shown charge, in one transaction.
  void Kayit_Cogalt();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void wireRules();
  void fieldsOpened();
  // The currency's rate on the charge's date into the edit; a currency
  // without one leaves the rate as it is.
  void takeRate();
  void showRate();
  // The rate as typed; false (the focus on the edit) when it is no number,
  // which a warning names once.
  bool readRate();
  // The save's checks on the current row: the control to put the focus on,
  // nullptr when the row may be saved. A customer or account that is not
  // defined is named in a warning.
  QWidget* firstFault();
  void showCustomer();
  void followCustomer();
  double kur_ = 1;
  QString refusedRate_;  // the text the rate's warning named last
  bool picking_ = false;
  int listener_ = 0;
};

extern TFormMail_Order_Devir* FormMail_Order_Devir;

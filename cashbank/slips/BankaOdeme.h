// Money paid out of a bank account ("Bankadan Para Ödeme"), interest the bank
// credits ("Banka Faiz Gelirleri") and an account's opening balance ("Banka
// Açılış Fişi"): one slip of BankaOde at a time, found through the search
// (no steps). The opener locates the kind and sets it as the caption.
//
// The account comes from the pick only (the field is read-only): it brings
// the account's currency (Doviz) and that currency's current rate (Kur).
// A slip needs an account and an amount above 0 (the field takes the focus);
// a currency without a rate is refused by name.
//
// The save writes, in the slip's own transaction, its money movement (key:
// stamp + "BanOde" + number; a payment on the bank's credit side with B_A
// "S", the other kinds on its debit side with "A", the local twins at Kur)
// and, with both accounting codes, two voucher lines: "MUH_BNK_KOD" on the
// bank code, "MUH_KRS_KOD" on the counter code, a payment crediting the bank.
// A failure leaves none of it and keeps the slip in editing. The delete
// takes them with it.
#pragma once
#include <QWidget>

class BankaFisi;
class DBDateEdit;
class DBEdit;
class DBNumberEdit;
class Dataset;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormBankaOdeme : public QWidget {
  Q_OBJECT
 public:
  explicit TFormBankaOdeme(QWidget* parent = nullptr);
  ~TFormBankaOdeme() override;

  BankaFisi* fis;
  Dataset& TableIslem_Turu;
  Dataset& TableBankaOde;    // the shown slip of BankaOde
  Dataset& TableHesap_List;  // its account

  DBEdit* DBEdit1;  // Hesap_No, read-only
  QToolButton* SpeedButton1;
  DBEdit* DBEdit2;  // Banka (account view)
  DBEdit* DBEdit3;  // Sube (account view)
  DBDateEdit* DBDateEdit1;  // Tarih
  DBNumberEdit* DBEdit4;    // Miktar
  DBEdit* DBEdit5;          // Aciklama
  QPushButton *BtnYeni1, *BtnKaydet1, *BtnDegis1, *BtnSil1, *BtnIptal1, *BitBtn1, *BitBtn2;
  EntryActions* actions;

  // With 0 or less the kind's slips, else the slip of that number.
  void Kayit_Ac(qint64 kayitNo);
  void Buton_Enabled(bool browsing);
  void BtnYeni1Click();
  void BtnKaydet1Click();
  void SpeedButton1Click();

 private:
  void wireRules();
  int listener_ = 0;
};

extern TFormBankaOdeme* FormBankaOdeme;

// Deposits into and withdrawals from a bank account through a cash desk
// ("Para Yatır", "Para Çek"): one slip of BankaHesap at a time, stepped
// through by date and number within the kind (BankaFisi).
//
// A new slip takes, in this order, the documents' currency (Sistem.Islem_Kur),
// its stamp (Cari_Kod), the kind, today, the default bank account and the
// user's default cash desk, whose accounting code becomes the cash side's
// (Krs_Muhs_Kodu). An account, picked, typed or the default one, brings its
// currency (Kur); the save refuses one that Hesap_No lacks, naming it. The
// rate TL_Kur is the currency's rate on the slip's date (the day's last history row, else the current rate; 1 for the local
// currency), taken again whenever the account, currency or date changes; a
// slip whose currency has no rate is not saved, the message naming it.
//
// The save writes, in the slip's own transaction, its money movement (key:
// number + stamp; bank and cash sides by kind, their local twins at TL_Kur)
// and, with both accounting codes, two voucher lines: "MUH_BNK_KOD" on the
// bank code, "MUH_KS_KOD" on the cash code, a deposit debiting the bank. A
// failure leaves none of it and keeps the slip in editing. The delete takes
// them with it.
#pragma once
#include <QWidget>

class BankaFisi;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumberEdit;
class Dataset;
class EntryActions;
class QPushButton;
class QToolButton;

class TFormBankaYatirma : public QWidget {
  Q_OBJECT
 public:
  explicit TFormBankaYatirma(QWidget* parent = nullptr);
  ~TFormBankaYatirma() override;

  BankaFisi* fis;
  Dataset& TableIslem_Turu;
  Dataset& TableBankaYatirim;  // the shown slip of BankaHesap
  Dataset& TAbleHesapNo;       // its account

  DBDateEdit* DBDateEdit1;  // Tarih
  DBEdit* DBEdit1;          // Hesap_No
  QToolButton* SpeedButton1;
  DBEdit* DBEdit2;          // Banka (account view)
  DBEdit* DBEdit3;          // Sube (account view)
  DBNumberEdit* DBEdit4;    // Tutar
  DBMemo* DBMemo1;          // Aciklama
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnSil, *BitBtniptal, *BitBtn2, *BitBtn1;
  QToolButton *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8;  // first, previous, next, last
  EntryActions* actions;

  void Buton_Enabled(bool browsing);
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void SpeedButton1Click();

 private:
  void wireRules();
  void takeRate();
  int listener_ = 0;
};

extern TFormBankaYatirma* FormBankaYatirma;

// Transfers between bank accounts ("Banka Virman İşlemleri"): one row of
// BankaDoviz at a time on the data module's DataModule1->TableBankaDoviz,
// stepped through by date, then number (BankaFisi without a kind). Money
// leaves the source account ("Kaynak Hesap") in its currency and reaches the
// target account ("Hedef Hesap") in its own: the amount received is the
// amount sent times the source currency's rate over the target's.
//
// The data module's events do the rest: the new row's date and stamp, the
// currencies' current rates, the amount received, the description, and the
// save and delete of the two movements and the two voucher lines in one
// transaction. The window adds the account picks (F5 on the focused account
// field), a typed account number bringing its bank, branch and currency, and
// the save's checks: both accounts, each one Hesap_No holds, and an amount
// sent above 0, the first failing field taking the focus.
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

class TFormBankaDoviz : public QWidget {
  Q_OBJECT
 public:
  explicit TFormBankaDoviz(QWidget* parent = nullptr);
  ~TFormBankaDoviz() override;

  BankaFisi* fis;
  Dataset& TableBankaDoviz;  // DataModule1->TableBankaDoviz: the shown transfer

  DBDateEdit* DBDateEdit1;  // Islem_Tarih, "İşlem Zamanı"
  // "Hedef Hesap"
  DBEdit* DBEdit1;  // Alim_Doviz_Hesap
  QToolButton* SpeedButton5;
  DBEdit* DBEdit2;        // Alinan_Banka, read-only
  DBEdit* DBEdit3;        // Alinan_Sube, read-only
  DBNumberEdit* DBEdit8;  // Tutar, the amount received, read-only
  // "Kaynak Hesap"
  DBEdit* DBEdit4;  // Satim_Doviz_Hesap
  QToolButton* SpeedButton6;
  DBEdit* DBEdit5;        // Verilen_Banka, read-only
  DBEdit* DBEdit6;        // Verilen_Sube, read-only
  DBNumberEdit* DBEdit7;  // Satilan_Miktar, the amount sent
  DBEdit* DBEdit9;        // Aciklama
  // DBEdit10 and DBEdit11 (grey): the currencies Alinan_Doviz and Satilan_Doviz
  // beside the two amounts.
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtn1, *BitBtn2;
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton4, *SpeedButton3;  // first, previous, next, last
  EntryActions* actions;

  void Kayit_Ac(qint64 kayitNo);
  void Buton_Enabled(bool browsing);
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  void SpeedButton5Click();  // the target account pick
  void SpeedButton6Click();  // the source account pick

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void pick(bool target);
  void takeAccount(bool target, const QString& hesapNo);
  void setFormats();
  int listener_ = 0;
  bool picking_ = false;
};

extern TFormBankaDoviz* FormBankaDoviz;

// The company's bank accounts (Hesap_No) of the current bank, on the shared
// DataModule1->TableBankaHesap (a detail of DataModule1->TableBanka), with
// the account's balance summed from the bank sides of its movements (the
// window's own ADOQueryBankaKalan, following the account row).
//
// The dataset's rules (data/Banka_Hesap.cpp) keep the account's main
// channel in step with every save, delete its channels with it and refuse a
// second account of a number. This window locks the number and branch of an
// account that movements name and keeps such an account on delete.
//
// A child window of the frame from the menu (a new one each time), or
// modal for a picker that adds an account and reads its list again after.
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class DBEdit;
class DBNavigator;
class DBNumberEdit;
class EntryActions;
class GatedEdit;
class QPushButton;
class QToolButton;

class TFormBankaHesap : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBankaHesap(QWidget* parent = nullptr);
  ~TFormBankaHesap() override;

 private:
  std::unique_ptr<Dataset> kalan_;  // made before the reference to it below

 public:
  // Borc, Alacak and Kalan of the account the window stands on.
  Dataset& ADOQueryBankaKalan;

  DBEdit* DBEdit1;            // the current bank, shown only
  DBNavigator* DBNavigator1;  // over the banks
  QToolButton* SpeedButton1;  // the bank search
  DataGrid* DBGrid1;          // the bank's accounts
  DBNavigator* DBNavigator2;  // over the accounts
  GatedEdit* DBEdit2;         // Hesap_no
  GatedEdit* DBEdit3;         // Sube, filled by the branch search
  QToolButton* SpeedButton2;  // the branch search (F5 in the branch box)
  DBEdit* DBEdit4;            // IBAN_NO
  DBNumberEdit *Borc, *Alacak, *Kalan;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtnKapat;
  EntryActions* actions;

  // Browsing (true): Yeni, Değiştir, Sil, the list, Kapat, the bank search and
  // the bank navigator enabled; editing: Kaydet, İptal and the branch search
  // (unless the branch stays, as for an account in use). A new account has
  // its number and branch open.
  void Buton_Enabled(bool browsing);

  // Whether movements name the account: an account without a number is
  // named by none.
  bool inUse() const;

  // The branch search: the current bank's branches; the one chosen becomes
  // the account's branch. The focus goes to the account number.
  void SpeedButton2Click();
  void SpeedButton1Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void newAccount();
  void saveAccount();
  void changeAccount();
  void deleteAccount();
  void showBalance();
  bool eventFilter(QObject* watched, QEvent* event) override;
  int listener_ = 0;
  QWidget* bankBar_ = nullptr;
};

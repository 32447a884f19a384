// The account lookup: every bank account of the company (Hesap_No) in a
// list with the bank movements' totals of the current one, and a way to
// define a new account (F8). Modal, opened by name:
//
//   WindowRequest r{QStringLiteral("TFormHesapNoAra")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   QVariant row;   // the chosen Hesap_No row: Hesap_no, Banka, Sube, Kur,
//                   // Visa_Oran, Visa_Vade_Gun, Muhasebe_Kodu ...
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
//
// The collection channels window and the settings window take their account
// from it.
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class DBNumberEdit;
class QLabel;
class QPushButton;

class TFormHesapNoAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> hesaplar_, kalan_;  // made before the references to them below

 public:
  explicit TFormHesapNoAra(QWidget* parent = nullptr);
  ~TFormHesapNoAra() override;

  // "Select * From Hesap_No" on DataModule1->ADOZNT: the accounts of every
  // bank, of this window alone.
  Dataset& TableHesapNoAra;
  // The debit, credit and balance of the bank side of the current account's
  // movements, read again whenever the current account changes.
  Dataset& ADOQueryBankaKalan;

  DataGrid* DBGrid1;  // Banka, Sube, Hesap_no, Kur, IBAN_NO; read-only
  QLabel* Label1;     // "Borç"
  DBNumberEdit* Borc;
  QLabel* Label2;  // "Alacak"
  DBNumberEdit* Alacak;
  QLabel* Label3;  // "Kalan"
  DBNumberEdit* Kalan;
  QPushButton* BitBtn3;  // "H.No Ekle (F8)"

  // Opens the account definition (TFormBankaHesap) modally, then reads the
  // accounts again, staying on the account shown before when it is still
  // there.
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  QVariant chosen() const override;

 private:
  void openTable();
  void showBalance();
  int listener_ = 0;
  bool shown_ = false;
};

// The lookup while it runs.
extern TFormHesapNoAra* FormHesapNoAra;

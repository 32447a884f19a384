// The bank-account picker: the accounts (Hesap_No) narrowed by account
// number, bank or branch, with the bank movements' totals of the current
// account, and a way to define a new account (F8). Opened by name:
//
//   WindowRequest r{QStringLiteral("TFormBankaHesapAra")};
//   r.showing = Showing::Modal;
//   QVariant row;   // the chosen Hesap_No row: Hesap_no, Banka, Sube ...
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class DBNumberEdit;
class Dataset;
class QComboBox;
class QLabel;
class QPushButton;

class TFormBankaHesapAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> hesaplar_, totals_;  // made before the references to them below

 public:
  explicit TFormBankaHesapAra(QWidget* parent = nullptr);
  ~TFormBankaHesapAra() override;

  // "Select * From Hesap_No" on DataModule1->ADOZNT, narrowed by the search
  // control last changed.
  Dataset& TableBankaHesap;

  QLabel* Label1;        // "Hesap No"
  QComboBox* Edit1;      // account numbers (of the bank in ComboBox1, when it names one)
  QLabel* Label2;        // "Banka"
  QComboBox* ComboBox1;  // banks
  QLabel* Label3;        // "Şube"
  QComboBox* ComboBox2;  // branches (of the bank in ComboBox1, when it names one)
  DataGrid* DBGrid1;     // Hesap_no, Banka, Sube, IBAN_NO; read-only, striped, grouping strip shown
  QLabel* Label4;        // "Borç"
  DBNumberEdit* Borc;    // the current account's bank movements: debit,
  QLabel* Label5;        // "Alacak"
  DBNumberEdit* Alacak;  // credit
  QLabel* Label6;        // "Kalan"
  DBNumberEdit* Kalan;   // and balance; empty for an account without any
  QPushButton* BitBtn3;  // "Hesap No Ekle (F8)"

  // Fills the three lists and shows every account, on the first one.
  void FormCreate();
  // A change of one search control lists the accounts whose number, bank or
  // branch is its text (the same letters, case aside); an empty text lists
  // every account. Only the control just changed narrows the list. A new
  // bank also narrows what the other two controls offer.
  void Edit1Change();
  void ComboBox1Change();
  void ComboBox2Change();
  // Opens the bank-account definition (TFormBankaHesap) modally, then reads
  // the accounts and the lists again.
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  QVariant chosen() const override;

 private:
  void narrow(const QString& column, const QString& text);
  // What ComboBox2 and Edit1 offer: the branches and accounts of the bank in
  // ComboBox1, or all of them.
  void fillLists();
  void showTotals();
  int listener_ = 0;
  bool shown_ = false;
};

// The dialog while it runs.
extern TFormBankaHesapAra* FormBankaHesapAra;

// The search of the wire transfers (TFormGHavaleAra), modal, for the kind
// its opener names in the request: "Giden Havale" lists the outgoing wires
// under the caption "Giden Havale Ara" and shows the receiver's account
// (K_Hesap_No) in the account column, any other kind the incoming ones
// under "Gelen Havale Ara" with the firm's account (Hesap_No).
//
// Shown, it lists every wire of the kind by date and number, both dates on
// today. "Filitre" narrows them, every value bound: with "&Tarih" ticked
// to the wires from the first day to the end of the last; with a bank
// account picked (TFormBankaHesapAra: number, bank, currency) to those on
// that account of the firm (Hesap_No, in both directions); with an account
// picked (TFormCari_Ara: code, name, surname) to those of that account
// (Car_Kod). A cancelled pick empties its boxes and drops its condition.
// Enter in the list or a double click chooses: the choice is the wire's
// row, its number in Kayit_no; "&Kapat" or Esc closes without one.
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class DBEdit;
class DateEdit;
class QCheckBox;
class QLineEdit;
class QToolButton;

class TFormGHavaleAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> rows_;

 public:
  TFormGHavaleAra(QWidget* parent, const QString& kind);
  ~TFormGHavaleAra() override;

  Dataset& QueryHavale;
  QCheckBox* CheckBox1;  // "&Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // the bank account's number
  QLineEdit* Edit2;  // its bank
  QLineEdit* Edit3;  // its currency
  QToolButton* SpeedButton1;
  QLineEdit* Edit4;  // the account's code
  QLineEdit* Edit5;  // its name
  QLineEdit* Edit6;  // its surname
  QToolButton* SpeedButton2;
  QPushButton* BitBtn3;  // "Filitre"
  DataGrid* dxDBGrid1;
  DBEdit* DBEdit1;  // "Ad" of the wire under the cursor (Ad)
  DBEdit* DBEdit2;  // "Soyad" (Soyad)
  DBEdit* DBEdit3;  // "Telefon" (Tel)

  const QString& kind() const { return kind_; }
  void Filitre();
  void SpeedButton1Click();
  void SpeedButton2Click();

 protected:
  QVariant chosen() const override;
  void showEvent(QShowEvent* event) override;

 private:
  QString kind_;
  bool shown_ = false;
};

extern TFormGHavaleAra* FormGHavaleAra;

// The search of the deposit and bank-payment slips (TFormBankaYatirmaAra on
// BankaHesap, TFormBankaOdeAra on BankaOde): the kind's slips, narrowed by a
// date range (box "Tarih" ticked) and by an account picked with
// TFormBankaHesapAra (a cancelled pick empties it); every filter is bound.
// The list shows the date, the account with its bank and branch, and the
// amount; it is filled once when shown, with the date box unticked, and again
// by the filter button. Enter or a double click in the list chooses the row:
// the choice is the slip's row, its number in Kayit_no.
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class DateEdit;
class QCheckBox;
class QLineEdit;
class QToolButton;

class TFormBankaFisAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> slips_;

 public:
  // table: "BankaHesap" (amount Tutar, "Şube", button "Filitre") or
  // "BankaOde" (amount Miktar, "Sube", button "Filitre Et"); kind: the slips'.
  TFormBankaFisAra(QWidget* parent, const QString& table, const QString& kind);
  ~TFormBankaFisAra() override;

  Dataset& Query;
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // account number
  QToolButton* SpeedButton1;
  QLineEdit* Edit2;  // "<bank> Bankası <branch> Şubesi"
  QLineEdit* Edit3;  // the account's currency
  QPushButton* BitBtn3;  // the filter
  DataGrid* dxDBGrid1;

  void Filitre();
  void SpeedButton1Click();

 protected:
  QVariant chosen() const override;
  void showEvent(QShowEvent* event) override;

 private:
  QString table_, kind_, amount_;
  bool filtered_ = false;
};

// The search of the transfers between bank accounts (BankaDoviz): every
// transfer when made; the filter button narrows them, bound, by one day (box
// "Tarih"), the account bought into and the account sold from (each filled
// by a pick, emptied by a cancelled one). OK or a double click chooses: the
// choice is the transfer's row, its number in Kayit_No.
class TFormBanDovAlSatAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> rows_;

 public:
  explicit TFormBanDovAlSatAra(QWidget* parent = nullptr);
  ~TFormBanDovAlSatAra() override;

  Dataset& Query;
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  QLineEdit* Edit1;  // "Alınan Döviz Hesabı"
  QToolButton* SpeedButton1;
  QLineEdit* Edit2;  // "Satılan Döviz Hesabı"
  QToolButton* SpeedButton2;
  QPushButton* BitBtn3;  // "Filitre Et"
  DataGrid* dxDBGrid1;

  void Filitre();

 protected:
  QVariant chosen() const override;
};

// The search of the cash-desk currency trades (DovizAlimSatim): every trade
// when shown; the toggle "Filitre Et" pressed lists those from the date on
// (bound), released every trade again. The choice is the trade's row, its
// number in Kayit_no.
class TFormDovizAltSatAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> rows_;

 public:
  explicit TFormDovizAltSatAra(QWidget* parent = nullptr);
  ~TFormDovizAltSatAra() override;

  Dataset& Query;
  DateEdit* DateTimePicker1;
  QPushButton* BitBtn3;  // "Filitre Et", a toggle
  DataGrid* dxDBGrid1;

  void Filitre();

 protected:
  QVariant chosen() const override;
  void showEvent(QShowEvent* event) override;
};

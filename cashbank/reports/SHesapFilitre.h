// "Hesap No Filitresi": the filter of the bank account movement list
// (TFormHesabim), modal and of a fixed size. "Filitre Et" is a toggle: each
// press rebuilds the list's statement behind the open dialog, with the
// dialog's conditions while the button stays down and without them once it
// is released. Every date, the kind and the account code are bound values.
// Nothing is kept between two showings.
#pragma once
#include <QDialog>

#include "platform/Database.h"

class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormHesabim;

class TFormSHesapFilitre : public QDialog {
  Q_OBJECT

 public:
  // The list it filters is its parent (or else the open FormHesabim).
  explicit TFormSHesapFilitre(QWidget* parent);
  ~TFormSHesapFilitre() override;

  QCheckBox* CheckBox1;       // "Tarih"
  DateEdit* DateTimePicker1;  // from
  DateEdit* DateTimePicker2;  // "ile" to
  QComboBox* ComboBox1;       // "İşlem Türü", "Hepsi" first
  QLineEdit* Edit1;           // "Cari Kod", upper case
  QToolButton* SpeedButton2;  // the account-code search
  QLineEdit* Edit2;           // the account's name (grey)
  QCheckBox* CheckBox2;       // "Vadesi Gelenler", ticked
  DateEdit* DateTimePicker3;  // due up to
  QPushButton* SpeedButton1;  // "Filitre Et", stays down until pressed again
  QPushButton* BitBtn1;       // "&Kapat"

  // The conditions the dialog sets now (each starting " and ") and their
  // values; empty when nothing is chosen.
  QString Kosullar(SqlParams* degerler) const;

  void SpeedButton1Click();
  void SpeedButton2Click();

 private:
  TFormHesabim* liste_;
};

extern TFormSHesapFilitre* FormSHesapFilitre;

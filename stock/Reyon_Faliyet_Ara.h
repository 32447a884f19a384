// The search of shelf placement lines of one kind ("Reyon Faliyeti Ara"),
// opened modally by the shelf placement window with the kind in its request.
// "Filitre Et" down narrows the lines by the date range (when "Tarih" is
// ticked), the staff member and the item chosen; raised, every line of the
// kind is listed. The choice: a map with Kayit_No (the line) and Kayit_No_1
// (its header).
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class QCheckBox;
class DateEdit;
class QLineEdit;
class QPushButton;

class TFormReyon_Faliyet_Ara : public QDialog {
  Q_OBJECT
 public:
  TFormReyon_Faliyet_Ara(const QString& kind, QWidget* parent = nullptr);
  ~TFormReyon_Faliyet_Ara() override;

  Dataset* ADOQuery1;
  DataGrid* DBGrid1;
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QCheckBox* CheckBoxTarih;  // "Tarih"
  QLineEdit* EditMal_Kodu;
  QLineEdit* EditMal_Adi;
  QLineEdit* EditPersonel_No;
  QLineEdit* EditPersonel_Adi;
  QPushButton* SpeedButtonFiltre;  // "Filitre Et", a toggle
  QPushButton* BitBtnOK;

  // Lists the kind's lines, narrowed while "Filitre Et" is down.
  void Listele();
  void UrunClick();
  void PersonelClick();
  void BitBtnOKClick();

 private:
  QString kind_;
};

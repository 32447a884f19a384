// The stock by shelf report "Stok Reyon Raporu": per stock code and shelf,
// what came onto and went off the shelf: the stock-affecting document lines
// that carry a shelf and the shelf placements ("Reyona Ekle") and removals
// ("Reyondan Kaldır"), each converted into the card's own unit. The totals
// go into the work table Stok_Kalan_Rapor (the report connection's
// temporary twin) and are shown in the report grid or printed with
// "Reyon_Rapor". A placement counts on the date of its slip's header.
#pragma once
#include <QDialog>

class Dataset;
class QCheckBox;
class DateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StokRaporKriter;

class TFormReyon_Stok_Takip : public QDialog {
  Q_OBJECT
 public:
  explicit TFormReyon_Stok_Takip(QWidget* parent = nullptr);
  ~TFormReyon_Stok_Takip() override;

  Dataset* TableStok_Kalan_Rapor;

  // The date row and the code range; the members below point into it.
  StokRaporKriter* Kriterler;
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;             // stock code from
  QLineEdit* Edit2;             // stock code to
  QLineEdit* Edit3;             // name of Edit1's code
  QLineEdit* Edit4;             // name of Edit2's code
  QLineEdit* Edit9;             // shelf from
  QLineEdit* Edit10;            // shelf to
  QRadioButton* RadioEkran;     // "Ekran"
  QRadioButton* RadioYazdir;    // "Yazdır"
  QRadioButton* RadioReyon;     // "Reyon"
  QRadioButton* RadioStokKodu;  // "Stok Kodu"
  QPushButton* BitBtn2;         // "Rapor Düzenle"

  // Empties and fills the work table, then shows or prints it.
  void BitBtn2Click();
  // Only the filling, the work table reopened in the chosen order.
  void Doldur();
  // The column the rows are sorted and grouped by: "Reyon" or "Stok_Kodu".
  QString siralama() const;
  void StokSec(QLineEdit* code, QLineEdit* name);
  void ReyonSec(QLineEdit* box);
};

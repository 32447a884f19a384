// The cash desk distribution report (TFormKasa_Dagilim, "Kasa Dağılım
// Raporu"), modal: the sums of the cash debit and credit of the money
// movements (Cari rows with Kasa_Borc or Kasa_Alacak above zero) and their
// difference per currency and cash desk, over all dates, or with "Gün
// Bazlı" day by day within the two dates (both whole days included).
// The rows are grouped by currency and cash desk (one heading per pair:
// "TL / MERKEZ"), each group with its sums; "Excel'e Aktar" writes the
// grid. "Yazdır" has nothing to print yet and does nothing.
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class DateEdit;
class QCheckBox;
class QPushButton;

class TFormKasa_Dagilim : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> rows_;

 public:
  explicit TFormKasa_Dagilim(QWidget* parent);
  ~TFormKasa_Dagilim() override;

  // Borc, Alacak, Kalan, Kasa_Kodu, Kasa_Kur, Tarih; Grup (currency and
  // cash desk) heads the grid's groups.
  Dataset& ADOQueryKasa_Dag;

  DateEdit* dxDateEdit1;
  DateEdit* dxDateEdit2;
  QPushButton* TodayButton1;  // today into the date beside it
  QPushButton* TodayButton2;
  QCheckBox* CheckBox1;   // "Gün Bazlı"
  QPushButton* BitBtn2;   // "Filitre Et"
  QPushButton* BitBtn1;   // "Excel'e Aktar"
  QPushButton* BitBtn3;   // "Yazdır"
  QPushButton* BitBtn4;   // "Kapat"
  DataGrid* dxDBGrid1;

  // "Filitre Et": the query built and opened; the date column shown only
  // day by day.
  void BitBtn2Click();
  void BitBtn1Click();
};

extern TFormKasa_Dagilim* FormKasa_Dagilim;

// The search of warehouse transfer lines ("Depo Fişi Ara"), opened modally by
// the transfer window: every line with its slip's header, in date and slip
// order. "Filitre" narrows them by the date range (when "Tarih" is ticked),
// the item, the target and the source warehouse, all bound as parameters.
// The choice: a map with Kayit_no (the slip) and Kayit_no_1 (the line).
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class QCheckBox;
class DateEdit;
class QLineEdit;
class QPushButton;

class TFormDepo_Transfer_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDepo_Transfer_Ara(QWidget* parent = nullptr);
  ~TFormDepo_Transfer_Ara() override;

  Dataset* QueryTransfer_Ara;
  DataGrid* dxDBGrid1;
  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;           // item code
  QLineEdit* Edit2;           // item name
  QLineEdit* Edit3;           // "Kaynak Depo"
  QLineEdit* Edit4;           // "Hedef Depo"
  QPushButton* BitBtnFiltre;  // "Filitre"
  QPushButton* BitBtnExcel;   // "Excel"
  QPushButton* BitBtnHtml;    // "HTML"
  QPushButton* BitBtnOK;

  // Lists the lines, narrowed by the filters set.
  void Filtrele();
  void StokClick();
  // The source (Edit3) or target (Edit4) warehouse from the warehouse list.
  void DepoClick(QLineEdit* box);
  void ExcelClick();
  void HtmlClick();
  void BitBtnOKClick();
};

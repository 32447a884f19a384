// The grid of the stock reports' work table Stok_Kalan_Rapor ("Reyon
// Raporu", modal), opened by name by the warehouse and the shelf report with
// the work table as the request's dataSource. The request's extras:
//   "Grup"    the column the rows are grouped by (empty: none)
//   "Goster"  columns shown beyond the standard ones
//   "Gizle"   columns hidden
//   "Sablon"  the template "Yazdır (F5)" prints under the caption
//             "Stok Genel Durumu"
// "Excel'e Aktar (F3)" and "HTML Kaydet (F4)" write every row the grid shows;
// "Yazdır (F5)" chooses the template by the window's caption.
#pragma once
#include <QDialog>
#include <QString>

class DataGrid;
class Dataset;
class QPushButton;

class TFormReyon_Rapor_Ekran : public QDialog {
  Q_OBJECT
 public:
  explicit TFormReyon_Rapor_Ekran(QWidget* parent = nullptr);
  ~TFormReyon_Rapor_Ekran() override;

  DataGrid* dxDBGrid1;
  QPushButton* BitBtnExcel;   // "Excel'e Aktar (F3)"
  QPushButton* BitBtnHtml;    // "HTML Kaydet (F4)"
  QPushButton* BitBtnYazdir;  // "Yazdır (F5)"
  QPushButton* BitBtnKapat;   // "&Kapat"

  // Binds the grid to the opener's work table and groups it by groupField.
  void Baglan(Dataset* data, const QString& groupField);
  void setColumnVisible(const QString& fieldName, bool visible);
  QString grupAlani() const { return grup_; }
  // The template under the caption "Stok Genel Durumu".
  QString Sablon;
  // The template "Yazdır (F5)" prints under the current caption; empty when
  // the caption names none.
  QString yazdirilacakSablon() const;

  void ExcelClick();
  void HtmlClick();
  void YazdirClick();

 private:
  QString grup_;
};

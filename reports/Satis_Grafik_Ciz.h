// The result grid of the transaction analysis ("Satış Analiz", captioned
// "<family> Analizi" by the analysis): one column per field of the
// analysis rows, in field order, captioned, sized and formatted by the
// column table (amounts in Fiyat_Formati, quantities in Miktar_Formati),
// the odd columns tinted. A click on a column title sorts the grid's rows
// by that column itself, in the grid; the statement is not run again.
// "Excel" and "HTML" write every row; "Grafik" draws the rows in the chart
// window ("Grafik Gösterim"); "&Kapat" (Esc) closes.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class DataGrid;
class Dataset;
class QPushButton;
struct GridColumn;

class TFormSatis_Grafik_Ciz : public QDialog {
  Q_OBJECT
 public:
  // rows: the analysis rows; family: the family text the chart's bars are
  // titled with ("Satış").
  TFormSatis_Grafik_Ciz(Dataset* rows, const QString& family, QWidget* parent);
  ~TFormSatis_Grafik_Ciz() override;

  DataGrid* dxDBGrid1;
  QPushButton* BitBtnExcel;   // "Excel"
  QPushButton* BitBtnHtml;    // "HTML"
  QPushButton* BitBtnGrafik;  // "Grafik"
  QPushButton* BitBtnKapat;   // "&Kapat"

  // The columns by the column table, one per field named in alanlar, in
  // that order (empty: every visible field of the open rows).
  void Kolonlari_Duzenle(const QStringList& alanlar = {});
  // "Grafik": the chart window over the rows, shown modally.
  void Grafik();

 private:
  Dataset* rows_;
  QString family_;
};

// The grid column of an analysis field: caption, width and number format by
// the column table; a field the table lacks keeps its name and the grid's
// width. index: the column's place (odd ones tinted).
GridColumn Satis_Grafik_Kolonu(const QString& fieldName, int index);

// "Grid Yapısı": the layout rows of a grid (Hizli_Fiyat_Tablo, through
// DataModule2->ADOQueryHizli_Tablo) shown or hidden, relabelled, resized and
// moved up or down. Its opener (the quick stock data window) shows it
// modally by name and rebuilds its own grid from the rows afterwards:
//
//   WindowRequest r{QStringLiteral("TFormHizli_Fiyat")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   windows::exec(r);
//
// The dialog works on the shared rows directly: a move writes at once, and
// what is typed in the grid is saved when the row changes or the grid is
// left (or the dialog closes), so closing needs no save.
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class QPushButton;
class QToolButton;

class TFormHizli_Fiyat : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHizli_Fiyat(QWidget* parent = nullptr);

  DataGrid* dxDBGrid1;        // "Göster", "Alan", "Boyutu"
  QToolButton* SpeedButton1;  // up
  QToolButton* SpeedButton2;  // down
  QPushButton* BitBtn1;       // "&Kapat" (also Esc): closes with OK

  // The current row one place up (down): its Alan_Sira and that of the row
  // at the neighbouring position (n − 1, n + 1) swapped in one transaction,
  // the rows read again and the moved row made current. Up does nothing on
  // position 0 or the first row, down nothing on the last row; when no row
  // holds the neighbouring position only the current row's changes.
  void SpeedButton1Click();
  void SpeedButton2Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void kaydir(int step);
  Dataset& rows() const;
  bool shown_ = false;
};

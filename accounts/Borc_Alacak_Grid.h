// "Borç Alacak Görüntüsü": the open items of the analysis window
// (FormBorc_Alacak->ADOQueryBorcAlacak) in a grid grouped by currency,
// direction and account, with the amount summed in every group and in the
// footer. "Yazdır" and "Düzenle" use the template "Borc_Alacak_Grid" through
// the analysis window's report; "Excel" and "HTML" write the grid as shown.
//
// While the analysis window is not shown (the link dialog's pick mode) a
// double click or Enter on an item picks it: the analysis window's Label5
// reads "OK", its "choice" holds the item, and this window closes accepted.
// With the analysis window on screen both do nothing.
//
// Made, shown modally and freed by the analysis window.
#pragma once
#include <QDialog>

class DataGrid;
class QPushButton;
class TFormBorc_Alacak;

class TFormBorc_Alacak_Grid : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBorc_Alacak_Grid(TFormBorc_Alacak* analiz);
  ~TFormBorc_Alacak_Grid() override;

  DataGrid* dxDBGrid1;
  QPushButton* BitBtn1;  // "Yazdır"
  QPushButton* BitBtn2;  // "Düzenle"
  QPushButton* BitBtn3;  // "Excel"
  QPushButton* BitBtn4;  // "HTML"
  QPushButton* BitBtn5;  // "&Kapat"

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  // The double click or Enter on an item.
  void dxDBGrid1DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFormBorc_Alacak* analiz_;
};

// The stock count sheet ("Stok Sayım İşlemi", modal): one row per item (and
// warehouse) with its book quantity, the counted quantity typed over it and
// their difference. The sheet is filled from every stock card at once or from
// the partial counts; "Stok Kalan Miktarını Ayarla" books the differences as
// "Stok Artır" and "Stok Azalt" documents of at most 50 lines and empties the
// sheet and the partial counts, all in one transaction.
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFormStok_Sayim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStok_Sayim(QWidget* parent = nullptr);
  ~TFormStok_Sayim() override;

  Dataset* ADOQueryStok_SAyim;  // the sheet, Stok_Sayim_Islemi
  QLineEdit* Edit1;             // "Barkod"
  QLineEdit* Edit2;             // name of the first item of the range
  QLineEdit* Edit3;             // code of the first item (hidden)
  QLineEdit* Edit6;             // name of the last item of the range
  QLineEdit* Edit7;             // code of the last item (hidden)
  QLineEdit* Edit4;             // "Ürün Grubu"
  QLineEdit* Edit5;             // "Marka"
  QPushButton* SpeedButton1;    // first item
  QPushButton* SpeedButton2;    // last item
  QPushButton* SpeedButton3;    // group
  QPushButton* SpeedButton4;    // brand
  DataGrid* dxDBGrid1;
  QProgressBar* ProgressBar1;
  QPushButton* BitBtnToplu;    // "Toplu Sayımı Başlat"
  QPushButton* BitBtnExcel;    // "Excel'e Aktar"
  QPushButton* BitBtnParcali;  // "Parçalı Sayım İşlemi"
  QPushButton* BitBtnTopla;    // "Parçalı Sayımı Toplarla"
  QPushButton* BitBtnAra;      // "Ürün Ara (F5)"
  QPushButton* BitBtnAyarla;   // "Stok Kalan Miktarını Ayarla"
  QPushButton* BitBtnKapat;    // "Kapat"

  // The sheet rows of the current user, in item order.
  void Sayim_Ac();
  // Moves the sheet to the item of the barcode in Edit1.
  void Edit1Exit();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void UrunAraClick();
  void ExcelClick();
  void ParcaliClick();
  // Fills the sheet from the stock cards narrowed by range, group and brand.
  void TopluSayimClick();
  // Fills the sheet from the partial counts, per warehouse and item.
  void ParcaliToplaClick();
  // Books the differences and empties the sheet and the partial counts.
  void StokAyarlaClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void repairTotals();
  void locateItem(const QString& kod);
};

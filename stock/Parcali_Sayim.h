// The partial counts ("Parçalı Sayım İşlemi", modal, opened by the count
// sheet): each user enters what they counted in the warehouse chosen at the
// top, item by item or from a barcode reader's text file. The count sheet
// later sums everybody's rows per warehouse and item.
//
// The barcode file: one entry a line, each line trimmed. A line is a
// barcode (Barkod_Stok.Barkod) or, starting with a comma, the quantity of the
// barcode line right above it, written with the workstation's decimal
// separator. A barcode without a quantity line counts 1; a quantity line that
// follows no barcode is ignored; unknown barcodes and items are skipped. A
// quantity that is not a number refuses the whole file before anything is
// written; a good file is imported in one transaction.
#pragma once
#include <QDialog>
#include <QStringList>

class DataGrid;
class Dataset;
class QComboBox;
class QPushButton;

class TFormParcali_Sayim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormParcali_Sayim(QWidget* parent = nullptr);
  ~TFormParcali_Sayim() override;

  Dataset* ADOQueryParcali_Sayim;  // the user's rows of Parcali_Sayim
  QComboBox* ComboBox1;            // "SAYIMI YAPILACAK DEPOYU SEÇİN"
  DataGrid* dxDBGrid1;
  QPushButton* BitBtnCagir;     // "Ürün Çağır (F8)"
  QPushButton* BitBtnKaydet;    // "Kaydet (F2)"
  QPushButton* BitBtnSil;       // "Aktif Satırı Sil (F10)"
  QPushButton* BitBtnDisardan;  // "Dışardan Bilgileri Al"
  QPushButton* BitBtnKapat;     // "Kapat (Esc)"
  // "EVET" while a file is imported, otherwise "HAYIR".
  QString Disardan_Aktarim = QStringLiteral("HAYIR");

  void Sayim_Ac();
  // Saves a pending row, appends one and picks its item.
  void UrunCagirClick();
  void KaydetClick();
  void SilClick();
  // Imports a barcode file chosen in the open dialog.
  void DisardanClick();
  // The import of the file's lines (see above).
  void Dosya_Aktar(const QStringList& lines);
  void Buton_Durum();

 protected:
  // Enter in the grid: on Birim it calls the next item as F8 does,
  // elsewhere it moves on to the next cell.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int listener_ = -1;
};

// "Renk Beden Kalan": the remaining quantity per item, colour and size over
// every colour and size row, with the barcodes of the current item and
// their labels. The main menu opens it as a report ("Beden Renk Listesi");
// the colour and size entry opens it as a picker:
//
//   WindowRequest r{QStringLiteral("TFormRenk_Beden_Kalan")};
//   r.showing = Showing::Modal;
//   r.extra["Mal_Kodu"] = code;   // the item, fixed (Edit1 read-only)
//   QVariant choice;
//   if (windows::exec(r, &choice) == QDialog::Accepted)
//     ... choice.toMap()["Renk"], ["Beden"] (and "Mal_Kodu") of the chosen row
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormRenk_Beden_Kalan : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRenk_Beden_Kalan(QWidget* parent = nullptr);
  ~TFormRenk_Beden_Kalan() override;

  // The picker's item: written into Edit1, which is made read-only.
  void fixItem(const QString& malKodu);

  Dataset& remaining() { return *ADOQueryRenk_Beden_Kalan; }
  Dataset& barcodes() { return *ADOQueryRenk_Beden; }

  DataGrid* dxDBGrid1;        // the remaining list
  DataGrid* DBGrid1;          // the barcodes of the current row's item
  QLineEdit* Edit1;           // item code
  QToolButton* SpeedButton1;  // the product search
  QComboBox* ComboBox1;       // colour: "Hepsi" and the colour list
  QLineEdit* Edit2;           // size
  QLineEdit* Edit3;           // barcode
  QCheckBox* CheckBox1;       // "Elimizde Olanlar"
  QPushButton* BitBtn1;       // "Filitre Et"
  QPushButton* BitBtn2;       // "Barkod Çıkart" (right button: the designer)
  QPushButton* BitBtn3;       // "Excel"
  QPushButton* BitBtn4;       // "Kapat"

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn2RightClick();
  void BitBtn3Click();
  void SpeedButton1Click();
  // Leaving the barcode box: the typed barcode's variant chosen.
  void Edit3Exit();
  // A barcode row chosen (double click): its variant.
  void DBGrid1DblClick();
  // Enter or a double click in the remaining list.
  void dxDBGrid1DblClick();

  // Where "Barkod Çıkart" prints; empty: the workstation's printer. Tests
  // write a PDF file instead.
  static void setLabelPdfFile(const QString& file);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseVariant(const QString& renk, const QString& beden);
  void acceptCurrent();

  std::unique_ptr<Dataset> ADOQueryRenk_Beden_Kalan;
  std::unique_ptr<Dataset> ADOQueryRenk_Beden;
  bool shownOnce_ = false;
};

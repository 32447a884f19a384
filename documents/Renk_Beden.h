// "Renk Beden": the colour and size rows of one document line, modal. The
// rows belong to the opener (the invoice or the stock slip), whose dataset
// carries the rules of data/Renk_Beden.h; the window writes straight into
// it, so what is saved stays when the window closes.
//
//   WindowRequest r{QStringLiteral("TFormRenk_Beden")};
//   r.showing = Showing::Modal;
//   r.owner = documentWindow;
//   r.dataSource = &lineColourSize;        // the line's Renk_Beden rows, open
//   r.extra["Mal_Kodu"] = ...;             // Edit2
//   r.extra["Mal_Adi"] = ...;              // Edit3
//   windows::exec(r);                      // nothing handed back
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class DBEdit;
class DBLookupCombo;
class DBNumberEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormRenk_Beden : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRenk_Beden(QWidget* parent = nullptr);
  ~TFormRenk_Beden() override;

  // The rows edited (DSRenk_Beden) and the line's item.
  void bindRows(Dataset* rows, const QString& malKodu, const QString& malAdi);

  DataGrid* DBGrid1;                 // Barkod, Renk (read-only), Beden, Miktar
  DBLookupCombo* DBLookupComboBox1;  // Renk, from the colour list
  DBEdit* DBEdit1;                   // Beden
  DBNumberEdit* DBEdit2;             // Miktar
  QLineEdit* Edit1;                  // the first twelve digits of a barcode
  QLineEdit* Edit2;                  // the item's code
  QLineEdit* Edit3;                  // the item's name
  QLabel* Label5;                    // "Toplam"
  QLabel* DBText1;                   // the total of the line's rows
  QPushButton* BitBtn1;              // "Ekle"
  QPushButton* BitBtn2;              // "Kaydet"
  QPushButton* BitBtn3;              // "İptal"
  QPushButton* BitBtn4;              // "Sil"
  QPushButton* BitBtn5;              // "Kapat"
  QToolButton* SpeedButton1;         // gives the current row a barcode
  QToolButton* SpeedButton2;         // the remaining variants as a picker

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  // Reads the total of the current row's line again.
  void Toplam_Yenile();
  // Ekle and Sil while browsing, Kaydet and İptal while editing.
  void Buton_Durum();

 private:
  // The first check the current row fails, shown with the focus on its box;
  // false then.
  bool rowPasses();
  QWidget* controlOf(const QString& field) const;

  Dataset* rows_ = nullptr;
  std::unique_ptr<Dataset> ADOQueryR_B_Toplam;
  int listener_ = 0;
};

// Quick stock data and price editing ("Bilgi Değişikliği"): stock cards found
// by code, name, group, brand, model or barcode are changed straight in a
// grid over the shared stock dataset, whose columns come from the layout
// table Hizli_Fiyat_Tablo. Every save goes through the stock card's posting
// rules. Modal, freed by its opener.
#pragma once
#include <QDialog>
#include <QStringList>

class DataGrid;
class DBEdit;
class EntryActions;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TFormFiyatDuzenle : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFiyatDuzenle(QWidget* parent = nullptr);
  ~TFormFiyatDuzenle() override;

  // The grid has this many columns; layout rows beyond them have none.
  static constexpr int kColumnCount = 41;

  DataGrid* dxDBGrid1;           // TableStok, columns from Hizli_Fiyat_Tablo
  DBEdit* DBEdit1;               // Mal_Kodu, read-only
  DBEdit* DBEdit2;               // Mal_Adi, read-only
  DataGrid* DBGrid1;             // TableUrunBirim: Birim, Fiyat, Doviz
  QLineEdit* EditBarkod;         // "Ürün &Kodu": Mal_Kodu
  QLineEdit* EditCins;           // "Ürün &Adı": Mal_Adi
  QLineEdit* EditCins_Adi_Turu;  // "Ürün &Grubu": Mal_Grubu
  QLineEdit* Edit1;              // "Ka&tegori": Marka
  QLineEdit* Edit3;              // "Al&t Kateg.": Model
  QLineEdit* Edit2;              // barcode box
  QComboBox* ComboBoxDepo;       // "&Sıralama": the sort fields offered
  QWidget* Panel2;               // the sort list, shown once the combo box is entered
  QListWidget* ListBox1;         // the chosen sort fields, in order
  QPushButton* SpeedButton1;     // add
  QPushButton* SpeedButton2;     // move up
  QPushButton* SpeedButton3;     // move down
  QPushButton* SpeedButton4;     // remove
  QPushButton* BitBtnUygula;     // apply the sort
  QPushButton* BitBtnTablo;      // "Tablo ": the layout editor
  QPushButton* BitBtnKapat;      // "Kapat"
  EntryActions* actions;

  // Sets the grid's columns from the layout rows (or the default columns).
  void Tablo_Uygula();
  // Reopens the shared stock dataset on the cards whose column begins with
  // text (an empty text lists every card), ordered by that column.
  void searchBy(const QString& column, const QString& text);
  // The barcode box's exact look-up in the extra barcodes.
  void barcodeLookup();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void BitBtnUygulaClick();
  void BitBtnTabloClick();
  // The value picker of the grid's current column (F5, double click).
  void F5Click();

  // The sort columns of the chosen sort entries, in list order.
  QStringList sortColumns() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  bool pickerAccepted(const QString& column, QVariant* chosen);
};

extern TFormFiyatDuzenle* FormFiyatDuzenle;

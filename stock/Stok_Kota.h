// The product quotas per customer (Stok_Kota_Tablo on the shared
// DataModule1->ADOQueryStok_Kota): up to which quantity a customer may buy a
// product. The window opens on one row; the product and customer filters at
// the top list the rows of the chosen product and customer, with the codes
// bound as parameters. Rows are saved when the grid moves to another row.
//
// A child window of the frame (FormStok_Kota while it is open).
#pragma once
#include <QDialog>
#include <QVariantMap>

class DataGrid;
class Dataset;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPushButton;

class TFormStok_Kota : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStok_Kota(QWidget* parent = nullptr);
  ~TFormStok_Kota() override;

  QGroupBox* GroupBox1;       // "Ürün Bilgisi"
  QLineEdit* Edit1;           // product code
  QLineEdit* Edit2;           // product name
  QPushButton* SpeedButton1;  // the product search
  QGroupBox* GroupBox2;       // "Müşteri Bilgisi"
  QLineEdit* Edit3;           // customer account code
  QLineEdit* Edit4;           // customer name
  QPushButton* SpeedButton2;  // the customer search
  DataGrid* DBGrid1;          // Musteri_Kodu, Musteri_Adi, Stok_Kodu, Stok_Adi, Birim, Miktar
  QPushButton* BitBtn1;       // "Kayıt Ekle (Ins)"
  QPushButton* BitBtn2;       // "Kapat"

  // The quota query on its design statement: one row.
  void FormCreate();
  // The filters: the search's choice fills the pair, a cancelled search
  // empties it; then the rows are read again (Sorgu_Yenile).
  void SpeedButton1Click();
  void SpeedButton2Click();
  // "Select * From Stok_Kota_Tablo Where Kayit_no>0", narrowed by the
  // customer and product codes of the filters, bound as parameters.
  void Sorgu_Yenile();
  // A new row (an empty new row is reused) whose missing customer and
  // product are asked from the searches.
  void BitBtn1Click();
  // Double click on a cell: the product search on a product column, the
  // customer search on a customer column.
  void DBGrid1DblClick(const QModelIndex& index);

  // The searches, modally; false when cancelled. The row holds the chosen
  // record's columns (Mal_Kodu, Mal_Adi, Birim; Cari_Kod, Ad).
  bool searchProduct(QVariantMap& row);
  bool searchCustomer(QVariantMap& row);

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setCustomer(const QVariantMap& row);
  void setProduct(const QVariantMap& row);
  void deleteCurrentRow();
};

extern TFormStok_Kota* FormStok_Kota;

// Purchase price entry: the supplier prices of Fiyat_Takip kept by hand on
// the shared DataModule1->TableFiyat_Duzenle, one row per product and
// supplier (Islem_no -1; the documents write their own rows with the line's
// number). New rows take the card's purchase currency, VAT rate and status;
// the filter strip lists one product's or one supplier's rows.
//
// A child window of the frame that exists once (FormAlis_Fiyat_Listesi_Hazirla
// while it is open).
#pragma once
#include <QWidget>

class DataGrid;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBNumberEdit;
class EntryActions;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormAlis_Fiyat_Listesi_Hazirla : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAlis_Fiyat_Listesi_Hazirla(QWidget* parent = nullptr);
  ~TFormAlis_Fiyat_Listesi_Hazirla() override;

  DBEdit* DBEdit1;              // Mal_Kodu, read-only
  QToolButton* SpeedButton1;    // the product search
  DBEdit* DBEdit2;              // Urun_Adi
  DBEdit* DBEdit3;              // Firma_Kod, read-only
  QToolButton* SpeedButton2;    // the supplier search
  DBEdit* DBEdit4;              // Firma_Ad, read-only
  DBEdit* DBEdit5;              // Firma_Tel, read-only
  DBNumberEdit* DBEdit6;        // Fiyat
  DBComboBox* DBComboBox1;      // Doviz, the currencies of Para
  DBComboBox* DBComboBox2;      // Kdv_Oran, the rates of Kdv
  DBComboBox* DBComboBox3;      // Kdv_Durum: "Dahil", "Dahil Değil"
  DBDateEdit* DBDateEdit1;      // Tarih
  DBNumberEdit* DBEdit7;        // Kat_Sayi
  QLineEdit* Edit1;             // filter: product code
  QToolButton* SpeedButton3;    // filter: product search
  QLineEdit* Edit2;             // filter: supplier code
  QToolButton* SpeedButton4;    // filter: supplier search
  DataGrid* DBGrid1;            // the rows
  QPushButton* BitBtnYeni;      // "Yeni (F8)"
  QPushButton* BitBtnKaydet;    // "Kaydet (F2)"
  QPushButton* BitBtnDegistir;  // "Değiştir (F7)"
  QPushButton* BitBtnSil;       // "Sil (F10)"
  QPushButton* BitBtnIptal;     // "İptal (Esc)"
  QPushButton* BitBtnKapat;     // "&Kapat (Esc)"
  EntryActions* actions;

  // "Select * From Fiyat_Takip", every row.
  void FormShow();
  // A new row, then the product search and, while it has none, the supplier
  // search; the focus goes to the price.
  void BitBtnYeniClick();
  // Product and supplier are required (a notice for each); the row is saved
  // with Islem_no -1.
  void BitBtnKaydetClick();
  void BitBtnSilClick();
  // The product search of the row being edited: code, purchase VAT rate,
  // currency and VAT status from the chosen card.
  void Urun_Sec();
  // The supplier search of the row being edited.
  void Firma_Sec();
  // The filter strip's searches; a cancelled search clears its box.
  void SpeedButton3Click();
  void SpeedButton4Click();
  // The rows of the filter: Kayit_No above 0, the chosen product and
  // supplier, ordered by product and price.
  void Filtrele();
  void Buton_Durum();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  int listener_ = 0;
};

extern TFormAlis_Fiyat_Listesi_Hazirla* FormAlis_Fiyat_Listesi_Hazirla;

// The product information browser ("Ürün Bilgisi"): a modeless child window,
// open once, that lists the stock cards with a chosen price level and prints
// from the list: remaining stock, price lists, shelf labels, product barcodes
// and serial-number barcodes. It changes no data.
//
// Nothing is listed until the first filtering ("Filitre Et (F11)"). The
// list's price column is the chosen price ("Satış Fiyatı Belirle") times the
// factor ("X"), worked out as the rows are read. The barcode query and the
// serial query follow the current product: whenever the product row changes
// while one of them is open, each of its parameters named as a column of the
// list (Mal_Kodu, Mal_Adi, Mal_Grubu, Kullanilmiyan) takes that column's value
// in the current row and the query is read again.
//
// Templates come from Sistem.Fatura_Yol ("Kalan_Mal_Listesi", "Fiyat_Listesi",
// "Birim_Fiyat", "Barkod", "Barkod_M", "Seri_No_Barkod"), else the shipped
// ones. Each row reaches the template under the column's name and under the
// report dataset's name with it ("frDBDataSetUrun.Mal_Kodu").
#pragma once
#include <QDialog>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>

class DataGrid;
class Dataset;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

class TFormUrunBilgisi : public QDialog {
  Q_OBJECT
 public:
  explicit TFormUrunBilgisi(QWidget* parent = nullptr);
  ~TFormUrunBilgisi() override;

 private:
  std::unique_ptr<Dataset> list_, serials_, barcodes_, labels_;  // made before the references below

 public:
  Dataset& TableCinsAra;           // the product list: Stok, Depo_Kalan, Fiyati, Fiyati_Kur
  Dataset& ADOQueryStokSeri;       // serial barcodes of the products in stock
  Dataset& QueryBarkod;            // 13-character barcodes (panel and barcode templates)
  Dataset& QueryStok_Birim_Fiyat;  // units marked for labels, with the product's name, group and VAT

  QLineEdit* EditMal_Kodu;  // code prefix
  QLineEdit* EditMal_Adi;   // name prefix
  QComboBox* ComboBox4;     // group: "Hepsi", Mal_Grup
  QComboBox* ComboBox3;     // "Kullanılan", "Kullanılmıyan"
  QComboBox* ComboBox2;     // order: "Stok Kodu", "Stok Adı", "Stok Grubu"
  QComboBox* ComboBox1;     // price level
  QLineEdit* dxCalcEdit1;   // price factor
  QCheckBox* CheckBox2;     // barcode kind: checked "Hepsi", unchecked "EAN", grayed "PLU"
  QComboBox* ComboBox5;     // warehouse: " " (any) and Depo
  QPushButton* BitBtn1;     // "Filitre Et (F11)"
  DataGrid* DBGrid1;        // the product list
  QFrame* Panel1;           // the barcode panel
  QCheckBox* CheckBox1;     // "Aktif Ürüne Ait Barkodu Göster"
  DataGrid* DBGrid2;        // the barcode query

  QAction* KalanStokYazdir;   // "Kalan Stokları Yazdır"
  QAction* KalanStokDuzenle;  // "Rapor Düzenle"
  QAction* ExcelKaydet;       // "Excel Olarak Kaydet"
  QAction* HtmlKaydet;        // "HTML Olarak Kaydet"
  QAction* FiyatListesi;      // "Fiyat Listesi Çıkart"
  QAction* FiyatDuzenle;      // "Fiyat Listesi Düzenle"
  QAction* EtiketCikart;      // "Etiket Çıkart"
  QAction* EtiketDuzenle;     // "Etiket Düzenle"
  QAction* BarkodCikart;      // "Barkod"
  QAction* BarkodDuzenle;     // "Barkod Düzenle"
  QAction* SeriNoBarkod;      // "Seri Numarası Barkodu"
  QAction* Ozellikler;        // "Özellikleri Göster (F5)"
  QAction* Kapat;             // "Kapat"
  QAction* BarkodMCikart;     // "Barkod Çıkart" of the barcode panel

  // The column of Stok the price entry reads and its currency column; both
  // empty when no entry is chosen.
  QString priceColumn() const;
  QString currencyColumn() const;
  // Whether the factor box holds a number.
  bool factorValid() const;

  Q_INVOKABLE void BitBtn1Click();  // the filter
  void CheckBox1Click();
  void KalanStokYazdirClick();
  void ExcelKaydetClick();
  void HtmlKaydetClick();
  void FiyatListesiClick();
  void EtiketCikartClick();
  void BarkodCikartClick();
  void SeriNoBarkodClick();
  void OzelliklerClick();
  void BarkodMCikartClick();
  // Opens a template in the designer ("Kalan_Mal_Listesi", ...).
  void designTemplate(const QString& name);

  // Rows of a dataset for a template, each column under its own name and
  // under "<prefix>.<name>"; only the current row when currentOnly.
  static QVector<QVariantMap> reportRows(Dataset& data, const QString& prefix, bool currentOnly = false);
  // Where "Barkod Çıkart" prints: a PDF file instead of the printer when set
  // (tests, and workstations without a printer).
  static void setPrintPdfFile(const QString& file);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fillChoices();
  void calculate(Dataset& row);
  void listMoved();
  void followList(Dataset& detail);
  void buildPanelQuery();
  void showTemplate(const QString& name, const QVector<QVariantMap>& rows, bool design = false);
  QString productConditions(const QString& qualifier) const;
  void bindProductParams(Dataset& query, bool withCodes) const;
  void factorEdited();

  int listListener_ = 0;
  QString lastFactor_ = QStringLiteral("1");
};

extern TFormUrunBilgisi* FormUrunBilgisi;

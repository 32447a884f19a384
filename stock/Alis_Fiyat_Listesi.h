// Purchase price lists: the supplier prices of Fiyat_Takip with the product's
// name and the supplier's card, grouped by supplier, filtered by product
// range, group range and supplier; chosen rows are collected into a second
// list of products to buy, which is printed and exported. Changes no data.
//
// A child window of the frame that exists once (FormAlis_Fiyat_Listesi while
// it is open).
#pragma once
#include <QStringList>
#include <QWidget>

class DataGrid;
class Dataset;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormAlis_Fiyat_Listesi : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAlis_Fiyat_Listesi(QWidget* parent = nullptr);
  ~TFormAlis_Fiyat_Listesi() override;

  Dataset* QueryAlis_Fiyat;      // the price rows, filtered
  Dataset* QueryAlacak_Listesi;  // the selected rows

  QLineEdit* Edit1;  // "Ürün Kodu1"
  QLineEdit* Edit2;  // "Ürün Adı1"
  QToolButton* SpeedButton1;
  QLineEdit* Edit3;  // "Ürün Kodu2"
  QLineEdit* Edit4;  // "Ürün Adı2"
  QToolButton* SpeedButton2;
  QLineEdit* Edit5;  // "Ürün Grup1"
  QToolButton* SpeedButton3;
  QLineEdit* Edit6;  // "Ürün Grup2"
  QToolButton* SpeedButton4;
  QLineEdit* Edit7;  // "Firma": supplier code
  QLineEdit* Edit8;  // "Bilgisi": supplier name
  QToolButton* SpeedButton5;
  QPushButton* SpeedButtonFiltre;  // "Filitre Et", a toggle
  DataGrid* dxDBGrid1;             // "TOPLU FİYAT LİSTESİ"
  QPushButton* BitBtn1;            // "Yazdır"
  QPushButton* BitBtn2;            // "Rapor Düzenle"
  QPushButton* BitBtn3;            // "Excel'e Aktar"
  QPushButton* BitBtn4;            // "Html Olarak Kaydet"
  QPushButton* BitBtn5;            // "Seçili Olan Kayıtları Aktar"
  DataGrid* dxDBGrid2;             // "SEÇİLİ ÜRÜNLERİN LİSTESİ"
  QPushButton* BitBtn6;            // "Seçili Olan Kayıtları Sil"
  QPushButton* BitBtn7;            // "Yazdır"
  QPushButton* BitBtn8;            // "Rapor Düzenle"
  QPushButton* BitBtn9;            // "Excel'e Aktar"
  QPushButton* BitBtnKapat;        // "Kapat"

  // The Kayit_No values of the selection, as texts, in the order added.
  QStringList Secilenler;

  // The price rows: with the filter pressed narrowed by the strip, ordered
  // by supplier and product.
  void Filtrele();
  // Adds the price rows' numbers to the selection (each once), then rebuilds
  // the second list.
  void Ekle(const QList<qint64>& kayitlar);
  void BitBtn5Click();
  void BitBtn6Click();
  // The second list again from the selection; closed when it is empty.
  void Secilenleri_Ac();
  // The shipped or the company's template over a list; design opens the designer.
  void Yazdir(Dataset* data, const QString& sablon, bool design);

 private:
  QList<qint64> selectedNumbers(DataGrid* grid, Dataset* data) const;
};

extern TFormAlis_Fiyat_Listesi* FormAlis_Fiyat_Listesi;

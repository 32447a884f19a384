// Serial and movement tracking ("Stok Takip İşlemi"): the stock-affecting
// document lines (Satis_Alt with Stok "EVET") of one card with the customer
// of the current line (item view, "Stok"), or of one customer with the card
// of the current line (customer view, "Cari"); the card's serial register
// (Barkod) and the serial numbers the current line moved (Seri_no).
//
// Opening: "TFormStok_Takip" with
//   mode "Stok Koduna Göre" (default) and key = Mal_Kodu: the item view on
//   that card; mode "Müşteriye Göre" and key = Musteri_No: the customer view
//   on that customer. A request with a key reuses the open window
//   (FormStok_Takip), switching it to the view asked for; the main menu's
//   two commands (no key) always make a new one, the customer command
//   ("Müşteri Seri Numarasına Göre") in the customer view.
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class DBEdit;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
struct WindowRequest;

class TFormStok_Takip : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStok_Takip(QWidget* parent = nullptr);
  ~TFormStok_Takip() override;

  // The card: Mal_Kodu, Mal_Adi, Mal_Grubu, Marka, Model, Kalan_Mal, Birim.
  DBEdit* DBEdit1;
  DBEdit* DBEdit2;
  DBEdit* DBEdit3;
  DBEdit* DBEdit4;
  DBEdit* DBEdit5;
  DBEdit* DBEdit6;
  DBEdit* DBEdit7;
  QPushButton* BitBtn1;        // the card picker (item view)
  // The customer: Musteri_No, Cari_Kod, Ad, Soyad, Tel, Yetkili_Email.
  DBEdit* DBEdit8;
  DBEdit* DBEdit9;
  DBEdit* DBEdit10;
  DBEdit* DBEdit11;
  DBEdit* DBEdit12;
  DBEdit* DBEdit13;
  QToolButton* SpeedButton1;   // the customer picker (customer view), F6
  QLabel* Label15;             // the view: "Stok" or "Cari" (hidden)
  QComboBox* ComboBox1;        // the kind ("Hepsi" first)
  DataGrid* DBGrid2;           // the lines
  DataGrid* dxDBGrid1;         // the card's serial register
  DataGrid* DBGrid3;           // the serial numbers of the current line

  QAction* ToolButton1;        // "Stok Koduna Göre" (F2)
  QAction* ToolButton2;        // "Müşteriye Göre" (F3)
  QAction* ToolButton3;        // "Harekete Konumlan" (F12)
  QAction* ToolButton4;        // "Kapat" (Ctrl+F4)

  Dataset& TableStok();
  Dataset& TableMusteri();
  Dataset& TableIslem();
  Dataset& TableSeri_no();
  Dataset& TableSSeri_No();

  // The item view on the first card in code order; the customer view on
  // the first customer. The menu's commands run them by name before the
  // window shows.
  Q_INVOKABLE void ToolButton1Click();
  Q_INVOKABLE void ToolButton2Click();
  // The card (item view) or the customer (customer view) re-pointed; the
  // lines and the other side follow. False when no row has the key.
  bool showCard(const QString& malKodu);
  bool showCustomer(const QString& musteriNo);
  void BitBtn1Click();
  void SpeedButton1Click();
  // The kind box changed: the lines of the current card or customer, of
  // that kind ("Hepsi": every kind). Another card or customer brings the
  // box back to "Hepsi".
  void ComboBox1Change();
  // Opens the current line's document.
  void ToolButton3Click();

  static QWidget* fromRequest(const WindowRequest& request);

 private:
  struct Private;
  std::unique_ptr<Private> d;
  void loadLines();
  void loadAllLines();
  void lineChanged();
  bool itemView() const;
};

extern TFormStok_Takip* FormStok_Takip;

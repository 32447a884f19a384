// Critical and maximum stock levels ("Kritik & Azami Stok Durumu"): the
// stock cards in use with their remaining quantity, their critical and
// maximum levels and the cheapest supplier price known for them (Fiyat_Takip
// rows of suppliers with a code, each price converted to local currency at
// its currency's current Para.Kur). A card without a supplier price, or whose
// prices are all in a currency missing from Para, is not listed.
//
// "Filitre Et" narrows by the code and group ranges, "Kritik" (remaining at
// or below the critical level), "Azami" (at or above the maximum) and the
// last purchase date (that day whole), every value bound, and writes one row
// per item into the work table Kritik_Azami_Rapor (private to the report
// connection, one transaction: a failed run leaves the last rows). The grid
// shows the work table with the supplier's name and telephone.
//
// "&Yazdır" previews the template "Kritik_Azami", "&Rapor Düzenle" designs
// it; the exports write the grid. F3 and the pop-up menu open the item's
// other prices, features, card and movements by window name. One window at
// a time (FormKritik_Azami), a child of the frame.
#pragma once
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class Report;

class TFormKritik_Azami : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> tablo_;  // made before the references below
  std::unique_ptr<Dataset> musteri_;

 public:
  explicit TFormKritik_Azami(QWidget* parent);
  ~TFormKritik_Azami() override;

  // The work table Kritik_Azami_Rapor on the report connection, by supplier
  // and item, with the lookups Ad and Tel of the supplier's customer card.
  Dataset& TableKritik_Azami;

  QLineEdit* Edit1;  // "Ürün Kodu1"
  QLineEdit* Edit3;  // "Ürün Adı1"
  QLineEdit* Edit2;  // "Ürün Kodu2"
  QLineEdit* Edit4;  // "Ürün Adı2"
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QLineEdit* Edit5;  // "Ürün Grubu1"
  QLineEdit* Edit6;  // "Ürün Grubu2"
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QComboBox* ComboBox1;   // "Azami/Kritik": "Hepsi", "Azami", "Kritik"
  QCheckBox* CheckBox1;   // "Son Alış Tarihi"
  DateEdit* DateTimePicker1;
  QPushButton* BitBtn1;   // "Filitre Et"
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn2;   // "&Yazdır"
  QPushButton* BitBtn3;   // "&Rapor Düzenle"
  QPushButton* BitBtn4;   // "&Excel'e Aktar"
  QPushButton* BitBtn5;   // "&Html Olarak Kaydet"
  QPushButton* BitBtn6;   // "Diğer Alış Fiyatı (F3)"
  QPushButton* BitBtn7;   // "&Kapat (Esc)"
  DataGrid* dxDBGrid1;
  QMenu* PopupMenu1;
  QAction* GenelBilgileri;  // Ctrl+G
  QAction* StokHareketi;    // Ctrl+F1
  QAction* GrupHareketi;    // Ctrl+F2
  QAction* SeriNoluHareket; // Ctrl+H
  QAction* Ozellikleri;     // F5

  // "Filitre Et": the cheapest price row of each item into the work table,
  // then the grid reread. Returns the rows written. An empty list while
  // purchases write no supplier prices (Sistem.Son_Alis_Uyg off) tells why.
  int BitBtn1Click();
  // The template over the work table. Throws UserError when neither the
  // company nor the program has it.
  Report Rapor();
  void DigerAlisFiyati();            // F3
  void Git(const QString& pencere);  // the pop-up menu's windows

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tabloAc();
};

extern TFormKritik_Azami* FormKritik_Azami;

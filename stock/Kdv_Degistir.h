// The bulk change of stock cards ("Toplu Değişim", modal): one attribute of
// many cards at once. The cards are chosen by group, by code or by VAT rate;
// the change is the VAT rate and status of chosen price levels, prices with
// their currency, prices scaled by a factor, missing barcodes, the sales or
// purchase discount, or the currency of chosen price levels.
//
// The VAT, price, discount and currency changes by group or code run as
// generated "Update Stok" statements (every value and code bound); the scaled
// prices and the barcodes go card by card through DataModule2->TableStok, so
// the card's posting rules run for each. Every run is one transaction: a card
// or statement refused rolls the whole run back.
#pragma once
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFormKdv_Degistir : public QDialog {
  Q_OBJECT
 public:
  // The kinds of change, in the order of RadioGroup1.
  enum Secim { Kdv, Fiyat, Oran, Barkod, SatisIskontosu, AlisIskontosu, DovizCinsi };
  // The criteria, in the order of ComboBox1.
  enum Kriter { GrubaGore, StokKodlarinaGore, KdvOraninaGore };

  explicit TFormKdv_Degistir(QWidget* parent = nullptr);

  QComboBox* ComboBox1;        // "Neye Göre": the criterion
  QListWidget* CheckListBox1;  // the items of the criterion, checkable
  QLineEdit* Edit1;            // "Stok Kodu1" (read-only, filled by SpeedButton1)
  QLineEdit* Edit2;            // "Stok Kodu2" (read-only, filled by SpeedButton2)
  QPushButton* SpeedButton1;
  QPushButton* SpeedButton2;
  QPushButton* BitBtn1;            // "İşaretle"
  QPushButton* BitBtn4;            // "Tümünü Seç"
  QListWidget* CheckListBox2;      // "Hangi Fiyatların": the six price levels
  QGroupBox* RadioGroup1;          // "Seçim"
  QButtonGroup* RadioGroup1Items;  // its buttons, ids as Secim
  QLineEdit* dxCurrencyEdit1;      // "Yeni Değer"
  QComboBox* ComboBox2;            // VAT status or currency
  QSpinBox* SpinEdit1;             // rounding position of "Oran"
  QComboBox* ComboBox3;            // base of scaled sales prices
  QPushButton* BitBtn2;            // "İşlemi Tamamla"
  QPushButton* BitBtn3;            // "&Kapat"

  void FormShow();
  void ComboBox1Change();
  void RadioGroup1Click();
  void BitBtn1Click();
  void BitBtn4Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void BitBtn2Click();

  // The chosen kind of change.
  int secim() const;

 private:
  QStringList checkedItems() const;
  QList<int> checkedLevels() const;
  int statementRoute(int secim, int kriter, double deger, const QString& c);
  int rateRoute(int secim, double deger, const QString& c);
  int cardRoute(int secim, int kriter, double deger);
};

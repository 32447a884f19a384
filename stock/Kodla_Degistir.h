// The price change by special code ("Kodla Fiyat Değiştir", modal): every
// price of every stock card that Stok_Ozel_Kod labels with the chosen code
// gets one new price and currency, card by card through
// DataModule2->TableStok. The run is one transaction.
#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFormKodla_Degistir : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKodla_Degistir(QWidget* parent = nullptr);

  QComboBox* ComboBox2;        // "Özel Kod"
  QLineEdit* dxCurrencyEdit1;  // "Yeni Değer"
  QComboBox* ComboBox1;        // the currency
  QPushButton* BitBtn1;        // "Değiştir"
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn2;  // "&Kapat"

  void FormShow();
  void BitBtn1Click();
};

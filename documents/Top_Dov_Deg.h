// The bulk currency change of a document ("Toplu Döviz Değişikliği"): the
// document's rate grid and three answers the invoice and order windows read
// afterwards to change all their lines at once: the currency to convert the
// prices into, a profit rate, and a price list of the stock cards.
//
//   WindowRequest r{QStringLiteral("TFormTop_Dov_Deg")};
//   r.dataSource = &rates;   // the document's rate rows: Kisaltma, Doviz, Kur
//   r.showing = Showing::Modal;
//   QVariant answers;
//   if (windows::exec(r, &answers) == QDialog::Accepted) ...
//
// - "Toplu Döviz Değişikliği Yapılacak Döviz" (ComboBox1) offers
//   "Değiştirme" (no change) and then the Kisaltma of every rate row in row
//   order; the profit rate (dxCalcEdit1) is typed only while "Değiştirme"
//   is chosen; "Fiyat Türü Değişimi" (ComboBox2) offers " " (no change) and
//   the six price lists.
// - Its choice, on OK, is a QVariantMap: "Doviz" the code to convert every
//   line's price into (empty: keep the currencies), "Karlilik" the profit
//   rate as a number (0 unless "Değiştirme" is chosen), "Fiyat_Turu" the
//   index of the price list (0: none, 1 to 4 "Satış Fiyatı1" to 4, 5 and 6
//   "Alış Fiyatı1" and 2) and "Fiyat_Turu_Adi" its text. A profit rate that
//   is no number keeps the dialog open.
// - A rate row being typed is saved however it closes; Down on the last row
//   leaves no new row; Kur is shown in the price format.
#pragma once
#include "common/PickerDialog.h"

class DataGrid;
class Dataset;
class QComboBox;
class QLabel;
class QLineEdit;

class TFormTop_Dov_Deg : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormTop_Dov_Deg(QWidget* parent = nullptr);
  ~TFormTop_Dov_Deg() override;

  // The grid on the document's rate rows (opened when closed), and the
  // currencies of ComboBox1 from them.
  void bindRates(Dataset* rates);

  DataGrid* DBGrid1;
  QLabel* Label1;          // "Toplu Döviz Değişikliği Yapılacak Döviz"
  QComboBox* ComboBox1;    // "Değiştirme", then the document's currencies
  QLabel* Label2;          // "Uygulanacak Karlılık Oranı"
  QLineEdit* dxCalcEdit1;  // the profit rate, "0" at first
  QLabel* Label3;          // "Fiyat Türü Değişimi"
  QComboBox* ComboBox2;    // " ", the six price lists

  // The profit rate is typed only while "Değiştirme" is chosen.
  void ComboBox1Change();

  void done(int result) override;

 protected:
  QVariant chosen() const override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  void showEvent(QShowEvent* event) override;
};

// The dialog while it is open.
extern TFormTop_Dov_Deg* FormTop_Dov_Deg;

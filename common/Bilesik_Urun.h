// The one-value dialog of composite products: the number of products
// entered, or a new total, typed under two lines naming the product.
#pragma once
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormBilesik_Urun : public QDialog {
  Q_OBJECT

 public:
  explicit TFormBilesik_Urun(QWidget* parent = nullptr);

  QLabel *Label1, *Label2;  // the product's code and name, set by the caller
  QLineEdit* dxCalcEdit1;   // the value, "1,00" at first
  QPushButton *BitBtn1, *BitBtn2;  // "Tamam" (default), "İptal"

  // The typed value once accepted.
  double value() const { return value_; }

  // OK: a text that is a number ("," or "." decimals, thousands marks
  // allowed) accepts the dialog, with the number in the "choice" property;
  // anything else is told and the dialog stays open on the edit.
  void BitBtn1Click();

 private:
  double value_ = 0;
};

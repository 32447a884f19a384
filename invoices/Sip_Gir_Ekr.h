// "Sipariş Giriş": the quantity taken from one order line, typed under the
// line's item code and name.
#pragma once
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormSip_Gir_Ekr : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSip_Gir_Ekr(QWidget* parent = nullptr);

  QLabel* Label1;                  // "Sipariş Miktarı"
  QLabel *Label2, *Label3;         // the order line's item code and name
  QLineEdit* dxCurrencyEdit1;      // the quantity, in Miktar_Formati
  QPushButton *BitBtn1, *BitBtn2;  // "OK" (Enter), "İptal" (Esc)

  // The quantity shown, selected for typing over.
  void setValue(double miktar);
  // The typed quantity once accepted (also the "choice" property).
  double value() const { return value_; }

  // OK: a number ("," or "." decimals, thousands marks allowed; empty is 0)
  // accepts; anything else is told and the dialog stays on the edit.
  void BitBtn1Click();

  // What a typed quantity gives an order line open by `acik`: the open
  // quantity for more than it or for a negative one (or a cancel, nullopt),
  // else what was typed.
  static double Miktar_Siniri(std::optional<double> girilen, double acik);

 private:
  double value_ = 0;
};

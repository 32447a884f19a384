// The calculator "Hesap Makinası": a modal dialog that document windows and
// other entry windows open on the focused number field (their "Hesap
// Makinası" command, F7), starting from the field's value. Beside the
// keypad dxCalculator1 it holds the rate edit dxCurrencyEdit1 and two keys
// that chain a rate over a running base B (100 at the start) and a sum S
// (0 at the start):
//   "Banka Vade Oranı (F6)", r the rate: B := (1 − r) × B; S := S + B;
//     B := 100; the keypad and the rate edit show S; S := 0.
//   "Bileşik Faiz (F10)": B := (1 − r) × B; S := S + B; B := S + 100; the
//     keypad and the rate edit show 0. S stays, so several F10 steps add up
//     until F6 shows the total.
// The keypad's clear key (C, Esc, Delete) starts both again (B 100, S 0).
// "&Aktar (F4)" closes with OK, the result being what "=" shows (an
// operation still waiting for its second number is done first); "İp&tal
// (F8)" cancels. On showing the keypad has the focus.
//
// Opened by name, modally (data/Hesap_Makinesi_Ac.h opens it on the focused
// field of a document window):
//   WindowRequest r{QStringLiteral("TFormHesapMakinasi")};
//   r.showing = Showing::Modal;
//   r.extra["value"] = 12.5;               // the number it starts with; 0 without
//   r.extra["displayFormat"] = "#.0,000000";  // the rate edit's; ",0.000000 ;-,0.000000 " without
//   QVariant result;
//   if (windows::exec(r, &result) == QDialog::Accepted) ... result.toDouble()
// Its choice is the result, a double.
#pragma once
#include <QDialog>

class CalculatorPad;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class TFormHesapMakinasi : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHesapMakinasi(QWidget* parent = nullptr);
  ~TFormHesapMakinasi() override;

  QLineEdit* Edit1;              // the keypad's display
  CalculatorPad* dxCalculator1;  // the keypad
  QLineEdit* dxCurrencyEdit1;    // the rate r
  QPushButton* BitBtn1;          // "&Aktar (F4)": OK
  QPushButton* BitBtn2;          // "İp&tal (F8)": cancel
  QPushButton* BitBtn3;          // "Banka Vade Oranı (F6)"
  QPushButton* BitBtn4;          // "Bileşik Faiz (F10)"

  // The keypad's number (shown as a new operand) and the display format of
  // the rate edit, as an opener sets them.
  void setValue(double value);
  void setRateFormat(const QString& mask);
  // The rate edit's number (0 when it holds none) and a new one for it.
  double rate() const { return rate_; }
  void setRate(double value);
  // The running base B and sum S.
  double base() const { return base_; }
  double sum() const { return sum_; }

  void BankaVadeOraniClick();  // F6
  void BilesikFaizClick();     // F10
  // OK: the pending operation done, the result becomes the choice. While the
  // display says a division failed there is no result and the dialog stays.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void restart();
  void showRate();

  double base_ = 100;
  double sum_ = 0;
  double rate_ = 0;
  QString rateFormat_;
};

// The open calculator, nullptr while none is open.
extern TFormHesapMakinasi* FormHesapMakinasi;

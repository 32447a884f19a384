// The keypad of the calculators: the shared calculator window
// (TFormParaDonustur, common/ParaDonustur.h) and the modal calculator of the
// document windows (TFormHesapMakinasi, documents/Hesap_Makinasi.h).
#pragma once
#include <QWidget>

class QAbstractButton;
class QLineEdit;

// A keypad whose display is an edit: digits, the workstation's decimal
// separator, "+", "−", "×", "÷", "=", "C" and "±". A key reads the number the
// edit shows and writes its result there; what is typed into the edit is the
// number being entered. While the keypad has the focus the keyboard works it
// too: digits, "," or ".", + - * /, Enter or "=", Esc or Delete for C,
// Backspace, F9 for ±.
class CalculatorPad : public QWidget {
  Q_OBJECT
 public:
  explicit CalculatorPad(QLineEdit* display, QWidget* parent = nullptr);

  // Presses a key by its caption ("7", ",", "+", "=", "C", "±"; "-" for "−").
  void press(const QString& key);
  // The key of that caption, nullptr when there is none.
  QAbstractButton* button(const QString& key) const;
  // Shows a number as a new operand: an operation waiting for its second
  // number keeps waiting, and the next digit starts a new number.
  void showOperand(double value);
  // The number the display shows (0 while it says a division failed).
  double value() const { return shown(); }
  // Whether the display says that a division by zero failed.
  bool failed() const { return failed_; }

 Q_SIGNALS:
  // "C" (or Esc, Delete) was pressed: the display shows 0 and nothing waits.
  void cleared();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Op { None, Add, Subtract, Multiply, Divide };
  double shown() const;
  void show(double value);
  void digit(QChar d);
  void decimal();
  void negate();
  void backspace();
  void operation(Op op);
  void equals();
  void clear();
  bool apply(double operand);

  QLineEdit* display_;
  double accumulator_ = 0;
  Op pending_ = Op::None;
  bool replace_ = true;   // the next digit starts a new number
  bool operand_ = false;  // the display holds a number not yet used by an operation
  bool failed_ = false;   // the display says that a division by zero failed
};

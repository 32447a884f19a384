/*
 * Runs a calculator on an edit it is given: buttons and keys end in the same handlers, which
 * rewrite the edit's text and a few flags. The text is itself the current operand, parsed when an
 * operation needs it, while accumulator_ holds the running result and pending_ the operation
 * waiting for its second number. Operations run left to right without precedence, so 2 + 3 × 4 =
 * gives 20. After a division by zero, operators, =, ± and Backspace do nothing until new input,
 * showOperand() or C clears failed_.
 */
#include "common/CalculatorPad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "data/Fields.h"
#include "platform/DisplayFormat.h"

namespace {

// A double keeps up to 15 significant decimal digits without loss, so the digit keys stop adding
// there.
constexpr int kMaxDigits = 15;

QString sep() { return QString(displayformat::settings().decimalSeparator); }

// Counts digits only, so a sign or separator does not use up the limit.
int digitCount(const QString& text) {
  int n = 0;
  for (const QChar c : text) n += c.isDigit();
  return n;
}

}  // namespace

CalculatorPad::CalculatorPad(QLineEdit* display, QWidget* parent) : QWidget(parent), display_(display) {
  setFocusPolicy(Qt::StrongFocus);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setSpacing(3);
  struct Key {
    QString caption;
    int row, column, rowSpan = 1, columnSpan = 1;
  };
  // Row and column are followed by the spans: "=" covers rows 3 and 4, "0" covers columns 0 and 1.
  const Key keys[] = {
      {L("C"), 0, 0}, {L("±"), 0, 1}, {L("÷"), 0, 2}, {L("×"), 0, 3},    {L("7"), 1, 0},       {L("8"), 1, 1},
      {L("9"), 1, 2}, {L("−"), 1, 3}, {L("4"), 2, 0}, {L("5"), 2, 1},    {L("6"), 2, 2},       {L("+"), 2, 3},
      {L("1"), 3, 0}, {L("2"), 3, 1}, {L("3"), 3, 2}, {L("="), 3, 3, 2}, {L("0"), 4, 0, 1, 2}, {sep(), 4, 2},
  };
  for (const Key& k : keys) {
    auto* b = new QPushButton(k.caption, this);
    b->setFlat(true);
    // The buttons never take the focus; a click gives it to the pad itself, so the keyboard can
    // carry on from there.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const bool digitKey = k.caption.at(0).isDigit() || k.caption == sep();
    const QString colour = k.caption == L("C") ? L("#b00000") : digitKey ? L("#000000") : L("#0000a0");
    b->setStyleSheet(L("QPushButton { border: 1px solid #9a9a9a; border-radius: 2px; background: #f4f4f4; "
                       "font-weight: bold; color: %1; } QPushButton:pressed { background: #c8d4e6; }")
                         .arg(colour));
    grid->addWidget(b, k.row, k.column, k.rowSpan, k.columnSpan);
    connect(b, &QPushButton::clicked, this, [this, caption = k.caption] {
      setFocus(Qt::MouseFocusReason);
      press(caption);
    });
  }
  // What the user types into the edit is the number being entered.
  connect(display_, &QLineEdit::textEdited, this, [this] {
    // textEdited comes from the user's edits and not from setText(), so the pad's own writes to
    // the display do not touch these flags.
    replace_ = false;
    operand_ = true;
    failed_ = false;
  });
}

QAbstractButton* CalculatorPad::button(const QString& key) const {
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->text() == key) return b;
  return nullptr;
}

void CalculatorPad::press(const QString& key) {
  if (key.size() == 1 && key.at(0).isDigit()) return digit(key.at(0));
  if (key == sep()) return decimal();
  if (key == L("+")) return operation(Op::Add);
  if (key == L("−") || key == L("-")) return operation(Op::Subtract);
  if (key == L("×")) return operation(Op::Multiply);
  if (key == L("÷")) return operation(Op::Divide);
  if (key == L("=")) return equals();
  if (key == L("C")) return clear();
  if (key == L("±")) return negate();
}

// A handled key returns without reaching the base class and stays accepted, so Enter and Esc work
// the calculator instead of closing a surrounding dialog. Other keys go to QWidget, which lets
// them pass on to the parent.
void CalculatorPad::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return equals();
    case Qt::Key_Escape:
    case Qt::Key_Delete: return clear();
    case Qt::Key_Backspace: return backspace();
    case Qt::Key_F9: return negate();
    default: break;
  }
  if (text.size() == 1) {
    const QChar c = text.at(0);
    if (c.isDigit()) return digit(c);
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) return decimal();
    if (c == QLatin1Char('+')) return operation(Op::Add);
    if (c == QLatin1Char('-')) return operation(Op::Subtract);
    if (c == QLatin1Char('*')) return operation(Op::Multiply);
    if (c == QLatin1Char('/')) return operation(Op::Divide);
    if (c == QLatin1Char('=')) return equals();
  }
  QWidget::keyPressEvent(event);
}

double CalculatorPad::shown() const {
  if (failed_) return 0;
  // Text that does not parse counts as 0.
  return displayformat::parseNumber(display_->text()).value_or(0.0);
}

void CalculatorPad::show(double value) {
  display_->setText(displayformat::formatNumber(QString(), value));
  display_->setCursorPosition(display_->text().size());
}

// accumulator_ and pending_ are left alone, and operand_ marks the value as entered: with 10 +
// waiting, showing 5 and pressing = gives 15.
void CalculatorPad::showOperand(double value) {
  failed_ = false;
  show(value);
  display_->selectAll();
  replace_ = true;
  operand_ = true;
}

void CalculatorPad::digit(QChar d) {
  QString t = display_->text();
  if (replace_ || failed_) {
    t = d;
  } else if (t == L("0") || t == L("-0")) {
    // Drops the lone zero but keeps a sign before it: "-0" followed by 5 becomes "-5".
    t.chop(1);
    t += d;
  } else if (digitCount(t) < kMaxDigits) {
    t += d;
  }
  display_->setText(t);
  replace_ = false;
  operand_ = true;
  failed_ = false;
}

// A separator that starts a new number gives "0" and the separator; a second one in the same
// number changes nothing.
void CalculatorPad::decimal() {
  QString t = display_->text();
  if (replace_ || failed_)
    t = L("0") + sep();
  else if (!t.contains(sep()))
    t += sep();
  display_->setText(t);
  replace_ = false;
  operand_ = true;
  failed_ = false;
}

void CalculatorPad::negate() {
  if (failed_) return;
  QString t = display_->text();
  if (t.startsWith(QLatin1Char('-')))
    t.remove(0, 1);
  else if (shown() != 0)
    t.prepend(QLatin1Char('-'));
  display_->setText(t);
}

// A result or a failure message cannot be shortened, only a number being entered. Removing the
// last digit of "-7" leaves "0", not a bare sign.
void CalculatorPad::backspace() {
  if (replace_ || failed_) return;
  QString t = display_->text();
  t.chop(1);
  if (t.isEmpty() || t == L("-")) t = L("0");
  display_->setText(t);
}

// Runs the waiting operation on accumulator_ and operand; false (the display
// saying so) when it divides by zero.
bool CalculatorPad::apply(double operand) {
  switch (pending_) {
    // With nothing waiting, the operand becomes the start of a new chain.
    case Op::None: accumulator_ = operand; break;
    case Op::Add: accumulator_ += operand; break;
    case Op::Subtract: accumulator_ -= operand; break;
    case Op::Multiply: accumulator_ *= operand; break;
    case Op::Divide:
      if (operand == 0) {
        display_->setText(L("Sıfıra bölünemez"));
        failed_ = true;
        accumulator_ = 0;
        pending_ = Op::None;
        replace_ = true;
        operand_ = false;
        return false;
      }
      accumulator_ /= operand;
      break;
  }
  return true;
}

void CalculatorPad::operation(Op op) {
  if (failed_) return;
  // A second operator pressed without a new number only replaces the waiting one: 5 + × keeps 5
  // and waits to multiply.
  if (pending_ == Op::None || operand_) {
    if (!apply(shown())) return;
    show(accumulator_);
  }
  pending_ = op;
  replace_ = true;
  operand_ = false;
}

// The display serves as second number even when none was entered, so 5 + = gives 10. Afterwards
// nothing waits: another = does nothing, and a following operator starts from the displayed
// result.
void CalculatorPad::equals() {
  if (failed_ || pending_ == Op::None) return;
  if (!apply(shown())) return;
  show(accumulator_);
  pending_ = Op::None;
  replace_ = true;
  operand_ = false;
}

void CalculatorPad::clear() {
  accumulator_ = 0;
  pending_ = Op::None;
  replace_ = true;
  operand_ = false;
  failed_ = false;
  display_->setText(L("0"));
  // Emitted last, so listeners find the pad already reset.
  Q_EMIT cleared();
}

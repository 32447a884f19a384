/*
 * Runs the calculator dialog: it lays out the controls, chains the rate steps and hands the result
 * over in the "choice" property. The rate is kept as a number in rate_; typing updates it and
 * showRate() writes it back formatted. Buttons come in through signals and function keys through a
 * filter on qApp, and both end in the same methods. Accepting and rejecting both pass done(),
 * which sets or clears the choice.
 */
#include "documents/Hesap_Makinasi.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/CalculatorPad.h"
#include "data/Fields.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormHesapMakinasi* FormHesapMakinasi = nullptr;

namespace {

// Two sections, positive and negative, each with six decimals and a closing space that showRate()
// trims off.
const char* const kRateFormat = ",0.000000 ;-,0.000000 ";

}  // namespace

TFormHesapMakinasi::TFormHesapMakinasi(QWidget* parent) : QDialog(parent), rateFormat_(L(kRateFormat)) {
  setObjectName(L("FormHesapMakinasi"));
  setWindowTitle(L("Hesap Makinası"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setFocusPolicy(Qt::NoFocus);
  Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont big = Edit1->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  Edit1->setFont(big);
  Edit1->setMinimumHeight(30);

  dxCalculator1 = new CalculatorPad(Edit1, this);
  dxCalculator1->setObjectName(L("dxCalculator1"));
  // Pressed before cleared is connected, so this first clear does not run restart(); the
  // constructor calls it itself further down.
  dxCalculator1->press(L("C"));
  connect(dxCalculator1, &CalculatorPad::cleared, this, &TFormHesapMakinasi::restart);

  dxCurrencyEdit1 = new QLineEdit(this);
  dxCurrencyEdit1->setObjectName(L("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const displayformat::Settings& s = displayformat::settings();
  // Allows an optional minus, digits mixed with thousand separators, then one decimal separator
  // with digits. The separators are escaped because a "." would otherwise match any character.
  // With "." and "," as separators, "-1.234,56" passes.
  dxCurrencyEdit1->setValidator(new QRegularExpressionValidator(
      QRegularExpression(L("-?[0-9%1]*(%2[0-9]*)?")
                             .arg(QRegularExpression::escape(QString(s.thousandSeparator)),
                                  QRegularExpression::escape(QString(s.decimalSeparator)))),
      dxCurrencyEdit1));
  // textEdited fires for typing but not for setText(), so the rounded text showRate() writes is
  // not parsed back over rate_. Text that is no number counts as 0.
  connect(dxCurrencyEdit1, &QLineEdit::textEdited, this,
          [this](const QString& text) { rate_ = displayformat::parseNumber(text.trimmed()).value_or(0.0); });
  connect(dxCurrencyEdit1, &QLineEdit::editingFinished, this, &TFormHesapMakinasi::showRate);

  BitBtn1 = namedButton(this, "BitBtn1", L("&Aktar (F4)"));
  BitBtn2 = namedButton(this, "BitBtn2", L("İp&tal (F8)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Banka Vade Oranı (F6)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Bileşik Faiz (F10)"));
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BankaVadeOraniClick(); }); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BilesikFaizClick(); }); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(Edit1);
  layout->addWidget(dxCalculator1, 1);
  auto* rates = new QGridLayout;
  rates->addWidget(dxCurrencyEdit1, 0, 0, 2, 1);
  rates->addWidget(BitBtn3, 0, 1);
  rates->addWidget(BitBtn4, 1, 1);
  rates->setColumnStretch(0, 1);
  layout->addLayout(rates);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  setTabOrder(dxCalculator1, dxCurrencyEdit1);

  setFixedSize(320, 330);
  setRate(0);
  restart();
  qApp->installEventFilter(this);
  FormHesapMakinasi = this;
}

TFormHesapMakinasi::~TFormHesapMakinasi() {
  qApp->removeEventFilter(this);
  // Cleared only while it still points here, so a calculator opened later keeps its own pointer.
  if (FormHesapMakinasi == this) FormHesapMakinasi = nullptr;
}

void TFormHesapMakinasi::setValue(double value) { dxCalculator1->showOperand(value); }

void TFormHesapMakinasi::setRateFormat(const QString& mask) {
  rateFormat_ = mask.isEmpty() ? L(kRateFormat) : mask;
  showRate();
}

void TFormHesapMakinasi::setRate(double value) {
  rate_ = value;
  showRate();
}

void TFormHesapMakinasi::showRate() {
  dxCurrencyEdit1->setText(displayformat::formatNumber(rateFormat_, rate_).trimmed());
}

void TFormHesapMakinasi::restart() {
  base_ = 100;
  sum_ = 0;
}

// With base 100 and rate 0.1 the base becomes 90 and 90 is shown. After one F10 at 0.1 (base 190,
// sum 90) it becomes 171 and the total shown is 261.
void TFormHesapMakinasi::BankaVadeOraniClick() {
  base_ = (1 - rate_) * base_;
  sum_ += base_;
  base_ = 100;
  dxCalculator1->showOperand(sum_);
  setRate(sum_);
  sum_ = 0;
}

// From the start with rate 0.1: base 90, sum 90, next base 190. A second step at 0.1 gives 171,
// sum 261, next base 361.
void TFormHesapMakinasi::BilesikFaizClick() {
  base_ = (1 - rate_) * base_;
  sum_ += base_;
  base_ = sum_ + 100;
  dxCalculator1->showOperand(0);
  setRate(0);
}

void TFormHesapMakinasi::done(int result) {
  if (result == QDialog::Accepted) {
    dxCalculator1->press(L("="));
    // Returning without the base call keeps the dialog open and leaves the choice as it was.
    if (dxCalculator1->failed()) return;
    setProperty("choice", dxCalculator1->value());
  } else {
    setProperty("choice", QVariant());
  }
  QDialog::done(result);
}

void TFormHesapMakinasi::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  dxCalculator1->setFocus(Qt::ActiveWindowFocusReason);
}

// F4, F8, F6 and F10 wherever the focus is in the dialog; Enter in the rate
// edit moves on to the keypad.
bool TFormHesapMakinasi::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out because the keypad's Enter carries it; any other modifier leaves
  // the key alone.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focus == dxCurrencyEdit1;
  switch (key->key()) {
    case Qt::Key_F4:
    case Qt::Key_F8:
    case Qt::Key_F6:
    case Qt::Key_F10: break;
    default:
      if (!enter) return false;
  }
  if (type == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt send the key on as a KeyPress, and that second pass does the
    // work below.
    event->accept();  // the key is the dialog's
    return true;
  }
  switch (key->key()) {
    case Qt::Key_F4: accept(); break;
    case Qt::Key_F8: reject(); break;
    case Qt::Key_F6: guard([this] { BankaVadeOraniClick(); }); break;
    case Qt::Key_F10: guard([this] { BilesikFaizClick(); }); break;
    // Only Enter in the rate edit gets here, as the first switch let nothing else through.
    default: dxCalculator1->setFocus(Qt::TabFocusReason); break;
  }
  return true;
}

#include "common/ParaDonustur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>

#include "data/Fields.h"
#include "platform/DisplayFormat.h"

TFormParaDonustur* FormParaDonustur = nullptr;

namespace {

constexpr int kWidth = 247;
constexpr int kStripHeight = 25;
constexpr int kActiveHeight = 187;

QString sep() { return QString(displayformat::settings().decimalSeparator); }

}  // namespace

// ---------------------------------------------------------------------------
// TFormParaDonustur

TFormParaDonustur::TFormParaDonustur(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(L("FormParaDonustur"));
  setWindowTitle(L("Hesap Makinesi"));
  setAttribute(Qt::WA_DeleteOnClose);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(L("Panel1"));
  auto* strip = new QHBoxLayout(Panel1);
  strip->setContentsMargins(1, 1, 1, 1);
  strip->setSpacing(1);
  SpeedButton1 = new QToolButton(Panel1);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  SpeedButton1->setToolTip(L("Kapat"));
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->setFixedSize(kStripHeight - 2, kStripHeight - 2);
  dxCurrencyEdit1 = new QLineEdit(Panel1);
  dxCurrencyEdit1->setObjectName(L("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dxCurrencyEdit1->setFixedHeight(kStripHeight - 2);
  QFont bold = dxCurrencyEdit1->font();
  bold.setBold(true);
  dxCurrencyEdit1->setFont(bold);
  QPalette red = dxCurrencyEdit1->palette();
  red.setColor(QPalette::Base, Qt::red);
  red.setColor(QPalette::Text, Qt::black);
  dxCurrencyEdit1->setPalette(red);
  // A number: digits, the separators and a leading minus.
  const QString digits = QRegularExpression::escape(QString(displayformat::settings().thousandSeparator));
  dxCurrencyEdit1->setValidator(new QRegularExpressionValidator(
      QRegularExpression(L("-?[0-9%1]*(%2[0-9]*)?").arg(digits, QRegularExpression::escape(sep()))), dxCurrencyEdit1));
  strip->addWidget(SpeedButton1);
  strip->addWidget(dxCurrencyEdit1, 1);

  dxCalculator1 = new CalculatorPad(dxCurrencyEdit1, this);
  dxCalculator1->setObjectName(L("dxCalculator1"));
  dxCalculator1->press(L("C"));
  setTabOrder(dxCurrencyEdit1, dxCalculator1);

  for (QWidget* w : std::initializer_list<QWidget*>{dxCurrencyEdit1, dxCalculator1, SpeedButton1})
    w->installEventFilter(this);
  connect(SpeedButton1, &QToolButton::clicked, this, &QWidget::close);

  setFixedSize(kWidth, kActiveHeight);
  dxCurrencyEdit1->setFocus();
  FormParaDonustur = this;
}

TFormParaDonustur::~TFormParaDonustur() {
  if (FormParaDonustur == this) FormParaDonustur = nullptr;
}

void TFormParaDonustur::setValue(double value) { dxCalculator1->showOperand(value); }

void TFormParaDonustur::bringToFront() {
  if (!isVisible()) return show();  // which comes back here
  raise();
  // Asked of the window system, which may refuse a tool window the focus;
  // inside the program the keyboard is the calculator's at once.
  activateWindow();
  QApplication::setActiveWindow(this);
  dxCurrencyEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormParaDonustur::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (visible) bringToFront();
}

void TFormParaDonustur::FormActivate() { setFixedSize(kWidth, kActiveHeight); }

void TFormParaDonustur::FormDeactivate() { setFixedSize(kWidth, kStripHeight); }

void TFormParaDonustur::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A tool window may share the activation of its parent: only its own counts.
  if (event->type() == QEvent::ActivationChange)
    QApplication::activeWindow() == this ? FormActivate() : FormDeactivate();
}

void TFormParaDonustur::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Gone for every later opening at once, freed once the event loop runs.
  if (FormParaDonustur == this) FormParaDonustur = nullptr;
}

// The strip keeps the top, the keypad the room below it; an inactive window
// is only as high as the strip and hides the keypad under its edge.
void TFormParaDonustur::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Panel1->setGeometry(0, 0, kWidth, kStripHeight);
  dxCalculator1->setGeometry(0, kStripHeight, kWidth, kActiveHeight - kStripHeight);
}

// Enter outside the keypad moves on as Tab does; Up and Down move to the
// previous or next control unless a combo box has the focus.
bool TFormParaDonustur::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (watched == dxCalculator1) return false;
      focusNextPrevChild(true);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (qobject_cast<QComboBox*>(QApplication::focusWidget())) return false;
      focusNextPrevChild(key->key() == Qt::Key_Down);
      return true;
    default: return false;
  }
}

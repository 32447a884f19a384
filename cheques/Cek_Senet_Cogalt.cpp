/*
 * Asks for a number of documents and the days between their due dates, and hands both back in the
 * dialog's "choice" property. OK, Enter on OK, cancelling and closing all end in done(), which
 * lets an acceptance through only with both numbers in range. The caller reads "choice" after the
 * dialog has closed.
 */
#include "cheques/Cek_Senet_Cogalt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/Dialogs.h"

TFormCek_Senet_Cogalt::TFormCek_Senet_Cogalt(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCek_Senet_Cogalt"));
  setWindowTitle(L("Evrak Ürt"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Both boxes start at 0, which is valid for the interval but not for the count.
  const auto spin = [this](const char* name) {
    auto* s = new QSpinBox(this);
    s->setObjectName(L(name));
    // Wide enough that a wrong number reaches the check in done() and is
    // named there instead of being clipped silently.
    s->setRange(-999999, 999999);
    s->setValue(0);
    s->installEventFilter(this);
    return s;
  };
  SpinEdit1 = spin("SpinEdit1");
  SpinEdit2 = spin("SpinEdit2");
  form->addRow(L("Üretilecek Adet"), SpinEdit1);
  form->addRow(L("Vade Gün Aralıkları"), SpinEdit2);
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(L("OK"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  BitBtn2 = new QPushButton(L("İptal"), this);
  BitBtn2->setObjectName(L("BitBtn2"));
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    // Keeps either button from becoming the default one, so Enter acts only as eventFilter()
    // decides.
    b->setAutoDefault(false);
    b->installEventFilter(this);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(SpinEdit1, SpinEdit2);
  setTabOrder(SpinEdit2, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  SpinEdit1->setFocus();
}

// Returning without calling QDialog::done() keeps the dialog open for a correction.
void TFormCek_Senet_Cogalt::done(int result) {
  if (result == QDialog::Accepted) {
    // What is typed but not yet taken by the box counts.
    SpinEdit1->interpretText();
    SpinEdit2->interpretText();
    const int adet = SpinEdit1->value();
    const int aralik = SpinEdit2->value();
    QSpinBox* wrong = nullptr;
    QString message;
    // Only the first failure is reported: a count of 0 with an interval of -5 names the count.
    if (adet < 1) {
      wrong = SpinEdit1;
      message = L("Üretilecek Adet En Az 1 Olmalıdır...!");
    } else if (adet > EnFazlaAdet) {
      wrong = SpinEdit1;
      message = L("Üretilecek Adet En Fazla %1 Olabilir...!").arg(EnFazlaAdet);
    } else if (aralik < 0) {
      wrong = SpinEdit2;
      message = L("Vade Gün Aralıkları Eksi Olamaz...!");
    } else if (aralik > EnFazlaAralik) {
      wrong = SpinEdit2;
      message = L("Vade Gün Aralıkları En Fazla %1 Gün Olabilir...!").arg(EnFazlaAralik);
    }
    if (wrong) {
      dialogs::warning(message, L("Evrak Ürt"));
      wrong->setFocus();
      wrong->selectAll();
      return;
    }
    // Set before QDialog::done(), so it is in place when exec() returns.
    setProperty("choice", QVariantMap{{L("Adet"), adet}, {L("Aralik"), aralik}});
  } else {
    // Clears what an earlier acceptance may have left.
    setProperty("choice", QVariant());
  }
  QDialog::done(result);
}

bool TFormCek_Senet_Cogalt::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int k = static_cast<QKeyEvent*>(event)->key();
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on a button presses it; elsewhere it moves on.
      if (watched == BitBtn1) {
        accept();
        return true;
      }
      if (watched == BitBtn2) {
        reject();
        return true;
      }
      focusNextChild();
      return true;
    // Up and Down would step the number in a spin box; here they move between the controls
    // instead.
    case Qt::Key_Down:
      focusNextChild();
      return true;
    case Qt::Key_Up:
      focusPreviousChild();
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormCek_Senet_Cogalt::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_) return;
  // Centres on the first show only, so a dialog the user has moved keeps its place. With the
  // parent's centre at (800,450) and a size of 300 x 140, the corner goes to (651,381).
  centred_ = true;
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  SpinEdit1->setFocus();
  // Selected, so that typing replaces the 0.
  SpinEdit1->selectAll();
}

/*
 * A small modal dialog that takes a mail-order number or a whole pasted notice as plain text. The
 * user types or pastes into Edit6, or picks a registered number through BitBtn2Click, which fills
 * the box, keeps the row in picked_ and accepts at once. done then turns the text and any picked
 * row into the "choice" property. The text is passed on as it stands and is not parsed here.
 */
#include "payments/Mail_Order_Cek.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "data/Fields.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormMail_Order_Cek::TFormMail_Order_Cek(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMail_Order_Cek"));
  setWindowTitle(L("Mail Order Çek"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QGridLayout(this);
  Label1 = namedLabel(this, "Label1", L("Mail Order Numarası"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Edit6 = new QPlainTextEdit(this);
  Edit6->setObjectName(L("Edit6"));
  // Tab leaves the box for the buttons instead of being typed into the text.
  Edit6->setTabChangesFocus(true);
  Edit6->setFixedHeight(2 * Edit6->fontMetrics().lineSpacing() + 12);
  Label1->setBuddy(Edit6);
  BitBtn2 = new QToolButton(this);
  BitBtn2->setObjectName(L("BitBtn2"));
  BitBtn2->setText(L("..."));
  BitBtn2->setToolTip(L("Kayıtlı Mail Order Numarası (F5)"));
  // The button must not take the focus: coming back from it to the box would count as a new entry
  // and clear the text in eventFilter.
  BitBtn2->setFocusPolicy(Qt::NoFocus);
  BitBtn1 = namedButton(this, "BitBtn1", L("OK"));
  BitBtn4 = namedButton(this, "BitBtn4", L("&Kapat"));
  BitBtn1->setAutoDefault(false);
  BitBtn4->setAutoDefault(false);
  layout->addWidget(Label1, 0, 0, 1, 2);
  layout->addWidget(Edit6, 1, 0);
  layout->addWidget(BitBtn2, 1, 1, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn4);
  layout->addLayout(buttons, 2, 0, 1, 2);
  resize(404, sizeHint().height());

  Edit6->installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn4}) w->installEventFilter(this);
  connectGuarded(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMail_Order_Cek::BitBtn2Click() {
  WindowRequest r{L("TFormMail_Order_Bildirim")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Mail Order Numarası");
  QVariant row;
  // A cancelled pick leaves the typed text as it was and this dialog open.
  if (windows::exec(r, &row) != QDialog::Accepted) return;
  picked_ = row.toMap();
  Edit6->setPlainText(picked_.value(L("Mail_Order_Num")).toString());
  accept();
}

void TFormMail_Order_Cek::done(int result) {
  QVariant choice;
  if (result == QDialog::Accepted) {
    QVariantMap map{{L("Metin"), Edit6->toPlainText()}};
    // The extra keys exist only after a pick, so an opener can tell a registered number from typed
    // text by their presence.
    if (!picked_.isEmpty()) {
      map.insert(L("Mail_Order_Num"), picked_.value(L("Mail_Order_Num")).toString());
      map.insert(L("Ad"), picked_.value(L("Ad")).toString());
      map.insert(L("Soyad"), picked_.value(L("Soyad")).toString());
      const QVariant tarih = picked_.value(L("Son_Kll_Tar"));
      // The date leaves as text, day first, and a number without a last use gives an empty string.
      map.insert(L("Son_Kll_Tar"), tarih.isNull() ? QString() : tarih.toDateTime().toString(L("dd.MM.yyyy")));
    }
    choice = map;
  }
  // Stored before the base call, which ends the modal run; after a cancel it is an invalid
  // QVariant.
  setProperty("choice", choice);
  QDialog::done(result);
}

bool TFormMail_Order_Cek::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == Edit6) {
    // Entering the box starts a new number or notice; coming back to the
    // window (from the program the notice was copied in) or from the box's
    // own menu (its Paste) keeps the text.
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Entry by Tab or a mouse click therefore empties the box. The event still goes on to the base
    // class, so the box gets its focus normally.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) Edit6->clear();
  } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
    guard([this] { BitBtn2Click(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormMail_Order_Cek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing places the window and sets the focus; a later one leaves the position
  // the user gave it.
  if (shown_) return;
  shown_ = true;
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
  Edit6->setFocus();
}

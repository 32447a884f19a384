/*
 * Offers three edits and returns their texts as a map; it searches nothing itself. Focus drives
 * the rule of one criterion: eventFilter empties the other edits when one is entered, keyOfDialog
 * accepts on Enter before the focus can move, and chosen() then reads the three edits as they
 * stand.
 */
#include "documents/Satir_Urun_Ara.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/Fields.h"
#include "platform/NamedControls.h"

TFormUrun_Satir_Ara* FormUrun_Satir_Ara = nullptr;

TFormUrun_Satir_Ara::TFormUrun_Satir_Ara(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormUrun_Satir_Ara"));
  setWindowTitle(L("Ürün Satır Ara"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  const auto field = [this, fields](int row, QLabel*& label, const char* labelName, const char* caption,
                                    QLineEdit*& edit, const char* editName) {
    edit = new QLineEdit(this);
    edit->setObjectName(L(editName));
    label = namedLabel(this, labelName, L(caption));
    // The buddy makes the caption's & letter a key: Alt+K enters EditMal_Kodu, which also empties
    // the other two.
    label->setBuddy(edit);
    fields->addWidget(label, row, 0);
    fields->addWidget(edit, row, 1);
  };
  field(0, Label1, "Label1", "&Barkod", EditBarkod, "EditBarkod");
  field(1, Label2, "Label2", "Ürün &Kodu", EditMal_Kodu, "EditMal_Kodu");
  field(2, Label3, "Label3", "Ürün &Adı", EditMal_Adi, "EditMal_Adi");
  layout->addLayout(fields);
  layout->addStretch();
  addOkCancel(layout);
  setTabOrder(EditBarkod, EditMal_Kodu);
  setTabOrder(EditMal_Kodu, EditMal_Adi);
  setTabOrder(EditMal_Adi, BitBtn1);
  setFixedSize(380, 150);
  FormUrun_Satir_Ara = this;
}

TFormUrun_Satir_Ara::~TFormUrun_Satir_Ara() {
  if (FormUrun_Satir_Ara == this) FormUrun_Satir_Ara = nullptr;
}

void TFormUrun_Satir_Ara::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Typing starts on the item code, although the barcode is first in the tab order.
  EditMal_Kodu->setFocus();
}

bool TFormUrun_Satir_Ara::eventFilter(QObject* watched, QEvent* event) {
  // Entering one edit empties the other two: one criterion at a time.
  if (event->type() == QEvent::FocusIn)
    for (QLineEdit* e : {EditBarkod, EditMal_Kodu, EditMal_Adi})
      if (watched == e)
        for (QLineEdit* other : {EditBarkod, EditMal_Kodu, EditMal_Adi})
          if (other != e) other->clear();
  return PickerDialog::eventFilter(watched, event);
}

bool TFormUrun_Satir_Ara::keyOfDialog(QKeyEvent* event, QWidget* focus) {
  // Enter in an edit looks for what it holds (moving on would empty it).
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter is not taken
  // here.
  if (!enter || !qobject_cast<QLineEdit*>(focus) || event->modifiers() & ~Qt::KeypadModifier) return false;
  // Other event types of the same key are claimed without accepting, so one keystroke accepts
  // once.
  if (event->type() == QEvent::KeyPress) accept();
  return true;
}

QVariant TFormUrun_Satir_Ara::chosen() const {
  // A key is present even when its edit is empty: code A1 gives Mal_Kodu "A1" and two empty texts.
  return QVariantMap{
      {L("Barkod"), EditBarkod->text()}, {L("Mal_Kodu"), EditMal_Kodu->text()}, {L("Mal_Adi"), EditMal_Adi->text()}};
}

#include "common/Is_Nedeni.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/RichText.h"
#include "platform/WindowRegistry.h"

TFormIs_Neden* FormIs_Neden = nullptr;

namespace {

// Enter breaks the line, then moves the focus on to the next control, as
// Enter does in every entry window.
class LongTextMemo : public DBMemo {
 public:
  using DBMemo::DBMemo;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    DBMemo::keyPressEvent(event);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) focusNextChild();
  }
};

}  // namespace

TFormIs_Neden::TFormIs_Neden(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormIs_Neden"));
  setWindowTitle(L("Açıklama"));
  // A fixed size and only a close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(420, 260);

  auto* layout = new QVBoxLayout(this);
  DBMemo1 = new LongTextMemo(this);
  DBMemo1->setObjectName(L("DBMemo1"));
  layout->addWidget(DBMemo1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = new QPushButton(L("Açıklama Ekle"), this);
  BitBtn2->setObjectName(L("BitBtn2"));
  BitBtn1 = new QPushButton(L("Kapat"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  setTabOrder(DBMemo1, BitBtn2);
  setTabOrder(BitBtn2, BitBtn1);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  FormIs_Neden = this;
}

TFormIs_Neden::~TFormIs_Neden() {
  if (FormIs_Neden == this) FormIs_Neden = nullptr;
}

void TFormIs_Neden::BitBtn2Click() {
  WindowRequest request;
  request.windowClass = L("TFormEk_Aciklamalar");
  request.askedBy = L("Ek Açıklamalar");
  request.owner = this;
  request.showing = Showing::Modal;
  if (windows::exec(request) != QDialog::Accepted) return;
  Dataset* record = DBMemo1->dataset();
  if (!record || !record->editing() || DBMemo1->fieldName().isEmpty()) return;
  Dataset& standard = DataModule2->ADOQueryDefault_Memo;
  if (!standard.active() || standard.isEmpty()) return;
  // Typing not yet written would come back over the chosen text when the
  // memo is left: it is written first, then replaced.
  DBMemo1->commit();
  // The memo holds plain text: a formatted standard text comes without its
  // formatting.
  record->field(DBMemo1->fieldName()).setValue(richtext::plainText(textOf(standard, L("Aciklama"))));
}

void TFormIs_Neden::done(int result) {
  if (!guard([this] { DBMemo1->commit(); }, ShowAs::Warning)) {
    DBMemo1->setFocus();
    return;
  }
  QDialog::done(result);
}

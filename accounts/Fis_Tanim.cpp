#include "accounts/Fis_Tanim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormFis_Tanim* FormFis_Tanim = nullptr;

namespace {

// The code field: besides the state of the card, a lock of its own keeps it
// read-only while voucher lines use the code.
class CodeEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;
  void setLocked(bool on) {
    locked_ = on;
    refresh();
  }

 protected:
  void showState(bool enabled, bool writable) override { DBEdit::showState(enabled, writable && !locked_); }

 private:
  bool locked_ = false;
};

// The navigator: besides the state of the card, the card window turns it
// off while the card is being edited.
class CardNavigator : public DBNavigator {
 public:
  using DBNavigator::DBNavigator;
  void setSuspended(bool on) {
    suspended_ = on;
    refresh();
  }

 protected:
  void showState(bool enabled, bool writable) override { DBNavigator::showState(enabled && !suspended_, writable); }

 private:
  bool suspended_ = false;
};

}  // namespace

TFormFis_Tanim::TFormFis_Tanim(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormFis_Tanim"));
  setWindowTitle(L("Hesap Kartı"));
  resize(440, 220);
  Dataset& card = DataModule1->TableFis_Kodu;

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBEdit1 = new CodeEdit(this);
  DBEdit2 = new DBEdit(this);
  DBEdit3 = new DBEdit(this);
  const std::pair<DBEdit*, const char*> edits[] = {{DBEdit1, "Kod"}, {DBEdit2, "Ozel_Kod"}, {DBEdit3, "Kod_Adi"}};
  const char* const captions[] = {"Hesap Kodu", "Özel Kod", "Hesap Adı"};
  for (int i = 0; i < 3; ++i) {
    edits[i].first->setObjectName(L("DBEdit%1").arg(i + 1));
    edits[i].first->bind(&card, L(edits[i].second));
    form->addRow(L(captions[i]), edits[i].first);
  }
  layout->addLayout(form);
  Label10 = new QLabel(this);
  Label10->setObjectName(L("Label10"));
  Label10->setVisible(false);
  layout->addWidget(Label10);

  DBNavigator1 = new CardNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&card);
  layout->addWidget(DBNavigator1);

  // The keys of an entry window; the buttons are the card's own, set by the
  // chart's state event.
  actions = new EntryActions(this);
  actions->setMainDataset(&card);
  auto* buttons = new QHBoxLayout;
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("Kaydet (F2)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("İptal (Esc)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (F10)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"));
  for (QPushButton* b : {BitBtnKaydet, BitBtniptal, BitBtnSil, BitBtnKapat}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(BitBtnKaydet, &QPushButton::clicked, actions, &EntryActions::save);
  connect(BitBtniptal, &QPushButton::clicked, actions, &EntryActions::cancel);
  connect(BitBtnSil, &QPushButton::clicked, actions, &EntryActions::deleteRecord);
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);

  guard([&] {
    if (!card.editing()) {
      card.close();
      card.setSql(L("Select * From Fis_Kodl Where Cins=:Cins or Cins is Null LIMIT 1"));
      card.setParam(L("Cins"), QString());
      card.open();
    }
    Dataset& bilanco = DataModule1->TableBilanco;
    bilanco.close();
    bilanco.setSql(L("Select * From Bilanco Where Grup<>:Grup"));
    bilanco.setParam(L("Grup"), L("-1"));
    bilanco.open();
  });

  // The card follows the chart's dataset; a save closes a modal card with OK.
  listener_ = card.addListener([this, &card](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) stateChanged();
    if (e == DataEvent::Posted) {
      lockCode(true);
      if (Label10->text() == L("Modal")) accept();
    }
    // A code the chart's rules refused is cleared: the user types it again.
    if (e == DataEvent::FieldChanged && f && f->fieldName().compare(L("Kod"), Qt::CaseInsensitive) == 0 &&
        card.editing() && f->asString().isEmpty())
      DBEdit1->setFocus();
  });
  FormFis_Tanim = this;
  stateChanged();
}

TFormFis_Tanim::~TFormFis_Tanim() {
  if (DataModule1) {
    DataModule1->TableFis_Kodu.removeListener(listener_);
  }
  if (FormFis_Tanim == this) FormFis_Tanim = nullptr;
}

void TFormFis_Tanim::done(int result) {
  // A card left unsaved is given up with the window.
  if (result != QDialog::Accepted && DataModule1) {
    Dataset& card = DataModule1->TableFis_Kodu;
    if (card.editing()) guard([&] { card.cancel(); });
  }
  QDialog::done(result);
}

void TFormFis_Tanim::stateChanged() {
  Dataset& card = DataModule1->TableFis_Kodu;
  showEditing(card.editing());
  // A new card's code is typed freely; a card being changed keeps a code that
  // voucher lines use.
  if (card.state() == DatasetState::Insert)
    lockCode(false);
  else if (card.state() == DatasetState::Edit)
    lockCode(DataModule1->accountCodeInUse(textOf(card, L("Kod"))));
}

void TFormFis_Tanim::lockCode(bool locked) {
  static_cast<CodeEdit*>(DBEdit1)->setLocked(locked);
  DBEdit1->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
  DBEdit1->setStyleSheet(locked ? L("background-color: #c0c0c0;") : L("background-color: white;"));
}

void TFormFis_Tanim::showEditing(bool editing) {
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
  BitBtnSil->setEnabled(!editing);
  BitBtnKapat->setEnabled(!editing);
  static_cast<CardNavigator*>(DBNavigator1)->setSuspended(editing);
}

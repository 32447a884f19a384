/*
 * Edits one account record through bound fields, a navigator and buttons, all on a dataset that
 * belongs to DataModule1. The window registers there as Hesap_Karti, and the data module calls
 * back through that interface to lock the code, switch the buttons and report a save. Two local
 * control classes add a lock of their own to what the dataset's state allows. A reported save only
 * sets a flag; the dataset listener uses it up at the next state change and may then close the
 * window. The destructor takes back both listener and registration, since the dataset can outlive
 * the window.
 */
#include "shell/Fis_Tanim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"

TFormFis_Tanim* FormFis_Tanim = nullptr;

namespace {

QString L(const char* text) { return QString::fromUtf8(text); }

// The code field: besides the state of the card, a lock of its own keeps it
// read-only while voucher lines use the code.
class KodEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;
  void kilitle(bool on) {
    kilitli_ = on;
    refresh();
  }

 protected:
  // The lock can only take away: with kilitli_ false a field the dataset holds read-only stays
  // read-only. Enabled passes through unchanged, so a locked code is not greyed out by this lock.
  void showState(bool enabled, bool writable) override { DBEdit::showState(enabled, writable && !kilitli_); }

 private:
  bool kilitli_ = false;
};

// The navigator: besides the state of the card, the card window turns it
// off while the card is being edited.
class KartNavigator : public DBNavigator {
 public:
  using DBNavigator::DBNavigator;
  void kapat(bool on) {
    kapali_ = on;
    refresh();
  }

 protected:
  void showState(bool enabled, bool writable) override { DBNavigator::showState(enabled && !kapali_, writable); }

 private:
  bool kapali_ = false;
};

}  // namespace

TFormFis_Tanim::TFormFis_Tanim(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormFis_Tanim"));
  setWindowTitle(L("Hesap Kartı"));
  resize(440, 220);
  Dataset& card = DataModule1->TableFis_Kodu;

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Has to be a KodEdit, because Kod_Kilidi() casts DBEdit1 to that type without a check; the
  // navigator below is tied to Dugmeler() in the same way.
  DBEdit1 = new KodEdit(this);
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

  DBNavigator1 = new KartNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&card);
  layout->addWidget(DBNavigator1);

  // The keys of an entry window; the buttons are the card's own, set by the
  // chart's state event.
  actions = new EntryActions(this);
  actions->setMainDataset(&card);
  auto* buttons = new QHBoxLayout;
  BitBtnKaydet = new QPushButton(L("Kaydet (F2)"), this);
  BitBtniptal = new QPushButton(L("İptal (Esc)"), this);
  BitBtnSil = new QPushButton(L("Sil (F10)"), this);
  BitBtnKapat = new QPushButton(L("Kapat"), this);
  const std::pair<QPushButton*, const char*> named[] = {
      {BitBtnKaydet, "BitBtnKaydet"}, {BitBtniptal, "BitBtniptal"}, {BitBtnSil, "BitBtnSil"}, {BitBtnKapat, "BitBtnKapat"}};
  for (const auto& [b, name] : named) {
    b->setObjectName(L(name));
    b->setAutoDefault(false);
    // A click on a button leaves the keyboard focus in the field being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(BitBtnKaydet, &QPushButton::clicked, actions, &EntryActions::save);
  connect(BitBtniptal, &QPushButton::clicked, actions, &EntryActions::cancel);
  connect(BitBtnSil, &QPushButton::clicked, actions, &EntryActions::deleteRecord);
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);

  guard([&] {
    // Closing the dataset during an edit would lose what was typed, so a card already being edited
    // is shown as it stands.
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

  // A save closes a modal card with OK once the card is back in browse state.
  listener_ = card.addListener([this, &card](DataEvent e, Field*) {
    if (e != DataEvent::StateChanged) return;
    // Read and cleared in one step at each state change, so a save counts once: a later cancel
    // that returns to browse finds false and does not accept.
    const bool saved = std::exchange(kaydedildi_, false);
    if (saved && card.state() == DatasetState::Browse && Label10->text() == L("Modal")) accept();
  });
  FormFis_Tanim = this;
  DataModule1->Hesap_Karti = this;
  // Comes after the registration, so that the state event finds this window and sets the buttons
  // for the state the card is already in.
  DataModule1->DSFis_KoduStateChange();
}

TFormFis_Tanim::~TFormFis_Tanim() {
  if (DataModule1) {
    DataModule1->TableFis_Kodu.removeListener(listener_);
    if (DataModule1->Hesap_Karti == this) DataModule1->Hesap_Karti = nullptr;
  }
  if (FormFis_Tanim == this) FormFis_Tanim = nullptr;
}

// Both accept() and reject() end here, so Kapat and Esc pass the same check.
void TFormFis_Tanim::done(int result) {
  // A card left unsaved is given up with the window.
  if (result != QDialog::Accepted && DataModule1) {
    Dataset& card = DataModule1->TableFis_Kodu;
    if (card.editing()) guard([&] { card.cancel(); });
  }
  QDialog::done(result);
}

void TFormFis_Tanim::Kod_Kilidi(bool kilitli) {
  static_cast<KodEdit*>(DBEdit1)->kilitle(kilitli);
  // While locked, Tab passes over the code, yet a click can still enter it.
  DBEdit1->setFocusPolicy(kilitli ? Qt::ClickFocus : Qt::StrongFocus);
  DBEdit1->setStyleSheet(kilitli ? L("background-color: #c0c0c0;") : L("background-color: white;"));
}

void TFormFis_Tanim::Dugmeler(bool duzenleniyor) {
  BitBtnKaydet->setEnabled(duzenleniyor);
  BitBtniptal->setEnabled(duzenleniyor);
  BitBtnSil->setEnabled(!duzenleniyor);
  BitBtnKapat->setEnabled(!duzenleniyor);
  static_cast<KartNavigator*>(DBNavigator1)->kapat(duzenleniyor);
}

void TFormFis_Tanim::Koda_Odaklan() { DBEdit1->setFocus(); }

// Closing is left to the listener, which waits until the dataset is back in browse state.
void TFormFis_Tanim::Kart_Kaydedildi() { kaydedildi_ = true; }

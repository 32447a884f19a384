#include "accounts/Fis_Tanim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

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
  resize(520, 460);
  Dataset& card = DataModule1->TableFis_Kodu;

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const auto edit = [&](DBEdit* e, const char* name, const char* field) {
    e->setObjectName(L(name));
    e->bind(&card, L(field));
    return e;
  };
  DBEdit1 = edit(new CodeEdit(this), "DBEdit1", "Kod");
  DBEdit1->setUpperCase(true);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("..."));
  SpeedButton1->setToolTip(L("Hesap Ara"));
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(DBEdit1, 1);
  codeRow->addWidget(SpeedButton1);
  form->addRow(L("Hesap Kodu"), codeRow);
  form->addRow(L("Özel Kod"), DBEdit2 = edit(new DBEdit(this), "DBEdit2", "Ozel_Kod"));
  form->addRow(L("Hesap Adı"), DBEdit3 = edit(new DBEdit(this), "DBEdit3", "Kod_Adi"));
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  DBLookupComboBox1->setList(&DataModule1->TableBilanco, L("Hesap_Gruplari"), L("Hesap_Gruplari"));
  DBLookupComboBox1->bind(&card, L("Bilanco"));
  form->addRow(L("Bilanço Grubu"), DBLookupComboBox1);
  DBMemo1 = new DBMemo(this);
  DBMemo1->setObjectName(L("DBMemo1"));
  DBMemo1->bind(&card, L("Aciklama"));
  DBMemo1->setMaximumHeight(70);
  form->addRow(L("Açıklama"), DBMemo1);
  form->addRow(L("Adres1"), DBEdit4 = edit(new DBEdit(this), "DBEdit4", "Adres1"));
  form->addRow(L("Adres2"), DBEdit5 = edit(new DBEdit(this), "DBEdit5", "Adres2"));
  const auto pair = [&](DBEdit* a, DBEdit* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return row;
  };
  DBEdit6 = edit(new DBEdit(this), "DBEdit6", "Ilce");
  DBEdit7 = edit(new DBEdit(this), "DBEdit7", "Il_Bilgisi");
  form->addRow(L("İlçe/İl"), pair(DBEdit6, DBEdit7));
  DBEdit8 = edit(new DBEdit(this), "DBEdit8", "Telefon1");
  DBEdit9 = edit(new DBEdit(this), "DBEdit9", "Telefon2");
  // Label10 only carries the opener's "Modal" for the save; the user never
  // sees it.
  Label10 = new QLabel(this);
  Label10->setObjectName(L("Label10"));
  Label10->hide();
  form->addRow(L("Tel1/Tel2"), pair(DBEdit8, DBEdit9));
  form->addRow(L("Fax"), DBEdit10 = edit(new DBEdit(this), "DBEdit10", "fax"));
  layout->addLayout(form);

  DBNavigator1 = new CardNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&card);
  // Moving only: adding, deleting and saving are the card's buttons.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  layout->addWidget(DBNavigator1);

  // The keys of an entry window on the card's own buttons: F8, F2, Esc while
  // their button is enabled; F10 (the delete) is the card's own key.
  actions = new EntryActions(this);
  actions->setMainDataset(&card);
  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("Kaydet (F2)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("İptal (Esc)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (F10)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnSil, BitBtniptal, BitBtnKapat}) buttons->addWidget(b);
  layout->addLayout(buttons);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, nullptr, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this, &card] {
    card.append();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Delete, [] { HesapSil(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  actions->afterUpdate = [this] { stateChanged(); };
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

  guard([&] {
    if (!card.editing()) {
      card.close();
      card.setSql(L("Select * From Fis_Kodl Where Cins=:Cins or Cins is Null Order By Kod LIMIT 1"));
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

void TFormFis_Tanim::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Dataset& card = DataModule1->TableFis_Kodu;
  if (card.editing()) (textOf(card, L("Kod")).isEmpty() ? DBEdit1 : DBEdit3)->setFocus();
}

void TFormFis_Tanim::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
    if (BitBtnSil->isEnabled()) guard([] { HesapSil(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormFis_Tanim::HesapSil() {
  Dataset& card = DataModule1->TableFis_Kodu;
  if (!card.active() || card.isEmpty()) return;
  // An account is kept while any voucher line starts with its code (its
  // sub-accounts' lines too).
  if (DataModule1->accountCodeInUse(textOf(card, L("Kod")))) {
    dialogs::warning(L("Silmek İstediğiniz Fiş Kodu Daha Önce Kullanılmıştır...!"), L("Kullanılan Fiş Kodu"));
    return;
  }
  if (dialogs::question(L("Aktif Fiş Kodunu Silmek İstiyormusunuz...?"), L("Fiş Kodu Sil")) == dialogs::Answer::No)
    return;
  card.deleteRecord();
}

void TFormFis_Tanim::SpeedButton1Click() {
  Dataset& card = DataModule1->TableFis_Kodu;
  if (card.editing()) return;
  const QString shown = textOf(card, L("Kod"));
  setAutoEdit(this, false);
  WindowRequest request;
  request.windowClass = L("TFormKart_Ara");
  request.showing = Showing::Modal;
  request.owner = this;
  const bool picked = windows::exec(request) == QDialog::Accepted && card.active() && !card.isEmpty();
  // On Cancel the card goes back to the account shown before.
  if (!picked && !card.editing() && !(card.active() && card.locate(L("Kod"), shown))) {
    card.close();
    card.setSql(L("Select * From Fis_Kodl Where Kod=:Kod"));
    card.setParam(L("Kod"), shown);
    card.open();
  }
  setAutoEdit(this, true);
  // The controls take the switch at their next refresh: bound again, they
  // refresh now.
  QSet<DataControl*> controls;
  for (QWidget* w : findChildren<QWidget*>())
    if (DataControl* c = DataControl::of(w); c && !controls.contains(c)) {
      controls.insert(c);
      c->bind(c->dataset(), c->fieldName());
    }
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

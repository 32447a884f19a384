/*
 * Runs a single customer card as a modal dialog over the shared TableMusteri row, with pages and
 * statement taken from customercard. The constructor builds and wires the window, positionCard
 * chooses the row, and the first showing reads the statement for it, so positioning has to come
 * before showing. Buttons reach the click methods through EntryActions, and Buton_Enabled brings
 * buttons and key locks in line with the dataset's state. Closing by accept or reject passes
 * through done, which either hands back the saved row or cancels the edit.
 */
#include "accounts/Musteri_Modal_Ekle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormMusteri_Modal_Ekle* FormMusteri_Modal_Ekle = nullptr;

namespace {

Dataset& card() { return DataModule2->TableMusteri; }

}  // namespace

TFormMusteri_Modal_Ekle::TFormMusteri_Modal_Ekle(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormMusteri_Modal_Ekle"));
  setWindowTitle(L("Cari Kart"));
  build();
  // With automatic editing off, changing a card starts at btnDegisClick, where beginChange sets
  // the mode and decides whether number and code open.
  setAutoEdit(this, false);

  guard([] { customercard::openLists(); });
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });
  pages.PageControl1->setCurrentIndex(0);

  // followCard takes the member by reference and keeps working on it, so build must have filled
  // pages first.
  listener_ = customercard::followCard(pages);
  // Installed on the application, the filter sees key presses for every window; eventFilter
  // narrows them down to this card.
  qApp->installEventFilter(this);
  FormMusteri_Modal_Ekle = this;
  Buton_Enabled(!card().editing());
}

TFormMusteri_Modal_Ekle::~TFormMusteri_Modal_Ekle() {
  qApp->removeEventFilter(this);
  if (DataModule2) {
    // The listener goes first, so the cancel below no longer calls back into a card that is being
    // destroyed.
    card().removeListener(listener_);
    // Freed without OK (its opener went first): the edit is given up.
    if (result() != QDialog::Accepted && card().editing()) guard([] { card().cancel(); });
  }
  // A card made later may have taken the pointer over, and then it must stay.
  if (FormMusteri_Modal_Ekle == this) FormMusteri_Modal_Ekle = nullptr;
}

void TFormMusteri_Modal_Ekle::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  outer->addLayout(top);
  pages = customercard::buildPages(this, false);
  top->addWidget(pages.PageControl1, 1);
  auto* right = new QVBoxLayout;
  top->addLayout(right);
  BtnKaydet = namedButton(this, "BtnKaydet", L("&Kaydet (F2)"));
  btnDegis = namedButton(this, "btnDegis", L("Değiştir (F7)"));
  Btniptal = namedButton(this, "Btniptal", L("&İptal (Esc)"));
  for (QPushButton* b : {BtnKaydet, btnDegis, Btniptal}) right->addWidget(b);
  right->addStretch(1);

  statement = new customercard::Statement(this);
  outer->addWidget(statement->panel, 1);

  actions = new EntryActions(this);
  actions->setMainDataset(&card());
  // The null places are actions without a button here: New, Delete and Close. Close still gets an
  // action below, which rejects the dialog.
  actions->adoptButtons(nullptr, BtnKaydet, btnDegis, nullptr, Btniptal, nullptr);
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { btnDegisClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  // The opener makes new cards; this card deletes none.
  actions->setAction(EntryActions::New, [] {});
  actions->setAction(EntryActions::Delete, [] {});
  actions->afterUpdate = [this] { Buton_Enabled(!card().editing()); };

  connect(pages.BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { customercard::pickDistrict(this, true); }); });
  connect(pages.BitBtn11, &QPushButton::clicked, this, [this] { guard([this] { customercard::pickProvince(this); }); });

  resize(sizeHint().expandedTo(QSize(780, 620)));
}

// Mode "Yeni" wins over a key: a request with both gets a new row and the key is not looked up.
// Only a key that finds nothing returns false, before caption and buttons are touched.
bool TFormMusteri_Modal_Ekle::positionCard(const WindowRequest& request) {
  Dataset& m = card();
  const QString key = request.key.toString();
  if (request.mode == L("Yeni")) {
    if (m.editing()) m.cancel();
    // Appending needs an open dataset but none of its customers, so a single row is enough.
    if (!m.active()) DataModule2->findAllCustomers(false, L("Top 1 *"));
    Kart_Modu = L("Yeni");
    m.append();
    // Only values present in extra are set; the other fields stay as the append left them.
    for (const char* f : {"Musteri_No", "Ad", "Soyad"})
      if (request.extra.contains(L(f))) setIfPresent(m, L(f), request.extra.value(L(f)));
  } else if (!key.isEmpty()) {
    // Without keyField the key is taken as a Musteri_No; with keyField "Cari_Kod" the same text is
    // looked up as an account code.
    const QString keyField = request.extra.value(L("keyField"), L("Musteri_No")).toString();
    bool found;
    if (setting(L("Musteri_Yuzde")) != L("0")) {
      found = DataModule2->Musteri_Bul(key, true, keyField);
    } else {
      DataModule2->findAllCustomers(false);
      found = m.locate(keyField, key);
    }
    if (!found) {
      dialogs::warning(L("Belirtilen Müşteri Bulunamadı"), L("Kayıt Hatası"));
      return false;
    }
  }
  if (!request.caption.isEmpty()) setWindowTitle(request.caption);
  Buton_Enabled(!m.editing());
  return true;
}

void TFormMusteri_Modal_Ekle::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt also sends this event when a minimised window comes back; focus and statement are set up
  // the first time only.
  if (shown_) return;
  shown_ = true;
  if (pages.DBEdit1->isVisible() && pages.DBEdit1->isEnabled()) pages.DBEdit1->setFocus();
  guard([this] { statement->Extre_Ac(false); });
  // Takes the focus from the number edit when the card is only viewed. A new card, already in
  // editing, keeps it there.
  if (!card().editing()) statement->dxDBGrid1->view()->setFocus();
}

// ---------------------------------------------------------------------------
// Buttons

void TFormMusteri_Modal_Ekle::Buton_Enabled(bool browse) {
  BtnKaydet->setEnabled(!browse);
  btnDegis->setEnabled(browse);
  Btniptal->setEnabled(!browse);
  statement->BitBtn2->setEnabled(browse);
  // Cleared before the locks are applied, so the opening of number and code lasts for one change
  // and beginChange decides afresh next time.
  if (browse) pages.keysOpen = false;
  pages.applyKeyLocks();
}

void TFormMusteri_Modal_Ekle::BtnKaydetClick() {
  // After a stopped or refused save the window stays open, with the mode and buttons of editing
  // unchanged.
  if (customercard::save(pages, Kart_Modu) != customercard::Outcome::Saved) return;
  Kart_Modu = L("Kaydet");
  Buton_Enabled(true);
  accept();
}

void TFormMusteri_Modal_Ekle::btnDegisClick() {
  if (!customercard::beginChange(pages, Kart_Modu)) return;
  Buton_Enabled(false);
  // The name gets the focus because number and code may be locked during a change.
  pages.DBEdit3->setFocus();
}

void TFormMusteri_Modal_Ekle::BtniptalClick() {
  // Cancelled before reject, so done normally finds no edit left to give up.
  guard([] {
    if (card().editing()) card().cancel();
  });
  Kart_Modu = L("IPTAL");
  Buton_Enabled(true);
  reject();
}

// OK leaves the saved card current and hands it back; every other way out
// gives up the edit (a new row is dropped).
void TFormMusteri_Modal_Ekle::done(int result) {
  if (result == QDialog::Accepted) {
    // Set before the base call, which ends the modal loop; the opener can read the choice as soon
    // as that returns.
    setProperty("choice", rowAsChoice(card()));
  } else if (card().editing()) {
    guard([] { card().cancel(); });
    Kart_Modu = L("IPTAL");
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Keys

bool TFormMusteri_Modal_Ekle::handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
  // The keypad flag is ignored, while a key with Shift, Ctrl or Alt is left alone: Shift+F9 does
  // not turn the page.
  if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const auto run = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  // The statement is asked first, so a key it takes never reaches the switch.
  if (statement->handleKey(key, focus)) return true;
  switch (key) {
    case Qt::Key_F9: return run([this] { customercard::showPage(pages.PageControl1, -1); });
    case Qt::Key_F11: return run([this] { customercard::showPage(pages.PageControl1, 1); });
    case Qt::Key_F8:
    // True with no action makes eventFilter swallow the key, so the focused control does not get
    // it either.
    case Qt::Key_F4: return true;  // not this card's keys
    default: return false;
  }
}

bool TFormMusteri_Modal_Ekle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  // No receiver means the key is not for this card, and false lets it travel on.
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  return handleKey(key->key(), key->modifiers(), focus);
}

/*
 * Runs the customer card window: tabbed card pages, command buttons and an account statement
 * underneath, all working on the one customer dataset owned by DataModule2. Whether that dataset
 * is being edited decides which buttons work, so the commands that start or end an edit finish by
 * setting the button states again. New, save, change, cancel, delete and close are handed to an
 * EntryActions object, while the window's other keys arrive through an event filter on the
 * application. Searching, moving with the navigator, saving and deleting also refresh the
 * statement, since the card it belongs to may have changed.
 */
#include "accounts/Musteri.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/QueryLists.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Points to the window constructed last and is null once that window is destroyed.
TFormMusteri* FormMusteri = nullptr;

namespace {

// The dataset belongs to the data module and outlives this window, so its row and edit state can
// already be set when the window is made.
Dataset& card() { return DataModule2->TableMusteri; }

// Sistem.Musteri_Yuzde "0": the card dataset holds every customer and a card
// is found by moving to it; otherwise it holds the one card looked up.
bool wholeTables() { return setting(L("Musteri_Yuzde")) == L("0"); }

// Closing a dataset would drop a row that is still being typed, so one in edit is left as it
// stands.
void reopenUnlessEditing(Dataset& d) {
  if (d.editing()) return;
  d.close();
  d.open();
}

}  // namespace

// The controls must exist before anything else here, because the layout rows, the listener and the
// button states all work on them.
TFormMusteri::TFormMusteri(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormMusteri"));
  setWindowTitle(L("Cari Kart Tanımları"));
  setAttribute(Qt::WA_DeleteOnClose);
  build();
  // The card is edited only after F8 or F7.
  setAutoEdit(this, false);

  // Step by step as the window is made: the currencies, the lists the boxes
  // offer, a card to show, then the layout rows.
  guard([] {
    customercard::openLists();
    // A dataset that is already open keeps its rows at this point; a closed one gets a single
    // card, so the pages have something to show.
    if (!card().active()) DataModule2->findAllCustomers(false, L("Top 1 *"));
  });
  guard([this] { Kontrol_Yerlesimi_Uygula(this); });

  // The listener sits on a dataset that lives longer than the window, so its id is kept for the
  // destructor to remove.
  listener_ = customercard::followCard(pages);
  qApp->installEventFilter(this);
  FormMusteri = this;
  // Taken from the dataset and not assumed to be browsing, as the shared card may already be in
  // edit when the window is made.
  Buton_Enabled(!card().editing());
}

// Undoes the constructor's registrations. The data module may already be gone when the program
// ends, hence the test before its dataset is touched. The global pointer is cleared only if it
// still names this window; a window made later keeps its own.
TFormMusteri::~TFormMusteri() {
  qApp->removeEventFilter(this);
  if (DataModule2) card().removeListener(listener_);
  if (FormMusteri == this) FormMusteri = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TFormMusteri::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  outer->addLayout(top);

  pages = customercard::buildPages(this, true);
  auto* left = new QVBoxLayout;
  left->addWidget(pages.PageControl1, 1);
  auto* pageButtons = new QHBoxLayout;
  BitBtn9 = namedButton(this, "BitBtn9", L("(F9)"));
  BitBtn10 = namedButton(this, "BitBtn10", L("(F10)"));
  BitBtn9->setToolTip(L("Önceki Sayfa"));
  BitBtn10->setToolTip(L("Sonraki Sayfa"));
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(&card());
  // The navigator is left with its moving buttons. Adding, changing and deleting go through the
  // window's own commands, which keep Kart_Modu, the checks and the button states in step.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b)
    DBNavigator1->button(DBNavigator::Button(b))->hide();
  pageButtons->addWidget(BitBtn9);
  pageButtons->addWidget(BitBtn10);
  pageButtons->addStretch(1);
  pageButtons->addWidget(DBNavigator1);
  left->addLayout(pageButtons);
  top->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  top->addLayout(right);
  btnYeni = namedButton(this, "btnYeni", L("Yeni (F8)"));
  BtnKaydet = namedButton(this, "BtnKaydet", L("Kaydet (F2)"));
  btnDegis = namedButton(this, "btnDegis", L("Değiştir (F7)"));
  Btnsil = namedButton(this, "Btnsil", L("Sil (Ctrl+F10)"));
  Btniptal = namedButton(this, "Btniptal", L("İptal (Esc)"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Faturaları (F4)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  BitBtnMorva_Conv = namedButton(this, "BitBtnMorva_Conv", L("Convert"));
  // Stays hidden until Ctrl+F9 shows it, see handleKey.
  BitBtnMorva_Conv->hide();
  for (QPushButton* b : {btnYeni, BtnKaydet, btnDegis, Btnsil, Btniptal, BitBtn3, BitBtn1, BitBtnMorva_Conv})
    right->addWidget(b);
  // The lists that hang off the card, each on the card shown.
  BitBtnAdres = namedButton(this, "BitBtnAdres", L("Adresler"));
  BitBtnStok_Ind = namedButton(this, "BitBtnStok_Ind", L("Stok İndirimleri"));
  BitBtnMail_Order = namedButton(this, "BitBtnMail_Order", L("Mail Order"));
  // Pairs each button with the class name of the window it opens, so another list needs just
  // another row here and its entry in Buton_Enabled.
  const std::pair<QPushButton*, const char*> lists[] = {{BitBtnAdres, "TFormMusteri_Adres"},
                                                        {BitBtnStok_Ind, "TFormStok_Mus_Ind"},
                                                        {BitBtnMail_Order, "TFormMail_Order_Bilgileri"}};
  right->addSpacing(8);
  for (const auto& [b, window] : lists) {
    right->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, cls = L(window)] { guard([&] { openCustomerList(cls); }); });
  }
  right->addStretch(1);

  // Must be made before the first call of Buton_Enabled, which reaches into the statement for its
  // BitBtn2.
  statement = new customercard::Statement(this);
  outer->addWidget(statement->panel, 1);

  actions = new EntryActions(this);
  actions->setMainDataset(&card());
  // These six buttons are served through the actions set below, so the clicked helper further down
  // leaves them out.
  actions->adoptButtons(btnYeni, BtnKaydet, btnDegis, Btnsil, Btniptal, BitBtn1);
  actions->setAction(EntryActions::New, [this] { btnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { btnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BtnsilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { BitBtn1Click(); });
  actions->search = [this] { SpeedButton1Click(); };
  // Takes the button states from the dataset again, so they also follow an edit that began or
  // ended outside the click handlers.
  actions->afterUpdate = [this] { Buton_Enabled(!card().editing()); };

  // Connects a button to a parameterless method of this window and runs that method inside guard,
  // as the other handlers here are.
  const auto clicked = [this](QAbstractButton* b, void (TFormMusteri::*slot)()) {
    connect(b, &QAbstractButton::clicked, this, [this, slot] { guard([this, slot] { (this->*slot)(); }); });
  };
  clicked(pages.SpeedButton1, &TFormMusteri::SpeedButton1Click);
  clicked(BitBtn3, &TFormMusteri::BitBtn3Click);
  clicked(BitBtn9, &TFormMusteri::BitBtn9Click);
  clicked(BitBtn10, &TFormMusteri::BitBtn10Click);
  clicked(BitBtnMorva_Conv, &TFormMusteri::BitBtnMorva_ConvClick);
  // Qt sends clicked when the user presses the box and not when code calls setChecked, so merely
  // showing another card does not run margin.
  clicked(pages.DBCheckBox4, &TFormMusteri::margin);
  connect(pages.BitBtn5, &QPushButton::clicked, this, [this] { guard([this] { customercard::pickDistrict(this, false); }); });
  connect(pages.BitBtn11, &QPushButton::clicked, this, [this] { guard([this] { customercard::pickProvince(this); }); });
  // The navigator moves the card; the statement follows.
  for (int b = DBNavigator::First; b <= DBNavigator::Last; ++b)
    connect(DBNavigator1->button(DBNavigator::Button(b)), &QToolButton::clicked, this,
            [this] { guard([this] { statement->Extre_Ac(true); }); });

  resize(sizeHint().expandedTo(QSize(820, 640)));
}

// Qt sends a show event each time the window reappears, for instance after being minimised. The
// flag limits the reading in FormShow to the first one, so a later show does not move the user off
// the current card.
void TFormMusteri::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] { FormShow(); });
}

// The register and the cards are read again (whole, or one row that the
// search replaces), the account-code mask set, the address and currency
// lists read, the first page shown and the statement refreshed.
void TFormMusteri::FormShow() {
  TDataModule2& m = *DataModule2;
  // A card in edit blocks both reads, because reading again would lose what was typed. The account
  // register has its own test, as it can be in edit while the card is not.
  if (!card().editing()) {
    // With Musteri_Yuzde "0" each dataset is filled with all rows; with, say, "3" one row is read,
    // and a search later replaces it.
    const QString fields = wholeTables() ? L("*") : L("Top 1 *");
    if (!m.TableCariKod.editing()) m.findAllCurrentAccounts(false, fields);
    m.findAllCustomers(false, fields);
  }
  // The field is null when the dataset is closed or lacks the column, and then no mask is set.
  if (Field* f = card().active() ? fieldIfAny(card(), L("Muh_Kod")) : nullptr) f->setEditMask(Muh_Kod_Maskesi);
  for (Dataset* d : {&DataModule1->TableAdresTip, &m.TableAdres, &m.TablePara}) reopenUnlessEditing(*d);
  pages.PageControl1->setCurrentIndex(0);
  statement->Extre_Ac(true);
  Buton_Enabled(!card().editing());
}

// ---------------------------------------------------------------------------
// Button states

void TFormMusteri::Buton_Enabled(bool browse) {
  // New stays on while a card is typed: it saves that card first.
  btnYeni->setEnabled(true);
  // Here browse means that no card is being edited. After F8 it is false: save, cancel and the
  // district and province pickers are on, while change, delete, close, the navigator and the
  // card's lists are off.
  BtnKaydet->setEnabled(!browse);
  btnDegis->setEnabled(browse);
  pages.BitBtn5->setEnabled(!browse);
  pages.BitBtn11->setEnabled(!browse);
  Btnsil->setEnabled(browse);
  Btniptal->setEnabled(!browse);
  BitBtn1->setEnabled(browse);
  DBNavigator1->setEnabled(browse);
  statement->BitBtn2->setEnabled(browse);
  for (QPushButton* b : {BitBtnAdres, BitBtnStok_Ind, BitBtnMail_Order})
    if (b) b->setEnabled(browse);
  // Going back to browsing shuts the key fields again, and this must come before the locks are
  // applied. During an edit keysOpen keeps the value it had.
  if (browse) pages.keysOpen = false;
  pages.applyKeyLocks();
}

// ---------------------------------------------------------------------------
// New, save, change, cancel, delete, close

void TFormMusteri::btnYeniClick() {
  Dataset& m = card();
  // A card still being typed is saved first. If it is in edit afterwards, the save did not go
  // through, and appending now would abandon it, so the method stops.
  if (m.editing()) {
    BtnKaydetClick();
    if (m.editing()) return;
  }
  // A row can be appended only to an open dataset.
  if (!m.active()) DataModule2->findAllCustomers(false, L("Top 1 *"));
  // BtnKaydetClick later passes this mode to the save, which can thus tell a new card from a
  // changed one.
  Kart_Modu = L("Yeni");
  m.append();
  // The first page is brought up before the focus is set, since DBEdit1 takes it only when
  // visible.
  pages.PageControl1->setCurrentIndex(0);
  Buton_Enabled(false);
  if (pages.DBEdit1->isVisible()) pages.DBEdit1->setFocus();
}

void TFormMusteri::BtnKaydetClick() {
  // Any outcome but Saved leaves the mode, the buttons and the typed values alone, so the user can
  // correct the card and save again. btnYeniClick relies on this when it tests for an edit after
  // calling here.
  if (customercard::save(pages, Kart_Modu) != customercard::Outcome::Saved) return;
  Kart_Modu = L("Kaydet");
  Buton_Enabled(true);
  statement->Extre_Ac(true);
}

void TFormMusteri::btnDegisClick() {
  // When the change is not begun, nothing else happens and the window goes on browsing.
  if (!customercard::beginChange(pages, Kart_Modu)) return;
  Buton_Enabled(false);
  pages.DBEdit3->setFocus();
}

void TFormMusteri::BtniptalClick() {
  guard([] {
    // Cancelling also discards a card that F8 appended and that was not yet saved. Without an edit
    // there is nothing to cancel, and only the mode and buttons are set.
    if (card().editing()) card().cancel();
  });
  Kart_Modu = L("IPTAL");
  Buton_Enabled(true);
}

void TFormMusteri::BtnsilClick() {
  Dataset& m = card();
  // Deleting needs a stored current row: a closed or empty list has none, and a card in edit must
  // be saved or cancelled first.
  if (!m.active() || m.isEmpty() || m.editing()) return;
  // The first of two checks, made on the account code; it ends with a warning before the user is
  // asked anything.
  if (customercard::accountInUse(textOf(m, L("Cari_Kod")))) {
    dialogs::warning(L("Silmek İstediğiniz Şahıs İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"),
                     L("Kullanılan Şahıs"));
    return;
  }
  // The delete's own check (ledger rows, documents, invoices) is asked
  // before the question, so a card that cannot go is never offered.
  TDataModule2::checkCustomerNotInUse(m);
  // Any answer other than Yes, closing the question included, keeps the card.
  if (dialogs::question(L("Aktif Şahıs Kaydını Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) !=
      dialogs::Answer::Yes)
    return;
  m.deleteRecord();
  Buton_Enabled(true);
  // The deleted card is no longer current, so the statement must be read for whatever row the
  // dataset now stands on.
  statement->Extre_Ac(true);
}

void TFormMusteri::BitBtn1Click() { close(); }

// Reached from the close button and from the window frame alike. The question about unsaved
// changes comes first, while the window still exists; the event is then accepted, and
// WA_DeleteOnClose destroys the window.
void TFormMusteri::closeEvent(QCloseEvent* event) {
  Kaydetme_Sor(card(), L("Cari Kart"));
  event->accept();
}

// ---------------------------------------------------------------------------
// Search and neighbouring windows

void TFormMusteri::SpeedButton1Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  // No new card and no card display from inside the card window.
  r.extra.insert(L("disabled"), QStringList{L("BitBtn1"), L("BitBtn3")});
  QVariant chosen;
  const int result = windows::exec(r, &chosen);
  // Cancelling the search leaves the card where it is. So does an edit in progress, because moving
  // to another row would disturb it.
  if (result == QDialog::Accepted && !card().editing()) {
    const QVariantMap row = chosen.toMap();
    // The choice may be a map of the row or a bare number. A map with Musteri_No "125" gives
    // "125"; a plain "125" turns into an empty map, so its text is used. A map from an empty list
    // has no Musteri_No, which gives an empty number and ends in the warning below.
    const QString no = row.isEmpty() ? chosen.toString() : row.value(L("Musteri_No")).toString();
    // Remembered before the lookup, which replaces the single loaded card and would otherwise lose
    // the one on screen.
    const QString shown = card().active() ? textOf(card(), L("Musteri_No")) : QString();
    bool found = false;
    if (!no.isEmpty()) {
      if (!wholeTables()) {
        found = DataModule2->Musteri_Bul(no, true, L("Musteri_No"));
      } else {
        // With all customers loaded it is enough to move to the row. A card added since the list
        // was read is missing from it, so the list is read once more and searched again before
        // giving up.
        found = card().active() && card().locate(L("Musteri_No"), no);
        if (!found) {
          DataModule2->findAllCustomers(false);
          found = card().locate(L("Musteri_No"), no);
        }
      }
    }
    if (!found) {
      // The card shown before the search stays.
      if (!wholeTables() && !shown.isEmpty()) DataModule2->Musteri_Bul(shown, false, L("Musteri_No"));
      dialogs::warning(L("Belirtilen Müşteri Bulunamadı"), L("Kayıt Hatası"));
    } else if (!row.value(L("Label5")).toString().isEmpty()) {
      // A filled Label5 means the customer was chosen through one of its addresses, so the address
      // list is moved to that address, whose Kayit_no is in Label6.
      Dataset& adres = DataModule2->TableAdres;
      if (!adres.active()) adres.open();
      adres.locate(L("Kayit_no"), row.value(L("Label6")));
    }
  }
  // Runs after a cancelled or failed search too, so the statement and buttons match whichever card
  // is current.
  statement->Extre_Ac(true);
  Buton_Enabled(!card().editing());
}

void TFormMusteri::BitBtn3Click() {
  WindowRequest r{L("TFormFatura_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Faturaları");
  // The account code and name of the current card go along, so the invoice search starts on this
  // customer.
  for (const char* f : {"Cari_Kod", "Ad", "Soyad"}) r.extra.insert(L(f), textOf(card(), L(f)));
  r.extra.insert(L("Listele"), true);
  r.extra.insert(L("hidden"), QStringList{L("Hepsi Peşin (F9)"), L("Fatura Kopyala (F8)"), L("Faturayı Sil"),
                                          L("OK (F2)")});
  r.extra.insert(L("gridShorterBy"), 135);
  windows::exec(r);
}

void TFormMusteri::BitBtnMorva_ConvClick() {
  WindowRequest r{L("TFormMorva_Conv")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Convert");
  windows::exec(r);
}

// Opened with windows::open and without asking for a modal showing, unlike the other windows here;
// the customer's number travels as the key.
void TFormMusteri::stockTracking() {
  WindowRequest r{L("TFormStok_Takip")};
  r.owner = this;
  r.mode = L("Müşteriye Göre");
  r.askedBy = L("Müşteriye Göre");
  r.key = textOf(card(), L("Musteri_No"));
  windows::open(r);
}

void TFormMusteri::BitBtn9Click() { customercard::showPage(pages.PageControl1, -1); }
void TFormMusteri::BitBtn10Click() { customercard::showPage(pages.PageControl1, 1); }

// Selling by margin: the margin rate takes input, the price list and the
// discount do not; the reverse otherwise. Only the click decides.
void TFormMusteri::margin() {
  // Ticked, dxDBSpinEdit1 takes input while DBComboBox1 and DBEdit23 are barred; unticked, it is
  // the other way round.
  const bool byMargin = pages.DBCheckBox4->isChecked();
  pages.DBComboBox1->setAllowed(!byMargin);
  pages.DBEdit23->setAllowed(!byMargin);
  pages.dxDBSpinEdit1->setAllowed(byMargin);
}

// ---------------------------------------------------------------------------
// Keys

bool TFormMusteri::handleKey(int key, Qt::KeyboardModifiers modifiers, QWidget* focus) {
  // Qt marks keys of the numeric pad with a modifier of their own; without removing it they would
  // fail the comparisons below.
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  // Returns true to mark the key as used. In "condition && run(...)" a false condition skips the
  // action and returns false, so the key travels on to the focused control.
  const auto run = [](const std::function<void()>& action) {
    guard(action);
    return true;
  };
  if (mods == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_H: return run([this] { stockTracking(); });
      case Qt::Key_F9: return run([this] { BitBtnMorva_Conv->show(); });
      // With delete switched off Ctrl+F10 turns the page as F10 does.
      case Qt::Key_F10: return !Btnsil->isEnabled() && run([this] { BitBtn10Click(); });
      default: return false;
    }
  }
  if (mods != Qt::NoModifier) return false;
  // The statement has first claim on unmodified keys; one that it uses does not reach the cases
  // below.
  if (statement->handleKey(key, focus)) return true;
  switch (key) {
    case Qt::Key_F5:
      // F5 opens the account-code picker only from the account-code box; elsewhere the key is
      // passed on.
      return focus == pages.DBEditMuh_Kod && run([this] { customercard::pickAccountCode(pages.DBEditMuh_Kod, this); });
    case Qt::Key_F4: return BitBtn3->isEnabled() && BitBtn3->isVisible() && run([this] { BitBtn3Click(); });
    case Qt::Key_F9: return run([this] { BitBtn9Click(); });
    case Qt::Key_F10: return run([this] { BitBtn10Click(); });
    default: return false;
  }
}

// A filter on the application sees events of other windows as well. A null focusedReceiver means
// the key is not for this window, and returning false lets it pass untouched; true stops it from
// going further.
bool TFormMusteri::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  return handleKey(key->key(), key->modifiers(), focus);
}

void TFormMusteri::openCustomerList(const QString& windowClass) {
  // These lists hang off a stored customer, so an empty dataset or a card still in edit opens
  // nothing. The request names the mode but no customer number.
  if (!card().active() || card().isEmpty() || card().editing()) return;
  WindowRequest r{windowClass};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Musteri");
  windows::exec(r);
}

/*
 * Keeps the accounts of the current bank: browsing, adding, changing and deleting them, with the
 * account's balance beside. The account rows sit in a dataset shared through DataModule1, while
 * the balance query belongs to the window. A listener on the accounts drives the display: a move,
 * a state change or a reopening updates the buttons through EntryActions, which ends in
 * Buton_Enabled, and then runs the balance query again. An edit starts in newAccount or
 * changeAccount, which settle whether number and branch may be typed, and ends in saveAccount, the
 * cancel action or done. The constructor binds the controls; showEvent opens the data.
 */
#include "cashbank/accounts/BankaHesap.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbank/accounts/GatedEdit.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// Goes through the DataModule1 pointer without testing it, so the destructor, done and
// Buton_Enabled test the pointer before they call this.
Dataset& banks() { return DataModule1->TableBanka; }
Dataset& accounts() { return DataModule1->TableBankaHesap; }

// Hides the buttons from Append to the end of the enum and so leaves those declared before Append.
// It depends on that enum order. Adding, saving and deleting stay with the window's own buttons,
// whose handlers hold the checks.
DBNavigator* movingNavigator(QWidget* parent, const char* name, Dataset* dataset) {
  auto* n = new DBNavigator(parent);
  n->setObjectName(L(name));
  n->bind(dataset);
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b) n->button(DBNavigator::Button(b))->hide();
  return n;
}

}  // namespace

// The order of building matters: the listener calls actions, and actions calls Buton_Enabled,
// which touches the buttons, boxes, grid and bankBar_. All of them must exist before the listener
// is added.
TFormBankaHesap::TFormBankaHesap(QWidget* parent)
    : QDialog(parent), kalan_(std::make_unique<Dataset>()), ADOQueryBankaKalan(*kalan_) {
  setObjectName(L("FormBankaHesap"));
  setWindowTitle(L("Banka Hesap Numarası"));
  setAutoEdit(this, false);
  Dataset* hesap = &accounts();

  ADOQueryBankaKalan.name = L("ADOQueryBankaKalan");
  if (DataModule1) ADOQueryBankaKalan.setConnection(&DataModule1->ADOZNT);
  // The bank sides in the account's own currency, not their local twins.
  ADOQueryBankaKalan.setSql(
      L("Select Sum(Banka_Borc) As Borc,Sum(Banka_Alacak) As Alacak,\n"
        "Sum(Banka_Borc)-Sum(Banka_Alacak) As Kalan From Cari\n"
        "Where (Banka_Borc>0 or Banka_Alacak>0) and Hesap_no=:Hesap_no"));
  for (const char* f : {"Borc", "Alacak", "Kalan"}) ADOQueryBankaKalan.field(L(f)).displayFormat = L("#,##0.00");

  auto* layout = new QVBoxLayout(this);
  // The bank with its navigator and search.
  auto* bank = new QHBoxLayout;
  DBEdit1 = new GatedEdit(this, true);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&banks(), L("Banka"));
  // Holds the bank search and the bank navigator together so that one setEnabled shuts both. The
  // accounts are a detail of the bank, so the bank must not move under an account being edited.
  bankBar_ = new QWidget(this);
  auto* bar = new QHBoxLayout(bankBar_);
  bar->setContentsMargins(0, 0, 0, 0);
  DBNavigator1 = movingNavigator(bankBar_, "DBNavigator1", &banks());
  SpeedButton1 = speedButton(bankBar_, "SpeedButton1", L("..."), L("Banka Ara"));
  bar->addWidget(SpeedButton1);
  bar->addWidget(DBNavigator1);
  bank->addWidget(namedLabel(this, "Label1", L("Banka")));
  bank->addWidget(DBEdit1, 1);
  bank->addWidget(bankBar_);
  layout->addLayout(bank);

  auto* body = new QHBoxLayout;
  auto* list = new QVBoxLayout;
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setColumns({{L("Hesap_no"), L("Hesap Numarası"), 150}, {L("Banka"), L("Banka"), 120}});
  DBGrid1->setDataset(hesap);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  list->addWidget(DBGrid1, 1);
  DBNavigator2 = movingNavigator(this, "DBNavigator2", hesap);
  list->addWidget(DBNavigator2, 0, Qt::AlignLeft);
  body->addLayout(list, 1);

  auto* edits = new QGridLayout;
  DBEdit2 = new GatedEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(hesap, L("Hesap_no"));
  DBEdit3 = new GatedEdit(this, true);
  DBEdit3->setObjectName(L("DBEdit3"));
  DBEdit3->setFocusPolicy(Qt::StrongFocus);  // F5 there opens the branch search
  DBEdit3->bind(hesap, L("Sube"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Şube Ara (F5)"));
  DBEdit4 = new DBEdit(this);
  DBEdit4->setObjectName(L("DBEdit4"));
  DBEdit4->bind(hesap, L("IBAN_NO"));
  edits->addWidget(namedLabel(this, "Label2", L("Hesap Numarası")), 0, 0);
  edits->addWidget(DBEdit2, 0, 1, 1, 2);
  edits->addWidget(namedLabel(this, "Label3", L("Şube")), 1, 0);
  edits->addWidget(DBEdit3, 1, 1);
  edits->addWidget(SpeedButton2, 1, 2);
  edits->addWidget(namedLabel(this, "Label4", L("IBAN NO")), 2, 0);
  edits->addWidget(DBEdit4, 2, 1, 1, 2);
  // Makes one balance box with its caption. The field name serves three times: for "Borc" the box
  // is named Borc, is bound to the query's field Borc, and its label is named Label_Borc.
  const auto total = [this, edits](int row, const char* caption, const char* field) {
    auto* edit = new DBNumberEdit(this);
    edit->setObjectName(L(field));
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->bind(&ADOQueryBankaKalan, L(field));
    QLabel* label = namedLabel(this, (std::string("Label_") + field).c_str(), L(caption));
    label->setBuddy(edit);
    edits->addWidget(label, row, 0);
    edits->addWidget(edit, row, 1, 1, 2);
    return edit;
  };
  Borc = total(3, "Borç", "Borc");
  Alacak = total(4, "Alacak", "Alacak");
  Kalan = total(5, "Kalan", "Kalan");
  QPalette red = Kalan->palette();
  red.setColor(QPalette::Base, QColor(0xFF, 0x00, 0x00));
  red.setColor(QPalette::Text, QColor(0xFF, 0xFF, 0xFF));
  Kalan->setPalette(red);
  edits->setRowStretch(6, 1);
  edits->setColumnStretch(1, 1);
  body->addLayout(edits, 1);
  layout->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(hesap);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { newAccount(); });
  actions->setAction(EntryActions::Save, [this] { saveAccount(); });
  actions->setAction(EntryActions::Change, [this] { changeAccount(); });
  actions->setAction(EntryActions::Delete, [this] { deleteAccount(); });
  actions->setAction(EntryActions::Cancel, [this] {
    // Cancel first, then focus: the list is disabled during an edit, and a disabled widget does
    // not take the focus.
    accounts().cancel();
    DBGrid1->view()->setFocus();
  });
  actions->setAction(EntryActions::Close, [this] { accept(); });
  // The mode is worked out again from the dataset at each update and not remembered, so an edit
  // begun or ended in another window on the same accounts also switches this one.
  actions->afterUpdate = [this] { Buton_Enabled(!(DataModule1 && accounts().editing())); };
  // The number is kept for the destructor. Events outside the list below do nothing, so the
  // balance query does not run again for them.
  listener_ = hesap->addListener([this](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::StateChanged:  // a new account has no balance yet
      case DataEvent::Opened:
      case DataEvent::Closed:
      case DataEvent::Scrolled:
      case DataEvent::DataSetChanged:
        actions->updateButtons();
        guard([this] { showBalance(); });
        break;
      default: break;
    }
  });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  DBEdit3->installEventFilter(this);

  setFixedSize(760, 420);
  // Sets the first state by hand, as the listener has had no event yet.
  Buton_Enabled(!(DataModule1 && accounts().editing()));
}

TFormBankaHesap::~TFormBankaHesap() {
  // The listener's lambda holds this window and the accounts dataset is shared, so it must be
  // taken off before the window goes.
  if (DataModule1) accounts().removeListener(listener_);
  // The query is a member and is destroyed before QDialog deletes its child widgets. Unbinding
  // here keeps the boxes from pointing to a dataset that no longer exists.
  for (DBNumberEdit* e : {Borc, Alacak, Kalan}) e->bind(nullptr);
}

void TFormBankaHesap::showEvent(QShowEvent* event) {
  guard([this] {
    if (!banks().active()) banks().open();
    Dataset& h = accounts();
    // The accounts as the database holds them now, unless a row of them is
    // being typed in another window.
    if (!h.editing()) {
      h.close();
      h.open();
    }
    if (!DataModule2->TablePara.active()) DataModule2->TablePara.open();
    // Fields that the accounts table lacks are passed over.
    for (const char* name : {"Muhasebe_Kodu", "Msr_Muhasebe_Kodu"})
      if (Field* f = fieldIfAny(h, L(name))) f->setEditMask(Muh_Kod_Maskesi);
    // When another window is editing, the accounts are not reopened above and no event may have
    // come, so the balance is asked for here as well.
    showBalance();
  });
  actions->updateButtons();
  QDialog::showEvent(event);
}

// Runs the sum again for the current account. Movements with Banka_Borc 500 and 200 and
// Banka_Alacak 150 give Borc 700, Alacak 150 and Kalan 550.
void TFormBankaHesap::showBalance() {
  Dataset& k = ADOQueryBankaKalan;
  if (!k.connection()) return;
  k.close();
  Dataset& h = accounts();
  // An account without a number has no movements of its own: the empty
  // number would sum every bank movement that names no account.
  const QString hesapNo = h.active() && !h.isEmpty() ? textOf(h, L("Hesap_no")) : QString();
  // A null parameter makes the comparison with Hesap_no true for no row, and a sum over no rows is
  // null. The boxes then have no amount to show for a missing account or one without a number.
  k.setParam(L("Hesap_no"), hesapNo.isEmpty() ? QVariant() : QVariant(hesapNo));
  k.open();
}

void TFormBankaHesap::Buton_Enabled(bool browsing) {
  const bool active = DataModule1 && accounts().active();
  const bool rows = active && !accounts().isEmpty();
  const bool bank = DataModule1 && banks().active() && !banks().isEmpty();
  // A new account takes the name of the current bank, so an open accounts table is not enough:
  // there must also be a bank row.
  BitBtnYeni->setEnabled(browsing && active && bank);
  BitBtnDegis->setEnabled(browsing && rows);
  BitBtnSil->setEnabled(browsing && rows);
  DBGrid1->setEnabled(browsing);
  BitBtnKapat->setEnabled(browsing);
  bankBar_->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
  // The last change may have locked both boxes because its account was in use. A new row opens
  // them again; for an existing row changeAccount decides.
  if (active && accounts().state() == DatasetState::Insert) {
    DBEdit2->setAllowed(true);
    DBEdit3->setAllowed(true);
  }
  // The branch of an account in use stays as it is: no search changes it.
  SpeedButton2->setEnabled(!browsing && DBEdit3->allowed());
}

bool TFormBankaHesap::inUse() const {
  Dataset& h = accounts();
  if (!h.active() || h.isEmpty()) return false;
  const QString hesapNo = textOf(h, L("Hesap_no"));
  // An empty number would match every movement without an account.
  if (hesapNo.isEmpty()) return false;
  // Asks for the constant 1 and at most one row, since it matters whether a movement exists and
  // not how many. A valid value is read as "in use".
  return DataModule1->ADOZNT
      .scalar(L("SELECT 1 FROM Cari WHERE Hesap_No = :Hesap_No LIMIT 1"), {{L("Hesap_No"), hesapNo}})
      .isValid();
}

void TFormBankaHesap::newAccount() {
  Dataset& h = accounts();
  h.append();  // the account takes the current bank's name
  h.field(L("Sube")).setValue(QVariant());
  h.field(L("Hesap_no")).setValue(QVariant());
  h.field(L("Kur")).setValue(setting(L("Islem_Kur")));
  // Comes after append, so the dataset is in Insert and the number and branch boxes are opened
  // before the branch search starts.
  Buton_Enabled(false);
  SpeedButton2Click();
}

void TFormBankaHesap::saveAccount() {
  // Brings what is still being typed in the focused box into the row, so that the checks below and
  // the post see it.
  DataControl::commitFocused();
  Dataset& h = accounts();
  if (!h.editing()) return;
  // Spaces count as empty: "  " trims to "". The save stops without a message and the focus shows
  // which box is wanted; the branch is treated alike.
  if (textOf(h, L("Hesap_no")).trimmed().isEmpty()) {
    DBEdit2->setFocus();
    return;
  }
  if (textOf(h, L("Sube")).trimmed().isEmpty()) {
    DBEdit3->setFocus();
    return;
  }
  // A rule's refusal is told in its own words, a refusal by the database as a number that may have
  // been given before. Either way the row is not cancelled here, so the user can correct the
  // number.
  try {
    h.post();
  } catch (const UserError& e) {
    dialogs::warning(e.message(), e.caption().isEmpty() ? L("Hesap no") : e.caption());
    DBEdit2->setFocus();
    return;
  } catch (const DatabaseError&) {
    dialogs::warning(L("Belirtilen Hesap Numarasının Daha Önce Verilmediğinize Emin Olun...?"), L("Hesap no"));
    DBEdit2->setFocus();
    return;
  }
  DBGrid1->view()->setFocus();
}

// Movements name the account by its number and take its branch: an account
// in use keeps both for this edit.
void TFormBankaHesap::changeAccount() {
  Dataset& h = accounts();
  if (!h.active() || h.isEmpty()) return;
  const bool free = !inUse();
  // Both locks are set before the edit begins, because the state change leads to Buton_Enabled,
  // which reads the branch box's lock to enable the branch search.
  DBEdit2->setAllowed(free);
  DBEdit3->setAllowed(free);
  h.edit();
  // The focus goes to the first box that can be typed in: the number, or the IBAN when number and
  // branch are locked.
  if (free)
    DBEdit2->setFocus();
  else
    DBEdit4->setFocus();
}

void TFormBankaHesap::deleteAccount() {
  Dataset& h = accounts();
  if (!h.active() || h.isEmpty()) return;
  // Asked of the database at the moment of deleting and before the question, so the user is not
  // asked to confirm a delete that will be refused.
  if (inUse()) {
    dialogs::warning(L("Şuanki Hesap Numarası Kullanılmaktadır Bu Nedenle Silinemez"), L("Kullanılan Hesap Numarası"));
    return;
  }
  if (dialogs::question(L("Aktif Hesap Numarasını Silmek İstediğinze Eminmisiniz...?"), L("Hesap Numarası Silme"),
                        dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
    h.deleteRecord();
}

void TFormBankaHesap::SpeedButton1Click() {
  if (!banks().active()) banks().open();
  WindowRequest r{L("TFormBankaAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  // The picker moves the banks itself: the window stands on the bank found.
  windows::exec(r);
}

// The picker works on the shared branch list, and the branch is read from the row that list stands
// on afterwards. It is written when the choice was accepted and the account is still being edited.
// Cancelled or not, the focus ends in the number box, where newAccount wants it.
void TFormBankaHesap::SpeedButton2Click() {
  Dataset& sube = DataModule1->TableSube;
  if (!sube.active()) sube.open();
  QVariant chosen;
  if (windows::exec(listPickerRequest(sube, L("Sube"), L("Banka & Şube"), L("Şube"), this), &chosen) ==
          QDialog::Accepted &&
      accounts().editing() && sube.active() && !sube.isEmpty())
    accounts().field(L("Sube")).setValue(textOf(sube, L("Sube")));
  DBEdit2->setFocus();
}

bool TFormBankaHesap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBEdit3 && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeated releases are skipped, so holding F5 down does not open the search again and
    // again. The button's state is tested too: F5 must not get round the lock on the branch of an
    // account in use.
    if (key->key() == Qt::Key_F5 && !key->isAutoRepeat() && SpeedButton2->isEnabled()) {
      guard([this] { SpeedButton2Click(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Accepting and rejecting both pass here. An unfinished edit is cancelled first, otherwise the
// shared accounts dataset would stay in edit after the window has closed.
void TFormBankaHesap::done(int result) {
  if (DataModule1 && accounts().editing()) guard([] { accounts().cancel(); });
  QDialog::done(result);
}

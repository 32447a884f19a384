/*
 * Keeps the banks on one page and the branches of the current bank on the other, both on datasets
 * shared through DataModule1. The two pages have their own EntryActions, and the page shown
 * decides which of them answers the keys. Changes in either dataset lead to showStates, which
 * finds out whether a bank, a branch or neither is being edited and sets the buttons of both pages
 * together, so that one edit shuts out the other. Saves go through tellRefusal, which turns a
 * refused post into a message and puts the focus back. The datasets are opened when the window is
 * shown, and done cancels what is still being edited.
 */
#include "cashbank/accounts/BankaSube.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbank/accounts/GatedEdit.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// Goes through the DataModule1 pointer without testing it; the destructor, showStates and done
// test the pointer first, as they can run when the data module is gone.
Dataset& banks() { return DataModule1->TableBanka; }
Dataset& branches() { return DataModule1->TableSube; }

// The first, prior, next and last buttons only.
DBNavigator* movingNavigator(QWidget* parent, const char* name, Dataset* dataset) {
  auto* n = new DBNavigator(parent);
  n->setObjectName(L(name));
  n->bind(dataset);
  // Depends on the enum order: the four moving buttons must stay declared before Append.
  for (int b = DBNavigator::Append; b < DBNavigator::ButtonCount; ++b) n->button(DBNavigator::Button(b))->hide();
  return n;
}

// Accounts that name the bank: they would point to a bank no list offers.
bool accountsName(const QString& banka) {
  // One matching row is enough to answer, hence the limit. Without a connection the answer is
  // false, as if no account named the bank.
  Connection* c = banks().connection();
  return c && c->scalar(L("SELECT 1 FROM Hesap_No WHERE Banka = :Banka LIMIT 1"), {{L("Banka"), banka}}).isValid();
}

// A refused save: the rule's own words, or the window's for a refusal of
// the database.
void tellRefusal(const std::function<void()>& post, const QString& message, const QString& caption, QWidget* focus,
                 bool* saved) {
  *saved = false;
  // The flag turns true after post has returned, so an exception leaves it false. Exceptions of
  // other kinds pass on to the caller.
  try {
    post();
    *saved = true;
  } catch (const UserError& e) {
    // The rule's caption is used when it has one, otherwise the caption of the window.
    dialogs::warning(e.message(), e.caption().isEmpty() ? caption : e.caption());
  } catch (const DatabaseError&) {
    dialogs::warning(message, caption);
  }
  // Done after the message has been closed, and once for both kinds of refusal.
  if (!*saved) focus->setFocus();
}

}  // namespace

// Builds the two pages, then the actions, then the listeners. showStates touches buttons of both
// pages, so the listeners come when all of them exist.
TFormBankaSube::TFormBankaSube(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormBankaSube"));
  setWindowTitle(L("Banka & Şubeler"));
  setAutoEdit(this, false);
  Dataset* banka = &banks();
  Dataset* sube = &branches();

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  PageControl1->setTabPosition(QTabWidget::South);
  PageControl1->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(PageControl1, 1);
  // The pages are made without a parent; addTab below hands them to the tab widget, which then
  // owns them.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(L("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(L("TabSheet2"));
  PageControl1->addTab(TabSheet1, L("Banka Tanımları"));
  PageControl1->addTab(TabSheet2, L("Şube Tanımları"));

  // --- The bank page --------------------------------------------------------
  {
    auto* page = new QVBoxLayout(TabSheet1);
    auto* edits = new QGridLayout;
    DBEdit1 = new DBEdit(TabSheet1);
    DBEdit1->setObjectName(L("DBEdit1"));
    DBEdit1->bind(banka, L("Banka"));
    SpeedButton1 = speedButton(TabSheet1, "SpeedButton1", L("..."), L("Banka Ara"));
    DBMemo1 = new DBMemo(TabSheet1);
    DBMemo1->setObjectName(L("DBMemo1"));
    DBMemo1->bind(banka, L("Aciklama"));
    DBMemo1->setFixedHeight(60);
    DBNavigator1 = movingNavigator(TabSheet1, "DBNavigator1", banka);
    auto* name = new QHBoxLayout;
    name->addWidget(DBEdit1, 1);
    name->addWidget(SpeedButton1);
    edits->addWidget(namedLabel(TabSheet1, "Label1", L("Banka")), 0, 0);
    edits->addLayout(name, 0, 1);
    edits->addWidget(namedLabel(TabSheet1, "Label2", L("Açıklama")), 1, 0, Qt::AlignTop);
    edits->addWidget(DBMemo1, 1, 1);
    edits->addWidget(DBNavigator1, 2, 1, Qt::AlignLeft);
    page->addLayout(edits);

    DBGrid1 = new DataGrid(TabSheet1);
    DBGrid1->setObjectName(L("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({{L("Sube"), L("Şube"), 150},
                         {L("Adres1"), L("Adres1"), 130},
                         {L("Adres2"), L("Adres2"), 130},
                         {L("Yetkili_Mudur"), L("Yetkili"), 120}});
    // The bank page lists the branches, not the banks: moving with the bank navigator changes what
    // this grid shows.
    DBGrid1->setDataset(sube);
    DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnYeni = namedButton(TabSheet1, "BitBtnYeni", L("&Yeni (F8)"));
    BitBtnKaydet = namedButton(TabSheet1, "BitBtnKaydet", L("&Kaydet (F2)"));
    BitBtnDegis = namedButton(TabSheet1, "BitBtnDegis", L("Değiştir (F7)"));
    BitBtnSil = namedButton(TabSheet1, "BitBtnSil", L("&Sil (Ctrl+F10)"));
    BitBtniptal = namedButton(TabSheet1, "BitBtniptal", L("&İptal (Esc)"));
    for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal}) buttons->addWidget(b);
    page->addLayout(buttons);
  }

  // --- The branch page ------------------------------------------------------
  {
    auto* page = new QVBoxLayout(TabSheet2);
    auto* edits = new QGridLayout;
    DBEdit2 = new GatedEdit(TabSheet2, true);
    DBEdit2->setObjectName(L("DBEdit2"));
    DBEdit2->bind(banka, L("Banka"));
    edits->addWidget(namedLabel(TabSheet2, "Label3", L("Banka")), 0, 0);
    edits->addWidget(DBEdit2, 0, 1, 1, 3);
    // Each row names the member to fill, the box's object name, its field and its caption. The
    // order of the rows also decides the place on the page, so a new field goes where it should
    // appear.
    const struct {
      DBEdit** edit;
      const char *name, *field, *caption;
    } fields[] = {
        {&DBEdit3, "DBEdit3", "Sube", "Şube Adı"},
        {&DBEdit4, "DBEdit4", "Adres1", "Adres1"},
        {&DBEdit5, "DBEdit5", "Adres2", "Adres2"},
        {&DBEdit6, "DBEdit6", "PostaKod", "Posta Kod"},
        {&DBEdit7, "DBEdit7", "Telefon", "Telefonu"},
        {&DBEdit8, "DBEdit8", "Fax", "Fax"},
        {&DBEdit9, "DBEdit9", "Vergi_Dairesi", "Vergi Dairesi"},
        {&DBEdit10, "DBEdit10", "Faliyet_Konusu", "Faliyet Konusu"},
        {&DBEdit11, "DBEdit11", "Yetkili_Mudur", "Müdür"},
        {&DBEdit12, "DBEdit12", "Yetkili_Mudur_Yar", "Müdür Yardımcısı"},
        {&DBEdit13, "DBEdit13", "Ilgili", "İlgili"},
    };
    // Two columns of fields: the branch and its address on the left, its
    // office and people on the right.
    int i = 0;
    for (const auto& f : fields) {
      auto* e = new DBEdit(TabSheet2);
      e->setObjectName(L(f.name));
      e->bind(sube, L(f.field));
      *f.edit = e;
      QLabel* label = namedLabel(TabSheet2, (std::string("Label_") + f.field).c_str(), L(f.caption));
      label->setBuddy(e);
      // Grid row 0 holds the bank, so the fields start at row 1. The first six go to the left:
      // Sube (i = 0) to row 1 and Fax (i = 5) to row 6. The rest go to column 2: Vergi_Dairesi (i
      // = 6) to row 1 again and Ilgili (i = 10) to row 5. The box stands one column right of its
      // label.
      const int row = 1 + (i < 6 ? i : i - 6), column = i < 6 ? 0 : 2;
      edits->addWidget(label, row, column);
      // Compares the address of the member, not a name, to find the branch name's box, which
      // shares its cell with the search button.
      if (f.edit == &DBEdit3) {
        SpeedButton2 = speedButton(TabSheet2, "SpeedButton2", L("..."), L("Şube Ara"));
        auto* name = new QHBoxLayout;
        name->addWidget(e, 1);
        name->addWidget(SpeedButton2);
        edits->addLayout(name, row, column + 1);
      } else {
        edits->addWidget(e, row, column + 1);
      }
      ++i;
    }
    DBMemo2 = new DBMemo(TabSheet2);
    DBMemo2->setObjectName(L("DBMemo2"));
    DBMemo2->bind(sube, L("Aciklama"));
    DBMemo2->setFixedHeight(50);
    // Row 7 is the first one below the left column, which ends at row 6. A seventh field on the
    // left would land on the memo.
    edits->addWidget(namedLabel(TabSheet2, "Label_Aciklama", L("Açıklama")), 7, 0, Qt::AlignTop);
    edits->addWidget(DBMemo2, 7, 1, 1, 3);
    DBNavigator2 = movingNavigator(TabSheet2, "DBNavigator2", sube);
    edits->addWidget(DBNavigator2, 8, 1, Qt::AlignLeft);
    edits->setColumnStretch(1, 1);
    edits->setColumnStretch(3, 1);
    page->addLayout(edits);
    page->addStretch();

    auto* buttons = new QHBoxLayout;
    BitBtnYeni2 = namedButton(TabSheet2, "BitBtnYeni2", L("Yeni (F8)"));
    BitBtnKaydet2 = namedButton(TabSheet2, "BitBtnKaydet2", L("Kaydet (F2)"));
    BitBtnDegis2 = namedButton(TabSheet2, "BitBtnDegis2", L("Değiştir (F7)"));
    BitBtnSil2 = namedButton(TabSheet2, "BitBtnSil2", L("Sil (Ctrl+F10)"));
    BitBtniptal2 = namedButton(TabSheet2, "BitBtniptal2", L("İptal (Esc)"));
    for (QPushButton* b : {BitBtnYeni2, BitBtnKaydet2, BitBtnDegis2, BitBtnSil2, BitBtniptal2}) buttons->addWidget(b);
    page->addLayout(buttons);
  }

  auto* bottom = new QHBoxLayout;
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  BitBtn9 = namedButton(this, "BitBtn9", L("(F9)"));
  BitBtn11 = namedButton(this, "BitBtn11", L("(F11)"));
  for (QPushButton* b : {BitBtn9, BitBtn11}) b->setFocusPolicy(Qt::NoFocus);
  bottom->addWidget(BitBtn9);
  bottom->addWidget(BitBtn11);
  bottom->addStretch();
  bottom->addWidget(BitBtnKapat);
  layout->addLayout(bottom);

  // Each page's actions on its own dataset; the keys pressed anywhere in the
  // window act on the page shown. Esc closes only while both pages browse.
  const auto closeWindow = [this] {
    // The close button's enabled state stands for "nothing is being edited": showStates disables
    // it during a bank edit and a branch edit alike. Testing it here makes the button and the
    // Close action of both pages follow the same rule.
    if (BitBtnKapat->isEnabled()) accept();
  };
  bankActions = new EntryActions(this);
  bankActions->answersKeys = [this] { return PageControl1->currentWidget() == TabSheet1; };
  bankActions->setMainDataset(banka);
  // No close button is handed over, here or for the branches: BitBtnKapat serves both pages and is
  // connected on its own below.
  bankActions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, nullptr);
  bankActions->setAction(EntryActions::New, [this] {
    banks().append();
    DBEdit1->setFocus();
  });
  bankActions->setAction(EntryActions::Change, [this] {
    // With no bank there is no row to edit, so the action ends before the dataset changes state.
    if (banks().isEmpty()) return;
    banks().edit();
    DBEdit1->setFocus();
  });
  bankActions->setAction(EntryActions::Save, [this] { saveBank(); });
  bankActions->setAction(EntryActions::Delete, [this] { deleteBank(); });
  bankActions->setAction(EntryActions::Close, closeWindow);
  // One set of actions follows one dataset. showStates then settles the buttons with both datasets
  // in view, so an edit on the other page is respected.
  bankActions->afterUpdate = [this] { showStates(); };

  branchActions = new EntryActions(this);
  branchActions->answersKeys = [this] { return PageControl1->currentWidget() == TabSheet2; };
  branchActions->setMainDataset(sube);
  branchActions->adoptButtons(BitBtnYeni2, BitBtnKaydet2, BitBtnDegis2, BitBtnSil2, BitBtniptal2, nullptr);
  branchActions->setAction(EntryActions::New, [this] {
    branches().append();  // the branch takes the current bank's name
    DBEdit3->setFocus();
  });
  branchActions->setAction(EntryActions::Change, [this] {
    if (branches().isEmpty()) return;
    branches().edit();
    DBEdit3->setFocus();
  });
  branchActions->setAction(EntryActions::Save, [this] { saveBranch(); });
  branchActions->setAction(EntryActions::Delete, [this] { deleteBranch(); });
  branchActions->setAction(EntryActions::Close, closeWindow);
  branchActions->afterUpdate = [this] { showStates(); };

  connect(BitBtnKapat, &QPushButton::clicked, this, closeWindow);
  connect(BitBtn9, &QPushButton::clicked, this, &TFormBankaSube::previousPage);
  connect(BitBtn11, &QPushButton::clicked, this, &TFormBankaSube::nextPage);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  // Pairs the keys with the same methods the two buttons call, so key and button cannot come to
  // differ.
  for (const auto& [key, move] :
       {std::pair{Qt::Key_F11, &TFormBankaSube::nextPage}, std::pair{Qt::Key_F9, &TFormBankaSube::previousPage}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    // Limits the key to times when the focus is inside this window, so other windows of the frame
    // can use F9 and F11 for themselves.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, move);
  }
  // The same listener serves both datasets, because a change in one also affects the other page:
  // with no bank left, for example, a new branch cannot be added.
  const auto follow = [this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled ||
        e == DataEvent::DataSetChanged)
      showStates();
  };
  bankListener_ = banka->addListener(follow);
  branchListener_ = sube->addListener(follow);

  setFixedSize(680, 510);
  PageControl1->setCurrentIndex(0);
  // No event has come yet, so the first state is set by hand.
  showStates();
}

TFormBankaSube::~TFormBankaSube() {
  // The listeners hold this window while the datasets are shared, so they must be taken off before
  // the window goes. If the data module went first, there is nothing left to take them off.
  if (DataModule1) {
    banks().removeListener(bankListener_);
    branches().removeListener(branchListener_);
  }
}

void TFormBankaSube::showEvent(QShowEvent* event) {
  guard([] {
    // The banks come first, as the branches belong to the current bank. Datasets already open are
    // left alone, so their position and any edit under way in another window stay.
    if (!banks().active()) banks().open();
    if (!branches().active()) branches().open();
  });
  showStates();
  QDialog::showEvent(event);
}

void TFormBankaSube::previousPage() {
  const int page = PageControl1->currentIndex();
  // Stops at the first page instead of going round to the last.
  if (page > 0) PageControl1->setCurrentIndex(page - 1);
}

void TFormBankaSube::nextPage() {
  const int page = PageControl1->currentIndex();
  // With two pages, page 0 passes (1 < 2) and moves on, while page 1 fails (2 < 2) and stays.
  if (page + 1 < PageControl1->count()) PageControl1->setCurrentIndex(page + 1);
}

// --- States -------------------------------------------------------------------

void TFormBankaSube::showStates() {
  // A bank edit is looked at first, then a branch edit. When neither is under way one call is
  // enough, since Banka_Buton_Enabled(true) sets the buttons of both pages for browsing.
  if (!DataModule1) return;
  if (banks().editing())
    Banka_Buton_Enabled(false);
  else if (branches().editing())
    Sube_Buton_Enabled(false);
  else
    Banka_Buton_Enabled(true);
}

// Called with false while a bank is edited: the branch page is then shut, so no branch can be
// added to a bank whose name is still being typed. This method and Sube_Buton_Enabled must set the
// same controls, because one that is missing in either would keep the state the other gave it.
void TFormBankaSube::Banka_Buton_Enabled(bool browsing) {
  const bool active = banks().active(), rows = active && !banks().isEmpty();
  BitBtnYeni->setEnabled(browsing && active);
  BitBtnDegis->setEnabled(browsing && rows);
  BitBtnSil->setEnabled(browsing && rows);
  SpeedButton1->setEnabled(browsing && active);
  DBGrid1->setEnabled(browsing);
  // Needed after a branch edit, during which Sube_Buton_Enabled has disabled this page.
  TabSheet1->setEnabled(true);
  TabSheet2->setEnabled(browsing);
  BitBtnKapat->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
  // The branch page browses with the bank page, or waits for it.
  const bool branchRows = branches().active() && !branches().isEmpty();
  // Adding a branch needs a bank row, as the branch takes that bank's name. Adding a bank needs no
  // more than an open table.
  BitBtnYeni2->setEnabled(browsing && rows && branches().active());
  BitBtnDegis2->setEnabled(browsing && branchRows);
  BitBtnSil2->setEnabled(browsing && branchRows);
  SpeedButton2->setEnabled(browsing && branches().active());
  // While this method is in charge no branch edit is served from here, so there is nothing to save
  // or cancel on the branch page.
  BitBtnKaydet2->setEnabled(false);
  BitBtniptal2->setEnabled(false);
}

// The counterpart for a branch edit: with false the bank page is shut, so the current bank cannot
// change under the branch being typed. showStates calls it with false and leaves browsing to
// Banka_Buton_Enabled.
void TFormBankaSube::Sube_Buton_Enabled(bool browsing) {
  const bool active = branches().active(), rows = active && !branches().isEmpty();
  const bool bankRows = banks().active() && !banks().isEmpty();
  BitBtnYeni2->setEnabled(browsing && bankRows && active);
  BitBtnDegis2->setEnabled(browsing && rows);
  BitBtnSil2->setEnabled(browsing && rows);
  SpeedButton2->setEnabled(browsing && active);
  DBGrid1->setEnabled(browsing);
  TabSheet1->setEnabled(browsing);
  TabSheet2->setEnabled(true);
  BitBtnKapat->setEnabled(browsing);
  BitBtnKaydet2->setEnabled(!browsing);
  BitBtniptal2->setEnabled(!browsing);
  BitBtnYeni->setEnabled(browsing && banks().active());
  BitBtnDegis->setEnabled(browsing && bankRows);
  BitBtnSil->setEnabled(browsing && bankRows);
  SpeedButton1->setEnabled(browsing && banks().active());
  BitBtnKaydet->setEnabled(false);
  BitBtniptal->setEnabled(false);
}

// --- Banks --------------------------------------------------------------------

void TFormBankaSube::saveBank() {
  // Text still in the focused box must reach the row before the name is checked and posted.
  DataControl::commitFocused();
  Dataset& b = banks();
  if (!b.editing()) return;
  // A name of spaces counts as empty. The save stops without a message and the focus goes to the
  // name.
  if (textOf(b, L("Banka")).trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  bool saved = false;
  tellRefusal([&b] { b.post(); }, L("Girilen Banka İsminin Daha Önceden Girilmediğine Emin Olun...!"), L("Banka İsmi"),
              DBEdit1, &saved);
  // After a refusal the branches are not read again; the user is still at the bank's name.
  if (!saved) return;
  // A renamed bank took its branches along: they are listed under the new name.
  Dataset& s = branches();
  // Closing the branches during an edit would lose what is being typed, so they are reopened only
  // when nobody edits them.
  if (s.active() && !s.editing()) {
    s.close();
    s.open();
  }
}

// One question, then the bank's branches and the bank; a bank that an
// account names is kept, branches and all.
void TFormBankaSube::deleteBank() {
  Dataset& b = banks();
  if (!b.active() || b.isEmpty()) return;
  // The name is read once and serves both the test for accounts and the message.
  const QString banka = textOf(b, L("Banka"));
  // Tested before the question, so the user is not asked about a delete that will be refused.
  if (accountsName(banka)) {
    dialogs::warning(L("\"%1\" Bankasının Hesap Numaraları Tanımlı Olduğu İçin Silinemez...!").arg(banka),
                     L("Kayıt Sil"));
    return;
  }
  if (dialogs::question(L("Aktif Bankayı Şubeleriyle Birlikte Silmek İstiyormusunuz....?"), L("Kayıt Sil"),
                        dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
    return;
  Dataset& s = branches();
  // The loop below deletes what the branch list contains. It must be open, or the bank's branches
  // would not be found.
  if (!s.active()) s.open();
  // All or nothing: a bank is not left with some of its branches.
  Transaction t(*b.connection());
  // Each delete takes the current row out of the list, so the loop ends when the list of this
  // bank's branches is empty. With three branches it runs three times.
  s.first();
  while (!s.isEmpty()) s.deleteRecord();
  // The bank goes last: while its row is current, the branch list holds its branches and not those
  // of another bank.
  if (!b.isEmpty()) b.deleteRecord();
  // Reached when all the deletes have returned; an exception from one of them leaves the method
  // before this line.
  t.commit();
}

void TFormBankaSube::SpeedButton1Click() {
  if (!banks().active()) banks().open();
  WindowRequest r{L("TFormBankaAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  // The picker moves the banks itself: the window stands on the bank found.
  windows::exec(r);
}

// --- Branches -----------------------------------------------------------------

void TFormBankaSube::saveBranch() {
  DataControl::commitFocused();
  Dataset& s = branches();
  if (!s.editing()) return;
  bool saved = false;
  // The flag is needed for the call alone: a saved branch calls for no further step, and after a
  // refusal tellRefusal has already put the focus on the branch name.
  tellRefusal([&s] { s.post(); }, L("Girilen Şube İsminin Daha Önceden Girilmediğine Emin Olun...!"), L("Şube İsmi"),
              DBEdit3, &saved);
}

void TFormBankaSube::deleteBranch() {
  Dataset& s = branches();
  if (!s.active() || s.isEmpty()) return;
  // The list is tested for rows again after the answer, since the dataset is shared and may have
  // changed while the question was open.
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil"),
                        dialogs::Buttons::YesNo) == dialogs::Answer::Yes &&
      !s.isEmpty())
    s.deleteRecord();
}

// The picker works on the shared branch list itself, so the row it leaves current is the result.
// Nothing is copied into a field, and the return value is not needed.
void TFormBankaSube::SpeedButton2Click() {
  Dataset& s = branches();
  if (!s.active()) s.open();
  windows::exec(listPickerRequest(s, L("Sube"), L("Banka & Şube"), L("Şube"), this));
}

// Accepting and rejecting both pass here. An edit left open would keep the shared datasets in edit
// after the window has gone, so it is cancelled: first the branch, which belongs to the bank row,
// then the bank.
void TFormBankaSube::done(int result) {
  if (DataModule1) {
    guard([] {
      if (branches().editing()) branches().cancel();
      if (banks().editing()) banks().cancel();
    });
  }
  QDialog::done(result);
}

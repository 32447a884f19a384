/*
 * Lists the currencies and lets new ones be added and saved ones changed, through the currency
 * dataset shared with other windows. EntryActions runs the steps given in the constructor, and a
 * listener on the dataset brings each change of state back to Buton_Enabled. The code of a
 * currency can be typed only while its row is being inserted, which CodeEdit and Buton_Enabled
 * both enforce. Saving goes through BitBtnKaydetClick, which turns errors into messages, and the
 * first showing warns of codes that are nearly the same.
 */
#include "cashbank/rates/Para.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

// Points to the window constructed last; done and the destructor clear it only while it is still
// their own.
TFormPara* FormPara = nullptr;

namespace {

Dataset& para() { return DataModule2->TablePara; }

// The code edit: usable only while a new currency is typed, whatever the
// dataset's state would allow.
class CodeEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;

 protected:
  // Narrows both flags and never widens them: outside an insert the base class gets false for
  // each, whatever was asked. Before bind there is no dataset, which counts as not inserting.
  void showState(bool enabled, bool writable) override {
    const bool inserting = dataset() && dataset()->state() == DatasetState::Insert;
    DBEdit::showState(enabled && inserting, writable && inserting);
  }
};

// Shown for any DatabaseError raised by the save, whatever its cause; a UserError brings its own
// text.
const QString kRefused = QStringLiteral("Belirtilen Kısatlamanın Daha Önce Kullanılmadığına Emin Olun...!");

}  // namespace

TFormPara::TFormPara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormPara"));
  setWindowTitle(L("Para Tanımlamaları"));
  Dataset* d = &para();
  // Nothing is typed into a row before "Yeni" or "Değiştir".
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit2 = new DBEdit(this);
  DBEdit3 = new CodeEdit(this);
  const struct {
    DBEdit* edit;
    const char *name, *label, *field, *caption;
  } edits[] = {{DBEdit1, "DBEdit1", "Label1", "Ulke", "Ülke"},
               {DBEdit2, "DBEdit2", "Label2", "Parabirimi", "Para Birimi"},
               {DBEdit3, "DBEdit3", "Label3", "Kisaltma", "Kısaltma"}};
  for (const auto& e : edits) {
    e.edit->setObjectName(L(e.name));
    e.edit->bind(d, L(e.field));
    form->addRow(namedLabel(this, e.label, L(e.caption)), e.edit);
  }
  // A code with an apostrophe would break every report that names it.
  DBEdit3->setRefusedCharacters(L("'"));
  layout->addLayout(form);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({{L("Ulke"), L("Ulke"), 130}, {L("Parabirimi"), L("Para Adı"), 150}, {L("Kisaltma"), L("Kisaltma"), 80}});
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setDataset(d);
  // The list with the buttons in a column beside it.
  auto* body = new QHBoxLayout;
  body->addWidget(DBGrid1, 1);
  layout->addLayout(body, 1);

  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtniptal}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  // The buttons go by position, so the null holds the place of the delete button, which this
  // window does not have.
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, nullptr, BitBtniptal, BitBtn1);
  // Currencies are not deleted: Ctrl+F10 does nothing here.
  actions->setAction(EntryActions::Delete, [] {});
  actions->setAction(EntryActions::New, [this] {
    para().append();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Change, [this] {
    if (para().isEmpty()) return;
    para().edit();
    DBEdit1->setFocus();
  });
  // Replaces the plain save, so that the code is checked before the row is posted.
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Close, [this] { accept(); });
  actions->afterUpdate = [this] { Buton_Enabled(!para().editing()); };
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });

  setFixedSize(560, 380);
  FormPara = this;
  // No event has reached the listener yet, so the buttons get their first state here.
  Buton_Enabled(!d->editing());
}

TFormPara::~TFormPara() {
  // The dataset stays with the data module after the window is gone, and the listener would
  // otherwise be called with a dangling pointer.
  if (DataModule2) para().removeListener(listener_);
  if (FormPara == this) FormPara = nullptr;
}

void TFormPara::showEvent(QShowEvent* event) {
  guard([] {
    if (!para().active()) para().open();
  });
  actions->updateButtons();
  QDialog::showEvent(event);
  // The check waits until the base class has handled the showing, and the flag is set before it
  // runs, so a failing query is not tried again at the next showing.
  if (!shown_) {
    shown_ = true;
    guard([this] { ikizKodlar(); });
  }
}

// Codes saved before they were kept apart that differ only in letter case
// or blanks ("usd" beside "USD") read as one currency in some places and as
// two in others: the user is told which, once, as the window opens.
void TFormPara::ikizKodlar() {
  // A dataset of its own on the same connection, so that walking through the codes does not move
  // the current row of the shared one.
  Dataset kodlar(para().connection(), L("SELECT Kisaltma FROM Para ORDER BY Kisaltma"));
  kodlar.open();
  QMap<QString, QStringList> gruplar;
  for (kodlar.first(); !kodlar.eof(); kodlar.next()) {
    const QString kod = textOf(kodlar, L("Kisaltma"));
    // The key is the code without outer blanks and in capitals, while the list keeps the spelling
    // as stored. With "usd", "USD" and "EUR", the key USD gets two entries and EUR one, so only
    // the first group is reported, its two spellings joined by a slash.
    gruplar[kod.trimmed().toUpper()] << kod;
  }
  QStringList ikizler;
  // as_const keeps the loop from detaching the map, which could copy it for nothing.
  for (const QStringList& g : std::as_const(gruplar))
    if (g.size() > 1) ikizler << g.join(L(" / "));
  if (ikizler.isEmpty()) return;
  dialogs::warning(L("Büyük Küçük Harf Farkıyla Tekrarlanan Para Kısaltmaları Var: ") + ikizler.join(L(", ")) +
                       L("...!"),
                   L("Kısaltma"));
}

// Değiştir needs a row as well as an open dataset, while Yeni works on an empty list. During an
// edit the grid is off, so the current row cannot be changed by a click in it.
void TFormPara::Buton_Enabled(bool browsing) {
  const bool active = DataModule2 && para().active();
  BitBtnYeni->setEnabled(browsing && active);
  BitBtnDegis->setEnabled(browsing && active && !para().isEmpty());
  BitBtn1->setEnabled(browsing);
  DBGrid1->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
  // The code of a saved currency is what other tables store: it stays.
  DBEdit3->setEnabled(active && para().state() == DatasetState::Insert);
  // Read back from the edit itself, so that the two settings agree.
  DBEdit3->setReadOnly(!DBEdit3->isEnabled());
}

void TFormPara::BitBtnKaydetClick() {
  Dataset& d = para();
  // F2 leaves the focus in the edit, so the text typed last is first written into the row; without
  // this the check below and the post would miss it.
  DataControl::commitFocused();
  if (!d.editing()) return;
  // A code of blanks only counts as empty: it trims to nothing, the row is not posted and stays in
  // editing.
  if (textOf(d, L("Kisaltma")).trimmed().isEmpty()) {
    DBEdit3->setFocus();
    return;
  }
  try {
    // A refused save ends in a message here and does not leave this method as an exception.
    d.post();
  } catch (const UserError& e) {
    dialogs::warning(e.message(), e.caption());
    DBEdit3->setFocus();
  } catch (const DatabaseError&) {
    dialogs::warning(kRefused, L("Kısaltma"));
    DBEdit3->setFocus();
  }
}

void TFormPara::done(int result) {
  // Closing in the middle of an edit throws the unsaved row away, so the next window using the
  // shared dataset finds it browsing.
  if (DataModule2 && para().editing()) guard([] { para().cancel(); });
  if (FormPara == this) FormPara = nullptr;
  QDialog::done(result);
}

/*
 * Edits the units of a stock card in a grid bound straight to a dataset that belongs to
 * DataModule2, so the window keeps no copy of the rows. The grid's cells, the calculator and the
 * F5 pickers all write into the same current row: a tool first commits the open cell editor, then
 * runs a modal window, and only an accepted result goes into the field through editedUnit.
 * Function keys arrive through an event filter on the whole application. Closing by any route
 * passes through done, which posts the pending row before the dialog ends.
 */
#include "stock/Urun_Birim.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"
#include "stock/GridRows.h"

namespace {

Dataset& units() { return DataModule2->TableUrunBirim; }

// The current row in editing, as a choice of a picker finds it.
Dataset& editedUnit() {
  Dataset& u = units();
  // Only a browsing row is switched to edit; one already in Insert or Edit stays as it is, so a
  // new unit can take a picked value before its first post.
  if (u.state() == DatasetState::Browse) u.edit();
  return u;
}

}  // namespace

TFormUrun_Birim::TFormUrun_Birim(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormUrun_Birim"));
  setWindowTitle(L("Birim"));
  resize(720, 300);
  Dataset& u = units();

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&u);
  layout->addWidget(DBGrid1, 1);

  auto* bottom = new QHBoxLayout;
  Label1 = new QLabel(L("F5 GENEL ARA"), this);
  Label1->setObjectName(L("Label1"));
  bottom->addWidget(Label1);
  bottom->addStretch(1);
  BitBtn1 = namedButton(this, "BitBtn1", L("Sil"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Hesap Makinesi(F7)"), ButtonFocus::Takes);
  // "İptal" takes no focus: pressed while a unit is typed, the close saves
  // or gives up the row once, not the focus leaving the grid first.
  BitBtn3 = namedButton(this, "BitBtn3", L("İptal"));
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) bottom->addWidget(b);
  layout->addLayout(bottom);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

  // Enter moves to the next cell and Esc closes; the window has no state of
  // its own for the other standard keys.
  actions = new EntryActions(this);
  // Both arguments are ignored: the calculator works on Miktar whichever cell has the focus.
  actions->calculator = [this](QWidget*, Field&) { BitBtn2Click(); };

  gridrows::postWhenLeft(this, DBGrid1);
  gridrows::appendOnDown(DBGrid1);
  // A unit refused on leaving its row (a name the card already has) is
  // given up with the rule's one message, so nothing refused stays pending.
  DBGrid1->setGiveUpRefusedRow(true);
  // The filter sits on the application because key presses go to the grid's view or an open cell
  // editor, not to the dialog itself.
  qApp->installEventFilter(this);

  guard([this] { FormCreate(); });
  DBGrid1->setColumns({
      GridColumn{L("Birim"), L("Birim"), 90},
      GridColumn{L("Miktar"), L("Miktar"), 70},
      GridColumn{L("Ana_Birim"), L("Temel Birim"), 100, {}, true},
      GridColumn{L("Fiyat"), L("Fiyat"), 90, Fiyat_Formati},
      GridColumn{L("Doviz"), L("Döviz"), 60},
      GridColumn{L("Etiket"), L("Etiket"), 55},
      GridColumn{L("Barkod"), L("Barkod"), 120},
      GridColumn{L("Kat_sayi"), L("Kat Sayı"), 60, {}, false, false},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->view()->setFocus();
}

TFormUrun_Birim::~TFormUrun_Birim() { qApp->removeEventFilter(this); }

void TFormUrun_Birim::FormCreate() {
  Dataset& u = units();
  // The dataset is shared, so it may already hold a row in edit or insert when the window opens;
  // that row is kept instead of being closed under the user.
  if (u.editing()) return;
  u.close();
  u.open();
}

void TFormUrun_Birim::BitBtn1Click() {
  Dataset& u = units();
  // A first unit still being inserted passes even when the dataset counts as empty.
  if (!u.active() || (u.isEmpty() && u.state() != DatasetState::Insert)) return;
  // Must come before the name is read, so the comparison below sees what was just typed in the
  // cell.
  DBGrid1->commitEditor();
  const QString ana = textOf(DataModule2->TableStok, L("Birim"));
  // With a main unit "ADET", a row named "adet" is left alone without a message. An empty main
  // unit skips the test; otherwise a new row with no name would match it and could not be deleted.
  if (!ana.isEmpty() && turkish::equalsIgnoreCase(textOf(u, L("Birim")), ana)) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  u.deleteRecord();
}

void TFormUrun_Birim::BitBtn2Click() {
  DBGrid1->commitEditor();
  Dataset& u = units();
  if (!u.active()) return;
  WindowRequest r{L("TFormHesapMakinasi")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Hesap Makinesi");
  r.extra.insert(L("displayFormat"), L("#.0,000000"));
  r.extra.insert(L("value"), numberOf(u, L("Miktar")));
  QVariant result;
  if (windows::exec(r, &result) != QDialog::Accepted || !result.isValid()) return;
  // Reached only with an accepted, valid result, so a cancelled calculator does not put the row
  // into edit.
  editedUnit().field(L("Miktar")).setValue(result.toDouble());
}

void TFormUrun_Birim::F5Click() {
  Field* f = DBGrid1->currentField();
  if (!f || !units().active()) return;
  const bool doviz = f->fieldName().compare(L("Doviz"), Qt::CaseInsensitive) == 0;
  const bool etiket = f->fieldName().compare(L("Etiket"), Qt::CaseInsensitive) == 0;
  // In other columns F5 ends here, before the cell editor is committed, so typing there is not
  // disturbed.
  if (!doviz && !etiket) return;
  DBGrid1->commitEditor();
  WindowRequest r{doviz ? L("TFormSatis_Kur") : L("TFormPesin_Ekran")};
  r.showing = Showing::Modal;
  r.owner = this;
  if (doviz) {
    r.askedBy = L("Döviz");
  } else {
    r.caption = L("Türü");
    r.askedBy = r.caption;
    // The label flag is chosen from a general list window that gets its two rows here, while the
    // currency window is opened without a row list.
    r.extra.insert(L("rows"), QStringList{L("Evet"), L("Hayır")});
  }
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted || !chosen.isValid()) return;
  editedUnit().field(doviz ? L("Doviz") : L("Etiket")).setValue(chosen.toString());
}

bool TFormUrun_Birim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out, so it does not block a key, but Shift, Ctrl or Alt does: Alt+F4
  // or Ctrl+F5 passes on unhandled.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_F2: accept(); return true;
    case Qt::Key_F5: guard([this] { F5Click(); }); return true;
    case Qt::Key_F7: guard([this] { BitBtn2Click(); }); return true;
    default: return false;
  }
}

void TFormUrun_Birim::done(int result) {
  // accept and reject both end here, so F2 and Esc save alike. It has to run before QDialog::done,
  // while the window is still open, and is skipped when the data module no longer exists.
  if (DataModule2) DBGrid1->postPending();
  QDialog::done(result);
}

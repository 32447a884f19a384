/*
 * Lists the cash desks and edits the current one, with the edits, the grid and the buttons all
 * working on one shared dataset. The constructor binds the controls and gives EntryActions its
 * steps for new, change, delete and close. A listener on the dataset calls updateButtons when its
 * state changes, and afterUpdate hands the editing state to Buton_Enabled, so the buttons follow
 * the dataset and not the clicks. The dataset belongs to the data module, so done cancels an open
 * edit and the destructor takes the listener off.
 */
#include "cashbank/desks/Kasa_Tanim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

// Set at the end of the constructor and cleared in done and again in the destructor, each time
// only if it still points to that window, so an older window being destroyed does not wipe out a
// newer one's pointer.
TFormKasa_Tanim* FormKasa_Tanim = nullptr;

namespace {

// Uses DataModule1 without a null test, so code that can run after the data module is gone has to
// test DataModule1 first.
Dataset& kasalar() { return DataModule1->ADOQueryKasa_Turleri; }

}  // namespace

TFormKasa_Tanim::TFormKasa_Tanim(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormKasa_Tanim"));
  setWindowTitle(L("Kasa Tanım"));
  Dataset* d = &kasalar();
  // Typing alone does not put a browsed row into editing; an edit starts from New, Change or the
  // account picker.
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->setUpperCase(true);
  // The code is written into statements of other tables' rows: no apostrophe.
  DBEdit1->setRefusedCharacters(L("'"));
  DBEdit1->bind(d, L("Kasa_Kodu"));
  form->addRow(namedLabel(this, "Label1", L("Kasa Kodu")), DBEdit1);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(d, L("Muhasebe_Kodu"));
  SpeedButton17 = speedButton(this, "SpeedButton17", L("..."), L("Muhasebe Kodu Seç"));
  auto* code = new QHBoxLayout;
  code->addWidget(DBEdit2, 1);
  code->addWidget(SpeedButton17);
  form->addRow(namedLabel(this, "Label2", L("Muhasebe Kodu")), code);
  layout->addLayout(form);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({{L("Kasa_Kodu"), L("Kasa Kodu"), 200}});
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
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  body->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn1);
  actions->setAction(EntryActions::New, [this] {
    kasalar().append();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Change, [this] {
    if (kasalar().isEmpty()) return;
    kasalar().edit();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Delete, [] {
    Dataset& k = kasalar();
    // With the dataset closed or empty there is no row to delete, so the question is not asked.
    if (!k.active() || k.isEmpty()) return;
    if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil"),
                          dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
      k.deleteRecord();
  });
  actions->setAction(EntryActions::Close, [this] { accept(); });
  actions->afterUpdate = [this] { Buton_Enabled(!kasalar().editing()); };
  // Only opening, closing and a change of state alter what the buttons may do, so other events are
  // passed over. The returned number is kept because the destructor needs it to remove the
  // listener.
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });
  connectGuarded(SpeedButton17, &QToolButton::clicked, this, [this] { SpeedButton17Click(); });

  // The list as the database holds it now.
  guard([d] {
    // An edit already open on the shared dataset is left as it is, since closing the dataset here
    // would take the row away from under it.
    if (d->editing()) return;
    d->close();
    d->open();
  });

  setFixedSize(520, 400);
  FormKasa_Tanim = this;
  // When the reload above is skipped no event has reached the listener, so the first state of the
  // buttons is set here.
  Buton_Enabled(!d->editing());
}

TFormKasa_Tanim::~TFormKasa_Tanim() {
  // The listener's lambda holds this window's pointer; left on the dataset, it would be called
  // after the window is destroyed.
  if (DataModule1) kasalar().removeListener(listener_);
  if (FormKasa_Tanim == this) FormKasa_Tanim = nullptr;
}

void TFormKasa_Tanim::showEvent(QShowEvent* event) {
  guard([] {
    // The constructor's open runs inside guard and may have failed, or the dataset may have been
    // closed since, so it is opened here if need be.
    if (!kasalar().active()) kasalar().open();
    if (Field* f = fieldIfAny(kasalar(), L("Muhasebe_Kodu"))) f->setEditMask(Muh_Kod_Maskesi);
  });
  // The mask reaches the edit through its field.
  DBEdit2->bind(&kasalar(), L("Muhasebe_Kodu"));
  actions->updateButtons();
  QDialog::showEvent(event);
}

// The state comes from the argument and the dataset together. With an open but empty list while
// browsing, Yeni, Kapat and the grid are enabled while Değiştir and Sil are not. During an edit
// Kapat and the grid are off, which leaves Kaydet and İptal as the buttons that end it.
void TFormKasa_Tanim::Buton_Enabled(bool browsing) {
  // DataModule1 is tested first, so that kasalar() is not reached without it.
  const bool active = DataModule1 && kasalar().active();
  const bool rows = active && !kasalar().isEmpty();
  BitBtnYeni->setEnabled(browsing && active);
  BitBtnDegis->setEnabled(browsing && rows);
  BitBtnSil->setEnabled(browsing && rows);
  BitBtn1->setEnabled(browsing);
  DBGrid1->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
  // Not tied to browsing: the picker can be used on a browsed row too, because SpeedButton17Click
  // starts the edit itself.
  SpeedButton17->setEnabled(active);
}

// What the main window's picker does with an empty text: the chart opens
// and a full code picked comes back.
void TFormKasa_Tanim::SpeedButton17Click() {
  if (!windowHooks.accountCode) return;
  const QString kod = windowHooks.accountCode(QString());
  // An empty answer leaves the row untouched and does not start an edit.
  if (kod.isEmpty()) return;
  Dataset& k = kasalar();
  // A row already being typed, new or changed, goes on with its edit; only a browsed row is put
  // into editing.
  if (!k.editing()) k.edit();
  k.field(L("Muhasebe_Kodu")).setValue(kod);
}

// Whatever way the dialog is accepted or rejected, it ends here, so an unsaved row is dropped and
// the shared dataset is not left in editing for its next user.
void TFormKasa_Tanim::done(int result) {
  if (DataModule1 && kasalar().editing()) guard([] { kasalar().cancel(); });
  if (FormKasa_Tanim == this) FormKasa_Tanim = nullptr;
  QDialog::done(result);
}

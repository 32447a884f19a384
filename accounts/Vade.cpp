/*
 * Maintains the interest rate rows of the shared TableVade in a modal dialog. The constructor
 * binds the controls before any table needs to be open, and showEvent opens the rows and the two
 * lookup tables when the dialog appears. EntryActions runs the buttons, with a delete question of
 * the dialog's own, while a listener on the dataset refreshes them on each change of state.
 * Leaving the dialog through done() cancels an unsaved row, and the tables stay open.
 */
#include "accounts/Vade.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormVade* FormVade = nullptr;

namespace {

Dataset& vade() { return DataModule1->TableVade; }

}  // namespace

// These texts are themselves the values stored in Vade_Tip. Changing one would leave saved rows
// with a kind the box no longer offers.
QStringList TFormVade::vadeTipleri() {
  return {L("Günlük"), L("Aylık"), L("Yıllık"), L("Aylık Sabit"), L("Aylık Katlı")};
}

TFormVade::TFormVade(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormVade"));
  setWindowTitle(L("Vade"));
  resize(560, 380);
  Dataset* d = &vade();
  // A row is typed into only after "&Yeni" or "Değiştir".
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  // The same column serves as key and as display, so the row stores the text of the payment kind
  // and not a number.
  DBLookupComboBox1->setList(&DataModule1->TableOdeme_Ces, L("Odeme_Cesit"), L("Odeme_Cesit"));
  DBLookupComboBox1->bind(d, L("Odeme_Ces"));
  form->addRow(namedLabel(this, "Label1", L("Ödeme Çeşiti")), DBLookupComboBox1);
  DBLookupComboBox2 = new DBLookupCombo(this);
  DBLookupComboBox2->setObjectName(L("DBLookupComboBox2"));
  DBLookupComboBox2->setList(&DataModule2->TablePara, L("Kisaltma"), L("Kisaltma"));
  DBLookupComboBox2->bind(d, L("Vade_Kur"));
  form->addRow(namedLabel(this, "Label2", L("Kur")), DBLookupComboBox2);
  // A list without typing: only the five period kinds are ever stored.
  DBComboBox1 = new DBComboBox(this);
  DBComboBox1->setObjectName(L("DBComboBox1"));
  DBComboBox1->setEditable(false);
  DBComboBox1->addItems(vadeTipleri());
  DBComboBox1->bind(d, L("Vade_Tip"));
  form->addRow(namedLabel(this, "Label3", L("Vade Tipi")), DBComboBox1);
  DBEdit1 = new DBNumberEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(d, L("Oran"));
  form->addRow(namedLabel(this, "Label4", L("Oran")), DBEdit1);
  layout->addLayout(form);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  DBGrid1->setColumns({{L("Odeme_Ces"), L("Ödeme Çeşiti"), 150},
                       {L("Vade_Kur"), L("Kur"), 70},
                       {L("Vade_Tip"), L("Vade Tipi"), 110},
                       {L("Oran"), L("Oran"), 80}});
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Değiştir"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("&Sil"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  // This list asks before a delete with the error symbol, not the question mark.
  actions->setAction(EntryActions::Delete, [d] {
    if (d->active() && !d->isEmpty() &&
        dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil"), dialogs::Buttons::YesNo,
                          dialogs::Icon::Error) == dialogs::Answer::Yes)
      d->deleteRecord();
  });
  actions->afterUpdate = [this] { Buton_Durum(); };
  // The listener holds this while TableVade lives on after the dialog, so the destructor must
  // remove it.
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });
  DBGrid1->setDataset(d);
  FormVade = this;
}

TFormVade::~TFormVade() {
  // vade() goes through DataModule1, which may already be gone when the program ends.
  if (DataModule1) vade().removeListener(listener_);
  if (FormVade == this) FormVade = nullptr;
}

void TFormVade::showEvent(QShowEvent* event) {
  guard([] {
    // A table that is already open is left as it is, with its current row. The lookup tables come
    // before the rows that refer to them.
    for (Dataset* d : {&DataModule2->TablePara, &DataModule1->TableOdeme_Ces, &vade()})
      if (!d->active()) d->open();
  });
  // Needed even when nothing was opened above: with all tables already active no Opened event
  // arrives to refresh the buttons.
  actions->updateButtons();
  QDialog::showEvent(event);
}

// Both a button and the window's close box end up here. The cancel has to come before the dialog
// closes, because the shared table would otherwise stay in editing.
void TFormVade::done(int result) {
  if (DataModule1 && vade().editing()) guard([] { vade().cancel(); });
  QDialog::done(result);
}

// The grid is locked during an edit, so the user cannot move to another row with the present one
// half entered.
void TFormVade::Buton_Durum() { DBGrid1->setEnabled(!vade().editing()); }

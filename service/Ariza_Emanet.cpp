/*
 * Edits the rows of the form's TableAriza_Emanet one at a time in four bound boxes, with a
 * navigator that only moves between them. The buttons work through EntryActions, which is given
 * this window's own steps for new, change, save and delete. An event filter on the whole
 * application adds plain F10 as a delete key while the window lives. A row still being typed is
 * cancelled when the window closes or is destroyed.
 */
#include "service/Ariza_Emanet.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "service/Ariza_Alt_Pencere.h"
#include "service/Ariza_Formu.h"

// The dataset is used as it is found and not opened here; Yeni, Sil and the change action return
// at once when it is closed.
TFormAriza_Emanet::TFormAriza_Emanet(Ariza_Formu& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(L("FormAriza_Emanet"));
  setWindowTitle(L("Arızalı Ürünle Gelen Parça"));
  resize(470, 230);
  Dataset* d = &emanet();
  // The row is typed into only after "Yeni" or "Değiştir".
  setAutoEdit(this, false);

  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QFormLayout;
  DBEditUrun = new DBEdit(this);
  DBEditUrun->setObjectName(L("DBEditUrun"));
  DBEditUrun->bind(d, L("Urun"));
  boxes->addRow(namedLabel(this, "Label1", L("Parça Adı")), DBEditUrun);
  DBEditMiktar = new DBNumberEdit(this);
  DBEditMiktar->setObjectName(L("DBEditMiktar"));
  DBEditMiktar->bind(d, L("Miktar"));
  boxes->addRow(namedLabel(this, "Label2", L("Miktar")), DBEditMiktar);
  DBEditBirim = new DBEdit(this);
  DBEditBirim->setObjectName(L("DBEditBirim"));
  DBEditBirim->bind(d, L("Birim"));
  boxes->addRow(namedLabel(this, "Label3", L("Birim")), DBEditBirim);
  DBEditAciklama = new DBEdit(this);
  DBEditAciklama->setObjectName(L("DBEditAciklama"));
  DBEditAciklama->bind(d, L("Aciklama"));
  boxes->addRow(namedLabel(this, "Label4", L("Açıklama")), DBEditAciklama);
  layout->addLayout(boxes);

  // The navigator only moves through the rows: editing goes through the
  // buttons below, so that a delete asks first.
  DBNavigator1 = new DBNavigator(this);
  DBNavigator1->setObjectName(L("DBNavigator1"));
  DBNavigator1->bind(d);
  // The loop tests each pointer, so a button the navigator does not have is skipped.
  for (DBNavigator::Button b : {DBNavigator::Append, DBNavigator::Delete, DBNavigator::Edit, DBNavigator::Post,
                                DBNavigator::Cancel})
    if (QToolButton* button = DBNavigator1->button(b)) button->hide();
  layout->addWidget(DBNavigator1);

  // The captions must keep the order of the six buttons, as they are matched by position.
  actions = bitBtnKomutlari(this, layout, d,
                            {"Yeni (F8)", "Kaydet (F2)", "Değiştir (F7)", "Sil (F10)", "İptal (Esc)", "Kapat (Esc)"},
                            BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { Yeni(); });
  // Set here so that the focus goes to the name box once the row is in edit; "İptal" and "Kapat"
  // keep what EntryActions does.
  actions->setAction(EntryActions::Change, [this] {
    Dataset& e = emanet();
    if (!e.active() || e.isEmpty()) return;
    e.edit();
    DBEditUrun->setFocus();
  });
  actions->setAction(EntryActions::Save, [this] { Kaydet(); });
  actions->setAction(EntryActions::Delete, [this] { Sil(); });
  // F10 deletes here: seen before the entry keys, which know Ctrl+F10.
  qApp->installEventFilter(this);
}

// The window can be destroyed without done() having run, for example by its parent, so the typed
// row is given up here too. After a normal close there is nothing left to cancel.
TFormAriza_Emanet::~TFormAriza_Emanet() {
  qApp->removeEventFilter(this);
  Dataset& d = emanet();
  if (d.editing()) guard([&d] { d.cancel(); });
}

Dataset& TFormAriza_Emanet::emanet() const { return form_.TableAriza_Emanet; }

// The dataset belongs to the form and may have changed while the window was hidden, so the buttons
// are set again at each show.
void TFormAriza_Emanet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  actions->updateButtons();
  // A row being typed starts with its name.
  if (emanet().editing()) DBEditUrun->setFocus();
}

// A second "Yeni" during typing is ignored, so the row already begun is kept.
void TFormAriza_Emanet::Yeni() {
  Dataset& d = emanet();
  if (!d.active() || d.editing()) return;
  d.append();
  DBEditUrun->setFocus();
}

void TFormAriza_Emanet::Kaydet() {
  Dataset& d = emanet();
  // Comes before both checks, so that a name just typed and not yet left is seen by them.
  DataControl::commitFocused();
  if (!d.editing()) return;
  // Without a name there is nothing to keep: the name is asked for.
  if (textOf(d, L("Urun")).trimmed().isEmpty()) {
    DBEditUrun->setFocus();
    return;
  }
  d.post();
}

// A row being typed is not deleted; it has to be saved or cancelled first.
void TFormAriza_Emanet::Sil() {
  Dataset& d = emanet();
  if (!d.active() || d.isEmpty() || d.editing()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::No)
    d.deleteRecord();
}

void TFormAriza_Emanet::done(int result) {
  // A row left typed is given up with the window.
  Dataset& d = emanet();
  if (d.editing()) guard([&d] { d.cancel(); });
  QDialog::done(result);
}

// Qt offers a key first as ShortcutOverride and then as KeyPress. Accepting the first keeps a
// shortcut from taking F10, and the KeyPress that follows does the delete, so one press deletes
// once.
bool TFormAriza_Emanet::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out, while Ctrl, Shift or Alt lets the key pass: Ctrl+F10 goes on to
  // the entry keys.
  if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // The filter sees the keys of the whole application, so those not meant for this window are let
  // through, as is F10 while "Sil" is disabled.
  if (!focusedReceiver(this, watched) || !BitBtnSil->isEnabled()) return false;
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  // Called on actions and not on the dataset, where the row would go without the question asked in
  // Sil.
  actions->deleteRecord();
  return true;
}

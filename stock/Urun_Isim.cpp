/*
 * Lists the names of a product and lets the user add, change or delete them one at a time. The
 * list itself is read-only; typing goes through the edit below it, bound to the same dataset's
 * current row. Buttons and keys both run through EntryActions, which calls the handlers set in the
 * constructor, and Buton_Durum then switches the controls by whether the dataset is editing. A
 * name is stored only by an explicit save, and closing the window drops one that is unfinished.
 */
#include "stock/Urun_Isim.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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
#include "platform/TurkishText.h"

namespace {

Dataset& names() { return DataModule2->ADOQueryUrun_Isim; }

}  // namespace

TFormUrun_Isim::TFormUrun_Isim(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormUrun_Isim"));
  setWindowTitle(L("Ürün İsimleri"));
  resize(560, 380);
  Dataset& n = names();

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&n);
  // Keeps every change on the path through DBEdit1 and BitBtnKaydetClick, where blank names are
  // stopped and capitals are applied.
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(DBGrid1, 1);

  auto* edit = new QHBoxLayout;
  auto* label = new QLabel(L("Ürün Adı"), this);
  label->setObjectName(L("Label1"));
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->setUpperCase(true);
  DBEdit1->bind(&n, L("Urun_Ad"));
  label->setBuddy(DBEdit1);
  edit->addWidget(label);
  edit->addWidget(DBEdit1, 1);
  layout->addLayout(edit);

  auto* buttons = new QGridLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  int column = 0;
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b, 0, column++);
  layout->addLayout(buttons);

  // The keys act through the window's own buttons, each only while its
  // button is enabled.
  actions = new EntryActions(this);
  actions->setMainDataset(&n);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] {
    names().insert();
    // The list that had the focus is disabled during editing, so the cursor is moved to the name
    // edit at once.
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Change, [this] {
    names().edit();
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { accept(); });
  actions->afterUpdate = [this] { Buton_Durum(); };

  guard([this] { FormCreate(); });
  DBGrid1->setColumns({
      GridColumn{L("Urun_Kodu"), L("Ürün Kodu"), 120, {}, true},
      GridColumn{L("Urun_Ad"), L("Ürün Adı"), 300},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  // Sets the first button states. The window is not visible yet, so the focus rule at the end of
  // Buton_Durum does not act and the list gets the focus on the next line.
  Buton_Durum();
  DBGrid1->view()->setFocus();
}

TFormUrun_Isim::~TFormUrun_Isim() = default;

void TFormUrun_Isim::FormCreate() {
  Dataset& n = names();
  // Closing and reopening reads the names afresh, but not over a row that is still being edited in
  // the shared dataset.
  if (n.editing()) return;
  n.close();
  n.open();
}

void TFormUrun_Isim::BitBtnKaydetClick() {
  Dataset& n = names();
  // The save can start while the cursor is still in the name edit, so its text is brought into the
  // field first; the checks below read the field, not the edit.
  DataControl::commitFocused();
  if (!n.editing()) return;
  Field& ad = n.field(L("Urun_Ad"));
  // A name of spaces only, such as "   ", counts as empty: the row stays in editing, without a
  // message, and the cursor returns to the edit.
  if (ad.asString().trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  try {
    const QString upper = turkish::toUpper(ad.asString());
    // "kapak" is rewritten as "KAPAK", while a name already in capitals is posted without being
    // set again.
    if (upper != ad.asString()) ad.setValue(upper);
    n.post();
  } catch (const DatabaseError&) {
    // Both kinds of failure give this one general message, and the error's own text is not shown.
    // Other exceptions go on to the caller.
    dialogs::error(L("Girilen Kaydı Lütfen Kontrol Ediniz...!"), L("Ürün İsim Kontrolü"));
    DBEdit1->setFocus();
  } catch (const UserError&) {
    dialogs::error(L("Girilen Kaydı Lütfen Kontrol Ediniz...!"), L("Ürün İsim Kontrolü"));
    DBEdit1->setFocus();
  }
}

void TFormUrun_Isim::BitBtnSilClick() {
  Dataset& n = names();
  if (!n.active() || n.isEmpty()) return;
  // The product's real name is refused before the question is asked, so the user never confirms a
  // deletion that cannot happen.
  if (textOf(n, L("Gercek_Ad")) == L("True")) {
    dialogs::warning(L("Silmek İstediğiniz Stok İsmi Gerçek Stok İsmidir...!"), L("Stok İsmi Silme"));
    return;
  }
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) != dialogs::Answer::Yes)
    return;
  n.deleteRecord();
}

// While browsing: Yeni, Sil, Değiştir, Kapat and the list; while editing:
// Kaydet and İptal.
void TFormUrun_Isim::Buton_Durum() {
  // One flag drives both groups, so they are always opposite. The list is disabled with the
  // browsing buttons so that a click cannot move to another row while a name is being typed.
  const bool editing = names().editing();
  for (QWidget* w :
       {static_cast<QWidget*>(BitBtnYeni), static_cast<QWidget*>(BitBtnSil), static_cast<QWidget*>(BitBtnDegis),
        static_cast<QWidget*>(BitBtnKapat), static_cast<QWidget*>(DBGrid1)})
    w->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
  // A saved name reopens the list, which takes the focus from the name
  // edit for a moment: browsing goes on in the list.
  QWidget* focus = QApplication::focusWidget();
  if (!editing && isVisible() && (!focus || !isAncestorOf(focus))) DBGrid1->view()->setFocus();
}

void TFormUrun_Isim::done(int result) {
  if (DataModule2) {
    Dataset& n = names();
    // Runs for every way of closing, accepted or not. Cancelling also takes the shared dataset out
    // of editing; left there, the next FormCreate would return early and not reload the names.
    if (n.editing()) guard([&] { n.cancel(); });
  }
  QDialog::done(result);
}

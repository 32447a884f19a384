/*
 * Edits the discount rows of Stok_Mus_Indirim from either side, for one customer or for one stock
 * item. The constructor builds the controls without data; prepareForCustomer or prepareForStock
 * must then open the shared list and bind the edits and the grid to it. From there customerMode
 * tells the handlers which side is fixed, reading it from the open query and not from a flag. New,
 * change and save all work on that one dataset, whose state changes come back through the listener
 * and refresh the buttons. Closing the dialog cancels a pending edit and puts the customer query
 * back.
 */
#include "accounts/Stok_Mus_Ind.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/StockPick.h"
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

Dataset& rows() { return DataModule2->ADOQueryStok_Mus_Ind; }

}  // namespace

TFormStok_Mus_Ind::TFormStok_Mus_Ind(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormStok_Mus_Ind"));
  setWindowTitle(L("Stok Müşteri İndirimleri"));
  resize(640, 420);
  Dataset* d = &rows();

  auto* layout = new QVBoxLayout(this);
  auto* header = new QFormLayout;
  Label1 = namedLabel(this, "Label1", L("Mal Kodu"));
  Label2 = namedLabel(this, "Label2", L("Mal Adı"));
  Label3 = namedLabel(this, "Label3", L("Mal Grubu"));
  DBEdit1 = new DBEdit(this);
  DBEdit2 = new DBEdit(this);
  DBEdit3 = new DBEdit(this);
  DBEdit4 = new DBEdit(this);
  DBEdit5 = new DBNumberEdit(this);
  DBEdit6 = new DBNumberEdit(this);
  int n = 1;
  // Names the edits DBEdit1 to DBEdit6 in list order, so the order here matters.
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, static_cast<DBEdit*>(DBEdit5), static_cast<DBEdit*>(DBEdit6)})
    e->setObjectName(L("DBEdit%1").arg(n++));
  header->addRow(Label1, DBEdit1);
  header->addRow(Label2, DBEdit2);
  header->addRow(Label3, DBEdit3);
  SpeedButton1 = namedButton(this, "SpeedButton1", L("..."));
  SpeedButton1->setFixedWidth(32);
  auto* pick = new QHBoxLayout;
  pick->addWidget(DBEdit4, 1);
  pick->addWidget(SpeedButton1);
  header->addRow(namedLabel(this, "Label4", L("Seçim")), pick);
  header->addRow(namedLabel(this, "Label5", L("% İndirim1")), DBEdit5);
  header->addRow(namedLabel(this, "Label6", L("% İndirim2")), DBEdit6);
  layout->addLayout(header);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  btnYeni = namedButton(this, "btnYeni", L("Yeni (F8)"));
  BtnKaydet = namedButton(this, "BtnKaydet", L("Kaydet (F2)"));
  btnDegis = namedButton(this, "btnDegis", L("Değiştir (F7)"));
  BtnSil = namedButton(this, "BtnSil", L("Sil (Ctrl+F10)"));
  Btniptal = namedButton(this, "Btniptal", L("İptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("Kapat"));
  for (QPushButton* b : {btnYeni, BtnKaydet, btnDegis, BtnSil, Btniptal, BitBtn1}) buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  // All six buttons are handed over, but only New, Save and Change get handlers of this dialog.
  actions->adoptButtons(btnYeni, BtnKaydet, btnDegis, BtnSil, Btniptal, BitBtn1);
  actions->setAction(EntryActions::New, [this] { btnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { btnDegisClick(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { guard([this] { SpeedButton1Click(); }); });

  // Keeps the buttons in step when the list changes state by any route, not just through this
  // dialog's buttons. The lambda holds this, so the destructor has to take it off again.
  listener_ = d->addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });
}

TFormStok_Mus_Ind::~TFormStok_Mus_Ind() {
  // The dataset belongs to DataModule2 and outlives the dialog. The test covers a data module that
  // is already gone, where rows() would follow a null pointer.
  if (DataModule2) rows().removeListener(listener_);
}

// Needs TableMusteri to stand on the wanted customer: its number is read once into the parameter,
// so this list does not follow later moves. The query is closed before its SQL is replaced, and
// the edits are bound after it is open.
void TFormStok_Mus_Ind::prepareForCustomer() {
  Dataset& d = rows();
  d.close();
  d.clearMasterLink();
  d.setSql(L("Select * from Stok_Mus_Indirim Where Musteri_Kodu=:Musteri_No\nOrder By Stok_Kodu"));
  d.setParam(L("Musteri_No"), textOf(DataModule2->TableMusteri, L("Musteri_No")));
  d.open();
  Label1->setText(L("Müşteri Kodu"));
  Label2->setText(L("Müşteri Adı"));
  Label3->setText(L("Müşteri Soyadı"));
  DBEdit1->bind(&d, L("Musteri_Kodu"));
  DBEdit2->bind(&d, L("Musteri_Adi"));
  DBEdit3->bind(&d, L("Musteri_Soyadi"));
  DBEdit4->bind(&d, L("Stok_Kodu"));
  DBEdit5->bind(&d, L("Indirim1"));
  DBEdit6->bind(&d, L("Indirim2"));
  DBGrid1->setColumns({{L("Stok_Kodu"), L("Stok Kodu"), 110},
                       {L("Stok_Adi"), L("Stok Adı"), 180},
                       {L("Stok_Grubu"), L("Stok Grubu"), 120},
                       {L("Indirim1"), L("% İndirim1"), 80},
                       {L("Indirim2"), L("% İndirim2"), 80}});
  DBGrid1->setDataset(&d);
  actions->updateButtons();
}

// Mirror of prepareForCustomer with the item as the fixed side and DBEdit4 on the customer's code.
// The captions given in the constructor already suit this side, so they are not set here.
void TFormStok_Mus_Ind::prepareForStock() {
  Dataset& d = rows();
  d.close();
  d.clearMasterLink();
  d.setSql(L("Select * from Stok_Mus_Indirim Where Stok_Kodu=:Mal_Kodu\nOrder By Musteri_Kodu"));
  d.setParam(L("Mal_Kodu"), textOf(DataModule2->TableStok, L("Mal_Kodu")));
  d.open();
  DBEdit1->bind(&d, L("Stok_Kodu"));
  DBEdit2->bind(&d, L("Stok_Adi"));
  DBEdit3->bind(&d, L("Stok_Grubu"));
  DBEdit4->bind(&d, L("Musteri_Kodu"));
  DBEdit5->bind(&d, L("Indirim1"));
  DBEdit6->bind(&d, L("Indirim2"));
  DBGrid1->setColumns({{L("Musteri_Kodu"), L("Müşteri Kodu"), 110},
                       {L("Musteri_Adi"), L("Müşteri Adı"), 150},
                       {L("Musteri_Soyadi"), L("Müşteri Soyadı"), 150},
                       {L("Indirim1"), L("% İndirim1"), 80},
                       {L("Indirim2"), L("% İndirim2"), 80}});
  DBGrid1->setDataset(&d);
  actions->updateButtons();
}

// The comparison ignores case because prepareForCustomer writes Musteri_No and done() writes
// Musteri_no. A query without parameters counts as stock mode.
bool TFormStok_Mus_Ind::customerMode() const {
  const QStringList params = rows().paramNames();
  return !params.isEmpty() && params.first().compare(L("Musteri_No"), Qt::CaseInsensitive) == 0;
}

// QDialog routes accept, reject and the window's close button through done(), so the clean-up sits
// here and not in the button handlers.
void TFormStok_Mus_Ind::done(int result) {
  // A row left unsaved is given up with the window; the shared list goes
  // back to following the current customer.
  if (DataModule2) {
    Dataset& d = rows();
    guard([&] {
      if (d.editing()) d.cancel();
      d.close();
      d.setSql(L("Select * From Stok_Mus_Indirim Where Musteri_Kodu=:Musteri_no"));
      d.setParamsFrom(&DataModule2->TableMusteri);
    });
  }
  // Called last, so the opener gets control back only after the shared list has been restored.
  QDialog::done(result);
}

// Pick button only while editing; the list and the browse buttons only
// while browsing.
void TFormStok_Mus_Ind::Buton_Durum() {
  const bool editing = rows().editing();
  SpeedButton1->setEnabled(editing);
  DBGrid1->setEnabled(!editing);
}

// A new row leads straight to the choice of the counterpart. SpeedButton1Click returns at once if
// the list did not enter editing.
void TFormStok_Mus_Ind::btnYeniClick() {
  Dataset& d = rows();
  d.insert();
  if (!d.editing()) d.insert();
  actions->updateButtons();
  SpeedButton1Click();
}

void TFormStok_Mus_Ind::SpeedButton1Click() {
  Dataset& d = rows();
  if (!d.editing()) return;
  if (customerMode()) {
    StockPick pick;
    pick.owner = this;
    const QStringList codes = pickStock(pick);
    // Editing is tested again after the search, since the dialog was open in between and the row
    // may have left editing. Only the first code picked is used.
    if (!codes.isEmpty() && d.editing()) {
      Dataset stok(&DataModule1->ADOZNT, L("Select Mal_Kodu, Mal_Adi, Mal_Grubu From Stok Where Mal_Kodu=:Mal_Kodu"));
      stok.setParam(L("Mal_Kodu"), codes.first());
      stok.open();
      d.field(L("Stok_Kodu")).setValue(codes.first());
      // Name and group are copied into the discount row, so the grid shows them without a join to
      // Stok.
      d.field(L("Stok_Adi")).setValue(textOf(stok, L("Mal_Adi")));
      d.field(L("Stok_Grubu")).setValue(textOf(stok, L("Mal_Grubu")));
    }
  } else {
    WindowRequest r{L("TFormMusAra")};
    r.showing = Showing::Modal;
    r.owner = this;
    QVariant chosen;
    if (windows::exec(r, &chosen) == QDialog::Accepted && d.editing()) {
      const QVariantMap c = chosen.toMap();
      // The search may answer with a map or with a bare code. For a bare code the map is empty, so
      // the code is stored and both name fields are set to empty values.
      d.field(L("Musteri_Kodu")).setValue(chosen.type() == QVariant::Map ? c.value(L("Musteri_No")) : chosen);
      d.field(L("Musteri_Adi")).setValue(c.value(L("Ad")));
      d.field(L("Musteri_Soyadi")).setValue(c.value(L("Soyad")));
    }
  }
  DBEdit5->setFocus();
}

void TFormStok_Mus_Ind::BtnKaydetClick() {
  Dataset& d = rows();
  if (!d.editing()) return;
  // F2 saves without moving the focus, so a value still being typed is committed before the blank
  // test and the post read the row.
  DataControl::commitFocused();
  // A row without its counterpart's code is not posted: the focus goes to that code and the row
  // stays in editing. A code of blanks counts as empty.
  if (textOf(d, customerMode() ? L("Stok_Kodu") : L("Musteri_Kodu")).trimmed().isEmpty()) {
    DBEdit4->setFocus();
    return;
  }
  // When the database refuses the row, nothing is cancelled here, so the user can correct the
  // input and save again.
  try {
    d.post();
  } catch (const DatabaseError&) {
    dialogs::error(L("Girilen Kaydı Lütfen Kontrol Ediniz...!"), L("Ürün İsim Kontrolü"));
    DBEdit1->setFocus();
    return;
  }
  actions->updateButtons();
}

void TFormStok_Mus_Ind::btnDegisClick() {
  Dataset& d = rows();
  if (!d.active() || d.isEmpty() || d.editing()) return;
  d.edit();
  DBEdit1->setFocus();
}

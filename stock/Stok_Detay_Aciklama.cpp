/*
 * Builds a form that edits one row of a shared dataset through 25 bound text boxes, labelled from
 * a second shared dataset. The constructor lays out the controls, wires the buttons to the click
 * methods, registers a listener on each dataset and then reopens the detail row. From there the
 * dataset's editing state drives the window: the click methods only start, post or cancel an edit,
 * and the listeners refresh the buttons and captions. Both listeners capture the window, so the
 * destructor has to take them off again.
 */
#include "stock/Stok_Detay_Aciklama.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

Dataset& details() { return DataModule2->ADOQueryStok_Detay; }
Dataset& captions() { return DataModule2->ADOQueryStok_Detay_Caption; }

// Texts 13 and 14: the customer's number and name.
constexpr int kCustomerNumber = 12, kCustomerName = 13;

// The customer's number is written only by the customer search.
class ReadOnlyEdit : public DBEdit {
 public:
  using DBEdit::DBEdit;

 protected:
  // Whatever is passed as the second argument, the base class gets false, so no state change can
  // open this box for typing.
  void showState(bool enabled, bool) override { DBEdit::showState(enabled, false); }
};

QPushButton* namedButton(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(L(name));
  return b;
}

// Indexes count from 0 and the columns from 1: index 0 gives Aciklama1 and index 12 gives
// Aciklama13.
QString textField(int index) { return L("Aciklama%1").arg(index + 1); }

}  // namespace

TFormStok_Detay_Aciklama::TFormStok_Detay_Aciklama(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormStok_Detay_Aciklama"));
  setWindowTitle(L("Stok Detay Açıklaması"));
  // The texts take input only after "Değiştir".
  setAutoEdit(this, false);
  Dataset& d = details();

  auto* layout = new QVBoxLayout(this);
  auto* texts = new QGridLayout;
  // Two columns, each caption above its edit: texts 1 to 12 on the left,
  // the customer (13 and 14) and texts 15 to 25 on the right.
  constexpr int kLeft = 12;
  for (int i = 0; i < kTexts; ++i) {
    Labels[i] = new QLabel(this);
    Labels[i]->setObjectName(L("Label%1").arg(i + 1));
    DBEdits[i] = i == kCustomerNumber ? new ReadOnlyEdit(this) : new DBEdit(this);
    DBEdits[i]->setObjectName(L("DBEdit%1").arg(i + 1));
    DBEdits[i]->bind(&d, textField(i));
    DBEdits[i]->setMinimumWidth(260);
    Labels[i]->setBuddy(DBEdits[i]);
    // Each text takes two grid rows, caption then edit. Index 11 lands in rows 22 and 23 on the
    // left; index 12 starts again at rows 0 and 1 on the right.
    const int row = 2 * (i < kLeft ? i : i - kLeft), column = i < kLeft ? 0 : 1;
    texts->addWidget(Labels[i], row, column);
    texts->addWidget(DBEdits[i], row + 1, column);
  }
  Labels[kCustomerNumber]->setText(L("Cari Kart No"));
  Labels[kCustomerName]->setText(L("Cari Kart İsmi"));
  // The customer search beside the customer's number.
  SpeedButton1 = namedButton(this, L("..."), "SpeedButton1");
  SpeedButton1->setToolTip(L("Cari Kart Arama"));
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  // A QPushButton in a dialog is auto-default, so without this Enter could open the customer
  // search.
  SpeedButton1->setAutoDefault(false);
  SpeedButton1->setFixedWidth(32);
  // The loop has already put this box in the grid. It is taken out and returned to the same cell,
  // row 1 of the right column, inside a layout shared with the search button.
  texts->removeWidget(DBEdits[kCustomerNumber]);
  auto* customer = new QHBoxLayout;
  customer->addWidget(DBEdits[kCustomerNumber], 1);
  customer->addWidget(SpeedButton1);
  texts->addLayout(customer, 2 * (kCustomerNumber - kLeft) + 1, 1);
  texts->setColumnStretch(0, 1);
  texts->setColumnStretch(1, 1);
  texts->setHorizontalSpacing(16);
  texts->setVerticalSpacing(2);
  layout->addLayout(texts);

  auto* buttons = new QHBoxLayout;
  BitBtnDegis = namedButton(this, L("Değiştir"), "BitBtnDegis");
  BitBtnKaydet = namedButton(this, L("Kaydet"), "BitBtnKaydet");
  BitBtniptal = namedButton(this, L("İptal"), "BitBtniptal");
  BitBtnKapat = namedButton(this, L("Kapat"), "BitBtnKapat");
  buttons->addStretch();
  for (QPushButton* b : {BitBtnDegis, BitBtnKaydet, BitBtniptal, BitBtnKapat}) buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(&d);
  actions->adoptButton(EntryActions::Change, BitBtnDegis);
  actions->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions->adoptButton(EntryActions::Cancel, BitBtniptal);
  actions->adoptButton(EntryActions::Close, BitBtnKapat);
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { accept(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

  // The captions follow their row whenever it is read again.
  captionListener_ = captions().addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::DataSetChanged) Basliklari_Goster();
  });
  listener_ = d.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Posted) Buton_Durum();
  });

  // The card's texts are read again (which reads the captions again), unless
  // an edit of them is still pending.
  guard([&] {
    if (!d.editing()) {
      d.close();
      d.open();
    }
  });
  // Called directly as well, because with an edit pending nothing was reopened and no event would
  // have filled the captions.
  Basliklari_Goster();
  Buton_Durum();
}

TFormStok_Detay_Aciklama::~TFormStok_Detay_Aciklama() {
  // The datasets are reached through DataModule2, so the listeners can be removed only while it
  // still exists.
  if (DataModule2) {
    details().removeListener(listener_);
    captions().removeListener(captionListener_);
  }
}

void TFormStok_Detay_Aciklama::Basliklari_Goster() {
  Dataset& c = captions();
  for (int i = 0; i < kTexts; ++i) {
    if (i == kCustomerNumber || i == kCustomerName) continue;
    // With the caption dataset closed or empty the labels are blanked, so no old captions stay on
    // show.
    const bool shown = c.active() && !c.isEmpty();
    Labels[i]->setText(shown ? textOf(c, textField(i)) : QString());
  }
}

void TFormStok_Detay_Aciklama::Buton_Durum() {
  // Change and the Save and Cancel pair exclude each other: Change needs an open dataset that is
  // not being edited, the other two need a running edit.
  const bool editing = details().editing();
  BitBtnDegis->setEnabled(!editing && details().active());
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
  BitBtnKapat->setEnabled(true);
}

void TFormStok_Detay_Aciklama::BitBtnDegisClick() {
  Dataset& d = details();
  if (!d.active()) d.open();
  // If an edit is already running it is kept, and only the focus moves.
  if (!d.editing()) {
    if (d.isEmpty())
      d.append();  // the new row takes the card's code
    else
      d.edit();
  }
  DBEdits[0]->setFocus();
}

void TFormStok_Detay_Aciklama::BitBtnKaydetClick() {
  // Text still in the focused box must reach its field before the post, or the last typing would
  // be missing from the saved row.
  DataControl::commitFocused();
  Dataset& d = details();
  if (d.editing()) d.post();
}

void TFormStok_Detay_Aciklama::BitBtniptalClick() {
  Dataset& d = details();
  if (d.editing()) d.cancel();
}

// The customer search hands back the chosen customer as a row: a
// QVariantMap with at least Musteri_No and Ad.
void TFormStok_Detay_Aciklama::SpeedButton1Click() {
  WindowRequest request;
  request.windowClass = L("TFormMusAra");
  request.caption = L("Cari Kart Arama");
  request.askedBy = L("Cari Kart Arama");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  // Leaving the search without a choice returns before the row is touched, so no edit is started.
  if (windows::exec(request, &choice) != QDialog::Accepted) return;
  const QVariantMap customer = choice.toMap();
  // The fields can be set only on a row in edit. An edit already running is reused, keeping its
  // other changes.
  if (!details().editing()) BitBtnDegisClick();
  Dataset& d = details();
  // The value goes straight to the field, so the read-only box does not block it. Nothing is
  // posted here; the choice stays pending until it is saved or cancelled.
  d.field(textField(kCustomerNumber)).setValue(customer.value(L("Musteri_No")).toString());
  d.field(textField(kCustomerName)).setValue(customer.value(L("Ad")).toString());
}

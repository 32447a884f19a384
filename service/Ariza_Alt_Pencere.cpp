/*
 * Gives a small window the editing of one dataset that belongs to the repair form. A derived
 * constructor fills it with listeKur and kutu and ends with komutlariBagla, which joins the
 * buttons to their actions and listens to the dataset, so that a change of its state leads to
 * Buton_Durum. Saving and deleting go through kaydet and sil, which the derived click handlers can
 * call with their own texts. The dataset is only borrowed, so the derived destructor has to start
 * with birak.
 */
#include "service/Ariza_Alt_Pencere.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "service/Ariza_Formu.h"

Ariza_Alt_Pencere::Ariza_Alt_Pencere(Ariza_Formu& f, Dataset& rows, QWidget* parent)
    : QDialog(parent), form(f), rows_(rows) {
  // A list that is still closed after this leaves only "Kapat" enabled, because Buton_Durum asks
  // for an active dataset before the other commands.
  guard([this] {
    if (!rows_.active()) rows_.open();
  });

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(6, 6, 6, 6);

  // The bar: the system's six commands.
  auto* bar = new QHBoxLayout;
  BtnYeni = namedButton(this, "BtnYeni", L("Yeni"));
  BtnKaydet = namedButton(this, "BtnKaydet", L("Kaydet"));
  BtnDegistir = namedButton(this, "BtnDegistir", L("Değiştir"));
  BtnSil = namedButton(this, "BtnSil", L("Sil"));
  BtnIptal = namedButton(this, "BtnIptal", L("İptal"));
  BtnKapat = namedButton(this, "BtnKapat", L("       Kapat        "));
  for (QPushButton* b : {BtnYeni, BtnKaydet, BtnDegistir, BtnSil, BtnIptal, BtnKapat}) bar->addWidget(b);
  bar->addStretch();
  layout_->addLayout(bar);

  // Not yet in the layout and without data: listeKur does both once the columns are known.
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
}

// After birak listener_ is 0 and nothing is left to remove; otherwise the callback, which holds
// this, must go before the window does.
Ariza_Alt_Pencere::~Ariza_Alt_Pencere() {
  if (listener_) rows_.removeListener(listener_);
}

void Ariza_Alt_Pencere::listeKur(const QVector<GridColumn>& columns) {
  DBGrid1->setColumns(columns);
  DBGrid1->setReadOnly(true);
  DBGrid1->setDataset(&rows_);
  layout_->addWidget(DBGrid1, 1);
}

// The label is returned without being placed, so the caller must put both it and the control in a
// layout. Number 3 gives the object name "Label3".
QLabel* Ariza_Alt_Pencere::kutu(const Kutu& box, int number) {
  box.control->setObjectName(L(box.name));
  box.data->bind(&rows_, L(box.field));
  QLabel* label = namedLabel(this, nullptr, L(box.caption));
  label->setObjectName(L("Label%1").arg(number));
  label->setBuddy(box.control);
  return label;
}

// In the format nn is the minutes, since mm is already the month.
GridColumn Ariza_Alt_Pencere::zamanKolonu(const QString& field, const QString& caption) const {
  GridColumn c = DBGrid1->makeColumn(field, caption, 160);
  c.displayFormat = L("dd.mm.yyyy hh:nn");
  return c;
}

// "Değiştir" and "İptal" get no action of their own here and stay with what EntryActions does for
// them.
void Ariza_Alt_Pencere::komutlariBagla() {
  // The boxes take typing only after "Yeni" or "Değiştir".
  setAutoEdit(this, false);
  actions = new EntryActions(this);
  actions->setMainDataset(&rows_);
  actions->adoptButtons(BtnYeni, BtnKaydet, BtnDegistir, BtnSil, BtnIptal, BtnKapat);
  actions->setAction(EntryActions::New, [this] { BtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { reject(); });
  // Runs after EntryActions has set the buttons, so the window's own rule, yeniOlur() included,
  // has the last word.
  actions->afterUpdate = [this] { Buton_Durum(); };
  listener_ = rows_.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed ||
        e == DataEvent::DataSetChanged)
      Buton_Durum();
  });
  // A list that was already open sends no event now, so the first states are set by hand.
  Buton_Durum();
}

// Must run while the derived part still exists: the listener and afterUpdate both reach
// Buton_Durum, which calls the pure virtual yeniOlur().
void Ariza_Alt_Pencere::birak(std::initializer_list<DataControl*> boxes) {
  rows_.removeListener(listener_);
  listener_ = 0;
  // The bar's states are no longer this window's to set.
  if (actions) actions->afterUpdate = nullptr;
  DBGrid1->setDataset(nullptr);
  for (DataControl* c : boxes) c->bind(nullptr);
}

// An open list without rows gives browsing true and any false: "Yeni" (if yeniOlur() agrees) and
// "Kapat" are enabled, "Değiştir" and "Sil" are not.
void Ariza_Alt_Pencere::Buton_Durum() {
  const bool editing = rows_.editing();
  const bool browsing = rows_.active() && !editing;
  const bool any = browsing && !rows_.isEmpty();
  BtnYeni->setEnabled(browsing && yeniOlur());
  BtnDegistir->setEnabled(any);
  BtnSil->setEnabled(any);
  BtnKapat->setEnabled(!editing);
  BtnKaydet->setEnabled(editing);
  BtnIptal->setEnabled(editing);
  DBGrid1->setEnabled(!editing);
}

void Ariza_Alt_Pencere::kaydet(const char* required, const char* message, const char* caption, QWidget* requiredBox,
                               QWidget* refusedBox) {
  // The form's follow-ups read the list again, which may take the focus
  // from the box that had it: it stays with the window.
  const dialogs::FocusKeeper keep(this);
  // The text still in the focused box has to reach the row first, or the check below would judge
  // the old value.
  DataControl::commitFocused();
  if (!rows_.editing()) return;
  // Blanks alone count as empty.
  if (textOf(rows_, L(required)).trimmed().isEmpty()) {
    dialogs::warning(L(message), L(caption));
    requiredBox->setFocus();
    return;
  }
  try {
    rows_.post();
  } catch (const Abort&) {
    // The form refused the row: the box named is to be corrected.
    if (rows_.editing()) refusedBox->setFocus();
    // Passed on so that the caller does not take the row for saved. Other exceptions leave without
    // moving the focus to refusedBox.
    throw;
  }
}

// Does nothing on a closed or empty list or while a row is typed.
void Ariza_Alt_Pencere::sil(const char* question) {
  if (!rows_.active() || rows_.isEmpty() || rows_.editing()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(L(question), L("Kayıt Silme")) == dialogs::Answer::No) return;
  rows_.deleteRecord();
}

// QDialog's accept and reject both end here, so a row is also given up when the window is closed
// by its frame while "Kapat" is disabled.
void Ariza_Alt_Pencere::done(int result) {
  if (rows_.editing()) guard([this] { rows_.cancel(); });
  QDialog::done(result);
}

// The button pointers are references, so the caller's own members are filled. No actions are set
// here: the caller adds those it needs to the returned object, which the window owns as its
// parent.
EntryActions* bitBtnKomutlari(QDialog* window, QVBoxLayout* layout, Dataset* rows,
                              const std::array<const char*, 6>& captions, QPushButton*& yeni, QPushButton*& kaydet,
                              QPushButton*& degistir, QPushButton*& sil, QPushButton*& iptal, QPushButton*& kapat) {
  auto* buttons = new QHBoxLayout;
  yeni = namedButton(window, "BitBtnYeni", L(captions[0]));
  kaydet = namedButton(window, "BitBtnKaydet", L(captions[1]));
  degistir = namedButton(window, "BitBtnDegistir", L(captions[2]));
  sil = namedButton(window, "BitBtnSil", L(captions[3]));
  iptal = namedButton(window, "BitBtnIptal", L(captions[4]));
  kapat = namedButton(window, "BitBtnKapat", L(captions[5]));
  for (QPushButton* b : {yeni, kaydet, degistir, sil, iptal, kapat}) buttons->addWidget(b);
  layout->addLayout(buttons);

  auto* actions = new EntryActions(window);
  actions->setMainDataset(rows);
  actions->adoptButtons(yeni, kaydet, degistir, sil, iptal, kapat);
  return actions;
}

/*
 * Edits the payment channels, each tying a named operation to a bank account with its rates, terms
 * and instalments, on a dataset shared through DataModule1. Whether the window browses or edits is
 * not kept here but read from that dataset: its events reach the listener, which has EntryActions
 * update the buttons and then Buton_Enabled() apply this window's own rules. The account lookup
 * writes number, bank, branch and currency in one go and starts an edit if none is running. save()
 * checks the required fields before posting, and done() cancels an edit still open, so the shared
 * dataset is not left editing.
 */
#include "cashbank/accounts/Hesap_Durum.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormHesap_Durum* FormHesap_Durum = nullptr;

namespace {

// Both accessors dereference DataModule1 unchecked, so it must exist before the window is made.
// Code that may run after it has gone, such as the destructor and done(), tests the pointer first.
Dataset& kanallar() { return DataModule1->ADOQueryHesap_Durum; }
Dataset& gruplar() { return DataModule1->ADOQueryBnk_Hesap_Grup; }

// A tick box that is usable only while a condition of the window holds,
// besides what its field allows.
class GatedCheckBox : public DBCheckBox {
 public:
  GatedCheckBox(const QString& text, QWidget* parent, std::function<bool()> gate)
      : DBCheckBox(text, parent), gate_(std::move(gate)) {}
  // Makes the protected refresh() callable from the window, since the box has no way to notice by
  // itself that the gate's answer has changed.
  void reshow() { refresh(); }

 protected:
  // The gate can only narrow what the field allows: a box the base class would disable stays
  // disabled, and the gate is then not even asked.
  void showState(bool enabled, bool writable) override { DBCheckBox::showState(enabled && gate_(), writable); }

 private:
  std::function<bool()> gate_;
};

// Counts the container itself as inside. The climb is needed because the focus may sit on an inner
// child of a compound control rather than on the control; a null widget gives false.
bool inside(QWidget* w, QWidget* container) {
  for (; w; w = w->parentWidget())
    if (w == container) return true;
  return false;
}

const QString kEksik = QStringLiteral("Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!");
const QString kEksikBaslik = QStringLiteral("Bilgi Eksikliği");

}  // namespace

TFormHesap_Durum::TFormHesap_Durum(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormHesap_Durum"));
  setWindowTitle(L("Hesap Durum"));
  Dataset* d = &kanallar();
  // Typing does not start editing by itself: New, Change or the lookup do.
  setAutoEdit(this, false);

  const auto edit = [this, d](const char* name, const char* field) {
    auto* e = new DBEdit(this);
    e->setObjectName(L(name));
    e->bind(d, L(field));
    return e;
  };
  const auto number = [this, d](const char* name, const char* field) {
    auto* e = new DBNumberEdit(this);
    e->setObjectName(L(name));
    e->bind(d, L(field));
    return e;
  };
  const auto tick = [this, d](const char* name, const char* caption, const char* field) {
    auto* c = new DBCheckBox(L(caption), this);
    c->setObjectName(L(name));
    c->bind(d, L(field));
    return c;
  };

  DBEdit1 = edit("DBEdit1", "Islem_Adi");
  DBEdit2 = edit("DBEdit2", "Hesap_Kodu");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Hesap Numarası Seç (F5)"));
  DBEdit3 = edit("DBEdit3", "Banka");
  DBEdit4 = edit("DBEdit4", "Sube");
  DBEdit5 = edit("DBEdit5", "Doviz");
  // Bank, branch and currency belong to the chosen account, so they are filled by
  // SpeedButton1Click() and not typed. Click focus keeps them out of the Tab chain while their
  // text can still be selected.
  for (DBEdit* grey : {DBEdit3, DBEdit4, DBEdit5}) {
    grey->setReadOnly(true);
    grey->setFocusPolicy(Qt::ClickFocus);
  }
  DBEdit6 = number("DBEdit6", "Visa_Oran");
  DBEdit7 = number("DBEdit7", "Mus_Visa_Oran");
  DBEdit8 = number("DBEdit8", "Vade_Gun");
  DBComboBox1 = new DBComboBox(this);
  DBComboBox1->setObjectName(L("DBComboBox1"));
  DBComboBox1->addItems({L("Gün"), L("Her Ayın"), L("Gelecek Ayın"), L("Ay Sonu")});
  DBComboBox1->bind(d, L("Odeme_Tar_Sekli"));
  DBEdit9 = number("DBEdit9", "Taksit_Sayisi");
  DBEdit10 = number("DBEdit10", "Taksit_Arasi_Gun");
  DBComboBox2 = new DBComboBox(this);
  DBComboBox2->setObjectName(L("DBComboBox2"));
  DBComboBox2->addItems({L("Aynı Gün"), L("Tatil Olmayan Önceki Gün"), L("Tatil Olmayan Sonraki Gün")});
  DBComboBox2->bind(d, L("Tatil_Politikasi"));
  DBLookupComboBox1 = new DBLookupCombo(this);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  // The same column serves as key and as shown text, so Hesap_Grubu holds the group's name itself
  // and not a record number.
  DBLookupComboBox1->setList(&gruplar(), L("Hesap_Grup_Adi"), L("Hesap_Grup_Adi"));
  DBLookupComboBox1->bind(d, L("Hesap_Grubu"));
  DBEdit11 = number("DBEdit11", "Kom_Bed_Tak");
  DBEdit12 = number("DBEdit12", "Must_Taksitleri");
  DBCheckBox1 = tick("DBCheckBox1", "Tek Çekim", "Vade_Frk_Yns");
  DBCheckBox2 = tick("DBCheckBox2", "Tam Ay", "Tam_Ay");
  DBCheckBox3 = tick("DBCheckBox3", "Mail Order", "Mail_Order");
  // The gate reads the current row each time the box is refreshed. A Mail_Order that is NULL, or
  // any text other than exactly "True", keeps the box shut, and so does a closed dataset.
  auto* ilkHesap = new GatedCheckBox(L("İlk Hesap Çek"), this, [] {
    return DataModule1 && kanallar().active() && textOf(kanallar(), L("Mail_Order")) == L("True");
  });
  ilkHesap->setObjectName(L("DBCheckBox4"));
  ilkHesap->bind(d, L("Ilk_Hesap_Visa_Degil"));
  // The member has the plain DBCheckBox type, but showMailOrder() casts it back without a check,
  // so it must go on pointing at a GatedCheckBox.
  DBCheckBox4 = ilkHesap;
  DBCheckBox5 = tick("DBCheckBox5", "Fatura Yansıt", "Fatura_Yansit");

  // The terms in two columns above the list.
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  for (QFormLayout* f : {left, right}) {
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  }
  left->addRow(namedLabel(this, "Label1", L("İşlem Adı")), DBEdit1);
  auto* account = new QHBoxLayout;
  account->addWidget(DBEdit2, 1);
  account->addWidget(SpeedButton1);
  left->addRow(namedLabel(this, "Label2", L("Hesap Numarası")), account);
  left->addRow(namedLabel(this, "Label3", L("Banka")), DBEdit3);
  left->addRow(namedLabel(this, "Label4", L("Şube")), DBEdit4);
  left->addRow(namedLabel(this, "Label5", L("Döviz")), DBEdit5);
  left->addRow(namedLabel(this, "Label12", L("Hesap Grubu")), DBLookupComboBox1);
  left->addRow(namedLabel(this, "Label6", L("Visa Oran")), DBEdit6);
  left->addRow(namedLabel(this, "Label7", L("Müş. Oran")), DBEdit7);
  right->addRow(namedLabel(this, "Label8", L("Vade Zamanı")), DBEdit8);
  right->addRow(namedLabel(this, "Label9", L("Ödeme Şekli")), DBComboBox1);
  right->addRow(namedLabel(this, "Label10", L("Viza Taksit")), DBEdit9);
  right->addRow(namedLabel(this, "Label11", L("Taksit Arası Gün")), DBEdit10);
  right->addRow(namedLabel(this, "Label13", L("Tatil Politikası")), DBComboBox2);
  right->addRow(namedLabel(this, "Label14", L("Koms. Bedl. Taks.")), DBEdit11);
  right->addRow(namedLabel(this, "Label15", L("Müşt. Taksit")), DBEdit12);
  top->addLayout(left, 3);
  top->addLayout(right, 2);
  auto* ticks = new QVBoxLayout;
  for (DBCheckBox* c : {DBCheckBox1, DBCheckBox2, DBCheckBox3, DBCheckBox4, DBCheckBox5}) ticks->addWidget(c);
  ticks->addStretch();
  top->addLayout(ticks);
  layout->addLayout(top);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  QVector<GridColumn> columns{
      {L("Hesap_Kodu"), L("Hesap Numarası"), 120},
      {L("Islem_Adi"), L("İşlem Adı"), 140},
      {L("Banka"), L("Banka"), 110},
      {L("Sube"), L("Şube"), 100},
      {L("Doviz"), L("Döviz"), 55},
      {L("Visa_Oran"), L("Oran"), 60},
      {L("Mus_Visa_Oran"), L("M. Oran"), 75},
      {L("Vade_Gun"), L("Vade"), 60},
      {L("Taksit_Sayisi"), L("Taksit"), 60},
  };
  // Hidden by position, so Hesap_Kodu has to stay first in the list above; the grouping further
  // down finds it by name instead.
  columns[0].visible = false;  // the groups carry it
  for (GridColumn& c : columns) c.name = L("dxDBGrid1") + c.fieldName;
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  dxDBGrid1->setDataset(d);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setGroupColumn(L("Hesap_Kodu"));

  auto* body = new QHBoxLayout;
  body->addWidget(dxDBGrid1, 1);
  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtn6 = namedButton(this, "BitBtn6", L("F6"));
  BitBtn6->setToolTip(L("Hesap Makinası"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn6}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  body->addLayout(buttons);
  layout->addLayout(body, 1);

  // Enter and the arrows go down the left column, then the right one, then
  // the ticks.
  const QList<QWidget*> order{DBEdit1,     DBEdit2,     DBLookupComboBox1, DBEdit6,     DBEdit7,     DBEdit8,
                              DBComboBox1, DBEdit9,     DBEdit10,          DBComboBox2, DBEdit11,    DBEdit12,
                              DBCheckBox1, DBCheckBox2, DBCheckBox3,       DBCheckBox4, DBCheckBox5, dxDBGrid1->view()};
  // Links each control to the one before it, 17 links for the 18 entries. The list view comes
  // last, so the chain leads from the final tick into the list.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  actions = new EntryActions(this);
  actions->setMainDataset(d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtn1);
  // The new row starts with an empty text as account number. save() still counts that as missing,
  // so the row cannot be posted until an account is picked or typed.
  actions->setAction(EntryActions::New, [this] {
    Dataset& k = kanallar();
    k.append();
    setIfPresent(k, L("Hesap_Kodu"), QString(QLatin1String("")));
    DBEdit1->setFocus();
  });
  actions->setAction(EntryActions::Save, [this] { save(); });
  actions->setAction(EntryActions::Change, [this] {
    Dataset& k = kanallar();
    if (k.isEmpty()) return;
    k.edit();
    DBEdit1->setFocus();
  });
  // Nothing is asked on a closed or empty dataset, and any answer but Yes leaves the row alone.
  actions->setAction(EntryActions::Delete, [] {
    Dataset& k = kanallar();
    if (!k.active() || k.isEmpty()) return;
    if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Hesap Bilgisini Silme"),
                          dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
      k.deleteRecord();
  });
  actions->setAction(EntryActions::Close, [this] { accept(); });
  // Runs after EntryActions has updated the buttons, so the rules in Buton_Enabled() have the last
  // word, also for the list and the lookup button, which EntryActions was not given.
  actions->afterUpdate = [this] { Buton_Enabled(!kanallar().editing()); };
  // A change to Visa_Oran does not touch the mail-order box, while one to Mail_Order does. Events
  // other than a field change refresh it as well, because moving to another row can change the
  // answer without any field being edited.
  listener_ = d->addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
    if (e != DataEvent::FieldChanged || !f || f->fieldName().compare(L("Mail_Order"), Qt::CaseInsensitive) == 0)
      showMailOrder();
  });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  // The filter sits on the application, so it sees keys before the focused control does;
  // eventFilter() must therefore sort out those meant for other windows.
  qApp->installEventFilter(this);

  // The group list and the channels as the database holds them now.
  guard([d] {
    // Closing a dataset that is being edited would lose the unsaved row, and both are shared, so
    // each is reread only while it browses. The groups are tested on their own, so an edit of the
    // channels does not stop the groups from being refreshed.
    Dataset& g = gruplar();
    if (!g.editing()) {
      g.close();
      g.open();
    }
    if (d->editing()) return;
    d->close();
    d->open();
  });

  setFixedSize(880, 560);
  FormHesap_Durum = this;
  // Called directly because the reread above is skipped when the channels are already being
  // edited, and then no event would have set the buttons.
  Buton_Enabled(!d->editing());
  showMailOrder();
}

TFormHesap_Durum::~TFormHesap_Durum() {
  qApp->removeEventFilter(this);
  // The dataset outlives this window and the listener captures this, so a later event would call
  // into a destroyed object if it stayed registered.
  if (DataModule1) kanallar().removeListener(listener_);
  if (FormHesap_Durum == this) FormHesap_Durum = nullptr;
}

void TFormHesap_Durum::showEvent(QShowEvent* event) {
  // Opens only what is closed, so showing the window again keeps the current row and any running
  // edit.
  guard([] {
    if (!kanallar().active()) kanallar().open();
    if (!gruplar().active()) gruplar().open();
  });
  actions->updateButtons();
  QDialog::showEvent(event);
}

// An open but empty dataset while browsing leaves New, Close, the list and the lookup enabled,
// with Change, Delete, Save and Cancel off. While editing, the list is disabled so that the
// current row cannot be changed under the edit. The lookup stays on in both states because it can
// begin an edit itself.
void TFormHesap_Durum::Buton_Enabled(bool browsing) {
  const bool active = DataModule1 && kanallar().active();
  const bool rows = active && !kanallar().isEmpty();
  BitBtnYeni->setEnabled(browsing && active);
  BitBtnDegis->setEnabled(browsing && rows);
  BitBtnSil->setEnabled(browsing && rows);
  BitBtn1->setEnabled(browsing);
  dxDBGrid1->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtniptal->setEnabled(!browsing);
  SpeedButton1->setEnabled(active);
}

// "İlk Hesap Çek" is open exactly while the channel is a mail-order one.
void TFormHesap_Durum::showMailOrder() { static_cast<GatedCheckBox*>(DBCheckBox4)->reshow(); }

// The database refuses a channel without a name, account, bank or currency;
// an empty text is as missing as none at all, so it is refused the same way
// before the row is written.
void TFormHesap_Durum::save() {
  Dataset& k = kanallar();
  if (!k.editing()) return;
  // Text still being typed in the focused control has not reached the dataset yet. Without this
  // step the check and the post would work on the old value.
  DataControl::commitFocused();
  bool eksik = false;
  // A currency of two spaces trims to nothing and counts as missing. A field the dataset does not
  // have is passed over, and the branch is not required.
  for (const char* f : {"Islem_Adi", "Hesap_Kodu", "Banka", "Doviz"})
    if (fieldIfAny(k, L(f)) && textOf(k, L(f)).trimmed().isEmpty()) eksik = true;
  if (!eksik) {
    try {
      k.post();
    } catch (const DatabaseError&) {
      // A refusal by the database ends in the same message as an empty field, and the focus then
      // stays where it was.
      eksik = true;
    }
  }
  if (eksik) {
    dialogs::error(kEksik, kEksikBaslik);
    return;
  }
  // Has to follow the post: the list is disabled during the edit and comes back through the state
  // change that the post brings about.
  dxDBGrid1->view()->setFocus();
}

// The dataset goes into editing only after an account has been chosen, so cancelling the lookup
// leaves the channel as it was. A running edit is continued; otherwise the current row is edited,
// or a new one appended when there is none. Only the account's identity and accounting codes are
// copied, so rates and terms already entered stay.
void TFormHesap_Durum::SpeedButton1Click() {
  Dataset& k = kanallar();
  if (!k.active()) k.open();
  WindowRequest request{L("TFormHesapNoAra")};
  request.caption = L("Hesap Numarasına Göre Ara");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  if (windows::exec(request, &choice) != QDialog::Accepted) return;
  const QVariantMap row = choice.toMap();
  if (row.isEmpty()) return;
  if (!k.editing()) {
    if (k.isEmpty())
      k.append();
    else
      k.edit();
  }
  const auto text = [&row](const char* name) {
    // An empty text where the account has none: bank and currency may not be NULL.
    const QString t = row.value(L(name)).toString();
    return t.isNull() ? QString(QLatin1String("")) : t;
  };
  k.field(L("Hesap_Kodu")).setValue(text("Hesap_no"));
  k.field(L("Banka")).setValue(text("Banka"));
  // The branch is passed on as it comes, NULL included, unlike bank and currency, which go through
  // text().
  setIfPresent(k, L("Sube"), row.value(L("Sube")));
  k.field(L("Doviz")).setValue(text("Kur"));
  setIfPresent(k, L("Muhasebe_Kodu"), row.value(L("Muhasebe_Kodu")));
  setIfPresent(k, L("Msr_Muhasebe_Kodu"), row.value(L("Msr_Muhasebe_Kodu")));
  Buton_Enabled(false);
}

// The widget focused at the moment of the call is handed over as the field to calculate into,
// whether the call comes from F6 or from the button.
void TFormHesap_Durum::BitBtn6Click() { calculateIntoField(this, QApplication::focusWidget()); }

// Returning true swallows the key, false lets it travel on. F6 and F5 act on release but swallow
// the press as well, so the focused control sees neither half. Keys with Shift, Ctrl or Alt pass
// through, while the keypad's own modifier is ignored, so the Delete on the keypad works like the
// other one.
bool TFormHesap_Durum::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_F6:
      // The calculator, as the key is let go.
      if (type == QEvent::KeyRelease && !key->isAutoRepeat()) guard([this] { BitBtn6Click(); });
      return true;
    case Qt::Key_F5:
      // F5 belongs to the account number alone and passes through elsewhere. Inside that field it
      // is swallowed even when the lookup button is disabled.
      if (!inside(focus, DBEdit2)) return false;
      if (type == QEvent::KeyRelease && !key->isAutoRepeat() && SpeedButton1->isEnabled())
        guard([this] { SpeedButton1Click(); });
      return true;
    case Qt::Key_Delete:
      // Delete empties the account group of a channel being edited.
      if (!inside(focus, DBLookupComboBox1)) return false;
      // While browsing, the key is swallowed without effect. The group becomes NULL, not an empty
      // text.
      if (type == QEvent::KeyPress && kanallar().editing())
        guard([] { kanallar().field(L("Hesap_Grubu")).setValue(QVariant()); });
      return true;
    default: return false;
  }
}

// accept() and reject() both end here, so every such way out drops an unfinished edit before the
// dialog closes. The global pointer is cleared now and not only in the destructor, because a
// closed dialog may live on for a while.
void TFormHesap_Durum::done(int result) {
  if (DataModule1 && kanallar().editing()) guard([] { kanallar().cancel(); });
  if (FormHesap_Durum == this) FormHesap_Durum = nullptr;
  QDialog::done(result);
}

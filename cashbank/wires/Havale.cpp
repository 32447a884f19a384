/*
 * Shows and edits wire transfers, one window for outgoing and one for incoming, both built by a
 * common base that takes the direction. The header row and its lines live in two datasets reached
 * through fis and havale; the controls are bound to them, and the commands act on the datasets
 * rather than on the controls. Dataset listeners, the focus watcher and the commands all end in
 * actions->updateButtons(), which leads to updateStates, so buttons follow the rows' states. Typed
 * text must be committed to the rows before they are checked, posted or cancelled.
 */
#include "cashbank/wires/Havale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "cashbank/slips/Banka_Fisi.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Satir_Secimi.h"
#include "platform/ColorValue.h"
#include "platform/CommandKeys.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Each pointer is set by its window's constructor and goes back to null in the destructor, so it
// must be tested before use.
TFormGidenHavale* FormGidenHavale = nullptr;
TFormHavale* FormHavale = nullptr;

namespace {

// The bank box's amount while paid by bank (a Windows colour value).
const char* const kBankColour = "11860724";

// A box that shows a value of the wire: grey, never focused by Tab.
template <class Edit>
Edit* shownEdit(QWidget* parent, const char* name, Dataset* d, const char* field) {
  // Click focus keeps the box out of the Tab order but still lets the mouse into it to select and
  // copy text. The background comes from the parent's window colour, so the box looks like part of
  // the form under whatever palette is in force.
  auto* e = new Edit(parent);
  e->setObjectName(QLatin1String(name));
  e->bind(d, QLatin1String(field));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
  e->setPalette(p);
  return e;
}

// The editable counterpart of shownEdit: the same naming and binding, but it keeps the control's
// own colours, Tab focus and read-only state.
template <class Edit>
Edit* typedEdit(QWidget* parent, const char* name, Dataset* d, const char* field) {
  auto* e = new Edit(parent);
  e->setObjectName(QLatin1String(name));
  e->bind(d, QLatin1String(field));
  return e;
}

// The box of a computed amount: shown like the other amounts, never typed
// into (a computed field would leave it disabled and pale).
class ShownNumberEdit : public DBNumberEdit {
 public:
  using DBNumberEdit::DBNumberEdit;

 protected:
  // Both incoming flags are dropped. The first is worked out again from whether a dataset is bound
  // and open, so the box goes pale just when there is nothing to show; the second is fixed at
  // false.
  void showState(bool, bool) override { DBNumberEdit::showState(dataset() && dataset()->active(), false); }
};

// Accepts a null field, since not every dataset event concerns one, and ignores case in the name.
bool sameField(const Field* f, const char* name) {
  return f && f->fieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// havale is built from *fis, and the table members from both, so these members must stay declared
// in that order: C++ initialises them in declaration order, whatever the order of this list.
HavaleWindow::HavaleWindow(QWidget* parent, Havale_Fisi::Yon yon)
    : QWidget(parent),
      fis(new BankaFisi(this, QStringLiteral("Havale"))),
      havale(*fis, yon),
      TableIslem_Turu(fis->TableIslem_Turu),
      TableHavale(havale.TableHavale),
      TableHavaleAlt(havale.TableHavaleAlt) {
  // Closing destroys the window, so closeEvent is the last point at which half-typed rows can
  // still be dropped in an orderly way.
  setAttribute(Qt::WA_DeleteOnClose);
  windows::publishDataset(this, QStringLiteral("TableHavale"), &TableHavale);
  windows::publishDataset(this, QStringLiteral("TableHavaleAlt"), &TableHavaleAlt);
  windows::publishDataset(this, QStringLiteral("TableHavale_Kur"), &havale.TableHavale_Kur);
  // Must come before the actions, the listeners and the connections, which all take or use the
  // pointers that it fills in.
  buildControls();

  actions = new EntryActions(this);
  actions->setMainDataset(&TableHavale);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, nullptr, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // No Change button: typing into a field starts editing.
  actions->setAction(EntryActions::Change, [] {});
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtnIptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  // The button's state is tested here as well, so a search asked for by another way than a click
  // is refused while a row is being typed.
  actions->search = [this] {
    if (BitBtnAra->isEnabled()) BitBtnAraClick();
  };
  // updateStates is hooked in here instead of being called directly; that is why the methods below
  // ask for actions->updateButtons() when they want the window's states set again.
  actions->afterUpdate = [this] { updateStates(); };

  // Buttons depend only on the dataset opening, closing or changing state. The bank or cash look
  // depends on the row's values too, so it is refreshed on many more events, and on a field change
  // only for BankaHav: ticking the box switches the look at once, before the wire is saved.
  headerListener_ = TableHavale.addListener([this](DataEvent e, Field* f) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled || e == DataEvent::StateChanged ||
        e == DataEvent::RecordChanged || e == DataEvent::DataSetChanged || e == DataEvent::Posted ||
        (e == DataEvent::FieldChanged && sameField(f, "BankaHav")))
      Banka_Kasa_Durumu();
  });
  // The lines have their own listener because typing a line must also lock the header's buttons,
  // and the header's dataset does not report that.
  lineListener_ = TableHavaleAlt.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) actions->updateButtons();
  });

  connectGuarded(BitBtnSatirEkle, &QPushButton::clicked, this, [this] { BitBtnSatirEkleClick(); });
  connectGuarded(BitBtnSatirSil, &QPushButton::clicked, this, [this] { BitBtnSatirSilClick(); });
  connectGuarded(BitBtnKalanCari, &QPushButton::clicked, this, [this] { BitBtnKalanCariClick(); });
  connectGuarded(BitBtnAra, &QPushButton::clicked, this, [this] { BitBtnAraClick(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { fis->first(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { fis->previous(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { fis->next(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { fis->last(); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { Cari_Sec(); });
  if (SpeedButton6) connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { Banka_Sec(); });

  // Going into the lines from another control of the window saves the
  // header being typed; leaving them for another control of the window
  // saves the line being typed. The focus coming back to the lines from a
  // message that refused the header (or from another window) saves
  // nothing: the header would be refused again at once, and its message
  // would never end.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // A null target means that the application lost the focus, and a target outside this window is
    // not its concern. A null source means that the focus came from outside the application. For
    // example, DBEdit7 to the grid counts as going in, while grid to grid is neither in nor out.
    if (!to || !isAncestorOf(to)) return;
    const bool intoGrid = DBGrid1->isAncestorOf(to) && from && isAncestorOf(from) && !DBGrid1->isAncestorOf(from);
    const bool outOfGrid = !DBGrid1->isAncestorOf(to) && from && DBGrid1->isAncestorOf(from);
    // Saves with followUps false, so a missing value opens no pick in the middle of a focus
    // change; a refusal is shown by guard as a warning.
    if (intoGrid && TableHavale.editing()) guard([this] { kaydet(false); }, ShowAs::Warning);
    if (outOfGrid && TableHavaleAlt.active() && TableHavaleAlt.editing())
      guard([this] { kaydet(false); }, ShowAs::Warning);
  });

  // The kind's first wire, the kind table standing on the window's kind.
  guard([this] {
    // The order matters: the kind is located first so that fis->first() moves among wires of this
    // kind. All steps share one guard, so if one fails the later ones are skipped.
    TableIslem_Turu.open();
    TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), havale.kind());
    fis->first();
    // The lines and rate rows follow the wire shown from now on.
    TableHavaleAlt.open();
    havale.TableHavale_Kur.open();
  });
  // Sets the first button states even when the opening above failed and no dataset event arrived.
  actions->updateButtons();
  // The filter sits on the application, not on one control, so the command keys work whichever
  // child has the focus.
  qApp->installEventFilter(this);
}

// Whatever can call back into the window is detached first. Deleting the controls moves the focus
// and may touch the datasets, and a listener or focus handler run at that moment would use buttons
// and actions that are already gone.
HavaleWindow::~HavaleWindow() {
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  TableHavale.removeListener(headerListener_);
  TableHavaleAlt.removeListener(lineListener_);
  delete actions;
  actions = nullptr;
  DBGrid1->setDataset(nullptr);
  // The controls go before the datasets they show.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
}

// ---------------------------------------------------------------------------
// Controls

void HavaleWindow::buildControls() {
  // The direction decides which controls exist. DBDateEdit2 is made only for incoming wires;
  // GroupBox3 with DBCheckBox1 and DBEdit14 to DBEdit18 only for outgoing ones. Code that uses
  // them has to test the direction or the pointer first.
  const bool giden = havale.giden();
  Dataset* h = &TableHavale;
  auto* body = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 1);
  const auto label = [this](const char* name, const char* caption, QWidget* buddy) {
    QLabel* l = namedLabel(this, name, QString::fromUtf8(caption));
    l->setBuddy(buddy);
    return l;
  };

  GroupBox1 = new QGroupBox(QStringLiteral("Cari Hesap"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* account = new QGridLayout(GroupBox1);
  // The controls are created on the window, and the group's layout then makes them children of the
  // group box. The destructor therefore deletes direct children only: the group box takes its
  // contents with it, and a full list would delete them twice.
  DBEdit1 = shownEdit<DBEdit>(this, "DBEdit1", h, "Musteri");
  SpeedButton5 = speedButton(this, "SpeedButton5", QStringLiteral("..."), QStringLiteral("Cari Hesap Seç"));
  DBEdit2 = shownEdit<DBEdit>(this, "DBEdit2", h, "Car_Kod");
  DBEdit3 = shownEdit<DBEdit>(this, "DBEdit3", h, "Ad");
  DBEdit4 = shownEdit<DBEdit>(this, "DBEdit4", h, "Soyad");
  DBEdit5 = shownEdit<DBEdit>(this, "DBEdit5", h, "Tel");
  auto* musteri = new QHBoxLayout;
  musteri->addWidget(DBEdit1, 1);
  musteri->addWidget(SpeedButton5);
  account->addWidget(label("Label1", "Müşteri No", DBEdit1), 0, 0);
  account->addLayout(musteri, 0, 1);
  account->addWidget(label("Label2", "Cari Kod", DBEdit2), 0, 2);
  account->addWidget(DBEdit2, 0, 3);
  account->addWidget(label("Label3", "Ad", DBEdit3), 1, 0);
  account->addWidget(DBEdit3, 1, 1);
  account->addWidget(DBEdit4, 1, 2, 1, 2);
  account->addWidget(label("Label4", "Telefon", DBEdit5), 0, 4);
  account->addWidget(DBEdit5, 0, 5);
  account->setColumnStretch(1, 2);
  account->setColumnStretch(3, 2);
  account->setColumnStretch(5, 1);
  DBEdit5->setMinimumWidth(150);
  left->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("Havale Bilgileri"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* wire = new QGridLayout(GroupBox2);
  DBDateEdit1 = typedEdit<DBDateEdit>(this, "DBDateEdit1", h, "Tarih");
  DBEdit6 = typedEdit<DBEdit>(this, "DBEdit6", h, "Kayit_Numara");
  wire->addWidget(label("Label5", "Tarih", DBDateEdit1), 0, 0);
  wire->addWidget(DBDateEdit1, 0, 1);
  if (!giden) {
    DBDateEdit2 = typedEdit<DBDateEdit>(this, "DBDateEdit2", h, "Vade_Tarihi");
    wire->addWidget(label("Label6", "Valör", DBDateEdit2), 0, 2);
    wire->addWidget(DBDateEdit2, 0, 3);
  }
  wire->addWidget(label("Label7", "Makbuz No", DBEdit6), 0, 4);
  wire->addWidget(DBEdit6, 0, 5);
  if (giden) {
    // The receiver's account, typed.
    DBEdit7 = typedEdit<DBEdit>(this, "DBEdit7", h, "K_Hesap_No");
    DBEdit8 = typedEdit<DBEdit>(this, "DBEdit8", h, "BankaG");
    DBEdit9 = typedEdit<DBEdit>(this, "DBEdit9", h, "SubeG");
    wire->addWidget(label("Label8", "Hesap No", DBEdit7), 1, 0);
    wire->addWidget(DBEdit7, 1, 1);
  } else {
    // The firm's account, picked.
    DBEdit7 = shownEdit<DBEdit>(this, "DBEdit7", h, "Hesap_No");
    // SpeedButton6 exists in both windows but in different places: here beside the incoming wire's
    // account, and in GroupBox3 for an outgoing one. Banka_Sec serves both.
    SpeedButton6 = speedButton(this, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Banka Hesabı Seç"));
    DBEdit8 = shownEdit<DBEdit>(this, "DBEdit8", h, "BankaG");
    DBEdit9 = shownEdit<DBEdit>(this, "DBEdit9", h, "SubeG");
    auto* hesap = new QHBoxLayout;
    hesap->addWidget(DBEdit7, 1);
    hesap->addWidget(SpeedButton6);
    wire->addWidget(label("Label8", "Hesap No", DBEdit7), 1, 0);
    wire->addLayout(hesap, 1, 1);
  }
  wire->addWidget(label("Label9", "Banka", DBEdit8), 1, 2);
  wire->addWidget(DBEdit8, 1, 3);
  wire->addWidget(label("Label10", "Şube", DBEdit9), 1, 4);
  wire->addWidget(DBEdit9, 1, 5);
  DBEdit10 = shownEdit<DBNumberEdit>(this, "DBEdit10", h, "Tutar");
  DBEdit11 = shownEdit<DBEdit>(this, "DBEdit11", h, giden ? "K_Doviz" : "Kur");
  DBEdit12 = shownEdit<ShownNumberEdit>(this, "DBEdit12", h, giden ? "Cari_Toplam" : "Cari_Tutar");
  DBEdit13 = shownEdit<DBEdit>(this, "DBEdit13", h, "Donusen_Cari_Kur");
  for (DBEdit* kur : {DBEdit11, DBEdit13}) kur->setFixedWidth(50);
  for (DBEdit* tutar : {static_cast<DBEdit*>(DBEdit10), static_cast<DBEdit*>(DBEdit12)}) tutar->setMinimumWidth(120);
  auto* toplam = new QHBoxLayout;
  toplam->addWidget(DBEdit10, 1);
  toplam->addWidget(DBEdit11);
  auto* cari = new QHBoxLayout;
  cari->addWidget(DBEdit12, 1);
  cari->addWidget(DBEdit13);
  wire->addWidget(label("Label11", "Toplam", DBEdit10), 2, 0);
  wire->addLayout(toplam, 2, 1);
  wire->addWidget(label("Label12", giden ? "Cari Toplam" : "Cari Tutar", DBEdit12), 2, 2);
  wire->addLayout(cari, 2, 3);
  wire->setColumnStretch(1, 2);
  wire->setColumnStretch(3, 2);
  wire->setColumnStretch(5, 2);
  left->addWidget(GroupBox2);

  if (giden) {
    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* bank = new QGridLayout(GroupBox3);
    DBCheckBox1 = new DBCheckBox(QStringLiteral("Banka"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    // The ticked and unticked states are stored as these texts. Banka_Kasa_Durumu compares the
    // field with exactly "False", so the two spellings must change together.
    DBCheckBox1->setValues(QStringLiteral("True"), QStringLiteral("False"));
    DBCheckBox1->bind(h, QStringLiteral("BankaHav"));
    DBEdit14 = shownEdit<DBEdit>(this, "DBEdit14", h, "Hesap_No");
    SpeedButton6 = speedButton(this, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Banka Hesabı Seç"));
    DBEdit15 = shownEdit<DBEdit>(this, "DBEdit15", h, "B_Banka");
    DBEdit16 = shownEdit<DBEdit>(this, "DBEdit16", h, "B_Sube");
    DBEdit17 = shownEdit<DBNumberEdit>(this, "DBEdit17", h, "Bizim_Toplam");
    DBEdit18 = shownEdit<DBEdit>(this, "DBEdit18", h, "B_Kur");
    DBEdit18->setFixedWidth(50);
    DBEdit17->setMinimumWidth(120);
    auto* hesap = new QHBoxLayout;
    hesap->addWidget(DBEdit14, 1);
    hesap->addWidget(SpeedButton6);
    auto* bizim = new QHBoxLayout;
    bizim->addWidget(DBEdit17, 1);
    bizim->addWidget(DBEdit18);
    bank->addWidget(DBCheckBox1, 0, 0, 1, 2);
    bank->addWidget(label("Label13", "Hesap No", DBEdit14), 1, 0);
    bank->addLayout(hesap, 1, 1);
    bank->addWidget(label("Label14", "Banka", DBEdit15), 1, 2);
    bank->addWidget(DBEdit15, 1, 3);
    bank->addWidget(label("Label15", "Şube", DBEdit16), 1, 4);
    bank->addWidget(DBEdit16, 1, 5);
    bank->addWidget(label("Label16", "Toplam", DBEdit17), 2, 0);
    bank->addLayout(bizim, 2, 1);
    bank->setColumnStretch(1, 2);
    bank->setColumnStretch(3, 2);
    bank->setColumnStretch(5, 2);
    left->addWidget(GroupBox3);
  }

  auto* other = new QGridLayout;
  DBMemo1 = typedEdit<DBMemo>(this, "DBMemo1", h, "Aciklama");
  DBMemo1->setFixedHeight(40);
  DBEdit19 = typedEdit<DBEdit>(this, "DBEdit19", h, "Cari_Muh_Kod");
  DBEdit20 = typedEdit<DBEdit>(this, "DBEdit20", h, "Muhasebe_Kodu");
  other->addWidget(label("Label17", "Açıklama", DBMemo1), 0, 0, Qt::AlignTop);
  other->addWidget(DBMemo1, 0, 1, 1, 3);
  other->addWidget(label("Label18", "Cari Muhasebe Kodu", DBEdit19), 1, 0);
  other->addWidget(DBEdit19, 1, 1);
  other->addWidget(label("Label19", giden ? "Banka/Kasa Muhasebe Kodu" : "Banka Muhasebe Kodu", DBEdit20), 1, 2);
  other->addWidget(DBEdit20, 1, 3);
  other->setColumnStretch(1, 1);
  other->setColumnStretch(3, 1);
  left->addLayout(other);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setColumns({{QStringLiteral("Aciklama"), QStringLiteral("Açıklama"), 600},
                       {QStringLiteral("Tutar"), QStringLiteral("Tutar"), 140}});
  DBGrid1->setDataset(&TableHavaleAlt);
  DBGrid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  DBGrid1->setMinimumHeight(120);
  left->addWidget(DBGrid1, 1);

  auto* nav = new QHBoxLayout;
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("|<"), QStringLiteral("İlk Kayıt"));
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("<"), QStringLiteral("Önceki Kayıt"));
  SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral(">"), QStringLiteral("Sonraki Kayıt"));
  SpeedButton4 = speedButton(this, "SpeedButton4", QStringLiteral(">|"), QStringLiteral("Son Kayıt"));
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) nav->addWidget(b);
  nav->addStretch();
  left->addLayout(nav);

  auto* buttons = new QVBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", QStringLiteral("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", QStringLiteral("&Kaydet (F2)"));
  BitBtnSil = namedButton(this, "BitBtnSil", QStringLiteral("&Sil (Ctrl+F10)"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", QStringLiteral("&İptal (Esc)"));
  BitBtnSatirEkle = namedButton(this, "BitBtnSatirEkle", QStringLiteral("Satır Ekle (Ins)"));
  BitBtnSatirSil = namedButton(this, "BitBtnSatirSil", QStringLiteral("Satır Sil (F10)"));
  BitBtnKalanCari = namedButton(this, "BitBtnKalanCari", QStringLiteral("Kalan Cari (F12)"));
  BitBtnAra = namedButton(this, "BitBtnAra", QStringLiteral("Ara (F11)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnSil, BitBtnIptal}) buttons->addWidget(b);
  buttons->addSpacing(12);
  for (QPushButton* b : {BitBtnSatirEkle, BitBtnSatirSil, BitBtnKalanCari, BitBtnAra}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtnKapat);
  body->addLayout(buttons);
  // The outgoing window is 110 pixels taller (650 against 540), as it carries the additional
  // GroupBox3.
  setFixedSize(QSize(960, giden ? 650 : 540));
}

// ---------------------------------------------------------------------------
// States

void HavaleWindow::Buton_Enabled(bool browsing) {
  // Looks at the header alone: browsing gives the record commands and the moves, editing gives
  // save and cancel. updateStates runs it before Satir_Buton_Enabled, which corrects the result
  // for the lines.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnSil, BitBtnKapat, BitBtnSatirSil, BitBtnAra,
                                                    SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
    w->setEnabled(browsing);
  BitBtnKaydet->setEnabled(!browsing);
  BitBtnIptal->setEnabled(!browsing);
}

void HavaleWindow::Satir_Buton_Enabled(bool browsing) {
  // Save and cancel go on as soon as a line is typed, but go off only when the header is not being
  // edited either. For example, with a header in edit and no line typed, browsing is true, yet
  // both stay on as Buton_Enabled left them.
  if (!browsing) {
    BitBtnKaydet->setEnabled(true);
    BitBtnIptal->setEnabled(true);
  } else if (!TableHavale.editing()) {
    BitBtnKaydet->setEnabled(false);
    BitBtnIptal->setEnabled(false);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnYeni, BitBtnSil, BitBtnKapat, BitBtnSatirSil, BitBtnAra,
                                                    SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
    w->setEnabled(browsing && !TableHavale.editing());
  // The picks change the header, which waits while a line is typed.
  if (!havale.giden()) {
    // Only for incoming wires; the outgoing window's SpeedButton6 also depends on bank or cash and
    // is set in Banka_Kasa_Durumu.
    SpeedButton5->setEnabled(browsing);
    SpeedButton6->setEnabled(browsing);
  }
}

// With the setting at "True", an incoming wire's account can be picked only while the wire is new
// and unsaved. With any other value the state given by Satir_Buton_Enabled stands, so this has to
// run after it.
void HavaleWindow::Cari_Secim_Durumu() {
  if (havale.giden()) return;
  if (Ayar_Cari_Degistir == QLatin1String("True"))
    SpeedButton5->setEnabled(TableHavale.state() == DatasetState::Insert);
}

// The order counts, since later calls override earlier ones: header, then lines, then the two
// account picks. Adding a line and Kalan Cari stay available even while something is typed, so
// their handlers must cope with a row in edit.
void HavaleWindow::updateStates() {
  if (!BitBtnKaydet) return;
  const bool lineTyped = TableHavaleAlt.active() && TableHavaleAlt.editing();
  Buton_Enabled(!TableHavale.editing());
  Satir_Buton_Enabled(!lineTyped);
  BitBtnSatirEkle->setEnabled(true);
  BitBtnKalanCari->setEnabled(true);
  Cari_Secim_Durumu();
  Banka_Kasa_Durumu();
}

// Only the exact text "False" means cash. With no wire shown, or with the field still empty, the
// window takes the bank look. A new wire in an empty table counts as shown because the header is
// in edit.
void HavaleWindow::Banka_Kasa_Durumu() {
  if (!havale.giden() || !DBCheckBox1) return;
  Dataset& h = TableHavale;
  const bool shown = h.active() && (!h.isEmpty() || h.editing());
  const bool banka = !shown || textOf(h, QStringLiteral("BankaHav")) != QLatin1String("False");
  DBCheckBox1->setText(banka ? QStringLiteral("Banka") : QStringLiteral("Kasa"));
  SpeedButton6->setEnabled(banka && !(TableHavaleAlt.active() && TableHavaleAlt.editing()));
  // Rebinds only on a real switch, as the header's listener calls this method often. bankBound_
  // must therefore agree with what the boxes are bound to, which at first is the dataset given by
  // buildControls.
  if (banka != bankBound_) {
    bankBound_ = banka;
    // Paid out of the cash desk, the bank box shows nothing.
    const std::pair<DBEdit*, const char*> boxes[] = {{DBEdit14, "Hesap_No"},
                                                     {DBEdit15, "B_Banka"},
                                                     {DBEdit16, "B_Sube"},
                                                     {DBEdit17, "Bizim_Toplam"},
                                                     {DBEdit18, "B_Kur"}};
    for (const auto& [box, field] : boxes) {
      box->bind(banka ? &h : nullptr, QLatin1String(field));
      if (!banka) box->clear();
    }
  }
  // Painted on each call, outside the test above, so the colour is also set when nothing has
  // switched. White stands in if the colour text cannot be read.
  QPalette p = DBEdit17->palette();
  p.setColor(QPalette::Base,
             banka ? colorvalue::toColor(QLatin1String(kBankColour)).value_or(Qt::white) : QColor(Qt::lightGray));
  DBEdit17->setPalette(p);
}

// ---------------------------------------------------------------------------
// Commands

void HavaleWindow::kaydet(bool followUps) {
  // A save given up puts its rows back as they were without a word to the
  // window: the states are set again however it ends.
  const auto states = qScopeGuard([this] { actions->updateButtons(); });
  // The focused control and the open grid cell may hold text that has not reached the rows yet.
  // Without these two calls the check below would judge, and the posts would store, the old
  // values.
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& h = TableHavale;
  if (h.editing()) {
    // With followUps the missing value is asked for here; without it the header goes straight to
    // post, and a refusal there reaches the caller's guard. An outgoing wire's account is typed,
    // so its box gets the focus, while an incoming wire's account is picked.
    const Havale_Fisi::Eksik eksik = havale.eksikBilgi();
    if (eksik != Havale_Fisi::Eksik::Yok && followUps) {
      // What is missing is told, then its pick or its field follows.
      guard([eksik] { Havale_Fisi::eksikReddet(eksik); }, ShowAs::Warning);
      switch (eksik) {
        case Havale_Fisi::Eksik::Musteri: Cari_Sec(); break;
        case Havale_Fisi::Eksik::KarsiHesap:
          if (havale.giden())
            DBEdit7->setFocus();
          else
            Banka_Sec();
          break;
        case Havale_Fisi::Eksik::Banka: Banka_Sec(); break;
        case Havale_Fisi::Eksik::Yok: break;
      }
      // Nothing is saved after a pick: the user sees the filled header and saves again.
      return;
    }
    h.post();
  }
  // The header's state is read afresh, because a post that was given up leaves it in edit, and
  // then the line must wait. If the header went through, one call saves both.
  if (!h.editing() && TableHavaleAlt.active() && TableHavaleAlt.editing()) TableHavaleAlt.post();
}

void HavaleWindow::BitBtnKaydetClick() { kaydet(true); }

void HavaleWindow::BitBtnYeniClick() {
  fis->first();
  TableHavale.append();
  // The result is not needed. After a cancelled pick the new wire stays open without an account,
  // and saving it reports the missing account and opens the pick again.
  Cari_Sec();
  // A hidden window cannot take the focus. Outgoing entry starts at the receiver's account; in the
  // incoming window DBEdit7 is read-only, so entry starts at the receipt number.
  if (isVisible()) (havale.giden() ? DBEdit7 : DBEdit6)->setFocus();
}

void HavaleWindow::BitBtnSilClick() {
  const auto states = qScopeGuard([this] { actions->updateButtons(); });
  // Zero or less means that no saved wire is shown, so there is nothing to ask about or delete.
  if (havale.kayitNo() <= 0) return;
  const dialogs::FocusKeeper keep(this);
  fis->deleteShown(QStringLiteral("Alt Kayıtlarla Birlikte Havale İşlemini Silmek İstediğinize Eminmisiniz...?"));
}

void HavaleWindow::BitBtnIptalClick() {
  const auto states = qScopeGuard([this] { actions->updateButtons(); });
  // The open cell is ended first, so that its text goes into the row about to be cancelled and
  // cannot land there afterwards. The line is dropped before the header it belongs to.
  DBGrid1->commitEditor();
  if (TableHavaleAlt.active() && TableHavaleAlt.editing()) TableHavaleAlt.cancel();
  if (TableHavale.editing()) TableHavale.cancel();
}

void HavaleWindow::focusLines() {
  if (!isVisible()) return;
  DBGrid1->view()->setFocus();
  DBGrid1->setCurrentColumn(QStringLiteral("Aciklama"));
}

void HavaleWindow::BitBtnSatirEkleClick() {
  const auto states = qScopeGuard([this] { actions->updateButtons(); });
  DataControl::commitFocused();
  DBGrid1->commitEditor();
  Dataset& lines = TableHavaleAlt;
  // The button and Ins stay enabled during typing, so a second press while a line is in edit stops
  // here and does not start another line.
  if (!lines.active() || lines.editing()) return;
  lines.append();
  // The append may have been refused or given up, so the focus moves only if a new line really
  // stands open.
  if (lines.state() == DatasetState::Insert) focusLines();
}

void HavaleWindow::BitBtnSatirSilClick() {
  const auto states = qScopeGuard([this] { actions->updateButtons(); });
  Dataset& lines = TableHavaleAlt;
  if (!lines.active()) return;
  DBGrid1->commitEditor();
  // A line being typed goes without a question.
  if (lines.state() == DatasetState::Insert) return lines.cancel();
  if (lines.isEmpty()) return;
  const dialogs::FocusKeeper keep(this);
  if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), QStringLiteral("Kayıt Sil"),
                        dialogs::Buttons::YesNo) == dialogs::Answer::No)
    return;
  // Pending edits of the line are dropped first, so the delete starts from a row in browse state.
  if (lines.editing()) lines.cancel();
  lines.deleteRecord();
}

void HavaleWindow::BitBtnKalanCariClick() {
  Dataset& h = TableHavale;
  // The editing test lets a new wire's code be read even when the table holds no saved row. With
  // no wire at all, an empty code is passed on.
  const QString kod = h.active() && (!h.isEmpty() || h.editing()) ? textOf(h, QStringLiteral("Car_Kod")) : QString();
  DataModule1->Cari_Bakiye_Ac(kod, QString(), QString());
}

void HavaleWindow::BitBtnAraClick() {
  WindowRequest r{QStringLiteral("TFormGHavaleAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.kind = havale.kind();
  // A cancelled search gives no Kayit_no, which converts to 0; the test below then leaves the
  // shown wire as it is.
  const qint64 no = windows::pickRow(r).value(QStringLiteral("Kayit_no")).toLongLong();
  if (no > 0) fis->Kayit_Ac(no);
}

// Returns false and leaves the header untouched when the pick is cancelled.
bool HavaleWindow::Cari_Sec() {
  const QVariantMap hesap = windows::pickRow(QStringLiteral("TFormCari_Ara"), this);
  if (hesap.isEmpty()) return false;
  havale.Cari_Bilgi_Al(hesap);
  return true;
}

bool HavaleWindow::Banka_Sec() {
  // kaydet calls this without a click, so the button's state is tested here: an outgoing wire paid
  // in cash, or a line being typed, allows no bank pick.
  if (!SpeedButton6 || !SpeedButton6->isEnabled()) return false;
  const QVariantMap row = fis->pickAccountRow();
  if (row.isEmpty()) return false;
  havale.Banka_Bilgi_Al(row);
  return true;
}

// ---------------------------------------------------------------------------
// Keys and closing

bool HavaleWindow::eventFilter(QObject* watched, QEvent* event) {
  // This filter sees the events of the whole application, so other types are turned away at once,
  // and so are keys for which focusedReceiver finds no receiver in this window.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Space's "000" in a number column of the lines.
  if (focus == DBGrid1->view() && key->key() == Qt::Key_Space && Giris_Tusu(this, focus, key)) return true;
  // Ctrl+F10 deletes the wire, so it must not pass for the plain F10 that deletes a line. The
  // keypad flag is ignored so that Insert on the numeric keypad works too.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // A key does no more than its button: while the button is disabled the key is not taken and goes
  // on to its receiver.
  const auto take = [event](QPushButton* button, const std::function<void()>& run) {
    if (!button->isEnabled()) return false;
    return CommandKeys::take(event, [run] { guard(run, ShowAs::Warning); });
  };
  switch (key->key()) {
    case Qt::Key_Insert: return take(BitBtnSatirEkle, [this] { BitBtnSatirEkleClick(); });
    case Qt::Key_F10: return take(BitBtnSatirSil, [this] { BitBtnSatirSilClick(); });
    case Qt::Key_F12: return take(BitBtnKalanCari, [this] { BitBtnKalanCariClick(); });
    default: return false;
  }
}

void HavaleWindow::closeEvent(QCloseEvent* event) {
  // What is left half-typed goes with the window.
  if (TableHavaleAlt.active() && TableHavaleAlt.editing()) TableHavaleAlt.cancel();
  if (TableHavale.editing()) TableHavale.cancel();
  QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// The two windows

TFormGidenHavale::TFormGidenHavale(QWidget* parent) : HavaleWindow(parent, Havale_Fisi::Yon::Giden) {
  setObjectName(QStringLiteral("FormGidenHavale"));
  setWindowTitle(QStringLiteral("Giden Havale İşlemleri"));
  FormGidenHavale = this;
}

TFormGidenHavale::~TFormGidenHavale() {
  // If a newer window has taken over the pointer, closing the older one must not clear it.
  if (FormGidenHavale == this) FormGidenHavale = nullptr;
}

// Like the outgoing window, it only fixes the direction, name, caption and pointer; all behaviour
// stays in the base.
TFormHavale::TFormHavale(QWidget* parent) : HavaleWindow(parent, Havale_Fisi::Yon::Gelen) {
  setObjectName(QStringLiteral("FormHavale"));
  setWindowTitle(QStringLiteral("Gelen Havale İşlemleri"));
  FormHavale = this;
}

TFormHavale::~TFormHavale() {
  if (FormHavale == this) FormHavale = nullptr;
}

/*
 * Edits the voucher profiles of the Fis_Turu table in a window with a dataset of its own. The
 * build step creates and binds the controls; after that the dataset's listener and EntryActions
 * both lead to updateStates(), which decides what can be typed or pressed. A profile with a
 * reserved name, or one that documents already carry, keeps its decisive switches locked, and that
 * answer is cached until the profile changes, enters editing or is posted. Saving goes through
 * checks for an empty or repeated name, and a successful post reopens the copy of the table that
 * DataModule1 shares with other windows.
 */
#include "shell/Fis_Turu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/ColorValue.h"
#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

TFormFis_Turu* FormFis_Turu = nullptr;

namespace {

// The names the program itself relies on.
const char* const kReserved[] = {"FATURALANDI", "VARSAYILAN", "EXPRESS", "IPTAL"};

// A data-aware control the window can lock: while locked it stays disabled,
// whatever its dataset's state says, so the lock survives the control's own
// refreshes.
template <class Control>
class Lockable : public Control {
 public:
  using Control::Control;
  void setLocked(bool on) {
    // updateStates() runs after many events and sets each lock anew, so an unchanged lock returns
    // here without another refresh.
    if (locked_ == on) return;
    locked_ = on;
    this->refresh();
  }

 protected:
  void showState(bool enabled, bool writable) override {
    // A lock takes away both flags but never grants one: once released, the control is back to
    // whatever its dataset's state allows.
    Control::showState(enabled && !locked_, writable && !locked_);
  }

 private:
  bool locked_ = false;
};

using LockableEdit = Lockable<DBEdit>;
using LockableNumberEdit = Lockable<DBNumberEdit>;
using LockableCheckBox = Lockable<DBCheckBox>;
using LockableComboBox = Lockable<DBComboBox>;

// Finds the lockable type behind a plain widget pointer. Each Lockable<...> is a separate class,
// so each needs its own test. A control of none of these four types is passed over silently, so
// whatever updateStates() is to lock must be created as one of them in build().
void setLocked(QWidget* control, bool on) {
  if (auto* e = dynamic_cast<LockableEdit*>(control)) return e->setLocked(on);
  if (auto* n = dynamic_cast<LockableNumberEdit*>(control)) return n->setLocked(on);
  if (auto* c = dynamic_cast<LockableCheckBox*>(control)) return c->setLocked(on);
  if (auto* b = dynamic_cast<LockableComboBox*>(control)) return b->setLocked(on);
}

// The name is trimmed and upper-cased by the Turkish rules, then compared whole: "EXPRESS " with a
// trailing blank is reserved, "EXPRESS2" is not.
bool isReserved(const QString& name) {
  for (const char* r : kReserved)
    if (turkish::toUpper(name.trimmed()) == L(r)) return true;
  return false;
}

}  // namespace

struct TFormFis_Turu::Private {
  // Separate from DataModule1->TableFis_Turu, so moving or editing here does not disturb windows
  // that read the shared one; reopenShared() brings that one up to date after a post.
  Dataset table{&DataModule1->ADOZNT};
  Dataset documents{&DataModule1->ADOZNT};  // a document of the profile, when one is looked for
  int listener = 0;
  // The protection of the current profile, as last read, and whose it is.
  std::optional<bool> protection;
  // The cached answer holds only while the current profile still has this name; updateStates()
  // compares the two.
  QString protectionOf;
  // The switches a reserved or used profile keeps.
  QList<QWidget*> decisive;
};

TFormFis_Turu::TFormFis_Turu(QWidget* parent) : QWidget(parent), d(new Private) {
  setObjectName(L("FormFis_Turu"));
  setWindowTitle(L("Fiş Türü"));
  setAttribute(Qt::WA_DeleteOnClose);
  d->table.name = L("TableFis_Turu");
  d->table.setSql(L("SELECT * FROM Fis_Turu ORDER BY Fis_Adi"));
  d->documents.name = L("QueryFis_Turu_Belge");
  // The controls must exist before the listener is added and the buttons are adopted below, since
  // updateStates() uses them without null checks.
  build();

  Dataset& t = d->table;
  // Switches are stored as the texts "True" and "False", the form updateStates() compares Kar_E
  // with. The single blank given to the last three fields is the first entry of their combo boxes
  // in build().
  t.onNewRecord = [](Dataset& ds) {
    for (const char* off : {"Kar_E", "Kdv_Oran_E", "Express", "Alis_Fiyat_Uyg"}) setIfPresent(ds, L(off), L("False"));
    for (const char* on : {"Stok_Entegre", "Cari_Entegre"}) setIfPresent(ds, L(on), L("True"));
    for (const char* blank : {"Uyg_Sat_Fiyat", "Kdv_Ekle", "Kdv_Yansit"}) setIfPresent(ds, L(blank), L(" "));
  };
  // Kaydet focuses an empty name or kind before it posts; a save that does
  // not come through Kaydet (the close question) is refused with a reason.
  t.beforePost = [](Dataset& ds) {
    if (textOf(ds, L("Fis_Adi")).trimmed().isEmpty())
      throw UserError(L("Lütfen Fiş Adını Giriniz...!"), L("Fiş Türü"));
    if (textOf(ds, L("Fis_Turu")).trimmed().isEmpty())
      throw UserError(L("Lütfen Fiş Türünü Seçiniz...!"), L("Fiş Türü"));
  };
  d->listener = t.addListener([this](DataEvent e, Field* f) {
    // Documents may have been written since the profile was last looked at, so entering Edit drops
    // the cached answer and updateStates() below asks the database again.
    if (e == DataEvent::StateChanged && d->table.state() == DatasetState::Edit) d->protection.reset();
    if (e == DataEvent::Posted) {
      d->protection.reset();
      guard([this] { reopenShared(); });
    }
    // Of the fields only the margin switch and the two colours change what updateStates() shows. A
    // change to Kdv_Oran, for example, stops here, while one to Kar_E goes on and locks or frees
    // the price level.
    if (e == DataEvent::FieldChanged && f && f->fieldName().compare(L("Kar_E"), Qt::CaseInsensitive) != 0 &&
        f->fieldName().compare(L("Renk"), Qt::CaseInsensitive) != 0 &&
        f->fieldName().compare(L("Text_Renk"), Qt::CaseInsensitive) != 0)
      return;
    updateStates();
  });

  actions = new EntryActions(this);
  actions->setMainDataset(&t);
  actions->adoptButton(EntryActions::New, BitBtnYeni);
  actions->adoptButton(EntryActions::Save, BitBtnKaydet);
  actions->adoptButton(EntryActions::Change, BitBtnDegis);
  actions->adoptButton(EntryActions::Cancel, BitBtniptal);
  actions->adoptButton(EntryActions::Close, BitBtn1);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  // Save is routed through BitBtnKaydetClick(), so that the empty and repeated name checks come
  // before the post.
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  // Profiles are not deleted here.
  actions->setAction(EntryActions::Delete, [] {});
  actions->afterUpdate = [this] { updateStates(); };

  FormFis_Turu = this;
  // Opened last, with handlers, listener and actions in place, so none of them misses the first
  // events.
  guard([&] { t.open(); });
  actions->updateButtons();
}

TFormFis_Turu::~TFormFis_Turu() {
  // The keys and buttons stop following the dataset before it goes.
  actions->afterUpdate = nullptr;
  // The actions object is a child of the window and is deleted only after this destructor has run,
  // when d is already gone; it must let go of the dataset and of updateStates() first.
  actions->setMainDataset(nullptr);
  if (d->listener) d->table.removeListener(d->listener);
  if (FormFis_Turu == this) FormFis_Turu = nullptr;
  delete d;
}

Dataset& TFormFis_Turu::TableFis_Turu() { return d->table; }

void TFormFis_Turu::build() {
  Dataset& t = d->table;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);
  auto* grid = new QGridLayout;
  int row = 0;
  // Places the caption in the current grid row without advancing it. Each helper below calls this
  // first and moves on with row++ when it adds the control, so swapping the two would put the
  // caption one row too low.
  const auto label = [&](const char* caption, const char* name, QWidget* buddy) {
    QLabel* l = namedLabel(this, name, L(caption));
    l->setBuddy(buddy);
    grid->addWidget(l, row, 0);
  };
  // The same object is passed twice, once as the data control for binding and once as the widget
  // for its name.
  const auto bind = [&](DataControl* control, QWidget* widget, const char* name, const char* field) {
    widget->setObjectName(L(name));
    control->bind(&t, L(field));
  };

  auto* name = new LockableEdit(this);
  DBEdit1 = name;
  bind(name, name, "DBEdit1", "Fis_Adi");
  name->setUpperCase(true);
  name->setMaxLength(15);
  SpeedButton1 = namedButton(this, "SpeedButton1", L("..."));
  SpeedButton1->setToolTip(L("Fiş Türü Ara"));
  SpeedButton1->setFixedWidth(28);
  label("Fiş Adı", "Label1", name);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(name, 1);
  nameRow->addWidget(SpeedButton1);
  grid->addLayout(nameRow, row++, 1);

  // A switch and, beside it, the number it turns on.
  const auto switchedNumber = [&](const char* caption, const char* labelName, const char* checkName,
                                  const char* checkField, const char* editName, const char* editField,
                                  DBCheckBox*& check, DBEdit*& edit) {
    // Created as lockable types but handed back through base class pointers; setLocked() recovers
    // the real type later.
    auto* c = new LockableCheckBox(QString(), this);
    auto* e = new LockableNumberEdit(this);
    check = c;
    edit = e;
    bind(c, c, checkName, checkField);
    bind(e, e, editName, editField);
    label(caption, labelName, c);
    auto* r = new QHBoxLayout;
    r->addWidget(c);
    r->addWidget(e, 1);
    grid->addLayout(r, row++, 1);
  };
  switchedNumber("Kar", "Label2", "DBCheckBox1", "Kar_E", "DBEdit2", "Kar", DBCheckBox1, DBEdit2);

  const auto combo = [&](const char* caption, const char* labelName, const char* name, const char* field,
                         const QStringList& items) {
    auto* c = new LockableComboBox(this);
    c->addItems(items);
    bind(c, c, name, field);
    label(caption, labelName, c);
    grid->addWidget(c, row++, 1);
    return c;
  };
  DBComboBox1 = combo("Kdv Durum", "Label3", "DBComboBox1", "Kdv_Ekle", {L(" "), Metin_Dahil, Metin_Dahil_Degil});
  DBComboBox2 = combo("Kdv Hesap", "Label4", "DBComboBox2", "Kdv_Goster", {QString(), L("-"), L("+")});

  switchedNumber("Kdv Oran", "Label5", "DBCheckBox2", "Kdv_Oran_E", "DBEdit3", "Kdv_Oran", DBCheckBox2, DBEdit3);

  DBComboBox3 =
      combo("Fiş Türü", "Label6", "DBComboBox3", "Fis_Turu", {Metin_Irsaliyeli_Fatura, Metin_Fatura, Metin_Fis});

  const auto colour = [&](const char* caption, const char* labelName, const char* name, const char* field,
                          const char* buttonName, DBEdit*& edit, QPushButton*& button) {
    // A plain DBEdit, as the colours are not locked for a protected profile; they follow the
    // dataset's state alone.
    auto* e = new DBEdit(this);
    edit = e;
    bind(e, e, name, field);
    button = namedButton(this, buttonName, L("..."));
    button->setToolTip(L(caption));
    button->setFixedWidth(28);
    label(caption, labelName, e);
    auto* r = new QHBoxLayout;
    r->addWidget(e, 1);
    r->addWidget(button);
    grid->addLayout(r, row++, 1);
  };
  colour("Renk", "Label7", "DBEdit4", "Renk", "SpeedButton2", DBEdit4, SpeedButton2);
  colour("Yazı Rengi", "Label8", "DBEdit5", "Text_Renk", "SpeedButton3", DBEdit5, SpeedButton3);

  DBComboBox4 = combo("Satış Fiyatı", "Label9", "DBComboBox4", "Uyg_Sat_Fiyat",
                      {L(" "), Metin_Satis_Fiyati1, Metin_Satis_Fiyati2, Metin_Satis_Fiyati3, Metin_Satis_Fiyati4});
  DBComboBox5 = combo("Kdv Yansıt", "Label10", "DBComboBox5", "Kdv_Yansit", {L(" "), Metin_Dahil, Metin_Dahil_Degil});

  // The switches in two columns: the decisive ones on the left.
  auto* switches = new QGridLayout;
  switches->setVerticalSpacing(2);
  const auto check = [&](const char* caption, const char* name, const char* field, int r, int column) {
    auto* c = new LockableCheckBox(L(caption), this);
    bind(c, c, name, field);
    switches->addWidget(c, r, column);
    return c;
  };
  DBCheckBox3 = check("Stok Entegre", "DBCheckBox3", "Stok_Entegre", 0, 0);
  DBCheckBox4 = check("Cari Entegre", "DBCheckBox4", "Cari_Entegre", 1, 0);
  DBCheckBox5 = check("Alış Fiyatını Yansıtma", "DBCheckBox5", "Alis_Fiyat_Uyg", 0, 1);
  DBCheckBox6 = check("Express", "DBCheckBox6", "Express", 1, 1);
  DBCheckBox7 = check("Muhasebe Entegre", "DBCheckBox7", "Muhasebe_Enteg", 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(3);
  layout->addLayout(grid);
  layout->addSpacing(4);
  layout->addLayout(switches);
  layout->addStretch(1);

  auto* buttons = new QGridLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat (Esc)"));
  buttons->addWidget(BitBtnYeni, 0, 0);
  buttons->addWidget(BitBtnKaydet, 0, 1);
  buttons->addWidget(BitBtnDegis, 0, 2);
  buttons->addWidget(BitBtniptal, 1, 0);
  buttons->addWidget(BitBtn1, 1, 2);
  layout->addLayout(buttons);

  // Can be filled only once all these controls exist. Price level, Kdv Yansıt, the colours and the
  // right-hand switches are left out, so they can still be changed on a protected profile.
  d->decisive = {DBCheckBox1, DBEdit2,     DBCheckBox2, DBEdit3,    DBComboBox3,
                 DBComboBox2, DBComboBox1, DBCheckBox3, DBCheckBox4};

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  setFixedSize(381, 403);
}

// Tests run from cheap to costly: a closed or empty table and a new record are unprotected, a
// reserved name is protected without a query, and only a remaining non-blank name is looked up
// among the documents.
bool TFormFis_Turu::isProtected() {
  Dataset& t = d->table;
  if (!t.active() || t.state() == DatasetState::Insert || t.isEmpty()) return false;
  const QString name = textOf(t, L("Fis_Adi"));
  if (isReserved(name)) return true;
  if (name.trimmed().isEmpty()) return false;
  // Any document carrying the profile's name.
  return querylists::open(DataModule1->ADOZNT, L("Satis_Islem"), d->documents, {{L("Faturalandi"), name}}, true,
                          L("Top 1 *"));
}

// Derives every lock and button anew from the dataset's state, so it can be called at any time and
// in any order after build().
void TFormFis_Turu::updateStates() {
  Dataset& t = d->table;
  const DatasetState state = t.state();
  const bool inserting = state == DatasetState::Insert;
  const bool editing = inserting || state == DatasetState::Edit;

  // Browsing: new, change, the picker and close; editing: save, cancel and
  // the colours.
  SpeedButton1->setEnabled(!editing);
  SpeedButton2->setEnabled(editing);
  SpeedButton3->setEnabled(editing);

  // The protection of the profile shown, read again when it enters editing.
  bool locked = false;
  if (!inserting && t.active()) {
    const QString name = textOf(t, L("Fis_Adi"));
    // Asks again only if the cache was dropped or the name differs. Moving from profile A to B
    // costs one look-up; further events on B cost none until it is edited or posted.
    if (!d->protection || d->protectionOf != name) {
      d->protectionOf = name;
      d->protection = false;
      guard([&] { d->protection = isProtected(); });
    }
    locked = *d->protection;
  }
  for (QWidget* control : d->decisive) setLocked(control, locked);
  // The name is typed only while new; so is the kind of paper, unless the
  // profile is free of documents and not reserved.
  setLocked(DBEdit1, !inserting);
  // Must follow the loop, which has already set this combo box by protection alone. The final
  // result is free in Insert, free in Edit when unprotected, and locked otherwise, so also while
  // browsing an unprotected profile.
  setLocked(DBComboBox3, !inserting && !(state == DatasetState::Edit && !locked));
  // A margin decides the price: no price level then.
  setLocked(DBComboBox4, t.active() && textOf(t, L("Kar_E")) == L("True"));
  showColours();
}

void TFormFis_Turu::showColours() {
  Dataset& t = d->table;
  const std::optional<QColor> back = t.active() ? colorvalue::toColor(textOf(t, L("Renk"))) : std::nullopt;
  const std::optional<QColor> text = t.active() ? colorvalue::toColor(textOf(t, L("Text_Renk"))) : std::nullopt;
  for (DBEdit* edit : {DBEdit4, DBEdit5}) {
    // Starts from the application's palette each time, so a colour that was cleared or cannot be
    // read falls back to the default instead of keeping the previous profile's. Both fields get
    // both colours and so preview the pair together.
    QPalette p = QApplication::palette(edit);
    if (back) p.setColor(QPalette::Base, *back);
    if (text) p.setColor(QPalette::Text, *text);
    edit->setPalette(p);
  }
}

void TFormFis_Turu::BitBtnYeniClick() {
  Dataset& t = d->table;
  // Comes before the focus: entering Insert lets updateStates() unlock the name, and a disabled
  // field could not take the focus.
  t.append();
  DBEdit1->setFocus();
}

void TFormFis_Turu::BitBtnKaydetClick() {
  Dataset& t = d->table;
  // Text still in the focused field is written to the record first; otherwise the checks below
  // would judge the old values.
  DataControl::commitFocused();
  if (!t.editing()) return;
  const QString name = textOf(t, L("Fis_Adi"));
  if (name.trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  if (textOf(t, L("Fis_Turu")).trimmed().isEmpty()) {
    DBComboBox3->setFocus();
    return;
  }
  // Shared by the two ways a repeated name shows up: the count before the post and the unique key
  // violation raised by it.
  const auto repeated = [this] {
    dialogs::warning(L("Verilen Fiş Adının Daha Önce Girilmediğine Emin Olunuz...!"), L("Tekarlanan Fiş Adı"));
    DBEdit1->setFocus();
  };
  // Only a new record is counted. In Edit the name is locked, and the count would find the
  // profile's own row and report it as repeated.
  if (t.state() == DatasetState::Insert) {
    const QString upper = turkish::toUpper(name);
    if (upper != name) t.field(L("Fis_Adi")).setValue(upper);
    // Asked first, so a database that predates the unique key refuses a
    // repeated name too.
    if (DataModule1->ADOZNT.scalar(L("SELECT COUNT(*) FROM Fis_Turu WHERE Fis_Adi = :Fis_Adi"), {{L("Fis_Adi"), upper}})
            .toInt() > 0)
      return repeated();
  }
  try {
    t.post();
  } catch (const DatabaseError& e) {
    // Only a repeated key is turned into the warning; other database errors go on to the caller.
    if (!e.uniqueKeyViolated()) throw;
    repeated();
  }
}

void TFormFis_Turu::SpeedButton1Click() {
  WindowRequest request;
  request.windowClass = L("TFormFis_Tur_Ara");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  if (windows::exec(request, &choice) != QDialog::Accepted || !choice.isValid()) return;
  Dataset& t = d->table;
  // The pick is dropped while a profile is being edited, since locating another row would leave
  // the record being typed.
  if (t.editing()) return;
  t.locate(L("Fis_Adi"), choice.toString(), LocateOptions{true, false});
}

void TFormFis_Turu::SpeedButton2Click() { chooseColour("Renk", "Renk"); }
void TFormFis_Turu::SpeedButton3Click() { chooseColour("Text_Renk", "Yazı Rengi"); }

void TFormFis_Turu::chooseColour(const char* field, const char* caption) {
  Dataset& t = d->table;
  if (!t.editing()) return;
  // A stored text that is no colour starts the dialog with an invalid QColor, and a cancelled
  // dialog leaves the field untouched. A chosen colour reaches the preview by way of the listener,
  // which lets Renk and Text_Renk through to updateStates().
  const std::optional<QColor> chosen =
      dialogs::chooseColor(colorvalue::toColor(textOf(t, L(field))).value_or(QColor()), L(caption));
  if (chosen) t.field(L(field)).setValue(colorvalue::toText(*chosen));
}

void TFormFis_Turu::reopenShared() {
  // Document windows read the profiles afresh.
  Dataset& shared = DataModule1->TableFis_Turu;
  // Closing the shared dataset in the middle of an edit would lose that edit, so it then keeps its
  // present rows.
  if (shared.editing()) return;
  shared.close();
  shared.open();
}

void TFormFis_Turu::closeEvent(QCloseEvent* event) {
  // A profile being typed is saved or given up, never left for later.
  guard([] { DataControl::commitFocused(); }, ShowAs::Warning);
  // Asked after the commit above, so that text still in the focused field counts as a change. Once
  // the event is accepted, WA_DeleteOnClose destroys the window and its dataset.
  Kaydetme_Sor(d->table, L("Fiş Türü"));
  event->accept();
}

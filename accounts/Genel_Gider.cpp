/*
 * Keeps the general expense accounts: edits and a read-only grid share one dataset,
 * DataModule1->TableGenel_Gider, so the row chosen in the grid is the record the edits show.
 * Buttons and keys go through EntryActions to the click methods, which change the dataset's state;
 * a listener on the dataset then calls Buton_Durum, which sets the controls to match. Name and
 * code are locked outside an edit, because movements in Cari refer to an account by its code.
 * Leaving the name can propose a code, and saving checks the code of a new account against the
 * register Cari_Kod before posting.
 */
#include "accounts/Genel_Gider.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accounts/ComboRows.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set at the end of the constructor and cleared in done() and the destructor, there only if it
// still points at the window that is going, so a newer window's pointer survives.
TFormGenel_Gider* FormGenel_Gider = nullptr;

namespace {

// Dereferences DataModule1, so code that can run while the program is being torn down
// (Buton_Durum, done, the destructor) tests that pointer first.
Dataset& expenses() { return DataModule1->TableGenel_Gider; }

// Upper case with every dotless "ı" made "I" first, so "kira" and "kıra"
// both give "KIRA".
QString plainUpper(QString text) { return text.replace(QChar(0x131), QLatin1Char('I')).toUpper(); }

// Name and code: put in upper case when left, never take a quote, and read
// only while the window locks them.
class KeyEdit : public DBEdit {
 public:
  KeyEdit(QWidget* parent, std::function<void()> onExit) : DBEdit(parent), onExit_(std::move(onExit)) {
    setRefusedCharacters(QStringLiteral("'"));
  }
  // The flag is read in showState, so the refresh is what brings a changed lock onto the screen.
  void setLocked(bool on) {
    locked_ = on;
    refresh();
  }

 protected:
  void showState(bool enabled, bool writable) override { DBEdit::showState(enabled, writable && !locked_); }
  // The base class handles the event first, because onExit_ works on the dataset's field and not
  // on the text in the edit. Opening a popup or switching to another window does not count as
  // leaving, so a code is not proposed while the user is still in the name.
  void focusOutEvent(QFocusEvent* event) override {
    DBEdit::focusOutEvent(event);
    const bool leaves = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    if (leaves && !pending()) guard(onExit_, ShowAs::Warning);
  }

 private:
  std::function<void()> onExit_;
  bool locked_ = false;
};

// Writes the field only if the text really changes: "kira" becomes "KIRA", while "KIRA" is not set
// again. Outside an edit it does nothing, so a mere focus change in a browsed record alters
// nothing.
void upperCaseField(const char* name) {
  Dataset& g = expenses();
  if (!g.editing()) return;
  Field& f = g.field(L(name));
  const QString text = f.asString(), upper = plainUpper(text);
  if (upper != text) f.setValue(upper);
}

// True if the register has this exact code: the query yields a valid value when a row is found and
// an invalid one when there is none.
bool registerHolds(const QString& code) {
  return DataModule1->ADOZNT.scalar(L("Select 1 From Cari_Kod Where Cari_Kod=:Kod LIMIT 1"), {{L("Kod"), code}})
      .isValid();
}

}  // namespace

// The order matters: controls first, then the actions and the listener, and Buton_Durum last,
// since it touches the grid, the buttons and the two lockable edits without testing them for null.
TFormGenel_Gider::TFormGenel_Gider(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormGenel_Gider"));
  setWindowTitle(L("Genel Giderler"));
  resize(820, 520);
  Dataset& g = expenses();

  auto* layout = new QVBoxLayout(this);
  auto* edits = new QGridLayout;
  DBEdit1 = new KeyEdit(this, [this] { DBEdit1Exit(); });
  DBEdit2 = new KeyEdit(this, [] { upperCaseField("Cari_Kod"); });
  DBEdit3 = new DBEdit(this);
  DBEdit4 = new DBEdit(this);
  DBEdit5 = new DBEdit(this);
  DBEdit6 = new DBEdit(this);
  DBComboBox1 = new DBComboBox(this);
  DBEdit7 = new KeyEdit(this, [] { upperCaseField("Muh_Kod"); });
  DBComboBox2 = new DBComboBox(this);
  DBEdit8 = new DBEdit(this);
  DBComboBox3 = new DBComboBox(this);
  DBEdit9 = new DBEdit(this);
  for (DBEdit* e : {DBEdit3, DBEdit4}) e->setUpperCase(true);
  DBComboBox2->addItems({L("Nakit"), L("Banka"), L("Açık Hesap")});
  DBComboBox3->addItems({Metin_Dahil, Metin_Dahil_Degil});
  // Each control is listed twice because the layout needs it as a QWidget and the binding as a
  // DataControl. Row and column are the label's cell; the control goes one column to the right, so
  // DBEdit7 with 3, 0 lands in row 3, column 1. DBEdit6 gets only its label here, as its row is
  // laid out further down.
  const struct {
    QWidget* control;
    DataControl* data;
    const char* name;
    const char* field;
    const char* caption;
    int row, column;
  } controls[] = {
      {DBEdit1, DBEdit1, "DBEdit1", "Genel_Gider", "Genel Gider", 0, 0},
      {DBEdit2, DBEdit2, "DBEdit2", "Cari_Kod", "Cari Kod", 0, 2},
      {DBEdit3, DBEdit3, "DBEdit3", "Yatirilan_Sahip_Ad", "G. Gider Ad1", 1, 0},
      {DBEdit4, DBEdit4, "DBEdit4", "Yatirilan_Sahip_Soyad", "G. Gider Ad2", 1, 2},
      {DBEdit5, DBEdit5, "DBEdit5", "Telefon", "İletişim", 2, 0},
      {DBComboBox1, DBComboBox1, "DBComboBox1", "Genel_Gider_Turu", "Gider Türü", 2, 2},
      {DBEdit7, DBEdit7, "DBEdit7", "Muh_Kod", "Muhasebe Kodu", 3, 0},
      {DBComboBox2, DBComboBox2, "DBComboBox2", "Odeme_Sekli", "Ödeme Şekli", 3, 2},
      {DBEdit8, DBEdit8, "DBEdit8", "Kdv_Oran", "Kdv Oranı", 4, 0},
      {DBComboBox3, DBComboBox3, "DBComboBox3", "Kdv_Durum", "Kdv Durumu", 4, 2},
      {DBEdit9, DBEdit9, "DBEdit9", "Kdv_Muh_Kod", "Kdv Muh Kodu", 5, 0},
      {DBEdit6, DBEdit6, "DBEdit6", "Aciklama", "Aciklama", 6, 0},
  };
  for (const auto& c : controls) {
    c.control->setObjectName(L(c.name));
    c.data->bind(&g, L(c.field));
    auto* label = new QLabel(L(c.caption), this);
    label->setBuddy(c.control);
    edits->addWidget(label, c.row, c.column);
    if (c.control != DBEdit6) edits->addWidget(c.control, c.row, c.column + 1);
  }
  // Each accounting code has its pick button beside it.
  SpeedButton2 = namedButton(this, "SpeedButton2", L("..."));
  SpeedButton3 = namedButton(this, "SpeedButton3", L("..."));
  const std::pair<DBEdit*, QPushButton*> picks[] = {{DBEdit7, SpeedButton2}, {DBEdit9, SpeedButton3}};
  // Swaps the edit for a box of edit and button in the same grid cell. The position has to be read
  // before removeWidget, after which the edit is no longer in the grid to be asked for.
  for (const auto& [edit, button] : picks) {
    button->setFixedWidth(32);
    const int at = edits->indexOf(edit);
    int row = 0, column = 0, rows = 0, columns = 0;
    edits->getItemPosition(at, &row, &column, &rows, &columns);
    edits->removeWidget(edit);
    auto* box = new QHBoxLayout;
    box->addWidget(edit, 1);
    box->addWidget(button);
    edits->addLayout(box, row, column);
  }
  auto* description = new QHBoxLayout;
  description->addWidget(DBEdit6, 1);
  SpeedButton1 = namedButton(this, "SpeedButton1", L("..."));
  SpeedButton1->setToolTip(L("Aciklama"));
  SpeedButton1->setFixedWidth(32);
  description->addWidget(SpeedButton1);
  // Spans columns 1 to 3, so the description runs under both pairs of controls.
  edits->addLayout(description, 6, 1, 1, 3);
  edits->setColumnStretch(1, 1);
  edits->setColumnStretch(3, 1);
  layout->addLayout(edits);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&g);
  DBGrid1->setColumns({
      GridColumn{L("Genel_Gider"), L("Genel Gider"), 200},
      GridColumn{L("Cari_Kod"), L("Cari Kod"), 160},
      GridColumn{L("Yatirilan_Sahip_Ad"), L("Genel Gider Adı"), 200},
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("&Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("&Kaydet (F2)"));
  BitBtnDegis = namedButton(this, "BitBtnDegis", L("&Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (Ctrl+F10)"));
  BitBtniptal = namedButton(this, "BitBtniptal", L("&İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  SpeedButtonAra = namedButton(this, "SpeedButtonAra", L("Ara"));
  for (QPushButton* b : {SpeedButtonAra, BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(&g);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegis, BitBtnSil, BitBtniptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Change, [this] { BitBtnDegisClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Cancel, [this] { BitBtniptalClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->afterUpdate = [this] { Buton_Durum(); };

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { editLongText(expenses(), L("Aciklama"), this); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { pickAccountCode(L("Muh_Kod")); });
  connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { pickAccountCode(L("Kdv_Muh_Kod")); });
  connectGuarded(SpeedButtonAra, &QPushButton::clicked, this, [this] { SpeedButtonAraClick(); });

  // The dataset belongs to DataModule1, not to this window, so the listener's number is kept and
  // the destructor removes it; otherwise the dataset would go on calling into a destroyed window.
  listener_ = g.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) Buton_Durum();
  });

  // The expense types are read again for every window.
  guard([] {
    Dataset& types = DataModule1->ADOQueryGenel_Gider_Turu;
    // A types dataset that is being edited stays open as it is, so that edit is not cut off.
    if (!types.editing()) {
      types.close();
      types.open();
    }
  });
  FormGenel_Gider = this;
  Buton_Durum();
}

TFormGenel_Gider::~TFormGenel_Gider() {
  if (DataModule1) expenses().removeListener(listener_);
  if (FormGenel_Gider == this) FormGenel_Gider = nullptr;
}

// Opens the accounts and fills the type list at the first show only. shown_ is set before the
// work, so a failure in it is not tried again when the window is shown later.
void TFormGenel_Gider::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] {
    Dataset& g = expenses();
    if (!g.active()) g.open();
    listRowsIn(DBComboBox1, DataModule1->ADOQueryGenel_Gider_Turu, L("Genel_Gider_Turu"), g, L("Genel_Gider_Turu"));
  });
  DBGrid1->view()->setFocus();
}

// Browsing locks name and code and a new record unlocks them, but in the Edit state the lock is
// left alone: BitBtnDegisClick decides it there, and an edit begun by pickAccountCode keeps the
// lock from browsing.
void TFormGenel_Gider::Buton_Durum() {
  const bool editing = DataModule1 && expenses().editing();
  DBGrid1->setEnabled(!editing);
  SpeedButtonAra->setEnabled(!editing);
  BitBtnYeni->setEnabled(!editing);
  BitBtnDegis->setEnabled(!editing);
  BitBtnKapat->setEnabled(!editing);
  BitBtnKaydet->setEnabled(editing);
  BitBtniptal->setEnabled(editing);
  // Name and code are typed only for a new account (and, after F7, for one
  // whose code has no movements: BitBtnDegisClick unlocks them).
  if (!editing || expenses().state() == DatasetState::Insert) lockNameAndCode(!editing);
}

// The casts rely on the constructor making DBEdit1 and DBEdit2 as KeyEdit. Locked, they lose their
// tab stop but can still be clicked.
void TFormGenel_Gider::lockNameAndCode(bool locked) {
  for (DBEdit* e : {DBEdit1, DBEdit2}) {
    static_cast<KeyEdit*>(e)->setLocked(locked);
    e->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
  }
}

// The dataset may still be closed here, since it is otherwise opened at the first show.
void TFormGenel_Gider::BitBtnYeniClick() {
  Mod = L("Yeni");
  Dataset& g = expenses();
  if (!g.active()) g.open();
  g.append();
  lockNameAndCode(false);
  DBEdit1->setFocus();
}

// Tries the name itself, then the name with 1 to 24 behind it: with "KIRA" and "KIRA1" in the
// register the result is "KIRA2". That can take 25 queries.
QString TFormGenel_Gider::proposedCode(const QString& name) {
  if (!registerHolds(name)) return name;
  for (int n = 1; n <= 24; ++n)
    if (!registerHolds(name + QString::number(n))) return name + QString::number(n);
  // With all of those taken, the 25 is returned without a lookup; BitBtnKaydetClick still checks a
  // new account's code when it is saved.
  return name + QStringLiteral("25");
}

bool TFormGenel_Gider::codeHasMovements(const QString& code) {
  if (code.isEmpty()) return false;
  return DataModule1->ADOZNT.scalar(L("Select 1 From Cari Where Car_Kod=:Kod LIMIT 1"), {{L("Kod"), code}}).isValid();
}

// Proposes a code only into an empty Cari_Kod and only if the setting Cari_Sahis_Ayni is "True",
// so a code already there is never replaced, even if the name is changed afterwards. The name is
// put in upper case first, so the proposal made from it is too.
void TFormGenel_Gider::DBEdit1Exit() {
  Dataset& g = expenses();
  if (!g.editing()) return;
  upperCaseField("Genel_Gider");
  const QString name = textOf(g, L("Genel_Gider"));
  if (name.isEmpty() || !textOf(g, L("Cari_Kod")).isEmpty() || setting(L("Cari_Sahis_Ayni")) != L("True")) return;
  g.field(L("Cari_Kod")).setValue(proposedCode(name));
}

void TFormGenel_Gider::BitBtnKaydetClick() {
  Dataset& g = expenses();
  // A save by key does not move the focus, so text still in the focused edit has to be written to
  // the dataset before the fields are checked. For the same reason the upper case is applied again
  // below.
  DataControl::commitFocused();
  if (!g.editing()) return;
  upperCaseField("Genel_Gider");
  upperCaseField("Cari_Kod");
  if (textOf(g, L("Genel_Gider")).trimmed().isEmpty()) {
    DBEdit1->setFocus();
    return;
  }
  if (textOf(g, L("Cari_Kod")).trimmed().isEmpty()) {
    DBEdit2->setFocus();
    return;
  }
  // A new account's code must not be in the register yet.
  if (g.state() == DatasetState::Insert && registerHolds(textOf(g, L("Cari_Kod")))) {
    dialogs::warning(L("Belirtilen Cari Kodun Daha Önce Var Olmadığından Emin Olunuz...!"), L("Cari Kod"));
    DBEdit2->setFocus();
    DBEdit2->selectAll();
    return;
  }
  const QString was = Mod;
  // Read before post(), which ends the Insert state.
  const bool yeni = g.state() == DatasetState::Insert;
  Mod = L("Kaydet");
  try {
    // One transaction with the register row (the dataset's rules): a refusal
    // leaves neither the account nor its register row written.
    g.post();
    // An opener that asked for a new account (an account picker's "Cari
    // Kart Ekle") is handed it once it is saved, as the customer card hands
    // back its account.
    if (yeni && property("newForOpener").toBool()) {
      // The choice is set before accept(), which ends the window through done().
      setProperty("choice", QVariantMap{{L("Cari_Kod"), textOf(g, L("Cari_Kod"))}});
      accept();
    }
  } catch (const UserError& e) {
    // The refused save did not happen, so Mod goes back to what it was. The caption of the error
    // tells which field was refused: "Cari Kod" leads to the code, anything else to the name.
    Mod = was;
    dialogs::warning(e.message(), e.caption());
    DBEdit* where = e.caption() == L("Cari Kod") ? DBEdit2 : DBEdit1;
    where->setFocus();
    where->selectAll();
  }
}

// An account whose code has movements can be changed except for its name and code, and the focus
// then starts at DBEdit3. The lock is set after edit(), when Buton_Durum leaves it alone.
void TFormGenel_Gider::BitBtnDegisClick() {
  Dataset& g = expenses();
  if (!g.active() || g.recordCount() == 0) return;
  Mod = L("Degis");
  const bool used = codeHasMovements(textOf(g, L("Cari_Kod")));
  g.edit();
  lockNameAndCode(used);
  (used ? DBEdit3 : DBEdit1)->setFocus();
}

void TFormGenel_Gider::BitBtnSilClick() {
  Dataset& g = expenses();
  if (!g.active() || g.recordCount() == 0) return;
  if (codeHasMovements(textOf(g, L("Cari_Kod")))) {
    dialogs::warning(L("Silmek İstediğiniz Genel Gider İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"),
                     L("Kullanılan Genel Gider"));
    return;
  }
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) == dialogs::Answer::No)
    return;
  // The dataset's rules delete the register row with it.
  g.deleteRecord();
}

void TFormGenel_Gider::BitBtniptalClick() {
  Mod = L("Iptal");
  Dataset& g = expenses();
  if (g.editing()) g.cancel();
}

// The edit begins only once a code has been picked, so giving up the search leaves a browsed
// record untouched. The picked code stays unsaved until the user saves. The leading :: is needed
// to reach the free function, as the plain name would find this method.
void TFormGenel_Gider::pickAccountCode(const QString& field) {
  Dataset& g = expenses();
  if (!g.active() || (!g.editing() && g.isEmpty())) return;
  const QString kod = ::pickAccountCode(this);
  if (kod.isEmpty()) return;
  if (!g.editing()) {
    Mod = L("Degis");
    g.edit();
  }
  g.field(field).setValue(kod);
}

void TFormGenel_Gider::SpeedButtonAraClick() {
  WindowRequest request;
  request.windowClass = L("TFormGenel_Gider_Ara");
  request.owner = this;
  request.showing = Showing::Modal;
  QVariant choice;
  if (windows::exec(request, &choice) != QDialog::Accepted) return;
  const QString name = choice.toMap().value(L("Genel_Gider")).toString();
  if (!name.isEmpty()) expenses().locate(L("Genel_Gider"), name);
}

// An edit still open is given up however the window closes; after a successful save there is none
// left to cancel. The global pointer is cleared here as well as in the destructor, so a closed
// window is no longer found through it while the object still exists.
void TFormGenel_Gider::done(int result) {
  if (DataModule1) {
    Dataset& g = expenses();
    if (g.editing()) guard([&] { g.cancel(); });
  }
  if (FormGenel_Gider == this) FormGenel_Gider = nullptr;
  QDialog::done(result);
}

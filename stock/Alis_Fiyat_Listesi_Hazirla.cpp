/*
 * Supplier purchase prices are entered, filtered and listed in one window: the entry controls, the
 * filter strip and the grid all work on the single dataset that prices() returns. A new row is
 * appended first, then the two searches write their codes into it, and saving checks both codes
 * before the post. The filter closes that same dataset and opens it again with new SQL, so pending
 * changes are checked before each reopening. Dataset events come back through a listener that
 * switches the buttons between browsing and editing. The dataset belongs to the data module and
 * can outlive the window, so the destructor detaches the listener, the grid and the controls.
 */
#include "stock/Alis_Fiyat_Listesi_Hazirla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <type_traits>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/QueryLists.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set by the constructor and cleared on close or destruction, so it is null whenever no window is
// open.
TFormAlis_Fiyat_Listesi_Hazirla* FormAlis_Fiyat_Listesi_Hazirla = nullptr;

namespace {

// Looked up through DataModule1 on each call, so the module must exist; code that can run during
// shutdown tests the pointer first.
Dataset& prices() { return DataModule1->TableFiyat_Duzenle; }

// The customer search, modally: the chosen account code, empty when cancelled.
QString pickSupplier(QWidget* owner) {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return {};
  // The search may answer with a map, from which only Cari_Kod is taken, or with the plain code
  // itself; both end as text.
  if (chosen.type() == QVariant::Map) return chosen.toMap().value(L("Cari_Kod")).toString();
  return chosen.toString();
}

// Uses the first code when the stock search returns several, and gives an empty text when it
// returns none.
QString pickProduct(QWidget* owner) {
  StockPick request;
  request.owner = owner;
  const QStringList codes = pickStock(request);
  return codes.isEmpty() ? QString() : codes.first();
}

// Reads the first column of every result row as text, in the order of the query. It serves the
// fixed lists of the entry, so the SQL takes no parameters.
QStringList columnValues(const QString& sql) {
  QStringList out;
  QSqlQuery& q = DataModule1->ADOZNT.run(sql, {});
  while (q.next()) out << q.value(0).toString();
  // The query object comes from the connection and is handed back once the rows are copied; q must
  // not be used after this.
  DataModule1->ADOZNT.release(q);
  return out;
}

}  // namespace

// The order matters: controls and buttons are created first, then the listener that uses them, and
// only then is the dataset opened by FormShow, whose events already reach Buton_Durum.
TFormAlis_Fiyat_Listesi_Hazirla::TFormAlis_Fiyat_Listesi_Hazirla(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormAlis_Fiyat_Listesi_Hazirla"));
  setWindowTitle(L("Alış Fiyat Listesi Hazırla"));
  // The window deletes itself when closed, so callers must not keep their own pointer to it beyond
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(860, 560);
  FormAlis_Fiyat_Listesi_Hazirla = this;
  Dataset& d = prices();

  auto* layout = new QVBoxLayout(this);
  auto* entry = new QGridLayout;
  // Names and binds one entry control and returns it with its own type, so a DBNumberEdit or
  // DBComboBox can be assigned directly to its member.
  const auto edit = [this, &d](auto* e, const char* name, const char* field, bool readOnly = false) {
    e->setObjectName(L(name));
    e->bind(&d, L(field));
    // Only controls derived from QLineEdit have this setter; for the others the branch is not
    // compiled and the readOnly argument has no effect.
    if constexpr (std::is_base_of_v<QLineEdit, std::remove_pointer_t<decltype(e)>>) e->setReadOnly(readOnly);
    return e;
  };
  DBEdit1 = edit(new DBEdit(this), "DBEdit1", "Mal_Kodu", true);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Ürün Arama"));
  DBEdit2 = edit(new DBEdit(this), "DBEdit2", "Urun_Adi");
  DBEdit3 = edit(new DBEdit(this), "DBEdit3", "Firma_Kod", true);
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Firma Arama"));
  DBEdit4 = edit(new DBEdit(this), "DBEdit4", "Firma_Ad", true);
  DBEdit5 = edit(new DBEdit(this), "DBEdit5", "Firma_Tel", true);
  DBEdit6 = edit(new DBNumberEdit(this), "DBEdit6", "Fiyat");
  DBComboBox1 = edit(new DBComboBox(this), "DBComboBox1", "Doviz");
  DBComboBox2 = edit(new DBComboBox(this), "DBComboBox2", "Kdv_Oran");
  DBComboBox3 = edit(new DBComboBox(this), "DBComboBox3", "Kdv_Durum");
  DBDateEdit1 = edit(new DBDateEdit(this), "DBDateEdit1", "Tarih");
  DBEdit7 = edit(new DBNumberEdit(this), "DBEdit7", "Kat_Sayi");
  const auto pair = [this](QWidget* a, QWidget* b) {
    auto* box = new QHBoxLayout;
    box->addWidget(a, 1);
    box->addWidget(b);
    return box;
  };
  entry->addWidget(namedLabel(this, "Label1", L("Ürün Kodu")), 0, 0);
  entry->addLayout(pair(DBEdit1, SpeedButton1), 0, 1);
  entry->addWidget(namedLabel(this, "Label2", L("Ürün Adı")), 0, 2);
  entry->addWidget(DBEdit2, 0, 3, 1, 3);
  entry->addWidget(namedLabel(this, "Label3", L("Firma Kodu")), 1, 0);
  entry->addLayout(pair(DBEdit3, SpeedButton2), 1, 1);
  entry->addWidget(namedLabel(this, "Label4", L("Firma Adı")), 1, 2);
  entry->addWidget(DBEdit4, 1, 3);
  entry->addWidget(namedLabel(this, "Label5", L("Telefon")), 1, 4);
  entry->addWidget(DBEdit5, 1, 5);
  entry->addWidget(namedLabel(this, "Label6", L("Fiyat")), 2, 0);
  entry->addWidget(DBEdit6, 2, 1);
  entry->addWidget(namedLabel(this, "Label7", L("Döviz")), 2, 2);
  entry->addWidget(DBComboBox1, 2, 3);
  entry->addWidget(namedLabel(this, "Label8", L("Kdv Oranı")), 2, 4);
  entry->addWidget(DBComboBox2, 2, 5);
  entry->addWidget(namedLabel(this, "Label9", L("Kdv Durumu")), 3, 0);
  entry->addWidget(DBComboBox3, 3, 1);
  entry->addWidget(namedLabel(this, "Label10", L("Tarih")), 3, 2);
  entry->addWidget(DBDateEdit1, 3, 3);
  entry->addWidget(namedLabel(this, "Label11", L("KatSayı")), 3, 4);
  entry->addWidget(DBEdit7, 3, 5);
  entry->setColumnStretch(3, 1);
  layout->addLayout(entry);

  auto* strip = new QGroupBox(L("Filtre"), this);
  strip->setObjectName(L("GroupBox1"));
  auto* stripRow = new QHBoxLayout(strip);
  Edit1 = new QLineEdit(strip);
  Edit1->setObjectName(L("Edit1"));
  Edit2 = new QLineEdit(strip);
  Edit2->setObjectName(L("Edit2"));
  for (QLineEdit* e : {Edit1, Edit2}) {
    e->setReadOnly(true);  // filled by the searches
    // Kept out of the tab order and of mouse focus, so the keyboard stays with the entry controls
    // and the grid.
    e->setFocusPolicy(Qt::NoFocus);
  }
  SpeedButton3 = speedButton(strip, "SpeedButton3", L("..."), L("Ürün Arama"));
  SpeedButton4 = speedButton(strip, "SpeedButton4", L("..."), L("Firma Arama"));
  stripRow->addWidget(namedLabel(strip, "Label12", L("Ürün")));
  stripRow->addWidget(Edit1, 1);
  stripRow->addWidget(SpeedButton3);
  stripRow->addWidget(namedLabel(strip, "Label13", L("Firma")));
  stripRow->addWidget(Edit2, 1);
  stripRow->addWidget(SpeedButton4);
  layout->addWidget(strip);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&d);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnYeni = namedButton(this, "BitBtnYeni", L("Yeni (F8)"));
  BitBtnKaydet = namedButton(this, "BitBtnKaydet", L("Kaydet (F2)"));
  BitBtnDegistir = namedButton(this, "BitBtnDegistir", L("Değiştir (F7)"));
  BitBtnSil = namedButton(this, "BitBtnSil", L("Sil (F10)"));
  BitBtnIptal = namedButton(this, "BitBtnIptal", L("İptal (Esc)"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat (Esc)"));
  for (QPushButton* b : {BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  actions = new EntryActions(this);
  actions->setMainDataset(&d);
  actions->adoptButtons(BitBtnYeni, BitBtnKaydet, BitBtnDegistir, BitBtnSil, BitBtnIptal, BitBtnKapat);
  actions->setAction(EntryActions::New, [this] { BitBtnYeniClick(); });
  actions->setAction(EntryActions::Save, [this] { BitBtnKaydetClick(); });
  actions->setAction(EntryActions::Delete, [this] { BitBtnSilClick(); });
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->afterUpdate = [this] { Buton_Durum(); };
  // The number returned is needed to remove the listener again; the lambda holds this, so it must
  // not stay registered after the window is gone.
  listener_ = d.addListener([this](DataEvent, Field*) { Buton_Durum(); });

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { Urun_Sec(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { Firma_Sec(); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  // Installed on the application, so the filter sees the events of every widget; eventFilter must
  // first sort out those meant for this window.
  qApp->installEventFilter(this);

  // Creation: the lists of the entry and of the grid's currency column.
  guard([this] {
    DBComboBox3->addItems({L("Dahil"), L("Dahil Değil")});
    // Read once and used twice, for the entry's combo box and for the grid's pick list, so both
    // offer the same currencies.
    const QStringList currencies = columnValues(L("Select Kisaltma From Para Order By Kisaltma"));
    DBComboBox1->addItems(currencies);
    DBComboBox2->addItems(columnValues(L("Select Kdv_Orani From Kdv Order By Kdv_Orani")));
    // A shared table: it is opened only if nobody has done so yet, and this window leaves it open.
    if (!DataModule2->TableMusteri.active()) DataModule2->TableMusteri.open();
    // Columns are read-only unless told otherwise; only price, currency and date pass false and
    // can be typed in the grid. The name joins grid and field, so Fiyat gives DBGrid1Fiyat.
    const auto col = [](const char* field, const char* caption, int width, bool readOnly = true) {
      GridColumn c{L(field), L(caption), width};
      c.readOnly = readOnly;
      c.name = L("DBGrid1") + c.fieldName;
      return c;
    };
    GridColumn fiyat = col("Fiyat", "Fiyat", 80, false);
    fiyat.displayFormat = L("#.0,0");
    GridColumn doviz = col("Doviz", "Döviz", 60, false);
    doviz.pickList = currencies;
    DBGrid1->setColumns({col("Mal_Kodu", "Ürün Kodu", 100), col("Urun_Adi", "Ürün Adı", 180),
                         col("Firma_Ad", "Firma Adı", 160), fiyat, doviz, col("Firma_Kod", "Firma Kod", 90),
                         col("Firma_Tel", "Firma Telefonu", 110), col("Tarih", "Tarih", 90, false)});
    FormShow();
  });
  // Sets the buttons once outside the guarded block, so they get a state even if no dataset event
  // has arrived.
  Buton_Durum();
}

// Runs before the child widgets are destroyed, so the grid and the controls can still be detached
// from the dataset here.
TFormAlis_Fiyat_Listesi_Hazirla::~TFormAlis_Fiyat_Listesi_Hazirla() {
  qApp->removeEventFilter(this);
  if (FormAlis_Fiyat_Listesi_Hazirla == this) FormAlis_Fiyat_Listesi_Hazirla = nullptr;
  // Its callbacks capture this window, so it goes before the rest is taken apart.
  delete actions;
  actions = nullptr;
  // When the data module is already gone there is no dataset left to detach from, and prices()
  // could not be called.
  if (DataModule1) {
    prices().removeListener(listener_);
    DBGrid1->setDataset(nullptr);
    for (DataControl* c :
         std::initializer_list<DataControl*>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBComboBox1,
                                             DBComboBox2, DBComboBox3, DBDateEdit1, DBEdit7})
      c->bind(nullptr);
  }
}

void TFormAlis_Fiyat_Listesi_Hazirla::closeEvent(QCloseEvent* event) {
  // A row still being typed is given up with the window.
  guard([] {
    if (prices().editing()) prices().cancel();
  });
  // Qt carries out the delete-on-close later, so the pointer is cleared now; a new window may be
  // opened in between, which is why the destructor compares before clearing.
  if (FormAlis_Fiyat_Listesi_Hazirla == this) FormAlis_Fiyat_Listesi_Hazirla = nullptr;
  event->accept();
}

void TFormAlis_Fiyat_Listesi_Hazirla::FormShow() {
  Dataset& d = prices();
  // Has to come before close(), while the state of the current row can still be tested.
  querylists::checkNoPendingChange(d);
  d.close();
  d.setSql(L("Select * From Fiyat_Takip"));
  d.open();
}

void TFormAlis_Fiyat_Listesi_Hazirla::BitBtnYeniClick() {
  Dataset& d = prices();
  if (!d.active()) d.open();
  // Puts the dataset into an editing state, without which Urun_Sec would return at once.
  d.append();
  Urun_Sec();
}

void TFormAlis_Fiyat_Listesi_Hazirla::Urun_Sec() {
  Dataset& d = prices();
  // The search writes into the current row, so it does nothing while the dataset is only browsing.
  if (!d.editing()) return;
  const QString kod = pickProduct(this);
  if (!kod.isEmpty()) {
    QSqlQuery& q = DataModule1->ADOZNT.run(
        L("Select Mal_Kodu, Mal_Adi, Alis_Kdv1, Alis_Kur1, Alis_Kdv_Durum1 From Stok Where Mal_Kodu=:Mal_Kodu"),
        {{L("Mal_Kodu"), kod}});
    // The values are read by position and must follow the order of the Select: 0 is the code, 3
    // the currency. If the card is not found, the row keeps what it had.
    if (q.next()) {
      d.field(L("Mal_Kodu")).setValue(q.value(0));
      d.field(L("Urun_Adi")).setValue(q.value(1));
      d.field(L("Kdv_Oran")).setValue(q.value(2));
      d.field(L("Doviz")).setValue(q.value(3));
      d.field(L("Kdv_Durum")).setValue(q.value(4));
    }
    DataModule1->ADOZNT.release(q);
  }
  // Reached after a cancelled product search too; a row that already has a supplier keeps it
  // without being asked again.
  if (textOf(d, L("Firma_Kod")).isEmpty()) Firma_Sec();
  DBEdit6->setFocus();
}

void TFormAlis_Fiyat_Listesi_Hazirla::Firma_Sec() {
  Dataset& d = prices();
  if (!d.editing()) return;
  const QString kod = pickSupplier(this);
  // A cancelled search returns an empty code and leaves the supplier of the row as it was.
  if (!kod.isEmpty()) d.field(L("Firma_Kod")).setValue(kod);
  DBEdit6->setFocus();
}

void TFormAlis_Fiyat_Listesi_Hazirla::BitBtnKaydetClick() {
  Dataset& d = prices();
  if (!d.editing()) return;
  // Both checks return before the post, so the row stays in editing and can be completed.
  if (textOf(d, L("Mal_Kodu")).isEmpty()) {
    notice(L("Ürün Adını Belirtmeden İşlem Yapamazsınız...!"), L("Ürün Adı Eksik"), 1);
    return;
  }
  if (textOf(d, L("Firma_Kod")).isEmpty()) {
    notice(L("Firma Adını Belirtmeden İşlem Yapamazsınız...!"), L("Firma Adı Eksik"), 1);
    return;
  }
  // Written on each save, for changed rows as well as new ones, and just before the post so that
  // it goes out with the row.
  d.field(L("Islem_no")).setValue(-1);
  try {
    d.post();
  } catch (const DatabaseError&) {
    // No unique index stands behind the rule; a refusal by the database
    // reads the same.
    throw UserError(L("Aynı Firmaya Ait Aynı Ürün İçin Fiyat Belirtilmediğine Emin Olunuz...!"), L("Mükerrer Kayıt"));
  }
}

void TFormAlis_Fiyat_Listesi_Hazirla::BitBtnSilClick() {
  Dataset& d = prices();
  if (!d.active() || d.isEmpty()) return;
  if (dialogs::question(L("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"), L("Kayıt Sil")) == dialogs::Answer::Yes)
    d.deleteRecord();
}

void TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton3Click() {
  // Done before the search opens, so an unfinished row is dealt with before the filter box
  // changes.
  prices().checkBrowseMode();
  Edit1->setText(pickProduct(this));
  Filtrele();
}

void TFormAlis_Fiyat_Listesi_Hazirla::SpeedButton4Click() {
  prices().checkBrowseMode();
  Edit2->setText(pickSupplier(this));
  Filtrele();
}

void TFormAlis_Fiyat_Listesi_Hazirla::Filtrele() {
  Dataset& d = prices();
  querylists::checkNoPendingChange(d);
  d.close();
  // The condition on Kayit_No lets each filter be added with a plain "and". With product A1 and no
  // supplier the text becomes Where Kayit_No>0 and Mal_Kodu=:Mal_Kodu; with both boxes empty only
  // the first condition remains.
  QString sql = L("Select * From Fiyat_Takip\nWhere Kayit_No>0");
  const QString mal = Edit1->text(), firma = Edit2->text();
  if (!mal.isEmpty()) sql += L("\nand Mal_Kodu=:Mal_Kodu");
  if (!firma.isEmpty()) sql += L("\nand Firma_Kod=:Firma_Kod");
  sql += L("\nOrder By Mal_Kodu,") + Dialect::orderKey(L("Fiyat"));
  d.setSql(sql);
  // The same tests as for the text above, so a parameter is set exactly when its placeholder is in
  // the SQL; keep the two pairs in step.
  if (!mal.isEmpty()) d.setParam(L("Mal_Kodu"), mal);
  if (!firma.isEmpty()) d.setParam(L("Firma_Kod"), firma);
  d.open();
}

void TFormAlis_Fiyat_Listesi_Hazirla::Buton_Durum() {
  // Can be called by the listener or the actions while the program shuts down, when there is no
  // dataset to ask.
  if (!DataModule1) return;
  const bool editing = prices().editing();
  for (QPushButton* b : {BitBtnYeni, BitBtnDegistir, BitBtnSil, BitBtnKapat}) b->setEnabled(!editing);
  for (QPushButton* b : {BitBtnKaydet, BitBtnIptal}) b->setEnabled(editing);
  SpeedButton1->setEnabled(editing);
  SpeedButton2->setEnabled(editing);
}

// Handles F10 as the delete key for this window and lets every other event pass by returning
// false.
bool TFormAlis_Fiyat_Listesi_Hazirla::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is ignored, but any real modifier rejects the key, so Shift+F10 keeps its
  // usual meaning.
  if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // The button is disabled while a row is being edited, so F10 cannot delete then.
  if (!BitBtnSil->isEnabled()) return false;
  // Accepting the ShortcutOverride makes Qt deliver F10 as an ordinary key press instead of a
  // shortcut; the deletion waits for that KeyPress, so one stroke asks only once.
  event->accept();
  if (event->type() == QEvent::KeyPress) guard([this] { BitBtnSilClick(); });
  return true;
}

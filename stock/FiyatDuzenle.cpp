/*
 * Lets the user search the stock cards, sort them and edit them directly in a grid whose columns
 * come from a stored layout. Nearly everything works on one shared card dataset: the search boxes
 * and the barcode look-up replace its rows, the sort builder rewrites the end of its statement,
 * and the grid and the pickers change its current row. A picked value stays pending in that
 * dataset, and closing settles what is still pending. An event filter on the whole application
 * handles the window's keys, so it has to sort out events that are meant for others.
 */
#include "stock/FiyatDuzenle.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/QueryLists.h"
#include "data/SharedWindows.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "stock/GridRows.h"

// Points to the window built last. The destructor clears it only if it still points to the window
// being destroyed, so an older window cannot wipe out the pointer to a newer one.
TFormFiyatDuzenle* FormFiyatDuzenle = nullptr;

namespace {

Dataset& stok() { return DataModule2->TableStok; }

// The sort entries offered and the column each orders by.
const struct {
  // ListBox1 holds just this text and sortColumns() finds the column by comparing it, so each
  // entry must be unique.
  const char* entry;
  const char* column;
} kSortColumns[] = {
    {"Stok Kodu", "Mal_Kodu"}, {"Stok Adı", "Mal_Adi"},     {"Stok Grubu", "Mal_Grubu"}, {"Marka", "Marka"},
    {"Model", "Model"},        {"Kalan Stok", "Kalan_Mal"}, {"Kritik Stok", "Kritik"},
};

// The columns the grid shows without a layout: the prices and their
// currencies, then empty columns up to the grid's count.
QVector<GridColumn> defaultColumns() {
  const char* const named[][2] = {
      {"Barkod", "Barkod"},        {"Mal_Kodu", "Ürün Kodu"},
      {"Mal_Adi", "Ürün Adı"},     {"Mal_Grubu", "Ürün Grubu"},
      {"Marka", "Marka"},          {"Model", "Model"},
      {"Birim", "Birim"},          {"Kalan_Mal", "Kalan"},
      {"Kritik", "Kritik"},        {"Alis_Fiyat1", "Alış Fiyat1"},
      {"Alis_Kur1", "A. Döviz1"},  {"Alis_Fiyat2", "A. Fiyat2"},
      {"Alis_Kur2", "A.Döviz2"},   {"Satis_Fiyat1", "S. Fiyat1"},
      {"Satis_Kur1", "S. Döviz1"}, {"Satis_Fiyat2", "S. Fiyat2"},
      {"Satis_Kur2", "S.Döv2"},    {"Satis_Fiyat3", "S. Fiyat3"},
      {"Satis_Kur3", "S. Döviz3"}, {"Satis_Fiyat4", "S. Fiyat4"},
      {"Satis_Kur4", "S. Döviz4"},
  };
  // The loop below writes by position without a check, so kColumnCount must not be smaller than
  // the 21 named columns.
  QVector<GridColumn> columns(TFormFiyatDuzenle::kColumnCount);
  int n = 0;
  for (const auto& c : named) {
    columns[n].fieldName = L(c[0]);
    columns[n].caption = L(c[1]);
    ++n;
  }
  // Names go by position, not by field: the third column stays dxDBGrid1Column3 whatever field a
  // layout puts there.
  for (int i = 0; i < columns.size(); ++i) columns[i].name = L("dxDBGrid1Column") + QString::number(i + 1);
  return columns;
}

// Flags are stored as text. Anything but exactly "True", an empty value included, counts as false.
bool isTrue(Dataset& d, const char* field) { return textOf(d, L(field)) == L("True"); }

// The card in editing, for a picker's value.
Dataset& editedCard() {
  Dataset& s = stok();
  // Editing starts only from browsing; a card already being edited or inserted keeps its state and
  // its pending values.
  if (s.state() == DatasetState::Browse) s.edit();
  return s;
}

// Letter case is ignored, because the column names tested here can come from the stored layout.
bool isOneOf(const QString& column, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (column.compare(L(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

TFormFiyatDuzenle::TFormFiyatDuzenle(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormFiyatDuzenle"));
  setWindowTitle(L("Bilgi Değişikliği"));
  resize(1000, 640);
  Dataset& s = stok();

  auto* layout = new QVBoxLayout(this);

  // The search boxes, the barcode box and the sort builder.
  auto* search = new QGridLayout;
  // The table holds the addresses of the member pointers, so the loop can create each box and
  // store it in its member in one step.
  const struct {
    QLineEdit** edit;
    const char* name;
    const char* labelName;
    const char* label;
    const char* hint;
  } boxes[] = {
      {&EditBarkod, "EditBarkod", "Label1", "Ürün &Kodu", "Ürün Kodu'na Göre Ara"},
      {&EditCins, "EditCins", "Label2", "Ürün &Adı", "Ürün Adı'na Göre Ara"},
      {&EditCins_Adi_Turu, "EditCins_Adi_Turu", "Label3", "Ürün &Grubu", "Ürün Grubu'na Göre Ara"},
      {&Edit1, "Edit1", "Label4", "Ka&tegori", "Marka'sına Göre Ara"},
      {&Edit3, "Edit3", "Label5", "Al&t Kateg.", "Model'ine Göre Ara"},
  };
  int col = 0;
  for (const auto& b : boxes) {
    QLabel* label = namedLabel(this, b.labelName, L(b.label));
    *b.edit = upperCaseEdit(this, b.name);
    (*b.edit)->setToolTip(L(b.hint));
    label->setBuddy(*b.edit);
    search->addWidget(label, 0, col);
    search->addWidget(*b.edit, 1, col);
    ++col;
  }
  search->addWidget(namedLabel(this, "Label6", L("Barkod")), 0, col);
  Edit2 = upperCaseEdit(this, "Edit2");
  search->addWidget(Edit2, 1, col++);
  QLabel* sortLabel = namedLabel(this, "Label7", L("&Sıralama"));
  ComboBoxDepo = new QComboBox(this);
  ComboBoxDepo->setObjectName(L("ComboBoxDepo"));
  for (const auto& c : kSortColumns) ComboBoxDepo->addItem(L(c.entry));
  sortLabel->setBuddy(ComboBoxDepo);
  search->addWidget(sortLabel, 0, col);
  search->addWidget(ComboBoxDepo, 1, col++);
  BitBtnTablo = namedButton(this, "BitBtnTablo", L("Tablo "));
  search->addWidget(BitBtnTablo, 1, col++);
  layout->addLayout(search);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(L("Panel2"));
  auto* panel = new QHBoxLayout(Panel2);
  panel->setContentsMargins(0, 0, 0, 0);
  ListBox1 = new QListWidget(Panel2);
  ListBox1->setObjectName(L("ListBox1"));
  ListBox1->setMaximumHeight(90);
  panel->addWidget(ListBox1, 1);
  auto* sortButtons = new QVBoxLayout;
  SpeedButton1 = namedButton(Panel2, "SpeedButton1", L("Ekle"));
  SpeedButton2 = namedButton(Panel2, "SpeedButton2", L("Yukarı"));
  SpeedButton3 = namedButton(Panel2, "SpeedButton3", L("Aşağı"));
  SpeedButton4 = namedButton(Panel2, "SpeedButton4", L("Çıkar"));
  BitBtnUygula = namedButton(Panel2, "BitBtnUygula", L("Uygula"));
  for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, BitBtnUygula})
    sortButtons->addWidget(b);
  panel->addLayout(sortButtons);
  // Hidden until the sort list is used: eventFilter shows it when ComboBoxDepo gets the focus or a
  // click, and BitBtnUygulaClick hides it again.
  Panel2->hide();
  layout->addWidget(Panel2);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setDataset(&s);
  layout->addWidget(dxDBGrid1, 3);

  // The current card and its units.
  auto* bottom = new QHBoxLayout;
  auto* card = new QGridLayout;
  DBEdit1 = new DBEdit(this);
  DBEdit1->setObjectName(L("DBEdit1"));
  DBEdit1->bind(&s, L("Mal_Kodu"));
  DBEdit1->setReadOnly(true);
  DBEdit2 = new DBEdit(this);
  DBEdit2->setObjectName(L("DBEdit2"));
  DBEdit2->bind(&s, L("Mal_Adi"));
  DBEdit2->setReadOnly(true);
  card->addWidget(namedLabel(this, "Label8", L("Ürün Kodu")), 0, 0);
  card->addWidget(DBEdit1, 0, 1);
  card->addWidget(namedLabel(this, "Label9", L("Ürün Adı")), 1, 0);
  card->addWidget(DBEdit2, 1, 1);
  bottom->addLayout(card, 1);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setDataset(&DataModule2->TableUrunBirim);
  DBGrid1->setColumns({
      GridColumn{L("Birim"), L("Birim"), 90},
      GridColumn{L("Fiyat"), L("Fiyat"), 90, Fiyat_Formati},
      GridColumn{L("Doviz"), L("Döviz"), 60},
  });
  DBGrid1->setMaximumHeight(140);
  bottom->addWidget(DBGrid1, 1);
  auto* closing = new QVBoxLayout;
  closing->addStretch(1);
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"));
  closing->addWidget(BitBtnKapat);
  bottom->addLayout(closing);
  layout->addLayout(bottom, 1);

  // Each search box lists the cards at every change; the barcode box only
  // with a closing "%" (a look-up follows when it is left).
  const struct {
    QLineEdit* edit;
    const char* column;
  } searches[] = {{EditBarkod, "Mal_Kodu"},
                  {EditCins, "Mal_Adi"},
                  {EditCins_Adi_Turu, "Mal_Grubu"},
                  {Edit1, "Marka"},
                  {Edit3, "Model"}};
  for (const auto& sb : searches) {
    const QString column = L(sb.column);
    // textEdited comes from the user's typing alone, unlike textChanged, so filling or clearing a
    // box from code starts no search.
    connect(sb.edit, &QLineEdit::textEdited, this,
            [this, column](const QString& text) { guard([&] { searchBy(column, text); }, ShowAs::Warning); });
  }
  connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typing 869% lists the cards by the barcode text 869. The sign is taken off the box first, so
    // the look-up that follows on leaving it works with the plain digits.
    if (!text.endsWith(QLatin1Char('%'))) return;
    const QString barkod = text.chopped(1);
    Edit2->setText(barkod);
    guard([&] { searchBy(L("Barkod"), barkod); }, ShowAs::Warning);
  });
  connect(Edit2, &QLineEdit::editingFinished, this, [this] { guard([this] { barcodeLookup(); }); });

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
  connect(BitBtnUygula, &QPushButton::clicked, this,
          [this] { guard([this] { BitBtnUygulaClick(); }, ShowAs::Warning); });
  connectGuarded(BitBtnTablo, &QPushButton::clicked, this, [this] { BitBtnTabloClick(); });
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { guard([this] { F5Click(); }); });

  // Esc closes (the close asks about a change still pending); Enter, Up and
  // Down move between the controls; Ctrl+L opens the calculator.
  actions = new EntryActions(this);
  actions->adoptButton(EntryActions::Close, BitBtnKapat);
  actions->setAction(EntryActions::Close, [this] { close(); });
  actions->calculator = [this](QWidget* control, Field&) { Hesap_Makinesi_Ac(this, control); };
  gridrows::postWhenLeft(this, DBGrid1);

  // The cards and their units open, listed by code, unless a card is being
  // changed elsewhere: then the dataset stays as that window left it.
  guard([&] {
    if (!s.editing()) searchBy(L("Mal_Kodu"), QString());
    if (!DataModule2->TableUrunBirim.active()) DataModule2->TableUrunBirim.open();
  });
  // Comes after the cards are opened, because Tablo_Uygula can check the layout's field names only
  // against an active dataset.
  guard([this] { Tablo_Uygula(); });

  // Installed on the application so that keys are seen before any child handles them, editors that
  // the grid creates later included.
  qApp->installEventFilter(this);
  FormFiyatDuzenle = this;
  EditBarkod->setFocus();
}

TFormFiyatDuzenle::~TFormFiyatDuzenle() {
  // Taken off first, so that no event reaches the filter while the window is being destroyed.
  qApp->removeEventFilter(this);
  if (FormFiyatDuzenle == this) FormFiyatDuzenle = nullptr;
}

// Lays the stored layout over the default columns by position. A layout of three rows replaces
// columns 1 to 3 and leaves the others at their defaults; rows beyond kColumnCount are ignored.
// The layout is read anew on each call, so changes show up as soon as it is called again.
void TFormFiyatDuzenle::Tablo_Uygula() {
  QVector<GridColumn> columns = defaultColumns();
  Dataset& rows = DataModule2->ADOQueryHizli_Tablo;
  rows.close();
  rows.open();
  // Read-only columns take the tooltip background, so they stand out in the colours of the user's
  // desktop.
  const unsigned readOnlyColour = QToolTip::palette().color(QPalette::ToolTipBase).rgb();
  int n = 0;
  for (rows.first(); !rows.eof() && n < kColumnCount; rows.next(), ++n) {
    GridColumn& c = columns[n];
    // An empty field name in a layout row also replaces the default, which is how a row can remove
    // a column from the grid.
    c.fieldName = textOf(rows, L("Alan_Adi"));
    c.caption = textOf(rows, L("Alan_Etiket"));
    c.width = int(numberOf(rows, L("Alan_Boyut")));
    c.visible = isTrue(rows, "Alan_Goster");
    c.readOnly = c.visible && isTrue(rows, "Alan_Read_Only");
    c.background = c.readOnly ? readOnlyColour : 0;
  }
  // A column without a field, or naming none of the card's, shows nothing.
  Dataset& s = stok();
  // While the cards are closed their fields cannot be looked up, so a column with any field name
  // is kept.
  QVector<GridColumn> shown;
  for (const GridColumn& c : columns)
    if (!c.fieldName.isEmpty() && (!s.active() || s.findField(c.fieldName))) shown.append(c);
  dxDBGrid1->setColumns(shown);
}

// Replaces the listed cards by those whose column starts with the text. An empty text lists all
// cards, which the constructor uses for the first list.
void TFormFiyatDuzenle::searchBy(const QString& column, const QString& text) {
  // The box's text is bound as a "like" parameter (followed by "%", its own
  // "%" and "_" taken literally); an empty box also matches NULL.
  querylists::open(DataModule1->ADOZNT, L("Stok"), stok(), querylists::KeyValues{{column, text}}, false, L("*"), true,
                   true);
}

// Works in two steps: the barcode gives a row of Barkod_Stok, and its Stok_Kodu selects the card
// in Stok. An unknown barcode leaves the listed cards as they are.
void TFormFiyatDuzenle::barcodeLookup() {
  const QString barkod = Edit2->text();
  // Leaving an empty box also ends its editing, for instance after the look-up has cleared it, and
  // must not start another search.
  if (barkod.isEmpty()) return;
  Dataset& barcodes = DataModule1->TableStokBarkod;
  const bool found = querylists::open(DataModule1->ADOZNT, L("Barkod_Stok"), barcodes,
                                      querylists::KeyValues{{L("Barkod"), barkod}}, true);
  Edit2->clear();
  if (found)
    querylists::open(DataModule1->ADOZNT, L("Stok"), stok(),
                     querylists::KeyValues{{L("Mal_Kodu"), textOf(barcodes, L("Stok_Kodu"))}}, false, L("*"), false,
                     true);
  Edit2->setFocus();  // ready for the next scan
}

void TFormFiyatDuzenle::SpeedButton1Click() {
  const QString entry = ComboBoxDepo->currentText();
  // An entry already listed is not added again, since the rows would already be ordered by its
  // column.
  if (entry.isEmpty() || !ListBox1->findItems(entry, Qt::MatchExactly).isEmpty()) return;
  ListBox1->addItem(entry);
  ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TFormFiyatDuzenle::SpeedButton2Click() {
  const int row = ListBox1->currentRow();
  if (row <= 0) return;
  // takeItem runs before the insertion. With A, B, C and C selected, the list is A, B when C goes
  // in at position 1, giving A, C, B.
  ListBox1->insertItem(row - 1, ListBox1->takeItem(row));
  ListBox1->setCurrentRow(row - 1);
}

void TFormFiyatDuzenle::SpeedButton3Click() {
  const int row = ListBox1->currentRow();
  if (row < 0 || row >= ListBox1->count() - 1) return;
  // After the item is taken out, the next one has moved up into its place. From A, B, C with A
  // selected, B, C remain and A goes in at 1, giving B, A, C.
  ListBox1->insertItem(row + 1, ListBox1->takeItem(row));
  ListBox1->setCurrentRow(row + 1);
}

void TFormFiyatDuzenle::SpeedButton4Click() {
  const int row = ListBox1->currentRow();
  // takeItem hands the item over to the caller, so it has to be deleted here.
  if (row >= 0) delete ListBox1->takeItem(row);
}

// The result follows the order of the list, so the first entry is the main sort key and later ones
// decide between equal rows.
QStringList TFormFiyatDuzenle::sortColumns() const {
  QStringList columns;
  for (int i = 0; i < ListBox1->count(); ++i)
    for (const auto& c : kSortColumns)
      if (ListBox1->item(i)->text() == L(c.entry)) columns << L(c.column);
  return columns;
}

void TFormFiyatDuzenle::BitBtnUygulaClick() {
  Dataset& s = stok();
  // Checked before the statement is touched, because opening it again reads the rows anew and a
  // change still pending has no place in them.
  querylists::checkNoPendingChange(s);
  // The statement up to its order (or its row limit, which would have to
  // follow an order), then the chosen columns; the parameters keep their
  // values, as the statement keeps their names.
  QString sql = s.sql();
  // Finds the earlier of the two words. "Select * From Stok Where Marka=:Marka Order By Mal_Adi
  // LIMIT 50" is cut before "Order By", so the limit goes too. The first match counts, so neither
  // word may occur earlier in the statement, as in a subselect.
  int cut = -1;
  for (const char* word : {"Order By", " LIMIT "}) {
    const int at = sql.indexOf(L(word), 0, Qt::CaseInsensitive);
    if (at >= 0 && (cut < 0 || at < cut)) cut = at;
  }
  if (cut >= 0) sql.truncate(cut);
  sql = sql.trimmed();
  QStringList columns;
  for (const QString& c : sortColumns()) columns << Dialect::orderKey(c);
  // With an empty sort list the statement stays without an order.
  if (!columns.isEmpty()) sql += L(" Order By ") + columns.join(QLatin1Char(','));
  s.setSql(sql);
  s.open();
  Panel2->hide();
}

void TFormFiyatDuzenle::BitBtnTabloClick() {
  WindowRequest r{L("TFormHizli_Fiyat")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Grid Yapısı");
  windows::exec(r);
  // The layout is applied whatever the window returned, since changes may have been stored before
  // it was closed.
  Tablo_Uygula();
}

// Chooses the picker window that fits the column and runs it. False means that nothing is to be
// written: the column has no picker, the card's brand is missing or unknown, the user cancelled,
// or no valid value came back.
bool TFormFiyatDuzenle::pickerAccepted(const QString& column, QVariant* chosen) {
  WindowRequest r;
  if (isOneOf(column, {"Marka"})) {
    r = listPickerRequest(DataModule2->TableMarka, L("Marka"), L("Marka"), L("Marka"), this);
  } else if (isOneOf(column, {"Model"})) {
    const QString brand = textOf(stok(), L("Marka"));
    if (brand.isEmpty()) return false;
    // The models of the card's brand: the brand list stands on it.
    Dataset& marka = DataModule2->TableMarka;
    if (!marka.active()) marka.open();
    // locate is skipped when the brand list already stands on the right row, and a brand that is
    // not in the list offers no models.
    if (textOf(marka, L("Marka")) != brand && !marka.locate(L("Marka"), brand)) return false;
    r = listPickerRequest(DataModule2->TableModel, L("Tipi"), L("Model"), L("Model"), this);
  } else if (isOneOf(column, {"Kdv_Durum", "Kdv_Durum2", "Kdv_Durum3", "Kdv_Durum4", "Alis_Kdv_Durum1",
                              "Alis_Kdv_Durum2", "Kullanilmiyan"})) {
    r.windowClass = L("TFormPesin_Ekran");
    r.showing = Showing::Modal;
    r.owner = this;
    r.caption = L("Kdv Dahil");
    r.askedBy = r.caption;
    // These columns hold one of two fixed texts, so the rows to choose from travel with the
    // request instead of coming from a dataset.
    r.extra.insert(L("rows"), isOneOf(column, {"Kullanilmiyan"}) ? QStringList{L("False"), L("True")}
                                                                 : QStringList{L("Dahil"), L("Dahil Değil")});
  } else if (isOneOf(column, {"Depo_Kodu"})) {
    r = listPickerRequest(DataModule2->TableDepo, L("Depo"), L("Depo"), L("Depo"), this);
  } else if (isOneOf(column, {"Reyon"})) {
    r = listPickerRequest(DataModule2->TableReyon, L("Reyon"), L("Reyon"), L("Reyon"), this);
  } else {
    return false;
  }
  // The request with fixed rows sets no data source, hence the test before opening it.
  if (r.dataSource && !r.dataSource->active()) r.dataSource->open();
  return windows::exec(r, chosen) == QDialog::Accepted && chosen->isValid();
}

void TFormFiyatDuzenle::F5Click() {
  Field* f = dxDBGrid1->currentField();
  if (!f || !stok().active() || stok().isEmpty()) return;
  // Takes over a value still being typed in the cell first; an editor left open could write its
  // old text over the picked value.
  dxDBGrid1->commitEditor();
  const QString column = f->fieldName();
  QVariant chosen;
  if (!pickerAccepted(column, &chosen)) return;
  const QString value = chosen.toString();
  // Editing starts only after a value was chosen, so a cancelled picker leaves the card untouched.
  // The change is not posted here; it stays pending like one typed in the grid.
  Dataset& s = editedCard();
  if (isOneOf(column, {"Marka"})) {
    // Another brand's card keeps no model of the old one.
    const bool changed = textOf(s, L("Marka")) != value;
    s.field(L("Marka")).setValue(value);
    // Picking the same brand again keeps the model.
    if (changed) s.field(L("Model")).setValue(QString());
    return;
  }
  s.field(column).setValue(value);
}

bool TFormFiyatDuzenle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == Edit2) {
    Edit2->clear();  // each scan starts on an empty box
    return false;
  }
  // The click is watched as well as the focus: a combo box that already has the focus gets no new
  // FocusIn, and the panel could not be reopened after "Uygula" has hidden it.
  if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) && watched == ComboBoxDepo) {
    Panel2->show();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  // The filter sees the keys of the whole application; without a receiver to act for, the event
  // passes on unchanged.
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Keypad keys carry a modifier of their own. Masking it lets them count as plain keys in the
  // tests below.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::AltModifier && (key->key() == Qt::Key_K || key->key() == Qt::Key_A)) {
    (key->key() == Qt::Key_K ? EditBarkod : EditCins)->setFocus();
    return true;
  }
  if (mods != Qt::NoModifier) return false;
  // In the code, name and group boxes Down goes straight to the listed cards. In the other boxes
  // it falls through and is handled elsewhere.
  if (key->key() == Qt::Key_Down && (focus == EditBarkod || focus == EditCins || focus == EditCins_Adi_Turu)) {
    dxDBGrid1->view()->setFocus();
    return true;
  }
  // F5 opens a picker only while the focus is inside the card grid, since F5Click works on that
  // grid's current column.
  if (key->key() == Qt::Key_F5 && dxDBGrid1->isAncestorOf(focus)) {
    guard([this] { F5Click(); });
    return true;
  }
  return false;
}

// A change of the grid still pending as the window closes is not lost
// silently: the user is asked whether to save it. Yes saves it through the
// card's posting rules (a refusal shows the rule's message and keeps the
// window open on the row); No gives it up.
void TFormFiyatDuzenle::done(int result) {
  // QDialog sends accept, reject and the window's close button through done(), so this covers each
  // way out; returning before QDialog::done keeps the window open. The data module is tested
  // because the window may close after it is gone.
  if (DataModule2) {
    Dataset& s = stok();
    // A cell still in its editor must reach the dataset first, or modified() would miss it and the
    // change would be dropped without a question.
    dxDBGrid1->commitEditor();
    if (s.editing() && s.modified()) {
      if (dialogs::question(L("Yapılan Değişiklikler Kaydedilsin mi...?"), L("Bilgi Değişikliği")) ==
          dialogs::Answer::Yes) {
        if (!guard([&s] { s.post(); }, ShowAs::Warning)) return;
      } else {
        s.cancel();
      }
    } else if (s.editing()) {
      // Editing that changed nothing is ended without asking, so the shared dataset does not stay
      // in edit state after the window has closed.
      s.cancel();
    }
    // The units are settled after the card. If they cannot be posted the window stays open, with
    // the card already saved or restored.
    if (!DBGrid1->postPending()) return;
  }
  QDialog::done(result);
}

/*
 * Lists, adds, changes and deletes rows of Stok_Kota_Tablo through a single Dataset of DataModule1
 * that the grid, the filters and the buttons share. The two filter searches rewrite that dataset's
 * SQL and reopen it, while adding a row or double-clicking a cell copies a search's choice into
 * the fields of the current row. Reopening closes the dataset, so a row being typed has to be
 * settled first, which savePending does before a filter search and once more when the window
 * closes. An application-wide event filter turns Insert, Enter and Ctrl+Delete into row actions.
 */
#include "stock/Stok_Kota.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/QueryLists.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormStok_Kota* FormStok_Kota = nullptr;

namespace {

// The dataset belongs to DataModule1 and not to the window, so the SQL of an earlier opening stays
// on it until FormCreate puts the design statement back.
Dataset& quota() { return DataModule1->ADOQueryStok_Kota; }

// The statement the query was designed with: the first row only.
const char* const kDesignSql = "Select * From Stok_Kota_Tablo \nOrder By Musteri_Kodu,Stok_Kodu LIMIT 1";

// A search's choice as a row. A search that hands back only the code has the
// rest of the row read from its table by that code.
QVariantMap chosenRow(const QVariant& choice, const QString& table, const QString& keyColumn,
                      const QStringList& columns) {
  // A map is handed on unchanged, so its keys must already be the column names the callers read,
  // such as Mal_Kodu or Cari_Kod.
  if (choice.type() == QVariant::Map) return choice.toMap();
  QVariantMap row;
  const QString code = choice.toString();
  if (code.isEmpty()) return row;
  // The code goes in before the query, so the row still holds it when the table has no such
  // record. A record that is found overwrites it with the table's own value.
  row.insert(keyColumn, code);
  // Table and column names cannot be bound as parameters, so they are built into the text and must
  // be constants of the code. Only the searched code is bound.
  QSqlQuery& q = DataModule1->ADOZNT.run(
      QStringLiteral("Select %1 From %2 Where %3=:Kod LIMIT 1").arg(columns.join(QLatin1Char(',')), table, keyColumn),
      {{QStringLiteral("Kod"), code}});
  if (q.next())
    for (int i = 0; i < columns.size(); ++i) row.insert(columns.at(i), q.value(i));
  // The query is borrowed from ADOZNT and given back here, after the last value was read; q must
  // not be used below this line.
  DataModule1->ADOZNT.release(q);
  return row;
}

// Case is ignored, so a field written STOK_KODU still matches Stok_Kodu.
bool isOneOf(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QLineEdit* filterEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);  // filled by the search
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

QPushButton* searchButton(QWidget* parent, const char* name, const QString& tip) {
  auto* b = namedButton(parent, name, QString());
  b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  b->setToolTip(tip);
  b->setFixedWidth(32);
  return b;
}

// Saves the row being typed; a new row nothing was typed into is given up.
void savePending(Dataset& q) {
  // Both conditions count: an untouched row in Insert is dropped, while an edited row or a new one
  // with a changed field goes on to be saved. A save can be refused, so a caller that must carry
  // on regardless wraps this in guard, as done() does.
  if (q.state() == DatasetState::Insert && !q.modified())
    q.cancel();
  else
    q.checkBrowseMode();
}

// Moves the focus as Tab does: inside the grid, to the next cell.
void sendTab(QWidget* focus) {
  // sendEvent returns only after the key was handled, so an event on the stack is enough. The key
  // passes through eventFilter again, where Tab matches no action, so this does not call itself.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(focus, &press);
}

}  // namespace

TFormStok_Kota::TFormStok_Kota(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormStok_Kota"));
  setWindowTitle(QStringLiteral("Ürün Risk Sınırları"));
  resize(780, 460);

  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  GroupBox1 = new QGroupBox(QStringLiteral("Ürün Bilgisi"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox2 = new QGroupBox(QStringLiteral("Müşteri Bilgisi"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  Edit1 = filterEdit(GroupBox1, "Edit1");
  Edit2 = filterEdit(GroupBox1, "Edit2");
  SpeedButton1 = searchButton(GroupBox1, "SpeedButton1", QStringLiteral("Ürün Arama"));
  Edit3 = filterEdit(GroupBox2, "Edit3");
  Edit4 = filterEdit(GroupBox2, "Edit4");
  SpeedButton2 = searchButton(GroupBox2, "SpeedButton2", QStringLiteral("Cari Kart Arama"));
  for (auto [box, code, name, button] :
       {std::tuple{GroupBox1, Edit1, Edit2, SpeedButton1}, std::tuple{GroupBox2, Edit3, Edit4, SpeedButton2}}) {
    auto* row = new QHBoxLayout(box);
    row->addWidget(code, 1);
    row->addWidget(name, 2);
    row->addWidget(button);
    filters->addWidget(box, 1);
  }
  layout->addLayout(filters);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataset(&quota());
  const auto column = [](const char* field, const char* caption, int width, bool readOnly = false) {
    GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption), width};
    c.readOnly = readOnly;
    c.name = QStringLiteral("DBGrid1") + c.fieldName;
    return c;
  };
  // Birim is the one read-only column: in this window it changes through setProduct, together with
  // the product it belongs to.
  DBGrid1->setColumns({
      column("Musteri_Kodu", "Müşteri Kodu", 110),
      column("Musteri_Adi", "Müşteri Adı", 180),
      column("Stok_Kodu", "Ürün Kodu", 100),
      column("Stok_Adi", "Ürün Adı", 180),
      column("Birim", "Birim", 60, true),
      column("Miktar", "Miktar", 80),
  });
  DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  // A double click chooses through the searches; typing edits the cell.
  DBGrid1->view()->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Kayıt Ekle (Ins)"));
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"));
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // These handlers reach the database and may throw, so they are connected through a guard.
  // Closing needs none here because done() guards its own database work.
  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { guard([&] { DBGrid1DblClick(index); }); });

  // Installed on the application and not on the window, so that the keys are seen before the
  // focused child uses them, an open cell editor included.
  qApp->installEventFilter(this);
  FormStok_Kota = this;
  guard([this] { FormCreate(); });
}

TFormStok_Kota::~TFormStok_Kota() {
  qApp->removeEventFilter(this);
  // The comparison keeps the end of an older window from clearing the pointer of one opened since.
  if (FormStok_Kota == this) FormStok_Kota = nullptr;
}

void TFormStok_Kota::FormCreate() {
  Dataset& q = quota();
  // Must run before close(), while a row still being edited can be noticed.
  querylists::checkNoPendingChange(q);
  q.close();
  q.setSql(QString::fromLatin1(kDesignSql));
  q.open();
}

bool TFormStok_Kota::searchProduct(QVariantMap& row) {
  WindowRequest r{QStringLiteral("TFormCinsAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Ürün Arama");
  QVariant chosen;
  // The caller's row is written only after an accepted search, so a cancelled one leaves it as it
  // was.
  if (windows::exec(r, &chosen) != QDialog::Accepted) return false;
  row = chosenRow(chosen, QStringLiteral("Stok"), QStringLiteral("Mal_Kodu"),
                  {QStringLiteral("Mal_Kodu"), QStringLiteral("Mal_Adi"), QStringLiteral("Birim")});
  return true;
}

bool TFormStok_Kota::searchCustomer(QVariantMap& row) {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Cari Kart Arama");
  QVariant chosen;
  if (windows::exec(r, &chosen) != QDialog::Accepted) return false;
  row = chosenRow(chosen, QStringLiteral("Musteri"), QStringLiteral("Cari_Kod"),
                  {QStringLiteral("Cari_Kod"), QStringLiteral("Ad")});
  return true;
}

void TFormStok_Kota::SpeedButton1Click() {
  // The row being typed is settled before the search opens, because Sorgu_Yenile closes the
  // dataset. If the save throws, the filters and the list stay unchanged.
  savePending(quota());
  QVariantMap row;
  const bool chosen = searchProduct(row);
  Edit1->setText(chosen ? row.value(QStringLiteral("Mal_Kodu")).toString() : QString());
  Edit2->setText(chosen ? row.value(QStringLiteral("Mal_Adi")).toString() : QString());
  Sorgu_Yenile();
}

void TFormStok_Kota::SpeedButton2Click() {
  savePending(quota());
  QVariantMap row;
  const bool chosen = searchCustomer(row);
  Edit3->setText(chosen ? row.value(QStringLiteral("Cari_Kod")).toString() : QString());
  Edit4->setText(chosen ? row.value(QStringLiteral("Ad")).toString() : QString());
  Sorgu_Yenile();
}

void TFormStok_Kota::Sorgu_Yenile() {
  Dataset& q = quota();
  querylists::checkNoPendingChange(q);
  q.close();
  // The condition on Kayit_no gives the statement a Where to which each filter can add its own
  // "and". With only customer C1 chosen the text ends in "Where Kayit_no>0 and
  // Musteri_Kodu=:Musteri_Kodu"; with no filter it ends after Kayit_no>0.
  QString sql = QStringLiteral("Select * From Stok_Kota_Tablo \nWhere Kayit_no>0");
  const QString musteri = Edit3->text(), stok = Edit1->text();
  if (!musteri.isEmpty()) sql += QStringLiteral(" and Musteri_Kodu=:Musteri_Kodu");
  if (!stok.isEmpty()) sql += QStringLiteral(" and Stok_Kodu=:Stok_Kodu");
  q.setSql(sql);
  // Values are bound after setSql and under the same tests as above, so that a parameter is set
  // only when the text names it.
  if (!musteri.isEmpty()) q.setParam(QStringLiteral("Musteri_Kodu"), musteri);
  if (!stok.isEmpty()) q.setParam(QStringLiteral("Stok_Kodu"), stok);
  q.open();
}

// The dataset must be in Edit or Insert here; BitBtn1Click and DBGrid1DblClick see to that before
// they call it. The name is stored in the quota row beside the code.
void TFormStok_Kota::setCustomer(const QVariantMap& row) {
  Dataset& q = quota();
  q.field(QStringLiteral("Musteri_Kodu")).setValue(row.value(QStringLiteral("Cari_Kod")));
  q.field(QStringLiteral("Musteri_Adi")).setValue(row.value(QStringLiteral("Ad")));
}

void TFormStok_Kota::setProduct(const QVariantMap& row) {
  Dataset& q = quota();
  q.field(QStringLiteral("Stok_Kodu")).setValue(row.value(QStringLiteral("Mal_Kodu")));
  q.field(QStringLiteral("Stok_Adi")).setValue(row.value(QStringLiteral("Mal_Adi")));
  q.field(QStringLiteral("Birim")).setValue(row.value(QStringLiteral("Birim")));
}

void TFormStok_Kota::BitBtn1Click() {
  Dataset& q = quota();
  if (!q.active()) q.open();
  // The two codes alone decide: a new row with nothing but a quantity counts as empty and is
  // filled further instead of being followed by another.
  const bool emptyNewRow = q.state() == DatasetState::Insert &&
                           textOf(q, QStringLiteral("Musteri_Kodu")).isEmpty() &&
                           textOf(q, QStringLiteral("Stok_Kodu")).isEmpty();
  if (!emptyNewRow) {
    q.checkBrowseMode();
    q.append();
  }
  QVariantMap row;
  // Only a missing code is asked for, so a reused row is completed and not overwritten. Cancelling
  // the customer search leaves that field empty and still goes on to the product.
  if (textOf(q, QStringLiteral("Musteri_Kodu")).isEmpty() && searchCustomer(row)) setCustomer(row);
  if (textOf(q, QStringLiteral("Stok_Kodu")).isEmpty() && searchProduct(row)) setProduct(row);
  // The quantity is typed next.
  QTableView* view = DBGrid1->view();
  const int miktar = DBGrid1->columnOf(QStringLiteral("Miktar"));
  const QModelIndex current = view->currentIndex();
  // Stays on the view's current row, or takes row 0 when no cell is current.
  if (miktar >= 0) view->setCurrentIndex(view->model()->index(current.isValid() ? current.row() : 0, miktar));
  view->setFocus();
}

void TFormStok_Kota::DBGrid1DblClick(const QModelIndex& index) {
  Dataset& q = quota();
  if (!q.active() || !index.isValid()) return;
  const QVector<GridColumn> columns = DBGrid1->columns();
  QString field;
  // Turns the clicked column number into a field name. Without a match field stays empty, and the
  // handler leaves before the row is put into edit.
  for (const GridColumn& c : columns)
    if (DBGrid1->columnOf(c.fieldName) == index.column()) field = c.fieldName;
  const bool product = isOneOf(field, {"Stok_Kodu", "Stok_Adi", "Birim"});
  const bool customer = isOneOf(field, {"Musteri_Kodu", "Musteri_Adi"});
  if (!product && !customer) return;
  // A row already in Edit or Insert is used as it stands. Only Browse needs edit(), and an empty
  // list has no row to edit.
  if (q.state() == DatasetState::Browse) {
    if (q.isEmpty()) return;
    q.edit();
  }
  QVariantMap row;
  if (product && searchProduct(row)) setProduct(row);
  if (customer && searchCustomer(row)) setCustomer(row);
}

// Ctrl+Delete: the grid's own question, then the row goes (a new row not yet
// saved is only given up).
void TFormStok_Kota::deleteCurrentRow() {
  Dataset& q = quota();
  // An empty list still has something to give up while a new row is being typed, hence the
  // exception for Insert.
  if (!q.active() || (q.isEmpty() && q.state() != DatasetState::Insert)) return;
  if (dialogs::question(QStringLiteral("Kayıt silinsin mi?"), QStringLiteral("Onay")) != dialogs::Answer::Yes)
    return;
  if (q.state() == DatasetState::Insert)
    q.cancel();
  else
    q.deleteRecord();
}

bool TFormStok_Kota::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  // The filter sees the keys of the whole application; without a receiver in this window the key
  // takes its normal course.
  if (!focus) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter and Insert on the number pad carry KeypadModifier; masking it lets them pass the
  // NoModifier tests.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool inGrid = DBGrid1->isAncestorOf(focus);
  // Focus inside the grid but not on the view itself is taken as an open cell editor, and
  // Ctrl+Delete is then left to the text being typed.
  const bool cellEditor = inGrid && focus != DBGrid1->view();
  enum { None, Add, Next, Delete } action = None;
  if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier)
    action = Add;
  else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier)
    action = Next;
  else if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier && inGrid && !cellEditor)
    action = Delete;
  if (action == None) return false;
  // Qt sends ShortcutOverride ahead of the key press. Accepting it makes the key arrive as an
  // ordinary KeyPress instead of firing a shortcut, and the action runs on that KeyPress only, so
  // once.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  switch (action) {
    case Add: guard([this] { BitBtn1Click(); }); break;
    case Next: sendTab(focus); break;
    case Delete: guard([this] { deleteCurrentRow(); }); break;
    case None: break;
  }
  // The key ends here; passed on, Enter could also press the dialog's default button.
  return true;
}

void TFormStok_Kota::done(int result) {
  // A row still being typed is saved as the grid saves it when left; a row
  // the database refuses is told and given up with the window.
  if (DataModule1) {
    Dataset& q = quota();
    // The first guard returns false when the save is refused, and the second then cancels the row,
    // so the dialog closes in both cases.
    if (q.editing() && !guard([&] { savePending(q); })) guard([&] { q.cancel(); });
  }
  // Cleared at closing as well as in the destructor, because a closed dialog can exist for a while
  // before it is deleted.
  if (FormStok_Kota == this) FormStok_Kota = nullptr;
  QDialog::done(result);
}

/*
 * A dialog gathers serial numbers for one document line: a grid of dataset rows on the left, a
 * list of the serials chosen on the right, and a box that makes a whole series at once. prepare()
 * has to run before the window is shown, because it decides whether the grid looks at the register
 * Barkod or works on the line's own rows. Serials come in by single reading, as a series, from a
 * text file or from the grid's selection, and the readings run through operation(), which undoes
 * the list and the database work together. done() leaves the result in the property "choice". The
 * three choosers at the end differ in the document kinds that enter new serials; the first also
 * journals its reads and imports files.
 */
#include "documents/SeriNoSatis.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "data/DataModule1.h"
#include "data/Seri_Kayit.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TextFile.h"
#include "platform/WindowRegistry.h"

namespace {

// The register rows of an item in one state.
const char* const kStockSql =
    "Select Barkod,Durum,Stok_Kodu,Alis_Fiyat,Alis_Kur,Alis_TL,Satis_TL,"
    "Satis_Fiyat,Satis_Kur From Barkod "
    "Where Durum=:Durum and Stok_Kodu=:Mal_Kodu";

// The register rows of an item that earlier movements of some kinds moved
// for a customer (the kinds' conditions are added, one parameter each).
const char* const kReturnSql =
    "Select distinct Barkod.Barkod,Barkod.Durum,Barkod.Stok_Kodu,Barkod.Alis_Fiyat,Barkod.Alis_Kur,"
    "Barkod.Satis_Fiyat,Barkod.Satis_Kur,Barkod.Satis_TL,Barkod.Alis_TL\n"
    "From Seri_No,Barkod Where Seri_No.Cari_Kod=:Cari_Kod and Seri_No.Mal_Kodu=:Mal_Kodu and "
    "Barkod.Stok_Kodu=Seri_No.Mal_Kodu and Barkod.Durum=:Durum and Barkod.Barkod=Seri_No.Seri_no";

const int kWidth = 720;
const int kHeight = 450;
const int kLineRowsTaller = 30;  // the grid of the line's rows has a taller window

GridColumn column(const char* field, const QString& caption, int width, bool readOnly = false) {
  GridColumn c{L(field), caption, width};
  c.readOnly = readOnly;
  return c;
}

// The grid's four columns, named as designed, on the fields of a use.
QVector<GridColumn> columns(const char* serial, const QString& priceCaption, const char* price, const char* currency,
                            const char* local, bool serialReadOnly) {
  QVector<GridColumn> out{column(serial, L("Seri No"), 140, serialReadOnly), column(price, priceCaption, 85),
                          column(currency, L("Döviz"), 50), column(local, L("YTL Tutar"), 85)};
  // The names stay the same whichever fields a use shows, so the serial column is
  // "dxDBGrid1Barkod" even when it is bound to Seri_No. The loop below runs over the columns, so a
  // fifth column would need a fifth name here.
  const char* const names[] = {"Barkod", "Alis_Fiyat", "Alis_Kur", "Alis_TL"};
  for (int i = 0; i < out.size(); ++i) out[i].name = L("dxDBGrid1") + L(names[i]);
  return out;
}

QPushButton* command(QWidget* parent, const char* name, const QString& caption) {
  return namedButton(parent, name, caption, ButtonFocus::None);
}

// The first number of a series, with a decimal comma or point.
}  // namespace

// QuerySeriNo is made from the dataset that register_ owns, so the class has to declare register_
// first: members are initialised in the order of declaration, not in the order written here.
SerialChooser::SerialChooser(QWidget* parent, const char* objectName, QStringList entryKinds)
    : QDialog(parent),
      register_(std::make_unique<Dataset>()),
      QuerySeriNo(*register_),
      entryKinds_(std::move(entryKinds)) {
  setObjectName(L(objectName));
  setWindowTitle(L("Seri Nolar"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QuerySeriNo.name = L("QuerySeriNo");
  // Without a data module the query has no connection; operation() allows for that by running its
  // action without a transaction.
  if (DataModule1) QuerySeriNo.setConnection(&DataModule1->ADOZNT);
  // Only the statement is set here. prepare() gives the parameters, and the query is opened when
  // the window is shown or at the first read.
  QuerySeriNo.setSql(L(kStockSql));
  for (const char* f : {"Alis_Fiyat", "Satis_Fiyat", "Alis_TL", "Satis_TL"})
    QuerySeriNo.field(L(f)).displayFormat = L("#.0,");

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top, 1);

  // The grid and its commands.
  auto* left = new QVBoxLayout;
  top->addLayout(left, 3);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setColumns(columns("Barkod", L("Alış Fiyatı"), "Alis_Fiyat", "Alis_Kur", "Alis_TL", true));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setDataset(&QuerySeriNo);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be marked at once; the transfer, the deletion and the result on closing all
  // work on that selection.
  dxDBGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(dxDBGrid1, 1);
  auto* gridCommands = new QHBoxLayout;
  Button3 = command(this, "Button3", L("Seçili Olanları Aktar"));
  Button4 = command(this, "Button4", L(" Listeden Seçili Olanları &Sil"));
  gridCommands->addWidget(Button3);
  gridCommands->addWidget(Button4);
  gridCommands->addStretch();
  left->addLayout(gridCommands);

  // The serial read and the list.
  auto* right = new QVBoxLayout;
  top->addLayout(right, 2);
  auto* read = new QHBoxLayout;
  read->addWidget(namedLabel(this, "Label1", L("Barkod")));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  read->addWidget(Edit2, 1);
  Button1 = command(this, "Button1", L("Oku"));
  read->addWidget(Button1);
  right->addLayout(read);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(L("ListBox1"));
  right->addWidget(ListBox1, 1);
  auto* listCommands = new QHBoxLayout;
  Button5 = command(this, "Button5", L("Seçili Olanı Sil"));
  Button6 = command(this, "Button6", L("Listeyi Temizle"));
  listCommands->addWidget(Button5);
  listCommands->addWidget(Button6);
  right->addLayout(listCommands);

  // The series.
  GroupBox1 = new QGroupBox(L("Toplu İşlem"), this);
  GroupBox1->setObjectName(L("GroupBox1"));
  auto* batch = new QHBoxLayout(GroupBox1);
  Edit1 = new QLineEdit(GroupBox1);
  Edit1->setObjectName(L("Edit1"));
  dxCurrencyEdit1 = new QLineEdit(L("0"), GroupBox1);
  dxCurrencyEdit1->setObjectName(L("dxCurrencyEdit1"));
  dxCurrencyEdit1->setAlignment(Qt::AlignRight);
  dxSpinEdit1 = new QSpinBox(GroupBox1);
  dxSpinEdit1->setObjectName(L("dxSpinEdit1"));
  dxSpinEdit2 = new QSpinBox(GroupBox1);
  dxSpinEdit2->setObjectName(L("dxSpinEdit2"));
  for (QSpinBox* s : {dxSpinEdit1, dxSpinEdit2}) {
    // A spin box of Qt runs from 0 to 99 unless told otherwise, which would cap the count of a
    // series and rule out a negative step.
    s->setRange(INT_MIN, INT_MAX);
    s->setValue(1);
    s->setFixedWidth(80);
  }
  Button2 = command(GroupBox1, "Button2", L("Düzenle"));
  batch->addWidget(namedLabel(GroupBox1, "Label2", L("Seri")));
  batch->addWidget(Edit1, 3);
  batch->addWidget(namedLabel(GroupBox1, "Label3", L("Başlangıç")));
  batch->addWidget(dxCurrencyEdit1, 2);
  batch->addWidget(namedLabel(GroupBox1, "Label4", L("Artım")));
  batch->addWidget(dxSpinEdit1);
  batch->addWidget(namedLabel(GroupBox1, "Label5", L("Adet")));
  batch->addWidget(dxSpinEdit2);
  batch->addWidget(Button2);
  layout->addWidget(GroupBox1);

  commands_ = new QHBoxLayout;
  commands_->addStretch();
  BitBtn1 = namedButton(this, "BitBtn1", L("OK (F2)"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("İptal"), ButtonFocus::Takes);
  commands_->addWidget(BitBtn1);
  commands_->addWidget(BitBtn2);
  layout->addLayout(commands_);

  // The pop-ups of the grid and the list.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(L("PopupMenu1"));
  QAction* transfer = PopupMenu1->addAction(L("Seçili Olanları Aktar"));
  transfer->setObjectName(L("SeiliOlanlarAktar1"));
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(L("PopupMenu2"));
  QAction* remove = PopupMenu2->addAction(L("Listeden Sil"));
  remove->setObjectName(L("ListedenSil1"));
  dxDBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view the position of this signal is in viewport coordinates, so it is mapped
  // from the viewport and not from the view itself.
  connect(dxDBGrid1->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(dxDBGrid1->view()->viewport()->mapToGlobal(p)); });
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu2->popup(ListBox1->viewport()->mapToGlobal(p)); });

  connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connectGuarded(Edit2, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
  connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connectGuarded(transfer, &QAction::triggered, this, [this] { Button3Click(); });
  connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connectGuarded(remove, &QAction::triggered, this, [this] { Button5Click(); });
  connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // Leaving the grid saves the row being typed there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A cell editor is a child of the grid, so moving from the view into its editor counts as
    // staying inside. The new widget is null when the application loses the focus, and that counts
    // as leaving too.
    const auto inGrid = [this](QWidget* w) { return w && (w == dxDBGrid1 || dxDBGrid1->isAncestorOf(w)); };
    // The signal comes for focus changes anywhere in the application, so only a real exit from
    // this grid posts, and only when it shows the line's rows.
    if (inGrid(old) && !inGrid(now) && showsLineRows()) dxDBGrid1->postPending();
  });

  Button4->setEnabled(false);  // the register's rows are never deleted here
  setFixedSize(kWidth, kHeight);
  setTabOrder(Edit2, Button1);
  // The filter sits on the application so that F2 is seen whichever child of the window has the
  // focus.
  qApp->installEventFilter(this);
}

SerialChooser::~SerialChooser() {
  // No focus change of the base classes' teardown reaches this window.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  // The grid is a child widget and is destroyed by the base class, after the members of this
  // class. It has to let go of the dataset first, or it would still point at register_ when that
  // is gone.
  dxDBGrid1->setDataset(nullptr);
}

// Sets the chooser up for one use. "Giris" and "Duzenle" work on the line's rows handed over in
// the request and return false when there are none; "Iade" searches earlier movements of a
// customer; any other mode shows the item's register rows with Durum "True".
bool SerialChooser::prepare(const WindowRequest& request) {
  kind_ = request.kind;
  item_ = request.extra.value(L("Mal_Kodu")).toString();
  lineKey_ = request.extra.value(L("Kayit_No"));
  const QString use = request.mode;
  if (use == L("Giris") || use == L("Duzenle")) {
    if (!request.dataSource) {
      dialogs::error(L("Satırın Seri Numaraları Bulunamadı...!"), L("Seri Nolar"));
      return false;
    }
    const bool entry = use == L("Giris");
    const Islem_Turu_Kurali* rule = islemTuruKurali(kind_);
    // Rows can be inserted only for "Giris". For "Duzenle" typing depends on the rule of the
    // document kind, and a kind without a rule gets a read-only grid.
    bindLineRows(request.dataSource, entry, entry || (rule && rule->seriDuzenlemeYazilir));
    return true;
  }
  // The query is closed before its statement and parameters change; showEvent() or the first read
  // opens it again with the new ones.
  QuerySeriNo.close();
  if (use == L("Iade")) {
    pickForReturn(request.extra.value(L("Cari_Kod")).toString(), request.extra.value(L("Durum")).toString(),
                  request.extra.value(L("Islem_Turleri")).toStringList());
  } else {
    QuerySeriNo.setParam(L("Durum"), L("True"));
  }
  // Both statements have this parameter, so it is set once, after pickForReturn() may have
  // replaced the statement.
  QuerySeriNo.setParam(L("Mal_Kodu"), item_);
  return true;
}

void SerialChooser::pickForReturn(const QString& customer, const QString& durum, const QStringList& kinds) {
  QString sql = L(kReturnSql);
  // One parameter per kind of the earlier movement; with none, any kind.
  QStringList conditions;
  // Two kinds give " and (Seri_No.Islem_Turu=:Islem_Turu1 or Seri_No.Islem_Turu=:Islem_Turu2)".
  // The brackets matter: "and" binds tighter than "or", so without them the second kind would
  // match for other customers and items as well.
  for (int i = 1; i <= kinds.size(); ++i) conditions << L("Seri_No.Islem_Turu=:Islem_Turu%1").arg(i);
  if (!conditions.isEmpty()) sql += L(" and (") + conditions.join(L(" or ")) + L(")");
  QuerySeriNo.setSql(sql);
  QuerySeriNo.setParam(L("Cari_Kod"), customer);
  QuerySeriNo.setParam(L("Durum"), durum);
  // The parameters are numbered from 1 and the list from 0, so kinds[0] goes into Islem_Turu1.
  for (int i = 0; i < kinds.size(); ++i) QuerySeriNo.setParam(L("Islem_Turu%1").arg(i + 1), kinds[i]);
  QVector<GridColumn> shown = columns("Barkod", L("Satış Fiyat"), "Satis_Fiyat", "Satis_Kur", "Satis_TL", true);
  dxDBGrid1->setColumns(shown);
}

// Turns the window over to the caller's dataset. Setting lineRows_ is the switch: from then on
// gridDataset(), serialField() and entering() answer for the line's rows instead of the register.
// The dataset stays the caller's and must live as long as the grid shows it.
void SerialChooser::bindLineRows(Dataset* rows, bool rowInsertion, bool typing) {
  lineRows_ = rows;
  // The grid is detached while its columns change, so the new columns, which name fields of the
  // line's rows, do not meet the register query.
  dxDBGrid1->setDataset(nullptr);
  dxDBGrid1->setColumns(columns("Seri_No", L("Fiyat"), "Islem_Fiyat", "Islem_Kur", "TL_Tutar", false));
  dxDBGrid1->setDataset(rows);
  dxDBGrid1->setReadOnly(!typing);
  dxDBGrid1->setRowInsertion(rowInsertion);
  Button4->setEnabled(true);
  // The size was fixed in the constructor, so it is fixed anew: 450 + 30 = 480 high.
  setFixedSize(kWidth, kHeight + kLineRowsTaller);
}

bool SerialChooser::isEntryKind(const QString& kind) const { return entryKinds_.contains(kind); }

Dataset* SerialChooser::gridDataset() const { return lineRows_ ? lineRows_ : register_.get(); }

// Tells whether a serial read is new or has to exist already. It is new when the line's rows are
// shown, whatever the kind, or when the kind is one of the chooser's entry kinds; otherwise pick()
// looks for it in the register query.
bool SerialChooser::entering() const { return showsLineRows() || isEntryKind(kind_); }

QString SerialChooser::serialField() const { return showsLineRows() ? L("Seri_No") : L("Barkod"); }

QPushButton* SerialChooser::addCommand(const char* name, const QString& caption) {
  QPushButton* b = command(this, name, caption);
  // Inserted at the front, left of the stretch and of the OK and cancel buttons. A command added
  // later therefore stands left of an earlier one.
  commands_->insertWidget(0, b);
  return b;
}

// ---------------------------------------------------------------------------
// The list

bool SerialChooser::listed(const QString& serial) const {
  // The match is exact and case sensitive, so "ab1" and "AB1" count as two serials.
  return !ListBox1->findItems(serial, Qt::MatchExactly).isEmpty();
}

void SerialChooser::addToList(const QString& serial) {
  if (!serial.isEmpty() && !listed(serial)) ListBox1->addItem(serial);
}

QStringList SerialChooser::chosenList() const {
  QStringList out;
  for (int i = 0; i < ListBox1->count(); ++i) out << ListBox1->item(i)->text();
  return out;
}

// Gives the marked rows as dataset rows, in ascending order whatever the order of marking. Grid
// rows without a dataset row, for which datasetRow() is negative, are left out.
QVector<int> SerialChooser::selectedRows() const {
  QVector<int> rows;
  if (!dxDBGrid1->view()->selectionModel()) return rows;
  for (const QModelIndex& i : dxDBGrid1->view()->selectionModel()->selectedRows())
    if (const int r = dxDBGrid1->datasetRow(i.row()); r >= 0) rows << r;
  std::sort(rows.begin(), rows.end());
  return rows;
}

QStringList SerialChooser::selectedSerials() const {
  QStringList out;
  Dataset* d = gridDataset();
  if (!d->active()) return out;
  const Field* f = d->findField(serialField());
  if (!f) return out;
  // Values are read by row number without moving the dataset, so neither the current record nor
  // the selection changes.
  for (int r : selectedRows()) out << d->valueAt(r, f->index()).toString();
  return out;
}

void SerialChooser::Button3Click() {
  // A row still being typed is posted first, so that its serial can be transferred too.
  dxDBGrid1->postPending();
  for (const QString& s : selectedSerials()) addToList(s);
}

void SerialChooser::Button5Click() {
  // A list keeps its current item even when nothing is marked, so the selection is checked as
  // well. Deleting the item also takes it out of the list.
  if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected()) delete item;
}

void SerialChooser::Button6Click() { ListBox1->clear(); }

void SerialChooser::Button4Click() {
  // Only the line's rows: the register's rows never go from a chooser.
  if (!lineRows_ || !lineRows_->active()) return;
  // When the row being typed cannot be saved, nothing is deleted.
  if (!dxDBGrid1->postPending()) return;
  const QVector<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  try {
    // All marked rows go or none: the commit comes only after the last deletion.
    Transaction t(*lineRows_->connection());
    // Deleted from the last row to the first, because each deletion moves up the rows below it.
    // Record numbers start at 1, so marked rows 2 and 5 are deleted as records 6 and then 3; the
    // other way round, record 6 would by then be a different row.
    for (auto r = rows.crbegin(); r != rows.crend(); ++r) {
      lineRows_->setRecNo(*r + 1);
      lineRows_->deleteRecord();
    }
    t.commit();
  } catch (...) {
    // The transaction has already ended here, since leaving the try block destroys it, so the
    // query reads the state after the undo.
    lineRows_->requery();  // the rows as the database holds them again
    throw;
  }
}

// ---------------------------------------------------------------------------
// Reading serials

bool SerialChooser::operation(const std::function<void()>& action) {
  // The list is no part of the database, so a transaction cannot restore it. Its content is kept
  // here and put back when the action fails.
  const QStringList before = chosenList();
  const bool done = guard([&] {
    // The transaction runs on the connection of the dataset in the grid, the one enter() appends
    // to when it shows the line's rows.
    Connection* c = gridDataset()->connection();
    if (!c) {
      action();
      return;
    }
    Transaction t(*c);
    action();
    t.commit();
  });
  if (!done) {
    ListBox1->clear();
    ListBox1->addItems(before);
  }
  return done;
}

// A hook for the choosers. It runs for each serial that readSerial() takes, before the serial is
// looked up, and does nothing by default.
void SerialChooser::beforeRead(const QString&) {}

void SerialChooser::readSerial(const QString& text) {
  const QString serial = text.trimmed();
  if (serial.isEmpty()) return;
  // Called before it is known whether the serial is found or already listed, so a chooser that
  // journals its reads records repeated and unknown serials as well.
  beforeRead(serial);
  if (entering())
    enter(serial);
  else
    pick(serial, true);
}

// Takes a serial as new. Over the register it is only listed, and only if the query does not hold
// it; over the line's rows it is appended as a row and then listed.
void SerialChooser::enter(const QString& serial) {
  Dataset* d = gridDataset();
  if (!d->active()) d->open();
  // Looked up without moving, so the rows the user selected stay selected.
  if (!lineRows_) {
    // Register rows are only looked at: a serial it knows is no new one.
    if (!d->lookup(L("Barkod"), {serial}, L("Barkod")).isValid()) addToList(serial);
    return;
  }
  // A serial that is already among the rows or in the list adds nothing, so reading the same label
  // twice gives one row.
  if (d->lookup(L("Seri_No"), {serial}, L("Seri_No")).isValid() || listed(serial)) return;
  EditScope row(*d, EditScope::Append);
  d->field(L("Seri_No")).setValue(serial);
  // The post comes before the listing: a row that is refused with an exception leaves its serial
  // out of the list.
  row.post();
  addToList(serial);
}

// Takes a serial only if the register query holds it; others are passed over. A single read
// matches item and serial together, a series the serial alone, within rows that the query already
// limits to the item.
void SerialChooser::pick(const QString& serial, bool byItem) {
  Dataset& d = QuerySeriNo;
  if (!d.active()) d.open();
  const bool found = (byItem ? d.lookup(L("Stok_Kodu;Barkod"), {item_, serial}, L("Barkod"))
                             : d.lookup(L("Barkod"), {serial}, L("Barkod")))
                         .isValid();
  if (found) addToList(serial);
}

void SerialChooser::Button1Click() {
  const QString text = Edit2->text();
  // The text is taken and the field emptied before the read, so the next serial starts on an empty
  // field even if this one fails.
  Edit2->clear();
  // Posted outside operation(), so a failed read does not undo the row the user was typing.
  dxDBGrid1->postPending();
  operation([&] { readSerial(text); });
  Edit2->setFocus();
}

void SerialChooser::Button2Click() {
  dxDBGrid1->postPending();
  const std::optional<double> first = seriesStart(dxCurrencyEdit1->text());
  // An unreadable start number ends the command before anything is read; the focus goes back to
  // the field to be corrected.
  if (!first) {
    dialogs::warning(L("Başlangıç Numarası Sayı Olmalıdır...!"), L("Seri Nolar"));
    dxCurrencyEdit1->setFocus();
    return;
  }
  const QString prefix = Edit1->text();
  const int step = dxSpinEdit1->value();
  const int count = dxSpinEdit2->value();
  // The whole series is one operation: a serial refused halfway takes back those before it. The
  // series calls enter() or pick() directly, so beforeRead() does not run for it.
  operation([&] {
    for (const QString& serial : serialSeries(prefix, *first, step, count)) {
      if (entering())
        enter(serial);
      else
        pick(serial, false);
    }
  });
}

// ---------------------------------------------------------------------------
// Showing and closing

void SerialChooser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Dataset* d = gridDataset();
  // The dataset may be open already, as the line's rows can be, and is then left as it stands. The
  // guard keeps a failing open from throwing out of the event handler.
  if (!d->active()) guard([d] { d->open(); });
  Edit2->setFocus();
}

// OK, cancel, F2 and the window's close button all end here.
void SerialChooser::done(int result) {
  dxDBGrid1->postPending();
  QStringList chosen = chosenList();
  // The list goes before the grid: with A listed and B marked, the result is A alone. The marked
  // rows count only when the list is empty.
  if (chosen.isEmpty()) chosen = selectedSerials();
  // After OK the property holds a list, possibly an empty one; after cancel it is an invalid
  // value, so a caller can tell the two apart. It is set before the base class closes the window
  // and reports the result.
  setProperty("choice", result == QDialog::Accepted ? QVariant(chosen) : QVariant());
  QDialog::done(result);
}

bool SerialChooser::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Plain F2 only. The keypad flag is ignored, while Ctrl, Shift or Alt with F2 pass on to others.
  if (key->key() != Qt::Key_F2 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // The application filter sees the keys of every window, so this check comes before the key is
  // taken.
  if (!focusedReceiver(this, watched)) return false;
  // Accepting the ShortcutOverride makes Qt deliver F2 as a key press instead of starting a
  // shortcut bound to it. The dialog closes only on the key press that follows, so one stroke does
  // not accept twice.
  event->accept();
  if (type == QEvent::KeyPress) accept();
  return true;
}

// ---------------------------------------------------------------------------
// The three choosers

TFormSeriNoSatis::TFormSeriNoSatis(QWidget* parent) : SerialChooser(parent, "FormSeriNoSatis", {L("Faturalı Alış")}) {
  Button8 = addCommand("Button8", L("Bilgileri Oku"));
  // The button stays hidden; its handler is the second half of the import, and Button7Click()
  // calls it once a file is loaded.
  Button8->hide();
  Button7 = addCommand("Button7", L("Dışardan Veri Al"));
  connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connectGuarded(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
}

// Within operation() the insert shares the transaction when the grid's dataset uses this same
// connection, and a failed read then takes its journal row back.
void TFormSeriNoSatis::beforeRead(const QString& serial) {
  // The journal of serials read on the line.
  DataModule1->ADOZNT.exec(
      L("Insert Into Seri_No_Islem (Islem_No,Seri_No_Islem,Stok_Kodu) Values (:Islem_No,:Seri_No_Islem,:Stok_Kodu)"),
      {{L("Islem_No"), lineKey()}, {L("Seri_No_Islem"), serial}, {L("Stok_Kodu"), item()}});
}

void TFormSeriNoSatis::Button7Click() {
  const std::optional<QString> path =
      dialogs::openFileName(L("Dışardan Veri Al"), QString(), L("Metin Dosyaları (*.txt);;Tüm Dosyalar (*)"));
  if (!path) return;
  QStringList lines;
  QString error;
  if (!readTextLines(*path, &lines, &error)) {
    dialogs::warning(L("Dosya Okunamadı...!\n") + error, L("Dışardan Veri Al"));
    return;
  }
  // Replaced only after the file was read in full, so a cancelled choice or an unreadable file
  // keeps the earlier lines.
  Memo1 = lines;
  Button8Click();
}

void TFormSeriNoSatis::Button8Click() {
  dxDBGrid1->postPending();
  // The whole file is one operation: a serial refused leaves none of it.
  operation([this] {
    for (const QString& line : std::as_const(Memo1)) {
      if (line.trimmed().isEmpty()) continue;
      // The field shows the line in work. When a read throws, the clearing below it is skipped,
      // which is why the field is cleared once more after the operation.
      Edit2->setText(line);
      readSerial(line);
      Edit2->clear();
    }
  });
  Edit2->clear();
}

// For these two kinds a serial read must not be among the register rows shown; for other kinds it
// must be, unless the line's own rows are in the grid.
TFormIrsaliyeSeriNoSatis::TFormIrsaliyeSeriNoSatis(QWidget* parent)
    : SerialChooser(parent, "FormIrsaliyeSeriNoSatis", {L("Alış"), L("Devir")}) {}

// The same window for stock slips: only the entry kinds and the object name differ.
TFormStokArtAzlSeriNoSatis::TFormStokArtAzlSeriNoSatis(QWidget* parent)
    : SerialChooser(parent, "FormStokArtAzlSeriNoSatis", {L("Stok Artır"), L("Devir")}) {}

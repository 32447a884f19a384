/*
 * Edits the serials held by one set of rows, shown in DBGrid1 beside a list of serials on offer in
 * DBGrid2. Serials can be typed, generated as a series, read from a text file or taken from the
 * offered list, and all these ways end in addSerial, which skips blanks and serials already
 * present. Writes run through change, which decides whether a transaction spans one serial or a
 * whole command. The rows come from setRows, and until then nothing is added.
 */
#include "common/SeriListesi.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Seri_Kayit.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/TextFile.h"

namespace {

QString serialField() { return QStringLiteral("Seri_No_Yeni"); }

// The rows' serials, in their order; none while the dataset is closed.
QStringList serialsOf(const Dataset& ds) {
  QStringList out;
  if (!ds.active()) return out;
  const Field* f = ds.findField(serialField());
  if (!f) return out;
  // Reads by row number, which leaves the current record, and so the row marked in the grid, where
  // it is.
  for (int r = 0; r < ds.recordCount(); ++r) out << ds.valueAt(r, f->index()).toString();
  return out;
}

QSpinBox* spinEdit(QWidget* parent, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // QSpinBox stops at 0 and 99 by default. The wide range admits large counts, and a negative step
  // makes a series count down.
  spin->setRange(-999999999, 999999999);
  spin->setValue(1);
  spin->setFixedWidth(80);
  return spin;
}

DataGrid* serialGrid(QWidget* parent, const char* name, const char* caption,
                     QAbstractItemView::SelectionMode selection) {
  auto* grid = new DataGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setColumns({GridColumn{serialField(), L(caption), 220, {}, true}});
  grid->setReadOnly(true);
  grid->setListColors();
  // selectedRows(), used by the popup command, reports only fully selected rows, so selection has
  // to go by whole rows.
  grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->view()->setSelectionMode(selection);
  // The one column of each list fills its width.
  grid->view()->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

}  // namespace

SeriListesiDialog::SeriListesiDialog(QWidget* parent, const QString& objectName, const ItemBoxes& boxes, Writes writes)
    : QDialog(parent), writes_(writes) {
  setObjectName(objectName);
  setWindowTitle(L("Seri Numarası Düzenle"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  itemCode_ = new QLineEdit(this);
  itemCode_->setObjectName(L(boxes.codeName));
  itemName_ = new QLineEdit(this);
  itemName_->setObjectName(L(boxes.nameName));
  for (QLineEdit* e : {itemCode_, itemName_}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }

  // One row at a time here, because deletion takes the current record; the offered list allows
  // several for the popup command. DBGrid1 stays empty until setRows.
  DBGrid1 = serialGrid(this, "DBGrid1", "Seri Numarası Listesi", QAbstractItemView::SingleSelection);
  DBGrid2 = serialGrid(this, "DBGrid2", "İşlem Yapılabilecek Seri Numaraları", QAbstractItemView::ExtendedSelection);
  DBGrid2->setDataset(&DataModule1->ADOQuerySeri_no_Duzenle);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* isle = PopupMenu1->addAction(L("Seçili Seri Numaralarını İşleme Koy"));
  isle->setObjectName(QStringLiteral("SeciliSeriNumaralariniIslemeKoy1"));
  connectGuarded(isle, &QAction::triggered, this, [this] { SeciliSeriNumaralariniIslemeKoyClick(); });
  DBGrid2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid2->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid2->view()->viewport()->mapToGlobal(at)); });
  connectGuarded(DBGrid2->view(), &QAbstractItemView::doubleClicked, this, [this] { DBGrid2DblClick(); });

  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setFixedWidth(100);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  SpinEdit1 = spinEdit(this, "SpinEdit1");
  SpinEdit2 = spinEdit(this, "SpinEdit2");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  // The hidden memo carries the lines of a file from BitBtn4Click to Button1Click.
  Memo1->hide();

  BitBtn1 = namedButton(this, "BitBtn1", L("Oku"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Seri Üret"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Sil (F10)"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Dışardan Veri Al"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Kapat"));
  Button1 = namedButton(this, "Button1", L("TXT'den Oku"));
  Button1->hide();
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* item = new QGridLayout;
  item->addWidget(namedLabel(this, "Label1", L(boxes.codeCaption)), 0, 0);
  item->addWidget(itemCode_, 0, 1);
  item->addWidget(namedLabel(this, "Label2", L(boxes.nameCaption)), 1, 0);
  item->addWidget(itemName_, 1, 1);
  layout->addLayout(item);

  auto* grids = new QHBoxLayout;
  grids->addWidget(DBGrid1, 1);
  grids->addWidget(DBGrid2, 1);
  layout->addLayout(grids, 1);

  auto* entry = new QGridLayout;
  entry->addWidget(namedLabel(this, "Label3", L("Ön Ek")), 0, 0);
  entry->addWidget(namedLabel(this, "Label4", L("Seri No")), 0, 1);
  entry->addWidget(namedLabel(this, "Label5", L("Artım")), 0, 2);
  entry->addWidget(namedLabel(this, "Label6", L("Adet")), 0, 3);
  entry->addWidget(Edit2, 1, 0);
  entry->addWidget(Edit1, 1, 1);
  entry->addWidget(SpinEdit1, 1, 2);
  entry->addWidget(SpinEdit2, 1, 3);
  entry->addWidget(BitBtn1, 1, 4);
  entry->addWidget(BitBtn2, 1, 5);
  entry->setColumnStretch(1, 1);
  layout->addLayout(entry);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn3);
  buttons->addWidget(BitBtn4);
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn5);
  layout->addLayout(buttons);

  setTabOrder(Edit2, Edit1);
  setTabOrder(Edit1, SpinEdit1);
  setTabOrder(SpinEdit1, SpinEdit2);
  resize(660, 460);
  // Key events go to the focused child first, not to the dialog, so the filter is set on the
  // application; the destructor has to take it off again.
  qApp->installEventFilter(this);
}

SeriListesiDialog::~SeriListesiDialog() {
  // Done first, so that no event reaches eventFilter while the object is being torn down. The
  // grids are children and die later, in the base destructor; detaching them ends their tie to
  // datasets the dialog doesn't own.
  qApp->removeEventFilter(this);
  DBGrid1->setDataset(nullptr);
  DBGrid2->setDataset(nullptr);
}

void SeriListesiDialog::setRows(Dataset* rows) {
  rows_ = rows;
  DBGrid1->setDataset(rows);
}

// An exact, case-sensitive match. A closed query offers nothing, so every serial then counts as
// not offered.
bool SeriListesiDialog::offered(const QString& serial) const {
  return serialsOf(DataModule1->ADOQuerySeri_no_Duzenle).contains(serial);
}

bool SeriListesiDialog::onLine(const QString& serial) const { return rows_ && serialsOf(*rows_).contains(serial); }

bool SeriListesiDialog::refused(const QString& serial) const { return !offered(serial); }

// The transaction has to run on the connection that writes the rows; ADOZNT steps in while there
// are no rows or they have no connection.
Connection& SeriListesiDialog::connection() const {
  return rows_ && rows_->connection() ? *rows_->connection() : DataModule1->ADOZNT;
}

// Opens a transaction only where scope fits writes_. With Writes::BySerial a Command call just
// runs its action and each Serial call inside gets its own transaction, so an error in the third
// serial leaves the first two stored. Otherwise the Command call holds the transaction and the
// Serial calls inside run plainly, so the same error undoes all of them. Either way change doesn't
// open one transaction inside another.
template <class Action>
void SeriListesiDialog::change(Scope scope, Action&& action) {
  if ((scope == Scope::Serial) != (writes_ == Writes::BySerial)) {
    action();
    return;
  }
  Transaction t(connection());
  action();
  t.commit();
}

// onLine also sees rows posted a moment ago, so a serial repeated within one series or file is
// added once.
void SeriListesiDialog::addSerial(const QString& serial) {
  if (!rows_ || serial.isEmpty() || onLine(serial)) return;
  change(Scope::Serial, [&] {
    if (!rows_->active()) rows_->open();
    EditScope row(*rows_, EditScope::Append);
    rows_->field(serialField()).setValue(serial);
    row.post();
  });
}

void SeriListesiDialog::clearEntry() {
  Edit1->clear();
  Edit1->setFocus();
}

void SeriListesiDialog::BitBtn1Click() { readSerial(Edit1->text().trimmed()); }

// A refused serial is cleared without a word, so the next one can be typed.
void SeriListesiDialog::readSerial(const QString& serial) {
  if (serial.isEmpty()) return;
  // The check applies only when the setting reads exactly True; otherwise a serial that isn't on
  // offer is accepted.
  if (setting(QStringLiteral("Onc_Seri_No_Kont")) == QLatin1String("True") && refused(serial)) {
    clearEntry();
    return;
  }
  // A serial already present stays in Edit1 and nothing is refreshed, unlike a refused one, which
  // is cleared.
  if (onLine(serial)) return;
  addSerial(serial);
  clearEntry();
  Seri_Listesi_Yenile();
}

// The serials are the prefix followed by first + i * step, i from 0 to the
// count less one, in the shortest decimal form; what was added before the
// serial that ends the series stays.
void SeriListesiDialog::BitBtn2Click() {
  const std::optional<double> first = seriesStart(Edit1->text());
  if (!first) {
    dialogs::warning(L("Seri Üretmek İçin Başlangıç Numarasını Sayı Olarak Giriniz...!"), L("Seri Üret"));
    Edit1->setFocus();
    return;
  }
  // With prefix A, start 10, step 5 and count 3 the series is A10, A15, A20.
  const QStringList series = serialSeries(Edit2->text(), *first, SpinEdit1->value(), SpinEdit2->value());
  if (rows_) {
    change(Scope::Command, [&] {
      for (QString serial : series) {
        serial = serial.trimmed();
        const SeriesStep step = seriesStep(serial);
        // Leaving the loop with break, not a throw, lets change reach its commit, which is how the
        // serials added so far stay. A step that is neither Stop nor Add skips this serial and
        // goes on with the next.
        if (step == SeriesStep::Stop) break;
        if (step == SeriesStep::Add) addSerial(serial);
      }
    });
  }
  clearEntry();
  Seri_Listesi_Yenile();
}

void SeriListesiDialog::BitBtn3Click() {
  if (!rows_ || !rows_->active() || rows_->isEmpty()) return;
  // The current record decides what is deleted; its serial is read here so that the question can
  // name it.
  const QString serial = rows_->field(serialField()).asString();
  if (dialogs::question(serial + L(" Seri Numaralı Ürünü Silmek İstediğinize Eminmisiniz...?"),
                        L("Seri Numarası Silme")) != dialogs::Answer::Yes)
    return;
  change(Scope::Serial, [this] { rows_->deleteRecord(); });
  Seri_Listesi_Yenile();
}

void SeriListesiDialog::BitBtn4Click() {
  const std::optional<QString> path = dialogs::openFileName(L("Dışardan Veri Al"), QString(),
                                                            L("Metin Dosyaları (*.txt)|*.txt|Tüm Dosyalar (*.*)|*.*"));
  if (!path) return;
  QStringList lines;
  QString error;
  if (!readTextLines(*path, &lines, &error)) {
    dialogs::error(L("Dosya Okunamadı...!\n") + error, L("Dışardan Veri Al"));
    return;
  }
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
  Button1Click();
}

// Every line of the memo as if typed into Edit1 and read.
void SeriListesiDialog::Button1Click() {
  if (!rows_) return;
  const QStringList lines = Memo1->toPlainText().split(QLatin1Char('\n'));
  change(Scope::Command, [&] {
    for (const QString& line : lines) {
      if (line.trimmed().isEmpty()) continue;
      // Passing through Edit1 gives each line the trimming, the setting's check and the refresh of
      // a typed serial. Text left there by a duplicate is replaced by the next line.
      Edit1->setText(line);
      BitBtn1Click();
    }
  });
}

void SeriListesiDialog::DBGrid2DblClick() {
  Dataset& list = DataModule1->ADOQuerySeri_no_Duzenle;
  if (!list.active() || list.isEmpty()) return;
  // Takes the current record of the offered list, not the clicked index, so it relies on the
  // double click having made that row current.
  addOffered({list.field(serialField()).asString()});
}

void SeriListesiDialog::SeciliSeriNumaralariniIslemeKoyClick() {
  const QStringList all = serialsOf(DataModule1->ADOQuerySeri_no_Duzenle);
  QList<int> rows;
  for (const QModelIndex& index : DBGrid2->view()->selectionModel()->selectedRows()) {
    // View rows and dataset rows can differ, so each is translated, and one without a matching
    // serial is dropped.
    const int row = DBGrid2->datasetRow(index.row());
    if (row >= 0 && row < all.size()) rows << row;
  }
  // selectedRows() promises no order; sorting brings back list order, so rows 4, 1 and 2 are added
  // as 1, 2, 4. The texts are copied out before adding, since the refresh afterwards may change
  // the offered list.
  std::sort(rows.begin(), rows.end());
  QStringList chosen;
  for (int row : rows) chosen << all.at(row);
  addOffered(chosen);
}

// Offered serials are added without the Onc_Seri_No_Kont test: the list
// holds only serials the line may use.
void SeriListesiDialog::addOffered(const QStringList& serials) {
  if (!rows_ || serials.isEmpty()) return;
  change(Scope::Command, [&] {
    for (const QString& serial : serials) addSerial(serial.trimmed());
  });
  Seri_Listesi_Yenile();
}

void SeriListesiDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // An exception must not leave a Qt event handler, so the refresh runs under guard. It happens on
  // every show, so a dialog shown again refreshes its lists.
  guard([this] { Seri_Listesi_Yenile(); });
  Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

// F10 deletes from any control of the editor.
bool SeriListesiDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // An application filter sees keys meant for other windows as well, so the press counts just when
  // this dialog's focused control receives it.
  if (!focusedReceiver(this, watched)) return false;
  if (type == QEvent::ShortcutOverride) {
    // Accepting the override keeps Qt from using F10 as a shortcut; the key then arrives as a
    // KeyPress, which does the deletion.
    event->accept();
    return true;
  }
  guard([this] { BitBtn3Click(); });
  return true;
}

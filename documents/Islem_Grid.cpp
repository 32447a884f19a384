/*
 * Shows the layout rows of one document kind in a table and saves each accepted edit at once.
 * fill() reads the rows into rows_ and builds the cells from them, cellChanged() checks an edit
 * and stores it, and move() or a typed position changes the order and has the table filled again.
 * Table row r and rows_[r] stand for the same record, which the other methods rely on. While
 * filling_ is set, changes made by the code itself are not taken for edits. done() saves a value
 * still being typed before it closes the dialog and has the opener lay out its grid.
 */
#include "documents/Islem_Grid.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

constexpr int kKeyRole = Qt::UserRole;  // the row's Kayit_No, on every cell

// A read-only cell; the editor's own columns add what they allow.
QTableWidgetItem* cell(const QString& text, qint64 key) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setData(kKeyRole, key);
  return item;
}

QTableWidgetItem* checkCell(bool on, qint64 key) {
  auto* item = cell(QString(), key);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // The flag alone draws no box: Qt shows one only when the item also holds a check state, so it
  // is set for "off" too.
  item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return item;
}

// The 'g' format drops trailing zeros: 80.0 shows as "80" and 62.5 as "62.5".
QString widthText(double width) { return QString::number(width, 'g', 10); }

}  // namespace

TFormIslem_Grid::TFormIslem_Grid(const QString& kind, QWidget* opener, QWidget* parent)
    : QDialog(parent), kind_(kind), opener_(opener) {
  setObjectName(L("FormIslem_Grid"));
  setWindowTitle(L("Grid Yapısı"));
  resize(620, 480);

  auto* layout = new QHBoxLayout(this);
  dxDBGrid1 = new QTableWidget(0, 5, this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setHorizontalHeaderLabels({L("Görüntü"), L("Atla"), L("Sıra"), L("Alan"), L("Genişlik")});
  dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  dxDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
  dxDBGrid1->verticalHeader()->setVisible(false);
  dxDBGrid1->setColumnWidth(Goruntu, 85);
  dxDBGrid1->setColumnWidth(Atla, 50);
  dxDBGrid1->setColumnWidth(Sira, 50);
  dxDBGrid1->setColumnWidth(Genislik, 80);
  dxDBGrid1->horizontalHeader()->setSectionResizeMode(Alan, QHeaderView::Stretch);
  dxDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(dxDBGrid1, 1);

  auto* side = new QVBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("▲ Yukarı"));
  BitBtn2 = namedButton(this, "BitBtn2", L("▼ Aşağı"));
  BitBtn3 = namedButton(this, "BitBtn3", L("&Kapat"));
  side->addWidget(BitBtn1);
  side->addWidget(BitBtn2);
  side->addStretch(1);
  side->addWidget(BitBtn3);
  layout->addLayout(side);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { guard([this] { BitBtn2Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
  // itemChanged also fires for changes made in code, the first fill below included, which is why
  // cellChanged() looks at filling_ first.
  connect(dxDBGrid1, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { guard([this, item] { cellChanged(item); }); });

  // 0 is the key for "no row", so the cursor starts on the first row.
  guard([this] { fill(0); });
}

TFormIslem_Grid::~TFormIslem_Grid() = default;

// Reads the rows again and rebuilds every cell. The cursor goes to the row whose Kayit_No is
// current, wherever it now stands, or to the first row when none matches; the column is kept.
void TFormIslem_Grid::fill(qint64 current) {
  // Read before filling_ is set: if the read throws, the flag is not left on, which would make
  // cellChanged() ignore later edits.
  rows_ = islemGridSatirlari(kind_);
  filling_ = true;
  // currentColumn() is -1 while the table has no current cell; column 0 is used then.
  const int column = qMax(0, dxDBGrid1->currentColumn());
  dxDBGrid1->setRowCount(int(rows_.size()));
  int at = 0;
  for (int r = 0; r < rows_.size(); ++r) {
    const IslemGridSatiri& s = rows_.at(r);
    if (s.kayitNo == current) at = r;
    dxDBGrid1->setItem(r, Goruntu, checkCell(s.goruntu, s.kayitNo));
    QTableWidgetItem* atla = checkCell(s.atla, s.kayitNo);
    atla->setTextAlignment(Qt::AlignCenter);
    dxDBGrid1->setItem(r, Atla, atla);
    QTableWidgetItem* sira = cell(QString::number(s.sira), s.kayitNo);
    // Editability is given as the cell is made, so turning it on later needs a new fill.
    if (siraEditable_) sira->setFlags(sira->flags() | Qt::ItemIsEditable);
    dxDBGrid1->setItem(r, Sira, sira);
    QTableWidgetItem* alan = cell(s.label, s.kayitNo);
    alan->setToolTip(s.alan);
    dxDBGrid1->setItem(r, Alan, alan);
    QTableWidgetItem* width = cell(widthText(s.genislik), s.kayitNo);
    width->setFlags(width->flags() | Qt::ItemIsEditable);
    width->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->setItem(r, Genislik, width);
  }
  filling_ = false;
  if (!rows_.isEmpty()) dxDBGrid1->setCurrentCell(at, column);
}

qint64 TFormIslem_Grid::currentKey() const {
  const int r = dxDBGrid1->currentRow();
  return r >= 0 && r < rows_.size() ? rows_.at(r).kayitNo : 0;
}

void TFormIslem_Grid::cellChanged(QTableWidgetItem* item) {
  if (filling_) return;
  const int r = item->row();
  if (r < 0 || r >= rows_.size()) return;
  // The edit goes into a copy, so a refused value leaves rows_ as it was and the old text can be
  // taken from it.
  IslemGridSatiri s = rows_.at(r);
  const auto refuse = [&](const QString& shown) {
    // setText() emits itemChanged again; without the flag the restored text would come back here
    // as a new edit and be saved.
    filling_ = true;
    item->setText(shown);
    filling_ = false;
  };
  switch (item->column()) {
    case Goruntu: s.goruntu = item->checkState() == Qt::Checked; break;
    case Atla: s.atla = item->checkState() == Qt::Checked; break;
    case Genislik: {
      bool ok = false;
      const double width = item->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
      if (!ok || width < 0 || width > 5000) return refuse(widthText(s.genislik));
      s.genislik = width;
      break;
    }
    case Sira: {
      bool ok = false;
      const int sira = item->text().trimmed().toInt(&ok);
      // Whole numbers from 0 to 32767 pass. An empty cell, "3,5" or "-1" puts the former position
      // back.
      if (!ok || sira < 0 || sira > 32767) return refuse(QString::number(s.sira));
      s.sira = sira;
      break;
    }
    default: return;
  }
  // Saved first: if this throws, rows_ still holds the last stored values.
  saveIslemGridSatiri(s);
  rows_[r] = s;
  // A typed position puts the row where it now belongs.
  if (item->column() == Sira) {
    const qint64 key = s.kayitNo;
    // Queued because fill() replaces the items, and the one whose change is being handled here
    // would be deleted under its own signal. The key is carried instead of the row number, which
    // may be another after the new ordering.
    QMetaObject::invokeMethod(
        this, [this, key] { guard([this, key] { fill(key); }); }, Qt::QueuedConnection);
  }
}

void TFormIslem_Grid::BitBtn1Click() { move(-1); }
void TFormIslem_Grid::BitBtn2Click() { move(+1); }

void TFormIslem_Grid::move(int step) {
  const qint64 key = currentKey();
  // A false result means that nothing moved, so the table is left alone.
  if (key == 0 || !moveIslemGridSatiri(kind_, key, step)) return;
  // Painting is held back so that the rebuilt table appears in one step.
  dxDBGrid1->setUpdatesEnabled(false);
  fill(key);
  dxDBGrid1->setUpdatesEnabled(true);
}

void TFormIslem_Grid::siraDuzenlenir() {
  // There is no way back to fixed positions in this dialog; a second F12 does nothing.
  if (siraEditable_) return;
  siraEditable_ = true;
  fill(currentKey());
}

void TFormIslem_Grid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
    guard([this] { siraDuzenlenir(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every way out keeps the changes: Esc and the close box close as Kapat.
void TFormIslem_Grid::reject() { accept(); }

void TFormIslem_Grid::done(int result) {
  // A value still in its cell editor is saved first.
  if (QWidget* focus = QApplication::focusWidget(); focus && dxDBGrid1->viewport()->isAncestorOf(focus)) {
    // The focus may sit on a widget inside the cell editor, while the delegate knows only the
    // editor itself. The loop climbs to the viewport's direct child, which is that editor.
    QWidget* editor = focus;
    while (editor->parentWidget() && editor->parentWidget() != dxDBGrid1->viewport()) editor = editor->parentWidget();
    // Committing writes the text to the cell, so cellChanged() checks and saves it here. It has to
    // come before the editor is closed, which drops the text.
    Q_EMIT dxDBGrid1->itemDelegate()->commitData(editor);
    Q_EMIT dxDBGrid1->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  // The dialog closes first. The opener is then called directly, so its grid is laid out before
  // done() returns; if it has been destroyed meanwhile, opener_ is null and the call is left out.
  QDialog::done(result);
  // The opener lays its grid out by what the editor left.
  if (QWidget* opener = opener_.data(); opener && opener->metaObject()->indexOfMethod("Grid_Duzenle()") >= 0)
    guard([opener] { QMetaObject::invokeMethod(opener, "Grid_Duzenle", Qt::DirectConnection); });
}

/*
 * Fills a table from the list cinsAraDizayn() returns and hands each accepted edit to
 * saveCinsAraKolon() at once, so closing the dialog has nothing left to save. Row r of the table
 * stands for rows_[r], and fill() rebuilds both together. Ticks, captions and widths come in
 * through cellChanged(), colours through chooseColour(), and a move changes the stored order and
 * then fills the table again. filling_ is raised while the code itself writes to cells, which
 * keeps those writes from being taken for the user's edits.
 */
#include "stock/CinsGrid.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/ColorValue.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

namespace {

// A negative value means no colour and leaves the cell empty; 0 is a colour and shows as "0".
QString colourCell(int colour) { return colour < 0 ? QString() : QString::number(colour); }

// A stored colour value as the colour to paint; invalid when there is none.
QColor paintColour(int colour) {
  if (colour < 0) return {};
  // A value that cannot be converted also ends as an invalid colour, and the row then keeps the
  // default colours.
  return colorvalue::toColor(QString::number(colour)).value_or(QColor());
}

}  // namespace

TFormCinsGrid::TFormCinsGrid(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCinsGrid"));
  setWindowTitle(L("Stok Ara Tablo Yapısı"));
  resize(700, 440);

  auto* layout = new QHBoxLayout(this);
  DBGrid1 = new QTableWidget(0, 5, this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setHorizontalHeaderLabels({L("Görüntü"), L("Etiket"), L("Genişlik"), L("Renk"), L("Yazı Rengi")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setColumnWidth(Goruntu, 75);
  DBGrid1->setColumnWidth(Etiket, 180);
  DBGrid1->setColumnWidth(Genislik, 80);
  DBGrid1->setColumnWidth(Renk, 90);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGrid1, 1);

  auto* side = new QVBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("▲ Yukarı"));
  BitBtn2 = namedButton(this, "BitBtn2", L("▼ Aşağı"));
  BitBtnRenk = namedButton(this, "BitBtnRenk", L("Renk..."));
  BitBtnYazi_Rengi = namedButton(this, "BitBtnYazi_Rengi", L("Yazı Rengi..."));
  BitBtnCikis = namedButton(this, "BitBtnCikis", L("Çıkış"));
  side->addWidget(BitBtn1);
  side->addWidget(BitBtn2);
  side->addSpacing(12);
  side->addWidget(BitBtnRenk);
  side->addWidget(BitBtnYazi_Rengi);
  side->addStretch(1);
  side->addWidget(BitBtnCikis);
  layout->addLayout(side);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { guard([this] { BitBtn2Click(); }); });
  connect(BitBtnRenk, &QPushButton::clicked, this, [this] { guard([this] { chooseColour(Renk); }); });
  connect(BitBtnYazi_Rengi, &QPushButton::clicked, this, [this] { guard([this] { chooseColour(Yazi_Rengi); }); });
  connect(BitBtnCikis, &QPushButton::clicked, this, &QDialog::accept);
  connect(DBGrid1, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { guard([this, item] { cellChanged(item); }); });
  // A double click on a colour cell asks for the colour.
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    // The cast holds because the enum's values are the table's column numbers, 3 and 4 for the two
    // colours.
    if (column == Renk || column == Yazi_Rengi) guard([this, column] { chooseColour(Column(column)); });
  });

  guard([this] { fill(0); });
}

TFormCinsGrid::~TFormCinsGrid() = default;

void TFormCinsGrid::fill(int current) {
  // Replaced before any cell is written, since paintRow() looks its colours up in rows_ by row
  // number.
  rows_ = cinsAraDizayn();
  filling_ = true;
  DBGrid1->setRowCount(int(rows_.size()));
  for (int r = 0; r < rows_.size(); ++r) {
    const CinsAraKolon& k = rows_.at(r);
    auto* shown = new QTableWidgetItem;
    // Without the editable flag the cell takes no text; the user changes it by its check box
    // alone.
    shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    shown->setCheckState(k.visible ? Qt::Checked : Qt::Unchecked);
    shown->setToolTip(k.field);
    DBGrid1->setItem(r, Goruntu, shown);
    DBGrid1->setItem(r, Etiket, new QTableWidgetItem(k.caption));
    DBGrid1->setItem(r, Genislik, new QTableWidgetItem(QString::number(k.width)));
    for (const Column c : {Renk, Yazi_Rengi}) {
      auto* item = new QTableWidgetItem(colourCell(c == Renk ? k.colour : k.textColour));
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);  // chosen through the colour dialog
      DBGrid1->setItem(r, c, item);
    }
    paintRow(r);
  }
  filling_ = false;
  // The wanted row is brought into range: row 7 of a list of 5 becomes row 4. An empty list has no
  // valid range, hence the test.
  if (!rows_.isEmpty()) DBGrid1->setCurrentCell(qBound(0, current, int(rows_.size()) - 1), Etiket);
}

// Each row on its own colours: text in Text_Renk, background in Renk.
void TFormCinsGrid::paintRow(int row) {
  const CinsAraKolon& k = rows_.at(row);
  const QColor back = paintColour(k.colour);
  const QColor text = paintColour(k.textColour);
  // fill() calls this with the flag already up. Clearing it at the end instead of restoring it
  // would let the rest of the fill pass as edits and be saved.
  const bool was = filling_;
  filling_ = true;
  for (int c = 0; c < DBGrid1->columnCount(); ++c) {
    QTableWidgetItem* item = DBGrid1->item(row, c);
    if (!item) continue;
    // An empty variant clears the role, so a row without a colour returns to the table's own.
    item->setData(Qt::BackgroundRole, back.isValid() ? QVariant(QBrush(back)) : QVariant());
    item->setData(Qt::ForegroundRole, text.isValid() ? QVariant(QBrush(text)) : QVariant());
  }
  filling_ = was;
}

void TFormCinsGrid::cellChanged(QTableWidgetItem* item) {
  if (filling_) return;
  const int r = item->row();
  if (r < 0 || r >= rows_.size()) return;
  CinsAraKolon& k = rows_[r];
  switch (item->column()) {
    case Goruntu:
      k.visible = item->checkState() == Qt::Checked;
      break;
    case Etiket:
      k.caption = item->text().left(50);
      break;
    case Genislik: {
      bool ok = false;
      const int width = item->text().trimmed().toInt(&ok);
      // Widths from 0 to 2000 are taken: " 80 " gives 80, while "80px" and "-5" are refused.
      if (ok && width >= 0 && width <= 2000) {
        k.width = width;
      } else {
        // Not a width: the cell shows the one kept.
        filling_ = true;
        item->setText(QString::number(k.width));
        filling_ = false;
        return;
      }
      break;
    }
    default:
      // Colour cells are saved by chooseColour() itself.
      return;
  }
  saveCinsAraKolon(k);
}

void TFormCinsGrid::chooseColour(Column column) {
  const int r = DBGrid1->currentRow();
  if (r < 0 || r >= rows_.size() || (column != Renk && column != Yazi_Rengi)) return;
  CinsAraKolon& k = rows_[r];
  // A reference into rows_, so setting target changes the row that is saved below.
  int& target = column == Renk ? k.colour : k.textColour;
  const QColor start = paintColour(target);
  const auto chosen = dialogs::chooseColor(start.isValid() ? start : (column == Renk ? QColor(Qt::white) : QColor(Qt::black)),
                                           column == Renk ? L("Renk") : L("Yazı Rengi"));
  if (!chosen) return;
  target = colorvalue::toText(*chosen).toInt();
  saveCinsAraKolon(k);
  filling_ = true;
  DBGrid1->item(r, column)->setText(colourCell(target));
  filling_ = false;
  paintRow(r);
}

void TFormCinsGrid::BitBtn1Click() { move(-1); }
void TFormCinsGrid::BitBtn2Click() { move(+1); }

void TFormCinsGrid::move(int step) {
  const int r = DBGrid1->currentRow();
  if (r < 0 || r >= rows_.size()) return;
  // The row is named by its stored order value, not by its place in the table; a refused move
  // leaves the table as it is.
  if (!moveCinsAraKolon(rows_.at(r).order, step)) return;
  // Read before fill(), which puts the cursor in the caption column.
  const int column = qMax(0, DBGrid1->currentColumn());
  DBGrid1->setUpdatesEnabled(false);
  fill(r + step);
  DBGrid1->setCurrentCell(r + step, column);
  DBGrid1->setUpdatesEnabled(true);
}

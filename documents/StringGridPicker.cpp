/*
 * Gives a pick dialog a read-only text grid and turns its current line into the dialog's answer.
 * The constructor builds the grid and passes it to PickerDialog as its list. After that setTitles
 * fixes the number of columns and setRows fills and widens them, so the titles come first. The
 * answer is read back from the grid's cells through currentRow and rowTexts; no separate copy of
 * the rows is kept.
 */
#include "documents/StringGridPicker.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/Fields.h"

StringGridPicker::StringGridPicker(QWidget* parent, bool fixedRow) : PickerDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName(L("StringGrid1"));
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab moves on to the next control instead of from cell to cell.
  StringGrid1->setTabKeyNavigation(false);
  StringGrid1->setWordWrap(false);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setVisible(fixedRow);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->horizontalHeader()->setSectionsClickable(false);
  layout->addWidget(StringGrid1, 1);
  setList(StringGrid1);
  addOkCancel(layout);
}

void StringGridPicker::setTitles(const QStringList& titles, const QVector<int>& widths) {
  // Widths alone are enough to make columns, for a grid without titles: no titles and three widths
  // give three columns.
  StringGrid1->setColumnCount(std::max(int(titles.size()), int(widths.size())));
  // isHidden tells whether the header was switched off, and answers rightly even before the dialog
  // is on screen, when isVisible would still be false.
  if (!StringGrid1->horizontalHeader()->isHidden() || !titles.isEmpty()) StringGrid1->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < widths.size(); ++c) StringGrid1->setColumnWidth(c, widths.at(c));
}

void StringGridPicker::setRows(const QVector<QStringList>& rows) {
  StringGrid1->clearContents();
  StringGrid1->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < StringGrid1->columnCount(); ++c)
      StringGrid1->setItem(r, c, new QTableWidgetItem(c < rows.at(r).size() ? rows.at(r).at(c) : QString()));
  // A column is at least as wide as its title and its texts.
  QHeaderView* header = StringGrid1->horizontalHeader();
  // Columns only grow here. With a column of 80 pixels, a longest text of 95 asks for 95 + 12 =
  // 107 and widens it, while one of 50 asks for 62 and leaves it at 80. A later call with shorter
  // texts does not narrow it again.
  for (int c = 0; c < StringGrid1->columnCount(); ++c) {
    int wanted = 0;
    const QFontMetrics metrics(StringGrid1->font());
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
      if (const QTableWidgetItem* item = StringGrid1->item(r, c))
        wanted = std::max(wanted, metrics.horizontalAdvance(item->text()) + 12);
    if (!header->isHidden()) wanted = std::max(wanted, header->sectionSizeHint(c));
    if (wanted > StringGrid1->columnWidth(c)) StringGrid1->setColumnWidth(c, wanted);
  }
  if (!rows.isEmpty()) StringGrid1->setCurrentCell(0, 0);
}

QStringList StringGridPicker::rowTexts(int row) const {
  QStringList out;
  if (row < 0 || row >= StringGrid1->rowCount()) return out;
  for (int c = 0; c < StringGrid1->columnCount(); ++c) {
    const QTableWidgetItem* item = StringGrid1->item(row, c);
    // A cell without an item still gives an empty text, so positions in the list match the column
    // numbers.
    out << (item ? item->text() : QString());
  }
  return out;
}

int StringGridPicker::currentRow() const {
  const int row = StringGrid1->currentRow();
  return row >= 0 && row < StringGrid1->rowCount() ? row : -1;
}

QVariant StringGridPicker::chosen() const {
  const int row = currentRow();
  // No row gives an invalid QVariant, which differs from a row of blank cells: that gives a list
  // of empty texts.
  if (row < 0) return {};
  return rowTexts(row);
}

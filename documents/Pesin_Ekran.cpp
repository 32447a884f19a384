/*
 * Fills the inherited string grid either with single texts or with a titled table, and hands back
 * the first cell of the current row. An opener calls setTexts or setTable after construction.
 */
#include "documents/Pesin_Ekran.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "data/Fields.h"

TFormPesin_Ekran* FormPesin_Ekran = nullptr;

TFormPesin_Ekran::TFormPesin_Ekran(QWidget* parent) : StringGridPicker(parent, false) {
  setObjectName(L("FormPesin_Ekran"));
  setTitles({}, {200});
  setFixedSize(240, 230);
  FormPesin_Ekran = this;
}

TFormPesin_Ekran::~TFormPesin_Ekran() {
  if (FormPesin_Ekran == this) FormPesin_Ekran = nullptr;
}

void TFormPesin_Ekran::setTexts(const QStringList& texts) {
  QVector<QStringList> rows;
  for (const QString& t : texts) rows.append({t});
  setRows(rows);
}

void TFormPesin_Ekran::setTable(const QStringList& titles, const QVector<QStringList>& rows, bool okOnly) {
  StringGrid1->horizontalHeader()->setVisible(true);
  setTitles(titles, QVector<int>(titles.size(), 100));
  setRows(rows);
  // BitBtn2 is tested first, as the base class may have made none.
  if (okOnly && BitBtn2) BitBtn2->hide();
  setFixedSize(453, 230);
}

void TFormPesin_Ekran::showEvent(QShowEvent* event) {
  StringGridPicker::showEvent(event);
  StringGrid1->setFocus();
}

QVariant TFormPesin_Ekran::chosen() const {
  const int row = currentRow();
  // No current row gives an invalid QVariant, which differs from an empty text chosen.
  if (row < 0) return {};
  return rowTexts(row).value(0);
}

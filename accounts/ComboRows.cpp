/*
 * Fills combo boxes from small tables, through an open dataset or a query of its own, and selects
 * items by their text.
 */
#include "accounts/ComboRows.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QStringList>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

// Rows are read by number through valueAt, without stepping the list's cursor.
void listRowsIn(DBComboBox* box, Dataset& list, const QString& column, Dataset& bound, const QString& field) {
  QStringList items;
  if (list.active()) {
    const int at = list.field(column).index();
    for (int row = 0; row < list.recordCount(); ++row) items << list.valueAt(row, at).toString();
  }
  box->clear();
  box->addItems(items);
  box->bind(&bound, field);
}

void listCurrenciesIn(QComboBox* box) {
  Connection& c = DataModule1->ADOZNT;
  QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma From Para Where Kisaltma Is Not Null Order By Kisaltma"), {});
  while (q.next()) box->addItem(q.value(0).toString());
  c.release(q);
  // findText gives -1 for a currency the box lacks; the selection then stays as it was.
  const int own = box->findText(setting(QStringLiteral("Islem_Kur")));
  if (own >= 0) box->setCurrentIndex(own);
}

void chooseCurrency(QComboBox* box, const QString& code) {
  if (code.isEmpty()) return;
  if (box->findText(code) < 0) box->addItem(code);
  box->setCurrentIndex(box->findText(code));
}

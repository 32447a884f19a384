#include "accounts/ComboRows.h"

#include <QStringList>

#include "platform/DataControls.h"
#include "platform/Dataset.h"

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

/*
 * Makes the rate grid and ties it to the caller's dataset, which stays the caller's. Call make
 * first, then bind, and dropAppendedRow as the user moves through the rows.
 */
#include "documents/RateGrid.h"

#include <QApplication>
#include <QTableView>

#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"

namespace rategrid {

DataGrid* make(QWidget* parent) {
  auto* grid = new DataGrid(parent);
  grid->setObjectName(L("DBGrid1"));
  return grid;
}

void bind(DataGrid* grid, Dataset* rates, const QString& kurFormat) {
  if (rates && !rates->active()) rates->open();
  GridColumn kisaltma;
  kisaltma.fieldName = L("Kisaltma");
  kisaltma.caption = L("Kısaltma");
  kisaltma.readOnly = true;
  kisaltma.width = 85;
  kisaltma.name = L("DBGrid1Kisaltma");
  GridColumn doviz;
  doviz.fieldName = L("Doviz");
  doviz.caption = L("Döviz");
  doviz.readOnly = true;
  doviz.width = 165;
  doviz.name = L("DBGrid1Doviz");
  GridColumn kur;
  kur.fieldName = L("Kur");
  kur.caption = L("Kur");
  kur.width = 170;
  kur.name = L("DBGrid1Kur");
  // The field's type is known only once the dataset is open, hence the opening at the top. A null
  // dataset still gets its three columns.
  const Field* field = rates && rates->active() ? rates->findField(L("Kur")) : nullptr;
  if (field && field->dataType() == FieldType::Float) kur.displayFormat = kurFormat;
  grid->setColumns({kisaltma, doviz, kur});
  grid->setDataset(rates);
}

void dropAppendedRow(DataGrid* grid) {
  Dataset* rows = grid->dataset();
  // A row with anything typed in it counts as modified and is kept.
  if (rows && rows->state() == DatasetState::Insert && !rows->modified()) rows->cancel();
}

}  // namespace rategrid

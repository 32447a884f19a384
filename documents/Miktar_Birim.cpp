/*
 * Lists the units of one item and hands back the name of the current row's unit. The constructor
 * only prepares the query; showEvent runs it, so the Mal_Kodu parameter has to be set before the
 * dialog is shown.
 */
#include "documents/Miktar_Birim.h"

#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

TFormMiktar_Birim* FormMiktar_Birim = nullptr;

TFormMiktar_Birim::TFormMiktar_Birim(QWidget* parent)
    : PickerDialog(parent), birim_(std::make_unique<Dataset>()), QueryMiktar_Birim(*birim_) {
  setObjectName(L("FormMiktar_Birim"));
  setWindowTitle(L("Birim"));
  QueryMiktar_Birim.name = L("QueryMiktar_Birim");
  if (DataModule1) QueryMiktar_Birim.setConnection(&DataModule1->ADOZNT);
  QueryMiktar_Birim.setSql(L("Select * from Birim Where Mal_Kodu=:Mal_Kodu"));

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns{{L("Birim"), L("Birim"), 110},
                              {L("Miktar"), L("Miktar"), 80},
                              {L("Fiyat"), L("Fiyat"), 100},
                              {L("Doviz"), L("Döviz"), 60}};
  // The price in the price format, taken as the dialog is made.
  columns[2].displayFormat = Fiyat_Formati;
  // Each column is named after the grid and its field, for example DBGrid1Birim.
  for (GridColumn& c : columns) c.name = L("DBGrid1") + c.fieldName;
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(&QueryMiktar_Birim);
  layout->addWidget(DBGrid1, 1);
  addOkCancel(layout);
  setList(DBGrid1);
  setFixedSize(400, 280);
  FormMiktar_Birim = this;
}

TFormMiktar_Birim::~TFormMiktar_Birim() {
  // The dataset is a member and is destroyed before the base class deletes the child widgets, so
  // the grid must let go of it first.
  DBGrid1->setDataset(nullptr);
  if (FormMiktar_Birim == this) FormMiktar_Birim = nullptr;
}

void TFormMiktar_Birim::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // A list already open is not run again when the dialog is shown once more.
  if (!QueryMiktar_Birim.active()) guard([this] { QueryMiktar_Birim.open(); });
  DBGrid1->view()->setFocus();
}

QVariant TFormMiktar_Birim::chosen() const {
  // With no list or no rows the result is an invalid QVariant, not an empty name.
  if (!QueryMiktar_Birim.active() || QueryMiktar_Birim.isEmpty()) return {};
  return QueryMiktar_Birim.value(L("Birim"));
}

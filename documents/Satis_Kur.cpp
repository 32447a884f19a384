/*
 * Shows a shared currency table in a read-only grid and answers with the current row's code; the
 * table is bound when the dialog is made but opened when it is shown.
 */
#include "documents/Satis_Kur.h"

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

TFormSatis_Kur* FormSatis_Kur = nullptr;

TFormSatis_Kur::TFormSatis_Kur(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormSatis_Kur"));
  setWindowTitle(L("Döviz Bilgileri"));
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns{{L("Kisaltma"), L("Kısaltma"), 90}, {L("Parabirimi"), L("Para Birim"), 150}};
  // The column names come out as DBGrid1Kisaltma and DBGrid1Parabirimi.
  for (GridColumn& c : columns) c.name = L("DBGrid1") + c.fieldName;
  DBGrid1->setColumns(columns);
  if (DataModule2) DBGrid1->setDataset(&DataModule2->TablePara);
  layout->addWidget(DBGrid1, 1);
  addOkCancel(layout);
  setList(DBGrid1);
  setFixedSize(300, 300);
  FormSatis_Kur = this;
}

TFormSatis_Kur::~TFormSatis_Kur() {
  // The grid lets go of the table, which belongs to DataModule2.
  DBGrid1->setDataset(nullptr);
  if (FormSatis_Kur == this) FormSatis_Kur = nullptr;
}

void TFormSatis_Kur::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  if (DataModule2 && !DataModule2->TablePara.active()) guard([] { DataModule2->TablePara.open(); });
  DBGrid1->view()->setFocus();
}

bool TFormSatis_Kur::keyOfDialog(QKeyEvent* event, QWidget*) {
  // Ctrl+Delete deletes no currency here.
  return event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier);
}

QVariant TFormSatis_Kur::chosen() const {
  // An open but empty table has no current row to take a code from, so the answer is an invalid
  // QVariant.
  if (!DataModule2 || !DataModule2->TablePara.active() || DataModule2->TablePara.isEmpty()) return {};
  return textOf(DataModule2->TablePara, L("Kisaltma"));
}

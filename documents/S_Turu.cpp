/*
 * Lists a shared table in a read-only one-column grid and answers with that table's current row;
 * the grid keeps no choice of its own, so the constructor, the destructor and chosen() all work on
 * the one cursor in DataModule2.
 */
#include "documents/S_Turu.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

TFormS_Turu* FormS_Turu = nullptr;

TFormS_Turu::TFormS_Turu(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormS_Turu"));
  setWindowTitle(L("Sipariş Türüleri"));
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  GridColumn name{L("Teklif_Adi"), L("Teklif Adı"), 240};
  name.name = L("DBGrid1Teklif_Adi");
  DBGrid1->setColumns({name});
  QFont bold = DBGrid1->view()->horizontalHeader()->font();
  bold.setBold(true);
  DBGrid1->view()->horizontalHeader()->setFont(bold);
  if (DataModule2) {
    // Opened when closed, as the dialog is made.
    if (!DataModule2->TableTeklif_Cinsi.active()) guard([] { DataModule2->TableTeklif_Cinsi.open(); });
    DBGrid1->setDataset(&DataModule2->TableTeklif_Cinsi);
  }
  layout->addWidget(DBGrid1, 1);
  addOkCancel(layout);
  setList(DBGrid1);
  setFixedSize(300, 300);
  FormS_Turu = this;
}

TFormS_Turu::~TFormS_Turu() {
  // The table belongs to DataModule2, not to the dialog, so the grid lets go of it before the
  // dialog's widgets are deleted.
  DBGrid1->setDataset(nullptr);
  if (FormS_Turu == this) FormS_Turu = nullptr;
}

void TFormS_Turu::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  DBGrid1->view()->setFocus();
}

QVariant TFormS_Turu::chosen() const {
  // An invalid QVariant stands for no choice, as when the table could not be opened.
  if (!DataModule2 || !DataModule2->TableTeklif_Cinsi.active()) return {};
  return rowOf(DataModule2->TableTeklif_Cinsi);
}

/*
 * Lists one field of a dataset and moves that dataset's current row as the user types. bindList
 * sets the dataset, field and columns, and prepareList opens the dataset if needed; Edit1Change
 * then locates rows, and chosen() reads the bound field where the cursor stands. The dataset is
 * borrowed, and its cursor is not put back afterwards.
 */
#include "common/OneColumnPicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

OneColumnPicker::OneColumnPicker(QWidget* parent) : PickerDialog(parent) {
  setFixedSize(300, 400);

  auto* layout = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  Label1 = new QLabel(L("&Arama İşlemi"), this);
  Label1->setObjectName(L("Label1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Label1->setBuddy(Edit1);
  search->addWidget(Label1);
  search->addWidget(Edit1, 1);
  layout->addLayout(search);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  layout->addWidget(DBGrid1, 1);

  addOkCancel(layout);

  setTabOrder(Edit1, DBGrid1->view());
  setTabOrder(DBGrid1->view(), BitBtn1);

  setList(DBGrid1);
  connectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
}

void OneColumnPicker::bindList(Dataset* dataset, const QString& fieldName, const QString& title, int width) {
  dataset_ = dataset;
  field_ = fieldName;
  QVector<GridColumn> columns;
  GridColumn first;
  first.fieldName = fieldName;
  first.caption = title;
  first.width = width;
  first.name = L("DBGrid1") + fieldName;
  columns << first;
  for (const QString& f : hidden_) {
    GridColumn c;
    c.fieldName = f;
    c.visible = false;
    columns << c;
  }
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(dataset);
}

void OneColumnPicker::Edit1Change() {
  Dataset* d = dataset_;
  // Until a list is bound, open and filled there is no row to move to, and typing does nothing.
  if (!d || !d->active() || d->isEmpty() || field_.isEmpty()) return;
  const QString text = Edit1->text();
  if (text.isEmpty()) {
    d->first();
    return;
  }
  LocateOptions prefix;
  prefix.partialKey = true;  // and case-sensitive
  d->locate(field_, text, prefix);
}

void OneColumnPicker::prepareList() {
  if (dataset_ && !dataset_->active()) guard([this] { dataset_->open(); });
  Edit1->setFocus();
}

QVariant OneColumnPicker::chosen() const {
  if (!dataset_ || !dataset_->active() || dataset_->isEmpty() || field_.isEmpty()) return {};
  const Field* f = dataset_->findField(field_);
  if (!f) return {};
  const QVariant v = f->value();
  // A null field becomes an empty string, which is a valid QVariant: PickerDialog::done takes an
  // invalid one as nothing to choose and would turn OK into a cancel.
  return v.isNull() ? QVariant(QStringLiteral("")) : v;
}

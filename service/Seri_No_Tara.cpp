/*
 * Lets the user pick one of the serials a part may take. The rows live in a dataset of
 * DataModule1, not in the dialog: Listele has it filled, the grid shows it, Edit1Exit moves its
 * current row and chosen reads that row. Stok_Kodu, Musteri_no and Label1 must be set before the
 * window is shown, because the first show fills the list.
 */
#include "service/Seri_No_Tara.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

namespace {

Dataset& sntSerials() { return DataModule1->ADOQuerySeri_no_Duzenle; }

}  // namespace

TFormSeri_No_Tara::TFormSeri_No_Tara(QWidget* parent) : PickerDialog(parent) {
  setObjectName(QStringLiteral("FormSeri_No_Tara"));
  setWindowTitle(QStringLiteral("Seri Numarası Tara"));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->hide();
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(Edit1);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setReadOnly(true);
  GridColumn seri{QStringLiteral("Seri_No_Yeni"), QStringLiteral("İşlem Yapılabilecek Seri Numaraları"), 300};
  seri.name = QStringLiteral("DBGrid1Seri_No_Yeni");
  DBGrid1->setColumns({seri});
  DBGrid1->setDataset(&sntSerials());
  layout->addWidget(DBGrid1, 1);
  addOkCancel(layout);
  setList(DBGrid1);
  setTabOrder(Edit1, DBGrid1->view());
  connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
  setFixedSize(340, 380);
}

// The dataset belongs to DataModule1 and not to this dialog, so the grid is detached from it
// first.
TFormSeri_No_Tara::~TFormSeri_No_Tara() { DBGrid1->setDataset(nullptr); }

void TFormSeri_No_Tara::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // A window can get several show events; only the first fills the list, so later ones keep the
  // current row.
  if (!listed_) {
    listed_ = true;
    guard([this] { Listele(); });
  }
  Edit1->setFocus();
}

void TFormSeri_No_Tara::Listele() {
  const QString none;
  // Only "Iade" passes the customer, with "-" for exits; any other text asks for entries, "+",
  // without one.
  if (Label1->text() == QLatin1String("Iade"))
    DataModule1->Seri_No_Bul(Stok_Kodu, none, Musteri_no, QStringLiteral("-"), none, none);
  else
    DataModule1->Seri_No_Bul(Stok_Kodu, none, none, QStringLiteral("+"), none, none);
}

void TFormSeri_No_Tara::Edit1Exit() {
  Dataset& d = sntSerials();
  const QString seri = Edit1->text().trimmed();
  if (seri.isEmpty() || !d.active()) return;
  LocateOptions o;
  o.caseInsensitive = true;
  d.locate(QStringLiteral("Seri_No_Yeni"), seri, o);
}

QVariant TFormSeri_No_Tara::chosen() const {
  Dataset& d = sntSerials();
  // An invalid QVariant stands for "no row to choose".
  if (!d.active() || d.isEmpty()) return {};
  return textOf(d, QStringLiteral("Seri_No_Yeni"));
}

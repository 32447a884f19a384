/*
 * Shows one item's stock per warehouse in a picker and, for the stock card, lets rows be added and
 * changed. showItem() chooses the query by mode and opens the shared stock dataset; until it has
 * run there is no item code for new rows. The dataset's state drives the panel: a listener calls
 * panelState(), which turns the two buttons into save and cancel while a row is edited. Closing
 * goes through done(), which settles an open edit before the picker takes its choice.
 */
#include "documents/Depo_Ara.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormDepo_Ara* FormDepo_Ara = nullptr;

namespace {

// Dereferences DataModule1 without a test, so code that can run without the module must check it
// first, as the constructor, the destructor, done() and chosen() do.
Dataset& stocks() { return DataModule1->ADOQueryDepo_Stoklari; }

// The balance column: bold white on a dark cell.
class BalanceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base call comes first because it fills the option from the model and would overwrite these
  // settings. Both text roles are set, so the number stays white on a selected row too.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->font.setBold(true);
    option->backgroundBrush = QColor(0x00, 0x00, 0x80);
    option->palette.setColor(QPalette::Text, Qt::white);
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
  }
};

}  // namespace

TFormDepo_Ara::TFormDepo_Ara(QWidget* parent) : PickerDialog(parent) {
  setObjectName(L("FormDepo_Ara"));
  setWindowTitle(L("Depo Ara"));
  setAutoEdit(this, false);  // the panel edits only after "Yeni" or "Düzenle"

  // The warehouses of the panel's list, read afresh.
  if (DataModule2)
    guard([] {
      DataModule2->TableDepo.close();
      DataModule2->TableDepo.open();
    });

  auto* layout = new QVBoxLayout(this);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(L("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QGridLayout(Panel1);
  Label1 = namedLabel(Panel1, "Label1", L("Depo"));
  DBLookupComboBox1 = new DBLookupCombo(Panel1);
  DBLookupComboBox1->setObjectName(L("DBLookupComboBox1"));
  Label2 = namedLabel(Panel1, "Label2", L("Kritik"));
  DBEdit1 = new DBNumberEdit(Panel1);
  DBEdit1->setObjectName(L("DBEdit1"));
  BitBtn3 = namedButton(Panel1, "BitBtn3", L("Yeni"), ButtonFocus::Takes);
  BitBtn4 = namedButton(Panel1, "BitBtn4", L("Düzenle"), ButtonFocus::Takes);
  Label1->setBuddy(DBLookupComboBox1);
  Label2->setBuddy(DBEdit1);
  panel->addWidget(Label1, 0, 0);
  panel->addWidget(DBLookupComboBox1, 1, 0);
  panel->addWidget(Label2, 0, 1);
  panel->addWidget(DBEdit1, 1, 1);
  panel->addWidget(BitBtn3, 1, 2);
  panel->addWidget(BitBtn4, 1, 3);
  panel->setColumnStretch(0, 2);
  panel->setColumnStretch(1, 1);
  layout->addWidget(Panel1);
  Panel1->hide();

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns{{L("Depo_Kodu"), L("DEPO KODU"), 150},
                              {L("Giren"), L("GİREN"), 80},
                              {L("Cikan"), L("ÇIKAN"), 80},
                              {L("Kalan"), L("KALAN"), 80},
                              {L("Kritik_Stok"), L("KRİTİK"), 80}};
  // Gives each column a name made of the grid's and the field's, such as "DBGrid1Kalan".
  for (GridColumn& c : columns) c.name = L("DBGrid1") + c.fieldName;
  DBGrid1->setColumns(columns);
  // Column 3, counted from 0, is Kalan in the list above; reordering the columns means changing
  // this number.
  DBGrid1->view()->setItemDelegateForColumn(3, new BalanceDelegate(DBGrid1->view()));
  layout->addWidget(DBGrid1, 1);
  addOkCancel(layout);
  setList(DBGrid1);

  if (DataModule1) {
    DBLookupComboBox1->bind(&stocks(), L("Depo_Kodu"));
    if (DataModule2) DBLookupComboBox1->setList(&DataModule2->TableDepo, L("Depo"), L("Depo"));
    DBEdit1->bind(&stocks(), L("Kritik_Stok"));
    DBGrid1->setDataset(&stocks());
    // Only changes of state matter here; moving from row to row changes neither the captions nor
    // the grid. The number returned is needed to remove the listener again.
    listener_ = stocks().addListener([this](DataEvent e, Field*) {
      if (e == DataEvent::StateChanged || e == DataEvent::Opened || e == DataEvent::Closed) panelState();
    });
  }
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { guard([this] { BitBtn4Click(); }); });
  setFixedSize(520, 320);
  FormDepo_Ara = this;
}

// The stock dataset is shared and outlives the dialog, so the listener, which captures this
// dialog, and the bindings are taken off before the controls go.
TFormDepo_Ara::~TFormDepo_Ara() {
  if (DataModule1) {
    stocks().removeListener(listener_);
    DBLookupComboBox1->bind(nullptr);
    DBEdit1->bind(nullptr);
  }
  DBGrid1->setDataset(nullptr);
  if (FormDepo_Ara == this) FormDepo_Ara = nullptr;
}

void TFormDepo_Ara::showItem(const QString& malKodu, const QString& mode) {
  malKodu_ = malKodu;
  Dataset& d = stocks();
  d.close();
  d.setKeyFields(L("Kayit_no"));
  // Must equal the placeholder in the query chosen below, which is :Stok_Kodu in "Stok" mode and
  // :Urun_Kodu in the others.
  QString param = L("Urun_Kodu");
  if (mode == L("Kalan")) {
    // Older databases lack the warehouses' order and the flag of those not
    // in use: every warehouse is then in use, in name order.
    Connection& c = DataModule1->ADOZNT;
    const bool unused = c.column(L("Depo"), L("Kullanma")).has_value();
    const bool order = c.column(L("Depo"), L("Oncelik")).has_value();
    // With both columns present the text ends in the Kullanma condition and sorts by Oncelik, then
    // Depo_Kodu; with neither it sorts by Depo_Kodu alone. The test for Null is needed because in
    // SQL a Null compared with <> is not true, so warehouses whose flag was never set would drop
    // out.
    d.setSql(L("Select Depo_Stoklari.* From Depo_Stoklari, Depo "
               "Where Depo_Stoklari.Urun_Kodu=:Urun_Kodu and Depo_Stoklari.Kalan>0 "
               "and Depo_Stoklari.Depo_Kodu=Depo.Depo") +
             (unused ? L(" and (Depo.Kullanma<>'True' or Depo.Kullanma is Null)") : QString()) + L(" Order By ") +
             (order ? Dialect::orderKey(L("Depo.Oncelik")) + L(", ") : QString()) + L("Depo_Stoklari.Depo_Kodu"));
  } else if (mode == L("Depo")) {
    // The item's rows of the defined warehouses only.
    d.setSql(L("Select Depo_Stoklari.* From Depo_Stoklari Inner Join Depo On Depo.Depo=Depo_Stoklari.Depo_Kodu "
               "Where Depo_Stoklari.Urun_Kodu=:Urun_Kodu Order By Depo_Stoklari.Depo_Kodu"));
  } else if (mode == L("Stok")) {
    param = L("Stok_Kodu");
    d.setSql(L("Select * From Depo_Stoklari Where Urun_Kodu=:Stok_Kodu Order By Depo_Kodu"));
  } else {
    d.setSql(L("Select * From Depo_Stoklari Where Urun_Kodu=:Urun_Kodu Order By Depo_Kodu"));
  }
  d.setParam(param, malKodu);
  d.open();
  Panel1->setVisible(mode == L("Stok"));
  panelState();
}

void TFormDepo_Ara::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  DBGrid1->view()->setFocus();
}

void TFormDepo_Ara::panelState() {
  if (!DataModule1) return;
  const bool editing = stocks().editing();
  BitBtn3->setText(editing ? L("Kaydet") : L("Yeni"));
  BitBtn4->setText(editing ? L("İptal") : L("Düzenle"));
  // The grid is locked during an edit so that a click on another row cannot move the dataset away
  // from the one being edited.
  DBGrid1->setEnabled(!editing);
}

bool TFormDepo_Ara::save() {
  try {
    // Inside the try, so that a typed value the field refuses gives the same warning as a refused
    // post. Exceptions of other types pass on to the caller.
    DataControl::commitFocused();
    stocks().post();
    return true;
  } catch (const UserError&) {
  } catch (const DatabaseError&) {
  }
  dialogs::warning(L("Bilgilerin Doğruluğunu Kontrol Ediniz...!"), L("Bilgi Doğruluğu"));
  return false;
}

void TFormDepo_Ara::BitBtn3Click() {
  Dataset& d = stocks();
  if (!d.active()) return;
  if (d.editing()) {
    save();
    return;
  }
  d.append();
  // The panel has no control for the item code, so it is set here; without it the new row would
  // not belong to the item listed.
  d.field(L("Urun_Kodu")).setValue(malKodu_);
  DBLookupComboBox1->setFocus();
}

void TFormDepo_Ara::BitBtn4Click() {
  Dataset& d = stocks();
  if (!d.active()) return;
  if (d.editing()) {
    d.cancel();
    return;
  }
  // With no rows there is nothing to change; the first one has to come from "Yeni".
  if (d.isEmpty()) return;
  d.edit();
  DBEdit1->setFocus();
  DBEdit1->selectAll();
}

void TFormDepo_Ara::done(int result) {
  if (DataModule1 && stocks().editing()) {
    bool committed = true;
    // The focused control is committed before Depo_Kodu is tested, since a warehouse just picked
    // may not have reached the field yet.
    try {
      DataControl::commitFocused();
    } catch (const std::exception&) {
      // The row is then not given up, even if Depo_Kodu is empty: save() repeats the commit, fails
      // on the same value and shows the warning.
      committed = false;  // save() tells
    }
    if (committed && textOf(stocks(), L("Depo_Kodu")).isEmpty())
      stocks().cancel();
    else if (!save())
      return;
  }
  PickerDialog::done(result);
}

QVariant TFormDepo_Ara::chosen() const {
  // Without a current row the choice is an invalid QVariant.
  if (!DataModule1 || !stocks().active() || stocks().isEmpty()) return {};
  return stocks().value(L("Depo_Kodu"));
}

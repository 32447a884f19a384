/*
 * Lists the accounts beside the bank totals of the current one and hands the chosen row back to
 * the caller. Two datasets of its own drive it: a listener on the account list reruns the totals
 * query when the list opens, closes, scrolls or changes. The listener is attached in the
 * constructor and the list is opened just before the window shows, so the first opening fills the
 * totals too. After F8 has run the account definition, the list is read again, which refreshes the
 * totals by the same route.
 */
#include "cashbank/accounts/HesapNoAra.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

TFormHesapNoAra* FormHesapNoAra = nullptr;

TFormHesapNoAra::TFormHesapNoAra(QWidget* parent)
    : PickerDialog(parent),
      hesaplar_(std::make_unique<Dataset>()),
      kalan_(std::make_unique<Dataset>()),
      TableHesapNoAra(*hesaplar_),
      ADOQueryBankaKalan(*kalan_) {
  setObjectName(L("FormHesapNoAra"));
  setWindowTitle(L("Hesap Numarasına Göre Ara"));
  setFixedSize(640, 440);
  setAutoEdit(this, false);  // the totals are only shown

  TableHesapNoAra.name = L("TableHesapNoAra");
  ADOQueryBankaKalan.name = L("ADOQueryBankaKalan");
  if (DataModule1) {
    TableHesapNoAra.setConnection(&DataModule1->ADOZNT);
    ADOQueryBankaKalan.setConnection(&DataModule1->ADOZNT);
  }
  TableHesapNoAra.setSql(L("Select * From Hesap_No Order By Banka, Sube, Hesap_no"));
  // Only movements with a bank side count. Debits of 100 and 50 and a credit of 30 give Borc 150,
  // Alacak 30 and Kalan 120; with no matching movement the sums are NULL, not 0.
  ADOQueryBankaKalan.setSql(
      L("Select Sum(Banka_Borc) As Borc,Sum(Banka_Alacak) As Alacak,\n"
        "Sum(Banka_Borc)-Sum(Banka_Alacak) As Kalan From Cari\n"
        "Where (Banka_Borc>0 or Banka_Alacak>0) and Hesap_no=:Hesap_no"));
  for (const char* f : {"Borc", "Alacak", "Kalan"}) ADOQueryBankaKalan.field(L(f)).displayFormat = L("#,##0.00");

  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setReadOnly(true);
  QVector<GridColumn> columns(5);
  columns[0] = GridColumn{L("Banka"), L("Banka"), 130};
  columns[1] = GridColumn{L("Sube"), L("Şube"), 110};
  columns[2] = GridColumn{L("Hesap_no"), L("Hesap No"), 130};
  columns[3] = GridColumn{L("Kur"), L("Kur"), 50};
  columns[4] = GridColumn{L("IBAN_NO"), L("IBAN NO"), 180};
  for (GridColumn& c : columns) c.name = L("DBGrid1") + c.fieldName;
  DBGrid1->setColumns(columns);
  DBGrid1->setDataset(&TableHesapNoAra);
  DBGrid1->setListColors();
  layout->addWidget(DBGrid1, 1);

  auto* totals = new QHBoxLayout;
  const auto total = [this, totals](QLabel*& label, const char* labelName, const char* caption, const char* field) {
    label = new QLabel(L(caption), this);
    label->setObjectName(L(labelName));
    auto* edit = new DBNumberEdit(this);
    edit->setObjectName(L(field));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->bind(&ADOQueryBankaKalan, L(field));
    label->setBuddy(edit);
    totals->addWidget(label);
    totals->addWidget(edit, 1);
    return edit;
  };
  Borc = total(Label1, "Label1", "Borç", "Borc");
  Alacak = total(Label2, "Label2", "Alacak", "Alacak");
  Kalan = total(Label3, "Label3", "Kalan", "Kalan");
  layout->addLayout(totals);

  BitBtn3 = namedButton(this, "BitBtn3", L("H.No Ekle (F8)"), ButtonFocus::Takes);
  addOkCancel(layout, BitBtn3);
  setTabOrder(DBGrid1->view(), BitBtn3);
  setTabOrder(BitBtn3, BitBtn1);

  setList(DBGrid1);
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  // showBalance() works on the totals dataset alone, so it does not set this listener off again.
  // Other events, such as a field change, cost no query.
  listener_ = TableHesapNoAra.addListener([this](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::Opened:
      case DataEvent::Closed:
      case DataEvent::Scrolled:
      case DataEvent::DataSetChanged: guard([this] { showBalance(); }); break;
      default: break;
    }
  });
  FormHesapNoAra = this;
}

TFormHesapNoAra::~TFormHesapNoAra() {
  TableHesapNoAra.removeListener(listener_);
  // The datasets are members and die before the child widgets, which the QWidget destructor
  // deletes later. The grid and the edits must let go of them here, or they would point at freed
  // objects.
  DBGrid1->setDataset(nullptr);
  for (DBNumberEdit* e : {Borc, Alacak, Kalan}) e->bind(nullptr);
  if (FormHesapNoAra == this) FormHesapNoAra = nullptr;
}

void TFormHesapNoAra::openTable() {
  if (!TableHesapNoAra.active()) TableHesapNoAra.open();
}

// An account without a number has no movements of its own: an empty number
// would match every movement that names no account.
void TFormHesapNoAra::showBalance() {
  Dataset& q = ADOQueryBankaKalan;
  q.close();
  const bool on = TableHesapNoAra.active() && !TableHesapNoAra.isEmpty();
  const QString hesapNo = on ? textOf(TableHesapNoAra, L("Hesap_no")) : QString();
  // An empty number is sent as NULL. Hesap_no=NULL holds for no row, so the query still returns
  // its single row, with all three sums NULL.
  q.setParam(L("Hesap_no"), hesapNo.isEmpty() ? QVariant() : QVariant(hesapNo));
  q.open();
}

// The key is noted first because closing the list loses the current row. From an empty list the
// key stays invalid and no search is made.
void TFormHesapNoAra::BitBtn3Click() {
  const QVariant shown =
      TableHesapNoAra.active() && !TableHesapNoAra.isEmpty() ? TableHesapNoAra.value(L("Kayit_No")) : QVariant();
  WindowRequest r{L("TFormBankaHesap")};
  r.askedBy = L("Banka Hesap Numarası");
  r.owner = this;
  r.showing = Showing::Modal;
  windows::exec(r);
  TableHesapNoAra.close();
  TableHesapNoAra.open();
  if (shown.isValid()) TableHesapNoAra.locate(L("Kayit_No"), shown);
  DBGrid1->view()->setFocus();
}

void TFormHesapNoAra::showEvent(QShowEvent* event) {
  guard([this] { openTable(); });
  PickerDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  DBGrid1->view()->setFocus();
}

bool TFormHesapNoAra::keyOfDialog(QKeyEvent* event, QWidget*) {
  // The press and its repeats are swallowed too, so holding F8 down opens one window, at the final
  // release. F8 with Shift, Ctrl or Alt is not taken here.
  const bool f8 = event->key() == Qt::Key_F8 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!f8) return false;
  // F8 acts when it is let go.
  if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat()) guard([this] { BitBtn3Click(); });
  return true;
}

QVariant TFormHesapNoAra::chosen() const { return rowOf(TableHesapNoAra); }

/*
 * Three search dialogs that list slips in a grid and hand the current row of their Query back
 * through chosen(). Each filter run closes Query, builds the SQL from the conditions switched on
 * in the window, binds a parameter for each of them and opens it again. Picking an account only
 * fills the boxes; the list changes when the filter button is used. The dialogs differ in when
 * they first load: the bank slips and the currency trades on show, the transfers between bank
 * accounts already in the constructor.
 */
#include "cashbank/slips/Banka_Fisi_Ara.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// One dialog serves two tables. The table name decides the amount column, the object name and some
// captions, while kind is kept as the fixed condition of each search. Query is a reference to
// *slips_, so slips_ has to be made before it.
TFormBankaFisAra::TFormBankaFisAra(QWidget* parent, const QString& table, const QString& kind)
    : PickerDialog(parent), slips_(std::make_unique<Dataset>()), Query(*slips_), table_(table), kind_(kind) {
  const bool deposits = table == L("BankaHesap");
  // This name goes into the select list, the grid column and the display format, so the three
  // cannot drift apart.
  amount_ = deposits ? L("Tutar") : L("Miktar");
  setObjectName(deposits ? L("FormBankaYatirmaAra") : L("FormBankaOdeAra"));
  setWindowTitle(kind + L(" İşlemi Arama"));
  setFixedSize(700, 460);
  Query.name = L("Query");
  if (DataModule1) Query.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGridLayout;
  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  band->addWidget(CheckBox1, 0, 0);
  band->addWidget(DateTimePicker1, 0, 1);
  band->addWidget(DateTimePicker2, 0, 2);
  Edit1 = readOnlyEdit(this, "Edit1");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Banka Hesabı Seç"));
  band->addWidget(namedLabel(this, "Label1", L("Hesap No")), 1, 0);
  band->addWidget(Edit1, 1, 1);
  band->addWidget(SpeedButton1, 1, 2, Qt::AlignLeft);
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit3 = readOnlyEdit(this, "Edit3");
  band->addWidget(Edit2, 2, 0, 1, 2);
  band->addWidget(Edit3, 2, 2);
  BitBtn3 = namedButton(this, "BitBtn3", deposits ? L("Filitre") : L("Filitre Et"));
  band->addWidget(BitBtn3, 2, 3);
  band->setColumnStretch(1, 2);
  band->setColumnStretch(2, 1);
  layout->addLayout(band);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // The field names have to match the columns selected in Filitre(); Banka and Sube come from the
  // joined account, not from the slip.
  dxDBGrid1->setColumns({{L("Tarih"), L("Tarih"), 115, L("dd.mm.yyyy")},
                         {L("Hesap_No"), L("Hesap No"), 140},
                         {L("Banka"), L("Banka"), 150},
                         {L("Sube"), deposits ? L("Şube") : L("Sube"), 130},
                         {amount_, amount_, 110}});
  dxDBGrid1->setDataset(&Query);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setListColors();
  setList(dxDBGrid1);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  addOkCancel(buttons);
  BitBtn2->setText(L("Kapat"));

  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Filitre(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

TFormBankaFisAra::~TFormBankaFisAra() = default;

// The list is loaded on the first show only; hiding and showing the window again keeps the rows
// and the filter result.
void TFormBankaFisAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  if (filtered_) return;
  // Set before the query runs, so a failed first load is not repeated on the next show; the filter
  // button still runs it.
  filtered_ = true;
  guard([this] { Filitre(); });
  dxDBGrid1->setFocus();
}

void TFormBankaFisAra::Filitre() {
  // The left join keeps slips whose account is not in Hesap_No; their bank and branch stay empty.
  // Table and column names cannot be bound as parameters, so they are put into the text, while the
  // values are bound.
  QString sql = L("Select b.Kayit_no, b.Tarih, b.Hesap_No, h.Banka, h.Sube, b.%1 From %2 b Left Join Hesap_No h On "
                  "h.Hesap_no = b.Hesap_No Where b.Islem_Turu=:Islem_Turu")
                    .arg(amount_, table_);
  const bool byDate = CheckBox1->isChecked();
  const bool byAccount = !Edit1->text().isEmpty();
  // The upper bound is exclusive and lies one day after the second date: 1 March to 3 March gives
  // from 1 March 00:00 to before 4 March 00:00, so a slip of 3 March 17:45 is found. A second date
  // before the first one finds nothing.
  if (byDate) sql += L(" and b.Tarih>=:Tarih1 and b.Tarih<:Tarih2");
  if (byAccount) sql += L(" and b.Hesap_No=:Hesap_No");
  sql += L(" Order By b.Tarih, b.Kayit_no");
  Query.close();
  Query.setSql(sql);
  Query.setParam(L("Islem_Turu"), kind_);
  // Whole days: the last day counts to its end.
  if (byDate) {
    Query.setParam(L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    Query.setParam(L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
  }
  // Bound under the same flag that added the condition, so the text and its parameters always
  // agree.
  if (byAccount) Query.setParam(L("Hesap_No"), Edit1->text());
  Query.open();
  // The format is set again after each open, on the field of the rows just read: thousands
  // grouped, two decimals.
  if (Field* f = fieldIfAny(Query, amount_)) f->displayFormat = L("#,##0.00");
}

void TFormBankaFisAra::SpeedButton1Click() {
  WindowRequest r{L("TFormBankaHesapAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  // The boxes are emptied before the picker opens, so cancelling it is the way to drop the account
  // filter; the next Filitre() then lists all accounts of the kind.
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  const QVariantMap row = chosen.toMap();
  // Only this box takes part in the filter. The other two show the bank with its branch and the
  // currency for the user.
  Edit1->setText(row.value(L("Hesap_no")).toString());
  Edit2->setText(row.value(L("Banka")).toString() + L(" Bankası ") + row.value(L("Sube")).toString() +
                 L(" Şubesi"));
  Edit3->setText(row.value(L("Kur")).toString());
}

QVariant TFormBankaFisAra::chosen() const { return rowOf(Query); }

namespace {

// The pickers' and reports' list look, with the grouping strip.
DataGrid* searchList(QWidget* parent, Dataset& rows, const QVector<GridColumn>& columns) {
  auto* grid = new DataGrid(parent);
  grid->setObjectName(L("dxDBGrid1"));
  grid->setReadOnly(true);
  grid->setColumns(columns);
  grid->setDataset(&rows);
  grid->setGroupPanelVisible(true);
  grid->setListColors();
  return grid;
}

// An account number picked into the box; a cancelled pick empties it.
void pickAccountInto(QWidget* owner, QLineEdit* box) {
  WindowRequest r{L("TFormBankaHesapAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  QVariant chosen;
  box->clear();
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return;
  box->setText(chosen.toMap().value(L("Hesap_no")).toString());
}

}  // namespace

// Searches the transfers between bank accounts, which have no kind: the conditions are one day,
// the account bought into and the account sold from, in any combination.
TFormBanDovAlSatAra::TFormBanDovAlSatAra(QWidget* parent)
    : PickerDialog(parent), rows_(std::make_unique<Dataset>()), Query(*rows_) {
  setObjectName(L("FormBanDovAlSatAra"));
  setWindowTitle(L("Banka Döviz Alım Satım Ara"));
  setFixedSize(1190, 460);
  Query.name = L("Query");
  if (DataModule1) Query.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGridLayout;
  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  band->addWidget(CheckBox1, 0, 0);
  band->addWidget(DateTimePicker1, 0, 1);
  Edit1 = readOnlyEdit(this, "Edit1");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Banka Hesabı Seç"));
  band->addWidget(namedLabel(this, "Label1", L("Alınan Döviz Hesabı")), 1, 0);
  band->addWidget(Edit1, 1, 1);
  band->addWidget(SpeedButton1, 1, 2);
  Edit2 = readOnlyEdit(this, "Edit2");
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Banka Hesabı Seç"));
  band->addWidget(namedLabel(this, "Label2", L("Satılan Döviz Hesabı")), 2, 0);
  band->addWidget(Edit2, 2, 1);
  band->addWidget(SpeedButton2, 2, 2);
  BitBtn3 = namedButton(this, "BitBtn3", L("Filitre Et"));
  band->addWidget(BitBtn3, 2, 3);
  band->setColumnStretch(4, 1);
  layout->addLayout(band);

  // Rows come from "Select *", so these are the table's own column names. The bank names are
  // stored in the slip itself and need no join to Hesap_No.
  dxDBGrid1 = searchList(this, Query,
                         {{L("Islem_Tarih"), L("Tarih"), 115, L("dd.mm.yyyy")},
                          {L("Alim_Doviz_Hesap"), L("Alınan Döviz Hesabı"), 175},
                          {L("Alinan_Banka"), L("Alınan Banka"), 115},
                          {L("Alinan_Doviz"), L("Alınan Döviz"), 110},
                          {L("Tutar"), L("Alınan Miktar"), 120, L("#,##0.00")},
                          {L("Satim_Doviz_Hesap"), L("Satılan Döviz Hesabı"), 175},
                          {L("Verilen_Banka"), L("Satılan Banka"), 115},
                          {L("Satilan_Doviz"), L("Satılan Döviz"), 110},
                          {L("Satilan_Miktar"), L("Satılan Miktar"), 120, L("#,##0.00")}});
  setList(dxDBGrid1);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  addOkCancel(buttons);

  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Filitre(); });
  // Both buttons share one helper and differ in the box they fill, which decides whether the
  // number is matched against Alim_Doviz_Hesap or Satim_Doviz_Hesap.
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { pickAccountInto(this, Edit1); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { pickAccountInto(this, Edit2); });
  // The unfiltered list is loaded at once, with the same order as Filitre() uses, so the rows keep
  // their sequence when a filter is set or dropped.
  guard([this] {
    Query.setSql(L("Select * From BankaDoviz Order By Islem_Tarih, Kayit_No"));
    Query.open();
  });
}

TFormBanDovAlSatAra::~TFormBanDovAlSatAra() = default;

void TFormBanDovAlSatAra::Filitre() {
  // Conditions are collected first and joined afterwards, so "Where" appears only when there is
  // one. With both accounts set and no date, the text reads "Where
  // Alim_Doviz_Hesap=:Alim_Doviz_Hesap and Satim_Doviz_Hesap=:Satim_Doviz_Hesap".
  QStringList where;
  if (CheckBox1->isChecked()) where << L("Islem_Tarih>=:Gun and Islem_Tarih<:Ertesi");
  if (!Edit1->text().isEmpty()) where << L("Alim_Doviz_Hesap=:Alim_Doviz_Hesap");
  if (!Edit2->text().isEmpty()) where << L("Satim_Doviz_Hesap=:Satim_Doviz_Hesap");
  Query.close();
  Query.setSql(L("Select * From BankaDoviz") + (where.isEmpty() ? QString() : L(" Where ") + where.join(L(" and "))) +
               L(" Order By Islem_Tarih, Kayit_No"));
  // The day whole, whatever time a transfer holds.
  if (CheckBox1->isChecked()) {
    Query.setParam(L("Gun"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    Query.setParam(L("Ertesi"), QDateTime(DateTimePicker1->date().addDays(1), QTime(0, 0)));
  }
  if (!Edit1->text().isEmpty()) Query.setParam(L("Alim_Doviz_Hesap"), Edit1->text());
  if (!Edit2->text().isEmpty()) Query.setParam(L("Satim_Doviz_Hesap"), Edit2->text());
  Query.open();
}

QVariant TFormBanDovAlSatAra::chosen() const { return rowOf(Query); }

TFormDovizAltSatAra::TFormDovizAltSatAra(QWidget* parent)
    : PickerDialog(parent), rows_(std::make_unique<Dataset>()), Query(*rows_) {
  setObjectName(L("FormDovizAltSatAra"));
  setWindowTitle(L("Döviz Alım Satım Ara"));
  setFixedSize(720, 440);
  Query.name = L("Query");
  if (DataModule1) Query.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QHBoxLayout;
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  BitBtn3 = namedButton(this, "BitBtn3", L("Filitre Et"));
  // The button stays down while the date filter is on; its checked state is the only record of
  // that, and Filitre() reads it.
  BitBtn3->setCheckable(true);
  band->addWidget(namedLabel(this, "Label1", L("Tarih")));
  band->addWidget(DateTimePicker1);
  band->addWidget(BitBtn3);
  band->addStretch();
  layout->addLayout(band);
  dxDBGrid1 = searchList(this, Query,
                         {{L("Tarih"), L("Tarih"), 115, L("dd.mm.yyyy")},
                          {L("Satilan_Doviz"), L("S. Döviz"), 85},
                          {L("Satilan_Kur"), L("Kur"), 80, L("#,##0.0000")},
                          {L("Satilan_Mik"), L("S. Miktar"), 100, L("#,##0.00")},
                          {L("Alinan_Doviz"), L("A. Döviz"), 85},
                          {L("Alinan_Kur"), L("Kur"), 80, L("#,##0.0000")},
                          {L("Alinan_Mik"), L("A. Miktar"), 100, L("#,##0.00")}});
  setList(dxDBGrid1);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  addOkCancel(buttons);
  // toggled fires on pressing and on releasing, so letting the button up brings the full list
  // back. A date changed while it is down counts only from the next press.
  connectGuarded(BitBtn3, &QPushButton::toggled, this, [this] { Filitre(); });
}

TFormDovizAltSatAra::~TFormDovizAltSatAra() = default;

void TFormDovizAltSatAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // The open query itself serves as the mark that the list was loaded, so a load that failed is
  // tried again on the next show.
  if (!Query.active()) guard([this] { Filitre(); });
}

void TFormDovizAltSatAra::Filitre() {
  Query.close();
  if (BitBtn3->isChecked()) {
    // There is only a lower bound: with 5 March chosen, the list holds the trades of that day from
    // 00:00 and all later ones, not that day alone.
    Query.setSql(L("Select * From DovizAlimSatim Where Tarih>=:Tarih Order By Tarih, Kayit_no"));
    Query.setParam(L("Tarih"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
  } else {
    Query.setSql(L("Select * From DovizAlimSatim Order By Tarih, Kayit_no"));
  }
  Query.open();
}

QVariant TFormDovizAltSatAra::chosen() const { return rowOf(Query); }

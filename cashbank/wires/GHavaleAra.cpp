/*
 * A picker window that lists the wires of one kind, outgoing or incoming, and gives the chosen row
 * back. The grid and the three name boxes below it are bound to one dataset, so the boxes follow
 * the grid's current row. Filitre builds the query from the check box, the dates and the two code
 * boxes; it runs at the first showing and on the filter button, so a changed box or date has no
 * effect on the list until then.
 */
#include "cashbank/wires/GHavaleAra.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

// Set by the constructor to the latest window built, and null again once that window is destroyed.
TFormGHavaleAra* FormGHavaleAra = nullptr;

// QueryHavale is bound to the dataset that rows_ owns, so rows_ has to be initialised before it. A
// kind other than Islem_Giden_Havale gets the incoming title and account column, while the query
// still filters by the kind as given.
TFormGHavaleAra::TFormGHavaleAra(QWidget* parent, const QString& kind)
    : PickerDialog(parent), rows_(std::make_unique<Dataset>()), QueryHavale(*rows_), kind_(kind) {
  const bool giden = kind == Islem_Giden_Havale;
  setObjectName(L("FormGHavaleAra"));
  setWindowTitle(giden ? L("Giden Havale Ara") : L("Gelen Havale Ara"));
  setFixedSize(760, 520);
  FormGHavaleAra = this;
  QueryHavale.name = L("QueryHavale");
  if (DataModule1) QueryHavale.setConnection(&DataModule1->ADOZNT);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGridLayout;
  CheckBox1 = new QCheckBox(L("&Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  auto* dates = new QHBoxLayout;
  dates->addWidget(DateTimePicker1);
  dates->addWidget(namedLabel(this, "Label1", L("ile")));
  dates->addWidget(DateTimePicker2);
  dates->addStretch();
  band->addWidget(CheckBox1, 0, 0);
  band->addLayout(dates, 0, 1, 1, 3);

  Edit1 = readOnlyEdit(this, "Edit1");
  Edit2 = readOnlyEdit(this, "Edit2");
  Edit3 = readOnlyEdit(this, "Edit3");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Banka Hesabı Seç"));
  QLabel* hesap = namedLabel(this, "Label2", L("&Hesap Numarası"));
  hesap->setBuddy(Edit1);
  band->addWidget(hesap, 1, 0);
  band->addWidget(Edit1, 1, 1);
  band->addWidget(Edit2, 1, 2);
  band->addWidget(Edit3, 1, 3);
  band->addWidget(SpeedButton1, 1, 4);

  Edit4 = readOnlyEdit(this, "Edit4");
  Edit5 = readOnlyEdit(this, "Edit5");
  Edit6 = readOnlyEdit(this, "Edit6");
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Cari Hesap Seç"));
  QLabel* cari = namedLabel(this, "Label3", L("&Cari Kod"));
  cari->setBuddy(Edit4);
  band->addWidget(cari, 2, 0);
  band->addWidget(Edit4, 2, 1);
  band->addWidget(Edit5, 2, 2);
  band->addWidget(Edit6, 2, 3);
  band->addWidget(SpeedButton2, 2, 4);
  BitBtn3 = namedButton(this, "BitBtn3", L("Filitre"));
  band->addWidget(BitBtn3, 2, 5);
  band->setColumnStretch(1, 2);
  band->setColumnStretch(2, 2);
  band->setColumnStretch(3, 1);
  layout->addLayout(band);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // The account column shows the receiver's account of an outgoing wire;
  // its title stays.
  dxDBGrid1->setColumns({{L("Tarih"), L("Tarih"), 115, L("dd.mm.yyyy")},
                         {giden ? L("K_Hesap_No") : L("Hesap_No"), L("Hesap No"), 130},
                         {L("BankaG"), L("Banka"), 130},
                         {L("SubeG"), L("Şube"), 120},
                         {L("Car_Kod"), L("Cari Kod"), 110},
                         {L("Tutar"), L("Tutar"), 110, L("#,##0.00")}});
  dxDBGrid1->setDataset(&QueryHavale);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setListColors();
  setList(dxDBGrid1);
  layout->addWidget(dxDBGrid1, 1);

  auto* names = new QHBoxLayout;
  // Makes one read-only box with its label, bound to a field of the list's dataset. The pointer is
  // returned because the destructor has to unbind each box.
  const auto shown = [this, names](const char* name, const char* label, const char* caption, const char* field) {
    auto* e = new DBEdit(this);
    e->setObjectName(QLatin1String(name));
    e->bind(&QueryHavale, QLatin1String(field));
    e->setReadOnly(true);
    // Keeps the keyboard focus from landing on a box that only displays.
    e->setFocusPolicy(Qt::NoFocus);
    names->addWidget(namedLabel(this, label, QString::fromUtf8(caption)));
    names->addWidget(e, 1);
    return e;
  };
  DBEdit1 = shown("DBEdit1", "Label4", "Ad", "Ad");
  DBEdit2 = shown("DBEdit2", "Label5", "Soyad", "Soyad");
  DBEdit3 = shown("DBEdit3", "Label6", "Telefon", "Tel");
  layout->addLayout(names);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  addOkCancel(buttons);
  // Choosing is Enter or a double click in the list.
  BitBtn1->hide();
  BitBtn2->setText(L("&Kapat"));

  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { Filitre(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

// The members, the dataset among them, are destroyed before the QWidget base deletes the child
// controls. Unbinding the grid and boxes first keeps them from pointing at a dataset that is gone.
TFormGHavaleAra::~TFormGHavaleAra() {
  dxDBGrid1->setDataset(nullptr);
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3}) e->bind(nullptr);
  // A window built later may have taken the pointer over, and then it must stay.
  if (FormGHavaleAra == this) FormGHavaleAra = nullptr;
}

void TFormGHavaleAra::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // Qt sends a show event at each showing; the flag keeps the dates, the filter and the list as
  // the user left them when the window is shown again.
  if (shown_) return;
  shown_ = true;
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  // The date box starts unchecked, so this first list holds the wires of the kind from every date.
  guard([this] { Filitre(); });
  dxDBGrid1->setFocus();
}

// Conditions are added to the text only for the filters in use, and their parameters are set under
// the same three flags, so text and parameters must be changed together. With no filter set, only
// the kind limits the list.
void TFormGHavaleAra::Filitre() {
  QString sql = L("Select * From Havale Where Islem_Turu=:Islem_Turu");
  const bool byDate = CheckBox1->isChecked();
  const bool byAccount = !Edit1->text().isEmpty();
  const bool byCode = !Edit4->text().isEmpty();
  // Whole days: the last day counts to its end.
  if (byDate) sql += L(" and Tarih>=:Tarih1 and Tarih<:Tarih2");
  // Hesap_No is compared for both kinds, although the grid shows K_Hesap_No for outgoing wires;
  // the account filtered by is then not the one seen in the column.
  if (byAccount) sql += L(" and Hesap_No=:Hesap_No");
  if (byCode) sql += L(" and Car_Kod=:Car_Kod");
  // Kayit_No settles the order of wires with the same date.
  sql += L(" Order By ") + Dialect::orderKey(L("Tarih")) + L(", Kayit_No");
  QueryHavale.close();
  QueryHavale.setSql(sql);
  QueryHavale.setParam(L("Islem_Turu"), kind_);
  if (byDate) {
    QueryHavale.setParam(L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    // From 1 to 3 March the bounds are 1 March 00:00 and 4 March 00:00: a wire of 3 March 23:59 is
    // listed, one of 4 March 00:00 is not. A first date after the last one lists nothing.
    QueryHavale.setParam(L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
  }
  if (byAccount) QueryHavale.setParam(L("Hesap_No"), Edit1->text());
  if (byCode) QueryHavale.setParam(L("Car_Kod"), Edit4->text());
  QueryHavale.open();
}

// A returned row without these keys empties the boxes, and an empty Edit1 drops the account
// condition from the next Filitre. Edit2 and Edit3 are for display and do not filter.
void TFormGHavaleAra::SpeedButton1Click() {
  const QVariantMap row = windows::pickRow(L("TFormBankaHesapAra"), this);
  Edit1->setText(row.value(L("Hesap_no")).toString());
  Edit2->setText(row.value(L("Banka")).toString());
  Edit3->setText(row.value(L("Kur")).toString());
}

// Works like the account button: Edit4 alone carries the filter, and an empty row clears it.
void TFormGHavaleAra::SpeedButton2Click() {
  const QVariantMap row = windows::pickRow(L("TFormCari_Ara"), this);
  Edit4->setText(row.value(L("Cari_Kod")).toString());
  Edit5->setText(row.value(L("Ad")).toString());
  Edit6->setText(row.value(L("Soyad")).toString());
}

// Reads the same dataset the grid shows, so the result belongs to the list as last filtered.
QVariant TFormGHavaleAra::chosen() const { return rowOf(QueryHavale); }

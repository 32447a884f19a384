/*
 * Sums the cash debit and credit of the Cari rows per currency and cash desk and shows them in a
 * grouped, read-only grid. The constructor builds the controls and ties the grid to the dataset,
 * but runs no query. BitBtn2Click writes the statement from the check box and the two dates, binds
 * the values and opens the dataset, which computes the group heading for each row. The export
 * takes its table from the same grid, so it follows the last query and not dates changed since.
 */
#include "cashbank/reports/Kasa_Dagilim.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"

TFormKasa_Dagilim* FormKasa_Dagilim = nullptr;

namespace {

// The fallback applies only while Fiyat_Formati is empty. The constructor reads the format once
// for the sum columns, so a later change reaches the next window, not an open one.
QString amountFormat() { return Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati; }

}  // namespace

TFormKasa_Dagilim::TFormKasa_Dagilim(QWidget* parent)
    : QDialog(parent), rows_(std::make_unique<Dataset>()), ADOQueryKasa_Dag(*rows_) {
  setObjectName(L("FormKasa_Dagilim"));
  setWindowTitle(L("Kasa Dağılım Raporu"));
  // Room for the sums beside the widest heading of a currency and desk.
  resize(880, 520);
  FormKasa_Dagilim = this;

  ADOQueryKasa_Dag.name = L("ADOQueryKasa_Dag");
  // Without DataModule1 the window can still be built; its dataset then simply gets no connection
  // here.
  if (DataModule1) ADOQueryKasa_Dag.setConnection(&DataModule1->ADOZNT);
  // One group per currency and cash desk, the currency first; a desk
  // without a code is a group of its own.
  ADOQueryKasa_Dag.addCalculatedField(L("Grup"), FieldType::String, 60);
  // Grup is put together here and not in SQL, so every form of the statement must go on selecting
  // Kasa_Kur and Kasa_Kodu. Currency USD with desk 02 gives "USD / 02".
  ADOQueryKasa_Dag.onCalcFields = [](Dataset& d) {
    d.field(L("Grup")).setValue(QString(d.field(L("Kasa_Kur")).asString() + L(" / ") + d.field(L("Kasa_Kodu")).asString()));
  };

  auto* layout = new QVBoxLayout(this);
  auto* strip = new QHBoxLayout;
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  TodayButton1 = namedButton(this, "TodayButton1", L("Bugün"));
  TodayButton2 = namedButton(this, "TodayButton2", L("Bugün"));
  CheckBox1 = new QCheckBox(L("Gün Bazlı"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  strip->addWidget(dxDateEdit1);
  strip->addWidget(TodayButton1);
  strip->addWidget(dxDateEdit2);
  strip->addWidget(TodayButton2);
  strip->addWidget(CheckBox1);
  strip->addStretch();
  layout->addLayout(strip);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // Made apart from the list because it needs a date format; BitBtn2Click later finds this column
  // by its field name to show or hide it.
  GridColumn tarih = dxDBGrid1->makeColumn(L("Tarih"), L("Tarih"), 110, false);
  tarih.displayFormat = L("dd.mm.yyyy");
  const QVector<GridColumn> columns{
      dxDBGrid1->makeColumn(L("Grup"), L("Döviz / Kasa"), 140, false),
      dxDBGrid1->makeColumn(L("Kasa_Kur"), L("Döviz"), 60, false),
      // Shown, so the group headings have room before the sums.
      dxDBGrid1->makeColumn(L("Kasa_Kodu"), L("Kasa Kodu"), 190),
      tarih,
      dxDBGrid1->makeSumColumn(L("Borc"), L("Borç"), 120, amountFormat()),
      dxDBGrid1->makeSumColumn(L("Alacak"), L("Alacak"), 120, amountFormat()),
      dxDBGrid1->makeSumColumn(L("Kalan"), L("Kalan"), 120, amountFormat()),
  };
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setListColors();
  // Rows by their place within their group: the first, third ... aqua, the
  // others on the tooltip colour.
  dxDBGrid1->setStripesPerGroup(true);
  dxDBGrid1->setRowColors(QColor(0x00, 0xFF, 0xFF), QApplication::palette().color(QPalette::ToolTipBase));
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setFooterVisible(false);
  dxDBGrid1->setDataset(&ADOQueryKasa_Dag);
  dxDBGrid1->setGroupColumn(L("Grup"));
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = namedButton(this, "BitBtn2", L("Filitre Et"), ButtonFocus::Takes);
  BitBtn1 = namedButton(this, "BitBtn1", L("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", L("Yazdır"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", L("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn2, BitBtn1, BitBtn3}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn4);
  layout->addLayout(buttons);

  // The two today buttons only change a date; the rows stay as they are until "Filitre Et" is
  // pressed.
  connect(TodayButton1, &QPushButton::clicked, this, [this] { dxDateEdit1->setDate(QDate::currentDate()); });
  connect(TodayButton2, &QPushButton::clicked, this, [this] { dxDateEdit2->setDate(QDate::currentDate()); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

TFormKasa_Dagilim::~TFormKasa_Dagilim() {
  // A newer window may have taken over the global pointer, so it is cleared only if it still
  // points here.
  if (FormKasa_Dagilim == this) FormKasa_Dagilim = nullptr;
  // The grid is a child widget, deleted by the base class after rows_ is already gone. Detaching
  // it first keeps it from reaching a destroyed dataset.
  dxDBGrid1->setDataset(nullptr);
}

void TFormKasa_Dagilim::BitBtn2Click() {
  const bool byDay = CheckBox1->isChecked();
  // Without "Gün Bazlı" the date is the moment of the query, bound rather
  // than asked of the engine.
  QString sql = L("Select Sum(Kasa_Borc) As Borc,Sum(Kasa_Alacak) As Alacak,\n"
                  "Sum(Kasa_Borc)-Sum(Kasa_Alacak) As Kalan,Kasa_Kodu,Kasa_Kur\n");
  // Both forms return a column named Tarih, so the grid's column has its field in either mode. The
  // bound moment is the same for every row and therefore needs no place in Group By.
  sql += byDay ? L(",Tarih\n") : L(",Cast(:Simdi As varchar(30)) As Tarih\n");
  sql += L("From Cari Where ((Kasa_Borc>0) or (Kasa_Alacak>0))\n");
  // The end is exclusive and bound as the midnight after the second date. With both dates 5 March
  // the range runs from 5 March 00:00 to just before 6 March 00:00, so entries with a time on that
  // day count.
  if (byDay) sql += L("and Tarih>=:Tarih1 and Tarih<:Tarih2\n");
  sql += L("Group By Kasa_Kodu,Kasa_Kur");
  if (byDay) sql += L(",Tarih");
  // Currency and desk lead the order, as in Grup, so the rows of one group come out together and
  // the days follow within it.
  sql += L("\nOrder By ") + Dialect::orderKey(L("Kasa_Kur")) + L(",") + Dialect::orderKey(L("Kasa_Kodu"));
  if (byDay) sql += L(",") + Dialect::orderKey(L("Tarih"));
  ADOQueryKasa_Dag.close();
  ADOQueryKasa_Dag.setSql(sql);
  // The values bound must match the placeholders of the text built above: Tarih1 and Tarih2 exist
  // only day by day, Simdi only without it.
  if (byDay) {
    ADOQueryKasa_Dag.setParam(L("Tarih1"), QDateTime(dxDateEdit1->date(), QTime(0, 0)));
    ADOQueryKasa_Dag.setParam(L("Tarih2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0)));
  } else {
    ADOQueryKasa_Dag.setParam(L("Simdi"), QDateTime::currentDateTime());
  }
  ADOQueryKasa_Dag.open();
  const int tarih = dxDBGrid1->columnOf(L("Tarih"));
  // This is a copy of the column's definition; the change takes effect only when updateColumn
  // hands it back.
  GridColumn def = dxDBGrid1->columns().value(tarih);
  def.visible = byDay;
  dxDBGrid1->updateColumn(tarih, def);
}

void TFormKasa_Dagilim::BitBtn1Click() {
  // When no file name comes back, nothing is written. The window title goes along as the title of
  // the exported table.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

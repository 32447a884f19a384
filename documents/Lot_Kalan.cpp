/*
 * Lists what is left of each item by lot and expiry date, and lets the user print it, export it or
 * pick a row. BitBtn1Click() builds the query from the filter boxes and opens it in
 * ADOQueryLot_Kalan, which feeds the grid and the report; the exports take their table from the
 * grid. The constructor runs no query: rows come with the filter button or with pickFor(), which
 * fixes the item and filters at once. A double click or Enter in the grid accepts the dialog, and
 * done() leaves the current row's lot and date in the "choice" property.
 */
#include "documents/Lot_Kalan.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

TFormLot_Kalan* FormLot_Kalan = nullptr;

namespace {

const char* const kTemplate = "Lot_Kalan_Takip.frf";
const char* const kShippedTemplate = "Lot_Kalan_Takip.kreport";


// The template in the Fatura_Yol folder comes first, the shipped one only when that does not load.
// If neither loads the result is empty, and the print and design buttons do nothing.
std::optional<Report> lotReport(Dataset& rows) {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L(kTemplate));
  if (!report) {
    // The shipped template, saved as the company's own when it is designed.
    report = Report::loadFile(schema::shippedTemplate(L(kShippedTemplate)));
    if (report) report->setFileName(Report::templatePath(folder, L(kTemplate)));
  }
  // The report gets a pointer to the caller's dataset, not rows of its own, so the dataset has to
  // live as long as the report is used.
  if (report) report->setDataset(&rows);
  return report;
}

}  // namespace

TFormLot_Kalan::TFormLot_Kalan(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormLot_Kalan"));
  setWindowTitle(L("Lot/Miad Kalan"));
  // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
  // close box named here are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  ADOQueryLot_Kalan.name = L("ADOQueryLot_Kalan");
  ADOQueryLot_Kalan.setConnection(&DataModule1->ADOZNT);
  for (const char* name : {"Kalan", "Kalan_Mal"}) {
    Field& f = ADOQueryLot_Kalan.field(L(name));
    f.displayFormat = Miktar_Formati;
  }
  // Kalan is a sum over lot rows, so there is no single stored value that an edit could go to.
  ADOQueryLot_Kalan.field(L("Kalan")).readOnly = true;

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setMinimumWidth(130);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Ürün Ara"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(L("Edit3"));
  Edit3->setReadOnly(true);
  // Edit3 only shows the item's name; without a focus policy, Tab and clicks pass it by.
  Edit3->setFocusPolicy(Qt::NoFocus);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  CheckBox1 = new QCheckBox(L("Elimizde Olanlar"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  CheckBox1->setChecked(true);
  CheckBox2 = new QCheckBox(L("En Son Miad Tarihi"), this);
  CheckBox2->setObjectName(L("CheckBox2"));
  // Both boxes start ticked, so a first run already leaves out lots with nothing left and lots
  // that expire before the day in the date box.
  CheckBox2->setChecked(true);
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");

  BitBtn1 = namedButton(this, "BitBtn1", L("Filitre Et"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Yazdır"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Düzenle"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Excel"));
  BitBtn5 = namedButton(this, "BitBtn5", L("HTML"));
  BitBtn6 = namedButton(this, "BitBtn6", L("TXT"));
  BitBtn7 = namedButton(this, "BitBtn7", L("Kapat"));
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  // Closing goes through done() as Rejected, so no choice is set.
  connect(BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

  DxDBGrid1 = new DataGrid(this);
  DxDBGrid1->setObjectName(L("DxDBGrid1"));
  DxDBGrid1->setColumns({
      GridColumn{L("Stok_Kodu"), L("Ürün Kodu"), 110},
      GridColumn{L("Mal_Adi"), L("Ürün Adı"), 200},
      GridColumn{L("Lot_Numarasi"), L("Lot Numarası"), 120},
      GridColumn{L("Miad_Tarih"), L("Miad"), 110, L("dd.mm.yyyy")},
      GridColumn{L("Kalan"), L("Kalan"), 90},
      GridColumn{L("Kalan_Mal"), L("Stok Kalan"), 100},
  });
  DxDBGrid1->setReadOnly(true);
  DxDBGrid1->setListColors();
  DxDBGrid1->setGroupPanelVisible(true);
  DxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DxDBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets eventFilter() see Enter before the grid's view handles it.
  DxDBGrid1->view()->installEventFilter(this);
  connect(DxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { accept(); });
  DxDBGrid1->setDataset(&ADOQueryLot_Kalan);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* filters = new QGridLayout;
  filters->addWidget(namedLabel(this, "Label1", L("Ürün Kodu")), 0, 0);
  auto* code = new QHBoxLayout;
  code->addWidget(Edit1, 1);
  code->addWidget(SpeedButton1);
  filters->addLayout(code, 0, 1);
  filters->addWidget(Edit3, 0, 2, 1, 2);
  filters->addWidget(namedLabel(this, "Label2", L("Lot Numarası")), 1, 0);
  filters->addWidget(Edit2, 1, 1);
  filters->addWidget(CheckBox1, 1, 2);
  auto* date = new QHBoxLayout;
  date->addWidget(CheckBox2);
  date->addWidget(dxDateEdit1);
  filters->addLayout(date, 1, 3);
  filters->addWidget(BitBtn1, 0, 4, 2, 1);
  filters->setColumnStretch(2, 1);
  layout->addLayout(filters);
  layout->addWidget(DxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn7);
  layout->addLayout(buttons);
  resize(820, 480);
  FormLot_Kalan = this;
}

TFormLot_Kalan::~TFormLot_Kalan() {
  // The grid is a child widget and is deleted only after the dialog's own members, so it lets go
  // of the query here.
  DxDBGrid1->setDataset(nullptr);
  if (FormLot_Kalan == this) FormLot_Kalan = nullptr;
}

// Opens the list for one given item. The code box and its search button are locked, so the item
// stays fixed while the lot, stock and date filters can still be changed and run again.
void TFormLot_Kalan::pickFor(const QString& malKodu) {
  Edit1->setText(malKodu);
  Edit1->setEnabled(false);
  SpeedButton1->setEnabled(false);
  Edit3->setText(
      DataModule1->ADOZNT.scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), malKodu}})
          .toString());
  BitBtn1Click();
}

// One row per item, lot and expiry date; the statement is made again on each
// run from the boxes filled in.
void TFormLot_Kalan::BitBtn1Click() {
  // The join drops lot rows whose code has no Stok record. Kalan adds up Y_Miktar within one lot
  // and date, while Kalan_Mal is the item's own figure and so repeats on each of its lots.
  QString sql =
      L("Select Stok.Mal_Adi,Lot_Takibi.Stok_Kodu,Lot_Takibi.Lot_Numarasi,Sum(Lot_Takibi.Y_Miktar) as "
        "Kalan,Stok.Kalan_Mal,Lot_Takibi.Miad_Tarih\n"
        "From Stok,Lot_Takibi Where Lot_Takibi.Stok_Kodu=Stok.Mal_Kodu\n");
  // Filled along with the text, so that it holds exactly the parameters the finished statement
  // names.
  QVector<QPair<QString, QVariant>> params;
  if (!Edit1->text().isEmpty()) {
    sql += L("and Stok.Mal_Kodu=:Mal_Kodu\n");
    params.append({L("Mal_Kodu"), Edit1->text()});
  }
  if (!Edit2->text().isEmpty()) {
    // An exact match, not a beginning: "A1" does not find lot "A12".
    sql += L("and Lot_Takibi.Lot_Numarasi=:Lot_Numarasi\n");
    params.append({L("Lot_Numarasi"), Edit2->text()});
  }
  if (CheckBox2->isChecked()) {
    sql += L("and Lot_Takibi.Miad_Tarih>=:Miad_Tarih\n");
    // Midnight at the start of the chosen day, so a lot expiring on that very day still passes the
    // >=. A lot without an expiry date fails the comparison and is left out while the box is
    // ticked.
    params.append({L("Miad_Tarih"), QDateTime(dxDateEdit1->date(), QTime(0, 0))});
  }
  // Every selected column outside the Sum has to be named here. As the date is among them, one lot
  // number with two expiry dates gives two rows.
  sql += L("Group By Stok.Mal_Adi,Lot_Takibi.Stok_Kodu,Lot_Takibi.Lot_Numarasi,Stok.Kalan_Mal,Lot_Takibi.Miad_Tarih\n");
  // Having, not Where, because the sum exists only after grouping. A lot with Y_Miktar 10 and -10
  // sums to 0 and is hidden; so is a negative sum.
  if (CheckBox1->isChecked()) sql += L("Having Sum(Lot_Takibi.Y_Miktar)>0\n");
  sql += L("Order By Lot_Takibi.Lot_Numarasi");
  ADOQueryLot_Kalan.close();
  ADOQueryLot_Kalan.setSql(sql);
  // The typed values are bound, so a quote in a lot number stays part of the value.
  for (const auto& [name, value] : params) ADOQueryLot_Kalan.setParam(name, value);
  ADOQueryLot_Kalan.open();
}

void TFormLot_Kalan::SpeedButton1Click() {
  StockPick pick;
  pick.text = Edit1->text();
  pick.owner = this;
  // The text already typed goes along to the picker. Of several codes returned, only the first is
  // used.
  const QStringList codes = pickStock(pick);
  if (codes.isEmpty()) {
    // Leaving the picker without a choice also empties what was typed, so the next run covers all
    // items. The list itself changes only when the filter is run.
    Edit1->clear();
    Edit3->clear();
    return;
  }
  Edit1->setText(codes.first());
  Edit3->setText(DataModule1->ADOZNT
                     .scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), codes.first()}})
                     .toString());
}

void TFormLot_Kalan::BitBtn2Click() {
  // Prints the rows of the last run; boxes changed since then have no effect until the filter is
  // run again.
  if (std::optional<Report> report = lotReport(ADOQueryLot_Kalan)) report->preview(this);
}

void TFormLot_Kalan::BitBtn3Click() {
  if (std::optional<Report> report = lotReport(ADOQueryLot_Kalan)) report->design(this);
}

void TFormLot_Kalan::BitBtn4Click() {
  // The file name is asked for first; without one the grid's table is not even built.
  if (const auto file = gridexport::askFileName(Filtre_Excel, L("XLS")))
    gridexport::saveXlsx(DxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormLot_Kalan::BitBtn5Click() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(DxDBGrid1->exportTable(windowTitle()), *file);
}

// The captions, then one line a row, the values as the grid shows them with
// ";" between them.
void TFormLot_Kalan::BitBtn6Click() {
  const auto file = gridexport::askFileName(L("TXT Dosyaları (*.TXT)|*.TXT"), L("TXT"));
  if (!file) return;
  const gridexport::Table table = DxDBGrid1->exportTable(windowTitle());
  QFile out(*file);
  // Text mode writes each '\n' as the platform's own line end, which on Windows is a carriage
  // return and a line feed.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw DatabaseError(L("Dosya Yazılamadı: ") + *file + L("\n") + out.errorString());
  QTextStream text(&out);
  // Set before anything is written: Qt 5 would otherwise use the system's code page, which may
  // have no "ş" or "İ".
  text.setCodec("UTF-8");
  QStringList captions;
  for (const gridexport::Column& c : table.columns) captions << c.caption;
  text << captions.join(QLatin1Char(';')) << '\n';
  for (const gridexport::Row& row : table.rows) {
    QStringList cells;
    // The cell's type and format come from the column at the same index, so the loop stops at the
    // shorter of the two lists.
    for (int c = 0; c < row.values.size() && c < table.columns.size(); ++c)
      cells << gridexport::displayText(row.values.at(c), table.columns.at(c).type, table.columns.at(c).displayFormat);
    text << cells.join(QLatin1Char(';')) << '\n';
  }
}

// On OK the current row's lot and expiry date are the choice; OK without a
// row chooses nothing.
void TFormLot_Kalan::done(int result) {
  if (result == QDialog::Accepted) {
    if (!ADOQueryLot_Kalan.active() || ADOQueryLot_Kalan.isEmpty()) {
      // Reported as Rejected, so the caller sees a cancelled dialog and not an acceptance without
      // a lot.
      QDialog::done(QDialog::Rejected);
      return;
    }
    // Has to be set before QDialog::done(), which ends exec() and emits the finished signals.
    setProperty("choice", QVariantMap{{L("Lot_Numarasi"), ADOQueryLot_Kalan.value(L("Lot_Numarasi"))},
                                      {L("Miad_Tarih"), ADOQueryLot_Kalan.value(L("Miad_Tarih"))}});
  }
  QDialog::done(result);
}

bool TFormLot_Kalan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DxDBGrid1->view() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key, Key_Enter the one on the keypad. Returning true keeps the key
    // from going on to the dialog, where Enter clicks the default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

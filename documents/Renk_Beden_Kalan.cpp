/*
 * Lists the summed quantity of stock items by colour and size, narrows it by the filter boxes, and
 * prints a label for a chosen barcode. Two queries carry the data: the remaining list, whose SQL
 * BitBtn1Click rebuilds from the filters, and the barcode list, which takes its item code from the
 * current row of the first. Neither is open before the first filtering, so the handlers that take
 * a row test active() first. A choice by barcode, double click or Enter ends in acceptCurrent,
 * which leaves the row in the "choice" property and closes the dialog as accepted.
 */
#include "documents/Renk_Beden_Kalan.h"

#include <QFocusEvent>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/Workstation.h"
#include "schema/FirstStart.h"

namespace {

// One value shared by all instances of the dialog, so the static setter can be called before a
// dialog exists. While it is empty, BitBtn2Click leaves the printer's output as QPrinter sets it
// up.
QString& labelPdfFile() {
  static QString file;
  return file;
}

// Printing and designing both look for this name in the Fatura_Yol folder, so they work on the
// same template.
const char* const kTemplate = "Renk_Beden_Barkod.frf";

}  // namespace

void TFormRenk_Beden_Kalan::setLabelPdfFile(const QString& file) { labelPdfFile() = file; }

TFormRenk_Beden_Kalan::TFormRenk_Beden_Kalan(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormRenk_Beden_Kalan"));
  setWindowTitle(L("Renk Beden Kalan"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  ADOQueryRenk_Beden_Kalan = std::make_unique<Dataset>(&DataModule1->ADOZNT);
  ADOQueryRenk_Beden_Kalan->name = L("ADOQueryRenk_Beden_Kalan");
  // Grouping by all four selected columns folds repeated rows of a variant into one, and rows
  // without a barcode stay out. The parameter bears the name of a column of the remaining list,
  // from which setParamsFrom supplies it.
  ADOQueryRenk_Beden =
      std::make_unique<Dataset>(&DataModule1->ADOZNT, L("Select Urun_Kodu,Barkod,Renk,Beden From Renk_Beden "
                                                        "Where Barkod<>'' "
                                                        "And Urun_Kodu=:Mal_Kodu "
                                                        "Group by Urun_Kodu,Barkod,Renk,Beden"));
  ADOQueryRenk_Beden->name = L("ADOQueryRenk_Beden");

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Ürün Ara"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  // Must stay the first entry: BitBtn1Click reads index 0 as "no colour filter", whatever the text
  // says.
  ComboBox1->addItem(L("Hepsi"));
  {
    Dataset& renk = DataModule2->TableRenk;
    // The table is shared through DataModule2 and may already be open, so it is closed and opened
    // again to read the colours afresh.
    renk.close();
    renk.open();
    for (int r = 0; r < renk.recordCount(); ++r)
      ComboBox1->addItem(renk.valueAt(r, renk.field(L("Renk")).index()).toString());
  }
  ComboBox1->setCurrentIndex(0);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(L("Edit3"));
  CheckBox1 = new QCheckBox(L("Elimizde Olanlar"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  CheckBox1->setChecked(true);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setColumns({GridColumn{L("Mal_Kodu"), L("Stok Kodu"), 100}, GridColumn{L("Mal_Adi"), L("Stok Adı"), 170},
                         GridColumn{L("Renk"), L("Renk"), 65}, GridColumn{L("Beden"), L("Beden"), 65},
                         GridColumn{L("Kalan"), L("Kalan"), 65}, GridColumn{L("Kalan_Mal"), L("Stok Kalan"), 65}});
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->setDataset(ADOQueryRenk_Beden_Kalan.get());
  dxDBGrid1->view()->installEventFilter(this);
  connectGuarded(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { dxDBGrid1DblClick(); });

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(L("DBGrid1"));
  DBGrid1->setColumns({GridColumn{L("Barkod"), L("Barkod"), 150}, GridColumn{L("Renk"), L("Renk"), 90},
                       GridColumn{L("Beden"), L("Beden"), 70}});
  DBGrid1->setReadOnly(true);
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setDataset(ADOQueryRenk_Beden.get());
  connectGuarded(DBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

  // The barcodes follow the current row's item.
  ADOQueryRenk_Beden->setParamsFrom(ADOQueryRenk_Beden_Kalan.get());

  BitBtn1 = namedButton(this, "BitBtn1", L("Filitre Et"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Barkod Çıkart"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Excel"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Kapat"));
  // With this policy a right click raises customContextMenuRequested, so the one button prints on
  // the left button and opens the designer on the right.
  BitBtn2->setContextMenuPolicy(Qt::CustomContextMenu);
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn2, &QWidget::customContextMenuRequested, this, [this] { guard([this] { BitBtn2RightClick(); }); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  Edit3->installEventFilter(this);

  auto* filters = new QGridLayout;
  filters->addWidget(namedLabel(this, "Label1", L("Stok Kodu")), 0, 0);
  auto* code = new QHBoxLayout;
  code->addWidget(Edit1, 1);
  code->addWidget(SpeedButton1);
  filters->addLayout(code, 0, 1);
  filters->addWidget(namedLabel(this, "Label2", L("Renk")), 0, 2);
  filters->addWidget(ComboBox1, 0, 3);
  filters->addWidget(namedLabel(this, "Label3", L("Beden")), 0, 4);
  filters->addWidget(Edit2, 0, 5);
  filters->addWidget(namedLabel(this, "Label4", L("Barkod")), 1, 0);
  filters->addWidget(Edit3, 1, 1);
  filters->addWidget(CheckBox1, 1, 3);
  filters->addWidget(BitBtn1, 1, 5);
  filters->setColumnStretch(1, 1);
  filters->setColumnStretch(3, 1);
  filters->setColumnStretch(5, 1);

  auto* grids = new QHBoxLayout;
  grids->addWidget(dxDBGrid1, 3);
  grids->addWidget(DBGrid1, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  buttons->addStretch();
  buttons->addWidget(BitBtn4);

  auto* main = new QVBoxLayout(this);
  main->addLayout(filters);
  main->addLayout(grids, 1);
  main->addLayout(buttons);
  resize(980, 500);
  setTabOrder(Edit3, Edit1);
}

TFormRenk_Beden_Kalan::~TFormRenk_Beden_Kalan() = default;

// A code set here before the dialog is shown also makes showEvent run the filter at once.
void TFormRenk_Beden_Kalan::fixItem(const QString& malKodu) {
  Edit1->setText(malKodu);
  Edit1->setReadOnly(true);
}

// Builds the statement from the filters that are filled in. The three tests come twice, once for
// the condition and once for its parameter, and must stay in step, so that a parameter is set only
// when its placeholder is in the text. Code "A1", size "38" and "Hepsi" give conditions on
// Mal_Kodu and Beden and none on Renk.
void TFormRenk_Beden_Kalan::BitBtn1Click() {
  Dataset& q = *ADOQueryRenk_Beden_Kalan;
  const QString kod = Edit1->text();
  const QString beden = Edit2->text();
  const QString renk = ComboBox1->currentText();
  const bool allColours = ComboBox1->currentIndex() <= 0;
  QString sql =
      L("Select Mal_Adi,Mal_Kodu,Renk_Beden.Renk,Renk_Beden.Beden,Sum(Y_Miktar) as Kalan,Stok.Kalan_Mal "
        "From Stok,Renk_Beden Where Renk_Beden.Urun_Kodu=Stok.Mal_Kodu ");
  if (!kod.isEmpty()) sql += L("and Stok.Mal_Kodu=:Mal_Kodu ");
  if (!beden.isEmpty()) sql += L("and Renk_Beden.Beden=:Beden ");
  if (!allColours) sql += L("and Renk_Beden.Renk=:Renk ");
  // Kalan_Mal is a column of the item, not a sum, so it must be grouped by too; it shows the same
  // figure on each colour and size row of one item.
  sql += L("Group By Stok.Mal_Adi,Stok.Mal_Kodu,Renk_Beden.Renk,Renk_Beden.Beden,Stok.Kalan_Mal ");
  // The test is on the sum and so cannot stand in the Where part: a variant with rows of 5 and -5
  // sums to 0 and drops out, whereas a Where would keep the 5.
  if (CheckBox1->isChecked()) sql += L("Having Sum(Y_Miktar)>0 ");
  sql += L("Order By Stok.Mal_Kodu,Renk_Beden.Renk,Renk_Beden.Beden");
  q.close();
  q.setSql(sql);
  if (!kod.isEmpty()) q.setParam(L("Mal_Kodu"), kod);
  if (!beden.isEmpty()) q.setParam(L("Beden"), beden);
  if (!allColours) q.setParam(L("Renk"), renk);
  q.open();
  // The barcodes of the current item, read again with the list.
  if (!ADOQueryRenk_Beden->active()) ADOQueryRenk_Beden->open();
  // Filtering puts these columns back to the width the constructor gave them, so a width dragged
  // by the user lasts until the next filtering.
  for (const char* column : {"Renk", "Beden", "Kalan", "Kalan_Mal"}) {
    const int c = dxDBGrid1->columnOf(L(column));
    if (c >= 0) dxDBGrid1->view()->setColumnWidth(c, 65);
  }
}

void TFormRenk_Beden_Kalan::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown again after being hidden; the filtering and the move of the focus belong
  // to the first showing only.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (!Edit1->text().isEmpty()) guard([this] { BitBtn1Click(); });
  Edit3->setFocus();
}

bool TFormRenk_Beden_Kalan::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the box is the user moving on, not the window losing the
  // activation to another program or a pop-up.
  if (watched == Edit3 && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    guard([this] { Edit3Exit(); });
  } else if (watched == dxDBGrid1->view() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      guard([this] { dxDBGrid1DblClick(); });
      // Stops the key here, so that Enter does not also reach the dialog and press its default
      // button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Puts the variant into the filters, filters again and accepts the first row found. Edit1 and the
// check box stay as they are: with "Elimizde Olanlar" ticked, a variant whose sum is 0 gives an
// empty list and the dialog stays open.
void TFormRenk_Beden_Kalan::chooseVariant(const QString& renk, const QString& beden) {
  int i = ComboBox1->findText(renk);
  // A colour no longer in the list is still chosen.
  if (i < 0) {
    ComboBox1->addItem(renk);
    i = ComboBox1->count() - 1;
  }
  ComboBox1->setCurrentIndex(i);
  Edit2->setText(beden);
  BitBtn1Click();
  if (ADOQueryRenk_Beden_Kalan->active() && !ADOQueryRenk_Beden_Kalan->isEmpty()) acceptCurrent();
}

void TFormRenk_Beden_Kalan::acceptCurrent() {
  Dataset& q = *ADOQueryRenk_Beden_Kalan;
  if (!q.active() || q.isEmpty()) return;
  QVariantMap row;
  for (const char* f : {"Mal_Kodu", "Mal_Adi", "Renk", "Beden"}) row.insert(L(f), q.value(L(f)));
  // Set before accept(), so that the row is already there for whoever is waiting for the dialog to
  // close.
  setProperty("choice", row);
  accept();
}

void TFormRenk_Beden_Kalan::Edit3Exit() {
  const QString barkod = Edit3->text();
  Dataset& b = *ADOQueryRenk_Beden;
  // The search covers only the loaded barcodes, those of the current item. A barcode that is not
  // among them changes nothing, and neither does leaving the box before the first filtering.
  if (barkod.isEmpty() || !b.active()) return;
  if (!b.locate(L("Barkod"), barkod)) return;
  chooseVariant(textOf(b, L("Renk")), textOf(b, L("Beden")));
}

void TFormRenk_Beden_Kalan::DBGrid1DblClick() {
  Dataset& b = *ADOQueryRenk_Beden;
  if (!b.active() || b.isEmpty()) return;
  chooseVariant(textOf(b, L("Renk")), textOf(b, L("Beden")));
}

void TFormRenk_Beden_Kalan::dxDBGrid1DblClick() { acceptCurrent(); }

void TFormRenk_Beden_Kalan::SpeedButton1Click() {
  StockPick pick;
  pick.text = Edit1->text();
  pick.owner = this;
  const QStringList chosen = pickStock(pick);
  // Only the first code is taken, and an empty answer clears the box. The list itself changes at
  // the next filtering.
  Edit1->setText(chosen.isEmpty() ? QString() : chosen.first());
}

void TFormRenk_Beden_Kalan::BitBtn2Click() {
  Dataset& b = *ADOQueryRenk_Beden;
  if (!b.active() || b.isEmpty()) return;
  std::optional<Report> report = Report::load(setting(L("Fatura_Yol")), L(kTemplate));
  // Without the company's own template the shipped one serves.
  if (!report) report = Report::loadFile(schema::shippedTemplate(L("Renk_Beden_Barkod.kreport")));
  if (!report) return;
  // The label of the current barcode row only.
  QVariantMap row;
  for (const char* f : {"Urun_Kodu", "Barkod", "Renk", "Beden"}) row.insert(L(f), b.value(L(f)));
  // The barcode query has no item name; it comes from the current row of the remaining list, which
  // the barcodes follow.
  row.insert(L("Mal_Adi"), ADOQueryRenk_Beden_Kalan->value(L("Mal_Adi")));
  report->setRows(QVector<QVariantMap>{row});
  QPrinter printer(QPrinter::HighResolution);
  if (!labelPdfFile().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(labelPdfFile());
  }
  if (!report->print(printer, 1)) dialogs::error(report->errorString(), L("Barkod Çıkart"));
}

void TFormRenk_Beden_Kalan::BitBtn2RightClick() {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L(kTemplate));
  if (!report) {
    dialogs::error(L("Renk_Beden_Barkod.frf Rapor Dosyası Bulunamadı"), L("Rapor Dosyası"));
    // The shipped template is the start of the company's own.
    report = Report::loadFile(schema::shippedTemplate(L("Renk_Beden_Barkod.kreport")));
    if (!report) return;
    // The report now carries the path at which the company's own template is looked for, not that
    // of the shipped file.
    report->setFileName(Report::templatePath(folder, L(kTemplate)));
  }
  // The designer gets the whole barcode query, where printing passes a single row; while the query
  // is closed the template opens without data.
  if (ADOQueryRenk_Beden->active()) report->setDataset(ADOQueryRenk_Beden.get());
  report->design(this);
}

void TFormRenk_Beden_Kalan::BitBtn3Click() {
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLS)|*.XLS"), L("XLS")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

/*
 * Shows past exchange rates in a read-only grid, for a range of days or all of them, and exports
 * the grid to a workbook or an HTML page. The first showing remembers the shared dataset's
 * statement and closes the dataset; each turn of the toggle then builds a new statement and opens
 * it, and done puts the remembered one back. The order matters: if the toggle ran before the first
 * showing, the window's own query would be remembered instead.
 */
#include "cashbank/rates/GecmisPara.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"

TFormGecmisPara* FormGecmisPara = nullptr;

namespace {

// The dataset is shared, so a statement set through this reference stays in force for other users
// until done restores the old one.
Dataset& gecmis() { return DataModule2->TableGecmisPara; }

// Past rates are shown in the company's price format.
QString rateFormat() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

}  // namespace

TFormGecmisPara::TFormGecmisPara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormGecmisPara"));
  setWindowTitle(L("Geçmiş Kur Bilgileri"));

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(L("MainMenu1"));
  QMenu* aktar = MainMenu1->addMenu(L("Aktar"));
  aktar->setObjectName(L("Aktar1"));
  // Makes one entry of the Aktar menu and stores it in the member passed by reference. The action
  // is also added to the window itself, so that its key works while the focus is on any control of
  // the window.
  const auto command = [this, aktar](QAction*& a, const char* name, const char* caption, Qt::Key key) {
    a = aktar->addAction(L(caption));
    a->setObjectName(L(name));
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  };
  command(ExcelOlarakKaydet1, "ExcelOlarakKaydet1", "Excel Olarak Kaydet", Qt::Key_F3);
  command(HTMLOlarakKaydet1, "HTMLOlarakKaydet1", "HTML Olarak Kaydet", Qt::Key_F4);
  command(RaporAl1, "RaporAl1", "Rapor Al", Qt::Key_F5);
  Kapat1 = MainMenu1->addAction(L("Kapat"));
  Kapat1->setObjectName(L("Kapat1"));
  connectGuarded(ExcelOlarakKaydet1, &QAction::triggered, this, [this] { ExcelOlarakKaydet1Click(); });
  connectGuarded(HTMLOlarakKaydet1, &QAction::triggered, this, [this] { HTMLOlarakKaydet1Click(); });
  // The menu entry and the button both go through reject, and so through done, which restores the
  // dataset.
  connect(Kapat1, &QAction::triggered, this, &QDialog::reject);

  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  SpeedButton1 = namedButton(this, "SpeedButton1", L("Filitre Et"));
  SpeedButton1->setCheckable(true);
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));
  // The toggled signal comes when the button goes down and when it is released, so both turns
  // rebuild the list.
  connectGuarded(SpeedButton1, &QPushButton::toggled, this, [this] { SpeedButton1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setColumns({
      GridColumn{L("Tarih"), L("Tarih"), 115, L("dd.mm.yyyy")},
      GridColumn{L("Kisaltma"), L("Kısaltma"), 80},
      GridColumn{L("Parabirimi"), L("Para Birimi"), 140},
      GridColumn{L("Ulke"), L("Ülke"), 130},
      GridColumn{L("Kur"), L("Miktar"), 110, rateFormat()},
  });
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  dxDBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
  dxDBGrid1->setDataset(&gecmis());

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu1);
  auto* filters = new QHBoxLayout;
  filters->addWidget(namedLabel(this, "Label1", L("Başlangıç")));
  filters->addWidget(DateTimePicker1);
  filters->addWidget(namedLabel(this, "Label2", L("Bitiş")));
  filters->addWidget(DateTimePicker2);
  filters->addWidget(SpeedButton1);
  filters->addStretch();
  layout->addLayout(filters);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);

  setFixedSize(640, 440);
  FormGecmisPara = this;
}

TFormGecmisPara::~TFormGecmisPara() {
  if (FormGecmisPara == this) FormGecmisPara = nullptr;
}

// Opens empty: today's dates, the list closed.
void TFormGecmisPara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window hidden and shown again keeps its dates and its list. Running the rest twice would
  // overwrite savedSql_ with the window's own query.
  if (shown_) return;
  shown_ = true;
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  guard([this] {
    Dataset& d = gecmis();
    savedSql_ = d.sql();
    d.close();
  });
}

// Closes, sets the statement, fills the parameters and opens, in that order. Changed dates have no
// effect until the toggle is turned again, since nothing else calls this.
void TFormGecmisPara::SpeedButton1Click() {
  Dataset& d = gecmis();
  d.close();
  QString sql = L("Select * From GecmisPara");
  // The end is exclusive, so times within the last day count. For 1 March to 3 March the bounds
  // are 1 March 00:00 and 4 March 00:00, and a rate saved on 3 March at 23:59 is listed. The same
  // date twice gives that one day; a first date after the last gives no rows.
  if (SpeedButton1->isChecked()) sql += L(" Where Tarih >= :Tarih1 and Tarih < :Tarih2");
  d.setSql(sql + L(" Order By Kayit_No"));
  // Only the filtered statement has these two parameters, so they are set only for it, and after
  // setSql has brought them in.
  if (SpeedButton1->isChecked()) {
    // Whole days: from the first day's midnight up to the midnight after the last.
    d.setParam(L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    d.setParam(L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
  }
  d.open();
}

void TFormGecmisPara::ExcelOlarakKaydet1Click() {
  // No file name means the user gave up, and nothing is written.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLS)|*.XLS"), L("XLS")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Works as the workbook export does, from the same grid table, so the page has the rows now
// listed.
void TFormGecmisPara::HTMLOlarakKaydet1Click() {
  if (const auto file = gridexport::askFileName(L("HTML Dosyaları (*.HTM)|*.HTM"), L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// The shared dataset gets its own statement back, closed: the next save of a
// currency opens it to append its history row.
void TFormGecmisPara::done(int result) {
  // If the window was never shown, the dataset was not touched and savedSql_ holds nothing to give
  // back.
  if (DataModule2 && shown_) {
    guard([this] {
      Dataset& d = gecmis();
      d.close();
      if (!savedSql_.isEmpty()) d.setSql(savedSql_);
    });
  }
  if (FormGecmisPara == this) FormGecmisPara = nullptr;
  QDialog::done(result);
}

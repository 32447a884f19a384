/*
 * Lists the Taksilat_Alt lines of one transaction kind, narrowed by a filter strip, grouped by
 * currency, and exports them, prints them or opens the document behind a line. The kind comes from
 * the current row of TableIslem_Turu, the other conditions from the strip; BitBtn1Click turns both
 * into the SQL of QueryMaasRapor. The grid, the exports, the report and the document opener all
 * take what that query last loaded, so a change in the strip counts only after the next filtering.
 * The constructor leaves the query closed, and until it is opened the reports have no rows. Menu
 * clicks and the keys caught by eventFilter end in the same methods.
 */
#include "payments/MaasRapor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Evrak_Ac.h"
#include "data/Fields.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

// Points to the window built last: the constructor sets it, and the destructor clears it only
// while it still points to the window being destroyed.
TFormMaasRapor* FormMaasRapor = nullptr;

namespace {

const char* const kTemplate = "Genel_Odeme_Rapor";
// First entry of the cash-desk box and also its "no filter" value; BitBtn1Click compares the
// chosen text with it.
const char* const kAllDesks = "Kasa Kodu";
const char* const kAmountFormat = "#.0,0";

// Ana_Sistem2.Cari_Giris_Kayit_No: the lines in the order they were entered.
bool entryOrder() {
  // Read again at each filtering, so a changed setting works without reopening the window. Just
  // the exact text "True" selects entry order; a null value becomes an empty string and gives the
  // currency order.
  const QVariant v = DataModule1->ADOZNT.scalar(L("Select Cari_Giris_Kayit_No From Ana_Sistem2"));
  return v.toString() == L("True");
}

// The company's template, else the one the program ships; a design of the
// shipped one is saved into the company's folder.
std::optional<Report> listTemplate() {
  // With an empty Fatura_Yol the shipped template keeps its own file name, because there is no
  // company folder to redirect it to. When neither template loads the result is empty and both
  // report commands return without doing anything.
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, L(kTemplate) + L(".frf"));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(L(kTemplate) + L(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, L(kTemplate)));
  }
  return report;
}

// A command of the bottom menu. Its keys are shown beside it and handled by
// the window's key filter, so no shortcut of the main window or of another
// open report competes with them.
QAction* menuAction(QMenu* menu, const char* name, const QString& text, const QString& keys = {}) {
  QAction* a = menu->addAction(text);
  a->setObjectName(L(name));
  if (!keys.isEmpty()) {
    a->setShortcut(QKeySequence(keys));
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  return a;
}

// An entry that sits directly on the bar has no place for its keys beside the text, so they go
// into the tooltip. No shortcut is set on the action; eventFilter does the work of the keys.
QAction* barAction(QMenuBar* bar, const char* name, const QString& text, const QString& keys) {
  QAction* a = bar->addAction(text);
  a->setObjectName(L(name));
  a->setToolTip(QKeySequence(keys).toString(QKeySequence::NativeText));
  return a;
}

// A column of the list as the database model spells it: PostgreSQL reports
// the names of "Select *" in lower case. So the designer offers every column
// of Taksilat_Alt under one name on both engines, and the rows are read by
// those names (Doviz for the currency sums).
QString gridFieldName(const QString& name) {
  // Built once, at the first call, and kept for the life of the program. The keys are case-folded,
  // so "tltutar" and "TLTUTAR" both give the model's one spelling; a name the model does not have
  // comes back unchanged.
  static const QHash<QString, QString> spelled = [] {
    QHash<QString, QString> out;
    try {
      for (const schema::ColumnDef& c : schema::Upgrade::finalTable(L("Taksilat_Alt")).columns)
        out.insert(c.name.toCaseFolded(), c.name);
    } catch (const DatabaseError&) {
      // no model of the table: the names as the engine reports them
    }
    return out;
  }();
  return spelled.value(name.toCaseFolded(), name);
}

void paintBox(QLineEdit* edit, const QColor& colour) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, colour);
  edit->setPalette(p);
}

// The window's own keys, which come to it before any shortcut of the main
// window: Ctrl+X (outside the description box, where it cuts), Ctrl+L, F3,
// F5 and F12.
bool ownKey(QObject* watched, QKeyEvent* k, QObject* descriptionBox) {
  // Keys of the numeric pad carry an extra modifier flag, which is masked out so that it does not
  // spoil the exact comparisons below. Any other modifier, such as Shift+F3, means the key is not
  // the window's own.
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier) return k->key() == Qt::Key_L || (k->key() == Qt::Key_X && watched != descriptionBox);
  return mods == Qt::NoModifier && (k->key() == Qt::Key_F3 || k->key() == Qt::Key_F5 || k->key() == Qt::Key_F12);
}

}  // namespace

TFormMaasRapor::TFormMaasRapor(QWidget* parent)
    : QWidget(parent),
      kinds_(std::make_unique<Dataset>()),
      lines_(std::make_unique<Dataset>()),
      TableIslem_Turu(*kinds_),
      QueryMaasRapor(*lines_) {
  setObjectName(L("FormMaasRapor"));
  setWindowTitle(L("Personel Maaş Raporu"));
  // Closing destroys the window, so a pointer kept elsewhere does not outlive it; FormMaasRapor is
  // reset by the destructor.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(893, 589);
  FormMaasRapor = this;

  TableIslem_Turu.name = L("TableIslem_Turu");
  QueryMaasRapor.name = L("QueryMaasRapor");
  if (DataModule1) {
    TableIslem_Turu.setConnection(&DataModule1->ADOZNT);
    QueryMaasRapor.setConnection(&DataModule1->ADOZNT);
  }
  TableIslem_Turu.setTableName(L("Islem_Turu"));
  // Only the text is set here, with no value for the kind and without opening. BitBtn1Click
  // replaces the whole statement before it opens the query.
  QueryMaasRapor.setSql(L("Select * From Taksilat_Alt Where Islem_Turu=:Islem_Turu\norder by Doviz,") +
                        Dialect::orderKey(L("Tarih")));
  windows::publishDataset(this, L("TableIslem_Turu"), &TableIslem_Turu);
  windows::publishDataset(this, L("QueryMaasRapor"), &QueryMaasRapor);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(L("DateTimePicker1"));
  DateTimePicker2 = new DateEdit(QDate::currentDate(), this);
  DateTimePicker2->setObjectName(L("DateTimePicker2"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setPlaceholderText(L("Cari Kod"));
  paintBox(Edit1, QColor(0xFF, 0xFB, 0xF0));  // cream
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(L("SpeedButton1"));
  SpeedButton1->setText(L("..."));
  SpeedButton1->setToolTip(L("Cari Kod Ara"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setReadOnly(true);
  // Tab passes over the name box, but a click still focuses it, so its text can be selected and
  // copied.
  Edit2->setFocusPolicy(Qt::ClickFocus);
  paintBox(Edit2, QColor(0xC0, 0xC0, 0xC0));  // silver
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(L("Edit3"));
  Edit3->setPlaceholderText(L("Açıklama"));
  BitBtn1 = new QPushButton(L("Filitre Et"), this);
  BitBtn1->setObjectName(L("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  bar->addWidget(CheckBox1);
  bar->addWidget(DateTimePicker1);
  bar->addWidget(DateTimePicker2);
  bar->addWidget(Edit1);
  bar->addWidget(SpeedButton1);
  bar->addWidget(Edit2, 1);
  bar->addWidget(ComboBox1);
  bar->addWidget(Edit3, 1);
  bar->addWidget(BitBtn1);
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) d->setFixedWidth(132);
  Edit1->setFixedWidth(80);
  Edit2->setMinimumWidth(110);
  Edit3->setMinimumWidth(120);
  layout->addLayout(bar);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // The order here is the order of the grid's columns. Hidden ones are still defined: Doviz has to
  // be there for the grouping set below. Commands that need Kayit_No or Makbuz_No read them from
  // the dataset, not from the grid.
  const struct {
    const char *field, *caption;
    int width;
    bool visible, sum;
  } columns[] = {
      {"Tarih", "Tarih", 112, true, false},
      {"Car_Kod", "Cari Kod", 133, true, false},
      {"Ad", "Ad", 123, true, false},
      {"Soyad", "Soyad", 119, true, false},
      {"Kayit_No", "Kayit_No", 60, false, false},
      {"Makbuz_No", "Makbuz_No", 60, false, false},
      {"Kasa_Kodu", "Kasa Kodu", 112, true, false},
      {"Miktar", "Miktar", 101, true, true},
      {"TLTutar", "YTL Tutarı", 99, true, true},
      {"Aciklama", "Açıklama", 321, true, false},
      {"Kdv", "Kdv", 60, false, false},
      {"Kdv_Dur", "Kdv_Dur", 60, false, false},
      {"Doviz", "Döviz", 60, false, false},
      {"Hesap_No", "Hesap_No", 80, false, false},
  };
  QVector<GridColumn> grid;
  for (const auto& c : columns) {
    GridColumn g;
    g.fieldName = L(c.field);
    g.caption = L(c.caption);
    g.width = c.width;
    g.visible = c.visible;
    if (c.sum) {
      g.summary = GridColumn::Summary::Sum;
      g.displayFormat = L(kAmountFormat);
    }
    if (g.fieldName == L("Tarih")) g.displayFormat = L("dd.mm.yyyy");
    g.name = L("dxDBGrid1") + g.fieldName;
    grid << g;
  }
  dxDBGrid1->setColumns(grid);
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setFooterVisible(true);
  dxDBGrid1->setDataset(&QueryMaasRapor);
  // By currency, the currencies in reverse order; the grid shows every group
  // open, and the user may group by another column from the group panel.
  dxDBGrid1->setGroupColumn(L("Doviz"), Qt::DescendingOrder);
  layout->addWidget(dxDBGrid1, 1);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(L("MainMenu1"));
  // Keeps the bar inside the window, below the grid, on platforms that would otherwise move it to
  // the system's global menu bar.
  MainMenu1->setNativeMenuBar(false);
  QMenu* aktar = MainMenu1->addMenu(L("Aktar"));
  Aktar1 = aktar->menuAction();
  Aktar1->setObjectName(L("Aktar1"));
  ExcelAktar1 = menuAction(aktar, "ExcelAktar1", L("Excel Aktar"), L("F3"));
  HTMLAktar1 = menuAction(aktar, "HTMLAktar1", L("HTML Aktar"));
  aktar->addSeparator();
  RaporAl1 = menuAction(aktar, "RaporAl1", L("Rapor Al"), L("F5"));
  RaporDuzenle1 = menuAction(aktar, "RaporDuzenle1", L("Rapor Düzenle"));
  KayitGoster1 = barAction(MainMenu1, "KayitGoster1", L("Kayit Göster"), L("F12"));
  Kapat1 = barAction(MainMenu1, "Kapat1", L("&Kapat"), L("Ctrl+X"));
  layout->addWidget(MainMenu1);

  setTabOrder(CheckBox1, DateTimePicker1);
  setTabOrder(DateTimePicker1, DateTimePicker2);
  setTabOrder(DateTimePicker2, SpeedButton1);
  setTabOrder(SpeedButton1, ComboBox1);
  setTabOrder(ComboBox1, Edit3);
  setTabOrder(Edit3, BitBtn1);
  setTabOrder(BitBtn1, dxDBGrid1->view());

  installEventFilter(this);
  // A key press goes first to the focused control, so the filter has to sit on each child and not
  // just on the window. This covers the children that exist now, so it must stay after the last
  // control is created; one added later would miss the window's keys.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(ExcelAktar1, &QAction::triggered, this, [this] { ExcelAktar1Click(); });
  connectGuarded(HTMLAktar1, &QAction::triggered, this, [this] { HTMLAktar1Click(); });
  connectGuarded(RaporAl1, &QAction::triggered, this, [this] { RaporAl1Click(); });
  connectGuarded(RaporDuzenle1, &QAction::triggered, this, [this] { RaporDuzenle1Click(); });
  connectGuarded(KayitGoster1, &QAction::triggered, this, [this] { KayitGoster1Click(); });
  connect(Kapat1, &QAction::triggered, this, [this] { closeWindow(this); });

  // The kinds, and the cash desks after the list's own first entry.
  guard([this] {
    if (!TableIslem_Turu.active()) TableIslem_Turu.open();
    // Added before the data module is tested and before the desks are read, so index 0 stands for
    // all desks even if that reading fails.
    ComboBox1->addItem(L(kAllDesks));
    if (!DataModule1) return;
    Dataset& kasalar = DataModule1->ADOQueryKasa_Turleri;
    // The desk list is shared through DataModule1; closing and opening it picks up desks changed
    // since it was last read.
    kasalar.close();
    kasalar.open();
    const int k = kasalar.field(L("Kasa_Kodu")).index();
    for (int r = 0; r < kasalar.recordCount(); ++r) ComboBox1->addItem(kasalar.valueAt(r, k).toString());
  });
  ComboBox1->setCurrentIndex(0);
}

TFormMaasRapor::~TFormMaasRapor() {
  if (FormMaasRapor == this) FormMaasRapor = nullptr;
  // The grid is a child widget, deleted by the QWidget base after this class's members are gone.
  // Without detaching it first, it would still refer to the dataset owned by lines_ when that is
  // destroyed.
  dxDBGrid1->setDataset(nullptr);
}

// The kind of the current row of TableIslem_Turu, so moving that dataset changes what the next
// filtering and the account picker use. A closed or empty table gives an empty string.
QString TFormMaasRapor::kind() const {
  Dataset& k = TableIslem_Turu;
  return k.active() && !k.isEmpty() ? textOf(k, L("Islem_Turu")) : QString();
}

void TFormMaasRapor::BitBtn1Click() {
  // The text grows condition by condition while the values are gathered in params, because they
  // can be set only once the finished statement is in the query. Each condition added to the text
  // needs its entry in params under the same name.
  QString sql = L("Select * From Taksilat_Alt Where Islem_Turu=:Islem_Turu");
  QVector<QPair<QString, QVariant>> params{{L("Islem_Turu"), kind()}};
  if (!Edit1->text().isEmpty()) {
    sql += L("\nand Car_Kod=:Car_Kod");
    params.append({L("Car_Kod"), Edit1->text()});
  }
  if (CheckBox1->isChecked()) {
    // Whole days: the last day up to its end.
    sql += L("\nAnd Tarih>=:Tarih1 and Tarih<:Tarih2");
    // The upper bound is the midnight after the last day and is itself excluded: 1 March to 31
    // March tests from 1 March 00:00 to before 1 April 00:00, so a line of 31 March 18:45 is
    // included. A last day earlier than the first finds nothing.
    params.append({L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
    params.append({L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
  }
  // An empty box has index -1 and so sets no condition, just like the first entry.
  if (ComboBox1->currentIndex() > 0 && ComboBox1->currentText() != L(kAllDesks)) {
    sql += L("\nAnd Kasa_Kodu=:Kasa_Kodu");
    params.append({L("Kasa_Kodu"), ComboBox1->currentText()});
  }
  if (!Edit3->text().isEmpty()) {
    // Anywhere in the description, every character of the box taken as itself.
    sql += L("\nAnd Aciklama like :Aciklama ESCAPE '!'");
    params.append({L("Aciklama"), QVariant(L("%") + Dialect::likePrefix(Edit3->text()))});
  }
  const bool asEntered = entryOrder();
  // Kayit_No or the currency is the leading key; the grid's sorted column can only add keys behind
  // it. With currency order and the grid sorted by Car_Kod, the keys become Doviz, Car_Kod, Tarih,
  // Kayit_No; sorted by Tarih, they are Doviz, Tarih, Kayit_No.
  sql += asEntered ? L("\nOrder By Kayit_No") : L("\nOrder By ") + Dialect::orderKey(L("Doviz"));
  // The column the grid is sorted by, from its header.
  const QHeaderView* header = dxDBGrid1->view()->horizontalHeader();
  const int sorted = header->sortIndicatorSection();
  // The test for a non-negative section keeps a header without a sorted column from matching
  // anything.
  if (sorted >= 0 && sorted == dxDBGrid1->columnOf(L("Car_Kod")))
    sql += L(",") + Dialect::orderKey(L("Car_Kod")) + L(",") + Dialect::orderKey(L("Tarih"));
  else if (sorted >= 0 && sorted == dxDBGrid1->columnOf(L("Tarih")))
    sql += L(",") + Dialect::orderKey(L("Tarih"));
  // Lines alike in every key above keep the order they were entered in, on
  // both engines.
  if (!asEntered) sql += L(",Kayit_No");
  // The old result is closed before the statement changes, and the parameters follow the new text
  // because they belong to its names.
  QueryMaasRapor.close();
  QueryMaasRapor.setSql(sql);
  for (const auto& p : params) QueryMaasRapor.setParam(p.first, p.second);
  // The grid keeps its grouping (the currency's, or the user's own) with
  // every group open.
  QueryMaasRapor.open();
}

void TFormMaasRapor::SpeedButton1Click() {
  WindowRequest r{L("TFormCari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  // For kinds other than the two named below r.kind stays unset, and the picker starts with its
  // own choice.
  const QString k = kind();
  if (k == L("Personel Maaş"))
    r.kind = L("Personel");
  else if (k == L("Genel Giderler"))
    r.kind = L("Genel Giderler");
  // The kind list fixed for every kind: the one above, or the picker's own choice.
  r.extra.insert(L("choiceLocked"), true);
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  // A cancelled picker leaves row empty, so both boxes are cleared. Since BitBtn1Click skips the
  // account condition when Edit1 is empty, cancelling is also the way to drop the account from the
  // filter.
  Edit1->setText(row.value(L("Cari_Kod")).toString());
  Edit2->setText(ok ? row.value(L("Ad")).toString() + L(" ") + row.value(L("Soyad")).toString() : QString());
}

void TFormMaasRapor::ExcelAktar1Click() {
  // No file name means the dialog was cancelled and nothing is written. The table is taken from
  // the grid, with the window's title at that moment as its heading.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormMaasRapor::HTMLAktar1Click() {
  if (const auto file = gridexport::askFileName(L("HTML Dosyaları (*.HTM)|*.HTM"), L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// The template's data: the list's rows as they stand, each with the sums of
// its currency for the template's currency footer (Doviz_Miktar,
// Doviz_TLTutar), the total in local currency, the caption and the date.
void TFormMaasRapor::fillReport(Report& report) {
  // Works in two passes, because a currency's sum is known only after its last row. Two USD rows
  // with Miktar 100 and 50 and TLTutar 3000 and 1500 each get Doviz_Miktar 150 and Doviz_TLTutar
  // 4500; with an EUR row of 10 and 350 the overall total is 4850.
  QVector<QVariantMap> rows;
  QHash<QString, QPair<double, double>> sums;
  double total = 0;
  if (QueryMaasRapor.active()) {
    const QVector<Field*> fields = QueryMaasRapor.fields();
    const int doviz = QueryMaasRapor.field(L("Doviz")).index();
    const int miktar = QueryMaasRapor.field(L("Miktar")).index();
    const int tutar = QueryMaasRapor.field(L("TLTutar")).index();
    for (int r = 0; r < QueryMaasRapor.recordCount(); ++r) {
      QVariantMap row;
      for (Field* f : fields) row.insert(gridFieldName(f->fieldName()), QueryMaasRapor.valueAt(r, f->index()));
      rows << row;
      // A currency met for the first time starts at zero for both sums. Lines without a currency
      // share the empty string as their key and form a group of their own; a null amount adds 0.
      auto& s = sums[QueryMaasRapor.valueAt(r, doviz).toString()];
      s.first += QueryMaasRapor.valueAt(r, miktar).toDouble();
      s.second += QueryMaasRapor.valueAt(r, tutar).toDouble();
      total += QueryMaasRapor.valueAt(r, tutar).toDouble();
    }
    for (QVariantMap& row : rows) {
      // Finds the currency under the spelling that gridFieldName gave it. Were the rows keyed by
      // the engine's lower-case names, this lookup would miss and the sums would not match the
      // rows.
      const auto s = sums.value(row.value(L("Doviz")).toString());
      row.insert(L("Doviz_Miktar"), s.first);
      row.insert(L("Doviz_TLTutar"), s.second);
    }
  }
  // With no rows there is nothing to take the column names from, so they are named here, the two
  // sum columns included. A column the template needs on an empty list belongs in this list too.
  if (rows.isEmpty())
    report.setRows(QStringList{L("Tarih"), L("Car_Kod"), L("Ad"), L("Soyad"), L("Kasa_Kodu"), L("Miktar"), L("TLTutar"),
                               L("Aciklama"), L("Doviz"), L("Doviz_Miktar"), L("Doviz_TLTutar")},
                   {});
  else
    report.setRows(rows);
  for (const char* amount : {"Miktar", "TLTutar", "Doviz_Miktar", "Doviz_TLTutar", "TLTutar_Toplam"})
    report.setFormat(L(amount), L("#,##0.00"));
  for (const char* date : {"Tarih", "Vade_Tarihi"}) report.setFormat(L(date), L("dd.mm.yyyy"));
  report.setVariable(L("TLTutar_Toplam"), total);
  report.setVariable(L("Baslik"), windowTitle());
  report.setVariable(L("DATE"), QDate::currentDate());
}

void TFormMaasRapor::RaporAl1Click() {
  // The template is loaded anew for each preview, so a design saved meanwhile is used. The rows
  // are those already in the list; no filtering is run here.
  std::optional<Report> report = listTemplate();
  if (!report) return;
  fillReport(*report);
  report->preview(this);
}

void TFormMaasRapor::RaporDuzenle1Click() {
  std::optional<Report> report = listTemplate();
  if (!report) return;
  // The designer gets the same data as the preview, so its fields and sums are those of the
  // current list.
  fillReport(*report);
  report->design(this);
}

void TFormMaasRapor::KayitGoster1Click() {
  if (!QueryMaasRapor.active() || QueryMaasRapor.isEmpty()) return;
  // The kind is taken from the line itself, not from kind(), because TableIslem_Turu may have
  // moved since the list was filtered.
  Evrak_Ac(textOf(QueryMaasRapor, L("Islem_Turu")), numberOf(QueryMaasRapor, L("Makbuz_No")),
           numberOf(QueryMaasRapor, L("Kayit_No")));
}

void TFormMaasRapor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs the last filtering again with its own text and values; the strip is not read here. A list
  // not yet filtered stays closed.
  if (QueryMaasRapor.active()) guard([this] { QueryMaasRapor.requery(); });
  // Made the active child of the main window again, the window shows the
  // lines as they stand now.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // A window can be shown many times, and without the flag each time would add another connection
  // and another requery per activation. The flag is set only once an MDI area is found, so a
  // window first shown outside one is tried again at its next showing.
  if (activationWatched_ || !sub || !sub->mdiArea()) return;
  activationWatched_ = true;
  // The connection ends with this window, its context object. The captured sub is only compared,
  // never dereferenced, and a null active window does not match it.
  connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
    if (active == sub && QueryMaasRapor.active()) guard([this] { QueryMaasRapor.requery(); });
  });
}

bool TFormMaasRapor::eventFilter(QObject* watched, QEvent* event) {
  // Qt asks the focused control with ShortcutOverride before it looks for a shortcut. Accepting it
  // makes the key arrive as an ordinary KeyPress, which is handled below. A key added to the
  // window therefore has to be added both to ownKey and to the branches here.
  if (event->type() == QEvent::ShortcutOverride && ownKey(watched, static_cast<QKeyEvent*>(event), Edit3)) {
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
    Hesap_Makinesi_Ac(this, QApplication::focusWidget());
    return true;
  }
  // In the description box this test fails, the modifier check below passes the key on, and the
  // box cuts its selected text.
  if (mods == Qt::ControlModifier && k->key() == Qt::Key_X && watched != Edit3) {
    closeWindow(this);
    return true;
  }
  if (mods != Qt::NoModifier) return QWidget::eventFilter(watched, event);
  switch (k->key()) {
    // Called from an event filter and not through a guarded connection, so each command is wrapped
    // in guard here.
    case Qt::Key_F3: guard([this] { ExcelAktar1Click(); }); return true;
    case Qt::Key_F5: guard([this] { RaporAl1Click(); }); return true;
    case Qt::Key_F12: guard([this] { KayitGoster1Click(); }); return true;
    default: return QWidget::eventFilter(watched, event);
  }
}

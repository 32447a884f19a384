/*
 * Shows Satis_Islem rows in a read-only grid and hands the current one back as the "choice"
 * property when the dialog is accepted. The constructor only prepares the dataset and the widgets;
 * the first showEvent opens the list through openList, which rebuilds the whole statement from
 * kind_, the date kind, the account box and the two dates. forKind has to run before the window is
 * shown if the first list is to hold one kind. Enter and a double click end in accept() and the
 * close button in reject(); both pass through done(), which takes the choice while the dataset is
 * still open.
 */
#include "stock/Islem_Ara.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "platform/Workstation.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"

namespace {

// dateColumn has no test for this text: it ends in the empty result there, as any unknown text
// does.
const char* const kHepsi = "Hepsi";
// The width the slip window's use takes from the dialog and the grid, and
// gives to the date and the grand total.
constexpr int kNarrower = 180;
constexpr int kWider = 75;

// The date column of a date kind; empty for "Hepsi".
QString dateColumn(const QString& kind) {
  // Captions of ComboBox1 go in, column names of Satis_Islem come out. openList puts the result
  // straight into the SQL text, so it must stay one of these fixed names.
  if (kind == L("Tarih")) return L("Tarih");
  if (kind == L("Fatura Tarihi")) return L("Fatura_Tarih");
  if (kind == L("Sevk Tarihi")) return L("Sevk_Tarihi");
  return {};
}


}  // namespace

TFormIslem_Ara::TFormIslem_Ara(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormIslem_Ara"));
  setWindowTitle(L("İşlem Ara"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  TableIslem.name = L("TableIslem");
  TableIslem.setConnection(&DataModule1->ADOZNT);
  TableIslem.setSql(L("Select * From Satis_Islem"));
  for (const char* name : {"Genel_Toplam", "Kalan_Miktar"}) TableIslem.field(L(name)).displayFormat = Fiyat_Formati;

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(L("MainMenu1"));
  QMenu* aktar = MainMenu1->addMenu(L("Aktar"));
  aktar->setObjectName(L("Aktar1Menu"));
  Aktar1 = aktar->menuAction();
  Aktar1->setObjectName(L("Aktar1"));
  ExcelOlarakKaydet1 = aktar->addAction(L("Excel Olarak Kaydet"));
  ExcelOlarakKaydet1->setObjectName(L("ExcelOlarakKaydet1"));
  HTMLOlarakKaydet1 = aktar->addAction(L("HTML Olarak Kaydet"));
  HTMLOlarakKaydet1->setObjectName(L("HTMLOlarakKaydet1"));
  connectGuarded(ExcelOlarakKaydet1, &QAction::triggered, this, [this] { ExcelOlarakKaydet1Click(); });
  connectGuarded(HTMLOlarakKaydet1, &QAction::triggered, this, [this] { HTMLOlarakKaydet1Click(); });

  Label1 = namedLabel(this, "Label1", L("Tarih Türü"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  // Without free typing the current text is one of the four entries, which dateColumn relies on.
  ComboBox1->setEditable(false);
  ComboBox1->addItems({L(kHepsi), L("Tarih"), L("Fatura Tarihi"), L("Sevk Tarihi")});
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  Label2 = namedLabel(this, "Label2", L("Cari No"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Cari Kart Arama"));
  SpeedButton2 = namedButton(this, "SpeedButton2", L("Filitrele"));
  SpeedButton2->setCheckable(true);
  BitBtn1 = namedButton(this, "BitBtn1", L("&Kapat"));
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  // Connected to toggled, not clicked, so pressing, releasing and a change of state made by code
  // all read the list again.
  connectGuarded(SpeedButton2, &QPushButton::toggled, this, [this] { SpeedButton2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  const QString dateFormat = L("dd.mm.yyyy");
  dxDBGrid1->setColumns({
      GridColumn{L("Tarih"), L("Tarih"), 90, dateFormat},
      GridColumn{L("Irsaliye_Tarih"), L("İrsaliye Tarihi"), 90, dateFormat},
      GridColumn{L("Irsaliye_No"), L("İrsaliye No"), 90},
      GridColumn{L("Cari_Kod"), L("Cari Kod"), 90},
      GridColumn{L("Ad"), L("Ad"), 110},
      GridColumn{L("Soyad"), L("Soyad"), 90},
      GridColumn{L("Telefon"), L("Telefon"), 90},
      GridColumn{L("Genel_Toplam"), L("Genel Toplam"), 100},
      GridColumn{L("Belge_No"), L("Belge No"), 90},
  });
  for (const auto& [field, caption] : {std::pair{"Sip_Tar", "Sipariş Tarihi"}, std::pair{"Sip_No", "Sipariş No"},
                                       std::pair{"Sevk_Tarihi", "Sevk Tarihi"}}) {
    GridColumn hidden{L(field), L(caption), 90};
    hidden.visible = false;
    dxDBGrid1->addColumn(hidden);
  }
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxDBGrid1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
  // Key events reach the view itself, mouse events its viewport, so the filter is installed on
  // both.
  dxDBGrid1->view()->installEventFilter(this);
  // Sent only for a double click on a valid index; eventFilter covers the empty part.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { accept(); });
  // A double click on the empty part of the grid (no row under it) chooses
  // as well.
  dxDBGrid1->view()->viewport()->installEventFilter(this);
  dxDBGrid1->setDataset(&TableIslem);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setMenuBar(MainMenu1);
  auto* filters = new QHBoxLayout;
  filters->addWidget(Label1);
  filters->addWidget(ComboBox1);
  filters->addWidget(dxDateEdit1);
  filters->addWidget(dxDateEdit2);
  filters->addSpacing(8);
  filters->addWidget(Label2);
  filters->addWidget(Edit1);
  filters->addWidget(SpeedButton1);
  filters->addStretch();
  filters->addWidget(SpeedButton2);
  filters->addWidget(BitBtn1);
  layout->addLayout(filters);
  layout->addWidget(dxDBGrid1, 1);
  resize(820, 460);
}

// TableIslem is a member and is destroyed before the QDialog base deletes its child widgets.
// Without this line the grid would still point at a dataset that is gone.
TFormIslem_Ara::~TFormIslem_Ara() { dxDBGrid1->setDataset(nullptr); }

// The statement set here is the one openList builds again for an unfiltered kind; kind_ is what
// makes the restriction last through later openings.
void TFormIslem_Ara::forKind(const QString& kind) {
  kind_ = kind;
  TableIslem.close();
  TableIslem.setSql(L("Select * From Satis_Islem Where Islem_Turu=:Islem_Turu Order By ") +
                    Dialect::orderKey(L("Tarih")));
  TableIslem.setParam(L("Islem_Turu"), kind);
  QVector<GridColumn> columns = dxDBGrid1->columns();
  const QStringList hidden{L("Musteri_No"),     L("Ad"),          L("Soyad"),    L("Telefon"),
                           L("Irsaliye_Tarih"), L("Sevk_Tarihi"), L("Cari_Kod"), L("Irsaliye_No")};
  for (GridColumn& c : columns) {
    if (hidden.contains(c.fieldName)) c.visible = false;
    // Two of the default columns match, so Tarih goes from 90 to 165 and Genel_Toplam from 100 to
    // 175. The width is added to what the grid has at the moment, so a second call would widen
    // them again.
    if (c.fieldName == L("Tarih") || c.fieldName == L("Genel_Toplam")) c.width += kWider;
  }
  dxDBGrid1->setColumns(columns);
  // Fixed on the document date, so dateColumn gives a column and the filter button narrows by the
  // two dates. The account box, hidden below, stays empty and adds no condition.
  ComboBox1->setCurrentText(L("Tarih"));
  ComboBox1->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, Edit1, SpeedButton1}) w->hide();
  resize(width() - kNarrower, height());
}

void TFormIslem_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window that is hidden and shown again gets this event again; the dates the user chose and
  // the list must survive that.
  if (shown_) return;
  shown_ = true;
  if (ComboBox1->currentIndex() < 0) ComboBox1->setCurrentIndex(0);
  dxDateEdit1->setDate(QDate::currentDate());
  dxDateEdit2->setDate(QDate::currentDate());
  // Runs after the dates are set, because a filter button that is already pressed makes openList
  // bind them.
  guard([this] { openList(SpeedButton2->isChecked()); });
  dxDBGrid1->view()->setFocus();
}

// Conditions and their values are collected side by side and joined with "and". The kind "Stok
// Artır" filtered on Tarih gives "Where Islem_Turu=:Islem_Turu and Tarih>=:Bas_Tarih and
// Tarih<:Son_Tarih"; with no kind and no filter there is no Where at all.
void TFormIslem_Ara::openList(bool filtered) {
  QStringList where;
  QVector<QPair<QString, QVariant>> params;
  if (!kind_.isEmpty()) {
    where << L("Islem_Turu=:Islem_Turu");
    params.append({L("Islem_Turu"), kind_});
  }
  const QString column = dateColumn(ComboBox1->currentText());
  // With "Hepsi" the filter narrows nothing, not even by a typed account.
  if (filtered && !column.isEmpty()) {
    if (!Edit1->text().isEmpty()) {
      where << L("Cari_Kod=:Cari_Kod");
      params.append({L("Cari_Kod"), Edit1->text()});
    }
    // From the start of the from day to the end of the to day: a document
    // with a time of day on the to day counts.
    where << column + L(">=:Bas_Tarih") << column + L("<:Son_Tarih");
    params.append({L("Bas_Tarih"), QDateTime(dxDateEdit1->date(), QTime(0, 0))});
    // With 3 March as the to day this binds 4 March 00:00 under "<": a slip of 3 March 17:30 is
    // in, one of 4 March 00:00 is out. Equal dates cover exactly one day.
    params.append({L("Son_Tarih"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0))});
  }
  QString sql = L("Select * From Satis_Islem");
  if (!where.isEmpty()) sql += L(" Where ") + where.join(L(" and "));
  // Without a kind no order is asked for, and the rows come as the database returns them.
  if (!kind_.isEmpty()) sql += L(" Order By ") + Dialect::orderKey(L("Tarih"));
  TableIslem.close();
  TableIslem.setSql(sql);
  for (const auto& [name, value] : params) TableIslem.setParam(name, value);
  TableIslem.open();
  // The fields can be compared with the grid's columns only once the new statement is open.
  addHiddenColumns();
}

void TFormIslem_Ara::addHiddenColumns() {
  // Named as the model spells the columns: PostgreSQL reports them in lower
  // case.
  std::optional<schema::TableDef> table;
  // The model only supplies the spelling. If it cannot be read, table stays empty and the columns
  // take the names the database reports.
  try {
    table = schema::Upgrade::finalTable(L("Satis_Islem"));
  } catch (const DatabaseError&) {
  }
  for (Field* f : TableIslem.fields()) {
    // openList comes here at each opening, so fields that already have a column are passed over
    // instead of being added twice.
    if (dxDBGrid1->columnOf(f->fieldName()) >= 0) continue;
    // Null for a field the model does not know; its reported name is used then.
    const schema::ColumnDef* c = table ? table->column(f->fieldName()) : nullptr;
    GridColumn hidden{c ? c->name : f->fieldName()};
    hidden.visible = false;
    dxDBGrid1->addColumn(hidden);
  }
}

void TFormIslem_Ara::SpeedButton2Click() { openList(SpeedButton2->isChecked()); }

// Only fills the box. The list is not read again until the filter button is toggled.
void TFormIslem_Ara::SpeedButton1Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  if (windows::exec(r, &chosen) == QDialog::Accepted)
    Edit1->setText(chosen.toMap().value(L("Cari_Kod")).toString());
  else
    Edit1->clear();
}

void TFormIslem_Ara::ExcelOlarakKaydet1Click() {
  // Without a file name nothing is written.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormIslem_Ara::HTMLOlarakKaydet1Click() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// OK hands back the current row's number and date; an empty list is still
// OK, with an empty choice.
void TFormIslem_Ara::done(int result) {
  // A rejected dialog leaves the property as it was.
  if (result == QDialog::Accepted) {
    QVariantMap choice;
    if (TableIslem.active() && !TableIslem.isEmpty())
      choice = {{L("Kayit_No"), TableIslem.value(L("Kayit_No"))}, {L("Tarih"), TableIslem.value(L("Tarih"))}};
    setProperty("choice", choice);
  }
  QDialog::done(result);
}

bool TFormIslem_Ara::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dxDBGrid1->view()) {
    const bool press = event->type() == QEvent::KeyPress;
    if (press || event->type() == QEvent::KeyRelease) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The press is swallowed so the grid stays on its row; the release
        // chooses.
        if (!press) accept();
        return true;
      }
    }
  } else if (watched == dxDBGrid1->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // On a valid index the event goes on to the view, whose doubleClicked signal accepts; handling
    // it here too would accept twice.
    if (!dxDBGrid1->view()->indexAt(mouse->pos()).isValid()) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

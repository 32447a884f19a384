/*
 * Builds the batch and expiry window, turns its filter boxes into one bound SELECT and shows the
 * rows in a grid. The constructor makes the query, boxes and grid, but the query stays closed
 * until the filter button runs. The two search buttons only fill their boxes, so a new choice
 * reaches the grid with the next filter run. Preview and designer both start from Rapor(), which
 * hands the same query to the template, while the export writes the grid. One event filter on the
 * window and its children handles the right button and the Escape key.
 */
#include "reports/Lot_Rapor.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

// Set by the constructor and cleared by the destructor; null while no such window exists.
TFormLot_Rapor* FormLot_Rapor = nullptr;

namespace {

const char* const kLotSablonu = "Lot_Rapor";
// For the dataset and report formats only. QDate::toString reads lowercase mm as minutes, so
// Rapor() spells its own pattern with MM for the date range.
const char* const kLotTarihFormati = "dd.mm.yyyy";

// The date kinds of ComboBox1, in its order.
enum LotTarihTipi { LotTarihYok = 0, LotTarihBelge = 1, LotTarihMiad = 2 };

// Read at each call: the query's fields take the format once, in the constructor, and the report
// takes it anew each time Rapor() runs.
QString lotAmountFormat() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }
QString lotQuantityFormat() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

}  // namespace

// Members are initialised in declaration order, so query_ already holds the dataset when the
// public reference is bound to it.
TFormLot_Rapor::TFormLot_Rapor(QWidget* parent)
    : QWidget(parent), query_(std::make_unique<Dataset>(&DataModule1->ADOZNT)), ADOQueryLot_Raporu(*query_) {
  setObjectName(QStringLiteral("FormLot_Rapor"));
  setWindowTitle(QStringLiteral("Lot/Miad Raporu"));
  FormLot_Rapor = this;
  resize(960, 560);

  Dataset& q = ADOQueryLot_Raporu;
  q.name = QStringLiteral("ADOQueryLot_Raporu");
  q.field(QStringLiteral("Fiyat")).displayFormat = lotAmountFormat();
  q.field(QStringLiteral("Miktar")).displayFormat = lotQuantityFormat();
  for (const char* f : {"Tarih", "Miad_Tarih"}) q.field(QString::fromLatin1(f)).displayFormat = QLatin1String(kLotTarihFormati);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = readOnlyEdit(this, "Edit2");
  SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("…"), QStringLiteral("Stok Bilgisi"));
  Edit3 = readOnlyEdit(this, "Edit3");
  SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("…"), QStringLiteral("Cari Bilgi"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({QStringLiteral("Tarih Tipi Seç"), QStringLiteral("Tarih"), QStringLiteral("Miad")});
  // Index 0 adds no date condition, so the dates below have no effect until a date kind is picked.
  ComboBox1->setCurrentIndex(LotTarihYok);
  dxDateEdit1 = dateEdit(this, "dxDateEdit1");
  dxDateEdit2 = dateEdit(this, "dxDateEdit2");
  // Both ends start at today, so picking a date kind without touching the dates gives just today's
  // rows.
  for (DateEdit* d : {dxDateEdit1, dxDateEdit2}) {
    d->setDate(QDate::currentDate());
    d->setFixedWidth(132);
  }

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  const auto boxWithButton = [](QLineEdit* box, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
  };
  criteria->addWidget(namedLabel(this, "Label1", QStringLiteral("Lot Numarası")), 0, 0);
  criteria->addWidget(Edit1, 0, 1);
  criteria->addWidget(namedLabel(this, "Label2", QStringLiteral("Stok Bilgisi")), 1, 0);
  criteria->addLayout(boxWithButton(Edit2, SpeedButton1), 1, 1);
  criteria->addWidget(namedLabel(this, "Label3", QStringLiteral("Cari Bilgi")), 2, 0);
  criteria->addLayout(boxWithButton(Edit3, SpeedButton2), 2, 1);
  criteria->addWidget(ComboBox1, 0, 2, 1, 2);
  criteria->addWidget(dxDateEdit1, 1, 2);
  criteria->addWidget(dxDateEdit2, 1, 3);
  criteria->setColumnMinimumWidth(1, 220);
  // The empty fifth column takes the spare width, which keeps the criteria together at the left.
  criteria->setColumnStretch(4, 1);
  layout->addLayout(criteria);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Rapor Al"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Excele Aktar"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn4);
  layout->addLayout(buttons);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const auto column = [this](const char* field, const char* caption, int width) {
    return dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  };
  // Kayit_No is selected by the query but has no column here; it serves the row order.
  dxDBGrid1->setColumns({column("Islem_Turu", "İşlem Türü", 140), column("Cari_Kod", "Cari Kod", 90),
                         column("Ad", "Ad", 100), column("Soyad", "Soyad", 100), column("Tarih", "Tarih", 100),
                         column("Fatura_No", "Fatura No", 85), column("Mal_Kodu", "Stok Kodu", 90),
                         column("Mal_Adi", "Stok Adı", 160), column("Lot_Numarasi", "Lot Numarası", 110),
                         column("Miad_Tarih", "Miad", 100), column("Miktar", "Miktar", 70),
                         column("Fiyat", "Fiyat", 90), column("Fiyat_Kur", "Döviz", 50)});
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setDataset(&ADOQueryLot_Raporu);
  layout->addWidget(dxDBGrid1, 1);

  setTabOrder(Edit1, ComboBox1);
  setTabOrder(ComboBox1, dxDateEdit1);
  setTabOrder(dxDateEdit1, dxDateEdit2);
  setTabOrder(dxDateEdit2, BitBtn1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // Must stay after the last widget is made: findChildren sees only the children that exist now,
  // and one added later would not pass its events through eventFilter.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The grid is a child widget, deleted by the QWidget base after query_ is already gone. Detaching
// it first keeps it from pointing at a destroyed dataset.
TFormLot_Rapor::~TFormLot_Rapor() {
  dxDBGrid1->setDataset(nullptr);
  // If a newer window has taken the pointer over, it is left alone.
  if (FormLot_Rapor == this) FormLot_Rapor = nullptr;
}

void TFormLot_Rapor::BitBtn1Click() {
  // The fixed joins already open the Where, so each optional condition can simply begin with
  // "and". The joins are inner: a line whose item has no Stok card drops out as well. The pieces
  // carry no space at their ends and rely on the newline join below to keep the words apart.
  QStringList sql{
      QStringLiteral("Select Satis_Islem.Cari_Kod,Musteri.Ad,Musteri.Soyad,Lot_Takibi.Miad_Tarih,"),
      QStringLiteral("Satis_Islem.Tarih,Satis_Islem.Fatura_No,Satis_Alt.Mal_Kodu,"),
      QStringLiteral("Satis_Alt.Fiyat,Satis_Alt.Fiyat_Kur,Lot_Takibi.Lot_Numarasi,"),
      QStringLiteral("Lot_Takibi.Miktar,Lot_Takibi.Kayit_No,Stok.Mal_Adi,Satis_Islem.Islem_Turu From"),
      QStringLiteral("Satis_Islem,Satis_Alt,Musteri,Lot_Takibi,Stok"),
      QStringLiteral("Where Satis_Islem.Kayit_no=Satis_Alt.Islem_No"),
      QStringLiteral("and Satis_Alt.Kayit_No=Lot_Takibi.Islem_No"),
      QStringLiteral("and Satis_Islem.Cari_Kod=Musteri.Cari_Kod"),
      QStringLiteral("and Stok.Mal_Kodu=Satis_Alt.Mal_Kodu")};
  SqlParams params;
  // Whole days: from the start of the first day to the start of the day
  // after the second, so a document saved with its time on the last day
  // is in.
  const auto dates = [&](const char* column) {
    // With both dates on 5 March the bounds are 5 March 00:00 and 6 March 00:00, so 5 March 17:30
    // is in and 6 March 00:00 is out. A second date before the first matches nothing. The column
    // name goes into the text itself, so pass only literals; the values are bound.
    sql << QStringLiteral("and %1>=:Tarih1 and %1<:Tarih2").arg(QLatin1String(column));
    params.append({QStringLiteral("Tarih1"), QDateTime(dxDateEdit1->date(), QTime(0, 0))});
    params.append({QStringLiteral("Tarih2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0))});
  };
  switch (ComboBox1->currentIndex()) {
    case LotTarihBelge: dates("Satis_Islem.Tarih"); break;
    case LotTarihMiad: dates("Lot_Takibi.Miad_Tarih"); break;
    default: break;
  }
  // An empty box means no condition. The batch number is compared whole and as typed, without
  // trimming or wildcards.
  if (!Edit1->text().isEmpty()) {
    sql << QStringLiteral("and Lot_Takibi.Lot_Numarasi=:Lot_Numarasi");
    params.append({QStringLiteral("Lot_Numarasi"), Edit1->text()});
  }
  if (!Edit2->text().isEmpty()) {
    sql << QStringLiteral("and Satis_Alt.Mal_Kodu=:Mal_Kodu");
    params.append({QStringLiteral("Mal_Kodu"), Edit2->text()});
  }
  if (!Edit3->text().isEmpty()) {
    sql << QStringLiteral("and Satis_Islem.Cari_Kod=:Cari_Kod");
    params.append({QStringLiteral("Cari_Kod"), Edit3->text()});
  }
  // One order on every engine and every run: by document, then batch row.
  sql << QStringLiteral("Order By Satis_Islem.Tarih,Satis_Islem.Kayit_no,Lot_Takibi.Kayit_No");

  Dataset& q = ADOQueryLot_Raporu;
  // The order matters: the old result is closed, the new text set, then the parameters that text
  // names, and only then is it opened. The names in params match the conditions added above, so a
  // skipped box leaves no stray parameter.
  q.close();
  q.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

void TFormLot_Rapor::SpeedButton1Click() {
  StockPick pick;
  pick.owner = this;
  const QStringList codes = pickStock(pick);
  // The search hands back a list but the filter takes one item, so the first code counts; an empty
  // list clears the box and lifts the item condition.
  Edit2->setText(codes.isEmpty() ? QString() : codes.first());
}

void TFormLot_Rapor::SpeedButton2Click() {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Cari Bilgi");
  QVariant chosen;
  // Anything but an accepted choice carrying a map clears the account, which lifts that condition
  // from the next filter run.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
    Edit3->clear();
    return;
  }
  Edit3->setText(chosen.toMap().value(QStringLiteral("Cari_Kod")).toString());
}

Report TFormLot_Rapor::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kLotSablonu));
  // Before the first filter run the query is closed, so the template gets an empty row set with a
  // single column. Preview and designer can then be opened without filtering first.
  if (ADOQueryLot_Raporu.active()) report.setDataset(&ADOQueryLot_Raporu);
  else report.setRows(QStringList{QStringLiteral("Lot_Numarasi")}, {});
  // Set on the report itself, since the empty row set above does not come from the query and its
  // field formats.
  report.setFormat(QStringLiteral("Fiyat"), lotAmountFormat());
  report.setFormat(QStringLiteral("Miktar"), lotQuantityFormat());
  report.setFormat(QStringLiteral("Tarih"), QLatin1String(kLotTarihFormati));
  report.setFormat(QStringLiteral("Miad_Tarih"), QLatin1String(kLotTarihFormati));
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  const QString aralik = dxDateEdit1->date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                         dxDateEdit2->date().toString(QStringLiteral("dd.MM.yyyy"));
  // For example "Miad: 01.02.2030 - 28.02.2030". Without a date kind the variable is still set,
  // but empty.
  report.setVariable(QStringLiteral("Tarih_Aralik"),
                     ComboBox1->currentIndex() == LotTarihYok ? QString() : ComboBox1->currentText() + QStringLiteral(": ") + aralik);
  return report;
}

void TFormLot_Rapor::BitBtn2Click() { Rapor().preview(this); }

void TFormLot_Rapor::RaporDuzenle() { Rapor().design(this); }

void TFormLot_Rapor::BitBtn3Click() { gridExcelKaydet(dxDBGrid1, windowTitle()); }

bool TFormLot_Rapor::eventFilter(QObject* watched, QEvent* event) {
  // The event type is tested before the cast, which is valid only for mouse events. A left release
  // falls through and reaches the button as its normal click.
  if (watched == BitBtn2 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // This call does not come through connectGuarded like the button clicks, so it is wrapped
    // here. Returning true keeps the release from the button.
    guard([this] { RaporDuzenle(); });
    return true;
  }
  if (escapeCloses(this, event)) return true;
  return QWidget::eventFilter(watched, event);
}

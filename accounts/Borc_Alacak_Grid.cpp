/*
 * Shows the rows of the analysis window's query in a read-only grouped grid and sends them on to a
 * report or an export file. The dialog holds no data of its own: the grid and each report are
 * given the same ADOQueryBorcAlacak of analiz_. Whether a row can be picked depends on analiz_
 * being hidden, tested once for the dialog's parent and again at each double click or Enter. A
 * pick calls analiz_->pick() before accept(), so the choice is made by the time the dialog closes.
 */
#include "accounts/Borc_Alacak_Grid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

#include "accounts/Borc_Alacak.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"

namespace {
// Printing and designing share this name, so "Düzenle" opens the template that "Yazdır" prints.
const char* const kSablon = "Borc_Alacak_Grid";
}

TFormBorc_Alacak_Grid::TFormBorc_Alacak_Grid(TFormBorc_Alacak* analiz)
    // In pick mode the analysis window is never shown: the list sits over
    // the window that asked for the pick.
    : QDialog(analiz && !analiz->isVisible() ? analiz->parentWidget() : analiz), analiz_(analiz) {
  setObjectName(L("FormBorc_Alacak_Grid"));
  setWindowTitle(L("Borç Alacak Görüntüsü"));
  resize(900, 520);

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  const auto col = [](const char* field, const char* caption, const char* name, int width = 0) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = caption ? QString::fromUtf8(caption) : QString();
    c.name = L(name);
    c.width = width;
    return c;
  };
  // grup, miktar, tarih and vade are variables because they need more than col sets. The braced
  // list below copies them, so a change after setColumns would not reach the grid.
  GridColumn grup = col("Grup", "Döviz / Tür / Cari Kod", "dxDBGrid1Grup");
  grup.visible = false;
  GridColumn miktar = col("Miktar", "Miktar", "dxDBGrid1Miktar", 110);
  miktar.summary = GridColumn::Summary::Sum;
  miktar.displayFormat = Fiyat_Formati.isEmpty() ? L("#,##0.00") : Fiyat_Formati;
  GridColumn tarih = col("Tarih", "Tarih", "dxDBGrid1Tarih", 80), vade = col("Vade", "Vade", "dxDBGrid1Vade", 80);
  tarih.displayFormat = vade.displayFormat = L("dd.mm.yyyy");
  dxDBGrid1->setColumns({grup, col("Ad", "Ad", "dxDBGrid1Ad", 140), col("Soyad", "Soyad", "dxDBGrid1Soyad", 100),
                         col("Telefon", "Telefon", "dxDBGrid1Telefon", 90), tarih, vade, miktar,
                         col("Islem_Turu", "İşlem", "dxDBGrid1Islem_Turu", 140),
                         col("Evrak_no", "Evrak", "dxDBGrid1Evrak_no", 80),
                         col("Aciklama", "Açıklama", "dxDBGrid1Aciklama", 180)});
  if (analiz_) dxDBGrid1->setDataset(analiz_->ADOQueryBorcAlacak);
  // Currency, then direction, then account, all ascending, in one heading.
  dxDBGrid1->setGroupColumn(L("Grup"));
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Yazdır"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Düzenle"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Excel"));
  BitBtn4 = namedButton(this, "BitBtn4", L("HTML"));
  BitBtn5 = namedButton(this, "BitBtn5", L("&Kapat"));
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn5);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  // Closing this way gives Rejected; within this class only dxDBGrid1DblClick calls accept().
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this,
          [this] { guard([this] { dxDBGrid1DblClick(); }); });
  dxDBGrid1->view()->installEventFilter(this);
}

// Qt deletes the child widgets with the dialog; analiz_ and its dataset are not owned here.
TFormBorc_Alacak_Grid::~TFormBorc_Alacak_Grid() = default;

// Returning true swallows Enter even when nothing is picked, so neither the view nor the dialog's
// default button acts on it. Other keys pass on, which keeps the arrows moving through the grid.
bool TFormBorc_Alacak_Grid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dxDBGrid1->view() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      guard([this] { dxDBGrid1DblClick(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormBorc_Alacak_Grid::dxDBGrid1DblClick() {
  if (!analiz_ || analiz_->isVisible()) return;
  // A group heading is no item.
  const QModelIndex current = dxDBGrid1->view()->currentIndex();
  // The validity test comes first because an invalid index has row -1. Headings take view rows of
  // their own, so the view row has to be mapped, and a negative result means no item.
  if (!current.isValid() || dxDBGrid1->datasetRow(current.row()) < 0) return;
  analiz_->pick();
  accept();
}

void TFormBorc_Alacak_Grid::BitBtn1Click() {
  // The report is a local object made for each click, so the dataset has to be set every time
  // before the preview.
  std::optional<Report> report = analiz_->rapor(L(kSablon));
  if (!report) return;
  report->setDataset(analiz_->ADOQueryBorcAlacak);
  report->preview(this);
}

void TFormBorc_Alacak_Grid::BitBtn2Click() {
  std::optional<Report> report = analiz_->rapor(L(kSablon));
  if (!report) return;
  report->setDataset(analiz_->ADOQueryBorcAlacak);
  report->design(this);
}

void TFormBorc_Alacak_Grid::BitBtn3Click() {
  // A cancelled file dialog gives an empty optional, and then the table is not even built.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLS)|*.XLS"), L("XLS")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormBorc_Alacak_Grid::BitBtn4Click() {
  if (const auto file = gridexport::askFileName(L("HTML Dosyaları (*.HTM)|*.HTM"), L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

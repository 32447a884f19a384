/*
 * Shows a dataset supplied by the caller in a grid with grouping and filtering, and exports or
 * prints it. Baglan attaches the dataset and remembers the group field; the window's caption,
 * together with Sablon, later decides which template is printed. Exports go through the grid's own
 * table, while printing passes on the dataset itself. The window does not own the dataset and
 * merely detaches it when destroyed.
 */
#include "stock/Reyon_Rapor_Ekran.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "stock/StokDepoRaporu.h"

TFormReyon_Rapor_Ekran::TFormReyon_Rapor_Ekran(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormReyon_Rapor_Ekran"));
  setWindowTitle(QStringLiteral("Reyon Raporu"));
  resize(980, 560);
  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  auto col = [](const char* field, const char* caption, int width, const QString& format = {}, bool visible = true) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.displayFormat = format;
    c.readOnly = true;
    c.visible = visible;
    // Each column gets a name made of the grid's name and its field, so the field Kalan becomes
    // "dxDBGrid1Kalan".
    c.name = QStringLiteral("dxDBGrid1") + c.fieldName;
    return c;
  };
  // Hidden columns are still defined here so that setColumnVisible can turn them on. Giren and
  // Giren_TL share the caption "Giren", as the Cikan and Kalan pairs share theirs, so columns must
  // be told apart by field name.
  dxDBGrid1->setColumns({col("Kayit_No", "Kayit_No", 60, {}, false), col("Stok_Kodu", "Stok Kodu", 110),
                         col("Stok_Adi", "Stok Adı", 220), col("Grup", "Grup", 100, {}, false),
                         col("Reyon", "Reyon", 90), col("Depo", "Depo", 90, {}, false), col("Birim", "Birim", 60),
                         col("Giren", "Giren", 80, Miktar_Formati), col("Cikan", "Çıkan", 80, Miktar_Formati),
                         col("Kalan", "Kalan", 80, Miktar_Formati), col("Giren_TL", "Giren", 100, Fiyat_Formati, false),
                         col("Cikan_TL", "Çıkan", 100, Fiyat_Formati, false),
                         col("Kalan_TL", "Kalan", 100, Fiyat_Formati, false), col("Doviz", "Döviz", 60, {}, false)});
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setFilterBarVisible(true);
  layout->addWidget(dxDBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtnExcel = namedButton(this, "BitBtnExcel", QStringLiteral("Excel'e Aktar (F3)"), ButtonFocus::Takes);
  BitBtnHtml = namedButton(this, "BitBtnHtml", QStringLiteral("HTML Kaydet (F4)"), ButtonFocus::Takes);
  BitBtnYazdir = namedButton(this, "BitBtnYazdir", QStringLiteral("Yazdır (F5)"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtnExcel, BitBtnHtml, BitBtnYazdir}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { ExcelClick(); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { HtmlClick(); });
  connectGuarded(BitBtnYazdir, &QPushButton::clicked, this, [this] { YazdirClick(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
  // The keys work wherever the focus is in the window.
  for (auto [key, button] :
       {std::pair{Qt::Key_F3, BitBtnExcel}, std::pair{Qt::Key_F4, BitBtnHtml}, std::pair{Qt::Key_F5, BitBtnYazdir}}) {
    // The key clicks the button instead of calling the handler, so key and mouse take the same
    // guarded path, and a disabled button ignores its key as well.
    auto* s = new QShortcut(QKeySequence(key), this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, button, &QPushButton::click);
  }
}

// The dataset belongs to the caller, so the grid lets go of it and nothing is deleted.
TFormReyon_Rapor_Ekran::~TFormReyon_Rapor_Ekran() { dxDBGrid1->setDataset(nullptr); }

// The group field is kept in grup_ because YazdirClick passes it on to the printing. Grouping
// changed later in the grid's panel does not alter grup_.
void TFormReyon_Rapor_Ekran::Baglan(Dataset* data, const QString& groupField) {
  dxDBGrid1->setDataset(data);
  grup_ = groupField;
  dxDBGrid1->setGroupColumn(groupField);
}

// Works on a copy of the column list and sets the whole list back, since changing the copy alone
// would not reach the grid. Case is ignored, and an unknown name leaves every column as it was.
void TFormReyon_Rapor_Ekran::setColumnVisible(const QString& fieldName, bool visible) {
  QVector<GridColumn> columns = dxDBGrid1->columns();
  for (GridColumn& c : columns)
    if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) c.visible = visible;
  dxDBGrid1->setColumns(columns);
}

// The caption must match exactly, case included: "Depo Raporu" gives "Depo_Rapor", while "depo
// raporu" gives an empty string. Changing a window's caption therefore also changes what it can
// print.
QString TFormReyon_Rapor_Ekran::yazdirilacakSablon() const {
  const QString caption = windowTitle();
  if (caption == QLatin1String("Reyon Raporu")) return QStringLiteral("Reyon_Rapor");
  if (caption == QLatin1String("Depo Raporu")) return QStringLiteral("Depo_Rapor");
  if (caption == QStringLiteral("Genel Stok Durumu {Fiyat}")) return QStringLiteral("G_Fiyat");
  // The warehouse report's own caption: its mode's template ("Depo_Rapor",
  // or "G_Fiyat" in price mode), as the opener says.
  if (caption == QLatin1String("Stok Genel Durumu")) return Sablon;
  return {};
}

// When no file name comes back, nothing is written. The window's caption is handed to the export
// along with the file, so it should be set before exporting.
void TFormReyon_Rapor_Ekran::ExcelClick() {
  if (const auto file =
          gridexport::askFileName(QStringLiteral("Excel Dosyaları (*.XLSX)|*.XLSX"), QStringLiteral("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormReyon_Rapor_Ekran::HtmlClick() {
  if (const auto file = gridexport::askFileName(Filtre_Html, QStringLiteral("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Without a template for the caption, or before Baglan has supplied a dataset, this returns
// without a message and nothing is printed.
void TFormReyon_Rapor_Ekran::YazdirClick() {
  const QString sablon = yazdirilacakSablon();
  if (sablon.isEmpty() || !dxDBGrid1->dataset()) return;
  Stok_Kalan_Yazdir(this, dxDBGrid1->dataset(), sablon, grup_);
}

/*
 * Shows the rows of an analysis in a read-only grid, with exports to Excel and HTML and a way on
 * to the chart. A static table keyed by field name gives Satis_Grafik_Kolonu the look of one
 * column; Kolonlari_Duzenle builds the whole set from the fields of the open rows and binds the
 * grid. The constructor binds nothing, so Kolonlari_Duzenle has to run before the grid can show
 * rows. The Dataset is handed in by the caller, and the grid, the exports and the chart all work
 * on that one set.
 */
#include "reports/Satis_Grafik_Ciz.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "reports/Grafik_Satis.h"

namespace {

// Yok leaves displayFormat empty, which lets Kolonlari_Duzenle give a date field its own format.
enum class SgcBicim { Yok, Fiyat, Miktar };

// caption is kept as a bare pointer, so it must be a string literal or other text that lives as
// long as the table. It is read as UTF-8.
struct SgcKolon {
  const char* caption;
  int width;
  SgcBicim bicim;
};

// The column table: caption, width and number format of each field the
// analysis may give.
const QHash<QString, SgcKolon>& sgcKolonlar() {
  static const QHash<QString, SgcKolon> t = [] {
    QHash<QString, SgcKolon> h;
    const auto add = [&h](const char* field, const char* caption, int width, SgcBicim bicim = SgcBicim::Yok) {
      // Keys are stored in lower case, so a lookup has to lower its name too. A second entry for
      // the same field would replace the first.
      h.insert(QString::fromLatin1(field).toLower(), {caption, width, bicim});
    };
    add("Mal_Kodu", "Stok Kodu", 125);
    add("Mal_Adi", "Stok Adı", 175);
    add("Ort_Kdvsiz_Kalan", "Ort. Kalan", 125, SgcBicim::Fiyat);
    add("Ort_Kdvli_Kalan", "+KDV Ort. Kalan", 125, SgcBicim::Fiyat);
    add("Ort_Kdvsiz_Kendi_Kalan", "Döv. Ort. Kalan", 125, SgcBicim::Fiyat);
    add("Ort_Kdvli_Kendi_Kalan", "Döv. +KDV Ort. Kalan", 125, SgcBicim::Fiyat);
    add("Max_Miktar", "Max Mik.", 75, SgcBicim::Miktar);
    add("Min_Miktar", "Min Mik.", 75, SgcBicim::Miktar);
    add("Avg_Miktar", "Ort. Mik.", 75, SgcBicim::Miktar);
    // The field names are joined from a prefix and an ending: Max_ and Kdvsiz_TL give
    // Max_Kdvsiz_TL. The temporary QByteArray may die after the call because add copies the name
    // into a QString.
    for (const char* ek : {"Kdvsiz_TL", "Kdvsiz_Kendi"}) {
      add(QByteArray("Max_").append(ek).constData(), "Max.-Kdv TL", 75, SgcBicim::Fiyat);
      add(QByteArray("Min_").append(ek).constData(), "Min.-Kdv TL", 75, SgcBicim::Fiyat);
      add(QByteArray("Avg_").append(ek).constData(), "Ort.-Kdv TL", 75, SgcBicim::Fiyat);
    }
    for (const char* ek : {"Kalan", "Kalan_Kendi"}) {
      add(QByteArray("Max_").append(ek).constData(), "Max.+Kdv TL", 75, SgcBicim::Fiyat);
      add(QByteArray("Min_").append(ek).constData(), "Min.+Kdv TL", 75, SgcBicim::Fiyat);
      add(QByteArray("Avg_").append(ek).constData(), "Ort.+Kdv TL", 75, SgcBicim::Fiyat);
    }
    add("Kalan_Mal", "Kalan", 75);
    add("Gelen_Mal", "Gelen", 75);
    add("Cikan_Mal", "Çıkan", 75);
    add("Kritik", "Kritik", 75);
    add("Ref_Ad", "Referans Adı", 100);
    add("Ref_Soyad", "Referans Soyadı", 100);
    add("Eleman_Adi", "Pers. Ad", 100);
    add("Eleman_Soyadi", "Pers. Soyad", 100);
    add("Model", "Model", 125);
    add("Personel", "Satış Elemanı", 175);
    add("Depo", "Depo", 175);
    add("Referans_No", "Referans Kodu", 175);
    // The dates a little wider than the table's 80, read whole in the grid's font.
    add("Baslangic_Tar", "Başlama Tarihi", 115);
    add("Bitis_Tar", "Bitiş Tarihi", 115);
    add("Cari_Kod", "Cari Kod", 125);
    add("Ad", "Ad", 125);
    add("Soyad", "Soyad", 125);
    add("Mal_Grubu", "Ürün Grubu", 125);
    add("Marka", "Marka", 125);
    add("Tarih", "Tarih", 100);
    add("Yil", "Yıl", 55);
    add("Ay", "Ay", 55);
    add("Hafta", "Hafta", 55);
    add("Toplam_Miktar", "Toplam Miktar", 80, SgcBicim::Miktar);
    add("Birim", "Birim", 75);
    add("Kdvsiz_TL", "Toplam Kdvsiz TL", 125, SgcBicim::Fiyat);
    add("Kalan", "Toplam Kdv Dahil TL", 125, SgcBicim::Fiyat);
    add("Kdvsiz_Kendi", "Toplam Kdvsiz Kendi", 125, SgcBicim::Fiyat);
    add("Kalan_Kendi", "Toplam Kdv Dahil Kendi", 125, SgcBicim::Fiyat);
    add("Doviz", "Döviz", 75);
    return h;
  }();
  return t;
}

// The tint of the odd columns.
constexpr unsigned kSgcTek = 0xFF9FECFBu;

QString sgcFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }
QString sgcMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

}  // namespace

// The case of the name does not matter: KDVSIZ_TL is looked up as kdvsiz_tl and gets width 125 and
// the price format.
GridColumn Satis_Grafik_Kolonu(const QString& fieldName, int index) {
  GridColumn c;
  c.fieldName = fieldName;
  c.name = QStringLiteral("dxDBGrid1") + fieldName;
  c.readOnly = true;
  const auto it = sgcKolonlar().constFind(fieldName.toLower());
  if (it == sgcKolonlar().constEnd()) {
    c.caption = fieldName;
  } else {
    c.caption = QString::fromUtf8(it->caption);
    c.width = it->width;
    if (it->bicim == SgcBicim::Fiyat) c.displayFormat = sgcFiyatFormati();
    if (it->bicim == SgcBicim::Miktar) c.displayFormat = sgcMiktarFormati();
  }
  // Places count from 0, so the second, fourth and sixth columns are the tinted ones.
  if (index % 2 == 1) c.background = kSgcTek;
  return c;
}

TFormSatis_Grafik_Ciz::TFormSatis_Grafik_Ciz(Dataset* rows, const QString& family, QWidget* parent)
    : QDialog(parent), rows_(rows), family_(family) {
  setObjectName(QStringLiteral("FormSatis_Grafik_Ciz"));
  setWindowTitle(QStringLiteral("Satış Analiz"));
  resize(810, 500);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  BitBtnExcel = namedButton(this, "BitBtnExcel", QStringLiteral("Excel"), ButtonFocus::Takes);
  BitBtnHtml = namedButton(this, "BitBtnHtml", QStringLiteral("HTML"), ButtonFocus::Takes);
  BitBtnGrafik = namedButton(this, "BitBtnGrafik", QStringLiteral("Grafik"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat"), ButtonFocus::Takes);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dxDBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtnExcel, BitBtnHtml, BitBtnGrafik}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  // windowTitle() is read at the click, so a caption set after construction is the one the export
  // gets.
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { gridExcelKaydet(dxDBGrid1, windowTitle()); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { gridHtmlKaydet(dxDBGrid1, windowTitle()); });
  connectGuarded(BitBtnGrafik, &QPushButton::clicked, this, [this] { Grafik(); });
  // The Cancel button: Esc closes too.
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid is a child widget and outlives this body, while the rows are not owned here. Letting go
// of them now keeps the grid from holding a Dataset it no longer has a claim to.
TFormSatis_Grafik_Ciz::~TFormSatis_Grafik_Ciz() { dxDBGrid1->setDataset(nullptr); }

void TFormSatis_Grafik_Ciz::Kolonlari_Duzenle(const QStringList& alanlar) {
  QVector<GridColumn> columns;
  // With closed or null rows the column list stays empty, but the grid is still set up below.
  if (rows_ && rows_->active()) {
    QVector<Field*> fields;
    if (alanlar.isEmpty()) {
      for (Field* f : rows_->fields())
        if (f->visible) fields << f;
    } else {
      // A name the rows do not have is skipped without an error. The place counter i runs over the
      // fields found, so the tint keeps alternating with no gap.
      for (const QString& a : alanlar)
        if (Field* f = rows_->findField(a)) fields << f;
    }
    int i = 0;
    for (Field* f : fields) {
      GridColumn c = Satis_Grafik_Kolonu(f->fieldName(), i++);
      // A format from the column table wins; the date format fills in just where a DateTime field
      // has none.
      if (f->dataType() == FieldType::DateTime && c.displayFormat.isEmpty()) c.displayFormat = QStringLiteral("dd.mm.yyyy");
      columns << c;
    }
  }
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(rows_);
}

void TFormSatis_Grafik_Ciz::Grafik() {
  TFormGrafik_Satis chart(this);
  chart.setAnaliz(rows_, family_);
  dialogs::exec(chart);
}

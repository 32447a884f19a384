/*
 * Shows suppliers' price rows in an upper grid and lets the user gather some of them in a lower
 * one; both can be printed and exported. The two datasets run kBase with different conditions
 * added: Filtrele rewrites the upper query from the search boxes, Secilenleri_Ac the lower one
 * from Secilenler, a list of Kayit_No values kept as text. Rows move by number only: Ekle and
 * BitBtn6Click change Secilenler and then call Secilenleri_Ac to show the result. Yazdir previews
 * or designs the report of either list. The window is deleted on close, and its destructor frees
 * both datasets.
 */
#include "stock/Alis_Fiyat_Listesi.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
TFormAlis_Fiyat_Listesi* FormAlis_Fiyat_Listesi = nullptr;

namespace {

// Both lists read the same join: a price row is listed only when its product
// and its supplier have cards.
const char* const kBase =
    "Select Fiyat_Takip.Kayit_No,Fiyat_Takip.Mal_Kodu,Stok.Mal_Adi,"
    " Fiyat_Takip.Firma_Kod,Fiyat_Takip.Tarih,Fiyat_Takip.Fiyat,Fiyat_Takip.Doviz,"
    " Musteri.Ad,Musteri.Soyad,Musteri.Tel,Musteri.Yetkili_Adi,Musteri.Yetkili_Soyad"
    " From Fiyat_Takip,Stok,Musteri Where Stok.Mal_Kodu=Fiyat_Takip.Mal_Kodu and"
    " Musteri.Cari_Kod=Fiyat_Takip.Firma_Kod";

// Since nothing can be typed here, Filtrele meets either an empty box or a value a search has put
// in.
QLineEdit* box(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(true);  // filled by the searches
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// Gives both grids the same columns. The prefix keeps the column names apart: with "dxDBGrid1" the
// field Mal_Kodu becomes dxDBGrid1Mal_Kodu.
void listColumns(DataGrid* grid, const QString& prefix) {
  const auto col = [&prefix](const char* field, const char* caption, int width, bool visible = true) {
    GridColumn c{L(field), L(caption), width};
    c.visible = visible;
    c.name = prefix + c.fieldName;
    return c;
  };
  // Kept apart from the list below because it alone needs a number format, which is taken when the
  // window is built.
  GridColumn fiyat = col("Fiyat", "Fiyat", 80);
  fiyat.displayFormat = Fiyat_Formati;
  grid->setColumns(
      {col("Kayit_No", "Kayit_No", 50, false), col("Mal_Kodu", "Ürün Kodu", 100), col("Mal_Adi", "Ürün Adı", 180),
       fiyat, col("Doviz", "Döviz", 50), col("Firma_Kod", "Firma Kod", 80, false), col("Ad", "Firma Adı", 150),
       col("Soyad", "Firma Türü", 100), col("Tel", "Firma Telefon", 100), col("Yetkili_Adi", "Yetkili Adı", 100),
       col("Yetkili_Soyad", "Yetkili Soyad", 100), col("Tarih", "Tarih", 80)});
  grid->setReadOnly(true);
  grid->setListColors();
  // Rows must be selected whole, because selectedNumbers asks Qt for selectedRows, which reports
  // only rows selected across all columns.
  grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With sorting and grouping, a row's place in the view need not be its place in the dataset;
  // code that reads a clicked or selected row goes through datasetRow.
  grid->view()->setSortingEnabled(true);
  grid->setGroupColumn(L("Firma_Kod"));
}

void exportGrid(DataGrid* grid, const QString& title, bool excel) {
  // No value means that no file was chosen, and nothing is written.
  const auto file =
      excel ? gridexport::askFileName(Filtre_Excel, L("XLS")) : gridexport::askFileName(Filtre_Html, L("HTM"));
  if (!file) return;
  excel ? gridexport::saveXlsx(grid->exportTable(title), *file) : gridexport::saveHtml(grid->exportTable(title), *file);
}

}  // namespace

TFormAlis_Fiyat_Listesi::TFormAlis_Fiyat_Listesi(QWidget* parent) : QWidget(parent) {
  setObjectName(L("FormAlis_Fiyat_Listesi"));
  setWindowTitle(L("Alış Fiyat Listeleri"));
  // Closing destroys the window together with the gathered selection, which lives only in its
  // members.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(980, 640);
  FormAlis_Fiyat_Listesi = this;

  Connection* c = &DataModule1->ADOZNT;
  // Both datasets are given a connection but no owning widget, so the destructor deletes them.
  QueryAlis_Fiyat = new Dataset(c);
  QueryAlis_Fiyat->name = L("QueryAlis_Fiyat");
  QueryAlacak_Listesi = new Dataset(c);
  QueryAlacak_Listesi->name = L("QueryAlacak_Listesi");

  auto* layout = new QVBoxLayout(this);
  auto* strip = new QGridLayout;
  Edit1 = box(this, "Edit1");
  Edit2 = box(this, "Edit2");
  Edit3 = box(this, "Edit3");
  Edit4 = box(this, "Edit4");
  Edit5 = box(this, "Edit5");
  Edit6 = box(this, "Edit6");
  Edit7 = box(this, "Edit7");
  Edit8 = box(this, "Edit8");
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Ürün Arama"));
  SpeedButton2 = speedButton(this, "SpeedButton2", L("..."), L("Ürün Arama"));
  SpeedButton3 = speedButton(this, "SpeedButton3", L("..."), L("Grup Ara"));
  SpeedButton4 = speedButton(this, "SpeedButton4", L("..."), L("Grup Ara"));
  SpeedButton5 = speedButton(this, "SpeedButton5", L("..."), L("Firma Arama"));
  strip->addWidget(namedLabel(this, "Label1", L("Ürün Kodu1")), 0, 0);
  strip->addWidget(Edit1, 0, 1);
  strip->addWidget(SpeedButton1, 0, 2);
  strip->addWidget(namedLabel(this, "Label2", L("Ürün Adı1")), 0, 3);
  strip->addWidget(Edit2, 0, 4);
  strip->addWidget(namedLabel(this, "Label3", L("Ürün Grup1")), 0, 5);
  strip->addWidget(Edit5, 0, 6);
  strip->addWidget(SpeedButton3, 0, 7);
  strip->addWidget(namedLabel(this, "Label4", L("Ürün Kodu2")), 1, 0);
  strip->addWidget(Edit3, 1, 1);
  strip->addWidget(SpeedButton2, 1, 2);
  strip->addWidget(namedLabel(this, "Label5", L("Ürün Adı2")), 1, 3);
  strip->addWidget(Edit4, 1, 4);
  strip->addWidget(namedLabel(this, "Label6", L("Ürün Grup2")), 1, 5);
  strip->addWidget(Edit6, 1, 6);
  strip->addWidget(SpeedButton4, 1, 7);
  strip->addWidget(namedLabel(this, "Label7", L("Firma")), 2, 0);
  strip->addWidget(Edit7, 2, 1);
  strip->addWidget(SpeedButton5, 2, 2);
  strip->addWidget(namedLabel(this, "Label8", L("Bilgisi")), 2, 3);
  strip->addWidget(Edit8, 2, 4);
  SpeedButtonFiltre = namedButton(this, "SpeedButtonFiltre", L("Filitre Et"));
  // The pressed state is the filter switch. Qt toggles the button before it sends clicked, so
  // Filtrele already reads the new state.
  SpeedButtonFiltre->setCheckable(true);
  strip->addWidget(SpeedButtonFiltre, 2, 6, 1, 2);
  strip->setColumnStretch(4, 1);
  layout->addLayout(strip);

  auto* band1 = new QGroupBox(L("TOPLU FİYAT LİSTESİ"), this);
  band1->setObjectName(L("GroupBox1"));
  auto* b1 = new QVBoxLayout(band1);
  dxDBGrid1 = new DataGrid(band1);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setDataset(QueryAlis_Fiyat);
  listColumns(dxDBGrid1, L("dxDBGrid1"));
  b1->addWidget(dxDBGrid1, 1);
  auto* r1 = new QHBoxLayout;
  BitBtn1 = namedButton(band1, "BitBtn1", L("Yazdır"));
  BitBtn2 = namedButton(band1, "BitBtn2", L("Rapor Düzenle"));
  BitBtn3 = namedButton(band1, "BitBtn3", L("Excel'e Aktar"));
  BitBtn4 = namedButton(band1, "BitBtn4", L("Html Olarak Kaydet"));
  BitBtn5 = namedButton(band1, "BitBtn5", L("Seçili Olan Kayıtları Aktar"));
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) r1->addWidget(b);
  r1->addStretch(1);
  r1->addWidget(BitBtn5);
  b1->addLayout(r1);
  layout->addWidget(band1, 3);

  auto* band2 = new QGroupBox(L("SEÇİLİ ÜRÜNLERİN LİSTESİ"), this);
  band2->setObjectName(L("GroupBox2"));
  auto* b2 = new QVBoxLayout(band2);
  dxDBGrid2 = new DataGrid(band2);
  dxDBGrid2->setObjectName(L("dxDBGrid2"));
  // This dataset has no query yet; the lower grid stays empty until Secilenleri_Ac first runs with
  // a selection.
  dxDBGrid2->setDataset(QueryAlacak_Listesi);
  listColumns(dxDBGrid2, L("dxDBGrid2"));
  b2->addWidget(dxDBGrid2, 1);
  auto* r2 = new QHBoxLayout;
  BitBtn6 = namedButton(band2, "BitBtn6", L("Seçili Olan Kayıtları Sil"));
  BitBtn7 = namedButton(band2, "BitBtn7", L("Yazdır"));
  BitBtn8 = namedButton(band2, "BitBtn8", L("Rapor Düzenle"));
  BitBtn9 = namedButton(band2, "BitBtn9", L("Excel'e Aktar"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("Kapat"));
  for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn8, BitBtn9}) r2->addWidget(b);
  r2->addStretch(1);
  r2->addWidget(BitBtnKapat);
  b2->addLayout(r2);
  layout->addWidget(band2, 2);

  // Only the first picked code is used. Leaving the search without a choice empties both boxes,
  // which is also the way to drop that limit from the filter.
  const auto stock = [this](QLineEdit* code, QLineEdit* name) {
    StockPick request;
    request.owner = this;
    const QStringList codes = pickStock(request);
    code->setText(codes.isEmpty() ? QString() : codes.first());
    name->setText(codes.isEmpty() ? QString()
                                  : DataModule1->ADOZNT
                                        .scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                                {{L("Mal_Kodu"), codes.first()}})
                                        .toString());
  };
  // As with products, a cancelled search empties the box and so removes the limit.
  const auto group = [this](QLineEdit* box) {
    QVariant chosen;
    const bool ok =
        windows::exec(deReAraRequest(DataModule2->TableMal_Grup, L("Mal_Grup"), L("Grup Ara"), L("Stok Grubu"), this),
                      &chosen) == QDialog::Accepted;
    box->setText(ok ? chosen.toString() : QString());
  };
  // The helper lambdas are captured by copy, because they are locals of the constructor and the
  // clicks come after it has returned.
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this, stock] { stock(Edit1, Edit2); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this, stock] { stock(Edit3, Edit4); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this, group] { group(Edit5); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this, group] { group(Edit6); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] {
    WindowRequest r{L("TFormMusAra")};
    r.showing = Showing::Modal;
    r.owner = this;
    r.askedBy = L("Cari Kart Arama");
    QVariant chosen;
    const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
    const QVariantMap row = chosen.toMap();
    // The search may answer with a whole row or with the bare code. For a bare code toMap gives an
    // empty map, so the name is empty too and is looked up in Musteri below.
    QString kod = chosen.type() == QVariant::Map ? row.value(L("Cari_Kod")).toString() : chosen.toString();
    // A cancelled search counts as no supplier, whatever it left in chosen.
    if (!ok) kod.clear();
    QString ad = row.value(L("Ad")).toString();
    if (!kod.isEmpty() && ad.isEmpty())
      ad = DataModule1->ADOZNT.scalar(L("Select Ad From Musteri Where Cari_Kod=:Cari_Kod"), {{L("Cari_Kod"), kod}})
               .toString();
    Edit7->setText(kod);
    Edit8->setText(kod.isEmpty() ? QString() : ad);
  });
  connectGuarded(SpeedButtonFiltre, &QPushButton::clicked, this, [this] { Filtrele(); });
  // A plain connect, so the body brings its own guard, unlike the connectGuarded lines around it.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    guard([&] {
      const int row = dxDBGrid1->datasetRow(index.row());
      // A negative number means that the clicked line stands for no row of the dataset.
      if (row < 0) return;
      Ekle({QueryAlis_Fiyat->valueAt(row, QueryAlis_Fiyat->field(L("Kayit_No")).index()).toLongLong()});
    });
  });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this,
                 [this] { Yazdir(QueryAlis_Fiyat, L("Alacak_Urun_Listesi"), false); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this,
                 [this] { Yazdir(QueryAlis_Fiyat, L("Alacak_Urun_Listesi"), true); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { exportGrid(dxDBGrid1, windowTitle(), true); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { exportGrid(dxDBGrid1, windowTitle(), false); });
  // The lower query is run again before printing, so the preview shows the prices as they are
  // stored now. The design button below takes the dataset as it stands.
  connectGuarded(BitBtn7, &QPushButton::clicked, this, [this] {
    Secilenleri_Ac();
    Yazdir(QueryAlacak_Listesi, L("Alinacak_Listesi"), false);
  });
  connectGuarded(BitBtn8, &QPushButton::clicked, this,
                 [this] { Yazdir(QueryAlacak_Listesi, L("Alinacak_Listesi"), true); });
  connectGuarded(BitBtn9, &QPushButton::clicked, this, [this] { exportGrid(dxDBGrid2, windowTitle(), true); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QWidget::close);

  guard([this] {
    Kontrol_Yerlesimi_Uygula(this);
    Etiket_Basliklarini_Uygula(this, L("FormAlis_Fiyat_Listesi"));
  });
  guard([this] {
    // The first listing is the bare join, with neither filter nor Order By; Filtrele adds its
    // order from the first press on.
    QueryAlis_Fiyat->setSql(QString::fromLatin1(kBase));
    QueryAlis_Fiyat->open();
  });
}

TFormAlis_Fiyat_Listesi::~TFormAlis_Fiyat_Listesi() {
  // A later window may have taken over the pointer; it must not be cleared for that one.
  if (FormAlis_Fiyat_Listesi == this) FormAlis_Fiyat_Listesi = nullptr;
  // The grids are child widgets and are destroyed only after this body, so they have to let go of
  // the datasets before these are deleted.
  dxDBGrid1->setDataset(nullptr);
  dxDBGrid2->setDataset(nullptr);
  delete QueryAlis_Fiyat;
  delete QueryAlacak_Listesi;
}

// Runs on each click of the button: pressed applies the boxes, released lists everything. A change
// in a box has no effect until the button is next pressed in.
void TFormAlis_Fiyat_Listesi::Filtrele() {
  Dataset& q = *QueryAlis_Fiyat;
  q.close();
  QString sql = QString::fromLatin1(kBase);
  SqlParams params;
  if (SpeedButtonFiltre->isChecked()) {
    QString where;
    // An empty box adds neither text nor parameter, which keeps markers and values in step. With
    // Edit1 "A10" and Edit7 "C01" the text gains " and Fiyat_Takip.Mal_Kodu>=:Kod1 and
    // Musteri.Cari_Kod=:Cari_Kod". Each condition may begin with "and" because kBase ends inside
    // its Where clause.
    const auto add = [&](const QString& value, const char* condition, const char* param) {
      if (value.isEmpty()) return;
      where += L(condition) + L(":") + L(param);
      params.append({L(param), value});
    };
    // Both ends are inclusive and independent: a first code alone lists everything from it
    // upwards, and a first code above the second lists nothing. The groups work the same way.
    add(Edit1->text(), " and Fiyat_Takip.Mal_Kodu>=", "Kod1");
    add(Edit3->text(), " and Fiyat_Takip.Mal_Kodu<=", "Kod2");
    add(Edit5->text(), " and Stok.Mal_Grubu>=", "Grup1");
    add(Edit6->text(), " and Stok.Mal_Grubu<=", "Grup2");
    add(Edit7->text(), " and Musteri.Cari_Kod=", "Cari_Kod");
    sql += L("\n") + where;
  }
  sql += L(" Order By Fiyat_Takip.Firma_Kod,Fiyat_Takip.Mal_Kodu");
  q.setSql(sql);
  // The values belong to the markers of the new text, so they are set after setSql and before
  // open.
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

// Turns the selected grid rows into Kayit_No values, in the order the selection model reports
// them.
QList<qint64> TFormAlis_Fiyat_Listesi::selectedNumbers(DataGrid* grid, Dataset* data) const {
  QList<qint64> out;
  // The lower dataset is closed while nothing is gathered; there is no row to read then.
  if (!data->active()) return out;
  const int field = data->field(L("Kayit_No")).index();
  for (const QModelIndex& index : grid->view()->selectionModel()->selectedRows()) {
    const int row = grid->datasetRow(index.row());
    if (row >= 0) out << data->valueAt(row, field).toLongLong();
  }
  return out;
}

// A number already gathered is not added twice: with 5 and 8 held, adding 8 and 12 gives 5, 8, 12.
// The lower list is read again even when nothing was new.
void TFormAlis_Fiyat_Listesi::Ekle(const QList<qint64>& kayitlar) {
  for (qint64 k : kayitlar)
    if (!Secilenler.contains(QString::number(k))) Secilenler << QString::number(k);
  Secilenleri_Ac();
}

void TFormAlis_Fiyat_Listesi::BitBtn5Click() { Ekle(selectedNumbers(dxDBGrid1, QueryAlis_Fiyat)); }

void TFormAlis_Fiyat_Listesi::BitBtn6Click() {
  // The numbers are all collected before the first removal, while the dataset is still open;
  // Secilenleri_Ac closes it afterwards.
  for (qint64 k : selectedNumbers(dxDBGrid2, QueryAlacak_Listesi)) Secilenler.removeAll(QString::number(k));
  Secilenleri_Ac();
}

// Rebuilds the lower list from Secilenler, so it has to follow every change of that list. A number
// whose price row or cards are gone stays in Secilenler but shows no row.
void TFormAlis_Fiyat_Listesi::Secilenleri_Ac() {
  Dataset& q = *QueryAlacak_Listesi;
  q.close();
  // An empty "in ()" is not valid SQL, so the dataset is simply left closed; Yazdir copes with
  // that state.
  if (Secilenler.isEmpty()) return;
  // The selection holds numbers only; each is bound as a parameter of its own.
  QStringList marks;
  // Three numbers give :K0,:K1,:K2. The loop after setSql uses the same index, which pairs each
  // marker with its value.
  for (int i = 0; i < Secilenler.size(); ++i) marks << L(":K%1").arg(i);
  q.setSql(QString::fromLatin1(kBase) + L(" and Fiyat_Takip.Kayit_No in (") + marks.join(L(",")) +
           L(") Order By Firma_Kod,Fiyat_Takip.Mal_Kodu"));
  for (int i = 0; i < Secilenler.size(); ++i) q.setParam(L("K%1").arg(i), Secilenler.at(i).toLongLong());
  q.open();
}

// Tries the template in the folder of the Fatura_Yol setting first, then the shipped one. The
// sablon argument is the bare name, to which .frf or .kreport is added.
void TFormAlis_Fiyat_Listesi::Yazdir(Dataset* data, const QString& sablon, bool design) {
  const QString folder = setting(L("Fatura_Yol"));
  std::optional<Report> report = Report::load(folder, sablon + L(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(sablon + L(".kreport")));
    // Without this the designer would save to the shipped file instead of the company's folder.
    if (report) report->setFileName(Report::templatePath(folder, sablon + L(".frf")));
  }
  if (!report) return;  // a missing template is not reported
  // An empty selection prints an empty list.
  const bool empty = !data->active();
  if (empty) {
    // The condition is meant to match no row, yet the query still supplies the field names the
    // template refers to.
    data->setSql(QString::fromLatin1(kBase) + L(" and Fiyat_Takip.Kayit_No<0"));
    data->open();
  }
  report->setDataset(data);
  // Overrides the template's own format for the price, so paper and grid agree; an empty setting
  // leaves the template's format in force.
  if (!Fiyat_Formati.isEmpty()) report->setFormat(L("Fiyat"), Fiyat_Formati);
  if (design)
    report->design(this);
  else
    report->preview(this);
  // Puts the dataset back into the closed state that selectedNumbers and the next print take to
  // mean an empty selection.
  if (empty) data->close();
}

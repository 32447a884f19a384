/*
 * Shows the recorded purchase prices of one item, with each price also converted to local
 * currency. The constructor prepares the statement and the columns but reads nothing. setItem
 * fills the two text boxes, binds the item code and opens the dataset, provided the user may see
 * at least one of the two purchase prices. chosen then takes its answer from the current row of
 * the same dataset.
 */
#include "documents/Fiyat_Bilgisi.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "data/CurrentUser.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/NamedControls.h"

TFormFiyat_Bilgisi* FormFiyat_Bilgisi = nullptr;

namespace {

// One row per supplier, date, price, currency and VAT, with its price in
// local currency; the supplier's name and telephone joined on outside the
// grouping, so a supplier without a card still lists.
const char* const kSql =
    "Select F.Tarih,F.Firma_Kod,F.Mal_Kodu,F.Fiyat,F.Doviz,F.TLFiyat,F.Kdv_Oran,F.Kdv_Durum,"
    "Musteri.Ad As Firma_Adi,Musteri.Tel As Telefonu\n"
    "From (Select Fiyat_Takip.Tarih,Fiyat_Takip.Firma_Kod,Fiyat_Takip.Mal_Kodu,Fiyat_Takip.Fiyat,"
    "Fiyat_Takip.Doviz,Min(Fiyat_Takip.Fiyat*Para.Kur) As TLFiyat,Fiyat_Takip.Kdv_Oran,Fiyat_Takip.Kdv_Durum\n"
    "From Fiyat_Takip,Para\n"
    "Where Fiyat_Takip.Firma_Kod<>'' and Fiyat_Takip.Mal_Kodu=:Mal_Kodu and Fiyat_Takip.Doviz=Para.Kisaltma\n"
    "Group By Fiyat_Takip.Tarih,Fiyat_Takip.Mal_Kodu,Fiyat_Takip.Firma_Kod,Fiyat_Takip.Fiyat,Fiyat_Takip.Doviz,"
    "Fiyat_Takip.Kdv_Oran,Fiyat_Takip.Kdv_Durum) F\n"
    "Left Join Musteri On Musteri.Cari_Kod=F.Firma_Kod\n"
    "Order By F.TLFiyat NULLS FIRST,F.Tarih Desc NULLS LAST,F.Firma_Kod";

// Click focus keeps Tab from stopping at the box, while its text can still be selected with the
// mouse.
QLineEdit* shownText(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

}  // namespace

TFormFiyat_Bilgisi::TFormFiyat_Bilgisi(QWidget* parent)
    : PickerDialog(parent), prices_(std::make_unique<Dataset>()), QueryFiyat_Listesi(*prices_) {
  setObjectName(L("FormFiyat_Bilgisi"));
  setWindowTitle(L("Fiyat Bilgisi"));
  QueryFiyat_Listesi.name = L("QueryFiyat_Listesi");
  if (DataModule1) QueryFiyat_Listesi.setConnection(&DataModule1->ADOZNT);
  // TLFiyat is the price times the rate: 10 at a rate of 30 gives 300 and sorts after 8 at a rate
  // of 35, which gives 280. If Para held two rows for one currency, Min would keep the lower
  // product and the group would still give one row.
  QueryFiyat_Listesi.setSql(L(kSql));

  auto* layout = new QVBoxLayout(this);
  auto* item = new QGridLayout;
  DBEdit1 = shownText(this, "DBEdit1");
  DBEdit2 = shownText(this, "DBEdit2");
  item->addWidget(namedLabel(this, "Label1", L("Ürün Kodu")), 0, 0);
  item->addWidget(DBEdit1, 0, 1);
  item->addWidget(namedLabel(this, "Label2", L("Ürün Adı")), 0, 2);
  item->addWidget(DBEdit2, 0, 3);
  item->setColumnStretch(1, 1);
  item->setColumnStretch(3, 3);
  layout->addLayout(item);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  QVector<GridColumn> columns{{L("Tarih"), L("Tarih"), 110},         {L("Firma_Kod"), L("Cari Kod"), 80},
                              {L("Firma_Adi"), L("Firma Adı"), 170}, {L("Telefonu"), L("Telefonu"), 95},
                              {L("Fiyat"), L("Fiyat"), 80},          {L("Doviz"), L("Döviz"), 55},
                              {L("Kdv_Oran"), L("Kdv Oranı"), 85},   {L("Kdv_Durum"), L("Kdv Durumu"), 105},
                              {L("TLFiyat"), L("YTLFiyat"), 85}};
  // The formats are assigned by position: 0 is Tarih, 4 is Fiyat and 8 is TLFiyat. Inserting or
  // moving a column means adjusting these indexes.
  columns[0].displayFormat = L("dd.mm.yyyy");
  columns[4].displayFormat = L("#.0,0");
  columns[8].displayFormat = Fiyat_Formati;  // the program's price format, as read when the dialog is made
  for (GridColumn& c : columns) c.name = L("dxDBGrid1") + c.fieldName;
  dxDBGrid1->setColumns(columns);
  dxDBGrid1->setDataset(&QueryFiyat_Listesi);
  layout->addWidget(dxDBGrid1, 1);
  setList(dxDBGrid1);
  setFixedSize(950, 330);
  FormFiyat_Bilgisi = this;
}

// The grid is a child widget and outlives the prices_ member, so it is detached first. The global
// pointer is cleared only if it still refers to this dialog.
TFormFiyat_Bilgisi::~TFormFiyat_Bilgisi() {
  dxDBGrid1->setDataset(nullptr);
  if (FormFiyat_Bilgisi == this) FormFiyat_Bilgisi = nullptr;
}

// A name passed in is used as it is; the card is queried only when the name is empty and there is
// a code. The dataset is closed before the permission check, so a refused user does not keep
// seeing the rows of a previous item.
void TFormFiyat_Bilgisi::setItem(const QString& malKodu, const QString& malAdi) {
  DBEdit1->setText(malKodu);
  QString ad = malAdi;
  if (ad.isEmpty() && !malKodu.isEmpty())
    ad = QueryFiyat_Listesi.connection()
             ->scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), malKodu}})
             .toString();
  DBEdit2->setText(ad);
  QueryFiyat_Listesi.close();
  // Purchase prices the user may see neither of are not read at all.
  if (!currentuser::mayShowPrice(L("Alis_Fiyat1")) && !currentuser::mayShowPrice(L("Alis_Fiyat2"))) return;
  QueryFiyat_Listesi.setParam(L("Mal_Kodu"), malKodu);
  QueryFiyat_Listesi.open();
}

void TFormFiyat_Bilgisi::showEvent(QShowEvent* event) {
  PickerDialog::showEvent(event);
  // The focus is set after the base class has handled the event, so the keyboard works on the rows
  // at once.
  dxDBGrid1->view()->setFocus();
}

// A dataset left closed by setItem for lack of permission gives an empty value, just as an item
// without prices does.
QVariant TFormFiyat_Bilgisi::chosen() const {
  if (!QueryFiyat_Listesi.active() || QueryFiyat_Listesi.isEmpty()) return {};
  return rowOf(QueryFiyat_Listesi);
}

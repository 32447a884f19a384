/*
 * Builds a read-only window over one dataset, which the header edits and the grid both show. The
 * constructor lays out the controls and binds them but reads nothing; the lines appear only once
 * listLines has run. setFilters stores the customer and item in customer_ and item_, and
 * BitBtn1Click may replace the item before it calls listLines. The statement is put together anew
 * on each run from those two texts and the date box. While rows are read, a callback works out the
 * unit price, which no table column holds.
 */
#include "documents/Onc_Faturalari.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataControls.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

TFormOnc_Fatura* FormOnc_Fatura = nullptr;

namespace {

// Satis_Alt and Satis_Islem share several column names (Islem_Turu,
// Kdv_Dahil, Musteri_No, Tarih, Kayit_No, ...), so the list names each
// column with its table: the line's values, and of the header its invoice
// date and number, its kind as Islem_Turu_1, its customer and name.
const char* const kSelect =
    "Select Satis_Alt.Kayit_No,Satis_Alt.Islem_No,Satis_Alt.Mal_Kodu,Satis_Alt.Mal_Adi,"
    "Satis_Islem.Fatura_Tarih,Satis_Islem.Fatura_No,Satis_Islem.Islem_Turu As Islem_Turu_1,"
    "Satis_Alt.Miktar,Satis_Alt.Miktar_Birim,Satis_Alt.Fiyat,Satis_Alt.Fiyat_Kur,Satis_Alt.KDV_O,"
    "Satis_Alt.Kdv_Dahil,Satis_Alt.TLTutar,Satis_Alt.Kalan,Satis_Alt.Kalan_Kdvsiz_Kendi,Satis_Alt.Kalan_Kendi,"
    "Satis_Alt.Personel,Satis_Islem.Musteri_No,Satis_Islem.Ad,Satis_Islem.Soyad\n"
    "From Satis_Alt,Satis_Islem Where Satis_Islem.Islem_Turu like :Islem_Turu";
// Shown while Edit1 is empty, which is the case when no item was given or when the stock search
// was cancelled.
const char* const kPlaceholder = "Filitre Edeceğiniz Ürünü Belirtin";
constexpr int kFilterWidth = 300;  // the placeholder whole

// The real unit price in the line's own currency: the line's amount with
// VAT when its price included VAT, else without, per unit; nothing for a
// line without a quantity.
void calculateRealPrice(Dataset& d) {
  // With Miktar 4, Kalan_Kendi 236 and Kalan_Kdvsiz_Kendi 200, a line marked "Dahil" gives 236 / 4
  // = 59 and one marked "Dahil Değil" gives 200 / 4 = 50. The text is compared whole, so whatever
  // is not exactly "Dahil" takes the amount without VAT.
  const Field& miktar = d.field(QStringLiteral("Miktar"));
  // Leaves before the division, so a null or zero quantity keeps Gercek_Fiyat unset instead of
  // dividing by zero.
  if (miktar.isNull() || miktar.asFloat() == 0) return;
  const bool dahil = d.field(QStringLiteral("Kdv_Dahil")).asString() == QStringLiteral("Dahil");
  const double tutar = d.field(dahil ? QStringLiteral("Kalan_Kendi") : QStringLiteral("Kalan_Kdvsiz_Kendi")).asFloat();
  d.field(QStringLiteral("Gercek_Fiyat")).setValue(tutar / miktar.asFloat());
}

// Makes one of the edits above the grid. It follows the dataset's current row, so moving in the
// grid changes what it shows, and being read-only it cannot put the dataset into editing.
DBEdit* dataEdit(QWidget* parent, const char* name, Dataset* ds, const char* field) {
  auto* e = new DBEdit(parent);
  e->setObjectName(L(name));
  e->setReadOnly(true);
  e->bind(ds, L(field));
  return e;
}

}  // namespace

TFormOnc_Fatura::TFormOnc_Fatura(QWidget* parent)
    : QDialog(parent), lines_(std::make_unique<Dataset>()), ADOQueryOnc_Fat(*lines_) {
  setObjectName(L("FormOnc_Fatura"));
  setWindowTitle(L("Önceki Faturaları"));
  ADOQueryOnc_Fat.name = L("ADOQueryOnc_Fat");
  // Without the data module the window can still be built; its dataset then has no connection set
  // here.
  if (DataModule1) ADOQueryOnc_Fat.setConnection(&DataModule1->ADOZNT);
  // The callback writes into Gercek_Fiyat by name, so the field has to be declared under the same
  // name that calculateRealPrice and the grid column use. A rename must touch all three.
  ADOQueryOnc_Fat.addCalculatedField(L("Gercek_Fiyat"), FieldType::Float);
  ADOQueryOnc_Fat.onCalcFields = calculateRealPrice;

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);

  // The current line's item and customer.
  auto* current = new QGridLayout;
  outer->addLayout(current);
  DBEdit1 = dataEdit(this, "DBEdit1", &ADOQueryOnc_Fat, "Mal_Adi");
  DBEdit2 = dataEdit(this, "DBEdit2", &ADOQueryOnc_Fat, "Musteri_No");
  DBEdit3 = dataEdit(this, "DBEdit3", &ADOQueryOnc_Fat, "Ad");
  DBEdit4 = dataEdit(this, "DBEdit4", &ADOQueryOnc_Fat, "Soyad");
  current->addWidget(namedLabel(this, "Label1", L("Ürün Adı")), 0, 0);
  current->addWidget(DBEdit1, 0, 1, 1, 3);
  current->addWidget(namedLabel(this, "Label2", L("Müşteri No")), 1, 0);
  current->addWidget(DBEdit2, 1, 1);
  current->addWidget(namedLabel(this, "Label3", L("Ad")), 1, 2);
  current->addWidget(DBEdit3, 1, 3);
  current->addWidget(namedLabel(this, "Label4", L("Soyad")), 1, 4);
  current->addWidget(DBEdit4, 1, 5);
  current->setColumnStretch(1, 1);
  current->setColumnStretch(3, 2);
  current->setColumnStretch(5, 1);

  // The filters.
  auto* filters = new QHBoxLayout;
  outer->addLayout(filters);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit1->setPlaceholderText(L(kPlaceholder));
  Edit1->setMinimumWidth(kFilterWidth);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("…"), L("Ürün Ara"));
  CheckBox1 = new QCheckBox(L("Tarih"), this);
  CheckBox1->setObjectName(L("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  Label5 = namedLabel(this, "Label5", L("ile"));
  BitBtn1 = namedButton(this, "BitBtn1", L("Filitre Et"));
  BitBtn2 = namedButton(this, "BitBtn2", L("&Kapat"));
  auto* item = new QHBoxLayout;
  item->setSpacing(0);
  item->addWidget(Edit1, 1);
  item->addWidget(SpeedButton1);
  filters->addLayout(item);
  filters->addSpacing(12);
  filters->addWidget(CheckBox1);
  filters->addWidget(DateTimePicker1);
  filters->addWidget(Label5);
  filters->addWidget(DateTimePicker2);
  filters->addSpacing(12);
  filters->addWidget(BitBtn1);
  filters->addStretch(1);
  filters->addWidget(BitBtn2);

  // The lines.
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // Describes one grid column. The column's own name is the grid's name followed by the field, for
  // example "dxDBGrid1Fiyat", so it changes whenever the field name does. A column given no format
  // keeps an empty one.
  const auto column = [](const char* field, const char* caption, int width, const QString& format = {}) {
    GridColumn c{L(field), L(caption), width};
    c.displayFormat = format;
    c.name = L("dxDBGrid1") + c.fieldName;
    return c;
  };
  // The formats as the program read them from the settings, when the
  // dialog is made.
  dxDBGrid1->setColumns({
      column("Mal_Kodu", "Stok Kodu", 90),
      column("Mal_Adi", "Stok Adı", 160),
      column("Fatura_Tarih", "Fat. Tarih", 110, L("dd.mm.yyyy")),
      column("Fatura_No", "Fat. No", 65),
      column("Islem_Turu_1", "İşlem Türü", 175),
      column("Miktar", "Miktar", 65, Miktar_Formati),
      column("Miktar_Birim", "Birim", 50),
      column("Fiyat", "Fiyat", 80, Fiyat_Formati),
      column("Fiyat_Kur", "Döviz", 55),
      column("Gercek_Fiyat", "Gerçek Fiyat", 105, Fiyat_Formati),
      column("KDV_O", "Kdv", 40),
      column("Kdv_Dahil", "Kdv Durum", 105),
      column("TLTutar", "TL Matrah", 95, Fiyat_Formati),
      column("Kalan", "Genel Toplam", 95, Fiyat_Formati),
      column("Kalan_Kdvsiz_Kendi", "Döviz Matrah", 95, Fiyat_Formati),
      column("Kalan_Kendi", "Döviz Gen. Top.", 105, Fiyat_Formati),
      column("Personel", "Personel", 70),
  });
  dxDBGrid1->setDataset(&ADOQueryOnc_Fat);
  outer->addWidget(dxDBGrid1, 1);

  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  resize(1120, 560);
  FormOnc_Fatura = this;
}

// The controls are children of the dialog and are deleted by its base class, after the member
// lines_ is already gone. They must let go of the dataset here, or they would hold a pointer to a
// destroyed one.
TFormOnc_Fatura::~TFormOnc_Fatura() {
  dxDBGrid1->setDataset(nullptr);
  for (DBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4}) e->bind(nullptr);
  // Cleared only when it still points here, so a second window made in the meantime keeps its
  // entry.
  if (FormOnc_Fatura == this) FormOnc_Fatura = nullptr;
}

void TFormOnc_Fatura::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  dxDBGrid1->view()->setFocus();
}

// Only stores the filters and adapts the controls; the list stays as it was until listLines is
// called. The item goes both into item_, which the query uses, and into Edit1, which the user
// sees.
void TFormOnc_Fatura::setFilters(const QString& musteriNo, const QString& malKodu) {
  customer_ = musteriNo;
  item_ = malKodu;
  Edit1->setText(malKodu);
  // The document windows ask for one item: nothing to pick, and the edit
  // takes the button's room.
  SpeedButton1->setVisible(malKodu.isEmpty());
  SpeedButton1->setEnabled(malKodu.isEmpty());
  // Without an item the minimum is the plain 300. With one, the hidden button's preferred width is
  // added: a button 24 wide gives 324.
  Edit1->setMinimumWidth(kFilterWidth + (malKodu.isEmpty() ? 0 : SpeedButton1->sizeHint().width()));
}

// Changes only the edit's text. item_ and the listed lines stay as they are until "Filitre Et" is
// pressed.
void TFormOnc_Fatura::SpeedButton1Click() {
  StockPick pick;
  pick.text = Edit1->text();
  pick.owner = this;
  const QStringList chosen = pickStock(pick);
  Edit1->setText(chosen.isEmpty() ? QString() : chosen.first());
}

void TFormOnc_Fatura::BitBtn1Click() {
  // The filter edit's item, when one was picked; an emptied edit keeps the
  // item filtered before.
  if (!Edit1->text().isEmpty()) item_ = Edit1->text();
  listLines();
}

// The statement grows by one condition for each filter in use, and further down the same tests
// decide which parameters get a value. Both halves must stay in step: a placeholder without a
// value, or a value without its placeholder, no longer matches the statement.
void TFormOnc_Fatura::listLines() {
  QString sql = L(kSelect);
  if (!customer_.isEmpty()) sql += L("\nand Satis_Islem.Musteri_No=:Musteri_No");
  if (CheckBox1->isChecked()) sql += L("\nand Satis_Islem.Fatura_Tarih>=:Tarih1 and Satis_Islem.Fatura_Tarih<:Tarih2");
  // The condition that ties a line to its own header. It is added whatever the filters are, since
  // kSelect names both tables without joining them and each line would otherwise be paired with
  // every matching invoice.
  sql += L("\nand Satis_Islem.Kayit_No=Satis_Alt.Islem_No");
  if (!item_.isEmpty()) sql += L("\nand Satis_Alt.Mal_Kodu=:Mal_Kodu");
  // Lines of the same date are ordered by invoice number and then by Kayit_No, which keeps the
  // lines of one invoice together in a repeatable order.
  sql += L("\nOrder By ") + Dialect::orderKey(L("Satis_Islem.Fatura_Tarih")) + L(",Satis_Islem.Fatura_No,Satis_Alt.Kayit_No");

  Dataset& q = ADOQueryOnc_Fat;
  // The dataset is still open from the previous listing when the filter is used again, so it is
  // closed before its statement and parameters change.
  q.close();
  q.setSql(sql);
  // The % is the wildcard of the like comparison in kSelect; without it only a kind that is
  // exactly "Faturalı" would match.
  q.setParam(L("Islem_Turu"), L("Faturalı%"));
  if (!customer_.isEmpty()) q.setParam(L("Musteri_No"), customer_);
  if (CheckBox1->isChecked()) {
    // Both days whole, whatever time an invoice date carries.
    q.setParam(L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0)));
    // The upper bound is the midnight after the last day, and the comparison excludes it. For 3 to
    // 5 March it is 6 March 00:00: an invoice of 5 March 23:59 is listed, one of 6 March 00:00 is
    // not. A first day later than the last lists nothing.
    q.setParam(L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0)));
  }
  if (!item_.isEmpty()) q.setParam(L("Mal_Kodu"), item_);
  q.open();
}

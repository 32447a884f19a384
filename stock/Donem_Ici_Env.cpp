/*
 * Computes an inventory for a chosen date and shows it in a grouped grid. The filter page is read
 * into a criteria struct, a free function turns that into one SQL statement plus its named values,
 * and the dialog's own dataset runs it; two calculated fields then multiply quantities by the unit
 * cost as rows are shown. The two pages share one window, which has a fixed size for the filters
 * and is maximised for the result, so each page change also has to change the size limits. The
 * field names in the statement, the calculated fields and the grid columns must agree.
 */
#include "stock/Donem_Ici_Env.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/SharedWindows.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// Texts of the leading entries that mean "no filter". ComboBox1 and ComboBox3 are tested by index
// 0 in kriter(), ComboBox2 by this text.
const QString kHepsi = QStringLiteral("Hepsi");
const QString kFarketmez = QStringLiteral("Farketmez");

}  // namespace

TFormDonem_Ici_Env::TFormDonem_Ici_Env(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormDonem_Ici_Env"));
  setWindowTitle(L("Dönem İçin Envanter"));
  setFixedSize(451, 446);

  // Created without a parent, so the destructor has to delete it.
  ADOQueryOrt_Hesap = new Dataset(&DataModule1->ADOZNT);
  ADOQueryOrt_Hesap->name = L("ADOQueryOrt_Hesap");
  Dataset& q = *ADOQueryOrt_Hesap;
  q.addCalculatedField(L("Toplam_Maliyet"), FieldType::Float);
  q.addCalculatedField(L("Islem_Maliyet"), FieldType::Float);
  // An item without a cost (nothing came in) is worth 0.
  q.onCalcFields = [](Dataset& d) {
    // With a unit cost of 2.5, a stock of 10 gives Toplam_Maliyet 25 and a moved quantity of 4
    // gives Islem_Maliyet 10.
    const double maliyet = d.field(L("Birim_Maliyet")).asFloat();
    d.field(L("Toplam_Maliyet")).setValue(d.field(L("Donem_Kalan")).asFloat() * maliyet);
    d.field(L("Islem_Maliyet")).setValue(d.field(L("Islem_Birim")).asFloat() * maliyet);
  };
  q.field(L("Kalan_Mal")).displayFormat = Miktar_Formati;
  q.field(L("Donem_Kalan")).displayFormat = Miktar_Formati;
  for (const char* f : {"Birim_Maliyet", "Toplam_Maliyet", "Islem_Maliyet"})
    q.field(L(f)).displayFormat = Fiyat_Formati;

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(L("PageControl1"));
  layout->addWidget(PageControl1);

  // The filters.
  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(L("TabSheet1"));
  auto* filters = new QGridLayout(TabSheet1);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(L(name));
    // Read-only, so a code or group gets in only through the pickers, and the name labels set by
    // setItem cannot drift from the codes.
    e->setReadOnly(true);
    return e;
  };
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(L(name));
    return c;
  };
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  Edit3 = edit("Edit3");
  Edit4 = edit("Edit4");
  Label9 = namedLabel(this, "Label9", QString());
  Label10 = namedLabel(this, "Label10", QString());
  SpeedButton1 = namedButton(this, "SpeedButton1", L("..."));
  SpeedButton2 = namedButton(this, "SpeedButton2", L("..."));
  SpeedButton3 = namedButton(this, "SpeedButton3", L("..."));
  SpeedButton4 = namedButton(this, "SpeedButton4", L("..."));
  ComboBox1 = combo("ComboBox1");
  ComboBox2 = combo("ComboBox2");
  // Donem_Envanter_Sql compares the chosen text with "Alış" and takes any other non-empty text as
  // a sale, so a changed entry here needs the same change there.
  ComboBox2->addItems({kFarketmez, L("Satış"), L("Alış")});
  ComboBox3 = combo("ComboBox3");
  int row = 0;
  // Adds one caption, control and optional button, then moves to the next grid row. The item name
  // labels below take a row of their own under their box, so the fields fill rows 0 to 9, row 10
  // takes the spare height and the buttons end up in row 11.
  auto put = [&](const char* label, const char* caption, QWidget* control, QWidget* button = nullptr) {
    filters->addWidget(namedLabel(this, label, L(caption)), row, 0);
    filters->addWidget(control, row, 1);
    if (button) filters->addWidget(button, row, 2);
    ++row;
  };
  put("Label1", "Tarih", DateTimePicker1);
  put("Label2", "Ürün Kodu1", Edit1, SpeedButton1);
  filters->addWidget(Label9, row++, 1, 1, 2);
  put("Label3", "Ürün Kodu2", Edit2, SpeedButton2);
  filters->addWidget(Label10, row++, 1, 1, 2);
  put("Label4", "Ürün Grubu1", Edit3, SpeedButton3);
  put("Label5", "Ürün Grubu2", Edit4, SpeedButton4);
  put("Label6", "Özel Kod3", ComboBox1);
  put("Label7", "İşlem Türü", ComboBox2);
  put("Label8", "Fiş Türü", ComboBox3);
  filters->setRowStretch(row++, 1);
  auto* filterButtons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Hesapla"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", L("Kapat"), ButtonFocus::Takes);
  filterButtons->addStretch(1);
  filterButtons->addWidget(BitBtn1);
  filterButtons->addWidget(BitBtn2);
  filters->addLayout(filterButtons, row, 0, 1, 3);
  filters->setColumnStretch(1, 1);
  PageControl1->addWidget(TabSheet1);

  // The result.
  TabSheet2 = new QWidget(PageControl1);
  TabSheet2->setObjectName(L("TabSheet2"));
  auto* result = new QVBoxLayout(TabSheet2);
  dxDBGrid1 = new DataGrid(TabSheet2);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  auto col = [](const char* field, const char* caption, int width, bool sum = false) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = L(caption);
    c.width = width;
    c.readOnly = true;
    if (sum) c.summary = GridColumn::Summary::Sum;
    c.name = L("dxDBGrid1") + c.fieldName;
    return c;
  };
  GridColumn grup = col("Mal_Grubu", "Mal_Grubu", 100);
  // Hidden as a column because its value already heads each group; it must stay in the column
  // list, since the grid groups by this field further down.
  grup.visible = false;
  dxDBGrid1->setColumns({col("Mal_Kodu", "Ürün Kodu", 156), col("Mal_Adi", "Ürün Adı", 267), col("Birim", "Birim", 68),
                         grup, col("Kalan_Mal", "Şimdiki Stok", 72), col("Donem_Kalan", "Dönem Stok", 80),
                         col("Birim_Maliyet", "Birim Maliyet", 87), col("Toplam_Maliyet", "Toplam Maliyet", 90, true),
                         col("Islem_Birim", "İşlem Toplam", 82), col("Islem_Maliyet", "İşlem Maliyet", 73, true)});
  dxDBGrid1->setDataset(ADOQueryOrt_Hesap);
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setGroupColumn(L("Mal_Grubu"));
  result->addWidget(dxDBGrid1, 1);
  auto* resultButtons = new QHBoxLayout;
  BitBtn3 = namedButton(this, "BitBtn3", L("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", L("Filitre Ekranına Dön"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", L("Kapat"), ButtonFocus::Takes);
  resultButtons->addWidget(BitBtn3);
  resultButtons->addStretch(1);
  resultButtons->addWidget(BitBtn4);
  resultButtons->addWidget(BitBtn5);
  result->addLayout(resultButtons);
  PageControl1->addWidget(TabSheet2);
  PageControl1->setCurrentWidget(TabSheet1);

  connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
  connectGuarded(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
  guard([this] { fillLists(); });
}

TFormDonem_Ici_Env::~TFormDonem_Ici_Env() {
  // The grid is a child widget and is destroyed after this body has run, so it has to let go of
  // the dataset before the dataset is deleted.
  dxDBGrid1->setDataset(nullptr);
  delete ADOQueryOrt_Hesap;
}

// The special codes and the document profiles, read afresh.
void TFormDonem_Ici_Env::fillLists() {
  // Closing before opening forces a new read of a shared list that may already be open. The entry
  // without a filter goes in first, which is what lets kriter() take index 0 as "not filtered".
  const auto fill = [](QComboBox* box, const QString& first, Dataset& list, const QString& field) {
    box->clear();
    box->addItem(first);
    list.close();
    list.open();
    for (list.first(); !list.eof(); list.next()) box->addItem(textOf(list, field));
    box->setCurrentIndex(0);
  };
  fill(ComboBox1, kHepsi, DataModule1->TableOzel_Kod, L("Ozel_Kod"));
  fill(ComboBox3, kFarketmez, DataModule1->TableFis_Turu, L("Fis_Adi"));
  ComboBox2->setCurrentIndex(0);
}

DonemEnvanterKriter TFormDonem_Ici_Env::kriter() const {
  DonemEnvanterKriter k;
  k.tarih = DateTimePicker1->date();
  k.kod1 = Edit1->text();
  k.kod2 = Edit2->text();
  k.grup1 = Edit3->text();
  k.grup2 = Edit4->text();
  // Testing the index rather than the text means that a special code spelled like the first entry
  // would still filter.
  if (ComboBox1->currentIndex() > 0) k.ozelKod3 = ComboBox1->currentText();
  if (ComboBox2->currentText() != kFarketmez) k.islem = ComboBox2->currentText();
  if (ComboBox3->currentIndex() > 0) k.fisTuru = ComboBox3->currentText();
  return k;
}

QString Donem_Envanter_Sql(const DonemEnvanterKriter& k, SqlParams& params) {
  // Every line dated on the chosen day counts, whatever its time.
  const QDateTime sonra(k.tarih.addDays(1), QTime(0, 0));
  // Appends a value under its parameter name. A name may occur several times in the statement, as
  // Kalan_Banka does, but is appended once; a condition that is left out must not bind its value
  // either.
  const auto bind = [&params](const char* name, const QVariant& value) { params.append({L(name), value}); };

  // One pass over the item's stock lines up to the date, each line joined to
  // its card. A line counts in the stock at the date when its document is
  // not cancelled (a transfer's lines have no document and stay out); every
  // incoming line, cancelled documents' and transfers' included, counts in
  // the weighted average cost, which is none when nothing (or a net zero)
  // came in. An item is listed when at least one line counts in its stock.
  // The documents a line may belong to are a set of their numbers, made
  // once, rather than a join: a million lines would each seek their
  // document's row.
  const QString kept =
      L("Satis_Alt.Islem_No In (Select Satis_Islem.Kayit_No From Satis_Islem Where "
        "Satis_Islem.Kalan_Banka=:Kalan_Banka)");
  const QString incoming = L("Satis_Alt.Genel_Islem=:Genel_Islem");
  bind("Kalan_Banka", L("False"));
  bind("Genel_Islem", L("Giriş"));
  // A Case without Else gives NULL, which Sum skips. Lines of 10 and -3 that count and one of 5
  // that does not give a Donem_Kalan of 7; the quantities are added with the sign they are stored
  // with.
  QString sql = L("Select Stok.Mal_Kodu,Stok.Mal_Adi,Stok.Birim,Stok.Mal_Grubu,Stok.Kalan_Mal,"
                  "Sum(Case When %1 Then Satis_Alt.Satir_Miktar End) As Donem_Kalan,")
                    .arg(kept);
  QString unitJoin;
  if (k.islem.isEmpty()) {
    // A constant keeps the column in the result when no kind is chosen, so the calculated
    // Islem_Maliyet and the grid column still find their field and come out as 0.
    sql += L("Cast(0 As float) As Islem_Birim,");
  } else {
    // The base quantity the kind's documents moved, cancelled ones left out:
    // each line's quantity in its unit times the unit's factor. A line whose
    // unit the item does not know moves nothing; a unit listed twice for the
    // item counts with both its factors.
    const QStringList kinds = k.islem == L("Alış")
                                  ? QStringList{L("Faturalı Alış"), L("Alış")}
                                  : QStringList{L("Faturalı Toptan Satış"), L("Faturalı Perakende Satış"),
                                                L("Toptan Satış"), L("Perakende Satış")};
    QStringList either;
    // Each kind gets a parameter of its own: a purchase uses Islem_Turu1 and Islem_Turu2, a sale
    // Islem_Turu1 to Islem_Turu4. The alternatives are put in brackets below, because "and" binds
    // tighter than "or" and the cancelled test would otherwise cover just the first kind.
    for (int i = 0; i < kinds.size(); ++i) {
      const QString name = QStringLiteral("Islem_Turu%1").arg(i + 1);
      either << L("Satis_Islem.Islem_Turu=:") + name;
      params.append({name, kinds.at(i)});
    }
    QString moved = L("Satis_Alt.Islem_No In (Select Satis_Islem.Kayit_No From Satis_Islem Where "
                      "Satis_Islem.Kalan_Banka=:Kalan_Banka and (") +
                    either.join(L(" or ")) + L(")");
    // The document profile narrows the moved quantity alone. Stock and cost ignore it, and with no
    // kind chosen it has no effect at all.
    if (!k.fisTuru.isEmpty()) {
      moved += L(" and Satis_Islem.Faturalandi=:Faturalandi");
      bind("Faturalandi", k.fisTuru);
    }
    moved += L(")");
    // Three boxes with a factor of 12 add 36 base units.
    sql += L("Sum(Case When %1 Then Satis_Alt.Miktar*Carpan.Miktar End) As Islem_Birim,").arg(moved);
    // The inner grouping leaves at most one factor row per item and unit. Joining Birim directly
    // would repeat a line whose unit is listed twice and so double it in the stock and cost sums
    // as well. The join is a left one so that lines with an unknown unit still count in those
    // sums.
    unitJoin =
        L(" Left Join (Select Mal_Kodu,Birim,Sum(Miktar) As Miktar From Birim Group By Mal_Kodu,Birim) Carpan"
          " On Carpan.Mal_Kodu=Satis_Alt.Mal_Kodu and Carpan.Birim=Satis_Alt.Miktar_Birim");
  }
  // Incoming lines of 10 for 100 and 30 for 180 give 280 / 40 = 7. NullIf turns a zero quantity
  // into NULL, so the division yields NULL instead of an error. arg() fills both places marked %1
  // with the same condition.
  sql += L("Sum(Case When %1 Then Satis_Alt.TLTutar End)/NullIf(Sum(Case When %1 Then Satis_Alt.Satir_Miktar End),0)"
           " As Birim_Maliyet")
             .arg(incoming);
  // The inner join drops cards without any stock line. The date and stock conditions stand in
  // Where, so they limit the stock, the cost and the moved quantity alike.
  sql += L(" From Stok Join Satis_Alt On Satis_Alt.Mal_Kodu=Stok.Mal_Kodu") + unitJoin +
         L(" Where Satis_Alt.Tarih<:Tarih and Satis_Alt.Stok=:Stok");
  // The bound is exclusive: a line at 23:59 on the chosen day is below it, one at the following
  // midnight is not.
  bind("Tarih", sonra);
  bind("Stok", L("EVET"));
  // An empty value adds neither condition nor parameter, so either end of a range can stay open.
  // Both ends are inclusive and compared as text, in the order the database gives to texts.
  const auto filter = [&](const QString& value, const char* condition, const char* name) {
    if (value.isEmpty()) return;
    sql += L(condition);
    bind(name, value);
  };
  filter(k.kod1, " and Stok.Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  filter(k.kod2, " and Stok.Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  filter(k.grup1, " and Stok.Mal_Grubu>=:Mal_Grubu1", "Mal_Grubu1");
  filter(k.grup2, " and Stok.Mal_Grubu<=:Mal_Grubu2", "Mal_Grubu2");
  if (!k.ozelKod3.isEmpty()) {
    // A subselect rather than a join, so a card with several rows for the code does not have its
    // lines counted several times.
    sql += L(" and Stok.Mal_Kodu in (Select Mal_Kodu From Stok_Ozel_Kod Where Ozel_Kod3=:Ozel_Kod3)");
    bind("Ozel_Kod3", k.ozelKod3);
  }
  // Count looks at whether a counting line exists, not at the sum: an item with +5 and -5 is still
  // listed, with a stock of 0, while one that has nothing but transfer lines is not. Each card
  // column selected above without an aggregate must also appear in Group By.
  sql += L(" Group By Stok.Mal_Kodu,Stok.Mal_Adi,Stok.Birim,Stok.Mal_Grubu,Stok.Kalan_Mal"
           " Having Count(Case When %1 Then 1 End)>0 Order By Stok.Mal_Kodu")
             .arg(kept);
  return sql;
}

void TFormDonem_Ici_Env::BitBtn1Click() {
  SqlParams params;
  const QString sql = Donem_Envanter_Sql(kriter(), params);
  Dataset& q = *ADOQueryOrt_Hesap;
  // The old result is closed before its statement is replaced, and the values follow the statement
  // whose names they fill. The page changes only after open() has returned, so if it throws, the
  // filters stay in view.
  q.close();
  q.setSql(sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  PageControl1->setCurrentWidget(TabSheet2);
  // The fixed size of the filter page set minimum and maximum to the same value; both limits must
  // be lifted or the window could not grow when maximised.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  showMaximized();
}

// Sets a code and the name shown under it together. An empty value clears both without asking the
// database.
void TFormDonem_Ici_Env::setItem(QLineEdit* code, QLabel* name, const QString& value) {
  code->setText(value);
  name->setText(
      value.isEmpty()
          ? QString()
          : DataModule1->ADOZNT.scalar(L("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), value}})
                .toString());
}

void TFormDonem_Ici_Env::SpeedButton1Click() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  if (codes.isEmpty()) return setItem(Edit1, Label9, {});
  setItem(Edit1, Label9, codes.first());
  // Filling both ends makes the range this single item until another second item is picked. Of
  // several codes returned, the first is taken.
  setItem(Edit2, Label10, codes.first());
}

void TFormDonem_Ici_Env::SpeedButton2Click() {
  StockPick request;
  request.owner = this;
  const QStringList codes = pickStock(request);
  setItem(Edit2, Label10, codes.isEmpty() ? QString() : codes.first());
}

// Overwrites chosen in either case: the picked group on OK, an empty text on cancel. The return
// value lets SpeedButton3Click tell the two apart, since it must leave the second group alone on
// cancel.
bool TFormDonem_Ici_Env::pickGroup(QString& chosen) {
  QVariant choice;
  const bool ok =
      windows::exec(deReAraRequest(DataModule2->TableMal_Grup, L("Mal_Grup"), L("Grup Ara"), L("Stok Grubu"), this),
                    &choice) == QDialog::Accepted;
  chosen = ok ? choice.toString() : QString();
  return ok;
}

void TFormDonem_Ici_Env::SpeedButton3Click() {
  QString grup;
  const bool ok = pickGroup(grup);
  Edit3->setText(grup);
  if (ok) Edit4->setText(grup);
}

void TFormDonem_Ici_Env::SpeedButton4Click() {
  QString grup;
  // The result can be ignored here: on cancel the text is empty, and that is what the box should
  // then show.
  pickGroup(grup);
  Edit4->setText(grup);
}

void TFormDonem_Ici_Env::BitBtn3Click() {
  // Without a file name from the dialog nothing is written.
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

void TFormDonem_Ici_Env::BitBtn4Click() {
  PageControl1->setCurrentWidget(TabSheet1);
  // Leaves the maximised state before the size is fixed again. The numbers repeat those of the
  // constructor and have to change with them. The result stays open behind the filter page until
  // the next run replaces it.
  showNormal();
  setFixedSize(451, 446);
}

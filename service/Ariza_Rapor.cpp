/*
 * Builds one SELECT over repair forms and their item lines from a set of filter values, and runs
 * the dialog that collects those values and shows the result. Control runs from the boxes through
 * kosul() into Ariza_Rapor_Sorgusu(), whose text, parameters and column names BitBtnFilitreClick()
 * hands to QueryAriza_Rapor. That dataset then drives the rest: the grid paints from it through
 * mark(), a listener reloads the invoice boxes as its current line moves, and currentRow() copies
 * the line out for the caller. The column names kept in alanlar_ belong to the statement last
 * built, so the two have to be replaced together.
 */
#include "service/Ariza_Rapor.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/StockPick.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/DisplayFormat.h"
#include "platform/EntryForm.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"
#include "schema/Model.h"
#include "schema/Upgrade.h"
#include "service/Ariza_Penceresi.h"
#include "service/ServiceUnits.h"

// Points at the window made last. The constructor sets it and the destructor clears it, so it is
// null while no report window exists.
TFormAriza_Rapor* FormAriza_Rapor = nullptr;

namespace {

// Captions with Turkish letters go through here so that their UTF-8 bytes are decoded as such;
// reading them as Latin-1 would garble letters like "ı" and "ş".
QString arzRpL(const char* text) { return QString::fromUtf8(text); }

// Marked lines: the warranty end at most this many days away.
constexpr int kArzRpUyariGun = 10;

// The columns of a table as the database model spells them (the engine's
// own spelling for a column the model does not know).
QStringList arzRpSpelledColumns(Connection& c, const QString& table) {
  // Maps the lower-case name to the model's spelling, so the lookup ignores case. If the engine
  // reports "kayit_no" and the model says "Kayit_no", the result holds "Kayit_no"; the choice
  // handed to a caller is keyed by these spellings.
  QHash<QString, QString> model;
  try {
    for (const schema::ColumnDef& d : schema::Upgrade::finalTable(table).columns)
      model.insert(d.name.toLower(), d.name);
  } catch (const DatabaseError&) {
    // not a table of the model
  }
  // The engine decides which columns exist and in what order; the model only corrects their
  // spelling. A column added to the database by hand is therefore still selected, and a model
  // column the table lacks is not asked for.
  QStringList out;
  for (const ColumnInfo& col : c.columns(table)) out << model.value(col.name.toLower(), col.name);
  return out;
}

// Falls back to two decimals with grouped thousands when no price format is set. The setting is
// read on each call, so a change shows with the next invoice loaded.
QString arzRpAmountFormat() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

}  // namespace

// Only composes the statement and does not run it. It still reads the column lists through c, and
// the month arithmetic is written in c's dialect, so c must be the connection the statement will
// later run on.
Ariza_Rapor_Sorgu Ariza_Rapor_Sorgusu(Connection& c, const Ariza_Rapor_Kosul& k) {
  Ariza_Rapor_Sorgu out;
  // Every form column, then every line column; a line column named like a
  // form column takes the suffix "_1" (the line's own Kayit_no arrives as
  // Kayit_no_1), spelled alike on both engines.
  QStringList select;
  // Lower-cased names of the form columns, because SQL treats column names without regard to case:
  // "KAYIT_NO" in one table and "Kayit_no" in the other would still collide.
  QSet<QString> form;
  for (const QString& n : arzRpSpelledColumns(c, QStringLiteral("Ariza_Form"))) {
    select << QStringLiteral("Ariza_Form.") + n;
    out.alanlar << n;
    form.insert(n.toLower());
  }
  for (const QString& n : arzRpSpelledColumns(c, QStringLiteral("Ariza_Alt"))) {
    if (form.contains(n.toLower())) {
      // For Kayit_no this gives "Ariza_Alt.Kayit_no As Kayit_no_1". Without the alias the result
      // would hold two columns of one name, and a lookup of Kayit_no could not tell the form's key
      // from the line's.
      select << QStringLiteral("Ariza_Alt.%1 As %1_1").arg(n);
      out.alanlar << n + QStringLiteral("_1");
    } else {
      select << QStringLiteral("Ariza_Alt.") + n;
      out.alanlar << n;
    }
  }
  // The warranty end as an SQL expression: an Islem_Tarihi of 15 January 2024 with a
  // Garanti_Suresi of 24 gives 15 January 2026. The text is kept in a variable because the
  // conditions below repeat it; standard SQL does not let a WHERE clause use the alias
  // Garanti_Bit.
  const QString bitis =
      c.dialect().addMonths(QStringLiteral("Ariza_Alt.Islem_Tarihi"), QStringLiteral("Ariza_Alt.Garanti_Suresi"));
  select << bitis + QStringLiteral(" As Garanti_Bit");
  out.alanlar << QStringLiteral("Garanti_Bit");

  // A line points at its form through Sira_No, not through its own Kayit_no. The join is an inner
  // one, so a form without lines does not appear in the report.
  QStringList where{QStringLiteral("Ariza_Form.Kayit_no=Ariza_Alt.Sira_No")};
  SqlParams& params = out.params;
  const auto bind = [&params](const QString& name, const QVariant& value) { params.append(qMakePair(name, value)); };
  // Adds one equality condition and its value together, or neither when the box is empty. A serial
  // "A7" adds "Ariza_Alt.Seri_No=:Seri_No" and binds "A7". The column and parameter names come
  // from literals in this function; what the user entered travels as a bound value.
  const auto equal = [&](const QString& value, const char* column, const char* param) {
    if (value.isEmpty()) return;
    where << QStringLiteral("%1=:%2").arg(QLatin1String(column), QLatin1String(param));
    bind(QLatin1String(param), value);
  };
  // Whole days: from the start of the first to the start of the day after
  // the last, so a time of day on the last day is in.
  const auto days = [&](const QString& expression, const QDate& first, const QDate& last, const char* param1,
                        const char* param2) {
    where << QStringLiteral("%1>=:%2 and %1<:%3").arg(expression, QLatin1String(param1), QLatin1String(param2));
    // For 1 May to 3 May the bounds are the start of 1 May and the start of 4 May, the second one
    // excluded. A last day before the first matches no line.
    bind(QLatin1String(param1), dayBegins(first));
    bind(QLatin1String(param2), dayAfter(last));
  };

  equal(k.musteriNo, "Ariza_Alt.Musteri_Kod", "Musteri_Kod");
  where << QStringLiteral("Ariza_Form.Islem_Turu=:Islem_Turu");
  // This condition stands whatever the boxes hold, so with no filter set the report lists the
  // lines of all "Gelen Ariza" forms and of no other kind.
  bind(QStringLiteral("Islem_Turu"), QStringLiteral("Gelen Ariza"));
  if (k.tarih) days(QStringLiteral("Ariza_Form.Tarih"), k.tarih1, k.tarih2, "Tarih1", "Tarih2");
  equal(k.saglayici, "Ariza_Alt.Saglayici_Firma", "Saglayici_Firma");
  equal(k.grup, "Ariza_Alt.Urun_Grubu", "Urun_Grubu");
  equal(k.marka, "Ariza_Alt.Urun_Marka", "Urun_Marka");
  if (k.uyariDurumu == 1) {
    where << QStringLiteral("Ariza_Alt.Garanti_TAkibi=:Garanti_TAkibi");
    // The follow-up flag is stored as the text "True", so it is compared as text; mark() reads it
    // the same way.
    bind(QStringLiteral("Garanti_TAkibi"), QStringLiteral("True"));
    // The same day is given as both ends, which leaves the lines whose warranty ends on bugun
    // itself. This branch comes first, so while it is chosen the "Uyarı Takibi" box and its two
    // dates have no effect.
    days(bitis, k.bugun, k.bugun, "Garanti_Bit_Tar", "Garanti_Bit_Tar_Son");
  } else if (k.uyariTakibi) {
    where << QStringLiteral("Ariza_Alt.Garanti_TAkibi=:Garanti_TAkibi");
    bind(QStringLiteral("Garanti_TAkibi"), QStringLiteral("True"));
    days(bitis, k.garanti1, k.garanti2, "Garanti_Bit_Tar1", "Garanti_Bit_Tar2");
  }
  // The product: its code, or its name anywhere in a line's name (the name
  // taken literally, "%" and "_" too).
  if (!k.malKodu.isEmpty() && !k.malAdi.isEmpty()) {
    where << QStringLiteral("(Ariza_Alt.Mal_Kodu=:Mal_Kodu or Ariza_Alt.Mal_Adi like :Mal_Adi ESCAPE '!')");
    // The product picker fills both code and name, so this is the usual case after a pick. The OR
    // also brings in lines that carry the product's name under another code.
    bind(QStringLiteral("Mal_Kodu"), k.malKodu);
    // The leading "%" lets the name start anywhere in Mal_Adi. The ESCAPE '!' in the condition
    // belongs to the escaping done by likePrefix, so the two must use the same character.
    bind(QStringLiteral("Mal_Adi"), QVariant(QLatin1Char('%') + Dialect::likePrefix(k.malAdi)));
  } else if (!k.malKodu.isEmpty()) {
    equal(k.malKodu, "Ariza_Alt.Mal_Kodu", "Mal_Kodu");
  } else if (!k.malAdi.isEmpty()) {
    where << QStringLiteral("Ariza_Alt.Mal_Adi like :Mal_Adi ESCAPE '!'");
    bind(QStringLiteral("Mal_Adi"), QVariant(QLatin1Char('%') + Dialect::likePrefix(k.malAdi)));
  }
  // The technician: the line's own, or one attached to it as extra staff.
  if (!k.personel.isEmpty()) {
    where << QStringLiteral(
        "(Ariza_Alt.Personel=:Personel or Exists (Select 1 From Ariza_Alt_Pers Where "
        "Ariza_Alt_Pers.Islem_No=Ariza_Alt.Kayit_no and Ariza_Alt_Pers.PErsonel_Alt_No=:Personel))");
    // One bound value serves both places where :Personel stands in the condition. The extra staff
    // are tested with Exists and not joined, so a line with three extra technicians still comes
    // back once.
    bind(QStringLiteral("Personel"), k.personel);
  }
  equal(k.seriNo, "Ariza_Alt.Seri_No", "Seri_No");
  if (k.islemDurumu == 1 || k.islemDurumu == 2) {
    where << QStringLiteral("Ariza_Alt.Yapilan_Islem=:Yapilan_Islem");
    // State 1 asks for "True" and state 2 for "False"; 0 adds nothing. A line whose Yapilan_Islem
    // is null equals neither text, so it shows only while the state is left at 0.
    bind(QStringLiteral("Yapilan_Islem"), k.islemDurumu == 1 ? QStringLiteral("True") : QStringLiteral("False"));
  }
  if (k.sevkDurumu == 1 || k.sevkDurumu == 2) {
    where << QStringLiteral("Ariza_Alt.Ariza_Sevk=:Ariza_Sevk");
    // Works like the completion state above: a null Ariza_Sevk is found under neither choice.
    bind(QStringLiteral("Ariza_Sevk"), k.sevkDurumu == 1 ? QStringLiteral("True") : QStringLiteral("False"));
  }
  // One order on every engine and every run: by form, then line.
  out.sql = QStringLiteral("Select ") + select.join(QStringLiteral(",")) +
            QStringLiteral("\nFrom Ariza_Form,Ariza_Alt\nWhere ") + where.join(QStringLiteral("\nand ")) +
            QStringLiteral("\nOrder By Ariza_Form.Kayit_no,Ariza_Alt.Kayit_no");
  return out;
}

// The references bind to the objects the two unique_ptr members own, and members are initialised
// in the order the class declares them. Moving rapor_ and fatura_ below the references in the
// class would bind these to objects not yet made.
TFormAriza_Rapor::TFormAriza_Rapor(QWidget* parent)
    : QDialog(parent),
      rapor_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      fatura_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      QueryAriza_Rapor(*rapor_),
      ADOQueryFatura(*fatura_),
      bugun(QDate::currentDate()) {
  setObjectName(QStringLiteral("FormAriza_Rapor"));
  setWindowTitle(arzRpL("Arıza Raporu"));
  FormAriza_Rapor = this;
  resize(1000, 640);

  Dataset& q = QueryAriza_Rapor;
  q.name = QStringLiteral("QueryAriza_Rapor");
  // Garanti_Bit is computed in the statement and is no table column, so its type is declared here.
  // The date format set next and the date comparison in mark() both depend on it being a date.
  q.setExpressionType(QStringLiteral("Garanti_Bit"), FieldType::DateTime);
  for (const char* f : {"Tarih", "Garanti_Bit"}) q.field(QLatin1String(f)).displayFormat = QStringLiteral("dd.mm.yyyy");
  q.field(QStringLiteral("Ariza_Form_No")).displayFormat = QStringLiteral("0");
  ADOQueryFatura.name = QStringLiteral("ADOQueryFatura");
  // The statement is set once and stays unopened; showInvoice() supplies the parameter and opens
  // it for each current line.
  ADOQueryFatura.setSql(QStringLiteral("Select * From Satis_Islem Where Ariza_Relation=:Ariza_Relation"));

  // The filters.
  EditMusteri_No = readOnlyEdit(this, "EditMusteri_No");
  EditMusteri_Ad = readOnlyEdit(this, "EditMusteri_Ad");
  SpeedButtonMusteri = speedButton(this, "SpeedButtonMusteri", QStringLiteral("…"), arzRpL("Müşteri"));
  CheckBoxTarih = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBoxTarih->setObjectName(QStringLiteral("CheckBoxTarih"));
  dxDateEditTarih1 = dateEdit(this, "dxDateEditTarih1");
  dxDateEditTarih2 = dateEdit(this, "dxDateEditTarih2");
  EditSaglayici_No = readOnlyEdit(this, "EditSaglayici_No");
  EditSaglayici_Ad = readOnlyEdit(this, "EditSaglayici_Ad");
  SpeedButtonSaglayici = speedButton(this, "SpeedButtonSaglayici", QStringLiteral("…"), arzRpL("Sağlayıcı Firma"));
  EditGrup = readOnlyEdit(this, "EditGrup");
  SpeedButtonGrup = speedButton(this, "SpeedButtonGrup", QStringLiteral("…"), QStringLiteral("Grup"));
  EditMarka = readOnlyEdit(this, "EditMarka");
  SpeedButtonMarka = speedButton(this, "SpeedButtonMarka", QStringLiteral("…"), QStringLiteral("Marka"));
  EditMal_Kodu = readOnlyEdit(this, "EditMal_Kodu");
  EditMal_Adi = readOnlyEdit(this, "EditMal_Adi");
  SpeedButtonUrun = speedButton(this, "SpeedButtonUrun", QStringLiteral("…"), arzRpL("Ürün"));
  EditPersonel_Kodu = readOnlyEdit(this, "EditPersonel_Kodu");
  EditPersonel_Adi = readOnlyEdit(this, "EditPersonel_Adi");
  SpeedButtonPersonel = speedButton(this, "SpeedButtonPersonel", QStringLiteral("…"), QStringLiteral("Personel"));
  EditSeri_No = new QLineEdit(this);
  EditSeri_No->setObjectName(QStringLiteral("EditSeri_No"));
  // The first entry of each list is its caption and means no restriction. kosul() passes the index
  // on as it is, so the order of the entries must keep matching the values 1 and 2 that
  // Ariza_Rapor_Sorgusu() tests.
  const auto combo = [this](const char* name, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
  };
  ComboBoxIslem =
      combo("ComboBoxIslem", {arzRpL("İşlem Durumu"), arzRpL("İşlemi Tamamlananlar"), arzRpL("Devam Edenler")});
  ComboBoxSevk = combo("ComboBoxSevk", {QStringLiteral("Sevk Durumu"), QStringLiteral("Sevk Edilenler"),
                                        QStringLiteral("Sevk Edilmeyenler")});
  ComboBoxUyari =
      combo("ComboBoxUyari", {arzRpL("Uyarı Durumu"), arzRpL("Uyarısı Bitenler"), arzRpL("Uyarısı Devam Edenler")});
  CheckBoxUyari = new QCheckBox(arzRpL("Uyarı Takibi"), this);
  CheckBoxUyari->setObjectName(QStringLiteral("CheckBoxUyari"));
  dxDateEditGaranti1 = dateEdit(this, "dxDateEditGaranti1");
  dxDateEditGaranti2 = dateEdit(this, "dxDateEditGaranti2");
  // The dates start at today but restrict nothing until their check box is ticked.
  for (DateEdit* d : {dxDateEditTarih1, dxDateEditTarih2, dxDateEditGaranti1, dxDateEditGaranti2}) {
    d->setDate(QDate::currentDate());
    d->setFixedWidth(132);
  }

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  // Lays a code box, an optional name box and an optional button in one row; the name box gets
  // twice the stretch of the code box.
  const auto pair = [](QLineEdit* first, QLineEdit* second, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->addWidget(first, 1);
    if (second) h->addWidget(second, 2);
    if (button) h->addWidget(button);
    return h;
  };
  // A label is placed without moving on and the field beside it advances row, so each pair shares
  // one grid row.
  int row = 0;
  criteria->addWidget(namedLabel(this, "LabelMusteri", arzRpL("Müşteri")), row, 0);
  criteria->addLayout(pair(EditMusteri_No, EditMusteri_Ad, SpeedButtonMusteri), row++, 1);
  criteria->addWidget(namedLabel(this, "LabelSaglayici", arzRpL("Sağlayıcı Firma")), row, 0);
  criteria->addLayout(pair(EditSaglayici_No, EditSaglayici_Ad, SpeedButtonSaglayici), row++, 1);
  criteria->addWidget(namedLabel(this, "LabelUrun", arzRpL("Ürün")), row, 0);
  criteria->addLayout(pair(EditMal_Kodu, EditMal_Adi, SpeedButtonUrun), row++, 1);
  criteria->addWidget(namedLabel(this, "LabelPersonel", QStringLiteral("Personel")), row, 0);
  criteria->addLayout(pair(EditPersonel_Kodu, EditPersonel_Adi, SpeedButtonPersonel), row++, 1);
  // Counting starts again at the top: the second block fills columns 2 and 3 of the same rows the
  // first block used in columns 0 and 1.
  row = 0;
  criteria->addWidget(CheckBoxTarih, row, 2);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(dxDateEditTarih1);
    h->addWidget(dxDateEditTarih2);
    h->addStretch(1);
    criteria->addLayout(h, row++, 3);
  }
  criteria->addWidget(namedLabel(this, "LabelGrup", QStringLiteral("Grup")), row, 2);
  criteria->addLayout(pair(EditGrup, nullptr, SpeedButtonGrup), row++, 3);
  criteria->addWidget(namedLabel(this, "LabelMarka", QStringLiteral("Marka")), row, 2);
  criteria->addLayout(pair(EditMarka, nullptr, SpeedButtonMarka), row++, 3);
  criteria->addWidget(namedLabel(this, "LabelSeri_No", QStringLiteral("Seri No")), row, 2);
  criteria->addWidget(EditSeri_No, row++, 3);
  criteria->setColumnStretch(1, 3);
  criteria->setColumnStretch(3, 2);
  layout->addLayout(criteria);

  auto* states = new QHBoxLayout;
  states->addWidget(ComboBoxIslem);
  states->addWidget(ComboBoxSevk);
  auto* uyari = new QGroupBox(arzRpL("Uyarı Durumu"), this);
  uyari->setObjectName(QStringLiteral("GroupBoxUyari"));
  auto* uyariRow = new QHBoxLayout(uyari);
  uyariRow->addWidget(ComboBoxUyari);
  uyariRow->addWidget(CheckBoxUyari);
  uyariRow->addWidget(dxDateEditGaranti1);
  uyariRow->addWidget(dxDateEditGaranti2);
  uyariRow->addWidget(namedLabel(this, "LabelUyari", arzRpL("Tarihleri Arasında Uyarısı Bitecek Olanlar")));
  states->addStretch(1);
  layout->addLayout(states);
  // The warning dates in a row of their own: the window fits a laptop's
  // screen.
  layout->addWidget(uyari);

  auto* buttons = new QHBoxLayout;
  BitBtnFilitre = namedButton(this, "BitBtnFilitre", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  BitBtnExcel = namedButton(this, "BitBtnExcel", arzRpL("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtnHtml = namedButton(this, "BitBtnHtml", arzRpL("HTML'e Aktar"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("&Kapat (Esc)"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtnFilitre, BitBtnExcel, BitBtnHtml}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  GridColumn durum = dxDBGrid1->makeColumn(QStringLiteral("Yapilan_Islem"), QStringLiteral("Durum"), 58);
  durum.checkBox = true;
  // A second column over the same field as "Garanti Bitiş Tar.". It gets a name of its own because
  // the field name would not tell the two apart, and BitBtnFilitreClick() finds it by this name to
  // show or hide it.
  GridColumn bitim = dxDBGrid1->makeColumn(QStringLiteral("Garanti_Bit"), arzRpL("Garanti Bitim Tarihi"), 160, false);
  bitim.name = QStringLiteral("dxDBGrid1Garanti_Bitim_Tarihi");
  dxDBGrid1->setColumns({durum, dxDBGrid1->makeColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih"), 110),
                         dxDBGrid1->makeColumn(QStringLiteral("Garanti_Bit"), arzRpL("Garanti Bitiş Tar."), 150),
                         dxDBGrid1->makeColumn(QStringLiteral("Ariza_Form_No"), QStringLiteral("Form No"), 80),
                         dxDBGrid1->makeColumn(QStringLiteral("Musteri_Ad"), arzRpL("Müşteri Adı"), 150),
                         dxDBGrid1->makeColumn(QStringLiteral("Mal_Adi"), arzRpL("Ürün Adı"), 150),
                         dxDBGrid1->makeColumn(QStringLiteral("Ariza_Seb"), arzRpL("Arıza Sebebi"), 150),
                         dxDBGrid1->makeColumn(QStringLiteral("Suan_Islem"), arzRpL("Yapılan İşlem"), 150),
                         dxDBGrid1->makeColumn(QStringLiteral("Personel_Ad"), arzRpL("Personel Adı"), 110), bitim});
  dxDBGrid1->setDataset(&QueryAriza_Rapor);
  dxDBGrid1->setRowBackground([this](int r) { return rowBackground(r); });
  dxDBGrid1->setRowTextColor([this](int r) { return rowText(r); });
  layout->addWidget(dxDBGrid1, 1);

  auto* fatura = new QGroupBox(QStringLiteral("Fatura Bilgisi"), this);
  fatura->setObjectName(QStringLiteral("GroupBoxFatura"));
  auto* faturaRow = new QHBoxLayout(fatura);
  // Takes the box pointer by reference, so the call fills the member itself. The label is named
  // after the box: EditFatura_No gets "LabelEditFatura_No".
  const auto invoiceBox = [&](const char* name, const char* caption, QLineEdit*& box) {
    box = readOnlyEdit(this, name);
    // Held in a local so that the pointer from constData() stays valid for the namedLabel call.
    const QByteArray label = QByteArray("Label") + QByteArray(name);
    faturaRow->addWidget(namedLabel(this, label.constData(), arzRpL(caption)));
    faturaRow->addWidget(box, 1);
  };
  invoiceBox("EditFatura_Tarih", "Fatura Tarihi", EditFatura_Tarih);
  invoiceBox("EditFatura_No", "Fatura No", EditFatura_No);
  invoiceBox("EditKdv_Matrah", "Kdv Matrah", EditKdv_Matrah);
  invoiceBox("EditKdv", "Kdv", EditKdv);
  invoiceBox("EditGenel_Toplam", "Genel Toplam", EditGenel_Toplam);
  for (QLineEdit* e : {EditKdv_Matrah, EditKdv, EditGenel_Toplam}) e->setAlignment(Qt::AlignRight);
  layout->addWidget(fatura);

  connectGuarded(BitBtnFilitre, &QPushButton::clicked, this, [this] { BitBtnFilitreClick(); });
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { BitBtnExcelClick(); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { BitBtnHtmlClick(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, [this] { closeWindow(this); });
  connectGuarded(SpeedButtonMusteri, &QToolButton::clicked, this, [this] { SpeedButtonMusteriClick(); });
  connectGuarded(SpeedButtonSaglayici, &QToolButton::clicked, this, [this] { SpeedButtonSaglayiciClick(); });
  connectGuarded(SpeedButtonGrup, &QToolButton::clicked, this, [this] { SpeedButtonGrupClick(); });
  connectGuarded(SpeedButtonMarka, &QToolButton::clicked, this, [this] { SpeedButtonMarkaClick(); });
  connectGuarded(SpeedButtonUrun, &QToolButton::clicked, this, [this] { SpeedButtonUrunClick(); });
  connectGuarded(SpeedButtonPersonel, &QToolButton::clicked, this, [this] { SpeedButtonPersonelClick(); });
  connectGuarded(dxDBGrid1->view(), &QTableView::doubleClicked, this, [this] { chooseCurrent(); });

  // The invoice follows the current line.
  listener_ = QueryAriza_Rapor.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled || e == DataEvent::DataSetChanged)
      guard([this] { showInvoice(); });
  });

  installEventFilter(this);
  // Key presses go to the focused child and not to the dialog, so every child carries the filter.
  // This has to stay at the end: a widget created after it would miss F5, Enter and Esc handling.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The datasets are members and go before the QDialog base deletes the child widgets. The listener
// and the grid are therefore detached here, while datasets and boxes all still exist; otherwise
// the grid would hold a pointer to a destroyed dataset.
TFormAriza_Rapor::~TFormAriza_Rapor() {
  QueryAriza_Rapor.removeListener(listener_);
  dxDBGrid1->setDataset(nullptr);
  // With two windows open the pointer belongs to the later one, so closing the earlier one must
  // leave it alone.
  if (FormAriza_Rapor == this) FormAriza_Rapor = nullptr;
}

// The name boxes of customer, supplier and technician are for reading only and are not passed on;
// their codes do the filtering. The product is the exception, with code and name both used.
Ariza_Rapor_Kosul TFormAriza_Rapor::kosul() const {
  Ariza_Rapor_Kosul k;
  k.musteriNo = EditMusteri_No->text();
  k.tarih = CheckBoxTarih->isChecked();
  k.tarih1 = dxDateEditTarih1->date();
  k.tarih2 = dxDateEditTarih2->date();
  k.saglayici = EditSaglayici_No->text();
  k.grup = EditGrup->text();
  k.marka = EditMarka->text();
  k.malKodu = EditMal_Kodu->text();
  k.malAdi = EditMal_Adi->text();
  k.personel = EditPersonel_Kodu->text();
  k.seriNo = EditSeri_No->text();
  k.islemDurumu = ComboBoxIslem->currentIndex();
  k.sevkDurumu = ComboBoxSevk->currentIndex();
  k.uyariDurumu = ComboBoxUyari->currentIndex();
  k.uyariTakibi = CheckBoxUyari->isChecked();
  k.garanti1 = dxDateEditGaranti1->date();
  k.garanti2 = dxDateEditGaranti2->date();
  // The day the window was made, not the current clock, so the filter and the row colours agree
  // even when the window stays open past midnight.
  k.bugun = bugun;
  return k;
}

void TFormAriza_Rapor::BitBtnFilitreClick() {
  const Ariza_Rapor_Kosul k = kosul();
  // Built on the dataset's own connection, so column list and dialect fit the database that will
  // run it.
  const Ariza_Rapor_Sorgu s = Ariza_Rapor_Sorgusu(*QueryAriza_Rapor.connection(), k);
  Dataset& q = QueryAriza_Rapor;
  // Closing comes before the new text and parameters, and the open follows once both are set.
  q.close();
  q.setSql(s.sql);
  for (const auto& [name, value] : s.params) q.setParam(name, value);
  // currentRow() reads the open result by these names, so they change along with the statement.
  alanlar_ = s.alanlar;
  q.open();
  // The second warranty column only while a warranty condition is in force.
  const int bitim = dxDBGrid1->columnNamed(QStringLiteral("dxDBGrid1Garanti_Bitim_Tarihi"));
  if (bitim >= 0) {
    // A copy of the definition is changed and written back with updateColumn(); changing the copy
    // alone would not reach the grid.
    GridColumn def = dxDBGrid1->columns().value(bitim);
    def.visible = k.garantiKosulu();
    dxDBGrid1->updateColumn(bitim, def);
  }
}

void TFormAriza_Rapor::BitBtnExcelClick() { gridExcelKaydet(dxDBGrid1, windowTitle()); }

void TFormAriza_Rapor::BitBtnHtmlClick() { gridHtmlKaydet(dxDBGrid1, windowTitle()); }

namespace {

// The customer search as a picker: the chosen row, or empty when cancelled.
QVariantMap arzRpCustomer(QWidget* owner, const QString& askedBy) {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.askedBy = askedBy;
  QVariant chosen;
  // Cancelling and an answer that is not a row both end as an empty map, so callers have one case
  // to test.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) return {};
  return chosen.toMap();
}

}  // namespace

// After a cancel the row is empty, value() yields an invalid QVariant and toString() an empty
// text. The boxes are cleared that way, which also drops the condition from the next filter run.
void TFormAriza_Rapor::SpeedButtonMusteriClick() {
  const QVariantMap row = arzRpCustomer(this, arzRpL("Müşteri"));
  EditMusteri_No->setText(row.value(QStringLiteral("Musteri_No")).toString());
  // The empty row is tested first because joining two empty names would leave a single space in
  // the box.
  EditMusteri_Ad->setText(row.isEmpty() ? QString()
                                        : row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                                              row.value(QStringLiteral("Soyad")).toString());
}

// Suppliers are picked from the same customer search, so Saglayici_Firma is compared with a
// Musteri_No. Only Ad is shown for them.
void TFormAriza_Rapor::SpeedButtonSaglayiciClick() {
  const QVariantMap row = arzRpCustomer(this, arzRpL("Sağlayıcı Firma"));
  EditSaglayici_No->setText(row.value(QStringLiteral("Musteri_No")).toString());
  EditSaglayici_Ad->setText(row.value(QStringLiteral("Ad")).toString());
}

void TFormAriza_Rapor::SpeedButtonGrupClick() {
  EditGrup->setText(arzGrupSec(this, QStringLiteral("Grup")).value_or(QString()));
}

void TFormAriza_Rapor::SpeedButtonMarkaClick() { EditMarka->setText(arzMarkaSec(this).value_or(QString())); }

void TFormAriza_Rapor::SpeedButtonUrunClick() {
  StockPick pick;
  pick.owner = this;
  const QStringList codes = pickStock(pick);
  // The report filters by one product: the first code picked is used, and a cancelled pick gives
  // an empty one.
  const QString code = codes.value(0);
  EditMal_Kodu->setText(code);
  // The pick returns codes only, so the name is read from Stok. That name also becomes part of the
  // filter, since kosul() passes it on next to the code.
  EditMal_Adi->setText(code.isEmpty()
                           ? QString()
                           : QueryAriza_Rapor.connection()
                                 ->scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                          {{QStringLiteral("Mal_Kodu"), code}})
                                 .toString());
}

void TFormAriza_Rapor::SpeedButtonPersonelClick() {
  WindowRequest r{QStringLiteral("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Personel");
  QVariant chosen;
  QVariantMap row;
  // row stays empty unless a row was chosen, and the two lines below then clear the boxes.
  if (windows::exec(r, &chosen) == QDialog::Accepted && chosen.type() == QVariant::Map) row = chosen.toMap();
  EditPersonel_Kodu->setText(row.value(QStringLiteral("Eleman_Kodu")).toString());
  EditPersonel_Adi->setText(row.value(QStringLiteral("Eleman_Adi")).toString());
}

// An empty map means there is no current line, either because nothing was filtered yet or because
// nothing matched. Otherwise the keys are the names of the last statement, Garanti_Bit included.
QVariantMap TFormAriza_Rapor::currentRow() const {
  Dataset& q = QueryAriza_Rapor;
  if (!q.active() || q.isEmpty()) return {};
  QVariantMap row;
  for (const QString& n : alanlar_) row.insert(n, q.value(n));
  return row;
}

void TFormAriza_Rapor::chooseCurrent() {
  const QVariantMap row = currentRow();
  // A double click in an empty grid must not close the window with OK and no choice.
  if (row.isEmpty()) return;
  // The choice is stored before accept(), which ends the modal run; the opener finds it in place
  // once it sees OK.
  setProperty("choice", row);
  accept();
}

// Works on any row the grid paints, not just the current one, so it reads by row and column index
// and does not move the dataset. With bugun at 10 March, an end on or before 10 March gives 1, 11
// to 20 March gives 2, and 21 March gives 0.
int TFormAriza_Rapor::mark(int row) const {
  Dataset& q = QueryAriza_Rapor;
  const Field* bit = q.findField(QStringLiteral("Garanti_Bit"));
  const Field* takip = q.findField(QStringLiteral("Garanti_TAkibi"));
  // valueAt() needs a real column position, so a field that is absent or has no index gives no
  // mark.
  if (!bit || !takip || bit->index() < 0 || takip->index() < 0) return 0;
  if (q.valueAt(row, takip->index()).toString() != QLatin1String("True")) return 0;
  QDate date;
  QTime time;
  // A line without a warranty end, for example with no Islem_Tarihi, has nothing to compare and
  // stays unmarked.
  if (!q.dateTimeAt(row, bit->index(), date, time)) return 0;
  // The ended case must be tested first: a past date also lies before bugun plus ten days and
  // would otherwise be drawn as ending soon.
  if (date <= bugun) return 1;
  if (date <= bugun.addDays(kArzRpUyariGun)) return 2;
  return 0;
}

QColor TFormAriza_Rapor::rowBackground(int row) const {
  switch (mark(row)) {
    case 1: return QColor(0x00, 0xFF, 0x00);  // lime
    case 2: return QColor(0x00, 0x80, 0x80);  // teal
    default: return {};
  }
}

// Goes through mark() as the background does, so the two colours change together. An invalid
// QColor leaves an unmarked row to the grid's usual colours.
QColor TFormAriza_Rapor::rowText(int row) const {
  switch (mark(row)) {
    case 1: return QColor(Qt::black);
    case 2: return palette().color(QPalette::Base);  // the window colour
    default: return {};
  }
}

void TFormAriza_Rapor::showInvoice() {
  Dataset& q = QueryAriza_Rapor;
  Dataset& f = ADOQueryFatura;
  // The previous invoice is closed first, so with no current line the dataset stays closed and the
  // boxes below come out empty.
  f.close();
  const bool onLine = q.active() && !q.isEmpty();
  if (onLine) {
    // Plain Kayit_no is the form's key here, since the line's own is Kayit_no_1. Lines of one form
    // therefore show the same invoice.
    f.setParam(QStringLiteral("Ariza_Relation"), q.value(QStringLiteral("Kayit_no")));
    f.open();
  }
  // Tested in this order so that the fields are read only from an open result with a row in it.
  // When several invoices carry the same Ariza_Relation, the first row returned is shown.
  const bool found = onLine && f.active() && !f.isEmpty();
  const auto date = [&](const char* name) {
    const QDateTime d = found ? f.field(QLatin1String(name)).asDateTime() : QDateTime();
    return d.isValid() ? d.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
  };
  const auto amount = [&](const char* name) {
    // A null amount leaves the box blank, so it can be told from an invoice whose amount is really
    // zero.
    if (!found || f.field(QLatin1String(name)).isNull()) return QString();
    return displayformat::formatNumber(arzRpAmountFormat(), f.field(QLatin1String(name)).asFloat());
  };
  EditFatura_Tarih->setText(date("Fatura_Tarih"));
  EditFatura_No->setText(found ? f.field(QStringLiteral("Fatura_No")).asString() : QString());
  EditKdv_Matrah->setText(amount("Kdv_Matrah"));
  EditKdv->setText(amount("Kdv"));
  EditGenel_Toplam->setText(amount("Genel_Toplam"));
}

// The picker a filter box opens on F5: both boxes of a pair open the same one.
TFormAriza_Rapor::Picker TFormAriza_Rapor::pickerOf(const QWidget* box) const {
  // Built on each call because it holds this window's own box pointers. A new filter box with a
  // picker needs a row here, or F5 will do nothing on it.
  const std::pair<const QWidget*, Picker> pickers[] = {
      {EditMusteri_No, &TFormAriza_Rapor::SpeedButtonMusteriClick},
      {EditMusteri_Ad, &TFormAriza_Rapor::SpeedButtonMusteriClick},
      {EditSaglayici_No, &TFormAriza_Rapor::SpeedButtonSaglayiciClick},
      {EditSaglayici_Ad, &TFormAriza_Rapor::SpeedButtonSaglayiciClick},
      {EditGrup, &TFormAriza_Rapor::SpeedButtonGrupClick},
      {EditMarka, &TFormAriza_Rapor::SpeedButtonMarkaClick},
      {EditMal_Kodu, &TFormAriza_Rapor::SpeedButtonUrunClick},
      {EditMal_Adi, &TFormAriza_Rapor::SpeedButtonUrunClick},
      {EditPersonel_Kodu, &TFormAriza_Rapor::SpeedButtonPersonelClick},
      {EditPersonel_Adi, &TFormAriza_Rapor::SpeedButtonPersonelClick}};
  for (const auto& [b, pick] : pickers)
    if (b == box) return pick;
  // Reached for boxes that have no picker, such as the typed serial number; the F5 press then goes
  // on to the dialog's normal handling.
  return nullptr;
}

// Esc anywhere closes the window; F5 on a filter box opens its picker (the
// boxes take no typing and the "…" buttons no focus, so this is the
// keyboard's way to them); Enter in the grid hands the current line back as
// the double click does.
bool TFormAriza_Rapor::eventFilter(QObject* watched, QEvent* event) {
  // Esc is dealt with before the checks on event type and focus, so these cannot keep it from
  // closing the window.
  if (escapeCloses(this, event)) return true;
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  QWidget* focus = focusedReceiver(this, watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out so that Enter on the number pad counts as a plain key.
  // Combinations with Shift, Ctrl or Alt are left to Qt.
  if (!focus || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QDialog::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_F5:
      if (const Picker pick = pickerOf(focus)) {
        guard([this, pick] { (this->*pick)(); });
        return true;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focus == dxDBGrid1->view()) {
        guard([this] { chooseCurrent(); });
        // The key is consumed here. Passed on, Enter would reach QDialog, which answers it by
        // clicking a default button.
        return true;
      }
      break;
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

// Makes the report available under its class name, so it can be opened by a WindowRequest without
// including its header. It has to run before the first such request, and the request's owner
// becomes the dialog's parent.
void registerAriza_RaporWindows() {
  windows::registerWindow(QStringLiteral("TFormAriza_Rapor"),
                          [](const WindowRequest& request) -> QWidget* { return new TFormAriza_Rapor(request.owner); });
}

/*
 * Shows monthly account totals in a grouped grid and passes the same rows to the printed report,
 * the designer and the file exports. The constructor prepares the query but does not open it. A
 * caller may replace the statement, must bind its values and open it, can call YilGoster for a
 * separate year column, and calls Bagla to put the rows into the grid. Printing and designing both
 * go through Rapor, which finds the template and connects it to the query, while the exports read
 * the grid.
 */
#include "accounts/Cari_Hesap_Ozeti_Rapor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "schema/FirstStart.h"

namespace {

// The names of the totals are made by cutting off the first six characters, the length of
// "Tutar_", so an amount added here needs that prefix.
const char* const kAmounts[] = {"Tutar_Borc", "Tutar_Alacak", "Tutar_Kalan"};

}  // namespace

// The default statement, for a single account. Its marker :Cari_Kod gets no value in the
// constructor, so whoever uses this statement must set it before opening. The result columns have
// the same names as those TFormCariHesapOzeti::Hazirla selects; grid, group heading and totals
// look them up by name, so both statements must change together.
QString TFormCariHesapOzetiRaporu::Hesap_Sorgusu() {
  return L(
      "Select GCari.Car_Kod As Cari_Kod,Cari_Kod.Ad As Cari_Ad,Cari_Kod.Soyad As Cari_Soyad,\n"
      "Cast(date_part('month', GCari.Tarih) As Integer) As Tarih_Ay,"
      "Cast(date_part('year', GCari.Tarih) As Integer) As Yil,\n"
      "Sum(Borc) As Tutar_Borc,Sum(Alacak) As Tutar_Alacak,Sum(Borc)-Sum(Alacak) As Tutar_Kalan,"
      "GCari.Doviz As Doviz\n"
      "From GCari Inner Join Cari_Kod On Cari_Kod.Cari_Kod=GCari.Car_Kod\n"
      "Where GCari.Tur=:Tur and (GCari.Kayit_Tur is Null or GCari.Kayit_Tur<>:Kayit_Tur)\n"
      "and GCari.Car_Kod=:Cari_Kod\n"
      "Group By GCari.Car_Kod,Cari_Kod.Ad,Cari_Kod.Soyad,GCari.Doviz,"
      "Cast(date_part('month', GCari.Tarih) As Integer),Cast(date_part('year', GCari.Tarih) As Integer)\n"
      "Order By GCari.Doviz,GCari.Car_Kod,"
      "Cast(date_part('year', GCari.Tarih) As Integer) NULLS FIRST,"
      "Cast(date_part('month', GCari.Tarih) As Integer) NULLS FIRST");
}

TFormCariHesapOzetiRaporu::TFormCariHesapOzetiRaporu(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormCariHesapOzetiRaporu"));
  setWindowTitle(L("Cari Hesap Özeti Raporu"));
  resize(820, 520);

  // The dataset is not handed to a Qt parent; the destructor deletes it.
  ADOQueryCariOzet = new Dataset(&DataModule1->ADOZNT, Hesap_Sorgusu());
  ADOQueryCariOzet->name = L("ADOQueryCariOzet");
  ADOQueryCariOzet->setParam(L("Tur"), L("Cari"));
  ADOQueryCariOzet->setParam(L("Kayit_Tur"), L("M"));
  // The heading of a group: the currency, then the account and its holder,
  // so the groups keep the statement's order.
  ADOQueryCariOzet->addCalculatedField(L("Grup"), FieldType::String, 140);
  // Currency "USD", code "120", name "A" and surname "B" give "USD / 120 A B". With no surname the
  // trim removes the space left behind, and with neither name the heading is just "USD / 120". As
  // the currency is part of it, an account with two currencies gets two groups.
  ADOQueryCariOzet->onCalcFields = [](Dataset& d) {
    const QString holder =
        QString(d.field(L("Cari_Ad")).asString() + L(" ") + d.field(L("Cari_Soyad")).asString()).trimmed();
    QString grup = d.field(L("Doviz")).asString() + L(" / ") + d.field(L("Cari_Kod")).asString();
    if (!holder.isEmpty()) grup += L(" ") + holder;
    d.field(L("Grup")).setValue(grup);
  };

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  // Builds one read-only column whose name is the grid's name plus the field, such as
  // "dxDBGrid1Tutar_Borc". Only summed columns take the price format, as it stands when the window
  // is built.
  auto col = [](const char* field, const QString& caption, int width, bool visible = true,
                GridColumn::Summary summary = GridColumn::Summary::None) {
    GridColumn c;
    c.fieldName = L(field);
    c.caption = caption;
    c.width = width;
    c.readOnly = true;
    c.visible = visible;
    c.summary = summary;
    if (summary == GridColumn::Summary::Sum) c.displayFormat = Fiyat_Formati;
    c.name = L("dxDBGrid1") + c.fieldName;
    return c;
  };
  const auto sum = GridColumn::Summary::Sum;
  // Currency and account code are hidden because the group heading already carries them. The year
  // is hidden too until YilGoster turns it on.
  dxDBGrid1->setColumns(
      {col("Grup", L("Döviz / Cari"), 200, false), col("Doviz", L("Döviz"), 60, false),
       col("Cari_Kod", L("Cari Kod"), 90, false), col("Cari_Ad", L("Ad"), 180), col("Cari_Soyad", L("   "), 120),
       col("Yil", L("Yıl"), 80, false), col("Tarih_Ay", L("Ay/Yıl"), 60), col("Tutar_Borc", L("Borç"), 110, true, sum),
       col("Tutar_Alacak", L("Alacak"), 110, true, sum), col("Tutar_Kalan", L("Kalan"), 110, true, sum)});
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  layout->addWidget(dxDBGrid1, 1);

  // Never visible: the label serves as the place where the template's file name is kept, and
  // Sablon_Adi reads it from there.
  Label1 = namedLabel(this, "Label1", L("Cari_Ozet1.frf"));
  Label1->hide();

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", L("Rapor Al"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Rapor Düzenle"));
  BitBtn3 = namedButton(this, "BitBtn3", L("Excel'e Aktar"));
  BitBtn4 = namedButton(this, "BitBtn4", L("HTML Olarak Kaydet"));
  BitBtn5 = namedButton(this, "BitBtn5", L("&Kapat"));
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn5);
  layout->addLayout(buttons);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { RaporAlClick(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { RaporDuzenleClick(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { ExceleAktarClick(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { HtmlKaydetClick(); });
  connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid is a child widget and is destroyed only later, by the base class. It has to let go of
// the dataset first, or it would hold a pointer to a deleted object in between.
TFormCariHesapOzetiRaporu::~TFormCariHesapOzetiRaporu() {
  dxDBGrid1->setDataset(nullptr);
  delete ADOQueryCariOzet;
}

// The edits are made on a copy of the column list and take effect only through setColumns. Once
// the year has its own column, the month column's caption shrinks from "Ay/Yıl" to "Ay". Columns
// are found by field name, so their order does not matter.
void TFormCariHesapOzetiRaporu::YilGoster(int width) {
  QVector<GridColumn> columns = dxDBGrid1->columns();
  for (GridColumn& c : columns) {
    if (c.fieldName == L("Yil")) {
      c.visible = true;
      c.width = width;
    } else if (c.fieldName == L("Tarih_Ay")) {
      c.caption = L("Ay");
    }
  }
  dxDBGrid1->setColumns(columns);
}

// Groups by the calculated field Grup, whose own column stays hidden. Hazirla calls this last,
// when the query is open and the columns are settled.
void TFormCariHesapOzetiRaporu::Bagla() {
  dxDBGrid1->setDataset(ADOQueryCariOzet);
  dxDBGrid1->setGroupColumn(L("Grup"));
}

// A label whose text equals its object name counts as one without a template name, and
// "Cari_Analiz.frf" is used instead. The constructor sets "Cari_Ozet1.frf", so that name is
// returned unless the text is changed.
QString TFormCariHesapOzetiRaporu::Sablon_Adi() const {
  return Label1->text() == Label1->objectName() ? L("Cari_Analiz.frf") : Label1->text();
}

// Returns an empty value when neither the company's folder nor the shipped templates have the
// file; callers must test for that before using the report. The report works on this window's own
// dataset, so the window has to outlive it.
std::optional<Report> TFormCariHesapOzetiRaporu::Rapor() {
  const QString folder = setting(L("Fatura_Yol"));
  const QString name = Sablon_Adi();
  std::optional<Report> report = Report::load(folder, name);
  // Without the company's own template the shipped one of that name serves;
  // designed, it is saved as the company's.
  if (!report) {
    // "Cari_Ozet1.frf" is cut at its first dot to "Cari_Ozet1", and "Cari_Ozet1.kreport" is looked
    // up among the shipped templates.
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    report = Report::loadFile(schema::shippedTemplate(base + L(".kreport")));
    if (report && !folder.isEmpty()) report->setFileName(Report::templatePath(folder, name));
  }
  if (!report) return report;
  report->setDataset(ADOQueryCariOzet);
  for (const char* n : kAmounts) {
    report->setTotal(L("Toplam_") + L(n).mid(6), L(n));  // Toplam_Borc, Toplam_Alacak, Toplam_Kalan
    // The row amount and its total get the same format, so both print alike; an empty price format
    // sets neither.
    if (!Fiyat_Formati.isEmpty()) {
      report->setFormat(L(n), Fiyat_Formati);
      report->setFormat(L("Toplam_") + L(n).mid(6), Fiyat_Formati);
    }
  }
  return report;
}

// The template is loaded anew on each press, so a print picks up a design saved since the last
// one.
void TFormCariHesapOzetiRaporu::RaporAlClick() {
  std::optional<Report> report = Rapor();
  if (!report)
    throw UserError(L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), Sablon_Adi()),
                    L("Rapor Al"));
  report->preview(this);
}

// The designer gets the report as Rapor prepares it for printing, with the same rows, totals and
// formats.
void TFormCariHesapOzetiRaporu::RaporDuzenleClick() {
  std::optional<Report> report = Rapor();
  if (!report)
    throw UserError(L("Rapor şablonu bulunamadı: ") + Report::templatePath(setting(L("Fatura_Yol")), Sablon_Adi()),
                    L("Rapor Düzenle"));
  report->design(this);
}

// If no file name is chosen, nothing is written. The table comes from the grid under the window's
// title, without running the query again.
void TFormCariHesapOzetiRaporu::ExceleAktarClick() {
  if (const auto file = gridexport::askFileName(L("Excel Dosyaları (*.XLSX)|*.XLSX"), L("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Works like the Excel export, with the shared HTML filter and the extension HTM.
void TFormCariHesapOzetiRaporu::HtmlKaydetClick() {
  if (const auto file = gridexport::askFileName(Filtre_Html, L("HTM")))
    gridexport::saveHtml(dxDBGrid1->exportTable(windowTitle()), *file);
}

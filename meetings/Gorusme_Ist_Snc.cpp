/*
 * Shows the rows of Gorusme_Istatistik on the report connection twice: counted by the ticked
 * groups in the upper grid and row by row in the lower one. The first show and the group button
 * both run Grupla, which turns the ticks into SQL through Gorusme_Ist_Grup_Secimi and reopens both
 * datasets. Output splits the same way: the Excel and HTML exports take the detail grid, while the
 * printed report takes the counts. A double click on a detail row opens its detail window.
 */
#include "meetings/Gorusme_Ist_Snc.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <optional>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/SharedWindows.h"
#include "meetings/Grs_Ist.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

// The group expressions; a missing half of a name counts as empty, so that
// a customer without a surname is still a group of its own.
const QString kGrsSncCari = QStringLiteral("COALESCE(Cari_Ad,'') || ' ' || COALESCE(Cari_Soyad,'')");
const QString kGrsSncPersonel = QStringLiteral("COALESCE(Personel_Ad,'') || ' ' || COALESCE(Personel_Soyad,'')");
// Rows with neither code nor name all become a single blank and so share one group.
const QString kGrsSncStok = QStringLiteral("COALESCE(Stok_Kodu,'') || ' ' || COALESCE(Stok_Adi,'')");

QCheckBox* grsSncCheck(QWidget* parent, const char* name, const QString& caption, bool checked) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setChecked(checked);
  return b;
}

}  // namespace

// Builds one select from the flags, with the same columns in the select, group and order lists.
// With cari and sebep set it returns Sayi, Cari_Bilgi and Sebep, grouped and ordered by the
// customer expression and Sebep. Rows sharing an Islem_No count once within a group, so 7, 7 and 9
// give 2; a number found in two groups counts in both, and the counts can add up to more than the
// distinct total.
QString Gorusme_Ist_Grup_Secimi(const Gorusme_Ist_Gruplari& g) {
  // any() has to cover all six flags: with none set, the text below would end in an empty Group By
  // and Order By.
  if (!g.any()) return {};
  QString sql = QStringLiteral("Select COUNT(DISTINCT Islem_No) As Sayi");
  QStringList group, order;
  if (g.cari) sql += QStringLiteral(",") + kGrsSncCari + QStringLiteral(" As Cari_Bilgi");
  if (g.personel) sql += QStringLiteral(",") + kGrsSncPersonel + QStringLiteral(" As Personel_Bilgi");
  if (g.sebep) sql += QStringLiteral(",Sebep");
  if (g.sonuc) sql += QStringLiteral(",Sonuc");
  if (g.islemTuru) sql += QStringLiteral(",Islem_Turu");
  if (g.stok) sql += QStringLiteral(",") + kGrsSncStok + QStringLiteral(" As Stok_Bilgisi");
  if (g.cari) group << kGrsSncCari;
  if (g.personel) group << kGrsSncPersonel;
  if (g.sebep) group << QStringLiteral("Sebep");
  if (g.sonuc) group << QStringLiteral("Sonuc");
  if (g.islemTuru) group << QStringLiteral("Islem_Turu");
  if (g.stok) group << kGrsSncStok;
  // This sequence sets how the counts are sorted: customer first, then product, operation type,
  // staff, reason and result. The sequence of the group list has no effect on the result.
  if (g.cari) order << kGrsSncCari;
  if (g.stok) order << kGrsSncStok;
  if (g.islemTuru) order << QStringLiteral("Islem_Turu");
  if (g.personel) order << kGrsSncPersonel;
  if (g.sebep) order << QStringLiteral("Sebep");
  if (g.sonuc) order << QStringLiteral("Sonuc");
  return sql + QStringLiteral(" From Gorusme_Istatistik Group By ") + group.join(QLatin1Char(',')) +
         QStringLiteral(" Order By ") + order.join(QLatin1Char(','));
}

TFormGorusme_Ist_Snc::TFormGorusme_Ist_Snc(QWidget* parent) : QDialog(parent ? parent : MainFrame::instance()) {
  setObjectName(QStringLiteral("FormGorusme_Ist_Snc"));
  setWindowTitle(QStringLiteral("Görüşme İstatistikleri"));
  resize(900, 600);
  // The window owns both datasets; they are made here and deleted in the destructor.
  ADOQueryGrup = new Dataset(&DataModule1->ADOZNTRapor);
  ADOQueryGrup->name = QStringLiteral("ADOQueryGrup");
  ADOQueryDetay = new Dataset(&DataModule1->ADOZNTRapor);
  ADOQueryDetay->name = QStringLiteral("ADOQueryDetay");

  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QHBoxLayout;
  // These ticks decide the grouping of the first show: everything but the staff member. A later
  // tick changes nothing until the group button is pressed, as the boxes themselves are not
  // connected to Grupla.
  CheckBox1 = grsSncCheck(this, "CheckBox1", QStringLiteral("Cari Bilgi"), true);
  CheckBox2 = grsSncCheck(this, "CheckBox2", QStringLiteral("Ürün Bilgisi"), true);
  CheckBox3 = grsSncCheck(this, "CheckBox3", QStringLiteral("İşlem Türü"), true);
  CheckBox4 = grsSncCheck(this, "CheckBox4", QStringLiteral("Sebep"), true);
  CheckBox5 = grsSncCheck(this, "CheckBox5", QStringLiteral("Sonuç"), true);
  CheckBox6 = grsSncCheck(this, "CheckBox6", QStringLiteral("Personel"), false);
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) boxes->addWidget(b);
  boxes->addStretch(1);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Grupla"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Çıktı Al"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) boxes->addWidget(b);
  layout->addLayout(boxes);

  auto* split = new QSplitter(Qt::Vertical, this);
  dxDBGrid1 = new DataGrid(split);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setDataset(ADOQueryGrup);
  dxDBGrid1->setReadOnly(true);
  dxDBGrid2 = new DataGrid(split);
  dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
  dxDBGrid2->setDataset(ADOQueryDetay);
  Grs_Ist_Sutunlari(dxDBGrid2, true);
  dxDBGrid2->setReadOnly(true);
  split->addWidget(dxDBGrid1);
  split->addWidget(dxDBGrid2);
  layout->addWidget(split, 1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { Grupla(); });
  connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { CiktiAl(); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(dxDBGrid2->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // A view row with no dataset row behind it has no meeting to open.
    if (dxDBGrid2->datasetRow(index.row()) < 0) return;
    guard([this] { Grs_Ist_Detay_Ac(*ADOQueryDetay, this); });
  });
}

TFormGorusme_Ist_Snc::~TFormGorusme_Ist_Snc() {
  delete ADOQueryGrup;
  delete ADOQueryDetay;
}

void TFormGorusme_Ist_Snc::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window hidden and shown again gets another show event; the flag keeps the grouping from
  // being run anew each time.
  if (shown_) return;
  shown_ = true;
  guard([this] { Grupla(); });
}

// The boxes are not numbered in the order of the SQL columns: 2 is the product and 6 the staff
// member. A swap here would group by something other than the caption says.
Gorusme_Ist_Gruplari TFormGorusme_Ist_Snc::Gruplar() const {
  Gorusme_Ist_Gruplari g;
  g.cari = CheckBox1->isChecked();
  g.stok = CheckBox2->isChecked();
  g.islemTuru = CheckBox3->isChecked();
  g.sebep = CheckBox4->isChecked();
  g.sonuc = CheckBox5->isChecked();
  g.personel = CheckBox6->isChecked();
  return g;
}

void TFormGorusme_Ist_Snc::Grupla() {
  Connection& rapor = DataModule1->ADOZNTRapor;
  rapor.ensureOpen();
  // Comes before both queries, since each of them selects from Gorusme_Istatistik on this
  // connection.
  rapor.makeTemporaryTwin(QStringLiteral("Gorusme_Istatistik"));
  const Gorusme_Ist_Gruplari g = Gruplar();
  // Nothing ticked leaves the counts as they are.
  if (g.any()) {
    ADOQueryGrup->close();
    ADOQueryGrup->setSql(Gorusme_Ist_Grup_Secimi(g));
    ADOQueryGrup->open();
    const bool morva = setting(QStringLiteral("Morva_Mod")) == QLatin1String("True");
    const auto col = [](const char* field, const QString& caption) {
      GridColumn c;
      c.fieldName = QString::fromLatin1(field);
      c.caption = caption;
      c.readOnly = true;
      return c;
    };
    // The result has different fields for different ticks, so the columns are rebuilt with each
    // grouping. They are bound by name and must match the aliases in Gorusme_Ist_Grup_Secimi;
    // their sequence is free.
    QVector<GridColumn> columns{col("Sayi", QStringLiteral("Sayısı"))};
    if (g.cari) columns << col("Cari_Bilgi", morva ? QStringLiteral("Müşteri Bilgisi") : QStringLiteral("Cari Bilgisi"));
    if (g.stok) columns << col("Stok_Bilgisi", QStringLiteral("Stok Bilgisi"));
    if (g.personel) columns << col("Personel_Bilgi", QStringLiteral("Personel Bilgisi"));
    if (g.islemTuru) columns << col("Islem_Turu", QStringLiteral("İşlem Türü"));
    if (g.sebep) columns << col("Sebep", QStringLiteral("Sebep"));
    if (g.sonuc) columns << col("Sonuc", QStringLiteral("Sonuç"));
    dxDBGrid1->setColumns(columns);
  }
  // The detail rows are read again even when nothing is ticked. Kayit_no comes last in the order
  // so that rows equal in customer, product and start date keep a fixed sequence.
  ADOQueryDetay->close();
  ADOQueryDetay->setSql(QStringLiteral("SELECT * FROM Gorusme_Istatistik Order By ") + kGrsSncCari +
                        QStringLiteral(",") + kGrsSncStok + QStringLiteral(",Bas_Tarih,Kayit_no"));
  ADOQueryDetay->open();
}

// The answer is compared by its text, so a caption changed in the list has to be changed in its
// branch too. An answer that equals none of them does nothing.
void TFormGorusme_Ist_Snc::CiktiAl() {
  const QString tip = pickOneOf(QStringLiteral("Çıktı Tipi"),
                                {QStringLiteral("Excel"), QStringLiteral("HTML"), QStringLiteral("Yazdır"),
                                 QStringLiteral("Rapor Düzenle")},
                                this);
  if (tip == QStringLiteral("Excel"))
    dxDBGrid2->exportToExcel();
  else if (tip == QStringLiteral("HTML"))
    dxDBGrid2->exportToHtml();
  else if (tip == QStringLiteral("Yazdır"))
    yazdir(false);
  else if (tip == QStringLiteral("Rapor Düzenle"))
    yazdir(true);
}

void TFormGorusme_Ist_Snc::yazdir(bool tasarla) {
  const QString folder = setting(QStringLiteral("Fatura_Yol"));
  const QString name = QStringLiteral("Gorusme_Istatistikleri");
  std::optional<Report> report = Report::load(folder, name + QStringLiteral(".frf"));
  // Without the company's own template the shipped one serves; designed, it
  // is saved as the company's.
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(name + QStringLiteral(".kreport")));
    if (report) report->setFileName(Report::templatePath(folder, name + QStringLiteral(".frf")));
  }
  // With neither template readable, printing and designing both end here without a message.
  if (!report) return;
  report->setVariable(QStringLiteral("Baslik"), windowTitle());
  // The counts, each group with every column (an unticked one empty).
  const QStringList columns = {QStringLiteral("Sayi"),           QStringLiteral("Cari_Bilgi"),
                               QStringLiteral("Stok_Bilgisi"),   QStringLiteral("Personel_Bilgi"),
                               QStringLiteral("Islem_Turu"),     QStringLiteral("Sebep"),
                               QStringLiteral("Sonuc")};
  QVector<QVariantList> rows;
  // Before a grouping has been opened the report gets its columns but no rows. With all boxes
  // unticked later, the counts of the last grouping are still open and are the ones printed.
  if (ADOQueryGrup->active()) {
    Dataset& q = *ADOQueryGrup;
    for (q.first(); !q.eof(); q.next()) {
      QVariantList r;
      // A template can name all seven columns whatever was ticked. With just the customer ticked,
      // a row is the count, the customer and five empty texts.
      for (const QString& c : columns) r << (q.findField(c) ? q.field(c).value() : QVariant(QString()));
      rows << r;
    }
    // The loop moves the cursor of the dataset the upper grid shows, so it is put back on the
    // first row rather than left at the end.
    q.first();
  }
  report->setRows(columns, rows);
  report->setFormat(QStringLiteral("Sayi"), QStringLiteral("0"));
  if (tasarla)
    report->design(this);
  else
    report->preview(this);
}

void registerGorusme_Ist_SncWindow() {
  // Lets the window be opened by its class name; a request without an owner gets the main frame as
  // parent.
  windows::registerWindow(QStringLiteral("TFormGorusme_Ist_Snc"), [](const WindowRequest& request) -> QWidget* {
    return new TFormGorusme_Ist_Snc(request.owner ? request.owner : MainFrame::instance());
  });
}

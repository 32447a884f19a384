/*
 * Lists either delivery notes not yet invoiced or orders still open, shows the lines of the
 * current header beneath them, and hands the record numbers of the chosen headers back to the
 * caller. The hidden Label4 carries the mode, from which the offered kinds, the grid columns, the
 * SQL and the report template are derived. A caller therefore sets the mode first, then offers the
 * kinds, then fixes the kind, and shows the window last. The first show applies the columns and
 * runs the filter; after that the filter button runs it again. QuerySonuc feeds the header grid,
 * the line dataset, the report and the returned choice.
 */
#include "documents/F_Siz_Irsaliye.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/DataGrid.h"
#include "platform/DateEdit.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "schema/FirstStart.h"

namespace {

// Label4 holds exactly this text in order mode; setOrderMode() writes it and orderMode() compares
// with it, so both must keep using the one constant.
const char* const kOrderWord = "Sipariş";

// These texts are more than captions: the filter compares the chosen one with the stored
// Islem_Turu, so a changed spelling here would no longer find the existing records.
const QStringList& noteKinds() {
  static const QStringList kinds{
      L("Toptan Satış"), L("Toptan Satış İade"), L("Perakende Satış"), L("Perakende Satış İade"),
      L("Alış"),         L("Alış İade")};
  return kinds;
}

// As with noteKinds(), the texts are compared with stored values. They also have to end in
// "Sipariş", because the order filter matches that ending.
const QStringList& orderKinds() {
  static const QStringList kinds{L("Toptan Gelen Sipariş"), L("Perakende Gelen Sipariş"), L("Verilen Sipariş")};
  return kinds;
}

// The kind of the list that a document of the caller's kind takes over:
// the invoice takes the delivery notes of its kind, the delivery note and
// the invoice the orders of their kind.
QString matchingKind(const QString& callerKind, bool orders) {
  static const QHash<QString, QString> invoiceToNote{{L("Faturalı Toptan Satış"), L("Toptan Satış")},
                                                     {L("Faturalı Perakende Satış"), L("Perakende Satış")},
                                                     {L("Faturalı Alış"), L("Alış")}};
  static const QHash<QString, QString> noteToOrder{{L("Toptan Satış"), L("Toptan Gelen Sipariş")},
                                                   {L("Perakende Satış"), L("Perakende Gelen Sipariş")},
                                                   {L("Alış"), L("Verilen Sipariş")}};
  // Two steps for an invoice asking for orders: "Faturalı Alış" first becomes "Alış", then
  // "Verilen Sipariş". A kind without a partner comes back as it was: "Alış İade" in order mode
  // stays "Alış İade", which the order list does not offer, so fixKind() falls back to the first
  // item.
  const QString notTuru = invoiceToNote.value(callerKind, callerKind);
  return orders ? noteToOrder.value(notTuru, callerKind) : notTuru;
}

// A value of a customer search's row, by its name in any letter case.
QVariant column(const QVariantMap& row, const QString& name) {
  for (auto it = row.begin(); it != row.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  // A missing column gives an invalid value, which the caller's toString() turns into an empty
  // text.
  return {};
}

// The names of a dataset's fields as the database model spells them (an
// engine may hand them back in lower case), by the name in lower case.
QHash<QString, QString> spelledNames(const Dataset& d) {
  QHash<QString, QString> names;
  const QVariantMap row = rowAsChoice(d).toMap();
  for (auto it = row.begin(); it != row.end(); ++it) names.insert(it.key().toLower(), it.key());
  return names;
}

// The rows of the report: each header with each of its printable lines
// (a header without lines once), the line's own record number as
// Satir_Kayit_No.
QVector<QVariantMap> reportRows(Dataset& headers) {
  QVector<QVariantMap> rows;
  // Leaves before spelledNames() needs a current row to read the names from.
  if (!headers.active() || headers.isEmpty()) return rows;
  // A dataset of its own reads the lines, so TableSatis_Alt_Irs and the grid on screen are not
  // disturbed while the report is built.
  Dataset lines;
  lines.setConnection(headers.connection());
  // The null test is needed because in SQL a comparison of NULL with '-' is not true, and lines
  // with no mark would drop out. Kayit_No as second key gives lines with the same Sira_Numarasi a
  // fixed order.
  lines.setSql(
      L("Select * From Satis_Alt Where Islem_No=:Kayit_No"
        " and (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>'-') Order By ") +
      Dialect::orderKey(L("Sira_Numarasi")) + L(",Kayit_No"));
  const QHash<QString, QString> headerNames = spelledNames(headers);
  const QVector<Field*> headerFields = headers.fields();
  // The headers are read by row number instead of moving the cursor, since the line grid on screen
  // follows the current header.
  for (int r = 0; r < headers.recordCount(); ++r) {
    QVariantMap header;
    for (const Field* f : headerFields)
      header.insert(headerNames.value(f->fieldName().toLower(), f->fieldName()), headers.valueAt(r, f->index()));
    lines.close();
    lines.setParam(L("Kayit_No"), header.value(L("Kayit_No")));
    lines.open();
    if (lines.isEmpty()) rows << header;
    for (lines.first(); !lines.eof(); lines.next()) {
      QVariantMap row = header;
      const QVariantMap line = rowAsChoice(lines).toMap();
      // Where both tables have a column, the header's value stays and the line's is dropped.
      // contains() is case-sensitive, which is why the header names were put through
      // spelledNames() first; otherwise "ad" and "Ad" would both end up in the row. The line's
      // Kayit_No is kept under another name so that it does not replace the header's.
      for (auto it = line.begin(); it != line.end(); ++it) {
        if (it.key().compare(L("Kayit_No"), Qt::CaseInsensitive) == 0)
          row.insert(L("Satir_Kayit_No"), it.value());
        else if (!row.contains(it.key()))
          row.insert(it.key(), it.value());
      }
      // Worked out again here because this dataset lacks the calculated field of
      // TableSatis_Alt_Irs: Miktar 10 with Iade 4 gives 6. The two formulas have to stay the same.
      row.insert(L("Kalan_Sip"), lines.field(L("Miktar")).asFloat() - lines.field(L("Iade")).asFloat());
      rows << row;
    }
  }
  return rows;
}

}  // namespace

// Sets up the datasets before the grids are attached to them. The query itself is not opened here,
// because the caller sets mode, account and kind after construction; the first show does it.
TFormF_Siz_Irsaliye::TFormF_Siz_Irsaliye(QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormF_Siz_Irsaliye"));
  setWindowTitle(L("Faturasız İrsaliye"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  QuerySonuc.name = L("QuerySonuc");
  TableSatis_Alt_Irs.name = L("TableSatis_Alt_Irs");
  if (DataModule1) {
    QuerySonuc.setConnection(&DataModule1->ADOZNT);
    TableSatis_Alt_Irs.setConnection(&DataModule1->ADOZNT);
  }
  QuerySonuc.addCalculatedField(L("Kalan_Gun"), FieldType::Integer);
  // Runs for each header row and uses irsaliyeGun_, which BitBtn1Click() reads before it opens the
  // query.
  QuerySonuc.onCalcFields = [this](Dataset& d) {
    // The days left to invoice the note: the allowed days from its date on.
    const Field& tarih = d.field(L("Irsaliye_Tarih"));
    // A header without this date gets no count of days.
    if (tarih.isNull()) return;
    // Negative for a past date: with 7 days allowed and a note dated three days ago this is -3, so
    // Kalan_Gun becomes 4. Once the allowed days are used up the result falls below zero.
    const qint64 days = QDate::currentDate().daysTo(tarih.asDateTime().date());
    d.field(L("Kalan_Gun")).setValue(qRound64(irsaliyeGun_) + days);
  };
  for (const char* name : {"Kalan_Miktar", "Genel_Toplam"}) QuerySonuc.field(L(name)).displayFormat = Fiyat_Formati;

  // Uses the same Hesapla condition as reportRows(), so that the screen and the printed list show
  // the same lines.
  TableSatis_Alt_Irs.setSql(
      L("Select * From Satis_Alt Where \nIslem_No=:Kayit_No\nand\n"
        " (Satis_Alt.Hesapla is Null or Satis_Alt.Hesapla<>'-')"));
  TableSatis_Alt_Irs.addCalculatedField(L("Kalan_Sip"), FieldType::Float);
  TableSatis_Alt_Irs.onCalcFields = [](Dataset& d) {
    d.field(L("Kalan_Sip")).setValue(d.field(L("Miktar")).asFloat() - d.field(L("Iade")).asFloat());
  };
  for (const char* name : {"Kalan_Kendi", "Fiyat"}) TableSatis_Alt_Irs.field(L(name)).displayFormat = Fiyat_Formati;
  for (const char* name : {"Miktar", "Iade", "Kalan_Sip"})
    TableSatis_Alt_Irs.field(L(name)).displayFormat = Miktar_Formati;
  // Kayit_No in the statement above is taken from the current row of QuerySonuc, which makes the
  // lower grid follow the upper one.
  TableSatis_Alt_Irs.setParamsFrom(&QuerySonuc);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(L("Edit1"));
  Edit1->setReadOnly(true);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(L("Edit2"));
  Edit2->setReadOnly(true);
  SpeedButton1 = speedButton(this, "SpeedButton1", L("..."), L("Cari Kart Arama"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(L("ComboBox1"));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(L("ComboBox2"));
  ComboBox2->addItems({L("Hepsi"), L("Tarih"), L("Sevk Tarihi")});
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  Label4 = namedLabel(this, "Label4", QString());
  Label4->hide();
  Label6 = namedLabel(this, "Label6", L("İrsaliye Bilgileri"));

  BitBtn1 = namedButton(this, "BitBtn1", L("Filitre Et"));
  BitBtn2 = namedButton(this, "BitBtn2", L("Tamam"));
  BitBtn3 = namedButton(this, "BitBtn3", L("İptal"));
  BitBtn4 = namedButton(this, "BitBtn4", L("Rapor Al"));
  BitBtn5 = namedButton(this, "BitBtn5", L("Rapor Düzenle"));
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(L("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  dxDBGrid1->setListColors();
  // Several headers can be taken over in one go; selectedKeys() collects them.
  dxDBGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A double click counts as OK and so also passes through done(), with the same check for an
  // empty choice.
  connect(dxDBGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] { accept(); });
  dxDBGrid2 = new DataGrid(this);
  dxDBGrid2->setObjectName(L("dxDBGrid2"));
  dxDBGrid2->setReadOnly(true);
  dxDBGrid2->setListColors();
  dxDBGrid2->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Gives the grids their columns before the datasets are attached. Label4 is still empty at this
  // point, so these are the delivery note columns; showEvent() applies them again for the mode the
  // caller has set.
  applyMode();
  dxDBGrid1->setDataset(&QuerySonuc);
  dxDBGrid2->setDataset(&TableSatis_Alt_Irs);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* filters = new QGridLayout;
  filters->addWidget(namedLabel(this, "Label1", L("Cari Kod")), 0, 0);
  auto* account = new QHBoxLayout;
  account->addWidget(Edit1, 1);
  account->addWidget(SpeedButton1);
  filters->addLayout(account, 0, 1);
  filters->addWidget(Edit2, 0, 2, 1, 3);
  filters->addWidget(namedLabel(this, "Label2", L("İşlem Türü")), 1, 0);
  filters->addWidget(ComboBox1, 1, 1);
  filters->addWidget(namedLabel(this, "Label3", L("Tarih Türü")), 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  filters->addWidget(ComboBox2, 1, 3);
  auto* dates = new QHBoxLayout;
  dates->addWidget(DateTimePicker1);
  dates->addWidget(namedLabel(this, "Label5", L("ile")));
  dates->addWidget(DateTimePicker2);
  filters->addLayout(dates, 1, 4);
  filters->addWidget(BitBtn1, 0, 5, 2, 1);
  filters->addWidget(Label4, 0, 6);
  filters->setColumnStretch(2, 1);
  layout->addLayout(filters);
  layout->addWidget(Label6);
  layout->addWidget(dxDBGrid1, 3);
  layout->addWidget(namedLabel(this, "Label7", L("Satır Bilgileri")));
  layout->addWidget(dxDBGrid2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn4);
  buttons->addWidget(BitBtn5);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  layout->addLayout(buttons);
  resize(1040, 600);
}

// The datasets are members and are destroyed before the base class deletes the child widgets. The
// grids must let go of them here, or they would be left pointing at destroyed objects.
TFormF_Siz_Irsaliye::~TFormF_Siz_Irsaliye() {
  dxDBGrid2->setDataset(nullptr);
  dxDBGrid1->setDataset(nullptr);
}

bool TFormF_Siz_Irsaliye::orderMode() const { return Label4->text() == L(kOrderWord); }

// Changes the label alone. The list of kinds does not follow by itself, so offerKinds() has to be
// called afterwards; the columns follow at the first show.
void TFormF_Siz_Irsaliye::setOrderMode(bool orders) { Label4->setText(orders ? L(kOrderWord) : QString()); }

// Refills the list for the present mode and goes back to the first item, which is a prompt and
// sets no kind filter. Calling it after fixKind() would lose the fixed kind.
void TFormF_Siz_Irsaliye::offerKinds() {
  ComboBox1->clear();
  ComboBox1->addItems(QStringList{L("İşlem Türü Belirleyiniz")} + (orderMode() ? orderKinds() : noteKinds()));
  ComboBox1->setCurrentIndex(0);
}

// Edit1 is read-only, so with the search button disabled the user has no way to change the
// account, and the filter stays limited to it.
void TFormF_Siz_Irsaliye::fixAccount(const QString& cariKod, const QString& name) {
  Edit1->setText(cariKod);
  Edit2->setText(name);
  SpeedButton1->setEnabled(false);
}

// The kind matching the caller's, or the first item ("every kind") when
// the list offers none that matches.
void TFormF_Siz_Irsaliye::fixKind(const QString& callerKind) {
  // findText() gives -1 when nothing matches, and 0 is the prompt, so just an index above 0 is a
  // real kind.
  const int i = ComboBox1->findText(matchingKind(callerKind, orderMode()));
  ComboBox1->setCurrentIndex(i > 0 ? i : 0);
  // Locked in both cases: when no kind matches, the list shows all kinds and the user cannot
  // narrow it.
  ComboBox1->setEnabled(false);
}

// The columns and captions of the mode: delivery notes show the days left
// and the note number, orders what was delivered and the shipping date.
void TFormF_Siz_Irsaliye::applyMode() {
  const bool orders = orderMode();
  // The column name joins grid and field, as in "dxDBGrid1Cari_Kod", so columns of the two grids
  // keep distinct names even if they show a field of the same name.
  const auto col = [](const char* grid, const char* field, const QString& caption, int width, bool visible = true,
                      const char* format = "") {
    GridColumn c{L(field), caption, width, L(format)};
    c.visible = visible;
    c.name = L(grid) + L(field);
    return c;
  };
  // Both modes define the same number of columns in the same order and hide those that do not
  // apply. The date column is the exception: it changes its field, Sip_Tar for orders and
  // Irsaliye_Tarih for delivery notes.
  dxDBGrid1->setColumns({
      col("dxDBGrid1", "Kalan_Gun", L("Kalan Gün"), 90, !orders),
      col("dxDBGrid1", orders ? "Sip_Tar" : "Irsaliye_Tarih", L("Tarih"), 105, true, "dd.mm.yyyy"),
      col("dxDBGrid1", "Irsaliye_No", L("İrsaliye No"), 100, !orders),
      col("dxDBGrid1", "Islem_Turu", L("İşlem Türü"), 190),
      col("dxDBGrid1", "Cari_Kod", L("Cari Kod"), 90),
      col("dxDBGrid1", "Ad", L("Ad"), 170),
      col("dxDBGrid1", "Soyad", L("Soyad"), 110),
      col("dxDBGrid1", "Genel_Toplam", L("Genel Toplam"), 125),
  });
  dxDBGrid2->setColumns({
      col("dxDBGrid2", "Mal_Kodu", L("Stok Kodu"), 100),
      col("dxDBGrid2", "Mal_Adi", L("Ürün Adı"), 190),
      col("dxDBGrid2", "Miktar", L("Miktar"), 75),
      col("dxDBGrid2", "Iade", L("Karşılanan"), 100, orders),
      col("dxDBGrid2", "Kalan_Sip", L("Karşılanmayan"), 125, orders),
      col("dxDBGrid2", "Miktar_Birim", L("Birim"), 60),
      col("dxDBGrid2", "Fiyat", L("Fiyat"), 85),
      col("dxDBGrid2", "Fiyat_Kur", L("Döviz"), 55),
      col("dxDBGrid2", "Kalan_Kendi", L("Kalan"), 90),
      col("dxDBGrid2", "Islem_Tarih", L("Sevk Tarihi"), 105, orders, "dd.mm.yyyy"),
  });
  // The wording for delivery notes comes from the constructor, so there is nothing to set in that
  // mode.
  if (orders) {
    setWindowTitle(L("Sipariş Bilgileri"));
    Label6->setText(L("Sipariş Bilgileri"));
  }
}

void TFormF_Siz_Irsaliye::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window appears again; without this test the list would be
  // reloaded then, and the user's selection and place in it could be lost.
  if (shownOnce_) return;
  shownOnce_ = true;
  // The mode is read as the caller left Label4; the caption rows come after
  // the mode's captions.
  applyMode();
  guard([this] { Etiket_Basliklarini_Uygula(this, L("FormF_Siz_Irsaliye")); });
  guard([this] { BitBtn1Click(); });
}

// Builds the statement piece by piece and collects each value beside the condition that names it.
// The values can be bound only after setSql(), hence the list; a condition that is added or
// removed must take its parameter with it.
void TFormF_Siz_Irsaliye::BitBtn1Click() {
  const bool orders = orderMode();
  QString sql = L("Select * From Satis_Islem Where \n");
  QVector<QPair<QString, QVariant>> params;
  if (orders) {
    // An order stays listed while at least one of its lines has a remainder: 10 ordered and 4
    // delivered keeps it, and when all its lines are fully delivered it disappears. The pattern
    // "%Sipariş" covers the three order kinds.
    sql +=
        L("Kayit_No in (Select Islem_No From Satis_Alt Where Satis_Alt.Miktar-Satis_Alt.Iade>0\n"
          "and Islem_Turu like :Ifade)\nand Irsaliye=:Irsaliye\n");
    params.append({L("Ifade"), L("%Sipariş")});
    params.append({L("Irsaliye"), L("Sipariş")});
  } else {
    // A note is taken when a line of an invoice kind, one starting with "Faturalı", names its
    // number in Irsaliye_No. The test Irsaliye_No>0 also keeps NULL out of the inner list; a
    // single NULL there would make "not in" true for no row, and the list would be empty.
    sql +=
        L("Kayit_No not in (Select Irsaliye_No From Satis_Alt Where Irsaliye_No>0\n"
          "and Islem_Turu like :Ifade)\nand Irsaliye=:Irsaliye_Ifade\n");
    params.append({L("Ifade"), L("Faturalı%")});
    params.append({L("Irsaliye_Ifade"), L("İrsaliye")});
  }
  // Without an account code the list covers all accounts.
  if (!Edit1->text().isEmpty()) {
    sql += L("and Cari_Kod=:Cari_Kod\n");
    params.append({L("Cari_Kod"), Edit1->text()});
  }
  // The whole of the last day is in the range.
  const QString dateColumn = ComboBox2->currentIndex() == 2 ? L("Sevk_Tarihi")
                             : orders                       ? L("Sip_Tar")
                                                            : L("Irsaliye_Tarih");
  if (ComboBox2->currentIndex() > 0) {
    // The column name can go straight into the text because it is one of three fixed names; the
    // dates are bound. The upper limit is midnight of the following day and excluded: 5 March to 5
    // March takes everything from 5 March 00:00 up to, but not including, 6 March 00:00.
    sql += L("and %1>=:Tarih1\nand %1<:Tarih2\n").arg(dateColumn);
    params.append({L("Tarih1"), QDateTime(DateTimePicker1->date(), QTime(0, 0))});
    params.append({L("Tarih2"), QDateTime(DateTimePicker2->date().addDays(1), QTime(0, 0))});
  }
  if (ComboBox1->currentIndex() > 0) {
    sql += L("and Islem_Turu=:Islem_Turu\n");
    params.append({L("Islem_Turu"), ComboBox1->currentText()});
  }
  // Applies in both modes. Kalan_Banka is compared with the text "False", so a header with another
  // value or NULL is left out.
  sql += L("and Kalan_Banka=:Iptal\n");
  params.append({L("Iptal"), L("False")});
  sql += L("Order By ") + Dialect::orderKey(orders ? L("Sip_Tar") : L("Irsaliye_Tarih"));

  // Has to be read before open(), because the calculation of Kalan_Gun uses it for the rows
  // loaded.
  irsaliyeGun_ = settingNumber(L("Irsaliye_Gun"));
  QuerySonuc.close();
  QuerySonuc.setSql(sql);
  for (const auto& [name, value] : params) QuerySonuc.setParam(name, value);
  QuerySonuc.open();
  // The lines follow the current header from now on.
  if (!TableSatis_Alt_Irs.active()) TableSatis_Alt_Irs.open();
}

void TFormF_Siz_Irsaliye::SpeedButton1Click() {
  WindowRequest r{L("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = L("Cari Kart Arama");
  QVariant chosen;
  // Cancelling, or an answer that is not a row, removes the account from the filter. The list on
  // screen stays as it is until the filter button is pressed.
  if (windows::exec(r, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
    Edit1->clear();
    Edit2->clear();
    return;
  }
  const QVariantMap m = chosen.toMap();
  Edit1->setText(column(m, L("Cari_Kod")).toString());
  Edit2->setText(column(m, L("Ad")).toString() + L(" ") + column(m, L("Soyad")).toString());
}

// The shipped template is saved as the company's own when it is designed.
std::optional<Report> TFormF_Siz_Irsaliye::listReport() {
  const QString name = orderMode() ? L("Siparis_Siz") : L("F_Siz_Irsaliye");
  const QString folder = setting(L("Fatura_Yol"));
  // The company's folder is tried first, so a template adapted there wins over the shipped one.
  std::optional<Report> report = Report::load(folder, name + L(".frf"));
  if (!report) {
    report = Report::loadFile(schema::shippedTemplate(name + L(".kreport")));
    // Points the loaded template at the company's folder, so that saving it in the designer does
    // not write over the shipped file.
    if (report) report->setFileName(Report::templatePath(folder, name + L(".frf")));
  }
  // With neither template available the result is empty, and the preview and design buttons then
  // do nothing.
  if (!report) return report;
  // The report covers the whole filtered list, whatever is selected in the grid.
  report->setRows(reportRows(QuerySonuc));
  for (const char* price : {"Genel_Toplam", "Kalan_Miktar", "Fiyat", "Kalan_Kendi"})
    report->setFormat(L(price), Fiyat_Formati);
  for (const char* quantity : {"Miktar", "Iade", "Kalan_Sip"}) report->setFormat(L(quantity), Miktar_Formati);
  return report;
}

void TFormF_Siz_Irsaliye::BitBtn4Click() {
  if (std::optional<Report> report = listReport()) report->preview(this);
}

void TFormF_Siz_Irsaliye::BitBtn5Click() {
  if (std::optional<Report> report = listReport()) report->design(this);
}

QVariantList TFormF_Siz_Irsaliye::selectedKeys() const {
  QVariantList keys;
  if (!QuerySonuc.active() || QuerySonuc.isEmpty()) return keys;
  const Field* key = QuerySonuc.findField(L("Kayit_No"));
  if (!key) return keys;
  QVector<int> rows;
  // The grid's row numbers are translated to dataset rows, as the two may differ; a negative
  // result stands for no dataset row and is skipped.
  if (QItemSelectionModel* s = dxDBGrid1->view()->selectionModel())
    for (const QModelIndex& i : s->selectedRows())
      if (const int r = dxDBGrid1->datasetRow(i.row()); r >= 0) rows << r;
  // The selection model does not promise the rows in list order, so they are sorted before the
  // keys are read.
  std::sort(rows.begin(), rows.end());
  // recNo() counts from 1 and valueAt() from 0, so the third record is row 2.
  if (rows.isEmpty()) rows << QuerySonuc.recNo() - 1;
  for (int r : rows) keys << QuerySonuc.valueAt(r, key->index());
  return keys;
}

// OK hands back the chosen headers; OK on an empty list chooses nothing.
void TFormF_Siz_Irsaliye::done(int result) {
  if (result == QDialog::Accepted) {
    const QVariantList keys = selectedKeys();
    if (keys.isEmpty()) {
      QDialog::done(QDialog::Rejected);
      return;
    }
    // Stored before QDialog::done() ends the dialog, so that the choice is there when the caller
    // looks for it.
    setProperty("choice", keys);
  }
  QDialog::done(result);
}

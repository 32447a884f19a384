/*
 * Lists the invoice headers that carry an amount, grouped by kind with sums, and exports, previews
 * or designs a report over them. Listele builds and opens the query for the first show, the filter
 * dialog and the removal of the filter alike, and keeps the filter it used in suzgec_. The grid
 * and Rapor both read QueryIslem, so a printout holds the rows last loaded, under the date range
 * they were loaded with. The dialog queries nothing itself: it fills a KdvSuzgec and hands it to
 * its owner's Listele.
 */
#include "reports/KdvRapor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/DataModule1.h"
#include "data/Evrak_Ac.h"
#include "data/Globals.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"
#include "schema/Model.h"

TFormKdvRapor* FormKdvRapor = nullptr;

namespace {

const char* const kKdvSablon = "Genel_Kdv_Rapor";
const char* const kKdvTarihFormati = "dd.mm.yyyy";

// The amounts of a header, each summed per kind and in the footer.
const char* const kKdvTutarlar[] = {"Toplam_Fiyat", "Toplam_Ind", "Toplam_Mas", "Kdv_Matrah", "Kdv", "Genel_Toplam"};

// The kinds "İşlem Türü" offers after its first item, in the list's order.
const QStringList& kdvIslemTurleri() {
  // The chosen text goes into the query unchanged and is compared for equality with Islem_Turu, so
  // a text that differs from the stored one by a single letter finds no rows.
  static const QStringList kinds{QStringLiteral("Faturalı Toptan Satış"),
                                 QStringLiteral("Faturalı Toptan Satış İade"),
                                 QStringLiteral("Faturalı Perakende Satış"),
                                 QStringLiteral("Faturalı Perakende Satış İade"),
                                 QStringLiteral("Faturalı Alış"),
                                 QStringLiteral("Faturalı Alış İade"),
                                 QStringLiteral("Express Kasa"),
                                 QStringLiteral("Express İade"),
                                 QStringLiteral("Verilen Hizmet Faturası"),
                                 QStringLiteral("Alınan Hizmet Faturası")};
  return kinds;
}

// A header column's name as the database model spells it: PostgreSQL hands
// its names over in lower case, the hidden columns keep the model's.
QString kdvKolonAdi(const QString& name) {
  static const QHash<QString, QString> names = [] {
    QHash<QString, QString> out;
    for (const char* model : {"core", "Ana_Alanlari_Guncelle"})
      for (const schema::TableDef& t : schema::tables(QLatin1String(model)))
        if (t.name.compare(QLatin1String("Satis_Islem"), Qt::CaseInsensitive) == 0)
          for (const schema::ColumnDef& c : t.columns) out.insert(c.name.toLower(), c.name);
    return out;
  }();
  // A column neither model knows keeps the name the database gave it.
  return names.value(name.toLower(), name);
}

// The amounts as the company shows them.
QString kdvTutarFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#.0,0") : Fiyat_Formati; }

}  // namespace

TFormKdvRapor::TFormKdvRapor(QWidget* parent)
    : QWidget(parent), query_(std::make_unique<Dataset>(&DataModule1->ADOZNT)), QueryIslem(*query_) {
  // QueryIslem is a reference to the dataset query_ owns, so the class must declare query_ ahead
  // of it: members are initialised in the order of their declaration.
  setObjectName(QStringLiteral("FormKdvRapor"));
  setWindowTitle(QStringLiteral("Kdv Raporu"));
  FormKdvRapor = this;
  resize(1160, 560);
  QueryIslem.name = QStringLiteral("QueryIslem");

  auto* layout = new QVBoxLayout(this);
  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const QString format = kdvTutarFormati();
  const auto sum = [this, &format](const char* field, const char* caption, int width) {
    return dxDBGrid1->makeSumColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, format);
  };
  GridColumn tarih = dxDBGrid1->makeColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih"), 85);
  tarih.displayFormat = QLatin1String(kKdvTarihFormati);
  // The kind is what the rows are grouped by: its heading shows it.
  GridColumn tur = dxDBGrid1->makeColumn(QStringLiteral("Islem_Turu"), QStringLiteral("İşlem Türü"), 150, false);
  dxDBGrid1->setColumns({tur, tarih,
                         dxDBGrid1->makeColumn(QStringLiteral("Cari_Kod"), QStringLiteral("Cari Kod"), 100),
                         sum("Toplam_Fiyat", "Toplam Fiyat", 120), sum("Toplam_Ind", "Toplam İndirim", 132),
                         sum("Toplam_Mas", "Toplam Masraf", 132), sum("Kdv_Matrah", "Kdv Matrah", 115),
                         sum("Kdv", "Kdv", 100), sum("Genel_Toplam", "Genel Toplam", 120)});
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setFooterVisible(true);
  dxDBGrid1->setListColors();
  // The same order as the query's, which sorts by Islem_Turu first.
  dxDBGrid1->setGroupColumn(QStringLiteral("Islem_Turu"), Qt::AscendingOrder);
  // The query has no statement yet; Listele supplies it when the window is first shown.
  dxDBGrid1->setDataset(&QueryIslem);
  layout->addWidget(dxDBGrid1, 1);

  auto* bar = new QHBoxLayout;
  Aktar = menuButton(this, "Aktar", QStringLiteral("Aktar"));
  ExcelAktar = menuCommand(this, Aktar, "ExcelAktar", QStringLiteral("Excel Aktar"), QKeySequence(Qt::Key_F3));
  HtmlAktar = menuCommand(this, Aktar, "HtmlAktar", QStringLiteral("HTML Aktar"), {});
  RaporAl = menuCommand(this, Aktar, "RaporAl", QStringLiteral("Rapor Al"), QKeySequence(Qt::Key_F5));
  RaporDuzenleAct = menuCommand(this, Aktar, "RaporDuzenle", QStringLiteral("Rapor Düzenle"), {});
  FilitreFormu = namedButton(this, "FilitreFormu", QStringLiteral("Filitre Formu"), ButtonFocus::Takes);
  FilitreyiKaldir = namedButton(this, "FilitreyiKaldir", QStringLiteral("F&ilitreyi Kaldır"), ButtonFocus::Takes);
  Git = menuButton(this, "Git", QStringLiteral("Git"));
  ExtraAl = menuCommand(this, Git, "ExtraAl", QStringLiteral("Extra Al"), QKeySequence(Qt::Key_F12));
  KayitGoster = menuCommand(this, Git, "KayitGoster", QStringLiteral("Kayit Göster"), QKeySequence(QStringLiteral("Ctrl+F12")));
  Kapat = namedButton(this, "Kapat", QStringLiteral("&Kapat"), ButtonFocus::Takes);
  bar->addWidget(Aktar);
  bar->addWidget(FilitreFormu);
  bar->addWidget(FilitreyiKaldir);
  bar->addWidget(Git);
  bar->addStretch(1);
  bar->addWidget(Kapat);
  layout->addLayout(bar);

  // Gives menu actions the guard that connectGuarded gives the buttons. The inner lambda holds f
  // by value, since the parameter is gone by the time the action fires.
  const auto on = [this](QAction* a, std::function<void()> f) {
    connect(a, &QAction::triggered, this, [f] { guard(f); });
  };
  on(ExcelAktar, [this] { gridExcelKaydet(dxDBGrid1, windowTitle()); });
  on(HtmlAktar, [this] { gridHtmlKaydet(dxDBGrid1, windowTitle()); });
  // Each call builds the report anew from the rows loaded at that moment, so a preview after a new
  // filter needs no refresh.
  on(RaporAl, [this] { Rapor().preview(this); });
  on(RaporDuzenleAct, [this] { Rapor().design(this); });
  on(ExtraAl, [this] { ExtraAlClick(); });
  on(KayitGoster, [this] { KayitGosterClick(); });
  connectGuarded(FilitreFormu, &QPushButton::clicked, this, [this] { FilitreFormuClick(); });
  connectGuarded(FilitreyiKaldir, &QPushButton::clicked, this, [this] { FilitreyiKaldirClick(); });
  connect(Kapat, &QPushButton::clicked, this, [this] { closeWindow(this); });
  // A click on a row names the document's person in the grid's hint.
  connect(dxDBGrid1->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    // Grouping puts heading rows between the records, so the view's row number has to be
    // translated to the dataset's. A negative result means there is no record to name.
    const int row = dxDBGrid1->datasetRow(index.row());
    Dataset& q = QueryIslem;
    if (row < 0 || !q.active()) return;
    dxDBGrid1->setToolTip(QStringLiteral("Şahıs Adı-Soyad:") + q.valueAt(row, q.field(QStringLiteral("Ad")).index()).toString() +
                          QStringLiteral(" ") + q.valueAt(row, q.field(QStringLiteral("Soyad")).index()).toString());
  });

  // Ctrl+X closes the window, before the frame's own Ctrl+X takes it.
  installEventFilter(this);
  // Keys go to the focused widget, so the filter sits on each child as well as on the window. The
  // loop covers just the children that exist now: it has to stay after the last control is made.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Qt first sends ShortcutOverride; accepting it makes the key arrive as an ordinary KeyPress
// instead of firing a shortcut. The window therefore closes on the second event, not the first.
// The keypad flag is masked out, while Ctrl+Shift+X still passes through.
bool TFormKdvRapor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && k->key() == Qt::Key_X) {
      event->accept();
      if (event->type() == QEvent::KeyPress) closeWindow(this);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TFormKdvRapor::~TFormKdvRapor() {
  // The query_ member is destroyed right after this body, but the grid, a child widget, lives
  // until the QWidget base destructor. Detaching here keeps the grid from holding a dataset that
  // no longer exists.
  dxDBGrid1->setDataset(nullptr);
  if (FormKdvRapor == this) FormKdvRapor = nullptr;
}

void TFormKdvRapor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event comes again whenever the window is hidden and shown. Loading once keeps the
  // user's filter and rows; the flag is set before the query, so a failed load is not repeated by
  // the next show.
  if (shownOnce_) return;
  shownOnce_ = true;
  guard([this] { Listele(); });
}

// Builds the statement anew on each call: the fixed conditions, then those the filter asks for,
// with the values passed as parameters. Coalesce matters because comparing a null with <> yields
// null, which would drop the row. Genel_Toplam>0 leaves out zero, negative and null totals.
void TFormKdvRapor::Listele(const KdvSuzgec& suzgec) {
  // The headers that carry an amount: no receipt-type document (one without
  // a profile is no receipt), no cancelled one.
  QStringList sql{QStringLiteral("Select * from Satis_Islem"),
                  QStringLiteral("Where Coalesce(Fis_Turu,'')<>:Fis_Turu"),
                  QStringLiteral("and Genel_Toplam>0"),
                  QStringLiteral("and Coalesce(Kalan_Banka,'False')<>:Iptal")};
  SqlParams params{{QStringLiteral("Fis_Turu"), QStringLiteral("Fiş")}, {QStringLiteral("Iptal"), QStringLiteral("True")}};
  if (suzgec.tarih) {
    // The upper bound is exclusive, so the last day counts in full whatever time a row carries.
    // For 1 to 31 March the rows run from the start of 1 March to before the start of 1 April, and
    // a document of 31 March 18:30 is included.
    sql << QStringLiteral("and Tarih>=:Tarih1 and Tarih<:Tarih2");
    params.append({QStringLiteral("Tarih1"), dayBegins(suzgec.tarih1)});
    params.append({QStringLiteral("Tarih2"), dayAfter(suzgec.tarih2)});
  }
  if (!suzgec.islemTuru.isEmpty()) {
    sql << QStringLiteral("and Islem_Turu=:Islem_Turu");
    params.append({QStringLiteral("Islem_Turu"), suzgec.islemTuru});
  }
  sql << QStringLiteral("Order By Islem_Turu,Tarih,Kayit_No");
  Dataset& q = QueryIslem;
  q.close();
  q.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  // Set after the open, when the fields of Select * are known.
  for (const char* f : kKdvTutarlar) q.field(QString::fromLatin1(f)).displayFormat = kdvTutarFormati();
  q.field(QStringLiteral("Tarih")).displayFormat = QLatin1String(kKdvTarihFormati);
  // Reached only if the open succeeded; an exception leaves the former filter in place.
  suzgec_ = suzgec;
  gizliKolonlar();
}

// Every other column of the header, hidden until the header's menu shows it.
void TFormKdvRapor::gizliKolonlar() {
  // Needs the open query's field list, hence the call at the end of Listele. Later loads select
  // the same columns, so adding them once is enough.
  if (gizliEklendi_) return;
  gizliEklendi_ = true;
  Dataset& q = QueryIslem;
  for (int i = 0; i < q.fieldCount(); ++i) {
    const QString name = kdvKolonAdi(q.fields().at(i)->fieldName());
    if (dxDBGrid1->columnOf(name) >= 0) continue;
    dxDBGrid1->addColumn(dxDBGrid1->makeColumn(name, name, 90, false));
  }
}

// The result of the dialog is not needed: it applies the filter itself through Listele and stays
// open, so several filters can be tried in a row.
void TFormKdvRapor::FilitreFormuClick() {
  TFormKdvFilitre dialog(this);
  dialogs::exec(dialog);
}

void TFormKdvRapor::FilitreyiKaldirClick() { Listele(); }

void TFormKdvRapor::ExtraAlClick() {
  Dataset& q = QueryIslem;
  if (!q.active() || q.isEmpty()) return;
  DataModule1->Cari_Bakiye_Ac(q.field(QStringLiteral("Cari_Kod")).asString(), QString(), QString());
}

void TFormKdvRapor::KayitGosterClick() {
  Dataset& q = QueryIslem;
  if (!q.active() || q.isEmpty()) return;
  const double kayitNo = q.field(QStringLiteral("Kayit_No")).asFloat();
  // The record number is handed over through this global as well as by argument.
  Acilacak_Kayit_No = int(kayitNo);
  struct Reset {
    // The destructor clears the global on the way out, also when Evrak_Ac throws, so a later
    // opening does not pick up this record's number.
    ~Reset() { Acilacak_Kayit_No = 0; }
  } reset;
  Evrak_Ac(q.field(QStringLiteral("Islem_Turu")).asString(), kayitNo, 0);
}

// Works in two passes, because a kind's sum is known only after its last row: the first copies the
// rows and adds up per kind, the second appends the finished sums to each row. A row ends up with
// 17 values: five descriptive ones, six amounts and six sums of its kind.
Report TFormKdvRapor::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kKdvSablon));
  // The rows in the list's order (by kind), each with its kind's sums for
  // the group footer.
  QStringList names{QStringLiteral("Islem_Turu"), QStringLiteral("Tarih"), QStringLiteral("Cari_Kod"),
                    QStringLiteral("Ad"), QStringLiteral("Soyad")};
  for (const char* f : kKdvTutarlar) names << QString::fromLatin1(f);
  Dataset& q = QueryIslem;
  QVector<QVariantList> rows;
  QHash<QString, QVector<double>> sums;
  const int amounts = int(std::size(kKdvTutarlar));
  // With the query closed the report still gets its column names, just no rows.
  if (q.active()) {
    QVector<int> index;
    for (const QString& n : names) index << q.field(n).index();
    for (int r = 0; r < q.recordCount(); ++r) {
      QVariantList row;
      for (int i : index) row << q.valueAt(r, i);
      QVector<double>& s = sums[row[0].toString()];
      // The first row of a kind creates its entry, and resize fills it with zeros; for later rows
      // it changes nothing.
      s.resize(amounts);
      // The 5 skips the descriptive columns at the head of names, so adding or removing one there
      // means changing it too. A null amount counts as 0.
      for (int a = 0; a < amounts; ++a) s[a] += row[5 + a].toDouble();
      rows << row;
    }
  }
  // Two rows of one kind with Kdv 18 and 20 both receive 38 as their Tur_Kdv.
  for (QVariantList& row : rows)
    for (double s : sums.value(row[0].toString())) row << s;
  const QString format = kdvTutarFormati();
  // Appended only now: these names are not fields of the query, and the lookup of field positions
  // above must not meet them. Their order has to match that of the sums appended to the rows.
  for (const char* f : kKdvTutarlar) {
    const QString name = QString::fromLatin1(f);
    names << QStringLiteral("Tur_") + name;
  }
  report.setRows(names, rows);
  for (const char* f : kKdvTutarlar) {
    const QString name = QString::fromLatin1(f);
    report.setFormat(name, format);
    report.setFormat(QStringLiteral("Tur_") + name, format);
    // The grand total adds the plain amount column. Adding the Tur_ column would count a kind's
    // sum once per row: 76 instead of 38 for two rows of 18 and 20.
    report.setTotal(QStringLiteral("Toplam_") + name, name);
    report.setFormat(QStringLiteral("Toplam_") + name, format);
  }
  report.setFormat(QStringLiteral("Tarih"), QLatin1String(kKdvTarihFormati));
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  // Taken from the filter of the last load, not from what the dialog shows.
  report.setVariable(QStringLiteral("Tarih_Aralik"),
                     tarihAralik(suzgec_.tarih, suzgec_.tarih1, suzgec_.tarih2, QStringLiteral(" - ")));
  return report;
}

// ---------------------------------------------------------------------------

TFormKdvFilitre::TFormKdvFilitre(TFormKdvRapor* rapor) : QDialog(rapor), rapor_(rapor) {
  setObjectName(QStringLiteral("FormKdvFilitre"));
  setWindowTitle(QStringLiteral("Kdv Filitresi"));
  CheckBox1 = new QCheckBox(QStringLiteral("Tarih"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  // A new dialog is made for each opening, so it starts from today with the date box unticked and
  // does not show the filter in force.
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // Position 0 is a prompt, not a kind; FilitreEtClick reads it as no restriction.
  ComboBox1->addItem(QStringLiteral("İşlem Türü Seçiniz"));
  ComboBox1->addItems(kdvIslemTurleri());
  ComboBox1->setCurrentIndex(0);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"), ButtonFocus::Takes);

  auto* grid = new QGridLayout(this);
  grid->addWidget(CheckBox1, 0, 0);
  grid->addWidget(DateTimePicker1, 0, 1);
  grid->addWidget(namedLabel(this, "Label1", QStringLiteral("ile")), 0, 2);
  grid->addWidget(DateTimePicker2, 0, 3);
  grid->addWidget(ComboBox1, 1, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 2, 0, 1, 4);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { FilitreEtClick(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // The size hint is right only once the layout holds its controls, so this stays last.
  setFixedSize(sizeHint());
}

// Turns the controls into a filter and reloads the owner's list. An unticked date box leaves both
// dates unset, and Listele then adds no date condition. The same day in both fields is allowed and
// selects that one day; a reversed range throws before Listele is reached, so the list keeps its
// rows.
void TFormKdvFilitre::FilitreEtClick() {
  KdvSuzgec s;
  s.tarih = CheckBox1->isChecked();
  if (s.tarih) {
    s.tarih1 = DateTimePicker1->date();
    s.tarih2 = DateTimePicker2->date();
    if (s.tarih1 > s.tarih2) throw UserError(QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."), windowTitle());
  }
  if (ComboBox1->currentIndex() > 0) s.islemTuru = ComboBox1->currentText();
  rapor_->Listele(s);
}

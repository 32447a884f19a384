/*
 * Turns the choices made in the window into one grouped sum query, shows its rows in a grid and
 * hands the same rows to the printed report. A filter click runs the query first, then regroups
 * the grid, then scrolls it to the top; the later steps read what the query left behind. The order
 * chosen at that moment is kept in grouped_, which the calculated group key and the regrouping
 * read instead of the radio buttons, so a choice changed afterwards does not disturb rows already
 * loaded. Printing and designing both start from a report built afresh from the dataset.
 */
#include "cashbank/reports/Aylik_Rapor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Makinesi_Ac.h"
#include "data/Rapor_Sablonu.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialect.h"
#include "platform/Frame.h"
#include "platform/GridExport.h"
#include "platform/NamedControls.h"
#include "platform/Report.h"

TFormAylik_Rapor* FormAylik_Rapor = nullptr;

namespace {

const char* const kSablon = "Genel_Gider_Tablo";

// The year and month of a line, as the selection, the grouping and the order
// all spell them (PostgreSQL orders a grouped query only by its grouped
// expressions).
const QString kYil = QStringLiteral("Cast(date_part('year', Taksilat_Alt.Tarih) As Integer)");
const QString kAy = QStringLiteral("Cast(date_part('month', Taksilat_Alt.Tarih) As Integer)");

// With no Fiyat_Duyar setting the amounts get two decimals and thousands groups. The grid's sum
// column asks once, in the constructor, while Rapor() asks at each call.
QString amountFormat() {
  const QString format = setting(QStringLiteral("Fiyat_Duyar"));
  return format.isEmpty() ? QStringLiteral("#,##0.00") : format;
}

QString day(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

TFormAylik_Rapor::TFormAylik_Rapor(QWidget* parent)
    : QWidget(parent), query_(std::make_unique<Dataset>(&DataModule1->ADOZNT)), ADOQueryCari_Hareket(*query_) {
  setObjectName(QStringLiteral("FormAylik_Rapor"));
  setWindowTitle(QStringLiteral("Aylık Gider"));
  FormAylik_Rapor = this;
  resize(900, 600);

  Dataset& q = ADOQueryCari_Hareket;
  q.name = QStringLiteral("ADOQueryCari_Hareket");
  // The one column the grid groups by: the currency, then the keys of the
  // order the query ran with.
  q.addCalculatedField(QStringLiteral("Grup"), FieldType::String, 120);
  // Runs per row and reads grouped_, not the radio buttons, because the key has to match the order
  // the rows were sorted by. For USD, year 2024 and month 3 the key is "USD / 2024 / 03" by year
  // and month; by expense account it is the currency and the Cari_Kod, such as "USD / G01".
  q.onCalcFields = [this](Dataset& d) {
    QStringList key{d.field(QStringLiteral("Doviz")).asString()};
    switch (grouped_) {
      case Order::YilAy: {
        // A line without a date has neither year nor month. Both parts then stay empty instead of
        // reading as 0, and such lines form a group of their own within the currency.
        const Field& yil = d.field(QStringLiteral("Yil"));
        const Field& ay = d.field(QStringLiteral("Ay"));
        // The month is padded to two places with zeros: 3 becomes "03" and 12 stays "12".
        key << (yil.isNull() ? QString() : QString::number(yil.asInteger()))
            << (ay.isNull() ? QString() : QStringLiteral("%1").arg(ay.asInteger(), 2, 10, QLatin1Char('0')));
        break;
      }
      case Order::GenelGider: key << d.field(QStringLiteral("Cari_Kod")).asString(); break;
      case Order::GiderGrubu: key << d.field(QStringLiteral("Genel_Gider_Turu")).asString(); break;
    }
    d.field(QStringLiteral("Grup")).setValue(key.join(QStringLiteral(" / ")));
  };

  auto* layout = new QVBoxLayout(this);
  auto* band = new QHBoxLayout;
  // The choices one under the other, as the system's radio groups stand.
  const auto group = [this](const char* name, const QString& title) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(name));
    // The layout installs itself on the box it is given; the option lambda below finds it again
    // through box->layout().
    new QVBoxLayout(box);
    return box;
  };
  const auto option = [](QGroupBox* box, const char* name, const QString& caption) {
    // The box is the parent, and Qt makes radio buttons exclusive among the children of one
    // parent. That is what keeps a choice of currency from clearing the choice of order.
    auto* b = new QRadioButton(caption, box);
    b->setObjectName(QString::fromLatin1(name));
    box->layout()->addWidget(b);
    return b;
  };
  RadioGroup1 = group("RadioGroup1", QStringLiteral("Döviz Şekli"));
  RadioGroup1YTL = option(RadioGroup1, "RadioGroup1YTL", QStringLiteral("YTL Cinsinden"));
  RadioGroup1Kendi = option(RadioGroup1, "RadioGroup1Kendi", QStringLiteral("Kendi Dövizi Cinsinden"));
  RadioGroup1YTL->setChecked(true);
  band->addWidget(RadioGroup1);

  auto* dates = new QGroupBox(this);
  dates->setObjectName(QStringLiteral("GroupBox1"));
  auto* dateGrid = new QGridLayout(dates);
  CheckBox1 = new QCheckBox(QStringLiteral("Tarih1"), dates);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QStringLiteral("Tarih2"), dates);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  dxDateEdit1 = dateEdit(dates, "dxDateEdit1");
  dxDateEdit2 = dateEdit(dates, "dxDateEdit2");
  // Both dates start at today, but neither narrows the query until its check box is ticked.
  for (DateEdit* d : {dxDateEdit1, dxDateEdit2}) {
    d->setDate(QDate::currentDate());
    d->setFixedWidth(132);
  }
  dateGrid->addWidget(CheckBox1, 0, 0);
  dateGrid->addWidget(dxDateEdit1, 0, 1);
  dateGrid->addWidget(CheckBox2, 1, 0);
  dateGrid->addWidget(dxDateEdit2, 1, 1);
  band->addWidget(dates);

  RadioGroup2 = group("RadioGroup2", QStringLiteral("Sıralama Türü"));
  RadioGroup2YilAy = option(RadioGroup2, "RadioGroup2YilAy", QStringLiteral("Yıl+Ay"));
  RadioGroup2GenelGider = option(RadioGroup2, "RadioGroup2GenelGider", QStringLiteral("Genel Gider"));
  RadioGroup2GiderGrubu = option(RadioGroup2, "RadioGroup2GiderGrubu", QStringLiteral("Gider Grubu"));
  RadioGroup2YilAy->setChecked(true);
  band->addWidget(RadioGroup2);
  band->addStretch(1);
  layout->addLayout(band);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  BitBtn6 = namedButton(this, "BitBtn6", QStringLiteral("Tabloyu Aç"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", QStringLiteral("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtn4 = namedButton(this, "BitBtn4", QStringLiteral("Rapor Al"), ButtonFocus::Takes);
  BitBtn5 = namedButton(this, "BitBtn5", QStringLiteral("Rapor Düzenle"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn6, BitBtn3, BitBtn4, BitBtn5}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  dxDBGrid1 = new DataGrid(this);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  const auto column = [this](const char* field, const char* caption, int width, bool visible = true) {
    return dxDBGrid1->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, visible);
  };
  // Gruplandir() looks columns up by field name, so Grup, Yil and Ay must keep these names. The
  // currency needs no visible column because each group key begins with it.
  dxDBGrid1->setColumns({column("Grup", "Döviz / Yıl / Ay", 160, false), column("Doviz", "Döviz", 60, false),
                         column("Yil", "Yıl", 55, false), column("Ay", "Ay", 40, false),
                         column("Cari_Kod", "Cari Kod", 110), column("Yatirilan_Sahip_Ad", "Ad", 240),
                         column("Genel_Gider_Turu", "Gider Grubu", 230),
                         dxDBGrid1->makeSumColumn(QStringLiteral("Kalan"), QStringLiteral("Kalan"), 130, amountFormat())});
  dxDBGrid1->setListColors();
  dxDBGrid1->setGroupPanelVisible(true);
  dxDBGrid1->setDataset(&ADOQueryCari_Hareket);
  layout->addWidget(dxDBGrid1, 1);

  // Over the grid while the query runs.
  Panel1 = new QLabel(this);
  // The label belongs to the window but to no layout, so Gider_Sorgusu() has to place it by hand
  // each time it is shown.
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  Panel1->setAutoFillBackground(true);
  QFont bold = Panel1->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  Panel1->setFont(bold);
  Panel1->hide();

  setTabOrder(RadioGroup1YTL, RadioGroup1Kendi);
  setTabOrder(RadioGroup1Kendi, CheckBox1);
  setTabOrder(CheckBox1, dxDateEdit1);
  setTabOrder(dxDateEdit1, CheckBox2);
  setTabOrder(CheckBox2, dxDateEdit2);
  setTabOrder(dxDateEdit2, RadioGroup2YilAy);
  setTabOrder(RadioGroup2YilAy, BitBtn1);

  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // This has to come after the last widget is made: findChildren returns only the children that
  // exist now, and a widget added later would not pass its keys through eventFilter().
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormAylik_Rapor::~TFormAylik_Rapor() {
  // The grid is a child widget, deleted by the QWidget base destructor, which runs after the
  // members are gone. query_ therefore dies before the grid, and without this line the grid would
  // still point at a destroyed dataset.
  dxDBGrid1->setDataset(nullptr);
  // The constructor overwrites the global, so if a second window was made meanwhile, the pointer
  // is its own and must stay.
  if (FormAylik_Rapor == this) FormAylik_Rapor = nullptr;
}

// Year and month is the fallback, so the result is valid even if no button of the group were
// checked.
TFormAylik_Rapor::Order TFormAylik_Rapor::chosenOrder() const {
  if (RadioGroup2GenelGider->isChecked()) return Order::GenelGider;
  if (RadioGroup2GiderGrubu->isChecked()) return Order::GiderGrubu;
  return Order::YilAy;
}

void TFormAylik_Rapor::BitBtn1Click() {
  // This must come first: Gruplandir() reads the rows and the order this call leaves. If the query
  // throws, the regrouping and the scrolling are skipped.
  Gider_Sorgusu(Islem_Genel_Giderler);
  Gruplandir();
  BitBtn6Click();
}

void TFormAylik_Rapor::Gider_Sorgusu(const QString& kind) {
  // The panel stands over the grid until the query has run, whatever ends it.
  Panel1->setText(kind);
  // The panel is 320 by 60, so half of each is taken off the grid's centre: a centre at 450, 350
  // puts its corner at 290, 320. Grid and panel share the window as parent, so the coordinates
  // need no mapping.
  Panel1->setGeometry(dxDBGrid1->geometry().center().x() - 160, dxDBGrid1->geometry().center().y() - 30, 320, 60);
  Panel1->show();
  Panel1->raise();
  // Paints at once. An update() would only be served by the event loop, which does not run again
  // until the query has finished, and the panel would never be seen.
  Panel1->repaint();
  struct HidePanel {
    QLabel* panel;
    ~HidePanel() { panel->hide(); }
  } hide{Panel1};

  const bool local = RadioGroup1YTL->isChecked();
  const Order order = chosenOrder();
  const QString cariKod = Dialect::orderKey(QStringLiteral("Genel_Gider.Cari_Kod"));
  const QString grup = Dialect::orderKey(QStringLiteral("Genel_Gider.Genel_Gider_Turu"));
  const QString yil = Dialect::orderKey(kYil), ay = Dialect::orderKey(kAy);

  QStringList sql{QStringLiteral("Select ") + kYil + QStringLiteral(" As Yil,") + kAy + QStringLiteral(" As Ay,") +
                  QStringLiteral("Genel_Gider.Cari_Kod,Genel_Gider.Yatirilan_Sahip_Ad,Genel_Gider.Genel_Gider_Turu,")};
  SqlParams params{{QStringLiteral("Islem_Turu"), kind}};
  if (local) {
    sql << QStringLiteral("Sum(Taksilat_Alt.TLTutar) As Kalan,Cast(:Yerel_Para_Kodu As varchar(15)) As Doviz");
    // The code is a bound constant, the same on each row, so it needs no place in Group By. An
    // empty Yerel_Para_Kodu falls back to TL, which keeps the group key from starting with a
    // blank.
    params.append(
        {QStringLiteral("Yerel_Para_Kodu"), Yerel_Para_Kodu.isEmpty() ? QStringLiteral("TL") : Yerel_Para_Kodu});
  } else {
    // Here the currency is a plain column beside a Sum, so it has to appear in Group By as well;
    // the two tests of local must stay in step.
    sql << QStringLiteral("Sum(Taksilat_Alt.Miktar) As Kalan,Taksilat_Alt.Doviz As Doviz");
  }
  sql << QStringLiteral("From Taksilat_Alt Inner Join Genel_Gider On Genel_Gider.Cari_Kod=Taksilat_Alt.Car_Kod")
      << QStringLiteral("Where Taksilat_Alt.Islem_Turu=:Islem_Turu");
  // Whole days: a line with a time on the last day is still in.
  if (CheckBox1->isChecked()) {
    sql << QStringLiteral("and Taksilat_Alt.Tarih>=:Tarih1");
    params.append({QStringLiteral("Tarih1"), QDateTime(dxDateEdit1->date(), QTime(0, 0))});
  }
  if (CheckBox2->isChecked()) {
    sql << QStringLiteral("and Taksilat_Alt.Tarih<:Tarih2");
    // The bound is the start of the following day and is itself excluded. With 31.01.2024 chosen,
    // 01.02.2024 00:00 is bound: a line of 31.01 at 23:59 counts, one of 01.02 at 00:00 does not.
    params.append({QStringLiteral("Tarih2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0))});
  }
  // Every selected column that is not summed or constant is listed here, as SQL requires. A column
  // added to the Select list must be added here too.
  sql << QStringLiteral("Group By ") + kYil + QLatin1Char(',') + kAy +
             QStringLiteral(",Genel_Gider.Cari_Kod,Genel_Gider.Yatirilan_Sahip_Ad,Genel_Gider.Genel_Gider_Turu") +
             (local ? QString() : QStringLiteral(",Taksilat_Alt.Doviz"));
  // In the local currency every row has the same one: nothing to order by.
  QStringList by;
  if (!local) by << QStringLiteral("Taksilat_Alt.Doviz");
  // The keys that make up Grup come first, right after the currency, so the rows of one group
  // follow each other; the remaining keys only order the rows inside a group.
  switch (order) {
    case Order::YilAy: by << yil << ay << grup << cariKod; break;
    case Order::GenelGider: by << cariKod << yil << ay << grup; break;
    case Order::GiderGrubu: by << grup << yil << ay << cariKod; break;
  }
  sql << QStringLiteral("Order By ") + by.join(QLatin1Char(','));

  Dataset& q = ADOQueryCari_Hareket;
  q.close();
  // Set between close and open on purpose. The rows being loaded compute Grup from it, while the
  // old rows, sorted by the former order, are already gone.
  grouped_ = order;
  q.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
}

void TFormAylik_Rapor::Gruplandir() {
  // Indexed by the number of the Order value, so the entries must stand in the order of that enum;
  // a new order needs an entry at the same place.
  const struct {
    const char* caption;
    bool yilAy;  // the year and month are keys of the groups
  } orders[] = {{"Döviz / Yıl / Ay", true}, {"Döviz / Cari Kod", false}, {"Döviz / Gider Grubu", false}};
  const auto& o = orders[int(grouped_)];
  // The grouping is taken off while captions and visibility change and put back afterwards, so the
  // grid groups anew over the finished columns.
  dxDBGrid1->setGroupColumn({});
  // This is a copy of the column list. Changing an entry has no effect on the grid until
  // updateColumn() hands it back.
  QVector<GridColumn> columns = dxDBGrid1->columns();
  for (int c = 0; c < columns.size(); ++c) {
    GridColumn& def = columns[c];
    if (def.fieldName == QLatin1String("Grup")) def.caption = QString::fromUtf8(o.caption);
    // The year and month stay in sight when the groups do not name them.
    else if (def.fieldName == QLatin1String("Yil") || def.fieldName == QLatin1String("Ay"))
      def.visible = !o.yilAy;
    else
      continue;
    dxDBGrid1->updateColumn(c, def);
  }
  dxDBGrid1->setGroupColumn(QStringLiteral("Grup"));
  // The sums under the list add up one currency only; with several, each
  // currency's groups carry their own.
  Dataset& q = ADOQueryCari_Hareket;
  QSet<QString> currencies;
  const int doviz = q.field(QStringLiteral("Doviz")).index();
  // Reads by row number, so the current row does not move. Rows without a currency count together
  // as one more, under the empty text.
  for (int r = 0; r < q.recordCount(); ++r) currencies.insert(q.valueAt(r, doviz).toString());
  // Rows in USD and EUR make two currencies and hide the footer; one currency, or an empty result,
  // keeps it.
  dxDBGrid1->setFooterVisible(currencies.size() <= 1);
}

void TFormAylik_Rapor::BitBtn6Click() {
  // The grid never folds a group away: every group is open.
  dxDBGrid1->view()->scrollToTop();
}

void TFormAylik_Rapor::BitBtn3Click() {
  // Without a file name the condition fails and nothing is exported.
  if (const auto file =
          gridexport::askFileName(QStringLiteral("Excel Dosyaları (*.XLSX)|*.XLSX"), QStringLiteral("xlsx")))
    gridexport::saveXlsx(dxDBGrid1->exportTable(windowTitle()), *file);
}

// Works before any query has run as well: the report then has its column names, formats and
// variables but no rows, which is enough to open the designer.
Report TFormAylik_Rapor::Rapor() {
  Report report = Rapor_Sablonu(QString::fromLatin1(kSablon));
  Dataset& q = ADOQueryCari_Hareket;
  const QStringList names{QStringLiteral("Yil"),
                          QStringLiteral("Ay"),
                          QStringLiteral("Cari_Kod"),
                          QStringLiteral("Yatirilan_Sahip_Ad"),
                          QStringLiteral("Genel_Gider_Turu"),
                          QStringLiteral("Kalan"),
                          QStringLiteral("Doviz")};
  QVector<QVariantList> rows;
  if (q.active()) {
    // Read by position: the grid's current row stays where the user left it.
    QVector<int> index;
    // Positions are looked up once, in the order of names, and each row is filled in that same
    // order, because values and column names are matched by place.
    for (const QString& n : names) index << q.field(n).index();
    const int doviz = q.field(QStringLiteral("Doviz")).index();
    const int kalan = q.field(QStringLiteral("Kalan")).index();
    // Each currency's sum, for the footer of its group.
    std::map<QString, double> toplam;
    // The totals need a pass of their own, since the first row already carries the full sum. USD
    // rows of 100 and 50 and an EUR row of 30 give 150 on both USD rows and 30 on the EUR row.
    for (int r = 0; r < q.recordCount(); ++r) toplam[q.valueAt(r, doviz).toString()] += q.valueAt(r, kalan).toDouble();
    for (int r = 0; r < q.recordCount(); ++r) {
      QVariantList row;
      for (int i : index) row << q.valueAt(r, i);
      row << toplam[q.valueAt(r, doviz).toString()];
      rows << row;
    }
  }
  // The extra name goes last because the currency total is the last value appended to each row.
  report.setRows(QStringList(names) << QStringLiteral("Doviz_Toplami"), rows);
  const QString para = amountFormat();
  report.setFormat(QStringLiteral("Kalan"), para);
  report.setFormat(QStringLiteral("Doviz_Toplami"), para);
  report.setFormat(QStringLiteral("Yil"), QStringLiteral("0"));
  report.setFormat(QStringLiteral("Ay"), QStringLiteral("00"));
  report.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  report.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  report.setVariable(QStringLiteral("Doviz_Sekli"),
                     RadioGroup1YTL->isChecked() ? RadioGroup1YTL->text() : RadioGroup1Kendi->text());
  const QRadioButton* siralama = RadioGroup2GenelGider->isChecked()   ? RadioGroup2GenelGider
                                 : RadioGroup2GiderGrubu->isChecked() ? RadioGroup2GiderGrubu
                                                                      : RadioGroup2YilAy;
  report.setVariable(QStringLiteral("Siralama_Turu"), siralama->text());
  const bool from = CheckBox1->isChecked(), to = CheckBox2->isChecked();
  QString aralik = QStringLiteral("Tüm Tarihler");
  // An open side stays blank and the outer blank is trimmed: only a start of 01.03.2024 gives
  // "01.03.2024 -", only an end of 31.03.2024 gives "- 31.03.2024".
  if (from || to)
    aralik = (from ? day(dxDateEdit1->date()) : QString()) + QStringLiteral(" - ") +
             (to ? day(dxDateEdit2->date()) : QString());
  report.setVariable(QStringLiteral("Tarih_Araligi"), aralik.trimmed());
  return report;
}

void TFormAylik_Rapor::BitBtn4Click() { Rapor().preview(this); }

void TFormAylik_Rapor::BitBtn5Click() { Rapor().design(this); }

// Sees the keys of the window and its children before they do. Returning true swallows the key, so
// the focused editor or grid never receives Ctrl+L or a plain Escape.
bool TFormAylik_Rapor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  // The keypad flag is dropped because the tests below compare the modifiers exactly;
  // Ctrl+Shift+L, for instance, is not taken.
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
    Hesap_Makinesi_Ac(this, QApplication::focusWidget());
    return true;
  }
  if (mods == Qt::NoModifier && k->key() == Qt::Key_Escape) {
    closeWindow(this);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

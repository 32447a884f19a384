/*
 * Searches meetings by the criteria set in the window and lists them beside a planner for the day
 * of the current row. BitBtnFilitreClick gathers the controls into a Randevu_Ara_Kosul,
 * Randevu_Ara_Sorgusu turns that into SQL with named parameters, and QueryGorusme runs it. A
 * listener on QueryGorusme calls followCurrent, which fills the notes and has openPlan read
 * ADOQueryPlan when the day changes. planDate_ ties the two datasets together: it holds the day
 * last read and is reset by a search. A double click opens the detail window or, in pick mode,
 * hands back the record number.
 */
#include "meetings/Randevu_Ara.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/Rapor_Sablonu.h"
#include "data/StockPick.h"
#include "meetings/Gorusme.h"
#include "meetings/MeetingsUnits.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/DayPlanner.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/WindowRegistry.h"

namespace {

// Decodes the UTF-8 literals with Turkish letters. Criteria are matched by their displayed text,
// so a combo item and the text it is compared with must be spelled alike.
QString rndAraL(const char* text) { return QString::fromUtf8(text); }

// The mode text that turns the window into a picker; dxDBGrid1DblClick compares LabelMod with it,
// so a caller's request.mode must match it exactly.
const char* const kRndAraMod = "FormRandevu_Belirleme";

// The "Durum" cell on lime for a held meeting, yellow for one still open,
// drawn under what the grid's own delegate draws there (the check box).
class RndAraDurumDelegate : public QStyledItemDelegate {
 public:
  // Keeps base without owning it, so base has to live as long as this delegate does.
  RndAraDurumDelegate(QAbstractItemDelegate* base, std::function<QColor(int viewRow)> colour, QObject* parent)
      : QStyledItemDelegate(parent), base_(base), colour_(std::move(colour)) {}
  // The fill goes first because the base delegate draws over it; in the reverse order the colour
  // would cover the check box. An invalid colour leaves the cell as the base draws it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QColor c = colour_(index.row());
    if (c.isValid()) painter->fillRect(option.rect, c);
    base_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return base_->sizeHint(option, index);
  }

 private:
  QAbstractItemDelegate* base_;
  std::function<QColor(int)> colour_;
};

// The items of a lookup list, after the "any" item.
QStringList rndAraList(Connection& c, const QString& sql, const QString& column, const QString& first) {
  // Starting with the "any" item also keeps a table row of the same text from being added again:
  // rows "", "A", "A", "Hepsi" after first "Hepsi" give "Hepsi", "A".
  QStringList out{first};
  Dataset q(&c, sql);
  q.open();
  for (q.first(); !q.eof(); q.next()) {
    const QString v = q.value(column).toString();
    if (!v.isEmpty() && !out.contains(v)) out << v;
  }
  return out;
}

// A null or unreadable time gives an empty text, so a caption shows a gap instead of a false
// 00:00.
QString rndAraTime(const QVariant& v) {
  const QDateTime d = v.toDateTime();
  return d.isValid() ? d.time().toString(QStringLiteral("HH:mm")) : QString();
}

}  // namespace

// Each criterion in use adds one condition line and binds its value under the name used in that
// line, so the two must be changed together. Values travel as parameters only; the text spliced
// into the SQL comes from the fixed column names below.
Randevu_Ara_Sorgu Randevu_Ara_Sorgusu(const Randevu_Ara_Kosul& k) {
  Randevu_Ara_Sorgu out;
  // The join is an inner one: a meeting whose Musteri_No has no Musteri row is not listed. Ad and
  // Soyad come from Musteri, the remaining columns from Gorusmeler.
  QStringList lines{QStringLiteral("Select Gorusmeler.*,Musteri.Ad,Musteri.Soyad From Gorusmeler,Musteri"),
                    QStringLiteral("Where Gorusmeler.Musteri_No=Musteri.Cari_Kod")};
  const auto bind = [&out](const QString& name, const QVariant& value) { out.params.append(qMakePair(name, value)); };

  // The date kind: both days whole (the date columns carry no time, but a
  // stray one on the last day is still in).
  static const QHash<QString, QString> dateColumns{{rndAraL("Alınma Tarihi"), QStringLiteral("Alinma_Tarih")},
                                                   {rndAraL("Başlaması Gereken Tarih"), QStringLiteral("Baslamasi_Ger_Tar")},
                                                   {rndAraL("Bitiş Tarihi"), QStringLiteral("Bit_Tar")},
                                                   {rndAraL("Başlama Tarihi"), QStringLiteral("Bas_Tar")}};
  // "Farketmez" has no entry in the table, so the lookup gives an empty name and the search runs
  // over all dates. A new date kind needs both an entry here and an item in ComboBoxTarih.
  const QString dateColumn = dateColumns.value(k.tarihTuru);
  if (!dateColumn.isEmpty()) {
    // One arg() call fills both %1 places with the same column. The range is half open: for the
    // 3rd to the 5th, a value of 14:00 on the 5th still passes and one on the 6th does not.
    lines << QStringLiteral("and Gorusmeler.%1>=:Tarih1 and Gorusmeler.%1<:Tarih2").arg(dateColumn);
    bind(QStringLiteral("Tarih1"), dayBegins(k.tarih1));
    bind(QStringLiteral("Tarih2"), dayAfter(k.tarih2));
  }
  if (!k.sahisNo.isEmpty()) {
    lines << QStringLiteral("And Gorusmeler.Musteri_No=:Sahis_No");
    bind(QStringLiteral("Sahis_No"), k.sahisNo);
  }
  // Zero means no bound, here and for puan2. With 2,50 and 0 only Puan>=2.5 is added; with 2,50
  // and 4 both bounds apply and both ends count. Once a bound is set, rows with a null Puan drop
  // out.
  if (k.puan1 != 0) {
    lines << QStringLiteral("And Gorusmeler.Puan>=:Puan1");
    bind(QStringLiteral("Puan1"), k.puan1);
  }
  if (k.puan2 != 0) {
    lines << QStringLiteral("And Gorusmeler.Puan<=:Puan2");
    bind(QStringLiteral("Puan2"), k.puan2);
  }
  // The address must match in full. It is filled by the person picker, so it normally narrows the
  // search further within that person's meetings.
  if (!k.adres1.isEmpty()) {
    lines << QStringLiteral("And Gorusmeler.Adres1=:Adres1");
    bind(QStringLiteral("Adres1"), k.adres1);
  }
  // Both an empty text and the list's own "any" item mean no condition. The word differs by list:
  // "Hepsi" here and for Onemlilik, "Farketmez" for the result.
  if (!k.sebep.isEmpty() && k.sebep != QLatin1String("Hepsi")) {
    lines << QStringLiteral("And Gorusmeler.Sebep=:Sebep");
    bind(QStringLiteral("Sebep"), k.sebep);
  }
  if (!k.netice.isEmpty() && k.netice != QLatin1String("Farketmez")) {
    lines << QStringLiteral("And Gorusmeler.Gor_Neticesi=:Gor_Neticesi");
    bind(QStringLiteral("Gor_Neticesi"), k.netice);
  }
  if (!k.onemlilik.isEmpty() && k.onemlilik != QLatin1String("Hepsi")) {
    lines << QStringLiteral("And Gorusmeler.Onemlilik=:Onemlilik");
    bind(QStringLiteral("Onemlilik"), k.onemlilik);
  }
  // An empty state is neither open nor held: only "False" and "True" match.
  if (k.durum == rndAraL("Devam Eden") || k.durum == QLatin1String("Tamamlanan")) {
    lines << QStringLiteral("And Gorusmeler.Tamamlandi=:Tamamlandi");
    bind(QStringLiteral("Tamamlandi"),
         k.durum == QLatin1String("Tamamlanan") ? QStringLiteral("True") : QStringLiteral("False"));
  }
  // A subquery rather than a join: a meeting with several matching attendee rows still appears
  // once in the list. The product condition below works the same way.
  if (!k.personel.isEmpty()) {
    lines << QStringLiteral(
        "And Gorusmeler.Kayit_no in (Select Sira_No From Gorusme_Yapanlar Where Gorusme_Yapan=:Gorusme_Yapan)");
    bind(QStringLiteral("Gorusme_Yapan"), k.personel);
  }
  if (!k.stokKodu.isEmpty()) {
    lines << QStringLiteral(
        "And Gorusmeler.Kayit_no in (Select Islem_no From Gorusme_Urunleri Where Stok_Kodu=:Stok_Kodu)");
    bind(QStringLiteral("Stok_Kodu"), k.stokKodu);
  }
  // The chosen order; the record number last, so equal rows come alike on
  // both engines.
  const QString tarih = QStringLiteral("Gorusmeler.Baslamasi_Ger_Tar,Gorusmeler.Baslamasi_Ger_Saat");
  const QString firma = QStringLiteral("Musteri.Ad");
  const QString sebep = QStringLiteral("Gorusmeler.Sebep");
  // The date key stands for two columns, date and then hour. "Sebep-Firma-Tarih" thus sorts by
  // Sebep, Ad, Baslamasi_Ger_Tar, Baslamasi_Ger_Saat and last Kayit_no. The final branch serves
  // "Tarih-Firma-Sebep" and also any text not recognised.
  QStringList order;
  if (k.siralama == QLatin1String("Tarih-Sebep-Firma"))
    order = QStringList{tarih, sebep, firma};
  else if (k.siralama == QLatin1String("Sebep-Firma-Tarih"))
    order = QStringList{sebep, firma, tarih};
  else if (k.siralama == QLatin1String("Firma-Sebep-Tarih"))
    order = QStringList{firma, sebep, tarih};
  else
    order = QStringList{tarih, firma, sebep};
  order << QStringLiteral("Gorusmeler.Kayit_no");
  lines << QStringLiteral("Order By ") + order.join(QLatin1Char(','));
  out.sql = lines.join(QLatin1Char('\n'));
  return out;
}

// QueryGorusme and ADOQueryPlan are references into the datasets owned by sonuc_ and plan_.
// Members are initialised in the order of their declaration, so the two owners must stay declared
// before the references.
TFormRandevu_Ara::TFormRandevu_Ara(QWidget* parent)
    : QDialog(parent),
      sonuc_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      plan_(std::make_unique<Dataset>(&DataModule1->ADOZNT)),
      QueryGorusme(*sonuc_),
      ADOQueryPlan(*plan_) {
  setObjectName(QStringLiteral("FormRandevu_Ara"));
  setWindowTitle(QStringLiteral("Randevu Ara"));
  resize(1100, 720);
  // The planner's query takes only the day, not the search criteria: it shows all meetings of that
  // day, including ones the list leaves out. Its text stays fixed; openPlan changes just the two
  // parameters.
  ADOQueryPlan.setSql(
      QStringLiteral("Select * from Gorusmeler\nWhere Baslamasi_Ger_Tar>=:Tarih1 and Baslamasi_Ger_Tar<:Tarih2\n"
                     "Order By Baslamasi_Ger_Saat,Kayit_no"));

  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QGridLayout;
  int row = 0;
  // The items go in before the current text is set, because a combo box that is not editable can
  // select only a text it already holds.
  const auto combo = [this](const char* name, const QStringList& items, const QString& current) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentText(current);
    return c;
  };
  // Apart from "Farketmez", these texts are the lookup keys in Randevu_Ara_Sorgusu. Together with
  // today's date in both boxes, the preset kind makes the first search list the meetings due to
  // start today.
  ComboBoxTarih = combo("ComboBoxTarih",
                        {QStringLiteral("Farketmez"), rndAraL("Alınma Tarihi"), rndAraL("Başlaması Gereken Tarih"),
                         rndAraL("Başlama Tarihi"), rndAraL("Bitiş Tarihi")},
                        rndAraL("Başlaması Gereken Tarih"));
  dxDateEditTarih1 = dateEdit(this, "dxDateEditTarih1");
  dxDateEditTarih2 = dateEdit(this, "dxDateEditTarih2");
  dxDateEditTarih1->setDate(QDate::currentDate());
  dxDateEditTarih2->setDate(QDate::currentDate());
  criteria->addWidget(namedLabel(this, "LabelTarih", QStringLiteral("Tarih T.")), row, 0);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(ComboBoxTarih);
    h->addWidget(dxDateEditTarih1);
    h->addWidget(dxDateEditTarih2);
    h->addStretch(1);
    criteria->addLayout(h, row++, 1, 1, 3);
  }
  EditGorusulen = readOnlyEdit(this, "EditGorusulen");
  EditSahis_No = readOnlyEdit(this, "EditSahis_No");
  // Hidden but in use: it holds the customer number that kosul() reads, while EditGorusulen shows
  // the name only.
  EditSahis_No->hide();
  EditAdres = readOnlyEdit(this, "EditAdres");
  SpeedButtonMusteri = speedButton(this, "SpeedButtonMusteri", QStringLiteral("..."), rndAraL("Görüşülen"));
  criteria->addWidget(namedLabel(this, "LabelGorusulen", rndAraL("Görüşülen")), row, 0);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(EditGorusulen, 2);
    h->addWidget(SpeedButtonMusteri);
    h->addWidget(EditAdres, 3);
    criteria->addLayout(h, row++, 1, 1, 3);
  }
  // Takes row by reference, so each call moves the shared grid counter on and the next block of
  // controls lands below.
  const auto pair = [this, criteria, &row](const char* label, const QString& caption, QLineEdit* code, QLineEdit* name,
                                           QToolButton* button) {
    criteria->addWidget(namedLabel(this, label, caption), row, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(code, 1);
    h->addWidget(name, 2);
    h->addWidget(button);
    criteria->addLayout(h, row++, 1, 1, 3);
  };
  EditPersonel_Kodu = readOnlyEdit(this, "EditPersonel_Kodu");
  EditPersonel_Adi = readOnlyEdit(this, "EditPersonel_Adi");
  SpeedButtonPersonel = speedButton(this, "SpeedButtonPersonel", QStringLiteral("..."), QStringLiteral("Personel"));
  pair("LabelPersonel", QStringLiteral("Personel"), EditPersonel_Kodu, EditPersonel_Adi, SpeedButtonPersonel);
  EditUrun_Kodu = readOnlyEdit(this, "EditUrun_Kodu");
  EditUrun_Adi = readOnlyEdit(this, "EditUrun_Adi");
  SpeedButtonUrun = speedButton(this, "SpeedButtonUrun", QStringLiteral("..."), rndAraL("Ürün"));
  pair("LabelUrun", rndAraL("Ürün"), EditUrun_Kodu, EditUrun_Adi, SpeedButtonUrun);

  // This list and the next hold only their "any" item until fillLists reads the tables at the end
  // of the constructor.
  ComboBoxSebep = combo("ComboBoxSebep", {QStringLiteral("Hepsi")}, QStringLiteral("Hepsi"));
  ComboBoxNetice = combo("ComboBoxNetice", {QStringLiteral("Farketmez")}, QStringLiteral("Farketmez"));
  ComboBoxOnemlilik = combo("ComboBoxOnemlilik",
                            {QStringLiteral("Hepsi"), rndAraL("Yüksek"), QStringLiteral("Normal"), rndAraL("Düşük")},
                            QStringLiteral("Hepsi"));
  ComboBoxDurum = combo("ComboBoxDurum", {QStringLiteral("Hepsi"), QStringLiteral("Devam Eden"), QStringLiteral("Tamamlanan")},
                        QStringLiteral("Hepsi"));
  ComboBoxSiralama = combo("ComboBoxSiralama",
                           {QStringLiteral("Tarih-Firma-Sebep"), QStringLiteral("Tarih-Sebep-Firma"),
                            QStringLiteral("Sebep-Firma-Tarih"), QStringLiteral("Firma-Sebep-Tarih")},
                           QStringLiteral("Tarih-Firma-Sebep"));
  const auto score = [this](const char* name) {
    auto* s = new QDoubleSpinBox(this);
    s->setObjectName(QLatin1String(name));
    // The score as the rest of the program writes numbers: "2,50".
    s->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The lower end, 0, is also the starting value and means that no bound is set.
    s->setRange(0, 1e9);
    s->setDecimals(2);
    return s;
  };
  SpinEditPuan1 = score("SpinEditPuan1");
  SpinEditPuan2 = score("SpinEditPuan2");
  {
    auto* h = new QHBoxLayout;
    const auto add = [&](const char* name, const QString& caption, QWidget* w) {
      h->addWidget(namedLabel(this, name, caption));
      h->addWidget(w, 1);
    };
    add("LabelSebep", QStringLiteral("Sebep"), ComboBoxSebep);
    add("LabelNetice", QStringLiteral("Netice"), ComboBoxNetice);
    add("LabelOnemlilik", rndAraL("Önemlilik"), ComboBoxOnemlilik);
    add("LabelDurum", QStringLiteral("Durum"), ComboBoxDurum);
    criteria->addLayout(h, row++, 0, 1, 4);
    auto* h2 = new QHBoxLayout;
    h2->addWidget(namedLabel(this, "LabelPuan", QStringLiteral("Puan")));
    h2->addWidget(SpinEditPuan1);
    h2->addWidget(SpinEditPuan2);
    h2->addWidget(namedLabel(this, "LabelSiralama", rndAraL("Sıralama")));
    h2->addWidget(ComboBoxSiralama);
    h2->addStretch(1);
    criteria->addLayout(h2, row++, 0, 1, 4);
  }
  layout->addLayout(criteria);

  auto* buttons = new QHBoxLayout;
  BitBtnFilitre = namedButton(this, "BitBtnFilitre", QStringLiteral("Filitre Et"), ButtonFocus::Takes);
  BitBtnExcel = namedButton(this, "BitBtnExcel", rndAraL("Excel'e Aktar"), ButtonFocus::Takes);
  BitBtnHtml = namedButton(this, "BitBtnHtml", QStringLiteral("HTML Aktar"), ButtonFocus::Takes);
  BitBtnYazdir = namedButton(this, "BitBtnYazdir", rndAraL("Yazdır"), ButtonFocus::Takes);
  BitBtnIstatistik = namedButton(this, "BitBtnIstatistik", rndAraL("İstatistikler"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtnKapat", QStringLiteral("Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtnFilitre, BitBtnExcel, BitBtnHtml, BitBtnYazdir, BitBtnIstatistik}) buttons->addWidget(b);
  buttons->addStretch(1);
  // Never shown; it carries the mode that the registration below writes into it after
  // construction.
  LabelMod = namedLabel(this, "LabelMod", QString());
  LabelMod->hide();
  buttons->addWidget(LabelMod);
  buttons->addWidget(BitBtnKapat);
  layout->addLayout(buttons);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("SplitterPlan"));
  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  dxDBGrid1 = new DataGrid(left);
  dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
  dxDBGrid1->setReadOnly(true);
  // This column must stay first: the colouring delegate further down is installed on column 0 by
  // number.
  GridColumn durum = dxDBGrid1->makeColumn(QStringLiteral("Tamamlandi"), QStringLiteral("Durum"), 56);
  durum.checkBox = true;
  const auto masked = [this](const char* field, const QString& caption, int width, const char* mask) {
    GridColumn c = dxDBGrid1->makeColumn(QLatin1String(field), caption, width);
    c.displayFormat = QLatin1String(mask);
    return c;
  };
  dxDBGrid1->setColumns({durum, dxDBGrid1->makeColumn(QStringLiteral("Sebep"), QStringLiteral("Sebep"), 130),
                         dxDBGrid1->makeColumn(QStringLiteral("Ad"), QStringLiteral("Ad"), 150),
                         masked("Baslamasi_Ger_Tar", rndAraL("Baş. Tarih"), 112, "dd.mm.yyyy"),
                         masked("Baslamasi_Ger_Saat", rndAraL("Baş. Saat"), 70, "hh:nn"),
                         masked("Bit_Bek_Tar", QStringLiteral("Bit. Tarih"), 112, "dd.mm.yyyy"),
                         masked("Bit_Bek_Saat", QStringLiteral("Bit. Saat"), 70, "hh:nn"),
                         dxDBGrid1->makeColumn(QStringLiteral("Gor_Neticesi"), QStringLiteral("Netice"), 110)});
  dxDBGrid1->setDataset(&QueryGorusme);
  dxDBGrid1->setGroupPanelVisible(true);
  // The delegate already serving the column is fetched before it is replaced, since the new one
  // passes the real drawing on to it. A column without its own delegate falls back to the view's
  // general one.
  QAbstractItemDelegate* base = dxDBGrid1->view()->itemDelegateForColumn(0);
  if (!base) base = dxDBGrid1->view()->itemDelegate();
  // The delegate knows the row in the view, while durumColor needs the row in the dataset. With
  // grouping these can differ, so datasetRow translates on each paint.
  dxDBGrid1->view()->setItemDelegateForColumn(
      0, new RndAraDurumDelegate(
             base, [this](int viewRow) { return durumColor(dxDBGrid1->datasetRow(viewRow)); }, dxDBGrid1));
  leftLayout->addWidget(dxDBGrid1, 1);
  // The notes of the current row, under the list in blue.
  MemoAciklama = new QPlainTextEdit(left);
  MemoAciklama->setObjectName(QStringLiteral("MemoAciklama"));
  MemoAciklama->setReadOnly(true);
  MemoAciklama->setMaximumHeight(70);
  {
    QPalette p = MemoAciklama->palette();
    p.setColor(QPalette::Text, QColor(0x00, 0x00, 0xFF));
    MemoAciklama->setPalette(p);
  }
  leftLayout->addWidget(MemoAciklama);

  PlanScroll = new QScrollArea(split);
  auto* scroll = PlanScroll;
  scroll->setObjectName(QStringLiteral("ScrollPlan"));
  scroll->setWidgetResizable(true);
  // Created without a parent because the scroll area takes ownership in setWidget.
  Planlayici = new DayPlanner;
  Planlayici->setObjectName(QStringLiteral("Planlayici"));
  Planlayici->setToolTip(rndAraL("Günlük Plan"));
  scroll->setWidget(Planlayici);
  split->addWidget(left);
  split->addWidget(scroll);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);

  connectGuarded(BitBtnFilitre, &QPushButton::clicked, this, [this] { BitBtnFilitreClick(); });
  connectGuarded(BitBtnExcel, &QPushButton::clicked, this, [this] { BitBtnExcelClick(); });
  connectGuarded(BitBtnHtml, &QPushButton::clicked, this, [this] { BitBtnHtmlClick(); });
  connectGuarded(BitBtnYazdir, &QPushButton::clicked, this, [this] { BitBtnYazdirClick(); });
  connectGuarded(BitBtnIstatistik, &QPushButton::clicked, this, [this] { BitBtnIstatistikClick(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, [this] { closeWindow(this); });
  connectGuarded(SpeedButtonMusteri, &QToolButton::clicked, this, [this] { SpeedButtonMusteriClick(); });
  connectGuarded(SpeedButtonPersonel, &QToolButton::clicked, this, [this] { SpeedButtonPersonelClick(); });
  connectGuarded(SpeedButtonUrun, &QToolButton::clicked, this, [this] { SpeedButtonUrunClick(); });
  connectGuarded(dxDBGrid1->view(), &QTableView::doubleClicked, this, [this] { dxDBGrid1DblClick(); });
  connectGuarded(Planlayici, &DayPlanner::itemDoubleClicked, this, [this] { PlanlayiciDblClick(); });
  // Items are numbered from 0 and records from 1, so item 2 is record 3. This relies on the
  // planner keeping the order in which openPlan read the rows. It places ADOQueryPlan on the
  // clicked meeting before PlanlayiciDblClick reads it; while that dataset is closed, as after a
  // search without results, nothing moves.
  connect(Planlayici, &DayPlanner::currentChanged, this, [this](int i) {
    if (i >= 0 && ADOQueryPlan.active() && i < ADOQueryPlan.recordCount()) ADOQueryPlan.setRecNo(i + 1);
  });
  // Moving in the grid, opening and closing all arrive here, so the notes and planner need no
  // separate calls from the grid. The returned id is kept because the destructor must remove the
  // listener, which captures this.
  listener_ = QueryGorusme.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::Scrolled || e == DataEvent::DataSetChanged)
      guard([this] { followCurrent(); });
  });
  BitBtnYazdir->installEventFilter(this);
  installEventFilter(this);
  // Only widgets that exist by now get the filter, so new controls have to be created above this
  // line. The grid's inner view is among them, which the Enter handling in eventFilter depends on.
  // Installing the same filter twice on the print button does not make it run twice.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  guard([this] { fillLists(); });
}

// The datasets are members and are destroyed before QWidget deletes the child widgets. The
// listener and the grid are therefore detached here; otherwise the grid would still point at a
// destroyed dataset while it is being deleted.
TFormRandevu_Ara::~TFormRandevu_Ara() {
  QueryGorusme.removeListener(listener_);
  dxDBGrid1->setDataset(nullptr);
}

// Rebuilds both lists from their tables and keeps the user's choice. If the old text is no longer
// in the table, setCurrentText finds no match and the first item, the "any" one, stays selected.
void TFormRandevu_Ara::fillLists() {
  Connection& c = DataModule1->ADOZNT;
  const QString sebep = ComboBoxSebep->currentText(), netice = ComboBoxNetice->currentText();
  ComboBoxSebep->clear();
  ComboBoxSebep->addItems(rndAraList(c, QStringLiteral("Select Bas_Sebebi From Basvuru_Sebep Order By Bas_Sebebi"),
                                     QStringLiteral("Bas_Sebebi"), QStringLiteral("Hepsi")));
  ComboBoxSebep->setCurrentText(sebep);
  ComboBoxNetice->clear();
  ComboBoxNetice->addItems(
      rndAraList(c, QStringLiteral("Select Gorusme_Neticesi From Gorusme_Netice Order By Gorusme_Neticesi"),
                 QStringLiteral("Gorusme_Neticesi"), QStringLiteral("Farketmez")));
  ComboBoxNetice->setCurrentText(netice);
}

// The first search waits for the first showing, when the mode has already been set. The flag is
// raised before the search, so a failed search or a later showing, such as after minimising, does
// not start it again.
void TFormRandevu_Ara::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  guard([this] { BitBtnFilitreClick(); });
}

// Copies the controls as they stand, with no checks: the "any" items go along as plain texts and
// are sorted out by Randevu_Ara_Sorgusu. Validity of the dates is up to the caller.
Randevu_Ara_Kosul TFormRandevu_Ara::kosul() const {
  Randevu_Ara_Kosul k;
  k.tarihTuru = ComboBoxTarih->currentText();
  k.tarih1 = dxDateEditTarih1->date();
  k.tarih2 = dxDateEditTarih2->date();
  k.sahisNo = EditSahis_No->text();
  k.adres1 = EditAdres->text();
  k.personel = EditPersonel_Kodu->text();
  k.stokKodu = EditUrun_Kodu->text();
  k.sebep = ComboBoxSebep->currentText();
  k.netice = ComboBoxNetice->currentText();
  k.onemlilik = ComboBoxOnemlilik->currentText();
  k.durum = ComboBoxDurum->currentText();
  k.puan1 = SpinEditPuan1->value();
  k.puan2 = SpinEditPuan2->value();
  k.siralama = ComboBoxSiralama->currentText();
  return k;
}

void TFormRandevu_Ara::BitBtnFilitreClick() {
  const Randevu_Ara_Kosul k = kosul();
  // Checked before the dataset is closed, so a bad date leaves the previous result on screen. With
  // "Farketmez" the dates are not used and may be empty.
  if (k.tarihTuru != QLatin1String("Farketmez") && (!k.tarih1.isValid() || !k.tarih2.isValid()))
    throw UserError(rndAraL("Lütfen Geçerli Bir Tarih Giriniz...!"));
  const Randevu_Ara_Sorgu s = Randevu_Ara_Sorgusu(k);
  Dataset& q = QueryGorusme;
  // Closed first, then given the new text, and only then the parameters that this text names.
  q.close();
  q.setSql(s.sql);
  for (const auto& [name, value] : s.params) q.setParam(name, value);
  // Forgetting the day and closing the plan forces followCurrent to read the planner again even if
  // the new result starts on the same day, since meetings may have changed meanwhile. It must
  // happen before open(), whose event can already lead to followCurrent.
  planDate_ = QDate();
  ADOQueryPlan.close();
  q.open();
  followCurrent();
}

// Goes by the stored text, as the search does: "True" is lime, "False" yellow. An empty or other
// value, a negative row or an absent field gives an invalid colour, which paint() takes as no
// fill.
QColor TFormRandevu_Ara::durumColor(int row) const {
  Dataset& q = QueryGorusme;
  const Field* f = q.findField(QStringLiteral("Tamamlandi"));
  if (row < 0 || !f || f->index() < 0) return {};
  const QString v = q.valueAt(row, f->index()).toString();
  if (v == QLatin1String("True")) return QColor(0x00, 0xFF, 0x00);   // lime
  if (v == QLatin1String("False")) return QColor(0xFF, 0xFF, 0x00);  // yellow
  return {};
}

// The notes and the planner follow the current row; the planner is read
// again only for another day (or after a new search).
void TFormRandevu_Ara::followCurrent() {
  Dataset& q = QueryGorusme;
  // A closed or empty result clears the notes and leaves the planner alone, as there is no day to
  // follow.
  const bool onRow = q.active() && !q.isEmpty();
  MemoAciklama->setPlainText(onRow ? q.value(QStringLiteral("Aciklama")).toString() : QString());
  if (!onRow) return;
  const QDate day = q.value(QStringLiteral("Baslamasi_Ger_Tar")).toDateTime().date();
  // The day is compared so that moving between meetings of one day does not query again. A row
  // without a date leaves the plan closed, so it comes through openPlan each time and only clears
  // the planner.
  if (!ADOQueryPlan.active() || day != planDate_) openPlan(day);
  // Comes after openPlan, because the key can be found only among the items of the row's own day.
  Planlayici->setCurrentKey(q.value(QStringLiteral("Kayit_no")));
  // The current item in sight, else the start of the working day.
  const QRect r = Planlayici->itemRect(Planlayici->currentIndex());
  // The fallback is the header plus the slots before the working day. With a header of 20, slots
  // of 24 pixels and a first active slot of 16, y would be 20+16*24=404.
  const int y = r.isValid() ? r.top() : Planlayici->headerHeight() + DayPlanner::kActiveFirst * Planlayici->slotHeight();
  // The vertical margin keeps the item off the edge: in a view 300 pixels high, it asks for 100
  // pixels of space around y.
  PlanScroll->ensureVisible(0, y, 0, PlanScroll->viewport()->height() / 3);
}

// Loads one day into the planner. An invalid day empties the planner and leaves ADOQueryPlan
// closed, which showDetail and the planner's selection handler both check for.
void TFormRandevu_Ara::openPlan(const QDate& day) {
  Dataset& p = ADOQueryPlan;
  p.close();
  planDate_ = day;
  Planlayici->setDate(day);
  if (!day.isValid()) {
    Planlayici->clear();
    return;
  }
  p.setParam(QStringLiteral("Tarih1"), dayBegins(day));
  p.setParam(QStringLiteral("Tarih2"), dayAfter(day));
  p.open();
  QVector<DayPlanner::Item> items;
  for (p.first(); !p.eof(); p.next()) {
    DayPlanner::Item it;
    // The same key that followCurrent passes to setCurrentKey; it links a planner item to its row
    // in the list.
    it.key = p.value(QStringLiteral("Kayit_no"));
    it.start = p.value(QStringLiteral("Baslamasi_Ger_Saat")).toDateTime().time();
    it.end = p.value(QStringLiteral("Bit_Bek_Saat")).toDateTime().time();
    it.subject = p.value(QStringLiteral("Sebep")).toString();
    it.notes = p.value(QStringLiteral("Aciklama")).toString();
    items << it;
  }
  // The loop ends past the last row. Going back to the first one gives a double click a valid
  // record even when no selection has moved the cursor.
  p.first();
  Planlayici->setItems(items);
}

// Serves the list and the planner alike, since both queries return the Gorusmeler columns read
// here. Without a current row it does nothing.
void TFormRandevu_Ara::showDetail(Dataset& q) {
  if (!q.active() || q.isEmpty()) return;
  // Gives, for example, "{Sebep} dd.MM.yyyy  09:30-10:15"; with no end time the text stops after
  // the dash, "09:30-".
  const QString caption = QLatin1Char('{') + q.value(QStringLiteral("Sebep")).toString() + QStringLiteral("} ") +
                          q.value(QStringLiteral("Baslamasi_Ger_Tar")).toDateTime().date().toString(QStringLiteral("dd.MM.yyyy")) +
                          QStringLiteral("  ") + rndAraTime(q.value(QStringLiteral("Baslamasi_Ger_Saat"))) +
                          QLatin1Char('-') + rndAraTime(q.value(QStringLiteral("Bit_Bek_Saat")));
  WindowRequest r{QStringLiteral("TFormRandevu_Ayrt")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.key = q.value(QStringLiteral("Kayit_no"));
  r.caption = caption;
  r.askedBy = caption;
  windows::exec(r);
}

void TFormRandevu_Ara::dxDBGrid1DblClick() {
  Dataset& q = QueryGorusme;
  if (!q.active() || q.isEmpty()) return;
  // In pick mode the record number is stored as the "choice" property before accept(), so it is in
  // place when the dialog reports acceptance. Otherwise the same double click shows the detail.
  if (LabelMod->text() == QLatin1String(kRndAraMod)) {
    setProperty("choice", q.value(QStringLiteral("Kayit_no")));
    accept();
    return;
  }
  showDetail(q);
}

// Opens the detail in pick mode too; a meeting can be picked only from the list.
void TFormRandevu_Ara::PlanlayiciDblClick() { showDetail(ADOQueryPlan); }

void TFormRandevu_Ara::BitBtnExcelClick() { gridExcelKaydet(dxDBGrid1, windowTitle()); }

void TFormRandevu_Ara::BitBtnHtmlClick() { gridHtmlKaydet(dxDBGrid1, windowTitle()); }

void TFormRandevu_Ara::BitBtnYazdirClick() {
  QString sablon;
  // A false return ends the command with nothing previewed; otherwise sablon holds the template to
  // use.
  if (!Rapor_Yukle(this, QStringLiteral("Randevu Listesi"), sablon)) return;
  Report report = Rapor_Sablonu(sablon);
  report.setDataset(&QueryGorusme);
  report.preview(this);
}

// Takes one fixed template without asking, unlike the left click, and hands it the current search
// result as its data.
void TFormRandevu_Ara::BitBtnYazdirRightClick() {
  Report report = Rapor_Sablonu(QStringLiteral("Randevu_ListesiX"));
  report.setDataset(&QueryGorusme);
  report.design(this);
}

void TFormRandevu_Ara::BitBtnIstatistikClick() {
  WindowRequest r{QStringLiteral("TFormGrs_Ist")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = BitBtnIstatistik->text();
  windows::exec(r);
}

// Cancelled, a picker clears its boxes, and so drops its criterion.
void TFormRandevu_Ara::SpeedButtonMusteriClick() {
  WindowRequest r{QStringLiteral("TFormAdres_Cari_Ara")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = rndAraL("Görüşülen");
  QVariant chosen;
  const bool ok = windows::exec(r, &chosen) == QDialog::Accepted;
  // Anything but acceptance leaves the map empty, and that one test then clears all three boxes.
  const QVariantMap row = ok ? chosen.toMap() : QVariantMap();
  EditSahis_No->setText(row.isEmpty() ? QString() : Secilen_Alan(row, QStringLiteral("Cari_Kod")).toString());
  EditGorusulen->setText(row.isEmpty() ? QString()
                                       : Secilen_Alan(row, QStringLiteral("Ad")).toString() + QLatin1Char(' ') +
                                             Secilen_Alan(row, QStringLiteral("Soyad")).toString());
  // The address is a criterion as well, not just a display: kosul() passes it on as adres1. A
  // person without an address adds no such condition, so all of that person's meetings are found.
  EditAdres->setText(row.isEmpty() ? QString() : Secilen_Alan(row, QStringLiteral("Adres1_1")).toString());
}

void TFormRandevu_Ara::SpeedButtonPersonelClick() {
  WindowRequest r{QStringLiteral("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.askedBy = QStringLiteral("Personel");
  QVariant chosen;
  QVariantMap row;
  // The result is used only if it was accepted and really is a map. On an empty map value() gives
  // an empty text, which clears the code and so drops the criterion.
  if (windows::exec(r, &chosen) == QDialog::Accepted && chosen.type() == QVariant::Map) row = chosen.toMap();
  EditPersonel_Kodu->setText(row.value(QStringLiteral("Eleman_Kodu")).toString());
  EditPersonel_Adi->setText(row.isEmpty() ? QString()
                                          : row.value(QStringLiteral("Eleman_Adi")).toString() + QLatin1Char(' ') +
                                                row.value(QStringLiteral("Eleman_Soyadi")).toString());
}

void TFormRandevu_Ara::SpeedButtonUrunClick() {
  StockPick pick;
  pick.owner = this;
  // value(0) yields an empty code if the list is empty. That clears both boxes and skips the query
  // for the name, which is for display; the search uses the code alone.
  const QString code = pickStock(pick).value(0);
  EditUrun_Kodu->setText(code);
  EditUrun_Adi->setText(code.isEmpty() ? QString()
                                       : DataModule1->ADOZNT
                                             .scalar(QStringLiteral("Select Mal_Adi From Stok Where Mal_Kodu=:Mal_Kodu"),
                                                     {{QStringLiteral("Mal_Kodu"), code}})
                                             .toString());
}

// Esc closes; Enter in the list acts as a double click; releasing the right
// button on "Yazdır" opens the list template in the designer.
bool TFormRandevu_Ara::eventFilter(QObject* watched, QEvent* event) {
  // Tested before the rest, so Esc is handled the same way whichever child has the focus.
  if (escapeCloses(this, event)) return true;
  // QPushButton sends clicked for the left button only, so the right one is caught here. Returning
  // true ends the event at this point.
  if (watched == BitBtnYazdir && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    guard([this] { BitBtnYazdirRightClick(); });
    return true;
  }
  // The keypad flag is masked out because the Enter key of the number pad carries it; Enter with
  // Ctrl, Shift or Alt passes through. Returning true keeps the key from the view and from the
  // dialog, where Enter could press a default button.
  if (event->type() == QEvent::KeyPress && watched == dxDBGrid1->view()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      guard([this] { dxDBGrid1DblClick(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The factory only builds the window and notes the mode; nothing is searched until it is shown.
// Without a mode LabelMod stays empty and a double click in the list opens the detail.
void registerRandevu_AraWindows() {
  windows::registerWindow(QStringLiteral("TFormRandevu_Ara"), [](const WindowRequest& request) -> QWidget* {
    auto* w = new TFormRandevu_Ara(request.owner);
    if (!request.mode.isEmpty()) w->LabelMod->setText(request.mode);
    return w;
  });
}

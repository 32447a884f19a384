#include "reports/Grafik_Satis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <iterator>
#include <cmath>

#include "data/Globals.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"

using namespace QtCharts;

namespace {

const char* const kGsOrtalama = "Ort. Sat.";
// The marks of "Değerler", in the group's order.
enum GsIsaret { GsDeger = 0, GsYuzde = 1, GsDegerYuzde = 2, GsYok = 3 };
// Marks sit this many pixels above their bar (the arrow's length).
const int kGsOkBoyu = 8;
const QColor kGsBarRengi(Qt::red);
// The bars' colours in turn: red, green, yellow, blue, gray, fuchsia, teal,
// navy, maroon, lime, olive, purple, silver, aqua.
const QColor kGsRenkler[] = {QColor(255, 0, 0),   QColor(0, 128, 0),     QColor(255, 255, 0), QColor(0, 0, 255),
                             QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128), QColor(0, 0, 128),
                             QColor(128, 0, 0),   QColor(0, 255, 0),     QColor(128, 128, 0), QColor(128, 0, 128),
                             QColor(192, 192, 192), QColor(0, 255, 255)};
const int kGsRenkliEnFazla = 200;

QString gsFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#.0,0") : Fiyat_Formati; }

// A value as a number on the chart's scale: dates as days since
// 30.12.1899 (the system's date numbers), text read as a number (0 when
// it is none), an empty value 0.
double gsSayi(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return 0;
  if (v.type() == QVariant::DateTime || v.type() == QVariant::Date) {
    const QDateTime t = v.toDateTime();
    const QDateTime sifir(QDate(1899, 12, 30), QTime(0, 0));
    return double(sifir.msecsTo(t)) / 86400000.0;
  }
  if (v.type() == QVariant::String) {
    if (const auto n = displayformat::parseNumber(v.toString())) return *n;
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? d : 0;
  }
  return v.toDouble();
}

// An X value's text under its bar: dates as the short date.
QString gsEtiket(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  if (v.type() == QVariant::DateTime || v.type() == QVariant::Date) {
    const QDateTime t = v.toDateTime();
    return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("dd.MM.yyyy"))
                                   : t.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
  }
  if (v.type() == QVariant::Double) return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

// X ascending: numbers and dates by their value, text as text; a missing
// value first.
bool gsOnce(const QVariant& a, const QVariant& b) {
  const bool sayisal = a.type() != QVariant::String && b.type() != QVariant::String;
  if (a.isNull() != b.isNull()) return a.isNull();
  if (sayisal) return gsSayi(a) < gsSayi(b);
  return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

// Category texts are one per bar: a repeated X text gets zero-width spaces
// so it shows the same and still names a bar of its own.
QStringList gsTekil(const QStringList& etiketler) {
  QStringList out;
  for (QString e : etiketler) {
    while (out.contains(e)) e += QChar(0x200B);
    out << e;
  }
  return out;
}

// A field's name as the statement spells it: PostgreSQL hands result
// columns back in lower case, the lists show them as the query names them.
QString gsAlanAdi(const Dataset& kaynak, const QString& ad) {
  if (ad != ad.toLower()) return ad;
  const QRegularExpression kelime(QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(ad)),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  // The alias after "As" first, else the first mention.
  const QRegularExpression takma(QStringLiteral("\\bAs\\s+(%1)(?![\\w])").arg(QRegularExpression::escape(ad)),
                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  if (const auto m = takma.match(kaynak.sql()); m.hasMatch()) return m.captured(1);
  if (const auto m = kelime.match(kaynak.sql()); m.hasMatch()) return m.captured(0);
  return ad;
}

}  // namespace

TFormGrafik_Satis::TFormGrafik_Satis(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormGrafik_Satis"));
  setWindowTitle(QStringLiteral("Grafik Gösterim"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(1000, 650);
  setWindowState(windowState() | Qt::WindowMaximized);

  auto* chart = new QChart;
  chart->setObjectName(QStringLiteral("DBChart1"));
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  chart->legend()->setAlignment(Qt::AlignRight);
  view_ = new QChartView(chart, this);
  view_->setObjectName(QStringLiteral("ChartView1"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setRubberBand(QChartView::RectangleRubberBand);
  connect(chart, &QChart::plotAreaChanged, this, [this] { isaretleriYerlestir(); });

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(180);
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setMinimumWidth(180);
  BitBtnCiz = namedButton(this, "BitBtn1", QStringLiteral("Grafiği Çiz"), ButtonFocus::Takes);
  BitBtnYazdir = namedButton(this, "BitBtn2", QStringLiteral("Yazdır"), ButtonFocus::Takes);
  BitBtnKapat = namedButton(this, "BitBtn3", QStringLiteral("Kapat"), ButtonFocus::Takes);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* sag = new QVBoxLayout(Panel2);
  sag->setContentsMargins(0, 0, 0, 0);
  RadioGroup1 = radioGroup(Panel2, "RadioGroup1", QStringLiteral("Değerler"),
                           {QStringLiteral("Değer"), QStringLiteral("Yüzde"), QStringLiteral("Değer ve Yüzde"),
                            QStringLiteral("Yok")},
                           GsDeger);
  CheckBox1 = new QCheckBox(QStringLiteral("3D Görüntü Biçimli"), Panel2);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // A new choice of marks shows at once on the bars drawn.
  for (QRadioButton* b : RadioGroup1->findChildren<QRadioButton*>())
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) isaretleriYerlestir();
    });
  sag->addWidget(RadioGroup1);
  sag->addWidget(CheckBox1);
  sag->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  auto* ust = new QHBoxLayout;
  ust->addWidget(view_, 1);
  ust->addWidget(Panel2);
  layout->addLayout(ust, 1);
  auto* alt = new QHBoxLayout;
  alt->addWidget(namedLabel(this, "Label1", QStringLiteral("X")));
  alt->addWidget(ComboBox1);
  alt->addWidget(namedLabel(this, "Label2", QStringLiteral("Y")));
  alt->addWidget(ComboBox2);
  alt->addWidget(BitBtnCiz);
  alt->addStretch(1);
  alt->addWidget(BitBtnYazdir);
  alt->addWidget(BitBtnKapat);
  layout->addLayout(alt);

  connectGuarded(BitBtnCiz, &QPushButton::clicked, this, [this] { Grafigi_Ciz(); });
  connectGuarded(BitBtnYazdir, &QPushButton::clicked, this, [this] { Yazdir(); });
  connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFormGrafik_Satis::~TFormGrafik_Satis() = default;

QChart* TFormGrafik_Satis::chart() const { return view_->chart(); }

void TFormGrafik_Satis::setAnaliz(Dataset* kaynak, const QString& aileMetni) {
  kaynak_ = kaynak;
  aile_ = aileMetni;
  QStringList alanlar;
  if (kaynak)
    for (Field* f : kaynak->fields()) alanlar << gsAlanAdi(*kaynak, f->fieldName());
  alanlar << QString();
  for (QComboBox* c : {ComboBox1, ComboBox2}) {
    c->clear();
    c->addItems(alanlar);
  }
}

void TFormGrafik_Satis::isaretleriSil() {
  for (QGraphicsSimpleTextItem* i : isaretler_) delete i;
  isaretler_.clear();
}

// Everything drawn so far goes: series, their axes and the marks.
void TFormGrafik_Satis::temizle() {
  isaretleriSil();
  QChart* c = chart();
  c->removeAllSeries();
  for (QAbstractAxis* a : c->axes()) {
    c->removeAxis(a);
    delete a;
  }
  bars_ = nullptr;
  barDegerleri_.clear();
  cizgiler_.clear();
  kategoriler_.clear();
}

void TFormGrafik_Satis::Grafigi_Ciz() {
  temizle();
  QChart* c = chart();
  const bool ucBoyut = CheckBox1->isChecked();
  c->setDropShadowEnabled(ucBoyut);

  // The rows by their X value, ascending (a list without a field: row order).
  struct Nokta {
    QVariant x;
    double y;
  };
  QVector<Nokta> noktalar;
  const QString xAlan = ComboBox1->currentText(), yAlan = ComboBox2->currentText();
  Dataset* k = kaynak_;
  if (k && k->active()) {
    if (k->restToRead()) k->readRest();
    const Field* xf = xAlan.isEmpty() ? nullptr : k->findField(xAlan);
    const Field* yf = yAlan.isEmpty() ? nullptr : k->findField(yAlan);
    for (int r = 0; r < k->recordCount(); ++r)
      noktalar.append({xf ? k->valueAt(r, xf->index()) : QVariant(r + 1),
                       yf ? gsSayi(k->valueAt(r, yf->index())) : 0.0});
  }
  std::stable_sort(noktalar.begin(), noktalar.end(), [](const Nokta& a, const Nokta& b) { return gsOnce(a.x, b.x); });

  QStringList etiketler;
  QVector<QPointF> ortalama;
  for (int i = 0; i < noktalar.size(); ++i) {
    barDegerleri_.append(noktalar[i].y);
    etiketler << gsEtiket(noktalar[i].x);
    ortalama.append(QPointF(i, noktalar[i].y));
  }
  const auto boya = [ucBoyut](QBarSet* set, const QColor& renk) {
    set->setColor(renk);
    set->setPen(Qt::NoPen);
    if (!ucBoyut) return;
    QLinearGradient g(0, 0, 1, 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, renk.lighter(170));
    g.setColorAt(1, renk.darker(160));
    set->setBrush(g);
  };
  // Each bar in a colour of its own: a stacked series of one set per bar
  // holding that bar's value at its place. Beyond kGsRenkliEnFazla bars
  // (the sets grow with the square of the bars) all bars are red.
  const int n = noktalar.size();
  if (n > 0 && n <= kGsRenkliEnFazla) {
    bars_ = new QStackedBarSeries;
    for (int i = 0; i < n; ++i) {
      auto* set = new QBarSet(etiketler[i]);
      for (int j = 0; j < i; ++j) set->append(0);
      set->append(noktalar[i].y);
      boya(set, kGsRenkler[i % int(std::size(kGsRenkler))]);
      bars_->append(set);
    }
  } else {
    bars_ = new QBarSeries;
    auto* set = new QBarSet(aile_);
    for (const Nokta& p : noktalar) set->append(p.y);
    boya(set, kGsBarRengi);
    bars_->append(set);
  }
  bars_->setName(aile_);
  c->addSeries(bars_);
  // The legend names the series once, under the family.
  const QList<QLegendMarker*> isaretler = c->legend()->markers(bars_);
  for (int i = 0; i < isaretler.size(); ++i) {
    if (i > 0) {
      isaretler[i]->setVisible(false);
      continue;
    }
    isaretler[i]->setLabel(aile_);
    isaretler[i]->setBrush(kGsBarRengi);
  }
  eksenleriKur(gsTekil(etiketler));
  ortalamaCiz(ortalama);
  // The axes and the legend laid out now, the marks placed over them.
  if (QGraphicsLayout* l = c->layout()) l->activate();
  isaretleriYerlestir();
}

void TFormGrafik_Satis::sadeceCizgiler() {
  ComboBox1->hide();
  ComboBox2->hide();
  for (const char* l : {"Label1", "Label2"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(l))) w->hide();
  BitBtnCiz->hide();
  Panel2->hide();
  temizle();
}

void TFormGrafik_Satis::cizgiEkle(const QString& baslik, const QColor& renk, Dataset* kaynak, const QString& xAlan,
                                  const QString& yAlan) {
  Cizgi cizgi{new QLineSeries, {}, {}};
  cizgi.seri->setName(baslik);
  QPen pen(renk);
  pen.setWidth(2);
  cizgi.seri->setPen(pen);
  if (kaynak && kaynak->active()) {
    if (kaynak->restToRead()) kaynak->readRest();
    const Field* xf = kaynak->findField(xAlan);
    const Field* yf = kaynak->findField(yAlan);
    for (int r = 0; r < kaynak->recordCount(); ++r) {
      cizgi.x << (xf ? gsEtiket(kaynak->valueAt(r, xf->index())) : QString::number(r + 1));
      cizgi.y << (yf ? gsSayi(kaynak->valueAt(r, yf->index())) : 0.0);
    }
  }
  // The X texts of every line in the order they first come.
  QStringList kategoriler = kategoriler_;
  for (const QString& x : cizgi.x)
    if (!kategoriler.contains(x)) kategoriler << x;
  cizgiler_.append(cizgi);
  chart()->addSeries(cizgi.seri);
  eksenleriKur(kategoriler);
  cizgileriYerlestir();
}

void TFormGrafik_Satis::ortalamaKaynagi(const QString& baslik) {
  ortalamaBaslik_ = baslik;
  cizgileriYerlestir();
}

// The lines' points on the categories of their X texts, then the average
// line over its source.
void TFormGrafik_Satis::cizgileriYerlestir() {
  QVector<QPointF> kaynak;
  for (const Cizgi& c : cizgiler_) {
    QVector<QPointF> noktalar;
    for (int i = 0; i < c.x.size(); ++i) noktalar.append(QPointF(kategoriler_.indexOf(c.x[i]), c.y[i]));
    c.seri->replace(noktalar);
    if (!ortalamaBaslik_.isEmpty() && c.seri->name() == ortalamaBaslik_) kaynak = noktalar;
  }
  if (!ortalamaBaslik_.isEmpty()) ortalamaCiz(kaynak);
}

// "Ort. Sat.": the mean of the source's values at each of its points, a
// black line of width 2 (made again on each drawing, the last series).
void TFormGrafik_Satis::ortalamaCiz(const QVector<QPointF>& noktalar) {
  QChart* c = chart();
  for (QAbstractSeries* s : c->series())
    if (s->name() == QLatin1String(kGsOrtalama)) {
      c->removeSeries(s);
      delete s;
    }
  auto* ort = new QLineSeries;
  ort->setName(QString::fromUtf8(kGsOrtalama));
  QPen pen(Qt::black);
  pen.setWidth(2);
  ort->setPen(pen);
  if (!noktalar.isEmpty()) {
    double toplam = 0;
    for (const QPointF& p : noktalar) toplam += p.y();
    const double ortalama = toplam / noktalar.size();
    for (const QPointF& p : noktalar) ort->append(p.x(), ortalama);
  }
  c->addSeries(ort);
  for (QAbstractAxis* a : c->axes()) ort->attachAxis(a);
}

// The X axis of the categories and a Y axis over every value drawn, 0
// included; each series on both.
void TFormGrafik_Satis::eksenleriKur(const QStringList& kategoriler) {
  QChart* c = chart();
  kategoriler_ = kategoriler;
  for (QAbstractAxis* a : c->axes()) {
    for (QAbstractSeries* s : c->series())
      if (s->attachedAxes().contains(a)) s->detachAxis(a);
    c->removeAxis(a);
    delete a;
  }
  auto* x = new QBarCategoryAxis;
  x->setObjectName(QStringLiteral("EksenX"));
  x->append(kategoriler.isEmpty() ? QStringList{QString()} : kategoriler);
  auto* y = new QValueAxis;
  y->setObjectName(QStringLiteral("EksenY"));
  double lo = 0, hi = 0;
  for (double v : barDegerleri_) lo = std::min(lo, v), hi = std::max(hi, v);
  for (const Cizgi& cz : cizgiler_)
    for (double v : cz.y) lo = std::min(lo, v), hi = std::max(hi, v);
  if (hi <= lo) hi = lo + 1;
  y->setRange(lo, hi + (hi - lo) * 0.08);  // room for the marks
  y->applyNiceNumbers();
  y->setLabelFormat(QStringLiteral("%.10g"));  // whole numbers without a decimal part
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  // A zoom (a rectangle dragged over the chart) moves the marks with the bars.
  connect(x, &QBarCategoryAxis::rangeChanged, this, [this] { isaretleriYerlestir(); });
  connect(y, &QValueAxis::rangeChanged, this, [this] { isaretleriYerlestir(); });
  for (QAbstractSeries* s : c->series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

// The marks of "Değerler" over each bar: the value, the share of the
// bars' total, both, or none.
void TFormGrafik_Satis::isaretleriYerlestir() {
  isaretleriSil();
  if (!bars_ || bars_->count() == 0) return;
  const int secim = radioIndex(RadioGroup1);
  if (secim == GsYok) return;
  double toplam = 0;
  for (double v : barDegerleri_) toplam += v;
  QChart* c = chart();
  for (int i = 0; i < barDegerleri_.size(); ++i) {
    const double v = barDegerleri_[i];
    const QString deger = displayformat::formatNumber(gsFiyatFormati(), v);
    const QString yuzde =
        QStringLiteral("%") + displayformat::formatNumber(QStringLiteral("0.##"), toplam == 0 ? 0 : v * 100 / toplam);
    QString metin = secim == GsYuzde ? yuzde : secim == GsDegerYuzde ? deger + QLatin1Char(' ') + yuzde : deger;
    auto* item = new QGraphicsSimpleTextItem(metin, c);
    item->setData(0, QStringLiteral("isaret"));
    const QPointF ust = c->mapToPosition(QPointF(i, std::max(0.0, v)), bars_);
    const QRectF r = item->boundingRect();
    item->setPos(ust.x() - r.width() / 2, ust.y() - kGsOkBoyu - r.height());
    item->setZValue(10);
    item->setVisible(c->plotArea().adjusted(-1, -1, 1, 1).contains(ust));  // a bar zoomed out of sight
    isaretler_.append(item);
  }
}

QStringList TFormGrafik_Satis::isaretler() const {
  QStringList out;
  for (const QGraphicsSimpleTextItem* i : isaretler_) out << i->text();
  return out;
}

bool TFormGrafik_Satis::Yazdir() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  if (dialogs::exec(dialog) != QDialog::Accepted) return false;
  QPainter painter;
  if (!painter.begin(&printer)) {
    dialogs::error(printer.outputFormat() == QPrinter::PdfFormat
                       ? QStringLiteral("PDF dosyası yazılamadı: %1").arg(printer.outputFileName())
                       : QStringLiteral("Grafik yazıcıya gönderilemedi: %1").arg(printer.printerName()),
                   QStringLiteral("Yazdır"));
    return false;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  // The axes and the legend laid out for what was drawn last.
  if (QGraphicsLayout* l = chart()->layout()) l->activate();
  const QRect sayfa = painter.viewport();
  // The chart at its size on the screen, scaled onto the page whole.
  QSize boyut = view_->viewport()->size();
  if (boyut.width() < 200 || boyut.height() < 150) boyut = QSize(1000, 600);
  const double olcek = std::min(double(sayfa.width()) / boyut.width(), double(sayfa.height()) / boyut.height());
  painter.scale(olcek, olcek);
  view_->render(&painter, QRectF(QPointF(0, 0), QSizeF(boyut)), QRect(QPoint(0, 0), boyut));
  painter.end();
  return true;
}

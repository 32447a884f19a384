// The chart window over an analysis result on a whole company of each
// engine: the field lists, the bars in X order with their marks, the
// average line, drawing again, the 3D choice, Esc and the printed page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>

#include "TestSupport.h"
#include "documents/LinePickFixture.h"
#include "platform/Dataset.h"
#include "platform/NamedControls.h"
#include "reports/Grafik_Satis.h"

using namespace QtCharts;

namespace {

class GrafikSatis : public LinePickTest {
 protected:
  void SetUp() override {
    LinePickTest::SetUp();
    if (HasFatalFailure()) return;
    db->exec(L("CREATE TABLE Grafik_Deneme (Ay varchar(4), Tarih timestamp, Kalan float, Adet integer)"));
    // Rows out of X order: the months, and days whose text order is not
    // their date order.
    const struct {
      const char* ay;
      QDate tarih;
      double kalan;
      int adet;
    } rows[] = {{"03", QDate(2025, 12, 31), 30, 3}, {"01", QDate(2026, 1, 5), 10, 1}, {"02", QDate(2025, 11, 2), 20, 2}};
    for (const auto& r : rows)
      db->exec(L("INSERT INTO Grafik_Deneme (Ay, Tarih, Kalan, Adet) VALUES (:a, :t, :k, :n)"),
               {{L("a"), L(r.ay)}, {L("t"), QDateTime(r.tarih, QTime(0, 0))}, {L("k"), r.kalan}, {L("n"), r.adet}});
    sonuc.setConnection(&DataModule1->ADOZNT);
    sonuc.setSql(L("Select Ay, Tarih, Kalan, Adet From Grafik_Deneme"));
    sonuc.open();
  }

  // Picks a field in a list as the user does: by its text.
  static void sec(QComboBox* c, const char* alan) {
    const int i = c->findText(L(alan));
    ASSERT_GE(i, 0) << alan;
    c->setCurrentIndex(i);
  }

  static QStringList kategoriler(QChart* c) {
    for (QAbstractAxis* a : c->axes(Qt::Horizontal))
      if (auto* x = qobject_cast<QBarCategoryAxis*>(a)) return x->categories();
    return {};
  }
  static QStringList adlar(QChart* c) {
    QStringList out;
    for (QAbstractSeries* s : c->series()) out << s->name();
    return out;
  }
  // The bars' values in their order: one set of all bars, or a set per bar
  // holding its value at its place and nothing before it.
  static QString barlar(QChart* c) {
    auto* b = qobject_cast<QAbstractBarSeries*>(c->series().value(0));
    if (!b) return L("no bars");
    QStringList out;
    if (qobject_cast<QBarSeries*>(b)) {
      if (b->count() != 1) return L("not one set");
      for (int i = 0; i < b->barSets()[0]->count(); ++i) out << QString::number(b->barSets()[0]->at(i));
      return out.join(L(","));
    }
    for (int i = 0; i < b->count(); ++i) {
      const QBarSet* set = b->barSets()[i];
      if (set->count() != i + 1) return L("set %1 has %2 values").arg(i).arg(set->count());
      for (int j = 0; j < i; ++j)
        if (set->at(j) != 0) return L("set %1 has a value at %2").arg(i).arg(j);
      out << QString::number(set->at(i));
    }
    return out.join(L(","));
  }
  // The legend's entries shown.
  static QStringList legend(QChart* c) {
    QStringList out;
    for (QLegendMarker* m : c->legend()->markers())
      if (m->isVisible()) out << m->label();
    return out;
  }
  static QString noktalar(QAbstractSeries* s) {
    auto* l = qobject_cast<QLineSeries*>(s);
    if (!l) return L("not a line");
    QStringList out;
    for (const QPointF& p : l->pointsVector()) out << QString::number(p.x()) + L(":") + QString::number(p.y());
    return out.join(L(","));
  }

  Dataset sonuc;
};
BALMO_ON_BOTH_ENGINES(GrafikSatis);

}  // namespace

// Both lists offer the result's fields and an empty item. "Grafiği Çiz"
// draws one bar per row in X order, titled with the family, and the
// average line "Ort. Sat." at the bars' mean across them; drawing again by
// other fields replaces both. Dates are ordered as dates, not as their text.
TEST_P(GrafikSatis, TheBarsFollowTheChosenFieldsWithTheirAverage) {
  TFormGrafik_Satis w;
  w.setAnaliz(&sonuc, L("Satış"));
  const QStringList alanlar{L("Ay"), L("Tarih"), L("Kalan"), L("Adet"), QString()};
  for (QComboBox* c : {w.ComboBox1, w.ComboBox2}) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    EXPECT_EQ(items, alanlar);
  }
  EXPECT_EQ(w.windowTitle(), L("Grafik Gösterim"));
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  showActive(&w);

  const struct {
    const char* x;
    const char* y;
    QStringList kategoriler;
    const char* barlar;
    const char* ortalama;
  } cases[] = {
      {"Ay", "Kalan", {L("01"), L("02"), L("03")}, "10,20,30", "0:20,1:20,2:20"},
      {"Tarih", "Adet", {L("02.11.2025"), L("31.12.2025"), L("05.01.2026")}, "2,3,1", "0:2,1:2,2:2"},
      {"", "Kalan", {L("1"), L("2"), L("3")}, "30,10,20", "0:20,1:20,2:20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "/" << c.y);
    sec(w.ComboBox1, c.x);
    sec(w.ComboBox2, c.y);
    w.BitBtnCiz->click();
    QChart* chart = w.chart();
    ASSERT_EQ(adlar(chart), (QStringList{L("Satış"), L("Ort. Sat.")}));
    EXPECT_EQ(kategoriler(chart), c.kategoriler);
    EXPECT_EQ(barlar(chart), L(c.barlar));
    EXPECT_EQ(noktalar(chart->series()[1]), L(c.ortalama));
    EXPECT_EQ(legend(chart), (QStringList{L("Satış"), L("Ort. Sat.")}));
    // Each bar in a colour of its own.
    QSet<QRgb> renkler;
    for (QBarSet* set : qobject_cast<QAbstractBarSeries*>(chart->series()[0])->barSets()) renkler << set->color().rgb();
    EXPECT_EQ(renkler.size(), 3);
  }
}

// "Değerler" puts the value, the share of the total or both over each bar;
// "Yok" none. A repeated X text still gives each row its own bar.
TEST_P(GrafikSatis, TheMarksShowValuesSharesOrNothing) {
  db->exec(L("INSERT INTO Grafik_Deneme (Ay, Kalan, Adet) VALUES ('03', 40, 4)"));
  sonuc.requery();
  TFormGrafik_Satis w;
  w.setAnaliz(&sonuc, L("Satış"));
  showActive(&w);
  sec(w.ComboBox1, "Ay");
  sec(w.ComboBox2, "Kalan");
  const struct {
    int secim;
    QStringList isaretler;
  } cases[] = {
      {0, {L("10,00"), L("20,00"), L("30,00"), L("40,00")}},
      {1, {L("%10"), L("%20"), L("%30"), L("%40")}},
      {2, {L("10,00 %10"), L("20,00 %20"), L("30,00 %30"), L("40,00 %40")}},
      {3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secim);
    setRadioIndex(w.RadioGroup1, c.secim);
    w.BitBtnCiz->click();
    EXPECT_EQ(w.isaretler(), c.isaretler);
    int gorunen = 0;
    for (QGraphicsItem* i : w.chart()->childItems()) gorunen += i->data(0).toString() == L("isaret") && i->isVisible();
    EXPECT_EQ(gorunen, c.isaretler.size());
    EXPECT_EQ(barlar(w.chart()), L("10,20,30,40"));
    EXPECT_EQ(kategoriler(w.chart()).size(), 4);
  }
}

// "3D Görüntü Biçimli" shades the bars and raises the chart; off again it
// draws them flat. Esc closes the window.
TEST_P(GrafikSatis, TheThreeDChoiceShadesTheBarsAndEscCloses) {
  TFormGrafik_Satis w;
  w.setAnaliz(&sonuc, L("Satış"));
  showActive(&w);
  sec(w.ComboBox1, "Ay");
  sec(w.ComboBox2, "Kalan");
  for (const bool uc : {true, false}) {
    w.CheckBox1->setChecked(uc);
    w.BitBtnCiz->click();
    auto* b = qobject_cast<QAbstractBarSeries*>(w.chart()->series().value(0));
    ASSERT_NE(b, nullptr);
    for (QBarSet* set : b->barSets()) EXPECT_EQ(set->brush().gradient() != nullptr, uc);
    EXPECT_EQ(w.chart()->isDropShadowEnabled(), uc);
  }
  press(Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

// "Yazdır" asks for the printer and prints the chart on one page; printed
// to a PDF file the page carries the family, the average line's title and
// the categories. A cancelled print dialog prints nothing.
TEST_P(GrafikSatis, ThePrintCarriesTheChart) {
  TFormGrafik_Satis w;
  w.setAnaliz(&sonuc, L("Satış"));
  showActive(&w);
  sec(w.ComboBox1, "Ay");
  sec(w.ComboBox2, "Kalan");
  w.BitBtnCiz->click();
  QTemporaryDir dir;
  const QString pdf = qEnvironmentVariableIsSet("GS_PDF") ? qEnvironmentVariable("GS_PDF") : dir.filePath(L("grafik.pdf"));
  {
    dialogs::Script script;
    script.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.BitBtnYazdir->click();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  EXPECT_FALSE(QFile::exists(pdf));
  {
    dialogs::Script script;
    script.onDialog([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), L("Yazdır"));
      auto* printer = static_cast<QPrintDialog&>(d).printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(pdf);
      return int(QDialog::Accepted);
    });
    w.BitBtnYazdir->click();
    EXPECT_TRUE(script.unused().isEmpty());
  }
  ASSERT_TRUE(QFile::exists(pdf));
  const QString printed = pdfText(pdf);
  for (const char* s : {"Satış", "Ort. Sat.", "01", "03", "30,00"})
    EXPECT_TRUE(printed.contains(L(s))) << s << " in " << printed.toStdString();
  if (const QByteArray shots = qgetenv("BALMO_SCREENSHOTS"); !shots.isEmpty())
    w.grab().save(QString::fromLocal8Bit(shots) + L("/Grafik_Satis.png"));
}

// An analysis without rows draws an empty chart: the bar series and an
// average line without points, no marks; rows found later draw again.
TEST_P(GrafikSatis, AnEmptyResultDrawsAnEmptyChart) {
  db->exec(L("DELETE FROM Grafik_Deneme"));
  sonuc.requery();
  TFormGrafik_Satis w;
  w.setAnaliz(&sonuc, L("Satış"));
  showActive(&w);
  sec(w.ComboBox1, "Ay");
  sec(w.ComboBox2, "Kalan");
  w.BitBtnCiz->click();
  ASSERT_EQ(adlar(w.chart()), (QStringList{L("Satış"), L("Ort. Sat.")}));
  EXPECT_EQ(barlar(w.chart()), QString());
  EXPECT_EQ(noktalar(w.chart()->series()[1]), QString());
  EXPECT_TRUE(w.isaretler().isEmpty());

  db->exec(L("INSERT INTO Grafik_Deneme (Ay, Kalan) VALUES ('05', 7)"));
  sonuc.requery();
  w.BitBtnCiz->click();
  EXPECT_EQ(barlar(w.chart()), L("7"));
  EXPECT_EQ(noktalar(w.chart()->series()[1]), L("0:7"));
  EXPECT_EQ(w.isaretler(), QStringList{L("7,00")});
}

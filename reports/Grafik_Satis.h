// The chart window ("Grafik Gösterim", opened maximised) shared by the
// transaction analysis and the periodic status report.
//
// The analysis hands it its result dataset: the X and Y lists offer the
// dataset's field names followed by an empty item, and "Grafiği Çiz" draws
// one bar per row (X from the first list, Y from the second) with the
// average line "Ort. Sat." over the bars; the bar series is titled with the
// analysis family ("Satış"), each bar in a colour of its own.
//
// The periodic status report shows lines only: it hides the two lists, the
// draw button and the right panel, removes the bar series and adds its own
// line series over its datasets, the average line reading one of them.
//
// The average line is the mean of its source's points, drawn across every
// point of the source. The marks of "Değerler" sit 8 pixels above each bar:
// its value, its share of the bars' total, both, or none. The charts are
// flat: "3D Görüntü Biçimli" shades the bars from light to dark and raises
// the chart on a shadow.
#pragma once
#include <QColor>
#include <QDialog>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

class Dataset;
class QCheckBox;
class QComboBox;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QPushButton;
class QWidget;
namespace QtCharts {
class QAbstractSeries;
class QAbstractBarSeries;
class QChart;
class QChartView;
class QLineSeries;
}  // namespace QtCharts

class TFormGrafik_Satis : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGrafik_Satis(QWidget* owner = nullptr);
  ~TFormGrafik_Satis() override;

  // The analysis: the rows the bars read and the family text the bar
  // series is titled with. Fills both field lists.
  void setAnaliz(Dataset* kaynak, const QString& aileMetni);
  // "Grafiği Çiz": draws the bars of the analysis rows by the chosen
  // fields, with the marks of "Değerler" and the 3D choice.
  void Grafigi_Ciz();

  // The periodic status report: hides the field lists, the draw button and
  // the right panel and removes the bar series.
  void sadeceCizgiler();
  // Adds a line series over kaynak: X from xAlan (text, in row order), Y
  // from yAlan (an empty value counts 0).
  void cizgiEkle(const QString& baslik, const QColor& renk, Dataset* kaynak, const QString& xAlan,
                 const QString& yAlan);
  // The average line "Ort. Sat." follows the series titled baslik: the mean
  // of that series' points, drawn across each of them.
  void ortalamaKaynagi(const QString& baslik);

  QtCharts::QChart* chart() const;
  // "Yazdır": the chart on one landscape page of the printer chosen in the
  // print dialog; false when the dialog was cancelled.
  bool Yazdir();
  // The marks shown over the bars, in bar order (none with "Yok").
  QStringList isaretler() const;

  QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "3D Görüntü Biçimli"
  QPushButton *BitBtnCiz = nullptr, *BitBtnYazdir = nullptr, *BitBtnKapat = nullptr;
  QGroupBox* RadioGroup1 = nullptr;  // "Değerler": "Değer", "Yüzde", "Değer ve Yüzde", "Yok"
  QWidget* Panel2 = nullptr;         // the right panel: "Değerler" and "3D Görüntü Biçimli"

 private:
  // A line of the periodic report: its X texts and Y values as read.
  struct Cizgi {
    QtCharts::QLineSeries* seri;
    QStringList x;
    QVector<double> y;
  };

  void temizle();
  void eksenleriKur(const QStringList& kategoriler);
  void cizgileriYerlestir();
  void ortalamaCiz(const QVector<QPointF>& noktalar);
  void isaretleriYerlestir();
  void isaretleriSil();

  QtCharts::QChartView* view_ = nullptr;
  Dataset* kaynak_ = nullptr;
  QString aile_;
  QtCharts::QAbstractBarSeries* bars_ = nullptr;
  QVector<double> barDegerleri_;
  QVector<Cizgi> cizgiler_;
  QStringList kategoriler_;
  QString ortalamaBaslik_;
  QVector<QGraphicsSimpleTextItem*> isaretler_;
};

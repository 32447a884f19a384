// The stock on hand cost "Eldeki Ürün Maliyeti" (TFormAlisMaliyet) and the
// result grid of the costing windows "Alış Maliyet Ekranı"
// (TFormAlis_Maliyet_Ekran), with the criteria dialog the stock on hand
// cost and the profit analysis (reports/Kar_Analizi.h) share.
//
// The four "Envanter" commands of the main window open TFormAlisMaliyet
// modally with their presets ("Depo" ticked, "Fiyat" cleared). "Hesapla"
// turns the controls into a MaliyetKriter, lets Eldeki_Maliyet_Hesapla
// (reports/Maliyet.h) fill Stok_Kalan_Rapor and Maliyet_Analiz on the report
// connection, names the lines it left out, and opens the display statement
// over Maliyet_Analiz: "Yazıcı" previews "Depo_Alis_Maliyet" (per warehouse)
// or "Alis_Maliyet", "Ekran" shows the result grid, "Düzenle" designs the
// template over what the work table holds, computing nothing.
#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "common/ReportFrame.h"
#include "reports/Maliyet.h"

class Dataset;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The criteria dialog of the costing windows: the date row, the item code,
// stock group and warehouse ranges with their pickers, the "Grupla" boxes,
// the radio groups, the progress bar, the run and close buttons, the display
// statement over Maliyet_Analiz and the report object. Each window shows
// what it uses and runs its own computation.
class MaliyetPenceresi : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> gorunum_;  // made before the reference below

 public:
  // The items of "Çıktı Birim", in its order.
  enum Cikti { CiktiEkran = 0, CiktiYazici = 1, CiktiDuzenle = 2 };

  ~MaliyetPenceresi() override;

  // "Select * From Maliyet_Analiz" in the window's order (report
  // connection), opened by a run; the rows the templates and the grid show.
  Dataset& ADOQueryDepo_Rapor;

  QCheckBox* CheckBox3;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // "Ürün Kodu1", Edit7 its name
  QLineEdit* Edit7;
  QLineEdit* Edit2;  // "Ürün Kodu2", Edit8 its name
  QLineEdit* Edit8;
  QToolButton* SpeedButton1;  // stock search of Edit1 (fills Edit2 too)
  QToolButton* SpeedButton2;  // of Edit2
  QLineEdit* Edit3;  // "Ürün Grubu1"
  QLineEdit* Edit4;  // "Ürün Grubu2"
  QToolButton* SpeedButton3;  // group list of Edit3 (fills Edit4 too)
  QToolButton* SpeedButton4;  // of Edit4
  QLineEdit* Edit5;  // "Depo1"
  QLineEdit* Edit6;  // "Depo2"
  QToolButton* SpeedButton5;  // warehouse list of Edit5 (fills Edit6 too)
  QToolButton* SpeedButton6;  // of Edit6
  QGroupBox* GroupBox1;  // "Grupla"
  QCheckBox* CheckBox1;  // "Depo": per item and warehouse
  QCheckBox* CheckBox2;  // "Fiyat": one row per unit cost
  QGroupBox* RadioGroup4;  // "Kdv": "Fiyat", "Fiyat+Kdv"
  QGroupBox* RadioGroup1;  // "Sıralama"
  QGroupBox* RadioGroup3;  // "Fiyat": local currency, "Kendi Dövizinden"
  QGroupBox* RadioGroup5;  // "Envanter Türü": "Fifo", "Lifo", "Ortalama"
  QGroupBox* RadioGroup2;  // "Çıktı Birim": "Ekran", "Yazıcı", "Düzenle"
  QLabel* Label8;          // the item being analysed (profit analysis)
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;  // the run
  QPushButton* BitBtn2;  // "&Kapat"

  // The checked item of a radio group, -1 when none is.

  // The controls as the computation takes them.
  MaliyetKriter kriter() const;
  // The template of the run: the per-warehouse name when "Depo" is ticked.
  QString sablonAdi() const;
  ReportOutput& cikti() { return *cikti_; }

 protected:
  MaliyetPenceresi(QWidget* parent, const char* objectName, const QString& caption, const QString& runCaption,
                   const QStringList& siralama, int siralamaIndex);

  // The output after a run: formats set on the report, then preview or
  // design; "Ekran" calls ekran().
  void ciktiVer(int cikti, const std::function<void()>& ekran);
  // Runs work while the busy label shows, the progress bar from 0.
  void hesaplarken(const std::function<void()>& work);
  // The notice of what the computation left out; nothing when it left
  // nothing out.
  static void sonucuBildir(const MaliyetSonucu& sonuc);
  // Opens the display statement afresh.
  void gorunumuAc(const QString& sql);

  QString tekSablon_, depoSablon_;
  // The labels, boxes and buttons of "Depo1" and "Depo2".
  QList<QWidget*> depoSatirlari_;
  // The profit analysis: its rows are in local currency and carry the
  // outgoing amount and the profit.
  bool karAnalizi_ = false;

 private:
  // Every load of the template: the display's rows with their group and
  // currency totals, the grand totals and the formats.
  void raporuHazirla(Report& report);

  std::unique_ptr<ReportOutput> cikti_;
  QLabel* busy_;
};

class TFormAlisMaliyet : public MaliyetPenceresi {
  Q_OBJECT
 public:
  explicit TFormAlisMaliyet(QWidget* parent = nullptr);
  ~TFormAlisMaliyet() override;

  // "Hesapla": the computation and the output of "Çıktı Birim".
  void BitBtn1Click();
};

// The window the last command opened; nullptr once it is closed.
extern TFormAlisMaliyet* FormAlisMaliyet;

// "Alış Maliyet Ekranı": the rows of a costing window grouped by warehouse
// with the footer and group sums of the quantity and the amount. Its
// hidden Label1 names the template "Yazdır" and "Düzenle" load.
class TFormAlis_Maliyet_Ekran : public ReportGrid {
  Q_OBJECT
 public:
  TFormAlis_Maliyet_Ekran(Dataset* dataset, ReportOutput* output, QWidget* parent = nullptr);

  QLabel* Label1;  // the template name (hidden)

  // The layout of the profit analysis: "Kar Analizi", the cost as
  // "Maliyeti", the outgoing amount, profit and percentage shown, the
  // warehouse only per warehouse.
  void karAnaliziDuzeni(bool depoyaGore);
};

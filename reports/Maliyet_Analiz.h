// The average cost analysis "Maliyet Analizi (Ayrıntılı)": every stock line
// of the items chosen walked in date order at the average purchase price so
// far (Maliyet_Analizi_Hesapla, reports/Maliyet.h), its rows in the report
// connection's Maliyet_Analiz. The hidden label Label5 holds the mode: "K"
// lists only the "TOPLAM" row of each item (the command "Maliyet Analizi"
// sets it), anything else every row. "Ekran" shows the rows in the output
// window TFormMAnaliz_Cikti; "Yazıcı" previews the template of the mode
// ("Maliyet_Analiz" or "M_Analiz_Top").
#pragma once
#include <QDialog>
#include <memory>

#include "common/ReportFrame.h"
#include "reports/Maliyet.h"

class DataGrid;
class Dataset;
class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormMAnaliz : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMAnaliz(QWidget* parent = nullptr);
  ~TFormMAnaliz() override;

  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;  // "Ürün Kodu" from
  QLineEdit* Edit2;  // to
  QLineEdit* Edit3;  // name of Edit1's card
  QLineEdit* Edit4;  // name of Edit2's card
  QLineEdit* Edit5;  // "Ürün Grubu" from
  QLineEdit* Edit6;  // to
  QToolButton* SpeedButton1;  // stock search for Edit1 (fills both pairs)
  QToolButton* SpeedButton2;  // stock search for Edit2
  QToolButton* SpeedButton3;  // group list for Edit5 (fills Edit6 too)
  QToolButton* SpeedButton4;  // group list for Edit6
  QLabel* Label1;             // the bold two-line hint
  QLabel* Label5;             // hidden: "K" summary, else detailed
  QRadioButton* RadioEkran;   // "Çıktı Birim": "Ekran"
  QRadioButton* RadioYazici;  // "Yazıcı"
  QProgressBar* ProgressBar1;  // the items
  QProgressBar* ProgressBar2;  // the lines of the current item
  QPushButton* BitBtn1;  // "Hesapla"
  QPushButton* BitBtn2;  // "&Kapat"

  // The work table's rows of the last run, as the mode lists them.
  std::unique_ptr<Dataset> QueryMaliyet_Analiz;

  bool ozet() const;  // Label5 reads "K"
  MaliyetKriter kriter() const;
  ReportOutput& cikti() { return *cikti_; }
  // "Hesapla": the run, then the output the radio group chose.
  void Hesapla();
  // The last run's omissions, as the notices after it named them.
  const MaliyetSonucu& sonuc() const { return sonuc_; }

 private:
  void stokSec(bool ilk);
  std::unique_ptr<ReportOutput> cikti_;
  QLabel* busy_;
  MaliyetSonucu sonuc_;
};

// The analysis window open last; nullptr when none is.
extern TFormMAnaliz* FormMAnaliz;

// The output window "Maliyet Analizi" over the analysis window's rows: the
// grid (the "TOPLAM" rows red in the detailed mode), its prints and exports;
// the exports write the rows grouped by item with their own captions.
class TFormMAnaliz_Cikti : public ReportGrid {
  Q_OBJECT
 public:
  TFormMAnaliz_Cikti(Dataset* dataset, ReportOutput* output, bool ozet, QWidget* parent = nullptr);

  DataGrid* dxDBGrid2;  // hidden: the export grid, grouped by Urun_Kodu
  bool excelAktar();    // "Excel'e Aktar"
  bool htmlOlarakKaydet();  // "Html Olarak Kaydet"

};

// The stock movement report ("Stok Hareketi"): the stock-moving document
// lines one by one, ordered by the chosen groupings and then by date, each
// with its incoming or outgoing quantity and amount and the running totals
// of incoming, outgoing and remaining stock and value within its group.
//
// A run fills the work table Stok_Hareket of the report connection (its
// temporary twin, emptied and filled in one transaction), then shows it in
// the result grid "Stok Hareket Ekranı" or prints the template named in
// Label6, which each of the ten "Hareket Raporları" commands sets together
// with the groupings of CheckListBoxGrup ("Fiyat_Kur", "Mal_Kodu", "Depo",
// "Cari_Kod"). "Rapor Yükle" picks another template of the key "Stok
// Hareket". With "Ödeme Şekillerinide Hesapla" an invoice's or express
// sale's line also carries the payment breakdown of its document.
#pragma once
#include <QDate>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "common/ReportFrame.h"

class Connection;
class Dataset;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

// What a run reads from the criteria.
struct HareketKriter {
  bool tarih = false;
  QDate ilk, son;
  QString malKodu1, malKodu2, depo1, depo2, grup1, grup2, cariKod1, cariKod2;
  QStringList fisTurleri, plasiyerler;
  QStringList islemTurleri;  // the ticked line kinds
  QStringList gruplar;       // the ticked groupings, in list order
  bool kdvli = false;        // "Fiyat+Kdv"
  bool kendiDoviz = false;   // "Kendi Döviz Cinsinden"
  bool odemeSekilleri = false;
};

// The line kinds of CheckListBoxIslem_Tur, in their order.
QStringList hareketIslemTurleri();

// Fills Stok_Hareket of rapor from the lines of firma; returns the rows
// written. progress gets 0..100.
int Stok_Hareket_Doldur(Connection& firma, Connection& rapor, const HareketKriter& k,
                        const std::function<void(int)>& progress = {});

class TFormHareket_Rapor : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> tablo_;

 public:
  explicit TFormHareket_Rapor(QWidget* parent);
  ~TFormHareket_Rapor() override;

  Dataset& TableStok_Hareket;  // the work table as the last run left it

  QCheckBox* CheckBox2;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit *Edit1, *Edit5, *Edit2, *Edit6;  // item code range and names
  QLineEdit *Edit3, *Edit4;                  // warehouse range
  QLineEdit *Edit8, *Edit7;                  // stock group range
  QLineEdit *Edit9, *Edit11, *Edit10, *Edit13;  // account range (customer numbers) and names
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7, *SpeedButton8;
  MultiPick* FisTuru;   // ComBoBox2 + CheckListBox1
  MultiPick* Plasiyer;  // Edit12 + CheckListBox2
  QListWidget* CheckListBoxIslem_Tur;
  QListWidget* CheckListBoxGrup;
  QGroupBox* RadioGroup3;  // "Fiyat": "Fiyat", "Fiyat+Kdv"
  QGroupBox* RadioGroup4;  // "Fiyat Türü": local, "Kendi Döviz Cinsinden"
  QCheckBox* CheckBox1;    // "Ödeme Şekillerinide Hesapla"
  QGroupBox* RadioGroup1;  // "Tür": "Yazıcı", "Rapor Düzenle", "Ekran"
  QLabel* Label6;          // the template name (hidden)
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;  // "Ok"
  QPushButton* BitBtn3;  // "Rapor Yükle"
  QPushButton* BitBtn2;  // "&Kapat"

  HareketKriter kriter() const;
  ReportOutput& cikti() { return cikti_; }
  void BitBtn1Click();
  void BitBtn3Click();

 private:
  ReportOutput cikti_;
};

// The rows of the work table the result grid reads at first; the grid reads
// more as it is scrolled, and its sums and groups come from one pass over the
// whole table.
constexpr int kMovementGridFirstRows = 1000;

// The result grid "Stok Hareket Ekranı" over the report window's work table.
class TFormHareket_Ekran : public ReportGrid {
  Q_OBJECT
 public:
  TFormHareket_Ekran(TFormHareket_Rapor* rapor, const QStringList& gruplar);
};

extern TFormHareket_Rapor* FormHareket_Rapor;

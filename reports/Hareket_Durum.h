// The stock movement status ("Stok Hareket Durumu"): a modal dialog that
// lists the stock cards with (or, with "Satış Hareketi Görmeyenler İçin",
// without) a stock line of the chosen kinds in the period, printed through
// "Hrksiz_Stok", and matches the stock still on hand of each item against
// its purchases, newest first, to show to which supplier and from which
// invoice the remainder could be sent back. That matching fills the work
// table Urun_Iade (the connection's private twin, one transaction) and is
// shown in THrsiz_Ekran ("İade Raporu") or printed through "Iade_Raporu".
//
// A purchase line's share is the smaller of its quantity in base units and
// what its supplier bought of the item since that line (that line included)
// less what was returned to them since; the item's remainder is taken from
// the newest purchase down until it is used up. Only purchases from an
// account with a Musteri card count. A line in a unit the card cannot
// convert (no Birim row, the base unit excepted) neither matches nor
// counts; after the run one warning ("Birim Dönüşümü") names each such item
// and unit, and the rows written stand.
//
// The item range limits the cards listed, the warehouse range the lines
// counted; every value is bound, the sort columns come from a fixed list.
#pragma once
#include <QDialog>
#include <QPair>
#include <QVector>
#include <memory>

#include "common/ReportFrame.h"

class Dataset;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TFormHareket_Durum : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> stok_;   // the item query (company)
  std::unique_ptr<Dataset> iade_;   // the returns display query (report)

 public:
  explicit TFormHareket_Durum(QWidget* parent);
  ~TFormHareket_Durum() override;

  Dataset& QueryStok_Islem;   // Select * From Stok ...
  Dataset& ADOQueryUrun_Iade; // the work table, by supplier and item

  QCheckBox* CheckBox2;                  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;                      // item code from (SpeedButton2)
  QLineEdit* Edit2;                      // item code to (SpeedButton3)
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QLineEdit* Edit3;                      // warehouse from
  QLineEdit* Edit4;                      // warehouse to
  QLineEdit* Edit8;                      // stock group from
  QLineEdit* Edit7;                      // stock group to
  QLineEdit* Edit9;                      // account from (SpeedButton7)
  QLineEdit* Edit10;                     // account to (SpeedButton8)
  QToolButton* SpeedButton7;
  QToolButton* SpeedButton8;
  QToolButton* SpeedButton4;   // warehouse from: "Depo Ara", fills both
  QToolButton* SpeedButton1;   // warehouse to
  QToolButton* SpeedButton5;   // stock group from: "Grup Ara", fills both
  QToolButton* SpeedButton6;   // stock group to
  QToolButton* SpeedButton20;  // brand from: "Marka", fills both
  QToolButton* SpeedButton21;  // brand to
  QLineEdit* Edit14;                     // brand from
  QLineEdit* Edit15;                     // brand to
  std::unique_ptr<MultiPick> fisTuru;    // "Fiş Türü"
  std::unique_ptr<MultiPick> plasiyer;   // "Plasiyer"
  QCheckBox* CheckBoxSatis;              // "Satış"
  QCheckBox* CheckBoxSIade;              // "Satış İade"
  QCheckBox* CheckBoxAlis;               // "Alış"
  QCheckBox* CheckBoxAIade;              // "Alış İade"
  QCheckBox* CheckBox1;                  // "Satış Hareketi Görmeyenler İçin"
  QComboBox* ComboBox3;                  // Cikan_Mal comparison
  QLineEdit* dxCalcEdit1;
  QComboBox* ComboBox4;                  // Kalan_Mal comparison
  QLineEdit* dxCalcEdit2;
  QSpinBox* SpinEdit1;                   // least sold quantity
  QComboBox* ComboBox1;                  // sort captions
  QListWidget* ListBox1;                 // the chosen sort, in order
  QToolButton* SpeedButton16;            // add
  QToolButton* SpeedButton17;            // up
  QToolButton* SpeedButton18;            // down
  QToolButton* SpeedButton19;            // delete
  QCheckBox* CheckBox3;                  // "Depoları Ayır"
  QRadioButton* RadioButton1;            // "Ekran"
  QRadioButton* RadioButton2;            // "Yazıcı"
  QPushButton* BitBtn1;                  // "Hareket Görmeyenler"
  QPushButton* BitBtn2;                  // "Rapor Düzenle"
  QPushButton* BitBtn4;                  // "Fifo'ya Göre İadeleri Çıkart"
  QPushButton* BitBtn5;                  // "İ.Rapor Düzenle"
  QPushButton* BitBtn6;                  // "Son İade Raporunu Al"
  QPushButton* BitBtn3;                  // "&Kapat"
  QLabel* busy;

  ReportOutput hrksiz{QStringLiteral("Hrksiz_Stok")};
  ReportOutput iadeRaporu{QStringLiteral("Iade_Raporu")};

  // The item query made from the boxes and opened: the returns form (items
  // on hand, by code) or the plain one (the chosen sort).
  void stokAc(bool iade);
  // "Hareket Görmeyenler": the item query, then the preview.
  void BitBtn1Click();
  // "Fifo'ya Göre İadeleri Çıkart": the work table filled, then the output.
  // Returns the rows written.
  int BitBtn4Click();
  // "Son İade Raporunu Al": the work table as it is, previewed.
  void BitBtn6Click();
  void iadeAc();

  // The sort captions offered and their Stok columns: the rows of the
  // workstation's Siralama_Alan whose column is one of the card's sortable
  // columns (a caption naming another column is not offered).
  QVector<QPair<QString, QString>> siralamaAlanlari;
};

// The result grid of the returns ("İade Raporu").
class THrsiz_Ekran : public ReportGrid {
  Q_OBJECT
 public:
  THrsiz_Ekran(TFormHareket_Durum* form);
};

extern TFormHareket_Durum* FormHareket_Durum;

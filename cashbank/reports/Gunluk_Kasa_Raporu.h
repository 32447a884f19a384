// "Ödeme Raporu": per day or per month, how the sales were paid (open
// account, cash and down payments, cards, mail order, cheques and notes),
// what reached the banks (deposited card and mail-order amounts, commission,
// wires) and what moved through the cash receipts (collections, payments,
// general expenses, salaries).
//
// "Hesapla" fills the work table Gunluk_Kasa_Durumu of the report connection
// (Gunluk_Kasa_Doldur, cashbank/reports/Gunluk_Kasa_Durumu.h) and shows it in
// the grid, whose amount columns it shows or hides by the sections and
// boxes; "Rapor Al" previews the template "Gunluk_Satis_Rapor" over the same
// rows (a right-button release designs it), "Excel" writes the grid. A right
// button released over "Hesapla" shows CheckBox14: from then on the runs
// leave out the firm's account "A04.022" in the receipts, wires and cheques.
//
// A child of the main window, freed when closed; FormGunluk_Kasa_Raporu is
// the one opened last while it is open.
#pragma once
#include <QWidget>

#include "platform/Dataset.h"

struct Gunluk_Kasa_Kriter;
class DataGrid;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class Report;

class TFormGunluk_Kasa_Raporu : public QWidget {
  Q_OBJECT

 public:
  explicit TFormGunluk_Kasa_Raporu(QWidget* parent);
  ~TFormGunluk_Kasa_Raporu() override;

  // The work table as the grid and the report read it.
  Dataset ADOQueryKasa_Durumu;

  QComboBox* ComboBox1;           // "Satış Depo Kodu": " ", then the warehouses
  QLineEdit* DBLookupComboBox1;   // "Satış Tahsilat Personel": a staff code
  QToolButton* SpeedButton6;      // the staff picker
  QCheckBox* CheckBox1;           // "Baş. Tarih"
  DateEdit* dxDateEdit1;
  QCheckBox* CheckBox2;           // "Bit. Tarih"
  DateEdit* dxDateEdit2;
  QRadioButton* RadioGun;         // "Dönem": "Gün"
  QRadioButton* RadioAy;          // "Dönem": "Ay", chosen
  QCheckBox* CheckBox3;           // "Satışlar"
  QCheckBox* CheckBox4;           // "Banka Hesapları"
  QCheckBox* CheckBox5;           // "Kasa İşlemleri"
  QStackedWidget* Notebook1;      // the pages "Satis", "Banka", "Kasa"
  QCheckBox* CheckBox7;           // "Açık Hesap"
  QCheckBox* CheckBox8;           // "Nakit"
  QCheckBox* CheckBox9;           // "Visa"
  QCheckBox* CheckBox10;          // "Mail Order"
  QCheckBox* CheckBox11;          // "Çek"
  QCheckBox* CheckBox12;          // "Senet"
  QCheckBox* CheckBox13;          // "Tek Çekimi Ayır"
  QCheckBox* CheckBox14;          // shown by a right click on "Hesapla"
  QPushButton* BitBtn1;           // "Hesapla"
  QPushButton* BitBtn3;           // "Rapor Al"
  QPushButton* BitBtn4;           // "Excel"
  QPushButton* BitBtn2;           // "Kapat"
  DataGrid* dxDBGrid1;

  // The criteria the controls hold.
  Gunluk_Kasa_Kriter kriter() const;
  // The run: the work table filled, reopened in period order, the columns shown by the criteria.
  void BitBtn1Click();
  void SpeedButton6Click();
  // The template over the work table's rows, as "Rapor Al" previews it.
  Report Rapor();
  void BitBtn3Click();
  void RaporDuzenle();
  void BitBtn4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool placed_ = false;
};

extern TFormGunluk_Kasa_Raporu* FormGunluk_Kasa_Raporu;

// The general stock status "Genel Stok Durum": the stock cards that are no
// services with what came in, went out and remains, by unit; its filter
// dialog "Filitre Formu" (TFormStok_durum_Rap) narrows the list of the
// status window opened last.
#pragma once
#include <QDialog>
#include <memory>

#include "platform/Database.h"

class DataGrid;
class Dataset;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class ReportOutput;

class TFormgenel_Stok_Durum : public QDialog {
  Q_OBJECT
 public:
  explicit TFormgenel_Stok_Durum(QWidget* parent = nullptr);
  ~TFormgenel_Stok_Durum() override;

  // Every column of Stok with the computed Giren, Cikan and Kalan.
  std::unique_ptr<Dataset> QueryStok_Durum;
  DataGrid* dxDBGrid1;
  QPushButton* BitBtnAktar;  // "&Aktar", the menu of the four below
  QAction* ExcelOlarakKaydet1;  // "Excel Olarak Kaydet"
  QAction* HTMLOlarakKaydet1;   // "HTML Olarak Kaydet" (F4)
  QAction* RaporAl1;            // "Rapor Al" (F5)
  QAction* RaporDuzenle1;       // "Rapor Düzenle"
  QPushButton* BitBtnFiltre;   // "Filitre Et (F11)"
  QPushButton* BitBtnKaldir;   // "Filitre Kaldır (F3)"
  QPushButton* BitBtnKart;     // "Stok Kartı (F7)"
  QPushButton* BitBtnKapat;    // "&Kapat"

  // The report object of "Rapor Al" and "Rapor Düzenle" ("Stok_Durum").
  ReportOutput& cikti() { return *cikti_; }

  // The list as the filter dialog or the commands set it: the statement
  // with its values bound, opened, the groups shown.
  void listele(const QString& sql, const SqlParams& params);
  void FiltreKaldir();  // "Filitre Kaldır (F3)"
  void FiltreEt();      // "Filitre Et (F11)": the filter dialog
  void StokKarti();     // "Stok Kartı (F7)"
  void RaporAl();       // "Rapor Al"
  void RaporDuzenle();  // "Rapor Düzenle"
  bool ExcelKaydet();
  bool HtmlKaydet();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void setHeadingVariables();
  std::unique_ptr<ReportOutput> cikti_;
  bool shownOnce_ = false;
};

// The status window opened last; nullptr when none is open.
extern TFormgenel_Stok_Durum* Formgenel_Stok_Durum;

class TFormStok_durum_Rap : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStok_durum_Rap(QWidget* parent = nullptr);

  QLineEdit* Edit1;  // "Stok Kodu1"
  QLineEdit* Edit2;  // its name
  QLineEdit* Edit3;  // "Stok Kodu2"
  QLineEdit* Edit4;  // its name
  QLineEdit* Edit5;  // "Stok Grubu1"
  QLineEdit* Edit6;  // "Stok Grubu2"
  QLineEdit* Edit7;  // "Kateg.1"
  QLineEdit* Edit8;  // "Kateg.2"
  QComboBox* ComboBox1;  // "Kalan Miktar": "Hepsi", ">", ">=", "<", "<=", "=", "<>"
  QLineEdit* Edit9;      // the amount, 1 at first
  QCheckBox* CheckBox1;  // "Ekleme Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QComboBox* ComboBox2;  // "Ürün Tipi": " " and every Ozel_Kod3
  QPushButton* BitBtn1;  // "Filitre Et (F11)"
  QPushButton* BitBtn2;  // "Kapat (Esc)"

  // The statement of the criteria given, every value bound. Throws
  // UserError for an amount that is no number.
  QString sorgu(SqlParams& params) const;
  // "Filitre Et (F11)": the status window opened last lists what it keeps.
  void BitBtn1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

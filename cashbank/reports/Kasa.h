// The cash desk view (TFormKasa, "Kasa Bilgileri"): the cash side of the
// money movements (Cari rows with Kasa_Borc or Kasa_Alacak above zero) of
// every cash desk together, grouped by currency, with the balance carried
// forward from before the first date and the totals per currency. Read-only;
// its buttons open the receipts and the bank slips.
//
// Two main-menu commands open it as a child window, a new one each time:
// - "Genel Kasa" (the general mode): setKasa_Rapor_Modu("GENEL"), both
//   dates today, the date box free; unticked, the view lists all dates,
//   ticked the range of the two dates;
// - "Günlük Kasa İşlemleri" (the daily mode): both dates today, the date box
//   ticked and locked; the view lists the day of the first date. "Genel
//   Kasa" is off while such a window is open.
// The view is filled when it is first shown, after the command set it up,
// and again by "Filitre Et" and whenever it becomes the active child again.
//
// Every date counts whole days, and the account code is a bound parameter.
#pragma once
#include <QWidget>
#include <memory>

class DBEdit;
class Dataset;
class DataGrid;
class DateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class Report;

class TFormKasa : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> rows_, carried_, totals_;

 public:
  explicit TFormKasa(QWidget* parent);
  ~TFormKasa() override;

  Dataset& TableKasa;         // the rows, with the account's Cari_ad and Cari_soyad
  Dataset& ADOQueryDevir;     // carried forward per currency: Borc, Alacak, Kalan, Kasa_Kur
  Dataset& QueryBorcToplam;   // totals per currency: Borc, Alacak, Kasa_Kur

  DataGrid* dxDBGrid1;        // the rows, grouped by currency
  DataGrid* DBGrid1;          // the carried-forward rows
  QTableWidget* StringGrid1;  // "Kur", "Borç", "Alacak", "Kalan" per currency
  DBEdit* DBEdit1;            // the current row's account: name
  DBEdit* DBEdit2;            // and surname
  QLineEdit* Edit1;           // "Cari No": the account filter, set by the picker
  QToolButton* SpeedButton1;  // the account picker, down while a filter is set
  QCheckBox* CheckBoxTarih;   // the date range; locked in the daily mode
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QCheckBox* CheckBox1;       // "Devir"
  QPushButton* SpeedButton2;  // "Filitre Et"
  QPushButton *BitBtn11, *BitBtn12, *BitBtn9, *BitBtn10, *BitBtn8;  // "Rapor Al", "R. Düzenle", "Excel", "HTML", "&Kapat"
  QPushButton *BitBtn1, *BitBtn2, *BitBtn4, *BitBtn5;  // "&Tahsilat", "T&ediye", "&Hesaba Para Yatır", "He&saptan Para Çek"

  // The cash-report mode the main window's "Genel Kasa" gives the window it
  // opens ("GENEL"); the view becomes "EVET" once it is shown.
  Q_INVOKABLE void setKasa_Rapor_Modu(const QString& mode);
  QString Kasa_Rapor_Modu() const { return mode_; }
  // The daily mode: the date box locked by the command.
  bool daily() const;

  // "Filitre Et": the rows, the carried-forward rows and the totals.
  Q_INVOKABLE void SpeedButton2Click();
  void Doviz_Toplamlari();
  void SpeedButton1Click();
  // The receipts ("Tahsilat", "Tediye") and the bank slips ("Para Yatır",
  // "Para Çek"): an open window showing the kind comes to the front, else a
  // new window of the kind opens.
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn9Click();
  void BitBtn10Click();
  void BitBtn11Click();
  void BitBtn12Click();

  // The template "Kasa" filled with the rows, each with its currency's sums
  // (Doviz_Borc, Doviz_Alacak), carried-forward (Devir_Borc, Devir_Alacak,
  // Devir_Kalan) and totals (Toplam_Borc, Toplam_Alacak, Toplam_Kalan); the
  // carried-forward and total rows also as numbered values (Devir.Sayi,
  // Devir.Kasa_Kur1, Devir.Borc1, ...; Toplam.Sayi, Toplam.Kasa_Kur1, ...).
  Report Rapor();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openReceipt(const QString& kind, const QString& caption);
  void openBankSlip(const QString& kind, const QString& caption);
  QString mode_;
  bool shown_ = false;
};

extern TFormKasa* FormKasa;

// The list of one kind of money slip lines (Taksilat_Alt): salaries,
// general expenses, collections, payments and the account debit and credit
// vouchers share the line table. The lines are grouped by currency with the
// sums of each currency and of the whole list, filtered by date range,
// account, cash desk and description, exported to Excel or HTML and printed
// through the template "Genel_Odeme_Rapor".
//
// The main window's commands open it as a child window by name and set it
// up through its published datasets: the kind located in TableIslem_Turu,
// the caption, and the statement of QueryMaasRapor with the kind bound:
//
//   WindowRequest r{QStringLiteral("TFormMaasRapor")};   // then, by name:
//   locate TableIslem_Turu on "Tahsilat", QueryMaasRapor := the kind's lines
//
// FormMaasRapor is the open window (the last one made), null once it closed.
#pragma once
#include <QWidget>
#include <memory>

class Dataset;
class DataGrid;
class DateEdit;
class QAction;
class Report;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;

class TFormMaasRapor : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> kinds_;  // made before the references to them below
  std::unique_ptr<Dataset> lines_;

 public:
  explicit TFormMaasRapor(QWidget* parent = nullptr);
  ~TFormMaasRapor() override;

  // The company's kinds (Islem_Turu); its current row is the report's kind.
  Dataset& TableIslem_Turu;
  // The lines of the kind, by currency and date until the filter runs.
  Dataset& QueryMaasRapor;

  QCheckBox* CheckBox1;       // "Tarih": the date range narrows the list
  DateEdit* DateTimePicker1;  // from
  DateEdit* DateTimePicker2;  // to
  QLineEdit* Edit1;           // the account code, read-only (set by the picker)
  QToolButton* SpeedButton1;  // the account picker
  QLineEdit* Edit2;           // the account's name, read-only
  QComboBox* ComboBox1;       // "Kasa Kodu", then every cash desk
  QLineEdit* Edit3;           // a text the description holds
  QPushButton* BitBtn1;       // "Filitre Et"
  DataGrid* dxDBGrid1;

  QMenuBar* MainMenu1;
  QAction *Aktar1, *ExcelAktar1, *HTMLAktar1, *RaporAl1, *RaporDuzenle1, *KayitGoster1, *Kapat1;

  // The kind the list shows: the current row of TableIslem_Turu.
  QString kind() const;

  // "Filitre Et": the statement rebuilt from the boxes, every value bound;
  // the dates count whole days; ordered by currency (or entry order with
  // Ana_Sistem2.Cari_Giris_Kayit_No "True"), then by account and date when
  // the grid is sorted by "Cari Kod", or by date when sorted by date.
  Q_INVOKABLE void BitBtn1Click();
  // The account picker, its kind fixed for salaries and general expenses;
  // a cancel empties both account boxes.
  Q_INVOKABLE void SpeedButton1Click();
  void ExcelAktar1Click();
  void HTMLAktar1Click();
  void RaporAl1Click();
  void RaporDuzenle1Click();
  // The current line to the document opener, which has no window for the
  // kinds of this list.
  void KayitGoster1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillReport(Report& report);
  bool activationWatched_ = false;
};

extern TFormMaasRapor* FormMaasRapor;

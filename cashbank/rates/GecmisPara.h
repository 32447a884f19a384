// The rate history: the rows of GecmisPara on the shared
// DataModule2->TableGecmisPara, every saved rate of every currency with the
// day it was saved. "Filitre Et" held down lists the days between the two
// dates, both whole days included; released, every row. The list goes to an
// Excel workbook (F3) or an HTML page (F4).
//
// The window points the shared dataset at the history while it is open and
// gives it its own statement back when it closes: the currencies' saves
// append their history rows through the same dataset.
//
// A child window of the frame, one at a time (FormGecmisPara).
#pragma once
#include <QDialog>

class DataGrid;
class DateEdit;
class QAction;
class QMenuBar;
class QPushButton;

class TFormGecmisPara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGecmisPara(QWidget* parent = nullptr);
  ~TFormGecmisPara() override;

  QMenuBar* MainMenu1;
  QAction* ExcelOlarakKaydet1;  // F3
  QAction* HTMLOlarakKaydet1;   // F4
  QAction* RaporAl1;            // F5, no report yet
  QAction* Kapat1;
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QPushButton* SpeedButton1;  // "Filitre Et", a toggle
  DataGrid* dxDBGrid1;
  QPushButton* BitBtn1;  // "&Kapat"

  // Lists the rows: those of the two dates while the toggle is down, else all.
  void SpeedButton1Click();
  void ExcelOlarakKaydet1Click();
  void HTMLOlarakKaydet1Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString savedSql_;
  bool shown_ = false;
};

extern TFormGecmisPara* FormGecmisPara;

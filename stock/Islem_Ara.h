// "İşlem Ara": a modal list of slip headers (Satis_Islem) to pick one from.
// The stock slip window opens it for the slips of its kind:
//
//   WindowRequest r{QStringLiteral("TFormIslem_Ara")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.kind = QStringLiteral("Stok Artır");  // empty: every slip, every filter
//   QVariant choice;  // on OK: {"Kayit_No", "Tarih"} of the current row, an
//                     // empty map when the list had none
//   if (windows::exec(r, &choice) == QDialog::Accepted) ...
#pragma once
#include <QDialog>

#include "platform/Dataset.h"

class DataGrid;
class QAction;
class QComboBox;
class DateEdit;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;

class TFormIslem_Ara : public QDialog {
  Q_OBJECT
 public:
  explicit TFormIslem_Ara(QWidget* parent = nullptr);
  ~TFormIslem_Ara() override;

  // The slip window's use: only the kind's slips by date, filtered by date
  // alone; the account columns and the account filter are hidden.
  void forKind(const QString& kind);

  Dataset TableIslem;
  DataGrid* dxDBGrid1;
  QLabel* Label1;             // "Tarih Türü"
  QComboBox* ComboBox1;       // "Hepsi", "Tarih", "Fatura Tarihi", "Sevk Tarihi"
  DateEdit* dxDateEdit1;     // from
  DateEdit* dxDateEdit2;     // to
  QLabel* Label2;             // "Cari No"
  QLineEdit* Edit1;           // the account code
  QToolButton* SpeedButton1;  // the customer search
  QPushButton* SpeedButton2;  // "Filitrele", a toggle
  QPushButton* BitBtn1;       // "&Kapat"
  QMenuBar* MainMenu1;
  QAction* Aktar1;              // "Aktar"
  QAction* ExcelOlarakKaydet1;  // "Excel Olarak Kaydet"
  QAction* HTMLOlarakKaydet1;   // "HTML Olarak Kaydet"

  // "Filitrele": pressed, the rows of the account (unless the date kind is
  // "Hepsi") between the start of the from day and the end of the to day on
  // the chosen date column; released, every row.
  void SpeedButton2Click();
  // The customer search: its Cari_Kod on OK, else the box is emptied.
  void SpeedButton1Click();
  // The rows the grid shows, to a workbook or a page.
  void ExcelOlarakKaydet1Click();
  void HTMLOlarakKaydet1Click();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Opens the list again with the kind and, when given, the filter's
  // conditions, every value bound.
  void openList(bool filtered);
  // Every field the default columns leave out, as a hidden column.
  void addHiddenColumns();

  QString kind_;
  bool shown_ = false;
};

// The VAT rate definitions ("Kdv Tanımı", "Kdv Oranı" and "KDV ORANLARI"):
// the shared DataModule2->TableKDV in a grid, one row per rate, whose rate
// is read-only and tinted; the four accounting codes take the chart's mask
// (Muh_Kod_Maskesi) and only full codes of the chart (the field rules of
// data/Hesap_Plani.cpp), the POS code is typed.
//
// A double click on a code column picks an account in the chart picker and
// writes its code into that column of the current row; a cancelled pick
// changes nothing. The row being typed is saved when the focus leaves the
// grid and when the window closes ("Kapat", Esc); a row the save refuses is
// told and the window stays open with the row still being typed. Modal.
#pragma once
#include <QDialog>
#include <QStringList>

class DataGrid;
class QPushButton;

class TFormKdv_Prm : public QDialog {
  Q_OBJECT

 public:
  explicit TFormKdv_Prm(QWidget* parent);
  ~TFormKdv_Prm() override;

  DataGrid* DBGrid1;
  QPushButton* BitBtn1;  // "Kapat"

  // The account-code columns, which a double click fills from the chart.
  static const QStringList& kodAlanlari();
  // The chart picker for the code column `field` of the current row: true
  // when a code was written.
  bool KodSec(const QString& field);
  // Saves the row being typed; false (after telling why) when it is refused,
  // the row then still being typed.
  bool Kaydet();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool shownOnce_ = false;
  QMetaObject::Connection leaveWatch_;
};

// The invoice's list of gas-cylinder delivery notes (Fat_Irsaliye_List of
// the header): the note numbers and dates its print shows, kept by the
// window "Faturaki İrsaliyeler" and by the gas-note invoicing.
#pragma once
#include <QDialog>

class DataGrid;
class Dataset;
class QPushButton;
class TFormSatis_Islem;

// The invoice window's list, wired on first use: a detail of the header; a
// new row takes the invoice's Kayit_No; a row without a date or a note
// number is not saved (the focus goes to the empty field in the list's
// grid while one shows it).
Dataset& Fat_Irsaliye_Listesi(TFormSatis_Islem& pencere);

// "Faturaki İrsaliyeler": the list in a small modal grid (columns Tarih and
// "İrsaliye No"), rows added and changed in place; Enter moves to the next
// cell, "Kapat" (Esc) closes it, saving a pending row first.
class TFormFat_Irsaliye_List : public QDialog {
  Q_OBJECT

 public:
  TFormFat_Irsaliye_List(Dataset& liste, QWidget* parent = nullptr);
  ~TFormFat_Irsaliye_List() override;
  DataGrid* DBGrid1;
  QPushButton* BitBtn1;  // "Kapat"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  Dataset& liste_;
};

// The company chooser: the companies of the company list, one of which the
// user picks at every start.
#pragma once
#include <QDialog>

class DataGrid;
class QLabel;
class QPushButton;

class TFormFirmaSec : public QDialog {
  Q_OBJECT
 public:
  explicit TFormFirmaSec(QWidget* parent = nullptr);
  ~TFormFirmaSec() override;

  // Moves the list to the company of that title; false when there is none.
  bool selectCompany(const QString& unvani);

  DataGrid* DBGrid1;
  QLabel* Label2;  // status line: the chosen company
  QPushButton* BitBtnOK;
  QPushButton* BitBtnIptal;
  QPushButton* BitBtnGuncelle;

  void FormShow();
  void showChosenCompany();
  // OK only when the list is open and holds a row (Enter and double click).
  void acceptIfChosen();
  void BitBtnIptalClick();
  void BitBtnGuncelleClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fitTitles();
};

extern TFormFirmaSec* FormFirmaSec;

// The day's rates: the currencies of the shared DataModule2->TablePara in an
// editable grid where only the rate ("Miktar") is typed. Moving to another
// row or leaving the grid saves the row, which writes its history row (the
// dataset's rules, data/Cari_Hareket.cpp); a rate of 0 or less is refused
// there. No currency is added or deleted here.
//
// "İnternetten Döviz Bilgilerini Çek" asks the main window for the rate
// download (windowHooks.runCommand); the rates arrive later through the
// same dataset, so the grid shows them as they are saved.
//
// A child window of the frame, one at a time (FormGunlukKur).
#pragma once
#include <QDialog>

class DataGrid;
class QPushButton;

class TFormGunlukKur : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGunlukKur(QWidget* parent = nullptr);
  ~TFormGunlukKur() override;

  DataGrid* DBGrid1;
  QPushButton* Button1;  // "İnternetten Döviz Bilgilerini Çek"
  QPushButton* BitBtn1;  // "&Kapat"

  // The download: the main window's command, when a main window is there.
  void Button1Click();
  // Closing saves the rate being typed first.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormGunlukKur* FormGunlukKur;

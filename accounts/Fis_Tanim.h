// The account card: one card of the chart of accounts (Fis_Kodl) on
// DataModule1->TableFis_Kodu, whose rules are the chart's
// (data/Hesap_Plani.cpp). The card follows the dataset: its code field is
// locked while voucher lines use the code (unlocked for a new card), its
// buttons follow the editing state, and with "Modal" in Label10 a save
// closes it with OK.
#pragma once
#include <QDialog>

class DBEdit;
class DBNavigator;
class EntryActions;
class QLabel;
class QPushButton;

class TFormFis_Tanim : public QDialog {
  Q_OBJECT
 public:
  // Reopens the chart on one card (unless a card is being edited) and the
  // balance groups.
  explicit TFormFis_Tanim(QWidget* parent = nullptr);
  ~TFormFis_Tanim() override;

  DBEdit* DBEdit1;  // Kod
  DBEdit* DBEdit2;  // Ozel_Kod
  DBEdit* DBEdit3;  // Kod_Adi
  QLabel* Label10;  // "Modal": a save closes the window with OK
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnSil;
  QPushButton* BitBtnKapat;
  DBNavigator* DBNavigator1;
  EntryActions* actions;

  void done(int result) override;

 private:
  // The code field read-only, without tab stop and grey.
  void lockCode(bool locked);
  // Save and cancel while the card is edited; delete, close and the
  // navigator otherwise.
  void showEditing(bool editing);
  void stateChanged();

  int listener_ = 0;
};

extern TFormFis_Tanim* FormFis_Tanim;

// The account card: one account of the chart of accounts (Fis_Kodl) on
// DataModule1->TableFis_Kodu, whose rules are the chart's
// (data/Hesap_Plani.cpp): code, name, balance group, description and
// contact data, a navigator and the chart search to move to another
// account. The card follows the dataset: its code field is locked while
// voucher lines use the code (unlocked for a new card), its buttons follow
// the editing state, and with "Modal" in Label10 a save closes it with OK.
#pragma once
#include <QDialog>

class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBNavigator;
class EntryActions;
class QLabel;
class QPushButton;
class QToolButton;

class TFormFis_Tanim : public QDialog {
  Q_OBJECT
 public:
  // Reopens the chart on one card (unless a card is being edited) and the
  // balance groups.
  explicit TFormFis_Tanim(QWidget* parent = nullptr);
  ~TFormFis_Tanim() override;

  DBEdit* DBEdit1;                   // Kod
  DBEdit* DBEdit2;                   // Ozel_Kod
  DBEdit* DBEdit3;                   // Kod_Adi
  DBLookupCombo* DBLookupComboBox1;  // Bilanco: the groups of Bilanco
  DBMemo* DBMemo1;                   // Aciklama
  DBEdit* DBEdit4;                   // Adres1
  DBEdit* DBEdit5;                   // Adres2
  DBEdit* DBEdit6;                   // Ilce
  DBEdit* DBEdit7;                   // Il_Bilgisi
  DBEdit* DBEdit8;                   // Telefon1
  DBEdit* DBEdit9;                   // Telefon2
  DBEdit* DBEdit10;                  // fax
  QLabel* Label10;                   // "Modal": a save closes the window with OK
  QToolButton* SpeedButton1;         // the chart search, to move to another account
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnSil;
  QPushButton* BitBtnKapat;
  DBNavigator* DBNavigator1;
  EntryActions* actions;

  void done(int result) override;

  // Deletes the chart's current account unless a voucher line starts with
  // its code; asks first.
  static void HesapSil();
  // Moves the card to the account picked in the chart search (the account
  // shown before on Cancel); typing starts an edit afterwards.
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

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

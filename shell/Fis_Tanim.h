// The account card: one card of the chart of accounts (Fis_Kodl) on
// DataModule1->TableFis_Kodu. The chart's events (data/Hesap_Plani.cpp) lock
// its code field while voucher lines use the code and set its buttons by the
// card's state. With "Modal" in Label10, a save closes it with OK.
#pragma once
#include <QDialog>

#include "data/DataModule1.h"

class DBEdit;
class DBNavigator;
class EntryActions;
class QLabel;
class QPushButton;

class TFormFis_Tanim : public QDialog, public TDataModule1::Hesap_Karti_Penceresi {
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

  // What the chart's events ask of the window.
  void Kod_Kilidi(bool kilitli) override;
  void Dugmeler(bool duzenleniyor) override;
  void Koda_Odaklan() override;
  void Kart_Kaydedildi() override;

  void done(int result) override;

 private:
  int listener_ = 0;
  bool kaydedildi_ = false;
};

extern TFormFis_Tanim* FormFis_Tanim;

// The expense window "Harcamalar" of the open meeting: one expense of the
// meeting at a time, on the shared expense dataset DataModule2->
// TableHarcamalar pointed at the meeting's Gorusme_Harc rows for as long as
// the window is open. An expense an expense voucher was made from is not
// deleted here: the voucher's line takes it with it.
#pragma once
#include <QDialog>
#include <QString>

class Connection;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBNumberEdit;
class EntryActions;
class Gorusme;
class QLineEdit;
class QPushButton;
class QToolButton;

// The voucher a line of which was made from expense kayitNo
// (Taksilat_Alt.Gid_Islem_Tur "Harcamalar", Gid_Kal the expense's number),
// as the user knows it: its kind and receipt number; empty when none was.
QString harcamaFisi(Connection& c, qint64 kayitNo);

class TFormHarcamalar : public QDialog {
  Q_OBJECT
 public:
  TFormHarcamalar(Gorusme& gorusme, QWidget* parent);
  ~TFormHarcamalar() override;

  Gorusme& gorusme;

  DBEdit* DBEditCari_Kod;
  QToolButton* SpeedButton1;  // the expense-account picker
  QLineEdit* EditGider;       // "G. Gider": the account's name, shown only
  DBDateEdit* DBDateEditTarih;
  DBNumberEdit* DBEditHarcama;
  DBLookupCombo* DBLookupComboHarcama_Dov;
  DBMemo* DBMemoAciklama;  // Harcama_Acik
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegistir;
  QPushButton* BitBtnSil;
  QPushButton* BitBtnIptal;
  QPushButton* BitBtnKapat;
  EntryActions* actions = nullptr;

  void Buton_Durum();
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnSilClick();
  void Gider_Sec();

  void done(int result) override;

 private:
  void giderAdi();
  // After a write the meeting's own expense list reads the rows again.
  void gorusmeyeBildir();

  QString eskiSql_;
  bool eskiAcik_ = false;
  int listener_ = 0;
};

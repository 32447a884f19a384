// The general expense accounts (Genel_Gider) on the shared
// DataModule1->TableGenel_Gider. Each account owns a row of the account-code
// register (Cari_Kod, kind "Genel Giderler"), written by the dataset's rules
// (data/Musteri.cpp) in the same transaction as the account. The window adds
// the code proposal, the checks that move the focus, and keeps name and code
// read-only once the code has money movements (Cari rows).
//
// An MDI child, one at a time (FormGenel_Gider); closing gives up an edit
// still open.
#pragma once
#include <QDialog>
#include <QString>

class DataGrid;
class DBComboBox;
class DBEdit;
class EntryActions;
class QPushButton;

class TFormGenel_Gider : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGenel_Gider(QWidget* parent = nullptr);
  ~TFormGenel_Gider() override;

  DataGrid* DBGrid1;            // Genel_Gider, Cari_Kod, Yatirilan_Sahip_Ad
  DBEdit* DBEdit1;              // Genel_Gider: upper case, no quote
  DBEdit* DBEdit2;              // Cari_Kod: upper case, no quote
  DBEdit* DBEdit3;              // Yatirilan_Sahip_Ad
  DBEdit* DBEdit4;              // Yatirilan_Sahip_Soyad
  DBEdit* DBEdit5;              // Telefon
  DBEdit* DBEdit6;              // Aciklama
  DBComboBox* DBComboBox1;      // Genel_Gider_Turu: the rows of Genel_Gider_Turu
  DBEdit* DBEdit7;              // Muh_Kod
  DBComboBox* DBComboBox2;      // Odeme_Sekli: "Nakit", "Banka", "Açık Hesap"
  DBEdit* DBEdit8;              // Kdv_Oran
  DBComboBox* DBComboBox3;      // Kdv_Durum: "Dahil", "Dahil Değil"
  DBEdit* DBEdit9;              // Kdv_Muh_Kod
  QPushButton* SpeedButton1;    // Aciklama in the long-text dialog
  QPushButton* SpeedButton2;    // Muh_Kod from the chart picker
  QPushButton* SpeedButton3;    // Kdv_Muh_Kod from the chart picker
  QPushButton* SpeedButtonAra;  // the expense picker
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnSil;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnKapat;
  EntryActions* actions;

  // "Yeni", "Degis", "Kaydet" or "Iptal".
  QString Mod;

  Q_INVOKABLE void BitBtnYeniClick();
  // Empty name or code only takes the focus; a refusal of the rules is shown
  // and the focus goes to the name or the code it concerns.
  Q_INVOKABLE void BitBtnKaydetClick();
  // Name and code stay read-only while the code has money movements.
  Q_INVOKABLE void BitBtnDegisClick();
  // Refused while the code has money movements; asks otherwise.
  Q_INVOKABLE void BitBtnSilClick();
  Q_INVOKABLE void BitBtniptalClick();
  // The chart picker on an empty search: a full-length code picked is written
  // into the field, the account put into editing first when it browses.
  void pickAccountCode(const QString& field);
  // The picker; the list moves to the chosen expense.
  Q_INVOKABLE void SpeedButtonAraClick();
  // Leaving the name: upper case; with Sistem.Cari_Sahis_Ayni "True" an empty
  // code is proposed from the name.
  void DBEdit1Exit();
  // The code proposed for a name: the name when free, else the name with the
  // first free suffix of 1 to 24, else with 25.
  static QString proposedCode(const QString& name);
  // Whether money movements (Cari rows) use the code.
  static bool codeHasMovements(const QString& code);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Buton_Durum();
  void lockNameAndCode(bool locked);
  bool shown_ = false;
  int listener_ = 0;
};

extern TFormGenel_Gider* FormGenel_Gider;

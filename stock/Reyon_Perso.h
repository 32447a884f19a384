// The staff's shelves ("Personel Reyon Bilgileri"): each staff member of the
// shared staff dataset is given a shelf and a special code. Modal, freed by
// its opener.
#pragma once
#include <QDialog>

class DataGrid;
class DBComboBox;
class DBEdit;
class EntryActions;
class QPushButton;

class TFormReyonPer : public QDialog {
  Q_OBJECT
 public:
  explicit TFormReyonPer(QWidget* parent = nullptr);
  ~TFormReyonPer() override;

  DataGrid* DBGrid1;            // "Reyonlara Göre Elemanlar", grouped by Reyon
  DBEdit* DBEdit1;              // Eleman_Adi, read-only
  DBEdit* DBEdit2;              // Eleman_Soyadi, read-only
  DBComboBox* DBComboBox1;      // Reyon, the shelf list
  DBEdit* DBEdit3;              // Ozel_Kod
  QPushButton* BitBtnDegistir;  // "&Değiştir"
  QPushButton* BitBtnKaydet;    // "&Kaydet"
  QPushButton* BitBtnIptal;     // "&İptal"
  QPushButton* BitBtnKapat;     // "&Kapat"
  EntryActions* actions;

  void Buton_Durum();

 protected:
  void done(int result) override;
};

// The remaining-debt limits of every account ("Uyarı Risk"): the rows of
// Kalan_Borc_Uyarisi on DataModule2->TableBorc_Uyari, which the debt check
// makes the first time an account goes through it. A child window of the
// frame, freed on close.
#pragma once
#include <QWidget>

class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBNumberEdit;
class DataGrid;
class EntryActions;
class QPushButton;

class TFormUyari_Risk : public QWidget {
  Q_OBJECT
 public:
  explicit TFormUyari_Risk(QWidget* parent = nullptr);
  ~TFormUyari_Risk() override;

  DataGrid* dxDBGrid1;                  // "Uyarma" (check boxes), "Cari Kod", Ad, Soyad, "Miktar", "Döviz"
  DBComboBox* DBComboBox1;              // Kalan_Doviz
  DBNumberEdit* DBEdit1;                // Kalan_Miktar
  DBCheckBox* DBCheckBox1;              // Uyari_Durum
  DBEdit *DBEdit2, *DBEdit3, *DBEdit4;  // Cari_Kod, Ad, Soyad
  QPushButton* BitBtn1;                 // "Görüntüle"
  QPushButton* BitBtn2;                 // "&Kapat"
  EntryActions* actions;

  void BitBtn1Click();
};

extern TFormUyari_Risk* FormUyari_Risk;

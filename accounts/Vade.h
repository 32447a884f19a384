// Interest rates per payment kind and currency ("Vade", the rows of Vade on
// DataModule1->TableVade), each with the period kind its rate refers to.
// Modal, freed by its opener. The period kind is chosen from the five kinds
// of vadeTipleri() only; the list above the edits is not edited in place.
#pragma once
#include <QDialog>
#include <QStringList>

class DBComboBox;
class DBLookupCombo;
class DBNumberEdit;
class DataGrid;
class EntryActions;
class QPushButton;

class TFormVade : public QDialog {
  Q_OBJECT
 public:
  explicit TFormVade(QWidget* parent = nullptr);
  ~TFormVade() override;

  static QStringList vadeTipleri();

  DBLookupCombo* DBLookupComboBox1;  // Odeme_Ces, "Ödeme Çeşiti"
  DBLookupCombo* DBLookupComboBox2;  // Vade_Kur, "Kur"
  DBComboBox* DBComboBox1;           // Vade_Tip, "Vade Tipi"
  DBNumberEdit* DBEdit1;             // Oran
  DataGrid* DBGrid1;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtnKapat;
  EntryActions* actions;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Buton_Durum();
  int listener_ = 0;
};

extern TFormVade* FormVade;

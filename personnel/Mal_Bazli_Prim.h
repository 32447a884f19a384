// The premium settings window "Prim Ayarları" (TFormMal_Bazli_Prim): the
// sales premium schemes (Prim_Grup, one row per name) and, under the current
// scheme, its rules (Mal_Bazi_Prim, one per item and district), with the
// item list the rules are transferred from, and the scheme picker
// TFormPrim_Ara.
//
// Both tables refuse a repeated key (the scheme's name; the scheme, item and
// district of a rule): a save the database refuses so is told in Turkish
// and the row stays in editing. A transfer writes the rules of the chosen
// items for every district in one transaction and passes over the rules the
// scheme has already. Deleting a scheme deletes its rules with it, in one
// transaction.
//
// A child window of the frame, one at a time; the command brings it to the
// front.
#pragma once
#include <QDialog>
#include <QWidget>
#include <optional>

#include "common/PickerDialog.h"
#include "platform/Dataset.h"

class DataGrid;
class DBDateEdit;
class DBEdit;
class DBComboBox;
class DBNavigator;
class DBNumberEdit;
class QComboBox;
class QPushButton;
class QToolButton;
class Report;

class TFormMal_Bazli_Prim : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMal_Bazli_Prim(QWidget* parent = nullptr);
  ~TFormMal_Bazli_Prim() override;

  Dataset TablePrim_Grup;     // the schemes, in the order they were made
  Dataset TableMal_Bazi_Prim;  // the rules of the current scheme
  Dataset TableStok;           // the item list
  Dataset TableSemt;           // the districts, in their stored order

  DBDateEdit* DBDateEditTarih;
  DBEdit* DBEditPrim_Adi;
  DBComboBox* DBComboBoxFiyat_Turu;
  DBNumberEdit* DBEditEk_Prim_Oran;
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal;
  DBNavigator* DBNavigator1;
  QToolButton* SpeedButtonAra;
  QPushButton *BitBtnYazdir, *BitBtnDuzenle;
  DataGrid* DBGridStok;
  QPushButton* BitBtnSeciliAktar;  // "Seçili Olanları Aktar"
  QPushButton* BitBtnTumunuAktar;  // "Tamamnı Aktar"
  DataGrid* DBGridPrim;
  QComboBox* ComboBoxMal;   // the item of a new rule
  QComboBox* ComboBoxSemt;  // the district of a new rule
  QPushButton *BitBtnPrimYeni, *BitBtnPrimKaydet, *BitBtnPrimDegis, *BitBtnPrimSil, *BitBtnPrimIptal;
  QPushButton* BitBtnKapat;

  // The scheme's buttons.
  void BitBtnYeniClick();
  void BitBtnKaydetClick();
  void BitBtnDegisClick();
  void BitBtnSilClick();
  void BitBtniptalClick();
  // The rule's buttons.
  void BitBtnPrimYeniClick();
  void BitBtnPrimKaydetClick();
  void BitBtnPrimDegisClick();
  void BitBtnPrimSilClick();
  void BitBtnPrimIptalClick();
  // The transfers: the items marked in the list, in the order they were
  // marked (none marked: refused in words, nothing written), or every item
  // of the list; the rules made, in one transaction.
  int BitBtnSeciliAktarClick();
  int BitBtnTumunuAktarClick();
  // The picker: the scheme chosen stays current; cancelled, the one current
  // before.
  void SpeedButtonAraClick();

  // The buttons as the two tables' states allow them.
  void Buton_Durumu();

  // The rules of the current scheme as printed; none without a scheme.
  std::optional<Report> Rapor();
  void BitBtnYazdirClick();
  void BitBtnDuzenleClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Writes the rules of the items for every district; returns how many.
  int Aktar(const QStringList& kodlar, const QString& fiyat);
  void Listeleri_Ac();
  int grupListener_ = 0, primListener_ = 0;
  bool shown_ = false;
};

// The scheme picker over the settings window's own scheme table: moving in
// its grid moves the window. Its choice is the scheme's row.
class TFormPrim_Ara : public PickerDialog {
  Q_OBJECT
 public:
  TFormPrim_Ara(Dataset* schemes, QWidget* parent = nullptr);
  ~TFormPrim_Ara() override;
  DataGrid* DBGrid1;

 protected:
  QVariant chosen() const override;

 private:
  Dataset* schemes_;
};

extern TFormMal_Bazli_Prim* FormMal_Bazli_Prim;

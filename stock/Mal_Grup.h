// The stock group window: the groups (Mal_Grup) on the shared
// DataModule2->TableMal_Grup, with the prefixes of a group's automatic stock
// codes and barcodes and the defaults a card takes when it is put into the
// group. The dataset's own rules (data/Stok_Parametre.cpp) give a new group
// its defaults and carry a new name into the cards and lines.
//
// Shown as a child window of the frame (one at a time, FormMal_Grup) or
// modally for a caller that reads the current group afterwards: "Kapat"
// (and Esc while browsing) closes it with Accepted, the close box with
// Rejected. Closing gives up an edit still open.
#pragma once
#include <QDialog>

class DataGrid;
class DBComboBox;
class DBEdit;
class EntryActions;
class QPushButton;

class TFormMal_Grup : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMal_Grup(QWidget* parent = nullptr);
  ~TFormMal_Grup() override;

  DataGrid* DBGrid1;
  DBEdit* DBEdit1;            // Mal_Grup, upper case when left
  DBEdit* DBEdit2;            // Taksit_Say
  DBComboBox* DBComboBox1;    // Kdv_Orani: "-1" and the rates of Kdv
  DBComboBox* DBComboBox2;    // Kdv_Durum: " ", "Dahil", "Dahil Değil"
  DBComboBox* DBComboBox3;    // Doviz: " " and the currencies of Para
  DBEdit* DBEdit3;            // Stok_Kod
  DBEdit* DBEdit4;            // Barkod
  DBEdit* DBEdit5;            // Aciklama
  QPushButton* SpeedButton1;  // the description in the long-text dialog
  QPushButton* BitBtnYeni;
  QPushButton* BitBtnKaydet;
  QPushButton* BitBtnDegis;
  QPushButton* BitBtnSil;
  QPushButton* BitBtniptal;
  QPushButton* BitBtnKapat;
  EntryActions* actions;

  // Reopens the groups (unless one is being edited) and the VAT rates, and
  // fills the VAT-rate and currency pick lists; done when the window is
  // first shown.
  void FormShow();
  // Save: an empty name only takes the focus; a save the database refuses
  // (a name already there) is told as "Kayıt Girişi" and stays in editing.
  void BitBtnKaydetClick();
  // Leaving the name: it is put in upper case.
  void DBEdit1Exit();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showEditing(bool editing);
  bool shown_ = false;
};

extern TFormMal_Grup* FormMal_Grup;

// The bulk code change ("Toplu Kod Değişikliği"): renames one account code,
// customer number, stock code or staff code in every column the catalogue
// Relation_Yapisi lists for its kind, in one transaction, and removes the
// blanks from the codes that hold one.
//
// The window is modal and new for every command. The command that opens it
// sets its mode through its published datasets (shell/CommandPresets.cpp):
// the caption, the grid's four columns, the parameter Relation_Tip of
// QueryRelation_Yapisi (the kind, which also gives the mode) and the list of
// QueryDegisecekler.
//
// What the change guards beyond the statements themselves:
// - the catalogue's rows are read once, when the command opens the window;
//   a row naming a table or column the database does not have is skipped,
//   and the names of every other row are quoted as the database spells them;
// - both codes are bound values, so a code holding a quote is data;
// - a new code the kind's own card already holds (another account, customer,
//   stock card or staff member) is refused before anything changes;
// - in the staff mode the code changed is the row's staff code
//   (Personel_Kod), not its account code;
// - the register's Personel_Kod holds customer numbers and staff codes: a
//   change of one kind renames, and is held back by, only the register rows
//   of that kind (rowKindOf, data/Kod_Degistir.h).
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;

// "EVET" while the blank cleanup runs: the change then asks nothing and
// shows no result.
extern QString Sessiz_Degisiklik;

class TFormCari_Kod_Degistir : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCari_Kod_Degistir(QWidget* parent = nullptr);
  ~TFormCari_Kod_Degistir() override;

  QLabel* Label1;        // "Önceki Değer"
  QLineEdit* Edit1;      // the code of the current row, read-only
  QLabel* Label2;        // "Yeni Değer"
  QLineEdit* Edit4;      // the new code, upper case
  QLineEdit* Edit2;      // search over the list's first column, upper case
  QLineEdit* Edit3;      // search over its second column, upper case
  QPushButton* BitBtn4;  // "Boşlukları Temizle"
  DataGrid* dxDBGrid1;   // dxDBGrid1Cari_Kod, dxDBGrid1Musteri_No, dxDBGrid1Ad, dxDBGrid1Soyad
  QPushButton* BitBtn1;  // "İşlemi Başlat"
  QPushButton* BitBtn2;  // "&Kapat (Esc)"

  // Published under these names for the opening command.
  std::unique_ptr<Dataset> QueryRelation_Yapisi;  // the catalogue rows of the kind (:Relation_Tip)
  std::unique_ptr<Dataset> QueryDegisecekler;     // the codes that can be changed
  std::unique_ptr<Dataset> QueryKod_Degistir;     // kept under its name; the statements run through renameCode

  // The kind the window works on: QueryRelation_Yapisi's Relation_Tip.
  QString relationTip() const;

  // Changes Edit1's code to Edit4's everywhere; false when nothing changed.
  Q_INVOKABLE bool BitBtn1Click();
  // Removes the blanks from every code of the list that holds one.
  Q_INVOKABLE void BitBtn4Click();
  void Edit2Change();
  void Edit3Change();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void search(int box, const QString& text);
  void showCurrentCode();
  int listener_ = 0;
};

extern TFormCari_Kod_Degistir* FormCari_Kod_Degistir;

// The staff picker: the staff (Eleman) listed by their number, name and
// surname, narrowed by one of three search fields. Opened by name:
//
//   WindowRequest r{QStringLiteral("TFormPersonelAra")};
//   r.showing = Showing::Modal;
//   QVariant row;   // Eleman_Kodu, Eleman_Adi, Eleman_Soyadi, Cari_Kod
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormPersonelAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> musAra_;  // made before the reference to it below

 public:
  explicit TFormPersonelAra(QWidget* parent = nullptr);
  ~TFormPersonelAra() override;

  // "Select Eleman_Kodu,Eleman_Adi,Eleman_Soyadi,Cari_Kod From Eleman" on
  // DataModule1->ADOZNT, narrowed by the search field last changed.
  Dataset& TableMusAra;

  QLabel* Label1;        // "Cari Kod"
  QLineEdit* EditMusNo;  // the beginning of Cari_Kod
  QLabel* Label2;        // "AD"
  QLineEdit* EditAd;     // the beginning of Eleman_Adi
  QLabel* Label3;        // "SOYAD"
  QLineEdit* EditSoyad;  // the beginning of Eleman_Soyadi
  DataGrid* DBGrid1;     // Cari_Kod ("PERSONEL NO"), Eleman_Adi, Eleman_Soyadi; read-only

  // A change of one search field lists the staff whose column begins with
  // its text (letters compared without regard to case, "%" and "_" taken as
  // themselves); an empty field lists every one. The other fields do not
  // narrow the list.
  void EditMusNoChange();
  void EditAdChange();
  void EditSoyadChange();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;

 private:
  void search(const QString& column, const QString& text);
  bool centred_ = false;
};

// The dialog while it runs.
extern TFormPersonelAra* FormPersonelAra;

// The contact search ("Kişi Arama"): the contact list Kayit_Kisi searched by
// the beginning of a name, surname, special code or position. Opened by
// name, modally:
//
//   WindowRequest r{QStringLiteral("TFormKisiAra")};
//   r.showing = Showing::Modal;
//   QVariant row;   // every Kayit_Kisi column: Kayit_No, Ad, Soyad, ...
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormKisiAra : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> musAra_;  // made before the reference to it below

 public:
  explicit TFormKisiAra(QWidget* parent = nullptr);
  ~TFormKisiAra() override;

  // "Select * From Kayit_Kisi" on DataModule1->ADOZNT, narrowed by the
  // search edit last changed.
  Dataset& TableMusAra;

  QLabel* Label1;        // "&AD"
  QLineEdit* Edit1;      // the beginning of Ad
  QLabel* Label2;        // "&SOYAD"
  QLineEdit* Edit2;      // the beginning of Soyad
  QLabel* Label3;        // "Ö&ZEL KOD"
  QLineEdit* Edit3;      // the beginning of Ozel_Kod
  QLabel* Label4;        // "&KONUM"
  QLineEdit* Edit4;      // the beginning of Konumu
  DataGrid* dxDBGrid1;   // Ad, Soyad, Tel, Konumu; the other columns hidden
  QPushButton* BitBtn3;  // "Excel'e Aktar"

  // A change of one search edit lists the contacts whose column begins
  // with its text, ordered by it (typed text bound and taken literally; an
  // empty text lists every contact). The other edits do not narrow.
  void Ara(const QString& field, const QString& text);
  // The list to an Excel workbook named in a save dialog.
  void BitBtn3Click();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;

 private:
  bool shown_ = false;
};

// The dialog while it is open.
extern TFormKisiAra* FormKisiAra;

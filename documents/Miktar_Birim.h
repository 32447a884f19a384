// The unit picker of a line ("Birim"): the units of one item (Birim rows of
// its Mal_Kodu) with their quantity, price (in the price format) and
// currency. Enter or a double click chooses. Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormMiktar_Birim")};
//   r.showing = Showing::Modal;
//   r.key = malKodu;
//   QVariant birim;   // the chosen unit's name (Birim.Birim), a QString
//   if (windows::exec(r, &birim) == QDialog::Accepted) ...
#pragma once
#include <memory>

#include "common/PickerDialog.h"

class TFormMiktar_Birim : public PickerDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> birim_;  // made before the reference to it below

 public:
  explicit TFormMiktar_Birim(QWidget* parent = nullptr);
  ~TFormMiktar_Birim() override;

  // "Select * from Birim Where Mal_Kodu=:Mal_Kodu", opened when shown.
  Dataset& QueryMiktar_Birim;
  DataGrid* DBGrid1;  // Birim, Miktar, Fiyat, Doviz "Döviz"; read-only

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormMiktar_Birim* FormMiktar_Birim;

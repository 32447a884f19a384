// The offer-type picker ("Sipariş Türüleri"): the offer kinds of the shared
// DataModule2->TableTeklif_Cinsi (opened when closed), by name. Opened by
// name, modally:
//
//   WindowRequest r{QStringLiteral("TFormS_Turu")};
//   r.showing = Showing::Modal;
//   QVariant row;   // the chosen Teklif_Cinsi row: Teklif_Adi, Aciklama
//   if (windows::exec(r, &row) == QDialog::Accepted) ...
//
// TableTeklif_Cinsi stays on the chosen kind.
#pragma once
#include "common/PickerDialog.h"

class TFormS_Turu : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormS_Turu(QWidget* parent = nullptr);
  ~TFormS_Turu() override;

  DataGrid* DBGrid1;  // Teklif_Adi "Teklif Adı" (a bold title); read-only

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormS_Turu* FormS_Turu;

// The currency picker of a line ("Döviz Bilgileri"): the currencies of the
// shared DataModule2->TablePara (opened when closed), by code and name.
// Ctrl+Delete is swallowed, so nothing is deleted from here. Opened by name,
// modally:
//
//   WindowRequest r{QStringLiteral("TFormSatis_Kur")};
//   r.showing = Showing::Modal;
//   QVariant kisaltma;   // the chosen Para.Kisaltma, a QString
//   if (windows::exec(r, &kisaltma) == QDialog::Accepted) ...
//
// TablePara stays on the chosen currency.
#pragma once
#include "common/PickerDialog.h"

class TFormSatis_Kur : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormSatis_Kur(QWidget* parent = nullptr);
  ~TFormSatis_Kur() override;

  DataGrid* DBGrid1;  // Kisaltma "Kısaltma", Parabirimi "Para Birim"; read-only

 protected:
  void showEvent(QShowEvent* event) override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormSatis_Kur* FormSatis_Kur;

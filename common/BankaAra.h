// The one-column picker callers bind to any list: banks by default
// (DataModule1->TableBanka, column Banka), the models of a brand, the
// brands, provinces, districts ... (common/OneColumnPicker.h). Callers open
// it by name and give the list through the request:
//
//   WindowRequest r{QStringLiteral("TFormBankaAra")};
//   r.showing = Showing::Modal;
//   r.caption = "Model";                     // "Banka & Şube" when not given
//   r.dataSource = &DataModule2->TableModel; // the list; moved by the picker
//   r.dataField = "Tipi";                    // column 0's field
//   r.extra["columnTitle"] = "Model";
//   r.extra["columnWidth"] = 244;
//   QVariant tipi;
//   if (windows::exec(r, &tipi) == QDialog::Accepted) ...
#pragma once
#include "common/OneColumnPicker.h"

class TFormBankaAra : public OneColumnPicker {
  Q_OBJECT
 public:
  explicit TFormBankaAra(QWidget* parent = nullptr);
  ~TFormBankaAra() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

// The dialog while it runs.
extern TFormBankaAra* FormBankaAra;

// The line finder of the document windows ("Ürün Satır Ara"): a barcode, an
// item code or an item name, only one of them at a time (entering an edit
// empties the other two). Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormUrun_Satir_Ara")};
//   r.showing = Showing::Modal;
//   QVariant texts;   // {"Barkod", "Mal_Kodu", "Mal_Adi"}: the three texts
//   if (windows::exec(r, &texts) == QDialog::Accepted) locateLine(lines, texts);
//
// locateLine (data/LineFind.h) moves the window's lines as the texts say.
#pragma once
#include "common/PickerDialog.h"

class QLabel;
class QLineEdit;

class TFormUrun_Satir_Ara : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormUrun_Satir_Ara(QWidget* parent = nullptr);
  ~TFormUrun_Satir_Ara() override;

  QLabel* Label1;  // "&Barkod"
  QLineEdit* EditBarkod;
  QLabel* Label2;  // "Ürün &Kodu"
  QLineEdit* EditMal_Kodu;
  QLabel* Label3;  // "Ürün &Adı"
  QLineEdit* EditMal_Adi;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  QVariant chosen() const override;
};

// The dialog while it runs.
extern TFormUrun_Satir_Ara* FormUrun_Satir_Ara;

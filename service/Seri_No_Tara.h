// The serial scan of a repair part ("Seri Numarası Tara"): the serials one
// part may take, in DataModule1->ADOQuerySeri_no_Duzenle, filled by
// Seri_No_Bul when the window is shown. Opened by name, modally:
//
//   WindowRequest r{QStringLiteral("TFormSeri_No_Tara")};
//   r.showing = Showing::Modal;
//   r.key = stokKodu;                       // the part's code
//   r.mode = QStringLiteral("Iade");        // serials that left for the customer
//   r.extra.insert("Musteri_no", musteriNo);  // that customer (with "Iade")
//   QVariant seri;                          // the chosen Seri_No_Yeni, a QString
//   if (windows::exec(r, &seri) == QDialog::Accepted) ...
//
// With the label "Iade" the list holds the part's serials whose newest
// movement is an exit to the customer; otherwise those whose newest
// movement is an entry. A serial typed into the box moves the list to it
// as the box is left; Enter in the list, a double click or "Tamam" choose
// the current row, Esc and "İptal" cancel.
#pragma once
#include "common/PickerDialog.h"

class QLabel;
class QLineEdit;

class TFormSeri_No_Tara : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormSeri_No_Tara(QWidget* parent = nullptr);
  ~TFormSeri_No_Tara() override;

  QLabel* Label1 = nullptr;    // the mode: "Iade" or empty (not shown)
  QLineEdit* Edit1 = nullptr;  // a serial typed or scanned
  DataGrid* DBGrid1 = nullptr;  // "İşlem Yapılabilecek Seri Numaraları"

  // The part and the customer the list is for.
  QString Stok_Kodu, Musteri_no;

  // Fills the list as the label says.
  void Listele();
  // Moves the list to the serial typed into Edit1.
  void Edit1Exit();

 protected:
  void showEvent(QShowEvent* event) override;
  QVariant chosen() const override;

 private:
  bool listed_ = false;
};

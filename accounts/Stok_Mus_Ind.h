// Two discount rates per customer and stock item ("Stok Müşteri
// İndirimleri", Stok_Mus_Indirim on DataModule2->ADOQueryStok_Mus_Ind), in
// two modes: for the customer current in TableMusteri (items listed, the
// pick button opens the stock search) or for the item current in TableStok
// (customers listed, the pick button opens the customer search). The mode is
// told by the name of the dataset's first parameter, Musteri_No or Mal_Kodu.
//
// Opened by name, modally:
//   WindowRequest r{"TFormStok_Mus_Ind"};
//   r.mode = "Musteri";   // or "Stok"
//   r.showing = Showing::Modal;
//   windows::exec(r);
#pragma once
#include <QDialog>

class DBEdit;
class DBNumberEdit;
class DataGrid;
class EntryActions;
class QLabel;
class QPushButton;

class TFormStok_Mus_Ind : public QDialog {
  Q_OBJECT
 public:
  explicit TFormStok_Mus_Ind(QWidget* parent = nullptr);
  ~TFormStok_Mus_Ind() override;

  // Opens the list for the current customer, relabelled for it.
  void prepareForCustomer();
  // Opens the list for the current stock card.
  void prepareForStock();
  bool customerMode() const;

  QLabel *Label1, *Label2, *Label3;     // "Mal Kodu", "Mal Adı", "Mal Grubu" (or the customer's)
  DBEdit *DBEdit1, *DBEdit2, *DBEdit3;  // the fixed side of the rows
  DBEdit* DBEdit4;                      // the counterpart's code
  QPushButton* SpeedButton1;            // picks the counterpart
  DBNumberEdit *DBEdit5, *DBEdit6;      // Indirim1, Indirim2
  DataGrid* DBGrid1;
  QPushButton *btnYeni, *BtnKaydet, *btnDegis, *BtnSil, *Btniptal, *BitBtn1;
  EntryActions* actions;

  void btnYeniClick();
  void BtnKaydetClick();
  void btnDegisClick();
  void SpeedButton1Click();

 protected:
  void done(int result) override;

 private:
  void Buton_Durum();
  int listener_ = 0;
};

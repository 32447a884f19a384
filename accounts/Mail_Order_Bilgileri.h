// The mail-order card numbers of one customer with their expiry dates
// ("Mail Orer Bilgileri", Mail_Order_Num), for the customer current in
// DataModule2->TableMusteri. A number is kept once in the whole company; a
// row without a number is not saved.
//
// Opened by name, modally, once the customer is current:
//   WindowRequest r{"TFormMail_Order_Bilgileri"};
//   r.showing = Showing::Modal;
//   windows::exec(r);
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class EntryActions;
class QPushButton;

class TFormMail_Order_Bilgileri : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMail_Order_Bilgileri(QWidget* parent = nullptr);
  ~TFormMail_Order_Bilgileri() override;

  std::unique_ptr<Dataset> ADOQueryMail_Order;  // the customer's rows of Mail_Order_Num
  DataGrid* DBGrid1;                            // "Mail Order Numarası", "Son Kullanma Tarihi"
  QPushButton *BitBtnYeni, *BitBtnKaydet, *BitBtnDegis, *BitBtnSil, *BitBtniptal, *BitBtnKapat;
  EntryActions* actions;

  void BitBtnKaydetClick();

 protected:
  void done(int result) override;
};

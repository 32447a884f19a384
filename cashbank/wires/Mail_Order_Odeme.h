// The mail-order charges waiting for the bank ("Mail Order Ödemesi"): the
// Kapali_Fatura rows of kind "Mail Order", from invoice payments and from
// the carry-over window alike, with their bank account (Hesap_No) and their
// customer's card (Musteri); a row whose account or card is missing is not
// listed. "Onayla" confirms that the bank paid the current row in: its bank
// movement (Kayit_No + "MOR" + Cari_Kod: Banka_Borc the amount paid in, its
// local twin at the row's rate, the account's bank and branch) is written
// and the row goes to state "2", in one transaction. On a row in state "2"
// it takes the confirmation back: the movement goes and the row is "0"
// again. Both check the state the database holds, so a row another
// workstation changed meanwhile is refused.
//
// The filter ("Filitre Et (F11)"): the pending rows ("Ö&nceki" ticked: the
// paid-in ones), with a due date between the two dates ("&Vade Tarihi",
// whole days), of one customer ("&Müşteri No", picked through TFormMusAra),
// by customer, due date and date; every value bound. The list is grouped by
// currency and customer, with the sums of Tutar, Cekilen_Tutar and
// Banka_Yatan per group.
//
// Opened by the main window's command as a child of the frame; opened with
// mode "Sec" (the carry-over window's search) it is a modal picker of the
// charges entered by hand (Islem_No -1000), not yet paid in, due any day:
//
//   WindowRequest r{QStringLiteral("TFormMail_Order_Odeme")};
//   r.mode = QStringLiteral("Sec");
//   r.showing = Showing::Modal;
//   QVariant kayitNo;   // the chosen row's Kayit_No
//   if (windows::exec(r, &kayitNo) == QDialog::Accepted) ...
//
// There "Onayla", Enter in the list or a double click choose the current
// row; nothing is confirmed.
#pragma once
#include <QDialog>
#include <memory>

class DataGrid;
class DateEdit;
class Dataset;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormMail_Order_Odeme : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> list_;  // made before the reference below

 public:
  // pick: the picker of the carry-over window's search.
  explicit TFormMail_Order_Odeme(QWidget* parent = nullptr, bool pick = false);
  ~TFormMail_Order_Odeme() override;

  // Kapali_Fatura.* with Banka_1 and Sube_1 (the account's bank and branch)
  // and the customer's Ad and Soyad; Grup, "Döviz / Cari Kod", calculated.
  Dataset& ADOQueryMail_Order;

  QLineEdit* Edit1;           // "&Müşteri No": an account code
  QLineEdit* Edit2;           // "Müşteri Bilgisi": the customer's name, read-only
  QToolButton* SpeedButton1;  // the customer pick (F5 in Edit1 or Edit2)
  QCheckBox* CheckBox1;       // "&Vade Tarihi"
  DateEdit* DateTimePicker1;  // from
  DateEdit* DateTimePicker2;  // to
  QCheckBox* CheckBox2;       // "Ö&nceki": the rows paid in; disabled when picking
  QPushButton* BitBtn3;       // "Filitre Et (F11)"
  DataGrid* dxDBGrid1;        // the list, read-only
  QPushButton* BitBtn1;       // "Onayla"
  QPushButton* BitBtn2;       // "Kapat (Esc)"

  bool picking() const { return pick_; }
  // The list read again from the filter's boxes. Dates the wrong way round
  // are refused with a message and the list kept.
  void Filtrele();
  // "Onayla" on the current row: confirmed (state other than "2") or taken
  // back (state "2") after the question, then the list read again; nothing
  // for a row whose TLTutar is 0. Picking, it chooses the row.
  void BitBtn1Click();
  // The confirmation and its taking back of one row, each one transaction.
  void Aktar(qint64 kayitNo);
  void Geri_Al(qint64 kayitNo);
  // TFormMusAra: its Cari_Kod into Edit1, "Ad Soyad" into Edit2; a
  // cancelled pick empties both.
  void SpeedButton1Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool pick_;
  bool shown_ = false;
};

// The window opened by the main window's command.
extern TFormMail_Order_Odeme* FormMail_Order_Odeme;

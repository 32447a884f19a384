// The mail-order number of a payment ("Mail Order Çek"): the user pastes the
// bank's notice into the box or picks a registered number (F5 or the button
// beside the box) from the customers with one. Opened modally by name:
//
//   WindowRequest r{QStringLiteral("TFormMail_Order_Cek")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   QVariant got;
//   if (windows::exec(r, &got) == QDialog::Accepted) ... got.toMap()["Metin"]
//
// The choice is a QVariantMap: "Metin", the box's text; after a pick also
// "Mail_Order_Num", "Ad", "Soyad" and "Son_Kll_Tar" (as text) of the picked
// row. Without them the opener reads the pasted notice (Bildirim_Ayristir,
// payments/Mail_Order.h).
#pragma once
#include <QDialog>
#include <QVariantMap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFormMail_Order_Cek : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMail_Order_Cek(QWidget* parent = nullptr);

  QLabel* Label1;          // "Mail Order Numarası"
  QPlainTextEdit* Edit6;   // the number or the pasted notice; emptied when entered
  QToolButton* BitBtn2;    // picks a registered number (also F5)
  QPushButton* BitBtn1;    // OK
  QPushButton* BitBtn4;    // "&Kapat" (also Esc)

  // The registered numbers' list; a row chosen there fills the box and
  // closes this dialog with OK, a cancel leaves it open.
  void BitBtn2Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QVariantMap picked_;  // the row the list handed back
  bool shown_ = false;
};

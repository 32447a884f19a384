// "Evrak Ürt": how many copies of a document to produce and how many days
// apart their due dates lie. The copying is the caller's. Opened modally by
// name by the receiving and giving slips, the invoice payments and the
// mail-order transfers ("Çoğalt (F4)"):
//
//   WindowRequest r{QStringLiteral("TFormCek_Senet_Cogalt")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   QVariant counts;
//   if (windows::exec(r, &counts) == QDialog::Accepted) {
//     const QVariantMap c = counts.toMap();
//     // c["Adet"]: copies, 1 .. TFormCek_Senet_Cogalt::EnFazlaAdet;
//     // c["Aralik"]: days between due dates, 0 .. EnFazlaAralik.
//   }
#pragma once
#include <QDialog>

class QPushButton;
class QSpinBox;

class TFormCek_Senet_Cogalt : public QDialog {
  Q_OBJECT

 public:
  // The most copies and the widest interval one run may ask for.
  static constexpr int EnFazlaAdet = 120;
  static constexpr int EnFazlaAralik = 3660;

  explicit TFormCek_Senet_Cogalt(QWidget* parent);

  QSpinBox* SpinEdit1;   // "Üretilecek Adet"
  QSpinBox* SpinEdit2;   // "Vade Gün Aralıkları"
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // "İptal"

  // OK only with counts the copying can use; otherwise a message names the
  // box at fault, which takes the focus, and the dialog stays.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool centred_ = false;
};

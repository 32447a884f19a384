// Barcode labels of a stock card, from the label template
// "Stok_Barkod_M.frf" (the company's own in Sistem.Fatura_Yol, else the one
// the program ships), and the dialog "Barkod Yazdır" that prints a number of
// labels and can first give the card a new EAN-13 barcode.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

// Prints copies labels of the card without asking (the workstation's
// default printer, or the PDF file setLabelPdfFile names), or shows the
// label in the preview; false when nothing was printed (the user is told
// why).
bool Barkod_Etiketi_Yazdir(const QString& malKodu, int copies, bool preview, QWidget* parent = nullptr);
// Labels printed without preview go to this PDF file instead of the
// printer; an empty name gives the printer back.
void setLabelPdfFile(const QString& file);

// "Barkod Çıkart" and "Barkodu Görüntüle" of the stock search: one label
// printed, or the label previewed, when the card has a barcode; otherwise
// the dialog as "Adetli/Yeni Barkod Yaz". The dialog's result, or
// QDialog::Rejected when no dialog was shown (the search narrows its list
// only after the dialog printed).
int Barkod_Cikart(const QString& malKodu, QWidget* parent = nullptr);
// The part of those two commands without the dialog: for "Barkod Çıkart"
// or "Barkodu Görüntüle" on a card with a barcode, the label is printed or
// previewed and true returned; false (nothing done) otherwise.
bool labelWithoutDialog(const QString& command, const QString& malKodu, QWidget* parent = nullptr);
int Barkodu_Goruntule(const QString& malKodu, QWidget* parent = nullptr);
// "Adetli/Yeni Barkod Yaz": the dialog, modal; QDialog::Accepted when
// labels were printed.
int Adetli_Yeni_Barkod_Yaz(const QString& malKodu, QWidget* parent = nullptr);

class TFormBarkod_Yazdir : public QDialog {
  Q_OBJECT
 public:
  // The dialog for the card with that code.
  explicit TFormBarkod_Yazdir(const QString& malKodu, QWidget* parent = nullptr);
  ~TFormBarkod_Yazdir() override;

  QLineEdit* Edit1;     // "Barkod", at most 12 characters
  QSpinBox* SpinEdit1;  // "Yazdırılacak Adet", 1..10000
  QPushButton* BitBtn1;  // "OK"
  QPushButton* BitBtn2;  // "Kapat"

  // Twelve digits give the card the EAN-13 barcode they begin, an empty box
  // keeps the card's barcode; either way the labels are printed and the
  // window closes accepted with the card's barcode as its choice. A refused
  // barcode closes it rejected with nothing printed; one to eleven
  // characters do nothing, twelve that are not all digits are told. A print
  // that fails (no printer: "Yazıcı bulunamadı") is told and the window
  // stays open. Enter presses this button.
  void BitBtn1Click();

  const QString& malKodu() const { return malKodu_; }

 private:
  QString malKodu_;
};

// The customers with a registered mail-order number ("Mail Order Bildirim"):
// filtered by the beginning of first name and surname, a new customer added
// (F8) or a customer's card shown (F5), one row confirmed. OK also registers
// the opener's mail-order number for the chosen customer; a double click
// confirms without registering. Opened modally by name:
//
//   WindowRequest r{QStringLiteral("TFormMail_Order_Bildirim")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.extra["Baslik"] = ad + " " + soyad;  // the red title
//   r.extra["Ad"] = ad;                    // the name box, and a new customer's name
//   r.extra["Soyad"] = soyad;              // the surname box, and a new customer's surname
//   r.extra["Numara"] = numara;            // the number OK registers
//   QVariant row;
//   if (windows::exec(r, &row) == QDialog::Accepted) ... row.toMap()["Musteri_No"]
//
// The choice is a QVariantMap of the chosen row: Musteri_No, Cari_Kod, Ad,
// Soyad, Adres1, Adres2, Semt, Ilce, Il, Posta_Kod, Tel, Vergi_Daire,
// Vergi_no, Mail_Order_Num (the number just registered, when OK registered
// one) and Son_Kll_Tar. The list is empty until a box is given a text.
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormMail_Order_Bildirim : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> list_;  // made before the reference to it below

 public:
  explicit TFormMail_Order_Bildirim(QWidget* parent = nullptr);
  ~TFormMail_Order_Bildirim() override;

  // Musteri joined with its registered numbers.
  Dataset& ADOQueryMail_Musteri;

  QLabel* Label1;          // the card holder's name, large and red
  QLineEdit* Edit1;        // the beginning of the first name, upper case
  QLineEdit* Edit2;        // the beginning of the surname, upper case
  DataGrid* DBGrid1;       // "Müşteri No", "Ad", "Soyad", "Numara"
  QPushButton* BitBtn1;    // OK: registers the number, then confirms
  QPushButton* BitBtn2;    // "Müşteri Ekle (F8)"
  QPushButton* BitBtn4;    // "Bilgileri Göster(F5)"
  QPushButton* BitBtn3;    // "İptal"

  // What the opener tells: the mail-order number OK registers and the card
  // holder's name a new customer starts with.
  QString Mail_Order_Numarasi, Mail_Order_Adi, Mail_Order_Soyadi;

  // The rows with a registered number whose first name and surname begin
  // with the boxes' texts, by first name; every text bound.
  void Liste_Yenile();
  // Mail_Order_Numarasi registered for the current row's customer, unless
  // it is empty or kept already; true when it was written.
  bool Numara_Kaydet();
  void BitBtn1Click();
  // A new customer through the customer card; a holder's name known starts
  // the card with that name and surname and, as its number, the two run
  // together. Once saved, the number is registered for it and the dialog
  // closes with it.
  void BitBtn2Click();
  // The current customer's card; after a save the list is read again on
  // the (possibly renumbered) customer.
  void BitBtn4Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void boxChanged(QLineEdit* box);
  // The list on one customer, with or without a number, standing on the row
  // of `numara` when it has one.
  void onlyCustomer(const QString& musteriNo, const QString& numara);
  QString registered_;  // the number OK registered for the current row
  bool shown_ = false;
};

// The bank and card channel chooser: one row of Banka_Hesap_Durum (a bank
// account or POS terminal with its commission, the customer's card rate, its
// value-date rule and instalment count). Opened modally by name:
//
//   WindowRequest r{QStringLiteral("TFormHesap_Durum_Ara")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.mode = QStringLiteral("Tahsilat");        // or "Visa", "Satis"
//   r.extra["Liste"] = QStringLiteral("Mail");  // "Mail", "Visa+Mail"; absent: ordinary
//   // mode "Tahsilat": the receipt line and its receipt
//   r.extra["Miktar"] = 1000.0;  r.extra["Doviz"] = QStringLiteral("TL");
//   r.extra["Makbuz"] = receiptKayitNo;  r.extra["Tarih"] = receiptDate;
//   // mode "Satis": the invoice being sold
//   r.extra["Fatura"] = invoiceKayitNo;
//   QVariant choice;
//   if (windows::exec(r, &choice) == QDialog::Accepted) ...
//
// The choice is a QVariantMap: every column of the chosen channel by its
// name, "Tutar" (the amount box: in mode "Tahsilat" the gross card amount in
// the channel's currency), and in mode "Satis" "Odeme" ("Visa" or
// "Mail Order") with "Mail_Order_Num".
#pragma once
#include <QDate>
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
struct WindowRequest;

class TFormHesap_Durum_Ara : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> channels_;  // made before the reference to it below
  std::unique_ptr<Dataset> rates_;

 public:
  TFormHesap_Durum_Ara(const WindowRequest& request, QWidget* parent);
  ~TFormHesap_Durum_Ara() override;

  // The channels listed (Banka_Hesap_Durum).
  Dataset& ADOQueryHesap_Durum;

  QLabel* Label9;   // hidden: the mode
  QLabel* Label10;  // hidden: the list mode
  QLineEdit* Edit5;  // "İşlem Adı" → Islem_Adi
  QLineEdit* Edit1;  // "Hesap Numarası" → Hesap_Kodu
  QLineEdit* Edit2;  // "Banka" → Banka
  QLineEdit* Edit3;  // "Şube" → Sube
  QLineEdit* Edit4;  // "Döviz" → Doviz
  DataGrid* DBGrid1;
  QLineEdit* dxCurrencyEdit2;  // "Miktar (F4)": the amount handed back
  QLineEdit* dxCurrencyEdit1;  // "Tutar": the gross amount, read-only
  QLabel* DBEdit1;             // the channel's currency
  QLineEdit* dxCurrencyEdit4;  // "Kalan": the line amount, read-only
  QLabel* DBEdit2;             // the caller's currency
  QPushButton* BitBtn3;        // "Hesap Kapat (F9)"
  QPushButton* BitBtn2;        // "&Kapat (Esc)"
  QTableWidget* StringGrid1;   // the instalment preview
  QPlainTextEdit* Edit6;       // hidden: a pasted mail-order notice

  // The list for one search box: its column containing the text (taken
  // literally, bound), narrowed by the list mode; an empty text lists the
  // mode's whole list.
  void Liste_Suz(const QString& column, const QString& text);
  // Mode "Tahsilat": the amount boxes for the current channel: the line
  // amount converted into the channel's currency by the receipt's rate rows
  // and grossed up by the customer's card rate, and the preview when
  // Sistem.Visa_Secenekleri is "True". A line amount of 0 changes nothing; a
  // customer rate outside 0 ≤ rate < 100 computes no gross amount.
  void Tutar_Hesapla();
  // The instalment preview of the gross amount from `tarih` (Taksit_Plani
  // with the channel's Must_Taksitleri).
  void Taksit_Tablosu_Goster(const QDate& tarih);
  // "Hesap Kapat (F9)": only while the amount box has the focus.
  void BitBtn3Click();
  // A double click on the grid (and Enter outside the amount boxes).
  void DBGrid1DblClick();

  // The number in the amount box (the gross amount as computed, or what the
  // user typed there).
  double amount() const;

  // Mode "Satis": the invoice `fatura` moved to another customer: header,
  // lines, payment rows, Cari and GCari rows, in one transaction.
  static void Fatura_Musteri_Degistir(qint64 fatura, const QVariantMap& musteri);
  // Whether the invoice's payment table holds a cheque, note or mail-order
  // row (such an invoice is not moved).
  static bool Odeme_Tablosu_Dolu(qint64 fatura);

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void afterScroll();
  void setAmount(QLineEdit* box, double value);
  void amountTyped();
  void refuseBadRate() const;
  bool rateOk() const;
  void mailOrderStep(bool closeAfter);
  bool mailOrderRow() const;
  void BitBtn1Click();

  QString mode_;
  QString liste_;
  double miktar_ = 0;
  QString doviz_;
  qint64 makbuz_ = 0;
  QDate tarih_;
  qint64 fatura_ = 0;
  double amount_ = 0;
  double gross_ = 0;
  bool settingAmount_ = false;
  bool shown_ = false;
  QString odeme_;
  QString mailOrderNum_;
  QString mailAdi_, mailSoyadi_, mailTarihi_;
};

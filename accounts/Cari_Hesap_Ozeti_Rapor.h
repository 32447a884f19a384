// "Cari Hesap Özeti Raporu": the debit, credit and balance totals of current
// accounts per calendar month of the movement date, in a grid grouped by
// currency and account, with the template print, the designer and the Excel
// and HTML exports. Modal; it lives for one showing or one print.
//
// The rows come from ADOQueryCariOzet on the company connection, whose
// statement the opener sets (the summary window builds one from its
// choices), or the window's own statement over one account (Hesap_Sorgusu,
// parameter Cari_Kod; Tur "Cari" and Kayit_Tur "M" are preset) that the
// customer search asks for. Ledger rows of kind "M" are left out. Columns: Cari_Kod,
// Cari_Ad, Cari_Soyad, Tarih_Ay (1 to 12), Yil, Tutar_Borc, Tutar_Alacak,
// Tutar_Kalan (debits less credits), Doviz; the calculated Grup (currency,
// account and its holder) is what the rows are grouped by.
//
// Opened by name from the customer search (AccountsWindows.cpp):
//   extra "Cari_Kod"  the account whose months are summed, all currencies
// The opener's protocol, as the summary window follows it: set the statement
// and its parameters, open the query, YilGoster() (the year column shown,
// the month column captioned "Ay"), set Label1 to a template name, show.
//
// The template "Rapor Al" prints is Sistem.Fatura_Yol + Label1's text
// ("Cari_Ozet1.frf" unless the opener says otherwise), "Cari_Analiz.frf"
// when Label1 holds its own name; without the company's file the shipped
// one of that name serves.
#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class DataGrid;
class Dataset;
class QLabel;
class QPushButton;
class Report;

class TFormCariHesapOzetiRaporu : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCariHesapOzetiRaporu(QWidget* parent = nullptr);
  ~TFormCariHesapOzetiRaporu() override;

  // The months of one account in every currency, the code bound as :Cari_Kod.
  static QString Hesap_Sorgusu();

  Dataset* ADOQueryCariOzet;
  DataGrid* dxDBGrid1;
  QLabel* Label1;        // the template's file name (hidden)
  QPushButton* BitBtn1;  // "Rapor Al"
  QPushButton* BitBtn2;  // "Rapor Düzenle"
  QPushButton* BitBtn3;  // "Excel'e Aktar"
  QPushButton* BitBtn4;  // "HTML Olarak Kaydet"
  QPushButton* BitBtn5;  // "&Kapat" (Esc)

  // Shows the year column at that width and captions the month column "Ay".
  void YilGoster(int width);
  // Groups the rows, opened fully: call after the query opened.
  void Bagla();

  // The file name of the template (see above).
  QString Sablon_Adi() const;
  // The template over the rows; nullopt when none can be read.
  std::optional<Report> Rapor();

  void RaporAlClick();
  void RaporDuzenleClick();
  void ExceleAktarClick();
  void HtmlKaydetClick();
};

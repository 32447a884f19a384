// The result window of the VAT reports ("Kdv Raporu"): a modal grid over the
// rows the calling report read, shown by "Ekran" of the VAT lists
// (reports/Kdv_Raporlari.h) and of the general VAT report
// (reports/Genel_Kdv.h). The caller prepares it for what it shows:
//
// - Fatura_Icmal: the totals per transaction kind ("İşlem Türü", "Matrah",
//   "Kdv Miktarı", both sums 125 pixels wide);
// - Kdv_Listesi: the VAT per invoice and rate ("Tarih", "Kdv Oranı",
//   "Fatura No", "Matrah", "Kdv Miktarı", "Cari Kod", "Ad", "Soyad"),
//   grouped by "İşlem Türü";
// - Genel: the rows of the general VAT report with "Pozisyon" (Gelir_Gider)
//   shown 60 pixels wide; the hidden Label1 reads "Genel".
//
// Group rows and the footer sum "Matrah" and "Kdv Miktarı" in the company's
// amount format; rows in the list colours. "Excel'e Aktar" and "HTML
// Kaydet" write every row; "Yazdır" previews and "Rapor Düzenle" designs the
// caller's template over the same rows; "Kapat" and Esc close with OK.
#pragma once
#include <QDialog>
#include <functional>

class DataGrid;
class Dataset;
class QLabel;
class QPushButton;
class Report;

class TFormKdv_Oran_Ekran : public QDialog {
  Q_OBJECT
 public:
  enum class Duzen { Fatura_Icmal, Kdv_Listesi, Genel };

  // rapor makes the caller's template over its rows (it may throw
  // UserError when the template is missing).
  TFormKdv_Oran_Ekran(QWidget* parent, std::function<Report()> rapor);

  DataGrid* dxDBGrid1;
  QLabel* Label1;          // hidden; "Genel" for the general VAT report
  QPushButton* BitBtn1;    // "Excel'e Aktar"
  QPushButton* BitBtn2;    // "HTML Kaydet"
  QPushButton* BitBtn3;    // "Yazdır"
  QPushButton* BitBtn4;    // "Rapor Düzenle"
  QPushButton* BitBtn5;    // "Kapat"

  // The grid over the rows, with the columns, grouping and sums of duzen.
  void Hazirla(Duzen duzen, Dataset* veri);

  bool excelKaydet();
  bool htmlKaydet();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<Report()> rapor_;
};

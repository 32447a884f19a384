// The monthly expenses report ("Aylık Gider"): the general expense lines of
// the receipts and vouchers (Taksilat_Alt of kind "Genel Giderler") summed per
// year, month and expense account (Genel_Gider, joined on Cari_Kod = Car_Kod;
// a line whose account has no Genel_Gider row is left out), in the local
// currency (the lines' TLTutar, every row carrying Yerel_Para_Kodu) or in each
// line's own currency (Miktar per Doviz). Both dates are optional; the kind,
// the local currency code and the dates are bound parameters.
//
// The grid groups the rows by currency and then, by "Sıralama Türü", by year
// and month, by expense account or by expense group, each group with the sum
// of Kalan. The grid groups by one column, so the rows carry the calculated
// Grup (currency and the chosen keys, months as two digits so the groups keep
// the statement's order), and the grid is grouped by it; the sums under the
// list are shown only while it holds one currency.
//
// "Rapor Al" previews the template "Genel_Gider_Tablo" (the company's in
// Sistem.Fatura_Yol, else the shipped one) over the rows, "Rapor Düzenle"
// designs it; "Excel'e Aktar" writes the grid as an Excel workbook.
//
// A child window of the frame, opened by the main menu's "Genel Gider
// Raporları (Toplamlı)"; FormAylik_Rapor is the open one.
#pragma once
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Report;

class TFormAylik_Rapor : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;  // made before the reference below

 public:
  explicit TFormAylik_Rapor(QWidget* parent);
  ~TFormAylik_Rapor() override;

  // Yil, Ay (integers), Cari_Kod, Yatirilan_Sahip_Ad, Genel_Gider_Turu,
  // Kalan (the sum), Doviz; Grup calculated (see above).
  Dataset& ADOQueryCari_Hareket;

  QGroupBox* RadioGroup1;          // "Döviz Şekli"
  QRadioButton* RadioGroup1YTL;    // "YTL Cinsinden" (chosen when the window opens)
  QRadioButton* RadioGroup1Kendi;  // "Kendi Dövizi Cinsinden"
  QCheckBox* CheckBox1;            // "Tarih1": lines from dxDateEdit1's day on
  DateEdit* dxDateEdit1;
  QCheckBox* CheckBox2;  // "Tarih2": lines up to the end of dxDateEdit2's day
  DateEdit* dxDateEdit2;
  QGroupBox* RadioGroup2;               // "Sıralama Türü"
  QRadioButton* RadioGroup2YilAy;       // "Yıl+Ay" (chosen when the window opens)
  QRadioButton* RadioGroup2GenelGider;  // "Genel Gider"
  QRadioButton* RadioGroup2GiderGrubu;  // "Gider Grubu"
  QPushButton* BitBtn1;                 // "Filitre Et"
  QPushButton* BitBtn6;                 // "Tabloyu Aç"
  QPushButton* BitBtn3;                 // "Excel'e Aktar"
  QPushButton* BitBtn4;                 // "Rapor Al"
  QPushButton* BitBtn5;                 // "Rapor Düzenle"
  QPushButton* BitBtn2;                 // "Kapat"
  QLabel* Panel1;                       // shown while the query runs, captioned with the kind
  DataGrid* dxDBGrid1;

  // "Filitre Et": the query for the kind "Genel Giderler", then the grid
  // grouped anew by the order chosen now.
  void BitBtn1Click();
  // Runs the query for a kind with the window's choices.
  void Gider_Sorgusu(const QString& kind);
  // "Tabloyu Aç": the grid shows every group open; the list goes back to
  // its first row.
  void BitBtn6Click();
  // "Excel'e Aktar": the grid as it shows, into a workbook the user names.
  void BitBtn3Click();
  // The template over the query's rows, with Doviz_Toplami (the sum of
  // Kalan over the row's currency) on every row and the values Unvani,
  // DATE, Doviz_Sekli, Siralama_Turu and Tarih_Araligi. Throws UserError
  // when neither the company nor the program has the template.
  Report Rapor();
  void BitBtn4Click();  // "Rapor Al": the preview
  void BitBtn5Click();  // "Rapor Düzenle": the designer

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Order { YilAy, GenelGider, GiderGrubu };
  Order chosenOrder() const;
  // The grid grouped by Grup for the order the last query ran with.
  void Gruplandir();

  Order grouped_ = Order::YilAy;  // the order of the rows the query holds
};

extern TFormAylik_Rapor* FormAylik_Rapor;

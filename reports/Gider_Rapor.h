// The periodic status report ("Dönemlik Durum Raporu"): per year and month
// (or ISO week, with the year the week belongs to) and currency, the totals
// of the invoiced sales, sales returns, purchases and purchase returns of
// the profiles posting to accounts, cancelled documents left out, and of
// the voucher lines "Genel Giderler", "Personel Maaş", "Cari Borçlandır" and
// "Cari Alacaklandır", with the net figure
//
//   Genel_Cari_Durum = Toplam_Satis + Toplam_Alis_Iade + Cari_Borclandir
//                    - Toplam_Satis_Iade - Toplam_Alis - Cari_Alacaklandir
//                    - Genel_Gider - Personel_Maas
//
// in the work table Genel_Durumum (private to the report connection, filled
// in one transaction: a failed run leaves the last rows). The period is two
// digits ("03"); the dates are whole days, each bound on its own. "YTL
// Cinsinden" gives the local amounts under the company's currency, "Kendi
// Dövizi" each line's own currency; "Fiyat+Kdv" the document amounts with
// VAT. The service columns stay 0 with their flags off.
//
// The grid groups the rows by currency with the nine amounts summed in the
// footer and the group rows, in the settings' Fiyat_Duyar pattern; "Excel'e
// Aktar" writes it, "Rapor Al"/"Rapor Düzenle" preview or design the template
// "Genel_Durumum", and "Grafik" draws the six lines, the running average of
// sales per currency "Ort. Sat2" and the average line "Ort. Sat." over
// "Satış" in the chart window. A child of the frame; FormGider_Raporlari is
// the one opened last.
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
class Report;
class TFormGrafik_Satis;

class TFormGider_Raporlari : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> durum_;  // made before the reference below
  std::unique_ptr<Dataset> ortDurum_;

 public:
  explicit TFormGider_Raporlari(QWidget* parent);
  ~TFormGider_Raporlari() override;

  // The work table on the report connection, by Doviz, Yil, Ay.
  Dataset& ADOQueryDurumum;

  QCheckBox* CheckBox1;  // "Tarih1"
  DateEdit* dxDateEdit1;
  QCheckBox* CheckBox2;  // "Tarih2"
  DateEdit* dxDateEdit2;
  QGroupBox* RadioGroup1;  // "Döviz Şekli": "YTL Cinsinden", "Kendi Dövizi"
  QGroupBox* RadioGroup2;  // "Stok Hareketi İçin": "Fiyat", "Fiyat+Kdv"
  QGroupBox* RadioGroup3;  // "Dönem": "Ay", "Hafta"
  QPushButton* BitBtn1;    // "Filitre Et"
  QPushButton* BitBtn2;    // "Excel'e Aktar"
  QPushButton* BitBtn3;    // "Rapor Al"
  QPushButton* BitBtn4;    // "Rapor Düzenle"
  QPushButton* BitBtn5;    // "Grafik"
  QPushButton* BitBtn6;    // "Kapat"
  QLabel* Panel1;          // the busy panel, the family being totalled
  DataGrid* dxDBGrid1;

  // "Filitre Et": the work table filled anew and reread. Returns its rows.
  int BitBtn1Click();
  // The template over the work table. Throws UserError when neither the
  // company nor the program has it.
  Report Rapor();
  // "Grafik": the chart window made over the work table (shown modally by
  // the button).
  std::unique_ptr<TFormGrafik_Satis> Grafik();

 private:
  void tabloAc();
};

extern TFormGider_Raporlari* FormGider_Raporlari;

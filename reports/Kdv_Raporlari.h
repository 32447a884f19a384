// The VAT lists of invoices for the tax return, one window in two modes
// chosen by the command that opens it (the hidden Label6):
// - "Fatura_Icmal" ("Fatura İcmal Listesi"): VAT and base per transaction
//   kind;
// - "Kdv_Listesi" ("Fatura Kdv Listesi"): VAT and base per invoice and VAT
//   rate, grouped by kind.
//
// The criteria: the invoice date ("Tarih", both days whole), the invoice
// numbers ("Fatura1", "Fatura2", whole numbers), the account codes
// ("Şahıs1", "Şahıs2", from the customer search), the VAT rate ("Kdv
// Oranı": "Hepsi" or a rate of the Kdv table) and the kind group ("Tür":
// "HEPSİ", "SATIŞ", "ALIŞ", "SATIŞ İADE", "ALIŞ İADE"). Lines whose VAT is
// added ("+"), of documents that are not receipts ("Fiş") and not cancelled
// (Kalan_Banka "True"), every value bound.
//
// "İşlemi Uygula" reads the lists and writes the one row of the work table
// Kdv_Rapor (private to the report connection, one transaction): base, VAT
// and text of each of the ten invoice kinds; Genel_Toplam is the net VAT.
// "Ekran" shows the rows in TFormKdv_Oran_Ekran, "Yazıcı" previews the
// template named by Label6 over them, "Tasarla" designs it and reads nothing.
// A child of the frame, one per command; FormKdv_Raporlari is the last made.
#pragma once
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class Dataset;
class DateEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Report;

// One invoice kind of Kdv_Rapor: the kind's text (Satis_Islem.Islem_Turu)
// and its base, VAT and text columns.
struct Kdv_Rapor_Turu {
  const char* islemTuru;
  const char* matrah;
  const char* kdv;
  const char* metin;
};
// The ten kinds in the order a kind is matched.
extern const Kdv_Rapor_Turu Kdv_Rapor_Turleri[10];

// The net VAT payable of a Kdv_Rapor row (column name -> value; a missing or
// empty column counts zero): the VAT of sales, purchase returns and services
// sold less that of sales returns, purchases and services bought.
double Kdv_Genel_Toplam(const QVariantMap& satir);

class TFormKdv_Raporlari : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> liste_;  // made before the references below
  std::unique_ptr<Dataset> grup_;
  std::unique_ptr<Dataset> toplam_;

 public:
  explicit TFormKdv_Raporlari(QWidget* parent);
  ~TFormKdv_Raporlari() override;

  // The detail list: Kayit_No, Fatura_No, Tarih, Cari_Kod, Islem_Turu,
  // Cari_Ad, Cari_Soyad, Kdv_O, Toplam_Kdv, Toplam_Matrah.
  Dataset& QueryKdvRapor;
  // The totals per kind: Islem_Turu, Toplam_Kdv, Toplam_Matrah.
  Dataset& ADOQueryKdv_Rapor_Grup;
  // The Kdv_Rapor row on the report connection, with Genel_Toplam.
  Dataset& ADOQueryToplam;

  QCheckBox* CheckBox1;        // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QLineEdit* Edit1;            // "Fatura1"
  QLineEdit* Edit2;            // "Fatura2"
  QLineEdit* Edit3;            // "Şahıs1": the account code
  QLineEdit* Edit4;            // "Şahıs2"
  QLineEdit* Edit5;            // the first account's name
  QLineEdit* Edit6;            // the second account's name
  QToolButton* SpeedButton2;   // the customer search for Edit3
  QToolButton* SpeedButton4;   // the customer search for Edit4
  QComboBox* ComboBox1;        // "Kdv Oranı"
  QComboBox* ComboBox2;        // "Tür"
  QGroupBox* RadioGroup1;      // "Rapor Türü": "Ekran", "Yazıcı", "Tasarla"
  QPushButton* BitBtn1;        // "İşlemi Uygula"
  QPushButton* BitBtn2;        // "&Kapat"
  QLabel* Label6;              // the mode, set by the opener; hidden

  // The customer search: OK writes the code and "Ad Soyad", else both empty.
  void SpeedButton2Click();
  void SpeedButton4Click();
  // Build and open the detail list and the totals per kind from the boxes.
  // A number or rate that is no whole number is refused (UserError).
  void Liste_Sorgusu_Ac();
  void Grup_Sorgusu_Ac();
  // "İşlemi Uygula".
  void BitBtn1Click();
  // The template named by Label6 over the rows of the last run (none before
  // one), with the Kdv_Rapor row, Genel_Toplam and "I_Turu" as variables.
  Report Rapor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool icmal() const;
  void Kdv_Rapor_Yaz();
  bool okundu_ = false;  // a run has read the lists
};

extern TFormKdv_Raporlari* FormKdv_Raporlari;

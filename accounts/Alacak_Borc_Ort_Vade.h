// "Borç Alacak Ortalama Vade Raporu": for one account and one currency, the
// account's debit movements and credit movements (GCari rows of kind "Cari",
// sub-ledger rows "M" left out) with their amount-days from a reference date,
// printed with the template "Avg_B_A" (the company's own in
// Sistem.Fatura_Yol, else the shipped one), which shows each side's sums and
// its amount-weighted average date.
//
// An amount-day is the movement's amount times the whole days from the
// reference date to the movement date (Tarih, not the due date): negative
// before the reference date, 0 on it, whatever the time of day.
//
// The two ledger queries stay closed until the first "Yazdır": opening the
// window reads no ledger rows.
//
// The report has one data source: the debit rows (Taraf_Sira 1, Taraf
// "Borç") and then the credit rows (Taraf_Sira 2, Taraf "Alacak"), each in
// date order. Columns: Taraf_Sira, Taraf, Kayit_No, Tarih, Vade, Islem_Turu,
// Fatura, Aciklama, Doviz, Gun (days from the reference date), Borc and
// Bakiye_B (debit rows only), Alacak and Bakiye_A (credit rows only).
// Variables: Ad_Soyad (code, a blank, the holder's name), Ort_Tarih (the
// reference date), Doviz, Toplam_Borc, Toplam_Bakiye_B, Toplam_Alacak,
// Toplam_Bakiye_A (sums of the columns), Ort_Gun_Borc, Ort_Gun_Alacak (the
// amount-weighted average days, rounded to whole days, half a day up) and
// Ort_Vade_Borc, Ort_Vade_Alacak (the reference date moved by those days;
// empty for a side without movements).
//
// Modal, made anew by the main window's command and freed when it closes.
#pragma once
#include <QDate>
#include <QDialog>
#include <QVariantMap>
#include <QVector>
#include <optional>

class Dataset;
class QComboBox;
class DateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class Report;

class TFormA_B_Avg : public QDialog {
  Q_OBJECT
 public:
  explicit TFormA_B_Avg(QWidget* parent = nullptr);
  ~TFormA_B_Avg() override;

  DateEdit* dxDateEdit1;           // "Tarih": the reference date
  QLineEdit* Edit1;                 // "Cari Kod" (read-only, set by SpeedButton1)
  QToolButton* SpeedButton1;        // the customer search
  QLineEdit* Edit2;                 // the holder's name and surname (read-only)
  QComboBox* ComboBox1;             // "Döviz": every Para.Kisaltma
  QGroupBox* RadioGroup1;           // "Çıktı Birimi"
  QRadioButton* RadioRaporAl;       // "Rapor Al": the preview
  QRadioButton* RadioRaporDuzenle;  // "Rapor Düzenle": the designer
  QPushButton* BitBtn1;             // "Yazdır"
  QPushButton* BitBtn2;             // "Kapat" (Esc)

  Dataset* ADOQueryAvg_BCari;  // the debit movements, calculated Bakiye_B
  Dataset* ADOQueryAvg_ACari;  // the credit movements, calculated Bakiye_A

  // The customer search: OK fills the code and the name, cancel clears both.
  void SpeedButton1Click();
  // Without an account: the "Eksik Cari" error and the focus on Edit1.
  // Else reads the movements and previews the report or opens the designer.
  void BitBtn1Click();
  // Reads both sides' movements of the chosen account and currency.
  void Hazirla();
  // The report rows and variables of the last Hazirla().
  QVector<QVariantMap> satirlar() const;
  QVariantMap degiskenler() const;
  // The template filled with them; nullopt when no template can be read.
  std::optional<Report> Rapor();

 private:
  void acTaraf(Dataset& ds, const QString& tutarAlani);
};

// The general VAT report ("Genel Kdv Raporu"): every VAT-bearing line of the
// invoices that are not cancelled (lines whose VAT is added, of documents
// that are not receipts, VAT above zero) and every general-expense receipt
// line with a rate and an amount ("Genel Giderler" lines of Taksilat_Alt),
// each marked "Ödenecek" (VAT to pay) or "Alınacak" (VAT to reclaim), into
// the work table Kdv_Raporu (private to the report connection, one
// transaction). An expense line's VAT is worked out from its amount and
// rate: inside the amount when Kdv_Dur is "Dahil" (vouchers) or "True"
// (receipts), on top of it otherwise.
//
// "Kdv Hesapla" fills the table and shows it by "Çıktı Birimi": "Ekran" in
// TFormKdv_Oran_Ekran, "Yazıcı" previews and "Rapor Düzenle" designs the
// template "Genel_Kdv" over it. The date range ("Tarih") takes both days
// whole. A child of the frame, one per command; FormGenel_Kdv_Raporu is the
// last made.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <memory>

class Connection;
class Dataset;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class Report;

// "Ödenecek", "Alınacak" or NULL for an invoice kind (its exact text).
QVariant Gelir_Gider(const QString& islemTuru);

// The VAT of an expense line of `tutar` at `oran` percent: included in the
// amount when kdvDur is "Dahil" or "True", added to it otherwise.
struct Gider_Kdv {
  double matrah;
  double kdv;
};
Gider_Kdv Genel_Gider_Kdv(double tutar, double oran, const QString& kdvDur);

class TFormGenel_Kdv_Raporu : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> tablo_;  // made before the reference below

 public:
  explicit TFormGenel_Kdv_Raporu(QWidget* parent);
  ~TFormGenel_Kdv_Raporu() override;

  // Kdv_Raporu on the report connection, by Gelir_Gider, Tarih, Fatura_No.
  Dataset& ADOQueryKdv_Raporu;

  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QGroupBox* RadioGroup1;  // "Çıktı Birimi": "Ekran", "Yazıcı", "Rapor Düzenle"
  QPushButton* BitBtn1;    // "Kdv Hesapla"
  QPushButton* BitBtn2;    // "&Kapat"
  QProgressBar* ProgressBar1;

  // "Kdv Hesapla": the table filled, then the output. Returns the rows written.
  int BitBtn1Click();
  // The template "Genel_Kdv" over the table's rows. Throws UserError when
  // neither the company nor the program has it.
  Report Rapor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Opens ADOQueryKdv_Raporu on the work rows just written, numbered.
  void tabloAc(Connection& rapor, QVector<QVector<QVariant>>&& rows);
};

extern TFormGenel_Kdv_Raporu* FormGenel_Kdv_Raporu;

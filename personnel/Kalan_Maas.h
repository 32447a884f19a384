// The remaining salaries ("Kalan Maaş Durumu"): for every active employee,
// or the one whose account the filter names, what the salary history has
// earned, what the account has been paid and what remains, one row per
// employee in the work table Personel_Maas (private to the report
// connection), shown in the grid, printed through the template "KalanMaas"
// and exported from the grid.
//
// Earned: the latest period (by start day) counts whole 28-day spans from
// its start to today at its salary; every other period whole 28-day spans
// from its start to its end at its own salary. Paid: every receipt and
// voucher line (Taksilat_Alt) of the employee's account (Eleman.Cari_Kod),
// in the salary's currency (Sabit_Maas_Kur, empty: the local currency): a
// line in that currency counts its Miktar, any other its TLTutar converted
// at the rates of the line's day. A currency without a rate refuses the run
// and the work table keeps the last run's rows.
//
// A child of the main window, a new one per command; FormKalan_Maas is the
// one opened last, cleared when it closes.
#pragma once
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class QLineEdit;
class QPushButton;
class QToolButton;
class Report;

class TFormKalan_Maas : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> tablo_;  // made before the reference below

 public:
  explicit TFormKalan_Maas(QWidget* parent);
  ~TFormKalan_Maas() override;

  // The work table Personel_Maas on the report connection, in the order the
  // run wrote it (by personnel code).
  Dataset& TablePersonel_Maas;

  QLineEdit* Edit1;           // "Personel Kodu": the chosen account code, read-only
  QLineEdit* Edit2;           // "Personel Adı": its name, read-only
  QToolButton* SpeedButton1;  // the account picker, its kind fixed to "Personel"
  QPushButton* BitBtn1;       // "Filitre Et"
  QPushButton* BitBtn2;       // "Yazdır"
  QPushButton* BitBtn3;       // "Düzenle"
  QPushButton* BitBtn4;       // "Excel"
  QPushButton* BitBtn5;       // "HTML"
  QPushButton* BitBtn6;       // "&Kapat" (Esc)
  DataGrid* dxDBGrid1;

  // "Filitre Et": one row per listed employee into the work table, then the
  // grid reread. Returns the rows written. A currency without a rate throws
  // UserError naming it, and nothing is written.
  int BitBtn1Click();
  // The account picker: OK puts the account code and "Ad Soyad" into the
  // two boxes, cancel empties both.
  void SpeedButton1Click();
  // The template over the work table. Throws UserError when neither the
  // company nor the program has it.
  Report Rapor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tabloAc();
};

extern TFormKalan_Maas* FormKalan_Maas;

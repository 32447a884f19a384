// The document VAT report ("Kdv Raporu", "İşlem+İndirim+Masraf+Kdv"): the
// headers of the documents that carry an amount (Satis_Islem with
// Genel_Toplam above 0, no receipt-type "Fiş" document, no cancelled one),
// grouped by transaction kind, with their price, discount, expense, VAT base,
// VAT and grand totals summed per kind and in the footer, in the company's
// amount format. Every other header column is a hidden column of the grid
// (the header's menu shows it).
//
// The statement is fixed; a filter of TFormKdvFilitre ("Kdv Filitresi")
// adds only bound conditions to it (whole days, one kind), so filters never
// accumulate, and "F&ilitreyi Kaldır" lists the unfiltered statement again.
//
// "Aktar": the grid as a workbook or an HTML page, "Rapor Al" (F5) previews
// the template "Genel_Kdv_Rapor", "Rapor Düzenle" designs it. "Git": the
// account's due balance ("Extra Al", F12) and the row's document ("Kayit
// Göster", Ctrl+F12). "&Kapat" (Ctrl+X, ahead of the frame's own Ctrl+X) closes. A child of the frame; the
// command that opens it is disabled while it is open (FormKdvRapor).
#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class Report;

// A filter of the report: the conditions added to its fixed statement.
struct KdvSuzgec {
  bool tarih = false;   // "Tarih": both days whole
  QDate tarih1, tarih2;
  QString islemTuru;    // empty: every kind
};

class TFormKdvRapor : public QWidget {
  Q_OBJECT
  std::unique_ptr<Dataset> query_;

 public:
  explicit TFormKdvRapor(QWidget* parent);
  ~TFormKdvRapor() override;

  Dataset& QueryIslem;

  DataGrid* dxDBGrid1;
  QToolButton* Aktar;
  QAction* ExcelAktar;       // F3
  QAction* HtmlAktar;
  QAction* RaporAl;          // F5
  QAction* RaporDuzenleAct;
  QPushButton* FilitreFormu;
  QPushButton* FilitreyiKaldir;
  QToolButton* Git;
  QAction* ExtraAl;          // F12
  QAction* KayitGoster;      // Ctrl+F12
  QPushButton* Kapat;        // Ctrl+X

  // The fixed statement with the filter's bound conditions; the filter is
  // kept for the printed date range.
  void Listele(const KdvSuzgec& suzgec = {});
  const KdvSuzgec& suzgec() const { return suzgec_; }
  void FilitreFormuClick();
  void FilitreyiKaldirClick();
  void ExtraAlClick();
  void KayitGosterClick();
  // The template over the listed headers, grouped by kind with the kind's
  // sums; throws UserError when neither the company nor the program has it.
  Report Rapor();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void gizliKolonlar();
  bool shownOnce_ = false;
  bool gizliEklendi_ = false;
  KdvSuzgec suzgec_;
};

extern TFormKdvRapor* FormKdvRapor;

class TFormKdvFilitre : public QDialog {
  Q_OBJECT

 public:
  explicit TFormKdvFilitre(TFormKdvRapor* rapor);

  QCheckBox* CheckBox1;  // "Tarih"
  DateEdit* DateTimePicker1;
  DateEdit* DateTimePicker2;
  QComboBox* ComboBox1;  // "İşlem Türü Seçiniz" and the kinds
  QPushButton* BitBtn1;  // "Filitre Et"
  QPushButton* BitBtn2;  // "&Kapat"

  // Lists the report anew with this dialog's conditions; the dialog stays.
  void FilitreEtClick();

 private:
  TFormKdvRapor* rapor_;
};

// The rate dialog of a document ("İşlem Kuru"): a grid over the rate rows
// of the opener's document (Kisaltma, Doviz, Kur), where the rates of the
// foreign currencies are typed by hand or filled from the rate page with
// "İnternetten Kur Bilgilerini Al". The rows are the opener's: every window
// that keeps its own rate rows opens it on its own rate dataset.
//
//   WindowRequest r{QStringLiteral("TFormislem_Kuru")};
//   r.dataSource = &rates;   // fields Kisaltma, Doviz and Kur
//   r.showing = Showing::Modal;
//   QVariant saved;
//   windows::exec(r, &saved);
//   if (saved.toBool()) ...  // a rate row was saved: re-rate the lines
//
// - The Kur cell of the local currency's row (Sistem.SKGLEEW,
//   Sistem.SKGLEEW_Alt or "TL") takes no typing; Kur is shown "#.0,00000";
//   Space types "000" into a rate; Down on the last row leaves no new row.
// - Enter in the grid, a double click and "Tamam" close it accepted;
//   "İptal", Esc and the close box cancel. A row being typed is saved
//   either way.
// - Its choice is whether a rate row of the dataset was saved while it was
//   open ("Post" in the hidden Label1). Saved rates stay whatever button
//   closes it, so a dialog that saved a rate closes accepted, İptal
//   included: the opener's re-rating follows what was saved.
// - The download fetches the page of Sistem.Animasyon with the dialog's own
//   fetch: a page reaches only the dialog that asked for it, and the rules
//   of Doviz_Indir (data/Doviz_Indir.h) write into the dialog's rows, each
//   posted, never into Para.
#pragma once
#include "common/PickerDialog.h"

class DataGrid;
class Dataset;
class PageFetch;
class QLabel;
class QPushButton;

class TFormislem_Kuru : public PickerDialog {
  Q_OBJECT
 public:
  explicit TFormislem_Kuru(QWidget* parent = nullptr);
  ~TFormislem_Kuru() override;

  // The grid on the opener's rate rows (the dataset opened when closed).
  void bindRates(Dataset* rates);

  DataGrid* DBGrid1;     // Kisaltma, Doviz, Kur of the opener's rate rows
  QLabel* Label1;        // hidden: "Post" once a rate row was saved
  QPushButton* BitBtn3;  // "İnternetten Kur Bilgilerini Al"
  PageFetch* HttpScan1;  // the dialog's own fetch of the rate page

  // The local currency's Kur cell is read-only, every other cell as its
  // column says; run when a cell is entered and after every key in the grid.
  void DBGrid1ColEnter();
  // Starts the download of the rate page.
  void BitBtn3Click();
  // The page arrived: while this dialog asked for one, tells the panel,
  // writes the rates the rules read into the rate rows (each posted), tells
  // the panel it is done and stops the fetch; otherwise nothing.
  void HttpScan1PageReceived(const QString& body);
  // No page: "Internet Bağlantısını ve Ayarlarınızı Kontrol Ediniz...!".
  void HttpScan1Error();
  bool downloadAsked() const { return downloadAsked_; }
  bool downloadRunning() const;

  void done(int result) override;

 protected:
  QVariant chosen() const override;
  bool keyOfDialog(QKeyEvent* event, QWidget* focus) override;
  void showEvent(QShowEvent* event) override;

 private:
  Dataset* rates_ = nullptr;
  int listener_ = 0;
  bool downloadAsked_ = false;
  bool rateLocked_ = false;  // the grid is read-only on a local currency's rate
};

// The dialog while it is open.
extern TFormislem_Kuru* Formislem_Kuru;

// The remaining-debt warning ("Kalan Borç Uyarısı"): four lines telling whose
// debt is overdue, as of which day and how much, and below them the
// account's limits row (Kalan_Borc_Uyarisi), which the user may change: the
// amount up to which the account is not warned and its currency, the days of
// grace after the latest due date, "İşlem Yapma" (refuse instead of warning)
// and "Uyarma" (never warn). A changed row is saved when the window closes.
//
// Opened by name by TDataModule2::Kalan_Borc_Uyar:
//   WindowRequest r{QStringLiteral("TFormKalan_Borc_Uyarisi")};
//   r.showing = Showing::Modal;
//   r.extra["lines"] = QStringList{...};        // the four lines, top to bottom
//   r.dataSource = &DataModule2->TableBorc_Uyari;  // on the account's row
//   windows::exec(r);
#pragma once
#include <QDialog>
#include <QStringList>

class Dataset;
class DBCheckBox;
class DBComboBox;
class DBNumberEdit;
class QLabel;
class QPushButton;

class TFormKalan_Borc_Uyarisi : public QDialog {
  Q_OBJECT
 public:
  explicit TFormKalan_Borc_Uyarisi(QWidget* parent = nullptr);
  ~TFormKalan_Borc_Uyarisi() override;

  // The four lines of the warning, top to bottom.
  void setLines(const QStringList& lines);
  QStringList lines() const;
  // The limits row the controls edit (nullptr: nothing to edit).
  void bindLimits(Dataset* limits);

  QLabel* lineLabels[4];
  DBNumberEdit* amountEdit;     // Kalan_Miktar, "Miktarına Kadar Uyarma"
  DBComboBox* currencyBox;      // Kalan_Doviz: the currencies of Para
  DBNumberEdit* graceDaysEdit;  // Uyari_Gun, "Gün Boyunca Vade Tanı"
  DBCheckBox* refuseBox;        // Uyar, "İşlem Yapma"
  DBCheckBox* neverWarnBox;     // Miktar_Uyari_Durum, "Uyarma"
  QPushButton* closeButton;     // "Tamam"

  // What was typed is written and a changed row saved before the window
  // closes, however it is closed; a value or save that is refused keeps it
  // open with the row as typed.
  void done(int result) override;

 private:
  Dataset* limits_ = nullptr;
};

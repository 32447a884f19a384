// The list of portfolio cards (Portfoy), "Evrak Listesi": the document
// picker of the cheque and note slips and of the invoice payments, and the
// browsing list of the main menu's "Portföy Listesi". Opened modally by name.
//
// As a picker the caller fills the list it publishes as
// "QueryPortfoy_Listesi" before showing it:
//
//   WindowRequest r{QStringLiteral("TFormPortfoy_Listesi")};
//   r.showing = Showing::Modal;
//   std::unique_ptr<QWidget> w(windows::create(r));
//   Dataset* liste = windows::publishedDataset(w.get(), "QueryPortfoy_Listesi");
//   liste->close();
//   liste->setSql("Select * From Portfoy Where Evrak_Turu=:Evrak_Turu ... Order By Portfoy");
//   liste->setParam("Evrak_Turu", "Çek"); ...
//   liste->open();
//   dialogs::exec(*qobject_cast<QDialog*>(w.get()));
//   w->property("choice")  // on OK: the chosen row as a map (Portfoy,
//                          // Kayit_No, Sira_No, Son_Borclu, Evrak_Turu,
//                          // Evrak_Sahibi, Tur, ...); invalid on cancel
//
// A request whose list has no statement when it is shown (the main menu's
// command, windows::exec) lists every card by number. The request's
// extra["Kart_Ekle"] = false turns "Kart Ekle (F8)" off; it is off anyway
// unless the statement names both the Evrak_Turu and the Evrak_Sahibi
// parameter, which a new card takes.
#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <memory>

class Dataset;
class DataGrid;
class DateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// A statement narrowed by bound conditions: the caller's statement (its
// trailing top-level "Order By" kept apart) becomes a derived table, the
// conditions are joined with "and" over it, and the order follows. The
// caller's own "Where" and parameters are left as they are.
class PortfoyListeSorgusu {
 public:
  explicit PortfoyListeSorgusu(const QString& statement);
  const QString& base() const { return base_; }
  const QString& order() const { return order_; }
  // The caller's statement again when there is no condition.
  QString build(const QStringList& conditions) const;

 private:
  QString base_, order_, original_;
};

class TFormPortfoy_Listesi : public QDialog {
  Q_OBJECT
  // Made before the references below; the names' look-up outlives the list.
  std::unique_ptr<Dataset> accounts_;
  std::unique_ptr<Dataset> list_;

 public:
  TFormPortfoy_Listesi(const QVariantHash& extra, QWidget* parent);
  ~TFormPortfoy_Listesi() override;

  Dataset& QueryPortfoy_Listesi;  // published under this name
  Dataset& QueryCari;             // the last holders' names, read before every opening

  QLineEdit* Edit1;             // "Cari Kod": narrows to the last holder
  QLineEdit* Edit2;             // the holder's name, read-only
  QToolButton* SpeedButton1;    // the account pick
  QCheckBox* CheckBox1;         // "Vade": narrows to the due-date range
  DateEdit* DateTimePicker2;    // from
  DateEdit* DateTimePicker1;    // to
  DataGrid* dxDBGrid1;
  QPushButton* BitBtn1;         // "Kart Ekle (F8)"
  QPushButton* BitBtn2;         // "Portföy Kartı (F7)"
  QPushButton* BitBtn3;         // "Kart Sil (F10)"
  QPushButton* BitBtn4;         // "Excel"
  QPushButton* BitBtn5;         // "Ok (F2)"
  QPushButton* BitBtn6;         // "İptal (Esc)"

  // The caller's list narrowed by the account box and, when "Vade" is
  // ticked, by the due dates (whole days, both included); every value bound.
  void Liste_Filtrele();
  void SpeedButton1Click();
  void BitBtn1Click();  // a new card of the list's Evrak_Turu and Evrak_Sahibi
  void BitBtn2Click();  // the current card in its dialog
  void BitBtn3Click();  // deletes the current card when it never moved
  void BitBtn4Click();  // the list to an Excel file

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void reopen(const QString& locatePortfoy = {});
  QString currentPortfoy() const;
  std::unique_ptr<PortfoyListeSorgusu> query_;
  QList<QPair<QString, QVariant>> callerParams_;
  bool addAllowed_ = true;
  bool shown_ = false;
};

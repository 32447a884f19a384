// "Borç Alacak Dağıtımı": the same amount posted to many customer accounts
// at once, as one account debit voucher ("Cari Borçlandır") or one account
// credit voucher ("Cari Alacaklandır") with one line per ticked account.
//
// The list is gathered from ranges of customer codes ("Belirlediğim
// Carileri Listeye Al"): each code of the range not listed yet is added,
// ticked, the list kept sorted; repeated ranges add to it. A click on an
// entry shows its holder's name. The list is not emptied after a run.
//
// The window writes no ledger rows itself: the voucher and its lines are
// posted by the account voucher window (TFormTahsilatMak, opened by name),
// whose own rules write the money movements. The request is of kind "Cari
// Borçlandır" or "Cari Alacaklandır", mode "Toplu", and extra "Satirlar":
// one map per line with Car_Kod, Miktar, Doviz, Vade_Tarihi and Aciklama,
// posted under one header by its invokable bool topluFisYaz(QVariantList)
// without being shown; a refusal (an account the register lacks, a line the
// rules refuse) is told by that window and writes nothing. A voucher window
// the user has open is never taken over: the run then posts nothing and
// says why.
//
// Modal, made anew by the main window's command and freed when it closes.
#pragma once
#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class DateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFormBorc_Alacak_Dagitim : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBorc_Alacak_Dagitim(QWidget* parent = nullptr);
  ~TFormBorc_Alacak_Dagitim() override;

  QLineEdit* Edit1;  // "Cari Kod1": first code of the range (read-only)
  QLineEdit* Edit3;  // its holder's name
  QToolButton* SpeedButton1;
  QLineEdit* Edit2;  // "Cari Kod2": last code of the range (read-only)
  QLineEdit* Edit4;  // its holder's name
  QToolButton* SpeedButton2;
  QPushButton* BitBtn3;             // "Belirlediğim Carileri Listeye Al"
  QListWidget* CheckListBox1;       // the accounts, sorted, each with a tick
  QLineEdit* Edit6;                 // the name of the entry clicked
  QDoubleSpinBox* dxCurrencyEdit1;  // "Miktar" of every line
  QComboBox* ComboBox1;             // "Döviz": every Para.Kisaltma
  DateEdit* dxDateEdit1;           // "Vade Tarihi" of every line
  QLineEdit* Edit5;                 // "Açıklama" of every line
  QGroupBox* RadioGroup1;           // "Cari İşlem Tipi"
  QRadioButton* RadioBorclandir;    // "Cari Borçlandır" (default)
  QRadioButton* RadioAlacaklandir;  // "Cari Alacaklandır"
  QProgressBar* ProgressBar1;
  QPushButton* BitBtn1;  // "İşlemi Başlat"
  QPushButton* BitBtn2;  // "Kapat"

  // The customer search for either end of the range: OK writes the code and
  // the name, cancel clears both.
  void SpeedButton1Click();
  void SpeedButton2Click();
  // Adds the codes of the range Edit1..Edit2 to the list (bound; an empty
  // end gives no codes).
  void BitBtn3Click();
  // The name of the entry into Edit6.
  void CheckListBox1Click(QListWidgetItem* item);
  // The chosen kind's text ("Cari Borçlandır" or "Cari Alacaklandır").
  QString islemTipi() const;
  // The lines a run posts: one per ticked entry, in list order.
  QVariantList Satirlar() const;
  // Asks, then posts the voucher through the account voucher window.
  void BitBtn1Click();

 private:
  void aralikSonu(QLineEdit* kod, QLineEdit* ad);
};

// The search over the lines of receipts or vouchers of one kind
// (Taksilat_Alt): by account, date range and description. Opened modally by
// name by the receipt and voucher windows:
//
//   WindowRequest r{QStringLiteral("TFormTahMakAra")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.kind = QStringLiteral("Tahsilat");   // the lines' Islem_Turu
//   QVariant line;                          // the chosen line's row
//   if (windows::exec(r, &line) == QDialog::Accepted) ... Makbuz_No, Kayit_No
#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class DataGrid;
class DateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormTahMakAra : public QDialog {
  Q_OBJECT
  std::unique_ptr<Dataset> list_;  // made before the reference to it below

 public:
  // The caption is the opener's, or else the kind followed by " Ara".
  TFormTahMakAra(const QString& kind, const QString& caption, QWidget* parent);
  ~TFormTahMakAra() override;

  // The lines of the kind, by date and account until the filter runs.
  Dataset& TableTahsilatMak;

  QLineEdit* Edit1;            // "&Cari Kod": the account code
  QLineEdit* Edit2;            // the account's name, read-only
  QToolButton* SpeedButton2;   // the account pick (F5 in Edit1 or Edit2)
  QCheckBox* CheckBox1;        // "&Tarih": the date range narrows the list
  DateEdit* DateTimePicker1;   // from
  DateEdit* DateTimePicker2;   // to
  QLineEdit* Edit3;            // the beginning of the description
  QPushButton* SpeedButton1;   // "Filitrele(F11)"
  QPushButton* BitBtn1;        // "Kapat (Esc)"
  DataGrid* dxDBGrid1;         // the lines; Enter or a double click chooses

  // The list rebuilt from the boxes: the account (an exact code, or with
  // Sistem.Hizli_Fat_Ara "True" the codes beginning with it), the date range
  // when "&Tarih" is checked, the descriptions beginning with Edit3; in
  // entry order when Ana_Sistem2.Cari_Giris_Kayit_No is "True", else by date
  // and account. Every text is bound.
  void SpeedButton1Click();
  // The account search (kind fixed for "Personel Maaş" and "Genel
  // Giderler"); a cancel empties both account boxes.
  void SpeedButton2Click();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void reopenAll();
  QString kind_;
  bool shown_ = false;
};

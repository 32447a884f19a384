// "Görüşme Periyotları": further meetings made from the meeting the meeting
// window shows, for the same staff member and customer: one copy at a chosen
// moment, or a series (month ends, a weekday, a day of the month, every N
// days) limited by a repeat count or an end date. The meeting window opens
// it by name over itself, which is where the dialog takes the meeting from
// (gorusmeOf):
//
//   WindowRequest r{QStringLiteral("TFormGrs_Prt")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   QVariant made;
//   if (windows::exec(r, &made) == QDialog::Accepted) ...  // made: the new Kayit_no values
//
// Before it shows, the dialog asks whether to go on (warning first when the
// meeting was itself generated); "Hayır" opens nothing. OK checks the choice
// and writes every meeting of the series with its attendees and products in
// one transaction; a refused write leaves nothing and the dialog open.
#pragma once
#include <QDialog>
#include <QVariantList>

#include "meetings/Grs_Prt_Anlar.h"

class DateEdit;
class Gorusme;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormGrs_Prt : public QDialog {
  Q_OBJECT

 public:
  // Over the current meeting of g, which must be saved.
  TFormGrs_Prt(Gorusme& g, QWidget* parent);

  QLineEdit* Edit1;         // "Başlangıç Zamanı": the planned start date
  QLineEdit* Edit2;         // and time
  QSpinBox* SpinEdit3;      // "Gün"
  QSpinBox* SpinEdit5;      // "Saat"
  QSpinBox* SpinEdit6;      // "Dk."
  QCheckBox* CheckBox7;     // "Direkt Zaman"
  DateEdit* dxDateEdit3;
  QLineEdit* MaskEdit2;
  QCheckBox* CheckBox4;     // "Ay Sonu"
  QCheckBox* CheckBox1;     // "Haftanın Günü"
  QComboBox* ComboBox2;
  QCheckBox* CheckBox2;     // "Her Ayın"
  QSpinBox* SpinEdit1;
  QCheckBox* CheckBox3;     // "Periyodik Gün"
  QSpinBox* SpinEdit2;
  QCheckBox* CheckBox6;     // "Bitiş Tarihi"
  DateEdit* dxDateEdit2;
  QCheckBox* CheckBox5;     // "Tekrar Sayısı"
  QSpinBox* SpinEdit4;
  QPushButton* BitBtn1;     // "OK"
  QPushButton* BitBtn2;     // "İptal"

  // The series the dialog's choice describes.
  Periyot periyot() const;
  PeriyotSuresi sure() const;

  // OK: the checks, then the meetings written; the keys of the new
  // meetings are the dialog's choice.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Writes the meetings starting at anlar, each with the source's
  // attendees and products, in one transaction; their keys.
  QVariantList Periyodik_Kayit_Uret(const QList<QDateTime>& anlar, bool direkt);

  Gorusme& g_;
  bool centred_ = false;
};

// The time of day typed into a time box ("09:00", "9:00", "09:00:00");
// invalid when the text is none.
QTime grsPrtSaat(const QString& text);

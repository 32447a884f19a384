// The date picker: a month calendar with OK, "Temizle" and "İptal". Opened
// modally by name on a date cell:
//
//   WindowRequest r{QStringLiteral("TFormTarih")};
//   r.showing = Showing::Modal;
//   r.owner = this;
//   r.key = cellDate;                 // the calendar's date; today when invalid
//   QVariant date;
//   const int result = windows::exec(r, &date);
//   // QDialog::Accepted: date is the chosen QDate; TFormTarih::Temizle: the
//   // caller clears its date; Rejected: nothing.
#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

class TFormTarih : public QDialog {
  Q_OBJECT

 public:
  // The result of "Temizle": the caller clears its date.
  static constexpr int Temizle = 7;

  TFormTarih(const QDate& date, QWidget* parent);

  QCalendarWidget* MonthCalendar1;
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // "Temizle"
  QPushButton* BitBtn3;  // "İptal"

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool centred_ = false;
};

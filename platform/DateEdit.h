// The date box every window types dates into: "dd.mm.yyyy" over the mask
// "00.00.0000", as a data-bound date edit (DBDateEdit) takes them. Digits
// fill the box from the cursor over what stands there and skip the dots, so
// "01022024" and "01.02.2024" both give 01.02.2024, typed over the whole
// date or into the day alone. A text that is no date ("31.02.2024") is
// refused when the box is left or Enter is pressed: "'31.02.2024' Geçerli Bir
// Tarih Değil...!", and the focus stays with the text typed; an emptied box
// shows its last date again. F4 or Alt+Down, or the button at its end, drops
// a calendar down.
#pragma once
#include <QDate>
#include <QLineEdit>
#include <functional>
#include <optional>

class DateEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit DateEdit(QWidget* parent = nullptr);
  DateEdit(const QDate& date, QWidget* parent);

  // The date the box holds: the one typed when the text is a date, else the
  // last one it held.
  QDate date() const;
  void setDate(const QDate& date);
  void showCalendar();

 Q_SIGNALS:
  // A new date typed in full, chosen in the calendar or set.
  void dateChanged(const QDate& date);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Takes the text typed; false (after the message, when refuse) when it
  // is no date.
  bool finish(bool refuse = true);
  void take(const QDate& date);

  QDate date_;
  QAction* dropDown_ = nullptr;
  bool finishing_ = false;
};

namespace dateinput {

// The input mask of a date box.
QString mask();
// The date of a date box's text ("01.02.2024", "1.2.24"); nullopt when it is
// no date, empty or partly typed ("01.02.2").
std::optional<QDate> typed(const QString& text);
// The refusal of a text that is no date.
QString notADate(const QString& text);
// A calendar dropped down below `anchor` on `shown`, with a "Bugün" button
// and, when `clear` is set, one that empties the date (an invalid QDate);
// a choice closes it and is handed to `choose`.
void dropCalendar(QWidget* anchor, const QDate& shown, bool clear, std::function<void(const QDate&)> choose);

}  // namespace dateinput

/*
 * Lets the user pick one day from a month calendar, clear the date or cancel. The accept and
 * reject slots and the "Temizle" button end in done(), which records the outcome in the "choice"
 * property before the dialog closes. Whoever opened the dialog reads the result code together with
 * that property.
 */
#include "payments/Tarih.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Fields.h"


TFormTarih::TFormTarih(const QDate& date, QWidget* parent) : QDialog(parent) {
  setObjectName(L("FormTarih"));
  setWindowTitle(L("Tarih"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(335, 325);

  auto* layout = new QVBoxLayout(this);
  MonthCalendar1 = new QCalendarWidget(this);
  MonthCalendar1->setObjectName(L("MonthCalendar1"));
  MonthCalendar1->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
  MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
  MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  MonthCalendar1->setSelectedDate(date.isValid() ? date : QDate::currentDate());
  layout->addWidget(MonthCalendar1, 1);

  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const char* text) {
    auto* b = new QPushButton(L(text), this);
    b->setObjectName(L(name));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  BitBtn1 = button("BitBtn1", "OK");
  BitBtn2 = button("BitBtn2", "Temizle");
  BitBtn3 = button("BitBtn3", "İptal");
  layout->addLayout(buttons);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Temizle); });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  // One click on a day picks it, as does Enter on the calendar.
  connect(MonthCalendar1, &QCalendarWidget::clicked, this, &QDialog::accept);
  connect(MonthCalendar1, &QCalendarWidget::activated, this, &QDialog::accept);
  MonthCalendar1->setFocus();
}

void TFormTarih::done(int result) {
  // Stored before QDialog::done, which emits the closing signals, so their receivers already find
  // it. Results 7 and Rejected leave an empty value, replacing an earlier choice.
  setProperty("choice", result == QDialog::Accepted ? QVariant(MonthCalendar1->selectedDate()) : QVariant());
  QDialog::done(result);
}

void TFormTarih::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event at each showing; only the first one places the window.
  if (centred_) return;
  centred_ = true;
  // Centred on the window that opened it.
  if (QWidget* p = parentWidget()) move(p->window()->frameGeometry().center() - rect().center());
}

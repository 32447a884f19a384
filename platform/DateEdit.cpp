#include "platform/DateEdit.h"
#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>
#include "platform/ControlTexts.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace dateinput {

QString mask() { return QStringLiteral("00.00.0000;_"); }

std::optional<QDate> typed(const QString& text) {
  if (QString(text).remove(QLatin1Char('.')).trimmed().isEmpty()) return std::nullopt;
  const auto dt = displayformat::parseDateTime(text);
  if (!dt || !dt->isValid() || !dt->date().isValid() || dt->time() != QTime(0, 0)) return std::nullopt;
  return dt->date();
}

QString notADate(const QString& text) { return QStringLiteral("'%1' Geçerli Bir Tarih Değil...!").arg(text); }

void dropCalendar(QWidget* anchor, const QDate& shown, bool clear, std::function<void(const QDate&)> choose) {
  auto* popup = new QFrame(anchor, Qt::Popup);
  popup->setObjectName(QStringLiteral("calendarPopup"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(popup);
  column->setContentsMargins(2, 2, 2, 2);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  if (shown.isValid()) calendar->setSelectedDate(shown);
  column->addWidget(calendar);
  auto* buttons = new QHBoxLayout;
  auto* today = new QPushButton(controlTexts().today, popup);
  today->setObjectName(QStringLiteral("todayButton"));
  buttons->addWidget(today);
  buttons->addStretch(1);
  if (clear) {
    auto* empty = new QPushButton(controlTexts().clear, popup);
    empty->setObjectName(QStringLiteral("clearButton"));
    buttons->addWidget(empty);
    QObject::connect(empty, &QPushButton::clicked, popup, [popup, choose] {
      popup->close();
      choose(QDate());
    });
  }
  column->addLayout(buttons);
  // A choice closes the calendar and is taken at once.
  const auto chosen = [popup, choose](const QDate& date) {
    popup->close();
    choose(date);
  };
  QObject::connect(calendar, &QCalendarWidget::activated, popup, chosen);
  QObject::connect(calendar, &QCalendarWidget::clicked, popup, chosen);
  QObject::connect(today, &QPushButton::clicked, popup, [chosen] { chosen(QDate::currentDate()); });
  popup->adjustSize();
  popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
  popup->show();
  calendar->setFocus();
}

}  // namespace dateinput

namespace {

// Any typing is taken (the mask keeps it to digits); only a date is
// acceptable, so Enter and leaving the box announce no text that is none.
class DateRule : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return dateinput::typed(QString(input).remove(QLatin1Char('_'))) ? Acceptable : Intermediate;
  }
};

}  // namespace

DateEdit::DateEdit(QWidget* parent) : DateEdit(QDate::currentDate(), parent) {}

DateEdit::DateEdit(const QDate& date, QWidget* parent) : QLineEdit(parent) {
  setInputMask(dateinput::mask());
  setValidator(new DateRule(this));
  dropDown_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  dropDown_->setObjectName(QStringLiteral("calendarButton"));
  connect(dropDown_, &QAction::triggered, this, [this] { showCalendar(); });
  // A date typed in full is taken as it is typed, as a spin box's would be.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (displayText().contains(QLatin1Char('_'))) return;
    if (const auto d = dateinput::typed(text())) take(*d);
  });
  setDate(date.isValid() ? date : QDate::currentDate());
}

QDate DateEdit::date() const { return dateinput::typed(text()).value_or(date_); }

void DateEdit::setDate(const QDate& date) {
  if (!date.isValid()) return;
  setText(date.toString(QStringLiteral("dd.MM.yyyy")));
  setCursorPosition(0);
  take(date);
}

void DateEdit::take(const QDate& date) {
  if (date == date_) return;
  date_ = date;
  Q_EMIT dateChanged(date);
}

void DateEdit::showCalendar() {
  if (!isEnabled() || isReadOnly()) return;
  dateinput::dropCalendar(this, date(), false, [this](const QDate& d) {
    setDate(d);
    setFocus(Qt::PopupFocusReason);
  });
}

bool DateEdit::finish(bool refuse) {
  if (finishing_) return true;
  // An emptied box shows its date again; a date typed short ("1.2.24")
  // is shown in full.
  if (QString(text()).remove(QLatin1Char('.')).trimmed().isEmpty()) {
    setDate(date_);
    return true;
  }
  if (const auto d = dateinput::typed(text())) {
    if (text() != d->toString(QStringLiteral("dd.MM.yyyy"))) setDate(*d);
    take(*d);
    return true;
  }
  if (!refuse) return false;
  finishing_ = true;
  // The box may go with its window while the message runs.
  const QPointer<DateEdit> self(this);
  dialogs::warning(dateinput::notADate(text()));
  if (self) finishing_ = false;
  return false;
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
    showCalendar();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier && !finish()) {
    event->accept();  // the text stays for mending; Enter goes no further
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu, a message or another application takes the focus for a
  // while: that is no leaving. Nor is the window closing. The text is taken
  // first, so the edit's own leaving (editingFinished) sees the date.
  const Qt::FocusReason reason = event->reason();
  const bool leaving = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && window()->isVisible();
  // Only the user's own leaving (a key, a click) refuses a text that is no
  // date, and not while another box refuses: a focus change the program
  // makes (the focus going back to a refusing box) leaves the text as it is.
  const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
  if (!leaving || !byUser || dialogs::Refusal::shown()) {
    if (leaving) finish(false);
    QLineEdit::focusOutEvent(event);
    return;
  }
  const dialogs::Refusal refusal;
  const QPointer<DateEdit> self(this);
  const bool refused = !finish();
  if (!self) return;
  QLineEdit::focusOutEvent(event);
  if (refused) setFocus(Qt::OtherFocusReason);  // the text stays for mending
}

void DateEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (dropDown_ && (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange))
    dropDown_->setEnabled(isEnabled() && !isReadOnly());
}

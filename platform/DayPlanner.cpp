/*
 * Draws one day as a column of half-hour rows under a date header, with items as boxes that can be
 * selected by mouse or by key. Item times become minute spans, and layoutItems gives overlapping
 * spans side-by-side lanes. itemRect turns span and lane into pixels at each call; painting and
 * hit testing both go through it, so a click lands on what is drawn. Lanes are computed in
 * setItems alone and stored by item index, so the item list must not change without a new layout.
 */
#include "platform/DayPlanner.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace {

// An item's span in minutes of the day: [start, end), at least a half hour
// when it ends at or before its start, never past midnight.
std::pair<int, int> dayPlannerSpan(const DayPlanner::Item& item) {
  // A missing start counts as midnight, a missing end as no length.
  const QTime s = item.start.isValid() ? item.start : QTime(0, 0);
  const int from = s.hour() * 60 + s.minute();
  int to = item.end.isValid() ? item.end.hour() * 60 + item.end.minute() : from;
  // With no end, 10:00 gives 600 to 630, while 23:45 gives 1425 to 1440, cut at midnight. An end
  // after midnight, as in 23:00 to 01:00, also lands here and gives 23:00 to 23:30.
  if (to <= from) to = std::min(from + 30, 24 * 60);
  return {from, to};
}

}  // namespace

DayPlanner::DayPlanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DayPlanner"));
  setFocusPolicy(Qt::StrongFocus);
  slotHeight_ = std::max(18, fontMetrics().height() + 4);
  headerHeight_ = fontMetrics().height() + 8;
  timeWidth_ = fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16;
  setMinimumHeight(headerHeight_ + kSlots * slotHeight_ + 1);
}

QSize DayPlanner::sizeHint() const { return {timeWidth_ + 260, headerHeight_ + kSlots * slotHeight_ + 1}; }

QSize DayPlanner::minimumSizeHint() const { return {timeWidth_ + 80, headerHeight_ + kSlots * slotHeight_ + 1}; }

// The items stay as they are; a new day's items come through setItems.
void DayPlanner::setDate(const QDate& date) {
  date_ = date;
  update();
}

QStringList DayPlanner::headerCaptions() const {
  return {QString(), date_.isValid() ? date_.toString(QStringLiteral("dd/MM/yyyy")) : QString()};
}

void DayPlanner::setItems(const QVector<Item>& items) {
  items_ = items;
  // The selection keeps its position, not its item: index 4 becomes 2 when three items arrive, and
  // -1 becomes 0.
  current_ = items_.isEmpty() ? -1 : std::min(std::max(current_, 0), int(items_.size()) - 1);
  layoutItems();
  update();
  // Sent even when the index is unchanged, since another item may now stand there.
  Q_EMIT currentChanged(current_);
}

void DayPlanner::clear() { setItems({}); }

void DayPlanner::setCurrentIndex(int index) {
  // -1 is let through and clears the selection. The current index returns without a signal.
  if (index < -1 || index >= items_.size() || index == current_) return;
  current_ = index;
  update();
  Q_EMIT currentChanged(current_);
}

// The first item with the key wins; true means found, even if it was already current.
bool DayPlanner::setCurrentKey(const QVariant& key) {
  for (int i = 0; i < items_.size(); ++i)
    if (items_[i].key == key) {
      setCurrentIndex(i);
      return true;
    }
  return false;
}

bool DayPlanner::isActiveSlot(int slot) const {
  if (slot < kActiveFirst || slot >= kActiveEnd) return false;
  // Without a valid date the day counts as Monday, so working hours are still shaded.
  const int day = date_.isValid() ? date_.dayOfWeek() : 1;
  return day != Qt::Saturday && day != Qt::Sunday;
}

// Items sorted by start; each takes the first lane free at its start. A
// cluster (items joined by overlaps) ends where no item of it runs on, and
// all its items share the width by the cluster's lane count.
void DayPlanner::layoutItems() {
  places_ = QVector<Place>(items_.size());
  QVector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  // Equal starts go by end, and equal spans keep their list order.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return dayPlannerSpan(items_[a]) < dayPlannerSpan(items_[b]);
  });
  QVector<int> laneEnds;
  QVector<int> cluster;
  int clusterEnd = -1;
  const auto closeCluster = [&] {
    for (int i : cluster) places_[i].lanes = std::max(1, int(laneEnds.size()));
    cluster.clear();
    laneEnds.clear();
  };
  for (int i : order) {
    const auto [from, to] = dayPlannerSpan(items_[i]);
    // Touching is not overlapping: an item starting at 600 opens a new cluster when the last one
    // ended at 600.
    if (from >= clusterEnd) closeCluster();
    int lane = 0;
    while (lane < laneEnds.size() && laneEnds[lane] > from) ++lane;
    // For 09:00-10:00, 09:30-11:00 and 10:00-10:30 the lanes are 0, 1 and 0 again, so all three
    // get half the width.
    if (lane == laneEnds.size())
      laneEnds.append(to);
    else
      laneEnds[lane] = to;
    places_[i].lane = lane;
    cluster.append(i);
    clusterEnd = std::max(clusterEnd, to);
  }
  // The last cluster has no later item to close it; without this its lane count would not be set,
  // and itemRect divides by it.
  closeCluster();
}

QRect DayPlanner::itemRect(int index) const {
  if (index < 0 || index >= items_.size()) return {};
  const auto [from, to] = dayPlannerSpan(items_[index]);
  const int top = headerHeight_ + from * slotHeight_ / 30;
  const int bottom = headerHeight_ + to * slotHeight_ / 30;
  const int left = timeWidth_ + 2;
  const int width = std::max(1, this->width() - left - 2);
  const Place& p = places_[index];
  // Multiplying before dividing makes each lane end where the next begins: width 100 in three
  // lanes splits at 33 and 66, with no pixels lost to rounding.
  const int x0 = left + width * p.lane / p.lanes;
  const int x1 = left + width * (p.lane + 1) / p.lanes;
  return QRect(QPoint(x0 + 1, top + 1), QPoint(x1 - 2, bottom - 1));
}

int DayPlanner::itemAt(const QPoint& point) const {
  // Backwards, because later items are painted over earlier ones.
  for (int i = items_.size() - 1; i >= 0; --i)
    if (itemRect(i).contains(point)) return i;
  return -1;
}

void DayPlanner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No new layout is needed, as lanes do not depend on the width.
  update();
}

void DayPlanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  const QColor active(0xFF, 0xFF, 0xD5), inactive(0xE8, 0xE8, 0xE8);
  p.fillRect(rect(), pal.color(QPalette::Window));

  // Header: an empty caption over the hours, the date over the day.
  const QRect header(0, 0, width(), headerHeight_);
  p.fillRect(header, pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::ButtonText));
  const QStringList captions = headerCaptions();
  p.drawText(QRect(timeWidth_, 0, width() - timeWidth_, headerHeight_), Qt::AlignCenter, captions.value(1));
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(timeWidth_, 0, timeWidth_, height());
  p.drawLine(0, headerHeight_ - 1, width(), headerHeight_ - 1);

  const QTime now = QTime::currentTime();
  const bool today = date_ == QDate::currentDate();
  for (int s = 0; s < kSlots; ++s) {
    const int y = headerHeight_ + s * slotHeight_;
    p.fillRect(QRect(timeWidth_ + 1, y, width() - timeWidth_ - 1, slotHeight_), isActiveSlot(s) ? active : inactive);
    // 14:40 gives 14 * 2 + 1, slot 29.
    const bool nowSlot = today && now.hour() * 2 + now.minute() / 30 == s;
    if (nowSlot) p.fillRect(QRect(0, y, timeWidth_, slotHeight_), pal.color(QPalette::Highlight).lighter(160));
    p.setPen(pal.color(QPalette::Mid));
    // Full hours get a line across the time column, half hours just a short tick into it.
    p.drawLine(s % 2 == 0 ? 0 : timeWidth_ - 8, y, width(), y);
    if (s % 2 == 0) {
      p.setPen(pal.color(QPalette::WindowText));
      p.drawText(QRect(2, y, timeWidth_ - 6, slotHeight_), Qt::AlignRight | Qt::AlignVCenter,
                 QTime(s / 2, 0).toString(QStringLiteral("HH:mm")));
    }
  }

  for (int i = 0; i < items_.size(); ++i) {
    const QRect r = itemRect(i);
    const bool cur = i == current_;
    p.fillRect(r, cur ? pal.color(QPalette::Highlight) : QColor(0xDD, 0xEB, 0xFF));
    p.setPen(cur ? pal.color(QPalette::HighlightedText).darker(120) : QColor(0x1F, 0x4E, 0x9A));
    // A one-pixel outline reaches one pixel past the rectangle's size, so it is shrunk to stay
    // inside the fill.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const Item& it = items_[i];
    QString text = it.start.toString(QStringLiteral("HH:mm"));
    if (it.end.isValid()) text += QLatin1Char('-') + it.end.toString(QStringLiteral("HH:mm"));
    text += QLatin1Char(' ') + it.subject;
    if (!it.notes.isEmpty()) text += QLatin1Char('\n') + it.notes;
    p.setPen(cur ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  }
}

void DayPlanner::mousePressEvent(QMouseEvent* event) {
  const int i = itemAt(event->pos());
  // A click on empty space keeps the selection.
  if (i >= 0) setCurrentIndex(i);
  QWidget::mousePressEvent(event);
}

void DayPlanner::mouseDoubleClickEvent(QMouseEvent* event) {
  const int i = itemAt(event->pos());
  if (i >= 0) {
    // Selected first, so receivers of the double click already find the item current.
    setCurrentIndex(i);
    Q_EMIT itemDoubleClicked(i);
  }
}

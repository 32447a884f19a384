// One day of appointments as a column of half hours: the whole day in 48
// rows, the working hours (08:00 to 20:00 on a weekday) on the active
// colour, Saturday and Sunday inactive all day. Items overlapping in time
// stand side by side, each cluster of overlapping items sharing the width.
// Read only: a click makes an item current, a double click reports it.
#pragma once
#include <QDate>
#include <QRect>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <QWidget>

class DayPlanner : public QWidget {
  Q_OBJECT

 public:
  struct Item {
    QVariant key;
    QTime start;
    QTime end;  // not after start: drawn as one half hour
    QString subject;
    QString notes;
  };

  static constexpr int kSlots = 48;        // half hours of the day
  static constexpr int kActiveFirst = 16;  // 08:00
  static constexpr int kActiveEnd = 40;    // 20:00

  explicit DayPlanner(QWidget* parent = nullptr);

  void setDate(const QDate& date);
  QDate date() const { return date_; }
  // The header's captions: an empty one over the hours, then the date.
  QStringList headerCaptions() const;

  void setItems(const QVector<Item>& items);
  const QVector<Item>& items() const { return items_; }
  void clear();

  // The current item (highlighted): its index, -1 for none.
  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);
  // The item of a key made current; false when no item has it.
  bool setCurrentKey(const QVariant& key);

  // Whether a half hour (0..47) of the shown day is working time.
  bool isActiveSlot(int slot) const;
  // Where an item is drawn, in widget coordinates.
  QRect itemRect(int index) const;
  // The item under a point, -1 for none.
  int itemAt(const QPoint& point) const;

  int slotHeight() const { return slotHeight_; }
  int headerHeight() const { return headerHeight_; }
  int timeColumnWidth() const { return timeWidth_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void currentChanged(int index);
  void itemDoubleClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Place {
    int lane = 0;
    int lanes = 1;
  };
  void layoutItems();
  int firstSlot(const Item& item) const;
  int endSlot(const Item& item) const;

  QDate date_;
  QVector<Item> items_;
  QVector<Place> places_;
  int current_ = -1;
  int slotHeight_ = 20;
  int headerHeight_ = 22;
  int timeWidth_ = 52;
};

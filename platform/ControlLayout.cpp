#include "platform/ControlLayout.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

#include "platform/DataGrid.h"

namespace controllayout {
namespace {

constexpr char kKindProperty[] = "controlKind";
// The tab place a row gave a widget, kept so that later rows of its siblings
// can order them all again.
constexpr char kTabProperty[] = "controlTabPlace";

// The kind of our own controls, by Qt class; the first class an object
// inherits wins, so a class comes before the classes it derives from.
// A QFrame stands for a bevel only when the window says so (setKind).
constexpr struct {
  const char* qtClass;
  const char* kind;
} kClassKinds[] = {
    {"DBDateEdit", "TdxDBDateEdit"},  // a DBEdit
    {"DBEdit", "TDBEdit"},
    {"DBCheckBox", "TDBCheckBox"},
    {"DBComboBox", "TDBComboBox"},
    {"DBLookupCombo", "TDBLookupComboBox"},
    {"DataGrid", "TDBGrid"},
    {"DBImage", "TDBImage"},  // a QLabel that shows a picture, no label
    {"QLabel", "TLabel"},
    {"QPushButton", "TBitBtn"},
    {"QToolButton", "TSpeedButton"},
    {"QAction", "TdxBarButton"},
};
constexpr char kTabSheet[] = "TTabSheet";

// What a row of each kind sets.
enum Sets : unsigned {
  Caption = 1,
  Geometry = 2,
  TabPlace = 4,
  Shown = 8,
};
constexpr struct {
  const char* kind;
  unsigned sets;
} kRowKinds[] = {
    {"TLabel", Caption | Geometry | Shown},
    {"TBitBtn", Caption | Geometry | TabPlace | Shown},
    {"TDBCheckBox", Caption | Geometry | TabPlace | Shown},
    {"TBevel", Geometry | Shown},
    {"TDBComboBox", Geometry | TabPlace | Shown},
    {"TDBEdit", Geometry | TabPlace | Shown},
    {"TDBGrid", Geometry | TabPlace | Shown},
    {"TDBLookupComboBox", Geometry | TabPlace | Shown},
    {"TdxDBDateEdit", Geometry | TabPlace | Shown},
    {"TdxBarButton", Caption | Shown},  // an action: renamed, shown or hidden, never moved
    {"TSpeedButton", Caption | Geometry | Shown},
    // The page control places its pages and orders them by their tabs: a
    // page takes its tab's caption and whether the tab is shown.
    {"TTabSheet", Caption | Shown},
};

const unsigned* setsOf(const QString& kind) {
  for (const auto& k : kRowKinds)
    if (kind == QLatin1String(k.kind)) return &k.sets;
  return nullptr;
}

// The page control whose page w is, with the page's index; nullptr when w is
// no page (a QTabWidget keeps its pages in an inner stack).
QTabWidget* tabsOfPage(const QWidget* w, int* index) {
  const QWidget* stack = w->parentWidget();
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  const int i = tabs ? tabs->indexOf(const_cast<QWidget*>(w)) : -1;
  if (i < 0) return nullptr;
  if (index) *index = i;
  return tabs;
}

// The objects inside window named name; component names match whatever
// their case. The one of the wanted kind comes first.
QObject* findNamed(QWidget* window, const QString& name, const QString& wantedKind) {
  if (name.isEmpty()) return nullptr;  // every object has an empty name to Qt
  QObject* first = nullptr;
  for (QObject* o : window->findChildren<QObject*>()) {
    if (o->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
    if (wantedKind.isEmpty() || kindOf(o) == wantedKind) return o;
    if (!first) first = o;
  }
  return first;
}

// A layout below root that holds w itself (nullptr when none does).
QLayout* layoutHolding(QLayout* root, const QWidget* w) {
  for (int i = 0; i < root->count(); ++i) {
    QLayoutItem* item = root->itemAt(i);
    if (item->widget() == w) return root;
    if (QLayout* inner = item->layout())
      if (QLayout* found = layoutHolding(inner, w)) return found;
  }
  return nullptr;
}

// Widens w's size limits so that they let the size through (a limit set
// explicitly also keeps a window's layout from raising it again).
void allowSize(QWidget* w, int width, int height) {
  w->setMinimumSize(qMin(w->minimumWidth(), width), qMin(w->minimumHeight(), height));
  w->setMaximumSize(qMax(w->maximumWidth(), width), qMax(w->maximumHeight(), height));
}

// Places w at the row's geometry, relative to its parent, for good: out of
// the layout that would place it again, and with size limits that let the
// row's size through.
void place(QWidget* w, const Row& row) {
  if (const QWidget* parent = w->parentWidget())
    if (QLayout* root = parent->layout())
      if (QLayout* holder = layoutHolding(root, w)) holder->removeWidget(w);
  const int width = qMax(0, row.width), height = qMax(0, row.height);
  allowSize(w, width, height);
  w->setGeometry(row.left, row.top, width, height);
}

// The tab order of the controls of one parent that rows gave a tab place:
// ascending by that place (equal places keep the order in which the controls
// were made), chained one after the other. The original moves a control to
// its index among its siblings, shifting the others; ordering by the values
// the rows give comes to the same when the rows number the controls 0..n-1,
// and stays defined when they skip or repeat numbers. Controls without a row
// keep their places in the chain.
void orderTabs(QWidget* parent) {
  QVector<QWidget*> ordered;
  for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->property(kTabProperty).isValid()) ordered << w;
  std::stable_sort(ordered.begin(), ordered.end(), [](const QWidget* a, const QWidget* b) {
    return a->property(kTabProperty).toInt() < b->property(kTabProperty).toInt();
  });
  for (int i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered.at(i - 1), ordered.at(i));
}

void setCaption(QObject* o, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(o))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(o))
    button->setText(text);
  else if (auto* action = qobject_cast<QAction*>(o))
    action->setText(text);
}

void applyToWindow(QWidget* window, const Row& row) {
  window->setWindowTitle(row.caption);
  // Inside the frame the window's frame is what moves.
  QWidget* frame = window;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame = sub;
  const int width = qMax(0, row.width), height = qMax(0, row.height);
  allowSize(window, width, height);
  if (frame != window) allowSize(frame, width, height);
  frame->move(row.left, row.top);
  frame->resize(width, height);
}

}  // namespace

void setKind(QObject* object, const QString& kind) { object->setProperty(kKindProperty, kind); }

QString kindOf(const QObject* object) {
  if (!object) return {};
  const QVariant set = object->property(kKindProperty);
  if (set.isValid()) return set.toString();
  if (object->isWidgetType() && tabsOfPage(static_cast<const QWidget*>(object), nullptr))
    return QLatin1String(kTabSheet);
  for (const auto& c : kClassKinds)
    if (object->inherits(c.qtClass)) return QLatin1String(c.kind);
  return {};
}

void applyRow(QWidget* window, const Row& row, const QStringList& recognisedKinds) {
  if (row.kind == QLatin1String("TForm")) applyToWindow(window, row);

  QObject* target = findNamed(window, row.control, row.kind);
  if (!target) return;
  const unsigned* sets = recognisedKinds.contains(row.kind) ? setsOf(row.kind) : nullptr;
  if (!sets) return;
  const QString kind = kindOf(target);
  if (kind != row.kind)
    throw KindMismatch(QStringLiteral("%1 bir %2 değil (%3)")
                           .arg(row.control, row.kind, kind.isEmpty() ? QStringLiteral("?") : kind)
                           .toStdString());

  const bool shown = row.visible == QLatin1String("True");
  if (auto* action = qobject_cast<QAction*>(target)) {
    if (*sets & Caption) action->setText(row.caption);
    if (*sets & Shown) action->setVisible(shown);
    return;
  }
  auto* w = qobject_cast<QWidget*>(target);
  if (!w) return;
  int page = -1;
  if (QTabWidget* tabs = row.kind == QLatin1String(kTabSheet) ? tabsOfPage(w, &page) : nullptr) {
    if (*sets & Caption) tabs->setTabText(page, row.caption);
    if (*sets & Shown) tabs->setTabVisible(page, shown);
    return;
  }
  if (*sets & Caption) setCaption(w, row.caption);
  if (*sets & Geometry) place(w, row);
  if ((*sets & TabPlace) && w->parentWidget()) {
    w->setProperty(kTabProperty, row.tab);
    orderTabs(w->parentWidget());
  }
  if (*sets & Shown) w->setVisible(shown);
}

void applyCaption(QWidget* window, const QString& control, const QString& kind, const QString& caption,
                  const QStringList& recognisedKinds) {
  if (control.isEmpty() || !recognisedKinds.contains(kind)) return;
  if (kind == QLatin1String("TdxDBGridMaskColumn")) {
    for (DataGrid* grid : window->findChildren<DataGrid*>())
      if (grid->setColumnCaption(control, caption)) return;
    return;
  }
  if (kind != QLatin1String("TLabel") && kind != QLatin1String("TBitBtn")) return;
  // A label or a button takes the text, whichever of the two the row names.
  for (QObject* o : window->findChildren<QObject*>()) {
    if (o->objectName().compare(control, Qt::CaseInsensitive) != 0) continue;
    if (qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o)) {
      setCaption(o, caption);
      return;
    }
  }
}

}  // namespace controllayout

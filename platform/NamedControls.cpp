/*
 * Creates Qt widgets that belong to the parent passed in, gives each its objectName, and sets the
 * focus, shortcut and layout behaviour the windows rely on. Some functions work in pairs: choice()
 * fills a box made by choiceBox(), and menuCommand() needs a button that already has a menu, as
 * menuButton() gives it. radioIndex() and setRadioIndex() keep no index of their own but look at
 * the box's direct radio button children each time.
 */
#include "platform/NamedControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include "platform/DateEdit.h"
#include "platform/TurkishText.h"

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, ButtonFocus focus) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  if (focus == ButtonFocus::None) b->setFocusPolicy(Qt::NoFocus);
  // Qt turns autoDefault on for a push button inside a QDialog, so it has to be switched off
  // explicitly.
  b->setAutoDefault(false);
  return b;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(tip);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

namespace {

// Rewrites the text instead of judging it: QLineEdit takes over the changed input, so "izmir"
// becomes "İZMİR" while it is typed. Returning Acceptable means no text is refused.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = turkish::toUpper(input);
    return Acceptable;
  }
};

}  // namespace

QLineEdit* upperCaseEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setValidator(new UpperCase(e));
  return e;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);
  return e;
}

DateEdit* dateEdit(QWidget* parent, const char* name) {
  auto* edit = new DateEdit(QDate::currentDate(), parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

QGroupBox* choiceBox(QWidget* parent, const char* name, const QString& title) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(box);
  // This stretch has to stay the last item of the row, since choice() inserts its buttons just
  // before it.
  row->addStretch(1);
  return box;
}

QRadioButton* choice(QGroupBox* box, const char* name, const QString& caption) {
  auto* button = new QRadioButton(caption, box);
  button->setObjectName(QString::fromLatin1(name));
  // The cast is unchecked, so the box must have a QHBoxLayout, as choiceBox() gives it; a stacked
  // radioGroup() has a QVBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(box->layout());
  // Before the stretch that keeps the buttons together on the left.
  row->insertWidget(row->count() - 1, button);
  // The new button is already a child of the box and counts itself, so a size of 1 means it is the
  // first.
  if (box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).size() == 1) button->setChecked(true);
  return button;
}

QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                      int chosen, bool sideBySide) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  QBoxLayout* layout = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items.at(i), box);
    b->setObjectName(QString::fromLatin1(name) + QStringLiteral("_") + QString::number(i));
    // If `chosen` is outside the items, no button is checked and radioIndex() returns -1.
    b->setChecked(i == chosen);
    layout->addWidget(b);
  }
  layout->addStretch(1);
  return box;
}

int radioIndex(const QGroupBox* box) {
  // The index is the position among the box's direct children, which Qt lists in the order they
  // were added; buttons inside nested widgets are not counted.
  const QList<QRadioButton*> radios = box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
  for (int i = 0; i < radios.size(); ++i)
    if (radios.at(i)->isChecked()) return i;
  return -1;
}

void setRadioIndex(QGroupBox* box, int index) {
  const QList<QRadioButton*> radios = box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
  // Radio buttons with the same parent exclude each other, so checking one unchecks the previous
  // one.
  if (index >= 0 && index < radios.size()) radios.at(index)->setChecked(true);
}

QToolButton* menuButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(caption);
  b->setPopupMode(QToolButton::InstantPopup);
  // The menu is a child of the button and is freed with it.
  b->setMenu(new QMenu(b));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QAction* menuCommand(QWidget* window, QToolButton* menu, const char* name, const QString& caption,
                     const QKeySequence& key) {
  QAction* a = menu->menu()->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  if (!key.isEmpty()) {
    a->setShortcut(key);
    // With this context the key works while the focus is in a widget holding the action or in one
    // of its children. The action must therefore be added to the window too; in the menu alone the
    // key would not act from the window's fields.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(a);
  }
  return a;
}

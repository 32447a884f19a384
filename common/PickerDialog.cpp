/*
 * Gives pick dialogs their keys, buttons and way of returning a choice. An event filter on the
 * whole application sees keys before the controls do and turns them into focus moves, clicks,
 * accept() or reject(). The last two end in done(), which on acceptance asks the derived class's
 * chosen() and stores the answer in the "choice" property. Derived constructors call addOkCancel
 * and setList; without setList, Enter and the arrows treat no control as a list.
 */
#include "common/PickerDialog.h"

#include <QPushButton>

#include <QHBoxLayout>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "data/Fields.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/EntryForm.h"
#include "platform/NamedControls.h"

namespace {

// Whether w is the view of the list or lies in it.
bool inList(QWidget* w, const QAbstractItemView* list) {
  if (!list) return false;
  for (; w; w = w->parentWidget()) {
    if (w == list) return true;
    if (w->isWindow()) break;
  }
  return false;
}

// Moves the focus as Tab or Shift+Tab does.
void moveFocus(QWidget* focus, bool forward) {
  // The sent key passes eventFilter again: Tab falls to its default case and Backtab stops at the
  // Shift check, so neither starts another move.
  QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(focus, &press);
}

}  // namespace

PickerDialog::PickerDialog(QWidget* parent) : QDialog(parent) {
  // A fixed size (the dialog sets it) and only a close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  qApp->installEventFilter(this);
}

PickerDialog::~PickerDialog() { qApp->removeEventFilter(this); }

void PickerDialog::setList(DataGrid* list) {
  list_ = list;
  listView_ = list->view();
  connect(list->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click on a grid row with no dataset row behind it chooses nothing.
    if (list_->datasetRow(index.row()) >= 0) accept();
  });
}

void PickerDialog::setList(QAbstractItemView* view) {
  // list_ stays null here; Enter and the arrows rely on listView_, which both overloads set.
  listView_ = view;
  connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) accept();
  });
}

void PickerDialog::done(int result) {
  QVariant choice;
  if (result == QDialog::Accepted) {
    choice = chosen();
    if (!choice.isValid()) result = QDialog::Rejected;  // nothing to choose
  }
  // Set before QDialog::done, which ends exec() and emits the signals on which a caller may read
  // the choice.
  setProperty("choice", choice);
  QDialog::done(result);
}

QVariant PickerDialog::rowOf(const Dataset& dataset) { return rowAsChoice(dataset); }

bool PickerDialog::keyOfDialog(QKeyEvent*, QWidget*) { return false; }

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  QWidget* focus = focusedReceiver(this, watched);
  if (!focus) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (type != QEvent::ShortcutOverride && keyOfDialog(key, focus)) return true;
  if (type == QEvent::KeyRelease) return false;
  // The keypad's Enter carries KeypadModifier, so that one is ignored; Ctrl+Enter or Shift+Up is
  // left to the control.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const bool list = inList(focus, listView_);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (list) return false;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: break;
    default: return false;
  }
  // Accepting the override keeps Qt from running a shortcut on this key; it comes back as a
  // KeyPress, and the switch below acts on that.
  if (type == QEvent::ShortcutOverride) {
    event->accept();  // the key is the dialog's
    return true;
  }
  switch (key->key()) {
    case Qt::Key_Up: moveFocus(focus, false); break;
    case Qt::Key_Down: moveFocus(focus, true); break;
    case Qt::Key_Escape: reject(); break;
    default:
      if (list)
        accept();
      else if (auto* button = qobject_cast<QAbstractButton*>(focus))
        button->click();
      else
        moveFocus(focus, true);
  }
  return true;
}

void PickerDialog::addOkCancel(QBoxLayout* layout, QWidget* before) {
  auto* row = new QHBoxLayout;
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Tamam"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("İptal"), ButtonFocus::Takes);
  if (before) row->addWidget(before);
  row->addStretch();
  row->addWidget(BitBtn1);
  row->addWidget(BitBtn2);
  layout->addLayout(row);
  setTabOrder(BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

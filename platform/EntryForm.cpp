/*
 * Gives a data entry window its record buttons and keys, driven by the state of a main dataset and
 * an optional line dataset. Dataset events recompute which buttons are enabled; clicks and keys
 * then meet in the same action methods, which test that enabled state and run either the window's
 * own action or the built-in one. Keys arrive through a filter on the whole application and are
 * narrowed to the focused widget of this window before they are mapped and performed. EntryForm
 * ties this to a widget and discards open edits when it closes.
 */
#include "platform/EntryForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "platform/DataControls.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/FocusKeeper.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// Null counts as not editing, so callers can pass a dataset that was not set.
bool isEditing(const Dataset* d) {
  return d && d->editing();
}

bool isBrowsing(const Dataset* d) { return d && d->state() == DatasetState::Browse; }

// The nearest widget of class T that focus is or lies in, within its window.
template <class T>
T* within(QWidget* focus) {
  for (QWidget* w = focus; w; w = w->parentWidget()) {
    if (auto* t = qobject_cast<T*>(w)) return t;
    // The window itself is still tested before the climb stops; a grid in the window that owns a
    // dialog is not found from inside the dialog.
    if (w->isWindow()) break;
  }
  return nullptr;
}

// A read-only text box doesn't count, so Enter and the arrows move on from it instead of being
// kept for typing.
bool isMemo(QWidget* w) {
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
  return false;
}

// Moves the focus as Tab or Shift+Tab would from the focused widget (inside a
// grid: to the next or previous cell).
void sendTab(QWidget* focus, bool forward) {
  QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
  // This event passes through the application filter as well. keyFor has no case for Tab, so it
  // comes back as Key::None and reaches the widget without a loop.
  QCoreApplication::sendEvent(focus, &press);
}

// Enter in a grid: the next cell that takes typing, passing over the
// columns that take none (a read-only or calculated column), as the Tab of
// the grid or its cell editor moves. A grid of which no cell of the row
// takes typing moves one cell, as Tab does.
void nextTypedCell(QAbstractItemView* view, QWidget* focus) {
  const auto typed = [view](const QModelIndex& at) {
    return at.isValid() && (view->model()->flags(at) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
  };
  // The row is examined before the first Tab, because leaving a cell may change the model and a
  // plain QModelIndex need not survive that.
  const QModelIndex from = view->currentIndex();
  bool any = false;
  if (from.isValid() && view->model())
    for (int c = 0; c < view->model()->columnCount() && !any; ++c) any = typed(from.siblingAtColumn(c));
  sendTab(focus, true);
  // This also covers a view without a model or a current cell, so the loop below can use the
  // model.
  if (!any) return;
  // The first Tab went to the focused widget, perhaps a cell editor; further ones go to the view.
  // The column count bounds the steps, so the search ends even if no cell that takes typing turns
  // up.
  for (int steps = view->model()->columnCount(); steps > 0 && !typed(view->currentIndex()); --steps) {
    const QModelIndex before = view->currentIndex();
    sendTab(view, true);
    if (view->currentIndex() == before) break;  // the grid moves no further (its last cell)
  }
}

// Indexed by Button. The order must agree with the enumerators and with the action tables in
// button() and adoptButton(), or a caption runs another action.
const char* const kCaptions[EntryActions::ButtonCount] = {
    "Yeni (F8)", "Değiştir (F7)", "Sil (Ctrl+F10)", "Kaydet (F2)", "İptal (Esc)", "Kapat (Esc)",
};

}  // namespace

EntryActions::EntryActions(QWidget* window) : QObject(window), window_(window) {
  // Installed on the application, not the window, so that keys are seen before the focused field
  // handles them. The filter therefore gets the events of other windows too and has to sort them
  // out.
  qApp->installEventFilter(this);
}

EntryActions::~EntryActions() {
  qApp->removeEventFilter(this);
  // The listener lambda holds this, so it must not outlive the object. A dataset destroyed earlier
  // has already cleared its pointer through DataEvent::Destroyed.
  if (main_) main_->removeListener(mainListener_);
  if (line_) line_->removeListener(lineListener_);
}

void EntryActions::listen(Dataset*& slot, int& listener, Dataset* dataset) {
  // The old listener goes first; otherwise events of the former dataset would keep acting on the
  // slot of the new one. Passing null just detaches.
  if (slot) slot->removeListener(listener);
  slot = dataset;
  listener = 0;
  if (!slot) return;
  // slot and listener are captured by reference and used long after this call, so callers must
  // pass members of this object, not local variables.
  listener = slot->addListener([this, &slot, &listener](DataEvent e, Field*) {
    switch (e) {
      case DataEvent::Destroyed:  // often while the window itself is being destroyed
        slot = nullptr;
        listener = 0;
        return;
      case DataEvent::Opened:
      case DataEvent::Closed:
      case DataEvent::StateChanged:
      case DataEvent::DataSetChanged:
        break;
      default:
        return;
    }
    updateButtons();
  });
}

void EntryActions::setMainDataset(Dataset* dataset) {
  listen(main_, mainListener_, dataset);
  // Done here as well, since a dataset may already be open when it is attached, and detaching with
  // null sets no listener.
  updateButtons();
}

void EntryActions::setLineDataset(Dataset* dataset) {
  listen(line_, lineListener_, dataset);
  updateButtons();
}

// ---------------------------------------------------------------------------
// Buttons

QPushButton* EntryActions::button(Button b) {
  // Created on first request, so a window that doesn't ask for a button has none; enabled() then
  // falls back on the dataset state and the key still works.
  if (!buttons_[b]) {
    auto* button = new QPushButton(QString::fromUtf8(kCaptions[b]), window_);
    button->setFocusPolicy(Qt::NoFocus);  // the focus stays in the fields; every button has its key
    void (EntryActions::*const actions[ButtonCount])() = {
        &EntryActions::newRecord, &EntryActions::change, &EntryActions::deleteRecord,
        &EntryActions::save,      &EntryActions::cancel, &EntryActions::close,
    };
    connect(button, &QPushButton::clicked, this, actions[b]);
    buttons_[b] = button;
    // Comes after the button is stored, because updateButtons walks buttons_ to set the enabled
    // state.
    updateButtons();
  }
  return buttons_[b];
}

void EntryActions::adoptButton(Button b, QPushButton* button) {
  // Adopting the same button twice would connect it twice and run its action twice for one click.
  if (buttons_[b] == button) return;
  buttons_[b] = button;
  button->setFocusPolicy(Qt::NoFocus);
  // In a dialog an auto-default button would be pressed by Enter, which here moves through the
  // fields.
  button->setAutoDefault(false);
  void (EntryActions::*const actions[ButtonCount])() = {
      &EntryActions::newRecord, &EntryActions::change, &EntryActions::deleteRecord,
      &EntryActions::save,      &EntryActions::cancel, &EntryActions::close,
  };
  connect(button, &QPushButton::clicked, this, actions[b]);
  updateButtons();
}

void EntryActions::adoptButtons(QPushButton* newRecord, QPushButton* save, QPushButton* change,
                                QPushButton* deleteRecord, QPushButton* cancel, QPushButton* close) {
  // Pairs each button with its role by name, since the parameters come in another order than the
  // captions. Null means the window lacks that button.
  const std::pair<Button, QPushButton*> own[] = {{New, newRecord},    {Save, save},     {Change, change},
                                                 {Delete, deleteRecord}, {Cancel, cancel}, {Close, close}};
  for (const auto& [b, button] : own)
    if (button) adoptButton(b, button);
}

// Replaces the built-in step but not the enabled test before it, nor the guard around it. Setting
// an empty function brings the built-in step back.
void EntryActions::setAction(Button b, std::function<void()> action) { own_[b] = std::move(action); }

bool EntryActions::editing() const { return isEditing(main_) || isEditing(line_); }

bool EntryActions::stateAllows(Button b) const {
  switch (b) {
    case New:
    case Change:
    // The main dataset can be browsing while a line is being typed, so editing() is asked too;
    // New, Change and Delete wait until the line is saved or cancelled.
    case Delete: return isBrowsing(main_) && !editing();
    case Save:
    case Cancel: return editing();
    case Close: return !editing();
    case ButtonCount: break;
  }
  return false;
}

bool EntryActions::enabled(Button b) const {
  // An existing button has the last word, so a window that disables it also switches off its key.
  return buttons_[b] ? buttons_[b]->isEnabled() : stateAllows(b);
}

void EntryActions::updateButtons() {
  for (int b = 0; b < ButtonCount; ++b)
    if (buttons_[b]) buttons_[b]->setEnabled(stateAllows(Button(b)));
  // Runs after the loop, so the hook can override the states just set; they hold until the next
  // update.
  if (afterUpdate) afterUpdate();
}

// ---------------------------------------------------------------------------
// Actions

void EntryActions::run(const std::function<void()>& action) { guard(action, ShowAs::Warning); }

void EntryActions::newRecord() {
  if (!enabled(New)) return;
  if (own_[New]) return run(own_[New]);
  run([this] {
    main_->append();
    focusFirstControl();
  });
}

void EntryActions::save() {
  if (!enabled(Save)) return;
  if (own_[Save]) return run(own_[Save]);
  run([this] {
    // Comes first, because text still in an editor has not reached the dataset yet and would be
    // missing from the post.
    commitTyping();
    // The line is posted before the main record. Each is tested by itself, as either may be the
    // only one being edited.
    if (isEditing(line_)) line_->post();
    if (isEditing(main_)) main_->post();
  });
}

void EntryActions::change() {
  if (!enabled(Change)) return;
  if (own_[Change]) return run(own_[Change]);
  run([this] {
    main_->edit();
    focusFirstControl();
  });
}

void EntryActions::deleteRecord() {
  if (!enabled(Delete)) return;
  // The record's controls may go or be disabled with it: the focus stays on
  // a control of the window, so that its keys still answer.
  const dialogs::FocusKeeper keep(window_);
  if (own_[Delete]) return run(own_[Delete]);
  // Stands after the window's own action, which therefore also runs on an empty dataset and has to
  // deal with that itself.
  if (!main_ || main_->isEmpty()) return;
  run([this] {
    if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                          QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
      main_->deleteRecord();
  });
}

void EntryActions::cancel() {
  if (!enabled(Cancel)) return;
  if (own_[Cancel]) return run(own_[Cancel]);
  run([this] {
    // Undoes one level at a time: with both being edited, the first Esc drops the line and the
    // next one the main record.
    if (isEditing(line_))
      line_->cancel();
    else if (isEditing(main_))
      main_->cancel();
  });
}

void EntryActions::close() {
  if (!enabled(Close)) return;
  if (own_[Close]) return run(own_[Close]);
  run([this] { closeWindow(window_); });
}

void EntryActions::addLine() {
  // Line actions have no button, so an open line dataset is their sole condition; the main
  // dataset's state isn't asked.
  if (!line_ || !line_->active()) return;
  run([this] { line_->append(); });
}

void EntryActions::deleteLine() {
  if (!line_ || !line_->active()) return;
  const dialogs::FocusKeeper keep(window_);
  run([this] {
    if (isEditing(line_)) {
      line_->cancel();  // a line being typed goes without a question
    } else if (!line_->isEmpty() &&
               dialogs::question(QStringLiteral("Aktif Satırı Silmek İstediğinize Eminmisiniz...?"),
                                 QStringLiteral("Satır Sil")) == dialogs::Answer::Yes) {
      line_->deleteRecord();
    }
  });
}

// Writes what the user typed and has not left yet: the focused data-aware
// control, or the open cell editor of a grid (through the view's model).
void EntryActions::commitTyping() {
  // Taken before the commit below, so that the grid part works with the widget that had the focus
  // at the start.
  QWidget* focus = QApplication::focusWidget();
  DataControl::commitFocused();
  QAbstractItemView* view = within<QAbstractItemView>(focus);
  // If the view itself has the focus, no cell editor is being typed in and there is nothing to
  // hand over.
  if (view && view != focus) {
    // The focus may lie deep inside a composite editor. The climb stops at the direct child of the
    // viewport, which is the widget the view knows as its editor.
    QWidget* editor = focus;
    while (editor->parentWidget() && editor->parentWidget() != view->viewport()) editor = editor->parentWidget();
    // Called by name because commitData is a protected slot of the view.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
  }
}

// The first enabled control of the main dataset in the tab order.
void EntryActions::focusFirstControl() {
  // Leaves the user in the field already chosen, for instance when F7 is pressed there.
  if (const DataControl* c = DataControl::of(QApplication::focusWidget()); c && c->dataset() == main_) return;
  // The focus chain is a ring that should come back to the window; the counter ends the walk if it
  // does not.
  int guardCount = 10000;
  for (QWidget* w = window_->nextInFocusChain(); w && w != window_ && --guardCount > 0; w = w->nextInFocusChain()) {
    if (!window_->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible())
      continue;
    if (const DataControl* c = DataControl::of(w); c && c->dataset() == main_) {
      // The Tab reason makes a line edit select its text, as if the user had tabbed into it.
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Keys

EntryActions::Key EntryActions::keyFor(const QKeyEvent& e, QWidget* focus) const {
  // The Enter key of the number pad carries KeypadModifier and would otherwise not count as plain.
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  const bool plain = mods == Qt::NoModifier;
  const bool hasLines = line_ && line_->active();
  // First the two switches a window can turn off: commandKeys for the record keys, moveKeys for
  // Enter and the arrows. F11 and Ctrl+L depend on neither.
  switch (e.key()) {
    case Qt::Key_F8:
    case Qt::Key_F2:
    case Qt::Key_F7:
    case Qt::Key_F10:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
      if (!commandKeys) return Key::None;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!moveKeys) return Key::None;
      break;
    default: break;
  }
  switch (e.key()) {
    case Qt::Key_F8: return plain && enabled(New) ? Key::New : Key::None;
    case Qt::Key_F2: return plain && enabled(Save) ? Key::Save : Key::None;
    case Qt::Key_F7: return plain && enabled(Change) ? Key::Change : Key::None;
    case Qt::Key_F10:
      // Ctrl+F10 deletes the record and plain F10 the line, so the modifier must match exactly.
      if (mods == Qt::ControlModifier) return enabled(Delete) ? Key::Delete : Key::None;
      return plain && hasLines ? Key::DeleteLine : Key::None;
    case Qt::Key_Escape: {
      // A cell editor of a grid takes its Esc first (the cell goes back).
      const QAbstractItemView* view = within<QAbstractItemView>(focus);
      if (!plain || (view && view != focus)) return Key::None;
      return enabled(Cancel) || enabled(Close) ? Key::Escape : Key::None;
    }
    case Qt::Key_F11: return plain && search ? Key::Search : Key::None;
    case Qt::Key_Insert: return plain && hasLines ? Key::AddLine : Key::None;
    case Qt::Key_L: return mods == Qt::ControlModifier && isNumberField(focus) ? Key::Calculator : Key::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!plain || isMemo(focus)) return Key::None;
      return Key::Enter;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Lists, combo boxes and spin boxes use the arrows themselves, and a memo moves its cursor
      // with them. Elsewhere they act like Tab and Shift+Tab.
      if (!plain || isMemo(focus) || within<QAbstractItemView>(focus) || within<QComboBox>(focus) ||
          within<QAbstractSpinBox>(focus))
        return Key::None;
      return e.key() == Qt::Key_Down ? Key::Next : Key::Previous;
    default: return Key::None;
  }
}

void EntryActions::perform(Key key, QWidget* focus) {
  switch (key) {
    case Key::None: break;
    case Key::New: newRecord(); break;
    case Key::Save: save(); break;
    case Key::Change: change(); break;
    case Key::Delete: deleteRecord(); break;
    case Key::Escape:
      // Cancel goes first: while something is being edited Esc undoes it, and a further Esc closes
      // the window.
      if (enabled(Cancel))
        cancel();
      else
        close();
      break;
    // keyFor returns Search only if the hook is set, so it isn't tested again here.
    case Key::Search: run(search); break;
    case Key::AddLine: addLine(); break;
    case Key::DeleteLine: deleteLine(); break;
    case Key::Calculator: {
      Field* f = fieldBehind(focus);
      if (!f) break;
      if (calculator)
        run([&] { calculator(focus, *f); });
      else
        run([&] { openCalculator(focus, window_); });
      break;
    }
    case Key::Enter:
      // A button inside a grid belongs to its cell, so Enter moves on to the next cell instead of
      // clicking it.
      if (auto* button = qobject_cast<QAbstractButton*>(focus); button && !within<QAbstractItemView>(focus))
        button->click();
      else if (QAbstractItemView* view = within<QAbstractItemView>(focus))
        nextTypedCell(view, focus);
      else
        sendTab(focus, true);
      break;
    case Key::Next: sendTab(focus, true); break;
    case Key::Previous: sendTab(focus, false); break;
  }
}

bool EntryActions::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  // Qt offers an unhandled key to the parent widgets in turn, and the filter sees each attempt.
  // Accepting just the focused widget keeps one key press from acting twice.
  QWidget* focus = focusedReceiver(window_, watched);
  if (!focus || (answersKeys && !answersKeys())) return false;
  const Key key = keyFor(*static_cast<QKeyEvent*>(event), focus);
  if (key == Key::None) return false;
  if (type == QEvent::ShortcutOverride) {
    // Nothing is performed yet: accepting the override makes Qt deliver the key as an ordinary
    // KeyPress, which then comes through here again.
    event->accept();  // the key is ours: no shortcut of the frame takes it
    return true;
  }
  perform(key, focus);
  return true;
}

// ---------------------------------------------------------------------------
// The shared calculator

QWidget* focusedReceiver(QWidget* window, QObject* watched) {
  QWidget* focus = QApplication::focusWidget();
  // An open popup, such as a combo box list or a menu, keeps its keys, so Esc closes the list and
  // not the window.
  if (!focus || watched != focus || QApplication::activePopupWidget()) return nullptr;
  if (focus != window && !window->isAncestorOf(focus)) return nullptr;
  return focus;
}

void openCalculator(QWidget* control, QWidget* owner) {
  if (!isNumberField(control)) return;
  const Field* f = fieldBehind(control);
  double value = f->isNull() ? 0.0 : f->asFloat();
  // A number edit or cell editor shows the text being typed, not yet the field.
  auto* line = qobject_cast<QLineEdit*>(control);
  const DataControl* c = DataControl::of(control);
  // A cell editor has no DataControl, hence the test for null. A control with nothing pending is
  // skipped, since the field already holds its value.
  if (line && (!c || c->pending())) {
    const QString typed = line->text().trimmed();
    // An emptied edit starts the calculator at 0; text that is not a number leaves the field's
    // value in place.
    if (typed.isEmpty())
      value = 0.0;
    else if (const std::optional<double> number = displayformat::parseNumber(typed))
      value = *number;
  }
  WindowRequest request{QStringLiteral("TFormParaDonustur")};
  request.showing = Showing::Separate;
  request.owner = owner;
  request.askedBy = QStringLiteral("Hesap Makinesi");
  request.extra.insert(QStringLiteral("value"), value);
  windows::open(request);
}

// ---------------------------------------------------------------------------
// EntryForm

EntryForm::EntryForm(QWidget* parent) : QWidget(parent), actions_(new EntryActions(this)) {
  // Setting these hooks means F11 is taken in an EntryForm, and Ctrl+L goes to the form's
  // calculator method instead of the direct call in perform.
  actions_->search = [this] { search(); };
  actions_->calculator = [this](QWidget* control, Field& field) { calculator(control, field); };
  actions_->afterUpdate = [this] { stateChanged(); };
}

void EntryForm::calculator(QWidget* control, Field&) { openCalculator(control, this); }

void EntryForm::closeEvent(QCloseEvent* event) {
  // Asked before anything is touched, so a refusal leaves the open edits as they are.
  if (!canClose()) {
    event->ignore();
    return;
  }
  // The Close action is barred during editing, but the window frame can still close the form, so
  // edits may be open here. They are cancelled, not posted, the line before the main record.
  guard([this] {
    for (Dataset* d : {actions_->lineDataset(), actions_->mainDataset()})
      if (isEditing(d)) d->cancel();
  });
  event->accept();
}

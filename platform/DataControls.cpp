/*
 * Ties Qt widgets to the fields of a Dataset. A control listens to the dataset it is bound to, and
 * refresh() sets its state and, unless typed text is pending, its value. Typing goes the other
 * way: edited() brings the dataset into its edit state and marks the text pending, then
 * finishEditing() or commit() reads typedValue() and gives it to the field. Ticks, list choices
 * and pictures go through write() in one step. The pending flag decides whether the typed text or
 * the field's value is shown.
 */
#include "platform/DataControls.h"
#include "platform/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include "platform/ControlTexts.h"
#include "platform/DataGrid.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"
#include "platform/Frame.h"
#include "platform/RichText.h"
#include "platform/TurkishText.h"

namespace {

const char* const kAutoEdit = "dataAutoEdit";

// The nearest widget that carries the property decides, so a setting on an inner widget overrides
// the window's. With none on the way up, typing may start an edit.
bool autoEdit(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const QVariant v = w->property(kAutoEdit);
    if (v.isValid()) return v.toBool();
  }
  return true;
}

bool editing(const Dataset* d) {
  return d && d->editing();
}

bool isNumeric(const Field* f) {
  return f && (f->dataType() == FieldType::Integer || f->dataType() == FieldType::Float);
}

// Leaving a control for a context menu or another application is no exit.
bool leavesControl(const QFocusEvent* e) {
  return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// Two null keys match, and a null matches nothing else. Other keys are compared as texts without
// regard to case, so the number 5 matches the text "5".
bool sameKey(const QVariant& a, const QVariant& b) {
  const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
  if (an || bn) return an && bn;
  return turkish::equalsIgnoreCase(a.toString(), b.toString());
}

}  // namespace

// What an edit makes of the text typed or pasted into it: characters it never
// takes are dropped, letters become capitals when it keeps upper case. Every
// text is acceptable.
class TypingRules : public QValidator {
 public:
  using QValidator::QValidator;
  bool upperCase = false;
  QString refused;
  State validate(QString& input, int& pos) const override {
    for (const QChar c : refused) {
      // The search goes on from i, where the removal has put the next character. A character
      // dropped before the cursor moves the cursor too: with "-" refused, "12-3" with the cursor
      // at 4 becomes "123" with it at 3.
      for (int i = input.indexOf(c); i >= 0; i = input.indexOf(c, i)) {
        input.remove(i, 1);
        if (pos > i) --pos;
      }
    }
    if (upperCase) input = turkish::toUpper(input);
    return Acceptable;
  }
};

namespace {

// The first match wins; -1 makes setCurrentIndex() select nothing.
int findTextIgnoreCase(const QComboBox& box, const QString& text) {
  for (int i = 0; i < box.count(); ++i)
    if (turkish::equalsIgnoreCase(box.itemText(i), text)) return i;
  return -1;
}

}  // namespace

void setAutoEdit(QWidget* window, bool on) { window->setProperty(kAutoEdit, on); }

namespace {

// The data grid whose table control is or lies in (a cell editor), or which
// control is; not the grid's search line.
DataGrid* gridOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<DataGrid*>(w)) {
      const QWidget* view = grid->view();
      return control == grid || control == view || view->isAncestorOf(control) ? grid : nullptr;
    }
    // The climb ends at the window, so a dialog opened from a grid is not taken for a part of that
    // grid.
    if (w->isWindow()) break;
  }
  return nullptr;
}

bool writableNumber(const Field* f) { return f && f->kind() == Field::Kind::Data && !f->readOnly && isNumeric(f); }

}  // namespace

Field* fieldBehind(QWidget* control) {
  if (auto* edit = qobject_cast<DBEdit*>(control)) return edit->field();
  if (const DataGrid* grid = gridOf(control)) return grid->currentField();
  return nullptr;
}

bool isNumberField(QWidget* control) { return isNumeric(fieldBehind(control)); }

// The field's own rules are not enough here: the edit may be read-only, or the grid's current
// column closed, while the field itself could be written.
bool isWritableNumberField(QWidget* control) {
  if (auto* edit = qobject_cast<DBEdit*>(control)) return writableNumber(edit->field()) && !edit->isReadOnly();
  if (const DataGrid* grid = gridOf(control)) return writableNumber(grid->currentField()) && !grid->currentColumnReadOnly();
  return false;
}

// Searches the widgets of the whole application, first for a control bound to the field and then
// for a grid that has it as a column. Datasets are compared by address, field names without regard
// to case. When no visible and enabled widget shows the field, the focus stays where it is and the
// answer is false.
bool focusControlOf(const Field& field) {
  const auto usable = [](const QWidget* w) { return w->isVisible() && w->isEnabled(); };
  const QWidgetList all = QApplication::allWidgets();
  for (QWidget* w : all) {
    // DataControl is a second base beside the Qt class, so dynamic_cast is needed to reach it from
    // a QWidget.
    const auto* c = dynamic_cast<const DataControl*>(w);
    if (c && usable(w) && c->dataset() == &field.dataset() &&
        c->fieldName().compare(field.fieldName(), Qt::CaseInsensitive) == 0) {
      w->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  for (QWidget* w : all) {
    auto* grid = qobject_cast<DataGrid*>(w);
    if (grid && usable(grid) && grid->dataset() == &field.dataset() && grid->columnOf(field.fieldName()) >= 0) {
      grid->view()->setFocus(Qt::OtherFocusReason);
      grid->setCurrentColumn(field.fieldName());
      return true;
    }
  }
  return false;
}

// Finds the words the user sees for a field: a grid's header first, then the text of a label whose
// buddy is a control bound to the field. Empty when neither is on the screen.
QString shownCaption(const Field& field) {
  const auto shown = [](const QWidget* w) { return w->isVisible(); };
  // Takes off the mnemonic mark, the outer blanks and one closing colon: "&Fiyat :" becomes
  // "Fiyat".
  const auto plain = [](QString text) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
  };
  const QWidgetList all = QApplication::allWidgets();
  QString inGrid;
  for (QWidget* w : all) {
    auto* grid = qobject_cast<DataGrid*>(w);
    if (!grid || !shown(grid) || grid->dataset() != &field.dataset()) continue;
    const int column = grid->columnOf(field.fieldName());
    if (column < 0) continue;
    const QString header = plain(grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    if (header.isEmpty()) continue;
    // The grid being worked in wins at once; otherwise the first header found is kept until the
    // other grids have been looked at.
    if (gridOf(QApplication::focusWidget()) == grid) return header;
    if (inGrid.isEmpty()) inGrid = header;
  }
  if (!inGrid.isEmpty()) return inGrid;
  for (QWidget* w : all) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || !shown(label) || !label->buddy()) continue;
    const DataControl* c = DataControl::of(label->buddy());
    if (c && c->dataset() == &field.dataset() && c->fieldName().compare(field.fieldName(), Qt::CaseInsensitive) == 0 &&
        !plain(label->text()).isEmpty())
      return plain(label->text());
  }
  return {};
}

// ---------------------------------------------------------------------------
// DataControl

// Field::caption learns the captions of the windows from the first control
// or grid made.
DataControl::DataControl(QWidget* self) : self_(self) { setShownCaptionLookup(shownCaption); }

// The listener captures this control, so it must be gone from the dataset before the control is.
DataControl::~DataControl() { unlisten(); }

// After the dataset has announced its end dataset_ is null, and nothing is called on it here. A
// listener_ of 0 stands for none.
void DataControl::unlisten() {
  if (dataset_ && listener_) dataset_->removeListener(listener_);
  listener_ = 0;
}

// The old listener goes first, so a control bound again no longer hears its former dataset. Typed
// text not yet committed is dropped. A null dataset leaves the control disabled.
void DataControl::bind(Dataset* dataset, const QString& fieldName) {
  unlisten();
  dataset_ = dataset;
  fieldName_ = fieldName;
  pending_ = false;
  if (dataset_) listener_ = dataset_->addListener([this](DataEvent e, Field*) { changed(e); });
  refresh();
}

// The field is looked up by name at each call, so no pointer is kept that could go stale when the
// dataset is closed and opened again. Callers must expect null: unbound, inactive, without a name
// or with an unknown one.
Field* DataControl::field() const {
  if (!dataset_ || !dataset_->active() || fieldName_.isEmpty()) return nullptr;
  return dataset_->findField(fieldName_);
}

void DataControl::changed(DataEvent event) {
  switch (event) {
    case DataEvent::Destroyed:
      // Cleared before the refresh below, so that field() answers null and the control goes empty
      // and disabled.
      dataset_ = nullptr;
      listener_ = 0;
      pending_ = false;
      break;
    case DataEvent::FieldChanged:
      break;  // typed text not yet written stays
    case DataEvent::Posted:
      return;  // shown already with the change that came before it
    case DataEvent::StateChanged:
      // Leaving the edit state makes the typed text void. Entering it must not, as edited() has
      // marked the text pending just before it calls edit().
      if (!editing(dataset_)) pending_ = false;
      break;
    default:  // another record, or the rows changed
      pending_ = false;
      break;
  }
  refresh();
}

// In browse state this is still true while auto edit is on, since the first key typed can then
// open the edit by itself.
bool DataControl::writable() const {
  const Field* f = field();
  if (!f || f->readOnly || f->kind() != Field::Kind::Data) return false;
  return editing(dataset_) || autoEdit(self_);
}

void DataControl::refresh() {
  Field* f = field();
  // A control bound without a field name, as a navigator can be, depends on the dataset alone.
  const bool enabled = dataset_ && dataset_->active() &&
                       (fieldName_.isEmpty() || (f && !f->readOnly && f->kind() == Field::Kind::Data));
  showState(enabled, enabled && writable());
  if (!pending_) showValue(f);
}

void DataControl::showState(bool enabled, bool) { self_->setEnabled(enabled); }

// Runs at each change the user types and answers whether the text may stand. The first change
// opens the edit; later ones return at the pending check.
bool DataControl::edited() {
  if (pending_) return true;
  if (!field()) return false;
  if (editing(dataset_)) {
    pending_ = true;
    return true;
  }
  if (!writable()) {
    // Nothing is pending at this point, so the refresh puts the field's value back over what was
    // typed.
    refresh();
    return false;
  }
  pending_ = true;  // keeps the typed text while the dataset changes state
  // A refused edit() has been shown by guard(); the typed text is then taken back as well.
  if (!guard([this] { dataset_->edit(); }, ShowAs::Warning)) {
    pending_ = false;
    refresh();
    return false;
  }
  return true;
}

// Exceptions from typedValue() and from the field go through to the caller. They skip the lines
// that clear pending_, which is how finishEditing() can tell a refused text from one that was
// taken.
void DataControl::commit() {
  // A commit the field's own rules set off again (a focus change while
  // they run) waits for the one under way.
  if (!pending_ || committing_) return;
  Field* f = field();
  // Without a field or an edit state the text has nowhere to go: it is discarded and the field's
  // value shown.
  if (!f || !editing(dataset_)) {
    pending_ = false;
    refresh();
    return;
  }
  const QVariant value = typedValue();
  // The typed text stays shown while the field takes it: a rule that
  // refuses it (and puts the field back) leaves the text for the user to
  // put right. Taken, the control shows what the field then holds (a code
  // the rule put in its place, say).
  {
    // The rollback resets the flag on an exception too; otherwise one refused text would block
    // every later commit of this control.
    const QScopedValueRollback<bool> under(committing_, true);
    f->setValue(value);
  }
  pending_ = false;
  refresh();
}

// Commits when the user leaves the control or presses Enter. Errors end here: guard() shows them
// as warnings.
void DataControl::finishEditing() {
  if (finishing_ || !pending_) return;
  // Another control is refusing its text and takes the focus back: this
  // one keeps what is typed until it is left again.
  if (dialogs::Refusal::shown()) return;
  // Lives until the method returns, so it covers both the warning and the setFocus() at the end.
  const dialogs::Refusal refusal;
  // A focus change during the commit can lead back here through focusOutEvent(); the flag ends
  // that second call.
  finishing_ = true;
  const bool ok = guard([this] { commit(); }, ShowAs::Warning);
  finishing_ = false;
  // Text still pending after a failure was refused, and the focus returns for the user to mend it.
  // With nothing pending the control already shows the field again.
  if (!ok && pending_) self_->setFocus();
}

// Writes a value chosen in one step, opening the edit when needed. Pending text is dropped first,
// since the refresh at the end would otherwise keep it. That refresh runs after a failure too, so
// a refused choice jumps back to the field's value.
bool DataControl::write(const QVariant& value) {
  pending_ = false;
  const bool ok = guard(
      [&] {
        Field* f = field();
        if (!f || !writable()) abortOperation();
        if (!editing(dataset_)) dataset_->edit();
        // edit() may set off handlers that change the dataset, so the field is looked up again and
        // not taken from before.
        if (Field* now = field()) now->setValue(value);
      },
      ShowAs::Warning);
  refresh();
  return ok;
}

// Climbs from an inner widget, such as a combo box's line edit, to the control around it, and no
// further than the window.
DataControl* DataControl::of(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<DataControl*>(w)) return c;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// Serves commands that run while the focus stays in a control: no focus-out has written its text
// yet. A refusal reaches the caller as an exception, so what would follow the commit does not run.
void DataControl::commitFocused() {
  if (DataControl* c = of(QApplication::focusWidget())) c->commit();
}

// ---------------------------------------------------------------------------
// Edits

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataControl(this) {
  // setText() sends no textEdited, so a value shown by showValue() is not mistaken for typing.
  connect(this, &QLineEdit::textEdited, this, [this] { edited(); });
  connect(this, &QLineEdit::returnPressed, this, [this] { finishEditing(); });
  // A virtual call made while the DataControl base is constructed would not reach this class's
  // showValue(), hence the refresh here.
  refresh();
}

// A QLineEdit holds one validator, so both rules share this one. It is made when the first rule is
// set; an edit without rules has none.
TypingRules* DBEdit::typingRules() {
  if (!rules_) {
    rules_ = new TypingRules(this);
    setValidator(rules_);
  }
  return rules_;
}

void DBEdit::setUpperCase(bool on) { typingRules()->upperCase = on; }

void DBEdit::setRefusedCharacters(const QString& characters) { typingRules()->refused = characters; }

// Turns a stored mask of the form "mask;flag;blank" into QLineEdit's form; the middle part is not
// used. The digit codes change places, as the stored 0 is a required digit and QLineEdit's is an
// optional one: "!99/99/0000;1;_" becomes "00/00/9999;_".
QString inputMaskOf(const QString& editMask) {
  if (editMask.isEmpty()) return {};
  const QStringList parts = editMask.split(QLatin1Char(';'));
  const QString& m = parts.first();
  // Stored codes and their QLineEdit counterparts; every other character that
  // QLineEdit would read as a code is escaped to stay literal.
  static const QHash<QChar, QChar> codes{{'0', '9'}, {'9', '0'}, {'L', 'A'}, {'l', 'a'}, {'A', 'N'},
                                         {'a', 'n'}, {'C', 'X'}, {'c', 'x'}, {'#', '#'}, {'>', '>'},
                                         {'<', '<'}};
  static const QString qtCodes = QStringLiteral("AaNnXx90Dd#HhBb><![]{}");
  QString out;
  for (int i = 0; i < m.size(); ++i) {
    const QChar c = m.at(i);
    // An escaped character is copied together with its backslash, and ++i steps over it so that it
    // is not read as a code.
    if (c == QLatin1Char('\\') && i + 1 < m.size()) {
      out += QLatin1Char('\\');
      out += m.at(++i);
    } else if (c == QLatin1Char('<') && i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
      out += QLatin1Char('!');  // case conversion off
      ++i;
    } else if (c == QLatin1Char('!')) {
      // leading blanks are trimmed on storing: nothing to show
    } else if (codes.contains(c)) {
      out += codes.value(c);
    } else {
      // A "B" is plain text in the stored mask but a code to QLineEdit, so it goes out as "\B".
      if (qtCodes.contains(c)) out += QLatin1Char('\\');
      out += c;
    }
  }
  // A missing or empty third part leaves a space as the blank.
  const QChar blank = parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2).at(0) : QLatin1Char(' ');
  return out + QLatin1Char(';') + blank;
}

void DBEdit::useMask(const QString& inputMask) {
  setInputMask(inputMask);
  if (inputMask.isEmpty()) {
    blank_.clear();
    return;
  }
  // A throwaway edit tells what text() gives for the mask with nothing typed, "//" for a date mask
  // with slashes. typedValue() compares with it to recognise an untouched box.
  QLineEdit blank;
  blank.setInputMask(inputMask);
  blank_ = blank.text();
}

void DBEdit::showValue(Field* field) {
  // A mask given through setEditMask() stays; otherwise the field's mask is followed, and set
  // again only when it differs.
  if (!ownMask_) {
    const QString mask = field ? inputMaskOf(field->editMask()) : QString();
    if (mask != inputMask()) useMask(mask);
  }
  const bool bounded = field && field->dataType() == FieldType::String && field->size() > 0;
  // 32767 is QLineEdit's default limit, put back when the field sets no length.
  setMaxLength(bounded ? field->size() : 32767);
  const QString shown = field ? field->displayText() : QString();
  if (shown == text()) return;  // keeps the cursor where it is
  setText(shown);
  setCursorPosition(0);
}

void DBEdit::showState(bool enabled, bool writable) {
  setEnabled(enabled);
  // Read-only and not disabled, so the text can still be selected and copied.
  setReadOnly(!writable);
}

// Gives the text as the box shows it, with untyped places as spaces and the spaces at the end cut
// off. With "_" as the blank, "12/__/2024" gives "12/  /2024", and the parts keep their places.
QString maskedText(const QLineEdit& edit) {
  if (edit.inputMask().isEmpty()) return edit.text();
  // The mask's blank character, the one shown in the places not typed.
  const QStringList parts = edit.inputMask().split(QLatin1Char(';'));
  const QChar blank = parts.size() > 1 && !parts.last().isEmpty() ? parts.last().at(0) : QLatin1Char(' ');
  QString shown = edit.displayText();
  shown.replace(blank, QLatin1Char(' '));
  int end = int(shown.size());
  while (end > 0 && shown.at(end - 1) == QLatin1Char(' ')) --end;
  return shown.left(end);
}

QVariant DBEdit::typedValue() const {
  if (inputMask().isEmpty()) return text();
  // An untouched mask gives an empty text and not its bare separators.
  if (text() == blank_) return QStringLiteral("");
  // A mask whose required places are not all typed is refused, in words.
  if (!hasAcceptableInput())
    throw DatabaseError(QStringLiteral("'%1' Eksik Yazılmış: Biçimin Bütün Zorunlu Yerlerini Doldurunuz...!")
                            .arg(displayText().trimmed()));
  // What the box shows is what the field gets: an untyped place inside the
  // text is a blank there (QLineEdit::text() would drop it and run the parts
  // together), the blanks at its end are dropped.
  return maskedText(*this);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (leavesControl(event)) finishEditing();
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
  // Enter writes the text whatever it holds: a masked edit with places left
  // blank sends no returnPressed.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && pending()) finishEditing();
  // Space types three zeros into a number.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && isWritableNumberField(this)) {
    // edited() comes first, so the zeros go in only when the dataset allows the edit. With "12" in
    // the box, Space makes it "12000"; the key itself is not passed on.
    if (edited()) insert(QStringLiteral("000"));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

DBNumberEdit::DBNumberEdit(QWidget* parent) : DBEdit(parent) { setAlignment(Qt::AlignRight | Qt::AlignVCenter); }

// An empty box gives null, not zero. The exception leaves commit() with the text still pending, so
// the user can correct it.
QVariant DBNumberEdit::typedValue() const {
  const QString t = text().trimmed();
  if (t.isEmpty()) return {};
  if (const auto n = displayformat::parseNumber(t)) return *n;
  throw DatabaseError(QStringLiteral("'%1' Geçerli Bir Sayı Değil...!").arg(t));
}

DBDateEdit::DBDateEdit(QWidget* parent) : DBEdit(parent) {
  setInputMask(dateinput::mask());
  dropDown_ = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  dropDown_->setObjectName(QStringLiteral("calendarButton"));
  connect(dropDown_, &QAction::triggered, this, [this] { showCalendar(); });
  // DBEdit's constructor has refreshed with its own showValue() and before the button was made;
  // this call uses the versions of this class.
  refresh();
}

DBDateEdit::~DBDateEdit() { qApp->removeEventFilter(this); }

// While the box has the focus it is the application's latest event filter,
// so its Enter comes before every filter a window set on its controls or
// on the application.
void DBDateEdit::focusInEvent(QFocusEvent* event) {
  qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
  DBEdit::focusInEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent* event) {
  if (!hasFocus()) qApp->removeEventFilter(this);
  DBEdit::focusOutEvent(event);
}

bool DBDateEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != this || event->type() != QEvent::KeyPress) return DBEdit::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Without pending text, or with a modifier held, Enter goes on as usual. It also goes on once
  // the text has been taken, as pending() is then false.
  if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !pending()) return false;
  finishEditing();
  // Refused: the text stays for mending and the key goes no further.
  return pending();
}

void DBDateEdit::showCalendar() {
  // The keys F4 and Alt+Down lead here as well as the button, so the button's state is checked to
  // keep them from changing a read-only field.
  if (!dropDown_ || !dropDown_->isEnabled()) return;
  const Field* f = field();
  // The calendar opens on the field's date, or on today's when the field is null.
  const QDate shown = f && !f->isNull() ? f->asDateTime().date() : QDate::currentDate();
  // A choice is written at once; "Temizle" empties the field.
  dateinput::dropCalendar(this, shown, true, [this](const QDate& date) {
    // An invalid date is the calendar's empty choice and is written as null; a chosen day is
    // written as its midnight.
    write(date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant());
  });
}

void DBDateEdit::showState(bool enabled, bool writable) {
  DBEdit::showState(enabled, writable);
  if (dropDown_) dropDown_->setEnabled(enabled && writable);
}

void DBDateEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
    showCalendar();
    return;
  }
  DBEdit::keyPressEvent(event);
}

// Takes the place of DBEdit's version, so the field's own mask and length limit are not applied
// and the box keeps its date mask.
void DBDateEdit::showValue(Field* field) {
  const QDateTime dt = field ? field->asDateTime() : QDateTime();
  setText(dt.isValid() ? displayformat::formatDateTime(QStringLiteral("dd.mm.yyyy"), dt) : QString());
  setCursorPosition(0);
}

QVariant DBDateEdit::typedValue() const {
  const QString t = text();
  // A text of nothing but dots and blanks, such as "..", counts as empty and gives null.
  if (QString(t).remove(QLatin1Char('.')).trimmed().isEmpty()) return {};
  // A time of day in the typed text is not kept: the value is the day's midnight.
  if (const auto dt = displayformat::parseDateTime(t); dt && dt->isValid()) return QDateTime(dt->date(), QTime(0, 0));
  throw DatabaseError(dateinput::notADate(t));
}

DBMaskEdit::DBMaskEdit(QWidget* parent) : DBEdit(parent) {}

// The mask goes to useMask() as it is, without inputMaskOf(), so it must be in QLineEdit's form.
// From then on the field's own mask is ignored, even if the mask given here is empty.
void DBMaskEdit::setEditMask(const QString& mask) {
  ownMask_ = true;
  useMask(mask);
  refresh();
}

// ---------------------------------------------------------------------------
// Memo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataControl(this) {
  setTabChangesFocus(true);
  // textChanged also comes from setPlainText(); showing_ marks those changes as not typed.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) edited();
  });
  refresh();
}

void DBMemo::showValue(Field* field) {
  const QString value = field ? field->asString() : QString();
  // Formatted text is shown as plain text, and committing that would lose the formatting, so rich_
  // closes the box to typing.
  rich_ = richtext::isRtf(value);
  showing_ = true;
  setPlainText(rich_ ? richtext::plainText(value) : value);
  showing_ = false;
  applyWritable();
}

void DBMemo::showState(bool enabled, bool writable) {
  setEnabled(enabled);
  writable_ = writable;
  applyWritable();
}

// Two things make the box read-only, the dataset's state and formatted text. They change at
// different moments, so showState() and showValue() both end here.
void DBMemo::applyWritable() {
  static const QString tip = QString::fromUtf8("Biçimli metin: değiştirmek için yazım editörünü kullanınız.");
  setReadOnly(!writable_ || rich_);
  // While the text is plain, the tip is cleared only if it is this one; a tip the window has set
  // stays.
  if (rich_)
    setToolTip(tip);
  else if (toolTip() == tip)
    setToolTip(QString());
}

QVariant DBMemo::typedValue() const { return toPlainText(); }

void DBMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (leavesControl(event)) finishEditing();
}

// ---------------------------------------------------------------------------
// Boxes

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), DataControl(this) {
  // setChecked() sends no clicked, so showing a record does not write to it.
  connect(this, &QCheckBox::clicked, this, [this](bool on) {
    const Field* f = field();
    if (f && f->dataType() == FieldType::Boolean)
      write(on);
    else
      write(on ? checked_ : unchecked_);
  });
  refresh();
}

// The field's value has not changed, but what counts as checked has, so the box is shown anew.
void DBCheckBox::setValues(const QString& checked, const QString& unchecked) {
  checked_ = checked;
  unchecked_ = unchecked;
  refresh();
}

// Null shows as unchecked, and so does a text other than checked_, even one that is not unchecked_
// either.
void DBCheckBox::showValue(Field* field) {
  bool on = false;
  if (field && !field->isNull())
    on = field->dataType() == FieldType::Boolean ? field->asBoolean()
                                                  : turkish::equalsIgnoreCase(field->asString(), checked_);
  setChecked(on);
}

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DataControl(this) {
  setInsertPolicy(QComboBox::NoInsert);  // typed text goes to the field, not into the list
  // Picking an item in an editable box also changes its edit text and so marks it pending; write()
  // drops that mark before it stores the item's text.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { write(itemText(i)); });
  connect(this, &QComboBox::editTextChanged, this, [this] {
    if (!showing_) edited();
  });
  refresh();
}

void DBComboBox::showValue(Field* field) {
  showing_ = true;
  const QString value = field ? field->asString() : QString();
  const int i = findTextIgnoreCase(*this, value);
  // A value missing from the list gives -1 and selects nothing; an editable box still shows it
  // through setEditText().
  setCurrentIndex(i);
  if (isEditable()) setEditText(value);
  showing_ = false;
}

void DBComboBox::showState(bool enabled, bool writable) {
  setEnabled(enabled);
  if (lineEdit()) lineEdit()->setReadOnly(!writable);
}

QVariant DBComboBox::typedValue() const { return currentText(); }

void DBComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (leavesControl(event)) finishEditing();
}

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), DataControl(this) {
  // The item's text is what the user reads, its data the key of that row; the key is what the
  // field gets.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { write(itemData(i)); });
  refresh();
}

// The list is a second dataset with a listener of its own, which DataControl's destructor does not
// know of.
DBLookupCombo::~DBLookupCombo() {
  if (list_) list_->removeListener(listListener_);
}

void DBLookupCombo::setList(Dataset* list, const QString& keyField, const QString& listField) {
  if (list_) list_->removeListener(listListener_);
  list_ = list;
  keyField_ = keyField;
  listField_ = listField;
  if (list_) {
    listListener_ = list_->addListener([this](DataEvent e, Field*) {
      switch (e) {
        case DataEvent::Destroyed:
          // With list_ cleared, the fill() below leaves the box empty.
          list_ = nullptr;
          listListener_ = 0;
          break;
        case DataEvent::Scrolled:
        case DataEvent::StateChanged:
        case DataEvent::FieldChanged:
        case DataEvent::Posted:
          return;  // the rows are the same
        default:
          break;
      }
      fill();
    });
  }
  fill();
}

// Rebuilds the items from the list's rows, a text and a key for each. An inactive list or a
// missing field leaves none. clear() loses the selection, so the closing refresh finds the item
// for the field's key again.
void DBLookupCombo::fill() {
  clear();
  if (list_ && list_->active()) {
    const QVector<Field*> fields = list_->fields();
    const int key = fields.indexOf(list_->findField(keyField_));
    const int shown = fields.indexOf(list_->findField(listField_));
    if (key >= 0 && shown >= 0) {
      for (int r = 0; r < list_->recordCount(); ++r)
        addItem(list_->valueAt(r, shown).toString(), list_->valueAt(r, key));
    }
  }
  refresh();
}

// The first row with the field's key is selected. A null, or a key the list lacks, shows an empty
// box and leaves the field as it is.
void DBLookupCombo::showValue(Field* field) {
  int found = -1;
  if (field && !field->isNull()) {
    const QVariant v = field->value();
    for (int i = 0; i < count() && found < 0; ++i)
      if (sameKey(itemData(i), v)) found = i;
  }
  setCurrentIndex(found);
}

void DBLookupCombo::showState(bool enabled, bool) { setEnabled(enabled); }

// ---------------------------------------------------------------------------
// Picture

DBImage::DBImage(QWidget* parent) : QLabel(parent), DataControl(this) {
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  refresh();
}

bool DBImage::loadPicture(const QString& fileName) {
  QFile file(fileName);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // A file that cannot be opened leaves bytes empty, which is no image either, so both cases end
  // in the same warning and the field is not touched.
  if (QImage::fromData(bytes).isNull()) {
    guard([&] { dialogs::warning(QStringLiteral("'%1' Bir Resim Dosyası Değil...!").arg(fileName)); });
    return false;
  }
  // The file's own bytes are stored; the decoded image served only as a check.
  return write(bytes);
}

bool DBImage::clearPicture() { return write(QVariant()); }

void DBImage::showValue(Field* field) {
  // Emptied first, so that a null or unreadable value does not leave the previous record's picture
  // standing.
  picture_ = QPixmap();
  if (field && !field->isNull()) picture_.loadFromData(field->asBytes());
  scale();
}

void DBImage::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  scale();
}

// Scales from picture_, which keeps its full size, so repeated resizing does not blur it further.
// A picture of 800 by 600 in an area of 200 by 200 is shown as 200 by 150.
void DBImage::scale() {
  if (picture_.isNull())
    setPixmap(QPixmap());
  else
    setPixmap(picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------
// Navigator

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), DataControl(this) {
  // The rows must stand in the order of the Button values, as the index in this table is also the
  // button's number in run() and showValue().
  static const struct {
    const char* glyph;
    const char* tip;
  } looks[ButtonCount] = {
      {"|◀", "İlk Kayıt"},  {"◀", "Önceki Kayıt"}, {"▶", "Sonraki Kayıt"}, {"▶|", "Son Kayıt"},
      {"+", "Yeni Kayıt"},  {"−", "Kaydı Sil"},    {"✎", "Değiştir"},      {"✔", "Kaydet"},
      {"✖", "Vazgeç"},
  };
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  for (int b = 0; b < ButtonCount; ++b) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(looks[b].glyph));
    button->setToolTip(QString::fromUtf8(looks[b].tip));
    button->setAutoRaise(false);
    button->setMinimumWidth(26);
    connect(button, &QToolButton::clicked, this, [this, b] { run(Button(b)); });
    row->addWidget(button);
    buttons_[b] = button;
  }
  refresh();
}

void DBNavigator::showState(bool enabled, bool) { setEnabled(enabled); }

// There is no value to show; refresh() calls this when the dataset moves or changes state, and the
// buttons follow.
void DBNavigator::showValue(Field*) {
  const Dataset* d = dataset();
  const bool active = d && d->active();
  const bool edits = editing(d);
  const bool browse = active && !edits;
  const bool rows = active && !d->isEmpty();
  // Records count from 1: of 5 rows, record 1 turns off the two backward buttons and record 5 the
  // two forward ones.
  const bool atFirst = rows && d->recNo() <= 1, atLast = rows && d->recNo() >= d->recordCount();
  // In the order of the buttons. A new record can be started in an empty dataset, while saving and
  // cancelling need an edit under way.
  const bool enabled[ButtonCount] = {
      browse && rows && !atFirst, browse && rows && !atFirst, browse && rows && !atLast,
      browse && rows && !atLast,  browse,                     browse && rows,
      browse && rows,             edits,                      edits,
  };
  for (int b = 0; b < ButtonCount; ++b) buttons_[b]->setEnabled(enabled[b]);
}

void DBNavigator::run(Button b) {
  guard(
      [this, b] {
        Dataset* d = dataset();
        if (!d) return;
        switch (b) {
          case First: d->first(); break;
          case Prior: d->prior(); break;
          case Next: d->next(); break;
          case Last: d->last(); break;
          case Append: d->append(); break;
          case Delete:
            if (dialogs::question(QStringLiteral("Aktif Kaydı Silmek İstediğinize Eminmisiniz...?"),
                                  QStringLiteral("Kayıt Sil")) == dialogs::Answer::Yes)
              d->deleteRecord();
            break;
          case Edit: d->edit(); break;
          case Post:
            // A click on a tool button does not take the focus, so text typed in the focused
            // control may still be pending. It must reach the field before post(); if it is
            // refused, the exception skips post() and the record stays unsaved.
            commitFocused();
            d->post();
            break;
          case Cancel: d->cancel(); break;
          case ButtonCount: break;
        }
      },
      ShowAs::Warning);
}

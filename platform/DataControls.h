// Data-aware controls: edits, boxes and pictures bound to one field of a
// dataset, and a navigator bound to the dataset itself.
//
//   auto* kod = new DBEdit(this);
//   kod->bind(&TableStok, "Stok_Kod");
//
// A control shows the field of the dataset's current record and follows the
// dataset: it refreshes when the dataset opens, closes, moves, changes state
// or saves, and when its field changes; it is disabled while the dataset is
// closed or the field is read-only.
//
// Typing into a control of a browsing dataset puts the dataset into edit
// state first (auto-edit; a window turns this off with setAutoEdit, and its
// controls then accept input only after the dataset is put into edit or
// insert state). Typed text is written to the field when the control loses
// the focus or Return is pressed; check boxes, combo boxes and pictures write
// at once. A refused value is shown as a warning and the control keeps the
// focus and the typed text.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

class Dataset;
class Field;
class QToolButton;
enum class DataEvent;

// Whether typing into the bound controls inside window starts editing a
// browsing dataset (on unless turned off).
void setAutoEdit(QWidget* window, bool on);

// The field behind a control: the bound field of a data-aware edit (DBEdit
// and the edits derived from it), or the field of a data grid's current
// column when control is the grid, its table or a cell editor in it;
// nullptr for any other control.
Field* fieldBehind(QWidget* control);

// Whether the field behind control is a number (integer or float), whatever
// may be typed into it: Ctrl+L opens the calculator on such a field, and on
// a read-only one only shows its value (the calculator never writes back).
bool isNumberField(QWidget* control);

// Whether control edits a writable number now: the field behind it is a
// data field (neither calculated nor looked up), not read-only, of a number
// type (integer or float), and the edit takes input (not read-only, which
// also holds while its window edits only after F7), or the grid's current
// column is not read-only. Space types "000" into such a field.
bool isWritableNumberField(QWidget* control);

// Puts the focus on what edits field, as a field's focus control does: a
// shown data-aware control bound to it, else a shown data grid on its
// dataset, on the field's column. False when no such control is shown.
bool focusControlOf(const Field& field);

// The caption a window shows a field under: the header of its column in a
// shown data grid on its dataset (the grid with the focus first), else the
// label (buddy) of a shown data-aware control bound to it; empty when none
// shows it. Every data-aware control and grid, as it is made, hands it to
// Field::caption (setShownCaptionLookup), which names a field by it in
// messages.
QString shownCaption(const Field& field);

// The data link every data-aware control derives from beside its widget:
// listens to the dataset, keeps the control's state, and writes its value.
class DataControl {
 public:
  virtual ~DataControl();
  DataControl(const DataControl&) = delete;
  DataControl& operator=(const DataControl&) = delete;

  // Binds the control to a field of a dataset (an empty name for controls of
  // the whole dataset); nullptr unbinds it.
  void bind(Dataset* dataset, const QString& fieldName = {});
  Dataset* dataset() const { return dataset_; }
  const QString& fieldName() const { return fieldName_; }
  // The bound field while the dataset is open, else nullptr.
  Field* field() const;

  // Whether the control holds typed text not yet written.
  bool pending() const { return pending_; }
  // Writes typed text into the field; throws when the value is refused (the
  // text is kept).
  void commit();
  // Writes the typed text of the control that has the focus, if it is a
  // data-aware control; done before a save.
  static void commitFocused();
  // The data-aware control that widget is or belongs to, or nullptr.
  static DataControl* of(QWidget* widget);

 protected:
  explicit DataControl(QWidget* self);

  // Shows the field's value; field is nullptr while unbound or closed.
  virtual void showValue(Field* field) = 0;
  // Sets whether the control is usable and whether input is accepted.
  virtual void showState(bool enabled, bool writable);
  // The value of the typed text (throws DatabaseError when it is not one).
  virtual QVariant typedValue() const { return {}; }

  // The user changed the control's text: starts editing the dataset when it
  // browses. Returns false (and shows the field again) when that is refused.
  bool edited();
  // Focus left or Return pressed: writes the typed text; a refusal is shown
  // and the focus stays.
  void finishEditing();
  // Writes a value chosen at once (check box, list, picture); a refusal is
  // shown and the control shows the field again. Returns true when written.
  bool write(const QVariant& value);
  // Shows the field and the state again.
  void refresh();
  // Whether typing may start editing (the dataset edits, or auto-edit is on).
  bool writable() const;

 private:
  void changed(DataEvent event);
  void unlisten();

  QWidget* self_;
  Dataset* dataset_ = nullptr;
  QString fieldName_;
  int listener_ = 0;
  bool pending_ = false;
  bool finishing_ = false;
  bool committing_ = false;
};

// Text edit. Number fields keep their display format; Space types "000" into
// them. A field's edit mask becomes the input mask; a text equal to the blank
// mask stores an empty text, any other the text as the edit shows it
// (maskedText), and one that leaves a required place of the mask blank is
// refused. Enter writes the text, also where the mask would let no
// returnPressed through.
class DBEdit : public QLineEdit, public DataControl {
  Q_OBJECT

 public:
  explicit DBEdit(QWidget* parent = nullptr);
  // Typed letters become capitals the Turkish way (i to İ, ı to I) as they
  // are typed, for a field that is kept in upper case. What the field holds
  // is shown as it is.
  void setUpperCase(bool on);
  // Characters the edit never takes, typed or pasted ("'" in a code).
  void setRefusedCharacters(const QString& characters);

 protected:
  void showValue(Field* field) override;
  void showState(bool enabled, bool writable) override;
  QVariant typedValue() const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Sets the input mask (QLineEdit syntax) and learns its blank text.
  void useMask(const QString& inputMask);
  bool ownMask_ = false;  // set by the window: the field's edit mask does not apply

 private:
  QString blank_;
  class TypingRules* rules_ = nullptr;
  TypingRules* typingRules();
};

// A stored edit mask ("!999.99;1;_", "###.##.###") in QLineEdit's input mask
// syntax ("999.99;_"): the digit, letter and any-character codes are
// translated, other characters stay literal; the blank is a space unless the
// mask names one.
QString inputMaskOf(const QString& editMask);

// The text of an edit as it shows it: with an input mask, each place not
// typed a blank (QLineEdit::text() drops them), the blanks at the end
// dropped; without one, its text.
QString maskedText(const QLineEdit& edit);

// Number edit: right-aligned, shown with the field's display format, typed
// text read as the display format writes it ("1.234,5").
class DBNumberEdit : public DBEdit {
  Q_OBJECT

 public:
  explicit DBNumberEdit(QWidget* parent = nullptr);

 protected:
  QVariant typedValue() const override;
};

// Date edit: "dd.mm.yyyy"; an empty edit stores NULL. Its drop-down button
// (or Alt+Down, F4) opens a calendar with a button for today's date and one
// that empties the date (controlTexts()); a choice is written at once.
// Enter takes the typed text before the window's own keys see it (a
// window's Enter that moves on to the next box, say): a text that is no
// date is refused there, once, the focus and the text staying for mending,
// and the key goes no further; nothing of the refusal leaves the box.
class DBDateEdit : public DBEdit {
  Q_OBJECT

 public:
  explicit DBDateEdit(QWidget* parent = nullptr);
  ~DBDateEdit() override;
  // Opens the calendar below the edit, while the field takes input.
  void showCalendar();

 protected:
  void showValue(Field* field) override;
  void showState(bool enabled, bool writable) override;
  QVariant typedValue() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* dropDown_ = nullptr;
};

// Edit with an input mask the window sets (QLineEdit syntax). A value equal
// to the blank mask stores an empty text.
class DBMaskEdit : public DBEdit {
  Q_OBJECT

 public:
  explicit DBMaskEdit(QWidget* parent = nullptr);
  void setEditMask(const QString& mask);
};

// Multi-line text. A value in rich text (RTF, platform/RichText.h) shows its
// plain text read-only, with a tool tip pointing to the rich-text editor:
// typing into it would lose the formatting.
class DBMemo : public QPlainTextEdit, public DataControl {
  Q_OBJECT

 public:
  explicit DBMemo(QWidget* parent = nullptr);
  // Whether the value shown is rich text.
  bool showsRichText() const { return rich_; }

 protected:
  void showValue(Field* field) override;
  void showState(bool enabled, bool writable) override;
  QVariant typedValue() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void applyWritable();

  bool showing_ = false;
  bool writable_ = false;
  bool rich_ = false;
};

// Check box storing one text when checked and another when not ("True" and
// "False" unless set); a boolean field stores true and false.
class DBCheckBox : public QCheckBox, public DataControl {
  Q_OBJECT

 public:
  explicit DBCheckBox(const QString& text = {}, QWidget* parent = nullptr);
  void setValues(const QString& checked, const QString& unchecked);

 protected:
  void showValue(Field* field) override;

 private:
  QString checked_ = QStringLiteral("True"), unchecked_ = QStringLiteral("False");
};

// Combo box with a fixed list of texts (addItems); stores the chosen text.
// An editable one also stores typed text.
class DBComboBox : public QComboBox, public DataControl {
  Q_OBJECT

 public:
  explicit DBComboBox(QWidget* parent = nullptr);

 protected:
  void showValue(Field* field) override;
  void showState(bool enabled, bool writable) override;
  QVariant typedValue() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool showing_ = false;
};

// Combo box listing the rows of another dataset: shows listField, stores
// keyField of the chosen row into the bound field.
class DBLookupCombo : public QComboBox, public DataControl {
  Q_OBJECT

 public:
  explicit DBLookupCombo(QWidget* parent = nullptr);
  ~DBLookupCombo() override;
  void setList(Dataset* list, const QString& keyField, const QString& listField);

 protected:
  void showValue(Field* field) override;
  void showState(bool enabled, bool writable) override;

 private:
  void fill();
  Dataset* list_ = nullptr;
  int listListener_ = 0;
  QString keyField_, listField_;
};

// A picture stored in a blob field, scaled to fit.
class DBImage : public QLabel, public DataControl {
  Q_OBJECT

 public:
  explicit DBImage(QWidget* parent = nullptr);
  // Stores the file's bytes; returns false when the file is no picture or the
  // value is refused (shown as a warning).
  bool loadPicture(const QString& fileName);
  bool clearPicture();
  // The picture adapts to the room it gets; it does not ask for its own size.
  QSize sizeHint() const override { return {160, 120}; }
  QSize minimumSizeHint() const override { return {32, 32}; }

 protected:
  void showValue(Field* field) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void scale();
  QPixmap picture_;
};

// Buttons moving through the dataset and editing it, enabled by its state.
class DBNavigator : public QWidget, public DataControl {
  Q_OBJECT

 public:
  enum Button { First, Prior, Next, Last, Append, Delete, Edit, Post, Cancel, ButtonCount };
  explicit DBNavigator(QWidget* parent = nullptr);
  QToolButton* button(Button b) const { return buttons_[b]; }

 protected:
  void showValue(Field* field) override;
  void showState(bool enabled, bool writable) override;

 private:
  void run(Button b);
  QToolButton* buttons_[ButtonCount];
};

// Plain controls made the way every window makes them: each carries the
// system's component name as its objectName (docs/windows.md), so layout and
// caption rows, presets and tests find it by that name.
#pragma once
#include <QKeySequence>
#include <QStringList>

class DateEdit;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QToolButton;
class QWidget;

// Whether pressing a window's button takes the focus.
enum class ButtonFocus {
  None,   // the focus, and the field or grid row being typed, stay where they are
  Takes,  // as a button normally does: leaving a grid for it saves the row typed there
};

// A push button that never becomes a dialog's default button, so Enter
// pressed in a field never presses it: Enter is the window's own key.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption,
                         ButtonFocus focus = ButtonFocus::None);

// A small tool button beside a field (the system's speed buttons): its text
// ("…", "◀"), its tip, and no focus, so its key acts from the field.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& tip);

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption);

// A bar button that drops down its menu at once ("İş&lem", "Git"), and a
// command of that menu: with a key, the key runs the command anywhere in
// `window` (the key is added to the window's own actions).
QToolButton* menuButton(QWidget* parent, const char* name, const QString& caption);
QAction* menuCommand(QWidget* window, QToolButton* menu, const char* name, const QString& caption,
                     const QKeySequence& key = {});

// A plain edit whose typed letters become capitals the Turkish way (i to İ,
// ı to I), as the code and search boxes type.
QLineEdit* upperCaseEdit(QWidget* parent, const char* name);

// An edit that shows a value and takes no typing.
QLineEdit* readOnlyEdit(QWidget* parent, const char* name);

// A date box of a date filter (platform/DateEdit.h): today's date, typed as
// "dd.mm.yyyy" or "ddmmyyyy", a calendar that drops down.
DateEdit* dateEdit(QWidget* parent, const char* name);

// A titled box of choices side by side (the system's radio groups); choice()
// adds its buttons in order, and the first one added is chosen.
QGroupBox* choiceBox(QWidget* parent, const char* name, const QString& title);
QRadioButton* choice(QGroupBox* box, const char* name, const QString& caption);

// A titled box of choices built at once (the system's radio groups with
// their items), one under the other or side by side; the buttons are named
// <name>_0, <name>_1 ... and item `chosen` is checked. radioIndex gives the
// checked item (-1: none); setRadioIndex checks one (an index out of range
// changes nothing).
QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                      int chosen, bool sideBySide = false);
int radioIndex(const QGroupBox* box);
void setRadioIndex(QGroupBox* box, int index);

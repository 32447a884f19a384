// Up and Down as Shift+Tab and Tab for a window that is not an entry window
// (entry windows get the same from EntryActions): the arrows move the focus
// to the previous or next control, except where they change the value or the
// row (a combo box, a date or spin box, a list or grid, a multi-line edit).
#pragma once

class QWidget;

// Installs the moves on window for its lifetime; the keys of the modal
// windows it opens are left alone.
void moveFocusWithArrows(QWidget* window);

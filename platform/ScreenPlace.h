// Where windows open: inside the available area of the screen the main
// window is on (the desktop less its panels), in front of what opened them.
// A large window (the report preview, the designer) opens at its preferred
// size when that fits; a child window of the frame opens inside the frame's
// area, one step below and right of the window before it, back at the
// corner when the next step would leave the area.
#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The client rectangle of a window whose frame adds `frame` around it: the
// preferred size, shrunk to what fits in `available`, centred on `centre`
// (the owner's centre; the area's own centre when null) and moved so the
// whole frame lies in the area.
QRect placedWithin(const QSize& preferred, const QRect& available, const QMargins& frame = {},
                   const QPoint& centre = {});

// The client rectangle of a window that is at `current` (its frame adding
// `frame`): unchanged when the whole frame lies in `available`, else moved
// into it, and shrunk first where it is larger than the area.
QRect keptWithin(const QRect& current, const QRect& available, const QMargins& frame = {});

// Where the next child window of an area (`area`, in the area's own
// coordinates) goes: a step below and right of the last one (`last`, null
// for the first), at its size bounded by the area; back at the area's top
// (or left) edge when the step would take any part of it out of the area.
QRect cascadedWithin(const QSize& size, const QRect& area, const QRect& last, int step);

// The available area windows are placed in: that of the screen of `near`'s
// window, else of the main window, else of the primary screen; the area a
// test set while its AvailableAreaScope lives.
QRect availableArea(const QWidget* near = nullptr);

// Sets the available area for as long as it lives (tests: the offscreen
// platform's one screen has a fixed size).
class AvailableAreaScope {
 public:
  explicit AvailableAreaScope(const QRect& area);
  ~AvailableAreaScope();
  AvailableAreaScope(const AvailableAreaScope&) = delete;
  AvailableAreaScope& operator=(const AvailableAreaScope&) = delete;

 private:
  QRect before_;
};

// The title bar and borders the window manager adds to a window like
// `over` (its own when it is shown with them, else a usual one).
QMargins windowFrameMargins(const QWidget* over);

// Gives `window` (a top-level window not yet shown) that rectangle on the
// screen of `owner`'s window, else of the main window, else the primary one.
void placeOnScreen(QWidget* window, QWidget* owner, const QSize& preferred);

// Moves a top-level window (and shrinks it where it is larger) so that it
// lies wholly inside the available area.
void keepOnScreen(QWidget* window);

// From now on every top-level window the program shows (dialogs, separate
// windows, the main window itself; no menus or tips) is kept inside the
// available area and brought in front of what opened it. Once is enough.
void keepWindowsOnScreen();

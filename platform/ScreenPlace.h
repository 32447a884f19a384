// Where a large window (the report preview, the designer) opens: inside the
// available area of the screen its owner is on (the desktop less its panels),
// at its preferred size when that fits.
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

// Gives `window` (a top-level window not yet shown) that rectangle on the
// screen of `owner`'s window, else of the main window, else the primary one.
void placeOnScreen(QWidget* window, QWidget* owner, const QSize& preferred);

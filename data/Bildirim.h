// The main window's notification panel as the data modules reach it. The
// data modules sit below the main window, so the window hands them its
// Bilgi_Goster when it is created; until then (start-up, tests without a
// window) a notice goes only to the listener that a test may set.
#pragma once
#include <QString>
#include <functional>

namespace bildirim {

using Gosterici = std::function<void(const QString& text, const QString& title, double seconds)>;

// Installs the panel (the main window) and returns the one it replaces.
Gosterici setGosterici(Gosterici gosterici);
// Shows text under title for the given seconds, in "MS Sans Serif" 12.
void goster(const QString& text, const QString& title, double seconds = 1);

}  // namespace bildirim

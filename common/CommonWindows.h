// The shared windows of the data layer: the pickers, the calculator and the
// long-text dialog, which every subsystem opens by name.
#pragma once

// Registers them with the window registry; called once at start.
void registerCommonWindows();

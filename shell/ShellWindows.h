// The windows of the application shell besides the main window: the
// definition lists, the document type profiles and the service fees.
#pragma once

// Registers them with the window registry; called once at start.
void registerShellWindows();

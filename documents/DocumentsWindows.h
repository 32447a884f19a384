// The windows of the document entry subsystem (delivery notes, the shared
// line dialogs, the document-model list), opened by name.
#pragma once

// Registers them with the window registry; called once at start.
void registerDocumentsWindows();

#include "shell/ShellWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/DefinitionEditor.h"

void registerShellWindows() {
  // The definition-list editors and the one-column editor TFormStatu. The
  // command that opens a "flag" member disables its item while the window
  // is open; TFormGrupOzellik exists once; TFormStatu is new every time.
  for (const QString& windowClass : DefinitionEditor::windowClasses())
    windows::registerWindow(windowClass, [windowClass](const WindowRequest& request) {
      return DefinitionEditor::fromRequest(windowClass, request);
    });
}

#include "shell/ShellWindows.h"

#include "platform/WindowRegistry.h"
#include "shell/Fis_Turu.h"

void registerShellWindows() {
  // The profiles exist once: a second command brings the open window to the
  // front.
  windows::registerWindow(QStringLiteral("TFormFis_Turu"), [](const WindowRequest& request) -> QWidget* {
    if (FormFis_Turu) {
      windows::bringToFront(QStringLiteral("TFormFis_Turu"));
      return nullptr;
    }
    return new TFormFis_Turu(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
}

#include "cheques/ChequesWindows.h"

#include "cheques/Portfoy_Listesi.h"
#include "platform/WindowRegistry.h"

void registerChequesWindows() {
  windows::registerWindow(QStringLiteral("TFormPortfoy_Listesi"), [](const WindowRequest& r) -> QWidget* {
    return new TFormPortfoy_Listesi(r.extra, r.owner);
  });
}

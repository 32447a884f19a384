#include "service/ServiceWindows.h"

#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/Adres_Cari_Ara.h"

void registerServiceWindows() {
  // The customer search by address, over its opener (the main window when
  // none is named); request and choice: service/Adres_Cari_Ara.h.
  windows::registerWindow(QStringLiteral("TFormAdres_Cari_Ara"), [](const WindowRequest& request) -> QWidget* {
    auto* search = new TFormAdres_Cari_Ara(request.owner ? request.owner : MainFrame::instance());
    if (!request.caption.isEmpty()) search->setWindowTitle(request.caption);
    return search;
  });
}

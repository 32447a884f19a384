#include "stock/StockWindows.h"

#include "platform/WindowRegistry.h"
#include "stock/Stok_Tanim.h"

void registerStockWindows() {
  // The stock card exists once; the command that opens it keeps its own
  // item disabled while it is open.
  windows::registerWindow(QStringLiteral("TFormStok"), [](const WindowRequest& request) -> QWidget* {
    if (FormStok) {
      windows::bringToFront(QStringLiteral("TFormStok"));
      return nullptr;
    }
    return new TFormStok(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
}

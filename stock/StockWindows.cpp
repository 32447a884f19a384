#include "stock/StockWindows.h"

#include <QMdiSubWindow>

#include "platform/WindowRegistry.h"
#include "stock/Mal_Grup.h"
#include "stock/MarkaModel.h"
#include "stock/Stok_Detay_Aciklama.h"
#include "stock/Stok_Tanim.h"
#include "stock/UrunOzellikleri.h"

namespace {

// The definition windows keep one instance each. A child window asked for
// while one is open brings that one to the front (nothing new is made); a
// modal one first closes the open instance, then comes as a new window that
// its opener frees.
template <class Window>
QWidget* oneInstance(const WindowRequest& request, Window*& instance) {
  if (instance && request.showing != Showing::Modal && windows::bringToFront(request.windowClass)) return nullptr;
  if (instance) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(instance->parentWidget()))
      sub->close();
    else
      instance->reject();
  }
  return new Window(request.owner);
}

}  // namespace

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
  windows::registerWindow(QStringLiteral("TFormMal_Grup"),
                          [](const WindowRequest& r) { return oneInstance(r, FormMal_Grup); });
  windows::registerWindow(QStringLiteral("TFormMarkaModel"),
                          [](const WindowRequest& r) { return oneInstance(r, FormMarkaModel); });
  // The features of the product that the opener's rows stand on (the stock
  // card without a data source); modal, freed by the opener.
  windows::registerWindow(QStringLiteral("TFormUrunOzellikleri"), [](const WindowRequest& r) -> QWidget* {
    return new TFormUrunOzellikleri(r.owner, r.dataSource);
  });
  // The detail texts of the card the stock card stands on.
  windows::registerWindow(QStringLiteral("TFormStok_Detay_Aciklama"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormStok_Detay_Aciklama(r.owner); });
}

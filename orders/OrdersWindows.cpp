#include "orders/OrdersWindows.h"

#include "data/DataModules.h"
#include "data/Globals.h"
#include "orders/En_Iyi_Alis.h"
#include "orders/Morva_Rapor.h"
#include "orders/Siparis_Alim_Listesi.h"
#include "orders/Siparis_Donustur.h"
#include "orders/Siparis_Penceresi.h"
#include "orders/Teklif_Siparis_Modeli.h"
#include "orders/Siparis_Toplam.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// A new window for every request: one document given by its key (a list's
// or a conversion's, also through Acilacak_Kayit_No), or the kind the
// command names, whose first document it shows.
template <class Window>
QWidget* documentWindow(const WindowRequest& request) {
  // "Copy" (the invoice search's "Proforma Kopyala"): the document goes into
  // the proforma window that asked, or into a new one.
  const qint64 kopyalanacak = request.extra.value(QStringLiteral("Kopyalanacak_Kayit_No")).toLongLong();
  if (request.mode == QLatin1String("Copy") && kopyalanacak > 0) {
    if (auto* acik = qobject_cast<Window*>(request.owner)) {
      guard([&] { Proforma_Kopyala(*acik->belge, kopyalanacak); });
      return nullptr;
    }
    auto* window = new Window(MainFrame::instance());
    if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
    if (!request.kind.isEmpty()) {
      window->TableIslem_Turu.open();
      window->TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), request.kind);
    }
    guard([&] { Proforma_Kopyala(*window->belge, kopyalanacak); });
    return window;
  }
  auto* window = new Window(request.owner ? request.owner : MainFrame::instance());
  // The caption the opener gives (the kind of the order a proforma made),
  // before the document is shown, which marks a cancelled one in it.
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  qint64 key = request.key.toLongLong();
  if (key <= 0) key = Acilacak_Kayit_No;
  if (key > 0) {
    window->Kayit_Goster(key, request.extra.value(QStringLiteral("Satir_No")).toLongLong());
  } else if (!request.kind.isEmpty()) {
    window->TableIslem_Turu.open();
    window->TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), request.kind);
  }
  return window;
}

// The purchase suggestions, over the order window whose "Sipariş Raporu
// Hazırla" asks with "Siparis_Aktar": its open order may take the list.
QWidget* alimListesi(const WindowRequest& request) {
  auto* window = new TFormSiparis_Alim_Listesi(request.owner ? request.owner : MainFrame::instance());
  auto* siparis = qobject_cast<Siparis_Penceresi*>(request.owner);
  if (siparis && request.extra.value(QStringLiteral("Siparis_Aktar")).toBool())
    window->Siparise_Bagla(siparis->belge.get());
  return window;
}

}  // namespace

void registerOrdersWindows() {
  // The orders received from customers and given to suppliers.
  windows::registerWindow(QStringLiteral("TFormSiparis"), documentWindow<TFormSiparis>);
  // The proformas given to customers and received from suppliers.
  windows::registerWindow(QStringLiteral("TFormProforma"), documentWindow<TFormProforma>);
  // The purchase suggestions ("Sipariş Düzenle", the order's "Sipariş Raporu Hazırla").
  windows::registerWindow(QStringLiteral("TFormSiparis_Alim_Listesi"), alimListesi);
  // The best purchase prices and the quota tables (the order window, the
  // delivery note and the invoice ask it), modal.
  windows::registerWindow(QStringLiteral("TFormEn_Iyi_Alis"), En_Iyi_Alis_Penceresi);
  // The quote and order models ("Teklif ve Sipariş Modeli"), a new child
  // window for every request.
  windows::registerWindow(QStringLiteral("TFormTeklif_Siparis_Modeli_Alt"), [](const WindowRequest& request) {
    return static_cast<QWidget*>(
        new TFormTeklif_Siparis_Modeli_Alt(request.owner ? request.owner : MainFrame::instance()));
  });
  // The quotes report ("Teklif Rapor"), modal and maximised.
  windows::registerWindow(QStringLiteral("TFormMorva_Rapor"), [](const WindowRequest& request) {
    return static_cast<QWidget*>(new TFormMorva_Rapor(request.owner ? request.owner : MainFrame::instance()));
  });
  // The order totals of "Raporlar/Sipariş Raporları", modal.
  windows::registerWindow(QStringLiteral("TFormSiparis_Toplam"), [](const WindowRequest& request) -> QWidget* {
    return new TFormSiparis_Toplam(request.owner ? request.owner : MainFrame::instance());
  });
}

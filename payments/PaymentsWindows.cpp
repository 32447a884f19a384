#include "payments/PaymentsWindows.h"

#include "payments/Hesap_Durum_Ara.h"
#include "payments/TahMakAra.h"
#include "payments/Tarih.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

}  // namespace

void registerPaymentsWindows() {
  windows::registerWindow(QStringLiteral("TFormTarih"), [](const WindowRequest& r) -> QWidget* {
    return new TFormTarih(r.key.toDate(), ownerOf(r));
  });
  windows::registerWindow(QStringLiteral("TFormTahMakAra"), [](const WindowRequest& r) -> QWidget* {
    return new TFormTahMakAra(r.kind, r.caption, ownerOf(r));
  });
  windows::registerWindow(QStringLiteral("TFormHesap_Durum_Ara"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHesap_Durum_Ara(r, ownerOf(r));
  });
}

#include "service/ServiceWindows.h"

#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "service/Adres_Cari_Ara.h"
#include "service/Ariza_Form.h"
#include "service/ServiceUnits.h"

void registerServiceWindows() {
  // The incoming repair form: one window; asked again, the open one comes
  // to the front and nothing new is made.
  windows::registerWindow(QStringLiteral("TFormAriza_Form"), [](const WindowRequest& request) -> QWidget* {
    if (FormAriza_Form && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormAriza_Form(request.owner ? request.owner : MainFrame::instance());
  });
  // The customer search by address, over its opener (the main window when
  // none is named); request and choice: service/Adres_Cari_Ara.h.
  windows::registerWindow(QStringLiteral("TFormAdres_Cari_Ara"), [](const WindowRequest& request) -> QWidget* {
    auto* search = new TFormAdres_Cari_Ara(request.owner ? request.owner : MainFrame::instance());
    if (!request.caption.isEmpty()) search->setWindowTitle(request.caption);
    return search;
  });
  registerKll_ParcalarWindows();
  registerArac_KullanimWindows();
  registerGAYAp_IslemWindows();
  registerGAEmanetleriWindows();
  registerTeknik_Servis_AraWindows();
  registerAriza_RaporWindows();
  registerGiden_ArizaWindows();
  registerAriza_AltWindows();
  registerAriza_Seri_NoWindows();
  registerSeri_DegisimWindows();
  registerAriza_AktarimWindows();
}

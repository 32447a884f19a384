#include "reports/ReportsWindows.h"

#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "reports/Genel_Stok_Durum.h"
#include "reports/Lot_Rapor.h"
#include "reports/Stok_Izlem_Ozet.h"
#include "reports/Stok_Rapor.h"
#include "reports/Depo_Raporu.h"
#include "reports/Kar_Analizi.h"

#include "reports/Maliyet_Analiz.h"

void registerReportsWindows() {
  // The average cost analysis: a new dialog per command, its mode preset.
  windows::registerWindow(QStringLiteral("TFormMAnaliz"), [](const WindowRequest& r) -> QWidget* {
    return new TFormMAnaliz(r.owner ? r.owner : MainFrame::instance());
  });
  // The costing dialogs: every command makes a new one with its presets.
  windows::registerWindow(QStringLiteral("TFormAlisMaliyet"), [](const WindowRequest& r) -> QWidget* {
    return new TFormAlisMaliyet(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormKar_Analizi"), [](const WindowRequest& r) -> QWidget* {
    return new TFormKar_Analizi(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormgenel_Stok_Durum"),
                          [](const WindowRequest& request) -> QWidget* { return new TFormgenel_Stok_Durum(request.owner); });
  windows::registerWindow(QStringLiteral("TFormLot_Rapor"), [](const WindowRequest& r) -> QWidget* {
    return new TFormLot_Rapor(r.owner ? r.owner : MainFrame::instance());
  });
  // Every command makes a new summary window with its own presets.
  windows::registerWindow(QStringLiteral("TFormStok_Izlem_Ozet"), [](const WindowRequest& r) -> QWidget* {
    return new TFormStok_Izlem_Ozet(r.owner ? r.owner : MainFrame::instance());
  });
  // One product report at a time: a request of another window (group,
  // brand, sort list) goes to the open one.
  windows::registerWindow(QStringLiteral("TFormStok_Rapor"), [](const WindowRequest& r) -> QWidget* {
    if (FormStok_Rapor) {
      FormStok_Rapor->prepare(r);
      windows::bringToFront(FormStok_Rapor);
      return nullptr;
    }
    auto* w = new TFormStok_Rapor(r.owner ? r.owner : MainFrame::instance());
    w->prepare(r);
    return w;
  });
}

#include "reports/ReportsWindows.h"

#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "reports/Genel_Stok_Durum.h"
#include "reports/Lot_Rapor.h"
#include "reports/Hareket_Rapor.h"
#include "reports/Seri_No_Ara.h"
#include "reports/Hareket_Durum.h"
#include "reports/Kritik_Azami.h"
#include "reports/Stok_Izlem_Ozet.h"
#include "reports/Stok_Rapor.h"
#include "reports/Depo_Raporu.h"
#include "reports/Kar_Analizi.h"

#include "reports/Maliyet_Analiz.h"

void registerReportsWindows() {
  // The movement status dialog: a new one per command, freed when it closes.
  windows::registerWindow(QStringLiteral("TFormHareket_Durum"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHareket_Durum(r.owner ? r.owner : MainFrame::instance());
  });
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
  // One critical and maximum levels window at a time: brought to the front.
  windows::registerWindow(QStringLiteral("TFormKritik_Azami"), [](const WindowRequest& r) -> QWidget* {
    if (FormKritik_Azami) {
      windows::bringToFront(FormKritik_Azami);
      return nullptr;
    }
    return new TFormKritik_Azami(r.owner ? r.owner : MainFrame::instance());
  });
  // Every movement report command makes a new window with its groupings.
  windows::registerWindow(QStringLiteral("TFormHareket_Rapor"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHareket_Rapor(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormLot_Rapor"), [](const WindowRequest& r) -> QWidget* {
    return new TFormLot_Rapor(r.owner ? r.owner : MainFrame::instance());
  });
  // The transaction-line search: the menu's command is disabled while it is open.
  windows::registerWindow(QStringLiteral("TFormSeri_No_Ara"), [](const WindowRequest& r) -> QWidget* {
    return new TFormSeri_No_Ara(r.owner ? r.owner : MainFrame::instance());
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

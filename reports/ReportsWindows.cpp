#include "reports/ReportsWindows.h"

#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "reports/Genel_Stok_Durum.h"
#include "reports/Lot_Rapor.h"
#include "reports/KdvRapor.h"
#include "reports/Kdv_Parametre.h"
#include "reports/Hareket_Rapor.h"
#include "reports/Seri_No_Ara.h"
#include "reports/Hareket_Durum.h"
#include "reports/Kritik_Azami.h"
#include "reports/Stok_Izlem_Ozet.h"
#include "reports/Stok_Rapor.h"
#include "reports/Ithalat.h"
#include "reports/Depo_Raporu.h"
#include "reports/Srbt_Mslk_Mkz.h"
#include "reports/Gider_Rapor.h"
#include "reports/Kar_Analizi.h"
#include "reports/Genel_Kdv.h"
#include "reports/Satis_Grafik.h"
#include "reports/Kdv_Raporlari.h"
#include "reports/Durum_Raporu.h"

#include "reports/Maliyet_Analiz.h"

void registerReportsWindows() {
  // The document VAT report: its command is disabled while it is open.
  windows::registerWindow(QStringLiteral("TFormKdvRapor"), [](const WindowRequest& r) -> QWidget* {
    return new TFormKdvRapor(r.owner ? r.owner : MainFrame::instance());
  });
  // The VAT rate definitions: modal, a new dialog per command.
  windows::registerWindow(QStringLiteral("TFormKdv_Prm"), [](const WindowRequest& r) -> QWidget* {
    return new TFormKdv_Prm(r.owner ? r.owner : MainFrame::instance());
  });
  // The VAT lists and the general VAT report: a new child window per command,
  // its caption and mode (Label6) from the command.
  windows::registerWindow(QStringLiteral("TFormKdv_Raporlari"), [](const WindowRequest& r) -> QWidget* {
    auto* w = new TFormKdv_Raporlari(r.owner ? r.owner : MainFrame::instance());
    if (!r.caption.isEmpty()) w->setWindowTitle(r.caption);
    return w;
  });
  windows::registerWindow(QStringLiteral("TFormGenel_Kdv_Raporu"), [](const WindowRequest& r) -> QWidget* {
    return new TFormGenel_Kdv_Raporu(r.owner ? r.owner : MainFrame::instance());
  });
  // The current position report: modal, a new one per command.
  windows::registerWindow(QStringLiteral("TFormDurum_Raporu"), [](const WindowRequest& r) -> QWidget* {
    return new TFormDurum_Raporu(r.owner ? r.owner : MainFrame::instance());
  });
  // The movement status dialog: a new one per command, freed when it closes.
  windows::registerWindow(QStringLiteral("TFormHareket_Durum"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHareket_Durum(r.owner ? r.owner : MainFrame::instance());
  });
  // The transaction analysis: modal, a new one per command, freed when it closes.
  windows::registerWindow(QStringLiteral("TFormSatis_Grafik"), [](const WindowRequest& r) -> QWidget* {
    return new TFormSatis_Grafik(r.owner ? r.owner : MainFrame::instance());
  });
  // The import files: modal, made anew by the command and freed when it closes.
  windows::registerWindow(QStringLiteral("TFormIthalat"), [](const WindowRequest& r) -> QWidget* {
    return new TFormIthalat(r.owner ? r.owner : MainFrame::instance());
  });
  // The average cost analysis: a new dialog per command, its mode preset.
  windows::registerWindow(QStringLiteral("TFormMAnaliz"), [](const WindowRequest& r) -> QWidget* {
    return new TFormMAnaliz(r.owner ? r.owner : MainFrame::instance());
  });
  // The self-employment receipts: every command makes a new window.
  windows::registerWindow(QStringLiteral("TFormSbt_Msk_Mkz"), [](const WindowRequest& r) -> QWidget* {
    return new TFormSbt_Msk_Mkz(r.owner ? r.owner : MainFrame::instance());
  });
  // The periodic status report: every command makes a new child window.
  windows::registerWindow(QStringLiteral("TFormGider_Raporlari"), [](const WindowRequest& r) -> QWidget* {
    return new TFormGider_Raporlari(r.owner ? r.owner : MainFrame::instance());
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

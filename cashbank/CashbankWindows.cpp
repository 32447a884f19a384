#include "cashbank/CashbankWindows.h"

#include <QMdiSubWindow>

#include "cashbank/accounts/BankaHesap.h"
#include "cashbank/accounts/BankaSube.h"
#include "cashbank/accounts/HesapNoAra.h"
#include "cashbank/accounts/Hesap_Durum.h"
#include "cashbank/desks/Kasa_Tanim.h"
#include "cashbank/rates/GecmisPara.h"
#include "cashbank/reports/Aylik_Rapor.h"
#include "cashbank/reports/Gunluk_Kasa_Raporu.h"
#include "cashbank/reports/Hesabim.h"
#include "cashbank/reports/Kasa.h"
#include "cashbank/reports/Kasa_Dagilim.h"
#include "cashbank/rates/GunlukKur.h"
#include "cashbank/rates/Para.h"
#include "cashbank/slips/BankaDoviz.h"
#include "cashbank/slips/BankaOdeme.h"
#include "cashbank/slips/BankaYatirma.h"
#include "cashbank/slips/Banka_Fisi_Ara.h"
#include "cashbank/slips/DovizSatis.h"
#include "cashbank/vouchers/Virman.h"
#include "cashbank/vouchers/VirmanAra.h"
#include "cashbank/wires/GHavaleAra.h"
#include "cashbank/wires/Havale.h"
#include "cashbank/wires/Mail_Order_Devir.h"
#include "cashbank/wires/Mail_Order_Odeme.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

// The definition windows exist once: asked for while one is open, the open
// one comes to the front and nothing new is made.
template <class Window>
QWidget* oneInstance(const WindowRequest& request, Window*& instance) {
  if (instance && windows::bringToFront(request.windowClass)) return nullptr;
  return new Window(request.owner ? request.owner : MainFrame::instance());
}

}  // namespace

void registerCashbankWindows() {
  windows::registerWindow(QStringLiteral("TFormPara"), [](const WindowRequest& r) { return oneInstance(r, FormPara); });
  windows::registerWindow(QStringLiteral("TFormGunlukKur"),
                          [](const WindowRequest& r) { return oneInstance(r, FormGunlukKur); });
  windows::registerWindow(QStringLiteral("TFormGecmisPara"),
                          [](const WindowRequest& r) { return oneInstance(r, FormGecmisPara); });
  windows::registerWindow(QStringLiteral("TFormKasa_Tanim"),
                          [](const WindowRequest& r) { return oneInstance(r, FormKasa_Tanim); });
  windows::registerWindow(QStringLiteral("TFormDovizSatis"),
                          [](const WindowRequest& r) { return oneInstance(r, FormDovizSatis); });
  // The slips open a new window for each command.
  windows::registerWindow(QStringLiteral("TFormBankaYatirma"), [](const WindowRequest& r) -> QWidget* {
    return new TFormBankaYatirma(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormBankaOdeme"), [](const WindowRequest& r) -> QWidget* {
    return new TFormBankaOdeme(r.owner ? r.owner : MainFrame::instance());
  });
  // The transfers between bank accounts share one record: one window.
  windows::registerWindow(QStringLiteral("TFormBankaDoviz"),
                          [](const WindowRequest& r) { return oneInstance(r, FormBankaDoviz); });
  // Their searches, for the kind the slip window asks with.
  windows::registerWindow(QStringLiteral("TFormBankaYatirmaAra"), [](const WindowRequest& r) -> QWidget* {
    return new TFormBankaFisAra(r.owner, QStringLiteral("BankaHesap"), r.kind);
  });
  windows::registerWindow(QStringLiteral("TFormBankaOdeAra"), [](const WindowRequest& r) -> QWidget* {
    return new TFormBankaFisAra(r.owner, QStringLiteral("BankaOde"), r.kind);
  });
  windows::registerWindow(QStringLiteral("TFormBanDovAlSatAra"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormBanDovAlSatAra(r.owner); });
  windows::registerWindow(QStringLiteral("TFormDovizAltSatAra"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormDovizAltSatAra(r.owner); });
  // The transfer vouchers: one window, which the program's close reads.
  windows::registerWindow(QStringLiteral("TFormVirman"),
                          [](const WindowRequest& r) { return oneInstance(r, FormVirman); });
  // The transfer vouchers' search; its choice is the chosen line's row.
  windows::registerWindow(QStringLiteral("TFormVirmanAra"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormVirmanAra(r.owner); });
  // The mail-order carry-over: a new window for each command. Its
  // confirmation likewise; asked with mode "Sec" it is the carry-over's
  // modal search of the charges entered by hand.
  windows::registerWindow(QStringLiteral("TFormMail_Order_Devir"), [](const WindowRequest& r) -> QWidget* {
    return new TFormMail_Order_Devir(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormMail_Order_Odeme"), [](const WindowRequest& r) -> QWidget* {
    if (r.mode == QLatin1String("Sec")) return new TFormMail_Order_Odeme(r.owner, true);
    return new TFormMail_Order_Odeme(r.owner ? r.owner : MainFrame::instance());
  });
  // The wire transfers, outgoing and incoming: a new window for each command.
  windows::registerWindow(QStringLiteral("TFormGidenHavale"), [](const WindowRequest& r) -> QWidget* {
    return new TFormGidenHavale(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormHavale"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHavale(r.owner ? r.owner : MainFrame::instance());
  });
  // Their search, for the kind the wire window asks with.
  windows::registerWindow(QStringLiteral("TFormGHavaleAra"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormGHavaleAra(r.owner, r.kind); });
  // The collection channels, and the account lookup they and the settings
  // window take an account from.
  windows::registerWindow(QStringLiteral("TFormHesap_Durum"),
                          [](const WindowRequest& r) { return oneInstance(r, FormHesap_Durum); });
  windows::registerWindow(QStringLiteral("TFormHesapNoAra"), [](const WindowRequest& r) -> QWidget* {
    auto* w = new TFormHesapNoAra(r.owner);
    if (!r.caption.isEmpty()) w->setWindowTitle(r.caption);
    return w;
  });
  // Banks and branches, and the bank accounts: a new window for each
  // command; the accounts also modal for a picker that adds one.
  windows::registerWindow(QStringLiteral("TFormBankaSube"), [](const WindowRequest& r) -> QWidget* {
    return new TFormBankaSube(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormBankaHesap"), [](const WindowRequest& r) -> QWidget* {
    return new TFormBankaHesap(r.owner ? r.owner : MainFrame::instance());
  });
  // The cash and bank views and reports: a new window for each command;
  // the cash distribution is modal.
  windows::registerWindow(QStringLiteral("TFormKasa"), [](const WindowRequest& r) -> QWidget* {
    return new TFormKasa(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormHesabim"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHesabim(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormGunluk_Kasa_Raporu"), [](const WindowRequest& r) -> QWidget* {
    return new TFormGunluk_Kasa_Raporu(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormAylik_Rapor"), [](const WindowRequest& r) -> QWidget* {
    return new TFormAylik_Rapor(r.owner ? r.owner : MainFrame::instance());
  });
  windows::registerWindow(QStringLiteral("TFormKasa_Dagilim"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormKasa_Dagilim(r.owner); });
}

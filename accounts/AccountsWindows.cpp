#include "accounts/AccountsWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "accounts/Alacak_Borc_Ort_Vade.h"
#include "accounts/Ayrintili_Extra.h"
#include "accounts/Borc_Alacak.h"
#include "accounts/Borc_Alacak_Dagitim.h"
#include "accounts/Cari_Ara.h"
#include "accounts/Cari_Hesap_Ozeti.h"
#include "accounts/Cari_Hesap_Ozeti_Rapor.h"
#include "accounts/Cari_Hareket_Raporu.h"
#include "accounts/Cari_Kart.h"
#include "accounts/DevirCariDokum.h"
#include "accounts/DevirliCariDokum.h"
#include "accounts/EtiketFilitre.h"
#include "accounts/Fis_Tanim.h"
#include "accounts/Genel_Gider.h"
#include "accounts/Genel_Gider_Ara.h"
#include "accounts/Hesap_Kapat.h"
#include "accounts/Kart_Ara.h"
#include "accounts/Kisiler.h"
#include "accounts/Mail_Order_Bilgileri.h"
#include "accounts/Muavin_Defter.h"
#include "accounts/MusAra.h"
#include "accounts/Musteri.h"
#include "accounts/Musteri_Adres.h"
#include "accounts/Musteri_Modal_Ekle.h"
#include "accounts/Mutabakat.h"
#include "accounts/Stok_Mus_Ind.h"
#include "accounts/Uyari_Risk.h"
#include "accounts/Vade.h"
#include "accounts/Vade_Hesap.h"
#include "accounts/VadeRaporu.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

namespace {

// The chart picker, searching for the beginning of a code (the key).
QWidget* chartPicker(const WindowRequest& request) {
  auto* picker = new TFormKart_Ara(request.owner);
  {
    const QSignalBlocker quiet(picker->Edit1);
    picker->Edit1->setText(request.key.toString());
  }
  picker->Ara();
  return picker;
}

// The account card; "Yeni" starts a new card with the key as its code, and
// "Modal" (extra Label10) closes the card with OK when it is saved.
QWidget* accountCard(const WindowRequest& request) {
  auto* card = new TFormFis_Tanim(request.owner);
  if (request.mode == L("Yeni")) {
    Dataset& chart = DataModule1->TableFis_Kodu;
    chart.append();
    const QString code = request.key.toString();
    if (!code.isEmpty()) chart.field(L("Kod")).setValue(code);
  }
  card->Label10->setText(request.extra.value(L("Label10")).toString() == L("Modal") ? L("Modal") : QString());
  return card;
}

// The customer search (request and choice: accounts/MusAra.h).
QWidget* customerSearch(const WindowRequest& request) {
  auto* search = new TFormMusAra(request.owner);
  search->prepare(request);
  return search;
}

// The label filter of the customer search that opens it (its owner).
QWidget* labelFilter(const WindowRequest& request) {
  auto* search = qobject_cast<TFormMusAra*>(request.owner);
  return new TFormEtiketFilitre(search ? search : FormMusAra, request.owner);
}

// The statement an opener asks for with its rows' statement ("sql", bound
// "params") and template ("template"): printed without a carry-forward and
// shown in the preview, modal. Nothing stays open afterwards.
QWidget* statementPreview(const WindowRequest& request) {
  guard([&] {
    DevirliCariDokum printer(DataModule1->ADOZNT);
    printer.devir = 0;
    printer.setStatement(request.extra.value(L("sql")).toString(), request.extra.value(L("params")).toMap());
    printer.open();
    const QString name = request.extra.value(L("template")).toString();
    std::optional<Report> report = DevirliCariDokum::loadTemplate(name.isEmpty() ? L("Extra.frf") : name);
    if (!report) throw UserError(L("Rapor şablonu bulunamadı: ") + name, L("Hesap Extresi"));
    printer.fill(*report);
    report->preview(request.owner);
  });
  return nullptr;
}

// The monthly totals of the account of extra "Cari_Kod" in every currency,
// as the customer search asks for them.
QWidget* monthlySummaryOfAccount(const WindowRequest& request) {
  auto* window = new TFormCariHesapOzetiRaporu(request.owner);
  const bool ready = guard([&] {
    window->ADOQueryCariOzet->setParam(L("Cari_Kod"), request.extra.value(L("Cari_Kod")).toString());
    window->ADOQueryCariOzet->open();
    window->Bagla();
    window->YilGoster(45);
    window->Label1->setText(L("Cari_Ozet1.Frf"));
  });
  if (ready) return window;
  delete window;
  return nullptr;
}

}  // namespace

void registerAccountsWindows() {
  windows::registerWindow(L("TFormKart_Ara"), chartPicker);
  windows::registerWindow(L("TFormFis_Tanim"), accountCard);

  // The account-code picker: modal, freed by its opener; a kind in the
  // request fixes the drop-down on it.
  windows::registerWindow(L("TFormCari_Ara"), [](const WindowRequest& request) -> QWidget* {
    auto* picker = new TFormCari_Ara(request.owner);
    picker->prepare(request);
    return picker;
  });
  // The register view exists once: a second command brings it to the front.
  windows::registerWindow(L("TFormCari_Kart"), [](const WindowRequest& request) -> QWidget* {
    if (FormCari_Kart && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormCari_Kart(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
  // The customer card exists once; the command that opens it keeps its own
  // item disabled while it is open.
  windows::registerWindow(L("TFormMusteri"), [](const WindowRequest& request) -> QWidget* {
    if (FormMusteri) {
      windows::bringToFront(L("TFormMusteri"));
      return nullptr;
    }
    return new TFormMusteri(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
  // The modal customer card, on the row the request asks for (a new one,
  // the card of a number or code, or the opener's current row).
  windows::registerWindow(L("TFormMusteri_Modal_Ekle"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormMusteri_Modal_Ekle(request.owner);
    bool positioned = false;
    guard([&] { positioned = window->positionCard(request); });
    if (positioned) return window;
    delete window;
    return nullptr;
  });
  // The expense accounts and the contacts exist once each.
  windows::registerWindow(L("TFormGenel_Gider"), [](const WindowRequest& request) -> QWidget* {
    if (FormGenel_Gider && windows::bringToFront(L("TFormGenel_Gider"))) return nullptr;
    auto* window = new TFormGenel_Gider(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
    // "Yeni" (modal): the window opens on a new account being typed and
    // hands it to the opener once saved.
    if (request.mode == L("Yeni") && request.showing == Showing::Modal) {
      window->setProperty("newForOpener", true);
      if (!guard([window] { window->BitBtnYeniClick(); })) {
        delete window;
        return nullptr;
      }
    }
    return window;
  });
  windows::registerWindow(L("TFormGenel_Gider_Ara"), [](const WindowRequest& request) -> QWidget* {
    return new TFormGenel_Gider_Ara(request.owner);
  });
  windows::registerWindow(L("TFormKisiler"), [](const WindowRequest& request) -> QWidget* {
    if (FormKisiler && windows::bringToFront(L("TFormKisiler"))) return nullptr;
    return new TFormKisiler(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
  // The sub-ledger: modal, made anew by every command.
  windows::registerWindow(L("TFormMuavin_Defter"), [](const WindowRequest& request) -> QWidget* {
    return new TFormMuavin_Defter(request.owner);
  });
  // The average due date report: modal, made anew by every command.
  // The open-item links of the payment document a request names (request
  // and fields: accounts/Hesap_Kapat.h).
  windows::registerWindow(L("TFormHesap_Kapat"), [](const WindowRequest& r) -> QWidget* {
    auto* w = new TFormHesap_Kapat(r.owner);
    w->prepare(r.key, r.kind, r.extra);
    return w;
  });
  // The bulk debit and credit postings: modal, made anew by every command.
  windows::registerWindow(L("TFormBorc_Alacak_Dagitim"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormBorc_Alacak_Dagitim(r.owner); });
  windows::registerWindow(L("TFormA_B_Avg"),
                          [](const WindowRequest& request) -> QWidget* { return new TFormA_B_Avg(request.owner); });
  // The debt and receivable analysis: modal, made anew by every command;
  // the link dialog makes it unshown in pick mode (mode "Sec").
  windows::registerWindow(L("TFormBorc_Alacak"), [](const WindowRequest& request) -> QWidget* {
    auto* w = new TFormBorc_Alacak(request.owner);
    w->preset(request);
    return w;
  });
  // The detailed statement is a child of the frame and exists once.
  windows::registerWindow(L("TFormAyrintili_Extra"), [](const WindowRequest& r) -> QWidget* {
    if (FormAyrintili_Extra && windows::bringToFront(r.windowClass)) return nullptr;
    return new TFormAyrintili_Extra(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });
  // The monthly summary is a child of the frame and exists once.
  windows::registerWindow(L("TFormCariHesapOzeti"), [](const WindowRequest& r) -> QWidget* {
    if (FormCariHesapOzeti && windows::bringToFront(r.windowClass)) return nullptr;
    return new TFormCariHesapOzeti(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });
  windows::registerWindow(L("TFormCariHesapOzetiRaporu"), monthlySummaryOfAccount);
  // The movement list and activity report: a child of the frame, a new one
  // for every command.
  windows::registerWindow(L("TFormCari_Hareket_Raporu"), [](const WindowRequest& r) -> QWidget* {
    return new TFormCari_Hareket_Raporu(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });
  windows::registerWindow(L("TFormDevirliCariDokum"), statementPreview);
  windows::registerWindow(L("TFormMusAra"), customerSearch);
  windows::registerWindow(L("TFormEtiketFilitre"), labelFilter);
  // The lists around the current customer; the discounts also around the
  // current stock card (mode "Stok").
  windows::registerWindow(L("TFormMusteri_Adres"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormMusteri_Adres(r.owner); });
  windows::registerWindow(L("TFormStok_Mus_Ind"), [](const WindowRequest& r) -> QWidget* {
    auto* w = new TFormStok_Mus_Ind(r.owner);
    const bool ready = guard([&] { r.mode == L("Stok") ? w->prepareForStock() : w->prepareForCustomer(); });
    if (ready) return w;
    delete w;
    return nullptr;
  });
  windows::registerWindow(L("TFormMail_Order_Bilgileri"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormMail_Order_Bilgileri(r.owner); });
  windows::registerWindow(L("TFormVade"), [](const WindowRequest& r) -> QWidget* { return new TFormVade(r.owner); });
  // The limits window is a child of the frame and exists once.
  windows::registerWindow(L("TFormUyari_Risk"), [](const WindowRequest& r) -> QWidget* {
    if (FormUyari_Risk) {
      windows::bringToFront(r.windowClass);
      return nullptr;
    }
    return new TFormUyari_Risk(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });
  // The account statement; its opener sets the mode (Label7) and caption.
  windows::registerWindow(L("TFormDevirCariDokum"), [](const WindowRequest& r) -> QWidget* {
    return new TFormDevirCariDokum(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });
  // The due-accounts window over the balances Cari_Bakiye_Ac has just read.
  windows::registerWindow(L("TFormVadeHesapla"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormVadeHesapla(r.owner); });
  // The reconciliation letter of extras "Car_Kod" and "Doviz", previewed at
  // once; no window stays open.
  windows::registerWindow(L("TFormMutabakat"), [](const WindowRequest& r) -> QWidget* {
    guard([&] {
      TFormMutabakat letter(r.owner);
      letter.Yazdir(r.extra.value(L("Car_Kod")).toString(), r.extra.value(L("Doviz")).toString());
    });
    return nullptr;
  });
  // The maturity report: every command makes a new one; its opener presets
  // the side and the due date.
  windows::registerWindow(L("TFormVadeRaporu"), [](const WindowRequest& r) -> QWidget* {
    return new TFormVadeRaporu(r.owner && r.showing != Showing::Child ? r.owner : nullptr);
  });
}

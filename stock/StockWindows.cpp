#include "stock/StockWindows.h"

#include <QMdiSubWindow>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"
#include "stock/Alis_Fiyat_Listesi.h"
#include "stock/Alis_Fiyat_Listesi_Hazirla.h"
#include "stock/Barkod.h"
#include "stock/CinsGrid.h"
#include "stock/Depo_Transfer.h"
#include "stock/Depo_Transfer_Srn.h"
#include "stock/Depo_Transfer_Ara.h"
#include "stock/Detay_Aciklama.h"
#include "stock/FiyatDuzenle.h"
#include "stock/Donem_Ici_Env.h"
#include "stock/Detay_Ara.h"
#include "stock/Barkod_Yazdir.h"
#include "stock/CinsAra.h"
#include "stock/Hareket.h"
#include "stock/Indirim_Dilim.h"
#include "stock/Kdv_Degistir.h"
#include "stock/Kodla_Degistir.h"
#include "stock/Islem_Ara.h"
#include "stock/Mal_Grup.h"
#include "stock/Reyon_Duzenle.h"
#include "stock/Reyon_Faliyet_Ara.h"
#include "stock/Reyon_Perso.h"
#include "stock/Reyon_Rapor_Ekran.h"
#include "stock/Reyon_Stok_Rapor.h"
#include "stock/MarkaModel.h"
#include "stock/Stok_Detay_Aciklama.h"
#include "stock/StokArtAzl.h"
#include "stock/StokDepoRaporu.h"
#include "stock/Parcali_Sayim.h"
#include "stock/Stok_Ekle.h"
#include "stock/Stok_Sayim.h"
#include "stock/Stok_Kota.h"
#include "stock/Stok_Takip.h"
#include "stock/Stok_Tanim.h"
#include "stock/UrunOzellikleri.h"
#include "stock/Urun_Bilgisi.h"
#include "stock/Urun_Birim.h"
#include "stock/Urun_Isim.h"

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
  // The stock slip: a new window for every command and every record's
  // document, on the request's slip or else on its kind.
  windows::registerWindow(QStringLiteral("TFormStokArtAzl"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormStokArtAzl(request.owner ? request.owner : MainFrame::instance());
    const qint64 key = request.key.toLongLong();
    if (key > 0) {
      window->Kayit_Goster(key, request.extra.value(QStringLiteral("Satir_No")).toLongLong());
    } else if (!request.kind.isEmpty()) {
      window->TableIslem_Turu.open();
      window->TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), request.kind);
    }
    if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
    return window;
  });
  // The stock card exists once; the command that opens it keeps its own
  // item disabled while it is open. A request for a card (its code as the
  // key) shows that card, in a new window or the open one brought to the
  // front.
  windows::registerWindow(QStringLiteral("TFormStok"), [](const WindowRequest& request) -> QWidget* {
    const QString kod = request.key.toString();
    if (FormStok) {
      windows::bringToFront(QStringLiteral("TFormStok"));
      guard([&] { FormStok->showCard(kod); });
      return nullptr;
    }
    auto* window = new TFormStok(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
    guard([&] { window->showCard(kod); });
    return window;
  });
  windows::registerWindow(QStringLiteral("TFormMal_Grup"),
                          [](const WindowRequest& r) { return oneInstance(r, FormMal_Grup); });
  windows::registerWindow(QStringLiteral("TFormMarkaModel"),
                          [](const WindowRequest& r) { return oneInstance(r, FormMarkaModel); });
  // The units, extra barcodes and other names of the card current in the
  // shared stock dataset: modal windows their opener frees.
  windows::registerWindow(QStringLiteral("TFormUrun_Birim"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormUrun_Birim(r.owner); });
  windows::registerWindow(QStringLiteral("TFormBarkod"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormBarkod(r.owner); });
  windows::registerWindow(QStringLiteral("TFormUrun_Isim"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormUrun_Isim(r.owner); });
  // The quick card, modal: the request positions the shared card dataset
  // (an existing card, a new one with presets, a copy; stock/README.md).
  windows::registerWindow(QStringLiteral("TFormStokEkle"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormStokEkle(request.owner);
    if (guard([&] { window->positionCard(request); })) return window;
    delete window;
    return nullptr;
  });
  // The discount brackets: one window from the menu (a window beside the
  // frame), and a picker of their own for every modal caller, which leaves
  // the menu's window as it is.
  windows::registerWindow(QStringLiteral("TFormIndirim_Dilim"), [](const WindowRequest& request) -> QWidget* {
    if (request.showing == Showing::Modal) {
      auto* picker = new TFormIndirim_Dilim(request.owner);
      picker->setPicker();
      return picker;
    }
    if (FormIndirim_Dilim && windows::bringToFront(request.windowClass)) return nullptr;
    FormIndirim_Dilim = new TFormIndirim_Dilim;
    return FormIndirim_Dilim;
  });
  // Purchase price entry and the purchase price lists: child windows that
  // exist once; the command brings an open one to the front.
  windows::registerWindow(
      QStringLiteral("TFormAlis_Fiyat_Listesi_Hazirla"), [](const WindowRequest& request) -> QWidget* {
        if (FormAlis_Fiyat_Listesi_Hazirla && windows::bringToFront(request.windowClass)) return nullptr;
        return new TFormAlis_Fiyat_Listesi_Hazirla(request.owner && request.showing == Showing::Modal ? request.owner
                                                                                                      : nullptr);
      });
  windows::registerWindow(QStringLiteral("TFormAlis_Fiyat_Listesi"), [](const WindowRequest& request) -> QWidget* {
    if (FormAlis_Fiyat_Listesi && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormAlis_Fiyat_Listesi(request.owner && request.showing == Showing::Modal ? request.owner : nullptr);
  });
  windows::registerWindow(QStringLiteral("TFormStok_Kota"), [](const WindowRequest& request) -> QWidget* {
    if (FormStok_Kota && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormStok_Kota(request.owner && request.showing == Showing::Modal ? request.owner : nullptr);
  });
  // The features of the product that the opener's rows stand on (the stock
  // card without a data source); modal, freed by the opener.
  windows::registerWindow(QStringLiteral("TFormUrunOzellikleri"), [](const WindowRequest& r) -> QWidget* {
    return new TFormUrunOzellikleri(r.owner, r.dataSource);
  });
  // The detail texts of the card the stock card stands on.
  windows::registerWindow(QStringLiteral("TFormStok_Detay_Aciklama"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormStok_Detay_Aciklama(r.owner); });

  // The stock search's dialogs, modal, freed by their opener: the detailed
  // criteria and the detail-text search (their choice: the condition to
  // list by), the grid layout editor, and the labels of the card the
  // request's key names (the dialog, accepted once it printed; or, for the
  // commands that need none, the label printed or previewed at once).
  windows::registerWindow(QStringLiteral("TFormDetay_Ara"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormDetay_Ara(r.owner); });
  windows::registerWindow(QStringLiteral("TFormDetay_Aciklama"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormDetay_Aciklama(r.owner); });
  windows::registerWindow(QStringLiteral("TFormCinsGrid"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormCinsGrid(r.owner); });
  windows::registerWindow(QStringLiteral("TFormBarkod_Yazdir"), [](const WindowRequest& r) -> QWidget* {
    if (r.key.toString().isEmpty()) {
      dialogs::warning(QStringLiteral("Barkodu Yazdırılacak Ürün Seçilmedi...!"), QStringLiteral("Barkod Yazdır"));
      return nullptr;
    }
    // "Barkod Çıkart" and "Barkodu Görüntüle" (the request's mode) on a card
    // with a barcode print or preview its label without the dialog.
    if (labelWithoutDialog(r.mode, r.key.toString(), r.owner)) return nullptr;
    return new TFormBarkod_Yazdir(r.key.toString(), r.owner);
  });
  // The stock search: a picker for every opener ("Ürün Ara") and the main
  // window's stock list ("Ürün Tara"); modal, freed by its opener.
  windows::registerWindow(QStringLiteral("TFormCinsAra"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormCinsAra(request.owner);
    if (guard([&] { window->prepare(request); })) return window;
    delete window;
    return nullptr;
  });
  // The movement browser (stock/Hareket.h: the modes and the opening
  // protocol): a new window, or the open one re-listed when asked to reuse it.
  windows::registerWindow(QStringLiteral("TFormHareket"), &TFormHareket::fromRequest);
  // Serial and movement tracking (stock/Stok_Takip.h: views and opening).
  windows::registerWindow(QStringLiteral("TFormStok_Takip"), &TFormStok_Takip::fromRequest);
  // Shelf placement (stock/Reyon_Duzenle.h): a new window for every command;
  // the command locates its kind in the published TableIslem_Turu.
  windows::registerWindow(QStringLiteral("TFormReyon_Duzenle"), [](const WindowRequest& request) -> QWidget* {
    return new TFormReyon_Duzenle(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
  // The shelf activity search: modal, freed by its opener, on the request's kind.
  windows::registerWindow(QStringLiteral("TFormReyon_Faliyet_Ara"), [](const WindowRequest& r) -> QWidget* {
    return new TFormReyon_Faliyet_Ara(r.kind, r.owner);
  });
  // The warehouse transfer search: modal, freed by its opener.
  windows::registerWindow(QStringLiteral("TFormDepo_Transfer_Ara"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormDepo_Transfer_Ara(r.owner); });
  // The period inventory: modal, freed by its opener.
  windows::registerWindow(QStringLiteral("TFormDonem_Ici_Env"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormDonem_Ici_Env(r.owner); });
  // The quick stock data and price editing: modal, freed by its opener.
  windows::registerWindow(QStringLiteral("TFormFiyatDuzenle"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormFiyatDuzenle(r.owner); });
  // The staff's shelves: modal, freed by its opener.
  windows::registerWindow(QStringLiteral("TFormReyonPer"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormReyonPer(r.owner); });
  // The stock count sheet and the partial counts it opens: modal, freed by
  // their openers.
  windows::registerWindow(QStringLiteral("TFormStok_Sayim"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormStok_Sayim(r.owner); });
  windows::registerWindow(QStringLiteral("TFormParcali_Sayim"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormParcali_Sayim(r.owner); });
  windows::registerWindow(QStringLiteral("TFormKdv_Degistir"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormKdv_Degistir(r.owner); });
  windows::registerWindow(QStringLiteral("TFormKodla_Degistir"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormKodla_Degistir(r.owner); });
  // The warehouse transfer slip: the main menu's command brings the open one
  // to the front (it is opened once); a movement line's document makes
  // another on the transfer line whose Kayit_no is minus Acilacak_Kayit_No.
  windows::registerWindow(QStringLiteral("TFormDepo_Transfer"), [](const WindowRequest& request) -> QWidget* {
    const qint64 acilacak = request.extra.value(QStringLiteral("Acilacak_Kayit_No")).toLongLong();
    auto* window = new TFormDepo_Transfer(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
    if (acilacak != 0) guard([window, acilacak] { window->Satira_Git(-acilacak); });
    return window;
  });
  // The serials of a warehouse transfer line: modal, freed by its opener,
  // on the line named by the key; a line not saved yet has no serials.
  windows::registerWindow(QStringLiteral("TFormDepo_Transfer_Seri"), [](const WindowRequest& request) -> QWidget* {
    const qint64 line = request.key.toLongLong();
    if (line <= 0) {
      dialogs::error(QStringLiteral("Seri Numaraları İçin Belge Satırı Bulunamadı...!"));
      return nullptr;
    }
    auto dialog = std::make_unique<TFormDepo_Transfer_Seri>(request.owner ? request.owner : MainFrame::instance());
    const auto extra = [&](const char* name) { return request.extra.value(QString::fromLatin1(name)).toString(); };
    if (!guard([&] { dialog->setLine(line, extra("Stok_Kodu"), extra("Stok_Adi"), extra("Kaynak_Depo")); }))
      return nullptr;
    return dialog.release();
  });
  // The slip search (stock/Islem_Ara.h): modal, freed by its opener; a
  // kind narrows it to that kind's slips as the slip window wants them.
  windows::registerWindow(QStringLiteral("TFormIslem_Ara"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormIslem_Ara(request.owner);
    if (!request.kind.isEmpty()) window->forKind(request.kind);
    return window;
  });
  // The stock reports by warehouse and by shelf, modal, and the grid they
  // show their work table in (the request's dataSource).
  windows::registerWindow(QStringLiteral("TFormDepo_Stok_Takip"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormDepo_Stok_Takip(request.owner);
    if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
    return window;
  });
  windows::registerWindow(QStringLiteral("TFormReyon_Stok_Takip"), [](const WindowRequest& request) -> QWidget* {
    return new TFormReyon_Stok_Takip(request.owner);
  });
  windows::registerWindow(QStringLiteral("TFormReyon_Rapor_Ekran"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormReyon_Rapor_Ekran(request.owner);
    if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
    window->Sablon = request.extra.value(QStringLiteral("Sablon")).toString();
    for (const QString& f : request.extra.value(QStringLiteral("Goster")).toStringList())
      window->setColumnVisible(f, true);
    for (const QString& f : request.extra.value(QStringLiteral("Gizle")).toStringList())
      window->setColumnVisible(f, false);
    window->Baglan(request.dataSource, request.extra.value(QStringLiteral("Grup")).toString());
    return window;
  });
  // The product information browser: a child window, open once; the menu's
  // command brings the open one to the front.
  windows::registerWindow(QStringLiteral("TFormUrunBilgisi"), [](const WindowRequest& request) -> QWidget* {
    if (FormUrunBilgisi && windows::bringToFront(request.windowClass)) return nullptr;
    return new TFormUrunBilgisi(request.owner && request.showing != Showing::Child ? request.owner : nullptr);
  });
}

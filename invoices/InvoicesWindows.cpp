#include "invoices/InvoicesWindows.h"
#include "data/Belge_Penceresi.h"
#include "data/Ticari_Belge.h"

#include <QLineEdit>
#include <memory>

#include "invoices/Detay_Arama.h"
#include "invoices/Fat_Ara_Det.h"
#include "invoices/Fat_Irsaliye_List.h"
#include "invoices/Fatura_Ara.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Firma_Alis_Bilgisi.h"
#include "invoices/Gaz_Irsaliye_Faturalandir.h"
#include "invoices/Onaylanmayan_Satislar.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Siparis_Karsila.h"
#include "invoices/Taksit.h"
#include "invoices/Uretilen_Urun.h"
#include "invoices/Yazar_Kasa_Yukle.h"
#include "invoices/Yedek_Toplamlari.h"
#include "platform/Database.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

// The instalment plan of the open invoice the request carries in
// extra["Fatura_Belgesi"] (a Fatura_Belgesi* held as void*).
QWidget* instalmentPlan(const WindowRequest& request) {
  auto* fatura = static_cast<Fatura_Belgesi*>(request.extra.value(QStringLiteral("Fatura_Belgesi")).value<void*>());
  if (!fatura) {
    guard([] {
      throw UserError(QStringLiteral("Taksitlendirilecek Fatura Bulunamadı...!"), QStringLiteral("Taksit Formu"));
    });
    return nullptr;
  }
  return new TFormTaksit(*fatura, ownerOf(request));
}

// The pending invoices of the open invoice the request carries in
// extra["Fatura_Belgesi"], of the request's kind.
QWidget* pendingInvoices(const WindowRequest& request) {
  auto* fatura = static_cast<Fatura_Belgesi*>(request.extra.value(QStringLiteral("Fatura_Belgesi")).value<void*>());
  if (!fatura) {
    guard([] {
      throw UserError(QStringLiteral("Onaylanacak Fatura Bulunamadı...!"), QStringLiteral("Onaylanmayan İşlemler"));
    });
    return nullptr;
  }
  return new TFormOnaylanmayan_Satislar(*fatura, request.kind, ownerOf(request));
}

// The produced products of the open invoice the request carries in
// extra["Fatura_Belgesi"]; mode "Liste" or extra["readOnly"] shows the
// listing alone, extra["rows"] rows of the opener's in place of the products.
QWidget* producedProducts(const WindowRequest& request) {
  auto* fatura = static_cast<Fatura_Belgesi*>(request.extra.value(QStringLiteral("Fatura_Belgesi")).value<void*>());
  if (!fatura) {
    guard([] {
      throw UserError(QStringLiteral("Ürünleri Listelenecek Fatura Bulunamadı...!"), QStringLiteral("Üretilen Ürün"));
    });
    return nullptr;
  }
  auto* w = new TFormUretilen_Urun(*fatura, ownerOf(request));
  // The item totals of the invoice come as the opener's rows, a listing.
  const bool liste = request.mode == QLatin1String("Liste") || request.extra.value(QStringLiteral("readOnly")).toBool();
  w->saltListe(liste);
  if (request.extra.contains(QStringLiteral("rows")))
    w->Satirlari_Goster(request.extra.value(QStringLiteral("rows")).toList());
  if (!request.caption.isEmpty()) w->setWindowTitle(request.caption);
  return w;
}

// The cash-register import of the invoice window that asked (the owner).
QWidget* registerImport(const WindowRequest& request) {
  auto* fatura = qobject_cast<TFormSatis_Islem*>(request.owner);
  if (!fatura) {
    guard([] {
      throw UserError(QStringLiteral("Bilgilerin Aktarılacağı Fatura Bulunamadı...!"), QStringLiteral("Yazar Kasa"));
    });
    return nullptr;
  }
  return new TFormYazar_Kasa_Mod(*fatura, fatura);
}

// The gas-note windows of the invoice window that asked (the owner).
template <class Pencere>
QWidget* gasNotes(const WindowRequest& request, Pencere* (*make)(TFormSatis_Islem&)) {
  auto* fatura = qobject_cast<TFormSatis_Islem*>(request.owner);
  if (!fatura) {
    guard([] {
      throw UserError(QStringLiteral("İrsaliyelerin Faturası Bulunamadı...!"), QStringLiteral("Gaz İrsaliyeleri"));
    });
    return nullptr;
  }
  return make(*fatura);
}

// The purchases of an item from an account: extra "sql" with its "params"
// (the opener's statement over Satis_Alt), and "Cari_Kod", "Ad", "Telefon"
// for the three boxes across the top.
QWidget* purchasesFromAccount(const WindowRequest& request) {
  auto* w = new TFormFirma_Alis_Bilgisi(ownerOf(request));
  w->Edit1->setText(request.extra.value(QStringLiteral("Cari_Kod")).toString());
  w->Edit2->setText(request.extra.value(QStringLiteral("Ad")).toString());
  w->Edit3->setText(request.extra.value(QStringLiteral("Telefon")).toString());
  QVariantHash params;
  const QVariantMap given = request.extra.value(QStringLiteral("params")).toMap();
  for (auto it = given.cbegin(); it != given.cend(); ++it) params.insert(it.key(), it.value());
  guard([&] { w->Ac(request.extra.value(QStringLiteral("sql")).toString(), params); });
  return w;
}

// The invoice of a repair form: the window on the request's kind, its
// header re-pointed to the invoice whose Ariza_Relation is the form's
// Kayit_no (none: the header list is empty and a new header takes the kind);
// the kind table follows the invoice's kind.
void repairInvoice(TFormSatis_Islem& window, const QString& kind, qint64 arizaKayitNo) {
  window.TableIslem_Turu.open();
  // A kind the company lacks is refused as the window's own kind commands
  // refuse it: the list would stay on another kind, and the invoice would
  // be written under that one.
  if (!kind.isEmpty() && !window.TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), kind))
    throw UserError(QStringLiteral("'%1' İşlem Türü Tanımlı Değil...!").arg(kind), QStringLiteral("İşlem Türü"));
  const auto reopen = [&] {
    Dataset& h = window.belge->TableSatis_Isl_Irs;
    h.close();
    h.setSql(QStringLiteral("Select * From Satis_Islem Where Ariza_Relation=:Kayit_No"));
    h.setParam(QStringLiteral("Kayit_No"), arizaKayitNo);
    h.open();
  };
  reopen();
  // An invoice of another kind: new headers take that kind too.
  if (!window.kind().isEmpty() && window.kind() != window.belge->islemTuru()) {
    window.Kayitlari_Ac();
    reopen();
  }
  window.Baslik_Guncelle();
  window.Pesin_Enabled();
}

// The invoice window: a new one for every request. A menu command's request
// carries the kind, which the shell then locates on the published kind table;
// a request with a key (a record's document, the note's invoice) shows that
// one invoice on its line Satir_No (an invoice the program wrote is posted
// whole by its writer: the window only shows it); a request with
// extra["Ariza_Relation"] shows the invoice of that repair form.
QWidget* invoiceWindow(const WindowRequest& request) {
  auto* window = new TFormSatis_Islem(ownerOf(request));
  const qint64 key = request.key.toLongLong();
  if (key > 0) {
    window->Kayit_Goster(key, request.extra.value(QStringLiteral("Satir_No")).toLongLong());
  } else if (request.extra.contains(QStringLiteral("Ariza_Relation"))) {
    const qint64 ariza = request.extra.value(QStringLiteral("Ariza_Relation")).toLongLong();
    // A window that could not show the form's invoice is not opened: its
    // opener would take another invoice for it.
    if (!guard([&] { repairInvoice(*window, request.kind, ariza); })) {
      delete window;
      return nullptr;
    }
  } else if (!request.kind.isEmpty()) {
    window->TableIslem_Turu.open();
    window->TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), request.kind);
  }
  return window;
}

// The detailed filter of the invoice search, over the search window that
// asked (its owner), with the search's own filters from the request.
QWidget* detailedFilter(const WindowRequest& request) {
  auto* dialog = new TFormDetay_Arama(Detay_Arama_Istegi::fromExtra(request.extra), request.owner);
  if (!request.caption.isEmpty()) dialog->setWindowTitle(request.caption);
  return dialog;
}

// The lines of a document: extra "sql" with its "params", or else the
// document lines of the request's key. An open window reads the new lines
// and comes to the front instead of a second one (nullptr). A new one
// belongs to the opener's window, so that it stays usable over a modal
// opener and goes with it.
QWidget* documentLines(const WindowRequest& request) {
  QString sql = request.extra.value(QStringLiteral("sql")).toString();
  QVariantMap params = request.extra.value(QStringLiteral("params")).toMap();
  if (sql.isEmpty()) {
    sql = Belge_Satir_Sorgusu();
    params = {{QStringLiteral("Kayit_No"), request.key.toLongLong()}};
  }
  if (FormFat_Ara_Det) {
    if (guard([&] { FormFat_Ara_Det->Satirlari_Ac(sql, params); })) FormFat_Ara_Det->bringToFront();
    return nullptr;
  }
  QWidget* parent = request.owner ? request.owner->window() : MainFrame::instance();
  auto window = std::make_unique<TFormFat_Ara_Det>(parent);
  if (!request.caption.isEmpty()) window->setWindowTitle(request.caption);
  if (!guard([&] { window->Satirlari_Ac(sql, params); })) return nullptr;
  return window.release();
}

// The open order quantities of the customer extra["Musteri_No"], per item
// and order line, to pick from.
QWidget* orderTotals(const WindowRequest& request) {
  auto* w = new TFormYedek_Toplamlari(ownerOf(request));
  if (!request.caption.isEmpty()) w->setWindowTitle(request.caption);
  guard([&] { w->Ac(request.extra.value(QStringLiteral("Musteri_No")).toString()); });
  return w;
}

// First-in-first-out fulfilment of given orders by the open invoice the
// request carries in extra["Fatura_Belgesi"].
QWidget* orderFulfilment(const WindowRequest& request) {
  auto* fatura = static_cast<Fatura_Belgesi*>(request.extra.value(QStringLiteral("Fatura_Belgesi")).value<void*>());
  if (!fatura) {
    guard([] {
      throw UserError(QStringLiteral("Siparişleri Karşılayacak Fatura Bulunamadı...!"),
                      QStringLiteral("Otomatik Sipariş Karşıla"));
    });
    return nullptr;
  }
  return new TFormOto_Sip_Kars(fatura->belge, ownerOf(request));
}

}  // namespace

// The invoice window and the windows around it register here as they come.
void registerInvoicesWindows() {
  // The invoice's postings, for the invoices the program writes on its own.
  registerInvoiceDocumentRules();
  // The instalment plan of an open invoice.
  windows::registerWindow(QStringLiteral("TFormTaksit"), instalmentPlan);
  windows::registerWindow(QStringLiteral("TFormUretilen_Urun"), producedProducts);
  windows::registerWindow(QStringLiteral("TFormFirma_Alis_Bilgisi"), purchasesFromAccount);
  windows::registerWindow(QStringLiteral("TFormYazar_Kasa_Mod"), registerImport);
  // The gas-cylinder notes: the batch and the invoice's list of them.
  windows::registerWindow(QStringLiteral("TFormGaz_Irsaliye_Faturalandir"), [](const WindowRequest& r) {
    return gasNotes<QWidget>(r,
                             [](TFormSatis_Islem& f) -> QWidget* { return new TFormGaz_Irsaliye_Faturalandir(f, &f); });
  });
  windows::registerWindow(QStringLiteral("TFormFat_Irsaliye_List"), [](const WindowRequest& r) {
    return gasNotes<QWidget>(
        r, [](TFormSatis_Islem& f) -> QWidget* { return new TFormFat_Irsaliye_List(Fat_Irsaliye_Listesi(f), &f); });
  });
  // The finished invoices waiting for approval, over the open invoice.
  windows::registerWindow(QStringLiteral("TFormOnaylanmayan_Satislar"), pendingInvoices);
  windows::registerWindow(QStringLiteral("TFormSatis_Islem"), invoiceWindow);
  // The order totals to pick from and the automatic order fulfilment.
  windows::registerWindow(QStringLiteral("TFormYedek_Toplamlari"), orderTotals);
  windows::registerWindow(QStringLiteral("TFormOto_Sip_Kars"), orderFulfilment);
  // The search's detailed filter and the document-lines window of the lists.
  windows::registerWindow(QStringLiteral("TFormDetay_Arama"), detailedFilter);
  windows::registerWindow(QStringLiteral("TFormFat_Ara_Det"), documentLines);
  // The invoice search: the invoice window's and the note's picker, the
  // main menu's list and a customer's invoices (invoices/Fatura_Ara.h).
  windows::registerWindow(QStringLiteral("TFormFatura_Ara"), [](const WindowRequest& request) -> QWidget* {
    auto* window = new TFormFatura_Ara(request.showing == Showing::Child ? nullptr : request.owner);
    window->prepare(request);
    return window;
  });
}

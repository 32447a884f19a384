#include "payments/PaymentsWindows.h"

#include <QLabel>
#include <QLineEdit>

#include "payments/Hesap_Durum_Ara.h"
#include "payments/Hizli_Cari.h"
#include "payments/Hizli_Cek_Senet_Ara.h"
#include "payments/Hizli_Fiyat.h"
#include "payments/Mail_Order_Bildirim.h"
#include "payments/MaasRapor.h"
#include "payments/Mail_Order_Cek.h"
#include "payments/TahMakAra.h"
#include "payments/Tahsilat.h"
#include "payments/TahsilatMak.h"
#include "payments/Tarih.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

QWidget* ownerOf(const WindowRequest& request) { return request.owner ? request.owner : MainFrame::instance(); }

// The receipt window: a new one for every request, on the request's kind.
// A modal request for a customer (extras Musteri_No, Car_Kod, Doviz) begins
// a new receipt for that account.
QWidget* receiptWindow(const WindowRequest& r) {
  auto* w = new TFormTahsilatMak1;
  const QString kind = r.kind.isEmpty() ? QStringLiteral("Tahsilat") : r.kind;
  bool ready = guard([&] {
    if (!w->Tur_Sec(kind)) throw UserError(QStringLiteral("İşlem türü bulunamadı: ") + kind);
    if (!r.caption.isEmpty()) w->setWindowTitle(r.caption);
    if (r.showing == Showing::Modal && r.extra.contains(QStringLiteral("Musteri_No")))
      w->Musteri_Icin_Ac(r.extra.value(QStringLiteral("Musteri_No")).toString(),
                         r.extra.value(QStringLiteral("Car_Kod")).toString(),
                         r.extra.value(QStringLiteral("Doviz")).toString());
  });
  if (ready) return w;
  delete w;
  return nullptr;
}

// The account voucher window: a new one for every request, on the
// request's kind. A modal request for an account (extra Car_Kod) begins a
// voucher with a line for it; a bulk request (mode "Toplu") is only made,
// for its opener to call topluFisYaz.
QWidget* voucherWindow(const WindowRequest& r) {
  auto* w = new TFormTahsilatMak;
  const QString kind = r.kind.isEmpty() ? QStringLiteral("Cari Borçlandır") : r.kind;
  bool ready = guard([&] {
    if (!w->Tur_Ac(kind))
      throw UserError(QStringLiteral("İşlem türü bulunamadı: ") + kind, QStringLiteral("İşlem Türü"));
    w->setWindowTitle(r.caption.isEmpty() ? kind : r.caption);
    if (r.mode == QLatin1String("Toplu")) return;
    if (r.showing == Showing::Modal && r.extra.contains(QStringLiteral("Car_Kod")))
      w->Hesap_Icin_Ac(r.extra.value(QStringLiteral("Car_Kod")).toString(),
                       r.extra.value(QStringLiteral("Doviz")).toString());
  });
  if (ready) return w;
  delete w;
  return nullptr;
}

}  // namespace

void registerPaymentsWindows() {
  // The quick money-movement journal: a new window with an entry batch of
  // its own for every request.
  windows::registerWindow(QStringLiteral("TFormHizli_Cari"),
                          [](const WindowRequest&) -> QWidget* { return new TFormHizli_Cari; });
  windows::registerWindow(QStringLiteral("TFormTarih"), [](const WindowRequest& r) -> QWidget* {
    return new TFormTarih(r.key.toDate(), ownerOf(r));
  });
  windows::registerWindow(QStringLiteral("TFormTahMakAra"), [](const WindowRequest& r) -> QWidget* {
    return new TFormTahMakAra(r.kind, r.caption, ownerOf(r));
  });
  windows::registerWindow(QStringLiteral("TFormHesap_Durum_Ara"),
                          [](const WindowRequest& r) -> QWidget* { return new TFormHesap_Durum_Ara(r, ownerOf(r)); });
  windows::registerWindow(QStringLiteral("TFormTahsilatMak1"), receiptWindow);
  windows::registerWindow(QStringLiteral("TFormTahsilatMak"), voucherWindow);
  windows::registerWindow(QStringLiteral("TFormMail_Order_Bildirim"), [](const WindowRequest& r) -> QWidget* {
    auto* w = new TFormMail_Order_Bildirim(ownerOf(r));
    w->Label1->setText(r.extra.value(QStringLiteral("Baslik")).toString());
    w->Mail_Order_Adi = r.extra.value(QStringLiteral("Ad")).toString();
    w->Mail_Order_Soyadi = r.extra.value(QStringLiteral("Soyad")).toString();
    w->Mail_Order_Numarasi = r.extra.value(QStringLiteral("Numara")).toString();
    // A box given a text lists the rows it begins.
    w->Edit1->setText(w->Mail_Order_Adi);
    w->Edit2->setText(w->Mail_Order_Soyadi);
    return w;
  });
  // The layout editor of the quick stock data window's grid.
  windows::registerWindow(QStringLiteral("TFormHizli_Fiyat"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHizli_Fiyat(ownerOf(r));
  });
  windows::registerWindow(QStringLiteral("TFormMail_Order_Cek"), [](const WindowRequest& r) -> QWidget* {
    return new TFormMail_Order_Cek(ownerOf(r));
  });
  // The quick journal's cheque and note picker over the journal's search
  // query (the request's dataSource), else over a query of its own.
  windows::registerWindow(QStringLiteral("TFormHizli_Cek_Senet_Ara"), [](const WindowRequest& r) -> QWidget* {
    return new TFormHizli_Cek_Senet_Ara(r.dataSource, ownerOf(r));
  });
  // The money slip line report: a new child window; its opener locates
  // the kind and sets the statement through the published datasets.
  windows::registerWindow(QStringLiteral("TFormMaasRapor"),
                          [](const WindowRequest&) -> QWidget* { return new TFormMaasRapor; });
}

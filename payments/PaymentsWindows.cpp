#include "payments/PaymentsWindows.h"

#include <QLabel>
#include <QLineEdit>

#include "payments/Mail_Order_Bildirim.h"
#include "payments/Mail_Order_Cek.h"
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
  windows::registerWindow(QStringLiteral("TFormMail_Order_Cek"), [](const WindowRequest& r) -> QWidget* {
    return new TFormMail_Order_Cek(ownerOf(r));
  });
}

// The invoice's order commands that take quantities of chosen order lines
// ("Sipariş Toplamları") and fulfil given orders first in, first out
// ("Otomatik Sipariş Karşıla (FİFO)"), on the open invoice.
#pragma once
#include <QVariantList>

class Fatura_Belgesi;
class QWidget;

// "Sipariş Toplamları": nothing on an invoice waiting for approval; a
// cancelled one is refused on the notice panel; the header and a line being
// typed are saved first (nothing more when they cannot be). Then
// TFormYedek_Toplamlari (extra "Musteri_No" the invoice's) modally; its
// picks after OK go through Siparis_Secimlerini_Al.
void Siparis_Toplamlari(Fatura_Belgesi& fatura, QWidget* owner);

// Each pick (QVariantMap "Kayit_No": an order line, "Miktar": the quantity)
// with a quantity above 0 whose order line is there and whose stock allows
// it (Eksi_Stok_Kontrol) becomes an invoice line copied from the order line
// (Siparis_Satiri_Al, Kopya_Modu::Siparisten_Fatura; Stok "HAYIR" under the
// profile "FATURALANDI1", else "EVET"), the order line counting it as
// delivered; then the general discount and expense are rebuilt from the
// lines' shares. One transaction: the invoice's row and the items of its
// lines and of every pick are locked at its start; a refusal or failure
// gives the whole pick up. Returns the number of lines made.
int Siparis_Secimlerini_Al(Fatura_Belgesi& fatura, const QVariantList& secim);

// "Otomatik Sipariş Karşıla (FİFO)": the same guards and saves, then
// TFormOto_Sip_Kars over the open invoice, modally.
void Otomatik_Siparis_Karsila(Fatura_Belgesi& fatura, QWidget* owner);

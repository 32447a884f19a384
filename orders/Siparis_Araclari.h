// The order window's commands over the whole order that need no window of
// their own: the risk limit check with the customer's open received orders,
// and the order confirmation mailed to the customer.
#pragma once
#include <QString>

class Ticari_Belge;
class QWidget;

// What the customer's received orders still owe: every line of the kinds
// "Toptan Gelen Sipariş" and "Perakende Gelen Sipariş" of the customer
// number, less the share already delivered (Iade of Miktar); a line of
// quantity 0 counts its whole Kalan. In the local currency.
double Acik_Siparis_Tutari(Ticari_Belge& belge, const QString& musteriNo);

// "Risk Limit Kontrolü": the open received orders (in the limit's currency at
// the order's rates) plus the account's risk (TDataModule1::Risk_Kont, which
// warns on its own when the account alone is over) against the card's
// Kredi_Limit. Over it: the warning "Risk Limiti" and true. No card, no
// limit (0 or less) or within it: false, nothing said.
bool Risk_Limit_Kontrol(Ticari_Belge& belge);

// The order confirmation's text: "Sayın <Ad> <Soyad>", the sentence, then a
// line per order line (the item's name, six tabs, the quantity, two tabs,
// the unit), lines broken by CR LF, no break at the end.
QString Siparis_Mail_Metni(Ticari_Belge& belge);

// "Siparişi Veren Firmaya Mail Gönder": the customer's card by the header's
// Musteri_No ("Belirtilen Müşteri Bulunamadı" when there is none), then the
// text above as a file of the mail folder through the workstation's mail
// relay to the card's Yetkili_Email, subject "Sipariş Kabul". A card
// without an address says so and sends nothing. Returns whether the relay
// took it.
bool Siparis_Maili_Gonder(Ticari_Belge& belge, QWidget* owner);

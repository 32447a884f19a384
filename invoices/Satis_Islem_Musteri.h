// The customer (or supplier) of an open invoice: the customer button, the
// copy of the chosen card into the header, the pending new customer
// written with the header's save, and whether the button works. The shared
// steps are the document's (data/Belge_Musteri.h); these are the invoice's.
#pragma once
#include <QVariantMap>
#include <functional>

class Fatura_Belgesi;
class QWidget;
class Ticari_Belge;
enum class Musteri_Secimi;

// The customer button (also F5 on the customer fields, and "Yeni (F8)" of
// a kind with a trading partner). Nothing while the invoice waits for
// approval; an invoice with payment rows only shows the notice "Hesap
// Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!" ("Hesap
// Planı"), a cancelled one "İptal Edilmiş Faturada Değişiklik
// Yapamazsınız...!" ("İptal Fatura"). Otherwise the document's customer
// choice (Musteri_Sec) with the invoice's fill (Musteri_Doldur); a name
// typed into the search that found no card may become a card at once in
// the modal customer card. A blocked account gives up the header's edit
// with any line edit. The window moves its focus by the answer.
Musteri_Secimi SpeedButton1Click(Fatura_Belgesi& fatura, QWidget* owner);

// Copies a customer card (columns by name, as the customer search hands a
// row back) into the header being edited: what the document keeps of a
// customer (Musteri_Kartini_Kopyala), the account's accounting code
// Muh_Kod, and the card's term (Vade_Opsiyon in units of Opsiyon_Turu,
// Opsiyon_Gun) from today as both Vade_Opsiyonu and Kalan_Vade_Tar.
// Kalan_Kur takes the card's Doviz only when it has one.
void Musteri_Doldur(Ticari_Belge& belge, const QVariantMap& kart);

// The pending customer's card written from the header, inside the header's
// save (the invoice's Baslik_Ile_Kaydet while Yeni_Musteri_Ekle is set): a
// refused card refuses the save (Musteri_Reddedildi) and nothing of either
// stays.
void Musteri_Kaydet(Fatura_Belgesi& fatura);

// "Kaydet (F2)" of the header with its pending customer: runs kaydet (the
// document's Baslik_Kaydet when empty); when the card was refused, the box
// "Müşteri Nosunu Lütfen Kontrol Ediniz...!" ("Müşteri No") and the quick
// customer dialog over the header, and false.
bool Musteri_Ile_Kaydet(Fatura_Belgesi& fatura, QWidget* owner, const std::function<bool()>& kaydet = {});

// Whether the customer button works: with Ayar_Cari_Degistir "True" only
// while a new header is being typed, otherwise always.
bool Musteri_Butonu(const Fatura_Belgesi& fatura);

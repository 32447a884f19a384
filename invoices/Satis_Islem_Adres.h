// Small helpers of the invoice window: the address button of the header's
// address panel, the kind's quick-sale switch and the kind table kept on
// the kind of the header on screen.
#pragma once
#include <QVariantMap>

class Dataset;
class Fatura_Belgesi;
class QWidget;
class Ticari_Belge;

// The address button: the header's customer is looked up (the whole
// customer table with Sistem.Musteri_Yuzde "0", else the one card), its
// addresses opened and the address chooser TFormAdres_Ara shown modally over
// owner. Its result 1 (an address chosen) or 4 ("Fatura Adresini Al", the
// card's own address) goes into the header through Fatura_Adresi_Yaz; any
// other result, or a header without a customer card, changes nothing.
void SpeedButton9Click(Fatura_Belgesi& fatura, QWidget* owner);

// The chooser's answer written into the header: with result 1 the chosen
// address row (Tel, Adres1, Adres2 + " " + Adres3, Semt, Ilce, Il, Fax),
// with 4 the customer card's row (Tel, Adres1, Adres2, Semt, Ilce, Il,
// Mus_Fax) into Telefon, Adres1, Adres2, Semt, Ilce, Il, Fax. Nothing,
// without a word, while the invoice waits for approval; nothing on a
// cancelled invoice but the notice "İptal Edilmiş Faturada Değişiklik
// Yapamazsınız...!" ("İptal Fatura"). A header being edited takes the values
// and stays in edit for the user's save; a browsing one is edited and
// posted.
void Fatura_Adresi_Yaz(Fatura_Belgesi& fatura, int sonuc, const QVariantMap& secilen);

// "Hizli_Satis_Mi": whether the invoice kind on screen works in quick-sale
// mode, its column of Hizli_Satis holding "True" (the engine's
// Hizli_Barkod_Acik). Always false for a kind without a column (the service
// invoices) and for a document that is no invoice.
bool Hizli_Satis_Mi(const Ticari_Belge& belge);

// "Islem_Turu_Eslestir": when the header dataset holds a record, the kind
// table (opened when closed) is moved onto the header's Islem_Turu. True
// when it moved: the window then lays out its grid for that kind.
bool Islem_Turu_Eslestir(Dataset& turler, Ticari_Belge& belge);

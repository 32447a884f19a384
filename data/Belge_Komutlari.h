// Commands the document windows (the delivery note, the order, the
// proforma) run alike on their open document: the document model picked
// into the header and the lines checked against it, the delivery address
// taken from the customer's addresses, and the one-column picker they open
// over a list.
#pragma once
#include <QString>
#include <QVariant>

class Dataset;
class QWidget;
class Ticari_Belge;

// The one-column picker TFormDeReAra over the field of q, modal over owner,
// with the caption and the column's title; true when a row was chosen (q
// then stands on it, and chosen holds the field's value).
bool Listeden_Sec(QWidget* owner, Dataset& q, const QString& field, const QString& caption, const QString& title,
                  QVariant* chosen = nullptr);

// "Evrak Modülü": the models' kinds (Teklif_Turu) in the picker; the chosen
// one goes into the header's Kalan_Kart_No, the header put into editing.
void Evrak_Modulu_Sec(Ticari_Belge& belge, QWidget* owner);

// "Evrak Denetimi": the lines checked against the header's document model
// (Teklif_Modeli_Kont); a complete document is told so ("Evrakınızda
// Herhangi Bir Eksikliğe Rastlanmamıştır...!", "Opsiyonel Ürün").
void Evrak_Denetimi(Ticari_Belge& belge);

// The delivery address of the header's customer: the chosen address (or,
// with "Fatura Adresini Al", the card's own) copied into the header's phone,
// address and fax fields; a header that was browsing is saved again. A
// cancelled document takes none: only the notice with the given words.
void Teslim_Adresi_Al(Ticari_Belge& belge, QWidget* owner, const QString& iptalMetni, const QString& iptalBasligi);

// The invoice's own rules on its lines, on an open document (Ticari_Belge)
// of an invoice kind. The line rules every document shares (pricing, the
// currency, kind and VAT fields) are the document engine's.
#pragma once

class QWidget;
class Ticari_Belge;

// Installs the invoice's line field rules on the document's line dataset,
// after any handler already there:
// - a typed gross line total G_Kalan (on the kinds with brutToplamGirilir,
//   with Sistem.Tek_Indirim "True" and Alter_Column off, on an invoice not
//   made from or into a delivery note) gives the price when it is above the
//   line's gross, else one percentage discount that brings the line down to
//   it (Fatura_Brut_Toplam).
void Fatura_Satir_Kurallari(Ticari_Belge& belge);

// The rule of a typed gross line total on the current line of belge,
// `gKalan` being the typed value.
void Fatura_Brut_Toplam(Ticari_Belge& belge, double gKalan);

// Whether the line grid swallows its own record delete (Ctrl+Delete): an
// invoice with payment rows, or a cancelled one, loses no line that way. The
// invoice window's grid calls it from its key handler and drops the key when
// it answers true.
bool Fatura_Satir_Silme_Tusu_Yutulur(const Ticari_Belge& belge);

// "Açıklama Ekle" (Ctrl+M): the long-text dialog on the header's Aciklama,
// modal over owner.
void Fatura_Aciklama_Ekle(Ticari_Belge& belge, QWidget* owner);

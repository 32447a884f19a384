// The invoice's own rules on its lines, on an open document (Ticari_Belge)
// of an invoice kind. The line rules every document shares (pricing, the
// currency, kind and VAT fields) are the document engine's.
#pragma once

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

// The invoice's own steps around the stock of its lines, on the open
// invoice (Fatura_Belgesi): the colour and size rows of a line whose unit
// changed and the after-save of every line of an invoice a delivery note has
// just become (the negative-stock check of what the invoice takes from the
// open orders is the order intake's, data/Siparis_Aktarimi.h). The stock totals and the line's
// picture link are the document engine's (the kind's stokYonu and
// kartResimleri).
#pragma once
#include <QString>

class Fatura_Belgesi;

// After a line's unit changed: each of its colour and size rows (Renk_Beden)
// takes the line's item again and its signed quantity Y_Miktar in the new
// unit, as the rows' own save makes it (data/Renk_Beden.h).
void Renk_Beden_Birim_Degisti(Fatura_Belgesi& fatura);

// The after-save of every line of the open invoice, first to last, as if
// each had just been saved unchanged (Ticari_Belge::Satir_Kaydet_Sonrasi
// with the line's own values as its previous ones): what a delivery note's
// conversion asks of the invoice window (extra "Satir_Kayitlari"). The
// lines' extension rows, the audit rows, the invoice's own line steps and
// the header's totals, written once at the end; a line outside stock moves
// none. One transaction; the line current before stays current.
void Satir_Kayitlari(Fatura_Belgesi& fatura);

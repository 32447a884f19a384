// The invoice's automatic rest row (a payment row of kind "Açık Hesap" with
// Islem_Tipi "*") that holds what its ordinary payment rows leave open, the
// rest shown on the window, the cash settlement "Peşin (F9)" and the
// payment-table commands.
#pragma once

class Fatura_Belgesi;

// Brings the rest row in step with the other payment rows.
void Kalan_Satiri_Guncelle(Fatura_Belgesi& fatura);
// Sets Fatura_Belgesi::Kalan_Tutar to the open amount less the ordinary rows.
void Kalan_Tutari_Goster(Fatura_Belgesi& fatura);

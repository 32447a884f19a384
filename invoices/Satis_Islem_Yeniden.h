// What a saved invoice header's change does to its lines and movement rows,
// in statements of their own (one a table, whatever the number of lines),
// run by the header's after-save before the lines take its account and date.
#pragma once

class Fatura_Belgesi;

// - A new VAT mode of the posting profile (Kdv_Yansit "Dahil" or "Dahil
//   Değil", the profile before the edit having one) on a kind with
//   kdvYansitmaSatirlara: every line of the other mode takes it, its price
//   and gross amount turned into the mode, its net amount the price without
//   VAT times the quantity; the serials take the new prices.
// - A new term interest (T_Vade_Mik) on a kind with vadeFarkiSatirlara: the
//   old interest on the lines' local amount before discounts comes out of
//   their local amounts, VAT, OTV and remainders, the new one goes in, as
//   the line pricing would give them.
// - A new salesperson or account: the invoice's movement rows (Cari) and
//   their ledger rows (GCari) take them; a new date: those rows take it,
//   except the rows the payment rows posted (Kap_Fat "1"), which keep
//   their own dates.
// The lines are read again and the current line found back; the totals'
// ledger is made again when lines changed.
void Baslik_Satirlarini_Yenile(Fatura_Belgesi& fatura);

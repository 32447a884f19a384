// Repairs of the stock cards' running totals against their counted document
// lines: each recomputes the incoming (Gelen_Mal), outgoing (Cikan_Mal) or
// carried-over (Devir) total of every card and corrects each card whose
// stored total differs (also to 0 when no counted line is left), one
// transaction and one "Stok Sapması" log row per card. The first error ends
// the routine with a message; corrections already made stay. Devir_Duzelt
// runs only when the newest document line is a carry-over line.
#pragma once

void Gelen_Mal_Duzelt();
void Cikan_Mal_Duzelt();
void Devir_Duzelt();

// The invoice's own money rules, on an open document (Ticari_Belge) of an
// invoice kind. The rules every document shares (line pricing, totals,
// rates) are the document engine's; these are what only an invoice does.
#pragma once

class Ticari_Belge;

// Whether an amount (an instalment, the open rest) is negative beyond
// rounding: below -0.1, while the document is not re-posting its own
// records (its delete, the cancel walk, the header's after-save).
bool Eksi_Deger_Kont(const Ticari_Belge& belge, double tutar);

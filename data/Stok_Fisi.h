// The header rules of a stock slip ("Stok Artır", "Stok Azalt", "Devir"):
// what the stock slip window and the jobs writing slips without it both
// apply to a header of the document engine (data/Ticari_Belge.h).
#pragma once

class Dataset;
class Ticari_Belge;

namespace stock_slip {

// A new header's values: the slip mark, the general discount and expense
// kinds of the "Masraf" setting, no trading partner.
void headerDefaults(Dataset& header);

// Before a header is saved: the slip's general discount and expense on the
// lines' totals g (amount, VAT and expenses less discounts), a percentage
// of g ("%"), an amount in its currency ("Değer") or none; the totals and
// Fatura_Tarih from them and from Tarih.
void headerTotals(Ticari_Belge& slip, Dataset& header);

}  // namespace stock_slip

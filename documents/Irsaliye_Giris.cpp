// The delivery note's ways of finding a line's item other than typing its
// code: the stock search for one or several lines, and the remaining-stock
// panel of the line in hand.
#include "documents/Irsaliye.h"

void TFormIrsaliye::Mal_Ara() {}

void TFormIrsaliye::Mal_Ara_Barkod() {}

void TFormIrsaliye::Kalan_Stok_Goster() {}

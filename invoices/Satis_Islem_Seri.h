// The serial register's steps of an invoice line's save that the engine
// takes only for a line moving stock: an invoice re-prices the serials of
// any line, and takes the serials off a line whose item changed also on an
// invoice made from delivery notes that moved the stock themselves.
#pragma once

class Ticari_Belge;

// Last in the after-save of a line the user saved, inside its transaction,
// for a line with Stok "HAYIR" (the engine did both for a stock line):
// - its item changed on an invoice whose profile is "FATURALANDI1": the
//   serials leave the line and the register (rollBackSerials), its lots go;
// - its price or currency changed: the invoice's serial rows and register
//   prices follow (Ticari_Belge::Seri_Fiyat_Guncelle).
void Satir_Seri_Sonrasi(Ticari_Belge& belge);

// In the before-delete of a line with Stok "HAYIR" (whose effects the
// engine does not undo): its serial rows go with it, the register stays as
// it is. A serial row of a line that is gone would still tie its piece to
// the invoice's account and kind.
void Satir_Seri_Silinecek(Ticari_Belge& belge);

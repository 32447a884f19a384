// The invoice's own money rules, on an open document (Ticari_Belge) of an
// invoice kind. The rules every document shares (line pricing, totals,
// rates) are the document engine's; these are what only an invoice does.
#pragma once
#include <QString>
#include <vector>

class Ticari_Belge;

// Whether an amount (an instalment, the open rest) is negative beyond
// rounding: below -0.1, while the document is not re-posting its own
// records (its delete, the cancel walk, the header's after-save).
bool Eksi_Deger_Kont(const Ticari_Belge& belge, double tutar);

// "Tutar Hesapla": the header's totals made anew from every saved line,
// although Sistem.Alt_Toplam_Hesapma is "True" (Toplam_Zorla). A header
// being edited takes them for its own save; otherwise it is posted, with
// the refusals of its save (a down payment above the new total) thrown on.
void Tutar_Hesapla(Ticari_Belge& belge);

// One account code's sum over the invoice's lines.
struct Muh_Kod_Toplami {
  QString Kod;
  double Kalan = 0;
};
// The sums of the saved lines of the invoice per account code, ordered by
// code: for the word "KDV" the VAT (Sum(Kdv)) per Kdv_Muh_Kod, for any other
// word the local amount (Sum(TLTutar)) per Krs_Muh_Kod. Empty for a header
// not saved yet; a database error is thrown on.
std::vector<Muh_Kod_Toplami> Muh_Kod_Toplam_Ac(Ticari_Belge& belge, const QString& kelime);
// Both sums of Muh_Kod_Toplam_Ac, "KDV" and "KRS", read with one statement.
struct Muh_Kod_Toplamlari {
  std::vector<Muh_Kod_Toplami> kdv, krs;
};
Muh_Kod_Toplamlari vatAndCounterTotals(Ticari_Belge& belge);

// After the header's edit was given up (its dataset's afterCancel): when a
// line was current as the edit began, the lines are read again and that
// line is made current again when another one is.
void TableSatis_IslAfterCancel(Ticari_Belge& belge);

// Whole numbers in Turkish words, as amounts are spelled out on invoices,
// delivery notes, receipts, cheques and promissory notes. Pure: no state, no
// database.
#pragma once
#include <QString>

// The number whose decimal digits Digits holds (most significant first,
// leading zeros allowed) in lower-case Turkish words run together, without
// spaces: "305" gives "üçyüzbeş", "1000" "bin", "1001000" "birmilyonbin",
// "2500750" "ikimilyonbeşyüzbinyediyüzelli". A character that is not a digit
// counts as 0. Zero and an empty text give an empty text (zero has no word).
// The word "bir" is left out only before "bin": 1000000 is "birmilyon".
//
// Groups of three digits take the words bin, milyon, milyar, trilyon,
// katrilyon and kentilyon, so up to 21 digits are written; leading zeros do
// not count. A longer number is refused with a UserError rather than
// written wrongly.
QString Yaziya_Cevir(const QString& Digits);

// The amount in words a document prints under its totals (Fatura_Isl.Yalniz).
// The amount is genelToplam, plus kdv unless kdvAyri is "B", "False" or
// empty. Its digits are read from its decimal text to 15 significant digits,
// so that 10.456 reads as 10.456 and not as the 10.4559999... the binary
// value holds.
// - Without a sub-unit name (altBirim empty): the words of the amount rounded
//   to the nearest whole number, halves to the even one; no currency code
//   (the delivery note's, receipt's and slips' rule; the invoice adds it,
//   Fatura_Yalniz_Yaz).
// - With one: the words of the whole part, " ", paraKodu, " ", then the
//   words of the sub-unit amount, " ", altBirim. A fraction of at most 0.009
//   has no sub-unit part, one of at least 0.995 none either and adds 1 to
//   the whole part. The sub-unit amount is the first two decimal digits, plus
//   1 when the third is 5 or more (only the first altBirimHane + 1 digits are
//   read). Without a sub-unit part the text ends with the code and a space.
// The sign is not spelled: a negative amount gives the words of its size.
// altBirimsizDe: the sub-unit rule is followed even without a sub-unit name
// (the notes store their amounts so): the text then ends in a blank.
QString Yalniz_Yaz(double genelToplam, double kdv, const QString& kdvAyri, const QString& altBirim, int altBirimHane,
                   const QString& paraKodu, bool altBirimsizDe = false);

// The amount in words of an invoice's print (its Fatura_Isl.Yalniz): as
// Yalniz_Yaz writes it, except that without a sub-unit name the rounded
// words are followed by " " and paraKodu: 125 gives "yüzyirmibeş TL", 10.5
// "on TL", 11.5 "oniki TL". With one, the text is Yalniz_Yaz's.
QString Fatura_Yalniz_Yaz(double genelToplam, double kdv, const QString& kdvAyri, const QString& altBirim,
                          int altBirimHane, const QString& paraKodu);

// The company's sub-unit digit count (Sistem.SKGLEEW_Alt_Say) as the amounts
// in words read it: a count never set is the lira's 2.
int Alt_Birim_Hanesi();

// The amount in words an e-invoice carries (GFatura_Ust.Yalniz): the words
// of the whole part, " ", paraKodu, " ", then the words of the sub-unit
// amount by Yalniz_Yaz's rule, followed straight by the sub-unit name: "Kr"
// when paraKodu is "TRY" or "TL" in any case, none for other currencies.
// 1234.56 "TRY" gives "binikiyüzotuzdört TRY ellialtıKr".
QString E_Fatura_Yalniz(double tutar, int altBirimHane, const QString& paraKodu);

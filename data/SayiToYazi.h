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

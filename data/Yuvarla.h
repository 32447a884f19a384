// Rounding of amounts and prices to a number of decimals, done on the
// number's decimal digits (as it is written, shortest form) rather than on
// its binary value, so 1.005 to two places is 1.01 and 2.345 is 2.35.
// Positive values round half up; negative values are cut toward zero
// (-2.3456 to three places is -2.345), and a value already at the given
// places is returned as it is.
#pragma once

double Yuvarla(double x, int hane);

// An amount to the decimals of amounts (Ayar_Yuvarla), a price to the
// decimals of prices (Ayar_Fiyat_Yuvarla); 0 or less leaves it alone.
double Tutar_Yuvarla(double x);
double Fiyat_Yuvarla(double x);

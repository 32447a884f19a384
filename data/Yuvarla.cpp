#include "data/Yuvarla.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/Globals.h"

double Yuvarla(double x, int hane) {
  if (!std::isfinite(x) || x == 0 || hane < 0 || hane > 15) return x;
  // The shortest text that reads back as x, in scientific form:
  // d.ddddde±X. Its digits times 10^(X - count + 1) are the value.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string text(buf, r.ptr);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::atoi(text.c_str() + e + 1);
  // Digits before the decimal point of x × 10^hane.
  const int whole = exponent + 1 + hane;
  if (whole >= int(digits.size())) return x;  // already at the places
  std::string kept = whole > 0 ? digits.substr(0, size_t(whole)) : std::string("0");
  const bool up = !negative && whole >= 0 && digits[size_t(whole)] >= '5';
  // kept + 1 when rounding up, written back as kept × 10^-hane.
  std::string value = kept.empty() ? "0" : kept;
  if (up) {
    int i = int(value.size()) - 1;
    while (i >= 0 && value[size_t(i)] == '9') value[size_t(i--)] = '0';
    if (i < 0)
      value.insert(value.begin(), '1');
    else
      ++value[size_t(i)];
  }
  if (value.find_first_not_of('0') == std::string::npos) return 0;
  const std::string out = (negative ? "-" : "") + value + "e" + std::to_string(-hane);
  return std::strtod(out.c_str(), nullptr);
}

double Tutar_Yuvarla(double x) { return Ayar_Yuvarla > 0 ? Yuvarla(x, Ayar_Yuvarla) : x; }

double Fiyat_Yuvarla(double x) { return Ayar_Fiyat_Yuvarla > 0 ? Yuvarla(x, Ayar_Fiyat_Yuvarla) : x; }

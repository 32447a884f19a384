#include "data/SayiToYazi.h"

#include <array>

#include "data/Fields.h"
#include "platform/Database.h"

namespace {

// The words of a digit by its place in a group of three; index 0 has none.
const std::array<const char*, 10> kUnits = {"", "bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
const std::array<const char*, 10> kTens = {"",     "on",     "yirmi",  "otuz",   "kırk",
                                           "elli", "altmış", "yetmiş", "seksen", "doksan"};
const std::array<const char*, 10> kHundreds = {"",       "yüz",     "ikiyüz",  "üçyüz",    "dörtyüz",
                                               "beşyüz", "altıyüz", "yediyüz", "sekizyüz", "dokuzyüz"};
// The word of each group of three digits, from the right.
const std::array<const char*, 7> kGroups = {"", "bin", "milyon", "milyar", "trilyon", "katrilyon", "kentilyon"};

constexpr int kMaxDigits = 3 * int(kGroups.size());

int digitValue(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; }

}  // namespace

QString Yaziya_Cevir(const QString& Digits) {
  // Leading zeros (and what counts as 0) add nothing.
  int first = 0;
  while (first < Digits.size() && digitValue(Digits.at(first)) == 0) ++first;
  const QStringView digits = QStringView(Digits).mid(first);
  if (digits.size() > kMaxDigits)
    throw UserError(L("Yazıya çevrilecek sayı en fazla %1 basamaklı olabilir.").arg(kMaxDigits), L("Yazıya Çevir"));

  QString words;
  const int groups = (int(digits.size()) + 2) / 3;
  for (int g = 0; g < groups; ++g) {
    // The group's digits, hundreds to units; those left of the number are 0.
    const int end = int(digits.size()) - 3 * g;  // one past the group's units digit
    int d[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
      if (const int at = end - 3 + i; at >= 0) d[i] = digitValue(digits.at(at));
    const QString group = L(kHundreds[d[0]]) + L(kTens[d[1]]) + L(kUnits[d[2]]);
    if (group.isEmpty()) continue;
    if (g == 1 && group == L("bir"))
      words.prepend(L(kGroups[1]));  // one thousand: the group word alone
    else
      words.prepend(group + L(kGroups[g]));
  }
  return words;
}

#include "data/SayiToYazi.h"

#include <array>
#include <cmath>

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

namespace {

// The whole and fractional digits of a non-negative amount written to 15
// significant digits.
struct AmountText {
  QString whole;     // "0" for an amount below 1
  QString fraction;  // the digits after the point, without trailing zeros
};

AmountText amountText(double amount) {
  const double size = std::fabs(amount);
  // Digits before the point, so that 15 digits in all are written.
  const int wholeDigits = size < 1 ? 1 : int(std::floor(std::log10(size))) + 1;
  QString text = QString::number(size, 'f', qMax(0, 15 - wholeDigits));
  AmountText out;
  const int point = text.indexOf(QLatin1Char('.'));
  out.whole = point < 0 ? text : text.left(point);
  out.fraction = point < 0 ? QString() : text.mid(point + 1);
  while (out.fraction.endsWith(QLatin1Char('0'))) out.fraction.chop(1);
  return out;
}

// whole + 1, digit by digit (the whole part may exceed 64 bits).
QString plusOne(QString whole) {
  int i = whole.size() - 1;
  for (; i >= 0; --i) {
    if (whole[i] != QLatin1Char('9')) {
      whole[i] = QChar(whole[i].unicode() + 1);
      return whole;
    }
    whole[i] = QLatin1Char('0');
  }
  return QLatin1Char('1') + whole;
}

// The words of the whole part, " ", paraKodu, " ", then the words of the
// sub-unit amount, ayrac and altBirim (Yalniz_Yaz's rule for the sub-unit).
QString altBirimli(const AmountText& t, const QString& altBirim, const QString& ayrac, int altBirimHane,
                   const QString& paraKodu) {
  const double kesir = QString(QStringLiteral("0.") + t.fraction).toDouble();
  QString whole = t.whole;
  QString altKisim;
  if (kesir <= 0.009) {
    // No sub-unit part.
  } else if (kesir >= 0.995) {
    whole = plusOne(whole);
  } else {
    QString digits = t.fraction.left(qMax(0, altBirimHane + 1));
    if (digits.isEmpty()) digits = QStringLiteral("0");
    digits += QStringLiteral("00000");
    int alt = digits.left(2).toInt();
    if (digitValue(digits.at(2)) >= 5) ++alt;
    altKisim = Yaziya_Cevir(QString::number(alt)) + ayrac + altBirim;
  }
  return Yaziya_Cevir(whole) + QLatin1Char(' ') + paraKodu + QLatin1Char(' ') + altKisim;
}

}  // namespace

QString Yalniz_Yaz(double genelToplam, double kdv, const QString& kdvAyri, const QString& altBirim, int altBirimHane,
                   const QString& paraKodu, bool altBirimsizDe) {
  const bool kdvHaric = kdvAyri == QLatin1String("B") || kdvAyri == QLatin1String("False") || kdvAyri.isEmpty();
  const double tutar = kdvHaric ? genelToplam : genelToplam + kdv;
  const AmountText t = amountText(tutar);

  if (altBirim.isEmpty() && !altBirimsizDe) {
    // To the nearest whole number, halves to the even one.
    const double kesir = QString(QStringLiteral("0.") + t.fraction).toDouble();
    QString whole = t.whole;
    const bool odd = digitValue(whole.back()) % 2 == 1;
    if (kesir > 0.5 || (kesir == 0.5 && odd)) whole = plusOne(whole);
    return Yaziya_Cevir(whole);
  }
  return altBirimli(t, altBirim, QStringLiteral(" "), altBirimHane, paraKodu);
}

QString Fatura_Yalniz_Yaz(double genelToplam, double kdv, const QString& kdvAyri, const QString& altBirim,
                         int altBirimHane, const QString& paraKodu) {
  const QString yalniz = Yalniz_Yaz(genelToplam, kdv, kdvAyri, altBirim, altBirimHane, paraKodu);
  return altBirim.isEmpty() ? yalniz + QLatin1Char(' ') + paraKodu : yalniz;
}

QString E_Fatura_Yalniz(double tutar, int altBirimHane, const QString& paraKodu) {
  const QString kod = paraKodu.toUpper();
  const QString altBirim = kod == QLatin1String("TRY") || kod == QLatin1String("TL") ? QStringLiteral("Kr") : QString();
  return altBirimli(amountText(tutar), altBirim, QString(), altBirimHane, paraKodu);
}

int Alt_Birim_Hanesi() {
  const QString hane = setting(QStringLiteral("SKGLEEW_Alt_Say")).trimmed();
  return hane.isEmpty() ? 2 : hane.toInt();
}

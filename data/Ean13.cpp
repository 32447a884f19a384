/*
 * Computes and checks the thirteenth digit of a barcode and looks a barcode up in the stock
 * tables. The completing and validating functions both rest on Ean13_Kontrol_Hanesi, whose null
 * result marks bad input.
 */
#include "data/Ean13.h"

#include "platform/Database.h"

namespace {

bool digitsOnly(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

QChar Ean13_Kontrol_Hanesi(const QString& oniki) {
  if (oniki.size() != 12 || !digitsOnly(oniki)) return {};
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (oniki.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  // For 123456789012 the weighted sum is 92, so the digit is 8; the outer % 10 turns 10 into 0
  // when the sum already ends in 0.
  return QChar('0' + (10 - sum % 10) % 10);
}

QString ean13Barcode(const QString& oniki) {
  const QChar check = Ean13_Kontrol_Hanesi(oniki);
  return check.isNull() ? QString() : oniki + check;
}

bool isValidEan13(const QString& barkod) {
  return barkod.size() == 13 && Ean13_Kontrol_Hanesi(barkod.left(12)) == barkod.at(12);
}

bool barcodeInUse(Connection& c, const QString& twelve, const QString& full) {
  const SqlParams p{{QStringLiteral("Govde"), twelve}, {QStringLiteral("Tam"), full}};
  if (c.scalar(QStringLiteral("Select Count(*) From Stok Where Barkod=:Govde Or Barkod=:Tam"), p).toLongLong() > 0)
    return true;
  return c.hasTable(QStringLiteral("Barkod_Stok")) &&
         c.scalar(QStringLiteral("Select Count(*) From Barkod_Stok Where Barkod=:Govde Or Barkod=:Tam"), p)
                 .toLongLong() > 0;
}

/*
 * Loads the unit rows of many cards with one query, then answers factor lookups from memory. oku
 * files each factor under its exact upper-case spelling and under a looser key; carpan tries them
 * in that order before falling back to the base unit, so oku must run first.
 */
#include "data/Birim_Carpanlari.h"

#include "platform/Database.h"
#include "platform/TurkishText.h"

namespace {

// A unit's key: Turkish upper case, trimmed, İ taken for I.
QString birimAnahtari(const QString& birim) {
  QString key = turkish::toUpper(birim.trimmed());
  key.replace(QChar(0x0130), QLatin1Char('I'));
  return key;
}

}  // namespace

void BirimCarpanlari::oku(Connection& company, const QHash<QString, int>& kartNo, const QString& kod1,
                          const QString& kod2) {
  if (kartNo.isEmpty()) return;
  QString sql = QStringLiteral("Select Mal_Kodu, Birim, Miktar From Birim Where Mal_Kodu is not Null");
  SqlParams p;
  if (!kod1.isEmpty()) {
    sql += QStringLiteral(" and Mal_Kodu>=:Mal_Kodu1");
    p.append({QStringLiteral("Mal_Kodu1"), kod1});
  }
  if (!kod2.isEmpty()) {
    sql += QStringLiteral(" and Mal_Kodu<=:Mal_Kodu2");
    p.append({QStringLiteral("Mal_Kodu2"), kod2});
  }
  VariantRows birimler(3);
  company.read(sql, p, birimler);
  QHash<QPair<int, QString>, QString> adi;
  for (const QVector<QVariant>& b : birimler.rows) {
    const int kart = kartNo.value(turkish::toUpper(b[0].toString()), -1);
    if (kart < 0) continue;
    const QString birim = b[1].toString();
    const QPair<int, QString> key{kart, birimAnahtari(birim)};
    // Only a different spelling makes a key ambiguous; a repeated one just overwrites the factor.
    // With KOLI 12 and KOLİ 24, "koli" still gets 24 through tam_, but "koli" with blanks round it
    // gets 0.
    const auto seen = adi.constFind(key);
    if (seen != adi.cend() && *seen != birim) ikiKez_.insert(key);
    adi.insert(key, birim);
    carpanlar_.insert(key, b[2].toDouble());
    tam_.insert({kart, turkish::toUpper(birim)}, b[2].toDouble());
  }
}

double BirimCarpanlari::carpan(int kart, const QString& birim, const QString& anaBirim) const {
  if (const auto e = tam_.constFind({kart, turkish::toUpper(birim)}); e != tam_.cend()) return *e > 0 ? *e : 0;
  const QString key = birimAnahtari(birim);
  if (birim.trimmed().isEmpty() || ikiKez_.contains({kart, key})) return 0;
  if (const auto f = carpanlar_.constFind({kart, key}); f != carpanlar_.cend()) return *f > 0 ? *f : 0;
  // A row with a zero or negative Miktar has already returned 0 above, even for the base unit.
  return key == birimAnahtari(anaBirim) ? 1 : 0;
}

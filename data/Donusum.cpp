/*
 * Turns numbers and codes into display text by pure string work, and answers lookups through the
 * shared data modules' connection and query.
 */
#include "data/Donusum.h"

#include <QFileInfo>
#include <cmath>

#include "data/DataModule1.h"
#include "data/DataModule2.h"

QString Binlik_Ayir(double value) {
  QString digits = QString::number(std::trunc(value), 'f', 0);
  QString sign;
  if (digits.startsWith(QLatin1Char('-'))) {
    sign = QStringLiteral("-");
    digits.remove(0, 1);
  }
  if (digits == QLatin1String("0")) sign.clear();  // -0.5 gives "0"
  // Working from the right keeps the positions still to come valid: 1234567 gets a dot at 4, then
  // at 1.
  for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char('.'));
  return sign + digits;
}

QString Kod_Doldur(int width, const QString& text, const QString& filler, const QString& atEnd) {
  const QString fill = filler.isEmpty() ? QStringLiteral("0") : filler;
  // The leading 1 takes one place, even when none is left: 12 characters at width 12 give 13.
  const int count = width - int(text.size()) - 1;
  const QString pad = QLatin1Char('1') + (count > 0 ? fill.repeated(count) : QString());
  return atEnd == QLatin1String("True") ? text + pad : pad + text;
}

QString Veritabani_Adi() {
  const ConnectionString cs = ConnectionString::parse(DataModule1->ADOZNT.connectionString());
  if (cs.engine == Engine::PostgreSQL) return cs.database;
  return QFileInfo(cs.file).completeBaseName();
}

int Grup_Indirim_Var(const QString& cariKod, const QString& grupKodu) {
  Dataset& q = DataModule2->ADOQueryGrup_Indirim;
  // The shared query is left open on return, so the next call closes it before replacing its SQL.
  q.close();
  q.setSql(QStringLiteral("Select * From Grup_Indirim\nWhere Cari_Kod=:Cari_Kod and Grup_Kodu=:Grup_Kodu"));
  q.setParam(QStringLiteral("Grup_Kodu"), grupKodu);
  q.setParam(QStringLiteral("Cari_Kod"), cariKod);
  q.open();
  return q.isEmpty() ? 0 : 1;
}

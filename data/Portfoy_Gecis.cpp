// The portfolio list's condition for a slip kind, built from its row of
// the transition table so that the list and portfoyKabul never disagree.
#include "data/Portfoy_Gecis.h"

#include <QStringList>

#include "platform/Dataset.h"

namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

PortfoyKosulu portfoyKabulKosulu(const PortfoyGecis& gecis) {
  PortfoyKosulu k;
  QStringList hepsi;  // joined with "and"
  if (gecis.evrakTuru) {
    hepsi << QStringLiteral("Evrak_Turu=:Evrak_Turu");
    k.parametreler.push_back({QStringLiteral("Evrak_Turu"), utf8(gecis.evrakTuru)});
  }
  // The states: each letter of the row, and the empty state of a card of
  // the row's owner that never moved.
  QStringList durumlar;  // joined with "or"
  const QString turlar = utf8(gecis.turlar);
  for (int i = 0; i < turlar.size(); ++i) {
    const QString ad = i == 0 ? QStringLiteral("Tur") : QStringLiteral("Tur%1").arg(i + 1);
    durumlar << QStringLiteral("Tur=:%1").arg(ad);
    k.parametreler.push_back({ad, QString(turlar.at(i))});
  }
  if (gecis.bosSahip) {
    durumlar << QStringLiteral("((Tur is null or Tur=:Tur1) and Evrak_Sahibi=:Evrak_Sahibi)");
    k.parametreler.push_back({QStringLiteral("Tur1"), QStringLiteral("")});
    k.parametreler.push_back({QStringLiteral("Evrak_Sahibi"), utf8(gecis.bosSahip)});
  }
  if (durumlar.isEmpty()) durumlar << QStringLiteral("1=0");
  hepsi << (durumlar.size() == 1 ? durumlar.first() : QStringLiteral("(%1)").arg(durumlar.join(QStringLiteral(" or "))));
  if (gecis.sahipler) {
    QStringList sahipler;
    const QStringList kodlar = utf8(gecis.sahipler).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Evrak_Sahibi is the never-moved owner's when the row has one.
    const int ilk = gecis.bosSahip ? 2 : 0;
    for (int i = 0; i < kodlar.size(); ++i) {
      const QString ad = ilk + i == 0 ? QStringLiteral("Evrak_Sahibi") : QStringLiteral("Evrak_Sahibi%1").arg(ilk + i);
      sahipler << QStringLiteral("Evrak_Sahibi=:%1").arg(ad);
      k.parametreler.push_back({ad, kodlar.at(i)});
    }
    if (sahipler.isEmpty()) sahipler << QStringLiteral("1=0");
    hepsi << QStringLiteral("(%1)").arg(sahipler.join(QStringLiteral(" or ")));
  }
  k.kosul = hepsi.join(QStringLiteral(" and "));
  return k;
}

PortfoyKosulu portfoyListeSorgusu(const PortfoyGecis& gecis) {
  PortfoyKosulu k = portfoyKabulKosulu(gecis);
  k.kosul = QStringLiteral("Select * From Portfoy Where %1 Order By Portfoy").arg(k.kosul);
  return k;
}

void portfoyListesiniKur(Dataset& liste, const PortfoyGecis& gecis) {
  const PortfoyKosulu k = portfoyListeSorgusu(gecis);
  liste.close();
  liste.setSql(k.kosul);
  for (const auto& [ad, deger] : k.parametreler) liste.setParam(ad, deger);
}

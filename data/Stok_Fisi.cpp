/*
 * Fills a stock slip's header: starting values when it is new, then closing totals from the line
 * sums it already holds.
 */
#include "data/Stok_Fisi.h"

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "platform/Dataset.h"

namespace stock_slip {

void headerDefaults(Dataset& d) {
  const QString masraf = setting(QStringLiteral("Masraf"));
  setIfPresent(d, QStringLiteral("Irsaliye"), QStringLiteral("Stok Art/Azl"));
  setIfPresent(d, QStringLiteral("Gen_Ind_Tur"), masraf);
  setIfPresent(d, QStringLiteral("Gen_Mas_Tur"), masraf);
  for (const char* f : {"Cari_Kod", "Musteri_No", "Ad"}) setIfPresent(d, QLatin1String(f), QString());
}

void headerTotals(Ticari_Belge& slip, Dataset& d) {
  auto n = [&d](const char* f) { return numberOf(d, QLatin1String(f)); };
  auto t = [&d](const char* f) { return textOf(d, QLatin1String(f)); };
  const double g = n("Toplam_Fiyat") + n("Kdv") + n("Toplam_Masraf") - n("Toplam_Indirim");
  // A kind that is neither of these two, an empty one included, counts as 0.
  const auto genel = [&](const char* tur, const char* mik, const char* kur) {
    if (t(tur) == QLatin1String("%")) return n(mik) * g / 100;
    if (t(tur) == Metin_Deger) return slip.Belge_Doviz_Cevir(Yerel_Para_Kodu, t(kur), n(mik));
    return 0.0;
  };
  const double indirim = genel("Gen_Ind_Tur", "Gen_Ind_Mik", "Gen_Ind_Kur");
  const double masraf = genel("Gen_Mas_Tur", "Gen_Mas_Mik", "Gen_Mas_Kur");
  // Written to other fields than the line sums read above, so a repeated run does not add the
  // general discount twice.
  setIfPresent(d, QStringLiteral("Toplam_Ind"), n("Toplam_Indirim") + indirim);
  setIfPresent(d, QStringLiteral("Toplam_Mas"), n("Toplam_Masraf") + masraf);
  // Both percentages are taken of the same g: with g 1000, a 10% discount and a 5% expense give
  // 1000 + 50 - 100 = 950.
  setIfPresent(d, QStringLiteral("Genel_Toplam"), g + masraf - indirim);
  setIfPresent(d, QStringLiteral("Fatura_Tarih"), valueOf(d, QStringLiteral("Tarih")));
}

}  // namespace stock_slip

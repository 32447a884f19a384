/*
 * Cuts four values out of a pasted notice by start and end rules read from the database.
 * Bildirim_Ayristir reads one row of rules, splits the notice into lines and hands each pair of
 * rules to Bildirim_Degeri, which finds the line, then the start within it, then the end. A rule
 * that cannot be applied gives an empty string, so callers see a blank value and not an error.
 */
#include "payments/Mail_Order.h"

#include <QRegularExpression>

#include "platform/Database.h"
#include "platform/Dataset.h"
#include "data/Fields.h"

namespace {

// A whole positive number, or 0 for anything else.
int positive(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

}  // namespace

QString Bildirim_Degeri(const QStringList& satirlar, const QString& bas, const QString& bit) {
  const int x = bas.indexOf(QLatin1Char('X'), 0, Qt::CaseInsensitive);
  if (x < 0 || bas.size() < x + 2 || bit.isEmpty()) return {};
  const int satirNo = positive(bas.left(x));
  // Lines count from 1, so 0 can stand for a line number that could not be read.
  if (satirNo == 0 || satirNo > satirlar.size()) return {};
  const QString satir = satirlar.at(satirNo - 1);
  const bool sonAyirac = bit.at(0).toUpper() == QLatin1Char('S');

  int basla = 0;
  const QString nerede = bas.mid(x + 2);
  if (bas.at(x + 1).toUpper() == QLatin1Char('S')) {
    const int ayirac = nerede.isEmpty() ? -1 : satir.indexOf(nerede);
    if (ayirac < 0) {
      if (sonAyirac) return {};
    } else {
      // With "1XS:" on the line "Ad: ALI" the colon is at 2, so the value starts at 3 and the
      // skipped blank moves it to 4.
      basla = ayirac + nerede.size();
      while (basla < satir.size() && satir.at(basla).isSpace()) ++basla;
    }
  } else {
    const int sutun = positive(nerede);
    if (sutun == 0) return {};
    basla = sutun - 1;
  }
  if (basla >= satir.size()) return {};
  const QString kalan = satir.mid(basla);

  if (sonAyirac) {
    const QString son = bit.mid(1);
    const int bitir = son.isEmpty() ? -1 : kalan.indexOf(son);
    if (bitir < 0) return {};
    return kalan.left(bitir).trimmed();
  }
  if (bit.size() >= 2 && bit.at(1).toUpper() == QLatin1Char('E')) return kalan.trimmed();
  const int uzunluk = positive(bit.mid(1));
  return uzunluk == 0 ? QString() : kalan.left(uzunluk).trimmed();
}

Mail_Order_Bilgisi Bildirim_Ayristir(Connection& c, const QString& bildirim) {
  Mail_Order_Bilgisi b;
  Dataset ayar(&c, QStringLiteral("Select Cari_Adi_Bas, Cari_Adi_Bit, Cari_Soyad_Bas, Cari_Soyad_Bit,"
                                  " Cari_Tarih_Bas, Cari_Tarih_Bit, Cari_Kart_Bas, Cari_Kart_Bit"
                                  " From Mail_Order_Ayar Order By Kayit_no LIMIT 1"));
  ayar.open();
  if (ayar.isEmpty()) return b;
  // The pair \r\n comes first so that a Windows line break splits once; otherwise each would add
  // an empty line and shift the line numbers of the rules.
  static const QRegularExpression satirSonu(QStringLiteral("\r\n|\n|\r"));
  const QStringList satirlar = bildirim.split(satirSonu);
  auto deger = [&](const char* bas, const char* bit) {
    return Bildirim_Degeri(satirlar, textOf(ayar, QString::fromLatin1(bas)), textOf(ayar, QString::fromLatin1(bit)));
  };
  b.Adi = deger("Cari_Adi_Bas", "Cari_Adi_Bit");
  b.Soyadi = deger("Cari_Soyad_Bas", "Cari_Soyad_Bit");
  b.Tarihi = deger("Cari_Tarih_Bas", "Cari_Tarih_Bit");
  b.Numara = deger("Cari_Kart_Bas", "Cari_Kart_Bit");
  return b;
}

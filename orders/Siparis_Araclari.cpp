/*
 * Works on the order open in a Ticari_Belge: sums what its customer's received orders still owe,
 * weighs that against the card's credit limit, and mails the order as a text file. The risk check
 * and the mailing both go through musteriBul, which leaves the shared TableMusteri on the card
 * found, and both read their card fields from there. Callers should therefore expect that table's
 * current record to have moved. Header fields come from the document's dataset, while amounts and
 * mailed lines are queried from Satis_Alt, so line edits not yet written do not count.
 */
#include "orders/Siparis_Araclari.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/DataModule4.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Siparis_Aktarimi.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace {

const QString kSatirSonu = QStringLiteral("\r\n");

// The customer card by one of its keys, on the shared customer table: read
// by the key, or, with Musteri_Yuzde "0", the whole table located.
bool musteriBul(const QString& alan, const QString& deger) {
  // An empty key counts as not found, so a header without an account or customer number cannot
  // land on a card whose key is blank.
  if (deger.isEmpty()) return false;
  if (setting(QStringLiteral("Musteri_Yuzde")) != QLatin1String("0"))
    return DataModule2->Musteri_Bul(deger, true, alan);
  DataModule2->findAllCustomers(false);
  return DataModule2->TableMusteri.locate(alan, deger);
}

}  // namespace

// A line of Miktar 10, Kalan 500 and Iade 4 adds 500 - 50 * 4 = 300. The Case keeps quantity 0 out
// of the division, and a null Iade counts as nothing delivered. Kalan_Banka needs its own null
// test, because a null compared with <> would drop the order from the sum.
double Acik_Siparis_Tutari(Ticari_Belge& belge, const QString& musteriNo) {
  Connection& c = belge.connection();
  // A cancelled order owes nothing.
  const QVariant v =
      c.scalar(QStringLiteral("Select Sum(Case When a.Miktar = 0 Then a.Kalan "
                              "Else a.Kalan - (a.Kalan / a.Miktar) * Coalesce(a.Iade, 0) End) "
                              "From Satis_Alt a Join Satis_Islem i On i.Kayit_No = a.Islem_No "
                              "Where a.Musteri_No = :musteri And (a.Islem_Turu = :tur1 Or a.Islem_Turu = :tur2) "
                              "And (i.Kalan_Banka Is Null Or i.Kalan_Banka <> :iptal)"),
               {{QStringLiteral("musteri"), musteriNo},
                {QStringLiteral("tur1"), Islem_Toptan_Gelen_Siparis},
                {QStringLiteral("tur2"), Islem_Perakende_Gelen_Siparis},
                {QStringLiteral("iptal"), QStringLiteral("True")}});
  // Sum over no rows gives null, which here means nothing is owed.
  return v.isNull() ? 0 : v.toDouble();
}

bool Risk_Limit_Kontrol(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return false;
  // With the orders posted to the account ("Siparişle Carileştir") their
  // open amounts are in the account's risk already, as its "SPR" rows.
  const double acik =
      Siparisle_Carilesir(belge.connection()) ? 0 : Acik_Siparis_Tutari(belge, textOf(h, QStringLiteral("Musteri_No")));
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));
  double risk = 0;
  DataModule1->Risk_Kont(cari, risk);
  if (!musteriBul(QStringLiteral("Cari_Kod"), cari)) return false;
  Dataset& m = DataModule2->TableMusteri;
  const double limit = m.field(QStringLiteral("Kredi_Limit")).asFloat();
  if (limit <= 0) return false;
  const QString kur = m.field(QStringLiteral("Kredi_Kur")).asString();
  // Only the open orders are converted; risk is added as Risk_Kont returned it. With a limit of
  // 1000, converted orders of 300 and a risk of 800, the total is 1100 and the warning shows 100
  // over. A total equal to the limit still passes.
  const double toplam = belge.Belge_Doviz_Cevir(kur, Yerel_Para_Kodu, acik) + risk;
  if (limit >= toplam) return false;
  const auto tutar = [&](double v) -> QString { return displayformat::formatNumber(Fiyat_Formati, v) + QLatin1Char(' ') + kur; };
  const QString satir = kSatirSonu + kSatirSonu;
  dialogs::warning(m.field(QStringLiteral("Ad")).asString() + QLatin1Char(' ') +
                       m.field(QStringLiteral("Soyad")).asString() + QStringLiteral(" Risk Limitini Aştı...!") + satir +
                       QStringLiteral("Belirlenen Risk Limiti..........:=") + tutar(limit) + satir +
                       QStringLiteral("Şu Anki Riski...................:=") + tutar(toplam) + satir +
                       QStringLiteral("Geçilen Risk....................:=") + tutar(toplam - limit),
                   QStringLiteral("Risk Limiti"));
  return true;
}

QString Siparis_Mail_Metni(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  QString metin = QStringLiteral("Sayın ") + textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') +
                  textOf(h, QStringLiteral("Soyad")) + kSatirSonu +
                  QStringLiteral(" Siparişiniz Aşağıda Belirtildiği Gibidir...") + kSatirSonu;
  // Read from the database, so the shown lines keep their place.
  QSqlQuery& q = belge.connection().run(
      QStringLiteral("Select Mal_Adi, Miktar, Miktar_Birim From Satis_Alt Where Islem_No = :no Order By Kayit_No"),
      {{QStringLiteral("no"), belge.kayitNo()}});
  // Each line brings its break in front, so a blank line follows the introduction and none trails
  // the last item. Fifteen significant digits hide binary rounding noise, and the decimal point
  // becomes a comma: 2.5 is written 2,5.
  while (q.next())
    metin += kSatirSonu + q.value(0).toString() + QString(6, QLatin1Char('\t')) +
             QString::number(q.value(1).toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) +
             QString(2, QLatin1Char('\t')) + q.value(2).toString();
  belge.connection().release(q);
  return metin;
}

bool Siparis_Maili_Gonder(Ticari_Belge& belge, QWidget* owner) {
  (void)owner;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty() || belge.kayitNo() <= 0) return false;
  if (!musteriBul(QStringLiteral("Musteri_No"), textOf(h, QStringLiteral("Musteri_No")))) {
    dialogs::warning(QStringLiteral("Belirtilen Müşteri Bulunamadı"), QStringLiteral("Kayıt Hatası"));
    return false;
  }
  // Trimmed first, so an address of blanks is reported as missing.
  const QString kime = DataModule2->TableMusteri.field(QStringLiteral("Yetkili_Email")).asString().trimmed();
  if (kime.isEmpty()) {
    dialogs::warning(QStringLiteral("Müşteri Kartında Yetkili E-Mail Adresi Belirtilmemiş...!"),
                     QStringLiteral("Mail Gönderim"));
    return false;
  }
  const QString no = textOf(h, QStringLiteral("Sip_No"));
  const QString yol = QDir(TDataModule4::mailFolder())
                          .filePath(QStringLiteral("Siparis %1.txt").arg(no.isEmpty() ? QString::number(belge.kayitNo()) : no));
  // Opened without text mode, so the CR LF pairs are written unchanged; Truncate lets a repeated
  // mailing replace the earlier file.
  QFile dosya(yol);
  if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    dialogs::warning(QStringLiteral("Mail Dosyası Yazılamadı: ") + yol, QStringLiteral("Mail Gönderim"));
    return false;
  }
  dosya.write(Siparis_Mail_Metni(belge).toUtf8());
  // Closed before the mailing so that the buffered text is on disk when the path is handed over.
  dosya.close();
  return DataModule4->Mail_Gonder(QStringLiteral("Sipariş Kabul"), kime, QString(), yol);
}

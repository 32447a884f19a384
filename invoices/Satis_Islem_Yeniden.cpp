#include "invoices/Satis_Islem_Yeniden.h"

#include <QDate>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"

namespace {

// The lines take the profile's VAT mode: a line of the other mode has its
// price and gross amount turned into it; its net amount is the price
// without VAT times the quantity either way. Every right-hand side reads
// the line as it was before the statement. A line without a mode counts as
// "Dahil Değil". True when a line changed.
bool kdvYansit(Connection& c, qint64 no, const QString& yansit) {
  const SqlParams p{{QStringLiteral("no"), no}, {QStringLiteral("yansit"), yansit}};
  QString set, kosul;
  if (yansit == Metin_Dahil) {
    set = QStringLiteral("Tutar = Fiyat * Miktar, Fiyat = ((100 + KDV_O) * Fiyat) / 100, "
                         "G_Tutar = (((100 + KDV_O) * Fiyat) / 100) * Miktar");
    kosul = QStringLiteral("(Kdv_Dahil Is Null Or Kdv_Dahil <> :yansit)");
  } else if (yansit == Metin_Dahil_Degil) {
    set = QStringLiteral("Tutar = ((Fiyat * 100) / (KDV_O + 100)) * Miktar, Fiyat = (Fiyat * 100) / (KDV_O + 100), "
                         "G_Tutar = ((Fiyat * 100) / (KDV_O + 100)) * Miktar");
    kosul = QStringLiteral("Kdv_Dahil = :dahil");
  } else {
    return false;
  }
  SqlParams q = p;
  if (yansit == Metin_Dahil_Degil) q << qMakePair(QStringLiteral("dahil"), QVariant(Metin_Dahil));
  return c.exec(QStringLiteral("Update Satis_Alt Set ") + set +
                    QStringLiteral(", Kdv_Dahil = :yansit Where Islem_No = :no And ") + kosul,
                q) > 0;
}

// The term interest is a share of the line's local amount before its
// discounts and expenses (Y_TLTutar + Indirim_Miktari − Masraf_Miktari);
// the difference of the two rates of that amount (d) goes into TLTutar, its
// VAT into Kdv, its OTV into OTV_Tutar, both into Kalan; the amounts in the
// line's currency keep their ratio to the local ones. True when a line
// changed.
bool vadeFarki(Connection& c, qint64 no, double eski, double yeni) {
  const QString d = QStringLiteral(
      "((Coalesce(Y_TLTutar, 0) + Coalesce(Indirim_Miktari, 0) - Coalesce(Masraf_Miktari, 0)) * :fark / 100)");
  const QString otv = QStringLiteral("(1 + Coalesce(OTV, 0) / 100)");
  const QString kdv = QStringLiteral("(1 + Coalesce(KDV_O, 0) / 100)");
  const QString dKalan = QStringLiteral("(%1 * %2 * %3)").arg(d, otv, kdv);
  const QString sql =
      QStringLiteral(
          "Update Satis_Alt Set TLTutar = Coalesce(TLTutar, 0) + %1, "
          "Kdv = Coalesce(Kdv, 0) + %1 * Coalesce(KDV_O, 0) / 100, "
          "OTV_Tutar = Coalesce(OTV_Tutar, 0) + %1 * Coalesce(OTV, 0) / 100, "
          "Kalan = Coalesce(Kalan, 0) + %2, "
          "Kalan_Kendi = Case When Coalesce(Kalan, 0) <> 0 Then Kalan_Kendi * (Kalan + %2) / Kalan "
          "Else Kalan_Kendi End, "
          "G_Kalan = Case When Coalesce(Kalan, 0) <> 0 Then G_Kalan * (Kalan + %2) / Kalan Else G_Kalan End, "
          "Kalan_Kdvsiz_Kendi = Case When Coalesce(TLTutar, 0) <> 0 Then Kalan_Kdvsiz_Kendi * (TLTutar + %1) / "
          "TLTutar Else Kalan_Kdvsiz_Kendi End "
          "Where Islem_No = :no")
          .arg(d, dKalan);
  return c.exec(sql, {{QStringLiteral("no"), no}, {QStringLiteral("fark"), yeni - eski}}) > 0;
}

// The invoice's movement rows and their ledger rows take its salesperson
// and account; with a new date the rows of its own postings take it, the
// rows of its payment rows (Kap_Fat "1") keep theirs.
void hareketler(Connection& c, Dataset& h, qint64 no, bool tarihDegisti) {
  const QDate tarih = valueOf(h, QStringLiteral("Tarih")).toDate();
  for (const char* tablo : {"GCari", "Cari"}) {
    const QString t = QLatin1String(tablo);
    if (!c.hasTable(t)) continue;
    const SqlParams anahtar{{QStringLiteral("no"), double(no)},
                            {QStringLiteral("tur"), textOf(h, QStringLiteral("Islem_Turu"))}};
    SqlParams p = anahtar;
    p << qMakePair(QStringLiteral("personel"), valueOf(h, QStringLiteral("Personel_No")))
      << qMakePair(QStringLiteral("cari"), valueOf(h, QStringLiteral("Cari_Kod")));
    const QString kosul = QStringLiteral(" Where Ana_Table = :no And Islem_Turu = :tur");
    c.exec(QStringLiteral("Update ") + t + QStringLiteral(" Set Personel = :personel, Car_Kod = :cari") + kosul, p);
    if (!tarihDegisti) continue;
    SqlParams tp = anahtar;
    tp << qMakePair(QStringLiteral("tarih"), valueOf(h, QStringLiteral("Tarih")))
       << qMakePair(QStringLiteral("kapFat"), QVariant(QStringLiteral("1")));
    QString set = QStringLiteral("Tarih = :tarih");
    if (c.column(t, QStringLiteral("Ay"))) {
      set += QStringLiteral(", Ay = :ay");
      tp << qMakePair(QStringLiteral("ay"), QVariant(tarih.isValid() ? TDataModule1::Ay_Kodu(tarih) : QString()));
    }
    c.exec(QStringLiteral("Update ") + t + QStringLiteral(" Set ") + set + kosul +
               QStringLiteral(" And (Kap_Fat Is Null Or Kap_Fat <> :kapFat)"),
           tp);
  }
}

}  // namespace

void Baslik_Satirlarini_Yenile(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  if (!b.fatura()) return;
  const qint64 no = b.kayitNo();
  if (no <= 0) return;
  Connection& c = b.connection();
  Dataset& h = b.TableSatis_Isl_Irs;
  const Ticari_Belge::Baslik_Onceki& eski = b.baslikOnceki();
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!tur) return;

  bool satirlar = false;
  const QString yansit = b.profil().Kdv_Yansit;
  if (tur->kdvYansitmaSatirlara && !eski.Kdv_Yansit.isEmpty() && yansit != eski.Kdv_Yansit &&
      yansit != QLatin1String(" ") && kdvYansit(c, no, yansit)) {
    satirlar = true;
    b.Seri_Fiyat_Guncelle();
  }
  const double vade = numberOf(h, QStringLiteral("T_Vade_Mik"));
  if (tur->vadeFarkiSatirlara && vade != eski.T_Vade_Mik && vadeFarki(c, no, eski.T_Vade_Mik, vade))
    satirlar = true;

  const bool personelDegisti = !eski.Personel_No.startsWith(QLatin1String("Insert")) &&
                               eski.Personel_No != textOf(h, QStringLiteral("Personel_No"));
  const bool cariDegisti = !eski.Cari_Kod.isEmpty() && eski.Cari_Kod != textOf(h, QStringLiteral("Cari_Kod"));
  const bool tarihDegisti = eski.Tarih.isValid() && eski.Tarih != valueOf(h, QStringLiteral("Tarih")).toDate();
  if (personelDegisti || cariDegisti || tarihDegisti) hareketler(c, h, no, tarihDegisti);

  if (!satirlar) return;
  // The lines changed in statements: their shares are made again and the
  // grid reads them anew on the line it stood on.
  b.Toplamlari_Yeniden_Kur();
  Dataset& s = b.TableSatis_Alt_Irs;
  if (s.active() && !s.editing()) {
    const QVariant yerinde = s.isEmpty() ? QVariant() : valueOf(s, QStringLiteral("Kayit_No"));
    s.requery();
    if (yerinde.isValid()) s.locate(QStringLiteral("Kayit_No"), yerinde);
  }
}

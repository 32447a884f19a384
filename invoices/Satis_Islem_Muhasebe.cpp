#include "invoices/Satis_Islem_Muhasebe.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <utility>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "platform/Database.h"
#include "platform/Dialect.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The kinds of the invoice's voucher lines: the header's five, then those of
// the payment rows.
const QString kFatMuh = QStringLiteral("FATMUH");
const QString kFatKasaMuh = QStringLiteral("FATKASAMUH");
const QString kFatKasaKrsMuh = QStringLiteral("FATKASAKRSMUH");
const QString kFatKdv = QStringLiteral("FATKDV");
const QString kFatKrsKod = QStringLiteral("FATKRS_KOD");
const QString kFatAna = QStringLiteral("FATANA");
const QString kFatOdeme = QStringLiteral("FATODEME");
const QString kFatKoms = QStringLiteral("FATKOMS");
// The re-rating's discount line on each counter account of the lines.
const QString kFatIndKod = QStringLiteral("FATIND_KOD");

// The invoice's voucher: its document key and kind, as the voucher
// routines find it.
struct Fis {
  int no = 0;
  QString tur;
};
Fis fisi(Ticari_Belge& belge) {
  return {int(belge.kayitNo()), textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"))};
}

// Removes the voucher's line of the code and kind; an empty code has none.
void sil(const Fis& f, const QString& kod, const QString& tip) {
  if (kod.trimmed().isEmpty()) return;
  DataModule2->Fis_Satir_Sil(f.no, f.tur, kod, tip);
}

// A grouping of the invoice's rows by two code columns (`sql` with "%1"
// where the filter goes). `sutunlar` names the columns a filter may use: the
// column put into the statement is never the caller's text.
std::vector<Muhasebe_Grubu> grupla(Ticari_Belge& belge, const QString& sql, const QStringList& sutunlar,
                                   const QString& tablo, const QString& deger, const QString& sutun) {
  std::vector<Muhasebe_Grubu> gruplar;
  const qint64 no = belge.kayitNo();
  if (no <= 0) return gruplar;
  SqlParams p{{QStringLiteral("no"), no}};
  QString filtre;
  if (!deger.isEmpty()) {
    QString ad;
    for (const QString& s : sutunlar)
      if (s.compare(sutun, Qt::CaseInsensitive) == 0) ad = s;
    if (ad.isEmpty()) return gruplar;
    filtre = QStringLiteral(" And %1.%2 = :kod").arg(tablo, ad);
    p.push_back({QStringLiteral("kod"), deger});
  }
  Connection& c = belge.connection();
  QSqlQuery& q = c.run(sql.arg(filtre), p);
  while (q.next())
    gruplar.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(),
                       q.value(4).toDouble()});
  c.release(q);
  return gruplar;
}

// The whole number of the invoice as the voucher's descriptions give it.
QString faturaNo(Dataset& h) { return QString::number(std::llround(numberOf(h, QStringLiteral("Fatura_No")))); }

// The condition on the voucher's lines of the given kinds, its values bound
// into p besides the document's kind and key.
QString fisKosulu(const Fis& f, const QStringList& tipler, SqlParams& p) {
  p.push_back({QStringLiteral("tur"), f.tur});
  p.push_back({QStringLiteral("no"), f.no});
  QStringList yerler;
  for (int i = 0; i < tipler.size(); ++i) {
    yerler << QStringLiteral(":t%1").arg(i);
    p.push_back({QStringLiteral("t%1").arg(i), tipler.at(i)});
  }
  return QStringLiteral("a.Islem_No = f.Kayit_No And f.Balmo_Islem_Turu = :tur And f.Balmo_Kayit_No = :no "
                        "And a.Tip_Kod In (%1)")
      .arg(yerler.join(QLatin1Char(',')));
}

// The voucher's lines of the given kinds, as (code, kind).
std::vector<std::pair<QString, QString>> fisSatirlari(Ticari_Belge& belge, const Fis& f, const QStringList& tipler) {
  std::vector<std::pair<QString, QString>> satirlar;
  SqlParams p;
  const QString kosul = fisKosulu(f, tipler, p);
  Connection& c = belge.connection();
  QSqlQuery& q =
      c.run(QStringLiteral("Select a.Kod, a.Tip_Kod From Fis_Alt a, Fis_Ana f Where ") + kosul +
                QStringLiteral(" Order By a.Kayit_No"),
            p);
  while (q.next()) satirlar.emplace_back(q.value(0).toString(), q.value(1).toString());
  c.release(q);
  return satirlar;
}

// Debits less credits of the voucher's lines of every kind the invoice
// writes: the header's, the payment rows' and the re-rating's.
double fark(Connection& c, const Fis& f) {
  SqlParams p;
  const QString kosul = fisKosulu(
      f, {kFatMuh, kFatKasaMuh, kFatKasaKrsMuh, kFatKdv, kFatKrsKod, kFatAna, kFatOdeme, kFatKoms, kFatIndKod}, p);
  return c.scalarOnce(QStringLiteral("Select Sum(COALESCE(a.Borc, 0) - COALESCE(a.Alacak, 0)) From Fis_Alt a, "
                                     "Fis_Ana f Where ") +
                          kosul,
                      p)
      .toDouble();
}

// The voucher as the save left it, weighed once the save has ended (a
// header save posts payment rows, and each writes its lines), and only when
// it stands: debits that miss the credits are told, the lines stay as
// written. The rounding, the VAT discount, VAT kept apart from the total
// and special consumption tax leave the invoice's total apart from its
// lines.
void farkiBildir(Ticari_Belge& belge, const Fis& f, const QString& n) {
  static QSet<QString> bekleyenler;
  const QString anahtar = f.tur + QLatin1Char('/') + QString::number(f.no);
  if (bekleyenler.contains(anahtar)) return;
  bekleyenler.insert(anahtar);
  Connection* c = &belge.connection();
  afterSave([anahtar] { bekleyenler.remove(anahtar); });
  afterCommit([c, f, n] {
    if (!c->hasTable(QStringLiteral("Fis_Alt")) || !c->hasTable(QStringLiteral("Fis_Ana"))) return;
    const double d = fark(*c, f);
    if (std::fabs(d) < 0.005) return;
    notice(QStringLiteral("%1 Numaralı Faturanın Muhasebe Fişinde Borç ile Alacak Arasında %2 Fark Var...!")
               .arg(n, QLocale(QLocale::Turkish, QLocale::Turkey).toString(d, 'f', 2)),
           QStringLiteral("Muhasebe Fişi Farkı"), 3);
  });
}

// The voucher's upkeep against the header as its edit began.
void fisBakimi(Ticari_Belge& belge, const Fis& f) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  const Ticari_Belge::Baslik_Onceki& eski = belge.baslikOnceki();
  const QString muhKod = textOf(h, QStringLiteral("Muh_Kod"));
  if (!eski.Muh_Kod.isEmpty() && eski.Muh_Kod != muhKod) {
    sil(f, eski.Muh_Kod, kFatMuh);
    sil(f, eski.Muh_Kod, kFatKasaKrsMuh);
    DataModule2->Fis_Satir_Kod_Degistir(f.no, f.tur, eski.Muh_Kod, kFatAna, muhKod);
  }
  const QString kasaMuhKod = textOf(h, QStringLiteral("Kasa_Muh_Kod"));
  if (!eski.Kasa_Muh_Kod.isEmpty() && eski.Kasa_Muh_Kod != kasaMuhKod) sil(f, eski.Kasa_Muh_Kod, kFatKasaMuh);
  if (eski.Muhasebe_Enteg == kTrue && belge.profil().Muhasebe_Enteg != kTrue) {
    // Accounting switched off: every line of the invoice's kinds goes, the
    // payment rows' and the re-rating's too, whatever code it stands on.
    for (const auto& [kod, tip] : fisSatirlari(belge, f,
                                               {kFatMuh, kFatKasaKrsMuh, kFatAna, kFatKasaMuh, kFatOdeme, kFatKoms,
                                                kFatKdv, kFatKrsKod, kFatIndKod}))
      sil(f, kod, tip);
  }
}

// Drops the line of a code the current line or a deleted one left, when no
// line of the invoice uses it any more.
void birakilanKod(Ticari_Belge& belge, const QString& eski, const QString& yeni, const QString& sutun,
                  const QString& tip) {
  if (eski.isEmpty() || eski == yeni) return;
  if (!Satir_Muhasebe_Grupla(belge, eski, sutun).empty()) return;
  sil(fisi(belge), eski, tip);
}

// Whether the document writes its line or header itself (fills, copies,
// re-posts): the code-field rule stands aside.
bool belgeYaziyor(const Ticari_Belge& belge) {
  return belge.satirKontrolleriAtlanir() || belge.kendiniYaziyor() || belge.satirKopyalaniyor() ||
         belge.suruyor(Belge_Islemi::Satir_Doldurma);
}

void kodKurali(Ticari_Belge& belge, Dataset& d, const char* ad) {
  d.field(QLatin1String(ad)).onChange = [&belge](Field& alan) {
    if (!belgeYaziyor(belge)) accountCodeFieldRule(alan);
  };
}

}  // namespace

std::vector<Muhasebe_Grubu> Satir_Muhasebe_Grupla(Ticari_Belge& belge, const QString& deger, const QString& sutun) {
  const QString sql =
      QStringLiteral("Select Satis_Alt.Kdv_Muh_Kod, Satis_Alt.Krs_Muh_Kod, Sum(Kdv), Sum(TLTutar), Sum(Kalan) "
                     "From Satis_Alt Where Satis_Alt.Islem_No = :no%1 "
                     "Group By Satis_Alt.Kdv_Muh_Kod, Satis_Alt.Krs_Muh_Kod Order By ") +
      Dialect::orderKey(QStringLiteral("Satis_Alt.Kdv_Muh_Kod")) + QLatin1Char(',') +
      Dialect::orderKey(QStringLiteral("Satis_Alt.Krs_Muh_Kod"));
  return grupla(belge, sql, {QStringLiteral("Kdv_Muh_Kod"), QStringLiteral("Krs_Muh_Kod")},
                QStringLiteral("Satis_Alt"), deger, sutun);
}

std::vector<Muhasebe_Grubu> Odeme_Muhasebe_Grupla(Ticari_Belge& belge, const QString& deger, const QString& sutun) {
  const QString sql =
      QStringLiteral("Select k.Muhasebe_Kodu, k.Krs_Muhs_Kodu, Sum(COALESCE(k.Banka_Yatan, 0) * i.Kur), "
                     "Sum(k.TLTutar), Sum(COALESCE(k.TLTutar, 0) - COALESCE(k.Banka_Yatan, 0) * i.Kur) "
                     "From Kapali_Fatura k, Islem_Kur i Where k.Islem_No = :no And i.Islem_No = k.Islem_No "
                     "And i.Kisaltma = k.Doviz%1 Group By k.Muhasebe_Kodu, k.Krs_Muhs_Kodu Order By ") +
      Dialect::orderKey(QStringLiteral("k.Muhasebe_Kodu")) + QLatin1Char(',') +
      Dialect::orderKey(QStringLiteral("k.Krs_Muhs_Kodu"));
  return grupla(belge, sql, {QStringLiteral("Muhasebe_Kodu"), QStringLiteral("Krs_Muhs_Kodu")}, QStringLiteral("k"),
                deger, sutun);
}

void Muhasebe_Fisi_Yaz(Ticari_Belge& belge) {
  if (belge.kayitNo() <= 0) return;
  Dataset& h = belge.TableSatis_Isl_Irs;
  const Fis f = fisi(belge);
  fisBakimi(belge, f);
  const Islem_Turu_Kurali* kural = islemTuruKurali(f.tur);
  if (!kural || kural->cariTarafi == CariTarafi::Yok || belge.profil().Muhasebe_Enteg != kTrue) return;

  // Each line's amount goes to the column the sale side gives it (borcta:
  // debit) and to the other one on the purchase side.
  const bool satis = kural->cariTarafi == CariTarafi::Satis;
  const QDateTime tarih = valueOf(h, QStringLiteral("Tarih")).toDateTime();
  const QString n = faturaNo(h);
  // The lines in the order they are written; those that hold their
  // values already are left alone, in one write of the voucher.
  std::vector<Fis_Satiri> satirlar;
  auto yaz = [&](const QString& kod, const QString& tip, double tutar, bool borcta, const QString& aciklama) {
    const bool borc = borcta == satis;
    satirlar.push_back({kod, tip, borc ? tutar : 0, borc ? 0 : tutar, n + aciklama});
  };
  const QString muhKod = textOf(h, QStringLiteral("Muh_Kod"));
  const QString pesinatKur = textOf(h, QStringLiteral("Pesinat_Kur"));
  const double pesinat = numberOf(h, QStringLiteral("Pesinat"));
  // The down payment in local money at the invoice's rates.
  const double p = pesinat == 0 || pesinatKur.isEmpty() || pesinatKur == Yerel_Para_Kodu
                       ? pesinat
                       : belge.Belge_Doviz_Cevir(Yerel_Para_Kodu, pesinatKur, pesinat);
  yaz(muhKod, kFatMuh, numberOf(h, QStringLiteral("Genel_Toplam")), true, QStringLiteral(" Numaralı Fatura"));
  yaz(textOf(h, QStringLiteral("Kasa_Muh_Kod")), kFatKasaMuh, p, true, QStringLiteral(" Numaralı Faturaya Ait Kasa"));
  yaz(muhKod, kFatKasaKrsMuh, p, false,
      satis ? QStringLiteral(" Numaralı Faturaya Ait Karşı Kasa Kodu")
            : QStringLiteral(" Numaralı Faturaya Ait Karşı Kasa Muh."));
  const Muh_Kod_Toplamlari toplamlar = vatAndCounterTotals(belge);
  for (const Muh_Kod_Toplami& t : toplamlar.kdv)
    yaz(t.Kod, kFatKdv, t.Kalan, false, QStringLiteral(" Numaralı Faturaya Ait Kdv"));
  for (const Muh_Kod_Toplami& t : toplamlar.krs)
    yaz(t.Kod, kFatKrsKod, t.Kalan, false, QStringLiteral(" Numaralı Faturaya Ait Karşı Kod"));
  DataModule2->Fis_Satirlarini_Yaz(f.no, f.tur, tarih, QStringLiteral("Mahsup"), satirlar);

  farkiBildir(belge, f, n);
}

void Satir_Muhasebe_Sonrasi(Ticari_Belge& belge) {
  // The engine's own posts write a line back with its codes.
  if (belge.satirKontrolleriAtlanir()) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  const Satir_Onceki& o = belge.onceki();
  birakilanKod(belge, o.Krs_Muh_Kod, textOf(s, QStringLiteral("Krs_Muh_Kod")), QStringLiteral("Krs_Muh_Kod"),
               kFatKrsKod);
  birakilanKod(belge, o.Krs_Muh_Kod, textOf(s, QStringLiteral("Krs_Muh_Kod")), QStringLiteral("Krs_Muh_Kod"),
               kFatIndKod);
  birakilanKod(belge, o.Kdv_Muh_Kod, textOf(s, QStringLiteral("Kdv_Muh_Kod")), QStringLiteral("Kdv_Muh_Kod"), kFatKdv);
}

void Satir_Silme_Muhasebe(Ticari_Belge& belge) {
  const Satir_Onceki& o = belge.onceki();
  birakilanKod(belge, o.Krs_Muh_Kod, QString(), QStringLiteral("Krs_Muh_Kod"), kFatKrsKod);
  birakilanKod(belge, o.Krs_Muh_Kod, QString(), QStringLiteral("Krs_Muh_Kod"), kFatIndKod);
  birakilanKod(belge, o.Kdv_Muh_Kod, QString(), QStringLiteral("Kdv_Muh_Kod"), kFatKdv);
}

void Muh_Kod_Alanlarini_Bagla(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  kodKurali(belge, belge.TableSatis_Isl_Irs, "Muh_Kod");
  kodKurali(belge, belge.TableSatis_Isl_Irs, "Kasa_Muh_Kod");
  kodKurali(belge, belge.TableSatis_Alt_Irs, "Kdv_Muh_Kod");
  kodKurali(belge, belge.TableSatis_Alt_Irs, "Krs_Muh_Kod");
}

void Odeme_Muh_Kod_Alanlarini_Bagla(Ticari_Belge& belge, Dataset& odemeler) {
  kodKurali(belge, odemeler, "Muhasebe_Kodu");
  kodKurali(belge, odemeler, "Krs_Muhs_Kodu");
}

void Fatura_Fis_Satirlarini_Sil(Ticari_Belge& b) {
  Connection& c = b.connection();
  if (!c.hasTable(QStringLiteral("Fis_Alt")) || !c.hasTable(QStringLiteral("Fis_Ana"))) return;
  const QString tur = textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  const int no = int(b.kayitNo());
  SqlParams p{{QStringLiteral("tur"), tur}, {QStringLiteral("no"), no}};
  QStringList yerler;
  const char* tipler[] = {"FATMUH", "FATKASAMUH", "FATKASAKRSMUH", "FATKDV", "FATKRS_KOD",
                          "FATIND_KOD", "FATANA", "FATODEME", "FATKOMS"};
  for (const char* t : tipler) {
    yerler << QStringLiteral(":t%1").arg(yerler.size());
    p.push_back({QStringLiteral("t%1").arg(yerler.size() - 1), QLatin1String(t)});
  }
  std::vector<std::pair<QString, QString>> satirlar;
  QSqlQuery& q = c.run(QStringLiteral("Select a.Kod, a.Tip_Kod From Fis_Alt a, Fis_Ana f Where a.Islem_No = f.Kayit_No "
                                      "And f.Balmo_Islem_Turu = :tur And f.Balmo_Kayit_No = :no And a.Tip_Kod In (%1) "
                                      "Order By a.Kayit_No")
                           .arg(yerler.join(QLatin1Char(','))),
                       p);
  while (q.next()) satirlar.emplace_back(q.value(0).toString(), q.value(1).toString());
  c.release(q);
  for (const auto& [kod, tip] : satirlar) DataModule2->Fis_Satir_Sil(no, tur, kod, tip);
}

namespace {

// The lines of the payment groups: FATODEME on each group's payment account
// with what the bank does not pay (TLTutar less Banka_Yatan at the rate),
// FATKOMS on its second account with the bank's amount, and FATANA on the
// invoice's own account with the groups' TLTutar. FATODEME and FATKOMS take
// the side the invoice's account takes in FATMUH (debit on the sale side),
// FATANA the other one. A line of 0 goes (a payment without a card part has
// no FATKOMS; no payment row left, no FATANA).
void odemeSatirlariniYaz(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  const Fis f = fisi(belge);
  const Islem_Turu_Kurali* kural = islemTuruKurali(f.tur);
  if (!kural || kural->cariTarafi == CariTarafi::Yok) return;
  const bool satis = kural->cariTarafi == CariTarafi::Satis;
  const QDateTime tarih = valueOf(h, QStringLiteral("Tarih")).toDateTime();
  const QString n = faturaNo(h);
  auto yaz = [&](const QString& kod, const QString& tip, double tutar, bool borcta, const QString& aciklama) {
    const bool borc = borcta == satis;
    DataModule2->Fis_Satir_Yaz(f.no, f.tur, tarih, QStringLiteral("Mahsup"), kod, borc ? tutar : 0, borc ? 0 : tutar,
                               QStringLiteral("TL"), tip, n + aciklama);
  };
  double toplam = 0;
  for (const Muhasebe_Grubu& g : Odeme_Muhasebe_Grupla(belge)) {
    yaz(g.Mal_Kodu, kFatOdeme, g.Kalan, true, QStringLiteral(" Numaralı Fatura Ödeme"));
    yaz(g.Mal_Adi, kFatKoms, g.Miktar, true, QStringLiteral(" Numaralı Fatura Komisyon"));
    toplam += g.TLTutar;
  }
  yaz(textOf(h, QStringLiteral("Muh_Kod")), kFatAna, toplam, false, QStringLiteral(" Numaralı Fatura"));
  farkiBildir(belge, f, n);
}

// Drops the line of a payment code the current row left or took along,
// when no payment row of the invoice uses it any more.
void birakilanOdemeKodu(Ticari_Belge& belge, const QString& eski, const QString& yeni, const QString& sutun,
                        const QString& tip) {
  if (eski.isEmpty() || eski == yeni) return;
  if (!Odeme_Muhasebe_Grupla(belge, eski, sutun).empty()) return;
  sil(fisi(belge), eski, tip);
}

// The payment rows' lines are written while the profile keeps the
// invoice's voucher and the invoice stands (a cancelled one keeps none).
bool odemeFisiYazilir(Ticari_Belge& belge) {
  return belge.profil().Muhasebe_Enteg == kTrue && !belge.iptal();
}

}  // namespace

void Odeme_Muhasebe_Sonrasi(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  if (belge.kayitNo() <= 0) return;
  Dataset& k = fatura.TableKapali_Fatura;
  const bool satir = k.active() && !k.isEmpty();
  birakilanOdemeKodu(belge, fatura.Onceki_Muhasebe_Kodu, satir ? textOf(k, QStringLiteral("Muhasebe_Kodu")) : QString(),
                     QStringLiteral("Muhasebe_Kodu"), kFatOdeme);
  birakilanOdemeKodu(belge, fatura.Onceki_Krs_Muhs_Kodu, satir ? textOf(k, QStringLiteral("Krs_Muhs_Kodu")) : QString(),
                     QStringLiteral("Krs_Muhs_Kodu"), kFatKoms);
  if (odemeFisiYazilir(belge)) odemeSatirlariniYaz(belge);
}

void Odeme_Silme_Muhasebe(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  if (belge.kayitNo() <= 0) return;
  birakilanOdemeKodu(belge, fatura.Onceki_Muhasebe_Kodu, QString(), QStringLiteral("Muhasebe_Kodu"), kFatOdeme);
  birakilanOdemeKodu(belge, fatura.Onceki_Krs_Muhs_Kodu, QString(), QStringLiteral("Krs_Muhs_Kodu"), kFatKoms);
  if (!belge.odemeSatiriVar()) {
    sil(fisi(belge), textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Muh_Kod")), kFatAna);
    return;
  }
  // The rows left are written again at once: the groups that lost the row
  // and FATANA hold what the rows now give, whatever follows the delete.
  if (odemeFisiYazilir(belge)) odemeSatirlariniYaz(belge);
}

/*
 * Builds, runs and shows a sales and purchase analysis from the criteria a user picks. The
 * criteria window collects its controls into a SatisGrafikSecim, the free function
 * Analiz_Sorgusu_Hazirla turns that into SQL text with bound values, and the window opens it as a
 * dataset and hands it to the result window. A small second dialog edits the stock options, which
 * live in a global that the criteria window copies into each selection. The statement builder
 * touches no database, so text and parameters can be examined without running them. The query must
 * be prepared before the result window is created, since that window receives the dataset and its
 * column names.
 */
#include "reports/Satis_Grafik.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ReportFrame.h"
#include "common/StokRaporKriter.h"
#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "reports/Satis_Grafik_Ciz.h"

// Shared state of the stock options: the options dialog loads its boxes from here and writes them
// back on closing, and secim() copies the whole set into the selection. The choices therefore
// outlast both windows while the program runs.
GrafikStokSecenekleri Grafik_Stok_Secenekleri;
// Set by the window's constructor and cleared by its destructor, so it is null while no such
// window exists.
TFormSatis_Grafik* FormSatis_Grafik = nullptr;

namespace {

const QString kSgBaslik = QStringLiteral("İşlem Analizi");
// The suffix of the stored texts of the group dates.
const QString kSgHam = QStringLiteral("_Ham");

// The comparisons of "Stok Kalan Miktarı" after "Hepsi": the only operator
// texts the statement takes.
const QStringList& sgIslecler() {
  // One list serves both the combo box of the options dialog and the check in the statement
  // builder, so an operator added here is offered and accepted at once.
  static const QStringList ops{QStringLiteral("="), QStringLiteral("<="), QStringLiteral(">="),
                               QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<>")};
  return ops;
}

const QStringList& sgAileler() {
  // The order is part of the contract: analizAileMetni() indexes this list by the enum's value,
  // and secim() casts the combo box position back to AnalizAilesi. Moving an entry without the
  // enum would run one family under another's caption.
  static const QStringList a{QStringLiteral("Satış"),      QStringLiteral("Alış"),
                             QStringLiteral("Satış İade"), QStringLiteral("Alış İade"),
                             QStringLiteral("Verilen Proforma Fatura"), QStringLiteral("Bütün İşlemler")};
  return a;
}

// The document kinds (Satis_Islem.Islem_Turu) of a family.
QStringList sgAileTurleri(AnalizAilesi aile) {
  // The result becomes the "in" list on Satis_Islem.Islem_Turu. Butun falls through to the empty
  // list, which SgSorgu::liste() treats as no restriction.
  switch (aile) {
    case AnalizAilesi::Satis: return {Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Express_Kasa};
    case AnalizAilesi::SatisIade:
      return {Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Perakende_Satis_Iade, Islem_Express_Iade};
    case AnalizAilesi::Alis: return {Islem_Faturali_Alis};
    case AnalizAilesi::AlisIade: return {Islem_Faturali_Alis_Iade};
    case AnalizAilesi::Proforma: return {Islem_Verilen_Proforma_Fatura};
    case AnalizAilesi::Butun: break;
  }
  return {};
}

QString sgDatePart(const char* unit) {
  // The cast makes the part a whole number for display and comparison. The same unit gives the
  // same text each time, which matters because a selected expression has to match its Group By
  // entry. For "week" the result is Cast(date_part('week', Satis_Alt.Tarih) As Integer).
  return QStringLiteral("Cast(date_part('%1', Satis_Alt.Tarih) As Integer)").arg(QLatin1String(unit));
}

// The statement under construction: select, group and order lists, the
// conditions and the bound values.
class SgSorgu {
 public:
  // These lists are joined into the statement at the very end, so clauses may be collected in any
  // order. Within a list the order counts: secilen fixes the column order and sira the sort
  // priority.
  QStringList secilen, grup, sira, kosul;
  SqlParams params;
  // alanlar holds the field names in select order. tarihler holds the names among them that are
  // Min or Max of a date and need converting on SQLite.
  QStringList alanlar, tarihler;

  // A column shown under its field name (quoted, so that both engines give
  // the name as spelled).
  void sec(const QString& ifade, const QString& alan) {
    // The window's Analiz_Sorgusu_Hazirla() searches for exactly this spelling, As "name" with one
    // space before it, when it renames date columns. A change to the spacing or quoting here must
    // be made there too.
    secilen << ifade + QStringLiteral(" As \"") + alan + QLatin1Char('"');
    alanlar << alan;
  }
  // A grouping column: shown, grouped and, when asked, ordered by.
  void grupla(const QString& ifade, const QString& alan, bool sirala) {
    sec(ifade, alan);
    // The expression itself is grouped and sorted by, not its alias, so the clauses do not depend
    // on how an engine resolves a shown name that equals a column name.
    grup << ifade;
    if (sirala) sira << ifade;
  }
  QString bagla(const QVariant& value) {
    // The name comes from the number of values bound so far: the first is p0, the next p1.
    // Appending straight away keeps the names unique, and the returned text, such as :p0, must end
    // up in the statement.
    const QString name = QStringLiteral("p%1").arg(params.size());
    params.append({name, value});
    return QLatin1Char(':') + name;
  }
  void kosulEkle(const QString& metin) { kosul << metin; }
  void aralik(const QString& kolon, const QString& ilk, const QString& son) {
    // Both ends are inclusive and independent: an empty bound leaves that side open, and two empty
    // ones add no condition.
    if (!ilk.isEmpty()) kosul << kolon + QStringLiteral(">=") + bagla(ilk);
    if (!son.isEmpty()) kosul << kolon + QStringLiteral("<=") + bagla(son);
  }
  void liste(const QString& kolon, const QStringList& degerler, bool haric = false) {
    // Nothing ticked means no filter, rather than an empty "in ()" list.
    if (degerler.isEmpty()) return;
    QStringList names;
    // Each value gets its own parameter. Two values on an empty builder give "kolon in (:p0,:p1)",
    // or "not in" when haric is set.
    for (const QString& d : degerler) names << bagla(d);
    kosul << kolon + (haric ? QStringLiteral(" not in (") : QStringLiteral(" in (")) + names.join(QLatin1Char(',')) +
                 QLatin1Char(')');
  }
  void sayiAraligi(const char* unit, int ilk, int son) {
    // Zero is the spin boxes' lowest value and stands for an open side. Both bounds apply
    // together, so 3 and 5 keep parts 3, 4 and 5, while a first value above the last matches no
    // line.
    if (ilk > 0) kosul << sgDatePart(unit) + QStringLiteral(">=") + bagla(ilk);
    if (son > 0) kosul << sgDatePart(unit) + QStringLiteral("<=") + bagla(son);
  }
};

}  // namespace

// QStringList::value() returns an empty text for a position outside the list instead of failing.
QString analizAileMetni(AnalizAilesi aile) { return sgAileler().value(int(aile)); }

// Translates a selection into text, parameters and field names without running anything. Columns
// and groupings come first, then measures, then conditions, and the joins last because some are
// found by searching the text already built. Throws UserError for a stock comparison that is not
// in sgIslecler().
AnalizSorgusu Analiz_Sorgusu_Hazirla(const SatisGrafikSecim& s) {
  SgSorgu q;
  const GrafikStokSecenekleri& st = s.stok;
  // The stock on hand at the average price needs the remaining quantity
  // among the groupings: without "Kalan Mal" it is not offered.
  const bool ortalamaEnvanter = s.urun && st.kalanMal && st.ortalamayaGore;

  // The card's own columns follow its code: taken once per group (Max)
  // rather than grouped by, so that the rows are sorted by the code alone.
  const auto kartin = [&s](const char* kolon) {
    // Max changes nothing in the value, as one group holds a single Mal_Kodu and its card columns
    // are the same on each joined line. It only satisfies the rule that an ungrouped column must
    // be aggregated.
    const QString k = QStringLiteral("Stok.") + QLatin1String(kolon);
    return s.urun ? QStringLiteral("Max(") + k + QLatin1Char(')') : k;
  };
  if (s.urun) {
    // The product comes first in the sort list, so with several groupings ticked the rows run by
    // product, then by the later ones in the order they are added below.
    q.grupla(QStringLiteral("Stok.Mal_Kodu"), QStringLiteral("Mal_Kodu"), true);
    q.sec(kartin("Mal_Adi"), QStringLiteral("Mal_Adi"));
    if (st.kalanMal) q.sec(kartin("Kalan_Mal"), QStringLiteral("Kalan_Mal"));
    if (st.toplamCikan) q.sec(kartin("Cikan_Mal"), QStringLiteral("Cikan_Mal"));
    if (st.toplamGiren) q.sec(kartin("Gelen_Mal"), QStringLiteral("Gelen_Mal"));
    if (st.kritik) q.sec(kartin("Kritik"), QStringLiteral("Kritik"));
  }
  if (s.urunGrubu) q.grupla(QStringLiteral("Stok.Mal_Grubu"), QStringLiteral("Mal_Grubu"), true);
  if (s.model) q.grupla(QStringLiteral("Stok.Model"), QStringLiteral("Model"), true);
  if (s.plasiyer) {
    q.grupla(QStringLiteral("Satis_Alt.Personel"), QStringLiteral("Personel"), true);
    // The names are grouped because a selected column must be grouped or aggregated. They are left
    // out of the sort, which the code before them already settles. The reference and account names
    // below follow the same pattern.
    q.grupla(QStringLiteral("Eleman.Eleman_Adi"), QStringLiteral("Eleman_Adi"), false);
    q.grupla(QStringLiteral("Eleman.Eleman_Soyadi"), QStringLiteral("Eleman_Soyadi"), false);
  }
  if (s.marka) q.grupla(QStringLiteral("Stok.Marka"), QStringLiteral("Marka"), true);
  if (s.depo) q.grupla(QStringLiteral("Satis_Alt.Depo"), QStringLiteral("Depo"), true);
  if (s.referans) {
    q.grupla(QStringLiteral("Satis_Islem.Referans_No"), QStringLiteral("Referans_No"), true);
    q.grupla(QStringLiteral("Kayit_Kisi.Ad"), QStringLiteral("Ref_Ad"), false);
    q.grupla(QStringLiteral("Kayit_Kisi.Soyad"), QStringLiteral("Ref_Soyad"), false);
  }
  if (s.cariKod) {
    q.grupla(QStringLiteral("Musteri.Cari_Kod"), QStringLiteral("Cari_Kod"), true);
    q.grupla(QStringLiteral("Musteri.Ad"), QStringLiteral("Ad"), false);
    q.grupla(QStringLiteral("Musteri.Soyad"), QStringLiteral("Soyad"), false);
  }

  // The period, always last among the groupings. Weeks are ISO 8601 weeks,
  // counted within their ISO year (30.12.2024 is in week 1 of 2025).
  const bool ayir = !s.tarihleriBirlestir;
  if (s.periyot != AnalizPeriyodu::Gun) {
    // These are the first and last dates on which the group has lines, not the calendar limits of
    // the week, month or year. With merged dates they can span several years.
    q.sec(QStringLiteral("Min(Satis_Alt.Tarih)"), QStringLiteral("Baslangic_Tar"));
    q.sec(QStringLiteral("Max(Satis_Alt.Tarih)"), QStringLiteral("Bitis_Tar"));
    q.tarihler << QStringLiteral("Baslangic_Tar") << QStringLiteral("Bitis_Tar");
  }
  switch (s.periyot) {
    case AnalizPeriyodu::Hafta:
      // The ISO year must go with the ISO week. With the calendar year, 30.12.2024 would be filed
      // under week 1 of 2024, together with the lines of January 2024.
      if (ayir) q.grupla(sgDatePart("isoyear"), QStringLiteral("Yil"), true);
      q.grupla(sgDatePart("week"), QStringLiteral("Hafta"), true);
      break;
    case AnalizPeriyodu::Ay:
      if (ayir) q.grupla(sgDatePart("year"), QStringLiteral("Yil"), true);
      q.grupla(sgDatePart("month"), QStringLiteral("Ay"), true);
      break;
    // Merging has no effect here, since without the year there would be no period left to group
    // by.
    case AnalizPeriyodu::Yil: q.grupla(sgDatePart("year"), QStringLiteral("Yil"), true); break;
    case AnalizPeriyodu::Gun:
      // Either option drops the year and makes Tarih a day number from 1 to 31 instead of a date,
      // which is why it is not entered in tarihler. When the month is added below it sorts after
      // the day: day 1 of month 1, day 1 of month 2, then day 2 of month 1.
      if (s.tarihleriBirlestir || s.gunleriAyBazli) {
        q.grupla(sgDatePart("day"), QStringLiteral("Tarih"), true);
      } else {
        // The day whole: the lines of one day at any hour fall together.
        q.sec(QStringLiteral("Min(Satis_Alt.Tarih)"), QStringLiteral("Tarih"));
        q.tarihler << QStringLiteral("Tarih");
        // Grouping by the three parts removes the time of day, while the shown Tarih is the
        // earliest moment of that day. Year, month, day is also the order that sorts
        // chronologically.
        for (const char* unit : {"year", "month", "day"}) {
          q.grup << sgDatePart(unit);
          q.sira << sgDatePart(unit);
        }
      }
      if (s.gunleriAyBazli) q.grupla(sgDatePart("month"), QStringLiteral("Ay"), true);
      break;
  }

  // The measures; quantities in base units (a line in the card's base unit
  // without a Birim row of its own counts one to one).
  const QString miktar = QStringLiteral("Satis_Alt.Miktar*Coalesce(Birim.Miktar,1)");
  if (s.toplamMiktar) {
    q.sec(QStringLiteral("Sum(") + miktar + QLatin1Char(')'), QStringLiteral("Toplam_Miktar"));
    // Without birimlereGore the unit written on the line joins the grouping, so one product sold
    // by piece and by box gives two rows. With it the card's base unit is shown, taken by Max when
    // the product is grouped and grouped by otherwise.
    if (!s.birimlereGore)
      q.grupla(QStringLiteral("Satis_Alt.Miktar_Birim"), QStringLiteral("Birim"), false);
    else if (s.urun)
      q.sec(kartin("Birim"), QStringLiteral("Birim"));
    else
      q.grupla(QStringLiteral("Stok.Birim"), QStringLiteral("Birim"), false);
  }
  if (s.maxMiktar) q.sec(QStringLiteral("Max(") + miktar + QLatin1Char(')'), QStringLiteral("Max_Miktar"));
  if (s.minMiktar) q.sec(QStringLiteral("Min(") + miktar + QLatin1Char(')'), QStringLiteral("Min_Miktar"));
  if (s.ortMiktar) q.sec(QStringLiteral("Avg(") + miktar + QLatin1Char(')'), QStringLiteral("Avg_Miktar"));

  // Two flags choose one of four amount columns: local or own currency, with or without VAT. The
  // suffix chosen next uses the same two flags and must be kept in step, or a column would carry
  // the name of another amount.
  const QString tutar = s.kendiDoviz ? (s.kdvli ? QStringLiteral("Satis_Alt.Kalan_Kendi")
                                                : QStringLiteral("Satis_Alt.Kalan_Kdvsiz_Kendi"))
                                     : (s.kdvli ? QStringLiteral("Satis_Alt.Kalan") : QStringLiteral("Satis_Alt.TLTutar"));
  // Serves as the name of the total and as the ending of the other measures: own currency with VAT
  // gives Kalan_Kendi, Max_Kalan_Kendi, Min_Kalan_Kendi and Avg_Kalan_Kendi.
  const QString ek = s.kendiDoviz ? (s.kdvli ? QStringLiteral("Kalan_Kendi") : QStringLiteral("Kdvsiz_Kendi"))
                                  : (s.kdvli ? QStringLiteral("Kalan") : QStringLiteral("Kdvsiz_TL"));
  // Valuing the stock at the average price also brings in the average column itself, even if the
  // user did not tick it, and through fiyat the grouping by currency.
  const bool ortFiyat = s.ortFiyat || ortalamaEnvanter;
  const bool fiyat = s.toplamFiyat || s.maxFiyat || s.minFiyat || ortFiyat;
  if (s.toplamFiyat) q.sec(QStringLiteral("Sum(") + tutar + QLatin1Char(')'), ek);
  // Amounts of different currencies never meet in one row.
  if (fiyat && s.kendiDoviz) q.grupla(QStringLiteral("Satis_Alt.Fiyat_Kur"), QStringLiteral("Doviz"), true);
  // A unit price per line unit; a line of no quantity has none.
  const QString birimFiyat = tutar + QStringLiteral("/NullIf(Satis_Alt.Miktar,0)");
  if (s.maxFiyat) q.sec(QStringLiteral("Max(") + birimFiyat + QLatin1Char(')'), QStringLiteral("Max_") + ek);
  if (s.minFiyat) q.sec(QStringLiteral("Min(") + birimFiyat + QLatin1Char(')'), QStringLiteral("Min_") + ek);
  // The average over the base quantity; a group whose quantities sum to 0
  // has an empty average.
  const QString ortalama =
      QStringLiteral("Sum(") + tutar + QStringLiteral(")/NullIf(Sum(") + miktar + QStringLiteral("),0)");
  if (ortFiyat) q.sec(ortalama, QStringLiteral("Avg_") + ek);
  if (ortalamaEnvanter) {
    const QString ad = s.kendiDoviz ? (s.kdvli ? QStringLiteral("Ort_Kdvli_Kendi_Kalan") : QStringLiteral("Ort_Kdvsiz_Kendi_Kalan"))
                                    : (s.kdvli ? QStringLiteral("Ort_Kdvli_Kalan") : QStringLiteral("Ort_Kdvsiz_Kalan"));
    // Remaining stock times the average of the selected lines: 50 pieces at an average of 7 give
    // 350. An empty average leaves this value empty too.
    q.sec(kartin("Kalan_Mal") + QLatin1Char('*') + ortalama, ad);
  }
  // With all families together, sales, purchases and returns would otherwise be added into the
  // same row. The kind splits the rows but does not sort them.
  if (s.aile == AnalizAilesi::Butun) q.grupla(QStringLiteral("Satis_Alt.Islem_Turu"), QStringLiteral("Islem_Turu"), false);

  // The conditions.
  q.kosulEkle(QStringLiteral("Satis_Alt.Kayit_No>0"));
  q.kosulEkle(QStringLiteral("Satis_Alt.Mal_Kodu is not null"));
  if (!s.turler.isEmpty()) {
    QStringList names;
    for (const QString& t : s.turler) names << q.bagla(t);
    // A subquery rather than a join, so that a card with several matching Ozel_Kod3 rows does not
    // multiply its sales lines and inflate the sums.
    q.kosulEkle(QStringLiteral("Stok.Mal_Kodu ") + (s.turlerHaric ? QStringLiteral("not in") : QStringLiteral("in")) +
                QStringLiteral(" (Select Mal_Kodu from Stok_Ozel_Kod Where Ozel_Kod3 in (") +
                names.join(QLatin1Char(',')) + QStringLiteral("))"));
  }
  // A cancelled document carries Kalan_Banka 'True'; an empty one is not cancelled.
  if (s.iptallerGosterme)
    q.kosulEkle(QStringLiteral("Coalesce(Satis_Islem.Kalan_Banka,") + q.bagla(QStringLiteral("False")) +
                QStringLiteral(")<>") + q.bagla(QStringLiteral("True")));
  // These filters hold only while the product is grouped, matching the options button, which is
  // disabled when "Ürün" is unticked. Stored options then have no effect on the statement.
  if (s.urun) {
    if (st.kritikAltinda) q.kosulEkle(QStringLiteral("Stok.Kalan_Mal<=Stok.Kritik"));
    const QString islec = st.islec.trimmed();
    if (!islec.isEmpty() && islec != QLatin1String("Hepsi")) {
      // An operator cannot be a bound parameter and goes into the SQL as text, so only the listed
      // ones may pass. The quantity beside it is bound as usual.
      if (!sgIslecler().contains(islec))
        throw UserError(QStringLiteral("Stok kalan miktarı için geçersiz karşılaştırma: \"") + st.islec +
                            QStringLiteral("\". Hepsi, =, <=, >=, <, > veya <> seçiniz."),
                        kSgBaslik);
      q.kosulEkle(QStringLiteral("Stok.Kalan_Mal") + islec + q.bagla(st.miktar));
    }
  }
  q.aralik(QStringLiteral("Satis_Alt.Mal_Kodu"), s.stok1, s.stok2);
  q.aralik(QStringLiteral("Satis_Alt.Depo"), s.depo1, s.depo2);
  q.aralik(QStringLiteral("Satis_Alt.Grup"), s.grup1, s.grup2);
  q.aralik(QStringLiteral("Satis_Islem.Cari_Kod"), s.cari1, s.cari2);
  q.liste(QStringLiteral("Satis_Islem.Faturalandi"), s.fisTurleri);
  q.liste(QStringLiteral("Satis_Alt.Personel"), s.plasiyerler);
  q.aralik(QStringLiteral("Stok.Marka"), s.marka1, s.marka2);
  if (!s.islemTuru.isEmpty() && s.islemTuru != QLatin1String("Hepsi"))
    q.kosulEkle(QStringLiteral("Satis_Alt.Islem_Turu=") + q.bagla(s.islemTuru));
  // The number is the position in ComboBox4. 1 keeps cards not marked as produced, 2 keeps
  // produced cards that are also a component of another item, and 3 keeps produced cards that are
  // a component of none. 0 adds no condition.
  switch (s.urunTipi) {
    case 1:
      q.kosulEkle(QStringLiteral("(Stok.Uretilen_Mamul=") + q.bagla(QStringLiteral("False")) +
                  QStringLiteral(" or Stok.Uretilen_Mamul is Null)"));
      break;
    case 2:
    case 3:
      q.kosulEkle(QStringLiteral("Stok.Uretilen_Mamul=") + q.bagla(QStringLiteral("True")));
      // The null filter in the subquery matters for "not in": a single null among the values would
      // make the comparison unknown for the cards not found, and no row would come back.
      q.kosulEkle(QStringLiteral("Stok.Mal_Kodu ") + (s.urunTipi == 2 ? QStringLiteral("in") : QStringLiteral("not in")) +
                  QStringLiteral(" (Select Alt_Stok_Kodu From Urun_Agaci Where Alt_Stok_Kodu is not null)"));
      break;
    default: break;
  }
  if (s.tarih) {
    q.kosulEkle(QStringLiteral("Satis_Alt.Tarih>=") + q.bagla(dayBegins(s.ilk)));
    // The upper bound is strict, so the moment dayAfter() returns is itself excluded.
    q.kosulEkle(QStringLiteral("Satis_Alt.Tarih<") + q.bagla(dayAfter(s.son)));
  }
  // These ranges work on the parts alone and combine with the date range. Months 1 to 3 without a
  // date range take the first quarter of all years on record.
  q.sayiAraligi("day", s.gun1, s.gun2);
  q.sayiAraligi("week", s.hafta1, s.hafta2);
  q.sayiAraligi("month", s.ay1, s.ay2);
  // The transaction type from ComboBox3 counts only when all families are analysed. A single
  // family is limited by its document kinds instead, and s.islemTipi is not looked at.
  if (s.aile == AnalizAilesi::Butun) {
    if (s.islemTipi.isEmpty() || s.islemTipi == QLatin1String("Hepsi"))
      q.kosulEkle(QStringLiteral("Satis_Alt.Stok<>''"));
    else
      q.kosulEkle(QStringLiteral("Satis_Islem.Prof_Grubu=") + q.bagla(s.islemTipi));
  } else {
    q.liste(QStringLiteral("Satis_Islem.Islem_Turu"), sgAileTurleri(s.aile));
  }
  if (s.stokEntegre) q.kosulEkle(QStringLiteral("Satis_Alt.Stok=") + q.bagla(QStringLiteral("EVET")));
  if (s.cariEntegre)
    q.kosulEkle(QStringLiteral("Satis_Islem.Faturalandi in (Select Fis_Adi From Fis_Turu Where Cari_Entegre=") +
                q.bagla(QStringLiteral("True")) + QLatin1Char(')'));

  // The joins the statement needs.
  const bool fisTuruJoin = s.aile != AnalizAilesi::Proforma && s.aile != AnalizAilesi::Butun;
  // Searching the finished text keeps the joins in step with the conditions without a flag for
  // each one. Anything that refers to Satis_Islem or Birim.Miktar must therefore be added before
  // this point.
  const QString govde = q.secilen.join(QLatin1Char(',')) + q.kosul.join(QLatin1Char(' '));
  // The slip type, account and reference joins below refer to Satis_Islem in their On clauses, so
  // those cases force it even if no column or condition names it.
  const bool islem = fisTuruJoin || s.referans || s.cariKod || govde.contains(QLatin1String("Satis_Islem."));
  // True as soon as a quantity measure or an average price is selected. A report of amounts alone
  // does not join Birim and so does not apply the unit condition added below.
  const bool birim = govde.contains(QLatin1String("Birim.Miktar"));
  QString from = QStringLiteral(" From Satis_Alt Join Stok On Satis_Alt.Mal_Kodu=Stok.Mal_Kodu");
  if (islem) from += QStringLiteral(" Join Satis_Islem On Satis_Alt.Islem_No=Satis_Islem.Kayit_No");
  if (fisTuruJoin) from += QStringLiteral(" Join Fis_Turu On Fis_Turu.Fis_Adi=Satis_Islem.Faturalandi");
  if (birim) {
    from += QStringLiteral(" Left Join Birim On Birim.Mal_Kodu=Stok.Mal_Kodu and Birim.Birim=Satis_Alt.Miktar_Birim");
    // A unit the card cannot convert: the line is not counted.
    q.kosulEkle(QStringLiteral("(Birim.Miktar is not null or Satis_Alt.Miktar_Birim=Stok.Birim)"));
  }
  // This and the two joins below are inner joins: grouping by account, salesperson or reference
  // also drops the lines that have no matching record there.
  if (s.cariKod) from += QStringLiteral(" Join Musteri On Satis_Islem.Cari_Kod=Musteri.Cari_Kod");
  if (s.plasiyer) from += QStringLiteral(" Join Eleman On Satis_Alt.Personel=Eleman.Eleman_Kodu");
  if (s.referans) from += QStringLiteral(" Join Kayit_Kisi On Satis_Islem.Referans_No=Kayit_Kisi.Kayit_No");

  AnalizSorgusu out;
  out.sql = QStringLiteral("Select ") + q.secilen.join(QLatin1Char(',')) + from + QStringLiteral(" Where ") +
            q.kosul.join(QStringLiteral(" and "));
  if (!q.grup.isEmpty()) out.sql += QStringLiteral(" Group By ") + q.grup.join(QLatin1Char(','));
  if (!q.sira.isEmpty()) out.sql += QStringLiteral(" Order By ") + q.sira.join(QLatin1Char(','));
  out.params = q.params;
  // The names are in select order and are later passed to the result window for arranging its
  // columns.
  out.alanlar = q.alanlar;
  out.tarihler = q.tarihler;
  return out;
}

// ---------------------------------------------------------------------------
// The stock options dialog

TFormGrafik_Stok::TFormGrafik_Stok(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormGrafik_Stok"));
  setWindowTitle(QStringLiteral("Stok"));
  const auto box = [this](const char* name, const char* caption, bool on) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    return c;
  };
  // A reference, not a copy: the dialog opens with what the last closing stored. Nothing is
  // written back before hatirla().
  const GrafikStokSecenekleri& g = Grafik_Stok_Secenekleri;
  CheckBox1 = box("CheckBox1", "Kalan Mal", g.kalanMal);
  CheckBox2 = box("CheckBox2", "Toplam Giren", g.toplamGiren);
  CheckBox3 = box("CheckBox3", "Toplam Çıkan", g.toplamCikan);
  CheckBox4 = box("CheckBox4", "Kritik", g.kritik);
  CheckBox5 = box("CheckBox5", "Kritiğin Altın Düşenler", g.kritikAltinda);
  CheckBox6 = box("CheckBox6", "Ortalamaya Göre Envanter", g.kalanMal && g.ortalamayaGore);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItem(QStringLiteral("Hepsi"));
  ComboBox1->addItems(sgIslecler());
  // findText() gives -1 for a text not in the list, and the dialog then starts on "Hepsi".
  ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(g.islec)));
  dxCalcEdit1 = new QLineEdit(this);
  dxCalcEdit1->setObjectName(QStringLiteral("dxCalcEdit1"));
  // Turkish notation with one decimal: 1234.5 is shown as 1.234,5. hatirla() reverses this
  // notation, so the two must change together.
  dxCalcEdit1->setText(QLocale(QLocale::Turkish).toString(g.miktar, 'f', 1));
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("Kapat"), ButtonFocus::Takes);

  // The stock value at the average price multiplies the remaining
  // quantity: offered only while that is among the groupings.
  const auto ortalama = [this] {
    CheckBox6->setEnabled(CheckBox1->isChecked());
    if (!CheckBox1->isChecked()) CheckBox6->setChecked(false);
  };
  // The signal comes only on a change, so the first state has to be set by hand.
  ortalama();
  connect(CheckBox1, &QCheckBox::toggled, this, ortalama);

  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) layout->addWidget(c);
  auto* kalan = new QHBoxLayout;
  kalan->addWidget(namedLabel(this, "Label1", QStringLiteral("Stok Kalan Miktarı")));
  kalan->addWidget(ComboBox1);
  kalan->addWidget(dxCalcEdit1);
  layout->addLayout(kalan);
  layout->addWidget(BitBtn1, 0, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// Writes the boxes back into the shared options and is called from done(). The average valuation
// is stored only together with "Kalan Mal", the same rule the constructor and the statement
// builder apply.
void TFormGrafik_Stok::hatirla() {
  GrafikStokSecenekleri& g = Grafik_Stok_Secenekleri;
  g.kalanMal = CheckBox1->isChecked();
  g.toplamGiren = CheckBox2->isChecked();
  g.toplamCikan = CheckBox3->isChecked();
  g.kritik = CheckBox4->isChecked();
  g.kritikAltinda = CheckBox5->isChecked();
  g.ortalamayaGore = CheckBox1->isChecked() && CheckBox6->isChecked();
  g.islec = ComboBox1->currentText();
  QString t = dxCalcEdit1->text().trimmed();
  // The grouping points must go before the comma becomes the decimal point: 1.234,5 becomes 1234,5
  // and then 1234.5. In the other order the decimal point would be removed as well, giving 12345.
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  // A text that is not a number, or an empty box, keeps the previous quantity.
  if (ok) g.miktar = v;
}

// QDialog ends both accept() and reject() here, so the choices are kept however the dialog is
// dismissed, Esc included. They are stored before the base class finishes the dialog.
void TFormGrafik_Stok::done(int result) {
  hatirla();
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// The criteria window

TFormSatis_Grafik::TFormSatis_Grafik(QWidget* parent)
    : QDialog(parent), sorgu_(std::make_unique<Dataset>(&DataModule1->ADOZNT)) {
  setObjectName(QStringLiteral("FormSatis_Grafik"));
  setWindowTitle(kSgBaslik);
  FormSatis_Grafik = this;
  sorgu_->name = QStringLiteral("QueryStok_Islem");

  const auto check = [this](const char* name, const char* caption, bool on = false) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    return c;
  };
  const auto combo = [this](const char* name, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
  };
  const auto spin = [this](const char* name, int max) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QLatin1String(name));
    // Zero is the resting value and means no limit for that side of the range.
    s->setRange(0, max);
    return s;
  };
  const auto dugme = [this](const char* name, const QString& tip) {
    return speedButton(this, name, QStringLiteral("…"), tip);
  };

  CheckBox2 = check("CheckBox2", "Tarih");
  DateTimePicker1 = dateEdit(this, "DateTimePicker1");
  DateTimePicker2 = dateEdit(this, "DateTimePicker2");
  DateTimePicker1->setDate(QDate::currentDate());
  DateTimePicker2->setDate(QDate::currentDate());
  // Only the picker is created here. Its edit box and its tick list are separate widgets that the
  // layout code below puts in neighbouring rows.
  fisTuru = std::make_unique<MultiPick>(this, fisTurleri(false), "ComBoBox2", "CheckListBox2");
  Edit1 = upperCaseEdit(this, "Edit1");
  Edit2 = upperCaseEdit(this, "Edit2");
  Edit5 = readOnlyEdit(this, "Edit5");
  Edit6 = readOnlyEdit(this, "Edit6");
  Edit3 = upperCaseEdit(this, "Edit3");
  Edit4 = upperCaseEdit(this, "Edit4");
  Edit14 = upperCaseEdit(this, "Edit14");
  Edit15 = upperCaseEdit(this, "Edit15");
  Edit8 = upperCaseEdit(this, "Edit8");
  Edit7 = upperCaseEdit(this, "Edit7");
  Edit9 = upperCaseEdit(this, "Edit9");
  Edit10 = upperCaseEdit(this, "Edit10");
  Edit11 = readOnlyEdit(this, "Edit11");
  Edit13 = readOnlyEdit(this, "Edit13");
  // The range boxes are filled by their pickers only.
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit14, Edit15, Edit8, Edit7, Edit9, Edit10}) e->setReadOnly(true);
  SpeedButton1 = dugme("SpeedButton1", QStringLiteral("Ürün Kodu1"));
  SpeedButton2 = dugme("SpeedButton2", QStringLiteral("Ürün Kodu2"));
  SpeedButton3 = dugme("SpeedButton3", QStringLiteral("Depo1"));
  SpeedButton4 = dugme("SpeedButton4", QStringLiteral("Depo2"));
  SpeedButton20 = dugme("SpeedButton20", QStringLiteral("Marka1"));
  SpeedButton21 = dugme("SpeedButton21", QStringLiteral("Marka2"));
  SpeedButton5 = dugme("SpeedButton5", QStringLiteral("Grup1"));
  SpeedButton6 = dugme("SpeedButton6", QStringLiteral("Grup2"));
  SpeedButton7 = dugme("SpeedButton7", QStringLiteral("Cari Kod1"));
  SpeedButton8 = dugme("SpeedButton8", QStringLiteral("Cari Kod2"));
  plasiyer = std::make_unique<MultiPick>(this, plasiyerler(), "Edit12", "CheckListBox1");

  Connection& db = DataModule1->ADOZNT;
  // Reads the first column of a statement as texts. Null and empty values are skipped so that the
  // combo boxes get no blank entries.
  const auto okunan = [&db](const QString& sql) {
    VariantRows r(1);
    db.read(sql, {}, r);
    QStringList out;
    for (const auto& row : r.rows)
      if (!row[0].toString().isEmpty()) out << row[0].toString();
    return out;
  };
  ComboBox3 = combo("ComboBox3", QStringList{QStringLiteral("Hepsi")} +
                                     okunan(QStringLiteral("Select Stok_Islem_Tipi From Stok_Islem_Tipi Order By Kayit_no")));
  // The positions are passed on as numbers: secim() stores the index and the builder switches on
  // 1, 2 and 3. A new entry must not shift these.
  ComboBox4 = combo("ComboBox4", {QStringLiteral("Hepsi"), QStringLiteral("Hammadde"), QStringLiteral("Yarı Mamül"),
                                  QStringLiteral("Mamül")});
  ComboBox5 = combo("ComboBox5", QStringList{QStringLiteral("Hepsi")} +
                                     okunan(QStringLiteral("Select Islem_Turu From Satis_Alt Group By Islem_Turu "
                                                           "Order by Islem_Turu")));
  CheckBox20 = check("CheckBox20", "Stok Entegre", true);
  CheckBox21 = check("CheckBox21", "Cari Entegre");
  CheckListBox3 = new QListWidget(this);
  CheckListBox3->setObjectName(QStringLiteral("CheckListBox3"));
  CheckListBox3->setMaximumHeight(70);
  SpeedButton9 = speedButton(this, "SpeedButton9", QStringLiteral("↻"), QStringLiteral("Türleri Listele"));
  CheckBox22 = check("CheckBox22", "Türü");
  CheckBox23 = check("CheckBox23", "İptaller Gösterme", true);
  SpinEdit1 = spin("SpinEdit1", 31);
  SpinEdit2 = spin("SpinEdit2", 31);
  // ISO years can have 53 weeks, hence the limit.
  SpinEdit3 = spin("SpinEdit3", 53);
  SpinEdit4 = spin("SpinEdit4", 53);
  SpinEdit5 = spin("SpinEdit5", 12);
  SpinEdit6 = spin("SpinEdit6", 12);
  ComboBox1 = combo("ComboBox1", sgAileler());

  CheckBox4 = check("CheckBox4", "Ürün", true);
  BitBtnUrun = namedButton(this, "BitBtnUrun", QStringLiteral("Ürün"), ButtonFocus::Takes);
  CheckBox5 = check("CheckBox5", "Ürün Grubu");
  CheckBox13 = check("CheckBox13", "Model");
  CheckBox10 = check("CheckBox10", "Plasiyer");
  CheckBox6 = check("CheckBox6", "Marka");
  CheckBox11 = check("CheckBox11", "Depo");
  CheckBox12 = check("CheckBox12", "Referans");
  CheckBox7 = check("CheckBox7", "Cari Kod");
  // secim() casts the position to AnalizPeriyodu, so the order of these buttons must stay that of
  // the enum.
  RadioGroup2 = radioGroup(this, "RadioGroup2", QStringLiteral("Zamanlama Periyodu"),
                           {QStringLiteral("Gün"), QStringLiteral("Hafta"), QStringLiteral("Ay"), QStringLiteral("Yıl")}, 0,
                           true);
  // Position 1 turns on merging. The price and currency groups below are read the same way, by
  // comparing the position with 1, so their second entries must stay second.
  RadioGroup1 = radioGroup(this, "RadioGroup1", QStringLiteral("Ayırma"),
                           {QStringLiteral("Tarihleri Ayır"), QStringLiteral("Tarihleri Birleştir")}, 0, true);
  CheckBox8 = check("CheckBox8", "Günleri Ay Bazlı Ayır");
  CheckBox9 = check("CheckBox9", "Birimlere Göre Ayır", true);

  // Eight boxes with only two captions between them: 1 and 3 are the totals, 14 and 15 the
  // maximum, 16 and 17 the minimum, 18 and 19 the average. The row titles in the layout tell them
  // apart for the user.
  CheckBox1 = check("CheckBox1", "Miktar", true);
  CheckBox3 = check("CheckBox3", "Fiyat", true);
  CheckBox14 = check("CheckBox14", "Miktar");
  CheckBox15 = check("CheckBox15", "Fiyat");
  CheckBox16 = check("CheckBox16", "Miktar");
  CheckBox17 = check("CheckBox17", "Fiyat");
  CheckBox18 = check("CheckBox18", "Miktar");
  CheckBox19 = check("CheckBox19", "Fiyat");
  RadioGroup3 = radioGroup(this, "RadioGroup3", QStringLiteral("Fiyat"), {QStringLiteral("Fiyat"), QStringLiteral("Fiyat+Kdv")},
                           0, true);
  RadioGroup4 = radioGroup(this, "RadioGroup4", QStringLiteral("Fiyat Türü"),
                           {Yerel_Para_Kodu + QStringLiteral(" Cinsinden"), QStringLiteral("Kendi Döviz Cinsinden")}, 0,
                           true);
  BitBtn1 = namedButton(this, "BitBtn1", QStringLiteral("İşlemi Başlat"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", QStringLiteral("&Kapat"), ButtonFocus::Takes);

  // The layout: the filters on the left, groupings and measures on the right.
  auto* layout = new QVBoxLayout(this);
  auto* ust = new QHBoxLayout;
  auto* f = new QGridLayout;
  int row = 0;
  const auto label = [this](const char* caption) { return new QLabel(QString::fromUtf8(caption), this); };
  const auto withButton = [](QLineEdit* box, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(box, 1);
    if (button) h->addWidget(button);
    return h;
  };
  // Fills one grid row with two labelled boxes and moves on to the next. The shared row counter
  // makes the order of the calls the order on screen, and a null button leaves the box alone in
  // its cell.
  const auto pair = [&](const char* l1, QLineEdit* a, QToolButton* ba, const char* l2, QLineEdit* b, QToolButton* bb) {
    f->addWidget(label(l1), row, 0);
    f->addLayout(withButton(a, ba), row, 1);
    f->addWidget(label(l2), row, 2);
    f->addLayout(withButton(b, bb), row, 3);
    ++row;
  };
  f->addWidget(CheckBox2, row, 0);
  f->addWidget(DateTimePicker1, row, 1);
  f->addWidget(DateTimePicker2, row, 3);
  ++row;
  f->addWidget(label("Fiş Türü"), row, 0);
  f->addWidget(fisTuru->edit(), row, 1);
  f->addWidget(label("Satıcı"), row, 2);
  f->addWidget(plasiyer->edit(), row, 3);
  ++row;
  f->addWidget(fisTuru->list(), row, 1);
  f->addWidget(plasiyer->list(), row, 3);
  ++row;
  pair("Ürün Kodu1", Edit1, SpeedButton1, "Ürün Adı1", Edit5, nullptr);
  pair("Ürün Kodu2", Edit2, SpeedButton2, "Ürün Adı2", Edit6, nullptr);
  pair("Depo1", Edit3, SpeedButton3, "Depo2", Edit4, SpeedButton4);
  pair("Marka1", Edit14, SpeedButton20, "Marka2", Edit15, SpeedButton21);
  pair("Grup1", Edit8, SpeedButton5, "Grup2", Edit7, SpeedButton6);
  pair("Cari Kod1", Edit9, SpeedButton7, "Ad1", Edit11, nullptr);
  pair("Cari Kod2", Edit10, SpeedButton8, "Ad2", Edit13, nullptr);
  f->addWidget(label("İşlem Tipi"), row, 0);
  f->addWidget(ComboBox3, row, 1);
  f->addWidget(label("Ürün Tipi"), row, 2);
  f->addWidget(ComboBox4, row, 3);
  ++row;
  f->addWidget(label("İşlem Türü"), row, 0);
  f->addWidget(ComboBox5, row, 1);
  auto* entegre = new QHBoxLayout;
  entegre->addWidget(CheckBox20);
  entegre->addWidget(CheckBox21);
  entegre->addWidget(CheckBox23);
  f->addLayout(entegre, row, 2, 1, 2);
  ++row;
  // "Türü" ticked leaves the ticked item types out, unticked keeps only them.
  f->addWidget(CheckBox22, row, 0, Qt::AlignTop);
  f->addWidget(CheckListBox3, row, 1, 1, 2);
  f->addWidget(SpeedButton9, row, 3, Qt::AlignLeft | Qt::AlignTop);
  ++row;
  const auto spins = [&](const char* caption, QSpinBox* a, QSpinBox* b) {
    auto* h = new QHBoxLayout;
    h->addWidget(label(caption));
    h->addWidget(a);
    h->addWidget(b);
    return h;
  };
  auto* gunler = new QHBoxLayout;
  gunler->addLayout(spins("Gün", SpinEdit1, SpinEdit2));
  gunler->addLayout(spins("Hafta", SpinEdit3, SpinEdit4));
  gunler->addLayout(spins("Ay", SpinEdit5, SpinEdit6));
  f->addLayout(gunler, row, 0, 1, 4);
  ++row;
  f->setColumnMinimumWidth(1, 150);
  f->setColumnMinimumWidth(3, 150);
  f->setColumnStretch(1, 1);
  f->setColumnStretch(3, 1);
  ust->addLayout(f, 3);

  auto* sag = new QVBoxLayout;
  sag->addWidget(ComboBox1);
  auto* grupla = new QGroupBox(QStringLiteral("Grupla"), this);
  grupla->setObjectName(QStringLiteral("GroupBox1"));
  auto* gl = new QGridLayout(grupla);
  gl->addWidget(CheckBox4, 0, 0);
  gl->addWidget(BitBtnUrun, 0, 1);
  // Counting starts at 1 because "Ürün" and its button fill the first place. Position 1 goes to
  // row 0, column 2, position 2 to row 1, column 0, and the last one, 7, to row 3, column 2.
  int gr = 1;
  for (QCheckBox* c : {CheckBox5, CheckBox13, CheckBox10, CheckBox6, CheckBox11, CheckBox12, CheckBox7}) {
    gl->addWidget(c, gr / 2, gr % 2 ? 2 : 0);
    ++gr;
  }
  sag->addWidget(grupla);
  sag->addWidget(RadioGroup2);
  sag->addWidget(RadioGroup1);
  sag->addWidget(CheckBox8);
  sag->addWidget(CheckBox9);
  auto* olcu = new QGroupBox(QStringLiteral("Değerler"), this);
  olcu->setObjectName(QStringLiteral("GroupBox2"));
  auto* ol = new QGridLayout(olcu);
  const char* const basliklar[] = {"Toplam", "Max", "Min", "Ort."};
  // The rows run parallel to basliklar and the columns are quantity, then price. The captions
  // alone would not show a pair put in the wrong row.
  QCheckBox* const kutular[4][2] = {{CheckBox1, CheckBox3}, {CheckBox14, CheckBox15}, {CheckBox16, CheckBox17},
                                    {CheckBox18, CheckBox19}};
  for (int i = 0; i < 4; ++i) {
    ol->addWidget(label(basliklar[i]), i, 0);
    ol->addWidget(kutular[i][0], i, 1);
    ol->addWidget(kutular[i][1], i, 2);
  }
  sag->addWidget(olcu);
  sag->addWidget(RadioGroup3);
  sag->addWidget(RadioGroup4);
  sag->addStretch(1);
  ust->addLayout(sag, 2);
  layout->addLayout(ust);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // The pickers: the "from" button of each range fills both boxes (both
  // pairs of the item and the account); a cancel empties its own box.
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { stokSec(this, Edit1, Edit5, Edit2, Edit6); });
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { stokSec(this, Edit2, Edit6); });
  const auto liste = [this](QLineEdit* box, QLineEdit* ikinci, const TekSutunListe& l) {
    tekSutunSec(box, l, this);
    // The second box is overwritten even if it already held a value, which turns the range into a
    // single value until the other button is used. After a cancel the first box is empty and the
    // second keeps its text.
    if (ikinci && !box->text().isEmpty()) ikinci->setText(box->text());
  };
  // The handlers copy the helper by value because it is a local of this constructor and is gone
  // when a button is clicked. The list itself is requested at the click.
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [=, this] { liste(Edit3, Edit4, depoListesi()); });
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [=, this] { liste(Edit4, nullptr, depoListesi()); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [=, this] { liste(Edit8, Edit7, stokGrubuListesi()); });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [=, this] { liste(Edit7, nullptr, stokGrubuListesi()); });
  connectGuarded(SpeedButton20, &QToolButton::clicked, this, [=, this] { liste(Edit14, Edit15, markaListesi()); });
  connectGuarded(SpeedButton21, &QToolButton::clicked, this, [=, this] { liste(Edit15, nullptr, markaListesi()); });
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { cariSec(this, Edit9, Edit11, Edit10, Edit13); });
  connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { cariSec(this, Edit10, Edit13); });
  connectGuarded(SpeedButton9, &QToolButton::clicked, this, [this] { turleriDoldur(); });
  // Leaving the first box of a pair copies it into an open second one.
  for (auto [a, b] : {std::pair{SpinEdit1, SpinEdit2}, {SpinEdit3, SpinEdit4}, {SpinEdit5, SpinEdit6}}) {
    // The two pointers are copied into the handler, as the loop variables do not outlive the loop.
    // With 5 in the first box, a second box at 0 becomes 5, while one already at 10 stays.
    connect(a, &QSpinBox::editingFinished, this, [a = a, b = b] {
      if (b->value() == 0) b->setValue(a->value());
    });
  }
  // Both source boxes start ticked and both targets start enabled, so no first call is needed. A
  // disabled target keeps its state, which the builder ignores while the source is unticked.
  connect(CheckBox4, &QCheckBox::toggled, BitBtnUrun, &QWidget::setEnabled);
  connect(CheckBox1, &QCheckBox::toggled, CheckBox9, &QWidget::setEnabled);
  connectGuarded(BitBtnUrun, &QPushButton::clicked, this, [this] { urunSecenekleri(); });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

}

TFormSatis_Grafik::~TFormSatis_Grafik() {
  // The pointer is cleared only if it is still this window's, so closing an older window does not
  // hide a newer one.
  if (FormSatis_Grafik == this) FormSatis_Grafik = nullptr;
}

// Takes a snapshot of the window, so the builder never touches a control. Combo box and radio
// positions are cast straight to enums or numbers, which ties them to the order of the entries set
// in the constructor.
SatisGrafikSecim TFormSatis_Grafik::secim() const {
  SatisGrafikSecim s;
  s.tarih = CheckBox2->isChecked();
  s.ilk = DateTimePicker1->date();
  s.son = DateTimePicker2->date();
  s.fisTurleri = fisTuru->ticked();
  s.stok1 = Edit1->text();
  s.stok2 = Edit2->text();
  s.depo1 = Edit3->text();
  s.depo2 = Edit4->text();
  s.marka1 = Edit14->text();
  s.marka2 = Edit15->text();
  s.grup1 = Edit8->text();
  s.grup2 = Edit7->text();
  s.cari1 = Edit9->text();
  s.cari2 = Edit10->text();
  s.plasiyerler = plasiyer->ticked();
  s.islemTipi = ComboBox3->currentText();
  s.urunTipi = ComboBox4->currentIndex();
  s.islemTuru = ComboBox5->currentText();
  s.stokEntegre = CheckBox20->isChecked();
  s.cariEntegre = CheckBox21->isChecked();
  // The list stays empty until the types are loaded with SpeedButton9, and an empty result means
  // no filter on the item type.
  for (int i = 0; i < CheckListBox3->count(); ++i)
    if (CheckListBox3->item(i)->checkState() == Qt::Checked) s.turler << CheckListBox3->item(i)->text();
  s.turlerHaric = CheckBox22->isChecked();
  s.iptallerGosterme = CheckBox23->isChecked();
  s.gun1 = SpinEdit1->value();
  s.gun2 = SpinEdit2->value();
  s.hafta1 = SpinEdit3->value();
  s.hafta2 = SpinEdit4->value();
  s.ay1 = SpinEdit5->value();
  s.ay2 = SpinEdit6->value();
  // With no current entry the index is -1, and the first family is used instead of an invalid enum
  // value. The period is handled likewise.
  s.aile = AnalizAilesi(std::max(0, ComboBox1->currentIndex()));
  s.urun = CheckBox4->isChecked();
  s.urunGrubu = CheckBox5->isChecked();
  s.model = CheckBox13->isChecked();
  s.plasiyer = CheckBox10->isChecked();
  s.marka = CheckBox6->isChecked();
  s.depo = CheckBox11->isChecked();
  s.referans = CheckBox12->isChecked();
  s.cariKod = CheckBox7->isChecked();
  // Copied at the moment of the run, so options changed later apply only to the next one.
  s.stok = Grafik_Stok_Secenekleri;
  s.periyot = AnalizPeriyodu(std::max(0, radioIndex(RadioGroup2)));
  s.tarihleriBirlestir = radioIndex(RadioGroup1) == 1;
  s.gunleriAyBazli = CheckBox8->isChecked();
  s.birimlereGore = CheckBox9->isChecked();
  s.toplamMiktar = CheckBox1->isChecked();
  s.toplamFiyat = CheckBox3->isChecked();
  s.maxMiktar = CheckBox14->isChecked();
  s.maxFiyat = CheckBox15->isChecked();
  s.minMiktar = CheckBox16->isChecked();
  s.minFiyat = CheckBox17->isChecked();
  s.ortMiktar = CheckBox18->isChecked();
  s.ortFiyat = CheckBox19->isChecked();
  s.kdvli = radioIndex(RadioGroup3) == 1;
  s.kendiDoviz = radioIndex(RadioGroup4) == 1;
  return s;
}

void TFormSatis_Grafik::Analiz_Sorgusu_Hazirla() {
  // The leading :: is needed because this method has the same name as the free function and would
  // otherwise hide it. An invalid selection throws here, before the current dataset is touched.
  const AnalizSorgusu a = ::Analiz_Sorgusu_Hazirla(secim());
  // A first or last date of a group is an aggregate, which SQLite gives as
  // the stored text: there it is read under a name of its own and shown as
  // a date-time field of the name the statement gives it.
  QString sql = a.sql;
  // On other engines the list stays empty, and the renaming, the extra fields and the handler
  // below all drop out.
  const QStringList tarihler = DataModule1->ADOZNT.engine() == Engine::SQLite ? a.tarihler : QStringList();
  // On SQLite, As "Bitis_Tar" becomes As "Bitis_Tar_Ham", which leaves the name Bitis_Tar free for
  // the calculated field. Leaving both under one name would make the lookup by name ambiguous.
  for (const QString& t : tarihler)
    sql.replace(QStringLiteral(" As \"%1\"").arg(t), QStringLiteral(" As \"%1%2\"").arg(t, kSgHam));
  auto q = std::make_unique<Dataset>(&DataModule1->ADOZNT);
  q->name = QStringLiteral("QueryStok_Islem");
  q->setSql(sql);
  for (const auto& [name, value] : a.params) q->setParam(name, value);
  for (const QString& t : tarihler) {
    // The calculated fields take the names the statement originally gave, so the result window
    // finds the same field names on both kinds of engine.
    q->addCalculatedField(t, FieldType::DateTime);
    q->field(t).displayFormat = QStringLiteral("dd.mm.yyyy");
  }
  if (!tarihler.isEmpty()) {
    // The list is captured by value, since the handler lives on in the dataset after this method
    // has returned.
    q->onCalcFields = [tarihler](Dataset& d) {
      for (const QString& t : tarihler) {
        const Field& ham = d.field(t + kSgHam);
        // An empty raw value stays empty instead of being converted into a date.
        d.field(t).setValue(ham.isNull() ? QVariant() : QVariant(ham.asDateTime()));
      }
    };
  }
  dialogs::information(a.sql, kSgBaslik);
  q->open();
  // Replaced only after the open: if building or opening throws, the previous dataset and its
  // column names stay as they were. Both members are set together because alanlar_ describes
  // exactly this dataset.
  sorgu_ = std::move(q);
  alanlar_ = a.alanlar;
}

void TFormSatis_Grafik::BitBtn1Click() {
  notice(QStringLiteral("Analiz Raporu Hazırlanıyor....!"), kSgBaslik, 2);
  Analiz_Sorgusu_Hazirla();
  const QString aile = ComboBox1->currentText();
  // The result window works on a borrowed pointer, while sorgu_ remains the owner. It must be
  // built after the preparation above, which replaces the dataset and would leave an earlier
  // pointer dangling.
  TFormSatis_Grafik_Ciz ciz(sorgu_.get(), aile, this);
  ciz.setWindowTitle(aile + QStringLiteral(" Analizi"));
  // The field names belong to the dataset just opened, so the columns are arranged anew for each
  // run before the window is shown.
  ciz.Kolonlari_Duzenle(alanlar_);
  dialogs::exec(ciz);
}

void TFormSatis_Grafik::urunSecenekleri() {
  TFormGrafik_Stok dialog(this);
  // The result of the dialog is not needed, because its done() stores the options whichever way it
  // is closed.
  dialogs::exec(dialog);
}

// Runs on request from SpeedButton9. Grouping the statement gives each type once, and reloading
// starts from a cleared list, so earlier ticks are lost.
void TFormSatis_Grafik::turleriDoldur() {
  VariantRows r(1);
  DataModule1->ADOZNT.read(
      QStringLiteral("Select Ozel_Kod3 From Stok_Ozel_Kod Where Ozel_Kod3 is not null Group by Ozel_Kod3 Order By Ozel_Kod3"),
      {}, r);
  CheckListBox3->clear();
  for (const auto& row : r.rows) {
    // Giving the list as parent both inserts the item and makes the list its owner, so clear()
    // deletes it on the next load.
    auto* item = new QListWidgetItem(row[0].toString(), CheckListBox3);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The check state has to be set explicitly: Qt draws no tick box for an item that has none.
    item->setCheckState(Qt::Unchecked);
  }
}

/*
 * Works out an employee's sales premium for a period, stores it, and provides the windows that
 * start, list and delete such computations. The engine sums the stock lines by district, item and
 * unit; the sums are then brought to the unit of the item's card, priced by the scheme's rule and
 * written as one row per district and item under a totals row. Reading comes before the
 * transaction, and the totals row before its lines, because each line carries its number. The
 * calculation window picks employee, period and scheme, runs this path and then positions the
 * history window on the result through a global pointer. The history window chains three datasets:
 * employee, his totals, the lines of the current total.
 */
#include "personnel/Personel_Prim.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cstring>

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/Birim_Carpanlari.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/RowWriter.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

// The kinds of line that earn and that take back premium.
const char* const kPrimSatisTurleri[] = {"Perakende Satış", "Toptan Satış", "Faturalı Perakende Satış",
                                         "Faturalı Toptan Satış"};
// Both kind lists must keep exactly four entries: primToplamSql counts to four over them and
// primHesapTurIcinde accepts an array of that size and no other.
const char* const kPrimIadeTurleri[] = {"Toptan Satış İade", "Perakende Satış İade", "Faturalı Perakende Satış İade",
                                        "Faturalı Toptan Satış İade"};
// The one payment text that counts as cash, in the sums as well as in the row colours of the sales
// grid. Another text or a missing one counts as credit.
const char kPrimPesin[] = "Net Peşin";

// The line's columns in the order the statement reads them.
enum PrimKolon {
  // These positions must match the select list built in primToplamSql. The three text columns come
  // first, so that PkQPS is both the first sum and the size of the reader's text buffer.
  PkSemt,
  PkMalKodu,
  PkBirim,
  PkQPS, PkAPS, PkQVS, PkAVS, PkQPI, PkAPI, PkQVI, PkAVI,  // the sums, as Prim_Toplamlari orders them
  PkKolonSayisi
};

// The statement's filter: the employee's stock lines of the period, of
// documents that are not cancelled. A line names its salesperson by the
// staff code (Eleman_Kodu), as the documents' staff pickers write it.
const char kPrimSatirKosulu[] =
    " From Satis_Alt a, Satis_Islem i Where a.Stok=:Stok and a.Personel=:Eleman_Kodu"
    " and i.Kayit_No=a.Islem_No and a.Tarih>=:Tarih1 and a.Tarih<:Tarih2"
    " and Coalesce(i.Kalan_Banka,'False')<>'True'";

// The sums of the lines of one unit within a group.
struct PrimBirimToplami {
  // Kept as raw UTF-8 and decoded later, when it is compared with the card's unit. The same unit
  // in two spellings may give two entries in a group; both are converted on their own and added
  // up.
  QByteArray ham;  // the unit as stored
  Prim_Toplamlari t;
};

// The lines of one district and item, in the order the statement gave them.
struct PrimGrubu {
  // The spelling of the first row of the group; later rows that compare equal are added under it,
  // and it is what the stored row shows.
  QString semt, kod;
  QVector<PrimBirimToplami> birimler;
};

// Reads the sums of the lines by district, item and unit, in the order of
// district and item, straight from the engine: a group ends where the
// district or the item changes (compared as the database orders them,
// Turkish and ignoring case); its units are the rows within it.
class PrimSatirOkuyucu : public RowReader {
 public:
  QVector<PrimGrubu> gruplar;

  // The column descriptions are not needed, as the statement's column order is fixed by PrimKolon.
  void columns(const QVector<ResultColumn>&) override {}
  // Called at the start of a row, before its values arrive. It therefore files the row read before
  // it, then clears the buffers, so that a value left from that row cannot appear in this one.
  void row() override {
    bitir();
    satirVar_ = true;
    for (QByteArray& m : metin_) m.clear();
    toplam_ = Prim_Toplamlari();
  }
  // Nothing to do for a null: row() has already left an empty text or a zero in its place.
  void null(int) override {}
  void integer(int column, qint64 value) override { real(column, double(value)); }
  void real(int column, double value) override {
    // The order of these pointers is the order of the sums in PrimKolon, where quantity and amount
    // alternate. PkQVS is column 5 and PkQPS column 3, so a value in column 5 goes to index 2, the
    // credit sales quantity.
    double* const sayilar[] = {&toplam_.qPS, &toplam_.aPS, &toplam_.qVS, &toplam_.aVS,
                               &toplam_.qPI, &toplam_.aPI, &toplam_.qVI, &toplam_.aVI};
    if (column >= PkQPS && column < PkKolonSayisi) *sayilar[column - PkQPS] = value;
  }
  void text(int column, const char* utf8, int length) override {
    // An engine may hand over a sum as text; it is parsed and passed to real(). Text that is not a
    // number leaves the sum at zero.
    if (column >= PkQPS) {
      bool ok = false;
      const double v = QByteArray(utf8, length).toDouble(&ok);
      if (ok) real(column, v);
      return;
    }
    if (column >= 0) metin_[column] = QByteArray(utf8, length);
  }
  void bytes(int column, const char* data, int length) override { text(column, data, length); }
  // The general form of a value: sums go in as numbers, and the first three columns go through
  // text() as UTF-8, so that they are stored like directly delivered texts.
  void value(int column, const QVariant& v) override {
    if (v.isNull()) return;
    if (column >= PkQPS) return real(column, v.toDouble());
    const QByteArray u = v.toString().toUtf8();
    text(column, u.constData(), u.size());
  }
  // The last row: called once the statement has been read.
  void son() { bitir(); }

 private:
  // Files the buffered row: opens a new group when the district or the item differs from the row
  // before, then adds the unit's sums to the last group. The flag makes it harmless before the
  // first row and on a second call. Comparing with the previous row alone is enough because the
  // statement is ordered by district and item.
  void bitir() {
    if (!satirVar_) return;
    satirVar_ = false;
    const QByteArray& semt = metin_[PkSemt];
    const QByteArray& kod = metin_[PkMalKodu];
    // Equal bytes settle most comparisons cheaply; the Turkish comparison is needed for texts that
    // differ only in case, which the database sorts together and which must not split a group.
    const auto ayni = [](const QByteArray& a, const QByteArray& b) {
      return a == b || turkish::compareUtf8(a.constData(), a.size(), b.constData(), b.size()) == 0;
    };
    if (gruplar.isEmpty() || !ayni(semt, sonSemt_) || !ayni(kod, sonKod_)) {
      gruplar.append(PrimGrubu{QString::fromUtf8(semt), QString::fromUtf8(kod), {}});
      sonSemt_ = semt;
      sonKod_ = kod;
    }
    gruplar.last().birimler.append(PrimBirimToplami{metin_[PkBirim], toplam_});
  }

  // The texts of the row being read: district, item code and unit, indexed by PrimKolon.
  QByteArray metin_[PkQPS];
  QByteArray sonSemt_, sonKod_;
  Prim_Toplamlari toplam_;
  bool satirVar_ = false;
};

// The period is bound as a half-open range so that lines with a time of day on the last day count.
// For 1 to 31 March the bounds are 1 March 00:00 and 1 April 00:00, and a line of 31 March 17:30
// is inside.
SqlParams primSatirParametreleri(const QString& elemanKodu, const QDate& bas, const QDate& son) {
  return {{QStringLiteral("Stok"), QStringLiteral("EVET")},
          {QStringLiteral("Eleman_Kodu"), elemanKodu},
          {QStringLiteral("Tarih1"), QDateTime(bas, QTime(0, 0))},
          {QStringLiteral("Tarih2"), QDateTime(son.addDays(1), QTime(0, 0))}};
}

// The statement of the lines' sums: by district, item and unit, the
// quantities and amounts of the sale kinds and of the return kinds, cash
// ("Net Peşin") and credit (anything else); the kinds and the payment word
// bound with the period's values.
QString primToplamSql(SqlParams& p) {
  // The kinds are bound as parameters rather than written into the text, and p grows by nine
  // entries: four sale kinds, four return kinds and the payment word. The caller must pass the
  // same p to the read.
  QStringList satis, iade;
  for (int i = 0; i < 4; ++i) {
    satis << QStringLiteral(":Satis%1").arg(i);
    iade << QStringLiteral(":Iade%1").arg(i);
    p.append({QStringLiteral("Satis%1").arg(i), QString::fromUtf8(kPrimSatisTurleri[i])});
    p.append({QStringLiteral("Iade%1").arg(i), QString::fromUtf8(kPrimIadeTurleri[i])});
  }
  p.append({QStringLiteral("Pesin"), QString::fromUtf8(kPrimPesin)});
  const QString turSatis = QStringLiteral("a.Islem_Turu In (") + satis.join(QLatin1Char(',')) + QLatin1Char(')');
  const QString turIade = QStringLiteral("a.Islem_Turu In (") + iade.join(QLatin1Char(',')) + QLatin1Char(')');
  // A null payment must become an empty text here. Without Coalesce both the comparison and its
  // negation would be null, and the line would be missing from the credit sums too.
  const QString nakit = QStringLiteral("Coalesce(a.Pesin,'')=:Pesin");
  // The nesting of the loops gives the column order the reader expects: sales before returns,
  // within them cash before credit, within those quantity before amount. Changing the nesting
  // means changing PrimKolon and the pointers in real() as well.
  QStringList toplamlar;
  for (const QString& tur : {turSatis, turIade})
    for (bool pesin : {true, false})
      for (const char* kolon : {"a.Miktar", "a.Kalan_Kdvsiz_Kendi"})
        toplamlar << QStringLiteral("Sum(Case When %1 and %2%3 Then %4 Else 0 End)")
                         .arg(tur, pesin ? QString() : QStringLiteral("Not "), nakit, QLatin1String(kolon));
  // The kinds are tested inside the sums and not in the filter, so a district and item with lines
  // of other kinds alone still comes back as a group, with zero sums.
  return QStringLiteral("Select i.Semt, a.Mal_Kodu, a.Miktar_Birim, ") + toplamlar.join(QStringLiteral(", ")) +
         QLatin1String(kPrimSatirKosulu) +
         QStringLiteral(" Group By i.Semt, a.Mal_Kodu, a.Miktar_Birim Order By i.Semt, a.Mal_Kodu");
}

// Reads a rule by position, so it depends on the column order of the Mal_Bazi_Prim statement in
// Personel_Prim_Hesapla: 3 is the flag, 4 to 10 the numbers. A null number reads as zero, and the
// flag is set by the exact text "True" alone.
Prim_Kurali primKuraliOku(const QVector<QVariant>& r) {
  Prim_Kurali k;
  k.Uygula = r.value(3).toString() == QLatin1String("True");
  k.Alt_Prim = r.value(4).toDouble();
  k.Alt_Prim_Ver_Oran = r.value(5).toDouble();
  k.Pesinat_Ver_Oran = r.value(6).toDouble();
  k.Ek_Ver_Oran = r.value(7).toDouble();
  k.Pesin_Fiyat = r.value(8).toDouble();
  k.Vadeli_Fiyat = r.value(9).toDouble();
  k.Kota_Fiyat = r.value(10).toDouble();
  return k;
}

// Upper-casing the Turkish way makes the lookup ignore case as the grouping does. The control
// character between the parts keeps pairs apart that would otherwise join to the same text, such
// as "AB" with "C" and "A" with "BC".
QString primKuralAnahtari(const QString& kod, const QString& semt) {
  return turkish::toUpper(kod) + QChar(0x1f) + turkish::toUpper(semt);
}

// The columns of a computation row, in the order they are written.
const char* const kPrimSatirKolonlari[] = {
    "Islem_No",           "Personel_Cari_Kod",  "Tarih_Bas",           "Tarih_Son",           "Mal_Kodu",
    "Semt",               "Birim",              "Pesin_Satilan",       "Vadeli_Satilan",      "Pesin_Iade",
    "Vadeli_Iade",        "Net_Satilan",        "Pesin_Satilan_Ciro",  "Vadeli_Satilan_Ciro", "Pesin_Iade_Ciro",
    "Vadeli_Iade_Ciro",   "Toplam_Ciro",        "Pesin_Brut_Satilan",  "Vadeli_Brut_Satilan", "Pesin_Iade_Tutar",
    "Vadeli_Iade_Tutar",  "Toplam_Satilan_Tutar", "Toplam_Iade_Tutar", "Pesin_Satilan_Tutar", "Vadeli_Satilan_Tutar",
    "Pesin_Uyg_Prim",     "Vade_Uyg_Prim",      "Sbt_Uyg_Pesin_Fiyat", "Sbt_Uyg_Vadeli_Fiyat", "Sbt_Uyg_Pesin_Prim",
    "Sbt_Uyg_Vadeli_Prim", "Tutar"};

// Only the quantities are multiplied by the factor, since they depend on the unit sold; the
// amounts are money and are added unchanged. Three boxes of 12 sold for 90 add 36 to the quantity
// and 90 to the amount.
void primToplamaEkle(Prim_Toplamlari& t, const Prim_Toplamlari& b, double carpan) {
  t.qPS += b.qPS * carpan;
  t.qVS += b.qVS * carpan;
  t.qPI += b.qPI * carpan;
  t.qVI += b.qVI * carpan;
  t.aPS += b.aPS;
  t.aVS += b.aVS;
  t.aPI += b.aPI;
  t.aVI += b.aVI;
}

}  // namespace

Prim_Satiri Prim_Satiri_Hesapla(const Prim_Toplamlari& t, const Prim_Kurali& k) {
  Prim_Satiri s;
  s.Net_Satilan = t.qPS + t.qVS - t.qPI - t.qVI;
  s.Toplam_Ciro = t.aPS + t.aVS - t.aPI - t.aVI;
  // The net quantity must exceed the limit; a net equal to it earns no extra. Once above, the
  // extra rate and price apply to the whole quantity and not just to the part over the limit.
  const bool ustunde = s.Net_Satilan > k.Alt_Prim;
  const double rP = ustunde ? k.Ek_Ver_Oran + k.Pesinat_Ver_Oran : k.Pesinat_Ver_Oran;
  const double rV = ustunde ? k.Ek_Ver_Oran + k.Alt_Prim_Ver_Oran : k.Alt_Prim_Ver_Oran;
  const double fP = ustunde ? k.Kota_Fiyat + k.Pesin_Fiyat : k.Pesin_Fiyat;
  const double fV = ustunde ? k.Kota_Fiyat + k.Vadeli_Fiyat : k.Vadeli_Fiyat;
  // The flag switches off the rates on the amounts only. The prices per unit, fP and fV, are paid
  // whether it is set or not.
  const double mP = k.Uygula ? rP : 0;
  const double mV = k.Uygula ? rV : 0;
  s.Pesin_Brut_Satilan = t.aPS * mP;
  s.Vadeli_Brut_Satilan = t.aVS * mV;
  s.Pesin_Iade_Tutar = t.aPI * mP;
  s.Vadeli_Iade_Tutar = t.aVI * mV;
  s.Toplam_Satilan_Tutar = s.Pesin_Brut_Satilan + s.Vadeli_Brut_Satilan;
  s.Toplam_Iade_Tutar = s.Pesin_Iade_Tutar + s.Vadeli_Iade_Tutar;
  // Returns are taken off before the rate is applied, so this is the gross sale premium less the
  // return premium of the same payment kind. It is negative when more was returned than sold in
  // the period.
  s.Pesin_Satilan_Tutar = (t.aPS - t.aPI) * mP;
  s.Vadeli_Satilan_Tutar = (t.aVS - t.aVI) * mV;
  // False only when the net is above the limit and the rule does not apply its rates;
  // Personel_Prim_Hesapla then stores nulls in place of the two rates.
  s.Uygulanan_Oran_Var = !(ustunde && !k.Uygula);
  s.Pesin_Uyg_Prim = rP;
  s.Vade_Uyg_Prim = rV;
  s.Sbt_Uyg_Pesin_Fiyat = fP;
  s.Sbt_Uyg_Vadeli_Fiyat = fV;
  s.Sbt_Uyg_Pesin_Prim = fP * (t.qPS - t.qPI);
  s.Sbt_Uyg_Vadeli_Prim = fV * (t.qVS - t.qVI);
  // The four parts are already net of returns, so Toplam_Iade_Tutar must not be subtracted again.
  s.Tutar = s.Pesin_Satilan_Tutar + s.Vadeli_Satilan_Tutar + s.Sbt_Uyg_Pesin_Prim + s.Sbt_Uyg_Vadeli_Prim;
  return s;
}

// Tells whether the account already has a computation sharing a day with the period. With 1 to 15
// March stored, a period starting on 15 March overlaps and one starting on 16 March does not.
// Personel_Prim_Hesapla does not call it; the calculation window does, and lets the user go on.
bool Prim_Donemi_Cakisiyor(Connection& c, const QString& cariKod, const QDate& bas, const QDate& son) {
  // Whole days: a stored period shares a day with the new one when it
  // begins before the day after the new end and ends on or after its start.
  return c.scalar(QStringLiteral("Select Count(*) From HesaplananPrim Where Cari_Kod=:Cari_Kod"
                                 " and Tarih_Bas<:Tarih2 and Tarih_Son>=:Tarih1"),
                  {{QStringLiteral("Cari_Kod"), cariKod},
                   {QStringLiteral("Tarih1"), QDateTime(bas, QTime(0, 0))},
                   {QStringLiteral("Tarih2"), QDateTime(son.addDays(1), QTime(0, 0))}})
             .toLongLong() > 0;
}

// Computes and stores the premium of one employee. The staff code selects his lines, while the
// account code is what the stored rows carry. The reads are done first; the totals row, the lines
// and the final total are then committed together. Each call adds a new computation, even for a
// period already stored.
Prim_Hesap_Sonucu Personel_Prim_Hesapla(Connection& c, const QString& elemanKodu, const QString& cariKod,
                                        const QDate& bas, const QDate& son, const QString& primAdi) {
  Prim_Hesap_Sonucu sonuc;
  const SqlParams satirParametreleri = primSatirParametreleri(elemanKodu, bas, son);

  // The lines' sums by district, item and unit, grouped by district and
  // item as they are read.
  PrimSatirOkuyucu okuyucu;
  // A copy, because primToplamSql appends the values of the kinds and the payment word to the list
  // it is given.
  SqlParams toplamParametreleri = satirParametreleri;
  const QString toplamSql = primToplamSql(toplamParametreleri);
  c.read(toplamSql, toplamParametreleri, okuyucu);
  // The reader files a row when the next one starts, so without this call the last unit, and
  // perhaps its whole group, would be lost.
  okuyucu.son();
  const QVector<PrimGrubu>& gruplar = okuyucu.gruplar;

  // The rules of the scheme: by item and district, and each item's first.
  QHash<QString, Prim_Kurali> semtKurali, malKurali;
  {
    VariantRows kurallar(11);
    c.read(QStringLiteral("Select Kayit_No, Mal_Kodu, Semt, Satis_Fiy_Kull, Alt_Prim, Alt_Prim_Ver_Oran, "
                          "Pesinat_Ver_Oran, Ek_Ver_Oran, Pesin_Fiyat, Vadeli_Fiyat, Kota_Fiyat From Mal_Bazi_Prim "
                          "Where Prim_Adi=:Prim_Adi Order By Kayit_No"),
           {{QStringLiteral("Prim_Adi"), primAdi}}, kurallar);
    // The rules arrive in the order of their numbers and the first one for a key is kept. The
    // contains checks are needed because inserting into a QHash replaces an earlier value.
    for (const QVector<QVariant>& r : kurallar.rows) {
      const QString kod = r.value(1).toString();
      const Prim_Kurali k = primKuraliOku(r);
      const QString anahtar = primKuralAnahtari(kod, r.value(2).toString());
      if (!semtKurali.contains(anahtar)) semtKurali.insert(anahtar, k);
      const QString malAnahtari = turkish::toUpper(kod);
      // The fallback for districts without a rule of their own: the item's first rule, whatever
      // district it names. If an item has one rule, for district A, its sales in district B are
      // priced by that rule too.
      if (!malKurali.contains(malAnahtari)) malKurali.insert(malAnahtari, k);
    }
  }

  // The units of the items' cards, and the factors of the other units the
  // lines were sold in.
  QHash<QString, QString> kartBirimi;
  // Consecutive numbers from 0 for the cards found, by which the conversion factors are read and
  // looked up. An item without a card has no entry.
  QHash<QString, int> kartNo;
  bool cevrilecek = false;
  if (!gruplar.isEmpty()) {
    // The cards of the groups' items, read by their codes a few hundred at
    // a time.
    QStringList kodlar;
    {
      // An item sold in several districts occurs in several groups; its code is asked for once, in
      // the spelling of the first group.
      QSet<QString> gorulen;
      for (const PrimGrubu& g : gruplar)
        if (const QString k = turkish::toUpper(g.kod); !gorulen.contains(k)) {
          gorulen.insert(k);
          kodlar << g.kod;
        }
    }
    // Limits the parameters of one statement: 1200 codes are read in three statements of 500, 500
    // and 200.
    constexpr int kKartParcasi = 500;
    for (int i = 0; i < kodlar.size(); i += kKartParcasi) {
      QStringList isaretler;
      SqlParams p;
      for (int j = i; j < std::min(int(kodlar.size()), i + kKartParcasi); ++j) {
        // The names start again at k0 in each batch, which works because the parameter list and
        // the statement are built anew for it.
        const QString ad = QStringLiteral("k%1").arg(j - i);
        isaretler << QLatin1Char(':') + ad;
        p.append({ad, kodlar.at(j)});
      }
      VariantRows kartlar(2);
      c.read(QStringLiteral("Select Mal_Kodu, Birim From Stok Where Mal_Kodu In (") + isaretler.join(QLatin1Char(',')) +
                 QLatin1Char(')'),
             p, kartlar);
      for (const QVector<QVariant>& r : kartlar.rows) {
        const QString kod = turkish::toUpper(r.value(0).toString());
        // Of two cards whose codes differ only in case the first one read counts, so that unit and
        // number come from the same card.
        if (kartNo.contains(kod)) continue;
        kartBirimi.insert(kod, r.value(1).toString());
        kartNo.insert(kod, int(kartNo.size()));
      }
    }
    // Looks for a unit that is neither empty nor the card's own. If there is none the factors are
    // not read at all, and the loop below never asks for one, since it applies the same test.
    for (const PrimGrubu& g : gruplar) {
      const QString kartBirim = kartBirimi.value(turkish::toUpper(g.kod));
      for (const PrimBirimToplami& b : g.birimler)
        if (!b.ham.isEmpty() && QString::fromUtf8(b.ham) != kartBirim) cevrilecek = true;
    }
  }
  BirimCarpanlari carpanlar;
  if (cevrilecek) carpanlar.oku(c, kartNo, QString(), QString());

  const QDateTime tarihBas(bas, QTime(0, 0));
  const QDateTime tarihSon(son, QTime(0, 0));
  Transaction tx(c);
  // The totals row first, through a dataset that reads its number back.
  {
    // The number -1 is bound so that the dataset can be opened for an append without loading the
    // stored totals.
    Dataset toplamSatiri(&c, QStringLiteral("Select * From HesaplananPrim Where Kayit_No=:Kayit_No"));
    toplamSatiri.setParam(QStringLiteral("Kayit_No"), -1);
    toplamSatiri.open();
    toplamSatiri.append();
    toplamSatiri.field(QStringLiteral("Cari_Kod")).setValue(cariKod);
    toplamSatiri.field(QStringLiteral("Tarih_Bas")).setValue(tarihBas);
    // The last day is stored at midnight, without the added day of the filter.
    // Prim_Donemi_Cakisiyor relies on this when it compares the stored end with the start of a new
    // period.
    toplamSatiri.field(QStringLiteral("Tarih_Son")).setValue(tarihSon);
    toplamSatiri.post();
    sonuc.Islem_No = toplamSatiri.field(QStringLiteral("Kayit_No")).asInteger();
  }

  // The rows straight through the engine (COPY on PostgreSQL); their texts
  // come from columns no wider than the row's (Satis_Alt.Mal_Kodu,
  // Satis_Islem.Semt, Stok.Birim, Eleman.Cari_Kod).
  QStringList kolonlar;
  for (const char* k : kPrimSatirKolonlari) kolonlar << QLatin1String(k);
  RowWriter yazici(c, QStringLiteral("Personel_Prim_Hesapla"), kolonlar);
  // Used for a group whose item has no rule in the scheme; the group still gets its row.
  const Prim_Kurali kuralYok;
  double toplam = 0;
  // The same item and unit may fail in several districts; this set lets each message be reported
  // once, while the list in the result keeps their order.
  QSet<QString> uyarildi;
  for (const PrimGrubu& g : gruplar) {
    const QString malAnahtari = turkish::toUpper(g.kod);
    const QString kartBirim = kartBirimi.value(malAnahtari);
    const int kart = kartNo.value(malAnahtari, -1);
    Prim_Toplamlari t;
    for (const PrimBirimToplami& b : g.birimler) {
      const QString birim = QString::fromUtf8(b.ham);
      // A line without a unit, or in the card's own, counts as it is.
      double carpan = 1;
      // The factor is the ratio of the two units' values. With 12 for the unit sold and 1 for the
      // card's unit it is 12, so a quantity of 3 counts as 36. A missing card or a value that is
      // not positive gives 0, which also avoids dividing by zero.
      if (!birim.isEmpty() && birim != kartBirim) {
        const double kaynak = kart < 0 ? 0 : carpanlar.carpan(kart, birim, kartBirim);
        const double hedef = kart < 0 ? 0 : carpanlar.carpan(kart, kartBirim, kartBirim);
        carpan = kaynak > 0 && hedef > 0 ? kaynak / hedef : 0;
      }
      // Without a usable factor the unit's quantities and amounts both stay out of the sums, and a
      // message goes into the result. The computation goes on with the other units, and the
      // group's row is written all the same.
      if (carpan <= 0) {
        const QString uyari = QStringLiteral("Lütfen ") + g.kod + QStringLiteral(" Stok Kodlu Ürün İçin ") + birim +
                              QStringLiteral(" İçin Dönüşüm Değerini Belirtiniz...!");
        if (!uyarildi.contains(uyari)) {
          uyarildi.insert(uyari);
          sonuc.birimUyarilari << uyari;
        }
        continue;
      }
      primToplamaEkle(t, b.t, carpan);
    }
    const Prim_Kurali* kural = nullptr;
    // The rule for the item in this very district comes first, then the item's first rule. The
    // pointer refers into the hashes, which must not change while it is in use; they are filled
    // before this loop.
    if (auto i = semtKurali.constFind(primKuralAnahtari(g.kod, g.semt)); i != semtKurali.cend())
      kural = &*i;
    else if (auto m = malKurali.constFind(malAnahtari); m != malKurali.cend())
      kural = &*m;
    const Prim_Satiri s = Prim_Satiri_Hesapla(t, kural ? *kural : kuralYok);
    // The values go in by position: the 32 writes up to endRow must follow kPrimSatirKolonlari
    // exactly. A column added or moved there needs the same change here.
    yazici.integer(sonuc.Islem_No);
    yazici.text(cariKod);
    yazici.dateTime(tarihBas);
    yazici.dateTime(tarihSon);
    yazici.text(g.kod);
    yazici.text(g.semt);
    yazici.text(kartBirim);
    for (const double v : {t.qPS, t.qVS, t.qPI, t.qVI, s.Net_Satilan, t.aPS, t.aVS, t.aPI, t.aVI, s.Toplam_Ciro,
                           s.Pesin_Brut_Satilan, s.Vadeli_Brut_Satilan, s.Pesin_Iade_Tutar, s.Vadeli_Iade_Tutar,
                           s.Toplam_Satilan_Tutar, s.Toplam_Iade_Tutar, s.Pesin_Satilan_Tutar, s.Vadeli_Satilan_Tutar})
      yazici.real(v);
    for (const double v : {s.Pesin_Uyg_Prim, s.Vade_Uyg_Prim}) {
      // The null still fills its column; leaving the write out would shift the values after it.
      if (s.Uygulanan_Oran_Var)
        yazici.real(v);
      else
        yazici.null();
    }
    for (const double v : {s.Sbt_Uyg_Pesin_Fiyat, s.Sbt_Uyg_Vadeli_Fiyat, s.Sbt_Uyg_Pesin_Prim, s.Sbt_Uyg_Vadeli_Prim,
                           s.Tutar})
      yazici.real(v);
    yazici.endRow();
    toplam += s.Tutar;
    ++sonuc.satirSayisi;
  }
  // The bulk write must be ended before the update below uses the same connection, and before the
  // commit.
  yazici.finish();
  // Without a row the total stays empty, as a computation without lines
  // has no amount.
  if (sonuc.satirSayisi > 0)
    c.exec(QStringLiteral("Update HesaplananPrim Set Tutar=:Tutar Where Kayit_No=:Kayit_No"),
           {{QStringLiteral("Tutar"), toplam}, {QStringLiteral("Kayit_No"), sonuc.Islem_No}});
  tx.commit();
  // With no rows this is zero, although the stored total stays empty; satirSayisi tells the two
  // cases apart.
  sonuc.Tutar = toplam;
  return sonuc;
}

// Deletes the lines before the totals row they refer to, in one transaction, so that a computation
// does not remain half deleted. It asks nothing; the confirmation belongs to the caller.
void Personel_Prim_Sil(Connection& c, qint64 islemNo) {
  Transaction tx(c);
  c.exec(QStringLiteral("Delete From Personel_Prim_Hesapla Where Islem_No=:Kayit_No"),
         {{QStringLiteral("Kayit_No"), islemNo}});
  c.exec(QStringLiteral("Delete From HesaplananPrim Where Kayit_No=:Kayit_No"), {{QStringLiteral("Kayit_No"), islemNo}});
  tx.commit();
}

// ===========================================================================
// The windows

TFormPersonel_Prim_Hesaplama* FormPersonel_Prim_Hesaplama = nullptr;
// Both window pointers are set by the constructors and cleared by the destructors, so a null means
// that the window is not there. Test them before use, also right after opening a window.
TFormPersonelPrimleri* FormPersonelPrimleri = nullptr;

namespace {

// The text ends inside the Where clause so that SatisAc can append the date filter and the
// ordering. The left joins keep a line in the list when its item card or customer is not found.
const char kPrimHesapSatisSql[] =
    "Select a.Kayit_No, a.Mal_Kodu, s.Mal_Adi, a.Islem_Turu, a.Miktar, a.Miktar_Birim, a.Fiyat, m.Ad, a.Pesin, "
    "a.Tarih From Satis_Alt a Left Join Satis_Islem i On i.Kayit_No=a.Islem_No Left Join Stok s On "
    "s.Mal_Kodu=a.Mal_Kodu Left Join Musteri m On m.Musteri_No=a.Musteri_No Where a.Stok=:Stok and "
    "a.Personel=:Eleman_Kodu";

// The amounts and quantities of the lists in the company's formats.
QString primHesapFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }
QString primHesapMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }

// Compares the whole text, case included. The array is taken by reference so that its length is
// checked at compile time.
bool primHesapTurIcinde(const QString& tur, const char* const (&turler)[4]) {
  for (const char* t : turler)
    if (tur == QString::fromUtf8(t)) return true;
  return false;
}

}  // namespace

// Builds the window in three columns: employees, their sales lines, and the premium period with
// the buttons. No data is read here; the first show does that through Yenile.
TFormPersonel_Prim_Hesaplama::TFormPersonel_Prim_Hesaplama(QWidget* parent)
    : QWidget(parent),
      ADOQueryEleman(&DataModule1->ADOZNT),
      ADOQuerySatis(&DataModule1->ADOZNT) {
  setObjectName(L("FormPersonel_Prim_Hesaplama"));
  setWindowTitle(L("Personel Prim Hesaplama"));
  // Closing the window deletes it, so the destructor runs and clears the global pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  FormPersonel_Prim_Hesaplama = this;
  ADOQueryEleman.name = L("ADOQueryEleman");
  ADOQuerySatis.name = L("ADOQuerySatis");

  auto* layout = new QHBoxLayout(this);
  // The employees.
  auto* sol = new QVBoxLayout;
  ComboBoxDepartman = new QComboBox(this);
  ComboBoxDepartman->setObjectName(L("ComboBoxDepartman"));
  sol->addWidget(namedLabel(this, "Label1", L("Departman")));
  sol->addWidget(ComboBoxDepartman);
  DBGridEleman = new DataGrid(this);
  DBGridEleman->setObjectName(L("DBGridEleman"));
  DBGridEleman->setReadOnly(true);
  DBGridEleman->setColumns({DBGridEleman->makeColumn(L("Eleman_Adi"), L("Personel Adı"), 120),
                            DBGridEleman->makeColumn(L("Eleman_Soyadi"), L("Personel Soyadı"), 120)});
  DBGridEleman->setDataset(&ADOQueryEleman);
  DBGridEleman->setMinimumWidth(260);
  sol->addWidget(DBGridEleman, 1);
  layout->addLayout(sol, 1);

  // The lines of the employee.
  auto* orta = new QVBoxLayout;
  auto* filtre = new QHBoxLayout;
  dxDateEdit1 = new DateEdit(QDate::currentDate().addMonths(-1), this);
  dxDateEdit1->setObjectName(L("dxDateEdit1"));
  dxDateEdit2 = new DateEdit(QDate::currentDate(), this);
  dxDateEdit2->setObjectName(L("dxDateEdit2"));
  SpeedButtonFiltre = speedButton(this, "SpeedButtonFiltre", L("Filitre Et"), L("Filitre Et"));
  // The button stays pressed, and its checked state is itself the filter setting that SatisAc
  // reads.
  SpeedButtonFiltre->setCheckable(true);
  filtre->addWidget(dxDateEdit1);
  filtre->addWidget(dxDateEdit2);
  filtre->addWidget(SpeedButtonFiltre);
  filtre->addStretch();
  orta->addLayout(filtre);
  DBGridSatis = new DataGrid(this);
  DBGridSatis->setObjectName(L("DBGridSatis"));
  DBGridSatis->setReadOnly(true);
  DBGridSatis->setColumns({DBGridSatis->makeColumn(L("Mal_Adi"), L("Mal Adı"), 160),
                           DBGridSatis->makeColumn(L("Islem_Turu"), L("İşlem Türü"), 140),
                           DBGridSatis->makeColumn(L("Miktar"), L("Miktar"), 75),
                           DBGridSatis->makeColumn(L("Miktar_Birim"), L("Birim"), 60),
                           DBGridSatis->makeColumn(L("Fiyat"), L("Fiyat"), 80),
                           DBGridSatis->makeColumn(L("Ad"), L("Müşteri Adı"), 140)});
  DBGridSatis->setDataset(&ADOQuerySatis);
  // Cash sales red, cash returns fuchsia, credit returns blue.
  DBGridSatis->setRowTextColor([this](int row) -> QColor {
    // The fields are looked up at each call, since SatisAc closes the dataset and gives it a new
    // statement. Until they exist the row keeps the default colour.
    Field* tur = ADOQuerySatis.findField(L("Islem_Turu"));
    Field* pesin = ADOQuerySatis.findField(L("Pesin"));
    if (!tur || !pesin) return QColor();
    const QString t = ADOQuerySatis.valueAt(row, tur->index()).toString();
    const bool nakit = ADOQuerySatis.valueAt(row, pesin->index()).toString() == QString::fromUtf8(kPrimPesin);
    if (primHesapTurIcinde(t, kPrimSatisTurleri)) return nakit ? QColor(Qt::red) : QColor();
    if (primHesapTurIcinde(t, kPrimIadeTurleri)) return nakit ? QColor(Qt::magenta) : QColor(Qt::blue);
    return QColor();
  });
  orta->addWidget(DBGridSatis, 1);
  auto* renkler = new QHBoxLayout;
  for (const auto& [ad, renk] : {std::pair{"Peşin Satış", "red"}, {"Peşin İade", "fuchsia"},
                                 {"Vadeli Satış", "black"}, {"Vadeli İade", "blue"}}) {
    auto* l = new QLabel(L(ad), this);
    l->setStyleSheet(L("color: ") + L(renk));
    renkler->addWidget(l);
  }
  renkler->addStretch();
  orta->addLayout(renkler);
  layout->addLayout(orta, 3);

  // The premium period, the scheme and the buttons.
  auto* sag = new QVBoxLayout;
  auto* donem = new QGroupBox(L("Prim Dönemleri"), this);
  donem->setObjectName(L("GroupBoxDonem"));
  auto* df = new QFormLayout(donem);
  DateEditBas = new DateEdit(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1), this);
  DateEditBas->setObjectName(L("DateEditBas"));
  DateEditSon = new DateEdit(QDate::currentDate(), this);
  DateEditSon->setObjectName(L("DateEditSon"));
  ComboBoxPrim = new QComboBox(this);
  ComboBoxPrim->setObjectName(L("ComboBoxPrim"));
  df->addRow(namedLabel(this, "Label2", L("Başlangıç")), DateEditBas);
  df->addRow(namedLabel(this, "Label3", L("Bitiş")), DateEditSon);
  df->addRow(namedLabel(this, "Label4", L("Prim Düzeni")), ComboBoxPrim);
  sag->addWidget(donem);
  BitBtnHesapla = namedButton(this, "BitBtnHesapla", L("Sadece Aktif Personelin Primini Hesapla"));
  BitBtnGecmis = namedButton(this, "BitBtnGecmis", L("Geçmişteki Primleri"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  sag->addWidget(BitBtnHesapla);
  sag->addWidget(BitBtnGecmis);
  sag->addStretch();
  sag->addWidget(BitBtnKapat);
  layout->addLayout(sag, 1);

  // The activated signal comes from a choice by the user and not from changes in code, so
  // Departman_Doldur can refill the box without reopening the employees.
  connectGuarded(ComboBoxDepartman, QOverload<int>::of(&QComboBox::activated), this, [this] { ElemanAc(); });
  connectGuarded(SpeedButtonFiltre, &QToolButton::toggled, this, [this] { SatisAc(); });
  // While the filter is off the two dates are not part of the statement, so changing them needs no
  // new read. The same holds for the second date.
  connectGuarded(dxDateEdit1, &DateEdit::dateChanged, this, [this] {
    if (SpeedButtonFiltre->isChecked()) SatisAc();
  });
  connectGuarded(dxDateEdit2, &DateEdit::dateChanged, this, [this] {
    if (SpeedButtonFiltre->isChecked()) SatisAc();
  });
  connectGuarded(DateEditBas, &DateEdit::dateChanged, this, [this] { Prim_Listesi_Doldur(); });
  connectGuarded(DateEditSon, &DateEdit::dateChanged, this, [this] { Prim_Listesi_Doldur(); });
  connectGuarded(BitBtnHesapla, &QPushButton::clicked, this, [this] { BitBtnHesaplaClick(); });
  connectGuarded(BitBtnGecmis, &QPushButton::clicked, this, [this] { BitBtnGecmisClick(); });
  connectGuarded(BitBtnKapat, &QPushButton::clicked, this, [this] { close(); });
  // The scheme list is read again as the user enters it.
  ComboBoxPrim->installEventFilter(this);
  // Makes the sales lines follow the current employee: moving in the grid, reopening the list and
  // a change of its data all lead to SatisAc.
  listener_ = ADOQueryEleman.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::DataSetChanged)
      guard([this] { SatisAc(); });
  });
  setMinimumSize(1150, 520);
}

// The datasets are members and are destroyed before QWidget deletes the child grids. The grids
// must let go of them here, and the listener, which uses this window, must be removed first so
// that nothing calls back during the teardown.
TFormPersonel_Prim_Hesaplama::~TFormPersonel_Prim_Hesaplama() {
  ADOQueryEleman.removeListener(listener_);
  DBGridEleman->setDataset(nullptr);
  DBGridSatis->setDataset(nullptr);
  // The test keeps the pointer when a second window has taken it over in the meantime.
  if (FormPersonel_Prim_Hesaplama == this) FormPersonel_Prim_Hesaplama = nullptr;
}

// Qt sends this event when the window loses the activation as well; the isActiveWindow test keeps
// that case from reading the data again.
void TFormPersonel_Prim_Hesaplama::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Every activation reads the departments, employees and lines again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) guard([this] { Yenile(); });
}

void TFormPersonel_Prim_Hesaplama::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  guard([this] { Yenile(); });
}

// The departments must be filled before ElemanAc, which takes its filter from the box. The sales
// lines are not called here, as they follow through the listener on the employees.
void TFormPersonel_Prim_Hesaplama::Yenile() {
  Departman_Doldur();
  ElemanAc();
  Prim_Listesi_Doldur();
}

bool TFormPersonel_Prim_Hesaplama::eventFilter(QObject* watched, QEvent* event) {
  // The list is read again as the user enters the box; the focus coming
  // back from the box's own drop-down list, as a choice closes it, is no
  // entering.
  if (watched == ComboBoxPrim && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    guard([this] { Prim_Listesi_Doldur(); });
  // The event is passed on, so the box still receives its focus normally.
  return QWidget::eventFilter(watched, event);
}

// Refills the departments and keeps the one chosen. The first entry is empty and means no
// restriction in ElemanAc.
void TFormPersonel_Prim_Hesaplama::Departman_Doldur() {
  const QString secili = ComboBoxDepartman->currentText();
  ComboBoxDepartman->clear();
  ComboBoxDepartman->addItem(QString());
  VariantRows departmanlar(1);
  DataModule1->ADOZNT.read(QStringLiteral("Select Departman From Departman Order By Departman"), {}, departmanlar);
  for (const QVector<QVariant>& r : departmanlar.rows) ComboBoxDepartman->addItem(r.value(0).toString());
  // When the chosen department no longer exists findText gives -1, and max turns that into 0, the
  // entry for all departments.
  ComboBoxDepartman->setCurrentIndex(std::max(0, ComboBoxDepartman->findText(secili)));
}

// Reopens the active employees of the chosen department. The current code is remembered before the
// close and located afterwards, so that a refresh on activation does not throw the user back to
// the first row.
void TFormPersonel_Prim_Hesaplama::ElemanAc() {
  Dataset& e = ADOQueryEleman;
  const QString kod = e.active() && !e.isEmpty() ? textOf(e, L("Eleman_Kodu")) : QString();
  const QString departman = ComboBoxDepartman->currentText();
  QString sql = QStringLiteral("Select * From Eleman Where Aktif=:Aktif");
  if (!departman.isEmpty()) sql += QStringLiteral(" and Departman=:Departman");
  sql += QStringLiteral(" Order By Eleman_Adi, Eleman_Soyadi, Eleman_Kodu");
  e.close();
  e.setSql(sql);
  e.setParam(L("Aktif"), L("True"));
  // Bound under the same condition that put the parameter into the statement; the two tests must
  // stay alike.
  if (!departman.isEmpty()) e.setParam(L("Departman"), departman);
  e.open();
  if (!kod.isEmpty()) e.locate(L("Eleman_Kodu"), QVariantList{kod});
}

// Rebuilds the sales list for the current employee, with the date filter when the button is
// pressed. It covers his sales of all dates otherwise, and does not depend on the premium period
// at the right.
void TFormPersonel_Prim_Hesaplama::SatisAc() {
  Dataset& s = ADOQuerySatis;
  const QString elemanKodu =
      ADOQueryEleman.active() && !ADOQueryEleman.isEmpty() ? textOf(ADOQueryEleman, L("Eleman_Kodu")) : QString();
  QString sql = QString::fromLatin1(kPrimHesapSatisSql);
  const bool filtre = SpeedButtonFiltre->isChecked();
  if (filtre) sql += QStringLiteral(" and a.Tarih>=:Tarih1 and a.Tarih<:Tarih2");
  sql += QStringLiteral(" Order By i.Semt, a.Mal_Kodu, a.Tarih, a.Kayit_No");
  s.close();
  s.setSql(sql);
  s.setParam(L("Stok"), L("EVET"));
  s.setParam(L("Eleman_Kodu"), elemanKodu);
  if (filtre) {
    s.setParam(L("Tarih1"), QDateTime(dxDateEdit1->date(), QTime(0, 0)));
    // The day after the second date with a strict comparison, so that the second date counts to
    // its end, as in the computation.
    s.setParam(L("Tarih2"), QDateTime(dxDateEdit2->date().addDays(1), QTime(0, 0)));
  }
  s.open();
  if (Field* f = s.findField(L("Miktar"))) f->displayFormat = primHesapMiktarFormati();
  if (Field* f = s.findField(L("Fiyat"))) f->displayFormat = primHesapFiyatFormati();
}

// Offers the schemes whose date lies in the premium period, both end days included. It runs when a
// period date changes, on a refresh and when the user enters the box.
void TFormPersonel_Prim_Hesaplama::Prim_Listesi_Doldur() {
  VariantRows primler(1);
  DataModule1->ADOZNT.read(QStringLiteral("Select Prim_Adi From Prim_Grup Where Tarih>=:Tarih1 and Tarih<:Tarih2 "
                                          "Order By Tarih, Prim_Adi"),
                           {{L("Tarih1"), QDateTime(DateEditBas->date(), QTime(0, 0))},
                            {L("Tarih2"), QDateTime(DateEditSon->date().addDays(1), QTime(0, 0))}},
                           primler);
  QStringList adlar, listede;
  for (const QVector<QVariant>& r : primler.rows) adlar << r.value(0).toString();
  for (int i = 0; i < ComboBoxPrim->count(); ++i) listede << ComboBoxPrim->itemText(i);
  // The same schemes: the box is left as the user set it, whatever it is
  // doing (its list open, a choice on its way).
  if (adlar == listede) return;
  // Other schemes: the one chosen stays chosen while the period still has it.
  const QString secili = ComboBoxPrim->currentText();
  ComboBoxPrim->clear();
  ComboBoxPrim->addItems(adlar);
  // Adding entries to an emptied box selects the first of them. Setting the index undoes that: a
  // scheme that is gone gives -1, so nothing is chosen and BitBtnHesaplaClick asks for a choice
  // instead of using another scheme.
  ComboBoxPrim->setCurrentIndex(ComboBoxPrim->findText(secili));
}

// Needs a scheme and a current employee, and asks before computing a period that overlaps a stored
// one. After the computation it opens the history window on the new result.
void TFormPersonel_Prim_Hesaplama::BitBtnHesaplaClick() {
  const QString primAdi = ComboBoxPrim->currentText();
  if (primAdi.isEmpty()) {
    dialogs::warning(L("Öncelikle Uygulayacağınız Prim Düzenini Belirleyiniz...?"), L("Prim Düzeni Seçiniz"));
    return;
  }
  Dataset& e = ADOQueryEleman;
  if (!e.active() || e.isEmpty()) return;
  const QDate bas = DateEditBas->date(), son = DateEditSon->date();
  const QString cariKod = textOf(e, L("Cari_Kod"));
  Connection& c = DataModule1->ADOZNT;
  if (Prim_Donemi_Cakisiyor(c, cariKod, bas, son) &&
      dialogs::question(L("Belirlediğiniz Zamanlar Aralığı Daha Önce Hesaplamaların Arasında \n"
                          "Görünmektedir Buna Rağmen Devam Etmek İstiyormusunuz...?"),
                        L("Hesaplanan Zaman Aralığı"), dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
    return;
  const Prim_Hesap_Sonucu sonuc = Personel_Prim_Hesapla(c, textOf(e, L("Eleman_Kodu")), cariKod, bas, son, primAdi);
  // The units without a conversion value, once the computation is committed.
  if (!sonuc.birimUyarilari.isEmpty())
    dialogs::warning(sonuc.birimUyarilari.join(QLatin1Char('\n')), L("Birim Dönüşümü"));
  WindowRequest r{QStringLiteral("TFormPersonelPrimleri")};
  r.owner = MainFrame::instance();
  windows::open(r);
  // The second argument puts the window on the last computation, which is the one just stored.
  if (FormPersonelPrimleri) FormPersonelPrimleri->Personel_Bul(cariKod, true);
}

// Opens the history without computing. Unlike after a computation, it does not move to the newest
// total.
void TFormPersonel_Prim_Hesaplama::BitBtnGecmisClick() {
  WindowRequest r{QStringLiteral("TFormPersonelPrimleri")};
  r.owner = MainFrame::instance();
  windows::open(r);
  if (FormPersonelPrimleri && ADOQueryEleman.active() && !ADOQueryEleman.isEmpty())
    FormPersonelPrimleri->Personel_Bul(textOf(ADOQueryEleman, L("Cari_Kod")), false);
}

// ---------------------------------------------------------------------------

TFormPersonelPrimleri::TFormPersonelPrimleri(QWidget* parent)
    : QWidget(parent),
      TableEleman(&DataModule1->ADOZNT, QStringLiteral("Select * From Eleman Order By Eleman_Kodu")),
      TableHesaplananPrim(&DataModule1->ADOZNT,
                          QStringLiteral("Select * From HesaplananPrim Where Cari_Kod=:Cari_Kod Order By Kayit_No")),
      ADOQueryPrim(&DataModule1->ADOZNT,
                   QStringLiteral("Select p.*, s.Mal_Adi From Personel_Prim_Hesapla p Left Join Stok s On "
                                  "s.Mal_Kodu=p.Mal_Kodu Where p.Islem_No=:Kayit_No Order By p.Kayit_No")) {
  setObjectName(L("FormPersonelPrimleri"));
  setWindowTitle(L("Personel Primleri"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormPersonelPrimleri = this;
  TableEleman.name = L("TableEleman");
  TableHesaplananPrim.name = L("TableHesaplananPrim");
  ADOQueryPrim.name = L("ADOQueryPrim");
  // The chain of the window: Cari_Kod comes from the current employee, and Kayit_No from the
  // current total. The column names of the one dataset must match the parameter names of the next.
  TableHesaplananPrim.setParamsFrom(&TableEleman);
  ADOQueryPrim.setParamsFrom(&TableHesaplananPrim);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGroupBox(L("Personel"), this);
  band->setObjectName(L("GroupBoxPersonel"));
  auto* bf = new QGridLayout(band);
  const auto kutu = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(L(name));
    e->setReadOnly(true);
    return e;
  };
  EditAdi = kutu("EditAdi");
  EditSoyadi = kutu("EditSoyadi");
  EditCari_Kod = kutu("EditCari_Kod");
  EditKodu = kutu("EditKodu");
  SpeedButtonPersonel = speedButton(this, "SpeedButtonPersonel", L("..."), L("Personel Ara"));
  bf->addWidget(namedLabel(this, "Label1", L("Personel Adı")), 0, 0);
  bf->addWidget(EditAdi, 0, 1);
  bf->addWidget(namedLabel(this, "Label2", L("Personel Soyadı")), 0, 2);
  bf->addWidget(EditSoyadi, 0, 3);
  bf->addWidget(namedLabel(this, "Label3", L("Cari Kod")), 1, 0);
  bf->addWidget(EditCari_Kod, 1, 1);
  bf->addWidget(namedLabel(this, "Label4", L("Personel Kod")), 1, 2);
  bf->addWidget(EditKodu, 1, 3);
  bf->addWidget(SpeedButtonPersonel, 1, 4);
  layout->addWidget(band);

  auto* gridler = new QHBoxLayout;
  DBGridHesap = new DataGrid(this);
  DBGridHesap->setObjectName(L("DBGridHesap"));
  DBGridHesap->setReadOnly(true);
  DBGridHesap->setColumns({DBGridHesap->makeColumn(L("Tarih_Bas"), L("Başlangıç Tarihi"), 135),
                           DBGridHesap->makeColumn(L("Tarih_Son"), L("Bitiş Tarihi"), 110),
                           DBGridHesap->makeColumn(L("Tutar"), L("Tutar"), 90)});
  DBGridHesap->setDataset(&TableHesaplananPrim);
  DBGridHesap->setMinimumWidth(360);
  gridler->addWidget(DBGridHesap, 1);
  DBGridSatir = new DataGrid(this);
  DBGridSatir->setObjectName(L("DBGridSatir"));
  DBGridSatir->setReadOnly(true);
  DBGridSatir->setColumns({DBGridSatir->makeColumn(L("Semt"), L("Semt"), 90),
                           DBGridSatir->makeColumn(L("Mal_Adi"), L("Mal Adı"), 150),
                           DBGridSatir->makeColumn(L("Birim"), L("Birim"), 55),
                           DBGridSatir->makeColumn(L("Pesin_Satilan"), L("Perşin Satılan"), 125),
                           DBGridSatir->makeColumn(L("Pesin_Iade"), L("Perşin İade"), 110),
                           DBGridSatir->makeColumn(L("Vadeli_Satilan"), L("Vadeli Satılan"), 125),
                           DBGridSatir->makeColumn(L("Vadeli_Iade"), L("Vadeli İade"), 110),
                           DBGridSatir->makeColumn(L("Net_Satilan"), L("Net Satılan"), 110),
                           DBGridSatir->makeColumn(L("Tutar"), L("Hesaplanan Prim"), 140),
                           DBGridSatir->makeColumn(L("Toplam_Ciro"), L("Toplam Ciro"), 115)});
  DBGridSatir->setDataset(&ADOQueryPrim);
  gridler->addWidget(DBGridSatir, 3);
  layout->addLayout(gridler, 1);

  auto* alt = new QHBoxLayout;
  BitBtnSil = namedButton(this, "BitBtnSil", L("Seçili Olan Prim Hesaplamasını Silmek İstiyorum...!"));
  BitBtnKapat = namedButton(this, "BitBtnKapat", L("&Kapat"));
  alt->addWidget(BitBtnSil);
  alt->addStretch();
  alt->addWidget(BitBtnKapat);
  layout->addLayout(alt);

  connectGuarded(SpeedButtonPersonel, &QToolButton::clicked, this, [this] { SpeedButtonPersonelClick(); });
  connectGuarded(BitBtnSil, &QPushButton::clicked, this, [this] { BitBtnSilClick(); });
  connectGuarded(BitBtnKapat, &QPushButton::clicked, this, [this] { close(); });
  // Registered before the tables are opened below, so that the first opening already fills the
  // boxes.
  listener_ = TableEleman.addListener([this](DataEvent e, Field*) {
    if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::DataSetChanged) Eleman_Goster();
  });
  // Chooses the format of each decimal column by its name: "Tutar" and names ending in "Ciro" are
  // money, the others get the quantity format. Toplam_Ciro is shown as a price and Net_Satilan as
  // a quantity.
  const auto formatla = [](Dataset& d) {
    for (Field* f : d.fields())
      if (f->dataType() == FieldType::Float)
        f->displayFormat = f->fieldName().compare(L("Tutar"), Qt::CaseInsensitive) == 0 ||
                                   f->fieldName().endsWith(L("Ciro"), Qt::CaseInsensitive)
                               ? primHesapFiyatFormati()
                               : primHesapMiktarFormati();
  };
  // Set before the opening, and as a handler rather than once, so that the formats also hold when
  // a dataset is opened again.
  TableHesaplananPrim.afterOpen = formatla;
  ADOQueryPrim.afterOpen = formatla;
  // Opened from master to detail, because each detail takes its parameter from the row of the one
  // before.
  guard([this] {
    TableEleman.open();
    TableHesaplananPrim.open();
    ADOQueryPrim.open();
  });
  setMinimumSize(1100, 480);
}

// The same teardown as in the calculation window: the grids would otherwise outlive the datasets
// they show.
TFormPersonelPrimleri::~TFormPersonelPrimleri() {
  TableEleman.removeListener(listener_);
  DBGridHesap->setDataset(nullptr);
  DBGridSatir->setDataset(nullptr);
  if (FormPersonelPrimleri == this) FormPersonelPrimleri = nullptr;
}

// Shows the current employee in the read-only boxes, and empties them when there is none, so that
// no earlier name stays beside an empty list.
void TFormPersonelPrimleri::Eleman_Goster() {
  Dataset& e = TableEleman;
  const bool var = e.active() && !e.isEmpty();
  EditAdi->setText(var ? textOf(e, L("Eleman_Adi")) : QString());
  EditSoyadi->setText(var ? textOf(e, L("Eleman_Soyadi")) : QString());
  EditCari_Kod->setText(var ? textOf(e, L("Cari_Kod")) : QString());
  EditKodu->setText(var ? textOf(e, L("Eleman_Kodu")) : QString());
}

// Moves the window to the employee with this account code and returns false, leaving the totals as
// they are, when he is not found. The employees are read again first, as the window may have been
// open since before he was entered.
bool TFormPersonelPrimleri::Personel_Bul(const QString& cariKod, bool sonHesap) {
  TableEleman.requery();
  if (!TableEleman.locate(L("Cari_Kod"), QVariantList{cariKod}, LocateOptions{true, false})) return false;
  // Needed when the employee was already current: without it a computation stored just before
  // would not be in the list yet. The totals are ordered by number, so last() is the newest.
  TableHesaplananPrim.requery();
  if (sonHesap) TableHesaplananPrim.last();
  return true;
}

// Lets the user pick an employee in the modal search window. A cancelled dialog, a result that is
// not a map or an empty code leaves the window on the present employee.
void TFormPersonelPrimleri::SpeedButtonPersonelClick() {
  WindowRequest r{QStringLiteral("TFormPersonelAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant secilen;
  if (windows::exec(r, &secilen) != QDialog::Accepted || secilen.type() != QVariant::Map) return;
  const QString kod = secilen.toMap().value(L("Eleman_Kodu")).toString();
  if (!kod.isEmpty()) TableEleman.locate(L("Eleman_Kodu"), QVariantList{kod});
}

// Deletes the selected total with its lines after a confirmation; with no total selected it does
// nothing.
void TFormPersonelPrimleri::BitBtnSilClick() {
  Dataset& h = TableHesaplananPrim;
  if (!h.active() || h.isEmpty()) return;
  if (dialogs::question(L("Seçili Prim Değerini Alt Hesaplarıyla Birlikte Silmek İstediğinize Eminmisiniz...?"),
                        L("Prim Silme"), dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
    return;
  Personel_Prim_Sil(*h.connection(), h.field(L("Kayit_No")).asInteger());
  // The rows were deleted by statements on the connection and not through this dataset, so it must
  // be read again to lose the row.
  h.requery();
}

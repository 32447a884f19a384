/*
 * Fills the work table Stok_Hareket with the stock lines that match the criteria and shows or
 * prints them with running in, out and balance totals. Stok_Hareket_Doldur builds one query with
 * bound values, settles headers and unit factors before it touches the table, then writes the rows
 * in one transaction. The window turns its controls into a HareketKriter through kriter();
 * BitBtn1Click runs the fill, reopens the dataset over the table and hands it to the output.
 * TFormHareket_Ekran is the grid form of that output and shares the window's dataset. The query's
 * sort and the reset of the totals both follow the grouping list and must agree.
 */
#include "reports/Hareket_Rapor.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/StokRaporKriter.h"
#include "data/Birim_Carpanlari.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Globals.h"
#include "data/Kontrol_Yerlesimi.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/DateEdit.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/NamedControls.h"
#include "platform/RowWriter.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

// Set by the window's constructor and cleared by its destructor, so it is null while no window
// exists.
TFormHareket_Rapor* FormHareket_Rapor = nullptr;

namespace {

// The literals are UTF-8; reading them as Latin-1 would spoil the Turkish letters, and texts such
// as "Giriş" would no longer equal the stored values they are compared with.
QString hrL(const char* s) { return QString::fromUtf8(s); }

const char* const kHrTablo = "Stok_Hareket";
// Sets both the number of payment column groups in hrSutunlar() and the size of the slot array in
// the fill. Slot 1 is kept for cash, so a document shows at most nine other payments.
const int kHrOdemeSlot = 10;

// The user's own format wins; the fixed pattern stands in when none is set.
QString hrMiktarFormati() { return Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati; }
QString hrFiyatFormati() { return Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati; }

// The kinds whose invoice twin ("Faturalı " + kind) counts with them.
bool hrFaturaIkizi(const QString& kind) {
  // With "Alış" chosen, lines of kind "Faturalı Alış" are taken too. A kind outside this list is
  // matched by its exact name alone.
  static const QStringList ikizli{hrL("Alış"), hrL("Alış İade"), hrL("Perakende Satış"), hrL("Perakende Satış İade"),
                                  hrL("Toptan Satış"), hrL("Toptan Satış İade")};
  return ikizli.contains(kind);
}

// The grouping names and the line column each orders by.
QString hrGrupSutunu(const QString& grup) {
  // The answer goes into the Order By text, where a value cannot be bound, so it comes from this
  // fixed list. An unknown name gives an empty string, which the caller leaves out of the sort.
  if (grup == QLatin1String("Fiyat_Kur")) return QStringLiteral("Satis_Alt.Fiyat_Kur");
  if (grup == QLatin1String("Mal_Kodu")) return QStringLiteral("Satis_Alt.Mal_Kodu");
  if (grup == QLatin1String("Cari_Kod")) return QStringLiteral("Satis_Alt.Musteri_No");
  if (grup == QLatin1String("Depo")) return QStringLiteral("Satis_Alt.Depo");
  return {};
}

// The work table's columns, in the order of each row.
QStringList hrSutunlar() {
  // The fill writes its values by position, so a column added, dropped or moved here needs the
  // same change in the row loop. There are 26 fixed columns followed by four for each payment
  // slot, 66 in all.
  QStringList c{QStringLiteral("Kayit_No"), QStringLiteral("Tarih"),        QStringLiteral("Islem_Turu"),
                QStringLiteral("Stok_Kodu"), QStringLiteral("Mal_Adi"),     QStringLiteral("Depo"),
                QStringLiteral("Cari_Kod"),  QStringLiteral("Cari_Ad"),     QStringLiteral("Cari_Soyad"),
                QStringLiteral("Birim"),     QStringLiteral("Grup"),        QStringLiteral("Doviz"),
                QStringLiteral("Kll_Fiyat"), QStringLiteral("Kll_Doviz"),   QStringLiteral("Belge_No"),
                QStringLiteral("Personel"),  QStringLiteral("G_Miktar"),    QStringLiteral("G_Tutar"),
                QStringLiteral("C_Miktar"),  QStringLiteral("C_Tutar"),     QStringLiteral("Giris"),
                QStringLiteral("Giris_Tutar"), QStringLiteral("Cikis"),     QStringLiteral("Cikis_Tutar"),
                QStringLiteral("Gorunur_Stok"), QStringLiteral("Gorunur_Tutar")};
  // The payment columns have to stay last: a run without the payment breakdown cuts the list off
  // just before Odeme_Sekli1.
  for (int i = 1; i <= kHrOdemeSlot; ++i)
    c << QStringLiteral("Odeme_Sekli%1").arg(i) << QStringLiteral("Odeme_Oran%1").arg(i)
      << QStringLiteral("Odeme_Banka%1").arg(i) << QStringLiteral("Vade_%1").arg(i);
  return c;
}

// What the fill needs of a Satis_Islem header. With var false the number was looked up and has no
// header, which keeps it from being asked for again.
struct HrBelge {
  bool var = false;
  QString islemTuru, belgeNo;
  double pesinat = 0, genelToplam = 0, kalanMiktar = 0, kalanKur = 0;
};

// One row of Kapali_Fatura; tutar is still an amount here and becomes a share of the document's
// total in the row loop.
struct HrOdeme {
  QString sekil, banka;
  double tutar = 0;
  QVariant vade;
};

}  // namespace

// These texts are the captions of the window's list and also the values compared with
// Satis_Alt.Islem_Turu, so rewording one changes what the query finds. "Depo Fişi" is tested by
// name in the fill as well.
QStringList hareketIslemTurleri() {
  return {hrL("Alış"),          hrL("Alış İade"),          hrL("Toptan Satış"),     hrL("Toptan Satış İade"),
          hrL("Perakende Satış"), hrL("Perakende Satış İade"), hrL("Express Kasa"),     hrL("Express İade"),
          hrL("Stok Artır"),    hrL("Stok Azalt"),         hrL("Alınan Konsinye"),  hrL("Alınan İade Konsinye"),
          hrL("Verilen Konsinye"), hrL("Verilen İade Konsinye"), hrL("Fire"),         hrL("Sarf"),
          hrL("Devir"),         hrL("Depo Fişi"),          hrL("Üretimden Çıkış"),  hrL("Üretime Giriş"),
          hrL("Üretim Firesi")};
}

// Reads from firma and writes to rapor, which may be the same connection. The order matters:
// query, headers, unit factors, and only then the emptying of the work table, so a reversed period
// or a unit without a factor leaves the previous rows in place. Returns the row count given by the
// writer; progress may be empty and otherwise receives 0 to 100.
int Stok_Hareket_Doldur(Connection& firma, Connection& rapor, const HareketKriter& k,
                        const std::function<void(int)>& progress) {
  // Equal dates are allowed and mean one day. The dates are not looked at when the period is
  // switched off.
  if (k.tarih && k.ilk > k.son) throw UserError(hrL("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
  if (progress) progress(0);
  // The two tables are joined on the item code, so a line whose item has no Stok card does not
  // appear. The card supplies the group and the base unit.
  QStringList sql{
      QStringLiteral("Select Satis_Alt.Islem_no,Satis_Alt.Tarih,Satis_Alt.Musteri_No,"),
      QStringLiteral("Satis_Alt.Personel,Satis_Alt.Islem_Turu,Satis_Alt.Mal_Kodu,"),
      QStringLiteral("Satis_Alt.Mal_Adi,Satis_Alt.Depo,Stok.Mal_Grubu,Satis_Alt.Miktar,"),
      QStringLiteral("Satis_Alt.Miktar_Birim,"),
      QStringLiteral("Satis_Alt.Fiyat,Satis_Alt.Fiyat_Kur,Stok.Birim As Ana_Birim,"),
      QStringLiteral("Satis_Alt.Kalan,Satis_Alt.Genel_Islem,Satis_Alt.TLTutar, "),
      QStringLiteral("Satis_Alt.Kalan_Kendi,Satis_Alt.Kalan_Kdvsiz_Kendi From Satis_Alt,"),
      QStringLiteral("Stok Where Satis_Alt.Mal_Kodu=Stok.Mal_Kodu"),
      QStringLiteral("and Satis_Alt.Stok=:Stok")};
  SqlParams params{{QStringLiteral("Stok"), QStringLiteral("EVET")}};
  if (k.tarih) {
    // Both days whole: up to the start of the day after the last.
    sql << QStringLiteral("and Satis_Alt.Tarih>=:Tarih1 and Satis_Alt.Tarih<:Tarih2");
    params.append({QStringLiteral("Tarih1"), dayBegins(k.ilk)});
    // The upper bound is exclusive: for 1 to 3 March the lines run up to, but not including, the
    // start of 4 March, so a line at 23:59 on the 3rd still counts.
    params.append({QStringLiteral("Tarih2"), dayAfter(k.son)});
  }
  // Adds one side of a range. An empty bound adds neither text nor parameter, so a range may be
  // open at either end or at both.
  const auto aralik = [&](const QString& deger, const char* kosul, const char* ad) {
    if (deger.isEmpty()) return;
    sql << QString::fromLatin1(kosul);
    params.append({QString::fromLatin1(ad), deger});
  };
  aralik(k.malKodu1, "and Satis_Alt.Mal_Kodu>=:Mal_Kodu1", "Mal_Kodu1");
  aralik(k.malKodu2, "and Satis_Alt.Mal_Kodu<=:Mal_Kodu2", "Mal_Kodu2");
  aralik(k.depo1, "and Satis_Alt.Depo>=:Depo1", "Depo1");
  aralik(k.depo2, "and Satis_Alt.Depo<=:Depo2", "Depo2");
  aralik(k.grup1, "and Stok.Mal_Grubu>=:Grup1", "Grup1");
  aralik(k.grup2, "and Stok.Mal_Grubu<=:Grup2", "Grup2");
  // The document's conditions; warehouse transfer lines (negative
  // Islem_No) have no header and pass them. A cancelled document's lines
  // are left out.
  sql << QStringLiteral(" and (Satis_Alt.Islem_No<0 or Satis_Alt.Islem_no in (Select Kayit_no from Satis_Islem")
      << QStringLiteral("Where Coalesce(Satis_Islem.Kalan_Banka,'False')<>'True'");
  // The account range and the two lists below land inside the subselect on Satis_Islem, because
  // its brackets are still open. They limit documents, and transfer lines pass whatever is chosen
  // here.
  aralik(k.cariKod1, "and Satis_Islem.Cari_Kod>=:Cari_Kod1", "Cari_Kod1");
  aralik(k.cariKod2, "and Satis_Islem.Cari_Kod<=:Cari_Kod2", "Cari_Kod2");
  // Makes one parameter for each item: two voucher kinds give "and Satis_Islem.Faturalandi in
  // (:FisTuru0,:FisTuru1)". An empty list must add nothing, since "in ()" is not valid SQL
  // everywhere.
  const auto liste = [&](const QStringList& items, const char* column, const char* prefix) {
    if (items.isEmpty()) return;
    QStringList names;
    for (int i = 0; i < items.size(); ++i) {
      names << QStringLiteral(":%1%2").arg(QLatin1String(prefix)).arg(i);
      params.append({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), QVariant(items[i])});
    }
    sql << QStringLiteral("and %1 in (%2)").arg(QLatin1String(column), names.join(QLatin1Char(',')));
  };
  liste(k.fisTurleri, "Satis_Islem.Faturalandi", "FisTuru");
  liste(k.plasiyerler, "Satis_Islem.Personel_No", "Plasiyer");
  // Closes the subselect and the bracket opened before "Satis_Alt.Islem_No<0", so it has to follow
  // the last document condition.
  sql << QStringLiteral("))");
  // No kind chosen means no limit by kind, not an empty result. The outer brackets keep the "or"
  // terms from mixing with the "and" conditions before them.
  if (!k.islemTurleri.isEmpty()) {
    sql << QStringLiteral("and (");
    for (int i = 0; i < k.islemTurleri.size(); ++i) {
      if (i > 0) sql << QStringLiteral("or");
      const QString ad = QStringLiteral("Tur%1").arg(i);
      params.append({ad, k.islemTurleri[i]});
      if (hrFaturaIkizi(k.islemTurleri[i])) {
        // The twin gets the same name with an F: the first kind "Alış" binds Tur0 to "Alış" and
        // Tur0F to "Faturalı Alış".
        params.append({QString(ad + QStringLiteral("F")), QString(hrL("Faturalı ") + k.islemTurleri[i])});
        sql << QStringLiteral("(Satis_Alt.Islem_Turu=:%1").arg(ad)
            << QStringLiteral("or Satis_Alt.Islem_Turu=:%1F)").arg(ad);
      } else {
        sql << QStringLiteral("Satis_Alt.Islem_Turu=:%1").arg(ad);
      }
    }
    sql << QStringLiteral(")");
  }
  // The grouping columns come first so that the lines of a group stand together; the running
  // totals restart when a key changes and would break up a scattered group. Within a group the
  // lines run by date, and Kayit_no settles equal dates.
  QStringList sira;
  for (const QString& g : k.gruplar)
    if (const QString s = hrGrupSutunu(g); !s.isEmpty()) sira << s;
  sira << QStringLiteral("Satis_Alt.Tarih") << QStringLiteral("Satis_Alt.Kayit_no");
  sql << QStringLiteral("Order By ") + sira.join(QLatin1Char(','));

  Dataset q(&firma);
  q.setSql(sql.join(QLatin1Char('\n')));
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  // Column positions are looked up once by name. The result is then walked several times by row
  // number with valueAt, without moving the dataset's cursor.
  const auto col = [&q](const char* name) { return q.field(QString::fromLatin1(name)).index(); };
  const int cIslemNo = col("Islem_no"), cTarih = col("Tarih"), cMusteri = col("Musteri_No"),
            cTur = col("Islem_Turu"), cMal = col("Mal_Kodu"), cMalAdi = col("Mal_Adi"), cDepo = col("Depo"),
            cGrup = col("Mal_Grubu"), cMiktar = col("Miktar"), cMBirim = col("Miktar_Birim"), cFiyat = col("Fiyat"),
            cKur = col("Fiyat_Kur"), cAna = col("Ana_Birim"), cKalan = col("Kalan"), cGenel = col("Genel_Islem"),
            cTL = col("TLTutar"), cKendi = col("Kalan_Kendi"), cKdvsiz = col("Kalan_Kdvsiz_Kendi");

  // Headers, accounts and transfer documents are read once each.
  QHash<qint64, HrBelge> belgeler;
  // Reads the headers numbered in `nos` in one statement; a number without
  // a header is kept as not found.
  const auto belgeleriOku = [&](const QVector<qint64>& nos) {
    QStringList names;
    Dataset h(&firma);
    for (int i = 0; i < nos.size(); ++i) names << QStringLiteral(":No%1").arg(i);
    h.setSql(QStringLiteral("Select Kayit_no, Islem_Turu, Fatura_No, Belge_No, Irsaliye_No, Pesinat, Genel_Toplam, "
                            "Kalan_Miktar, Kalan_Doviz_Kur From Satis_Islem\nWhere Kayit_no in (%1)")
                 .arg(names.join(QLatin1Char(','))));
    // The parameter names repeat the numbering used for the "in" list above, so both loops must
    // run over the same numbers in the same order.
    for (int i = 0; i < nos.size(); ++i) h.setParam(QStringLiteral("No%1").arg(i), nos[i]);
    h.open();
    for (h.first(); !h.eof(); h.next()) {
      HrBelge b;
      b.var = true;
      b.islemTuru = h.field(QStringLiteral("Islem_Turu")).asString();
      // Three numbers joined by blanks, empty ones included: invoice "A1" with no document number
      // and delivery note "7" gives "A1", two blanks and "7".
      b.belgeNo = h.field(QStringLiteral("Fatura_No")).asString() + QLatin1Char(' ') +
                  h.field(QStringLiteral("Belge_No")).asString() + QLatin1Char(' ') +
                  h.field(QStringLiteral("Irsaliye_No")).asString();
      b.pesinat = h.field(QStringLiteral("Pesinat")).asFloat();
      b.genelToplam = h.field(QStringLiteral("Genel_Toplam")).asFloat();
      b.kalanMiktar = h.field(QStringLiteral("Kalan_Miktar")).asFloat();
      b.kalanKur = h.field(QStringLiteral("Kalan_Doviz_Kur")).asFloat();
      belgeler.insert(h.field(QStringLiteral("Kayit_no")).asInteger(), b);
    }
    // Numbers that returned no row get an entry too. belge() dereferences its second find()
    // without a test and relies on this.
    for (qint64 no : nos)
      if (!belgeler.contains(no)) belgeler.insert(no, HrBelge{});
  };
  // The headers of the lines, a few hundred a statement.
  {
    QVector<qint64> parca;
    QSet<qint64> gorulen;
    for (int r = 0; r < q.recordCount(); ++r) {
      const qint64 no = q.valueAt(r, cIslemNo).toLongLong();
      // Transfer lines carry negative numbers and have no header here. The set drops repeats, as a
      // document with many lines would otherwise fill the batch with one number.
      if (no <= 0 || gorulen.contains(no)) continue;
      gorulen.insert(no);
      parca << no;
      // Keeps the number of parameters in a statement bounded: 1,200 distinct documents take three
      // statements, of 500, 500 and 200 numbers.
      if (parca.size() == 500) {
        belgeleriOku(parca);
        parca.clear();
      }
    }
    // The last batch is usually not full and would be lost without this. An empty one is skipped,
    // because it would produce "in ()".
    if (!parca.isEmpty()) belgeleriOku(parca);
  }
  // Gives the header of a document, reading it if the batches above did not. The reference points
  // into the hash, so it must not be kept across a later call that may insert another header.
  const auto belge = [&](qint64 no) -> const HrBelge& {
    auto it = belgeler.find(no);
    if (it == belgeler.end()) {
      belgeleriOku({no});
      it = belgeler.find(no);
    }
    return *it;
  };
  QHash<QString, QPair<QString, QString>> cariler;
  const auto cari = [&](const QString& no) -> QPair<QString, QString> {
    // A line without an account gets empty names and costs no query.
    if (no.isEmpty()) return {};
    auto it = cariler.find(no);
    if (it != cariler.end()) return *it;
    Dataset m(&firma);
    m.setSql(QStringLiteral("Select Ad,Soyad From Musteri Where Musteri_no=:Musteri_no"));
    m.setParam(QStringLiteral("Musteri_no"), no);
    m.open();
    QPair<QString, QString> adSoyad;
    if (m.recordCount() > 0) {
      m.first();
      adSoyad = {m.field(QStringLiteral("Ad")).asString(), m.field(QStringLiteral("Soyad")).asString()};
    }
    // An account with no Musteri row is stored with empty names, so a missing card is asked for
    // once and not for each of its lines.
    return *cariler.insert(no, adSoyad);
  };
  QHash<qint64, QString> transferler;
  // Finds the paper number of a warehouse transfer. It takes the positive number: a line with
  // Islem_no -42 belongs to row 42 of Transfer_Depo_Alt, whose Sira_No leads to the Transfer_Depo
  // row holding Evrak_no.
  const auto transfer = [&](qint64 no) {
    auto it = transferler.find(no);
    if (it != transferler.end()) return *it;
    const QString evrak = firma
                              .scalar(QStringLiteral("Select Evrak_no From Transfer_Depo\n"
                                                     "Where Kayit_No in (Select Sira_No From Transfer_Depo_Alt\n"
                                                     "Where Kayit_No=:Kayit_No)"),
                                      {{QStringLiteral("Kayit_No"), no}})
                              .toString();
    return *transferler.insert(no, evrak);
  };
  QHash<qint64, QVector<HrOdeme>> odemeler;
  // The payments of a document in the order they were recorded. The result is cached, an empty
  // list included, since the lines of one document all ask for the same payments.
  const auto odeme = [&](qint64 no) -> const QVector<HrOdeme>& {
    auto it = odemeler.find(no);
    if (it != odemeler.end()) return *it;
    Dataset p(&firma);
    p.setSql(QStringLiteral("Select * From Kapali_Fatura Where Islem_no=:Islem_No Order By Kayit_No"));
    p.setParam(QStringLiteral("Islem_No"), no);
    p.open();
    QVector<HrOdeme> rows;
    // Stops at nine rows, because cash owns the first of the ten slots; a tenth row would be
    // written past the end of the slot array.
    for (p.first(); !p.eof() && rows.size() < kHrOdemeSlot - 1; p.next())
      rows.append({p.field(QStringLiteral("Islem_Turu")).asString(),
                   p.field(QStringLiteral("Hesap_No_1")).asString() + QLatin1Char(' ') +
                       p.field(QStringLiteral("Banka")).asString(),
                   p.field(QStringLiteral("TLTutar")).asFloat(), p.field(QStringLiteral("Vade")).value()});
    return *odemeler.insert(no, rows);
  };

  // The units of the items whose lines are not in the base unit, read in
  // one statement; each item and unit's factor is worked out once. A unit
  // that cannot be converted stops the run, naming the item and the unit.
  QHash<QString, int> kartNo;
  for (int r = 0; r < q.recordCount(); ++r) {
    const QString birim = q.valueAt(r, cMBirim).toString();
    // An empty unit counts as the base unit. The same test guards the factor pass and the row loop
    // below; if one of them differed, a factor could be asked for whose item was not collected
    // here.
    if (birim.isEmpty() || birim == q.valueAt(r, cAna).toString()) continue;
    // Codes are raised to capitals by the Turkish rules so that spellings differing only in case
    // share one card number. The lookup in birimCarpani has to raise them the same way.
    const QString kod = turkish::toUpper(q.valueAt(r, cMal).toString());
    // Numbers the items 0, 1, 2 and so on in the order they are met; the size is taken before the
    // insertion.
    if (!kartNo.contains(kod)) kartNo.insert(kod, int(kartNo.size()));
  }
  BirimCarpanlari birimler;
  birimler.oku(firma, kartNo, k.malKodu1, k.malKodu2);
  QHash<QPair<QString, QString>, double> carpanlar;
  // Gives the number by which a quantity in birim is multiplied to reach the base unit: the unit's
  // factor over the base unit's. With 12 for a box and 1 for the base unit the result is 12, so 3
  // boxes count as 36.
  const auto birimCarpani = [&](const QString& kod, const QString& birim, const QString& anaBirim) {
    const QPair<QString, QString> key{kod, birim};
    if (const auto f = carpanlar.constFind(key); f != carpanlar.cend()) return *f;
    // An item that was not collected gets -1, which is no card number.
    const int kart = kartNo.value(turkish::toUpper(kod), -1);
    const double hedef = birimler.carpan(kart, anaBirim, anaBirim), kaynak = birimler.carpan(kart, birim, anaBirim);
    // A factor of zero or less means there is no usable conversion. The test also protects the
    // division below, and the message names the base unit first when both are lacking.
    if (hedef <= 0 || kaynak <= 0)
      throw UserError(hrL("Lütfen ") + kod + hrL(" Stok Kodlu Ürün İçin ") + (hedef <= 0 ? anaBirim : birim) +
                          hrL(" İçin Dönüşüm Değerini Belirtiniz...!"),
                      hrL("Birim Dönüşümü"));
    return *carpanlar.insert(key, kaynak / hedef);
  };

  const QStringList sutunlar = hrSutunlar();
  // The position of the first payment column equals the count of fixed columns, 26, and so serves
  // as the row width of a run without payments.
  const int odemeBasi = sutunlar.indexOf(QStringLiteral("Odeme_Sekli1"));
  // The payment columns close the row: without the breakdown they are left
  // out of the rows written and stay empty.
  const int genislik = k.odemeSekilleri ? int(sutunlar.size()) : odemeBasi;
  const bool grupMal = k.gruplar.contains(QStringLiteral("Mal_Kodu"));
  const bool grupDepo = k.gruplar.contains(QStringLiteral("Depo"));
  const bool grupCari = k.gruplar.contains(QStringLiteral("Cari_Kod"));
  // Totals are split by currency only when the amounts are in the lines' own currencies. Amounts
  // in local currency can be added up across currencies, so there the tick affects the sort but
  // not the totals.
  const bool grupKur = k.kendiDoviz && k.gruplar.contains(QStringLiteral("Fiyat_Kur"));
  const int n = q.recordCount();

  // Every line's unit factor first, in the order of the lines: a unit that
  // cannot be converted stops the run before the work table is touched.
  for (int r = 0; r < n; ++r) {
    const QString birim = q.valueAt(r, cMBirim).toString(), anaBirim = q.valueAt(r, cAna).toString();
    // The result is dropped on purpose: the call fills the cache, and the row loop then finds each
    // factor there and cannot stop halfway for want of one.
    if (!birim.isEmpty() && birim != anaBirim) birimCarpani(q.valueAt(r, cMal).toString(), birim, anaBirim);
  }

  // The rows go into the emptied work table as they are made, in one
  // transaction (RowWriter: a kept multi-row INSERT on SQLite, COPY on
  // PostgreSQL); texts are cut to their columns here.
  const QString tablo = QString::fromLatin1(kHrTablo);
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(tablo);
  // Opened before the emptying, so that the removal of the old rows and the arrival of the new
  // ones are committed together.
  Transaction t(rapor);
  rapor.exec(QStringLiteral("DELETE FROM ") + tablo);
  // The lookups between rows go through firma: when that is the report's
  // own connection, the writer leaves it free between its batches.
  RowWriter w(rapor, tablo, sutunlar.mid(0, genislik), &firma == &rapor);
  // Cuts by characters, not bytes. The widths passed in the row loop belong to the work table's
  // columns and must change with them.
  const auto metin = [&w](const QString& s, int width) { w.text(s.left(width)); };
  const auto sayi = [&w](const QVariant& x) {
    if (x.isNull())
      w.null();
    else
      w.real(x.toDouble());
  };
  // A date-time as the company's engine handed it over: text as it is,
  // otherwise made a date-time (NULL when it is none).
  const auto tarih = [&w](const QVariant& x) {
    if (x.isNull())
      w.null();
    else if (x.userType() == QMetaType::QString)
      w.text(x.toString());
    else
      w.dateTime(x.toDateTime());
  };
  // A movement column: the value on an incoming or outgoing line, NULL on
  // any other.
  const auto hareket = [&w](bool var, double x) {
    if (var)
      w.real(x);
    else
      w.null();
  };
  // One payment group of a row. With var false its four columns are written as NULL.
  struct HrSlot {
    bool var = false;
    QString sekil, banka;
    double pay = 0;
    QVariant vade;
  };
  HrSlot slots[kHrOdemeSlot];
  // The keys of the line before, compared with the current ones to find where a group begins.
  QString oncekiMal, oncekiDepo, oncekiCari, oncekiKur;
  // Running totals of the current group; they carry over from line to line and are cleared when a
  // grouped key changes.
  double giris = 0, girisTutar = 0, cikis = 0, cikisTutar = 0, gorunur = 0, gorunurTutar = 0;
  for (int r = 0; r < n; ++r) {
    const auto v = [&](int c) { return q.valueAt(r, c); };
    const qint64 islemNo = v(cIslemNo).toLongLong();
    const QString malKodu = v(cMal).toString(), depo = v(cDepo).toString(), musteri = v(cMusteri).toString(),
                  kur = v(cKur).toString();
    const QString doviz = k.kendiDoviz ? kur : Yerel_Para_Kodu;
    // Two switches choose among four columns: own currency with tax is Kalan_Kendi and without it
    // Kalan_Kdvsiz_Kendi; local currency with tax is Kalan and without it TLTutar.
    const double tutar = k.kendiDoviz ? (k.kdvli ? v(cKendi) : v(cKdvsiz)).toDouble()
                                      : (k.kdvli ? v(cKalan) : v(cTL)).toDouble();
    const QString birim = v(cMBirim).toString(), anaBirim = v(cAna).toString();
    double miktar = v(cMiktar).toDouble();
    // From here on the quantity is in base units, so lines entered in different units can be added
    // up.
    if (!birim.isEmpty() && birim != anaBirim) miktar *= birimCarpani(malKodu, birim, anaBirim);

    const QPair<QString, QString> adSoyad = cari(musteri);
    const QString tur = v(cTur).toString();
    // Transfer lines store their number negated, hence the sign change. Other kinds take the
    // number from their header, and one without a header gets an empty text.
    const QString belgeNo = tur == hrL("Depo Fişi") ? transfer(-islemNo) : belge(islemNo).belgeNo;

    // Looks only at the ticked keys. With none ticked the totals run through the whole report,
    // from the first line to the last.
    const bool degisti = r == 0 || (grupMal && malKodu != oncekiMal) || (grupDepo && depo != oncekiDepo) ||
                         (grupCari && musteri != oncekiCari) || (grupKur && kur != oncekiKur);
    if (degisti) giris = girisTutar = cikis = cikisTutar = gorunur = gorunurTutar = 0;
    const QString genel = v(cGenel).toString();
    // The direction comes from Genel_Islem, not from the kind of the line. A line with any other
    // value is still listed, but it moves no total and its movement columns stay NULL.
    const bool girdi = genel == hrL("Giriş"), cikti = genel == hrL("Çıkış");
    if (girdi) {
      // For 10 in and then 4 out, giris stays 10, cikis becomes 4 and gorunur goes from 10 to 6.
      // Quantities and amounts are kept side by side in the same way.
      giris += miktar;
      girisTutar += tutar;
      gorunur += miktar;
      gorunurTutar += tutar;
    } else if (cikti) {
      cikis += miktar;
      cikisTutar += tutar;
      gorunur -= miktar;
      gorunurTutar -= tutar;
    }

    // In the order of hrSutunlar().
    w.integer(r + 1);                  // Kayit_No
    tarih(v(cTarih));                  // Tarih
    metin(tur, 50);                    // Islem_Turu
    metin(malKodu, 25);                // Stok_Kodu
    metin(v(cMalAdi).toString(), 50);  // Mal_Adi
    metin(depo, 25);                   // Depo
    metin(musteri, 25);                // Cari_Kod
    metin(adSoyad.first, 50);          // Cari_Ad
    metin(adSoyad.second, 50);         // Cari_Soyad
    // The base unit and not the line's own, because the quantities written below are already
    // converted.
    metin(anaBirim, 25);               // Birim
    metin(v(cGrup).toString(), 150);   // Grup
    metin(doviz, 25);                  // Doviz
    // Price and currency as entered on the line, whichever currency the amounts are reported in.
    // The price is not converted and still refers to the line's unit.
    sayi(v(cFiyat));                   // Kll_Fiyat
    metin(kur, 25);                    // Kll_Doviz
    metin(belgeNo, 75);                // Belge_No
    // Holds the column's place: values go in by position, and leaving it out would shift all that
    // follow.
    w.null();                          // Personel
    hareket(girdi, miktar);            // G_Miktar
    hareket(girdi, tutar);             // G_Tutar
    hareket(cikti, miktar);            // C_Miktar
    hareket(cikti, tutar);             // C_Tutar
    // The running totals appear on lines that moved stock in or out and are NULL on the rest,
    // though the totals themselves carry on.
    const bool toplam = girdi || cikti;
    hareket(toplam, giris);            // Giris
    hareket(toplam, girisTutar);       // Giris_Tutar
    hareket(toplam, cikis);            // Cikis
    hareket(toplam, cikisTutar);       // Cikis_Tutar
    hareket(toplam, gorunur);          // Gorunur_Stok
    hareket(toplam, gorunurTutar);     // Gorunur_Tutar

    if (k.odemeSekilleri) {
      // The array is shared by all rows; without this a document with fewer payments would show
      // those left from an earlier line.
      for (HrSlot& s : slots) s = HrSlot{};
      if (islemNo > 0) {
        const HrBelge& b = belge(islemNo);
        // The breakdown is made for documents whose header kind contains "Faturalı" or "Express";
        // lines of other documents get empty slots. The header's kind is tested here, not the
        // line's.
        if (b.var && (b.islemTuru.contains(hrL("Faturalı")) || b.islemTuru.contains(QStringLiteral("Express")))) {
          // A document of no total gives every share 0, not a division by zero.
          const auto oran = [&b](double t) { return b.genelToplam == 0 ? 0.0 : t / b.genelToplam; };
          // Slots are counted from 1 like the column names, and the array from 0.
          const auto slot = [&](int i, const QString& sekil, double pay, const QString& banka, const QVariant& vade) {
            slots[i - 1] = HrSlot{true, sekil, banka, pay, vade};
          };
          // Pesinat decides whether there is a cash slot, but the amount is the total less what is
          // still open. A total of 1000 with 20 open at a rate of 30 leaves 400, written as the
          // share 0.4.
          if (b.pesinat > 0) slot(1, hrL("Nakit"), oran(b.genelToplam - b.kalanMiktar * b.kalanKur), {}, {});
          const QVector<HrOdeme>& rowsOf = odeme(islemNo);
          // Payments start in slot 2 even when there was no cash, so slot 1 stays empty then. The
          // third row, i = 2, goes to slot 4, and the ninth fills slot 10.
          for (int i = 0; i < rowsOf.size(); ++i)
            slot(i + 2, rowsOf[i].sekil, oran(rowsOf[i].tutar), rowsOf[i].banka, rowsOf[i].vade);
        }
      }
      // Odeme_Sekli, Odeme_Oran, Odeme_Banka and Vade_ of each slot.
      for (const HrSlot& s : slots) {
        if (!s.var) {
          // An empty slot still has to supply its four values, or the row would come out shorter
          // than the column list.
          for (int i = 0; i < 4; ++i) w.null();
          continue;
        }
        metin(s.sekil, 25);
        w.real(s.pay);
        metin(s.banka, 75);
        tarih(s.vade);
      }
    }
    // Ends the row; by now it must hold 26 values, or 66 with the payments.
    w.endRow();
    // Remembered for lines of any direction, so a line that moves no stock can also begin a new
    // group.
    oncekiMal = malKodu;
    oncekiDepo = depo;
    oncekiCari = musteri;
    oncekiKur = kur;
    // The loop body does not run for an empty result, so n is not 0 here. Three lines report 33,
    // 67 and 100.
    if (progress) progress(int(std::lround((r + 1) * 100.0 / n)));
  }
  // The writer works in batches, so it has to finish before the commit for the last rows to belong
  // to the transaction.
  const int written = w.finish();
  t.commit();
  // Brings the bar to its end for a run without lines as well, where the loop reported nothing.
  if (progress) progress(100);
  return written;
}

// ---- The window

TFormHareket_Rapor::TFormHareket_Rapor(QWidget* parent)
    : QWidget(parent),
      tablo_(std::make_unique<Dataset>(&DataModule1->ADOZNTRapor)),
      TableStok_Hareket(*tablo_),
      cikti_(QString()) {
  setObjectName(QStringLiteral("FormHareket_Rapor"));
  setWindowTitle(hrL("Stok Hareketi"));
  // A second window would take this over; the destructor allows for that.
  FormHareket_Rapor = this;
  resize(900, 600);

  Dataset& t = TableStok_Hareket;
  t.name = QStringLiteral("TableStok_Hareket");
  for (const char* f : {"G_Miktar", "C_Miktar", "Giris", "Cikis", "Gorunur_Stok"})
    t.field(QString::fromLatin1(f)).displayFormat = hrMiktarFormati();
  for (const char* f : {"G_Tutar", "C_Tutar", "Giris_Tutar", "Cikis_Tutar", "Gorunur_Tutar"})
    t.field(QString::fromLatin1(f)).displayFormat = hrFiyatFormati();
  t.field(QStringLiteral("Tarih")).displayFormat = QStringLiteral("dd.mm.yyyy");
  // The print output and the screen grid use the same dataset, so both show the rows of the latest
  // fill.
  cikti_.setDataset(&TableStok_Hareket);

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* filtre = new QGroupBox(hrL("Filtre"), this);
  filtre->setObjectName(QStringLiteral("GroupBox1"));
  auto* g = new QGridLayout(filtre);
  // The next free row of the grid. The helpers below capture it by reference and move it on, so
  // the order of their calls is the order on screen.
  int r = 0;
  CheckBox2 = new QCheckBox(hrL("Tarih"), filtre);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  DateTimePicker1 = dateEdit(filtre, "DateTimePicker1");
  DateTimePicker2 = dateEdit(filtre, "DateTimePicker2");
  for (DateEdit* d : {DateTimePicker1, DateTimePicker2}) {
    d->setDate(QDate::currentDate());
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 28);
  }
  g->addWidget(CheckBox2, r, 0);
  g->addWidget(DateTimePicker1, r, 1);
  g->addWidget(DateTimePicker2, r, 2);
  ++r;
  const auto kutu = [](QLineEdit* box, QToolButton* button) {
    auto* h = new QHBoxLayout;
    h->setSpacing(1);
    h->addWidget(box, 1);
    h->addWidget(button);
    return h;
  };
  // A row of a code and its name (items, accounts).
  // The criteria labels are named, so that caption rows can rename them
  // (Label6 is the hidden template name).
  const auto etiket = [filtre](const char* name, const char* text) {
    auto* l = new QLabel(hrL(text), filtre);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  const auto kodSatiri = [&](const char* labelName, const char* label, const char* code, QLineEdit*& c,
                            const char* button, QToolButton*& b, const char* name, QLineEdit*& nm) {
    // The pointer parameters are references to the window's members, so the helper both creates
    // the controls and sets Edit1, SpeedButton2 and the others. Until its call has run, those
    // members must not be used.
    c = readOnlyEdit(filtre, code);
    nm = readOnlyEdit(filtre, name);
    b = speedButton(filtre, button, hrL("…"), hrL(label));
    g->addWidget(etiket(labelName, label), r, 0);
    g->addLayout(kutu(c, b), r, 1);
    g->addWidget(nm, r, 2);
    ++r;
  };
  // A range of two codes (warehouses, groups).
  const auto aralik = [&](const char* labelName, const char* label, const char* a, QLineEdit*& ea, const char* ba,
                          QToolButton*& bta, const char* b, QLineEdit*& eb, const char* bb, QToolButton*& btb) {
    ea = readOnlyEdit(filtre, a);
    eb = readOnlyEdit(filtre, b);
    bta = speedButton(filtre, ba, hrL("…"), hrL(label));
    btb = speedButton(filtre, bb, hrL("…"), hrL(label));
    g->addWidget(etiket(labelName, label), r, 0);
    g->addLayout(kutu(ea, bta), r, 1);
    g->addLayout(kutu(eb, btb), r, 2);
    ++r;
  };
  kodSatiri("Label1", "Stok Kodu1", "Edit1", Edit1, "SpeedButton2", SpeedButton2, "Edit5", Edit5);
  kodSatiri("Label2", "Stok Kodu2", "Edit2", Edit2, "SpeedButton3", SpeedButton3, "Edit6", Edit6);
  aralik("Label3", "Depo", "Edit3", Edit3, "SpeedButton4", SpeedButton4, "Edit4", Edit4, "SpeedButton1", SpeedButton1);
  // The lower end of the group range is Edit8 and the upper end Edit7, against the order of their
  // numbers; kriter() reads them this way round.
  aralik("Label4", "Stok Grubu", "Edit8", Edit8, "SpeedButton5", SpeedButton5, "Edit7", Edit7, "SpeedButton6", SpeedButton6);
  kodSatiri("Label5", "Cari Kod1", "Edit9", Edit9, "SpeedButton7", SpeedButton7, "Edit11", Edit11);
  kodSatiri("Label7", "Cari Kod2", "Edit10", Edit10, "SpeedButton8", SpeedButton8, "Edit13", Edit13);
  FisTuru = new MultiPick(this, fisTurleri(true), "ComBoBox2", "CheckListBox1");
  Plasiyer = new MultiPick(this, plasiyerler(), "Edit12", "CheckListBox2");
  g->addWidget(etiket("Label8", "Fiş Türü"), r, 0);
  g->addWidget(FisTuru->edit(), r, 1, 1, 2);
  ++r;
  g->addWidget(etiket("Label9", "Plasiyer"), r, 0);
  g->addWidget(Plasiyer->edit(), r, 1, 1, 2);
  ++r;
  CheckBox1 = new QCheckBox(hrL("Ödeme Şekillerinide Hesapla"), filtre);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  g->addWidget(CheckBox1, r, 0, 1, 3);
  g->setRowStretch(r + 1, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  top->addWidget(filtre, 3);

  const auto liste = [this](const char* name, const QStringList& items, bool on) {
    auto* l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(name));
    for (const QString& s : items) {
      auto* it = new QListWidgetItem(s, l);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    return l;
  };
  auto* turler = new QGroupBox(hrL("İşlem Türü"), this);
  auto* tl = new QVBoxLayout(turler);
  // All kinds start ticked, which limits the report to the listed kinds and their invoice twins.
  // Unticking all of them removes the limit.
  CheckListBoxIslem_Tur = liste("CheckListBoxIslem_Tur", hareketIslemTurleri(), true);
  tl->addWidget(CheckListBoxIslem_Tur);
  top->addWidget(turler, 2);
  auto* sag = new QVBoxLayout;
  auto* grup = new QGroupBox(hrL("Gruplama"), this);
  auto* gl = new QVBoxLayout(grup);
  // The texts are keys: kriter() passes them on as they are, and the sort, the reset of totals and
  // the grid compare them by name. Their order here decides which of two ticked groupings comes
  // first.
  CheckListBoxGrup = liste("CheckListBoxGrup", {QStringLiteral("Fiyat_Kur"), QStringLiteral("Mal_Kodu")}, false);
  // Item 1 is Mal_Kodu, so the report starts grouped by item; inserting an entry before it would
  // move this tick.
  CheckListBoxGrup->item(1)->setCheckState(Qt::Checked);
  gl->addWidget(CheckListBoxGrup);
  sag->addWidget(grup, 1);
  RadioGroup3 = radioGroup(this, "RadioGroup3", hrL("Fiyat"), {hrL("Fiyat"), hrL("Fiyat+Kdv")}, 0);
  // The position of the choices is what counts: kriter() takes index 1 as own currency, and in the
  // group above index 1 as the price with tax.
  RadioGroup4 = radioGroup(this, "RadioGroup4", hrL("Fiyat Türü"),
                           {Yerel_Para_Kodu + hrL(" Cinsinden"), hrL("Kendi Döviz Cinsinden")}, 0);
  sag->addWidget(RadioGroup3);
  sag->addWidget(RadioGroup4);
  top->addLayout(sag, 1);
  outer->addLayout(top, 1);

  // Not shown to the user; it keeps the chosen template's name between BitBtn3Click, which writes
  // it, and BitBtn1Click, which passes it to the output.
  Label6 = new QLabel(this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->hide();
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  outer->addWidget(ProgressBar1);
  auto* alt = new QHBoxLayout;
  // The index is cast straight to ReportOutput::Choice, so the order of the captions must match
  // that enumeration. The start value 2 is the screen.
  RadioGroup1 = radioGroup(this, "RadioGroup1", hrL("Tür"), {hrL("Yazıcı"), hrL("Rapor Düzenle"), hrL("Ekran")}, 2, true);
  alt->addWidget(RadioGroup1);
  alt->addStretch(1);
  BitBtn1 = namedButton(this, "BitBtn1", hrL("Ok"), ButtonFocus::Takes);
  BitBtn3 = namedButton(this, "BitBtn3", hrL("Rapor Yükle"), ButtonFocus::Takes);
  BitBtn2 = namedButton(this, "BitBtn2", hrL("&Kapat"), ButtonFocus::Takes);
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2}) alt->addWidget(b, 0, Qt::AlignBottom);
  outer->addLayout(alt);

  // -- Behaviour
  connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { stokSec(this, Edit1, Edit5, Edit2, Edit6); });
  connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { stokSec(this, Edit2, Edit6); });
  // The handlers below copy this description through [=], since they run after the constructor has
  // returned and a reference to it would no longer be valid.
  const TekSutunListe depolar{&DataModule2->TableDepo, QStringLiteral("Depo"), QStringLiteral("Depo Ara"),
                              QStringLiteral("Depo")};
  const TekSutunListe gruplar{&DataModule2->TableMal_Grup, QStringLiteral("Mal_Grup"), QStringLiteral("Grup Ara"),
                              QStringLiteral("Stok Grubu")};
  connectGuarded(SpeedButton4, &QToolButton::clicked, this, [=, this] { tekSutunSec(Edit3, depolar, this); });
  connectGuarded(SpeedButton1, &QToolButton::clicked, this, [=, this] { tekSutunSec(Edit4, depolar, this); });
  connectGuarded(SpeedButton5, &QToolButton::clicked, this, [=, this] {
    tekSutunSec(Edit8, gruplar, this);
    // The upper end takes whatever the lower box holds after the dialog, so choosing a first group
    // resets a range chosen before. The upper end can then be widened with its own button.
    Edit7->setText(Edit8->text());
  });
  connectGuarded(SpeedButton6, &QToolButton::clicked, this, [=, this] { tekSutunSec(Edit7, gruplar, this); });
  // The account range holds the customer's number (Musteri_No).
  const auto cariSec = [this](QLineEdit* code, QLineEdit* name, QLineEdit* code2, QLineEdit* name2) {
    WindowRequest req{QStringLiteral("TFormMusAra")};
    req.showing = Showing::Modal;
    req.owner = this;
    req.askedBy = hrL("Cari Kod");
    QVariant chosen;
    // Leaving the search without a choice clears the boxes of the button pressed, which opens that
    // end of the range. The other end keeps its value.
    if (windows::exec(req, &chosen) != QDialog::Accepted || chosen.type() != QVariant::Map) {
      code->clear();
      name->clear();
      return;
    }
    const QVariantMap row = chosen.toMap();
    const QString no = row.value(QStringLiteral("Musteri_No")).toString();
    const QString ad = row.value(QStringLiteral("Ad")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("Soyad")).toString();
    // The first button passes both pairs, so one choice sets the range to a single account. The
    // second passes null for the other pair, which is skipped.
    for (auto [c, nm] : {std::pair{code, name}, std::pair{code2, name2}}) {
      if (!c) continue;
      c->setText(no);
      nm->setText(ad);
    }
  };
  connectGuarded(SpeedButton7, &QToolButton::clicked, this, [=, this] { cariSec(Edit9, Edit11, Edit10, Edit13); });
  connectGuarded(SpeedButton8, &QToolButton::clicked, this, [=, this] { cariSec(Edit10, Edit13, nullptr, nullptr); });
  // The own-currency choice ticks the currency grouping, the local one unticks it.
  for (QRadioButton* b : RadioGroup4->findChildren<QRadioButton*>())
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A change of choice makes two buttons report, the one switched off and the one switched on;
      // acting on the second alone handles it once.
      if (!on) return;
      const auto found = CheckListBoxGrup->findItems(QStringLiteral("Fiyat_Kur"), Qt::MatchExactly);
      // This acts at the moment of the change; the user can still set the tick otherwise by hand
      // afterwards.
      for (QListWidgetItem* it : found) it->setCheckState(radioIndex(RadioGroup4) == 1 ? Qt::Checked : Qt::Unchecked);
    });
  connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });

  // The workstation's caption rows rename labels and buttons.
  guard([this] { Etiket_Basliklarini_Uygula(this, QStringLiteral("FormHareket_Rapor")); });
}

TFormHareket_Rapor::~TFormHareket_Rapor() {
  // The test leaves the pointer alone if another window has taken it over in the meantime.
  if (FormHareket_Rapor == this) FormHareket_Rapor = nullptr;
}

// Takes a copy of the choices, so the run does not depend on the controls afterwards. The dates
// are filled in even when the period is off; tarih tells whether they count.
HareketKriter TFormHareket_Rapor::kriter() const {
  HareketKriter k;
  k.tarih = CheckBox2->isChecked();
  k.ilk = DateTimePicker1->date();
  k.son = DateTimePicker2->date();
  k.malKodu1 = Edit1->text();
  k.malKodu2 = Edit2->text();
  k.depo1 = Edit3->text();
  k.depo2 = Edit4->text();
  k.grup1 = Edit8->text();
  k.grup2 = Edit7->text();
  k.cariKod1 = Edit9->text();
  k.cariKod2 = Edit10->text();
  k.fisTurleri = FisTuru->ticked();
  k.plasiyerler = Plasiyer->ticked();
  // The kinds and groupings are collected in list order, not in the order they were ticked. For
  // the groupings this sets the order of the sort.
  for (int i = 0; i < CheckListBoxIslem_Tur->count(); ++i)
    if (CheckListBoxIslem_Tur->item(i)->checkState() == Qt::Checked) k.islemTurleri << CheckListBoxIslem_Tur->item(i)->text();
  for (int i = 0; i < CheckListBoxGrup->count(); ++i)
    if (CheckListBoxGrup->item(i)->checkState() == Qt::Checked) k.gruplar << CheckListBoxGrup->item(i)->text();
  k.kdvli = radioIndex(RadioGroup3) == 1;
  k.kendiDoviz = radioIndex(RadioGroup4) == 1;
  k.odemeSekilleri = CheckBox1->isChecked();
  return k;
}

void TFormHareket_Rapor::BitBtn1Click() {
  // The same copy serves the fill, the period text and the grid, so they agree even if a control
  // is changed while the fill is running.
  const HareketKriter k = kriter();
  // The button must come back on both ways out, hence the catch below that enables it and passes
  // the error on.
  BitBtn1->setEnabled(false);
  try {
    Stok_Hareket_Doldur(DataModule1->ADOZNT, DataModule1->ADOZNTRapor, k, [this](int p) { ProgressBar1->setValue(p); });
  } catch (...) {
    BitBtn1->setEnabled(true);
    throw;
  }
  BitBtn1->setEnabled(true);
  // The dataset may still hold the rows of the last run; it is closed and opened again to read the
  // refilled table.
  TableStok_Hareket.close();
  // The sort on Kayit_No restores the order in which the fill made the rows; without it the
  // database may return them in another order and the running totals would look wrong.
  TableStok_Hareket.setSql(QStringLiteral("Select * From Stok_Hareket Order By Kayit_No"));
  TableStok_Hareket.setFirstRows(kMovementGridFirstRows);
  TableStok_Hareket.open();
  cikti_.setSablon(Label6->text());
  cikti_.setVariable(QStringLiteral("Tarih_Aralik"), tarihAralik(k.tarih, k.ilk, k.son, QStringLiteral("-")));
  cikti_.setVariable(QStringLiteral("Unvani"), Firma_Unvani);
  cikti_.setVariable(QStringLiteral("DATE"), QDate::currentDate());
  // The callback holds k by reference, so it must be called before this method returns. Template
  // and variables are set beforehand, as the output is made inside this call.
  cikti_.run(ReportOutput::Choice(radioIndex(RadioGroup1)), this, [this, &k] {
    TFormHareket_Ekran ekran(this, k.gruplar);
    dialogs::exec(ekran);
  });
}

void TFormHareket_Rapor::BitBtn3Click() {
  QString sablon = Label6->text();
  // The name starts as the current one and is stored only on success, so a cancelled choice leaves
  // the template as it was.
  if (Rapor_Yukle(this, QStringLiteral("Stok Hareket"), sablon)) Label6->setText(sablon);
}

// Borrows the window's dataset and output instead of opening its own, so the window has to outlive
// this grid and the dataset must be open and filled first.
TFormHareket_Ekran::TFormHareket_Ekran(TFormHareket_Rapor* rapor, const QStringList& gruplar)
    : ReportGrid(&rapor->TableStok_Hareket, &rapor->cikti(), rapor) {
  setObjectName(QStringLiteral("FormHareket_Ekran"));
  setWindowTitle(hrL("Stok Hareket Ekranı"));
  resize(1100, 600);
  // Decides whether the quantity columns are shown; the amounts stay visible in either case.
  const bool mal = gruplar.contains(QStringLiteral("Mal_Kodu"));
  DataGrid* grid = dxDBGrid1;
  const auto column = [grid](const char* field, const char* caption, int width, bool visible = true) {
    return grid->makeColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, visible);
  };
  // Quantities of different items are not added up: without the item
  // grouping their columns are hidden.
  grid->setColumns({column("Kayit_No", "K.N", 50), column("Tarih", "Tarih", 80),
                    column("Islem_Turu", "İşlem Türü", 120), column("Cari_Kod", "Cari Kod", 80),
                    column("Cari_Ad", "Ad", 90), column("Cari_Soyad", "Soyad", 90),
                    column("Stok_Kodu", "Stok Kodu", 90), column("Mal_Adi", "Ürün Adı", 150),
                    column("Birim", "Birim", 50), column("Depo", "Depo", 70), column("Grup", "Grup", 80),
                    column("G_Miktar", "Giriş Miktarı", 80, mal), column("G_Tutar", "Giriş Tutarı", 90),
                    column("C_Miktar", "Çıkış Miktarı", 80, mal), column("C_Tutar", "Çıkış Tutarı", 90),
                    column("Doviz", "Döviz", 50), column("Giris", "Toplam Giriş", 80, mal),
                    column("Giris_Tutar", "Toplam G. Tutarı", 90), column("Cikis", "Toplam Çıkış", 80, mal),
                    column("Cikis_Tutar", "Toplam Ç. Tutarı", 90), column("Gorunur_Stok", "Görünür Stok", 80, mal),
                    column("Gorunur_Tutar", "Görünür Tutar", 90)});
  // Only the columns holding single movements are summed. The running totals already contain the
  // lines before them, and adding them up would count those lines again.
  for (const char* f : {"G_Miktar", "G_Tutar", "C_Miktar", "C_Tutar"})
    grid->setSummary(QString::fromLatin1(f), GridColumn::Summary::Sum);
  grid->setListColors();
  // The grid groups by the first ticked grouping's column.
  for (const QString& g : gruplar) {
    // The groupings carry the names used in the query, while the work table calls the item
    // Stok_Kodu and the currency Doviz. Depo and Cari_Kod are named alike in both.
    const QString field = g == QLatin1String("Mal_Kodu")   ? QStringLiteral("Stok_Kodu")
                          : g == QLatin1String("Fiyat_Kur") ? QStringLiteral("Doviz")
                                                            : g;
    grid->setGroupColumn(field);
    // One level is enough for the grid: with both entries ticked Fiyat_Kur stands first in the
    // list, so it groups by Doviz. With none ticked the loop does not run and the rows stay
    // ungrouped.
    break;
  }
}

// The stock on hand valued and the profit of the outgoing lines. Both read
// the stock lines of their criteria with one bound statement, put each
// item's lines in the order of date and Kayit_No in memory, value them and
// write their work rows through the report connection's temporary twins in
// one transaction: the reading and the valuation write nothing, so a failed
// run leaves the work tables as they were.
#include "reports/Maliyet.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/ReportFrame.h"
#include "platform/Database.h"
#include "platform/TurkishText.h"

namespace {

const QString kMlKalanTablo = QStringLiteral("Stok_Kalan_Rapor");
const QString kMlAnalizTablo = QStringLiteral("Maliyet_Analiz");

// One stock line as read: the texts as numbers of the run's own lists.
struct MlSatir {
  int kalem = -1;  // index into MlKaynak::kodlar
  int depo = -1;   // index into MlKaynak::depolar
  int kur = -1;    // index into MlKaynak::kurlar
  qint64 zaman = 0;  // day and time, for the order of the lines
  qint64 kayit = 0;  // Satis_Alt.Kayit_No
  int gun = 0;       // the day (Julian number), for the date range
  bool giris = false;
  bool aralikta = true;  // inside the warehouse range (stock on hand without "Depo")
  double miktar = 0;     // base units
  double tutar = 0;      // the amount of the chosen price column
  double tlTutar = 0;    // TLTutar
  double ek = 0;         // Son_Alis_Fiyat, the added-cost percentage
};

enum MlKolon {
  MlKKod,
  MlKDepo,
  MlKTarih,
  MlKKayit,
  MlKYon,
  MlKMiktar,
  MlKKur,
  MlKTutar,
  MlKTlTutar,
  MlKEk,
  MlKEksikBirim,
  MlKAralik,
  MlKolonSayisi
};

// Reads the lines straight from the engine: each code, warehouse and
// currency text becomes a number once, the rows stay plain numbers.
class MlKaynak : public RowReader {
 public:
  std::vector<MlSatir> satirlar;
  QStringList kodlar, depolar, kurlar;
  QStringList birimUyarilari;  // "code/unit", once each

  void columns(const QVector<ResultColumn>&) override {}
  void row() override {
    if (!satirlar.empty() && !gecerli_) satirlar.pop_back();
    satirlar.emplace_back();
    gecerli_ = true;
  }
  void null(int column) override {
    if (column == MlKKod || column == MlKYon) gecerli_ = false;
    if (column == MlKDepo) satirlar.back().depo = sira(depolar, depoSon_, depoHash_, depoNo_, "", 0);
    if (column == MlKKur) satirlar.back().kur = sira(kurlar, kurSon_, kurHash_, kurNo_, "", 0);
  }
  void integer(int column, qint64 value) override {
    MlSatir& s = satirlar.back();
    switch (column) {
      case MlKKayit: s.kayit = value; break;
      case MlKTarih:
        // Milliseconds since 1970-01-01.
        s.zaman = value + qint64(2440588) * 86400000;
        s.gun = int(s.zaman / 86400000);
        break;
      case MlKYon: s.giris = value != 0; break;
      case MlKAralik: s.aralikta = value != 0; break;
      default: real(column, double(value));
    }
  }
  void real(int column, double value) override {
    MlSatir& s = satirlar.back();
    switch (column) {
      case MlKKayit: s.kayit = qint64(value); break;
      case MlKTarih: integer(column, qint64(std::llround(value * 1000))); break;  // seconds
      case MlKYon: s.giris = value != 0; break;
      case MlKMiktar: s.miktar = value; break;
      case MlKTutar: s.tutar = value; break;
      case MlKTlTutar: s.tlTutar = value; break;
      case MlKEk: s.ek = value; break;
      case MlKAralik: s.aralikta = value != 0; break;
      default: break;
    }
  }
  void text(int column, const char* utf8, int length) override {
    MlSatir& s = satirlar.back();
    switch (column) {
      case MlKKod:
        if (length == 0) gecerli_ = false;
        s.kalem = sira(kodlar, kodSon_, kodHash_, kodNo_, utf8, length);
        break;
      case MlKDepo: s.depo = sira(depolar, depoSon_, depoHash_, depoNo_, utf8, length); break;
      case MlKKur: s.kur = sira(kurlar, kurSon_, kurHash_, kurNo_, utf8, length); break;
      case MlKTarih: {
        QDate d;
        QTime t;
        if (readStoredDateTime(utf8, length, d, t) > 0) zamanYaz(s, d, t);
        break;
      }
      case MlKEksikBirim: {
        // The unit has no conversion for the item: the line takes part in nothing.
        gecerli_ = false;
        const QString uyari =
            kodlar.value(s.kalem) + QLatin1Char('/') + QString::fromUtf8(utf8, length);
        if (!uyarildi_.contains(uyari)) {
          uyarildi_.insert(uyari);
          birimUyarilari << uyari;
        }
        break;
      }
      default: {
        // A number the engine hands over as text.
        bool ok = false;
        const double v = QByteArray(utf8, length).toDouble(&ok);
        if (ok) real(column, v);
      }
    }
  }
  void bytes(int, const char*, int) override {}
  void value(int column, const QVariant& value) override {
    if (column == MlKTarih) {
      const QDateTime dt = value.toDateTime();
      zamanYaz(satirlar.back(), dt.date(), dt.time());
    } else if (column == MlKKayit) {
      satirlar.back().kayit = value.toLongLong();
    } else {
      real(column, value.toDouble());
    }
  }
  void bitir() {
    if (!satirlar.empty() && !gecerli_) satirlar.pop_back();
    gecerli_ = true;
  }

 private:
  static void zamanYaz(MlSatir& s, const QDate& d, const QTime& t) {
    if (!d.isValid()) return;
    s.gun = int(d.toJulianDay());
    s.zaman = qint64(s.gun) * 86400000 + (t.isValid() ? t.msecsSinceStartOfDay() : 0);
  }
  static int sira(QStringList& liste, QByteArray& son, QHash<QByteArray, int>& hash, int& sonNo, const char* utf8,
                  int length) {
    if (sonNo >= 0 && son.size() == length && std::memcmp(son.constData(), utf8, size_t(length)) == 0) return sonNo;
    son = QByteArray(utf8, length);
    auto f = hash.constFind(son);
    if (f == hash.cend()) {
      f = hash.insert(son, int(liste.size()));
      liste << QString::fromUtf8(son);
    }
    sonNo = *f;
    return sonNo;
  }

  bool gecerli_ = true;
  QByteArray kodSon_, depoSon_, kurSon_;
  QHash<QByteArray, int> kodHash_, depoHash_, kurHash_;
  int kodNo_ = -1, depoNo_ = -1, kurNo_ = -1;
  QSet<QString> uyarildi_;
};

// The card data a row takes, by the card's code.
struct MlKart {
  QString ad, birim, grup, marka, model, barkod;
};

QHash<QString, MlKart> mlKartlar(Connection& company, const QStringList& kodlar) {
  QHash<QString, MlKart> out;
  if (kodlar.isEmpty()) return out;
  QSet<QString> istenen(kodlar.begin(), kodlar.end());
  // Every card in one statement; the ones of the codes read are kept.
  VariantRows r(7);
  company.read(QStringLiteral("Select Mal_Kodu, Mal_Adi, Birim, Mal_Grubu, Marka, Model, Barkod From Stok"), {}, r);
  for (const QVector<QVariant>& row : r.rows) {
    const QString kod = row[0].toString();
    if (!istenen.contains(kod) || out.contains(kod)) continue;
    out.insert(kod, MlKart{row[1].toString(), row[2].toString(), row[3].toString(), row[4].toString(),
                           row[5].toString(), row[6].toString()});
  }
  return out;
}

// The stock lines of the criteria, read with one statement. `eldeki`: the
// stock on hand, whose date range limits the lines read and whose outgoing
// lines only count as sums per item and warehouse (summed in the
// statement, one row each); otherwise (the profit) every line of every
// date is read and the caller applies the range. `depoBayragi`: the
// warehouse range marks the incoming lines instead of limiting them (the
// stock on hand without "Depo"). Columns a run does not use are NULL.
MlKaynak mlSatirlariOku(Connection& company, const MaliyetKriter& k, const QString& tutarKolonu, bool eldeki,
                        bool depoBayragi, bool kurlu, bool ekli, bool tlTutarli) {
  SqlParams p;
  p << qMakePair(QStringLiteral("Stok"), QVariant(QStringLiteral("EVET")))
    << qMakePair(QStringLiteral("Giris"), QVariant(QStringLiteral("Giriş")))
    << qMakePair(QStringLiteral("Cikis"), QVariant(QStringLiteral("Çıkış")));
  const QString eksikBirim =
      QStringLiteral("Case When Birim.Mal_Kodu Is Null Then Coalesce(Satis_Alt.Miktar_Birim,'') End");
  const QString kaynakTablolar = QStringLiteral(
      " From Satis_Alt Inner Join Stok On Stok.Mal_Kodu=Satis_Alt.Mal_Kodu"
      " Left Join Birim On Birim.Mal_Kodu=Stok.Mal_Kodu and Birim.Birim=Satis_Alt.Miktar_Birim"
      " Where Satis_Alt.Stok=:Stok");
  QString suzgec;
  const auto sinir = [&](QString& hedef, const QString& value, const QString& condition, const QString& name) {
    if (value.isEmpty()) return;
    hedef += condition + QLatin1Char(':') + name;
    if (std::none_of(p.cbegin(), p.cend(), [&](const auto& v) { return v.first == name; }))
      p << qMakePair(name, QVariant(value));
  };
  if (eldeki && k.tarih) {
    suzgec += QStringLiteral(" and Satis_Alt.Tarih>=:Tarih1 and Satis_Alt.Tarih<:Tarih2");
    p << qMakePair(QStringLiteral("Tarih1"), QVariant(dayBegins(k.ilk)))
      << qMakePair(QStringLiteral("Tarih2"), QVariant(dayAfter(k.son)));
  }
  sinir(suzgec, k.kod1, QStringLiteral(" and Stok.Mal_Kodu>="), QStringLiteral("Kod1"));
  sinir(suzgec, k.kod2, QStringLiteral(" and Stok.Mal_Kodu<="), QStringLiteral("Kod2"));
  sinir(suzgec, k.grup1, QStringLiteral(" and Stok.Mal_Grubu>="), QStringLiteral("Grup1"));
  sinir(suzgec, k.grup2, QStringLiteral(" and Stok.Mal_Grubu<="), QStringLiteral("Grup2"));
  QString depoSuzgeci;
  if (eldeki) {
    sinir(depoSuzgeci, k.depo1, QStringLiteral(" and Satis_Alt.Depo>="), QStringLiteral("Depo1"));
    sinir(depoSuzgeci, k.depo2, QStringLiteral(" and Satis_Alt.Depo<="), QStringLiteral("Depo2"));
  }
  const bool bayrak = eldeki && depoBayragi && !depoSuzgeci.isEmpty();
  QString aralik = QStringLiteral("1");
  if (bayrak)
    aralik = QStringLiteral("Case When 1=1") + depoSuzgeci + QStringLiteral(" Then 1 Else 0 End");

  const QString bos = QStringLiteral("NULL");
  // The lines one by one: the incoming ones of the stock on hand, or every
  // line of the profit.
  // PostgreSQL hands the moment over as seconds since 1970 (a double):
  // turning many date-times into text and back costs more than the rest of
  // a line.
  const QString tarih = company.engine() == Engine::PostgreSQL
                            ? QStringLiteral("date_part('epoch',Satis_Alt.Tarih)")
                            : QStringLiteral("Satis_Alt.Tarih");
  QString s = QStringLiteral("Select Stok.Mal_Kodu,Satis_Alt.Depo,") + tarih + QStringLiteral(",Satis_Alt.Kayit_No,");
  s += eldeki ? QStringLiteral("1,") : QStringLiteral("Case When Satis_Alt.Genel_Islem=:Giris Then 1 Else 0 End,");
  s += QStringLiteral("Satis_Alt.Miktar*Birim.Miktar,") + (kurlu ? QStringLiteral("Satis_Alt.Fiyat_Kur") : bos) +
       QLatin1Char(',') + tutarKolonu + QLatin1Char(',') + (tlTutarli ? QStringLiteral("Satis_Alt.TLTutar") : bos) +
       QLatin1Char(',') + (ekli ? QStringLiteral("Satis_Alt.Son_Alis_Fiyat") : bos) + QLatin1Char(',') + eksikBirim +
       QLatin1Char(',') + aralik + kaynakTablolar + suzgec;
  s += eldeki ? QStringLiteral(" and Satis_Alt.Genel_Islem=:Giris")
              : QStringLiteral(" and Satis_Alt.Genel_Islem in (:Giris,:Cikis)");
  if (eldeki && !bayrak) s += depoSuzgeci;
  if (eldeki) {
    // The outgoing quantities summed per item, warehouse and missing unit,
    // always within the warehouse range: they only take away from the
    // remaining quantities.
    s += QStringLiteral(" Union All Select Stok.Mal_Kodu,Satis_Alt.Depo,NULL,NULL,0,Sum(Satis_Alt.Miktar*Birim.Miktar),"
                        "NULL,NULL,NULL,NULL,") +
         eksikBirim + QStringLiteral(",1") + kaynakTablolar + suzgec + depoSuzgeci +
         QStringLiteral(" and Satis_Alt.Genel_Islem=:Cikis Group By Stok.Mal_Kodu,Satis_Alt.Depo,") + eksikBirim;
  }

  MlKaynak kaynak;
  company.read(s, p, kaynak);
  kaynak.bitir();
  return kaynak;
}

// The lines of each item, each list in the order of date and Kayit_No.
std::vector<std::vector<int>> mlKalemSatirlari(const MlKaynak& kaynak) {
  std::vector<std::vector<int>> out(size_t(kaynak.kodlar.size()));
  for (int i = 0; i < int(kaynak.satirlar.size()); ++i) out[size_t(kaynak.satirlar[size_t(i)].kalem)].push_back(i);
  for (std::vector<int>& liste : out)
    std::stable_sort(liste.begin(), liste.end(), [&](int a, int b) {
      const MlSatir& x = kaynak.satirlar[size_t(a)];
      const MlSatir& y = kaynak.satirlar[size_t(b)];
      return x.zaman != y.zaman ? x.zaman < y.zaman : x.kayit < y.kayit;
    });
  return out;
}

// The item numbers in the order of their codes, the Turkish way.
std::vector<int> mlKodSirasi(const QStringList& kodlar) {
  std::vector<int> out(size_t(kodlar.size()));
  for (int i = 0; i < int(out.size()); ++i) out[size_t(i)] = i;
  std::sort(out.begin(), out.end(), [&](int a, int b) {
    const int c = turkish::compare(kodlar.at(a), kodlar.at(b));
    return c != 0 ? c < 0 : kodlar.at(a) < kodlar.at(b);
  });
  return out;
}

// The unit price rounded to four decimals, a half up, as its number of
// ten-thousandths.
qint64 mlDortHane(double fiyat) { return qint64(std::trunc(fiyat / 0.0001 + 0.5)); }

// One Maliyet_Analiz row being built.
struct MlSonuc {
  QString kod, ad, birim, depo, doviz;
  const MlKart* kart = nullptr;
  double aMiktar = 0, aTutar = 0, cTutar = 0, maliyet = 0;
  double kar = 0, yuzde = 0, cMiktar = 0, abFiyat = 0;
  qint64 fisNo = 0;
  bool fisli = false, ortalamali = false;
};

void mlSifirAdlari(const QSet<QString>& adlar, MaliyetSonucu& sonuc) {
  QStringList l(adlar.begin(), adlar.end());
  std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return turkish::compare(a, b) < 0; });
  sonuc.sifirMiktarlilar = l;
}

QVariant mlMetin(const QString& s) { return QVariant(s.isNull() ? QString(QLatin1String("")) : s); }

// Fills a work table inside the caller's transaction through fillWorkTable:
// its temporary twin emptied with one DELETE, then the rows.
int mlYaz(Connection& rapor, const QString& table, const QStringList& columns, QVector<QVector<QVariant>> rows) {
  rapor.makeTemporaryTwin(table);
  // Texts longer than their work-table column (a long item name) are cut
  // to it.
  for (int i = 0; i < columns.size(); ++i) {
    const std::optional<ColumnInfo> info = rapor.column(table, columns.at(i));
    const int genislik = info && info->type == FieldType::String ? info->width : 0;
    if (genislik <= 0) continue;
    for (QVector<QVariant>& row : rows)
      if (row.at(i).userType() == QMetaType::QString && row.at(i).toString().size() > genislik)
        row[i] = row.at(i).toString().left(genislik);
  }
  return fillWorkTable(rapor, table, columns, rows);
}

}  // namespace

void oneCodeOrRange(MaliyetKriter& kriter) {
  kriter.kod1 = kriter.kod1.trimmed();
  kriter.kod2 = kriter.kod2.trimmed();
  if (kriter.kod1.isEmpty()) kriter.kod1 = kriter.kod2;
  if (kriter.kod2.isEmpty()) kriter.kod2 = kriter.kod1;
}

MaliyetSonucu Eldeki_Maliyet_Hesapla(Connection& company, Connection& rapor, const MaliyetKriter& kriter,
                                     const QString& yerelPara, const std::function<void(int)>& progress) {
  MaliyetSonucu sonuc;
  if (progress) progress(0);
  const bool ortalama = kriter.yontem == MaliyetYontemi::Ortalama;
  const bool fifo = kriter.yontem == MaliyetYontemi::Fifo;
  // "Ortalama" is always in the local currency.
  const bool kendi = kriter.kendiDoviz && !ortalama;
  const QString tutarKolonu = kendi ? (kriter.kdvli ? QStringLiteral("Satis_Alt.Kalan_Kendi")
                                                    : QStringLiteral("Satis_Alt.Kalan_Kdvsiz_Kendi"))
                                    : (kriter.kdvli ? QStringLiteral("Satis_Alt.Kalan") : QStringLiteral("Satis_Alt.TLTutar"));
  // With "Depo" the warehouse range limits every line; without it only the
  // remaining quantities, the incoming lines of every warehouse value them.
  const MlKaynak kaynak =
      mlSatirlariOku(company, kriter, tutarKolonu, true, !kriter.depoyaGore, kendi, fifo, false);
  sonuc.birimUyarilari = kaynak.birimUyarilari;
  if (progress) progress(40);
  const QHash<QString, MlKart> kartlar = mlKartlar(company, kaynak.kodlar);
  const std::vector<std::vector<int>> kalemSatirlari = mlKalemSatirlari(kaynak);

  // The remaining quantity per item, or per item and warehouse.
  struct Kalan {
    int kalem, depo;  // depo -1: all warehouses
    double giren = 0, cikan = 0;
  };
  std::vector<Kalan> kalanlar;
  for (int kalem : mlKodSirasi(kaynak.kodlar)) {
    QHash<int, int> depoSatiri;
    for (int i : kalemSatirlari[size_t(kalem)]) {
      const MlSatir& s = kaynak.satirlar[size_t(i)];
      if (!s.aralikta) continue;
      const int depo = kriter.depoyaGore ? s.depo : -1;
      auto f = depoSatiri.constFind(depo);
      if (f == depoSatiri.cend()) {
        f = depoSatiri.insert(depo, int(kalanlar.size()));
        kalanlar.push_back(Kalan{kalem, depo});
      }
      (s.giris ? kalanlar[size_t(*f)].giren : kalanlar[size_t(*f)].cikan) += s.miktar;
    }
  }
  const auto depoAdi = [&](int depo) { return depo < 0 ? QString(QLatin1String("")) : kaynak.depolar.value(depo); };
  // The valuation order: by warehouse and item with "Depo", else by item.
  std::vector<int> sira(kalanlar.size());
  for (int i = 0; i < int(sira.size()); ++i) sira[size_t(i)] = i;
  if (kriter.depoyaGore)
    std::stable_sort(sira.begin(), sira.end(), [&](int a, int b) {
      return turkish::compare(depoAdi(kalanlar[size_t(a)].depo), depoAdi(kalanlar[size_t(b)].depo)) < 0;
    });

  QVector<QVector<QVariant>> kalanSatirlari;
  kalanSatirlari.reserve(int(kalanlar.size()));
  for (const Kalan& k : kalanlar) {
    const QString& kod = kaynak.kodlar.at(k.kalem);
    const MlKart kart = kartlar.value(kod);
    kalanSatirlari.append({kod, depoAdi(k.depo), mlMetin(kart.birim), mlMetin(kart.ad), k.giren, k.cikan,
                           k.giren - k.cikan, 0.0});
  }

  std::vector<MlSonuc> satirlar;
  QHash<QString, int> anahtarlar;  // currency, item, warehouse, price -> row
  QSet<QString> sifirlar;
  const QChar ayrac(0x1f);
  const auto bul = [&](const QString& anahtar, int kalem, int depo, const QString& doviz) -> MlSonuc& {
    auto f = anahtarlar.constFind(anahtar);
    if (f == anahtarlar.cend()) {
      f = anahtarlar.insert(anahtar, int(satirlar.size()));
      MlSonuc r;
      r.kod = kaynak.kodlar.at(kalem);
      auto kart = kartlar.constFind(r.kod);
      if (kart != kartlar.cend()) {
        r.kart = &*kart;
        r.ad = kart->ad;
        r.birim = kart->birim;
      }
      r.depo = depoAdi(depo);
      r.doviz = doviz;
      satirlar.push_back(r);
    }
    return satirlar[size_t(*f)];
  };

  int adim = 0;
  for (int ki : sira) {
    if (progress && sira.size() > 0) progress(40 + int(50 * qint64(++adim) / qint64(sira.size())));
    const Kalan& k = kalanlar[size_t(ki)];
    const double kalan = k.giren - k.cikan;
    if (!(kalan > 0)) continue;
    const QString& kod = kaynak.kodlar.at(k.kalem);
    // The item's incoming lines (of the row's warehouse with "Depo").
    std::vector<int> girisler;
    for (int i : kalemSatirlari[size_t(k.kalem)]) {
      const MlSatir& s = kaynak.satirlar[size_t(i)];
      if (s.giris && (k.depo < 0 || s.depo == k.depo)) girisler.push_back(i);
    }
    if (ortalama) {
      double miktar = 0, tutar = 0;
      for (int i : girisler) {
        miktar += kaynak.satirlar[size_t(i)].miktar;
        tutar += kaynak.satirlar[size_t(i)].tutar;
      }
      if (girisler.empty()) continue;
      if (miktar == 0) {
        // No average of nothing: the item is named instead.
        sifirlar.insert(kod);
        continue;
      }
      const double fiyat = tutar / miktar;
      const QString anahtar = yerelPara + ayrac + kod + ayrac + (kriter.depoyaGore ? depoAdi(k.depo) : QString());
      MlSonuc& r = bul(anahtar, k.kalem, k.depo, yerelPara);
      r.aMiktar = kalan;
      r.aTutar += fiyat * r.aMiktar;
      r.cTutar = 0;
      r.maliyet = double(mlDortHane(fiyat)) / 10000.0;
      continue;
    }
    // FIFO: the stock on hand is the last bought, so the newest line first;
    // LIFO the oldest first. Lines of one moment by Kayit_No the same way.
    if (fifo) std::reverse(girisler.begin(), girisler.end());
    double R = kalan;
    for (int i : girisler) {
      const MlSatir& s = kaynak.satirlar[size_t(i)];
      if (s.miktar == 0) {
        sifirlar.insert(kod);
        continue;
      }
      if (R <= 0) continue;
      const double birimFiyat = s.tutar / s.miktar;
      const double fiyat = fifo ? birimFiyat + birimFiyat * s.ek / 100 : birimFiyat;
      const double x = s.miktar <= R ? s.miktar : R;
      const QString doviz = kendi ? kaynak.kurlar.value(s.kur) : yerelPara;
      const qint64 yuvarlak = mlDortHane(fiyat);
      QString anahtar = doviz + ayrac + kod;
      if (kriter.depoyaGore) anahtar += ayrac + depoAdi(k.depo);
      if (kriter.fiyatli) anahtar += ayrac + QString::number(yuvarlak);
      MlSonuc& r = bul(anahtar, k.kalem, k.depo, doviz);
      if (kriter.fiyatli) r.maliyet = double(yuvarlak) / 10000.0;
      r.aMiktar += x;
      r.aTutar += x * fiyat;
      r.cTutar = 0;
      if (!kriter.fiyatli) r.maliyet = r.aMiktar > 0 ? r.aTutar / r.aMiktar : r.aTutar;
      if (s.miktar > R) break;
      R -= x;
    }
  }
  mlSifirAdlari(sifirlar, sonuc);

  QVector<QVector<QVariant>> analiz;
  analiz.reserve(int(satirlar.size()));
  for (int i = 0; i < int(satirlar.size()); ++i) {
    const MlSonuc& r = satirlar[size_t(i)];
    const MlKart bos;
    const MlKart& kart = r.kart ? *r.kart : bos;
    analiz.append({i + 1, r.kod, mlMetin(r.ad), mlMetin(r.birim), mlMetin(r.depo), mlMetin(r.doviz),
                   mlMetin(kart.grup), mlMetin(kart.marka), mlMetin(kart.model), mlMetin(kart.barkod), r.aMiktar,
                   r.aTutar, r.maliyet, r.cTutar});
  }
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(kMlKalanTablo);
  rapor.makeTemporaryTwin(kMlAnalizTablo);
  Transaction t(rapor);
  mlYaz(rapor, kMlKalanTablo,
        {QStringLiteral("Stok_Kodu"), QStringLiteral("Depo"), QStringLiteral("Birim"), QStringLiteral("Stok_Adi"),
         QStringLiteral("Giren"), QStringLiteral("Cikan"), QStringLiteral("Kalan"), QStringLiteral("Kalan_TL")},
        kalanSatirlari);
  sonuc.satirlar = mlYaz(
      rapor, kMlAnalizTablo,
      {QStringLiteral("Kayit_No"), QStringLiteral("Urun_Kodu"), QStringLiteral("Stok_adi"), QStringLiteral("Birim"),
       QStringLiteral("Depo"), QStringLiteral("Doviz"), QStringLiteral("Grup"), QStringLiteral("Marka"),
       QStringLiteral("Model"), QStringLiteral("Barkod"), QStringLiteral("A_Miktar"), QStringLiteral("A_Tutar"),
       QStringLiteral("Maliyet"), QStringLiteral("C_Tutar")},
      analiz);
  t.commit();
  if (progress) progress(100);
  return sonuc;
}

MaliyetSonucu Kar_Analizi_Hesapla(Connection& company, Connection& rapor, const MaliyetKriter& kriter,
                                  const QString& yerelPara, const std::function<void(int)>& progress) {
  MaliyetSonucu sonuc;
  if (progress) progress(0);
  const bool ortalama = kriter.yontem == MaliyetYontemi::Ortalama;
  const bool fifo = kriter.yontem == MaliyetYontemi::Fifo;
  // Local currency only; the cost with or without VAT, the outgoing amount
  // of the average method always without (TLTutar).
  const QString tutarKolonu = kriter.kdvli ? QStringLiteral("Satis_Alt.Kalan") : QStringLiteral("Satis_Alt.TLTutar");
  const MlKaynak kaynak = mlSatirlariOku(company, kriter, tutarKolonu, false, false, false, fifo, ortalama);
  sonuc.birimUyarilari = kaynak.birimUyarilari;
  if (progress) progress(40);
  const QHash<QString, MlKart> kartlar = mlKartlar(company, kaynak.kodlar);
  const std::vector<std::vector<int>> kalemSatirlari = mlKalemSatirlari(kaynak);
  const auto aralikta = [&](const MlSatir& s) {
    return !kriter.tarih || (s.gun >= kriter.ilk.toJulianDay() && s.gun <= kriter.son.toJulianDay());
  };

  // The warehouses of each item as the warehouse stock rows list them.
  QHash<QString, QStringList> depoStoklari;
  if (kriter.depoyaGore) {
    VariantRows r(2);
    company.read(QStringLiteral("Select Urun_Kodu, Depo_Kodu From Depo_Stoklari Order By Urun_Kodu, Depo_Kodu"), {}, r);
    for (const QVector<QVariant>& row : r.rows) depoStoklari[row[0].toString()] << row[1].toString();
  }

  std::vector<MlSonuc> satirlar;
  QSet<QString> sifirlar;
  const std::vector<int> kodSirasi = mlKodSirasi(kaynak.kodlar);
  int adim = 0;
  for (int kalem : kodSirasi) {
    if (progress && !kodSirasi.empty()) progress(40 + int(50 * qint64(++adim) / qint64(kodSirasi.size())));
    const std::vector<int>& tum = kalemSatirlari[size_t(kalem)];
    // Only items with an outgoing line in the range are analysed.
    if (std::none_of(tum.begin(), tum.end(), [&](int i) {
          const MlSatir& s = kaynak.satirlar[size_t(i)];
          return !s.giris && aralikta(s);
        }))
      continue;
    const QString& kod = kaynak.kodlar.at(kalem);
    auto kart = kartlar.constFind(kod);
    QStringList girdiler;  // the entries of the item: its warehouses, or one for all
    if (kriter.depoyaGore) {
      girdiler = depoStoklari.value(kod);
      if (girdiler.isEmpty()) girdiler << QString(QLatin1String(""));
    } else {
      girdiler << QString();
    }
    for (const QString& girdi : girdiler) {
      std::vector<int> girisler, cikislar;
      for (int i : tum) {
        const MlSatir& s = kaynak.satirlar[size_t(i)];
        if (kriter.depoyaGore && kaynak.depolar.value(s.depo) != girdi) continue;
        (s.giris ? girisler : cikislar).push_back(i);
      }
      int satir = -1;
      const auto row = [&]() -> MlSonuc& {
        if (satir < 0) {
          satir = int(satirlar.size());
          MlSonuc r;
          r.kod = kod;
          if (kart != kartlar.cend()) {
            r.ad = kart->ad;
            r.birim = kart->birim;
          }
          r.depo = kriter.depoyaGore ? girdi : QString(QLatin1String(""));
          r.doviz = yerelPara;
          r.fisli = !ortalama;
          r.ortalamali = ortalama;
          satirlar.push_back(r);
        }
        return satirlar[size_t(satir)];
      };
      const auto karYaz = [](MlSonuc& r) {
        r.kar = r.cTutar - r.aTutar;
        r.yuzde = r.aTutar > 0 ? r.kar * 100 / r.aTutar : 0;
      };

      if (!ortalama) {
        // Incoming layers: FIFO the oldest first, LIFO the newest first
        // (LIFO may draw on purchases dated after the sale).
        std::vector<int> katmanlar;
        for (int i : girisler) {
          if (kaynak.satirlar[size_t(i)].miktar == 0)
            sifirlar.insert(kod);
          else
            katmanlar.push_back(i);
        }
        if (!fifo) std::reverse(katmanlar.begin(), katmanlar.end());
        if (katmanlar.empty()) {
          for (int i : cikislar)
            if (kaynak.satirlar[size_t(i)].miktar == 0) sifirlar.insert(kod);
          continue;
        }
        size_t yer = 0;  // the layer the next outgoing line starts on
        double U = 0;    // its unused rest; 0 when untouched
        bool bitti = false;
        for (int ci : cikislar) {
          if (bitti) break;
          const MlSatir& o = kaynak.satirlar[size_t(ci)];
          if (o.miktar == 0) {
            sifirlar.insert(kod);
            continue;
          }
          const double oBirim = o.tutar / o.miktar;
          const double oFiyat = fifo ? oBirim + oBirim * o.ek / 100 : oBirim;
          const bool say = aralikta(o);
          double S = o.miktar;
          while (true) {
            const MlSatir& g = kaynak.satirlar[size_t(katmanlar[yer])];
            const double gBirim = g.tutar / g.miktar;
            const double gFiyat = fifo ? gBirim + gBirim * g.ek / 100 : gBirim;
            if (U == 0) U = g.miktar;
            if (S >= U && S > 0) {
              MlSonuc& r = row();
              if (say) {
                r.aMiktar += U;
                r.aTutar += U * gFiyat;
                r.cTutar += U * oFiyat;
              }
              karYaz(r);
              r.fisNo = g.kayit;
              r.maliyet = 0;
              S -= U;
              U = 0;
              if (++yer == katmanlar.size()) {
                bitti = true;
                break;
              }
            } else if (S > 0) {
              MlSonuc& r = row();
              if (say) {
                r.aMiktar += S;
                r.aTutar += S * gFiyat;
                r.cTutar += S * oFiyat;
              }
              karYaz(r);
              U -= S;
              r.fisNo = g.kayit;
              r.maliyet = U;
              break;
            } else {
              break;
            }
          }
        }
        continue;
      }

      // The average: every outgoing line at the average of the incoming
      // lines before it; one the stock does not cover takes the first
      // later incoming line, and ends the item when that is not enough.
      // The lines of the entry in order: prefix sums of the incoming lines.
      std::vector<int> hepsi;
      for (int i : tum) {
        const MlSatir& s = kaynak.satirlar[size_t(i)];
        if (kriter.depoyaGore && kaynak.depolar.value(s.depo) != girdi) continue;
        hepsi.push_back(i);
      }
      double T = 0, Q = 0, A = 0;
      for (size_t h = 0; h < hepsi.size(); ++h) {
        const MlSatir& o = kaynak.satirlar[size_t(hepsi[h])];
        if (o.giris) {
          Q += o.miktar;
          A += o.tutar;
          continue;
        }
        if (o.miktar == 0) {
          sifirlar.insert(kod);
          continue;
        }
        const double S = o.miktar;
        const double oFiyat = o.tlTutar / S;
        T += S;
        double q = Q, a = A;
        bool tam = q >= T;
        if (!tam) {
          for (size_t l = h + 1; l < hepsi.size(); ++l) {
            const MlSatir& g = kaynak.satirlar[size_t(hepsi[l])];
            if (!g.giris) continue;
            if (g.miktar == 0) {
              sifirlar.insert(kod);
              continue;
            }
            q += g.miktar;
            a += g.tutar;
            tam = q >= T;
            break;
          }
        }
        MlSonuc& r = row();
        r.cMiktar = q;
        r.abFiyat = a;
        const double c = r.cMiktar > 0 ? r.abFiyat / r.cMiktar : r.abFiyat;
        if (aralikta(o)) {
          if (tam) {
            r.aMiktar += S;
            r.cTutar += S * oFiyat;
          } else {
            r.aMiktar = q;
            r.cTutar += (q - (T - S)) * oFiyat;
          }
          r.aTutar = c * r.aMiktar;
        }
        karYaz(r);
        if (!tam) break;
      }
    }
  }
  mlSifirAdlari(sifirlar, sonuc);

  QVector<QVector<QVariant>> analiz;
  analiz.reserve(int(satirlar.size()));
  for (int i = 0; i < int(satirlar.size()); ++i) {
    const MlSonuc& r = satirlar[size_t(i)];
    analiz.append({i + 1, r.kod, mlMetin(r.ad), mlMetin(r.birim), mlMetin(r.depo), mlMetin(r.doviz), r.aMiktar,
                   r.aTutar, r.cTutar, r.kar, r.yuzde, r.fisli ? QVariant(double(r.fisNo)) : QVariant(),
                   r.fisli ? QVariant(r.maliyet) : QVariant(), r.ortalamali ? QVariant(r.cMiktar) : QVariant(),
                   r.ortalamali ? QVariant(r.abFiyat) : QVariant()});
  }
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(kMlAnalizTablo);
  Transaction t(rapor);
  sonuc.satirlar = mlYaz(
      rapor, kMlAnalizTablo,
      {QStringLiteral("Kayit_No"), QStringLiteral("Urun_Kodu"), QStringLiteral("Stok_adi"), QStringLiteral("Birim"),
       QStringLiteral("Depo"), QStringLiteral("Doviz"), QStringLiteral("A_Miktar"), QStringLiteral("A_Tutar"),
       QStringLiteral("C_Tutar"), QStringLiteral("Kar"), QStringLiteral("Yuzde"), QStringLiteral("Fis_No"),
       QStringLiteral("Maliyet"), QStringLiteral("C_Miktar"), QStringLiteral("A_B_Fiyat")},
      analiz);
  t.commit();
  if (progress) progress(100);
  return sonuc;
}

QString Eldeki_Maliyet_Gorunum(const MaliyetKriter& kriter) {
  return kriter.urunSirasi ? QStringLiteral("Select * From Maliyet_Analiz Order By Doviz,Urun_Kodu,Depo")
                           : QStringLiteral("Select * From Maliyet_Analiz Order By Doviz,Depo,Urun_Kodu");
}

QString Kar_Analizi_Gorunum() { return QStringLiteral("Select * From Maliyet_Analiz Order By Doviz,Urun_Kodu,Depo"); }

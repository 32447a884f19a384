#include "reports/Stok_Islem_Ozet.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "common/ReportFrame.h"
#include "data/Birim_Carpanlari.h"
#include "data/Balmo_Language.h"
#include "data/Globals.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"
#include "platform/TurkishText.h"

namespace {

const QString kIslemOzetTablo = QStringLiteral("Stok_Islem_Ozet");
const QString kIslemOzetToplam = QStringLiteral("ZZZ---TOPLAM:");

// The kinds of each box, as Satis_Islem.Islem_Turu stores them, in the
// window's box order.
const std::array<QStringList, TurSayisi>& islemOzetTurleri() {
  static const std::array<QStringList, TurSayisi> turler = {
      QStringList{Islem_Faturali_Toptan_Satis, Islem_Faturali_Perakende_Satis, Islem_Toptan_Satis,
                  Islem_Perakende_Satis, Islem_Express_Kasa},
      QStringList{Islem_Faturali_Toptan_Satis_Iade, Islem_Faturali_Perakende_Satis_Iade, Islem_Toptan_Satis_Iade,
                  Islem_Perakende_Satis_Iade, Islem_Express_Iade},
      QStringList{Islem_Alis, Islem_Faturali_Alis},
      QStringList{Islem_Alis_Iade, Islem_Faturali_Alis_Iade},
      QStringList{Islem_Alinan_Konsinye},
      QStringList{Islem_Alinan_Iade_Konsinye},
      QStringList{Islem_Verilen_Konsinye},
      QStringList{Islem_Verilen_Iade_Konsinye},
      QStringList{Islem_Alinan_Hediye},
      QStringList{Islem_Verilen_Hediye},
  };
  return turler;
}

// The quantity and amount columns of each box's kinds.
const char* const kIslemOzetMiktarlar[TurSayisi] = {
    "Satis_Mik",      "Satis_Iade_Mik",      "Alis_Mik",          "Alis_Iade_Mik",      "A_Konsinye_Mik",
    "A_Iade_Konsinye_Mik", "V_Konsinye_Mik", "V_Iade_Konsinye_Mik", "Alinan_Hediye_Mik", "Verilen_Hediye_Mik"};
const char* const kIslemOzetTutarlar[TurSayisi] = {
    "Satis_Tutar",      "Satis_Iade_Tutar",      "Alis_Tutar",          "Alis_Iade_Tutar",      "A_Konsinye_Tutar",
    "A_Iade_Konsinye_Tutar", "V_Konsinye_Tutar", "V_Iade_Konsinye_Tutar", "Alinan_Hediye_Tutar", "Verilen_Hediye_Tutar"};

// The box a stored kind adds to; -1 for a kind that adds nothing.
int islemOzetTurNo(const QString& islemTuru) {
  static const QHash<QString, int> no = [] {
    QHash<QString, int> h;
    for (int t = 0; t < TurSayisi; ++t)
      for (const QString& k : islemOzetTurleri()[size_t(t)]) h.insert(k, t);
    return h;
  }();
  return no.value(islemTuru, -1);
}

// The net fields the display computes: name, the field and the field taken off.
struct IslemOzetNet {
  const char* alan;
  const char* eksilen;
  const char* cikan;
};
const IslemOzetNet kIslemOzetNetler[] = {
    {"Net_Satis_Mik", "Satis_Mik", "Satis_Iade_Mik"},
    {"Net_Satis_Tutar", "Satis_Tutar", "Satis_Iade_Tutar"},
    {"Net_Alis_Mik", "Alis_Mik", "Alis_Iade_Mik"},
    {"Net_Alis_Tutar", "Alis_Tutar", "Alis_Iade_Tutar"},
    {"Net_Kons_Satis_Mik", "V_Konsinye_Mik", "V_Iade_Konsinye_Mik"},
    {"Net_Kons_Satis_Tutar", "V_Konsinye_Tutar", "V_Iade_Konsinye_Tutar"},
    {"Net_Kons_Alis_Mik", "A_Konsinye_Mik", "A_Iade_Konsinye_Mik"},
    {"Net_Kons_Alis_Tutar", "A_Konsinye_Tutar", "A_Iade_Konsinye_Tutar"},
};

// The work table's columns, as the model makes them.
const QStringList& islemOzetSutunlari() {
  static const QStringList s = QStringLiteral(
                                   "Kayit_No Stok_Kodu Birim Depo Ay_Yil Satis_Mik Satis_Tutar Satis_Iade_Mik "
                                   "Satis_Iade_Tutar Alis_Mik Alis_Tutar Alis_Iade_Mik Alis_Iade_Tutar A_Konsinye_Mik "
                                   "A_Konsinye_Tutar A_Iade_Konsinye_Mik A_Iade_Konsinye_Tutar V_Konsinye_Mik "
                                   "V_Konsinye_Tutar V_Iade_Konsinye_Mik V_Iade_Konsinye_Tutar Alinan_Hediye_Mik "
                                   "Alinan_Hediye_Tutar Verilen_Hediye_Mik Verilen_Hediye_Tutar Doviz Cari_Kod Cari_Ad "
                                   "Cari_Soyad Personel Stok_Grubu Stok_Adi Uretici_Kodu Orjinal_Kod Ozel_Kod "
                                   "Min_Ozel_Kod Max_Ozel_Kod Fire_Islem Kalan_Miktar Kritik_Miktar Depo_Kalan_Miktar "
                                   "Depo_Kritik_Miktar Depo_Giren_Miktar Depo_Cikan_Miktar Saglayici_Firma Saglayici_Ad "
                                   "Saglayici_Soyad Saglayici_Telefon Toplam_Satis Satis_Fiyat Satis_Doviz Marka Barkod "
                                   "Satis_Kdv_Durum Son_Sat_Tar")
                                   .split(QLatin1Char(' '));
  return s;
}

// The comparison operators a criterion may take; "Hepsi" sets none.
QString islemOzetIsleci(const QString& islec, const QString& baslik) {
  static const QStringList izinli = {QStringLiteral("="),  QStringLiteral("<="), QStringLiteral(">="),
                                     QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<>")};
  const QString s = islec.trimmed();
  if (s.isEmpty() || s == QLatin1String("Hepsi")) return {};
  if (!izinli.contains(s))
    throw UserError(baslik + QStringLiteral(" için geçersiz karşılaştırma: \"") + islec +
                        QStringLiteral("\". Hepsi, =, <=, >=, <, > veya <> seçiniz."),
                    QStringLiteral("Stok İşlem Özeti"));
  return s;
}

// The columns of the grouped statement, in its select order.
enum IslemOzetKolon {
  OzKMalKodu = 0, OzKMalGrubu, OzKCariKod, OzKAd, OzKSoyad, OzKAy, OzKYil, OzKDepo, OzKFiyatKur, OzKToplamFiyat, OzKKalanMal, OzKMiktar,
  OzKMiktarBirim, OzKIslemTuru, OzKMinOzel, OzKMaxOzel, OzKKolonSayisi
};

// The grouped rows as they are read: each distinct text of a key column
// gets a number the first time its Turkish upper case is seen, so that a
// key is six numbers and a text is folded once, not once per row.
class IslemOzetKaynak : public RowReader {
 public:
  struct Satir {
    int mal = 0, grup = 0, cari = 0, ay = 0, depo = 0, kur = 0;  // key numbers
    int ad = -1, soyad = -1, birim = -1, tur = -1, minOzel = -1, maxOzel = -1;  // texts
    int ayYil = 0;  // year * 100 + month, the month's place in time
    double tutar = 0, miktar = 0;
  };
  std::vector<Satir> satirlar;
  // The texts as first seen, by number, for each text column.
  QVector<QStringList> metinler = QVector<QStringList>(OzKKolonSayisi);

  void columns(const QVector<ResultColumn>&) override {}
  void row() override {
    satirlar.emplace_back();
    ay_ = yil_ = 0;
  }
  void null(int column) override {
    if (column == OzKAy || column == OzKYil) return sayi(column, 0);
    metin(column, QString());
  }
  void integer(int column, qint64 value) override { sayi(column, double(value)); }
  void real(int column, double value) override { sayi(column, value); }
  void text(int column, const char* utf8, int length) override {
    // The raw bytes first: the text of the row before costs a compare, a
    // text seen before a lookup, and neither is decoded again.
    QByteArray& last = son_[column];
    if (sonNo_[column] >= 0 && last.size() == length && memcmp(last.constData(), utf8, size_t(length)) == 0)
      return ata(column, sonNo_[column]);
    const QByteArray raw = QByteArray::fromRawData(utf8, length);
    auto& seen = ham_[column];
    auto i = seen.constFind(raw);
    if (i == seen.cend()) {
      const int n = numara(column, QString::fromUtf8(utf8, length));
      i = seen.insert(QByteArray(utf8, length), n);
    }
    last = i.key();
    sonNo_[column] = *i;
    ata(column, *i);
  }
  void bytes(int column, const char* data, int length) override { text(column, data, length); }
  void value(int column, const QVariant& value) override {
    if (value.isNull()) return null(column);
    if (column == OzKAy || column == OzKYil || column == OzKToplamFiyat || column == OzKKalanMal || column == OzKMiktar)
      return sayi(column, value.toDouble());
    metin(column, value.toString());
  }

 private:
  void metin(int column, const QString& s) { ata(column, numara(column, s)); }
  void sayi(int column, double v) {
    Satir& s = satirlar.back();
    switch (column) {
      case OzKAy: ay_ = int(v); return;
      case OzKYil:
        yil_ = int(v);
        s.ayYil = yil_ * 100 + ay_;
        break;
      case OzKToplamFiyat: s.tutar = v; return;
      case OzKMiktar: s.miktar = v; return;
      case OzKKalanMal: return;
      default: metin(column, QString::number(v, 'g', 15)); return;
    }
    // "2007.3": the year, a dot and the month, without leading zeros.
    const int ayYil = yil_ * 16 + ay_;
    auto i = ayYilNo_.constFind(ayYil);
    if (i == ayYilNo_.cend()) i = ayYilNo_.insert(ayYil, numara(OzKAy, QStringLiteral("%1.%2").arg(yil_).arg(ay_)));
    s.ay = *i;
  }
  int numara(int column, const QString& s) {
    // Key columns meet by their Turkish upper case (as the grouping did),
    // the others by their text.
    const bool anahtar = column == OzKMalKodu || column == OzKMalGrubu || column == OzKCariKod || column == OzKDepo ||
                         column == OzKFiyatKur || column == OzKAy;
    const QString k = anahtar ? turkish::toUpper(s) : s;
    auto& n = no_[column];
    auto i = n.constFind(k);
    if (i != n.cend()) return *i;
    metinler[column] << s;
    return *n.insert(k, int(metinler[column].size() - 1));
  }
  void ata(int column, int n) {
    Satir& s = satirlar.back();
    switch (column) {
      case OzKMalKodu: s.mal = n; break;
      case OzKMalGrubu: s.grup = n; break;
      case OzKCariKod: s.cari = n; break;
      case OzKAd: s.ad = n; break;
      case OzKSoyad: s.soyad = n; break;
      case OzKDepo: s.depo = n; break;
      case OzKFiyatKur: s.kur = n; break;
      case OzKMiktarBirim: s.birim = n; break;
      case OzKIslemTuru: s.tur = n; break;
      case OzKMinOzel: s.minOzel = n; break;
      case OzKMaxOzel: s.maxOzel = n; break;
      default: break;
    }
  }
  QHash<QByteArray, int> ham_[OzKKolonSayisi];
  QByteArray son_[OzKKolonSayisi];
  int sonNo_[OzKKolonSayisi] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  QHash<QString, int> no_[OzKKolonSayisi];
  QHash<int, int> ayYilNo_;
  int ay_ = 0, yil_ = 0;
};

struct IslemOzetAnahtar {
  int mal, depo, kur, cari, ay, grup;
  bool operator==(const IslemOzetAnahtar& o) const {
    return mal == o.mal && depo == o.depo && kur == o.kur && cari == o.cari && ay == o.ay && grup == o.grup;
  }
};
struct IslemOzetAnahtarHash {
  size_t operator()(const IslemOzetAnahtar& k) const {
    quint64 h = 1469598103934665603ull;
    for (int v : {k.mal, k.depo, k.kur, k.cari, k.ay, k.grup}) h = (h ^ quint64(unsigned(v))) * 1099511628211ull;
    // The high bits mixed into the low ones, which pick the slot.
    h ^= h >> 32;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 29;
    return size_t(h);
  }
};

// The work rows' numbers by their keys: an open table probed in place, one
// look into it for a key met again where a map of nodes makes a few
// scattered reads (hundreds of thousands of keys).
class IslemOzetSatirNo {
 public:
  // The key's row number; `yeni` when the key is new, which it is then given.
  int bul(const IslemOzetAnahtar& k, int yeni) {
    if (slots_.empty()) slots_.resize(4096);
    const size_t mask = slots_.size() - 1;
    for (size_t i = IslemOzetAnahtarHash()(k) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.no < 0) {
        s.anahtar = k;
        s.no = yeni;
        if (++count_ * 2 > slots_.size()) grow();
        return yeni;
      }
      if (s.anahtar == k) return s.no;
    }
  }

 private:
  struct Slot {
    IslemOzetAnahtar anahtar{};
    int no = -1;
  };
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.no < 0) continue;
      size_t i = IslemOzetAnahtarHash()(s.anahtar) & mask;
      while (slots_[i].no >= 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// One work-table row while it is summed.
struct IslemOzetSatir {
  IslemOzetAnahtar anahtar;
  int kart = -1;           // the item card's row, -1 without one
  int kaynak = 0;          // the first source row
  int birim = -1;          // the unit of a row without a card
  double miktar[TurSayisi] = {};
  double tutar[TurSayisi] = {};
  bool var[TurSayisi] = {};
};

// The cards' columns read for the work rows.
enum IslemOzetKart {
  OzCKod = 0, OzCAd, OzCBirim, OzCMarka, OzCBarkod, OzCKalan, OzCKritik, OzCCikan, OzCFiyat, OzCKur, OzCKdv, OzCSonAlis, OzCSonKayit, OzCKartSayisi
};

// The grouped statement; with a dialect its key texts are selected and
// grouped by their bytes.
BoundSql islemOzetSorgu(const StokIslemKriter& k, const QString& yerelPara, const Dialect* byBytes) {
  const auto a = [&](const char* column) -> QString {
    const QString c = QLatin1String(column);
    return byBytes ? byBytes->byBytes(c) : c;
  };
  const auto as = [&](const char* column, const char* name) -> QString {
    return a(column) + QStringLiteral(" As ") + QLatin1String(name) + QLatin1Char(',');
  };
  const bool kodlu = k.stok == StokGruplama::Kodlu;
  const bool gri = k.stok == StokGruplama::Gri;
  const bool grupSecili = k.grup || kodlu;
  BoundSql out;
  SqlParams& p = out.params;
  QString& s = out.sql;
  const QString kalanIsleci = islemOzetIsleci(k.kalanIsleci, QStringLiteral("Stok Kalan Miktarı"));
  const QString cikanIsleci = islemOzetIsleci(k.cikanIsleci, QStringLiteral("Çıkan Miktarı"));

  s = QStringLiteral("Select ");
  s += kodlu ? as("Satis_Alt.Mal_Kodu", "Mal_Kodu") : QStringLiteral("'' As Mal_Kodu,");
  s += grupSecili ? as("Stok.Mal_Grubu", "Mal_Grubu") : QStringLiteral("'' As Mal_Grubu,");
  s += k.cariKod ? QString(as("Satis_Islem.Cari_Kod", "Cari_Kod") + as("Cari_Kod.Ad", "Ad") + as("Cari_Kod.Soyad", "Soyad"))
                 : QStringLiteral("'' As Cari_Kod,'' As Ad,'' As Soyad,");
  s += k.ozet ? QStringLiteral("date_part('month', Satis_Islem.Tarih) As Ay,date_part('year', Satis_Islem.Tarih) As Yil,")
              : QStringLiteral("1 As Ay,1 As Yil,");
  s += k.depo ? as("Satis_Alt.Depo", "Depo") : QStringLiteral("'' As Depo,");
  if (k.kendiDoviz) {
    s += as("Satis_Alt.Fiyat_Kur", "Fiyat_Kur");
  } else {
    s += QStringLiteral("Cast(:Yerel_Para As varchar(15)) As Fiyat_Kur,");
    p << qMakePair(QStringLiteral("Yerel_Para"), QVariant(yerelPara));
  }
  s += QStringLiteral("Sum(Satis_Alt.%1) As Toplam_Fiyat,")
           .arg(k.kendiDoviz ? (k.kdvli ? QStringLiteral("Kalan_Kendi") : QStringLiteral("Kalan_Kdvsiz_Kendi"))
                             : (k.kdvli ? QStringLiteral("Kalan") : QStringLiteral("TLTutar")));
  if (kodlu)
    s += QStringLiteral("Stok.Kalan_Mal As Kalan_Mal,Sum(Satis_Alt.Miktar) As Miktar,") +
         as("Satis_Alt.Miktar_Birim", "Miktar_Birim");
  else if (gri)
    s += QStringLiteral("0.0 As Kalan_Mal,Sum(Satis_Alt.Miktar) As Miktar,'' As Miktar_Birim,");
  else
    s += QStringLiteral("0.0 As Kalan_Mal,0.0 As Miktar,'' As Miktar_Birim,");
  s += as("Satis_Islem.Islem_Turu", "Islem_Turu") +
       QStringLiteral("Min(Satis_Islem.Belge_No) As Min_Ozel,Max(Satis_Islem.Belge_No) As Max_Ozel");

  s += k.cariKod ? QStringLiteral(" From Satis_Alt,Satis_Islem,Stok,Cari_Kod Where Satis_Alt.Stok=:Stok"
                                  " and Cari_Kod.Cari_Kod=Satis_Islem.Cari_Kod")
                 : QStringLiteral(" From Satis_Alt,Satis_Islem,Stok Where Satis_Alt.Stok=:Stok");
  p << qMakePair(QStringLiteral("Stok"), QVariant(QStringLiteral("EVET")));
  s += QStringLiteral(" and Satis_Alt.Islem_No=Satis_Islem.Kayit_No");
  s += QStringLiteral(" and Satis_Alt.Mal_Kodu is not null and Satis_Alt.Mal_Kodu=Stok.Mal_Kodu");
  const auto sinir = [&](const QString& value, const QString& condition, const QString& name) {
    if (value.isEmpty()) return;
    s += condition + QLatin1Char(':') + name;
    p << qMakePair(name, QVariant(value));
  };
  if (k.kritik == 1) {
    s += QStringLiteral(" and Stok.Kalan_Mal<=Stok.Kritik");
  } else if (k.kritik == 2) {
    // The items at or below their critical level in some warehouse of the
    // ranges.
    s += QStringLiteral(
        " and Stok.Mal_Kodu in (Select Urun_Kodu From Depo_Stoklari Where Depo_Stoklari.Kalan<=Depo_Stoklari.Kritik_Stok");
    sinir(k.stok1, QStringLiteral(" and Depo_Stoklari.Urun_Kodu>="), QStringLiteral("DStok1"));
    sinir(k.stok2, QStringLiteral(" and Depo_Stoklari.Urun_Kodu<="), QStringLiteral("DStok2"));
    sinir(k.depo1, QStringLiteral(" and Depo_Stoklari.Depo_Kodu>="), QStringLiteral("DDepo1"));
    sinir(k.depo2, QStringLiteral(" and Depo_Stoklari.Depo_Kodu<="), QStringLiteral("DDepo2"));
    s += QLatin1Char(')');
  }

  sinir(k.stok1, QStringLiteral(" and Satis_Alt.Mal_Kodu>="), QStringLiteral("Stok1"));
  sinir(k.stok2, QStringLiteral(" and Satis_Alt.Mal_Kodu<="), QStringLiteral("Stok2"));
  sinir(k.depo1, QStringLiteral(" and Satis_Alt.Depo>="), QStringLiteral("Depo1"));
  sinir(k.depo2, QStringLiteral(" and Satis_Alt.Depo<="), QStringLiteral("Depo2"));
  sinir(k.grup1, QStringLiteral(" and Stok.Mal_Grubu>="), QStringLiteral("Grup1"));
  sinir(k.grup2, QStringLiteral(" and Stok.Mal_Grubu<="), QStringLiteral("Grup2"));
  sinir(k.cari1, QStringLiteral(" and Satis_Islem.Cari_Kod>="), QStringLiteral("Cari1"));
  sinir(k.cari2, QStringLiteral(" and Satis_Islem.Cari_Kod<="), QStringLiteral("Cari2"));
  const auto liste = [&](const QStringList& values, const QString& column, const QString& prefix) {
    if (values.isEmpty()) return;
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
      names << QLatin1Char(':') + prefix + QString::number(i);
      p << qMakePair(prefix + QString::number(i), QVariant(values.at(i)));
    }
    s += QStringLiteral(" and ") + column + QStringLiteral(" in (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
  };
  liste(k.fisTurleri, QStringLiteral("Satis_Islem.Faturalandi"), QStringLiteral("Fis"));
  liste(k.plasiyerler, QStringLiteral("Satis_Islem.Personel_No"), QStringLiteral("Plasiyer"));
  sinir(k.marka1, QStringLiteral(" and Stok.Marka>="), QStringLiteral("Marka1"));
  sinir(k.marka2, QStringLiteral(" and Stok.Marka<="), QStringLiteral("Marka2"));
  if (!kalanIsleci.isEmpty()) {
    s += QStringLiteral(" and Stok.Kalan_Mal") + kalanIsleci + QStringLiteral(":Kalan_Sayi");
    p << qMakePair(QStringLiteral("Kalan_Sayi"), QVariant(k.kalan));
  }
  if (!cikanIsleci.isEmpty()) {
    s += QStringLiteral(" and Stok.Cikan_Mal") + cikanIsleci + QStringLiteral(":Cikan_Sayi");
    p << qMakePair(QStringLiteral("Cikan_Sayi"), QVariant(k.cikan));
  }
  // Items marked as not in use are left out.
  s += QStringLiteral(" and (Stok.Kullanilmiyan=:Kullanilmiyan or Stok.Kullanilmiyan is Null)");
  p << qMakePair(QStringLiteral("Kullanilmiyan"), QVariant(QStringLiteral("False")));
  if (k.odeme == 1) {
    s += QStringLiteral(" and Satis_Islem.Kalan_Miktar=0");
  } else if (k.odeme == 2) {
    s += QStringLiteral(" and Satis_Islem.Kayit_No in (Select Islem_No From Kapali_Fatura Where Islem_Turu=:Kapali_Tur)");
    p << qMakePair(QStringLiteral("Kapali_Tur"), QVariant(Tur_Visa));
  }
  if (k.tarih) {
    // Both days whole, whatever the documents' time.
    s += QStringLiteral(" and Satis_Islem.Tarih>=:Tarih1 and Satis_Islem.Tarih<:Tarih2");
    p << qMakePair(QStringLiteral("Tarih1"), QVariant(dayBegins(k.ilk)))
      << qMakePair(QStringLiteral("Tarih2"), QVariant(dayAfter(k.son)));
  }
  QStringList turler;
  for (int t = 0; t < TurSayisi; ++t)
    if (k.turler[size_t(t)]) turler << islemOzetTurleri()[size_t(t)];
  liste(turler, QStringLiteral("Satis_Islem.Islem_Turu"), QStringLiteral("Tur"));

  // The keys with the most distinct values first: a sort for the grouping
  // (PostgreSQL's plan) then settles most rows on the first column.
  QStringList grupla;
  if (kodlu) grupla << a("Satis_Alt.Mal_Kodu");
  if (k.ozet)
    grupla << QStringLiteral("date_part('month', Satis_Islem.Tarih)") << QStringLiteral("date_part('year', Satis_Islem.Tarih)");
  if (k.cariKod) grupla << a("Satis_Islem.Cari_Kod") << a("Cari_Kod.Ad") << a("Cari_Kod.Soyad");
  if (k.depo) grupla << a("Satis_Alt.Depo");
  if (k.kendiDoviz) grupla << a("Satis_Alt.Fiyat_Kur");
  if (grupSecili) grupla << a("Stok.Mal_Grubu");
  if (kodlu) grupla << QStringLiteral("Stok.Kalan_Mal") << a("Satis_Alt.Miktar_Birim");
  grupla << a("Satis_Islem.Islem_Turu");
  s += QStringLiteral(" Group By ") + grupla.join(QLatin1Char(','));
  return out;
}

}  // namespace

BoundSql Stok_Islem_Sorgu(const StokIslemKriter& k, const QString& yerelPara) {
  return islemOzetSorgu(k, yerelPara, nullptr);
}

BoundSql Stok_Islem_Sorgu(const StokIslemKriter& k, const QString& yerelPara, const Dialect& dialect) {
  return islemOzetSorgu(k, yerelPara, &dialect);
}

int Stok_Islem_Ozet_Doldur(Connection& company, Connection& rapor, const StokIslemKriter& k, const QString& yerelPara,
                           StokIslemToplamlari* toplamlar, QStringList* uyarilar,
                           const std::function<void(int)>& progress) {
  // The key texts grouped by their bytes (no collation key per line); the
  // groups that differ only in letter case meet below, the Turkish way.
  const BoundSql sorgu = Stok_Islem_Sorgu(k, yerelPara, company.dialect());
  const bool kodlu = k.stok == StokGruplama::Kodlu;
  if (progress) progress(0);

  // The grouped rows, their key texts numbered as they come.
  IslemOzetKaynak kaynak;
  company.read(sorgu.sql, sorgu.params, kaynak);
  if (progress) progress(40);

  // The cards of the codes read (the criteria's ranges keep the read
  // small), by their code in upper case.
  VariantRows kartlar(OzCKartSayisi);
  QHash<QString, int> kartNo;
  QVector<int> kartOfMal;  // source code number -> card row
  if (kodlu && !kaynak.satirlar.empty()) {
    const QString seviye = company.scalar(QStringLiteral("Select Satis_Fiyat From Sistem")).toString();
    QString n = QStringLiteral("1"), kdv = QStringLiteral("Kdv_Durum");
    for (const char* c : {"2", "3", "4"})
      if (seviye == QStringLiteral("Satış Fiyatı") + QLatin1String(c)) {
        n = QLatin1String(c);
        kdv = QStringLiteral("Kdv_Durum") + n;
      }
    QString sql = QStringLiteral(
                      "Select Mal_Kodu, Mal_Adi, Birim, Marka, Barkod, Kalan_Mal, Kritik, Cikan_Mal, Satis_Fiyat%1, "
                      "Satis_Kur%1, %2, Son_Alis_Tar, Son_Alis_Kayit_No From Stok Where Mal_Kodu is not Null")
                      .arg(n, kdv);
    SqlParams p;
    const auto sinir = [&](const QString& value, const char* condition, const char* name) {
      if (value.isEmpty()) return;
      sql += QLatin1String(condition);
      p.append({QString::fromLatin1(name), value});
    };
    sinir(k.stok1, " and Mal_Kodu>=:Stok1", "Stok1");
    sinir(k.stok2, " and Mal_Kodu<=:Stok2", "Stok2");
    sinir(k.grup1, " and Mal_Grubu>=:Grup1", "Grup1");
    sinir(k.grup2, " and Mal_Grubu<=:Grup2", "Grup2");
    sinir(k.marka1, " and Marka>=:Marka1", "Marka1");
    sinir(k.marka2, " and Marka<=:Marka2", "Marka2");
    company.read(sql, p, kartlar);
    for (int i = 0; i < kartlar.rows.size(); ++i) kartNo.insert(turkish::toUpper(kartlar.rows[i][OzCKod].toString()), i);
    for (const QString& mal : kaynak.metinler[OzKMalKodu])
      kartOfMal << (mal.isEmpty() ? -1 : kartNo.value(turkish::toUpper(mal), -1));
  }
  if (progress) progress(50);

  // Each card's units, read once.
  BirimCarpanlari birimCarpanlari;
  if (kodlu) birimCarpanlari.oku(company, kartNo, k.stok1, k.stok2);
  const auto carpan = [&](int kart, const QString& birim) -> double {
    return birimCarpanlari.carpan(kart, birim, kartlar.rows[kart][OzCBirim].toString());
  };
  // Line unit -> factor to the card's base unit, per card and line unit.
  QHash<QPair<int, int>, double> cevrim;
  QSet<QString> uyarildi;
  const int ilkUyari = uyarilar ? int(uyarilar->size()) : 0;

  // The rows merged per key, in the order their keys came first.
  IslemOzetSatirNo satirNo;
  std::vector<IslemOzetSatir> satirlar;
  StokIslemToplamlari toplam;
  const QString bos;
  for (size_t i = 0; i < kaynak.satirlar.size(); ++i) {
    const IslemOzetKaynak::Satir& s = kaynak.satirlar[i];
    const int tur = s.tur < 0 ? -1 : islemOzetTurNo(kaynak.metinler[OzKIslemTuru].at(s.tur));
    const int kart = kodlu && s.mal < kartOfMal.size() ? kartOfMal.at(s.mal) : -1;
    double miktar = s.miktar;
    if (kart >= 0) {
      const QString& temel = kartlar.rows[kart][OzCBirim].toString();
      const QString& birim = s.birim < 0 ? bos : kaynak.metinler[OzKMiktarBirim].at(s.birim);
      if (temel != birim) {
        auto f = cevrim.constFind({kart, s.birim});
        if (f == cevrim.cend()) {
          const double hedef = carpan(kart, temel), kaynakCarpan = carpan(kart, birim);
          const double oran = hedef > 0 && kaynakCarpan > 0 ? kaynakCarpan / hedef : 0;
          f = cevrim.insert({kart, s.birim}, oran);
          if (oran == 0) {
            // Named once per code and unit, after the run: no box per row.
            const QString code = kartlar.rows[kart][OzCKod].toString();
            const QString eksik = carpan(kart, temel) > 0 ? birim : temel;
            const QString uyari = code + QLatin1Char('/') + eksik;
            if (uyarilar && !uyarildi.contains(uyari)) *uyarilar << uyari;
            uyarildi.insert(uyari);
          }
        }
        miktar *= *f;
      }
    }
    const IslemOzetAnahtar anahtar{kodlu ? s.mal : 0, s.depo, s.kur, s.cari, k.ozet ? s.ay : 0, s.grup};
    const int no = satirNo.bul(anahtar, int(satirlar.size()));
    if (no == int(satirlar.size())) {
      IslemOzetSatir yeni;
      yeni.anahtar = anahtar;
      yeni.kart = kart;
      yeni.kaynak = int(i);
      yeni.birim = s.birim;
      satirlar.push_back(yeni);
    }
    if (tur < 0) continue;
    IslemOzetSatir& w = satirlar[size_t(no)];
    w.miktar[tur] += miktar;
    w.tutar[tur] += s.tutar;
    w.var[tur] = true;
    if (tur == TurSatis) {
      toplam.satisMiktar += miktar;
      toplam.satisTutar += s.tutar;
    } else if (tur == TurAlis) {
      toplam.alisMiktar += miktar;
      toplam.alisTutar += s.tutar;
    }
  }
  if (uyarilar) std::sort(uyarilar->begin() + ilkUyari, uyarilar->end());
  // The months of a key in date order (the key texts "2025.12" and
  // "2026.1" sort apart from their dates): the rows are written so, and the
  // display's last keys are the month and the row's number.
  // The rows are large: their places are sorted (month, then the place
  // the row had, which keeps equal months in their order) and the rows
  // moved once.
  if (k.ozet) {
    std::vector<std::pair<int, int>> sira(satirlar.size());
    for (size_t i = 0; i < satirlar.size(); ++i) sira[i] = {kaynak.satirlar[size_t(satirlar[i].kaynak)].ayYil, int(i)};
    std::sort(sira.begin(), sira.end());
    std::vector<IslemOzetSatir> sirali;
    sirali.reserve(satirlar.size());
    for (const auto& [ayYil, i] : sira) sirali.push_back(std::move(satirlar[size_t(i)]));
    satirlar.swap(sirali);
  }
  if (progress) progress(70);

  // The suppliers of the cards' last purchases, one statement per few
  // hundred purchases: the first line of each.
  QHash<qint64, QVector<QVariant>> saglayici;
  if (kodlu) {
    QSet<qint64> seen;
    QVector<qint64> alislar;
    for (const IslemOzetSatir& w : satirlar) {
      if (w.kart < 0) continue;
      const QVariant& v = kartlar.rows[w.kart][OzCSonKayit];
      if (v.isNull()) continue;
      const qint64 no = qint64(v.toDouble());
      if (!seen.contains(no)) {
        seen.insert(no);
        alislar << no;
      }
    }
    std::sort(alislar.begin(), alislar.end());
    constexpr int kParca = 500;
    for (int from = 0; from < alislar.size(); from += kParca) {
      SqlParams p;
      QStringList names;
      for (int i = from; i < std::min<int>(alislar.size(), from + kParca); ++i) {
        names << QStringLiteral(":No%1").arg(i - from);
        p.append({QStringLiteral("No%1").arg(i - from), alislar.at(i)});
      }
      VariantRows r(5);
      company.read(QStringLiteral("Select Satis_Alt.Islem_No, Satis_Alt.Musteri_No, Musteri.Ad, Musteri.Soyad, Musteri.Tel "
                                  "From Satis_Alt, Musteri Where Satis_Alt.Musteri_No=Musteri.Musteri_No "
                                  "and Satis_Alt.Islem_No in (") +
                       names.join(QLatin1Char(',')) + QStringLiteral(") Order By Satis_Alt.Islem_No, Satis_Alt.Kayit_No"),
                   p, r);
      for (const QVector<QVariant>& row : r.rows) {
        const qint64 no = row[0].toLongLong();
        if (!saglayici.contains(no)) saglayici.insert(no, row);
      }
    }
  }

  // The warehouse rows of the items and warehouses of the keys.
  QHash<QString, QVector<QVariant>> depoSatiri;
  if (k.depo && kodlu) {
    QString sql = QStringLiteral("Select Urun_Kodu, Depo_Kodu, Kalan, Kritik_Stok, Giren, Cikan From Depo_Stoklari "
                                 "Where Urun_Kodu is not Null");
    SqlParams p;
    const auto sinir = [&](const QString& value, const char* condition, const char* name) {
      if (value.isEmpty()) return;
      sql += QLatin1String(condition);
      p.append({QString::fromLatin1(name), value});
    };
    sinir(k.stok1, " and Urun_Kodu>=:Stok1", "Stok1");
    sinir(k.stok2, " and Urun_Kodu<=:Stok2", "Stok2");
    sinir(k.depo1, " and Depo_Kodu>=:Depo1", "Depo1");
    sinir(k.depo2, " and Depo_Kodu<=:Depo2", "Depo2");
    VariantRows r(6);
    company.read(sql, p, r);
    for (const QVector<QVariant>& row : r.rows)
      depoSatiri.insert(turkish::toUpper(row[0].toString()) + QChar(0x1f) + turkish::toUpper(row[1].toString()), row);
  }
  if (progress) progress(80);

  // The work table's columns a run may write: the key and card columns, then
  // a quantity and an amount per kind.
  rapor.ensureOpen();
  rapor.makeTemporaryTwin(kIslemOzetTablo);
  QStringList hepsi = QStringLiteral(
                          "Stok_Kodu Stok_Adi Birim Marka Barkod Stok_Grubu Depo Ay_Yil Cari_Kod Cari_Ad Cari_Soyad "
                          "Doviz Kalan_Miktar Kritik_Miktar Toplam_Satis Satis_Fiyat Satis_Doviz Satis_Kdv_Durum "
                          "Son_Sat_Tar Saglayici_Firma Saglayici_Ad Saglayici_Soyad Saglayici_Telefon Min_Ozel_Kod "
                          "Max_Ozel_Kod Depo_Kalan_Miktar Depo_Kritik_Miktar Depo_Giren_Miktar Depo_Cikan_Miktar")
                          .split(QLatin1Char(' '));
  const int sabit = int(hepsi.size());
  for (int t = 0; t < TurSayisi; ++t)
    hepsi << QString::fromLatin1(kIslemOzetMiktarlar[t]) << QString::fromLatin1(kIslemOzetTutarlar[t]);
  const int genis = int(hepsi.size());
  const QStringList& ms = kaynak.metinler[OzKMalKodu];
  const auto textOf = [&](int column, int n) -> const QString& {
    return n < 0 ? bos : kaynak.metinler[column].at(n);
  };
  // The values of a work row (of the total row after the last one), every
  // column in the order above; an empty text is NULL.
  const int toplamSayi = int(satirlar.size());
  const auto valuesOf = [&](int r, QVector<QVariant>& v) {
    v.fill(QVariant());
    const auto yaz = [&](int c, const QString& s) {
      if (!s.isEmpty()) v[c] = s;
    };
    if (r == toplamSayi) {
      v[0] = kIslemOzetToplam;
      v[sabit + 2 * TurSatis] = toplam.satisMiktar;
      v[sabit + 2 * TurSatis + 1] = toplam.satisTutar;
      v[sabit + 2 * TurAlis] = toplam.alisMiktar;
      v[sabit + 2 * TurAlis + 1] = toplam.alisTutar;
      return;
    }
    const IslemOzetSatir& w = satirlar[size_t(r)];
    const IslemOzetKaynak::Satir& s = kaynak.satirlar[size_t(w.kaynak)];
    if (kodlu) yaz(0, ms.at(w.anahtar.mal));
    if (w.kart >= 0) {
      const QVector<QVariant>& c = kartlar.rows[w.kart];
      v[0] = c[OzCKod];  // as the card spells it, whatever the lines
      const int from[] = {OzCAd, OzCBirim, OzCMarka, OzCBarkod};
      for (int i = 0; i < 4; ++i) v[1 + i] = c[from[i]];
      const int more[] = {OzCKalan, OzCKritik, OzCCikan, OzCFiyat, OzCKur, OzCKdv, OzCSonAlis};
      for (int i = 0; i < 7; ++i) v[12 + i] = c[more[i]];
      if (!c[OzCSonKayit].isNull()) {
        const auto sg = saglayici.constFind(qint64(c[OzCSonKayit].toDouble()));
        if (sg != saglayici.cend())
          for (int i = 0; i < 4; ++i) v[19 + i] = (*sg)[1 + i];
      }
    } else {
      // No card: no item columns, the line's own unit.
      yaz(2, textOf(OzKMiktarBirim, w.birim));
    }
    yaz(5, textOf(OzKMalGrubu, w.anahtar.grup));
    if (k.depo) yaz(6, textOf(OzKDepo, w.anahtar.depo));
    if (k.ozet) yaz(7, textOf(OzKAy, w.anahtar.ay));
    if (k.cariKod) {
      yaz(8, textOf(OzKCariKod, w.anahtar.cari));
      yaz(9, textOf(OzKAd, s.ad));
      yaz(10, textOf(OzKSoyad, s.soyad));
    }
    yaz(11, k.kendiDoviz ? textOf(OzKFiyatKur, w.anahtar.kur) : yerelPara);
    yaz(23, textOf(OzKMinOzel, s.minOzel));
    yaz(24, textOf(OzKMaxOzel, s.maxOzel));
    if (k.depo && kodlu && !v[6].isNull()) {
      const auto d = depoSatiri.constFind(turkish::toUpper(ms.at(w.anahtar.mal)) + QChar(0x1f) +
                                          turkish::toUpper(v[6].toString()));
      if (d != depoSatiri.cend())
        for (int i = 0; i < 4; ++i) v[25 + i] = (*d)[2 + i];
    }
    for (int tur = 0; tur < TurSayisi; ++tur) {
      if (!w.var[tur]) continue;
      v[sabit + 2 * tur] = w.miktar[tur];
      v[sabit + 2 * tur + 1] = w.tutar[tur];
    }
  };
  const int yazilan = toplamSayi + (k.toplamSatiri ? 1 : 0);

  // Only the columns some row fills are written; the others stay empty in
  // every row, as they would be written so. A text longer than its column
  // is cut to it (the company's columns are wider than some of the work
  // table's).
  QVector<QVariant> v(genis);
  QVector<bool> dolu(genis, false);
  for (int r = 0; r < yazilan; ++r) {
    valuesOf(r, v);
    for (int c = 0; c < genis; ++c)
      if (!dolu[c] && !v[c].isNull()) dolu[c] = true;
  }
  QVector<int> secilen;
  QStringList columns;
  QVector<int> genislik;
  for (int c = 0; c < genis; ++c) {
    if (!dolu[c]) continue;
    secilen << c;
    columns << hepsi.at(c);
    const std::optional<ColumnInfo> info = rapor.column(kIslemOzetTablo, hepsi.at(c));
    genislik << (info && info->type == FieldType::String ? info->width : 0);
  }
  const int width = int(columns.size());
  const auto cellOf = [&](const QVector<QVariant>& values, int i) -> QVariant {
    const QVariant& x = values[secilen.at(i)];
    if (genislik.at(i) > 0 && x.userType() == QMetaType::QString) {
      const QString s = x.toString();
      if (s.size() > genislik.at(i)) return s.left(genislik.at(i));
    }
    return x;
  };
  if (progress) progress(85);

  Transaction t(rapor);
  rapor.exec(QStringLiteral("DELETE FROM Stok_Islem_Ozet"));
  if (width > 0) {
    // The rows streamed to the engine as they are made (the texts were cut
    // to their columns above, the numbers are stored numbers or their
    // sums); a date-time as it was written before, to the millisecond on
    // PostgreSQL.
    RowWriter w(rapor, kIslemOzetTablo, columns);
    for (int r = 0; r < yazilan; ++r) {
      valuesOf(r, v);
      for (int i = 0; i < width; ++i) {
        const QVariant x = cellOf(v, i);
        if (x.userType() == QMetaType::QDateTime)
          w.dateTime(x.toDateTime());
        else
          w.value(x);
      }
      w.endRow();
      if (progress && r % 4096 == 4095) progress(85 + 15 * r / std::max(1, yazilan));
    }
    w.finish();
  }
  t.commit();
  if (toplamlar) *toplamlar = toplam;
  if (progress) progress(100);
  return yazilan;
}

QString Stok_Izlem_Sablon_Adi(const QString& raporKodu, const QStringList& grupSirasi, const StokIslemKriter& k,
                              int kayitSayisi) {
  QString ad = raporKodu;
  for (const QString& g : grupSirasi) {
    if (g == QLatin1String("Stok_Kodu"))
      ad += QStringLiteral("_S");
    else if (g == QLatin1String("Depo"))
      ad += QStringLiteral("_D");
    else if (g == QLatin1String("Stok_Grubu"))
      ad += QStringLiteral("_SG");
    else if (g == QLatin1String("Cari_Kod"))
      ad += QStringLiteral("_C");
  }
  if (k.kritik == 1) ad += QStringLiteral("_KS");
  if (k.kritik == 2) ad += QStringLiteral("_DKS");
  // The kinds in a fixed order (the gifts given before the gifts taken).
  const std::pair<StokIslemTuru, const char*> turler[] = {
      {TurSatis, "_S"},   {TurSIade, "_SI"},   {TurAlis, "_A"},    {TurAIade, "_AI"},      {TurAKons, "_AK"},
      {TurAIKons, "_AIK"}, {TurVKons, "_VK"}, {TurVIKons, "_VIK"}, {TurVHediye, "_VH"}, {TurAHediye, "_AH"}};
  for (const auto& [tur, ek] : turler)
    if (k.turler[size_t(tur)]) ad += QLatin1String(ek);
  ad += k.kendiDoviz ? QStringLiteral("_D") : QStringLiteral("_T");
  if (kayitSayisi > 0) ad += QStringLiteral("_E");
  return ad;
}

const QStringList& Stok_Islem_Ozet_Alanlari() {
  static const QStringList alanlar = [] {
    QStringList a = islemOzetSutunlari();
    for (const IslemOzetNet& n : kIslemOzetNetler) a << QString::fromLatin1(n.alan);
    return a;
  }();
  return alanlar;
}

QString Stok_Islem_Ozet_Gorunum(const QStringList& grupSirasi, bool grupSirasiOnce, const QStringList& siralama,
                                int kayitSayisi, QStringList* birakilanlar) {
  // Ay_Yil ("2025.1", "2025.12": a four-digit year, a dot, the month without
  // a leading zero) sorts by year * 100 + month, not by its text.
  const QString ayYilSirasi =
      QStringLiteral("(Cast(substr(Ay_Yil,1,4) As integer)*100+Cast(substr(Ay_Yil,6) As integer))");
  // An entry names a column of the work table (any letter case), or a net
  // field, which sorts by its difference computed here; " Desc" after it
  // sorts descending. Anything else is left out and named.
  const auto anahtar = [&](const QString& entry) -> QString {
    QString name = entry.trimmed();
    Dialect::Direction yon = Dialect::Ascending;
    if (name.endsWith(QLatin1String(" Desc"), Qt::CaseInsensitive)) {
      name = name.left(name.size() - 5).trimmed();
      yon = Dialect::Descending;
    }
    if (name.compare(QLatin1String("Ay_Yil"), Qt::CaseInsensitive) == 0) return Dialect::orderKey(ayYilSirasi, yon);
    for (const QString& c : islemOzetSutunlari())
      if (c.compare(name, Qt::CaseInsensitive) == 0) return Dialect::orderKey(c, yon);
    for (const IslemOzetNet& n : kIslemOzetNetler)
      if (name.compare(QLatin1String(n.alan), Qt::CaseInsensitive) == 0)
        return Dialect::orderKey(QStringLiteral("(Coalesce(%1,0)-Coalesce(%2,0))")
                                     .arg(QLatin1String(n.eksilen), QLatin1String(n.cikan)),
                                 yon);
    if (birakilanlar) *birakilanlar << entry;
    return {};
  };
  QStringList keys;
  if (grupSirasiOnce)
    for (const QString& g : grupSirasi)
      if (const QString key = anahtar(g); !key.isEmpty()) keys << key;
  for (const QString& s : siralama)
    if (const QString key = anahtar(s); !key.isEmpty()) keys << key;
  // The rows equal in every key run in date order, then in the order they
  // were written (the months of a key in date order too).
  if (!keys.isEmpty()) keys << Dialect::orderKey(ayYilSirasi) << QStringLiteral("Kayit_No");
  QString sql = QStringLiteral("Select * From Stok_Islem_Ozet");
  if (!keys.isEmpty()) sql += QStringLiteral(" Order By ") + keys.join(QLatin1Char(','));
  if (kayitSayisi > 0) sql += QStringLiteral(" LIMIT ") + QString::number(kayitSayisi);
  return sql;
}

void Stok_Islem_Ozet_Alanlari_Kur(Dataset& gorunum) {
  const QString miktarFormati = Miktar_Formati.isEmpty() ? QStringLiteral("#,##0.##") : Miktar_Formati;
  const QString tutarFormati = Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati;
  const auto miktarMi = [](const QString& alan) {
    return alan.endsWith(QLatin1String("_Mik")) || alan.endsWith(QLatin1String("_Miktar")) ||
           alan == QLatin1String("Toplam_Satis") || alan == QLatin1String("Fire_Islem");
  };
  for (const IslemOzetNet& n : kIslemOzetNetler) {
    const QString alan = QString::fromLatin1(n.alan);
    if (!gorunum.findField(alan)) gorunum.addCalculatedField(alan, FieldType::Float);
  }
  gorunum.onCalcFields = [](Dataset& d) {
    for (const IslemOzetNet& n : kIslemOzetNetler) {
      const Field* a = d.findField(QLatin1String(n.eksilen));
      const Field* b = d.findField(QLatin1String(n.cikan));
      d.field(QLatin1String(n.alan)).setValue((a ? a->asFloat() : 0) - (b ? b->asFloat() : 0));
    }
  };
  static const QStringList sayilar = [] {
    QStringList s;
    for (const QString& c : islemOzetSutunlari())
      if (c.endsWith(QLatin1String("_Mik")) || c.endsWith(QLatin1String("_Tutar")) ||
          c.endsWith(QLatin1String("_Miktar")) || c == QLatin1String("Toplam_Satis") ||
          c == QLatin1String("Fire_Islem") || c == QLatin1String("Satis_Fiyat"))
        s << c;
    for (const IslemOzetNet& n : kIslemOzetNetler) s << QString::fromLatin1(n.alan);
    return s;
  }();
  for (const QString& alan : sayilar) gorunum.field(alan).displayFormat = miktarMi(alan) ? miktarFormati : tutarFormati;
}

QString Stok_Islem_Alan_Basligi(const QString& alan) {
  static const QHash<QString, QString> basliklar = {
      {QStringLiteral("Kayit_No"), QStringLiteral("Kayıt No")},
      {QStringLiteral("Stok_Kodu"), QStringLiteral("Stok Kodu")},
      {QStringLiteral("Birim"), QStringLiteral("Birim")},
      {QStringLiteral("Depo"), QStringLiteral("Depo")},
      {QStringLiteral("Ay_Yil"), QStringLiteral("Yıl/Ay")},
      {QStringLiteral("Satis_Mik"), QStringLiteral("Satış Miktarı")},
      {QStringLiteral("Satis_Tutar"), QStringLiteral("Satış Tutarı")},
      {QStringLiteral("Satis_Iade_Mik"), QStringLiteral("S. İade Miktarı")},
      {QStringLiteral("Satis_Iade_Tutar"), QStringLiteral("S. İade Tutarı")},
      {QStringLiteral("Alis_Mik"), QStringLiteral("Alış Miktarı")},
      {QStringLiteral("Alis_Iade_Mik"), QStringLiteral("A. İade Miktarı")},
      {QStringLiteral("Alis_Tutar"), QStringLiteral("Alış Tutarı")},
      {QStringLiteral("Alis_Iade_Tutar"), QStringLiteral("A. İade Tutarı")},
      {QStringLiteral("A_Konsinye_Mik"), QStringLiteral("A. Kons. Miktarı")},
      {QStringLiteral("A_Konsinye_Tutar"), QStringLiteral("A. Kons. Tutarı")},
      {QStringLiteral("A_Iade_Konsinye_Mik"), QStringLiteral("A. İade Kons. Miktarı")},
      {QStringLiteral("A_Iade_Konsinye_Tutar"), QStringLiteral("A. İade Kons. Tutarı")},
      {QStringLiteral("V_Konsinye_Mik"), QStringLiteral("V. Kons. Miktarı")},
      {QStringLiteral("V_Konsinye_Tutar"), QStringLiteral("V. Kons. Tutarı")},
      {QStringLiteral("V_Iade_Konsinye_Mik"), QStringLiteral("V. İade Kons. Miktarı")},
      {QStringLiteral("V_Iade_Konsinye_Tutar"), QStringLiteral("V. İade Kons. Tutarı")},
      {QStringLiteral("Alinan_Hediye_Mik"), QStringLiteral("A. Hediye Miktarı")},
      {QStringLiteral("Alinan_Hediye_Tutar"), QStringLiteral("A. Hediye Tutarı")},
      {QStringLiteral("Verilen_Hediye_Mik"), QStringLiteral("V. Hediye Miktarı")},
      {QStringLiteral("Verilen_Hediye_Tutar"), QStringLiteral("V. Hediye Tutarı")},
      {QStringLiteral("Doviz"), QStringLiteral("Döviz")},
      {QStringLiteral("Cari_Kod"), QStringLiteral("Cari Kod")},
      {QStringLiteral("Cari_Ad"), QStringLiteral("Cari Ad")},
      {QStringLiteral("Cari_Soyad"), QStringLiteral("Cari Soyad")},
      {QStringLiteral("Stok_Adi"), QStringLiteral("Stok Adı")},
      {QStringLiteral("Stok_Grubu"), QStringLiteral("Stok Grubu")},
      {QStringLiteral("Net_Satis_Mik"), QStringLiteral("Net Satış Miktarı")},
      {QStringLiteral("Net_Satis_Tutar"), QStringLiteral("Net Satış Tutarı")},
      {QStringLiteral("Net_Alis_Mik"), QStringLiteral("Net Alış Miktarı")},
      {QStringLiteral("Net_Alis_Tutar"), QStringLiteral("Net Alış Tutarı")},
      {QStringLiteral("Net_Kons_Satis_Mik"), QStringLiteral("Net Kons. S. Mik.")},
      {QStringLiteral("Net_Kons_Satis_Tutar"), QStringLiteral("Net Kons. S. Tutarı.")},
      {QStringLiteral("Net_Kons_Alis_Mik"), QStringLiteral("Net Kons. A. Mik.")},
      {QStringLiteral("Net_Kons_Alis_Tutar"), QStringLiteral("Net Kons. A. Tutarı")},
  };
  return basliklar.value(alan, alan);
}

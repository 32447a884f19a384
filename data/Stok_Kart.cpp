// The rules of the stock card (TableStok): defaults and numbers of a new
// card, codes and barcodes, the remaining quantity, stock warnings, the
// tables that follow a changed code, unit, barcode, name or group, the delete
// guard and clean-up, the card copy; and the prices and margins that keep its
// purchase and sale prices consistent.
#include <QDate>
#include <QDateTime>
#include <cmath>

#include "data/Hooks.h"
#include "data/DataModule1.h"
#include "data/Rules.h"
#include "data/DataModule2.h"
#include "data/QueryLists.h"
#include "data/StokOrtak.h"
#include "platform/Dialogs.h"

using namespace stokortak;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// What the card held when editing began. A new card has the group "New".
struct Hatirla {
  QString grup, birim, kod, barkod, ad;
  double cikan = 0;
};
Hatirla hatirla;

const QString dahilDegil = QStringLiteral("Dahil Değil");

// The sale price levels: price, currency, VAT rate, VAT state, margin.
struct Seviye {
  const char *fiyat, *kur, *kdv, *durum, *kar;
};
const Seviye seviyeler[4] = {
    {"Satis_Fiyat1", "Satis_Kur1", "Kdv_Orani", "Kdv_Durum", "Kar"},
    {"Satis_Fiyat2", "Satis_Kur2", "Kdv_Orani2", "Kdv_Durum2", "Kar1"},
    {"Satis_Fiyat3", "Satis_Kur3", "Kdv_Orani3", "Kdv_Durum3", "Kar2"},
    {"Satis_Fiyat4", "Satis_Kur4", "Kdv_Orani4", "Kdv_Durum4", "Kar3"},
};

// A price brought from one VAT state to another at rate r.
double kdvCevir(double p, const QString& from, const QString& to, double r) {
  if (from == to) return p;
  return from == dahilDegil ? p + p * r / 100 : p * 100 / (r + 100);
}

// amount in currency `from`, expressed in `to`, at the date; a missing rate
// is never taken for 1.
double dovizCevir(double amount, const QString& from, const QString& to, const QDate& date) {
  if (from == to) return amount;
  const RateConversion c = DataModule2->Doviz_Cevir(to, from, amount, date);
  if (!c.ok())
    throw DatabaseError(c.missingCurrency + QStringLiteral(" Para Birimi İçin Kur Bulunamadı...! Fiyat Hesaplanamadı."));
  return c.amount;
}

QDate sonAlis(Dataset& ds) {
  Field* f = alan(ds, QStringLiteral("Son_Alis_Tar"));
  return f && !f->isNull() ? f->asDateTime().date() : QDate();
}

bool stokVar(const QString& kod) {
  return DataModule1->ADOZNT
             .scalar(QStringLiteral("Select Count(*) From Stok Where Mal_Kodu=:Mal_Kodu"),
                     {{QStringLiteral("Mal_Kodu"), kod}})
             .toInt() > 0;
}

QString tekDeger(const QString& sql, const SqlParams& params) {
  const QVariant v = DataModule1->ADOZNT.scalar(sql, params);
  return v.isNull() ? QString() : v.toString();
}

int hane(qint64 n) { return int(QString::number(n).size()); }

// Runs the statement when the table and column exist: satellites of the
// card that an older database may not have yet.
int kolonVarsa(const QString& table, const QString& column, const QString& sql, const SqlParams& params) {
  Connection& c = DataModule1->ADOZNT;
  if (!c.hasTable(table) || !c.column(table, column)) return 0;
  return c.exec(sql.arg(table, column), params);
}

// Every table that carries an item code, with its column.
const std::pair<const char*, const char*> kodTasiyanlar[] = {
    {"Birim", "Mal_Kodu"},           {"Barkod_Stok", "Stok_Kodu"},    {"Stok_Ozel_Kod", "Mal_Kodu"},
    {"Stok_Mus_Indirim", "Stok_Kodu"}, {"Urun_Isimleri", "Urun_Kodu"}, {"Depo_Stoklari", "Urun_Kodu"},
    {"Urun_Agaci", "Stok_Kodu"},     {"Urun_Agaci", "Alt_Stok_Kodu"}, {"Stok_A_Isk", "Stok_Kodu"},
    {"Urun_Indirim", "Urun_Kodu"},   {"Stok_Detay", "Mal_Kodu"},      {"Stok_Resim", "Stok_Kodu"},
    {"Stok_Aciklamalari", "Stok_Kodu"}, {"StokRB", "Stok_Kodu"},      {"Barkod", "Stok_Kodu"},
    {"Renk_Beden", "Urun_Kodu"},
};

}  // namespace

// ---------------------------------------------------------------------------
// Prices and margins

double TDataModule1::Kar_Orani_Hesapla(const QString& alisKur, const QString& satisKur, double satis, double alis,
                                       const QDate& tarih, double kdv, const QString& alisDurum,
                                       const QString& satisDurum) {
  if (alisDurum != satisDurum) satis = satisDurum == dahilDegil ? satis + satis * kdv / 100 : satis * 100 / (kdv + 100);
  satis = dovizCevir(satis, satisKur, alisKur, tarih);
  if (alis <= 0) return 0;
  return (satis - alis) * 100 / alis;
}

double TDataModule1::Satis_Fiyat_Hesapla(const QString& satisKur, const QString& alisKur, double kar, double alis,
                                         const QDate& tarih, double kdv, const QString& alisDurum,
                                         const QString& satisDurum) {
  if (alisDurum != satisDurum) alis = alisDurum == dahilDegil ? alis + alis * kdv / 100 : alis * 100 / (kdv + 100);
  if (satisKur == alisKur) return alis + alis * kar / 100;
  return dovizCevir(alis, alisKur, satisKur, tarih) + dovizCevir(alis * kar / 100, alisKur, satisKur, tarih);
}

// The purchase price rule of purchase price n (1 or 2).
void TDataModule2::Alis_Fiyat_Kurali(int n) {
  Dataset& s = TableStok;
  if (!s.editing()) return;
  const double p = sayi(s, n == 1 ? L("Alis_Fiyat1") : L("Alis_Fiyat2"));
  const QString c = metin(s, n == 1 ? L("Alis_Kur1") : L("Alis_Kur2"));
  const QString ps = metin(s, n == 1 ? L("Alis_Kdv_Durum1") : L("Alis_Kdv_Durum2"));
  const QDate d = sonAlis(s);

  if (metin(s, L("Alis_Fyt_Yns")) == L("True")) {
    const double b = kdvCevir(p, ps, metin(s, L("Kdv_Durum")), sayi(s, L("Kdv_Orani")));
    if (metin(s, L("Satis_Kur1")).isEmpty()) yaz(s, L("Satis_Kur1"), c);
    const QString sk = metin(s, L("Satis_Kur1"));
    const double kar = n == 2 ? sayi(s, L("Kar")) : 0;
    const double bb = c == sk ? b : dovizCevir(b, c, sk, d);
    yaz(s, L("Satis_Fiyat1"), bb + kar * bb / 100);
    return;
  }
  if (sistem(L("Fiyatla_Oynama")) == L("True") || sistem(L("Fiyat_Duzenle")) != QStringLiteral("Alış Fiyatı")) return;
  for (const Seviye& v : seviyeler) {
    if (!alan(s, L(v.fiyat))) continue;
    const double b = kdvCevir(p, ps, metin(s, L(v.durum)), sayi(s, L(v.kdv)));
    const double m = sayi(s, L(v.kar));
    if (c.isEmpty() || m <= 0) continue;
    if (metin(s, L(v.kur)).isEmpty()) yaz(s, L(v.kur), c);
    const QString kur = metin(s, L(v.kur));
    const double bb = c == kur ? b : dovizCevir(b, c, kur, d);
    yaz(s, L(v.fiyat), bb + m * bb / 100);
  }
  // The unit prices start from the purchase price as stored.
  if (c.isEmpty()) return;
  Dataset& u = TableUrunBirim;
  if (!u.active()) u.open();
  for (u.first(); !u.eof(); u.next()) {
    const double k = sayi(u, L("Kat_sayi"));
    if (k <= 0) continue;
    u.edit();
    try {
      if (metin(u, L("Doviz")).isEmpty()) yaz(u, L("Doviz"), c);
      const QString dv = metin(u, L("Doviz"));
      const double pp = c == dv ? p : dovizCevir(p, c, dv, d);
      yaz(u, L("Fiyat"), pp + k * pp / 100);
      u.post();
    } catch (...) {
      u.cancel();
      throw;
    }
  }
}

void TDataModule2::Satis_Fiyat_Kurali(int seviye) {
  Dataset& s = TableStok;
  if (sistem(L("Fiyatla_Oynama")) == L("True") || metin(s, L("Otomatik_Uyg")) == L("True") || !s.editing())
    return;
  const Seviye& v = seviyeler[seviye - 1];
  auto kar = [&](const char* fiyat, const char* kur, const char* durum) {
    if (metin(s, L(v.kur)).isEmpty()) yaz(s, L(v.kur), metin(s, L(kur)));
    yaz(s, L(v.kar),
        DataModule1->Kar_Orani_Hesapla(metin(s, L(kur)), metin(s, L(v.kur)), sayi(s, L(v.fiyat)), sayi(s, L(fiyat)),
                                       sonAlis(s), sayi(s, L(v.kdv)), metin(s, L(durum)), metin(s, L(v.durum))));
  };
  if (sistem(L("Sat_Alis_Uyg")) == L("True") && sayi(s, L("Alis_Fiyat2")) > 0) {
    if (!metin(s, L("Alis_Kur2")).isEmpty()) kar("Alis_Fiyat2", "Alis_Kur2", "Alis_Kdv_Durum2");
    return;
  }
  if (sayi(s, L("Alis_Fiyat1")) > 0 && !metin(s, L("Alis_Kur1")).isEmpty())
    kar("Alis_Fiyat1", "Alis_Kur1", "Alis_Kdv_Durum1");
}

void TDataModule1::TableFiyat_DuzenleNewRecord(Dataset& dataSet) {
  yaz(dataSet, L("Islem_no"), -1);
  yaz(dataSet, L("Kat_Sayi"), 1.0);
  yaz(dataSet, L("Tarih"), QDateTime(QDate::currentDate(), QTime(0, 0)));
  yaz(dataSet, L("Doviz"), sistem(L("Islem_Kur")));
}

void TDataModule1::TableStok_KodNewRecord(Dataset& dataSet) {
  const QString kod = metin(DataModule2->TableStok, L("Mal_Kodu"));
  if (!kod.isEmpty()) yaz(dataSet, L("Mal_Kodu"), kod);
}

// ---------------------------------------------------------------------------
// Codes and barcodes

QString TDataModule2::Ean13_Kontrol_Hanesi(const QString& oniki) {
  int toplam = 0;
  for (int i = 0; i < oniki.size(); ++i) toplam += oniki.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
  return QString::number((10 - toplam % 10) % 10);
}

QString TDataModule2::Stok_Sira_Kodu(double sayac, double stokUret) {
  const qint64 c = qint64(sayac);
  const int d = hane(qint64(stokUret));
  QString kod;
  if (hane(c) < d) kod = QString(d - hane(c) + 1, QLatin1Char('0'));
  return kod + QString::number(c);
}

QString TDataModule2::Barkod_Uret(const QString& grup, const QString& marka, const QString& model, double sayac) {
  const auto onEk = [](const QString& sql, const SqlParams& p, const QString& uzunlukAyari) {
    const int n = int(sistemSayi(uzunlukAyari));
    return n > 0 ? tekDeger(sql, p).left(n) : QString();
  };
  QString metin = QStringLiteral("1");
  metin += onEk(L("Select Barkod From Mal_Grup Where Mal_Grup=:Mal_GRup"), {{L("Mal_GRup"), grup}}, L("B_Stk_Grp"));
  metin += onEk(L("Select Barkod From Marka Where Marka=:Mal_GRup"), {{L("Mal_GRup"), marka}}, L("B_Stk_Mrk"));
  metin += onEk(L("Select Barkod From Model Where Marka=:Marka and Tipi=:Model"),
                {{L("Marka"), marka}, {L("Model"), model}}, L("B_Stk_Mdl"));
  const QString sayi = QString::number(qint64(sayac));
  const int bos = 12 - int(metin.size()) - int(sayi.size());
  if (bos > 0) metin += QString(bos, QLatin1Char('0'));
  metin += sayi;
  bool rakam = true;
  for (QChar ch : metin) rakam = rakam && ch.isDigit() && ch.unicode() < 128;
  if (metin.size() != 12 || !rakam) {
    dialogs::warning(QStringLiteral("Üretilecek Barkod ") + metin +
                         QStringLiteral(" 12 Rakam Ve Kontrol Hanesini Geçiyor...!\nGrup, Marka, Model Barkod "
                                        "Değerlerini Ve Barkod Sayacını Kontrol Ediniz...!"),
                     QStringLiteral("Barkod Bilgisi"));
    abortOperation();
  }
  return metin + Ean13_Kontrol_Hanesi(metin);
}

// ---------------------------------------------------------------------------
// Card events

void TDataModule2::TableStokNewRecord(Dataset& s) {
  hatirla = {};
  hatirla.grup = L("New");
  const QString islemKur = sistem(L("Islem_Kur"));
  yaz(s, L("Seri_No"), L("False"));
  for (const char* k : {"Satis_Kur1", "Satis_Kur2", "Satis_Kur3", "Satis_Kur4"}) yaz(s, L(k), islemKur);
  yaz(s, L("Pos_Veri_Gonder"), L("0"));
  yaz(s, L("Otomatik_Uyg"), L("False"));
  yaz(s, L("PLU"), L("False"));
  yaz(s, L("Otomatik_Uyg"), sistem(L("Oto_Fiy_Yapma")));
  yaz(s, L("Kar"), sistemSayi(L("Sat1_Kar")));
  yaz(s, L("Kar1"), sistemSayi(L("Sat2_Kar")));
  yaz(s, L("Kar2"), sistemSayi(L("Sat3_Kar")));
  yaz(s, L("Kar3"), sistemSayi(L("Sat4_Kar")));
  const QString alisDov = sistem(L("Alis_Fiyat_Dov"));
  for (const char* k : {"Alis_Kur1", "Alis_Kur2"}) yaz(s, L(k), alisDov.isEmpty() ? islemKur : alisDov);
  for (const char* k : {"Kdv_Durum", "Kdv_Durum2", "Kdv_Durum3", "Kdv_Durum4"}) yaz(s, L(k), sistem(L("Kdv_Durum")));
  for (const char* k : {"Alis_Kdv_Durum1", "Alis_Kdv_Durum2"}) yaz(s, L(k), sistem(L("Alis_Kdv_Durum")));
  for (const char* k : {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"})
    yaz(s, L(k), sistemSayi(L("Kdv")));
  yaz(s, L("Uretim_Katilim_Tipi"), L("Sabit"));
  yaz(s, L("Kullanilmiyan"), L("False"));
  yaz(s, L("Hizmet"), L("False"));
  yaz(s, L("Birim"), sistem(L("Birim")));
  yaz(s, L("Kritik"), sistemSayi(L("Kritik_Default")));
  yaz(s, L("Azami"), sistemSayi(L("Azami_Default")));
  yaz(s, L("Garanti_Suresi"), sistemSayi(L("Garanti_Suresi")));
  yaz(s, L("Alis_Fyt_Yns"), sistem(L("Alis_Fyt_Yns")));
  yaz(s, L("Ilk_Alis_Tar"), QDateTime(QDate::currentDate(), QTime(0, 0)));

  DataModule1->TableBaslangic.close();
  DataModule1->TableBaslangic.open();
  if (metin(DataModule1->TableBaslangic, L("Stok_Sira")) == L("True"))
    yaz(s, L("Mal_Kodu"),
        Stok_Sira_Kodu(sayi(DataModule1->TableBaslangic, L("Stok")), sistemSayi(L("Stok_Uret"))));
}

void TDataModule2::TableStokBeforeEdit(Dataset& s) {
  hatirla.grup = metin(s, L("Mal_Grubu"));
  hatirla.birim = metin(s, L("Birim"));
  hatirla.kod = metin(s, L("Mal_Kodu"));
  hatirla.barkod = metin(s, L("Barkod"));
  hatirla.ad = metin(s, L("Mal_Adi"));
  hatirla.cikan = sayi(s, L("Cikan_Mal"));
}

void TDataModule2::TableStokMal_KoduChange(Field& sender) {
  QString kod = sender.asString();
  if (kod.isEmpty()) return;
  if (kod.contains(QChar(0x131))) {
    kod.replace(QChar(0x131), QLatin1Char('I'));
    sender.setValue(kod);
  }
  Dataset& s = sender.dataset();
  if (s.state() != DatasetState::Insert || !stokVar(kod)) return;
  const qint64 n = qint64(sistemSayi(L("Stok_Uret")));
  if (n <= 0) {
    dialogs::warning(QStringLiteral("Belirtilen Stok Kodu Daha Önce Tanımlanmıştır...!"),
                     QStringLiteral("Tanımlı Stok Kodu"));
    sender.setValue(QString());
    return;
  }
  const int genislik = sender.size() > 0 ? sender.size() : 25;
  for (qint64 k = 1; k <= n; ++k) {
    const QString ek = QString(qMax(0, hane(n) - hane(k)), QLatin1Char('0')) + QString::number(k);
    // A long code gives up its end so that the number still follows it.
    const QString aday = kod.left(qMax(0, genislik - int(ek.size()))) + ek;
    if (stokVar(aday)) continue;
    sender.setValue(aday);
    notice(QStringLiteral("Ürün Kodu Daha Önce Bulunduğu İçin Değiştiliyor...!"),
                     QStringLiteral("Otomatik Kod Değişikliği"), 1);
    return;
  }
}

void TDataModule2::TableStokMal_AdiChange(Field& sender) {
  QString ad = sender.asString();
  if (!ad.contains(QChar(0x131))) return;
  sender.setValue(ad.replace(QChar(0x131), QLatin1Char('I')));
}

void TDataModule2::TableStokMal_GrubuChange(Field& sender) {
  Dataset& s = sender.dataset();
  Dataset& g = TableMal_Grup;
  if (!g.active()) g.open();
  if (!g.locate(L("Mal_Grup"), sender.asString())) return;
  if (sayi(s, L("Taksit_Say")) < 1 && alan(g, L("Taksit_Say"))) yaz(s, L("Taksit_Say"), sayi(g, L("Taksit_Say")));
  if (Field* k = alan(g, L("Kdv_Orani")); k && !k->isNull() && k->asFloat() > -1)
    for (const char* f : {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"})
      yaz(s, L(f), k->asFloat());
  if (Field* d = alan(g, L("Doviz")); d && !d->isNull() && d->asString() != L(" ") && !d->asString().isEmpty())
    for (const char* f : {"Satis_Kur1", "Satis_Kur2", "Satis_Kur3", "Satis_Kur4", "Alis_Kur1", "Alis_Kur2"})
      yaz(s, L(f), d->asString());
  if (Field* d = alan(g, L("Kdv_Durum")); d && !d->isNull() && d->asString() != L(" ") && !d->asString().isEmpty())
    for (const char* f :
         {"Kdv_Durum", "Kdv_Durum2", "Kdv_Durum3", "Kdv_Durum4", "Alis_Kdv_Durum1", "Alis_Kdv_Durum2"})
      yaz(s, L(f), d->asString());
}

void TDataModule2::TableStokBeforePost(Dataset& s) {
  Connection& c = DataModule1->ADOZNT;
  const bool yeni = s.state() == DatasetState::Insert;
  const QString grup = metin(s, L("Mal_Grubu")), marka = metin(s, L("Marka")), model = metin(s, L("Model"));

  if (metin(s, L("Mal_Kodu")).isEmpty() && sistem(L("Stok_Kodu_Ata")) == L("True")) {
    const QString kod = tekDeger(L("Select Stok_Kod From Mal_Grup Where Mal_Grup=:Mal_GRup"), {{L("Mal_GRup"), grup}}) +
                        tekDeger(L("Select Stok_Kod From Marka Where Marka=:Mal_GRup"), {{L("Mal_GRup"), marka}}) +
                        tekDeger(L("Select Stok_Kod From Model Where Marka=:Marka and Tipi=:Model"),
                                 {{L("Marka"), marka}, {L("Model"), model}});
    yaz(s, L("Mal_Kodu"), kod);
  }
  const QString kod = metin(s, L("Mal_Kodu"));
  if (kod.isEmpty() || metin(s, L("Mal_Adi")).isEmpty() || metin(s, L("Birim")).isEmpty()) abortOperation();

  // A code in use on document lines keeps its lines: it is not renamed.
  if (!yeni && !hatirla.kod.isEmpty() && hatirla.kod != kod &&
      c.scalar(L("Select Count(*) From Satis_Alt Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), hatirla.kod}}).toInt() >
          0) {
    dialogs::warning(QStringLiteral("Değiştirmek İstediğiniz Stok Kodu İşlemlerinizde Kullanılmıştır Bu Nedenle "
                                    "Değiştiremezsiniz...!"),
                     QStringLiteral("Kullanılan Stok"));
    abortOperation();
  }

  if (metin(s, L("Barkod")).isEmpty() && metin(s, L("Hizmet")) != L("True") &&
      c.column(L("Baslangic"), L("Barkod_Deger")) && sayacOku(L("Barkod_Deger")) > 0) {
    // Read under the counter's lock; the save's transaction keeps the new
    // value only when the card is saved.
    const double sayac = sayacAl(L("Barkod_Deger"));
    yaz(s, L("Barkod"), Barkod_Uret(grup, marka, model, sayac));
  }

  const QString barkod = metin(s, L("Barkod"));
  if (sistem(L("Barkod_Tek")) == L("True") && !barkod.isEmpty() && barkod != hatirla.barkod) {
    const QString diger =
        tekDeger(L("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod and Stok_Kodu<>:Stok_Kodu LIMIT 1"),
                 {{L("Barkod"), barkod}, {L("Stok_Kodu"), hatirla.kod.isEmpty() ? kod : hatirla.kod}});
    if (!diger.isEmpty()) {
      dialogs::error(QStringLiteral("Belirtilen Barkod ") + diger + QStringLiteral(" Ürünü İçin Kullanılmıştır...!"),
                     QStringLiteral("Barkod Bilgisi"));
      abortOperation();
    }
  }

  yaz(s, L("Kalan_Mal"), Kalan_Mal_Hesapla(s));

  const QString birim = metin(s, L("Birim"));
  if (Field* u = alan(s, L("Uretim_Birimi")); u && u->asString() != birim) {
    const bool birimi = c.scalar(L("Select Count(*) From Birim Where Mal_Kodu=:Mal_Kodu and Birim=:Birim"),
                                 {{L("Mal_Kodu"), kod}, {L("Birim"), u->asString()}})
                            .toInt() > 0;
    if (!birimi) u->setValue(birim);
  }
  if (DataModule1->TableStok_Kod.editing()) yaz(DataModule1->TableStok_Kod, L("Mal_Kodu"), kod);
  if (yeni && metin(DataModule1->TableBaslangic, L("Stok_Sira")) == L("True")) sayacAl(L("Stok"));
}

double TDataModule2::Kalan_Mal_Hesapla(Dataset& s) {
  double k = 0;
  const struct {
    const char* kolon;
    int isaret;
  } terimler[] = {{"Devir", 1},          {"Gelen_Mal", 1},        {"Gelen_Iade", -1},     {"Cikan_Mal", -1},
                  {"Cikan_Iade", 1},     {"Verilen_Iade_Kon", 1}, {"Verilen_Kons", -1},   {"Alinan_Iade_Kon", -1},
                  {"Alinan_Konsinye", 1}, {"Fire_Mal", -1},       {"Kullanilan_Mal", -1}, {"Verilen_Hediye", -1},
                  {"Alinan_Hediye", 1},  {"Uretimden_Cikis", 1},  {"Uretime_Giris", -1},  {"Gaz_Alis", 1},
                  {"Gaz_Satis_Iade", 1}, {"Gaz_Satis", -1},       {"Gaz_Alis_Iade", -1}};
  for (const auto& t : terimler) k += t.isaret * sayi(s, L(t.kolon));
  return k;
}

void TDataModule2::TableStokAfterPost(Dataset& s) {
  Connection& c = DataModule1->ADOZNT;
  const Hatirla h = hatirla;
  const QString kod = metin(s, L("Mal_Kodu")), birim = metin(s, L("Birim"));
  const double kalan = sayi(s, L("Kalan_Mal"));
  const bool sifirSay = sistem(L("Sifir_Kritik_Azami")) != L("False");
  const QString politika = sistem(L("Stok_Kritik"));
  auto sayiMetni = [](double v) { return QString::number(v, 'g', 15); };

  if (sayi(s, L("Cikan_Mal")) > h.cikan) {
    const double azami = sayi(s, L("Azami")), kritik = sayi(s, L("Kritik"));
    if (!(azami == 0 && !sifirSay) && kalan >= azami) {
      if (politika == QStringLiteral("Bana Sor"))
        dialogs::warning(QStringLiteral("Azami Stok Sınırını Geçtiniz...!\nAzami Olarak Belirttiğiniz Stok...:") +
                             sayiMetni(azami) + L(" ") + birim +
                             QStringLiteral(" dir...!\nŞuan Kalan Stok ise................:") + sayiMetni(kalan) +
                             L(" ") + birim + QStringLiteral(" dir...!\n"),
                         QStringLiteral("Azami Stok"));
      else if (politika == QStringLiteral("Uyar"))
        notice(QStringLiteral("Azami Stok Miktarını Geçtiniz...!"), QStringLiteral("Azami Stok"), 1);
    }
    if (!(kritik == 0 && !sifirSay) && kalan <= kritik) {
      if (politika == QStringLiteral("Bana Sor"))
        dialogs::error(QStringLiteral("Kritik Stok Sınırını Geçtiniz...!\nKritik Olarak Belirttiğiniz Stok...:") +
                           sayiMetni(kritik) + L(" ") + birim +
                           QStringLiteral(" dir...!\nŞuan Kalan Stok ise................:") + sayiMetni(kalan) +
                           L(" ") + birim + QStringLiteral(" dir...!\n"),
                       QStringLiteral("Kritik Stok"));
      else if (politika == QStringLiteral("Uyar"))
        notice(QStringLiteral("Kritik Stok Miktarının Altına Düştünüz...!"), QStringLiteral("Kritik Stok"),
                         1);
    }
    if (kalan < 0) {
      const QString eksi = sistem(L("Sifir_Alti"));
      if (eksi == QStringLiteral("Uyar"))
        notice(kod + QStringLiteral(" Kodlu Stok Miktarı Sıfırın Altına Düştü...!"),
                         QStringLiteral("Eksi Stok"), 1);
      else if (eksi == QStringLiteral("İzin Verme"))
        dialogs::error(QStringLiteral("Stok Eksiye Düşmüştür...! Son Kayıtınız Düzenlenecektir!"),
                       QStringLiteral("Eksi Stok Uyarısı"));
      else if (eksi == QStringLiteral("Bana Sor"))
        dialogs::warning(QStringLiteral("Stok Eksiye Düşmüştür...! Devam Etmek İstiyormusunuz?"),
                         QStringLiteral("Eksi Stok Uyarısı"));
    }
  }

  Dataset& bas = DataModule1->TableBaslangic;
  bas.close();
  bas.open();
  if (metin(bas, L("Stok_Sira")) == L("True") && QString::number(qint64(sayi(bas, L("Stok")))) == kod)
    sayacAl(L("Stok"));

  if (DataModule1->TableStok_Kod.editing()) DataModule1->TableStok_Kod.post();

  // A new code: every row that carries the old one follows it, in the save's
  // transaction (document lines cannot carry it: such a rename is refused).
  if (!h.kod.isEmpty() && h.kod != kod) {
    for (const auto& [table, column] : kodTasiyanlar)
      kolonVarsa(L(table), L(column), L("Update %1 Set %2=:Yeni Where %2=:Eski"), {{L("Yeni"), kod}, {L("Eski"), h.kod}});
    if (DataModule1->TableStok_Kod.active()) DataModule1->TableStok_Kod.requery();
    if (ADOQueryUrun_Agaci.active()) ADOQueryUrun_Agaci.requery();
  }

  if (birim != h.birim && !birim.isEmpty() &&
      c.scalar(L("Select Count(*) From Birim Where Mal_Kodu=:Mal_Kodu and Birim=:Birim"),
               {{L("Mal_Kodu"), kod}, {L("Birim"), birim}})
              .toInt() == 0)
    c.exec(L("Insert Into Birim (Mal_Kodu, Birim, Miktar, Doviz, Etiket) Values (:Mal_Kodu, :Birim, 1, :Doviz, 'Evet')"),
           {{L("Mal_Kodu"), kod}, {L("Birim"), birim}, {L("Doviz"), sistem(L("Islem_Kur"))}});

  const QString barkod = metin(s, L("Barkod"));
  if (barkod != h.barkod && !barkod.isEmpty()) {
    const QString sahibi = tekDeger(L("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod LIMIT 1"),
                                    {{L("Barkod"), barkod}});
    if (!sahibi.isEmpty() && sahibi != kod) {
      dialogs::warning(QStringLiteral("Belirtilen Barkod Başka Bir Ürün İçin Kullanılmış Lütfen Değiştiriniz...!"),
                       QStringLiteral("Kullanılan Barkod"));
      return;
    }
    if (sahibi.isEmpty())
      c.exec(L("Insert Into Barkod_Stok (Barkod, Stok_Kodu, Durum) Values (:Barkod, :Stok_Kodu, 'True')"),
             {{L("Barkod"), barkod}, {L("Stok_Kodu"), kod}});
  }

  const QString ad = metin(s, L("Mal_Adi"));
  if (ad != h.ad && c.hasTable(L("Urun_Isimleri"))) {
    if (!h.ad.isEmpty())
      c.exec(L("Delete From Urun_Isimleri Where Urun_Kodu=:Urun_Kodu and Urun_Ad=:Urun_Ad"),
             {{L("Urun_Kodu"), kod}, {L("Urun_Ad"), h.ad}});
    if (c.scalar(L("Select Count(*) From Urun_Isimleri Where Urun_Kodu=:Urun_Kodu and Urun_Ad=:Urun_Ad"),
                 {{L("Urun_Kodu"), kod}, {L("Urun_Ad"), ad}})
            .toInt() > 0) {
      dialogs::warning(QStringLiteral("Belirtilen Ürün Adının Daha Önce Tanımlı Olmadığına Dikkat Ediniz...!"),
                       QStringLiteral("Kullanılan Ürün Adı"));
      return;
    }
    c.exec(L("Insert Into Urun_Isimleri (Urun_Kodu, Urun_Ad, Gercek_Ad) Values (:Urun_Kodu, :Urun_Ad, 'True')"),
           {{L("Urun_Kodu"), kod}, {L("Urun_Ad"), ad}});
    if (ADOQueryUrun_Isim.active()) ADOQueryUrun_Isim.requery();
  }

  const QString grup = metin(s, L("Mal_Grubu"));
  if (h.grup != L("New") && h.grup != grup)
    c.exec(L("Update Satis_Alt Set Grup=:Grup Where Mal_Kodu=:Mal_Kodu"), {{L("Grup"), grup}, {L("Mal_Kodu"), kod}});
}

void TDataModule2::TableStokBeforeDelete(Dataset& s) {
  Connection& c = DataModule1->ADOZNT;
  const QString kod = metin(s, L("Mal_Kodu"));
  if (c.scalar(L("Select Count(*) From Satis_Alt Where Mal_Kodu=:Mal_Kodu"), {{L("Mal_Kodu"), kod}}).toInt() > 0) {
    dialogs::warning(
        QStringLiteral("Silmek İstediğiniz Stok İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"),
        QStringLiteral("Kullanılan Stok"));
    abortOperation();
  }
  // Its own rows go with the card; a component of another product's tree
  // stays where it is.
  for (const auto& [table, column] : kodTasiyanlar) {
    if (QLatin1String(column) == QLatin1String("Alt_Stok_Kodu")) continue;
    kolonVarsa(L(table), L(column), L("Delete From %1 Where %2=:Kod"), {{L("Kod"), kod}});
  }
}

QString TDataModule1::Stok_Kopyala() {
  Dataset& s = DataModule2->TableStok;
  const QString eskiKod = metin(s, L("Mal_Kodu"));
  const char* kopyalanan[] = {
      "Mal_Adi",     "Mal_Grubu",   "Otomatik_Uyg", "Reyon",        "Hizmet",          "Birim",
      "Satis_Fiyat1", "Satis_Kur1", "Satis_Fiyat2", "Satis_Kur2",   "Satis_Fiyat3",    "Satis_Kur3",
      "Satis_Fiyat4", "Satis_Kur4", "Alis_Fiyat1",  "Alis_Kur1",    "Marka",           "Model",
      "Kdv_Durum",   "Kdv_Durum2",  "Kdv_Durum3",   "Kdv_Durum4",   "Alis_Kdv_Durum1", "Kdv_Orani",
      "Kdv_Orani2",  "Kdv_Orani3",  "Kdv_Orani4",   "Alis_Kdv1",    "Alinan_Firma",    "PLU",
      "Pos_Veri_Gonder", "Alis_Kdv_Durum2", "Alis_Kdv2", "Alis_Kur2", "Alis_Fiyat2",    "Kritik",
      "Otomatik_Uyg", "Uretilen_Urun"};
  QVector<QVariant> degerler;
  for (const char* f : kopyalanan) {
    Field* a = alan(s, L(f));
    degerler << (a ? a->value() : QVariant());
  }
  s.insert();
  yaz(s, L("Mal_Kodu"), sistemSayi(L("Stok_Uret")) < 1 ? eskiKod + L("1") : eskiKod);
  for (int i = 0; i < int(std::size(kopyalanan)); ++i) {
    const QString f = L(kopyalanan[i]);
    // The margins are worked out again from the copied prices only once
    // everything is in place: the switch is on while they are copied.
    if (f == L("Otomatik_Uyg"))
      yaz(s, f, i == 2 ? L("True") : L("False"));
    else if (f == L("Pos_Veri_Gonder"))
      yaz(s, f, L("0"));
    else
      yaz(s, f, degerler.at(i));
  }
  return eskiKod;
}

// With codes from prefixes the code field takes the edit mask of the card's
// brand (Marka.Stk_Kd_Frm); otherwise it has none.
void TDataModule2::Stok_Kodu_Maskesi() {
  Field* kod = alan(TableStok, L("Mal_Kodu"));
  if (!kod) return;
  QString maske;
  const QString marka = metin(TableStok, L("Marka"));
  if (!marka.isEmpty() && sistem(L("Stok_Kodu_Ata")) == L("True")) {
    maske = DataModule1->ADOZNT
                .scalar(QStringLiteral("Select Stk_Kd_Frm From Marka Where Marka=:Marka"), {{L("Marka"), marka}})
                .toString();
  }
  kod->setEditMask(maske);
}

void TDataModule2::Stok_Kart_Olaylarini_Bagla() {
  TableStok.onNewRecord = [this](Dataset& d) { TableStokNewRecord(d); };
  TableStok.beforeEdit = [this](Dataset& d) { TableStokBeforeEdit(d); };
  TableStok.beforePost = [this](Dataset& d) { TableStokBeforePost(d); };
  TableStok.afterPost = [this](Dataset& d) { TableStokAfterPost(d); };
  TableStok.beforeDelete = [this](Dataset& d) { TableStokBeforeDelete(d); };
  TableStok.afterScroll = [this](Dataset&) { Stok_Kodu_Maskesi(); };
  TableStok.afterOpen = [this](Dataset& d) {
    // The field rules are given to whichever of the fields this database has.
    const auto bagla = [&](const char* name, std::function<void(Field&)> rule) {
      if (Field* f = alan(d, L(name))) f->onChange = std::move(rule);
    };
    bagla("Mal_Kodu", [this](Field& f) { TableStokMal_KoduChange(f); });
    bagla("Mal_Adi", [this](Field& f) { TableStokMal_AdiChange(f); });
    bagla("Mal_Grubu", [this](Field& f) { TableStokMal_GrubuChange(f); });
    bagla("Marka", [this](Field&) { Stok_Kodu_Maskesi(); });
    for (const char* f : {"Alis_Fiyat1", "Alis_Kur1"})
      bagla(f, [this](Field&) {
        if (sistem(L("Sat_Alis_Uyg")) != L("True")) Alis_Fiyat_Kurali(1);
      });
    for (const char* f : {"Alis_Fiyat2", "Alis_Kur2"})
      bagla(f, [this](Field&) {
        if (sistem(L("Sat_Alis_Uyg")) == L("True")) Alis_Fiyat_Kurali(2);
      });
    for (int n = 1; n <= 4; ++n) bagla(seviyeler[n - 1].fiyat, [this, n](Field&) { Satis_Fiyat_Kurali(n); });
    bagla("Alis_Fyt_Yns", [&d](Field& f) {
      if (f.asString() == L("True")) yaz(d, L("Otomatik_Uyg"), L("True"));
    });
    bagla("Otomatik_Uyg", [&d](Field& f) {
      if (f.asString() != L("True") && metin(d, L("Alis_Fyt_Yns")) == L("True")) f.setValue(L("True"));
    });
  };

  TableUrunBirim.onNewRecord = [this](Dataset& d) { TableUrunBirimNewRecord(d); };
  TableUrunBirim.addCalculatedField(L("Ana_Birim"), FieldType::String, 15);
  TableUrunBirim.onCalcFields = [this](Dataset& d) { TableUrunBirimCalcFields(d); };
  TableUrunBirim.field(L("Doviz")).onChange = [this](Field& f) { TableUrunBirimDovizChange(f); };
  TableUrunBirim.field(L("Etiket")).onChange = [this](Field& f) { TableUrunBirimEtiketChange(f); };
  TableUrunBirim.afterPost = [this](Dataset& d) { TableUrunBirimAfterPost(d); };
  TableUrunBirim.beforeDelete = [this](Dataset& d) { TableUrunBirimBeforeDelete(d); };
}

void wireStockCardRules(TDataModule2& m) { m.Stok_Kart_Olaylarini_Bagla(); }

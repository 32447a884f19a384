// The rules of the stock card (TableStok): defaults and numbers of a new
// card, codes and barcodes, the remaining quantity, stock warnings, the
// extra-codes row edited with the card, the tables that follow a changed
// code (data/StockCodeColumns.h), unit, barcode, name or group, the rename
// and delete guards and clean-up, the card copy; and the prices and margins
// that keep its purchase and sale prices consistent.
#include <QDate>
#include <QDateTime>
#include <cmath>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Ean13.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"
#include "data/StockCodeColumns.h"
#include "data/StockLocks.h"
#include "platform/Dialogs.h"

namespace {

// The sale price levels: price, currency, VAT rate, VAT state, margin.
struct PriceLevel {
  const char *price, *currency, *vatRate, *vatState, *margin;
};
const PriceLevel priceLevels[4] = {
    {"Satis_Fiyat1", "Satis_Kur1", "Kdv_Orani", "Kdv_Durum", "Kar"},
    {"Satis_Fiyat2", "Satis_Kur2", "Kdv_Orani2", "Kdv_Durum2", "Kar1"},
    {"Satis_Fiyat3", "Satis_Kur3", "Kdv_Orani3", "Kdv_Durum3", "Kar2"},
    {"Satis_Fiyat4", "Satis_Kur4", "Kdv_Orani4", "Kdv_Durum4", "Kar3"},
};

// A price brought from one VAT state to another at rate r.
double convertVatState(double p, const QString& from, const QString& to, double r) {
  if (from == to) return p;
  return from == Metin_Dahil_Degil ? p + p * r / 100 : p * 100 / (r + 100);
}

// amount in currency `from`, expressed in `to`, at the date; a missing rate
// is never taken for 1.
double convertCurrency(double amount, const QString& from, const QString& to, const QDate& date) {
  if (from == to) return amount;
  const RateConversion c = DataModule2->Doviz_Cevir(to, from, amount, date);
  if (!c.ok())
    throw DatabaseError(c.missingCurrency + QStringLiteral(" Para Birimi İçin Kur Bulunamadı...! Fiyat Hesaplanamadı."));
  return c.amount;
}

QDate lastPurchaseDate(Dataset& ds) {
  Field* f = fieldIfAny(ds, L("Son_Alis_Tar"));
  return f && !f->isNull() ? f->asDateTime().date() : QDate();
}

bool cardExists(const QString& kod) {
  return DataModule1->ADOZNT
             .scalar(QStringLiteral("Select Count(*) From Stok Where Mal_Kodu=:Mal_Kodu"),
                     {{QStringLiteral("Mal_Kodu"), kod}})
             .toInt() > 0;
}

// Whether the database keeps stock codes unique: Mal_Kodu is the key of
// Stok, or a unique index of its own. Asked once per database.
bool stockCodeIsUnique(Connection& c) {
  static QHash<QString, bool> known;
  const auto found = known.constFind(c.connectionString());
  if (found != known.constEnd()) return *found;
  const auto isCode = [](const QStringList& columns) {
    return columns.size() == 1 && columns.first().compare(L("Mal_Kodu"), Qt::CaseInsensitive) == 0;
  };
  bool unique = isCode(c.primaryKey(L("Stok")));
  if (!unique && c.hasTable(L("Stok")))
    for (const IndexInfo& i : c.indexes(L("Stok"))) unique = unique || (i.unique && isCode(i.columns));
  // A database without the table yet is asked again once it has it.
  if (c.hasTable(L("Stok"))) known.insert(c.connectionString(), unique);
  return unique;
}

QString scalarText(const QString& sql, const SqlParams& params) {
  const QVariant v = DataModule1->ADOZNT.scalar(sql, params);
  return v.isNull() ? QString() : v.toString();
}

int digitCount(qint64 n) { return int(QString::number(n).size()); }

// The columns of the list the database has: an older database may lack a
// satellite table or column until its upgrade.
template <class Action>
void forEachStockCodeColumn(bool (*wanted)(StockCodeUse), Action&& action) {
  Connection& c = DataModule1->ADOZNT;
  for (const StockCodeColumn& col : stockCodeColumns()) {
    if (!wanted(col.use)) continue;
    const QString table = L(col.table), column = L(col.column);
    if (c.hasTable(table) && c.column(table, column)) action(table, column);
  }
}

bool isMovement(StockCodeUse u) { return u == StockCodeUse::Movement; }
bool followsNewCode(StockCodeUse u) { return u != StockCodeUse::Movement; }
bool isOwn(StockCodeUse u) { return u == StockCodeUse::Own; }

bool codeInUse(const QString& kod) { return stockCodeInUse(kod); }

// The extra-codes row follows the card's editing: given up when the card's
// edit is, before the card's datasets read their rows again (reading a
// dataset again saves what is pending in it).
void cancelExtraCodes() {
  Dataset& k = DataModule1->TableStok_Kod;
  if (k.editing()) k.cancel();
}

}  // namespace

// ---------------------------------------------------------------------------
// Prices and margins

double TDataModule1::Kar_Orani_Hesapla(const QString& alisKur, const QString& satisKur, double satis, double alis,
                                       const QDate& tarih, double kdv, const QString& alisDurum,
                                       const QString& satisDurum) {
  if (alisDurum != satisDurum)
    satis = satisDurum == Metin_Dahil_Degil ? satis + satis * kdv / 100 : satis * 100 / (kdv + 100);
  satis = convertCurrency(satis, satisKur, alisKur, tarih);
  if (alis <= 0) return 0;
  return (satis - alis) * 100 / alis;
}

double TDataModule1::Satis_Fiyat_Hesapla(const QString& satisKur, const QString& alisKur, double kar, double alis,
                                         const QDate& tarih, double kdv, const QString& alisDurum,
                                         const QString& satisDurum) {
  if (alisDurum != satisDurum)
    alis = alisDurum == Metin_Dahil_Degil ? alis + alis * kdv / 100 : alis * 100 / (kdv + 100);
  if (satisKur == alisKur) return alis + alis * kar / 100;
  return convertCurrency(alis, alisKur, satisKur, tarih) + convertCurrency(alis * kar / 100, alisKur, satisKur, tarih);
}

namespace {

// The purchase price rule of purchase price n (1 or 2).
void purchasePriceRule(TDataModule2& m, int n) {
  Dataset& s = m.TableStok;
  if (!s.editing()) return;
  const double p = numberOf(s, n == 1 ? L("Alis_Fiyat1") : L("Alis_Fiyat2"));
  const QString c = textOf(s, n == 1 ? L("Alis_Kur1") : L("Alis_Kur2"));
  const QString ps = textOf(s, n == 1 ? L("Alis_Kdv_Durum1") : L("Alis_Kdv_Durum2"));
  const QDate d = lastPurchaseDate(s);

  if (textOf(s, L("Alis_Fyt_Yns")) == L("True")) {
    const double b = convertVatState(p, ps, textOf(s, L("Kdv_Durum")), numberOf(s, L("Kdv_Orani")));
    if (textOf(s, L("Satis_Kur1")).isEmpty()) setIfPresent(s, L("Satis_Kur1"), c);
    const QString sk = textOf(s, L("Satis_Kur1"));
    const double kar = n == 2 ? numberOf(s, L("Kar")) : 0;
    const double bb = c == sk ? b : convertCurrency(b, c, sk, d);
    setIfPresent(s, L("Satis_Fiyat1"), bb + kar * bb / 100);
    return;
  }
  if (setting(L("Fiyatla_Oynama")) == L("True") || setting(L("Fiyat_Duzenle")) != QStringLiteral("Alış Fiyatı"))
    return;
  for (const PriceLevel& v : priceLevels) {
    if (!fieldIfAny(s, L(v.price))) continue;
    const double b = convertVatState(p, ps, textOf(s, L(v.vatState)), numberOf(s, L(v.vatRate)));
    const double margin = numberOf(s, L(v.margin));
    if (c.isEmpty() || margin <= 0) continue;
    if (textOf(s, L(v.currency)).isEmpty()) setIfPresent(s, L(v.currency), c);
    const QString kur = textOf(s, L(v.currency));
    const double bb = c == kur ? b : convertCurrency(b, c, kur, d);
    setIfPresent(s, L(v.price), bb + margin * bb / 100);
  }
  // The unit prices start from the purchase price as stored.
  if (c.isEmpty()) return;
  Dataset& u = m.TableUrunBirim;
  if (!u.active()) u.open();
  for (u.first(); !u.eof(); u.next()) {
    const double k = numberOf(u, L("Kat_sayi"));
    if (k <= 0) continue;
    EditScope row(u);
    if (textOf(u, L("Doviz")).isEmpty()) setIfPresent(u, L("Doviz"), c);
    const QString dv = textOf(u, L("Doviz"));
    const double pp = c == dv ? p : convertCurrency(p, c, dv, d);
    setIfPresent(u, L("Fiyat"), pp + k * pp / 100);
    row.post();
  }
}

// The sale price rule of level 1 to 4: the margin of the typed price.
void salePriceRule(TDataModule2& m, int level) {
  Dataset& s = m.TableStok;
  if (setting(L("Fiyatla_Oynama")) == L("True") || textOf(s, L("Otomatik_Uyg")) == L("True") || !s.editing())
    return;
  const PriceLevel& v = priceLevels[level - 1];
  auto setMargin = [&](const char* fiyat, const char* kur, const char* durum) {
    if (textOf(s, L(v.currency)).isEmpty()) setIfPresent(s, L(v.currency), textOf(s, L(kur)));
    setIfPresent(s, L(v.margin),
                 DataModule1->Kar_Orani_Hesapla(textOf(s, L(kur)), textOf(s, L(v.currency)), numberOf(s, L(v.price)),
                                                numberOf(s, L(fiyat)), lastPurchaseDate(s), numberOf(s, L(v.vatRate)),
                                                textOf(s, L(durum)), textOf(s, L(v.vatState))));
  };
  if (setting(L("Sat_Alis_Uyg")) == L("True") && numberOf(s, L("Alis_Fiyat2")) > 0) {
    if (!textOf(s, L("Alis_Kur2")).isEmpty()) setMargin("Alis_Fiyat2", "Alis_Kur2", "Alis_Kdv_Durum2");
    return;
  }
  if (numberOf(s, L("Alis_Fiyat1")) > 0 && !textOf(s, L("Alis_Kur1")).isEmpty())
    setMargin("Alis_Fiyat1", "Alis_Kur1", "Alis_Kdv_Durum1");
}

void TableFiyat_DuzenleNewRecord(Dataset& dataSet) {
  setIfPresent(dataSet, L("Islem_no"), -1);
  setIfPresent(dataSet, L("Kat_Sayi"), 1.0);
  setIfPresent(dataSet, L("Tarih"), QDateTime(QDate::currentDate(), QTime(0, 0)));
  setIfPresent(dataSet, L("Doviz"), setting(L("Islem_Kur")));
}

// One purchase price per product and supplier: a row naming the product and
// supplier of another row is refused before it is written, and stays in
// editing.
void TableFiyat_DuzenleBeforePost(Dataset& dataSet) {
  const QString mal = textOf(dataSet, L("Mal_Kodu")), firma = textOf(dataSet, L("Firma_Kod"));
  if (mal.isEmpty() || firma.isEmpty()) return;
  const QVariant kayit = valueOf(dataSet, L("Kayit_No"));
  const QVariant others = dataSet.connection()->scalar(
      L("Select Count(*) From Fiyat_Takip Where Mal_Kodu=:Mal_Kodu and Firma_Kod=:Firma_Kod and Kayit_No<>:Kayit_No"),
      {{L("Mal_Kodu"), mal}, {L("Firma_Kod"), firma}, {L("Kayit_No"), kayit.isNull() ? QVariant(qint64(-1)) : kayit}});
  if (others.toLongLong() > 0)
    throw UserError(L("Aynı Firmaya Ait Aynı Ürün İçin Fiyat Belirtilmediğine Emin Olunuz...!"), L("Mükerrer Kayıt"));
}

void TableStok_KodNewRecord(Dataset& dataSet) {
  const QString kod = textOf(DataModule2->TableStok, L("Mal_Kodu"));
  if (!kod.isEmpty()) setIfPresent(dataSet, L("Mal_Kodu"), kod);
}

}  // namespace

// ---------------------------------------------------------------------------
// Codes and barcodes

QString TDataModule2::ean13CheckDigit(const QString& oniki) {
  const QChar check = Ean13_Kontrol_Hanesi(oniki);
  return check.isNull() ? QString() : QString(check);
}

QString TDataModule2::sequentialStockCode(double sayac, double stokUret) {
  const qint64 c = qint64(sayac);
  const int d = digitCount(qint64(stokUret));
  QString kod;
  if (digitCount(c) < d) kod = QString(d - digitCount(c) + 1, QLatin1Char('0'));
  return kod + QString::number(c);
}

namespace {

// A new barcode: "1", the group, brand and model prefixes, zeros, the
// counter and the check digit; one that would not fit in 13 digits is
// refused.
QString generateBarcode(const QString& grup, const QString& marka, const QString& model, double sayac) {
  const auto prefix = [](const QString& sql, const SqlParams& p, const QString& lengthSetting) {
    const int n = int(settingNumber(lengthSetting));
    return n > 0 ? scalarText(sql, p).left(n) : QString();
  };
  QString metin = QStringLiteral("1");
  metin += prefix(L("Select Barkod From Mal_Grup Where Mal_Grup=:Mal_GRup"), {{L("Mal_GRup"), grup}}, L("B_Stk_Grp"));
  metin += prefix(L("Select Barkod From Marka Where Marka=:Mal_GRup"), {{L("Mal_GRup"), marka}}, L("B_Stk_Mrk"));
  metin += prefix(L("Select Barkod From Model Where Marka=:Marka and Tipi=:Model"),
                  {{L("Marka"), marka}, {L("Model"), model}}, L("B_Stk_Mdl"));
  const QString sayi = QString::number(qint64(sayac));
  const int bos = 12 - int(metin.size()) - int(sayi.size());
  if (bos > 0) metin += QString(bos, QLatin1Char('0'));
  metin += sayi;
  bool rakam = true;
  for (QChar ch : metin) rakam = rakam && ch.isDigit() && ch.unicode() < 128;
  if (metin.size() != 12 || !rakam)
    throw UserError(QStringLiteral("Üretilecek Barkod ") + metin +
                        QStringLiteral(" 12 Rakam Ve Kontrol Hanesini Geçiyor...!\nGrup, Marka, Model Barkod "
                                       "Değerlerini Ve Barkod Sayacını Kontrol Ediniz...!"),
                    QStringLiteral("Barkod Bilgisi"));
  return metin + TDataModule2::ean13CheckDigit(metin);
}

// The remaining quantity of the card: its movement totals, with the
// production and fuel totals that other subsystems write, added in this order.
struct RemainingTerm {
  const char* column;
  int sign;
};
constexpr RemainingTerm remainingTerms[] = {
    {"Devir", 1},           {"Gelen_Mal", 1},        {"Gelen_Iade", -1},     {"Cikan_Mal", -1},
    {"Cikan_Iade", 1},      {"Verilen_Iade_Kon", 1}, {"Verilen_Kons", -1},   {"Alinan_Iade_Kon", -1},
    {"Alinan_Konsinye", 1}, {"Fire_Mal", -1},        {"Kullanilan_Mal", -1}, {"Verilen_Hediye", -1},
    {"Alinan_Hediye", 1},   {"Uretimden_Cikis", 1},  {"Uretime_Giris", -1},  {"Gaz_Alis", 1},
    {"Gaz_Satis_Iade", 1},  {"Gaz_Satis", -1},       {"Gaz_Alis_Iade", -1}};

double remainingQuantity(Dataset& s) {
  double k = 0;
  for (const auto& t : remainingTerms) k += t.sign * numberOf(s, L(t.column));
  return k;
}

// What a save of the card knows of the row it writes: the code it saves
// under, and the outgoing total the database held when the save began.
QString savingCode;
double outgoingBeforeSave = 0;
// The code a new card was offered from the counter.
QString offeredCode;

QString duplicateCodeMessage(const QString& kod) {
  return QStringLiteral("Belirtilen Stok Kodu (%1) Daha Önce Tanımlanmıştır...!").arg(kod);
}

// A total of the card that the user left as it was takes the value the
// database holds now: postings of other workstations may have changed it
// since the card was read, and the remaining quantity is made from them.
// Returns the outgoing total the database holds.
double takeCurrentTotals(Connection& c, Dataset& s, const QString& kod) {
  QStringList columns;
  for (const auto& t : remainingTerms)
    if (c.column(L("Stok"), L(t.column))) columns << L(t.column);
  if (columns.isEmpty()) return 0;
  QVector<QVariant> current;
  QSqlQuery& q = c.run(L("Select %1 From Stok Where Mal_Kodu=:Mal_Kodu LIMIT 1").arg(columns.join(L(", "))),
                       {{L("Mal_Kodu"), kod}});
  if (q.next())
    for (int i = 0; i < columns.size(); ++i) current << q.value(i);
  c.release(q);
  double outgoing = 0;
  for (int i = 0; i < current.size(); ++i) {
    const QVariant& held = current.at(i);
    if (columns.at(i) == L("Cikan_Mal")) outgoing = held.toDouble();
    Field* f = fieldIfAny(s, columns.at(i));
    if (!f) continue;
    const QVariant was = f->oldValue(), now = f->value();
    const bool unchanged = was.isNull() ? now.isNull() : !now.isNull() && was.toDouble() == now.toDouble();
    const bool differs = held.isNull() ? !now.isNull() : now.isNull() || held.toDouble() != now.toDouble();
    if (unchanged && differs) f->setValue(held);
  }
  return outgoing;
}

// ---------------------------------------------------------------------------
// Card events

void TableStokNewRecord(Dataset& s) {
  const QString islemKur = setting(L("Islem_Kur"));
  setIfPresent(s, L("Seri_No"), L("False"));
  for (const char* k : {"Satis_Kur1", "Satis_Kur2", "Satis_Kur3", "Satis_Kur4"}) setIfPresent(s, L(k), islemKur);
  setIfPresent(s, L("Pos_Veri_Gonder"), L("0"));
  setIfPresent(s, L("Otomatik_Uyg"), L("False"));
  setIfPresent(s, L("PLU"), L("False"));
  setIfPresent(s, L("Otomatik_Uyg"), setting(L("Oto_Fiy_Yapma")));
  setIfPresent(s, L("Kar"), settingNumber(L("Sat1_Kar")));
  setIfPresent(s, L("Kar1"), settingNumber(L("Sat2_Kar")));
  setIfPresent(s, L("Kar2"), settingNumber(L("Sat3_Kar")));
  setIfPresent(s, L("Kar3"), settingNumber(L("Sat4_Kar")));
  const QString alisDov = setting(L("Alis_Fiyat_Dov"));
  for (const char* k : {"Alis_Kur1", "Alis_Kur2"}) setIfPresent(s, L(k), alisDov.isEmpty() ? islemKur : alisDov);
  for (const char* k : {"Kdv_Durum", "Kdv_Durum2", "Kdv_Durum3", "Kdv_Durum4"})
    setIfPresent(s, L(k), setting(L("Kdv_Durum")));
  for (const char* k : {"Alis_Kdv_Durum1", "Alis_Kdv_Durum2"}) setIfPresent(s, L(k), setting(L("Alis_Kdv_Durum")));
  for (const char* k : {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"})
    setIfPresent(s, L(k), settingNumber(L("Kdv")));
  setIfPresent(s, L("Uretim_Katilim_Tipi"), L("Sabit"));
  setIfPresent(s, L("Kullanilmiyan"), L("False"));
  setIfPresent(s, L("Hizmet"), L("False"));
  setIfPresent(s, L("Birim"), setting(L("Birim")));
  setIfPresent(s, L("Kritik"), settingNumber(L("Kritik_Default")));
  setIfPresent(s, L("Azami"), settingNumber(L("Azami_Default")));
  setIfPresent(s, L("Garanti_Suresi"), settingNumber(L("Garanti_Suresi")));
  setIfPresent(s, L("Alis_Fyt_Yns"), setting(L("Alis_Fyt_Yns")));
  setIfPresent(s, L("Ilk_Alis_Tar"), QDateTime(QDate::currentDate(), QTime(0, 0)));

  DataModule1->TableBaslangic.close();
  DataModule1->TableBaslangic.open();
  offeredCode.clear();
  if (textOf(DataModule1->TableBaslangic, L("Stok_Sira")) == L("True")) {
    // Only offered: the save draws the number under the counter's lock.
    setIfPresent(s, L("Mal_Kodu"),
                 TDataModule2::sequentialStockCode(numberOf(DataModule1->TableBaslangic, L("Stok")),
                                                   settingNumber(L("Stok_Uret"))));
    offeredCode = textOf(s, L("Mal_Kodu"));
  }
}

void TableStokMal_KoduChange(Field& sender) {
  QString kod = sender.asString();
  if (kod.isEmpty()) return;
  if (kod.contains(QChar(0x131))) {
    kod.replace(QChar(0x131), QLatin1Char('I'));
    sender.setValue(kod);
  }
  Dataset& s = sender.dataset();
  if (s.state() != DatasetState::Insert || !cardExists(kod)) return;
  const qint64 n = qint64(settingNumber(L("Stok_Uret")));
  if (n <= 0) {
    // Inside a save (a code from prefixes) the box waits for its end.
    afterSave([] {
      dialogs::warning(QStringLiteral("Belirtilen Stok Kodu Daha Önce Tanımlanmıştır...!"),
                       QStringLiteral("Tanımlı Stok Kodu"));
    });
    sender.setValue(QString());
    return;
  }
  const int genislik = sender.size() > 0 ? sender.size() : 25;
  for (qint64 k = 1; k <= n; ++k) {
    const QString ek = QString(qMax(0, digitCount(n) - digitCount(k)), QLatin1Char('0')) + QString::number(k);
    // A long code gives up its end so that the number still follows it.
    const QString aday = kod.left(qMax(0, genislik - int(ek.size()))) + ek;
    if (cardExists(aday)) continue;
    sender.setValue(aday);
    afterCommit([] {
      notice(QStringLiteral("Ürün Kodu Daha Önce Bulunduğu İçin Değiştiliyor...!"),
             QStringLiteral("Otomatik Kod Değişikliği"), 1);
    });
    return;
  }
}

void TableStokMal_AdiChange(Field& sender) {
  QString ad = sender.asString();
  if (!ad.contains(QChar(0x131))) return;
  sender.setValue(ad.replace(QChar(0x131), QLatin1Char('I')));
}

void TableStokMal_GrubuChange(TDataModule2& m, Field& sender) {
  Dataset& s = sender.dataset();
  Dataset& g = m.TableMal_Grup;
  if (!g.active()) g.open();
  if (!g.locate(L("Mal_Grup"), sender.asString())) return;
  if (numberOf(s, L("Taksit_Say")) < 1 && fieldIfAny(g, L("Taksit_Say")))
    setIfPresent(s, L("Taksit_Say"), numberOf(g, L("Taksit_Say")));
  if (Field* k = fieldIfAny(g, L("Kdv_Orani")); k && !k->isNull() && k->asFloat() > -1)
    for (const char* f : {"Kdv_Orani", "Kdv_Orani2", "Kdv_Orani3", "Kdv_Orani4", "Alis_Kdv1", "Alis_Kdv2"})
      setIfPresent(s, L(f), k->asFloat());
  if (Field* d = fieldIfAny(g, L("Doviz")); d && !d->isNull() && d->asString() != L(" ") && !d->asString().isEmpty())
    for (const char* f : {"Satis_Kur1", "Satis_Kur2", "Satis_Kur3", "Satis_Kur4", "Alis_Kur1", "Alis_Kur2"})
      setIfPresent(s, L(f), d->asString());
  if (Field* d = fieldIfAny(g, L("Kdv_Durum"));
      d && !d->isNull() && d->asString() != L(" ") && !d->asString().isEmpty())
    for (const char* f :
         {"Kdv_Durum", "Kdv_Durum2", "Kdv_Durum3", "Kdv_Durum4", "Alis_Kdv_Durum1", "Alis_Kdv_Durum2"})
      setIfPresent(s, L(f), d->asString());
}

void TableStokBeforePost(Dataset& s) {
  Connection& c = DataModule1->ADOZNT;
  const bool yeni = s.state() == DatasetState::Insert;
  const QString eskiKod = oldValueOf(s, L("Mal_Kodu")).toString();
  const QString eskiBarkod = oldValueOf(s, L("Barkod")).toString();
  const QString grup = textOf(s, L("Mal_Grubu")), marka = textOf(s, L("Marka")), model = textOf(s, L("Model"));

  if (textOf(s, L("Mal_Kodu")).isEmpty() && setting(L("Stok_Kodu_Ata")) == L("True")) {
    const QString kod =
        scalarText(L("Select Stok_Kod From Mal_Grup Where Mal_Grup=:Mal_GRup"), {{L("Mal_GRup"), grup}}) +
        scalarText(L("Select Stok_Kod From Marka Where Marka=:Mal_GRup"), {{L("Mal_GRup"), marka}}) +
        scalarText(L("Select Stok_Kod From Model Where Marka=:Marka and Tipi=:Model"),
                   {{L("Marka"), marka}, {L("Model"), model}});
    setIfPresent(s, L("Mal_Kodu"), kod);
  }
  if (yeni && textOf(DataModule1->TableBaslangic, L("Stok_Sira")) == L("True")) {
    // The number is drawn here, under the counter's lock and inside the save,
    // so two workstations never save one number; the code offered when the
    // card was begun gives way to it. A code typed instead uses a number
    // all the same.
    const bool offered = !offeredCode.isEmpty() && textOf(s, L("Mal_Kodu")) == offeredCode;
    const double stokUret = settingNumber(L("Stok_Uret"));
    QString numbered = TDataModule2::sequentialStockCode(drawCounter(L("Stok")), stokUret);
    if (offered) {
      // A number that a typed code took already is passed over.
      while (cardExists(numbered)) numbered = TDataModule2::sequentialStockCode(drawCounter(L("Stok")), stokUret);
      setIfPresent(s, L("Mal_Kodu"), numbered);
    }
  }
  const QString kod = textOf(s, L("Mal_Kodu"));
  if (kod.isEmpty() || textOf(s, L("Mal_Adi")).isEmpty() || textOf(s, L("Birim")).isEmpty()) abortOperation();
  savingCode = kod;

  if (textOf(s, L("Barkod")).isEmpty() && textOf(s, L("Hizmet")) != L("True") &&
      c.column(L("Baslangic"), L("Barkod_Deger")) && readCounter(L("Barkod_Deger")) > 0) {
    // Read under the counter's lock; the save's transaction keeps the new
    // value only when the card is saved. A barcode another card carries
    // already (one copied from another company that drew the same numbers)
    // is passed over.
    QString drawn;
    do {
      drawn = generateBarcode(grup, marka, model, drawCounter(L("Barkod_Deger")));
    } while (!cardCarryingBarcode(drawn, kod).isEmpty());
    setIfPresent(s, L("Barkod"), drawn);
  }

  // The card's item (and the one it leaves) is locked before its code is
  // looked for and its totals are read, both at once in the shared order:
  // postings and other saves of the items wait until this save ends. The
  // counters are drawn first, as a document draws its number before it
  // locks its items.
  lockStockItems(c, {eskiKod, kod});
  if (yeni && cardExists(kod)) throw UserError(duplicateCodeMessage(kod), QStringLiteral("Tanımlı Stok Kodu"));

  if (!yeni && !eskiKod.isEmpty() && eskiKod != kod) {
    // Movements and documents keep the code they were written with: a code
    // in use is not renamed.
    if (codeInUse(eskiKod))
      throw UserError(QStringLiteral("Değiştirmek İstediğiniz Stok Kodu İşlemlerinizde Kullanılmıştır Bu Nedenle "
                                     "Değiştiremezsiniz...!"),
                      QStringLiteral("Kullanılan Stok"));
    // Nor is a card renamed onto another card: their rows would merge. A
    // change of letter case only finds the card itself.
    if (c.scalar(L("Select Count(*) From Stok Where Mal_Kodu=:Yeni and not Mal_Kodu=:Eski"),
                 {{L("Yeni"), kod}, {L("Eski"), eskiKod}})
            .toInt() > 0)
      throw UserError(duplicateCodeMessage(kod), QStringLiteral("Tanımlı Stok Kodu"));
  }

  const QString barkod = textOf(s, L("Barkod"));
  if (setting(L("Barkod_Tek")) == L("True") && !barkod.isEmpty() && barkod != eskiBarkod) {
    const QString diger = barcodeOfOtherCard(barkod, eskiKod.isEmpty() ? kod : eskiKod);
    if (!diger.isEmpty()) {
      afterSave([diger] {
        dialogs::error(QStringLiteral("Belirtilen Barkod ") + diger + QStringLiteral(" Ürünü İçin Kullanılmıştır...!"),
                       QStringLiteral("Barkod Bilgisi"));
      });
      abortOperation();
    }
  }

  outgoingBeforeSave = !yeni && !eskiKod.isEmpty() ? takeCurrentTotals(c, s, eskiKod) : 0;
  setIfPresent(s, L("Kalan_Mal"), remainingQuantity(s));

  const QString birim = textOf(s, L("Birim"));
  if (Field* u = fieldIfAny(s, L("Uretim_Birimi")); u && u->asString() != birim) {
    const bool birimi = c.scalar(L("Select Count(*) From Birim Where Mal_Kodu=:Mal_Kodu and Birim=:Birim"),
                                 {{L("Mal_Kodu"), kod}, {L("Birim"), u->asString()}})
                            .toInt() > 0;
    if (!birimi) u->setValue(birim);
  }
  if (DataModule1->TableStok_Kod.editing()) setIfPresent(DataModule1->TableStok_Kod, L("Mal_Kodu"), kod);
}

void TableStokAfterPost(TDataModule2& m, Dataset& s) {
  Connection& c = DataModule1->ADOZNT;
  // The card as it was before this save; a new card had no code.
  const QString eskiKod = oldValueOf(s, L("Mal_Kodu")).toString();
  const QString eskiBirim = oldValueOf(s, L("Birim")).toString();
  const QString eskiBarkod = oldValueOf(s, L("Barkod")).toString();
  const QString eskiAd = oldValueOf(s, L("Mal_Adi")).toString();
  const QString eskiGrup = oldValueOf(s, L("Mal_Grubu")).toString();
  const QString kod = textOf(s, L("Mal_Kodu")), birim = textOf(s, L("Birim"));

  if (numberOf(s, L("Cikan_Mal")) > outgoingBeforeSave) {
    TDataModule1::StockLevel level;
    level.kod = kod;
    level.outBefore = outgoingBeforeSave;
    level.out = numberOf(s, L("Cikan_Mal"));
    level.remaining = numberOf(s, L("Kalan_Mal"));
    level.azami = numberOf(s, L("Azami"));
    level.kritik = numberOf(s, L("Kritik"));
    level.birim = birim;
    TDataModule1::stockLevelWarnings(level);
  }

  Dataset& bas = DataModule1->TableBaslangic;
  bas.close();
  bas.open();
  if (textOf(bas, L("Stok_Sira")) == L("True") && QString::number(qint64(numberOf(bas, L("Stok")))) == kod)
    drawCounter(L("Stok"));

  if (DataModule1->TableStok_Kod.editing()) DataModule1->TableStok_Kod.post();

  // A new code: every row that carries the old one follows it, in the save's
  // transaction (movements cannot carry it: such a rename is refused).
  if (!eskiKod.isEmpty() && eskiKod != kod) {
    forEachStockCodeColumn(followsNewCode, [&](const QString& table, const QString& column) {
      c.exec(L("Update %1 Set %2=:Yeni Where %2=:Eski").arg(table, column), {{L("Yeni"), kod}, {L("Eski"), eskiKod}});
    });
    if (DataModule1->TableStok_Kod.active()) DataModule1->TableStok_Kod.requery();
    if (m.ADOQueryUrun_Agaci.active()) m.ADOQueryUrun_Agaci.requery();
  }

  if (birim != eskiBirim && !birim.isEmpty() &&
      c.scalar(L("Select Count(*) From Birim Where Mal_Kodu=:Mal_Kodu and Birim=:Birim"),
               {{L("Mal_Kodu"), kod}, {L("Birim"), birim}})
              .toInt() == 0)
    c.exec(L("Insert Into Birim (Mal_Kodu, Birim, Miktar, Doviz, Etiket) Values (:Mal_Kodu, :Birim, 1, :Doviz, 'Evet')"),
           {{L("Mal_Kodu"), kod}, {L("Birim"), birim}, {L("Doviz"), setting(L("Islem_Kur"))}});

  const QString barkod = textOf(s, L("Barkod"));
  if (barkod != eskiBarkod && !barkod.isEmpty()) {
    const QString sahibi = scalarText(L("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod LIMIT 1"),
                                      {{L("Barkod"), barkod}});
    if (!sahibi.isEmpty() && sahibi != kod) {
      // The card is saved; its barcode is not registered for it.
      afterCommit([] {
        dialogs::warning(QStringLiteral("Belirtilen Barkod Başka Bir Ürün İçin Kullanılmış Lütfen Değiştiriniz...!"),
                         QStringLiteral("Kullanılan Barkod"));
      });
      return;
    }
    if (sahibi.isEmpty())
      c.exec(L("Insert Into Barkod_Stok (Barkod, Stok_Kodu, Durum) Values (:Barkod, :Stok_Kodu, 'True')"),
             {{L("Barkod"), barkod}, {L("Stok_Kodu"), kod}});
  }

  const QString ad = textOf(s, L("Mal_Adi"));
  if (ad != eskiAd && c.hasTable(L("Urun_Isimleri"))) {
    if (!eskiAd.isEmpty())
      c.exec(L("Delete From Urun_Isimleri Where Urun_Kodu=:Urun_Kodu and Urun_Ad=:Urun_Ad"),
             {{L("Urun_Kodu"), kod}, {L("Urun_Ad"), eskiAd}});
    if (c.scalar(L("Select Count(*) From Urun_Isimleri Where Urun_Kodu=:Urun_Kodu and Urun_Ad=:Urun_Ad"),
                 {{L("Urun_Kodu"), kod}, {L("Urun_Ad"), ad}})
            .toInt() > 0) {
      // The card is saved under the name it has among its other names.
      afterCommit([] {
        dialogs::warning(QStringLiteral("Belirtilen Ürün Adının Daha Önce Tanımlı Olmadığına Dikkat Ediniz...!"),
                         QStringLiteral("Kullanılan Ürün Adı"));
      });
      return;
    }
    c.exec(L("Insert Into Urun_Isimleri (Urun_Kodu, Urun_Ad, Gercek_Ad) Values (:Urun_Kodu, :Urun_Ad, 'True')"),
           {{L("Urun_Kodu"), kod}, {L("Urun_Ad"), ad}});
    if (m.ADOQueryUrun_Isim.active()) m.ADOQueryUrun_Isim.requery();
  }

  const QString grup = textOf(s, L("Mal_Grubu"));
  if (!eskiKod.isEmpty() && eskiGrup != grup)
    c.exec(L("Update Satis_Alt Set Grup=:Grup Where Mal_Kodu=:Mal_Kodu"), {{L("Grup"), grup}, {L("Mal_Kodu"), kod}});
}

void TableStokBeforeDelete(Dataset& s) {
  // Deleting gives up an edit of the card, and of its extra-codes row.
  cancelExtraCodes();
  const QString kod = textOf(s, L("Mal_Kodu"));
  if (codeInUse(kod))
    throw UserError(QStringLiteral("Silmek İstediğiniz Stok İşlemlerinizde Kullanılmıştır Bu Nedenle Silemezsiniz...!"),
                    QStringLiteral("Kullanılan Stok"));
  // Its own rows go with the card; rows of others that name it (a component
  // of another product's tree) stay where they are.
  forEachStockCodeColumn(isOwn, [&](const QString& table, const QString& column) {
    DataModule1->ADOZNT.exec(L("Delete From %1 Where %2=:Kod").arg(table, column), {{L("Kod"), kod}});
  });
}

// The extra-codes row (TableStok_Kod, following the card) is edited with the
// card: an edited card puts its row into edit, a card without one (or a new
// card) gets one appended; the card's save writes it (before-post gives it
// the card's code, after-post saves it) and giving the card up gives it up.
void openExtraCodes() {
  Dataset& k = DataModule1->TableStok_Kod;
  if (!k.active()) k.open();
}

void TableStokAfterEdit(Dataset&) {
  openExtraCodes();
  DataModule1->TableStok_Kod.edit();  // on a card without a row, appends one
}

void TableStokAfterInsert(Dataset&) {
  openExtraCodes();
  DataModule1->TableStok_Kod.append();
}

// With codes from prefixes the code field takes the edit mask of the card's
// brand (Marka.Stk_Kd_Frm); otherwise it has none.
void applyCodeMask(TDataModule2& m) {
  Field* kod = fieldIfAny(m.TableStok, L("Mal_Kodu"));
  if (!kod) return;
  QString maske;
  const QString marka = textOf(m.TableStok, L("Marka"));
  if (!marka.isEmpty() && setting(L("Stok_Kodu_Ata")) == L("True")) {
    maske = DataModule1->ADOZNT
                .scalar(QStringLiteral("Select Stk_Kd_Frm From Marka Where Marka=:Marka"), {{L("Marka"), marka}})
                .toString();
  }
  kod->setEditMask(maske);
}

}  // namespace

void TDataModule1::stockLevelWarnings(const StockLevel& card) {
  const bool sifirSay = setting(L("Sifir_Kritik_Azami")) != L("False");
  const QString politika = setting(L("Stok_Kritik"));
  const auto numberText = [](double v) { return QString::number(v, 'g', 15); };
  const auto layout = [&](const QString& first, const QString& limitText, double limit) {
    return first + QStringLiteral("\n") + limitText + numberText(limit) + L(" ") + card.birim +
           QStringLiteral(" dir...!\nŞuan Kalan Stok ise................:") + numberText(card.remaining) + L(" ") +
           card.birim + QStringLiteral(" dir...!\n");
  };
  if (!(card.azami == 0 && !sifirSay) && card.remaining >= card.azami) {
    if (politika == QStringLiteral("Bana Sor")) {
      const QString text = layout(QStringLiteral("Azami Stok Sınırını Geçtiniz...!"),
                                  QStringLiteral("Azami Olarak Belirttiğiniz Stok...:"), card.azami);
      afterCommit([text] { dialogs::warning(text, QStringLiteral("Azami Stok")); });
    } else if (politika == QStringLiteral("Uyar")) {
      afterCommit([] { notice(QStringLiteral("Azami Stok Miktarını Geçtiniz...!"), QStringLiteral("Azami Stok"), 1); });
    }
  }
  if (!(card.kritik == 0 && !sifirSay) && card.remaining <= card.kritik) {
    if (politika == QStringLiteral("Bana Sor")) {
      const QString text = layout(QStringLiteral("Kritik Stok Sınırını Geçtiniz...!"),
                                  QStringLiteral("Kritik Olarak Belirttiğiniz Stok...:"), card.kritik);
      afterCommit([text] { dialogs::error(text, QStringLiteral("Kritik Stok")); });
    } else if (politika == QStringLiteral("Uyar")) {
      afterCommit([] {
        notice(QStringLiteral("Kritik Stok Miktarının Altına Düştünüz...!"), QStringLiteral("Kritik Stok"), 1);
      });
    }
  }
  if (card.remaining < 0) {
    const QString eksi = setting(L("Sifir_Alti"));
    if (eksi == QStringLiteral("Uyar")) {
      const QString text = card.kod + QStringLiteral(" Kodlu Stok Miktarı Sıfırın Altına Düştü...!");
      afterCommit([text] { notice(text, QStringLiteral("Eksi Stok"), 1); });
    } else if (eksi == QStringLiteral("İzin Verme")) {
      afterCommit([] {
        dialogs::error(QStringLiteral("Stok Eksiye Düşmüştür...! Son Kayıtınız Düzenlenecektir!"),
                       QStringLiteral("Eksi Stok Uyarısı"));
      });
    } else if (eksi == QStringLiteral("Bana Sor")) {
      afterCommit([] {
        dialogs::warning(QStringLiteral("Stok Eksiye Düşmüştür...! Devam Etmek İstiyormusunuz?"),
                         QStringLiteral("Eksi Stok Uyarısı"));
      });
    }
  }
}

QString TDataModule1::remainingQuantitySql(Connection& c, const QString& column, const QString& value) {
  QString sql;
  for (const auto& t : remainingTerms) {
    const QString name = L(t.column);
    QString term;
    if (!column.isEmpty() && name.compare(column, Qt::CaseInsensitive) == 0)
      // A bound value beside the literal 0 would be read as a whole number
      // of 32 bits on PostgreSQL: the quantity keeps its own type.
      term = QStringLiteral("Coalesce(Cast(%1 As Double Precision), 0)").arg(value);
    else if (c.column(L("Stok"), name))
      term = QStringLiteral("Coalesce(%1, 0)").arg(name);
    else
      continue;  // a total the database does not have yet counts as 0
    sql += (t.sign < 0 ? QStringLiteral(" - ") : sql.isEmpty() ? QString() : QStringLiteral(" + ")) + term;
  }
  return sql.isEmpty() ? QStringLiteral("0") : sql.startsWith(L(" - ")) ? L("0") + sql : sql;
}

QString TDataModule1::Stok_Kopyala() {
  Dataset& s = DataModule2->TableStok;
  const QString eskiKod = textOf(s, L("Mal_Kodu"));
  const char* kopyalanan[] = {
      "Mal_Adi",     "Mal_Grubu",   "Otomatik_Uyg", "Reyon",        "Hizmet",          "Birim",
      "Satis_Fiyat1", "Satis_Kur1", "Satis_Fiyat2", "Satis_Kur2",   "Satis_Fiyat3",    "Satis_Kur3",
      "Satis_Fiyat4", "Satis_Kur4", "Alis_Fiyat1",  "Alis_Kur1",    "Marka",           "Model",
      "Kdv_Durum",   "Kdv_Durum2",  "Kdv_Durum3",   "Kdv_Durum4",   "Alis_Kdv_Durum1", "Kdv_Orani",
      "Kdv_Orani2",  "Kdv_Orani3",  "Kdv_Orani4",   "Alis_Kdv1",    "Alinan_Firma",    "PLU",
      "Pos_Veri_Gonder", "Alis_Kdv_Durum2", "Alis_Kdv2", "Alis_Kur2", "Alis_Fiyat2",    "Kritik",
      "Otomatik_Uyg", "Uretilen_Urun"};
  QVector<QVariant> degerler;
  for (const char* f : kopyalanan) degerler << valueOf(s, L(f));
  s.insert();
  setIfPresent(s, L("Mal_Kodu"), settingNumber(L("Stok_Uret")) < 1 ? eskiKod + L("1") : eskiKod);
  for (int i = 0; i < int(std::size(kopyalanan)); ++i) {
    const QString f = L(kopyalanan[i]);
    // The margins are worked out again from the copied prices only once
    // everything is in place: the switch is on while they are copied.
    if (f == L("Otomatik_Uyg"))
      setIfPresent(s, f, i == 2 ? L("True") : L("False"));
    else if (f == L("Pos_Veri_Gonder"))
      setIfPresent(s, f, L("0"));
    else
      setIfPresent(s, f, degerler.at(i));
  }
  return eskiKod;
}

QString barcodeOfOtherCard(const QString& barkod, const QString& kod) {
  if (barkod.isEmpty() || !DataModule1->ADOZNT.hasTable(L("Barkod_Stok"))) return {};
  return scalarText(L("Select Stok_Kodu From Barkod_Stok Where Barkod=:Barkod and Stok_Kodu<>:Stok_Kodu LIMIT 1"),
                    {{L("Barkod"), barkod}, {L("Stok_Kodu"), kod}});
}

QString cardCarryingBarcode(const QString& barkod, const QString& kod) {
  if (barkod.trimmed().isEmpty()) return {};
  const QString own = scalarText(L("Select Mal_Kodu From Stok Where Barkod=:Barkod and Mal_Kodu<>:Mal_Kodu LIMIT 1"),
                                 {{L("Barkod"), barkod}, {L("Mal_Kodu"), kod}});
  return own.isEmpty() ? barcodeOfOtherCard(barkod, kod) : own;
}

bool stockCodeInUse(const QString& kod) {
  bool used = false;
  forEachStockCodeColumn(isMovement, [&](const QString& table, const QString& column) {
    if (!used)
      used = DataModule1->ADOZNT
                 .scalar(L("Select 1 From %1 Where %2=:Mal_Kodu LIMIT 1").arg(table, column), {{L("Mal_Kodu"), kod}})
                 .isValid();
  });
  return used;
}

void wireStockCardRules(TDataModule2& m) {
  Dataset& stok = m.TableStok;
  stok.onNewRecord = TableStokNewRecord;
  stok.beforePost = TableStokBeforePost;
  stok.afterPost = [&m](Dataset& d) { TableStokAfterPost(m, d); };
  stok.beforeDelete = TableStokBeforeDelete;
  // The card's code is its key where the database holds it unique (a new
  // database's key, or the unique index an upgrade gave an older one): a
  // save finds its row by the code, whatever postings changed in it since.
  stok.beforeOpen = [](Dataset& d) { d.setKeyFields(stockCodeIsUnique(*d.connection()) ? L("Mal_Kodu") : QString()); };
  // Another window or workstation saved a card with the code first.
  stok.onPostError = [](Dataset&, const DatabaseError& e) -> DataAction {
    if (!e.uniqueKeyViolated()) return DataAction::Fail;
    throw UserError(duplicateCodeMessage(savingCode), QStringLiteral("Tanımlı Stok Kodu"));
  };
  stok.afterEdit = TableStokAfterEdit;
  stok.afterInsert = TableStokAfterInsert;
  // Cancelling or closing the card makes its linked datasets read their rows
  // again, which would save a pending extra-codes row: it is given up first.
  stok.beforeCancel = [](Dataset&) { cancelExtraCodes(); };
  stok.beforeClose = [](Dataset&) { cancelExtraCodes(); };
  stok.afterScroll = [&m](Dataset&) { applyCodeMask(m); };
  stok.afterOpen = [&m](Dataset& d) {
    // The field rules are given to whichever of the fields this database has.
    const auto bind = [&](const char* name, std::function<void(Field&)> rule) {
      if (Field* f = fieldIfAny(d, L(name))) f->onChange = std::move(rule);
    };
    bind("Mal_Kodu", TableStokMal_KoduChange);
    bind("Mal_Adi", TableStokMal_AdiChange);
    bind("Mal_Grubu", [&m](Field& f) { TableStokMal_GrubuChange(m, f); });
    bind("Marka", [&m](Field&) { applyCodeMask(m); });
    for (const char* f : {"Alis_Fiyat1", "Alis_Kur1"})
      bind(f, [&m](Field&) {
        if (setting(L("Sat_Alis_Uyg")) != L("True")) purchasePriceRule(m, 1);
      });
    for (const char* f : {"Alis_Fiyat2", "Alis_Kur2"})
      bind(f, [&m](Field&) {
        if (setting(L("Sat_Alis_Uyg")) == L("True")) purchasePriceRule(m, 2);
      });
    for (int n = 1; n <= 4; ++n) bind(priceLevels[n - 1].price, [&m, n](Field&) { salePriceRule(m, n); });
    bind("Alis_Fyt_Yns", [&d](Field& f) {
      if (f.asString() == L("True")) setIfPresent(d, L("Otomatik_Uyg"), L("True"));
    });
    bind("Otomatik_Uyg", [&d](Field& f) {
      if (f.asString() != L("True") && textOf(d, L("Alis_Fyt_Yns")) == L("True")) f.setValue(L("True"));
    });
  };

  // The card's satellites in the first module: a price change row starts
  // today in the working currency, a special code belongs to the current card.
  // The purchase prices show their supplier's name and telephone.
  Dataset& fiyat = DataModule1->TableFiyat_Duzenle;
  fiyat.onNewRecord = TableFiyat_DuzenleNewRecord;
  fiyat.beforePost = TableFiyat_DuzenleBeforePost;
  if (!fiyat.findField(L("Firma_Ad"))) {
    fiyat.addLookupField(L("Firma_Ad"), FieldType::String, &m.TableMusteri, L("Firma_Kod"), L("Cari_Kod"), L("Ad"));
    fiyat.addLookupField(L("Firma_Tel"), FieldType::String, &m.TableMusteri, L("Firma_Kod"), L("Cari_Kod"), L("Tel"));
  }
  DataModule1->TableStok_Kod.onNewRecord = TableStok_KodNewRecord;

  wireUnitRules(m);
}

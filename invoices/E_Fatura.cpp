/*
 * Copies a saved invoice into the GFatura_Ust, GFatura_Alt and GFatura_Irsaliye rows an outside
 * sender program reads, then starts that program on the new header row. The send button runs
 * kaydedildi, then E_Fatura_Aktar, which locks the invoice header, has aktar check and write
 * everything in one transaction, commits, and only then launches the sender. The UUID in the
 * staged header row is the shared state: aktarilmisKayit reads it to refuse a second send, to
 * permit a cancel and to colour the invoice number. Amounts are staged in the invoice's currency,
 * so local-currency figures are divided by one rate found up front.
 */
#include "invoices/E_Fatura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Kur.h"
#include "data/Islem_Turleri.h"
#include "data/SayiToYazi.h"
#include "data/Ticari_Belge.h"
#include "invoices/Satis_Islem.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/Workstation.h"

// The extern declaration in the included header gives this constant external linkage; a
// namespace-level const without it would be visible in this file only.
const char* const kEFaturaGondericiAyari = "EFatura/Gonderici";

namespace {

const QString kGonderimBasligi = QStringLiteral("E-Fatura Gönderim İşlemi");
const QString kKdvBasligi = QStringLiteral("KDV Uyarısı");
const QString kGonderilmis = QStringLiteral("Belirttiğiniz Faturanın Gönderim İşlemi Gerçekleşmiş...!");
const QString kGonderilmemis = QStringLiteral("Belirttiğiniz Faturanın Gönderim İşlemi Yapılmamış...!");
const QString kSifirKdv = QStringLiteral(
    "Lütfen Sıfır Kdv Sebebini Belirtiniz...! ÖNEMLİ: Sıfır KDV olan bir faturada başka KDV bedelli Ürün Giremezsiniz");
const QString kTrue = QStringLiteral("True");

// The VAT rates the staged header has a column for.
struct KdvSutunu {
  double oran;
  const char* sutun;
};
// Both the list of accepted rates and the map to their columns. A rate added here passes the check
// in aktar at once, so GFatura_Ust must already have the column named beside it.
constexpr KdvSutunu kKdvSutunlari[] = {{0, "KDV_0"},   {1, "Kdv_1"},   {8, "Kdv_8"},
                                       {10, "Kdv_10"}, {18, "Kdv_18"}, {20, "Kdv_20"}};

// Compares with a tolerance because the rates arrive as doubles from the database. Null means the
// rate cannot be staged; aktar tests every rate for null before it writes, which is why its later
// dereference has a column to point at.
const KdvSutunu* kdvSutunu(double oran) {
  for (const KdvSutunu& k : kKdvSutunlari)
    if (std::fabs(k.oran - oran) < 1e-9) return &k;
  return nullptr;
}

// A rate as the user reads it: "20", "0,5".
QString oranYazisi(double oran) { return QString::number(oran, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(',')); }

// A number as the text the staged row carries: 501 as "501".
QString sayiYazisi(const QVariant& v) {
  // A missing number becomes an empty text, not "0". The 15 digits matter for long numbers: with
  // the default six, 1234567 would turn into "1.23457e+06".
  if (!v.isValid() || v.isNull()) return {};
  return QString::number(v.toDouble(), 'g', 15);
}

// Rounded to n decimals, halves to the even neighbour.
double yuvarlaCift(double x, int n) {
  // nearbyint follows the current rounding mode, by default to the even neighbour: 0.125 at two
  // decimals becomes 12.5, then 12, so 0.12, while 0.375 becomes 37.5, then 38, so 0.38.
  const double k = std::pow(10.0, n);
  return std::nearbyint(x * k) / k;
}

// The staged header row of the invoice: a sent one before a waiting one,
// the latest of each.
struct Kayit {
  qint64 no = 0;
  QString uuid;
  QString eFaturaNo;
  bool gonderilmis() const { return !uuid.trimmed().isEmpty(); }
};
std::optional<Kayit> aktarilmisKayit(Connection& c, qint64 kayitNo) {
  std::optional<Kayit> k;
  // Invoice_ID is compared as text, hence the number bound as a string. With a sent row 5 and a
  // waiting row 9 the result is row 5, because the Case puts filled UUIDs first; the callers rely
  // on this to notice an earlier send. Rows retired with Invoice_ID '-1' are not found.
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_no, UUID, E_Fatura_No From GFatura_Ust Where Invoice_ID=:id "
                                      "Order By Case When UUID Is Null Or UUID='' Then 1 Else 0 End, Kayit_no Desc "
                                      "LIMIT 1"),
                       {{QStringLiteral("id"), QString::number(kayitNo)}});
  if (q.next()) k = Kayit{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
  c.release(q);
  return k;
}

// A rate above 0 of the currency: the document's own row (Islem_Kur), or
// Para's.
std::optional<double> pozitif(const QVariant& v) {
  // Null, zero, negative and non-numeric values all count as no rate. The search in eFaturaKuru
  // then goes on to its next source, and the divisor it returns is never 0.
  if (!v.isValid() || v.isNull() || v.toDouble() <= 0) return std::nullopt;
  return v.toDouble();
}
std::optional<double> belgeKuru(Connection& c, qint64 kayitNo, const QString& kod) {
  return pozitif(c.scalar(QStringLiteral("Select Kur From Islem_Kur Where Islem_No=:no And Kisaltma=:kod"),
                          {{QStringLiteral("no"), kayitNo}, {QStringLiteral("kod"), kod}}));
}
std::optional<double> paraKuru(Connection& c, const QString& kod) {
  return pozitif(c.scalar(QStringLiteral("Select Kur From Para Where Kisaltma=:kod"), {{QStringLiteral("kod"), kod}}));
}

// The rate the staged amounts are divided by: for USD, EURO (EUR) and JPY
// the document's row, else Para's, under the currency's code or sign; 1 for
// TRY, any other code, or when nothing gives a rate.
double eFaturaKuru(Connection& c, qint64 kayitNo, const QString& doviz) {
  struct Kaynak {
    bool belge;
    const char* kod;
  };
  // The sources in order of preference. The document's own rates come before those in Para, so an
  // invoice keeps its own rate when Para changes later.
  std::vector<Kaynak> sira;
  const QString kod = doviz.toUpper();
  if (kod == QLatin1String("USD"))
    sira = {{true, "USD"}, {true, "$"}, {false, "$"}, {false, "USD"}};
  else if (kod == QLatin1String("EURO") || kod == QLatin1String("EUR"))
    sira = {{true, "EURO"}, {true, "€"}, {false, "€"}, {false, "EURO"}};
  else if (kod == QLatin1String("JPY"))
    sira = {{true, "JPY"}, {false, "JPY"}};
  for (const Kaynak& k : sira) {
    // fromUtf8 is needed for "€", which Latin-1 does not contain.
    const QString ad = QString::fromUtf8(k.kod);
    if (const std::optional<double> kur = k.belge ? belgeKuru(c, kayitNo, ad) : paraKuru(c, ad)) return *kur;
  }
  return 1;
}

// A refusal of the staging: shown once the transaction is over.
[[noreturn]] void reddet(const QString& metin, const QString& baslik) { throw UserError(metin, baslik); }

// Stages the invoice in the running transaction; the new row's Kayit_no.
qint64 aktar(Ticari_Belge& belge) {
  // Expects the caller to hold the transaction and the header lock. All refusals come before the
  // first write and leave by exception, so the caller's commit is not reached.
  Connection& c = belge.connection();
  const qint64 no = belge.kayitNo();
  const QString noYazi = QString::number(no);
  const SqlParams anahtar{{QStringLiteral("Kayit_No"), no}};

  // Read after the lock: another workstation's send of the same invoice
  // has committed by now.
  const std::optional<Kayit> onceki = aktarilmisKayit(c, no);
  if (onceki && onceki->gonderilmis()) reddet(kGonderilmis, kGonderimBasligi);

  Dataset h(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No=:Kayit_No"));
  h.setParam(QStringLiteral("Kayit_No"), no);
  h.open();
  // No header row: nothing has been written yet, and the 0 tells the caller not to start the
  // sender.
  if (h.isEmpty()) return 0;
  Dataset satirlar(&c, QStringLiteral("Select * From Satis_Alt Where Islem_No=:Kayit_No Order By ") +
                           Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  satirlar.setParam(QStringLiteral("Kayit_No"), no);
  satirlar.open();

  // Every line's VAT rate must have its column; a rate without one would
  // leave its base out of the staged totals.
  struct Oran {
    double oran;
    double toplam;
  };
  // One entry per VAT rate with the sum of its lines' TLTutar. It serves the column check, the
  // zero-VAT check and later the header's base amount for each rate.
  QVector<Oran> oranlar;
  {
    QSqlQuery& q = c.run(QStringLiteral("Select KDV_O, Sum(TLTutar) From Satis_Alt Where Islem_No=:Kayit_No "
                                        "Group By KDV_O Order By KDV_O"),
                         anahtar);
    while (q.next()) oranlar.append({q.value(0).toDouble(), q.value(1).toDouble()});
    c.release(q);
  }
  for (const Oran& o : oranlar)
    if (!kdvSutunu(o.oran))
      reddet(QStringLiteral("%%1 KDV Oranlı Satırlar E-Fatura Aktarımında Taşınamıyor...! Bu Oran Gönderici "
                            "Programla Anlaşılana Kadar Fatura Gönderilemez.")
                 .arg(oranYazisi(o.oran)),
             kKdvBasligi);
  // A reason is demanded only when the 0 % lines add up to more than zero; free lines at 0 % with
  // no amount pass without one.
  const QString sifirSebebi = textOf(h, QStringLiteral("Sifir_Kdv_Sebebi"));
  for (const Oran& o : oranlar)
    if (o.oran == 0 && o.toplam > 0 && sifirSebebi.isEmpty()) reddet(kSifirKdv, kKdvBasligi);
  // Miktar is the divisor of the unit price further down, so a zero has to be stopped here, before
  // anything is staged.
  for (satirlar.first(); !satirlar.eof(); satirlar.next())
    if (numberOf(satirlar, QStringLiteral("Miktar")) == 0)
      reddet(QStringLiteral("'%1' Ürününün Satırında Miktar Yok...! Miktarsız Satır E-Faturaya Aktarılamaz.")
                 .arg(textOf(satirlar, QStringLiteral("Mal_Kodu"))),
             kGonderimBasligi);

  // The waiting row no longer answers to the invoice (none of its rows was
  // sent: a sent one would have been found first).
  if (onceki)
    c.exec(QStringLiteral("Update GFatura_Ust Set Invoice_ID='-1', Fatura_No=:no Where Invoice_ID=:id"),
           {{QStringLiteral("no"), noYazi}, {QStringLiteral("id"), noYazi}});

  QString doviz = textOf(h, QStringLiteral("EDoviz"));
  if (doviz.isEmpty()) doviz = QStringLiteral("TRY");
  // Local amounts are divided by this rate throughout: at a rate of 34, a TLTutar of 3400 is
  // staged as 100. For TRY it is 1 and the amounts stay as they are.
  const double r = doviz.toUpper() == QLatin1String("TRY") ? 1 : eFaturaKuru(c, no, doviz);
  // Discounts are staged only if EFatura_Ust lists the Genel_Iskonto field. The flag switches the
  // header's discount columns and the lines' gross prices together, so both levels describe the
  // same calculation.
  const bool indirimli = c.scalar(QStringLiteral("Select Count(*) From EFatura_Ust Where FAtura_Alan=:alan"),
                                  {{QStringLiteral("alan"), QStringLiteral("Genel_Iskonto")}})
                             .toInt() > 0;

  // The customer card.
  Dataset musteri(&c, QStringLiteral("Select * From Musteri Where Musteri_No=:no"));
  musteri.setParam(QStringLiteral("no"), textOf(h, QStringLiteral("Musteri_No")));
  musteri.open();
  // Gives an empty text when the customer has no card. Staging then goes on with blank card
  // fields, and the Sahis test below takes the non-person branch.
  const auto kart = [&musteri](const char* alan) {
    return musteri.isEmpty() ? QString() : textOf(musteri, QString::fromLatin1(alan));
  };

  // Opened to get the table's columns; the new row comes from the append, not from what the query
  // finds.
  Dataset ust(&c, QStringLiteral("Select * From GFatura_Ust Where Kayit_no=:k"));
  ust.setParam(QStringLiteral("k"), 0);
  ust.open();
  ust.append();
  const auto yaz = [](Dataset& d, const char* alan, const QVariant& v) {
    d.field(QString::fromLatin1(alan)).setValue(v);
  };
  const auto baslik = [&h](const char* alan) { return valueOf(h, QString::fromLatin1(alan)); };
  const auto baslikYazi = [&h](const char* alan) { return textOf(h, QString::fromLatin1(alan)); };
  // The key aktarilmisKayit searches by, so it must be exactly the invoice's Kayit_No as text.
  yaz(ust, "Invoice_ID", noYazi);
  // The two numbers are joined as text, not added: Kayit_No 1234 with Fatura_No 501 gives
  // "1234501".
  yaz(ust, "Fatura_No", QString(noYazi + sayiYazisi(baslik("Fatura_No"))));
  yaz(ust, "Doviz", doviz);
  yaz(ust, "Kur", r);
  for (const char* alan : {"Fatura_Sablon", "URN_Mail", "Kdv_Sifir_Kod", "Sifir_Kdv_Sebebi", "Gonderim_Sekli",
                           "Cari_Kod", "Aciklama", "EFatura_Tipi", "Odeme_Turu", "Vergi_Dairesi"})
    yaz(ust, alan, baslikYazi(alan));
  const QString site = baslikYazi("Internet_Sitesi");
  yaz(ust, "Internet_Sitesi", site.isEmpty() ? QStringLiteral("Degil") : site);
  yaz(ust, "Hizmet_Bas_Tar", baslik("Sevk_Tarihi"));
  yaz(ust, "Vade", baslik("Kalan_Vade_Tar"));
  yaz(ust, "Cari_Telefon", baslikYazi("Telefon"));
  yaz(ust, "Cari_E_Mail", baslikYazi("E_Fatura_Mail"));
  yaz(ust, "Cari_Sehir", kart("Il"));
  yaz(ust, "Cari_Ilce", kart("Ilce"));
  if (indirimli) {
    yaz(ust, "Toplam_Tutar", numberOf(h, QStringLiteral("Toplam_Fiyat")) / r);
    yaz(ust, "Genel_Iskonto", numberOf(h, QStringLiteral("Toplam_Ind")) / r);
  }
  yaz(ust, "Tutar", numberOf(h, QStringLiteral("Kdv_Matrah")) / r);
  yaz(ust, "Kdv", numberOf(h, QStringLiteral("Kdv")) / r);
  // Only the columns of rates that occur on the lines are written; the others are left unset.
  for (const Oran& o : oranlar) yaz(ust, kdvSutunu(o.oran)->sutun, o.toplam / r);
  const double genelToplam = numberOf(h, QStringLiteral("Genel_Toplam")) / r;
  yaz(ust, "Genel_Toplam", genelToplam);
  // Built from the already divided total and the same currency, so the wording agrees with
  // Genel_Toplam.
  yaz(ust, "Yalniz", E_Fatura_Yalniz(genelToplam, Alt_Birim_Hanesi(), doviz));
  yaz(ust, "Tarih", baslik("Fatura_Tarih"));
  yaz(ust, "Saat", baslik("Sevk_Saati"));
  yaz(ust, "Cari_Ulke", kart("Mus_Ulke"));
  yaz(ust, "Cari_Adres", kart("Adres1"));
  // A person's name parts come from the card and Vergi_no goes into TC_Kimlik_No. Otherwise the
  // header's Ad and Soyad are joined into one name and the same card field goes into
  // Vergi_Numarasi.
  if (kart("Sahis") == kTrue) {
    yaz(ust, "Cari_Ad", kart("Ad"));
    yaz(ust, "TC_Kimlik_No", kart("Vergi_no"));
    yaz(ust, "Cari_Devam", kart("Soyad"));
    yaz(ust, "Title", kart("Title"));
  } else {
    yaz(ust, "Cari_Ad", QString(baslikYazi("Ad") + QLatin1Char(' ') + baslikYazi("Soyad")));
    yaz(ust, "Vergi_Numarasi", kart("Vergi_no"));
  }
  yaz(ust, "Cari_Web", kart("FirmaWeb"));
  yaz(ust, "Satir_Sayisi", satirlar.recordCount());
  const Islem_Turu_Kurali* tur = islemTuruKurali(baslikYazi("Islem_Turu"));
  const QString sifirKod = baslikYazi("Kdv_Sifir_Kod");
  // The order decides: a return kind gives IADE even when a zero-VAT code is present. After that,
  // a code other than 351 gives ISTISNA; 351 or no code gives SATIS, as does a transaction kind
  // without a rule if it has no other code.
  yaz(ust, "Islem_Turu",
      tur && tur->eFaturaIade                                   ? QStringLiteral("IADE")
      : !sifirKod.isEmpty() && sifirKod != QLatin1String("351") ? QStringLiteral("ISTISNA")
                                                                : QStringLiteral("SATIS"));
  ust.post();
  // Read only after the post, when the row is stored. The lines and delivery notes are tied to the
  // header by this number, not by the invoice's own.
  const qint64 yeni = valueOf(ust, QStringLiteral("Kayit_no")).toLongLong();

  // The lines, in their order.
  Dataset alt(&c, QStringLiteral("Select * From GFatura_Alt Where Islem_No=:Islem_No"));
  alt.setParam(QStringLiteral("Islem_No"), yeni);
  alt.open();
  Islem_Kur kurlar(c, no, valueOf(h, QStringLiteral("Tarih")).toDate());
  for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
    const auto satir = [&satirlar](const char* alan) { return valueOf(satirlar, QString::fromLatin1(alan)); };
    const QString malKodu = textOf(satirlar, QStringLiteral("Mal_Kodu"));
    const double miktar = numberOf(satirlar, QStringLiteral("Miktar"));
    const double tlTutar = numberOf(satirlar, QStringLiteral("TLTutar"));
    alt.append();
    yaz(alt, "Islem_No", yeni);
    yaz(alt, "Mal_Kodu", malKodu);
    yaz(alt, "Mal_Adi", satir("Mal_Adi"));
    const QVariant barkod =
        c.scalar(QStringLiteral("Select Barkod From Stok Where Mal_Kodu=:kod"), {{QStringLiteral("kod"), malKodu}});
    if (barkod.isValid()) yaz(alt, "Barkod", barkod);
    yaz(alt, "Miktar", miktar);
    // The net unit price, used as it is when discounts are not staged; the quantity check above
    // rules out a division by zero.
    double birimFiyat = tlTutar / miktar;
    if (indirimli) {
      // The gross amount in the local currency, the discount its part.
      const double brut = kurlar.Belge_Doviz_Cevir(Yerel_Para_Kodu, textOf(satirlar, QStringLiteral("Fiyat_Kur")),
                                                   numberOf(satirlar, QStringLiteral("Tutar")));
      // The price becomes the gross one, since the discount is staged beside it. For 10 pieces,
      // gross 1000 and TLTutar 900 at rate 1: price 100 instead of 90, Indirim 100, and
      // Satir_Indirim_Oran 100 * 100 / 1000 / 100 = 0.1, a fraction and not a percentage. A zero
      // gross or a net amount not above zero gives a ratio of 0.
      birimFiyat = brut / miktar;
      const double indirim = brut - tlTutar;
      yaz(alt, "Indirim", yuvarlaCift(indirim / r, 2));
      yaz(alt, "Satir_Indirim_Oran", yuvarlaCift((tlTutar > 0 && brut != 0 ? indirim * 100 / brut : 0) / 100, 4));
    }
    const double oran = numberOf(satirlar, QStringLiteral("KDV_O"));
    // VAT is worked out from the converted amount: TLTutar 3400 at rate 34 and 20 % gives Tutar
    // 100, Kdv 20 and Genel_Toplam 120. None of these is rounded here.
    const double tutar = tlTutar / r;
    const double kdv = oran * tutar / 100;
    yaz(alt, "Fiyat", birimFiyat / r);
    yaz(alt, "Kdv_Oran", oran);
    yaz(alt, "Tutar", tutar);
    yaz(alt, "Kdv", kdv);
    yaz(alt, "Genel_Toplam", tutar + kdv);
    yaz(alt, "Birim", E_Fatura_Birimi(textOf(satirlar, QStringLiteral("Miktar_Birim"))));
    // Takes the line's Kayit_No, not the Sira_Numarasi the lines are sorted by.
    yaz(alt, "Sira_No", satir("Kayit_No"));
    yaz(alt, "Doviz", doviz);
    alt.post();
  }

  // The delivery notes the lines came from.
  Dataset irsaliye(&c, QStringLiteral("Select * From GFatura_Irsaliye Where Islem_No=:Islem_No"));
  irsaliye.setParam(QStringLiteral("Islem_No"), yeni);
  irsaliye.open();
  // Irsaliye_No has two meanings here: on a line it holds the Kayit_No of the delivery note's
  // header, on that header it is the note's own number. Using In yields each note once, even when
  // several lines came from it.
  QSqlQuery& q = c.run(QStringLiteral("Select Irsaliye_No, Irsaliye_Tarih From Satis_Islem Where Kayit_No In "
                                      "(Select Irsaliye_No From Satis_Alt Where Islem_No=:Kayit_No) Order By Kayit_No"),
                       anahtar);
  // The notes are collected first so that the query is released before the inserts begin.
  QVector<std::pair<QVariant, QVariant>> notlar;
  while (q.next()) notlar.append({q.value(0), q.value(1)});
  c.release(q);
  for (const auto& [irsaliyeNo, tarih] : notlar) {
    irsaliye.append();
    yaz(irsaliye, "Islem_No", yeni);
    yaz(irsaliye, "Irsaliye_No", irsaliyeNo.toString());
    yaz(irsaliye, "Tarih", tarih);
    irsaliye.post();
  }
  return yeni;
}

// The invoice on screen saved: a pending line, then the header. False when
// one of them is still being edited (its refusal was shown) or there is no
// saved invoice.
bool kaydedildi(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  // Brings the value still being typed in the focused control into the dataset; the checks that
  // follow would otherwise not see it. The line is saved before the header, and a refused line
  // leaves the header untried.
  DataControl::commitFocused();
  if (!belge.Satir_Kaydet_Kontrol() || !belge.Baslik_Kaydet_Kontrol()) return false;
  return h.active() && !h.isEmpty() && belge.kayitNo() > 0;
}

}  // namespace

QString E_Fatura_Gonderici() {
  // A setting of blanks counts as missing. The default folder's spelling, EFAtura, must match
  // exactly on a case-sensitive file system.
  const QString ayar = workstation::settings().value(QString::fromLatin1(kEFaturaGondericiAyari)).toString().trimmed();
  if (!ayar.isEmpty()) return ayar;
#ifdef Q_OS_WIN
  const QString ad = QStringLiteral("EFatura.exe");
#else
  const QString ad = QStringLiteral("EFatura");
#endif
  return QCoreApplication::applicationDirPath() + QStringLiteral("/EFAtura/") + ad;
}

QString E_Fatura_Birimi(const QString& birim) {
  // QString's toLower ignores the locale, so a Turkish system gives the same result: " KG "
  // becomes "kg" and then KGM.
  const QString b = birim.trimmed().toLower();
  if (b == QLatin1String("kg")) return QStringLiteral("KGM");
  if (b == QLatin1String("mt2") || b == QLatin1String("m2")) return QStringLiteral("MTK");
  if (b == QLatin1String("paket")) return QStringLiteral("PK");
  if (b == QLatin1String("metre")) return QStringLiteral("MTR");
  if (b == QLatin1String("m3")) return QStringLiteral("MTQ");
  return QStringLiteral("C62");
}

bool E_Fatura_Gonderici_Baslat(Connection& c, const QString& mod, qint64 kayitNo) {
  const QString program = E_Fatura_Gonderici();
  const QString dosya = c.scalar(QStringLiteral("Select E_FAtura_Dosya From Ana_Sistem2")).toString();
  // The program and its arguments as they are: nothing of the data passes
  // through a command line or a shell.
  if (QProcess::startDetached(program, {mod, QString::number(kayitNo), QStringLiteral("6"), dosya},
                              QFileInfo(program).absolutePath()))
    return true;
  QString metin =
      QStringLiteral("E-Fatura Gönderici Programı Başlatılamadı...!\n%1").arg(QDir::toNativeSeparators(program));
  // Added for mode "1" only: that row is still waiting and can be sent again, whereas a cancel
  // concerns a row that was already sent.
  if (mod == QLatin1String("1"))
    metin += QStringLiteral("\nFatura Gönderilmek Üzere Hazırlandı; Programı Kontrol Edip Tekrar Gönderiniz.");
  dialogs::warning(metin, kGonderimBasligi);
  return false;
}

qint64 E_Fatura_Aktar(Ticari_Belge& belge, const QString& mod) {
  Connection& c = belge.connection();
  if (belge.kayitNo() <= 0) return 0;
  qint64 yeni = 0;
  // The transaction object lives inside the try block, so it is destroyed before the handler runs,
  // and the warning does not keep the header locked while the user reads it. Exceptions other than
  // UserError go on to the caller.
  try {
    Transaction t(c);
    // The lock must come before aktar reads the staged rows; otherwise two workstations could both
    // find the invoice unsent and stage it twice.
    belge.Baslik_Kilitle();
    yeni = aktar(belge);
    t.commit();
  } catch (const UserError& e) {
    // Shown once nothing is held any more.
    dialogs::warning(e.message(), e.caption());
    return 0;
  }
  // Must follow the commit: the sender is a separate process and could not count on seeing
  // uncommitted rows. Its failure to start does not change the result, since the row stays staged.
  if (yeni > 0) E_Fatura_Gonderici_Baslat(c, mod, yeni);
  return yeni;
}

void E_Fatura_Durum_Goster(TFormSatis_Islem& w) {
  Ticari_Belge& belge = *w.belge;
  Connection& c = belge.connection();
  // Read once the transaction a move of the header may come from is over;
  // a batch moving over many headers in one transaction reads once.
  static const char* const kBekliyor = "E_Fatura_Durumu_Bekliyor";
  // One pending read per window is enough, because the callback looks at whichever header is
  // current when it runs, not at the one current now.
  if (w.property(kBekliyor).toBool()) return;
  w.setProperty(kBekliyor, true);
  // The window may be closed before the callback runs; the guarded pointer is then null and the
  // callback returns at once.
  QPointer<TFormSatis_Islem> pencere(&w);
  const auto goster = [pencere] {
    if (!pencere) return;
    // Cleared before the read, so a read that fails does not block later refreshes.
    pencere->setProperty(kBekliyor, false);
    if (!pencere->belge) return;
    Ticari_Belge& b = *pencere->belge;
    Dataset& h = b.TableSatis_Isl_Irs;
    std::optional<Kayit> k;
    // A header still being inserted has no staged row of its own, so it is shown as not sent
    // without asking the database.
    if (h.active() && !h.isEmpty() && h.state() != DatasetState::Insert && b.kayitNo() > 0)
      k = aktarilmisKayit(b.connection(), b.kayitNo());
    const bool gonderilmis = k && k->gonderilmis();
    QPalette p = pencere->Fatura_No->palette();
    p.setColor(QPalette::Base, gonderilmis ? Qt::red : Qt::white);
    pencere->Fatura_No->setPalette(p);
    pencere->Edit3->setText(gonderilmis ? k->eFaturaNo : QString());
  };
  // The same callback is given for both endings, commit and rollback; if one were left out, the
  // pending mark would stay set after it and stop further refreshes.
  c.whenTransactionEnds([goster] { guard(goster); }, [goster] { guard(goster); });
}

// The state is refreshed whether or not staging succeeded. The sender is not waited for, so the
// number may still be white here and turn red only at a later refresh, once the UUID has been
// written.
void dxBarButton20Click(TFormSatis_Islem& w) {
  if (!kaydedildi(*w.belge)) return;
  E_Fatura_Aktar(*w.belge, QStringLiteral("1"));
  E_Fatura_Durum_Goster(w);
}

void dxBarButton21Click(TFormSatis_Islem& w) {
  Ticari_Belge& belge = *w.belge;
  if (belge.kayitNo() <= 0) return;
  Connection& c = belge.connection();
  // Works on what is stored and saves no pending edit first. If a sent row exists it is the one
  // found, and its own Kayit_no, not the invoice's, is passed to the sender.
  const std::optional<Kayit> k = aktarilmisKayit(c, belge.kayitNo());
  if (!k) return;
  if (!k->gonderilmis()) {
    dialogs::warning(kGonderilmemis, kGonderimBasligi);
    return;
  }
  E_Fatura_Gonderici_Baslat(c, QStringLiteral("2"), k->no);
}

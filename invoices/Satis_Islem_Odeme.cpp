#include "invoices/Satis_Islem_Odeme.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/QueryLists.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Cari.h"
#include "invoices/Satis_Islem_Cek_Senet.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "invoices/Satis_Islem_Muhasebe.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DisplayFormat.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kEvet = QStringLiteral("EVET");
// Islem_Tipi of the automatic rest row, which posts nothing.
const QString kKalanSatiri = QStringLiteral("*");

// The group of a movement's amounts the second row of a payment moves.
enum class Hesap { Cari, Kasa, Banka };

// What a payment kind (Kapali_Fatura.Islem_Turu) means to the invoice.
struct Odeme_Kurali {
  QString tur;
  // The prefix of the Cari row a payment of the kind writes besides "Z";
  // empty for a cheque or note, which posts through the linked slip.
  QString onek;
  // The amounts that row moves, the column of the payment row it moves
  // (Tutar, or what the bank pays in), and whether a purchase side's cash
  // falls due on the invoice's date instead of the row's due date.
  Hesap hesap = Hesap::Cari;
  QString tutarAlani;
  bool alisBaslikTarihli = false;
  // The mark CekSenet takes at the save; empty: left as it is.
  QString cekSenet;
  // Tutar and Doviz are required (else PortFoy).
  bool tutarli = false;
  // The document columns are emptied at the save (cash and open account).
  bool belgesiz = false;
  // A card payment: the amounts follow the charge and the commissions.
  bool kart = false;
  // The account row carries the bank of the card payment and no cash desk.
  bool bankali = false;

  bool cekSenetTuru() const { return onek.isEmpty(); }
};

const std::vector<Odeme_Kurali>& odemeKurallari() {
  static const std::vector<Odeme_Kurali> kurallar = [] {
    const QString tutar = QStringLiteral("Tutar");
    std::vector<Odeme_Kurali> k;
    k.push_back({Tur_Nakit, QStringLiteral("N"), Hesap::Kasa, tutar, true, {}, true, true, false, false});
    k.push_back({Tur_Acik_Hesap, QStringLiteral("K"), Hesap::Cari, tutar, false, {}, true, true, false, false});
    k.push_back({Tur_Visa, QStringLiteral("Vi"), Hesap::Banka, QStringLiteral("Banka_Yatan"), false, Tur_Visa, true,
                 false, true, true});
    k.push_back(
        {Tur_Mail_Order, QStringLiteral("MAO"), Hesap::Cari, tutar, false, Tur_Mail_Order, false, false, true, false});
    const QString cek = QStringLiteral("Çek"), senet = QStringLiteral("Senet");
    for (const auto& [tur, isaret] : {std::pair{Islem_Cek_Alinmasi, cek}, std::pair{Islem_Senet_Alinmasi, senet},
                                      std::pair{Islem_Cek_Verilmesi, cek}, std::pair{Islem_Senet_Verilmesi, senet}})
      k.push_back({tur, {}, Hesap::Cari, tutar, false, isaret, false, false, false, false});
    return k;
  }();
  return kurallar;
}

const Odeme_Kurali* odemeKurali(const QString& tur) {
  for (const Odeme_Kurali& k : odemeKurallari())
    if (k.tur == tur) return &k;
  return nullptr;
}

// The kind a typed text stands for, letters compared the Turkish way
// ("nakit", "AÇIK HESAP"); nullptr for a text outside the eight.
const Odeme_Kurali* yazilanKural(const QString& yazilan) {
  static const QLocale turkce(QLocale::Turkish, QLocale::Turkey);
  const QString aranan = turkce.toLower(yazilan.trimmed());
  for (const Odeme_Kurali& k : odemeKurallari())
    if (turkce.toLower(k.tur) == aranan) return &k;
  return nullptr;
}

// The refusal of a payment kind outside the eight, naming the column.
UserError turReddi(const QString& tur) {
  return UserError(QStringLiteral("'%1' Geçerli Bir Ödeme Türü Değil...!").arg(tur), QStringLiteral("İşlem Türü"));
}

// The header's kind rule when the kind is an invoice that posts to an
// account side, else nullptr.
const Islem_Turu_Kurali* faturaTuru(Ticari_Belge& belge) {
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
  return tur && tur->fatura && tur->cariTarafi != CariTarafi::Yok ? tur : nullptr;
}

// Payments post while the profile posts to the account and the invoice is
// not cancelled.
bool odemelerIslenir(Ticari_Belge& belge) { return belge.profil().Cari_Entegre == kTrue && !belge.iptal(); }

// The payment row's key as the Cari keys write it; empty for a row not saved.
QString satirNo(Dataset& k) {
  const double n = numberOf(k, QStringLiteral("Kayit_No"));
  return n > 0 ? QString::number(std::llround(n)) : QString();
}

// Sets a side's amount and its local twin.
void yan(Dataset& c, const QString& sutun, double tutar, double tl) {
  c.field(sutun).setValue(tutar);
  c.field(sutun + QStringLiteral("_TL")).setValue(tl);
}

QString hesapAdi(Hesap h) {
  switch (h) {
    case Hesap::Kasa: return QStringLiteral("Kasa");
    case Hesap::Banka: return QStringLiteral("Banka");
    case Hesap::Cari: break;
  }
  return QStringLiteral("Cari");
}

// The currency column of a group: Kur for the account's own amounts.
QString kurSutunu(Hesap h) { return h == Hesap::Cari ? QStringLiteral("Kur") : hesapAdi(h) + QStringLiteral("_Kur"); }

// One of the payment row's movements: "Z" (zSatiri), which settles the
// invoice on the account in the invoice's currency, or the kind's own row.
void hareketDoldur(Fatura_Belgesi& f, const Islem_Turu_Kurali& tur, const Odeme_Kurali& kural, Dataset& c,
                   bool zSatiri) {
  Ticari_Belge& belge = f.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& k = f.TableKapali_Fatura;
  const bool satis = tur.cariTarafi == CariTarafi::Satis;
  // The invoice's own side ("Borc" on a sale, which debits the account)
  // and the other one, which a payment settles.
  const QString bu = satis ? QStringLiteral("Borc") : QStringLiteral("Alacak");
  const QString karsi = satis ? QStringLiteral("Alacak") : QStringLiteral("Borc");
  for (const char* grup : {"Cari", "Kasa", "Kredi", "Banka"})
    for (const char* y : {"_Borc", "_Alacak"}) yan(c, QLatin1String(grup) + QLatin1String(y), 0, 0);
  Cari_Diger_Yanlari_Sifirla(c);
  const QString doviz = textOf(k, QStringLiteral("Doviz"));
  if (zSatiri) {
    const QString kur = textOf(h, QStringLiteral("Kalan_Kur"));
    const double tutar = numberOf(k, QStringLiteral("Donusen_Tutar"));
    yan(c, QStringLiteral("Cari_") + karsi, tutar, yerel(belge, kur, tutar));
    c.field(QStringLiteral("Kur")).setValue(kur);
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(h, QStringLiteral("Kalan_Vade_Tar")));
    c.field(QStringLiteral("Alt_Table")).setValue(numberOf(k, QStringLiteral("Kayit_No")));
  } else {
    const double tutar = numberOf(k, kural.tutarAlani);
    yan(c, hesapAdi(kural.hesap) + QLatin1Char('_') + bu, tutar, yerel(belge, doviz, tutar));
    c.field(kurSutunu(kural.hesap)).setValue(doviz);
    c.field(QStringLiteral("Vade_Tar"))
        .setValue(kural.alisBaslikTarihli && !satis ? valueOf(h, QStringLiteral("Tarih"))
                                                    : valueOf(k, QStringLiteral("Vade")));
  }
  c.field(QStringLiteral("Tarih")).setValue(valueOf(k, QStringLiteral("Tarih")));
  c.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
  setIfPresent(c, QStringLiteral("Kasa_Kodu"),
               kural.bankali && !zSatiri ? QString() : textOf(h, QStringLiteral("Kasa_Kodu")));
  c.field(QStringLiteral("B_A")).setValue(tur.odemeBA);
  c.field(QStringLiteral("Odeme_Ces")).setValue(kural.tur);
  c.field(QStringLiteral("Islem_Turu")).setValue(tur.islemTuru);
  c.field(QStringLiteral("Fatura")).setValue(faturaNo(h));
  c.field(QStringLiteral("Personel")).setValue(textOf(h, QStringLiteral("Personel_No")));
  c.field(QStringLiteral("Ana_Table")).setValue(double(belge.kayitNo()));
  c.field(QStringLiteral("Alt_Hesap")).setValue(textOf(k, QStringLiteral("Islem_Tipi")));
  setIfPresent(c, QStringLiteral("Ana_Skont"), belge.kayitNo());
  setIfPresent(c, QStringLiteral("Alt_Skont"), 0);
  setIfPresent(c, QStringLiteral("Kap_Fat"), QStringLiteral("1"));
  c.field(QStringLiteral("Evrak_Turu")).setValue(textOf(h, QStringLiteral("Faturalandi")));
  const QVariant tlDeger = belgeKuru(belge, doviz);
  if (tlDeger.isValid()) c.field(QStringLiteral("TL_Deger")).setValue(tlDeger);
  const bool banka = kural.bankali && !zSatiri;
  c.field(QStringLiteral("Banka")).setValue(banka ? textOf(k, QStringLiteral("Banka")) : QString());
  c.field(QStringLiteral("Sube")).setValue(banka ? textOf(k, QStringLiteral("Sube")) : QString());
  c.field(QStringLiteral("Hesap_No")).setValue(banka ? textOf(k, QStringLiteral("Hesap_No_1")) : QString());
  for (const char* s : {"K_Kart_No", "Kesideci", "Keside_Yeri"}) c.field(QLatin1String(s)).setValue(QString());
}

// The movements of a non-cheque payment row n of the kind: "Z" and its own.
void hareketleriSil(const Odeme_Kurali& kural, const QString& n) {
  hareketSil(QStringLiteral("Z") + n);
  hareketSil(kural.onek + n);
}

// A refusal on the notice panel, shown once the save's transaction ended;
// the save, edit or delete stops.
[[noreturn]] void reddet(const QString& metin, const QString& baslik) {
  afterSave([metin, baslik] { notice(metin, baslik); });
  abortOperation();
}
// The same for a save, naming the field the window puts the typing
// position on.
[[noreturn]] void reddet(Fatura_Belgesi& f, const char* alan, const QString& metin, const QString& baslik) {
  f.Odeme_Reddedilen_Alan = QLatin1String(alan);
  reddet(metin, baslik);
}

// The kind rule: which fields a row of the kind must have.
void gerekliAlanlar(Dataset& d, const Odeme_Kurali* kural) {
  const bool tutarli = kural && kural->tutarli;
  d.field(QStringLiteral("Tutar")).required = tutarli;
  d.field(QStringLiteral("Doviz")).required = tutarli;
  d.field(QStringLiteral("PortFoy")).required = !tutarli;
}

// The window's state of the payment rows that their own saves can change
// on the way (a rest row written in between takes its own snapshot).
struct Onceki_Odeme {
  QString tur, muhasebe, kurus;
};
Onceki_Odeme onceki(const Fatura_Belgesi& f) {
  return {f.Onceki_Odeme_Turu, f.Onceki_Muhasebe_Kodu, f.Onceki_Krs_Muhs_Kodu};
}
void geriKoy(Fatura_Belgesi& f, const Onceki_Odeme& o) {
  f.Onceki_Odeme_Turu = o.tur;
  f.Onceki_Muhasebe_Kodu = o.muhasebe;
  f.Onceki_Krs_Muhs_Kodu = o.kurus;
}

// Reads the payment rows again and stands on row kayit; false when it is
// gone.
bool yenidenBul(Dataset& d, const QVariant& kayit) {
  d.disableControls();
  struct Serbest {
    Dataset& d;
    ~Serbest() { d.enableControls(); }
  } serbest{d};
  d.requery();
  return kayit.isValid() && !kayit.isNull() && d.locate(QStringLiteral("Kayit_No"), kayit);
}

// The card of the current cheque or note row, read again when shown.
void portfoyuYenile(Fatura_Belgesi& f) {
  if (f.ADOQueryPortfoy.active()) f.ADOQueryPortfoy.requery();
}

void yeniSatir(Fatura_Belgesi& f, Dataset& d) {
  Dataset& h = f.belge.TableSatis_Isl_Irs;
  d.field(QStringLiteral("Islem_No")).setValue(f.belge.kayitNo());
  d.field(QStringLiteral("Doviz")).setValue(textOf(h, QStringLiteral("Kalan_Kur")));
  d.field(QStringLiteral("Islem_Turu")).setValue(Tur_Acik_Hesap);
  const QDateTime bugun(QDate::currentDate(), QTime(0, 0));
  d.field(QStringLiteral("Tarih")).setValue(bugun);
  d.field(QStringLiteral("Vade")).setValue(bugun);
  d.field(QStringLiteral("Islem_Tipi")).setValue(QString());
  for (const char* s : {"Visa_Kom", "Must_Kom", "Banka_Yatan"}) setIfPresent(d, QLatin1String(s), 0.0);
  setIfPresent(d, QStringLiteral("Mail_Order"), QStringLiteral("0"));
  d.field(QStringLiteral("Cari_Kod")).setValue(QString());
  geriKoy(f, {});
}

// The over-payment check: the ordinary rows (the rest row "*" aside), this
// one with its new amount, may not pay more than the invoice leaves open,
// both in local money. A first row is checked against nothing paid yet.
void fazlaOdemeKontrol(Fatura_Belgesi& f, Dataset& d) {
  Ticari_Belge& belge = f.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  QString sql = QStringLiteral(
      "Select Sum(TLTutar) From Kapali_Fatura Where Islem_No = :no And Coalesce(Islem_Tipi, '') <> :tip");
  SqlParams p{{QStringLiteral("no"), belge.kayitNo()}, {QStringLiteral("tip"), kKalanSatiri}};
  const double kayit = numberOf(d, QStringLiteral("Kayit_No"));
  if (kayit > 0) {
    sql += QStringLiteral(" And Kayit_No <> :kayit");
    p.push_back({QStringLiteral("kayit"), qint64(std::llround(kayit))});
  }
  const double digerleri = belge.connection().scalar(sql, p).toDouble();
  const double acik = yerel(belge, textOf(h, QStringLiteral("Kalan_Kur")), numberOf(h, QStringLiteral("Kalan_Miktar")));
  if (acik - (digerleri + numberOf(d, QStringLiteral("TLTutar"))) < -0.001)
    reddet(f, "Tutar", QStringLiteral("Girilen Tutar Evrak Kalan Bedelinden Daha Yüksek...!"),
           QStringLiteral("Yüksek Bedel"));
}

// While the profile keeps the invoice's voucher, each part of a row the
// voucher carries needs its account: the part the bank does not pay needs
// Muhasebe_Kodu, the bank's part of a card row Krs_Muhs_Kodu (or the
// voucher would post it to no account and stand unbalanced). A cash row
// without a code takes the cash desk's account, an open-account row the
// invoice's own.
void odemeKodlari(Fatura_Belgesi& f, Dataset& d) {
  Ticari_Belge& belge = f.belge;
  if (belge.profil().Muhasebe_Enteg != QLatin1String("True")) return;
  Dataset& h = belge.TableSatis_Isl_Irs;
  const QString tur = textOf(d, QStringLiteral("Islem_Turu"));
  const auto bos = [&d](const char* alan) { return textOf(d, QLatin1String(alan)).trimmed().isEmpty(); };
  if (bos("Muhasebe_Kodu")) {
    const char* varsayilan = tur == Tur_Nakit ? "Kasa_Muh_Kod" : tur == Tur_Acik_Hesap ? "Muh_Kod" : nullptr;
    if (varsayilan) setIfPresent(d, QStringLiteral("Muhasebe_Kodu"), textOf(h, QLatin1String(varsayilan)));
  }
  const double banka =
      belge.Belge_Doviz_Cevir(Yerel_Para_Kodu, textOf(d, QStringLiteral("Doviz")), numberOf(d, QStringLiteral("Banka_Yatan")));
  const QString eksik = QStringLiteral("Muhasebe Kod Eksikliği");
  if (std::fabs(numberOf(d, QStringLiteral("TLTutar")) - banka) > 1e-9 && bos("Muhasebe_Kodu"))
    reddet(f, "Muhasebe_Kodu", QStringLiteral("Satır İçin Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"), eksik);
  if (std::fabs(banka) > 1e-9 && bos("Krs_Muhs_Kodu"))
    reddet(f, "Krs_Muhs_Kodu", QStringLiteral("Satır İçin Karşı Muhasebe Kodunu Belirtmeden Kaydedemezsiniz...!"),
           eksik);
}

void kaydedilecek(Fatura_Belgesi& f, Dataset& d) {
  Ticari_Belge& belge = f.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  f.Odeme_Reddedilen_Alan.clear();
  const QString tur = textOf(d, QStringLiteral("Islem_Turu"));
  const Odeme_Kurali* kural = odemeKurali(tur);
  // A kind outside the eight would post nothing and leave the row's
  // fields unchecked (an empty one is refused as a required field).
  if (!kural && !tur.trimmed().isEmpty()) {
    f.Odeme_Reddedilen_Alan = QStringLiteral("Islem_Turu");
    throw turReddi(tur);
  }
  // The required fields follow the kind the row has now, whichever row
  // changed its kind last.
  gerekliAlanlar(d, kural);
  // A cheque or note row without its document is not saved.
  if (kural && kural->cekSenetTuru() && textOf(d, QStringLiteral("PortFoy")).trimmed().isEmpty()) {
    f.Odeme_Reddedilen_Alan = QStringLiteral("PortFoy");
    abortOperation();
  }
  if (kural && kural->belgesiz) {
    for (const char* s : {"Evrak_Turu", "PortFoy", "Hesap_No", "Banka", "Sube", "Hesap_No_1"})
      d.field(QLatin1String(s)).setValue(QString());
    d.field(QStringLiteral("Cek_Senet_Numara")).clear();
  }
  if (kural && !kural->cekSenet.isEmpty()) d.field(QStringLiteral("CekSenet")).setValue(kural->cekSenet);
  d.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
  if (kural && kural->kart) {
    // A card row without the amount charged is charged what it pays.
    if (valueOf(d, QStringLiteral("Cekilen_Tutar")).isNull())
      d.field(QStringLiteral("Cekilen_Tutar")).setValue(numberOf(d, QStringLiteral("Tutar")));
    const double cekilen = numberOf(d, QStringLiteral("Cekilen_Tutar"));
    d.field(QStringLiteral("Banka_Yatan")).setValue(cekilen - numberOf(d, QStringLiteral("Visa_Kom")) * cekilen / 100);
    d.field(QStringLiteral("Tutar")).setValue(cekilen - numberOf(d, QStringLiteral("Must_Kom")) * cekilen / 100);
  }
  const QString doviz = textOf(d, QStringLiteral("Doviz"));
  const double tutar = numberOf(d, QStringLiteral("Tutar"));
  // A currency without the invoice's rate is refused by the conversion.
  f.Odeme_Reddedilen_Alan = QStringLiteral("Doviz");
  d.field(QStringLiteral("TLTutar")).setValue(belge.Belge_Doviz_Cevir(Yerel_Para_Kodu, doviz, tutar));
  d.field(QStringLiteral("Donusen_Tutar"))
      .setValue(belge.Belge_Doviz_Cevir(textOf(h, QStringLiteral("Kalan_Kur")), doviz, tutar));
  f.Odeme_Reddedilen_Alan.clear();
  // The rest row is made from the others and is never refused by them.
  if (textOf(d, QStringLiteral("Islem_Tipi")) != kKalanSatiri) fazlaOdemeKontrol(f, d);
  odemeKodlari(f, d);
}

void kaydedildi(Fatura_Belgesi& f, Dataset& d) {
  const Onceki_Odeme eski = onceki(f);
  const QVariant kayit = valueOf(d, QStringLiteral("Kayit_No"));
  const bool kalanSatiri = textOf(d, QStringLiteral("Islem_Tipi")) == kKalanSatiri;
  if (!yenidenBul(d, kayit)) {
    afterCommit([] {
      dialogs::warning(QStringLiteral("Kapalı Fatura Tablosunu Lütfen Kontrol Ediniz...!"), QStringLiteral("Kontrol"));
    });
    return;
  }
  portfoyuYenile(f);
  // A new kind: what the old one posted goes first.
  if (!eski.tur.isEmpty() && eski.tur != textOf(d, QStringLiteral("Islem_Turu"))) Odeme_Kaydini_Geri_Al(f, eski.tur);
  if (f.Odeme_Toplu_Islem != kEvet && !kalanSatiri) Kalan_Satiri_Guncelle(f);
  geriKoy(f, eski);
  if (!yenidenBul(d, kayit)) return;
  Odeme_Muhasebe_Sonrasi(f);
  if (yenidenBul(d, kayit)) Odeme_Isle(f);
}

// A card row paid by instalments, or a mail-order row the mail-order
// windows processed (a row without a state counts as new), takes no change.
bool kartKilitli(Dataset& d) {
  const QString tur = textOf(d, QStringLiteral("Islem_Turu"));
  if (tur == Tur_Visa)
    return textOf(d, QStringLiteral("Evrak_Turu")) != Tur_Mail_Order &&
           numberOf(d, QStringLiteral("Taksit_Sayisi")) > 0;
  if (tur == Tur_Mail_Order) {
    const QString durum = textOf(d, QStringLiteral("Mail_Order"));
    return !durum.isEmpty() && durum != QLatin1String("0");
  }
  return false;
}

const QString kKartKilidi =
    QStringLiteral("Taksitli Visa ve Kullanılan Mail Order İşlemlerinde Değiştirme İşlemi Yapamazsınız...!");
const QString kKartKilidiBaslik = QStringLiteral("Visa-Mail Order");
const QString kKullanilmis = QStringLiteral("İşlem Yapmak İstediğiniz Kayıt Kullanılmıştır...!");
const QString kKullanilmisBaslik = QStringLiteral("Kayıt Silinemez");

void duzenlenecek(Fatura_Belgesi& f, Dataset& d) {
  if (kartKilitli(d)) reddet(kKartKilidi, kKartKilidiBaslik);
  if (Odeme_Kullanildi_Mi(f)) reddet(kKullanilmis, kKullanilmisBaslik);
  f.Onceki_Odeme_Turu = textOf(d, QStringLiteral("Islem_Turu"));
  f.Onceki_Muhasebe_Kodu = textOf(d, QStringLiteral("Muhasebe_Kodu"));
  f.Onceki_Krs_Muhs_Kodu = textOf(d, QStringLiteral("Krs_Muhs_Kodu"));
}

void silinecek(Fatura_Belgesi& f, Dataset& d) {
  const QString tur = textOf(d, QStringLiteral("Islem_Turu"));
  if (f.Odeme_Toplu_Islem != kEvet && (tur == Tur_Visa || tur == Tur_Mail_Order) &&
      numberOf(d, QStringLiteral("Taksit_Sayisi")) > 0)
    reddet(kKartKilidi, kKartKilidiBaslik);
  if (Odeme_Kullanildi_Mi(f)) reddet(kKullanilmis, kKullanilmisBaslik);
  // A deleted row takes its postings along, whatever the profile says now.
  Odeme_Kaydini_Geri_Al(f, tur);
  f.Onceki_Muhasebe_Kodu = textOf(d, QStringLiteral("Muhasebe_Kodu"));
  f.Onceki_Krs_Muhs_Kodu = textOf(d, QStringLiteral("Krs_Muhs_Kodu"));
}

void silindi(Fatura_Belgesi& f) {
  const Onceki_Odeme eski = onceki(f);
  portfoyuYenile(f);
  if (f.Odeme_Toplu_Islem != kEvet) Kalan_Satiri_Guncelle(f);
  geriKoy(f, eski);
  Odeme_Silme_Muhasebe(f);
}

// The payment rows' keys and kinds, in their order.
QVector<QPair<QVariant, QString>> satirlar(Dataset& k) {
  QVector<QPair<QVariant, QString>> r;
  for (k.first(); !k.eof(); k.next())
    r.append({valueOf(k, QStringLiteral("Kayit_No")), textOf(k, QStringLiteral("Islem_Turu"))});
  return r;
}

}  // namespace

void Odeme_Olaylarini_Bagla(Fatura_Belgesi& f) {
  Dataset& k = f.TableKapali_Fatura;
  k.field(QStringLiteral("Islem_Turu")).required = true;
  // The required fields named in a refusal by their columns' captions.
  const struct {
    const char *alan, *baslik;
  } basliklar[] = {{"Islem_Turu", "İşlem Türü"}, {"Tutar", "Tutar"}, {"Doviz", "Döviz"}, {"PortFoy", "Evrak No"}};
  for (const auto& b : basliklar) k.field(QLatin1String(b.alan)).displayLabel = QString::fromUtf8(b.baslik);
  k.onNewRecord = [&f](Dataset& d) { yeniSatir(f, d); };
  // The kind is one of the eight, typed (in any case) or picked; another
  // text is refused at the cell, which keeps the kind it had.
  k.field(QStringLiteral("Islem_Turu")).onValidate = [&f](Field& alan) {
    const QString yazilan = alan.asString();
    if (yazilan.trimmed().isEmpty() || yazilanKural(yazilan)) return;
    f.Odeme_Reddedilen_Alan = QStringLiteral("Islem_Turu");
    throw turReddi(yazilan);
  };
  k.field(QStringLiteral("Islem_Turu")).onChange = [](Field& alan) {
    const Odeme_Kurali* kural = yazilanKural(alan.asString());
    // Stored as the kind is spelled.
    if (kural && alan.asString() != kural->tur) alan.setValue(kural->tur);
    gerekliAlanlar(alan.dataset(), kural);
  };
  k.field(QStringLiteral("PortFoy")).onChange = [&f](Field& alan) {
    const Odeme_Kurali* kural = odemeKurali(textOf(alan.dataset(), QStringLiteral("Islem_Turu")));
    if (kural && kural->cekSenetTuru()) Portfoy_Bilgisi_Al(f);
  };
  k.beforePost = [&f](Dataset& d) { kaydedilecek(f, d); };
  k.afterPost = [&f](Dataset& d) { kaydedildi(f, d); };
  k.beforeEdit = [&f](Dataset& d) { duzenlenecek(f, d); };
  k.afterEdit = [&f](Dataset& d) {
    if (Odeme_Kullanildi_Mi(f)) d.cancel();
  };
  k.beforeDelete = [&f](Dataset& d) { silinecek(f, d); };
  k.afterDelete = [&f](Dataset&) { silindi(f); };
  Field& yasi = k.addCalculatedField(QStringLiteral("Yasi"), FieldType::Float);
  yasi.displayFormat = QStringLiteral("#,##0' Gün'");
  k.onCalcFields = [&f](Dataset& d) {
    const QDateTime vade = d.field(QStringLiteral("Vade")).asDateTime();
    const QDateTime tarih = valueOf(f.belge.TableSatis_Isl_Irs, QStringLiteral("Tarih")).toDateTime();
    d.field(QStringLiteral("Yasi"))
        .setValue(vade.isValid() && tarih.isValid() ? QVariant(tarih.msecsTo(vade) / 86400000.0) : QVariant());
  };
  Odeme_Muh_Kod_Alanlarini_Bagla(f.belge, k);
}

bool Odeme_Kullanildi_Mi(Fatura_Belgesi& f, const QString& sessiz) {
  Dataset& k = f.TableKapali_Fatura;
  if (!k.active() || k.isEmpty()) return false;
  const QString tur = textOf(k, QStringLiteral("Islem_Turu"));
  const Odeme_Kurali* kural = odemeKurali(tur);
  if (!kural) return false;
  if (kural->cekSenetTuru()) return Cek_Senet_Kullanildi_Mi(f, sessiz);
  if (tur != Tur_Mail_Order || textOf(k, QStringLiteral("Mail_Order")) != QLatin1String("2")) return false;
  afterSave([] {
    dialogs::warning(QStringLiteral("İşlem Yapmak İstediğiniz Mail Order Kullanılmıştır...!"),
                     QStringLiteral("Kullanılan Mail Order"));
  });
  return true;
}

void Odeme_Isle(Fatura_Belgesi& f) {
  Dataset& k = f.TableKapali_Fatura;
  if (!k.active() || k.isEmpty() || !odemelerIslenir(f.belge)) return;
  const Odeme_Kurali* kural = odemeKurali(textOf(k, QStringLiteral("Islem_Turu")));
  if (!kural) return;
  if (kural->cekSenetTuru())
    Cek_Senet_Isle(f);
  else
    Odeme_Cari_Isle(f);
}

void Odeme_Cari_Isle(Fatura_Belgesi& f) {
  Dataset& k = f.TableKapali_Fatura;
  if (!k.active() || k.isEmpty()) return;
  const Islem_Turu_Kurali* tur = faturaTuru(f.belge);
  const Odeme_Kurali* kural = odemeKurali(textOf(k, QStringLiteral("Islem_Turu")));
  const QString n = satirNo(k);
  if (!tur || !kural || kural->cekSenetTuru() || n.isEmpty()) return;
  // A row without an amount above 0, and the rest row, have no movements.
  if (numberOf(k, QStringLiteral("Tutar")) <= 0 || textOf(k, QStringLiteral("Islem_Tipi")) == kKalanSatiri) {
    hareketleriSil(*kural, n);
    return;
  }
  hareketYaz(QStringLiteral("Z") + n, [&](Dataset& c) { hareketDoldur(f, *tur, *kural, c, true); });
  hareketYaz(kural->onek + n, [&](Dataset& c) { hareketDoldur(f, *tur, *kural, c, false); });
}

void Odeme_Kaydini_Geri_Al(Fatura_Belgesi& f, const QString& tur) {
  const Odeme_Kurali* kural = odemeKurali(tur);
  if (!kural) return;
  if (kural->cekSenetTuru()) {
    Cek_Senet_Kaydini_Geri_Al(f, tur);
    return;
  }
  Dataset& k = f.TableKapali_Fatura;
  if (!k.active() || k.isEmpty()) return;
  const QString n = satirNo(k);
  if (!n.isEmpty()) hareketleriSil(*kural, n);
}

void Cari_Diger_Yanlari_Sifirla(Dataset& c) {
  for (const char* grup : {"Cek", "Senet", "AcikHesap"})
    for (const char* y : {"_Borc", "_Alacak"}) yan(c, QLatin1String(grup) + QLatin1String(y), 0, 0);
}

void Odeme_Baslik_Sonrasi(Fatura_Belgesi& f) {
  Ticari_Belge& belge = f.belge;
  // A company database without the payment table has no payment rows.
  if (!faturaTuru(belge) || belge.kayitNo() <= 0 || !belge.connection().hasTable(QStringLiteral("Kapali_Fatura")) ||
      !belge.odemeSatiriVar())
    return;
  Dataset& k = f.TableKapali_Fatura;
  k.active() ? k.requery() : k.open();
  Kalan_Satiri_Guncelle(f);
  const Ticari_Belge::Baslik_Onceki& eski = belge.baslikOnceki();
  const bool cariEntegre = belge.profil().Cari_Entegre == kTrue;
  const bool iptal = belge.iptal();
  const bool ac = cariEntegre && !iptal && (eski.Cari_Entegre != kTrue || eski.Kalan_Banka == kTrue);
  const bool kapat = !(cariEntegre && !iptal) &&
                     ((eski.Cari_Entegre == kTrue && !cariEntegre) || (eski.Kalan_Banka != kTrue && iptal));
  if (!ac && !kapat) return;
  k.requery();
  const QVariant yerinde = k.isEmpty() ? QVariant() : valueOf(k, QStringLiteral("Kayit_No"));
  for (const auto& [kayit, tur] : satirlar(k)) {
    if (!k.locate(QStringLiteral("Kayit_No"), kayit)) continue;
    if (ac)
      Odeme_Isle(f);
    else
      Odeme_Kaydini_Geri_Al(f, tur);
  }
  if (yerinde.isValid()) k.locate(QStringLiteral("Kayit_No"), yerinde);
}

QStringList Odeme_Turleri() {
  QStringList turler;
  for (const Odeme_Kurali& k : odemeKurallari()) turler << k.tur;
  return turler;
}

QString Yasi_Metni(double gun) { return displayformat::formatNumber(QStringLiteral("#,##0' Gün'"), gun); }

// Line entry of the open document: what a new line takes from its header
// and the settings, the guards before a line is inserted, the position of a
// line inserted between two others, and what follows a typed stock code,
// barcode, unit, shelf, option period or fuel and volume value.
#include <cmath>

#include <QDialog>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "data/Bilesik_Urun.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Donusum.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Satir_Hesapla.h"
#include "data/StockPick.h"
#include "data/Ticari_Belge.h"
#include "data/Yuvarla.h"
#include "platform/Dialogs.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kYuzde = QStringLiteral("%");

// The stock card's columns of a price level ("Satış Fiyatı1" .. "Satış
// Fiyatı4"): price, VAT mode, currency, VAT rate. 0 for a name that is no
// level.
int fiyatSeviyesi(const QString& ad) {
  for (int i = 1; i <= 4; ++i)
    if (ad == QStringLiteral("Satış Fiyatı%1").arg(i)) return i;
  return 0;
}
struct SeviyeSutunlari {
  QString fiyat, kdvDahil, kur, kdvOrani;
};
SeviyeSutunlari seviyeSutunlari(int seviye) {
  if (seviye <= 1)
    return {QStringLiteral("Satis_Fiyat1"), QStringLiteral("Kdv_Durum"), QStringLiteral("Satis_Kur1"),
            QStringLiteral("Kdv_Orani")};
  const QString n = QString::number(seviye);
  return {QStringLiteral("Satis_Fiyat") + n, QStringLiteral("Kdv_Durum") + n, QStringLiteral("Satis_Kur") + n,
          QStringLiteral("Kdv_Orani") + n};
}


// A snapshot of the stock card's current row: the unit lookups of the fill
// move DataModule2->TableStok, the fill reads the card it started with.
class Kart {
 public:
  explicit Kart(Dataset& stok) {
    for (Field* f : stok.fields()) values_.insert(f->fieldName().toLower(), f->value());
  }
  QString text(const char* name) const { return values_.value(QString::fromLatin1(name).toLower()).toString(); }
  QString text(const QString& name) const { return values_.value(name.toLower()).toString(); }
  double number(const char* name) const { return values_.value(QString::fromLatin1(name).toLower()).toDouble(); }
  double number(const QString& name) const { return values_.value(name.toLower()).toDouble(); }
  QVariant value(const char* name) const { return values_.value(QString::fromLatin1(name).toLower()); }

 private:
  QHash<QString, QVariant> values_;
};

// The rule of the document's kind: the header's, else the kind the document
// was opened for.
const Islem_Turu_Kurali* belgeKurali(const Dataset& h, const QString& acilisTuru) {
  QString tur = h.active() ? h.value(QStringLiteral("Islem_Turu")).toString() : QString();
  if (tur.isEmpty()) tur = acilisTuru;
  return islemTuruKurali(tur);
}

}  // namespace

// ---------------------------------------------------------------------------
// New lines

bool Ticari_Belge::motorYaziyor() const {
  for (int i = 0; i < kBelgeIslemiSayisi; ++i)
    if (i != int(Belge_Islemi::Satir_Doldurma) && i != int(Belge_Islemi::Kullanici) && running_[size_t(i)] > 0)
      return true;
  return false;
}

void Ticari_Belge::Satir_Ekle_Oncesi() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  // A line needs its document; a header being typed is not empty: the save
  // below writes it first. What stops the line is named, unless the header's
  // save said it already.
  if (!h.active() || (h.isEmpty() && !h.editing()))
    throw UserError(QStringLiteral("Belge Bilgilerini Lütfen Giriniz...!"), QStringLiteral("Belge Bilgisi"));
  if (!motorYaziyor()) saveHeaderBeforeLine();
  refuseWhenCancelled();
  if (Araya_Sira_No == 0) {
    if (s.isEmpty()) {
      Son_Sira_No = 0;
    } else {
      // Standing on the last line already (the line just saved), the
      // new line follows it without moving: its panels and extension row
      // are not read again for the line the new one replaces at once.
      if (s.restToRead() || s.recNo() != s.recordCount()) s.last();
      Son_Sira_No = numberOf(s, QStringLiteral("Sira_Numarasi"));
    }
  }
}

void Ticari_Belge::saveHeaderBeforeLine() {
  if (Baslik_Cari_Eksik())
    throw UserError(QStringLiteral("Müşteri Bilgilerini Lütfen Giriniz...!"), QStringLiteral("Müşteri Bilgisi"));
  if (!Baslik_Kaydet_Kontrol()) abortOperation();
}

void Ticari_Belge::Yeni_Satir_Varsayilanlari() {
  Dataset& h = TableSatis_Isl_Irs;
  Dataset& s = TableSatis_Alt_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) abortOperation();
  if (Onay_Bekliyor()) abortOperation();
  girisKodu_.clear();
  auto set = [&s](const char* name, const QVariant& v) { setIfPresent(s, QLatin1String(name), v); };

  set("Musteri_No", valueOf(h, QStringLiteral("Musteri_No")));
  const QDate tarih = valueOf(h, QStringLiteral("Tarih")).toDate();
  set("Tarih", valueOf(h, QStringLiteral("Tarih")));
  set("Ay", tarih.isValid() ? TDataModule1::Ay_Kodu(tarih) : QString());
  QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = islemTuru_;
  set("Islem_Turu", tur);
  set("Kalan_Miktar", 1.0);
  const QString masraf = setting(QStringLiteral("Masraf"));
  for (const char* name : {"Masraf_Turu", "Indirim_Turu", "Mas_Tur2", "Ind_Tur2"}) set(name, masraf);
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  const QString yerel = setting(QStringLiteral("Islem_Kur"));
  const QString fiyatKuru = kural && !kural->fiyatKurAyari.isEmpty() ? setting(kural->fiyatKurAyari) : yerel;
  const bool fatura = kural && kural->fatura;
  // An invoice line keeps a price currency it already has, unless its kind
  // names the currency.
  if (!fatura || !kural->fiyatKurAyari.isEmpty() || textOf(s, QStringLiteral("Fiyat_Kur")).isEmpty())
    set("Fiyat_Kur", fiyatKuru);
  for (const char* name : {"Masraf_Kur", "Mas_Dov2", "Ind_Dov2"}) set(name, yerel);
  if (fatura) {
    set("Indirim_Kur", yerel);
    set("Hacim_Birim", 1.0);
    set("Gaz_Base", 1.0);
    set("Gaz_Mik", 1.0);
    set("Personel", QString());
    set("Islem_Tarih", QDate::currentDate());
  }
  // A proforma's line is its salesperson's; an order's is dated with it, in
  // the warehouse and with the note of the line saved before it.
  if (kural && kural->satirPersoneliBaslikta) set("Personel", textOf(h, QStringLiteral("Personel_No")));
  if (kural && kural->islemTarihiBaslikta) set("Islem_Tarih", valueOf(h, QStringLiteral("Tarih")));
  if (kural && kural->sonDepoTakibi) {
    set("Depo", Son_Depo.isEmpty() ? Varsayilan_Depo_Kodu : Son_Depo);
    set("Aciklama2", Son_Aciklama2);
  }
  set("Iade", 0.0);
  set("Opsiyon", valueOf(h, QStringLiteral("Mus_Opsiyon")));
  set("Opsiyon_Turu", textOf(h, QStringLiteral("Mus_Opsiyon_Tur")));
  if (Araya_Sira_No == 0) set("Sira_Numarasi", Son_Sira_No + 1);
  Satir_Durumu = QStringLiteral("Yeni");
  // An invoice moves stock only when its profile integrates stock, and a
  // cancelled one moves none; an order or proforma never does.
  const bool stoksuz =
      kural && (kural->stokTutmaz || (kural->fatura && (profil().Stok_Entegre != kTrue || iptal())));
  set("Stok", stoksuz ? QStringLiteral("HAYIR") : QStringLiteral("EVET"));
  set("Islem_Tip", kural ? kural->islemTip : QString());
}

double Ticari_Belge::Araya_Sira(double a, double b) { return a == b ? 0 : (a + b) / 2; }

bool Ticari_Belge::Satir_Ekle() {
  if (!Baslik_Kaydet_Kontrol() || !Satir_Kaydet_Kontrol()) return false;
  Dataset& h = TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return false;
  TableSatis_Alt_Irs.append();
  return true;
}

bool Ticari_Belge::Araya_Satir_Ekle() {
  if (!Baslik_Kaydet_Kontrol()) return false;
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.active()) return false;
  if (s.editing()) {
    try {
      s.post();
    } catch (const Abort&) {
    }
    if (s.editing()) return false;
  }
  // The line above the current one; above the first line there is 0.
  const double a = s.isEmpty() ? 1 : numberOf(s, QStringLiteral("Sira_Numarasi"));
  double b = 0;
  if (!s.isEmpty() && s.recNo() > 1) {
    s.prior();
    b = numberOf(s, QStringLiteral("Sira_Numarasi"));
    s.next();
  }
  Araya_Sira_No = Araya_Sira(a, b);
  try {
    s.insert();
  } catch (...) {
    Araya_Sira_No = 0;
    throw;
  }
  setIfPresent(s, QStringLiteral("Sira_Numarasi"), Araya_Sira_No);
  Araya_Sira_No = 0;
  return true;
}

bool Ticari_Belge::Hizli_Barkod_Acik() const {
  QString tur =
      TableSatis_Isl_Irs.active() ? TableSatis_Isl_Irs.value(QStringLiteral("Islem_Turu")).toString() : QString();
  if (tur.isEmpty()) tur = islemTuru_;
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  if (!kural || kural->hizliSatisAlani.isEmpty() || !c_.hasTable(QStringLiteral("Hizli_Satis"))) return false;
  QSqlQuery& q = c_.run(QStringLiteral("Select * From Hizli_Satis"), {});
  bool acik = false;
  if (q.next()) {
    const int i = q.record().indexOf(kural->hizliSatisAlani);
    acik = i >= 0 && q.value(i).toString() == kTrue;
  }
  c_.release(q);
  return acik;
}

// ---------------------------------------------------------------------------
// The typed stock code

void Ticari_Belge::Mal_Kodu_Degisti() {
  Dataset& s = TableSatis_Alt_Irs;
  if (!s.editing()) return;
  Field& f = s.field(QStringLiteral("Mal_Kodu"));
  const QString yazilan = f.asString();
  if (yazilan == girisKodu_) return;
  if (yazilan.isEmpty()) {
    girisKodu_.clear();
    s.cancel();
    return;
  }
  // "ı" and "i" are Turkish letters whatever the locale says: I and İ.
  const QString kod = turkish::toUpper(yazilan);
  if (kod != yazilan) f.setValue(kod);
  girisKodu_ = kod;
  if (motorYaziyor() && !suruyor(Belge_Islemi::Toplu_Aktarim)) return;

  if (!DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"))) {
    Bilinmeyen_Kod(kod);
    return;
  }
  // A delivery note moves goods only; an invoice bills services as well.
  const Islem_Turu_Kurali* kural = belgeKurali(TableSatis_Isl_Irs, islemTuru_);
  if (!(kural && kural->fatura) && textOf(DataModule2->TableStok, QStringLiteral("Hizmet")) == kTrue) {
    notice(QStringLiteral("Hizmet İşlemini İrsaliyeye Kaydedemezsiniz"), QStringLiteral("Hizmet  İşlemi"), 1);
    girisKodu_.clear();
    f.setValue(QString());
    return;
  }
  {
    Islem doldurma(*this, Belge_Islemi::Satir_Doldurma);
    // A component line's code is set while this rule still runs for the
    // composite: its fill is called here.
    const auto bilesen = [this](const QString& bilesenKodu) {
      girisKodu_ = bilesenKodu;
      if (DataModule2->Stok_Bul(bilesenKodu, true, QStringLiteral("Mal_Kodu"))) Stoktan_Doldur(bilesenKodu);
    };
    // The component lines are one batch: the header takes their totals once.
    Toplu_Satirlar toplu(*this);
    if (Bilesik_Urun_Ekle(s, int(kayitNo()), 0, kod, 0, 0, 0, bilesen, [&toplu] { toplu.yaz(); })) return;
  }
  if (!s.editing()) return;
  DataModule2->Stok_Bul(kod, true, QStringLiteral("Mal_Kodu"));
  Stoktan_Doldur(kod);
}

void Ticari_Belge::Bilinmeyen_Kod(const QString& kod) {
  Dataset& s = TableSatis_Alt_Irs;
  dialogs::Answer cevap = dialogs::Answer::No;
  if (setting(QStringLiteral("Stok_Benzeri_Bul")) == QStringLiteral("False"))
    cevap = dialogs::question(kod + QStringLiteral(" Mal Koduna Rastlanamadı...! Eklemek İstermisiniz?"),
                              QStringLiteral("Olmayan Stok"), dialogs::Buttons::YesNoCancel);
  QString secilen;
  if (cevap == dialogs::Answer::No) {
    StockPick istek;
    istek.text = kod;
    istek.service = hizmetAramasi();
    const QStringList kodlar = pickStock(istek);
    if (!kodlar.isEmpty()) secilen = kodlar.first();
  } else if (cevap == dialogs::Answer::Yes) {
    WindowRequest r{QStringLiteral("TFormStokEkle")};
    r.showing = Showing::Modal;
    r.mode = QStringLiteral("Yeni");
    r.extra.insert(QStringLiteral("Mal_Kodu"), kod);
    r.askedBy = QStringLiteral("Ürün Ekle");
    QVariant kart;
    if (windows::exec(r, &kart) == QDialog::Accepted) secilen = kart.toString().isEmpty() ? kod : kart.toString();
  }
  if (secilen.isEmpty()) {
    girisKodu_.clear();
    if (s.editing()) s.cancel();
    return;
  }
  if (!s.editing()) s.edit();
  // The chosen card goes through the same rules as a typed code (a service
  // card is refused there), also when it is the code just typed.
  girisKodu_.clear();
  s.field(QStringLiteral("Mal_Kodu")).setValue(secilen);
  Mal_Kodu_Degisti();
}

bool Ticari_Belge::hizmetAramasi() const {
  const Islem_Turu_Kurali* kural = belgeKurali(TableSatis_Isl_Irs, islemTuru_);
  return kural && kural->hizmet;
}

QString Ticari_Belge::Satir_Deposu(const QString& kod) {
  Dataset& h = TableSatis_Isl_Irs;
  QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = islemTuru_;
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  if (setting(QStringLiteral("Depo_Kontrolu")) != kTrue || !kural || !kural->depoOncelikli)
    return textOf(h, QStringLiteral("Depo"));
  // An invoice's line takes the user's own warehouse first.
  if (kural->fatura && !Varsayilan_Depo_Kodu.isEmpty()) return Varsayilan_Depo_Kodu;
  if (!c_.column(QStringLiteral("Depo"), QStringLiteral("Oncelik"))) return textOf(h, QStringLiteral("Depo"));
  const bool eksiyeIzinYok = setting(QStringLiteral("Sifir_Alti")) == QStringLiteral("İzin Verme");
  // Without the negative-stock refusal the first usable warehouse by
  // priority that holds any stock row is taken, whatever the item.
  const QString sql =
      QStringLiteral(
          "Select Depo_Stoklari.Depo_Kodu From Depo_Stoklari, Depo "
          "Where Depo_Stoklari.Depo_Kodu = Depo.Depo %1"
          "and (Depo.Kullanma <> :kullanma or Depo.Kullanma is Null) "
          "Order By %2, Depo_Stoklari.Kayit_no")
          .arg(eksiyeIzinYok ? QStringLiteral("and Depo_Stoklari.Urun_Kodu = :kod and Depo_Stoklari.Kalan > 0 ")
                             : QString(),
               Dialect::orderKey(QStringLiteral("Depo.Oncelik")));  // a warehouse without a priority first
  SqlParams p{{QStringLiteral("kullanma"), kTrue}};
  if (eksiyeIzinYok) p << qMakePair(QStringLiteral("kod"), QVariant(kod));
  QSqlQuery& q = c_.run(sql, p);
  const QString depo = q.next() ? q.value(0).toString() : QString();
  c_.release(q);
  return depo;
}

std::pair<QString, QString> Ticari_Belge::Kart_Muhasebe_Kodlari(const QString& kod,
                                                                const Islem_Turu_Kurali& kural) const {
  QString kdvMuh, krsMuh;
  if (kural.kdvMuhKodAlani.isEmpty() || !c_.hasTable(QStringLiteral("Stok_Ozel_Kod"))) return {kdvMuh, krsMuh};
  // The item's first row, its two codes of the kind (a company without
  // one of the columns has none of it); read once an operation.
  const QVector<QVector<QVariant>> r =
      c_.rowsOnce(QStringLiteral("Select %1, %2 From Stok_Ozel_Kod Where Mal_Kodu = :kod Order By Kayit_No LIMIT 1")
                      .arg(columnOrNull(c_, QStringLiteral("Stok_Ozel_Kod"), kural.kdvMuhKodAlani),
                           columnOrNull(c_, QStringLiteral("Stok_Ozel_Kod"), kural.krsMuhKodAlani)),
                  {{QStringLiteral("kod"), kod}});
  if (!r.isEmpty()) {
    kdvMuh = r.first().at(0).toString();
    krsMuh = r.first().at(1).toString();
  }
  return {kdvMuh, krsMuh};
}

void Ticari_Belge::Muhasebe_Kodlarini_Tamamla(Dataset& s) {
  Field* kdv = fieldIfAny(s, QStringLiteral("Kdv_Muh_Kod"));
  Field* krs = fieldIfAny(s, QStringLiteral("Krs_Muh_Kod"));
  if (!kdv || !krs || (!kdv->asString().isEmpty() && !krs->asString().isEmpty())) return;
  QString tur = textOf(TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = textOf(s, QStringLiteral("Islem_Turu"));
  if (const Islem_Turu_Kurali* kural = islemTuruKurali(tur)) {
    const auto [kdvMuh, krsMuh] = Kart_Muhasebe_Kodlari(textOf(s, QStringLiteral("Mal_Kodu")), *kural);
    if (kdv->asString().isEmpty() && !kdvMuh.isEmpty()) kdv->setValue(kdvMuh);
    if (krs->asString().isEmpty() && !krsMuh.isEmpty()) krs->setValue(krsMuh);
  }
  Kdv_Kodlarini_Doldur(s);
}

void Ticari_Belge::Stoktan_Doldur(const QString& kod) {
  Dataset& s = TableSatis_Alt_Irs;
  Dataset& h = TableSatis_Isl_Irs;
  const Kart stok(DataModule2->TableStok);
  QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = textOf(s, QStringLiteral("Islem_Turu"));
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  const bool alis = kural && kural->alisFiyatli;
  const bool yalin = kural && kural->yalinKartFiyati;
  // An invoice prices under its posting profile and the customer-price switch.
  const bool fatura = kural && kural->fatura;
  const Fis_Turu_Profili profil = fatura ? this->profil() : Fis_Turu_Profili{};
  const bool ozelFiyat = setting(QStringLiteral("Musteri_Ozel_Fiyat")) == kTrue;
  // The currency of the customer's own price of the item, when it gave one:
  // its amount stays in it.
  QString musteriFiyatKuru;
  const bool karE = profil.Kar_E == kTrue, kdvOranE = profil.Kdv_Oran_E == kTrue;
  // The profile's VAT modes: a single space (or nothing) means none.
  const QString kdvEkle = profil.Kdv_Ekle.trimmed(), kdvYansit = profil.Kdv_Yansit.trimmed();
  const QString uygSatFiyat = profil.Uyg_Sat_Fiyat.trimmed();
  const QString musteriNo = textOf(h, QStringLiteral("Musteri_No"));
  auto set = [&s](const char* name, const QVariant& v) { setIfPresent(s, QLatin1String(name), v); };
  auto text = [&s](const char* name) { return textOf(s, QLatin1String(name)); };
  auto number = [&s](const char* name) { return numberOf(s, QLatin1String(name)); };

  // What the header's customer card gives the price, read by the card's
  // number once an operation (its addresses and the shared customer list
  // are not needed for it).
  struct Musteri {
    QString Satis_Tipi, Satis_Fiyat;
    double Satis_Oran = 0, Indirim_Orani = 0;
  } musteri;
  if (!musteriNo.isEmpty() && c_.hasTable(QStringLiteral("Musteri"))) {
    auto kolon = [this](const char* ad) { return columnOrNull(c_, QStringLiteral("Musteri"), QLatin1String(ad)); };
    const QVector<QVector<QVariant>> r =
        c_.rowsOnce(QStringLiteral("Select %1, %2, %3, %4 From Musteri Where Musteri_No=:Musteri_No LIMIT 1")
                        .arg(kolon("Satis_Tipi"), kolon("Satis_Fiyat"), kolon("Satis_Oran"), kolon("Indirim_Orani")),
                    {{QStringLiteral("Musteri_No"), musteriNo}});
    if (!r.isEmpty()) {
      musteri.Satis_Tipi = r.first().at(0).toString();
      musteri.Satis_Fiyat = r.first().at(1).toString();
      musteri.Satis_Oran = r.first().at(2).toDouble();
      musteri.Indirim_Orani = r.first().at(3).toDouble();
    }
  }

  {
    Islem doldurma(*this, Belge_Islemi::Satir_Doldurma);
    if (number("Miktar") == 0) set("Miktar", 1.0);
    set("OTV", stok.value("OTV"));
    set("Miktar_Birim", stok.text("Birim"));
    set("Mal_Adi", stok.text("Mal_Adi"));
    if (kural && !kural->kdvMuhKodAlani.isEmpty()) {
      // The card's account codes for the kind's side; a card without an
      // extra-code row gives empty codes.
      const auto [kdvMuh, krsMuh] = Kart_Muhasebe_Kodlari(kod, *kural);
      set("Kdv_Muh_Kod", kdvMuh);
      set("Krs_Muh_Kod", krsMuh);
    }
    // The card's description as stored (rich text stays rich text); a
    // proforma's the item's text for its document model when there is one.
    if (setting(QStringLiteral("Mal_Adi_Kucuk")) == kTrue) {
      QVariant aciklama = stok.value("Aciklama");
      if (kural && kural->aciklamaTeklifTipinden && c_.hasTable(QStringLiteral("Stok_Aciklamalari"))) {
        QSqlQuery& q =
            c_.run(QStringLiteral("Select Aciklama From Stok_Aciklamalari "
                                  "Where Stok_Kodu = :kod and Teklif_Tipi = :tip Order By Kayit_no"),
                   {{QStringLiteral("kod"), kod}, {QStringLiteral("tip"), textOf(h, QStringLiteral("Kalan_Kart_No"))}});
        if (q.next()) aciklama = q.value(0);
        c_.release(q);
      }
      set("Aciklama", aciklama);
    }
    // A new line's first unit is the card's; a changed line keeps the unit
    // it had for the stock it gives back.
    if (s.state() == DatasetState::Insert) onceki_.Miktar_Birim = text("Miktar_Birim");
    // An order keeps the warehouse of the line saved before.
    if (!(kural && kural->sonDepoTakibi && !Son_Depo.isEmpty())) set("Depo", Satir_Deposu(kod));
    set("Reyon", stok.text("Reyon"));
    set("Grup", stok.text("Mal_Grubu"));
    set("Marka", stok.text("Marka"));
    if (stok.number("Taksit_Say") > 0 && (!kural || kural->kartTaksidi)) set("Taksit_Say", stok.number("Taksit_Say"));
    const bool bilesikFiyat = stok.text("Bilesik_Fiyat") == kTrue;
    const double alisFiyati = stok.number("Alis_Fiyat1");
    const QString alisKuru = stok.text("Alis_Kur1");

    if (yalin) {
      const SeviyeSutunlari c = alis ? SeviyeSutunlari{QStringLiteral("Alis_Fiyat1"), QStringLiteral("Alis_Kdv_Durum1"),
                                                       QStringLiteral("Alis_Kur1"), QStringLiteral("Alis_Kdv1")}
                                     : seviyeSutunlari(fiyatSeviyesi(setting(QStringLiteral("Satis_Fiyat"))));
      set("Fiyat", stok.number(c.fiyat));
      set("Kdv_Dahil", stok.text(c.kdvDahil));
      set("Fiyat_Kur", stok.text(c.kur));
      set("KDV_O", stok.number(c.kdvOrani));
      onceki_.Fiyat = number("Fiyat");
    } else if (fatura && !alis) {
      // Discount. Without customer prices only the card's fixed discount;
      // with them the customer's row for this item (its price too), else the
      // card's fixed discount, else the customer's group row, else the
      // larger of the card's and the customer's rates (the card's when equal).
      if (!ozelFiyat) {
        if (stok.text("Mut_Fiyat") == kTrue) {
          set("Indirim_Turu", kYuzde);
          set("Indirim", stok.number("Iskonto"));
        }
      } else {
        // A fuel station sells a unit's volume at a time: one unit of the
        // given base (the customer row's, else the card's).
        const bool gazIstasyonu = setting(QStringLiteral("Gaz_Istasyonu")) == kTrue;
        const auto gazMiktari = [&](double base) {
          if (!gazIstasyonu || base <= 0) return;
          set("Gaz_Base", base);
          set("Gaz_Mik", 1.0);
          set("Miktar", base);
        };
        bool ozel = false;
        double d = 0;
        if (c_.hasTable(QStringLiteral("Stok_Mus_Indirim"))) {
          QSqlQuery& q = c_.run(QStringLiteral("Select * From Stok_Mus_Indirim "
                                               "Where Stok_Kodu = :kod and Musteri_Kodu = :musteri"),
                                {{QStringLiteral("kod"), kod}, {QStringLiteral("musteri"), musteriNo}});
          ozel = q.next();
          if (ozel) {
            const QSqlRecord r = q.record();
            auto v = [&r](const char* f) {
              const int i = r.indexOf(QLatin1String(f));
              return i < 0 ? QVariant() : r.value(i);
            };
            set("Indirim_Turu", kYuzde);
            set("Ind_Tur2", kYuzde);
            d = v("Indirim1").toDouble();
            set("Ind_Mik2", v("Indirim2").toDouble());
            gazMiktari(v("Stk_Miktar").toDouble() > 0 ? v("Stk_Miktar").toDouble() : stok.number("Birim_Miktar"));
            set("Fiyat", v("Fiyat").toDouble());
            musteriFiyatKuru = v("Fiyat_Dvz").toString();
            if (!musteriFiyatKuru.isEmpty()) set("Fiyat_Kur", musteriFiyatKuru);
          }
          c_.release(q);
        }
        if (!ozel) {
          gazMiktari(stok.number("Birim_Miktar"));
          set("Indirim_Turu", kYuzde);
          if (stok.text("Mut_Fiyat") == kTrue) {
            d = stok.number("Iskonto");
          } else if (c_.hasTable(QStringLiteral("Grup_Indirim")) &&
                     Grup_Indirim_Var(musteriNo, stok.text("Mal_Grubu")) == 1) {
            Dataset& g = DataModule2->ADOQueryGrup_Indirim;
            set("Ind_Tur2", kYuzde);
            d = numberOf(g, QStringLiteral("Ind1"));
            set("Ind_Mik2", numberOf(g, QStringLiteral("Ind2")));
          } else {
            d = std::max(stok.number("Iskonto"), musteri.Indirim_Orani);
          }
        }
        set("Indirim", d);
      }

      // The profile: a fixed VAT rate, cost-plus over the first purchase
      // price, a VAT mode.
      if (kdvOranE) set("KDV_O", profil.Kdv_Oran);
      if (karE) {
        set("Fiyat", alisFiyati + profil.Kar * alisFiyati / 100);
        set("Fiyat_Kur", alisKuru);
      }
      if (!kdvEkle.isEmpty()) set("Kdv_Dahil", kdvEkle);

      // A price level gives the price (unless the profile prices cost-plus)
      // and, where the profile fixes none, the VAT mode and rate.
      const auto seviyeUygula = [&](int seviye, bool fiyatla) {
        const SeviyeSutunlari c = seviyeSutunlari(seviye);
        if (fiyatla) {
          set("Fiyat", stok.number(c.fiyat));
          set("Fiyat_Kur", stok.text(c.kur));
        }
        if (kdvEkle.isEmpty()) set("Kdv_Dahil", stok.text(c.kdvDahil));
        if (!kdvOranE) set("KDV_O", stok.number(c.kdvOrani));
      };
      const int sistemSeviyesi = std::max(1, fiyatSeviyesi(setting(QStringLiteral("Satis_Fiyat"))));
      const bool gaz = setting(QStringLiteral("Gaz_Istasyonu")) == kTrue;
      if (musteri.Satis_Tipi == kTrue && ozelFiyat && !bilesikFiyat && !gaz) {
        // Cost-plus customer: no profit computed.
        if (!karE && uygSatFiyat.isEmpty()) {
          set("Fiyat", alisFiyati + musteri.Satis_Oran * alisFiyati / 100);
          set("Fiyat_Kur", alisKuru);
        } else if (karE) {
          seviyeUygula(sistemSeviyesi, false);
        } else if (const int n = fiyatSeviyesi(uygSatFiyat); n > 0) {
          seviyeUygula(n, true);
        } else {
          seviyeUygula(1, false);
        }
      } else if (bilesikFiyat || gaz) {
        set("Kdv_Dahil", stok.text("Kdv_Durum"));
        set("Fiyat_Kur", musteriFiyatKuru.isEmpty() ? stok.text("Satis_Kur1") : musteriFiyatKuru);
        set("KDV_O", stok.number("Kdv_Orani"));
        set("Kar", 0.0);
      } else {
        int seviye = 0;
        if (ozelFiyat && !uygSatFiyat.isEmpty())
          seviye = fiyatSeviyesi(uygSatFiyat);  // a text that is no level applies none
        else if (ozelFiyat && fiyatSeviyesi(musteri.Satis_Fiyat) > 0)
          seviye = fiyatSeviyesi(musteri.Satis_Fiyat);
        else
          seviye = sistemSeviyesi;
        if (seviye > 0) seviyeUygula(seviye, !karE);
        if (setting(QStringLiteral("Kar_Hesapla")) == kTrue) {
          double kar = 0;
          if (alisFiyati != 0) {
            try {
              const QString fiyatKuru = text("Fiyat_Kur");
              double p = number("Fiyat");
              if (!fiyatKuru.isEmpty() && !alisKuru.isEmpty() && fiyatKuru != alisKuru)
                p = Belge_Doviz_Cevir(alisKuru, fiyatKuru, p);
              kar = Yuvarla((p - alisFiyati) / alisFiyati * 100, 3);
              if (!std::isfinite(kar)) kar = 0;
            } catch (...) {
              kar = 0;
            }
          }
          set("Kar", kar);
        }
      }
      onceki_.Fiyat = number("Fiyat");
      onceki_.Kar = number("Kar");
    } else if (!alis) {
      // Discount: the customer's row for this item, else the item's fixed
      // discount, else the customer's row for the item's group, else the
      // larger of the item's and the customer's rates.
      double d = 0;
      bool ozel = false;
      double ozel1 = 0, ozel2 = 0;
      if (c_.hasTable(QStringLiteral("Stok_Mus_Indirim"))) {
        QSqlQuery& q = c_.run(QStringLiteral("Select Indirim1, Indirim2 From Stok_Mus_Indirim "
                                             "Where Stok_Kodu = :kod and Musteri_Kodu = :musteri"),
                              {{QStringLiteral("kod"), kod}, {QStringLiteral("musteri"), musteriNo}});
        ozel = q.next();
        if (ozel) ozel1 = q.value(0).toDouble(), ozel2 = q.value(1).toDouble();
        c_.release(q);
      }
      if (ozel) {
        set("Indirim_Turu", kYuzde);
        set("Ind_Tur2", kYuzde);
        d = ozel1;
        set("Ind_Mik2", ozel2);
      } else if (stok.text("Mut_Fiyat") == kTrue) {
        d = stok.number("Iskonto");
      } else if (c_.hasTable(QStringLiteral("Grup_Indirim")) &&
                 Grup_Indirim_Var(musteriNo, stok.text("Mal_Grubu")) == 1) {
        Dataset& g = DataModule2->ADOQueryGrup_Indirim;
        set("Indirim_Turu", kYuzde);
        set("Ind_Tur2", kYuzde);
        d = numberOf(g, QStringLiteral("Ind1"));
        set("Ind_Mik2", numberOf(g, QStringLiteral("Ind2")));
      } else {
        d = std::max(stok.number("Iskonto"), musteri.Indirim_Orani);
      }
      set("Indirim", d);
      if (d > 0) set("Indirim_Turu", kYuzde);

      // Price: cost-plus for such a customer, else the customer's or the
      // system's price level with the profit over the purchase price.
      int seviye = fiyatSeviyesi(musteri.Satis_Fiyat);
      if (seviye == 0) seviye = fiyatSeviyesi(setting(QStringLiteral("Satis_Fiyat")));
      if (musteri.Satis_Tipi == kTrue && !bilesikFiyat) {
        const SeviyeSutunlari sistem = seviyeSutunlari(fiyatSeviyesi(setting(QStringLiteral("Satis_Fiyat"))));
        set("Fiyat", alisFiyati * musteri.Satis_Oran / 100 + alisFiyati);
        set("Fiyat_Kur", alisKuru);
        set("Kar", musteri.Satis_Oran);
        set("Kdv_Dahil", stok.text(sistem.kdvDahil));
        set("KDV_O", stok.number(sistem.kdvOrani));
      } else if (!bilesikFiyat) {
        const SeviyeSutunlari c = seviyeSutunlari(seviye);
        set("Kar", 0.0);
        set("Fiyat", stok.number(c.fiyat));
        set("Kdv_Dahil", stok.text(c.kdvDahil));
        set("Fiyat_Kur", stok.text(c.kur));
        set("KDV_O", stok.number(c.kdvOrani));
        double kar = 0;
        if (alisFiyati != 0) {
          const QString fiyatKuru = text("Fiyat_Kur");
          double p = number("Fiyat");
          if (!fiyatKuru.isEmpty() && !alisKuru.isEmpty() && fiyatKuru != alisKuru)
            p = Belge_Doviz_Cevir(alisKuru, fiyatKuru, p);
          kar = (p - alisFiyati) / alisFiyati * 100;
          if (!kural || !kural->profitUnrounded) kar = Yuvarla(kar, 3);
        }
        set("Kar", kar);
      } else {
        set("Kdv_Dahil", stok.text("Kdv_Durum"));
        set("Fiyat_Kur", stok.text("Satis_Kur1"));
        set("KDV_O", stok.number("Kdv_Orani"));
        set("Kar", 0.0);
      }
      onceki_.Fiyat = number("Fiyat");
      onceki_.Kar = number("Kar");
    } else {
      if (!bilesikFiyat) {
        // An invoice's profile may fix the price (cost-plus), the VAT mode
        // or the VAT rate; the card gives the rest.
        if (!karE) {
          set("Fiyat", stok.number("Alis_Fiyat2"));
          set("Fiyat_Kur", stok.text("Alis_Kur2"));
        }
        if (kdvEkle.isEmpty()) set("Kdv_Dahil", stok.text("Alis_Kdv_Durum2"));
        if (!kdvOranE) set("KDV_O", stok.number("Alis_Kdv2"));
        set("Indirim_Turu", kYuzde);
      } else {
        set("Kdv_Dahil", stok.text("Kdv_Durum"));
        set("Fiyat_Kur", stok.text("Satis_Kur1"));
        set("KDV_O", stok.number("Kdv_Orani"));
        set("Kar", 0.0);
      }
      // An invoice's supplier rate counts for a plain card only under
      // customer prices.
      if (fatura && !bilesikFiyat && !ozelFiyat)
        set("Indirim", stok.number("Onceki_Mal_Alis"));
      else
        set("Indirim", std::max(stok.number("Onceki_Mal_Alis"), musteri.Indirim_Orani));
    }
  }
  // The price shown in the profile's VAT mode.
  if (fatura && kural->kdvYansitilir && !kdvYansit.isEmpty() && text("Kdv_Dahil") != kdvYansit) {
    const double kdv = number("KDV_O");
    if (text("Kdv_Dahil") == QStringLiteral("Dahil")) {
      // From the price as the pricing rounds it (in local money, then back).
      Satir_Degerleri satir;
      satir.Fiyat = number("Fiyat");
      satir.Fiyat_Kur = text("Fiyat_Kur");
      set("Fiyat", Yuvarlanmis_Fiyat(satir, satirOrtami()) * 100 / (kdv + 100));
    }
    else if (text("Kdv_Dahil") == QStringLiteral("Dahil Değil"))
      set("Fiyat", number("Fiyat") * (kdv + 100) / 100);
    set("Kdv_Dahil", kdvYansit);
  }
  Satir_Hesapla();
  onceki_.Fiyat_Kur = text("Fiyat_Kur");
  set("Kdv_Ekle", profil.Kdv_Goster.isEmpty() ? QStringLiteral("+") : profil.Kdv_Goster);
}

// ---------------------------------------------------------------------------
// Units and barcodes

void Ticari_Belge::Birim_Fiyat_Cevir(const QString& eskiBirim, const QString& kod) {
  Dataset& s = TableSatis_Alt_Irs;
  const QString malKodu = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString yeniBirim = textOf(s, QStringLiteral("Miktar_Birim"));
  if (eskiBirim == yeniBirim || (!kod.isEmpty() && kod != malKodu)) return;
  Dataset& birim = DataModule2->ADOQueryBirim_Ara;
  if (!DataModule1->Birim_Bul(malKodu, eskiBirim)) return;
  const double eski = numberOf(birim, QStringLiteral("Miktar"));
  if (!DataModule1->Birim_Bul(malKodu, yeniBirim)) return;
  const double yeni = numberOf(birim, QStringLiteral("Miktar"));
  const double kendiFiyati = numberOf(birim, QStringLiteral("Fiyat"));
  const QString doviz = textOf(birim, QStringLiteral("Doviz"));
  Field& fiyat = s.field(QStringLiteral("Fiyat"));
  if (kendiFiyati != 0) {
    fiyat.setValue(kendiFiyati);
    s.field(QStringLiteral("Fiyat_Kur")).setValue(doviz);
  } else if (eski > 0) {
    // The price as the line pricing rounds it, so that the box is twelve
    // rounded pieces.
    Satir_Degerleri satir;
    satir.Fiyat = fiyat.asFloat();
    satir.Fiyat_Kur = textOf(s, QStringLiteral("Fiyat_Kur"));
    fiyat.setValue(Yuvarlanmis_Fiyat(satir, satirOrtami()) * yeni / eski);
  } else {
    fiyat.setValue(fiyat.asFloat());
  }
}

void Ticari_Belge::Barkod_Degisti() {
  Dataset& s = TableSatis_Alt_Irs;
  Field& alan = s.field(QStringLiteral("Barkod"));
  const QString barkod = alan.asString();
  if (barkod.isEmpty() || motorYaziyor()) return;
  QSqlQuery& q = c_.run(QStringLiteral("Select Stok_Kodu From Barkod_Stok Where Barkod = :barkod"),
                        {{QStringLiteral("barkod"), barkod}});
  const bool bulundu = q.next();
  const QString stokKodu = bulundu ? q.value(0).toString() : QString();
  c_.release(q);
  if (!bulundu) {
    if (setting(QStringLiteral("Barkodsuzu_Uyar")) == kTrue)
      dialogs::warning(barkod + QStringLiteral(" Barkodu Bulunamadı...!"), QStringLiteral("Barkodu Bulunamayan Ürün"));
    alan.setValue(QString());
    return;
  }
  if (stokKodu != textOf(s, QStringLiteral("Mal_Kodu"))) {
    s.field(QStringLiteral("Mal_Kodu")).setValue(stokKodu);
    if (!s.editing()) return;
  }
  const QString malKodu = textOf(s, QStringLiteral("Mal_Kodu"));
  QSqlQuery& b = c_.run(QStringLiteral("Select Birim From Birim Where Mal_Kodu = :kod and Barkod = :barkod"),
                        {{QStringLiteral("kod"), malKodu}, {QStringLiteral("barkod"), barkod}});
  const bool birimli = b.next();
  const QString birim = birimli ? b.value(0).toString() : QString();
  c_.release(b);
  if (!birimli) return;
  const QString eskiBirim = textOf(s, QStringLiteral("Miktar_Birim"));
  s.field(QStringLiteral("Miktar_Birim")).setValue(birim);
  Birim_Fiyat_Cevir(eskiBirim, malKodu);
}

void Ticari_Belge::Mal_Adi_Degisti() {
  Dataset& s = TableSatis_Alt_Irs;
  if (adAraniyor_ || !s.editing() || motorYaziyor() || suruyor(Belge_Islemi::Satir_Doldurma)) return;
  const QString ad = textOf(s, QStringLiteral("Mal_Adi"));
  if (ad.isEmpty() || !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty()) return;
  adAraniyor_ = true;
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{adAraniyor_};
  StockPick istek;
  istek.name = turkish::toUpper(ad);
  istek.service = hizmetAramasi();
  const QStringList kodlar = pickStock(istek);
  if (kodlar.isEmpty() || !s.editing()) return;
  s.field(QStringLiteral("Mal_Kodu")).setValue(kodlar.first());
}

// ---------------------------------------------------------------------------
// Field rules

void Ticari_Belge::wireEntry() {
  Dataset& s = TableSatis_Alt_Irs;
  s.field(QStringLiteral("Mal_Kodu")).onValidate = [this](Field& f) {
    if (f.asString().isEmpty() && !girisKodu_.isEmpty() && !motorYaziyor())
      dialogs::warning(QStringLiteral("Stok Kodu Belirtmeden İşlem Yapmazsınız...!"), QStringLiteral("Stok Kodu"));
  };
  s.field(QStringLiteral("Mal_Kodu")).onChange = [this](Field&) { Mal_Kodu_Degisti(); };
  s.field(QStringLiteral("Barkod")).onChange = [this](Field&) { Barkod_Degisti(); };
  s.field(QStringLiteral("Mal_Adi")).onChange = [this](Field&) { Mal_Adi_Degisti(); };

  // A unit the item does not have is refused with a message naming it, and
  // the line keeps the unit it had; one typed in another letter case
  // ("koli") becomes the item's own spelling ("KOLI"). An emptied unit is
  // left to the save check, which names it.
  s.field(QStringLiteral("Miktar_Birim")).onValidate = [this](Field& f) {
    if (motorYaziyor() || suruyor(Belge_Islemi::Satir_Doldurma)) return;
    const QString kod = textOf(f.dataset(), QStringLiteral("Mal_Kodu"));
    const QString birim = f.asString();
    if (kod.isEmpty() || birim.isEmpty()) return;
    if (!DataModule1->Birim_Bul(kod, birim))
      throw UserError(QStringLiteral("%1 Stok Kodlu Ürün İçin %2 Birimi Tanımlı Değil...!").arg(kod, birim),
                      QStringLiteral("Birim Belirtim Hatası"));
  };
  s.field(QStringLiteral("Miktar_Birim")).onChange = [this](Field& f) {
    if (motorYaziyor() || suruyor(Belge_Islemi::Satir_Doldurma)) return;
    const QString kod = textOf(f.dataset(), QStringLiteral("Mal_Kodu"));
    const QString birim = f.asString();
    if (kod.isEmpty() || birim.isEmpty()) return;
    if (!DataModule1->Birim_Bul(kod, birim)) return;
    const QString kendi = textOf(DataModule2->ADOQueryBirim_Ara, QStringLiteral("Birim"));
    if (!kendi.isEmpty() && kendi != birim) f.setValue(kendi);
  };
  s.field(QStringLiteral("Reyon")).onChange = [this](Field& f) {
    const QString reyon = f.asString();
    if (reyon.isEmpty() || motorYaziyor() || !c_.hasTable(QStringLiteral("Reyon"))) return;
    if (c_.scalar(QStringLiteral("Select Count(*) From Reyon Where Reyon = :reyon"), {{QStringLiteral("reyon"), reyon}})
            .toLongLong() == 0)
      f.setValue(QString());
  };
  s.field(QStringLiteral("Opsiyon_Turu")).onChange = [](Field& f) {
    const QString tur = f.asString();
    for (const char* gecerli : {"Gün", "Hafta", "Ay", "Yıl"})
      if (tur == QString::fromUtf8(gecerli)) return;
    const QString varsayilan = setting(QStringLiteral("Opsiyon_Tur"));
    if (varsayilan != tur) f.setValue(varsayilan);
  };
  // Fuel-station and volume modes: the quantity is the base times the
  // count times the volume unit. These columns come with a later schema
  // step, so they are followed by their change notices instead of declared
  // field events (a declared field must be in every result).
  s.addListener([&s](DataEvent e, Field* f) {
    if (e != DataEvent::FieldChanged || !f || !s.editing()) return;
    const QString name = f->fieldName().toLower();
    const bool hacimAlani = name == QLatin1String("hacim_birim");
    if (!hacimAlani && name != QLatin1String("gaz_base") && name != QLatin1String("gaz_mik")) return;
    if (setting(QStringLiteral("Gaz_Istasyonu")) != kTrue && setting(QStringLiteral("Mefrusatci")) != kTrue) return;
    const double base = numberOf(s, QStringLiteral("Gaz_Base"));
    const double mik = numberOf(s, QStringLiteral("Gaz_Mik"));
    const double birim = numberOf(s, QStringLiteral("Hacim_Birim"));
    if (hacimAlani ? (birim > 0 && base * mik > 0) : (base > 0 && mik > 0))
      setIfPresent(s, QStringLiteral("Miktar"), mik * base * birim);
  });
}

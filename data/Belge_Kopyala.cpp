#include "data/Belge_Kopyala.h"

#include <QDateTime>
#include <memory>

#include "data/Balmo_Language.h"
#include "data/Counters.h"
#include "data/DataModule1.h"
#include "data/DocumentRules.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/InvoiceCounters.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Donusumu.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kFaturaPenceresi = QStringLiteral("TFormSatis_Islem");
// The posting profile a delivery note's invoice takes.
const QString kFaturalandi = QStringLiteral("FATURALANDI");

// The source's value of a field; invalid when its result has no such field.
QVariant deger(const Dataset& kaynak, const char* ad) {
  const Field* f = kaynak.findField(QLatin1String(ad));
  return f && f->index() >= 0 ? f->value() : QVariant();
}
QString metin(const Dataset& kaynak, const char* ad) {
  const QVariant v = deger(kaynak, ad);
  return v.isNull() ? QString() : v.toString();
}
double sayi(const Dataset& kaynak, const char* ad) { return deger(kaynak, ad).toDouble(); }

void yaz(Dataset& hedef, const char* ad, const QVariant& v) { setIfPresent(hedef, QLatin1String(ad), v); }

// Field by field, of one type each: texts as texts (NULL as empty), numbers
// as numbers (NULL as 0), other values as they are.
void metinler(const Dataset& k, Dataset& h, std::initializer_list<const char*> adlar) {
  for (const char* a : adlar) yaz(h, a, metin(k, a));
}
void sayilar(const Dataset& k, Dataset& h, std::initializer_list<const char*> adlar) {
  for (const char* a : adlar) yaz(h, a, sayi(k, a));
}
void degerler(const Dataset& k, Dataset& h, std::initializer_list<const char*> adlar) {
  for (const char* a : adlar) yaz(h, a, deger(k, a));
}

// Field by field, each as its target field's type: texts as texts (NULL as
// empty), numbers as numbers (NULL as 0), dates and other values as they are.
void kopyala(const Dataset& k, Dataset& h, std::initializer_list<const char*> adlar) {
  for (const char* a : adlar) {
    const Field* f = h.findField(QLatin1String(a));
    if (!f || f->index() < 0) continue;
    switch (f->dataType()) {
      case FieldType::String:
      case FieldType::Memo: yaz(h, a, metin(k, a)); break;
      case FieldType::Integer:
      case FieldType::Float: yaz(h, a, sayi(k, a)); break;
      default: yaz(h, a, deger(k, a));
    }
  }
}

QDateTime bugun() { return QDateTime(QDate::currentDate(), QTime()); }

// The delivery-note kind an invoice's own note takes: the note kind of the
// window's kind (or of the source's own kind when no window kind is given);
// empty for a kind without one.
QString notTuru(const Dataset& k, const QString& pencereTuru) {
  const QString tur = pencereTuru.isEmpty() ? metin(k, "Islem_Turu") : pencereTuru;
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  return kural ? kural->irsaliyeTuru : QString();
}

// The source's term in days: its Vade_Gun, or where the dataset does not
// calculate it, Vade_Opsiyonu − Tarih.
qint64 vadeGun(const Dataset& k) {
  if (const Field* f = k.findField(QStringLiteral("Vade_Gun")); f && f->index() >= 0) return qint64(f->asFloat());
  const QDate vade = deger(k, "Vade_Opsiyonu").toDate();
  const QDate tarih = deger(k, "Tarih").toDate();
  return vade.isValid() && tarih.isValid() ? tarih.daysTo(vade) : 0;
}

// The invoice kind a line of the note kind becomes: the kind's invoice, or
// "Faturalı " and the kind for a kind without one.
QString satirFaturaTuru(const QString& tur) {
  const Islem_Turu_Kurali* k = islemTuruKurali(tur);
  if (k && !k->faturaTuru.isEmpty()) return k->faturaTuru;
  return QStringLiteral("Faturalı ") + tur;
}

// A note into its invoice (siparis false) or an order into a note (siparis
// true).
void irsaliyeBasligi(const Dataset& k, Dataset& h, bool siparis) {
  const QDateTime simdi = QDateTime::currentDateTime();

  metinler(k, h,
           {"Musteri_No", "Ad", "Soyad", "Adres1", "Adres2", "Semt", "Ilce", "Il", "Telefon", "Mus_Ulke",
            "Vergi_Dairesi", "Vergi_Numarasi", "Cari_Kod", "Personel_No", "Satici_Kodu", "Depo", "Siparis_K"});
  yaz(h, "Kalan_Banka", QStringLiteral("False"));
  yaz(h, "Tarih", bugun());

  // An order's totals come from the target's own lines as they are saved.
  if (!siparis) {
    sayilar(k, h, {"Toplam_Fiyat", "Kdv", "Toplam_Indirim", "Yuvarlama", "Toplam_Masraf"});
    metinler(k, h, {"Toplam_Mas_Kur"});
    sayilar(k, h, {"Kalan_Miktar", "Pesinat", "Kdv_Matrah", "Toplam_Mas", "Toplam_Ind", "Visa_Oran"});
    metinler(k, h, {"Sevk"});
    sayilar(k, h, {"Yuzde_Ind"});
  }

  sayilar(k, h, {"Kdv_Eski", "Kdv_Indirimi"});
  metinler(k, h, {"Aciklama", "Kdv_Dahil", "Belge_No", "Ozel_Kod"});
  yaz(h, "Vade_Opsiyonu", bugun().addDays(vadeGun(k)));
  sayilar(k, h, {"Genel_Toplam"});
  metinler(k, h,
           {"Kalan_Ode_Cesit", "Kalan_Kur", "Kalan_Sube", "Kalan_Kart_No", "Pesinat_Kur", "Pesin_Banka", "Pesin_Sube",
            "Pesin_Kart_No"});
  degerler(k, h, {"Pesin_Vade_Tar"});
  metinler(k, h, {"Pesin_Ode_Cesit"});

  // A note's kind becomes its invoice kind; any other source (an order)
  // leaves the target the kind it was given.
  if (const Islem_Turu_Kurali* tur = islemTuruKurali(metin(k, "Islem_Turu")); tur && !tur->faturaTuru.isEmpty())
    yaz(h, "Islem_Turu", tur->faturaTuru);

  if (siparis) {
    yaz(h, "Sevk_Tarihi", bugun());
    yaz(h, "Sevk_Saati", simdi);
    yaz(h, "Sevk", QStringLiteral("Sevk Edildi"));
    yaz(h, "Irsaliye", QStringLiteral("İrsaliye"));
    yaz(h, "Faturalandi", QString());
    yaz(h, "Fis_Turu", QString());
  } else {
    degerler(k, h, {"Sevk_Tarihi", "Sevk_Saati", "Kalan_Vade_Tar"});
    yaz(h, "Irsaliye", QStringLiteral("FATURALANDI"));
    yaz(h, "Faturalandi", kFaturalandi);
    yaz(h, "Fis_Turu", QStringLiteral("Fatura"));
  }

  metinler(k, h, {"Hesap_No", "Kesideci", "Keside_Yeri"});
  sayilar(k, h, {"Referans_No"});

  // The invoice number: the source's, or the next of the target kind's
  // counter (drawCounter hands the value before its step).
  if (sayi(k, "Fatura_No") > 0) {
    yaz(h, "Fatura_No", sayi(k, "Fatura_No"));
    const QVariant tarih = deger(k, "Fatura_Tarih");
    yaz(h, "Fatura_Tarih", tarih.isNull() || !tarih.isValid() ? QVariant(bugun()) : tarih);
  } else {
    const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
    const QString sayac = tur ? invoiceCounter(*tur) : QString();
    yaz(h, "Fatura_No", sayac.isEmpty() ? 0.0 : drawCounter(sayac) + 1);
    yaz(h, "Fatura_Tarih", bugun());
  }

  sayilar(k, h, {"Gen_Ind_Mik", "Gen_Mas_Mik"});
  metinler(k, h, {"Gen_Ind_Tur", "Gen_Mas_Tur", "Gen_Ind_Kur", "Gen_Mas_Kur"});
  sayilar(k, h, {"Siparis_Kayit_No"});

  const QString kdvAyri = metin(k, "Kdv_Ayri");
  yaz(h, "Kdv_Ayri", kdvAyri.isEmpty() ? QStringLiteral("B") : kdvAyri);
}

void irsaliyeSatiri(const Dataset& k, Dataset& h, qint64 baslikNo, bool siparis) {
  if (baslikNo > 0) {
    yaz(h, "Islem_No", baslikNo);
    metinler(k, h, {"Seri_No"});
    sayilar(k, h, {"Sira_Numarasi"});
  } else {
    yaz(h, "Seri_No", QString());
  }
  yaz(h, "Irsaliyeli", sayi(k, "Kayit_No"));
  // The note moves the stock; its invoice's lines do not move it again.
  yaz(h, "Stok", siparis ? QStringLiteral("EVET") : QStringLiteral("HAYIR"));
  yaz(h, "Kalan_Miktar", siparis ? 1.0 : -1.0);
  yaz(h, "Irsaliye_No", sayi(k, "Islem_No"));

  sayilar(k, h, {"Opsiyon", "Taksit_Say"});
  metinler(k, h, {"Opsiyon_Turu", "Mal_Kodu", "Mal_Adi", "Barkod"});
  sayilar(k, h, {"Hacim_Birim"});
  metinler(k, h, {"Musteri_No"});
  const QString depo = metin(k, "Depo");
  yaz(h, "Depo", depo.isEmpty() ? Varsayilan_Depo_Kodu : depo);
  metinler(k, h, {"Grup"});
  // An order's callers set the quantity to deliver themselves.
  if (!siparis) sayilar(k, h, {"Miktar"});

  metinler(k, h, {"Goruntu", "Hesapla"});
  sayilar(k, h, {"Gaz_Base", "Gaz_Mik", "Kdv_Hes", "Tutar"});
  metinler(k, h, {"Miktar_Birim"});
  sayilar(k, h, {"Fiyat"});
  metinler(k, h, {"Fiyat_Kur", "Kdv_Kur", "Kdv_Ekle"});
  degerler(k, h, {"Aciklama"});
  metinler(k, h, {"Indirim_Turu", "Indirim_Kur"});
  sayilar(k, h, {"Indirim"});
  metinler(k, h, {"Masraf_Turu"});
  sayilar(k, h, {"Masraf"});
  metinler(k, h, {"Masraf_Kur"});
  sayilar(k, h, {"Indirim_Miktari", "Masraf_Miktari", "Fat_Ind_Oran", "Fat_Mas_Oran"});
  metinler(k, h, {"Per_Ozel_Kod", "Ind_Tur2"});
  sayilar(k, h, {"Ind_Mik2"});
  metinler(k, h, {"Ind_Dov2", "Mas_Tur2"});
  sayilar(k, h, {"Mas_Mik2"});
  metinler(k, h, {"Mas_Dov2"});
  sayilar(k, h, {"Indirim3", "Indirim4"});
  metinler(k, h, {"Personel"});

  if (!siparis)
    sayilar(
        k, h,
        {"G_Tutar", "TLTutar", "Kalan", "Kdv", "Kalan_Kendi", "Kalan_Kdvsiz_Kendi", "G_Kalan", "T_Kalan", "Y_TLTutar"});

  if (!siparis) {
    const QString tur = metin(k, "Islem_Turu");
    yaz(h, "Islem_Turu", baslikNo > 0 ? satirFaturaTuru(tur) : tur);
    // The line's VAT and sales accounts, which its voucher lines credit:
    // the note's line was given them for the same side as its invoice.
    metinler(k, h, {"Kdv_Muh_Kod", "Krs_Muh_Kod"});
  }

  metinler(k, h, {"Pesin"});
  degerler(k, h, {"Tarih"});
  sayilar(k, h, {"Kdv_O"});
  metinler(k, h, {"Kdv_Dahil", "Genel_Islem", "Reyon", "Marka"});
  sayilar(k, h, {"Kar"});
}

// The invoice's conversions: an invoice copied, an order into an invoice,
// an invoice into its own note.
void faturaBasligi(const Dataset& k, Dataset& h, Kopya_Modu mod, const QString& pencereTuru) {
  const bool kopya = mod == Kopya_Modu::Fatura_Kopya;
  const bool siparis = mod == Kopya_Modu::Siparisten_Fatura;
  const bool irsaliye = mod == Kopya_Modu::Faturadan_Irsaliye;

  kopyala(k, h, {"Musteri_No"});
  if (kopya) kopyala(k, h, {"Faturalandi"});
  kopyala(k, h,
          {"Ad", "Soyad", "Adres1", "Adres2", "Semt", "Ilce", "Il", "Mus_Ulke", "Telefon", "Vergi_Dairesi",
           "Vergi_Numarasi", "Cari_Kod", "Personel_No", "Satici_Kodu"});
  const QString kdvAyri = metin(k, "Kdv_Ayri");
  yaz(h, "Kdv_Ayri", kdvAyri.isEmpty() ? QStringLiteral("B") : kdvAyri);
  // An order's totals come from the invoice's own lines as they are saved.
  if (!siparis)
    kopyala(k, h,
            {"Toplam_Fiyat", "Kdv", "Toplam_Indirim", "Yuvarlama", "Toplam_Masraf", "Toplam_Mas_Kur", "Kalan_Miktar",
             "Pesinat", "Kdv_Matrah", "Toplam_Mas", "Toplam_Ind", "Visa_Oran", "Sevk", "Yuzde_Ind", "Pesin_Vade_Tar"});
  kopyala(k, h,
          {"Aciklama", "Kdv_Dahil", "Belge_No", "Ozel_Kod", "Genel_Toplam", "Kdv_Eski", "Kdv_Indirimi",
           "Kalan_Ode_Cesit", "Kalan_Kur", "Kalan_Sube", "Kalan_Kart_No", "Pesinat_Kur", "Pesin_Banka", "Pesin_Sube",
           "Pesin_Kart_No", "Pesin_Ode_Cesit", "Depo", "Referans_No"});

  if (kopya) {
    kopyala(k, h, {"Islem_Turu"});
  } else if (siparis) {
    yaz(h, "Sevk_Tarihi", bugun());
    yaz(h, "Sevk_Saati", QDateTime::currentDateTime());
    yaz(h, "Sevk", QStringLiteral("Sevk Edildi"));
  } else {
    // A kind without a note kind (an express or a service invoice) leaves
    // the note the kind its new record gave it.
    if (const QString tur = notTuru(k, pencereTuru); !tur.isEmpty()) yaz(h, "Islem_Turu", tur);
    kopyala(k, h, {"Sevk_Tarihi", "Sevk_Saati"});
    yaz(h, "Tarih", bugun());
    kopyala(k, h, {"Kalan_Vade_Tar"});

    // The next delivery-note number, drawn in the running transaction.
    yaz(h, "Irsaliye_No", QString::number(qint64(drawCounter(QStringLiteral("Irsaliye_Baslangic"))) + 1));
    // An unset date (none, or the placeholder of a century ago) becomes
    // today; a date the target holds already stays.
    const QDate irsaliyeTarihi = valueOf(h, QStringLiteral("Irsaliye_Tarih")).toDate();
    if (!irsaliyeTarihi.isValid() || irsaliyeTarihi <= QDate::currentDate().addYears(-100))
      yaz(h, "Irsaliye_Tarih", bugun());
  }

  kopyala(k, h, {"Hesap_No", "Kesideci", "Keside_Yeri"});
  if (irsaliye) kopyala(k, h, {"Fatura_No"});
  kopyala(k, h, {"Gen_Ind_Mik", "Gen_Mas_Mik", "Gen_Ind_Tur", "Gen_Mas_Tur", "Gen_Ind_Kur", "Gen_Mas_Kur"});
  if (irsaliye) {
    kopyala(k, h, {"Siparis_Kayit_No"});
    yaz(h, "Irs_Kayit_No", sayi(k, "Kayit_No"));
    yaz(h, "Irsaliye", QStringLiteral("İrsaliyelendi"));
  }
}

void faturaSatiri(const Dataset& k, Dataset& h, qint64 baslikNo, Kopya_Modu mod, const QString& pencereTuru) {
  const bool kopya = mod == Kopya_Modu::Fatura_Kopya;
  const bool siparis = mod == Kopya_Modu::Siparisten_Fatura;
  const bool irsaliyele = mod == Kopya_Modu::Irsaliyele;
  const bool irsaliye = mod == Kopya_Modu::Faturadan_Irsaliye;

  // The header, the serial and the link back to the source line.
  if (baslikNo > 0) {
    if (irsaliye) {
      yaz(h, "Islem_No", baslikNo);
      kopyala(k, h, {"Seri_No"});
    }
    yaz(h, "Irsaliyeli", sayi(k, "Kayit_No"));
  } else if (irsaliye) {
    yaz(h, "Seri_No", QString());
  }
  if (kopya || irsaliyele) kopyala(k, h, {"Seri_No"});

  kopyala(k, h, {"Mal_Kodu", "Mal_Adi"});
  // Whether the line moves stock: a note made of an invoice, or an invoice
  // taking a note, leaves the stock to the document that moved it; a copy
  // moves it as its source did; an order's line moves it.
  if (irsaliye) {
    yaz(h, "Stok", QStringLiteral("HAYIR"));
    yaz(h, "Tarih", bugun());
    yaz(h, "Kalan_Miktar", -1.0);
  } else if (irsaliyele) {
    yaz(h, "Stok", QStringLiteral("HAYIR"));
    yaz(h, "Kalan_Miktar", -1.0);
  } else if (kopya) {
    kopyala(k, h, {"Stok"});
    yaz(h, "Kalan_Miktar", -1.0);
  } else {
    yaz(h, "Stok", QStringLiteral("EVET"));
    yaz(h, "Kalan_Miktar", 1.0);
  }
  kopyala(k, h, {"Barkod"});
  const QString depo = metin(k, "Depo");
  yaz(h, "Depo", depo.isEmpty() ? Varsayilan_Depo_Kodu : depo);
  kopyala(k, h, {"Taksit_Say", "Grup"});
  // An order's callers set the quantity to deliver themselves.
  if (!siparis) kopyala(k, h, {"Miktar"});
  kopyala(k, h, {"Gaz_Base", "Gaz_Mik", "Goruntu", "Hesapla"});
  if (kopya) kopyala(k, h, {"Sira_Numarasi"});
  kopyala(k, h, {"Opsiyon",      "Hacim_Birim", "Kdv_Hes",         "Tutar",    "Opsiyon_Turu", "Miktar_Birim",
                 "Kdv_Kur",      "Kdv_Ekle",    "Marka",           "Fiyat",    "Fiyat_Kur",    "Kdv_O",
                 "Kdv_Dahil",    "Aciklama",    "Indirim_Turu",    "Indirim",  "Indirim_Kur",  "Masraf_Turu",
                 "Masraf",       "Masraf_Kur",  "Indirim_Miktari", "Indirim3", "Indirim4",     "Masraf_Miktari",
                 "Fat_Ind_Oran", "Fat_Mas_Oran"});
  // An order's amounts come from the invoice line's own pricing.
  if (!siparis)
    kopyala(
        k, h,
        {"G_Tutar", "TLTutar", "Kalan", "Kdv", "Kalan_Kendi", "Kalan_Kdvsiz_Kendi", "G_Kalan", "T_Kalan", "Y_TLTutar"});
  kopyala(k, h, {"Personel", "Ind_Tur2", "Ind_Mik2", "Ind_Dov2", "Mas_Tur2", "Mas_Mik2", "Mas_Dov2", "Per_Ozel_Kod"});

  // The kind: a note line of a note takes the note kind; a copied line, and
  // a note line without a header, its own; an invoice line taken from an
  // order or a note keeps the invoice's kind its new record gave it.
  if (irsaliye && baslikNo > 0) {
    if (const QString tur = notTuru(k, pencereTuru); !tur.isEmpty()) yaz(h, "Islem_Turu", tur);
  } else if (kopya || irsaliye) {
    kopyala(k, h, {"Islem_Turu"});
  }
  kopyala(k, h, {"Pesin", "Genel_Islem", "Reyon", "Kar", "Satir_Miktar", "Musteri_No"});
  // The invoice line names the note it came with.
  if (irsaliyele) yaz(h, "Irsaliye_No", sayi(k, "Islem_No"));
}

// The proforma's copies: into an order, or into a new proforma.
void proformaBasligi(const Dataset& k, Dataset& h, bool kopya) {
  kopyala(k, h,
          {"Musteri_No", "Ad", "Soyad", "Adres1", "Adres2", "Semt", "Ilce", "Il", "Mus_Ulke", "Telefon",
           "Vergi_Dairesi", "Vergi_Numarasi", "Cari_Kod", "Personel_No", "Satici_Kodu", "Depo"});
  yaz(h, "Tarih", bugun());
  yaz(h, "Kalan_Banka", QStringLiteral("False"));
  kopyala(k, h,
          {"Kdv_Eski",      "Kdv_Indirimi",   "Toplam_Fiyat",    "Kdv",           "Toplam_Indirim", "Yuvarlama",
           "Toplam_Masraf", "Toplam_Mas_Kur", "Kalan_Miktar",    "Pesinat",       "Kdv_Matrah",     "Toplam_Mas",
           "Toplam_Ind",    "Visa_Oran",      "Yuzde_Ind",       "Aciklama",      "Kdv_Dahil",      "Belge_No",
           "Ozel_Kod",      "Genel_Toplam",   "Kalan_Ode_Cesit", "Kalan_Kur",     "Kalan_Sube",     "Kalan_Kart_No",
           "Pesinat_Kur",   "Pesin_Banka",    "Pesin_Sube",      "Pesin_Kart_No", "Pesin_Vade_Tar", "Pesin_Ode_Cesit"});
  const Islem_Turu_Kurali* kaynakTuru = islemTuruKurali(metin(k, "Islem_Turu"));
  if (kopya)
    kopyala(k, h, {"Islem_Turu"});
  else if (kaynakTuru && !kaynakTuru->donusenSiparisTuru.isEmpty())
    yaz(h, "Islem_Turu", kaynakTuru->donusenSiparisTuru);
  yaz(h, "Sevk_Tarihi", QVariant());
  yaz(h, "Sevk_Saati", QVariant());
  kopyala(k, h, {"Kalan_Vade_Tar"});
  yaz(h, "Sevk", QStringLiteral("Sevk Edilmedi"));
  kopyala(k, h, {"Hesap_No"});
  yaz(h, "Irsaliye", kopya ? QStringLiteral("Proforma") : QStringLiteral("Sipariş"));
  kopyala(k, h, {"Kesideci", "Keside_Yeri", "Referans_No"});
  // The target kind's number, drawn in the running transaction, and today
  // as its date.
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  const bool sayiNo = kopya;
  const double no = tur && !tur->belgeSayaci.isEmpty() ? drawCounter(tur->belgeSayaci) + 1 : 0;
  if (sayiNo) {
    yaz(h, "Prof_No", no);
    yaz(h, "Prof_Tar", bugun());
  } else {
    yaz(h, "Sip_No", QString::number(qint64(no)));
    yaz(h, "Sip_Tar", bugun());
  }
  kopyala(k, h,
          {"Gen_Ind_Mik", "Gen_Mas_Mik", "Gen_Ind_Tur", "Gen_Mas_Tur", "Gen_Ind_Kur", "Gen_Mas_Kur", "Siparis_Kayit_No",
           "Kdv_Ayri"});
}

void proformaSatiri(const Dataset& k, Dataset& h, qint64 baslikNo, bool kopya) {
  if (baslikNo > 0) {
    yaz(h, "Islem_No", baslikNo);
    kopyala(k, h, {"Seri_No"});
    yaz(h, "Irsaliyeli", sayi(k, "Kayit_No"));
    kopyala(k, h, {"Sira_Numarasi"});
  }
  yaz(h, "Kalan_Miktar", -1.0);
  yaz(h, "Stok", QStringLiteral("HAYIR"));
  kopyala(k, h, {"Hacim_Birim"});
  yaz(h, "Irsaliye_No", sayi(k, "Islem_No"));
  kopyala(k, h, {"Opsiyon", "Taksit_Say", "Opsiyon_Turu", "Mal_Kodu", "Mal_Adi", "Barkod", "Musteri_No"});
  const QString depo = metin(k, "Depo");
  yaz(h, "Depo", depo.isEmpty() ? Varsayilan_Depo_Kodu : depo);
  kopyala(k, h,
          {"Grup",         "Goruntu",      "Hesapla",      "Miktar",          "Gaz_Base",           "Gaz_Mik",
           "Kdv_Hes",      "Tutar",        "Miktar_Birim", "Fiyat",           "Fiyat_Kur",          "Kdv_Kur",
           "Kdv_Ekle",     "Aciklama",     "Aciklama2",    "Indirim_Turu",    "Indirim_Kur",        "Indirim",
           "Masraf_Turu",  "Masraf",       "Masraf_Kur",   "Indirim_Miktari", "Masraf_Miktari",     "Fat_Ind_Oran",
           "Fat_Mas_Oran", "Per_Ozel_Kod", "Ind_Tur2",     "Ind_Mik2",        "Ind_Dov2",           "Mas_Tur2",
           "Mas_Mik2",     "Mas_Dov2",     "Indirim3",     "Indirim4",        "Personel",           "G_Tutar",
           "TLTutar",      "Kalan",        "Kdv",          "Kalan_Kendi",     "Kalan_Kdvsiz_Kendi", "G_Kalan",
           "T_Kalan",      "Y_TLTutar"});
  const Islem_Turu_Kurali* kaynakTuru = islemTuruKurali(metin(k, "Islem_Turu"));
  if (kopya)
    kopyala(k, h, {"Islem_Turu"});
  else if (kaynakTuru && !kaynakTuru->donusenSiparisTuru.isEmpty())
    yaz(h, "Islem_Turu", kaynakTuru->donusenSiparisTuru);
  kopyala(k, h, {"Pesin", "Tarih", "KDV_O", "Istatistik", "Kdv_Dahil", "Genel_Islem", "Reyon", "Kar", "Satir_Miktar"});
  yaz(h, "Iade", 0.0);
}

// Every field of the list the source holds, NULL ones left to the target.
void doluysa(const Dataset& k, Dataset& h, std::initializer_list<const char*> adlar) {
  for (const char* a : adlar) {
    const QVariant v = deger(k, a);
    if (v.isValid() && !v.isNull()) yaz(h, a, v);
  }
}

// A received order passed to a supplier: the header keeps its own internal
// number; the supplier's card is the caller's.
void verilenSiparisBasligi(const Dataset& k, Dataset& h) {
  yaz(h, "Sip_Tar", bugun());
  doluysa(k, h, {"Personel_No",     "Tarih",         "Toplam_Fiyat",   "Toplam_Fiyat_Kur", "Kdv",
                 "Toplam_Indirim",  "Aciklama",      "Sevk",           "Toplam_Masraf",    "Toplam_Mas_Kur",
                 "Kdv_Dahil",       "Belge_No",      "Ozel_Kod",       "Fatura_Ozel_No",   "Genel_Toplam",
                 "Kalan_Ode_Cesit", "Kalan_Miktar",  "Kalan_Kur",      "Kalan_Vade_Tar",   "Kalan_Banka",
                 "Kalan_Sube",      "Kalan_Kart_No", "Pesinat",        "Pesinat_Kur",      "Pesin_Banka",
                 "Pesin_Sube",      "Pesin_Kart_No", "Pesin_Vade_Tar", "Pesin_Ode_Cesit"});
  yaz(h, "Islem_Turu", Islem_Verilen_Siparis);
  doluysa(k, h,
          {"Hesap_No",      "Kdv_Matrah",     "Irsaliye",      "Kesideci",     "Keside_Yeri",      "Y_Kayit_No",
           "Irsaliye_No",   "Irsaliye_Tarih", "Vade_Opsiyonu", "Faturalandi",  "Taksit_Say",       "Vade_Orani",
           "Gen_Ind_Tur",   "Gen_Ind_Mik",    "Gen_Ind_Kur",   "Toplam_Ind",   "Gen_Mas_Tur",      "Gen_Mas_Mik",
           "Gen_Mas_Kur",   "Toplam_Mas",     "Visa_Oran",     "Irs_Kayit_No", "Siparis_Kayit_No", "Kalan_Doviz_Kur",
           "Fis_Turu",      "Seri_No_Goster", "Kapali_Fatura", "Ortalama_Gun", "T_Vade_Mik",       "Vade_Uyg_Bic",
           "Depo",          "Yuvarlama",      "Ind_Kod",       "Yuzde_Ind",    "Kdv_Ayri",         "Referans_No",
           "Mus_Visa_Oran", "Pesin_Taksit",   "Kasa_Kodu",     "Satici_Kodu",  "Satir_Taksit",     "Odeme_Tar_Sekli"});
}

void verilenSiparisSatiri(const Dataset& k, Dataset& h, qint64 baslikNo) {
  if (baslikNo > 0) yaz(h, "Islem_No", baslikNo);
  yaz(h, "Islem_Turu", Islem_Verilen_Siparis);
  yaz(h, "Genel_Islem", Metin_Giris);
  yaz(h, "Iade", 0.0);
  if (!deger(k, "Sube_Kayit_No").isNull()) yaz(h, "Sube_Kayit_No", sayi(k, "Kayit_No"));
  doluysa(k, h,
          {"Mal_Kodu",
           "Seri_No",
           "Barkod",
           "Depo",
           "Grup",
           "Miktar",
           "Miktar_Birim",
           "Fiyat",
           "Fiyat_Kur",
           "Kdv",
           "Kdv_Kur",
           "Kdv_Ekle",
           "Aciklama",
           "Per_Ozel_Kod",
           "Indirim_Turu",
           "Indirim",
           "Indirim_Kur",
           "Masraf_Turu",
           "Masraf",
           "Masraf_Kur",
           "Personel",
           "Pesin",
           "Tarih",
           "Kalan",
           "KDV_O",
           "Kdv_Dahil",
           "Reyon",
           "Irsaliyeli",
           "TLTutar",
           "Iade_Birim",
           "Kalan_Miktar",
           "Kar",
           "Kalan_Kendi",
           "Islem_Tip",
           "Kalan_Kdvsiz_Kendi",
           "Son_Alis_Fiyat",
           "Son_Alis_Kur",
           "Son_Alis_Tar",
           "Son_Alis_Islem_no",
           "G_Tutar",
           "Siparislendi",
           "Ind_Tur2",
           "Ind_Dov2",
           "Ind_Mik2",
           "Mas_Tur2",
           "Mas_Dov2",
           "Mas_Mik2",
           "Irsaliye_no",
           "Opsiyon",
           "Opsiyon_Turu",
           "Sira_Numarasi",
           "Ay",
           "S_I",
           "Indirim_Miktari",
           "Masraf_Miktari",
           "G_Kalan",
           "Y_TLTutar",
           "T_Kalan",
           "Fat_Ind_Oran",
           "Fat_Mas_Oran",
           "Mal_Adi",
           "Kdv_Hes",
           "Tutar",
           "Marka",
           "Indirim3",
           "Indirim4",
           "Taksit_Say",
           "Aciklama2",
           "Sube_Adi",
           "A_Firma_Kodu",
           "Islem_Tarih",
           "A_Firma_Adi",
           "A_Fiyat",
           "A_Fiyat_Doviz",
           "Istatistik",
           "Gaz_Base",
           "Gaz_Mik"});
}

}  // namespace

void Baslik_Kopyala(const Dataset& kaynak, Dataset& hedef, Kopya_Modu mod, const QString& pencereTuru) {
  switch (mod) {
    case Kopya_Modu::Irsaliyeden_Fatura: irsaliyeBasligi(kaynak, hedef, false); break;
    case Kopya_Modu::Siparisten_Irsaliye: irsaliyeBasligi(kaynak, hedef, true); break;
    case Kopya_Modu::Irsaliyele:
      // Only lines are taken from a note into an invoice; a header copied in
      // this mode is copied as an invoice copy would be.
      faturaBasligi(kaynak, hedef, Kopya_Modu::Fatura_Kopya, pencereTuru);
      break;
    case Kopya_Modu::Proformadan_Siparis: proformaBasligi(kaynak, hedef, false); break;
    case Kopya_Modu::Proforma_Kopya: proformaBasligi(kaynak, hedef, true); break;
    case Kopya_Modu::Verilen_Siparise: verilenSiparisBasligi(kaynak, hedef); break;
    default: faturaBasligi(kaynak, hedef, mod, pencereTuru);
  }
}

void Satir_Kopyala(const Dataset& kaynak, Dataset& hedef, qint64 baslikNo, Kopya_Modu mod, const QString& pencereTuru) {
  switch (mod) {
    case Kopya_Modu::Irsaliyeden_Fatura: irsaliyeSatiri(kaynak, hedef, baslikNo, false); break;
    case Kopya_Modu::Siparisten_Irsaliye: irsaliyeSatiri(kaynak, hedef, baslikNo, true); break;
    case Kopya_Modu::Proformadan_Siparis: proformaSatiri(kaynak, hedef, baslikNo, false); break;
    case Kopya_Modu::Proforma_Kopya: proformaSatiri(kaynak, hedef, baslikNo, true); break;
    case Kopya_Modu::Verilen_Siparise: verilenSiparisSatiri(kaynak, hedef, baslikNo); break;
    default: faturaSatiri(kaynak, hedef, baslikNo, mod, pencereTuru);
  }
}
void Kur_Kopyala(const Dataset& kaynak, Dataset& hedef, qint64 baslikNo) {
  yaz(hedef, "Islem_No", baslikNo);
  sayilar(kaynak, hedef, {"Kur"});
  metinler(kaynak, hedef, {"Doviz", "Kisaltma"});
}

// ---------------------------------------------------------------------------
// The conversions

namespace {

// An empty header dataset with the new-record defaults every document
// header written by the posting datasets gets: one instalment and the next
// internal transaction number.
void yeniBaslikHazirla(Dataset& d) {
  d.name = QStringLiteral("TableStok_Islem");
  d.setParam(QStringLiteral("Kayit_No"), 0);
  d.onNewRecord = [](Dataset& y) {
    setIfPresent(y, QStringLiteral("Taksit_Say"), 1);
    setIfPresent(y, QStringLiteral("Islem_Kayit_No"), drawCounter(QStringLiteral("Islem_Numarasi")));
  };
  d.open();
}

// The invoice the note irsaliye names (Irs_Kayit_No) as it now stands, when
// that header is there; 0 otherwise.
qint64 notunFaturasi(Connection& c, qint64 irsaliye) {
  const qint64 fatura =
      c.scalar(QStringLiteral("Select Coalesce(Irs_Kayit_No, 0) From Satis_Islem Where Kayit_No = :no"),
               {{QStringLiteral("no"), irsaliye}})
          .toLongLong();
  if (fatura <= 0) return 0;
  return c.scalar(QStringLiteral("Select Count(*) From Satis_Islem Where Kayit_No = :no"),
                  {{QStringLiteral("no"), fatura}})
                     .toLongLong() > 0
             ? fatura
             : 0;
}

// A note found invoiced once its row is locked: the conversion writes
// nothing.
struct Faturali_Irsaliye {
  qint64 faturaKayitNo;
};

}  // namespace

Fatura_Irsaliyesi Faturanin_Irsaliyesini_Yaz(Connection& c, qint64 faturaKayitNo, const QString& pencereTuru) {
  Fatura_Irsaliyesi sonuc;
  Dataset fatura(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :Kayit_No"));
  fatura.setParam(QStringLiteral("Kayit_No"), faturaKayitNo);
  fatura.open();
  if (fatura.isEmpty()) return sonuc;
  // The invoice's lines that no note carries yet: none named, or one that is
  // gone.
  Dataset satirlar(&c, QStringLiteral("Select * From Satis_Alt Where Islem_No = :No And (Irsaliye_no Is Null Or "
                                      "Irsaliye_no Not In (Select Kayit_No From Satis_Islem)) Order By ") +
                           Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  satirlar.setParam(QStringLiteral("No"), faturaKayitNo);
  satirlar.open();
  if (satirlar.isEmpty()) return sonuc;

  Transaction t(c);
  Dataset not_(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :Kayit_No"));
  yeniBaslikHazirla(not_);
  {
    EditScope yeni(not_, EditScope::Append);
    Baslik_Kopyala(fatura, not_, Kopya_Modu::Faturadan_Irsaliye, pencereTuru);
    yeni.post();
  }
  const qint64 notNo = valueOf(not_, QStringLiteral("Kayit_No")).toLongLong();
  if (notNo <= 0) throw DatabaseError(QStringLiteral("İrsaliyenin kayıt numarası okunamadı."));
  // The lines' items at once, after the note's counter, before its lines.
  QStringList kalemler;
  for (satirlar.first(); !satirlar.eof(); satirlar.next()) kalemler << textOf(satirlar, QStringLiteral("Mal_Kodu"));
  lockStockItems(c, kalemler);

  Dataset faturaKurlari(&c, QStringLiteral("Select * From Islem_Kur Where Islem_No = :No Order By Kayit_No"));
  faturaKurlari.setParam(QStringLiteral("No"), faturaKayitNo);
  faturaKurlari.open();
  Dataset kurlar(&c, QStringLiteral("Select * From Islem_Kur Where Islem_No = :No"));
  kurlar.name = QStringLiteral("TableKur_Islem");
  kurlar.setParam(QStringLiteral("No"), notNo);
  kurlar.open();
  for (faturaKurlari.first(); !faturaKurlari.eof(); faturaKurlari.next()) {
    EditScope yeni(kurlar, EditScope::Append);
    Kur_Kopyala(faturaKurlari, kurlar, notNo);
    yeni.post();
  }

  // The lines, through the shared line dataset whose before-save fills Ay
  // and Satir_Miktar; their Stok "HAYIR" leaves the stock to the invoice.
  Dataset& notSatirlari = DataModule1->TableStok_Islem_Alt;
  notSatirlari.close();
  notSatirlari.open();
  for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
    EditScope yeni(notSatirlari, EditScope::Append);
    Satir_Kopyala(satirlar, notSatirlari, notNo, Kopya_Modu::Faturadan_Irsaliye, pencereTuru);
    yeni.post();
    sonuc.faturaSatirlari << valueOf(satirlar, QStringLiteral("Kayit_No")).toLongLong();
  }
  t.commit();
  sonuc.irsaliyeKayitNo = notNo;
  return sonuc;
}

Faturalandirma Faturalandir(Ticari_Belge& belge) {
  Faturalandirma sonuc;
  Connection& c = belge.connection();
  Dataset& not_ = belge.TableSatis_Isl_Irs;
  if (!not_.active() || not_.isEmpty()) return sonuc;

  const QString irsaliyeNo = textOf(not_, QStringLiteral("Irsaliye_No")).trimmed();
  if (irsaliyeNo.isEmpty() || irsaliyeNo == QLatin1String("0")) {
    dialogs::warning(QStringLiteral("Lütfen İrsaliye Numarasını Giriniz...!"), QStringLiteral("İrsaliye"));
    sonuc.eksikAlan = QStringLiteral("Irsaliye_No");
    return sonuc;
  }
  const QString tur = textOf(not_, QStringLiteral("Islem_Turu"));
  const double notFaturaNo = numberOf(not_, QStringLiteral("Fatura_No"));
  if (notFaturaNo <= 0 && tur == Islem_Alis) {
    dialogs::warning(QStringLiteral("Lütfen Fatura Numarasını Giriniz...!"), QStringLiteral("Fatura No"));
    sonuc.eksikAlan = QStringLiteral("Fatura_No");
    return sonuc;
  }
  if (belge.iptal()) {
    notice(QStringLiteral("İptal Edilmiş İrsaliyede Değişiklik Yapamazsınız...!"), QStringLiteral("İptal İrsaliye"), 1);
    return sonuc;
  }
  if (belge.faturalandi()) {
    dialogs::information(QStringLiteral("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"),
                         QStringLiteral("Faturalı Kayıt"));
    sonuc.sonuc = Faturalandirma::Mevcut;
    sonuc.faturaKayitNo = qint64(numberOf(not_, QStringLiteral("Irs_Kayit_No")));
    return sonuc;
  }
  const Islem_Turu_Kurali* kural = islemTuruKurali(tur);
  if (!kural || kural->faturaTuru.isEmpty()) {
    dialogs::warning(QStringLiteral("%1 İrsaliyesinin Fatura Türü Yoktur, Faturalandırılamaz...!").arg(tur),
                     QStringLiteral("Faturalandır"));
    return sonuc;
  }
  // The invoice's postings are made by its window as it opens: without the
  // window no invoice is written (the registry says the window is missing).
  if (!windows::isRegistered(kFaturaPenceresi)) {
    WindowRequest r{kFaturaPenceresi};
    r.askedBy = kural->faturaTuru;
    windows::open(r);
    return sonuc;
  }

  const qint64 notNo = belge.kayitNo();
  // The invoice posts as one typed: its rules are bound to it once it is
  // written, and its posting profile is known before anything is.
  Ticari_Belge yazilan(c);
  const std::unique_ptr<DocumentRules> kurallar = bindInvoiceRules(yazilan, kural->faturaTuru);
  Donusum_Profili_Kontrol(c, kFaturalandi);
  qint64 faturaNo = 0;
  try {
    Transaction t(c);
    // The note's row first, as every save of the note takes it: a second
    // workstation invoicing the same note waits here until the first one
    // has committed, and then finds the note invoiced.
    belge.Baslik_Kilitle();
    if (const qint64 mevcut = notunFaturasi(c, notNo); mevcut > 0) throw Faturali_Irsaliye{mevcut};
    // The note's lines as they stand under its lock, read once: their items
    // are locked all at once after the invoice's number, before any line,
    // and these lines are copied.
    Dataset notSatirlari(&c, QStringLiteral("Select * From Satis_Alt Where Islem_No = :No Order By ") +
                                 Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
    notSatirlari.setParam(QStringLiteral("No"), notNo);
    notSatirlari.open();
    QStringList kalemler;
    for (notSatirlari.first(); !notSatirlari.eof(); notSatirlari.next())
      kalemler << textOf(notSatirlari, QStringLiteral("Mal_Kodu"));

    // The header, with the new-record defaults of an invoice header.
    Dataset fatura(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :Kayit_No"));
    yeniBaslikHazirla(fatura);
    {
      EditScope yeni(fatura, EditScope::Append);
      Baslik_Kopyala(not_, fatura, Kopya_Modu::Irsaliyeden_Fatura);
      if (textOf(fatura, QStringLiteral("Kasa_Kodu")).isEmpty())
        setIfPresent(fatura, QStringLiteral("Kasa_Kodu"), Varsayilan_Kasa_Kodu);
      yeni.post();
    }
    faturaNo = valueOf(fatura, QStringLiteral("Kayit_No")).toLongLong();
    if (faturaNo <= 0) throw DatabaseError(QStringLiteral("Faturanın kayıt numarası okunamadı."));
    // The note's items, all at once after the counters, before any line.
    lockStockItems(c, kalemler);

    // The note's rate rows.
    Dataset notKurlari(&c, QStringLiteral("Select * From Islem_Kur Where Islem_No = :No Order By Kayit_No"));
    notKurlari.setParam(QStringLiteral("No"), notNo);
    notKurlari.open();
    Dataset kurlar(&c, QStringLiteral("Select * From Islem_Kur Where Islem_No = :No"));
    kurlar.name = QStringLiteral("TableKur_Islem");
    kurlar.setParam(QStringLiteral("No"), faturaNo);
    kurlar.open();
    for (notKurlari.first(); !notKurlari.eof(); notKurlari.next()) {
      EditScope yeni(kurlar, EditScope::Append);
      Kur_Kopyala(notKurlari, kurlar, faturaNo);
      yeni.post();
    }

    // The lines, through the shared line dataset whose before-save fills Ay
    // and Satir_Miktar; their Stok "HAYIR" keeps its after-save off stock.
    Dataset& satirlar = DataModule1->TableStok_Islem_Alt;
    satirlar.close();
    satirlar.open();
    for (notSatirlari.first(); !notSatirlari.eof(); notSatirlari.next()) {
      EditScope yeni(satirlar, EditScope::Append);
      Satir_Kopyala(notSatirlari, satirlar, faturaNo, Kopya_Modu::Irsaliyeden_Fatura);
      // The note's line carries no account codes: the invoice line takes
      // the card's and the rate's as a typed one does.
      yazilan.Muhasebe_Kodlarini_Tamamla(satirlar);
      yeni.post();
    }

    // Last, the note's marks; its totals stay as they are, so its own save
    // rules do not run again.
    const QVariant faturaNumarasi = valueOf(fatura, QStringLiteral("Fatura_No"));
    const QVariant faturaTarihi = valueOf(fatura, QStringLiteral("Fatura_Tarih"));
    if (notFaturaNo <= 0)
      c.exec(QStringLiteral("UPDATE Satis_Islem SET Fatura_No = :Fatura_No WHERE Kayit_No = :Kayit_No"),
             {{QStringLiteral("Fatura_No"), faturaNumarasi}, {QStringLiteral("Kayit_No"), notNo}});
    c.exec(QStringLiteral("UPDATE Satis_Islem SET Fatura_Tarih = :Fatura_Tarih, Irs_Kayit_No = :Irs_Kayit_No "
                          "WHERE Kayit_No = :Kayit_No"),
           {{QStringLiteral("Fatura_Tarih"), faturaTarihi},
            {QStringLiteral("Irs_Kayit_No"), faturaNo},
            {QStringLiteral("Kayit_No"), notNo}});
    // The invoice's own postings: its lines' after-saves, its header's save
    // with the voucher, account rows and instalments.
    yazilan.Kayit_Ac(faturaNo);
    kurallar->postWritten();
    t.commit();
  } catch (const Faturali_Irsaliye& f) {
    // Invoiced by another workstation since this one read the note: nothing
    // was written; the note shows its invoice.
    not_.requery();
    not_.locate(QStringLiteral("Kayit_No"), notNo);
    dialogs::information(QStringLiteral("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"),
                         QStringLiteral("Faturalı Kayıt"));
    sonuc.sonuc = Faturalandirma::Mevcut;
    sonuc.faturaKayitNo = f.faturaKayitNo;
    return sonuc;
  }

  // The note as it now stands, the same note current.
  not_.requery();
  not_.locate(QStringLiteral("Kayit_No"), notNo);
  sonuc.sonuc = Faturalandirma::Yazildi;
  sonuc.faturaKayitNo = faturaNo;
  return sonuc;
}

#include "invoices/Satis_Islem_Cari.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The header's kind rule when the kind is an invoice, else nullptr.
const Islem_Turu_Kurali* faturaTuru(Ticari_Belge& belge) {
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
  return tur && tur->fatura && tur->cariTarafi != CariTarafi::Yok ? tur : nullptr;
}

// The column suffixes of the invoice's own side of the account ("Borc" for
// a sale, which debits the customer) and of the other side.
struct Yonler {
  QString bu, karsi;
};
Yonler yonler(const Islem_Turu_Kurali& tur) {
  if (tur.cariTarafi == CariTarafi::Satis) return {QStringLiteral("Borc"), QStringLiteral("Alacak")};
  return {QStringLiteral("Alacak"), QStringLiteral("Borc")};
}

// A whole number as the keys and the movement's texts write it.
QString tamSayi(double v) { return QString::number(std::llround(v)); }

// Sets a side's amount and its local twin.
void yan(Dataset& c, const QString& sutun, double tutar, double tl) {
  c.field(sutun).setValue(tutar);
  c.field(sutun + QStringLiteral("_TL")).setValue(tl);
}

// The money groups of a movement; each has a Borc and an Alacak side.
enum Grup { Cari, Kasa, Banka, Cek, Senet, Kredi, AcikHesap };
QString grupAdi(Grup g) {
  static const char* const adlar[] = {"Cari", "Kasa", "Banka", "Cek", "Senet", "Kredi", "AcikHesap"};
  return QLatin1String(adlar[g]);
}
// Both sides of the groups set to 0, with their local twins when tl is set.
void sifirla(Dataset& c, std::initializer_list<Grup> gruplar, bool tl = true) {
  for (Grup g : gruplar)
    for (const char* y : {"_Borc", "_Alacak"}) {
      const QString sutun = grupAdi(g) + QLatin1String(y);
      c.field(sutun).setValue(0.0);
      if (tl) c.field(sutun + QStringLiteral("_TL")).setValue(0.0);
    }
}
void bosalt(Dataset& c, std::initializer_list<const char*> sutunlar) {
  for (const char* s : sutunlar) c.field(QLatin1String(s)).setValue(QString());
}

// Columns both of the header's rows take from it.
void ortakSutunlar(Ticari_Belge& belge, const Islem_Turu_Kurali& tur, Dataset& c, const QString& odemeCesidi,
                   const QString& kur) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  c.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
  c.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
  c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(h, QStringLiteral("Tarih")));
  setIfPresent(c, QStringLiteral("Kasa_Kodu"), textOf(h, QStringLiteral("Kasa_Kodu")));
  c.field(QStringLiteral("Odeme_Ces")).setValue(odemeCesidi);
  c.field(QStringLiteral("Islem_Turu")).setValue(tur.islemTuru);
  c.field(QStringLiteral("Fatura")).setValue(faturaNo(h));
  c.field(QStringLiteral("Personel")).setValue(textOf(h, QStringLiteral("Personel_No")));
  c.field(QStringLiteral("Ana_Table")).setValue(double(belge.kayitNo()));
  const QVariant tlDeger = belgeKuru(belge, textOf(h, QStringLiteral("Pesinat_Kur")));
  if (tlDeger.isValid()) c.field(QStringLiteral("TL_Deger")).setValue(tlDeger);
  c.field(QStringLiteral("B_A")).setValue(tur.cariBA);
  c.field(QStringLiteral("Evrak_Turu")).setValue(textOf(h, QStringLiteral("Faturalandi")));
  c.field(QStringLiteral("Kur")).setValue(kur);
}

// The invoice is paid by instalments that carry its whole amount: the down
// payment's row then only credits it.
bool taksitli(Dataset& h) {
  return textOf(h, QStringLiteral("Pesin_Taksit")) == kTrue || textOf(h, QStringLiteral("Satir_Taksit")) == kTrue;
}

// An empty kind is a cash down payment, as the header's totals count it.
QString pesinCesidi(Dataset& h) {
  const QString c = textOf(h, QStringLiteral("Pesin_Ode_Cesit"));
  return c.isEmpty() ? Tur_Nakit : c;
}

void kdvSatiri(Ticari_Belge& belge, const Islem_Turu_Kurali& tur) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  const QString key = Kdv_Cari_Anahtari(belge);
  const QString ayri = textOf(h, QStringLiteral("Kdv_Ayri"));
  const double kdv = numberOf(h, QStringLiteral("Kdv"));
  if (!((ayri == kTrue || ayri == QLatin1String("A")) && kdv > 0)) {
    hareketSil(key);
    return;
  }
  hareketYaz(key, [&](Dataset& c) {
    // The VAT is a local amount.
    yan(c, QStringLiteral("Cari_") + yonler(tur).bu, kdv, kdv);
    ortakSutunlar(belge, tur, c, Tur_Nakit, Yerel_Para_Kodu);
    c.field(QStringLiteral("Aciklama")).setValue(QString(faturaNo(h) + QStringLiteral(" Evrak Numaralı Kdv Tutarı")));
  });
}

void pesinatSatiri(Ticari_Belge& belge, const Islem_Turu_Kurali& tur) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  const QString key = Pesinat_Cari_Anahtari(belge);
  const double p = numberOf(h, QStringLiteral("Pesinat"));
  if (p == 0) {
    hareketSil(key);
    return;
  }
  const QString cesit = pesinCesidi(h);
  const QString pesinKur = textOf(h, QStringLiteral("Pesinat_Kur"));
  const QString kalanKur = textOf(h, QStringLiteral("Kalan_Kur"));
  const Yonler y = yonler(tur);
  const bool satis = tur.cariTarafi == CariTarafi::Satis;
  // The account's two sides of the payment, in the account's currency.
  const auto cariYanlari = [&](Dataset& c, double odenen) {
    const double cari = belge.Belge_Doviz_Cevir(kalanKur, pesinKur, odenen);
    const double cariTl = yerel(belge, kalanKur, cari);
    yan(c, QStringLiteral("Cari_") + y.karsi, cari, cariTl);
    yan(c, QStringLiteral("Cari_") + y.bu, taksitli(h) ? 0.0 : cari, taksitli(h) ? 0.0 : cariTl);
  };
  hareketYaz(key, [&](Dataset& c) {
    ortakSutunlar(belge, tur, c, cesit, kalanKur);
    setIfPresent(c, QStringLiteral("Ana_Skont"), belge.kayitNo());
    setIfPresent(c, QStringLiteral("Alt_Skont"), 0);
    if (cesit == Tur_Nakit) {
      yan(c, QStringLiteral("Kasa_") + y.bu, p, yerel(belge, pesinKur, p));
      yan(c, QStringLiteral("Kasa_") + y.karsi, 0, 0);
      c.field(QStringLiteral("Kasa_Kur")).setValue(pesinKur);
      cariYanlari(c, p);
      sifirla(c, {Cek, Kredi, Senet, AcikHesap, Banka});
      bosalt(c, {"Banka", "Sube", "K_Kart_No"});
    } else if (cesit == Tur_Visa) {
      c.field(QStringLiteral("Hesap_No")).setValue(textOf(h, QStringLiteral("Hesap_No")));
      c.field(QStringLiteral("Banka_Kur")).setValue(pesinKur);
      c.field(QStringLiteral("Banka")).setValue(textOf(h, QStringLiteral("Pesin_Banka")));
      c.field(QStringLiteral("Sube")).setValue(textOf(h, QStringLiteral("Pesin_Sube")));
      c.field(QStringLiteral("K_Kart_No")).setValue(textOf(h, QStringLiteral("Pesin_Kart_No")));
      // The bank keeps its commission; the customer's card charge does not
      // pay the invoice.
      const double banka = p - numberOf(h, QStringLiteral("Visa_Oran")) * p / 100;
      yan(c, QStringLiteral("Banka_") + y.bu, banka, yerel(belge, pesinKur, banka));
      yan(c, QStringLiteral("Banka_") + y.karsi, 0, 0);
      cariYanlari(c, p - numberOf(h, QStringLiteral("Mus_Visa_Oran")) * p / 100);
      sifirla(c, {Kasa, Cek, Kredi, Senet, AcikHesap});
      if (satis)
        c.field(QStringLiteral("Vade_Tar"))
            .setValue(QDateTime(Kart_Odeme_Tarihi(valueOf(h, QStringLiteral("Tarih")).toDate(),
                                                  textOf(h, QStringLiteral("Odeme_Tar_Sekli")),
                                                  numberOf(h, QStringLiteral("Ortalama_Gun"))),
                                QTime(0, 0)));
    }
  });
}

// Sides of an instalment's row by its payment kind; per-line instalments
// know only the open-account and cash kinds and carry no description.
void taksitYanlari(Ticari_Belge& belge, const Islem_Turu_Kurali& tur, Dataset& t, Dataset& c, bool satirTaksiti) {
  const double a = numberOf(t, QStringLiteral("Miktar"));
  const QString kur = textOf(t, QStringLiteral("Kur"));
  const double tl = yerel(belge, kur, a);
  const QString sekil = textOf(t, QStringLiteral("Odeme_Sekli"));
  const Yonler y = yonler(tur);
  const QVariant vade = valueOf(t, QStringLiteral("Vade_Tarihi"));
  if (sekil == Tur_Acik_Hesap || sekil == Tur_Nakit) {
    sifirla(c, {Cari, Kasa, Cek, Senet, Kredi, AcikHesap, Banka});
    yan(c, QStringLiteral("Cari_") + y.bu, a, tl);
    c.field(QStringLiteral("Kur")).setValue(kur);
    if (!satirTaksiti) c.field(QStringLiteral("Aciklama")).setValue(textOf(t, QStringLiteral("Kesideci")));
    c.field(QStringLiteral("Vade_Tar")).setValue(vade);
    bosalt(c, {"Banka", "Sube", "K_Kart_No", "Kesideci", "Keside_Yeri", "Hesap_No"});
    return;
  }
  if (satirTaksiti) return;
  const bool cek = sekil == Tur_Cek;
  if (!cek && sekil != Tur_Senet) return;
  const Grup belgeGrubu = cek ? Cek : Senet;
  sifirla(c, {Kasa, Kredi, AcikHesap, Banka}, false);
  sifirla(c, {Cari, Cek, Senet});
  yan(c, QStringLiteral("Cari_") + y.karsi, a, tl);
  yan(c, grupAdi(belgeGrubu) + QLatin1Char('_') + y.bu, a, tl);
  c.field(QStringLiteral("Kur")).setValue(kur);
  c.field(grupAdi(belgeGrubu) + QStringLiteral("_Kur")).setValue(kur);
  c.field(QStringLiteral("Aciklama")).setValue(textOf(t, QStringLiteral("Kesideci")));
  if (cek) {
    c.field(QStringLiteral("Banka")).setValue(textOf(t, QStringLiteral("Banka")));
    c.field(QStringLiteral("Sube")).setValue(textOf(t, QStringLiteral("Sube")));
  }
  c.field(QStringLiteral("K_Kart_No")).setValue(textOf(t, QStringLiteral("K_No")));
  c.field(QStringLiteral("Vade_Tar")).setValue(vade);
  c.field(QStringLiteral("Keside_Yeri")).setValue(textOf(t, QStringLiteral("Keside_Yeri")));
  c.field(QStringLiteral("Hesap_No")).setValue(textOf(t, QStringLiteral("Hesap_No")));
}

void taksitYaz(Fatura_Belgesi& fatura, Dataset& t, const QString& key, bool satirTaksiti) {
  Ticari_Belge& belge = fatura.belge;
  const Islem_Turu_Kurali* tur = faturaTuru(belge);
  if (!tur) return;
  const double miktar = numberOf(t, QStringLiteral("Miktar"));
  // An amount this small counts as no instalment; an invoice that does not
  // post to accounts keeps its plan without movements.
  const bool yok = satirTaksiti ? miktar == 0 : std::fabs(miktar) <= 0.09;
  if (miktar < -0.09) {
    // A negative instalment is no part of a plan, posted or not (posted, it
    // would be a movement without a side).
    afterSave(
        [] { notice(QStringLiteral("Negatif Değerde İşlem Yapıyorsunuz...!"), QStringLiteral("Negatif Değer")); });
    abortOperation();
  }
  if (yok || belge.profil().Cari_Entegre != kTrue) {
    hareketSil(key);
    return;
  }
  Dataset& h = belge.TableSatis_Isl_Irs;
  hareketYaz(key, [&](Dataset& c) {
    c.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
    c.field(QStringLiteral("Car_Kod")).setValue(textOf(h, QStringLiteral("Cari_Kod")));
    setIfPresent(c, QStringLiteral("Kasa_Kodu"), textOf(h, QStringLiteral("Kasa_Kodu")));
    c.field(QStringLiteral("B_A")).setValue(tur->cariBA);
    if (miktar > 0) taksitYanlari(belge, *tur, t, c, satirTaksiti);
    const QVariant tlDeger = belgeKuru(belge, textOf(t, QStringLiteral("Kur")));
    if (tlDeger.isValid()) c.field(QStringLiteral("TL_Deger")).setValue(tlDeger);
    c.field(QStringLiteral("Odeme_Ces")).setValue(textOf(t, QStringLiteral("Odeme_Sekli")));
    c.field(QStringLiteral("Islem_Turu")).setValue(tur->islemTuru);
    c.field(QStringLiteral("Fatura")).setValue(faturaNo(h));
    c.field(QStringLiteral("Taksit")).setValue(QStringLiteral("*"));
    c.field(QStringLiteral("Personel")).setValue(textOf(h, QStringLiteral("Personel_No")));
    c.field(QStringLiteral("Ana_Table")).setValue(double(belge.kayitNo()));
    if (!satirTaksiti) {
      c.field(QStringLiteral("Alt_Table")).setValue(numberOf(t, QStringLiteral("Kayit_No")));
      // A plan being built counts as of its count, not of the rows saved so
      // far: only a plan of one instalment counts its rows.
      if (numberOf(h, QStringLiteral("Taksit_Say")) <= 1 &&
          belge.connection()
                  .scalar(QStringLiteral("Select Count(*) From Taksitler Where Islem_No = :no"),
                          {{QStringLiteral("no"), belge.kayitNo()}})
                  .toLongLong() == 1)
        c.field(QStringLiteral("Aciklama")).setValue(textOf(h, QStringLiteral("Aciklama")));
    }
    c.field(QStringLiteral("Evrak_Turu")).setValue(textOf(h, QStringLiteral("Faturalandi")));
  });
}

}  // namespace

// The invoice number as text: the whole number, nothing when there is none.
QString faturaNo(Dataset& h) {
  const QVariant v = valueOf(h, QStringLiteral("Fatura_No"));
  return v.isNull() || !v.isValid() ? QString() : QString::number(std::llround(v.toDouble()));
}

// The amount in local money at the invoice's rates.
double yerel(Ticari_Belge& belge, const QString& kur, double tutar) {
  if (tutar == 0) return 0;
  if (kur.isEmpty() || kur == Yerel_Para_Kodu) return tutar;
  return belge.Belge_Doviz_Cevir(Yerel_Para_Kodu, kur, tutar);
}

// The invoice's own rate of a currency (Islem_Kur), when it has a row.
QVariant belgeKuru(Ticari_Belge& belge, const QString& kur) {
  const std::optional<QVariant> v = belge.kurSatiri(kur);
  return v && v->isValid() && !v->isNull() ? *v : QVariant();
}

// The movement protocol: the row of key edited, or appended with the key,
// filled and posted (its ledger rows follow in the same transaction).
void hareketYaz(const QString& key, const std::function<void(Dataset&)>& doldur) {
  TDataModule1& m = *DataModule1;
  Dataset& c = m.TableAktifCari;
  const bool bulundu = openMovement(key);
  EditScope row(c, bulundu ? EditScope::Edit : EditScope::Append);
  if (!bulundu) c.field(QStringLiteral("Cari_Kodu_A")).setValue(key);
  doldur(c);
  // A row that already holds every value is left as it is: a document's
  // save writes all its rows again, and each written row rebuilds its
  // ledger rows.
  if (bulundu) {
    bool ayni = true;
    for (Field* f : c.fields()) {
      if (f->kind() != Field::Kind::Data) continue;
      const QVariant yeni = f->value(), eski = f->oldValue();
      const bool bos = yeni.isNull() || !yeni.isValid(), eskiBos = eski.isNull() || !eski.isValid();
      if (bos != eskiBos || (!bos && yeni != eski)) {
        ayni = false;
        break;
      }
    }
    if (ayni) return;
  }
  row.post();
}

void hareketSil(const QString& key) {
  TDataModule1& m = *DataModule1;
  if (openMovement(key)) m.TableAktifCari.deleteRecord();
}


QString Kdv_Cari_Anahtari(Ticari_Belge& belge) {
  const Islem_Turu_Kurali* tur = faturaTuru(belge);
  if (!tur || belge.kayitNo() <= 0) return {};
  return QString::number(belge.kayitNo()) +
         (tur->cariTarafi == CariTarafi::Satis ? QStringLiteral("BKDV") : QStringLiteral("AKDV"));
}

QString Pesinat_Cari_Anahtari(Ticari_Belge& belge) {
  const Islem_Turu_Kurali* tur = faturaTuru(belge);
  if (!tur || belge.kayitNo() <= 0) return {};
  if (tur->cariTarafi == CariTarafi::Alis) return QString::number(belge.kayitNo()) + QStringLiteral("KA");
  const double siparis = numberOf(belge.TableSatis_Isl_Irs, QStringLiteral("Siparis_Kayit_No"));
  return (siparis > 0 ? tamSayi(siparis) : QString::number(belge.kayitNo())) + QStringLiteral("KB");
}

void Pesinat_Cesidi_Kontrol(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (numberOf(h, QStringLiteral("Pesinat")) == 0) return;
  const QString cesit = pesinCesidi(h);
  if (cesit == Tur_Nakit || cesit == Tur_Visa) return;
  afterSave([cesit] {
    notice(cesit + QStringLiteral(" Peşinat Ödeme Çeşidi Olarak Kullanılamaz...!"), QStringLiteral("Peşinat"));
  });
  abortOperation();
}

QDate Kart_Odeme_Tarihi(const QDate& tarih, const QString& odemeTarSekli, double ortalamaGun) {
  if (!tarih.isValid()) return {};
  const int d = int(ortalamaGun);
  // Day d of the month of `ay`, the month's last day when it is shorter.
  const auto gunu = [d](const QDate& ay) { return QDate(ay.year(), ay.month(), std::clamp(d, 1, ay.daysInMonth())); };
  const QDate ayBasi(tarih.year(), tarih.month(), 1);
  if (odemeTarSekli == QStringLiteral("Her Ayın")) return d > tarih.day() ? gunu(ayBasi) : gunu(ayBasi.addMonths(1));
  if (odemeTarSekli == QStringLiteral("Gelecek Ayın")) return gunu(ayBasi.addMonths(1));
  return tarih.addDays(qint64(ortalamaGun));
}

void Cari_Kaydi(Ticari_Belge& belge, bool pesinatDahil) {
  const Islem_Turu_Kurali* tur = faturaTuru(belge);
  if (!tur || belge.kayitNo() <= 0) return;
  Pesinat_Cesidi_Kontrol(belge);
  // The invoice's rows are read in one statement: these and the plan's,
  // which Taksit_Olustur writes next and which ends the read. Lines with
  // plans of their own write theirs after other work: nothing is kept for
  // them.
  readMovementsAhead(double(belge.kayitNo()), {Kdv_Cari_Anahtari(belge), Pesinat_Cari_Anahtari(belge)});
  struct Son {
    bool plan;
    ~Son() {
      if (!plan) endMovementReadAhead();
    }
  } son{textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Satir_Taksit")) != kTrue};
  try {
    kdvSatiri(belge, *tur);
    if (pesinatDahil) pesinatSatiri(belge, *tur);
  } catch (...) {
    son.plan = false;
    throw;
  }
}

void Fatura_Cari_Satirlarini_Sil(Ticari_Belge& belge) {
  if (!faturaTuru(belge) || belge.kayitNo() <= 0) return;
  const QString n = QString::number(belge.kayitNo());
  for (const char* ek : {"BKDV", "AKDV", "KB", "KA", "DKA", "DKB"}) hareketSil(n + QLatin1String(ek));
}

void Taksit_Cari_Yaz(Fatura_Belgesi& fatura, const QString& key) {
  taksitYaz(fatura, fatura.TableTaksitler, key, false);
}

void Satir_Taksit_Cari_Yaz(Fatura_Belgesi& fatura, const QString& key) {
  taksitYaz(fatura, fatura.ADOQuerySatir_Taksit, key, true);
}

void Taksit_Cari_Sil(Ticari_Belge& belge, const QString& key) {
  if (faturaTuru(belge)) hareketSil(key);
}

/*
 * Keeps one account movement in step with a received order's open amount. Both public calls do
 * nothing for an unsaved document or for a kind whose rule lacks siparisCariSatiri. Both reach the
 * row by the same key, built from Kayit_No alone, so no link to it has to be stored. The writer
 * takes its values from the header dataset as it stands, so the header must be saved, with its
 * totals, before it runs.
 */
#include "orders/Siparis_Cari.h"

#include <optional>

#include "data/Cari_Hareket.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Aktarimi.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

QString Siparis_Cari_Anahtari(qint64 kayitNo) {
  const QString no = QString::number(kayitNo);
  return no + QStringLiteral("SPR") + no;
}

namespace {

bool cariSatiriVar(Ticari_Belge& b) {
  const Islem_Turu_Kurali* kural = islemTuruKurali(textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
  return kural && kural->siparisCariSatiri;
}

}  // namespace

void Siparis_Cari_Yaz(Ticari_Belge& b) {
  const qint64 no = b.kayitNo();
  if (no <= 0 || !cariSatiriVar(b)) return;
  Dataset& h = b.TableSatis_Isl_Irs;
  const QString anahtar = Siparis_Cari_Anahtari(no);
  const double kalan = numberOf(h, QStringLiteral("Kalan_Miktar"));
  // A cancelled order, or one that owes nothing, leaves nothing on the
  // account; nor does an order without an account, nor any order once the
  // company stopped posting them.
  if (kalan == 0 || b.iptal() || textOf(h, QStringLiteral("Cari_Kod")).isEmpty() ||
      !Siparisle_Carilesir(b.connection())) {
    // Removing instead of merely skipping the write clears what an earlier save left: an order
    // saved with 500 open and then cancelled loses its debit here.
    Cari_Hareket_Sil(anahtar);
    return;
  }
  const QString kur = textOf(h, QStringLiteral("Kalan_Kur"));
  const QString yerel = Yerel_Para_Kodu;
  // An empty currency counts as the local one, so 100 without a Kalan_Kur stays 100.
  const double yerelTutar = kur.isEmpty() || kur == yerel ? kalan : b.Belge_Doviz_Cevir(yerel, kur, kalan);
  // Stays empty when the document has no rate for the currency; TL_Deger is then left alone and
  // not set to 0.
  std::optional<double> belgeKuru;
  if (const std::optional<QVariant> k = b.kurSatiri(kur)) belgeKuru = k->toDouble();
  Cari_Hareket_Yaz(anahtar, [&](Dataset& c) {
    auto set = [&c](const char* alan, const QVariant& v) { setIfPresent(c, QLatin1String(alan), v); };
    set("Tarih", valueOf(h, QStringLiteral("Tarih")));
    set("Car_Kod", textOf(h, QStringLiteral("Cari_Kod")));
    set("B_A", QStringLiteral("A"));
    set("Cari_Borc", kalan);
    set("Cari_Borc_TL", yerelTutar);
    set("Kur", kur);
    set("Vade_Tar", QVariant());
    for (const char* bos : {"Banka", "Sube", "K_Kart_No", "Kesideci", "Keside_Yeri", "Hesap_No"}) set(bos, QString());
    for (const char* sifir :
         {"Cari_Alacak", "Cari_Alacak_TL", "Kasa_Alacak", "Kasa_Borc", "Cek_Alacak", "Cek_Alacak_TL", "Cek_Borc",
          "Cek_Borc_TL", "Kredi_Alacak", "Kredi_Alacak_TL", "Kredi_Borc", "Kredi_Borc_TL", "AcikHesap_Alacak",
          "AcikHesap_Alacak_TL", "AcikHesap_Borc", "AcikHesap_Borc_TL", "Banka_Alacak", "Banka_Alacak_TL",
          "Banka_Borc", "Banka_Borc_TL", "Senet_Alacak", "Senet_Alacak_TL", "Senet_Borc", "Senet_Borc_TL"})
      set(sifir, 0.0);
    if (belgeKuru) set("TL_Deger", *belgeKuru);
    set("Islem_Turu", textOf(h, QStringLiteral("Islem_Turu")));
    set("Fatura", textOf(h, QStringLiteral("Sip_No")));
    set("Personel", textOf(h, QStringLiteral("Personel_No")));
    set("Ana_Table", double(no));
    set("Aciklama", textOf(h, QStringLiteral("Aciklama")));
  });
}

void Siparis_Cari_Sil(Ticari_Belge& b) {
  const qint64 no = b.kayitNo();
  if (no <= 0 || !cariSatiriVar(b)) return;
  Cari_Hareket_Sil(Siparis_Cari_Anahtari(no));
}

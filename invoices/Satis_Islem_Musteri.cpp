/*
 * Connects the invoice to the shared customer routines: choosing a customer, copying the card into
 * the header, writing the card back and saving with a customer. Choosing and saving pass the same
 * options, whose callbacks fill this invoice's header and set its pending-customer flag. The
 * choice is refused before any dialog when the invoice's state forbids a change.
 */
#include "invoices/Satis_Islem_Musteri.h"

#include <QDate>

#include "data/Belge_Musteri.h"
#include "data/Belge_Toplam.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"

namespace {

// How the invoice takes its customer.
Musteri_Secenekleri secenekler(Fatura_Belgesi& fatura, QWidget* owner) {
  Musteri_Secenekleri s;
  s.owner = owner;
  s.kartEkle = true;
  // The callbacks keep bare pointers, so the invoice must outlive the options and whatever holds
  // them.
  Ticari_Belge* belge = &fatura.belge;
  s.doldur = [belge](const QVariantMap& kart) { Musteri_Doldur(*belge, kart); };
  Fatura_Belgesi* f = &fatura;
  s.bekleyen = [f](bool b) { f->Yeni_Musteri_Ekle = b; };
  return s;
}

}  // namespace

Musteri_Secimi SpeedButton1Click(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& belge = fatura.belge;
  // A closed header or one awaiting approval ends silently; the two refusals below tell the user
  // why.
  if (!belge.TableSatis_Isl_Irs.active() || belge.Onay_Bekliyor()) return Musteri_Secimi::Degismedi;
  if (belge.odemeSatiriVar()) {
    notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Hesap Planı"), 1);
    return Musteri_Secimi::Degismedi;
  }
  // A cancelled invoice still takes a customer while its lock is open.
  if (belge.iptal() && !belge.iptalKilidiAcik()) {
    notice(QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), QStringLiteral("İptal Fatura"), 1);
    return Musteri_Secimi::Degismedi;
  }
  const Musteri_Secimi secim = Musteri_Sec(belge, secenekler(fatura, owner));
  if (secim == Musteri_Secimi::Engellendi) {
    // The line being typed goes with the header it belongs to.
    Dataset& s = belge.TableSatis_Alt_Irs;
    if (s.active() && s.editing()) s.cancel();
  }
  return secim;
}

void Musteri_Doldur(Ticari_Belge& belge, const QVariantMap& kart) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.editing()) h.edit();
  Musteri_Kartini_Kopyala(h, kart);
  setIfPresent(h, QStringLiteral("Muh_Kod"), Secilen_Alan(kart, QStringLiteral("Muh_Kod")));
  const int gun = Opsiyon_Gun(Secilen_Alan(kart, QStringLiteral("Opsiyon_Turu")).toString(),
                              Secilen_Alan(kart, QStringLiteral("Vade_Opsiyon")).toDouble());
  // The term runs from today, not from the invoice's Tarih: 30 days puts both fields 30 days
  // ahead, 0 on today.
  const QDate vade = QDate::currentDate().addDays(gun);
  setIfPresent(h, QStringLiteral("Vade_Opsiyonu"), vade);
  setIfPresent(h, QStringLiteral("Kalan_Vade_Tar"), vade);
}

void Musteri_Kaydet(Fatura_Belgesi& fatura) { Musteri_Karti_Yaz(fatura.belge.TableSatis_Isl_Irs); }

bool Musteri_Ile_Kaydet(Fatura_Belgesi& fatura, QWidget* owner, const std::function<bool()>& kaydet) {
  Ticari_Belge& belge = fatura.belge;
  const std::function<bool()> baslik = [&belge] { return belge.Baslik_Kaydet(); };
  // An empty kaydet falls back to saving the header alone.
  return Musteri_Ile_Kaydet(belge.TableSatis_Isl_Irs, secenekler(fatura, owner), kaydet ? kaydet : baslik);
}

bool Musteri_Butonu(const Fatura_Belgesi& fatura) { return Musteri_Dugmesi_Acik(fatura.belge.TableSatis_Isl_Irs); }

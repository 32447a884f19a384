/*
 * Carries the address chooser's answer into the invoice header, and keeps a separate kind table on
 * the header's kind. The button only passes on the chooser's result code and row;
 * Fatura_Adresi_Yaz makes every check before it touches the header.
 */
#include "invoices/Satis_Islem_Adres.h"

#include "data/Balmo_Language.h"
#include "data/Belge_Penceresi.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Dialogs.h"

void SpeedButton9Click(Fatura_Belgesi& fatura, QWidget* owner) {
  QVariantMap secilen;
  const int sonuc = Adres_Sec(fatura.belge, owner, secilen);
  Fatura_Adresi_Yaz(fatura, sonuc, secilen);
}

void Fatura_Adresi_Yaz(Fatura_Belgesi& fatura, int sonuc, const QVariantMap& secilen) {
  const SqlParams degerler = Adres_Degerleri(sonuc, secilen);
  if (sonuc != 1 && sonuc != 4) return;
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  // An empty dataset still passes while it is in edit, so a header not yet posted can take an
  // address.
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  // Waiting for approval: refused without a word.
  if (belge.Onay_Bekliyor()) return;
  if (belge.iptal()) {
    notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
    return;
  }
  // Leaves before the edit begins, so an answer without values causes no post.
  if (degerler.isEmpty()) return;
  const bool baslatti = !h.editing();
  if (baslatti) h.edit();
  for (const auto& [alan, deger] : degerler) setIfPresent(h, alan, deger);
  if (baslatti) h.post();
}

bool Hizli_Satis_Mi(const Ticari_Belge& belge) { return belge.fatura() && belge.Hizli_Barkod_Acik(); }

bool Islem_Turu_Eslestir(Dataset& turler, Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return false;
  const QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  if (!turler.active()) turler.open();
  if (tur.isEmpty()) return false;
  // Already on this kind: false keeps the caller from laying out its grid again.
  if (!turler.isEmpty() && textOf(turler, QStringLiteral("Islem_Turu")) == tur) return false;
  return turler.locate(QStringLiteral("Islem_Turu"), tur);
}

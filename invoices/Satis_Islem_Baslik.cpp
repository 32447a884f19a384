/*
 * Starts new invoices and changes the posting profile of the one on screen. Both commands work on
 * the document's shared header dataset and read the kind's rules through baslikTuru. A new invoice
 * first has to clear the open line, then any unsettled quick sale, then the header's own save
 * check; only then is a header appended.
 */
#include "invoices/Satis_Islem_Baslik.h"

#include <QDialog>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "platform/Database.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The kind of the header, or the kind a new header takes.
const Islem_Turu_Kurali* baslikTuru(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  QString tur;
  // A header in Insert state counts although the dataset may hold no record yet. While its kind is
  // still empty, the document's own kind decides.
  if (h.active() && (!h.isEmpty() || h.state() == DatasetState::Insert)) tur = textOf(h, QStringLiteral("Islem_Turu"));
  return islemTuruKurali(tur.isEmpty() ? belge.islemTuru() : tur);
}

}  // namespace

bool Odeme_Satiri_Yok(Fatura_Belgesi& fatura) { return !fatura.belge.odemeSatiriVar(); }

bool BitBtnYeniClick(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (s.active() && s.editing() && !textOf(s, QStringLiteral("Mal_Kodu")).isEmpty() &&
      numberOf(s, QStringLiteral("Miktar")) > 0) {
    // A refused save ends in Abort, which is swallowed here; the line then still being in edit is
    // what stops the command below. Other exceptions reach the caller.
    try {
      s.post();
    } catch (const Abort&) {
    }
  }
  // Also catches a line that was never posted: an item with quantity 0 skips the save above, stays
  // in edit and gives false.
  if (s.active() && s.editing()) return false;
  // A quick sale left open on screen is settled in cash before the next.
  if (h.active() && !h.isEmpty()) {
    const Islem_Turu_Kurali* ekrandaki = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
    if (ekrandaki && ekrandaki->yenidePesinKapanir && numberOf(h, QStringLiteral("Kalan_Miktar")) > 0 &&
        Odeme_Satiri_Yok(fatura))
      HepsiPein1Click(fatura);
  }
  if (!belge.Baslik_Kaydet_Kontrol()) return false;
  if (!h.active()) return false;
  h.append();
  // Read after the append, so the rule is that of the new header and not of the invoice just left.
  const Islem_Turu_Kurali* tur = baslikTuru(belge);
  if (tur && tur->express) {
    // The walk-in account, and the first line at once.
    const QString kod = setting(QStringLiteral("Express_Cari_Kod"));
    for (const char* f : {"Cari_Kod", "Musteri_No", "Ad", "Soyad"}) setIfPresent(h, QLatin1String(f), kod);
    belge.Satir_Ekle();
  } else {
    SpeedButton1Click(fatura, owner);
  }
  return true;
}

void SpeedButton2Click(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& belge = fatura.belge;
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && h.state() != DatasetState::Insert)) return;
  if (belge.Onay_Bekliyor()) return;
  if (belge.iptal()) {
    notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
    return;
  }
  WindowRequest r{QStringLiteral("TFormFis_Tur_Ara")};
  r.owner = owner;
  r.showing = Showing::Modal;
  const Islem_Turu_Kurali* tur = baslikTuru(belge);
  if (tur && tur->express) r.extra.insert(QStringLiteral("Express"), kTrue);
  QVariant secim;
  if (windows::exec(r, &secim) != QDialog::Accepted || !secim.isValid()) return;
  const QString fisAdi = secim.toString();
  // An invoice whose payments are posted is changed by the window itself.
  const bool odeme = belge.odemeSatiriVar();
  // Held in an optional so that it lasts until the function returns: it must still exist when the
  // header is edited and posted below. Without payment rows it stays empty.
  std::optional<Ticari_Belge::Islem> izin;
  if (odeme) izin.emplace(belge, Belge_Islemi::Iptal);
  const Ticari_Belge::Fis_Turu_Profili p = belge.profil(fisAdi);
  // Checked before the header goes into edit, so a refusal leaves it as it was.
  if (odeme && p.Cari_Entegre != kTrue) {
    notice(QStringLiteral("Hesap Planı Çıkartılmış Bir İşlemde Cari Entegresi Kesilmiş Bir Fiş Türü Girilemez...!"),
           QStringLiteral("Hesap Planı"), 1);
    return;
  }
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Faturalandi")).setValue(fisAdi);
  setIfPresent(h, QStringLiteral("Fis_Turu"), p.Fis_Turu);
  // Without payment rows the header stays in edit, and the new profile waits for its next save.
  if (odeme) h.post();
}

void Fatura_Alanlarini_Bagla(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  Field& f = belge.TableSatis_Isl_Irs.field(QStringLiteral("Faturalandi"));
  // The earlier handler is copied and runs first. The document is held by reference, so it must
  // outlive this handler; binding the same field twice would run the rule twice.
  f.onValidate = [&belge, onceki = f.onValidate](Field& alan) {
    if (onceki) onceki(alan);
    const Ticari_Belge::Fis_Turu_Profili p = belge.profil(alan.asString());
    // A profile that is not found leaves the present Fis_Turu alone.
    if (p.bulundu) setIfPresent(alan.dataset(), QStringLiteral("Fis_Turu"), p.Fis_Turu);
  };
}

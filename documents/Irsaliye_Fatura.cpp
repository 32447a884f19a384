// The delivery note's "&Faturalandır": the note becomes its invoice
// (data/Belge_Kopyala.h) and the invoice opens in its own window.
#include "data/Belge_Kopyala.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Donusumu.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataControls.h"
#include "platform/WindowRegistry.h"

void TFormIrsaliye::Faturalandr1Click() {
  // Only a note at rest: the command is enabled while header and lines browse.
  if (belge->TableSatis_Isl_Irs.editing() || belge->TableSatis_Alt_Irs.editing()) return;
  const Faturalandirma f = Faturalandir(*belge);
  if (f.sonuc == Faturalandirma::Reddedildi) {
    if (f.eksikAlan == QLatin1String("Irsaliye_No"))
      Irsaliye_No->setFocus();
    else if (f.eksikAlan == QLatin1String("Fatura_No"))
      Fatura_No->setFocus();
    return;
  }
  Fatura_Ac();
}

// The invoice window reads the request this way: key the invoice's header;
// kind the invoice kind it switches to (empty: it keeps its own). The
// conversion posted the invoice whole: the window only shows it.
void TFormIrsaliye::Fatura_Ac() {
  const qint64 fatura = qint64(numberOf(belge->TableSatis_Isl_Irs, QStringLiteral("Irs_Kayit_No")));
  if (fatura <= 0) return;
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(belge->TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
  WindowRequest r{QStringLiteral("TFormSatis_Islem")};
  r.key = fatura;
  if (tur) r.kind = tur->faturaPencereTuru;
  r.caption = r.kind;
  r.askedBy = tur ? tur->faturaTuru : QString();
  r.owner = this;
  windows::open(r);
}

void TFormIrsaliye::Siparis_Al(qint64 siparisKayitNo) {
  DataControl::commitFocused();
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  // A new note of the window's kind, numbered by its own save, its lines
  // taken from the order's open lines.
  Siparis_Donusumu d;
  d.hedefTuru = kind();
  d.mod = Kopya_Modu::Siparisten_Irsaliye;
  const qint64 yeni = Siparisten_Belge_Yaz(belge->connection(), siparisKayitNo, d);
  if (yeni > 0) Kayit_Goster(yeni);
}

// The delivery note's "&Faturalandır": the note becomes its invoice
// (data/Belge_Kopyala.h) and the invoice opens in its own window.
#include "data/Belge_Kopyala.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "data/StockLocks.h"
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
// kind the invoice kind it switches to (empty: it keeps its own); the extras
// ask it to post every line and write the account rows once as it opens,
// the postings a written invoice has not had yet.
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
  r.extra.insert(QStringLiteral("Satir_Kayitlari"), true);
  r.extra.insert(QStringLiteral("Cari_Kaydi_Yenile"), true);
  windows::open(r);
}

void TFormIrsaliye::Siparis_Al(qint64 siparisKayitNo) {
  DataControl::commitFocused();
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  Connection& c = belge->connection();
  Dataset siparis(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :No"));
  siparis.setParam(QStringLiteral("No"), siparisKayitNo);
  siparis.open();
  if (siparis.isEmpty()) return;
  Dataset siparisSatirlari(
      &c, QStringLiteral("Select * From Satis_Alt Where Islem_No = :No Order By ") +
              Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  siparisSatirlari.setParam(QStringLiteral("No"), siparisKayitNo);
  siparisSatirlari.open();

  Dataset& h = belge->TableSatis_Isl_Irs;
  Dataset& s = belge->TableSatis_Alt_Irs;
  Ticari_Belge::Islem aktarim(*belge, Belge_Islemi::Toplu_Aktarim);
  Transaction t(c);
  // The header takes the lines' totals once, after the last line.
  Ticari_Belge::Toplu_Satirlar toplu(*belge);
  {
    EditScope yeni(h, EditScope::Append);
    Baslik_Kopyala(siparis, h, Kopya_Modu::Siparisten_Irsaliye);
    yeni.post();
  }
  // Every line's item at once, after the new header's number.
  lockStockItems(c, documentItems(c, siparisKayitNo));
  for (siparisSatirlari.first(); !siparisSatirlari.eof(); siparisSatirlari.next()) {
    if (textOf(siparisSatirlari, QStringLiteral("Hesapla")) == QLatin1String("-")) continue;
    const double kalan =
        numberOf(siparisSatirlari, QStringLiteral("Miktar")) - numberOf(siparisSatirlari, QStringLiteral("Iade"));
    if (kalan <= 0) continue;
    EditScope satir(s, EditScope::Append);
    Satir_Kopyala(siparisSatirlari, s, 0, Kopya_Modu::Siparisten_Irsaliye);
    s.field(QStringLiteral("Miktar")).setValue(kalan);
    satir.post();
  }
  toplu.yaz();
  t.commit();
  Baslik_Guncelle();
}

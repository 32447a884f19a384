// "Toplu Siparişi İrsaliyelendirme": the open orders of the note's account,
// chosen in the list of open orders, become lines of the shown note. Each
// order line still to deliver is checked against stock (the run's earlier
// takes counted), saved through the note's own line rules and marked
// delivered in the same transaction; then the note's general discount and
// expense are rebuilt from its lines.
#include <QDialog>
#include <QHash>
#include <QPair>
#include <QVariantList>

#include "data/Belge_Kopyala.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Siparis_Aktarimi.h"
#include "data/Ticari_Belge.h"
#include "documents/Irsaliye.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"


void TFormIrsaliye::dxBarButton6Click() {
  if (belge->iptal()) {
    notice(L("İptal Edilmiş İrsaliye Değişiklik Yapamazsınız...!"), L("İptal İrsaliye"), 1);
    return;
  }
  DataControl::commitFocused();
  if (!belge->Baslik_Kaydet_Kontrol() || !belge->Satir_Kaydet_Kontrol()) return;
  const qint64 baslikNo = belge->kayitNo();
  if (baslikNo <= 0) return;

  Dataset& h = belge->TableSatis_Isl_Irs;
  WindowRequest r{L("TFormF_Siz_Irsaliye")};
  r.showing = Showing::Modal;
  r.owner = this;
  r.mode = L("Siparis");
  const QString tur = textOf(h, L("Islem_Turu"));
  r.kind = tur.isEmpty() ? kind() : tur;
  r.extra.insert(L("Cari_Kod"), textOf(h, L("Cari_Kod")));
  r.extra.insert(L("Ad"), QString(textOf(h, L("Ad")) + L(" ") + textOf(h, L("Soyad"))));
  QVariant secim;
  if (windows::exec(r, &secim) != QDialog::Accepted) return;
  const QVariantList siparisler = secim.toList();
  if (siparisler.isEmpty()) return;

  Connection& c = belge->connection();
  // The order lines' own discount and expense shares, by the note line
  // that took them: the note's header spreads its general discount over
  // every line as each is saved, so the saved lines no longer hold them.
  QHash<qint64, QPair<double, double>> siparisPaylari;
  // The note's quantity rule leaves the gross amount as the copy gave it.
  Ticari_Belge::Islem aktarim(*belge, Belge_Islemi::Toplu_Aktarim);
  // The note's lines take stock as they come: the run's takes count.
  Siparis_Stok_Denetimi stokDenetimi(c, Stoktan_Cikar(*belge, L("EVET")));
  for (const QVariant& siparis : siparisler) {
    Dataset satirlar(&c, L("Select * From Satis_Alt Where Islem_No = :No Order By ") +
                             Dialect::orderKey(L("Sira_Numarasi")) + L(", Kayit_No"));
    satirlar.setParam(L("No"), siparis.toLongLong());
    satirlar.open();
    for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
      if (textOf(satirlar, L("Hesapla")) == L("-")) continue;
      const double acik = numberOf(satirlar, L("Miktar")) - numberOf(satirlar, L("Iade"));
      // A refused line (stock, the note's own line rules) is skipped with
      // what it told the user; the order line stays open.
      if (acik <= 0 || textOf(satirlar, L("Mal_Kodu")).isEmpty()) continue;
      bool stokVar = false;
      guard([&] {
        stokVar = stokDenetimi.Alinabilir(textOf(satirlar, L("Mal_Kodu")), textOf(satirlar, L("Miktar_Birim")),
                                          textOf(satirlar, L("Depo")), acik);
      });
      if (!stokVar) continue;
      const qint64 notSatiri = Siparis_Satiri_Al(*belge, satirlar, acik, Kopya_Modu::Siparisten_Irsaliye, L("EVET"));
      if (notSatiri > 0)
        siparisPaylari.insert(notSatiri,
                              {numberOf(satirlar, L("Fat_Ind_Oran")), numberOf(satirlar, L("Fat_Mas_Oran"))});
    }
  }

  guard([&] { Genel_Indirim_Masraf_Yenile(*belge, siparisPaylari); });
  Grid_Duzenle();
}

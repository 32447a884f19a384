/*
 * Turns quantities picked from order lines into lines of the open invoice. Both window commands
 * pass the same gate, which also saves pending input, before a modal window opens.
 * Siparis_Toplamlari hands the accepted picks to Siparis_Secimlerini_Al, while
 * Otomatik_Siparis_Karsila gives its window the invoice itself. The picks are handled in two
 * passes: the first reads and filters them without writing, the second locks, copies and totals
 * them in one transaction.
 */
#include "invoices/Satis_Islem_Siparis.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QVariantMap>

#include "data/Balmo_Language.h"
#include "data/Belge_Kopyala.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Siparis_Aktarimi.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Stok.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/WindowRegistry.h"

namespace {

// Whether the invoice may take order lines now: not while it waits for
// approval (silently), not cancelled, its header and a line being typed
// saved, and the lines browsing.
bool siparisAlabilir(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (!h.active() || belge.Onay_Bekliyor()) return false;
  // A cancelled invoice gets through only while its cancel lock is open; otherwise the user is
  // told why.
  if (belge.iptal() && !belge.iptalKilidiAcik()) {
    notice(Mesaj_Iptal_Faturada_Degisiklik, Metin_Iptal_Fatura, 1);
    return false;
  }
  // The text still in the focused control has to reach its dataset first, or the two saves below
  // would miss it.
  DataControl::commitFocused();
  if (!belge.Baslik_Kaydet_Kontrol() || !belge.Satir_Kaydet_Kontrol()) return false;
  return !belge.TableSatis_Alt_Irs.editing() && belge.kayitNo() > 0;
}

}  // namespace

void Siparis_Toplamlari(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& belge = fatura.belge;
  if (!siparisAlabilir(belge)) return;
  WindowRequest r{QStringLiteral("TFormYedek_Toplamlari")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.extra.insert(QStringLiteral("Musteri_No"), textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Musteri_No")));
  QVariant secim;
  if (windows::exec(r, &secim) != QDialog::Accepted) return;
  const QVariantList secilenler = secim.toList();
  if (secilenler.isEmpty()) return;
  Siparis_Secimlerini_Al(fatura, secilenler);
}

int Siparis_Secimlerini_Al(Fatura_Belgesi& fatura, const QVariantList& secim) {
  Ticari_Belge& belge = fatura.belge;
  Connection& c = belge.connection();
  const qint64 faturaNo = belge.kayitNo();
  if (faturaNo <= 0) return 0;

  // The picks to take, with their order lines' items; what the stock does
  // not allow is told and left out before anything is written.
  struct Secim {
    qint64 siparisSatiri;
    double miktar;
  };
  QVector<Secim> alinacak;
  QStringList kodlar = documentItems(c, faturaNo);
  const QString stok = textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Faturalandi")) == QLatin1String("FATURALANDI1")
                           ? QStringLiteral("HAYIR")
                           : QStringLiteral("EVET");
  Siparis_Stok_Denetimi stokDenetimi(c, Stoktan_Cikar(belge, stok));
  for (const QVariant& v : secim) {
    const QVariantMap m = v.toMap();
    const qint64 kayitNo = m.value(QStringLiteral("Kayit_No")).toLongLong();
    const double miktar = m.value(QStringLiteral("Miktar")).toDouble();
    // A pick without a usable Kayit_No or Miktar converts to 0 and is dropped here, without a
    // notice.
    if (kayitNo <= 0 || miktar <= 0) continue;
    Dataset satir(&c, QStringLiteral("Select Mal_Kodu, Miktar_Birim, Depo From Satis_Alt Where Kayit_No = :k"));
    satir.setParam(QStringLiteral("k"), kayitNo);
    satir.open();
    if (satir.isEmpty()) continue;
    const QString kod = textOf(satir, QStringLiteral("Mal_Kodu"));
    QString depo = textOf(satir, QStringLiteral("Depo"));
    // An order line that names no warehouse is checked against the default one.
    if (depo.isEmpty()) depo = Varsayilan_Depo_Kodu;
    if (!stokDenetimi.Alinabilir(kod, textOf(satir, QStringLiteral("Miktar_Birim")), depo, miktar)) continue;
    kodlar << kod;
    alinacak.push_back({kayitNo, miktar});
  }
  if (alinacak.isEmpty()) return 0;

  // Keyed by the new invoice line, with the discount and expense rates of the order line it came
  // from.
  QHash<qint64, QPair<double, double>> paylar;
  Transaction t(c);
  // The invoice's row, then the items of its lines and of every pick.
  belge.Baslik_Kilitle();
  lockStockItems(c, kodlar);
  {
    // The header takes the lines' totals once, after the last line.
    Ticari_Belge::Toplu_Satirlar toplu(belge);
    // The order line is read again inside the transaction, because the first pass read it before
    // the locks were taken. One that has gone since is skipped and the other picks continue.
    for (const Secim& s : alinacak) {
      Dataset siparis(&c, QStringLiteral("Select * From Satis_Alt Where Kayit_No = :k"));
      siparis.setParam(QStringLiteral("k"), s.siparisSatiri);
      siparis.open();
      if (siparis.isEmpty()) continue;
      const qint64 yeni = Siparis_Satiri_Al(belge, siparis, s.miktar, Kopya_Modu::Siparisten_Fatura, stok);
      if (yeni > 0)
        paylar.insert(yeni, {numberOf(siparis, QStringLiteral("Fat_Ind_Oran")),
                             numberOf(siparis, QStringLiteral("Fat_Mas_Oran"))});
    }
    // The totals are written before the general discount and expense are rebuilt from the shares,
    // and both before the commit.
    toplu.yaz();
  }
  if (!paylar.isEmpty()) Genel_Indirim_Masraf_Yenile(belge, paylar);
  t.commit();
  // Counts the lines really made: of three accepted picks with one order line gone by the second
  // pass, the result is 2.
  return paylar.size();
}

void Otomatik_Siparis_Karsila(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& belge = fatura.belge;
  if (!siparisAlabilir(belge)) return;
  WindowRequest r{QStringLiteral("TFormOto_Sip_Kars")};
  r.showing = Showing::Modal;
  r.owner = owner;
  // The window receives the bare address of the invoice as void*, so it must read it back as that
  // type. The address stays good because exec is modal and returns before this call ends.
  r.extra.insert(QStringLiteral("Fatura_Belgesi"), QVariant::fromValue(static_cast<void*>(&fatura)));
  windows::exec(r);
}

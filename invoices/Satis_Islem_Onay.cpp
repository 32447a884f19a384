#include "invoices/Satis_Islem_Onay.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QVariant>

#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Kalan.h"
#include "invoices/Satis_Islem_Sil.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kKayitNo = QStringLiteral("Kayit_No");
const QString kKesideci = QStringLiteral("Kesideci");
const QString kBitmis = QStringLiteral("K");

// The header datasets whose approval list is open.
QSet<const Dataset*>& acikListeler() {
  static QSet<const Dataset*> s;
  return s;
}

// The invoice the approval list approved and left its window on, per header
// dataset: the window's first leaving of it is the approver moving on and
// does not mark it again. The listener forgets it with the dataset.
struct Onaylanan {
  qint64 kayitNo = 0;
  int dinleyici = 0;
};
QHash<const Dataset*, Onaylanan>& onaylananlar() {
  static QHash<const Dataset*, Onaylanan> h;
  return h;
}

void onaylananiUnut(Dataset& h) {
  auto it = onaylananlar().find(&h);
  if (it == onaylananlar().end()) return;
  h.removeListener(it->dinleyici);
  onaylananlar().erase(it);
}

void onaylananiTut(Dataset& h, qint64 kayitNo) {
  onaylananiUnut(h);
  const Dataset* anahtar = &h;
  const int id = h.addListener([anahtar](DataEvent e, Field*) {
    if (e == DataEvent::Destroyed) onaylananlar().remove(anahtar);
  });
  onaylananlar().insert(&h, Onaylanan{kayitNo, id});
}

qint64 gecerliKayit(Dataset& h) {
  if (!h.active() || h.isEmpty()) return 0;
  return valueOf(h, kKayitNo).toLongLong();
}

// Finds the invoice among the window's headers: the row held, read again
// from the table, else every header read again; an invoice the window does
// not hold (another day's, while it shows the day's) is opened in it alone,
// unless the user may see only his own invoices and it is another's. False
// when the invoice is gone or not the user's to see.
bool bul(Fatura_Belgesi& f, qint64 kayitNo) {
  Dataset& h = f.belge.TableSatis_Isl_Irs;
  if (kayitNo <= 0 || !h.active()) return false;
  if (h.locate(kKayitNo, kayitNo) && h.refreshRecord()) return true;
  h.requery();
  if (h.locate(kKayitNo, kayitNo)) return true;
  const bool kendisininki = Aktif_Islemleri_Gor == QLatin1String("False");
  SqlParams p{{kKayitNo, kayitNo}};
  if (kendisininki) p.append({QStringLiteral("Personel_No"), Aktif_Personel_Kodu});
  const bool var = f.belge.connection()
                       .scalar(QStringLiteral("Select Count(*) From Satis_Islem Where Kayit_No=:Kayit_No") +
                                   (kendisininki ? QStringLiteral(" and Personel_no=:Personel_No") : QString()),
                               p)
                       .toLongLong() > 0;
  if (!var) return false;
  f.belge.Kayit_Ac(kayitNo);
  return h.locate(kKayitNo, kayitNo);
}

void bulYaDaReddet(Fatura_Belgesi& f, qint64 kayitNo) {
  if (!bul(f, kayitNo))
    throw UserError(QStringLiteral("Seçilen Fatura Fatura Penceresinde Bulunamadı...!"),
                    QStringLiteral("Onaylanmayan İşlemler"));
}

// While the list is open: its moves through the window's headers leave no
// mark, and the invoices it approved are remembered.
class ListeAcik {
 public:
  explicit ListeAcik(Dataset& h) : h_(h) { acikListeler().insert(&h_); }
  ~ListeAcik() { acikListeler().remove(&h_); }
  ListeAcik(const ListeAcik&) = delete;
  ListeAcik& operator=(const ListeAcik&) = delete;

 private:
  Dataset& h_;
};

QHash<const Dataset*, QSet<qint64>>& listedeOnaylananlar() {
  static QHash<const Dataset*, QSet<qint64>> h;
  return h;
}

}  // namespace

void Bitmis_Isaretle(Ticari_Belge& belge, qint64 kayitNo) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (kayitNo <= 0 || acikListeler().contains(&h)) return;
  const auto onaylanan = onaylananlar().constFind(&h);
  if (onaylanan != onaylananlar().constEnd()) {
    const bool ayni = onaylanan->kayitNo == kayitNo;
    onaylananiUnut(h);
    if (ayni) return;
  }
  if (!belge.fatura()) return;
  // Already marked: nothing to write. A row that cannot be read counts as
  // not marked.
  try {
    if (gecerliKayit(h) == kayitNo && textOf(h, kKesideci) == kBitmis) return;
  } catch (const DatabaseError&) {
  }
  Connection& c = belge.connection();
  const qint64 satirlar = c.scalar(QStringLiteral("Select Count(*) from Satis_Alt Where Islem_no=:Islem_no"),
                                   {{QStringLiteral("Islem_no"), kayitNo}})
                              .toLongLong();
  if (satirlar <= 0) return;
  c.exec(QStringLiteral("Update Satis_Islem Set Kesideci='K' Where Kayit_No=:Kayit_No"), {{kKayitNo, kayitNo}});
  // The header shown keeps its row when the window moves on: it shows the
  // mark from now on, so the lock holds when the user comes back to it.
  if (h.state() == DatasetState::Browse && gecerliKayit(h) == kayitNo) h.refreshRecord();
}

void Bitmis_Isaretle_Bagla(Fatura_Belgesi& fatura) {
  Ticari_Belge* belge = &fatura.belge;
  Dataset& h = belge->TableSatis_Isl_Irs;
  const auto birakilinca = [belge](Dataset& d) {
    if (!d.active() || d.isEmpty()) return;
    // A failure is shown and never stops the move: the closing of a window
    // runs this too.
    guard([belge, &d] { Bitmis_Isaretle(*belge, valueOf(d, kKayitNo).toLongLong()); });
  };
  h.beforeScroll = [onceki = h.beforeScroll, birakilinca](Dataset& d) {
    if (onceki) onceki(d);
    birakilinca(d);
  };
  h.beforeClose = [onceki = h.beforeClose, birakilinca](Dataset& d) {
    if (onceki) onceki(d);
    birakilinca(d);
  };
}

bool Onay_Listesi_Acik(const Ticari_Belge& belge) { return acikListeler().contains(&belge.TableSatis_Isl_Irs); }

bool Onaylanmayanlemler1Click(Fatura_Belgesi& f, QWidget* owner) {
  Ticari_Belge& b = f.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.editing() || b.TableSatis_Alt_Irs.editing()) return false;
  const qint64 onceki = gecerliKayit(h);
  // Opening the list leaves the invoice shown.
  Bitmis_Isaretle(b, onceki);

  QString tur = b.islemTuru();
  if (Dataset* turler = windows::publishedDataset(owner, QStringLiteral("TableIslem_Turu")))
    if (turler->active() && !turler->isEmpty()) tur = textOf(*turler, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty() && !h.isEmpty()) tur = textOf(h, QStringLiteral("Islem_Turu"));

  ListeAcik acik(h);
  listedeOnaylananlar().remove(&h);
  WindowRequest r{QStringLiteral("TFormOnaylanmayan_Satislar")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.kind = tur;
  r.dataSource = &h;
  r.extra.insert(QStringLiteral("Fatura_Belgesi"), QVariant::fromValue(static_cast<void*>(&f)));
  QVariant secilen;
  const bool tamam = windows::exec(r, &secilen) == QDialog::Accepted;
  const QSet<qint64> onaylanan = listedeOnaylananlar().take(&h);

  guard([&] {
    if (h.editing()) return;
    if (!(tamam && bul(f, secilen.toLongLong())) && gecerliKayit(h) != onceki) bul(f, onceki);
    const qint64 simdi = gecerliKayit(h);
    if (onaylanan.contains(simdi)) onaylananiTut(h, simdi);
  });
  return tamam;
}

bool Fatura_Onayla(Fatura_Belgesi& f, qint64 kayitNo) {
  bulYaDaReddet(f, kayitNo);
  Dataset& h = f.belge.TableSatis_Isl_Irs;
  // Approved meanwhile (the row was read again): nothing to save.
  if (textOf(h, kKesideci) != kBitmis) return true;
  try {
    EditScope duzenle(h);
    h.field(kKesideci).setValue(QString());
    duzenle.post();
  } catch (const Abort&) {
    // Waiting for this user's approval: refused without a word.
    return false;
  }
  if (acikListeler().contains(&h)) listedeOnaylananlar()[&h].insert(kayitNo);
  return true;
}

bool Fatura_Pesin_Onayla(Fatura_Belgesi& f, qint64 kayitNo) {
  if (!Fatura_Onayla(f, kayitNo)) return false;
  HepsiPein1Click(f);
  return true;
}

bool Onay_Faturasini_Sil(Fatura_Belgesi& f, qint64 kayitNo) {
  bulYaDaReddet(f, kayitNo);
  return Fatura_Sil(f);
}

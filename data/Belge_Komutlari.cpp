/*
 * Runs commands on an open document's header, TableSatis_Isl_Irs. The kind picked into
 * Kalan_Kart_No is the value the line check later reads back, so the pick comes first. The two
 * writing commands end differently: the pick leaves the header in editing, unsaved, while the
 * address command posts if it started the edit itself.
 */
#include "data/Belge_Komutlari.h"

#include <QDialog>
#include <QVariantMap>

#include "data/Belge_Penceresi.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Teklif_Modeli_Kont.h"
#include "data/Ticari_Belge.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

bool Listeden_Sec(QWidget* owner, Dataset& q, const QString& field, const QString& caption, const QString& title,
                  QVariant* chosen) {
  WindowRequest r{QStringLiteral("TFormDeReAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.dataSource = &q;
  r.dataField = field;
  r.caption = caption;
  r.askedBy = caption;
  r.extra.insert(QStringLiteral("columnTitle"), title);
  // Accepting the window over an empty list counts as no choice, since q has no row to stand on.
  return windows::exec(r, chosen) == QDialog::Accepted && !q.isEmpty();
}

void Evrak_Modulu_Sec(Ticari_Belge& belge, QWidget* owner) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  // An empty header passes only while in editing, as with a new record not yet posted.
  if (!h.active() || (!h.editing() && h.isEmpty())) return;
  Dataset& q = DataModule2->ADOQueryTeklif_Gruplari;
  q.close();
  q.open();
  QVariant chosen;
  if (!Listeden_Sec(owner, q, QStringLiteral("Teklif_Turu"), QStringLiteral("Teklif Türü"),
                    QStringLiteral("Teklif Türü"), &chosen))
    return;
  if (!h.editing()) h.edit();
  h.field(QStringLiteral("Kalan_Kart_No")).setValue(chosen.toString());
}

void Evrak_Denetimi(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (Teklif_Modeli_Kont(belge.TableSatis_Alt_Irs, textOf(h, QStringLiteral("Kalan_Kart_No"))) ==
      QLatin1String("EVET"))
    dialogs::information(QStringLiteral("Evrakınızda Herhangi Bir Eksikliğe Rastlanmamıştır...!"),
                         QStringLiteral("Opsiyonel Ürün"));
}

void Teslim_Adresi_Al(Ticari_Belge& belge, QWidget* owner, const QString& iptalMetni, const QString& iptalBasligi) {
  QVariantMap secilen;
  const int sonuc = Adres_Sec(belge, owner, secilen);
  if (sonuc != 1 && sonuc != 4) return;
  // Checked after the picker, so backing out of it shows no notice.
  if (belge.iptal()) {
    notice(iptalMetni, iptalBasligi, 1);
    return;
  }
  const SqlParams degerler = Adres_Degerleri(sonuc, secilen);
  if (degerler.isEmpty()) return;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Ticari_Belge::Islem kilit(belge, Belge_Islemi::Iptal);
  const bool baslatti = !h.editing();
  if (baslatti) h.edit();
  for (const auto& [alan, deger] : degerler) setIfPresent(h, alan, deger);
  // If an edit was already open, the address joins it and its other unsaved changes are not posted
  // here.
  if (baslatti) h.post();
}

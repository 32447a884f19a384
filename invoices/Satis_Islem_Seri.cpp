/*
 * Keeps the serial and lot rows of invoice lines with Stok "HAYIR" in step with the line; other
 * lines return early. The save step compares the document's current line with the snapshot in
 * onceki(), so it depends on that snapshot still holding the values from before the edit. The
 * delete step compares nothing and removes rows by the line's Kayit_No.
 */
#include "invoices/Satis_Islem_Seri.h"

#include "data/Fields.h"
#include "data/Lot_Takibi.h"
#include "data/Seri_Kayit.h"
#include "data/Ticari_Belge.h"

void Satir_Seri_Sonrasi(Ticari_Belge& belge) {
  // The engine's own re-posts and a re-rating leave the serials alone.
  if (belge.satirKontrolleriAtlanir() || belge.satirStokIsiAtlanir()) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (textOf(s, QStringLiteral("Stok")) != QLatin1String("HAYIR")) return;
  const Satir_Onceki& onceki = belge.onceki();
  const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  // A line with no earlier code has nothing to roll back, so an empty snapshot code skips this.
  if (!onceki.Mal_Kodu.isEmpty() && onceki.Mal_Kodu != kod &&
      textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Faturalandi")) == QLatin1String("FATURALANDI1")) {
    rollBackSerials(belge.connection(), satir, textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
    deleteLotRows(belge.connection(), satir);
  }
  if (numberOf(s, QStringLiteral("Fiyat")) != onceki.Fiyat ||
      textOf(s, QStringLiteral("Fiyat_Kur")) != onceki.Fiyat_Kur)
    belge.Seri_Fiyat_Guncelle(satir);
}

void Satir_Seri_Silinecek(Ticari_Belge& belge) {
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (textOf(s, QStringLiteral("Stok")) != QLatin1String("HAYIR")) return;
  belge.connection().exec(QStringLiteral("Delete From Seri_No Where Islem_No = :satir"),
                          {{QStringLiteral("satir"), valueOf(s, QStringLiteral("Kayit_No"))}});
}

/*
 * Checks whether an invoice may be changed or have its cancellation lifted, and removes the
 * records that hang on it. The check stops the operation through abortOperation; the removal
 * deletes account rows, instalments and slip rows, and frees the delivery notes when the invoice
 * was not cancelled before. Both rely on baslikOnceki(), the header as it was before the edit,
 * where Kalan_Banka "True" means cancelled.
 */
#include "invoices/Satis_Islem_Iptal.h"

#include <QSqlQuery>
#include <QStringList>
#include <utility>
#include <vector>

#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Cari.h"
#include "invoices/Satis_Islem_Muhasebe.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

const QString kTrue = QStringLiteral("True");

// The invoice had taken delivery notes in: an invoice on paper whose
// Irsaliye says so.
bool irsaliyeAlmis(Dataset& h) {
  const QString irsaliye = textOf(h, QStringLiteral("Irsaliye"));
  return textOf(h, QStringLiteral("Fis_Turu")) == QLatin1String("Fatura") &&
         (irsaliye == QLatin1String("FATURALANDI") || irsaliye == QLatin1String("FATURALANDI1"));
}

// The delivery-note headers the invoice's lines point at become free notes
// again, and the lines point at none; the lines are read again on the line
// they stood on.
void irsaliyeleriBirak(Ticari_Belge& belge) {
  Connection& c = belge.connection();
  const qint64 no = belge.kayitNo();
  // Must run before the lines are cleared, because the notes are found through
  // Satis_Alt.Irsaliye_no. If invoice 50 has lines pointing at notes 41 and 42, both headers are
  // freed; header 50 itself is excluded.
  c.exec(QStringLiteral("Update Satis_Islem Set Fatura_No = Null, Fatura_Tarih = Null, Irs_Kayit_No = Null, "
                        "Irsaliye = :serbest Where Kayit_No <> :fatura And Kayit_No In "
                        "(Select Irsaliye_no From Satis_Alt Where Islem_No = :no)"),
         {{QStringLiteral("serbest"), QStringLiteral("İrsaliye")},
          {QStringLiteral("fatura"), no},
          {QStringLiteral("no"), no}});
  const int satirlar =
      c.exec(QStringLiteral("Update Satis_Alt Set Irsaliye_no = Null Where Islem_No = :no And Irsaliye_no Is Not Null"),
             {{QStringLiteral("no"), no}});
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (satirlar == 0 || !s.active()) return;
  // The key is kept because the requery can move the current row; 0, for no row or an unsaved one,
  // skips the locate.
  const qint64 satir = !s.isEmpty() ? valueOf(s, QStringLiteral("Kayit_No")).toLongLong() : 0;
  s.requery();
  if (satir > 0) s.locate(QStringLiteral("Kayit_No"), satir);
}


}  // namespace

void Fatura_Iptal_Kontrol(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  if (!belge.fatura()) return;
  if (belge.Onay_Bekliyor()) abortOperation();
  if (belge.odemeSatiriVar()) {
    notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Hesap Planı"), 1);
    abortOperation();
  }
  Dataset& h = belge.TableSatis_Isl_Irs;
  // During an edit the header may already hold the new state, so the earlier one decides.
  const bool iptal = h.editing() ? belge.baslikOnceki().Kalan_Banka == kTrue : belge.iptal();
  // Cancelling detached the notes from the lines, so an invoice still marked as made from them
  // cannot be brought back.
  if (iptal && irsaliyeAlmis(h)) {
    dialogs::warning(QStringLiteral("İptal Edilen Faturanın İçindeki Satırlar İrsaliyeden Geçirilmiş...!\n"
                                    "Bu Nedenle İptal İşlemini Kaldıramazsınız...!"),
                     QStringLiteral("İşlem Hatası"));
    abortOperation();
  }
}

void Iptal_Kayitlarini_Kaldir(Fatura_Belgesi& fatura) {
  Ticari_Belge& belge = fatura.belge;
  if (belge.kayitNo() <= 0) return;
  Fatura_Cari_Satirlarini_Sil(belge);
  Taksitleri_Sil(fatura);
  // An invoice that was already cancelled skips this step.
  if (belge.baslikOnceki().Kalan_Banka != kTrue && irsaliyeAlmis(belge.TableSatis_Isl_Irs)) irsaliyeleriBirak(belge);
  Fatura_Fis_Satirlarini_Sil(belge);
}

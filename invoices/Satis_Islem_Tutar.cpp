/*
 * Works out an open invoice's sums. Header totals go through the document: its ledger is rebuilt,
 * then the header is written from it. Sums per account code are grouped by the database from the
 * Satis_Alt rows, so they need a record number. After a cancelled header edit, the row id the
 * document kept leads back to its line.
 */
#include "invoices/Satis_Islem_Tutar.h"

#include "data/Fields.h"
#include "data/Ticari_Belge.h"
#include "platform/Dialect.h"

// The limit itself does not count: -0.1 and -0.05 give false, -0.11 gives true.
bool Eksi_Deger_Kont(const Ticari_Belge& belge, double tutar) { return !belge.kendiniYaziyor() && tutar < -0.1; }

void Tutar_Hesapla(Ticari_Belge& belge) {
  // A named local lives until the function ends and so spans both calls below; an unnamed
  // temporary would be gone before the rebuild began.
  Ticari_Belge::Islem zorla(belge, Belge_Islemi::Toplam_Zorla);
  // Every line read again, whatever the ledger held.
  belge.Toplamlari_Yeniden_Kur();
  belge.Toplamlari_Baslige_Yaz();
}

std::vector<Muh_Kod_Toplami> Muh_Kod_Toplam_Ac(Ticari_Belge& belge, const QString& kelime) {
  std::vector<Muh_Kod_Toplami> satirlar;
  const qint64 no = belge.kayitNo();
  if (no <= 0) return satirlar;
  const bool kdv = kelime == QLatin1String("KDV");
  // One of two fixed column names, put into the statement text because a column cannot be bound as
  // a parameter.
  const QString kod = kdv ? QStringLiteral("Kdv_Muh_Kod") : QStringLiteral("Krs_Muh_Kod");
  const QString sql = QStringLiteral("Select %1 As Kod, Sum(%2) As Kalan From Satis_Alt Where Islem_No = :no "
                                     "Group By %1 Order By %3")
                          .arg(kod, kdv ? QStringLiteral("Kdv") : QStringLiteral("TLTutar"), Dialect::orderKey(kod));
  for (const QVector<QVariant>& r : belge.connection().rowsOnce(sql, {{QStringLiteral("no"), no}}))
    satirlar.push_back({r.at(0).toString(), r.at(1).toDouble()});
  return satirlar;
}

// Tur marks the half a row came from, 0 for VAT and 1 for the counter account, and decides which
// vector takes it. A code found in both columns gives an entry in each.
Muh_Kod_Toplamlari vatAndCounterTotals(Ticari_Belge& belge) {
  Muh_Kod_Toplamlari toplamlar;
  const qint64 no = belge.kayitNo();
  if (no <= 0) return toplamlar;
  // Each part groups and sums as Muh_Kod_Toplam_Ac's statement does; the
  // VAT codes come first, each part ordered by its code.
  const QString sql =
      QStringLiteral(
          "Select 0 As Tur, Kdv_Muh_Kod As Kod, Sum(Kdv) As Kalan From Satis_Alt Where Islem_No = :no "
          "Group By Kdv_Muh_Kod Union All "
          "Select 1, Krs_Muh_Kod, Sum(TLTutar) From Satis_Alt Where Islem_No = :no Group By Krs_Muh_Kod "
          "Order By Tur, ") +
      Dialect::orderKey(QStringLiteral("Kod"));
  // Read once an operation: a write of the lines reads them again.
  for (const QVector<QVariant>& r : belge.connection().rowsOnce(sql, {{QStringLiteral("no"), no}}))
    (r.at(0).toInt() == 0 ? toplamlar.kdv : toplamlar.krs).push_back({r.at(1).toString(), r.at(2).toDouble()});
  return toplamlar;
}

void TableSatis_IslAfterCancel(Ticari_Belge& belge) {
  const qint64 satir = belge.baslikOnceki().Satir;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (satir <= 0 || !s.active()) return;
  s.requery();
  if (s.isEmpty() || valueOf(s, QStringLiteral("Kayit_No")).toLongLong() != satir)
    s.locate(QStringLiteral("Kayit_No"), satir);
}

/*
 * Brings an open invoice's lines and the records that depend on them back in step. One function
 * works on the current line alone and rewrites its colour and size rows when its unit differs from
 * the one held in onceki(); the other walks the whole line dataset and runs the after-save for
 * each line it finds. Both read TableSatis_Alt_Irs and write on the document's connection.
 */
#include "invoices/Satis_Islem_Stok.h"

#include <QSqlQuery>
#include <QVector>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Renk_Beden.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"

void Renk_Beden_Birim_Degisti(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (s.isEmpty()) return;
  // Only a change of the unit (the engine's own re-posts keep it; a new
  // line has no rows yet).
  const QString birim = textOf(s, QStringLiteral("Miktar_Birim"));
  if (b.satirKontrolleriAtlanir() || b.onceki().Miktar_Birim.isEmpty() || birim == b.onceki().Miktar_Birim) return;
  Connection& c = b.connection();
  const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
  const QString yon = textOf(s, QStringLiteral("Genel_Islem"));
  struct Satir_Renk {
    QVariant anahtar;
    int miktar;
  };
  QVector<Satir_Renk> satirlar;
  {
    // Read to the end and released before the updates start, so the select is not still open while
    // the same table is written.
    QSqlQuery& q = c.run(QStringLiteral("Select Kayit_no, Miktar From Renk_Beden Where Islem_no = :satir"),
                         {{QStringLiteral("satir"), satir}});
    while (q.next()) satirlar.push_back({q.value(0), q.value(1).toInt()});
    c.release(q);
  }
  for (const Satir_Renk& r : satirlar)
    c.exec(QStringLiteral("Update Renk_Beden Set Urun_Kodu = :kod, Y_Miktar = :y Where Kayit_no = :k"),
           {{QStringLiteral("kod"), kod},
            {QStringLiteral("y"), Renk_Beden_Y_Miktar(r.miktar, kod, birim, yon, ColourSizeQuantity::BaseUnit)},
            {QStringLiteral("k"), r.anahtar}});
}

void Satir_Kayitlari(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!s.active() || s.isEmpty()) return;
  const QVariant yerinde = valueOf(s, QStringLiteral("Kayit_No"));
  QVector<QVariant> satirlar;
  for (s.first(); !s.eof(); s.next()) satirlar << valueOf(s, QStringLiteral("Kayit_No"));
  Transaction t(b.connection());
  b.Kalemleri_Kilitle();
  {
    Ticari_Belge::Toplu_Satirlar toplu(b);
    // A line's after-save may read the lines again: each is found by its key.
    for (const QVariant& satir : satirlar) {
      if (!s.locate(QStringLiteral("Kayit_No"), satir)) continue;
      // Taken after the locate, so the previous values are this line's own and the after-save sees
      // an edit that changed nothing.
      b.Onceki_Al();
      b.Satir_Durumu = QStringLiteral("Degis");
      b.Satir_Kaydet_Sonrasi();
    }
    // Written before the commit, so the batch belongs to the same transaction as the lines.
    toplu.yaz();
  }
  t.commit();
  s.locate(QStringLiteral("Kayit_No"), yerinde);
}

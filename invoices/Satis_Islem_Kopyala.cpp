#include "invoices/Satis_Islem_Kopyala.h"

#include "data/Belge_Kopyala.h"
#include "data/Fields.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialect.h"

qint64 Fatura_Kopyala(Fatura_Belgesi& fatura, qint64 kaynakKayitNo) {
  Ticari_Belge& belge = fatura.belge;
  Connection& c = belge.connection();
  Dataset& h = belge.TableSatis_Isl_Irs;
  Dataset& s = belge.TableSatis_Alt_Irs;

  Dataset kaynak(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :Kayit_No"));
  kaynak.setParam(QStringLiteral("Kayit_No"), kaynakKayitNo);
  kaynak.open();
  if (kaynak.isEmpty())
    throw UserError(QStringLiteral("Kopyalanacak fatura bulunamadı...!"), QStringLiteral("Fatura Kopyala"));
  Dataset kaynakSatirlari(&c, QStringLiteral("Select * From Satis_Alt Where Islem_No = :No Order By ") +
                                  Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  kaynakSatirlari.setParam(QStringLiteral("No"), kaynakKayitNo);
  kaynakSatirlari.open();

  // What the user typed and left is saved first, or nothing is copied.
  if (!belge.Baslik_Kaydet_Kontrol() || !belge.Satir_Kaydet_Kontrol()) abortOperation();
  if (!h.active()) abortOperation();

  Transaction t(c);
  // The header takes the lines' totals once, after the last line.
  Ticari_Belge::Toplu_Satirlar toplu(belge);
  {
    // The invoice's own save numbers it, writes its rate rows and posts it.
    EditScope yeni(h, EditScope::Append);
    Baslik_Kopyala(kaynak, h, Kopya_Modu::Fatura_Kopya);
    yeni.post();
  }
  const qint64 yeniNo = belge.kayitNo();
  if (yeniNo <= 0) throw DatabaseError(QStringLiteral("Faturanın kayıt numarası okunamadı."));
  // Every line's item at once, after the new header's number.
  lockStockItems(c, documentItems(c, kaynakKayitNo));
  for (kaynakSatirlari.first(); !kaynakSatirlari.eof(); kaynakSatirlari.next()) {
    // The line keeps the values it is given: the item code does not fill
    // it again from the stock card.
    Ticari_Belge::Islem kopya(belge, Belge_Islemi::Satir_Kopyalama);
    EditScope satir(s, EditScope::Append);
    Satir_Kopyala(kaynakSatirlari, s, 0, Kopya_Modu::Fatura_Kopya);
    satir.post();
  }
  toplu.yaz();
  t.commit();
  return yeniNo;
}

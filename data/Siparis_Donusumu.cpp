#include "data/Siparis_Donusumu.h"

#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QVector>
#include <memory>

#include "data/Belge_Kopyala.h"
#include "data/Belge_Musteri.h"
#include "data/Counters.h"
#include "data/DocumentRules.h"
#include "data/Fields.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Aktarimi.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace {

// Nothing could be taken: the transaction is given up whole.
struct Bos_Donusum {};

}  // namespace

void Kurlari_Aktar(Connection& c, qint64 siparis, qint64 hedef) {
  struct Kur {
    QString kisaltma, doviz;
    QVariant kur;
  };
  QVector<Kur> kurlar;
  {
    QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma, Doviz, Kur From Islem_Kur Where Islem_No = :no "
                                        "Order By Kayit_No"),
                         {{QStringLiteral("no"), siparis}});
    while (q.next()) kurlar.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2)});
    c.release(q);
  }
  for (const Kur& k : kurlar) {
    const SqlParams p{{QStringLiteral("no"), hedef},
                      {QStringLiteral("kod"), k.kisaltma},
                      {QStringLiteral("doviz"), k.doviz},
                      {QStringLiteral("kur"), k.kur}};
    const qint64 var =
        c.scalar(QStringLiteral("Select Count(*) From Islem_Kur Where Islem_No = :no And Kisaltma = :kod"), p)
            .toLongLong();
    if (var > 0)
      c.exec(QStringLiteral("Update Islem_Kur Set Doviz = :doviz, Kur = :kur Where Islem_No = :no And Kisaltma = :kod"),
             p);
    else
      c.exec(QStringLiteral("Insert Into Islem_Kur (Islem_No, Kisaltma, Doviz, Kur) Values (:no, :kod, :doviz, :kur)"),
             p);
  }
}

void Donusum_Profili_Kontrol(Connection& c, const QString& profil) {
  if (!profil.isEmpty() && c.scalar(QStringLiteral("Select Count(*) From Fis_Turu Where Fis_Adi = :p"),
                                    {{QStringLiteral("p"), profil}})
                                   .toLongLong() > 0)
    return;
  throw UserError(QStringLiteral("Lütfen Fiş Türünü Belirleyiniz...!"), QStringLiteral("Fiş Türü"));
}

qint64 Siparisten_Belge_Yaz(Connection& c, qint64 siparisKayitNo, const Siparis_Donusumu& d) {
  const Islem_Turu_Kurali* hedefKurali = islemTuruKurali(d.hedefTuru);
  if (!hedefKurali || siparisKayitNo <= 0) return 0;
  Dataset siparis(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :No"));
  siparis.setParam(QStringLiteral("No"), siparisKayitNo);
  siparis.open();
  if (siparis.isEmpty()) return 0;

  Ticari_Belge hedef(c);
  // An invoice posts as one typed in its window: its account rows,
  // instalments and voucher are written with it, in this transaction.
  std::unique_ptr<DocumentRules> kurallar;
  if (hedefKurali->fatura) kurallar = bindInvoiceRules(hedef, d.hedefTuru);
  hedef.Turu_Ac(d.hedefTuru, QStringLiteral("Order By Kayit_No"), {}, {}, true);
  Dataset& h = hedef.TableSatis_Isl_Irs;
  // The order's lines as the run finds them, read once. The items of those
  // still open are locked all at once before the first line (after the
  // counters), in the order every posting shares: a workstation posting an
  // invoice of the same items waits instead of crossing this run line by
  // line. Only these lines are taken: one that another workstation adds to
  // the order meanwhile stays open for the next run, since taking it would
  // lock its item late, out of that order.
  Dataset satirlar(&c, QStringLiteral("Select * From Satis_Alt Where Islem_No = :No Order By ") +
                           Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  satirlar.setParam(QStringLiteral("No"), siparisKayitNo);
  satirlar.open();
  QStringList kalemler;
  for (satirlar.first(); !satirlar.eof(); satirlar.next())
    if (numberOf(satirlar, QStringLiteral("Miktar")) - numberOf(satirlar, QStringLiteral("Iade")) > 0)
      kalemler << textOf(satirlar, QStringLiteral("Mal_Kodu"));
  qint64 yeni = 0;
  try {
    Transaction t(c);
    {
      EditScope baslik(h, EditScope::Append);
      // The customer's card as the window's customer choice gives it (the
      // account's accounting code, the terms), the order's own values over it.
      if (kurallar)
        if (const QVariantMap kart = Musteri_Karti(c, textOf(siparis, QStringLiteral("Musteri_No"))); !kart.isEmpty())
          kurallar->fillCustomer(kart);
      Baslik_Kopyala(siparis, h, d.mod);
      if (hedefKurali->fatura) Donusum_Profili_Kontrol(c, textOf(h, QStringLiteral("Faturalandi")));
      if (!d.sayac.isEmpty()) {
        // The counter holds the last number given.
        const double no = drawCounter(d.sayac) + 1;
        if (hedefKurali->fatura)
          h.field(QStringLiteral("Fatura_No")).setValue(no);
        else
          h.field(QStringLiteral("Irsaliye_No")).setValue(QString::number(qint64(no)));
      }
      if (d.siparisBagi) setIfPresent(h, QStringLiteral("Siparis_K"), QStringLiteral("S"));
      lockStockItems(c, kalemler);
      baslik.post();
    }
    yeni = hedef.kayitNo();
    if (d.siparisBagi) {
      Kurlari_Aktar(c, siparisKayitNo, yeni);
      hedef.Islem_Kur_Ac();
    }

    const QString stok = QStringLiteral("EVET");
    Siparis_Stok_Denetimi stokDenetimi(c, Stoktan_Cikar(hedef, stok));
    QHash<qint64, QPair<double, double>> paylar;
    {
      Ticari_Belge::Islem aktarim(hedef, Belge_Islemi::Toplu_Aktarim);
      // The header takes the lines' totals once, after the last line.
      Ticari_Belge::Toplu_Satirlar toplu(hedef);
      for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
        if (d.hesaplaDisi && textOf(satirlar, QStringLiteral("Hesapla")) == QLatin1String("-")) continue;
        const double acik = numberOf(satirlar, QStringLiteral("Miktar")) - numberOf(satirlar, QStringLiteral("Iade"));
        const QString kod = textOf(satirlar, QStringLiteral("Mal_Kodu"));
        if (acik <= 0 || kod.isEmpty()) continue;
        if (!stokDenetimi.Alinabilir(kod, textOf(satirlar, QStringLiteral("Miktar_Birim")),
                                     textOf(satirlar, QStringLiteral("Depo")), acik))
          continue;
        const qint64 satir = Siparis_Satiri_Al(hedef, satirlar, acik, d.mod, stok);
        if (satir > 0)
          paylar.insert(satir, {numberOf(satirlar, QStringLiteral("Fat_Ind_Oran")),
                                numberOf(satirlar, QStringLiteral("Fat_Mas_Oran"))});
      }
      toplu.yaz();
    }
    if (paylar.isEmpty()) throw Bos_Donusum{};
    Genel_Indirim_Masraf_Yenile(hedef, paylar, d.siparisBagi);
    t.commit();
  } catch (const Bos_Donusum&) {
    return 0;
  }
  return yeni;
}

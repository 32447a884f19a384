#include "orders/Siparis_Belgesi.h"

#include <QDate>
#include <QSqlQuery>

#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Ticari_Belge.h"
#include "orders/Siparis_Cari.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Frame.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kHayir = QStringLiteral("HAYIR");

// Every line of the document, in order. Each is let go under its own lock:
// a line another workstation is taking from right now is seen once it has.
QVector<qint64> belgeSatirlari(Connection& c, qint64 belge) {
  QVector<qint64> satirlar;
  QSqlQuery& q = c.run(QStringLiteral("Select Kayit_No From Satis_Alt Where Islem_No = :no Order By Kayit_No"),
                       {{QStringLiteral("no"), belge}});
  while (q.next()) satirlar << q.value(0).toLongLong();
  c.release(q);
  return satirlar;
}

}  // namespace

void Siparis_Satirini_Birak(Ticari_Belge& belge, qint64 satir) {
  if (satir <= 0) return;
  Connection& c = belge.connection();
  Transaction t(c);
  const SqlParams p{{QStringLiteral("k"), satir}};
  // The order line under its lock: a line taking from it meanwhile waits and
  // then finds nothing taken.
  QSqlQuery& q = c.run(QStringLiteral("Select Iade From Satis_Alt Where Kayit_No = :k") + c.dialect().forUpdate(), p);
  const bool alinmis = q.next() && q.value(0).toDouble() != 0;
  c.release(q);
  if (c.hasTable(QStringLiteral("Siparis_Karsilama")))
    c.exec(QStringLiteral("Delete From Siparis_Karsilama Where Siparis_Satir = :k"), p);
  c.exec(QStringLiteral("Update Satis_Alt Set Iade_Kayit_No = 0, Iade = 0 Where Iade_Kayit_No = :k And Kayit_No <> :k"),
         p);
  if (alinmis) c.exec(QStringLiteral("Update Satis_Alt Set Iade = 0 Where Kayit_No = :k"), p);
  t.commit();
}

Siparis_Belgesi::Siparis_Belgesi(Ticari_Belge& b) : belge(b), Son_Depo(b.Son_Depo), Son_Aciklama2(b.Son_Aciklama2) {
  belge.Baslik_Kaydedildi = [this] { Baslik_Sonrasi(); };
  belge.Satir_Kaydedilecek = [this] { Satir_Oncesi(); };
  belge.Satir_Kaydedildi = [this] { Satir_Sonrasi(); };
  belge.Satir_Silinecek = [this] { Satir_Silme_Oncesi(); };
  belge.Belge_Silinecek = [this] { Belge_Silme_Oncesi(); };
}

Siparis_Belgesi::~Siparis_Belgesi() {
  *yasiyor_ = false;
  belge.Baslik_Kaydedildi = nullptr;
  belge.Satir_Kaydedilecek = nullptr;
  belge.Satir_Kaydedildi = nullptr;
  belge.Satir_Silinecek = nullptr;
  belge.Belge_Silinecek = nullptr;
}

const Islem_Turu_Kurali* Siparis_Belgesi::kural() const {
  QString tur = textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = belge.islemTuru();
  const Islem_Turu_Kurali* k = islemTuruKurali(tur);
  return k && k->stokTutmaz ? k : nullptr;
}

void Siparis_Belgesi::Baslik_Sonrasi() {
  const Islem_Turu_Kurali* k = kural();
  const qint64 no = belge.kayitNo();
  if (!k || no <= 0) return;
  Dataset& h = belge.TableSatis_Isl_Irs;
  Connection& c = belge.connection();
  const Ticari_Belge::Baslik_Onceki& eski = belge.baslikOnceki();
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));
  const QDate tarih = valueOf(h, QStringLiteral("Tarih")).toDate();
  const bool cariDegisti = !eski.Cari_Kod.isEmpty() && eski.Cari_Kod != cari;
  const bool tarihDegisti = eski.Tarih.isValid() && eski.Tarih != tarih;

  // An order given to another account: what was delivered or invoiced from
  // it belonged to the old one.
  if (k->kaynakSatirlari && cariDegisti) {
    for (const qint64 satir : belgeSatirlari(c, no)) Siparis_Satirini_Birak(belge, satir);
    Dataset& s = belge.TableSatis_Alt_Irs;
    if (s.active() && !s.editing() && !s.isEmpty()) s.refreshRecord();
  }
  // The supplier's best prices this proforma set follow its account and date.
  if (k->fiyatTakipBaslikla && (cariDegisti || tarihDegisti) && c.hasTable(QStringLiteral("Fiyat_Takip")))
    c.exec(QStringLiteral("Update Fiyat_Takip Set Firma_Kod = :cari, Tarih = :tarih Where Islem_no = :no"),
           {{QStringLiteral("cari"), cari}, {QStringLiteral("tarih"), valueOf(h, QStringLiteral("Tarih"))},
            {QStringLiteral("no"), no}});
  // The company's standard texts, once, into a proforma without any.
  if (k->varsayilanAciklama && setting(QStringLiteral("Default_Aciklama_Gelsin")) == kTrue &&
      c.hasTable(QStringLiteral("Default_Aciklamalar")) && c.hasTable(QStringLiteral("Evrak_Aciklamalari"))) {
    const SqlParams p{{QStringLiteral("no"), no}};
    if (c.scalar(QStringLiteral("Select Count(*) From Evrak_Aciklamalari Where Islem_No = :no"), p).toLongLong() == 0)
      c.exec(QStringLiteral("Insert Into Evrak_Aciklamalari (Islem_No, Konu_Basligi, Aciklama) "
                            "Select :no, Konu_Basligi, Aciklama From Default_Aciklamalar Order By Kayit_no"),
             p);
  }
  Siparis_Cari_Yaz(belge);

  // The discount check after the save, once its transaction has ended: it
  // saves lines and the header again, in a transaction of its own.
  if (k->otomatikIndirimKontrolu && !indirimSuruyor_ && !indirimBekliyor_ &&
      setting(QStringLiteral("Oto_Sip")) == kTrue && !textOf(h, QStringLiteral("Kalan_Sube")).isEmpty() &&
      !belge.iptal()) {
    indirimBekliyor_ = true;
    std::weak_ptr<bool> yasiyor = yasiyor_;
    Siparis_Belgesi* self = this;
    c.whenTransactionEnds(
        [yasiyor, self] {
          if (yasiyor.expired()) return;
          self->indirimBekliyor_ = false;
          guard([self] { self->Indirim_Kontrol(); });
        },
        [yasiyor, self] {
          if (!yasiyor.expired()) self->indirimBekliyor_ = false;
        });
  }
}

void Siparis_Belgesi::Satir_Oncesi() {
  const Islem_Turu_Kurali* k = kural();
  if (!k || !k->sonDepoTakibi) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (setting(QStringLiteral("Oto_Takip")) == kTrue) {
    Son_Depo = textOf(s, QStringLiteral("Depo"));
    Son_Aciklama2 = textOf(s, QStringLiteral("Aciklama2"));
  } else {
    Son_Depo.clear();
    Son_Aciklama2.clear();
  }
}

void Siparis_Belgesi::Satir_Sonrasi() {
  const Islem_Turu_Kurali* k = kural();
  if (!k) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  // The supplier's best price follows every pricing of the line but the
  // engine's own write-back of it.
  if (k->fiyatTakipSatirdan && !belge.suruyor(Belge_Islemi::Ic_Kayit) &&
      belge.connection().hasTable(QStringLiteral("Fiyat_Takip")))
    belge.Alis_Fiyat_Takip(QString());
  // What other documents took from the line stays only while the line is
  // still the item and the quantity they took.
  if (k->kaynakSatirlari && !belge.satirKontrolleriAtlanir() && !belge.suruyor(Belge_Islemi::Oran_Yazimi)) {
    const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
    const QString kod = textOf(s, QStringLiteral("Mal_Kodu"));
    const Satir_Onceki& onc = belge.onceki();
    bool birak = !onc.Mal_Kodu.isEmpty() && onc.Mal_Kodu != kod;
    if (!birak && belge.Satir_Durumu == QLatin1String("Yeni")) {
      // A line saved new in this transaction: nothing took from it yet, and
      // the row holds what the line holds.
      birak = numberOf(s, QStringLiteral("Miktar")) - numberOf(s, QStringLiteral("Iade")) < 0;
    } else if (!birak) {
      // Iade as the database holds it: the takers raise it by statement.
      QSqlQuery& q = belge.connection().run(QStringLiteral("Select Miktar, Iade From Satis_Alt Where Kayit_No = :k"),
                                            {{QStringLiteral("k"), satir}});
      if (q.next()) birak = q.value(0).toDouble() - q.value(1).toDouble() < 0;
      belge.connection().release(q);
    }
    if (birak) {
      Siparis_Satirini_Birak(belge, satir);
      if (valueOf(s, QStringLiteral("Kayit_No")).toLongLong() == satir) s.refreshRecord();
    }
  }
}

void Siparis_Belgesi::Satir_Silme_Oncesi() {
  const Islem_Turu_Kurali* k = kural();
  if (!k) return;
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (k->kaynakSatirlari) Siparis_Satirini_Birak(belge, valueOf(s, QStringLiteral("Kayit_No")).toLongLong());
  // The supplier's best price goes back to what it was before this line set
  // it. A line still marked in stock gives it back with its other effects.
  if (k->fiyatTakipSatirdan && textOf(s, QStringLiteral("Stok")) == kHayir)
    belge.Fiyat_Takip_Geri_Al(textOf(s, QStringLiteral("Mal_Kodu")));
}

void Siparis_Belgesi::Belge_Silme_Oncesi() {
  const Islem_Turu_Kurali* k = kural();
  const qint64 no = belge.kayitNo();
  if (!k || no <= 0) return;
  Connection& c = belge.connection();
  Siparis_Cari_Sil(belge);
  // A proforma's text blocks go with it.
  if (k->varsayilanAciklama && c.hasTable(QStringLiteral("Evrak_Aciklamalari")))
    c.exec(QStringLiteral("Delete From Evrak_Aciklamalari Where Islem_No = :no"), {{QStringLiteral("no"), no}});
  if (k->kaynakSatirlari)
    for (const qint64 satir : belgeSatirlari(c, no)) Siparis_Satirini_Birak(belge, satir);
  // The lines' own links and prices, which the delete of a line outside
  // stock leaves to its window.
  Dataset& s = belge.TableSatis_Alt_Irs;
  if (!s.active()) return;
  s.requery();
  for (s.first(); !s.eof(); s.next()) {
    if (textOf(s, QStringLiteral("Stok")) != kHayir) continue;
    if (numberOf(s, QStringLiteral("Iade_Kayit_No")) > 0) belge.Iade_Baglantisi_Coz();
    if (k->fiyatTakipSatirdan) belge.Fiyat_Takip_Geri_Al(textOf(s, QStringLiteral("Mal_Kodu")));
  }
}

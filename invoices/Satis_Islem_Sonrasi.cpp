/*
 * Runs what follows once an invoice header is saved: rate rows, delivery notes and account rows
 * are written in the database, while the order question and the credit check are queued with
 * afterCommit. Several steps look up the rule of the header's Islem_Turu first and do nothing for
 * a kind without one. Whether a save is the header's first is read from the snapshot in
 * baslikOnceki(), so these steps need that snapshot as it was before the save. Cari_Kaydi_Yenile
 * differs in opening its own transaction.
 */
#include "invoices/Satis_Islem_Sonrasi.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Aktarimi.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Baslik.h"
#include "invoices/Satis_Islem_Cari.h"
#include "invoices/Satis_Islem_Stok.h"
#include "invoices/Satis_Islem_Taksit.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

// Empty until a handler is assigned, so it must be tested before it is called; calling an empty
// std::function throws.
std::function<void(Fatura_Belgesi&)> Siparis_Toplamlari_Ac;

namespace {

const QString kTrue = QStringLiteral("True");

const Islem_Turu_Kurali* turu(Ticari_Belge& b) {
  return islemTuruKurali(textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
}

// The sale was posted to the account by its order already.
bool siparisleCarilesti(Ticari_Belge& b) {
  // The kind and the header's Siparis_K are tested first, so Siparisle_Carilesir is asked only
  // when both allow it.
  const Islem_Turu_Kurali* tur = turu(b);
  if (!tur || !tur->siparisleCarilesir) return false;
  if (textOf(b.TableSatis_Isl_Irs, QStringLiteral("Siparis_K")) != QLatin1String("S")) return false;
  return Siparisle_Carilesir(b.connection());
}

}  // namespace

void Siparis_Tespiti(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  const Islem_Turu_Kurali* tur = turu(b);
  if (!tur || !tur->siparisTespiti || setting(QStringLiteral("Siparis_Kontrolu")) != kTrue) return;
  // Only the header's first save asks; a batch of lines saves it on its own.
  if (!b.baslikOnceki().Personel_No.startsWith(QLatin1String("Insert")) || b.toplamErtelenir()) return;
  const QString musteri = textOf(b.TableSatis_Isl_Irs, QStringLiteral("Musteri_No"));
  if (musteri.isEmpty()) return;
  // A line with Miktar 10 and Iade 4 leaves 6 and counts as open; 10 and 10 leaves 0 and does not.
  // A null in either column is taken as 0.
  const qint64 acik =
      b.connection()
          .scalar(QStringLiteral("Select Count(*) From Satis_Alt a Join Satis_Islem s On s.Kayit_No = a.Islem_No "
                                 "Where s.Musteri_No = :musteri And s.Irsaliye = :siparis And s.Islem_Turu Like :tur "
                                 "And Coalesce(a.Miktar, 0) - Coalesce(a.Iade, 0) > 0"),
                  {{QStringLiteral("musteri"), musteri},
                   {QStringLiteral("siparis"), QStringLiteral("Sipariş")},
                   {QStringLiteral("tur"), QStringLiteral("%Sipariş")}})
          .toLongLong();
  if (acik <= 0) return;
  Fatura_Belgesi* f = &fatura;
  // The question waits for the commit so that no transaction stays open while the user decides.
  // Only the invoice's address is captured, so the invoice must still exist when this runs.
  afterCommit([f] {
    if (dialogs::question(
            QStringLiteral(
                "Aktif Carinin Siparişi Olduğu Tespit Edildi! Cariye Ait Siparişleri Görmek İstiyormusunuz...?"),
            QStringLiteral("Sipariş Tespiti")) == dialogs::Answer::Yes &&
        Siparis_Toplamlari_Ac)
      Siparis_Toplamlari_Ac(*f);
  });
}

void Eksik_Kurlari_Ekle(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  if (b.kayitNo() <= 0) return;
  Connection& c = b.connection();
  // With USD on the invoice and EUR, GBP and USD in Para, eksik becomes EUR and GBP. Both queries
  // are read to the end and released before the first rate row is added.
  QSet<QString> var;
  QSqlQuery& q = c.run(QStringLiteral("Select Kisaltma From Islem_Kur Where Islem_No = :no"),
                       {{QStringLiteral("no"), b.kayitNo()}});
  while (q.next()) var << q.value(0).toString();
  c.release(q);
  QStringList eksik;
  QSqlQuery& p = c.run(QStringLiteral("Select Kisaltma From Para Order By Kisaltma"), {});
  while (p.next())
    if (!var.contains(p.value(0).toString())) eksik << p.value(0).toString();
  c.release(p);
  for (const QString& kod : eksik) b.Islem_Kur_Ekle(kod);
}

void Risk_Kontrolu(Fatura_Belgesi& fatura) {
  const Islem_Turu_Kurali* tur = turu(fatura.belge);
  if (!tur || !tur->riskDenetlenir || setting(QStringLiteral("Risk_Izin")) != kTrue) return;
  const QString cari = textOf(fatura.belge.TableSatis_Isl_Irs, QStringLiteral("Cari_Kod"));
  if (cari.isEmpty()) return;
  // The balance counts this save's rows: read once they are committed.
  afterCommit([cari] {
    double risk = 0;
    DataModule1->Risk_Kont(cari, risk);
  });
}

void Irsaliyelere_Fatura_No(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  const QString faturalandi = textOf(h, QStringLiteral("Faturalandi"));
  if (faturalandi != QLatin1String("FATURALANDI") && faturalandi != QLatin1String("FATURALANDI1")) return;
  const QVariant no = valueOf(h, QStringLiteral("Fatura_No"));
  const bool yeni = b.baslikOnceki().Personel_No.startsWith(QLatin1String("Insert"));
  // On a later save, a number still equal to the snapshot leaves the notes alone: 120 to 120
  // returns, 120 to 121 updates them. A first save or an empty number goes on to the update.
  if (!yeni && !no.isNull() && no.toDouble() == b.baslikOnceki().Fatura_No) return;
  b.connection().exec(QStringLiteral("Update Satis_Islem Set Fatura_No = :fno, Fatura_Tarih = :tarih "
                                     "Where Kayit_No In (Select Irsaliye_No From Satis_Alt Where Islem_No = :no)"),
                      {{QStringLiteral("fno"), no},
                       {QStringLiteral("tarih"), valueOf(h, QStringLiteral("Tarih"))},
                       {QStringLiteral("no"), b.kayitNo()}});
}

void Cari_Kaydi_Yenile(Fatura_Belgesi& fatura) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  const Islem_Turu_Kurali* tur = turu(b);
  if (!tur || !tur->fatura || b.kayitNo() <= 0) return;
  if (b.iptal() || b.profil().Cari_Entegre != kTrue || siparisleCarilesti(b)) return;
  Transaction t(b.connection());
  // Returning here leaves the transaction uncommitted, so nothing of it is kept.
  if (!Odeme_Satiri_Yok(fatura)) return;
  Cari_Kaydi(b);
  // With Satir_Taksit "True" the instalments belong to the single lines, so no plan is built for
  // the whole invoice.
  if (textOf(h, QStringLiteral("Satir_Taksit")) != kTrue) Taksit_Olustur(fatura);
  t.commit();
}

void Disardan_Bilgi_Al(Fatura_Belgesi& fatura, QWidget* owner) {
  WindowRequest r{QStringLiteral("TFormDepo_Sayac")};
  r.showing = Showing::Modal;
  r.owner = owner;
  // The window gets the invoice's live line dataset, not a copy, so it works on the open
  // document's own rows.
  r.dataSource = &fatura.belge.TableSatis_Alt_Irs;
  r.kind = textOf(fatura.belge.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  r.mode = QStringLiteral("Satış");
  windows::exec(r);
}

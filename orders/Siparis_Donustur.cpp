/*
 * Turns an order or proforma into a further document: an invoice, a delivery note, an order, a
 * proforma copy or a supplier's order. The invoice and note route leaves the writing to
 * Siparisten_Belge_Yaz; the other routes share baslikYaz and satirlariYaz, which append to a
 * Ticari_Belge inside the caller's transaction. There the order counts: the header is posted first
 * because its Kayit_No is needed, then the rates where they are carried over, then the lines.
 * Pending edits are saved before any route writes, and a return of 0 means that nothing was
 * converted.
 */
#include "orders/Siparis_Donustur.h"

#include <QPointer>
#include <QSqlQuery>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "data/Balmo_Language.h"
#include "data/Belge_Kopyala.h"
#include "data/Belge_Musteri.h"
#include "data/Fields.h"
#include "data/InvoiceCounters.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Donusumu.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "orders/Siparis_Belgesi.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

// Whether the document has a line still to deliver.
bool acikSatirVar(Ticari_Belge& b) {
  // A NULL Miktar or Iade counts as 0. A line of 10 with 4 taken has 6 left and counts; one of 10
  // with 10 taken does not.
  return b.connection()
             .scalar(QStringLiteral("Select Count(*) From Satis_Alt Where Islem_No = :no And "
                                    "Coalesce(Miktar, 0) - Coalesce(Iade, 0) > 0"),
                     {{QStringLiteral("no"), b.kayitNo()}})
             .toLongLong() > 0;
}

void karsilanmayanYok() {
  dialogs::warning(QStringLiteral("Karşılanmayan Sipariş Kaydına Rastlanamadı...!"), QStringLiteral("Sipariş Fişi"));
}

}  // namespace

qint64 Siparisi_Donustur(Ticari_Belge& b, Siparis_Hedefi hedef, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return 0;
  const Islem_Turu_Kurali* kural = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!kural || !kural->stokTutmaz) return 0;
  const bool fatura = hedef == Siparis_Hedefi::Fatura;
  // An empty kind name means this kind has no such conversion, and the call ends without a
  // message.
  const QString hedefTuru = fatura ? kural->donusenFaturaTuru : kural->donusenIrsaliyeTuru;
  if (hedefTuru.isEmpty()) return 0;
  // From here on this flag tells an order from a proforma: it picks the wording of the refusal
  // and, further down, whether the new document is tied to its source.
  const bool siparis = kural->kaynakSatirlari;
  if (b.iptal()) {
    dialogs::information(siparis ? (fatura ? QStringLiteral("İptal Edilmiş Sipariş Faturaya Dönüştürülemez ...!")
                                           : QStringLiteral("İptal Edilmiş Sipariş İrsaliyeye Dönüştürülemez ...!"))
                                 : QStringLiteral("İptal Edilmiş Proforma Faturaya Dönüştürülemez ...!"),
                         kural->iptalBasligi);
    return 0;
  }
  // The focused box must hand its text to the dataset before the save checks, or the value typed
  // last would be missing from what is converted.
  DataControl::commitFocused();
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol() || b.kayitNo() <= 0) return 0;
  // Asked only after the saves, because the count reads the database and would not see a line
  // still being typed.
  if (!acikSatirVar(b)) {
    karsilanmayanYok();
    return 0;
  }

  Siparis_Donusumu d;
  d.hedefTuru = hedefTuru;
  d.mod = fatura ? Kopya_Modu::Siparisten_Fatura : Kopya_Modu::Siparisten_Irsaliye;
  if (fatura) {
    d.sayac = orderInvoiceCounter(*kural);
  } else {
    d.sayac = kural->donusenIrsaliyeSayaci;
  }
  // A proforma only hands its lines over.
  d.siparisBagi = siparis;
  d.hesaplaDisi = siparis;
  const qint64 yeni = Siparisten_Belge_Yaz(b.connection(), b.kayitNo(), d);
  // The order lines count what was taken.
  Dataset& s = b.TableSatis_Alt_Irs;
  // Reading the lines again loses the grid's position, so the current line's Kayit_No is kept and
  // looked up afterwards. With no line the value stays invalid and nothing is looked up.
  const QVariant yerinde = s.active() && !s.isEmpty() ? valueOf(s, QStringLiteral("Kayit_No")) : QVariant();
  if (s.active()) {
    s.requery();
    if (yerinde.isValid()) s.locate(QStringLiteral("Kayit_No"), yerinde);
  }
  if (yeni <= 0) {
    karsilanmayanYok();
    return 0;
  }
  WindowRequest r{fatura ? QStringLiteral("TFormSatis_Islem") : QStringLiteral("TFormIrsaliye")};
  r.key = yeni;
  r.kind = hedefTuru;
  r.caption = hedefTuru;
  r.askedBy = hedefTuru;
  r.owner = owner;
  windows::open(r);
  return yeni;
}

namespace {

// The document's lines in their order.
void satirlariOku(Dataset& satirlar, qint64 belge) {
  // Kayit_No settles the order of lines with an equal Sira_Numarasi, so the copy keeps a stable
  // sequence.
  satirlar.setSql(QStringLiteral("Select * From Satis_Alt Where Islem_No = :No Order By ") +
                  Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No"));
  satirlar.setParam(QStringLiteral("No"), belge);
  satirlar.open();
}

// A new header of the kind in hedef, copied from kaynak in the mode, saved.
void baslikYaz(Ticari_Belge& hedef, const Dataset& kaynak, Kopya_Modu mod,
               const std::function<void(Dataset&)>& ek = {}) {
  Dataset& h = hedef.TableSatis_Isl_Irs;
  EditScope yeni(h, EditScope::Append);
  Baslik_Kopyala(kaynak, h, mod);
  // Runs after the copy and before the post, so what the caller sets here replaces the copied
  // values and is saved with them.
  if (ek) ek(h);
  yeni.post();
}

// The lines of kaynak copied as they stand into hedef's document, the
// header's totals written once; lines of Hesapla "-" stay behind when
// hesaplaDisi.
void satirlariYaz(Ticari_Belge& hedef, Dataset& kaynak, Kopya_Modu mod, bool hesaplaDisi) {
  Dataset& s = hedef.TableSatis_Alt_Irs;
  // The items of every line at once, after the header's counters and
  // before the first line, in the order every posting shares.
  QStringList kalemler;
  // This first walk only gathers item codes. It takes in the lines that hesaplaDisi skips later,
  // so the lock can cover more items than are written.
  for (kaynak.first(); !kaynak.eof(); kaynak.next()) kalemler << textOf(kaynak, QStringLiteral("Mal_Kodu"));
  lockStockItems(hedef.connection(), kalemler);
  Ticari_Belge::Islem kopya(hedef, Belge_Islemi::Satir_Kopyalama);
  Ticari_Belge::Toplu_Satirlar toplu(hedef);
  for (kaynak.first(); !kaynak.eof(); kaynak.next()) {
    if (hesaplaDisi && textOf(kaynak, QStringLiteral("Hesapla")) == QLatin1String("-")) continue;
    EditScope yeni(s, EditScope::Append);
    Satir_Kopyala(kaynak, s, hedef.kayitNo(), mod);
    yeni.post();
  }
  // Must follow the last post, since it writes the totals held back during the loop.
  toplu.yaz();
}

void siparisiAc(qint64 siparis, const QString& tur, QWidget* owner) {
  WindowRequest r{QStringLiteral("TFormSiparis")};
  r.key = siparis;
  r.kind = tur;
  r.caption = tur;
  r.askedBy = tur;
  r.owner = owner;
  QWidget* w = windows::open(r);
  // The order window goes when the proforma's does.
  if (w && owner) {
    // If the order window is closed first, the connection ends with it, as w is its context; the
    // guarded pointer covers a window already on its way out.
    QPointer<QWidget> pencere(w);
    QObject::connect(owner, &QObject::destroyed, w, [pencere] {
      if (pencere) pencere->close();
    });
  }
}

}  // namespace

qint64 Proformayi_Siparislendir(Ticari_Belge& b, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return 0;
  const Islem_Turu_Kurali* kural = islemTuruKurali(textOf(h, QStringLiteral("Islem_Turu")));
  if (!kural || kural->donusenSiparisTuru.isEmpty()) return 0;
  if (b.iptal()) {
    dialogs::information(QStringLiteral("İptal Edilmiş Proforma Siparişe Dönüştürülemez ...!"),
                         QStringLiteral("İptal Proforma"));
    return 0;
  }
  DataControl::commitFocused();
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol() || b.kayitNo() <= 0) return 0;
  Connection& c = b.connection();
  const qint64 mevcut = qint64(numberOf(h, QStringLiteral("Irs_Kayit_No")));
  // The number alone is not enough: when the order it names has been deleted, the count is 0 and a
  // new order is made.
  if (mevcut > 0 &&
      c.scalar(QStringLiteral("Select Count(*) From Satis_Islem Where Kayit_No = :k"), {{QStringLiteral("k"), mevcut}})
              .toLongLong() > 0) {
    dialogs::information(QStringLiteral("Bu İrsaliyenin Faturalı Kaydı Mevcuttur...!"),
                         QStringLiteral("Faturalı Kayıt"));
    siparisiAc(mevcut, kural->donusenSiparisTuru, owner);
    return mevcut;
  }

  const qint64 proforma = b.kayitNo();
  // The target works on the same connection, so the transaction below covers its writes. The rules
  // object refers to it and is therefore declared after it and destroyed before it.
  Ticari_Belge hedef(c);
  Siparis_Belgesi kurallar(hedef);
  hedef.Turu_Ac(kural->donusenSiparisTuru, QStringLiteral("Order By Kayit_No"), {}, {}, true);
  Dataset satirlar(&c);
  satirlariOku(satirlar, proforma);
  qint64 siparis = 0;
  {
    Transaction t(c);
    baslikYaz(hedef, h, Kopya_Modu::Proformadan_Siparis);
    siparis = hedef.kayitNo();
    Kurlari_Aktar(c, proforma, siparis);
    // Placed after the rates are copied and before the first line, so the lines meet the
    // proforma's rates.
    hedef.Islem_Kur_Ac();
    satirlariYaz(hedef, satirlar, Kopya_Modu::Proformadan_Siparis, true);
    // The proforma names its order.
    c.exec(QStringLiteral("Update Satis_Islem Set Irs_Kayit_No = :siparis Where Kayit_No = :proforma"),
           {{QStringLiteral("siparis"), siparis}, {QStringLiteral("proforma"), proforma}});
    t.commit();
  }
  // The update went to the table and past this dataset. Without reading the record again, the
  // shown proforma would not know its order, and a second call would make another one.
  h.refreshRecord();
  siparisiAc(siparis, kural->donusenSiparisTuru, owner);
  return siparis;
}

qint64 Proforma_Kopyala(Ticari_Belge& b, qint64 kaynakKayitNo) {
  Connection& c = b.connection();
  Dataset kaynak(&c, QStringLiteral("Select * From Satis_Islem Where Kayit_No = :No"));
  kaynak.setParam(QStringLiteral("No"), kaynakKayitNo);
  kaynak.open();
  // A number that no longer exists ends the call before anything is saved or appended.
  if (kaynak.isEmpty()) return 0;
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol()) return 0;
  Dataset satirlar(&c);
  satirlariOku(satirlar, kaynakKayitNo);
  Transaction t(c);
  baslikYaz(b, kaynak, Kopya_Modu::Proforma_Kopya);
  satirlariYaz(b, satirlar, Kopya_Modu::Proforma_Kopya, false);
  t.commit();
  return b.kayitNo();
}

qint64 Verilen_Siparise_Donustur(Ticari_Belge& b, QWidget* owner) {
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return 0;
  DataControl::commitFocused();
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol() || b.kayitNo() <= 0) return 0;
  // The supplier is chosen before the new document is set up, so giving up the search leaves
  // nothing behind but the saves above.
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = owner;
  QVariant secim;
  if (windows::exec(r, &secim) != QDialog::Accepted) return 0;
  const QVariantMap kart = secim.toMap();
  if (kart.isEmpty()) return 0;

  Connection& c = b.connection();
  const qint64 kaynak = b.kayitNo();
  Ticari_Belge hedef(c);
  Siparis_Belgesi kurallar(hedef);
  hedef.Turu_Ac(Islem_Verilen_Siparis, QStringLiteral("Order By Kayit_No"), {}, {}, true);
  Dataset satirlar(&c);
  satirlariOku(satirlar, kaynak);
  qint64 yeni = 0;
  {
    // A cancelled order's copy is cancelled too and still takes its lines;
    // it has no number of its own.
    Ticari_Belge::Islem kilit(hedef, Belge_Islemi::Iptal);
    hedef.Numarasiz_Kayit = true;
    Transaction t(c);
    baslikYaz(hedef, h, Kopya_Modu::Verilen_Siparise, [&kart](Dataset& y) {
      // Pairs a header field with the card's field. Three names differ between them: Telefon comes
      // from Tel, Vergi_Dairesi from Vergi_Daire and Vergi_Numarasi from Vergi_no.
      const struct {
        const char *alan, *kartAlani;
      } alanlar[] = {{"Musteri_No", "Musteri_No"},
                     {"Ad", "Ad"},
                     {"Soyad", "Soyad"},
                     {"Adres1", "Adres1"},
                     {"Adres2", "Adres2"},
                     {"Semt", "Semt"},
                     {"Ilce", "Ilce"},
                     {"Il", "Il"},
                     {"Cari_Kod", "Cari_Kod"},
                     {"Mus_Ulke", "Mus_Ulke"},
                     {"Telefon", "Tel"},
                     {"Vergi_Dairesi", "Vergi_Daire"},
                     {"Vergi_Numarasi", "Vergi_no"}};
      for (const auto& a : alanlar)
        setIfPresent(y, QLatin1String(a.alan), Secilen_Alan(kart, QLatin1String(a.kartAlani)));
    });
    yeni = hedef.kayitNo();
    Kurlari_Aktar(c, kaynak, yeni);
    hedef.Islem_Kur_Ac();
    satirlariYaz(hedef, satirlar, Kopya_Modu::Verilen_Siparise, false);
    // The lines are the supplier's.
    c.exec(QStringLiteral("Update Satis_Alt Set Musteri_No = :m Where Islem_No = :no"),
           {{QStringLiteral("m"), Secilen_Alan(kart, QStringLiteral("Musteri_No"))}, {QStringLiteral("no"), yeni}});
    t.commit();
  }
  dialogs::information(QStringLiteral("Sipariş Dönüştürme İşlemi Başarıyla Tamamlandı...!"),
                       QStringLiteral("Sipariş Dönüştürme"));
  return yeni;
}

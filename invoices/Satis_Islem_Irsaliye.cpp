/*
 * Works on the lines that tie an invoice to its delivery notes and orders, in both directions. The
 * writing commands share one shape: checks on the header, pending input saved, then a single
 * transaction that takes its locks before it changes a row. What was counted or chosen before the
 * locks is read again under them, since another workstation may have been faster. Invoice lines
 * are written through the line dataset rather than by statement, so the invoice's own line rules
 * run on each post. The selection windows are run before the transaction opens, so no row stays
 * locked while the user decides.
 */
#include "invoices/Satis_Islem_Irsaliye.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>

#include "data/Balmo_Language.h"
#include "data/Belge_Kopyala.h"
#include "data/DataModule1.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Siparis_Aktarimi.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Sonrasi.h"
#include "invoices/Satis_Islem_Stok.h"
#include "platform/DataControls.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kEvet = QStringLiteral("EVET");
const QString kHayir = QStringLiteral("HAYIR");
// Two markers for how notes are billed: an invoice whose Faturalandi already holds the second one
// keeps it when notes are taken in, and takes order lines with Stok "HAYIR".
const QString kFaturalandi = QStringLiteral("FATURALANDI");
const QString kFaturalandi1 = QStringLiteral("FATURALANDI1");

void faturaKaydiDegil() {
  dialogs::warning(L("İrsaliyelendirilecek Olan Kaydın Bir Fatura Kaydı Olduğuna Emin Olunuz...!"),
                   L("Fatura Kaydı"));
}

void iptalFatura() { notice(L("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), L("İptal Fatura"), 1); }

// What the user typed into the header and the current line is saved first;
// false when something stays unsaved or there is no saved header.
bool bekleyenleriKaydet(Ticari_Belge& b) {
  // The focused control hands over its text first; otherwise the two saves below would miss what
  // was typed last.
  DataControl::commitFocused();
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol()) return false;
  // The saves may report success and still leave a row open, so the datasets' own state decides,
  // together with a header key above 0.
  return b.kayitNo() > 0 && !b.TableSatis_Isl_Irs.editing() && !b.TableSatis_Alt_Irs.editing();
}

// The list of open notes (or orders) of the invoice's account and kind;
// the chosen headers' Kayit_No, empty when closed without a choice.
QVariantList belgeSec(Ticari_Belge& b, QWidget* owner, bool siparis) {
  Dataset& h = b.TableSatis_Isl_Irs;
  WindowRequest r{QStringLiteral("TFormF_Siz_Irsaliye")};
  r.showing = Showing::Modal;
  r.owner = owner;
  if (siparis) r.mode = QStringLiteral("Siparis");
  r.kind = textOf(h, QStringLiteral("Islem_Turu"));
  r.extra.insert(QStringLiteral("Cari_Kod"), textOf(h, QStringLiteral("Cari_Kod")));
  r.extra.insert(QStringLiteral("Ad"), QString(textOf(h, QStringLiteral("Ad")) + QLatin1Char(' ') +
                                                textOf(h, QStringLiteral("Soyad"))));
  QVariant secim;
  // Closing the window gives an empty list, on which both callers return before they open a
  // transaction.
  if (windows::exec(r, &secim) != QDialog::Accepted) return {};
  return secim.toList();
}

// The lines of a document in their order.
QString satirSorgusu() {
  // Kayit_No settles the order of lines with the same Sira_Numarasi, so copied lines arrive in the
  // same order each time.
  return QStringLiteral("Select * From Satis_Alt Where Islem_No = :No Order By ") +
         Dialect::orderKey(QStringLiteral("Sira_Numarasi")) + QStringLiteral(", Kayit_No");
}

// The lines' items of the documents, for one lock of them all.
QStringList belgelerinKalemleri(Connection& c, const QList<qint64>& belgeler) {
  QStringList kodlar;
  // Documents may share an item; the repeated codes are dropped so that the single lock call names
  // an item once.
  for (const qint64 b : belgeler) kodlar += documentItems(c, b);
  kodlar.removeDuplicates();
  return kodlar;
}

}  // namespace

// ---------------------------------------------------------------------------
// The invoice's own delivery note

qint64 Irsaliyele_Kes(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  // An empty dataset passes here when it is being edited: that is a new header not yet saved,
  // which bekleyenleriKaydet saves further down.
  if (!h.active() || (h.isEmpty() && !h.editing())) return 0;
  if (textOf(h, QStringLiteral("Fis_Turu")) != Metin_Fatura || numberOf(h, QStringLiteral("Fatura_No")) <= 0) {
    faturaKaydiDegil();
    return 0;
  }
  if (b.Onay_Bekliyor()) return 0;
  if (b.odemeSatiriVar()) {
    notice(L("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"), L("Hesap Planı"), 1);
    return 0;
  }
  if (b.iptal()) {
    iptalFatura();
    return 0;
  }
  if (!bekleyenleriKaydet(b)) return 0;
  const qint64 faturaNo = b.kayitNo();
  Connection& c = b.connection();
  // A line counts as waiting when its Irsaliye_no is null or names a header that no longer exists.
  // If note 57 was deleted, a line still holding 57 can be put on a new note.
  const qint64 bekleyen =
      c.scalar(QStringLiteral("Select Count(*) From Satis_Alt Where Islem_No = :No And (Irsaliye_no Is Null Or "
                              "Irsaliye_no Not In (Select Kayit_No From Satis_Islem))"),
               {{QStringLiteral("No"), faturaNo}})
          .toLongLong();
  if (bekleyen == 0) {
    dialogs::information(L("Mevcut Faturada İrsaliyelenecek Satır Bulunamadı...!"), L("İrsaliyelendirme"));
    return 0;
  }

  // The loop below moves the cursor from line to line, so the user's current line is remembered by
  // key; the value stays invalid when there are no lines.
  const QVariant yerinde = s.isEmpty() ? QVariant() : valueOf(s, QStringLiteral("Kayit_No"));
  const bool stokEntegre = b.profil().Stok_Entegre == kTrue;
  Fatura_Irsaliyesi not_;
  {
    // The block closes the transaction before the note's window is opened, so the locks are gone
    // by then and the window finds a committed note.
    Transaction t(c);
    // The invoice's header and every item of its lines, before the note's
    // counter and its lines. The lines without a note are read again under
    // the header's lock: another workstation may have made the note since.
    b.Kalemleri_Kilitle();
    not_ = Faturanin_Irsaliyesini_Yaz(c, faturaNo, textOf(h, QStringLiteral("Islem_Turu")));
    // The count above was taken without a lock, so the lack of waiting lines may show itself here
    // for the first time. The requery then brings in the links another workstation has made.
    if (not_.irsaliyeKayitNo <= 0) {
      t.commit();
      s.requery();
      dialogs::information(L("Mevcut Faturada İrsaliyelenecek Satır Bulunamadı...!"), L("İrsaliyelendirme"));
      return 0;
    }
    for (const qint64 satir : not_.faturaSatirlari) {
      // The dataset may not show a line yet, so it is read again once. If the line is still not
      // found, the exception leaves the transaction uncommitted and the note goes with it.
      if (!s.locate(QStringLiteral("Kayit_No"), satir)) s.requery();
      if (!s.locate(QStringLiteral("Kayit_No"), satir))
        throw DatabaseError(QStringLiteral("Fatura satırı okunamadı."));
      EditScope duzen(s);
      if (stokEntegre && textOf(s, QStringLiteral("Stok")) == kHayir && numberOf(s, QStringLiteral("Islem_No")) > 0) {
        // It took no stock until now: with nothing before it, its whole
        // quantity moves (and is checked against the stock).
        b.onceki() = Satir_Onceki{};
        s.field(QStringLiteral("Stok")).setValue(kEvet);
        s.field(QStringLiteral("Kalan_Miktar")).setValue(1.0);
      }
      // Set in the same edit as the stock fields, so one post carries both the link and the stock
      // movement.
      s.field(QStringLiteral("Irsaliye_no")).setValue(not_.irsaliyeKayitNo);
      duzen.post();
    }
    t.commit();
  }
  s.requery();
  if (yerinde.isValid()) s.locate(QStringLiteral("Kayit_No"), yerinde);
  Irsaliye_Penceresi_Ac(owner, not_.irsaliyeKayitNo);
  return not_.irsaliyeKayitNo;
}

void Irsaliye_Penceresi_Ac(QWidget* owner, qint64 notKayitNo) {
  if (notKayitNo <= 0) return;
  WindowRequest r{QStringLiteral("TFormIrsaliye")};
  r.key = notKayitNo;
  // The kind is read from the note's own header, so callers need to know no more than the key; it
  // also serves as the window's caption.
  r.kind = DataModule1->ADOZNT
               .scalar(QStringLiteral("Select Islem_Turu From Satis_Islem Where Kayit_No = :k"),
                       {{QStringLiteral("k"), notKayitNo}})
               .toString();
  r.caption = r.kind;
  r.owner = owner;
  windows::open(r);
}

// ---------------------------------------------------------------------------
// Uninvoiced delivery notes taken in

void Faturalanmamis_Irsaliyeler(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  if (b.Onay_Bekliyor()) return;
  // The document type is taken from the profile here, while Irsaliyele_Kes looks at the header's
  // Fis_Turu.
  if (b.profil().Fis_Turu != Metin_Fatura || numberOf(h, QStringLiteral("Fatura_No")) <= 0) {
    faturaKaydiDegil();
    return;
  }
  if (b.iptal()) {
    iptalFatura();
    return;
  }
  if (!bekleyenleriKaydet(b)) return;
  const QVariantList secilen = belgeSec(b, owner, false);
  if (secilen.isEmpty()) return;

  Connection& c = b.connection();
  const qint64 faturaNo = b.kayitNo();
  const bool stokEntegre = b.profil().Stok_Entegre == kTrue;
  Transaction t(c);
  // Locks are taken in a fixed order: this header, the notes by ascending key, then the items. Two
  // workstations choosing notes 7 and 12 in opposite order both ask for 7 first, so neither holds
  // what the other waits for.
  b.Baslik_Kilitle();
  // The chosen notes' headers, locked in the order of their keys: a note
  // another invoice took meanwhile is free no more once its lock is had.
  QList<qint64> anahtarlar;
  for (const QVariant& v : secilen) anahtarlar << v.toLongLong();
  // Two lists are kept: the sorted one without repeats for locking, and the user's order for
  // copying. A choice of 12, 7, 12 locks 7 then 12, but brings in the lines of 12 before those of
  // 7.
  QList<qint64> sirali = anahtarlar;
  std::sort(sirali.begin(), sirali.end());
  sirali.erase(std::unique(sirali.begin(), sirali.end()), sirali.end());
  QHash<qint64, bool> siparisli;
  QStringList alinmis;
  for (const qint64 k : sirali) {
    QSqlQuery& q = c.run(QStringLiteral("Select Irsaliye, Irs_Kayit_No, Kalan_Banka, Siparis_K, Irsaliye_No "
                                        "From Satis_Islem Where Kayit_No = :k") +
                             c.dialect().forUpdate(),
                         {{QStringLiteral("k"), k}});
    // A note deleted since it was chosen returns no row and drops out without being named in the
    // notice.
    if (q.next()) {
      // Free means three things at once: the state is still "İrsaliye", no invoice key is stored
      // (a null reads as 0), and Kalan_Banka is not "True".
      const bool serbest = q.value(0).toString() == L("İrsaliye") && q.value(1).toLongLong() <= 0 &&
                           q.value(2).toString() != kTrue;
      if (serbest)
        siparisli.insert(k, q.value(3).toString() == QLatin1String("S"));
      else
        alinmis << q.value(4).toString();
    }
    c.release(q);
  }
  // The box is queued until after the commit, so it does not hold the locks open while it waits
  // for an answer.
  if (!alinmis.isEmpty())
    afterCommit([alinmis] {
      notice(L("Başka Bir Faturaya Aktarılmış İrsaliye Alınmadı...! ") + alinmis.join(QStringLiteral(", ")),
             L("Faturalı İrsaliye"), 1);
    });
  QList<qint64> alinacak;
  for (const qint64 k : anahtarlar)
    if (siparisli.contains(k) && !alinacak.contains(k)) alinacak << k;
  if (alinacak.isEmpty()) {
    // Nothing is left to take in, yet the transaction is committed so that the queued notice can
    // still appear.
    t.commit();
    return;
  }
  lockStockItems(c, belgelerinKalemleri(c, alinacak));

  const QVariant faturaNumarasi = valueOf(h, QStringLiteral("Fatura_No"));
  const QVariant faturaTarihi = valueOf(h, QStringLiteral("Fatura_Tarih"));
  bool siparistenGelen = false;
  {
    // Lines of another document, taken as they stand.
    Ticari_Belge::Islem kopya(b, Belge_Islemi::Satir_Kopyalama);
    for (const qint64 notNo : alinacak) {
      siparistenGelen = siparistenGelen || siparisli.value(notNo);
      // This also closes the note to later runs: with Irs_Kayit_No filled and the state changed,
      // it fails the test for a free note above.
      c.exec(QStringLiteral("Update Satis_Islem Set Fatura_No = :fno, Fatura_Tarih = :ftar, Irs_Kayit_No = :fatura, "
                            "Irsaliye = :irs Where Kayit_No = :k"),
             {{QStringLiteral("fno"), faturaNumarasi},
              {QStringLiteral("ftar"), faturaTarihi},
              {QStringLiteral("fatura"), faturaNo},
              {QStringLiteral("irs"), QStringLiteral("İrsaliyelendi")},
              {QStringLiteral("k"), notNo}});
      Dataset notSatirlari(&c, satirSorgusu());
      notSatirlari.setParam(QStringLiteral("No"), notNo);
      notSatirlari.open();
      for (notSatirlari.first(); !notSatirlari.eof(); notSatirlari.next()) {
        if (textOf(notSatirlari, QStringLiteral("Hesapla")) == QLatin1String("-")) continue;
        EditScope satir(s, EditScope::Append);
        Satir_Kopyala(notSatirlari, s, 0, Kopya_Modu::Irsaliyele);
        // A note that moved no stock leaves it to its invoice.
        if (stokEntegre && numberOf(notSatirlari, QStringLiteral("Kalan_Miktar")) < 0 &&
            textOf(notSatirlari, QStringLiteral("Stok")) == kHayir) {
          // These two fields are set after the copy, so it cannot overwrite them, and before the
          // post, so the line rules see a stock line.
          s.field(QStringLiteral("Kalan_Miktar")).setValue(1.0);
          s.field(QStringLiteral("Stok")).setValue(kEvet);
        }
        satir.post();
      }
    }
  }
  {
    // The header is posted after the copy scope has ended, once the lines are in place.
    EditScope baslik(h);
    if (textOf(h, QStringLiteral("Faturalandi")) != kFaturalandi1) {
      h.field(QStringLiteral("Faturalandi")).setValue(kFaturalandi);
      h.field(QStringLiteral("Irsaliye")).setValue(kFaturalandi);
    } else {
      h.field(QStringLiteral("Irsaliye")).setValue(kFaturalandi1);
    }
    // The mark is set but not cleared here, so an invoice that already carries "S" keeps it when
    // later notes have no order behind them.
    if (siparistenGelen) h.field(QStringLiteral("Siparis_K")).setValue(QStringLiteral("S"));
    baslik.post();
  }
  // Runs after the header's post and before the commit, so the account rows stand or fall with the
  // lines.
  Cari_Kaydi_Yenile(fatura);
  t.commit();
}

// ---------------------------------------------------------------------------
// Open orders taken in

void Faturalanmamis_Siparisler(Fatura_Belgesi& fatura, QWidget* owner) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || (h.isEmpty() && !h.editing())) return;
  if (b.Onay_Bekliyor()) return;
  if (b.iptal()) {
    iptalFatura();
    return;
  }
  if (!bekleyenleriKaydet(b)) return;
  const QVariantList secilen = belgeSec(b, owner, true);
  if (secilen.isEmpty()) return;

  Connection& c = b.connection();
  const QString stok = textOf(h, QStringLiteral("Faturalandi")) == kFaturalandi1 ? kHayir : kEvet;
  QList<qint64> siparisler;
  // An order listed twice is taken once; a second pass would deliver its open quantity again.
  for (const QVariant& v : secilen)
    if (!siparisler.contains(v.toLongLong())) siparisler << v.toLongLong();

  Transaction t(c);
  b.Baslik_Kilitle();
  lockStockItems(c, belgelerinKalemleri(c, siparisler));
  // The order lines' own discount and expense shares, by the invoice line
  // that took them.
  QHash<qint64, QPair<double, double>> paylar;
  // This mode stays in force to the end of the function, so the discount and expense rebuild after
  // the loop runs under it too.
  Ticari_Belge::Islem aktarim(b, Belge_Islemi::Toplu_Aktarim);
  Siparis_Stok_Denetimi stokDenetimi(c, Stoktan_Cikar(b, stok));
  for (const qint64 siparis : siparisler) {
    Dataset satirlar(&c, satirSorgusu());
    satirlar.setParam(QStringLiteral("No"), siparis);
    satirlar.open();
    for (satirlar.first(); !satirlar.eof(); satirlar.next()) {
      if (textOf(satirlar, QStringLiteral("Hesapla")) == QLatin1String("-")) continue;
      // The open quantity is Miktar less Iade: 10 less 4 leaves 6 to take. With Iade at 10 or 12
      // the result is 0 or -2, and the line is skipped.
      const double acik = numberOf(satirlar, QStringLiteral("Miktar")) - numberOf(satirlar, QStringLiteral("Iade"));
      if (acik <= 0) continue;
      QString depo = textOf(satirlar, QStringLiteral("Depo"));
      // A line without a depot is checked against the default one; the order line itself is not
      // changed.
      if (depo.isEmpty()) depo = Varsayilan_Depo_Kodu;
      // A refusal skips this line alone; the remaining lines and orders are still taken in.
      if (!stokDenetimi.Alinabilir(textOf(satirlar, QStringLiteral("Mal_Kodu")),
                                   textOf(satirlar, QStringLiteral("Miktar_Birim")), depo, acik))
        continue;
      const qint64 yeni = Siparis_Satiri_Al(b, satirlar, acik, Kopya_Modu::Siparisten_Fatura, stok);
      if (yeni > 0)
        paylar.insert(yeni, {numberOf(satirlar, QStringLiteral("Fat_Ind_Oran")),
                             numberOf(satirlar, QStringLiteral("Fat_Mas_Oran"))});
    }
  }
  // Done once after the last line, when the shares of the new lines are complete; if no line was
  // taken, the invoice's discount and expense stay as they were.
  if (!paylar.isEmpty()) Genel_Indirim_Masraf_Yenile(b, paylar);
  t.commit();
}

// ---------------------------------------------------------------------------
// The notes and orders of the invoice

void Faturadaki_Belgeler(Fatura_Belgesi& fatura, QWidget* owner, bool siparis) {
  Ticari_Belge& b = fatura.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  if (!h.active() || h.isEmpty()) return;
  // The document type matters for the list of notes alone; the list of orders opens for any type.
  if (!siparis) {
    const QString fisTuru = textOf(h, QStringLiteral("Fis_Turu"));
    if (fisTuru == Metin_Fis) {
      dialogs::warning(L("Fiş Türü Kayıtların İrsaliyesi Olmaz...!"), L("İrsaliyesi Olmayan Kayıt"));
      return;
    }
    if (fisTuru == Metin_Irsaliyeli_Fatura) {
      dialogs::warning(L("Mevcut Kayıt Zaten Bir İrsaliyeli Faturadır...!"), L("İrsaliyeli Fatura"));
      return;
    }
  }
  WindowRequest r{QStringLiteral("TFormFaturadakiIrsaliye")};
  r.showing = Showing::Modal;
  r.owner = owner;
  r.key = b.kayitNo();
  if (siparis) {
    r.mode = QStringLiteral("Siparis");
    r.caption = L("FATURADAKİ SİPARİŞLER");
    r.extra.insert(QStringLiteral("band"), r.caption);
  }
  windows::exec(r);
}

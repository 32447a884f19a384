/*
 * Turns rows of Gaz_Irsaliye into invoices in two ways. The batch reads the waiting rows of a
 * range, groups them by customer and then by item and warehouse, and writes a new invoice per
 * customer in its own transaction; the other way adds picked rows to the saved invoice that is
 * open. Both work through the invoice window's own document and datasets, so its pending edits are
 * settled first. Both mark the rows before the commit, and a row that no longer waits undoes the
 * invoice. The dialog at the end collects the options, lists the open customer's rows and starts
 * either way.
 */
#include "invoices/Gaz_Irsaliye_Faturalandir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/Belge_Musteri.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Islem_Turleri.h"
#include "data/SharedWindows.h"
#include "data/StockLocks.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fat_Irsaliye_List.h"
#include "invoices/Satis_Islem.h"
#include "invoices/Satis_Islem_Musteri.h"
#include "invoices/Satis_Islem_Yazdir.h"
#include "platform/Database.h"
#include "platform/DataGrid.h"
#include "platform/Frame.h"
#include "platform/WindowRegistry.h"

namespace {

const QString kBaslik = QStringLiteral("Gaz İrsaliyelerini Faturalandır");
const QString kFaturalandi = QStringLiteral("FATURALANDI");

// The gas-note kind of the invoice shown on the window (its header's kind,
// else the kind a new header takes); empty: the kind has no gas notes.
QString gazTuru(Ticari_Belge& b) {
  QString tur = textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu"));
  if (tur.isEmpty()) tur = b.islemTuru();
  const Islem_Turu_Kurali* k = islemTuruKurali(tur);
  // A kind without a rule gives the empty string too, and the batch then returns an empty result.
  return k ? k->gazIrsaliyeTuru : QString();
}

// The first day a note may bear to count by the cutoff: its date plus
// Sistem.Irsaliye_Gun days on or after the cutoff.
QDateTime ilkTarih(const QDate& sonTarih) {
  // With Irsaliye_Gun at 10 and a cutoff of 31 January the result is 21 January at 00:00, so notes
  // from any hour of that first day count. A fraction in the setting is dropped.
  const int gun = int(settingNumber(QStringLiteral("Irsaliye_Gun")));
  return QDateTime(sonTarih.addDays(-gun), QTime(0, 0));
}

// One row of Gaz_Irsaliye. birimVar tells an empty Birim_Miktar from a stored 0, because a group's
// mean counts just the rows that have a value.
struct NotSatiri {
  qint64 kayitNo = 0;
  QString stokKodu, stokAdi, depo, irsaliyeNo;
  QDateTime irsTarih;
  double mDolu = 0, fDolu = 0, birimMiktar = 0, miktar = 0, tutar = 0;
  bool birimVar = false;
};

// Reads by position, so the indexes must follow the column order of kNotKolonlari. Column 1, the
// customer, is left out: the batch reads it itself as its grouping key, and the query for picked
// rows has it as a condition.
NotSatiri notSatiri(const QSqlQuery& q) {
  NotSatiri n;
  n.kayitNo = q.value(0).toLongLong();
  n.stokKodu = q.value(2).toString();
  n.stokAdi = q.value(3).toString();
  n.depo = q.value(4).toString();
  n.mDolu = q.value(5).toDouble();
  n.fDolu = q.value(6).toDouble();
  n.birimVar = !q.value(7).isNull();
  n.birimMiktar = q.value(7).toDouble();
  n.miktar = q.value(8).toDouble();
  n.tutar = q.value(9).toDouble();
  n.irsTarih = q.value(10).toDateTime();
  n.irsaliyeNo = q.value(11).toString();
  return n;
}

// The order is a contract with notSatiri and with the batch loop, which takes the customer from
// position 1. The closing space matters, as the callers append their Where directly.
const char* const kNotKolonlari =
    "Select Kayit_no, Firma_Kodu, Stok_Kodu, Stok_Adi, Depo, M_Dolu, F_Dolu, Birim_Miktar, Miktar, Tutar, "
    "Irs_Tarih, Irsaliye_No From Gaz_Irsaliye ";

// One line of a batch invoice: the notes of one item and warehouse.
struct Grup {
  // The rows are pointers into a vector owned by the caller, which must neither grow nor go away
  // while the group is in use. tupler sums M_Dolu and F_Dolu. birimToplam and birimSayisi give the
  // mean Birim_Miktar: rows with 12, 14 and no value give 26 / 2 = 13.
  QString stokKodu, stokAdi, depo;
  QVector<const NotSatiri*> satirlar;
  double miktar = 0, tutar = 0, tupler = 0, birimToplam = 0;
  int birimSayisi = 0;
};

// The waiting rows of one Firma_Kodu, in the order the query returned them.
struct Musteri {
  QString cariKod;
  QVector<NotSatiri> satirlar;
};

// A code with no stock card would stop the line's fill at a question; the
// invoice is refused before anything of it is written.
void stokKartlariVar(Connection& c, const QStringList& kodlar, const QString& cari) {
  // Codes are looked up one at a time, repeats included, so the message can name the first one
  // without a card.
  for (const QString& kod : kodlar)
    if (c.scalar(QStringLiteral("Select Count(*) From Stok Where Mal_Kodu = :k"), {{QStringLiteral("k"), kod}})
            .toInt() == 0)
      throw UserError(QStringLiteral("%1 kodlu stok kartı bulunamadı; %2 carisinin gaz irsaliyeleri "
                                     "faturalandırılamadı...!")
                          .arg(kod, cari),
                      kBaslik);
}

// The invoice's gas-note list takes the numbers it lacks, each with its
// note's date (the first row of the number gives it).
void Irsaliye_Listesine_Ekle(Connection& c, qint64 fatura, const QVector<const NotSatiri*>& satirlar) {
  // Holds the numbers already listed and then each one inserted, so a number is listed once: with
  // 101 on the list, notes 101, 102 and 102 insert a single row for 102. The comparison is exact,
  // blanks and letter case included.
  QSet<QString> var;
  {
    QSqlQuery& q = c.run(QStringLiteral("Select Irsaliye_No From Fat_Irsaliye_List Where Islem_no = :n"),
                         {{QStringLiteral("n"), fatura}});
    while (q.next()) var.insert(q.value(0).toString());
    // The query goes back to the connection before the inserts below begin.
    c.release(q);
  }
  // A number already on the list is passed over before its checks, so the refusals below concern
  // new entries alone. They are thrown inside the caller's transaction and undo the invoice with
  // them.
  for (const NotSatiri* n : satirlar) {
    if (var.contains(n->irsaliyeNo)) continue;
    if (n->irsaliyeNo.trimmed().isEmpty() || !n->irsTarih.isValid())
      throw UserError(QStringLiteral("Tarihi ya da numarası olmayan gaz irsaliyesi faturaya eklenemez "
                                     "(kayıt %1)...!")
                          .arg(n->kayitNo),
                      kBaslik);
    // The length is that of the untrimmed number, the form in which it is stored.
    if (n->irsaliyeNo.size() > 25)
      throw UserError(QStringLiteral("İrsaliye numarası faturanın listesine sığmıyor (en çok 25 karakter): %1")
                          .arg(n->irsaliyeNo),
                      kBaslik);
    c.exec(QStringLiteral("Insert Into Fat_Irsaliye_List (Islem_no, Irsaliye_No, Tarih) Values (:n, :i, :t)"),
           {{QStringLiteral("n"), fatura}, {QStringLiteral("i"), n->irsaliyeNo}, {QStringLiteral("t"), n->irsTarih}});
    var.insert(n->irsaliyeNo);
  }
}

// Marks the rows with the invoice, each only while it still waits in the
// state it was read in (E_Y beklenen, no invoice): a row another
// workstation took meanwhile refuses the whole invoice.
void isaretle(Connection& c, const QVector<qint64>& satirlar, const QString& beklenen, Dataset& h) {
  // The rows take the invoice's Fatura_Tarih, and its Tarih where that one is empty.
  const QVariant faturaTarih = valueOf(h, QStringLiteral("Fatura_Tarih")).isNull()
                                   ? valueOf(h, QStringLiteral("Tarih"))
                                   : valueOf(h, QStringLiteral("Fatura_Tarih"));
  // What counts as having no invoice depends on the state: rows waiting with 'Y' have a negative
  // or empty Fat_Kayit_No, rows waiting with 'E' have 0 or none. The queries that read the rows
  // use the same conditions, so change them together.
  const QString bos = beklenen == QLatin1String("Y") ? QStringLiteral("Fat_Kayit_No < 0")
                                                     : QStringLiteral("Fat_Kayit_No = 0");
  for (const qint64 k : satirlar) {
    // Test and change are one statement, and the count of changed rows tells whether the row was
    // still waiting. For a row that waited with 'E' the state stays 'E', so the Fat_Kayit_No
    // condition is what stops a second marking. A record number given twice therefore refuses the
    // invoice as well, since its first marking already filled Fat_Kayit_No.
    const int n = c.exec(
        QStringLiteral("Update Gaz_Irsaliye Set Fat_Tarih = :Fat_Tarih, E_Y = :E_ISLEM, Fat_No = :Fat_No, "
                       "Fat_Kayit_No = :Fat_Kayit_No Where Kayit_no = :Kayit_No and E_Y = :E_Y and R_G = 'R' "
                       "and (Fat_Kayit_No Is Null or %1)")
            .arg(bos),
        {{QStringLiteral("Fat_Tarih"), faturaTarih},
         {QStringLiteral("E_ISLEM"), QStringLiteral("E")},
         {QStringLiteral("Fat_No"), int(numberOf(h, QStringLiteral("Fatura_No")))},
         {QStringLiteral("Fat_Kayit_No"), valueOf(h, QStringLiteral("Kayit_No")).toLongLong()},
         {QStringLiteral("Kayit_No"), k},
         {QStringLiteral("E_Y"), beklenen}});
    if (n != 1)
      throw UserError(QStringLiteral("Gaz irsaliyelerinden bazıları bu arada başka bir işlemde faturalandı. "
                                     "Fatura yazılmadı; lütfen işlemi tekrar deneyiniz."),
                      kBaslik);
  }
}

void yaz(Dataset& d, const char* alan, const QVariant& v) { d.field(QString::fromLatin1(alan)).setValue(v); }

// A gas line's figures written in an order the volume rule leaves alone:
// the count and base first (each may set the quantity from their product),
// the quantity itself last, then the price in the local currency.
void gazSatiri(Dataset& s, double gazMik, const std::optional<double>& gazBase, double miktar, double fiyat) {
  // The two gas columns are looked up first because a dataset may lack them; the other fields are
  // written outright. Without a gazBase the line keeps the base it has.
  if (s.findField(QStringLiteral("Gaz_Mik"))) yaz(s, "Gaz_Mik", gazMik);
  if (gazBase && s.findField(QStringLiteral("Gaz_Base"))) yaz(s, "Gaz_Base", *gazBase);
  yaz(s, "Miktar", miktar);
  yaz(s, "Fiyat_Kur", setting(QStringLiteral("SKGLEEW")));
  yaz(s, "Fiyat", fiyat);
  // The gas notes moved the stock: the line never moves it, whatever
  // profile the invoice is given.
  yaz(s, "Stok", QStringLiteral("HAYIR"));
  yaz(s, "Kalan_Miktar", -1.0);
}

// Puts the document back after a failed invoice: the rolled-back rows give
// up their edits, the header shows what the database has.
void geriAl(Ticari_Belge& b) {
  // The line is given up before the header it belongs to. Each is cancelled just when it is open
  // and in edit, so the call also fits a failure that came before any edit.
  Dataset& s = b.TableSatis_Alt_Irs;
  Dataset& h = b.TableSatis_Isl_Irs;
  if (s.active() && s.editing()) s.cancel();
  if (h.active() && h.editing()) h.cancel();
}

// One batch invoice for a customer's groups, in one transaction.
qint64 faturaYaz(TFormSatis_Islem& w, const QVariantMap& kart, const QVector<Grup>& gruplar,
                 const Gaz_Toplu_Secenek& secenek) {
  // Returns the new invoice's record number. Each group must have a quantity above zero, since the
  // price is a division by it; the caller has dropped the others. A refusal is thrown on after the
  // document has been put back.
  Ticari_Belge& b = *w.belge;
  Connection& c = b.connection();
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  QStringList kodlar;
  // notlar takes all rows, to be marked at the end. dolu takes those with at least one full
  // cylinder, and their numbers alone go on the invoice's note list.
  QVector<const NotSatiri*> notlar, dolu;
  for (const Grup& g : gruplar) {
    kodlar << g.stokKodu;
    for (const NotSatiri* n : g.satirlar) {
      notlar << n;
      if (n->mDolu > 0 || n->fDolu > 0) dolu << n;
    }
  }
  stokKartlariVar(c, kodlar, Secilen_Alan(kart, QStringLiteral("Cari_Kod")).toString());
  try {
    // Declared first in the block and so destroyed last: the bulk-line and transfer scopes below
    // end while the transaction still stands.
    Transaction t(c);
    Ticari_Belge::Toplu_Satirlar toplu(b);
    h.append();
    // Without a valid date the new header keeps the one it was given when appended.
    if (secenek.faturaTarihi.isValid()) yaz(h, "Tarih", QDateTime(secenek.faturaTarihi, QTime(0, 0)));
    Musteri_Doldur(b, kart);
    yaz(h, "Faturalandi", kFaturalandi);
    yaz(h, "Irsaliye", kFaturalandi);
    // The header is saved before any line because the note list and the marks need its record
    // number. A refused save is thrown, which also ends the batch.
    if (!b.Baslik_Kaydet())
      throw UserError(QStringLiteral("%1 carisinin faturası kaydedilemedi...!")
                          .arg(Secilen_Alan(kart, QStringLiteral("Cari_Kod")).toString()),
                      kBaslik);
    const qint64 no = b.kayitNo();
    if (no <= 0) throw DatabaseError(QStringLiteral("Faturanın kayıt numarası okunamadı."));
    // Every item of the invoice at once, after its number.
    lockStockItems(c, kodlar);
    Irsaliye_Listesine_Ekle(c, no, dolu);
    {
      // This operation is open while the lines are written and closes before toplu.yaz.
      Ticari_Belge::Islem aktarim(b, Belge_Islemi::Toplu_Aktarim);
      for (const Grup& g : gruplar) {
        if (!b.Satir_Ekle()) throw UserError(QStringLiteral("Faturaya satır eklenemedi...!"), kBaslik);
        // The code goes in first, as it fills the line from the stock card; the note's own name
        // and warehouse then replace what the card gave.
        yaz(s, "Mal_Kodu", g.stokKodu);
        yaz(s, "Mal_Adi", g.stokAdi);
        yaz(s, "Depo", g.depo);
        const std::optional<double> base =
            g.birimSayisi > 0 ? std::optional<double>(g.birimToplam / g.birimSayisi) : std::nullopt;
        // The price is amount over quantity, which brings the line back to the total of its notes
        // even where their prices differ. Two rows with Miktar 24 and 36, Tutar 480 and 720, 2 and
        // 3 full cylinders and Birim_Miktar 12 each give Gaz_Mik 5, Gaz_Base 12, Miktar 60 and
        // Fiyat 1200 / 60 = 20.
        gazSatiri(s, g.tupler, base, g.miktar, g.tutar / g.miktar);
        s.post();
      }
    }
    // Called once, after the last line and before the commit, so what it writes stands or falls
    // with the invoice.
    toplu.yaz();
    // notlar and not dolu: rows without a full cylinder are part of the line's quantity and amount
    // too, and left unmarked they would be billed again by the next batch.
    QVector<qint64> kayitlar;
    for (const NotSatiri* n : notlar) kayitlar << n->kayitNo;
    isaretle(c, kayitlar, QStringLiteral("Y"), h);
    t.commit();
    return no;
  } catch (...) {
    // The transaction was a local of the try block, so it has already ended uncommitted when this
    // runs, and the datasets are put back against the restored rows.
    geriAl(b);
    throw;
  }
}

}  // namespace

// Each customer's invoice commits on its own. If the third one is refused, the first two stay
// written, the batch ends there and the caller gets the exception instead of a result. Customers
// without a card, or barred from business, do not stop the run; their codes are returned in the
// result.
Gaz_Toplu_Sonuc Gaz_Toplu_Faturalandir(TFormSatis_Islem& w, const Gaz_Toplu_Secenek& secenek,
                                       const std::function<void(int, int)>& ilerleme) {
  Gaz_Toplu_Sonuc sonuc;
  Ticari_Belge& b = *w.belge;
  Connection& c = b.connection();
  // The batch appends to the datasets the window shows, so a pending header or line is settled
  // before anything is read.
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol()) abortOperation();
  const QString tur = gazTuru(b);
  if (tur.isEmpty()) return sonuc;

  // Every waiting row of the range, read once: each invoice takes and marks
  // exactly the rows read here.
  QString sql = QString::fromLatin1(kNotKolonlari) +
                QStringLiteral("Where (Fat_Kayit_No < 0 or Fat_Kayit_No Is Null) and Irs_Tarih >= :Ilk_Tarih "
                               "and Islem_Turu = :Islem_Turu1 and R_G = :R_G and E_Y = :E_Y");
  SqlParams p{{QStringLiteral("Ilk_Tarih"), ilkTarih(secenek.sonIrsaliyeTarihi)},
              {QStringLiteral("Islem_Turu1"), tur},
              {QStringLiteral("R_G"), QStringLiteral("R")},
              {QStringLiteral("E_Y"), QStringLiteral("Y")}};
  // An empty bound leaves out its condition and its parameter together, so the parameters match
  // the names in the text. Both ends are included: the same code in both takes that one customer.
  if (!secenek.cariKod1.isEmpty()) {
    sql += QStringLiteral(" and Firma_Kodu >= :Firma_Kod1");
    p.append({QStringLiteral("Firma_Kod1"), secenek.cariKod1});
  }
  if (!secenek.depo.isEmpty()) {
    sql += QStringLiteral(" and Depo = :Depo1");
    p.append({QStringLiteral("Depo1"), secenek.depo});
  }
  if (!secenek.cariKod2.isEmpty()) {
    sql += QStringLiteral(" and Firma_Kodu <= :Firma_Kod2");
    p.append({QStringLiteral("Firma_Kod2"), secenek.cariKod2});
  }
  // Both groupings below keep the order of first appearance, so this sorting makes invoices follow
  // the customer codes and lines follow the item codes.
  sql += QStringLiteral(" and Tutar > 0 Order By Firma_Kodu, Stok_Kodu, Kayit_no");
  QVector<Musteri> musteriler;
  {
    // Maps a customer code to its index in musteriler; an index stays valid when the vector grows,
    // where a pointer would not.
    QHash<QString, int> sira;
    QSqlQuery& q = c.run(sql, p);
    while (q.next()) {
      const QString cari = q.value(1).toString();
      auto it = sira.constFind(cari);
      if (it == sira.constEnd()) {
        it = sira.insert(cari, int(musteriler.size()));
        musteriler.push_back({cari, {}});
      }
      musteriler[*it].satirlar.push_back(notSatiri(q));
    }
    c.release(q);
  }

  const int toplam = int(musteriler.size());
  for (int i = 0; i < toplam; ++i) {
    // Reported before the customer is worked on, and for customers later skipped as well, so the
    // count reaches the total.
    if (ilerleme) ilerleme(i + 1, toplam);
    const Musteri& m = musteriler.at(i);
    // One line per item and warehouse; a group whose quantities sum to
    // nothing gives no line and keeps its rows waiting.
    QVector<Grup> gruplar;
    QHash<QString, int> grupSirasi;
    for (const NotSatiri& n : m.satirlar) {
      // The control character between the parts keeps "A" with "BC" apart from "AB" with "C". The
      // name is part of the key: one code under two names gives two lines.
      const QString anahtar = n.stokKodu + QChar(0x1F) + n.stokAdi + QChar(0x1F) + n.depo;
      auto it = grupSirasi.constFind(anahtar);
      if (it == grupSirasi.constEnd()) {
        it = grupSirasi.insert(anahtar, int(gruplar.size()));
        gruplar.push_back({n.stokKodu, n.stokAdi, n.depo, {}});
      }
      Grup& g = gruplar[*it];
      // The pointer refers to m.satirlar, which is complete by now and outlives the groups.
      g.satirlar << &n;
      g.miktar += n.miktar;
      g.tutar += n.tutar;
      g.tupler += n.mDolu + n.fDolu;
      if (n.birimVar) {
        g.birimToplam += n.birimMiktar;
        ++g.birimSayisi;
      }
    }
    // A small threshold instead of zero, because a sum of doubles such as 0.1 + 0.2 - 0.3 can
    // leave a tiny remainder. The query filters on Tutar and not on Miktar, so this test is also
    // what keeps the price division in faturaYaz valid.
    gruplar.erase(std::remove_if(gruplar.begin(), gruplar.end(), [](const Grup& g) { return g.miktar <= 1e-9; }),
                  gruplar.end());
    // Passed over before the card is looked up, so a customer with nothing to bill is not reported
    // as lacking one.
    if (gruplar.isEmpty()) continue;

    Dataset kart(&c, QStringLiteral("Select * From Musteri Where Cari_Kod = :k"));
    kart.setParam(QStringLiteral("k"), m.cariKod);
    kart.open();
    if (kart.isEmpty()) {
      sonuc.kartsizCariler << m.cariKod;
      continue;
    }
    // An account that takes no business gets no invoice either.
    if (textOf(kart, QStringLiteral("Islem_Yapma")) == QLatin1String("True")) {
      sonuc.engelliCariler << m.cariKod;
      continue;
    }
    const qint64 no = faturaYaz(w, rowAsChoice(kart).toMap(), gruplar, secenek);
    sonuc.faturalar << no;
    // The invoice is committed by now, so trouble in printing cannot undo it. The document still
    // stands on the invoice just written, which is the one printed.
    if (secenek.yazdir) Yazdir1Click(b, &w);
  }
  return sonuc;
}

// Adds the picked rows to the open, saved invoice, all of them or none. Checks that need no lock
// run first, ahead of the transaction; isaretle tests the rows' state again inside it, since
// another workstation may take one in between.
void Gaz_Secilenleri_Faturalandir(TFormSatis_Islem& w, const QVector<qint64>& kayitNolari) {
  if (kayitNolari.isEmpty()) return;
  Ticari_Belge& b = *w.belge;
  Connection& c = b.connection();
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (!b.Baslik_Kaydet_Kontrol() || !b.Satir_Kaydet_Kontrol()) abortOperation();
  const qint64 fatura = b.kayitNo();
  if (fatura <= 0)
    throw UserError(QStringLiteral("İrsaliyelerin Ekleneceği Fatura Kaydedilmemiş...!"), kBaslik);
  if (b.Onay_Bekliyor()) abortOperation();
  if (b.iptal()) throw UserError(QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), kBaslik);
  // isaretle copies this number into Fat_No of each row, so the invoice must have one.
  if (numberOf(h, QStringLiteral("Fatura_No")) <= 0)
    throw UserError(QStringLiteral("Numarası Olmayan Faturaya İrsaliye Eklenemez...!"), kBaslik);
  const QString tur = gazTuru(b);
  const QString cari = textOf(h, QStringLiteral("Cari_Kod"));

  // The rows as they stand now: each must still wait for this customer and
  // kind, or nothing is added.
  QVector<NotSatiri> satirlar;
  for (const qint64 k : kayitNolari) {
    // The conditions repeat those of the window's list, which may be out of date by now. Miktar >
    // 0 also protects the division by n.miktar for a new line.
    QSqlQuery& q = c.run(QString::fromLatin1(kNotKolonlari) +
                             QStringLiteral("Where Kayit_no = :k and R_G = 'R' and E_Y = 'E' and "
                                            "(Fat_Kayit_No Is Null or Fat_Kayit_No = 0) and Firma_Kodu = :c "
                                            "and Islem_Turu = :t and Miktar > 0"),
                         {{QStringLiteral("k"), k}, {QStringLiteral("c"), cari}, {QStringLiteral("t"), tur}});
    // The answer is kept so that the query can be released before the refusal is thrown.
    const bool var = q.next();
    if (var) satirlar.push_back(notSatiri(q));
    c.release(q);
    if (!var)
      throw UserError(QStringLiteral("Seçilen irsaliye satırlarından biri artık bu faturayı beklemiyor "
                                     "(kayıt %1); liste yenilendi, lütfen yeniden seçiniz...!")
                          .arg(k),
                      kBaslik);
  }
  QStringList kodlar;
  QVector<const NotSatiri*> notlar;
  QVector<qint64> kayitlar;
  for (const NotSatiri& n : satirlar) {
    kodlar << n.stokKodu;
    // Pointers are taken only now, when satirlar is complete and will not move its rows.
    notlar << &n;
    kayitlar << n.kayitNo;
    // Checked here for each picked row, also for numbers already on the invoice's list, which
    // Irsaliye_Listesine_Ekle would pass over unchecked.
    if (n.irsaliyeNo.trimmed().isEmpty() || !n.irsTarih.isValid())
      throw UserError(QStringLiteral("Tarihi ya da numarası olmayan gaz irsaliyesi faturaya eklenemez "
                                     "(kayıt %1)...!")
                          .arg(n.kayitNo),
                      kBaslik);
  }
  stokKartlariVar(c, kodlar, cari);

  try {
    Transaction t(c);
    // Header first, then the stock items, as in faturaYaz; one fixed order keeps two workstations
    // from each holding what the other waits for.
    b.Baslik_Kilitle();
    lockStockItems(c, kodlar);
    {
      Ticari_Belge::Toplu_Satirlar toplu(b);
      Irsaliye_Listesine_Ekle(c, fatura, notlar);
      Ticari_Belge::Islem aktarim(b, Belge_Islemi::Toplu_Aktarim);
      // Rows are taken one at a time, so two picked rows of a new item meet: the first adds the
      // line and the second finds it with locate.
      for (const NotSatiri& n : satirlar) {
        // A row with no full cylinders adds none and divides nothing: the
        // line keeps its base.
        if (s.locate(QStringLiteral("Mal_Kodu"), n.stokKodu)) {
          // The old figures are read before the edit begins, because writing the count or the base
          // can change Miktar. A line with Gaz_Mik 2, Miktar 24 and TLTutar 480 that takes a row
          // of 1 cylinder, Miktar 12 and Tutar 276 becomes Gaz_Mik 3, Miktar 36, base 36 / 3 = 12
          // and price 756 / 36 = 21.
          const double tlTutar = numberOf(s, QStringLiteral("TLTutar"));
          const double tup = numberOf(s, QStringLiteral("Gaz_Mik")) + n.mDolu;
          const double miktar = numberOf(s, QStringLiteral("Miktar")) + n.miktar;
          EditScope satir(s);
          gazSatiri(s, tup, tup > 0 ? std::optional<double>(miktar / tup) : std::nullopt, miktar,
                    (tlTutar + n.tutar) / miktar);
          satir.post();
        } else {
          if (!b.Satir_Ekle()) throw UserError(QStringLiteral("Faturaya satır eklenemedi...!"), kBaslik);
          yaz(s, "Mal_Kodu", n.stokKodu);
          yaz(s, "Depo", n.depo);
          // For a new line the base is the quantity per full cylinder: Miktar 24 with M_Dolu 2
          // gives 12.
          gazSatiri(s, n.mDolu, n.mDolu > 0 ? std::optional<double>(n.miktar / n.mDolu) : std::nullopt, n.miktar,
                    n.tutar / n.miktar);
          s.post();
        }
      }
      toplu.yaz();
    }
    // Picked rows wait with 'E', unlike the batch's 'Y'.
    isaretle(c, kayitlar, QStringLiteral("E"), h);
    {
      // The header is posted after the lines and marks are written and still inside the
      // transaction, so a refusal of its save takes them back too.
      EditScope baslik(h);
      yaz(h, "Faturalandi", kFaturalandi);
      yaz(h, "Irsaliye", kFaturalandi);
      baslik.post();
    }
    t.commit();
  } catch (...) {
    geriAl(b);
    throw;
  }
}

// ---------------------------------------------------------------------------
// The window

TFormGaz_Irsaliye_Faturalandir::TFormGaz_Irsaliye_Faturalandir(TFormSatis_Islem& fatura, QWidget* parent)
    : QDialog(parent), ADOQueryIrsaliye(&DataModule1->ADOZNT), fatura_(fatura) {
  // The dialog keeps a reference to the invoice window and works on its document, so that window
  // must outlive it.
  setObjectName(QStringLiteral("FormGaz_Irsaliye_Faturalandir"));
  setWindowTitle(kBaslik);
  ADOQueryIrsaliye.name = QStringLiteral("ADOQueryIrsaliye");
  ADOQueryIrsaliye.setUpdateTable(QStringLiteral("Gaz_Irsaliye"));

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const auto kutu = [this](const char* ad) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(ad));
    return e;
  };
  const auto dugme = [this](const char* ad) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(ad));
    b->setText(QStringLiteral("..."));
    // A click on the button leaves the typing position in the edit box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  Edit1 = kutu("Edit1");
  Edit2 = kutu("Edit2");
  Edit3 = kutu("Edit3");
  SpeedButton1 = dugme("SpeedButton1");
  SpeedButton2 = dugme("SpeedButton2");
  SpeedButton3 = dugme("SpeedButton3");
  grid->addWidget(new QLabel(QStringLiteral("Cari Kod1"), this), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(SpeedButton1, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Cari Kod2"), this), 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(SpeedButton2, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Depo"), this), 2, 0);
  grid->addWidget(Edit3, 2, 1);
  grid->addWidget(SpeedButton3, 2, 2);
  CheckBox1 = new QCheckBox(QStringLiteral("Faturalara Dahil Edilecek Son İrsaliye Tarihi"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(true);
  DateEdit1 = new QDateEdit(QDate::currentDate(), this);
  DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
  DateEdit1->setCalendarPopup(true);
  DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  CheckBox2 = new QCheckBox(QStringLiteral("Fatura Tarihi"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  DateEdit2 = new QDateEdit(QDate::currentDate(), this);
  DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
  DateEdit2->setCalendarPopup(true);
  DateEdit2->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  CheckBox3 = new QCheckBox(QStringLiteral("Hazırlanan Faturaları Yazıcıdan Çıkart"), this);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox3->setChecked(true);
  grid->addWidget(CheckBox1, 0, 3);
  grid->addWidget(DateEdit1, 0, 4);
  grid->addWidget(CheckBox2, 1, 3);
  grid->addWidget(DateEdit2, 1, 4);
  grid->addWidget(CheckBox3, 2, 3, 1, 2);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Faturalandırma İşlemini Başlat"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn3 = new QPushButton(QStringLiteral("Seçili İrsaliye Satırlarını Faturalandır"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn2 = new QPushButton(QStringLiteral("Kapat"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2}) {
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter in an edit box
    // could then start the batch.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  auto* progress = new QHBoxLayout;
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  progress->addWidget(ProgressBar1, 1);
  progress->addWidget(Label5);
  layout->addLayout(progress);

  DBGrid1 = new DataGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setReadOnly(true);
  const QString miktarBicimi = Miktar_Formati, fiyatBicimi = Fiyat_Formati;
  DBGrid1->setColumns({{QStringLiteral("Irs_Tarih"), QStringLiteral("İrsaliye Tarihi")},
                       {QStringLiteral("Irsaliye_No"), QStringLiteral("İrsaliye No")},
                       {QStringLiteral("Stok_Kodu"), QStringLiteral("Stok Kodu")},
                       {QStringLiteral("Stok_Adi"), QStringLiteral("Stok Adı"), 220},
                       {QStringLiteral("Depo"), QStringLiteral("Depo")},
                       {QStringLiteral("Miktar"), QStringLiteral("Miktar"), 0, miktarBicimi},
                       {QStringLiteral("B_Fiyat"), QStringLiteral("Fiyat"), 0, fiyatBicimi},
                       {QStringLiteral("Tutar"), QStringLiteral("Tutar"), 0, fiyatBicimi},
                       {QStringLiteral("Ozel_Kod"), QStringLiteral("Özel Kod")}});
  DBGrid1->setDataset(&ADOQueryIrsaliye);
  DBGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // seciliSatirlar asks for selectedRows, which reports rows selected across all columns;
  // selecting whole rows makes a single click enough.
  DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(DBGrid1, 1);

  // The commands report refusals by throwing, and an exception must not pass through Qt's signal
  // delivery, hence guard around each of them.
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton1Click(Edit1, Edit2); }); });
  connect(SpeedButton2, &QToolButton::clicked, this,
          [this] { guard([this] { SpeedButton1Click(Edit2, nullptr); }); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton3Click(); }); });
  // Raised by Enter and when the box loses the focus.
  connect(Edit3, &QLineEdit::editingFinished, this, [this] { guard([this] { Irsaliye_Listesini_Ac(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { guard([this] { BitBtn1Click(); }); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { guard([this] { BitBtn3Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 560);

  // Setting the text in code does not raise editingFinished, so the list is opened explicitly.
  Edit3->setText(Varsayilan_Depo_Kodu);
  guard([this] { Irsaliye_Listesini_Ac(); });
  Edit1->setFocus();
}

TFormGaz_Irsaliye_Faturalandir::~TFormGaz_Irsaliye_Faturalandir() = default;

// Lists the rows that can be added to the open invoice: its customer, its gas-note kind, state 'E'
// and no invoice yet. The batch takes rows in state 'Y', so this is no preview of it. An empty
// warehouse box lists all warehouses.
void TFormGaz_Irsaliye_Faturalandir::Irsaliye_Listesini_Ac() {
  Dataset& d = ADOQueryIrsaliye;
  // The current row is remembered by its record number, not its position, as the new list may have
  // lost or gained rows above it.
  const QVariant onceki = d.active() && !d.isEmpty() ? valueOf(d, QStringLiteral("Kayit_no")) : QVariant();
  QString sql = QStringLiteral(
      "Select * From Gaz_Irsaliye Where R_G = :R_G and E_Y = :E_Y and (Fat_Kayit_No Is Null or Fat_Kayit_No = 0) "
      "and Firma_Kodu = :Cari_Kod and Islem_Turu = :Islem_Turu1");
  const QString depo = Edit3->text().trimmed();
  if (!depo.isEmpty()) sql += QStringLiteral(" and Depo = :Depo1");
  sql += QStringLiteral(" and Miktar > 0 Order By Irs_Tarih, Irsaliye_No, Kayit_no");
  d.close();
  d.setSql(sql);
  d.setParam(QStringLiteral("R_G"), QStringLiteral("R"));
  d.setParam(QStringLiteral("E_Y"), QStringLiteral("E"));
  d.setParam(QStringLiteral("Cari_Kod"), textOf(fatura_.belge->TableSatis_Isl_Irs, QStringLiteral("Cari_Kod")));
  d.setParam(QStringLiteral("Islem_Turu1"), gazTuru(*fatura_.belge));
  // Bound under the same test that put :Depo1 into the statement.
  if (!depo.isEmpty()) d.setParam(QStringLiteral("Depo1"), depo);
  d.open();
  if (onceki.isValid()) d.locate(QStringLiteral("Kayit_no"), onceki);
}

QVector<qint64> TFormGaz_Irsaliye_Faturalandir::seciliSatirlar() const {
  QVector<qint64> out;
  const Dataset& d = ADOQueryIrsaliye;
  if (!d.active() || d.isEmpty()) return out;
  const Field* f = d.findField(QStringLiteral("Kayit_no"));
  if (!f) return out;
  QVector<int> satirlar;
  for (const QModelIndex& i : DBGrid1->view()->selectionModel()->selectedRows())
    satirlar << DBGrid1->datasetRow(i.row());
  // The selection model gives no useful order, so the rows are sorted into list order; that
  // decides the order in which they reach the invoice.
  std::sort(satirlar.begin(), satirlar.end());
  // The cast only matches the element type of fields() for the search; the field is not changed.
  // Reading by row and column index leaves the current row where it is.
  const int alan = d.fields().indexOf(const_cast<Field*>(f));
  for (const int r : satirlar)
    if (r >= 0) out << d.valueAt(r, alan).toLongLong();
  return out;
}

// The commands stand still while a batch runs; whatever ends it gives them
// back.
void TFormGaz_Irsaliye_Faturalandir::setBusy(bool busy) {
  // The check boxes and dates stay enabled: BitBtn1Click has copied them into its options before
  // the batch begins.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn2, BitBtn3, SpeedButton1, SpeedButton2,
                                                    SpeedButton3, Edit1, Edit2, Edit3, DBGrid1})
    w->setEnabled(!busy);
}

void TFormGaz_Irsaliye_Faturalandir::BitBtn1Click() {
  Gaz_Toplu_Secenek secenek;
  secenek.cariKod1 = Edit1->text().trimmed();
  secenek.cariKod2 = Edit2->text().trimmed();
  secenek.depo = Edit3->text().trimmed();
  // Unticked, the cutoff is today.
  secenek.sonIrsaliyeTarihi = CheckBox1->isChecked() ? DateEdit1->date() : QDate::currentDate();
  // Unticked, the date stays invalid, which faturaYaz takes as leaving the header's own date.
  if (CheckBox2->isChecked()) secenek.faturaTarihi = DateEdit2->date();
  secenek.yazdir = CheckBox3->isChecked();
  // The destructor runs on each way out, exceptions included. It also sets the invoice window's
  // buttons again, provided the header is open, because the batch has worked on that window's
  // document.
  struct Mesgul {
    TFormGaz_Irsaliye_Faturalandir& f;
    explicit Mesgul(TFormGaz_Irsaliye_Faturalandir& f) : f(f) { f.setBusy(true); }
    ~Mesgul() {
      f.setBusy(false);
      if (f.fatura_.belge->TableSatis_Isl_Irs.active()) {
        f.fatura_.Ust_Butonlari(true);
        f.fatura_.Satir_Butonlari(true);
      }
    }
  } mesgul(*this);
  // Cleared first, so that after a batch ended by an exception the result of an earlier run does
  // not remain.
  sonuc = {};
  ProgressBar1->setValue(0);
  Label5->clear();
  sonuc = Gaz_Toplu_Faturalandir(fatura_, secenek, [this](int current, int total) {
    // Whole percent, rounded down: customer 3 of 8 gives 37. The label puts the total first, "8 /
    // 3".
    ProgressBar1->setValue(total > 0 ? current * 100 / total : 0);
    Label5->setText(QStringLiteral("%1 / %2").arg(total).arg(current));
    // Lets the window repaint during the run while keeping clicks and keys out, so no other
    // command starts in the middle of an invoice.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // With no customer to bill the progress function is not called at all, so the bar is filled
  // here.
  ProgressBar1->setValue(100);
  Irsaliye_Listesini_Ac();
  QStringList kalan;
  if (!sonuc.kartsizCariler.isEmpty())
    kalan << QStringLiteral("Cari kartı bulunamayan şu carilerin irsaliyeleri faturalandırılmadı:\n%1")
                 .arg(sonuc.kartsizCariler.join(QLatin1Char('\n')));
  if (!sonuc.engelliCariler.isEmpty())
    kalan << QStringLiteral("İşlem yapılmayan şu carilerin irsaliyeleri faturalandırılmadı:\n%1")
                 .arg(sonuc.engelliCariler.join(QLatin1Char('\n')));
  // This is a report and not a failure: the invoices are committed and the list is already read
  // again. Throwing hands the text to guard along with the number of invoices made.
  if (!kalan.isEmpty())
    throw UserError(QStringLiteral("%1 fatura hazırlandı. ").arg(sonuc.faturalar.size()) +
                        kalan.join(QStringLiteral("\n")),
                    kBaslik);
}

void TFormGaz_Irsaliye_Faturalandir::BitBtn3Click() {
  // Read before anything refreshes the list, because reopening it would lose the selection.
  const QVector<qint64> secili = seciliSatirlar();
  if (secili.isEmpty()) return;
  // Restores the window and re-reads the list on success and on refusal alike, which the refusal
  // text about a renewed list relies on. It is created before setBusy(true), so the controls come
  // back in either case.
  struct Yenile {
    TFormGaz_Irsaliye_Faturalandir& f;
    ~Yenile() {
      f.setBusy(false);
      // The list shows what is left, also after a refusal.
      guard([this] { f.Irsaliye_Listesini_Ac(); });
    }
  } yenile{*this};
  setBusy(true);
  Gaz_Secilenleri_Faturalandir(fatura_, secili);
}

// Customer range: the first button fills both ends, the second only the
// second; cancel empties the box.
void TFormGaz_Irsaliye_Faturalandir::SpeedButton1Click(QLineEdit* hedef, QLineEdit* ikinci) {
  WindowRequest r{QStringLiteral("TFormMusAra")};
  r.showing = Showing::Modal;
  r.owner = this;
  QVariant chosen;
  // Cancelling empties just the target box, and an empty box means no bound on that side of the
  // range.
  if (windows::exec(r, &chosen) != QDialog::Accepted) {
    hedef->clear();
    return;
  }
  // The picker may answer with a whole row or with the bare code; both are accepted.
  const QString kod = chosen.type() == QVariant::Map ? Secilen_Alan(chosen.toMap(), QStringLiteral("Cari_Kod")).toString()
                                                      : chosen.toString();
  hedef->setText(kod);
  if (ikinci) ikinci->setText(kod);
}

// Warehouse: the picker over the warehouses; the list follows the choice.
void TFormGaz_Irsaliye_Faturalandir::SpeedButton3Click() {
  QVariant chosen;
  const bool ok = windows::exec(deReAraRequest(DataModule2->TableDepo, QStringLiteral("Depo"),
                                               QStringLiteral("Depo Ara"), QStringLiteral("Depo"), this),
                                &chosen) == QDialog::Accepted;
  // Cancelling empties the box, which widens the list to all warehouses. Text set in code raises
  // no editingFinished, so the list is read again explicitly.
  Edit3->setText(ok ? chosen.toString() : QString());
  Irsaliye_Listesini_Ac();
}

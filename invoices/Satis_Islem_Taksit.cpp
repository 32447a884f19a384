/*
 * Splits an invoice's open amount into instalment rows and keeps those rows, their account rows
 * and the amount in step. The invoice's own plan is written through TableTaksitler, the per-line
 * plans through ADOQuerySatir_Taksit. Taksit_Olaylarini_Bagla has to run before either, since
 * account rows are posted and removed by the datasets' save and delete events, not by the plan
 * writers. Taksit_Dengele is the shared switch: while it is on, a saved row leads on to
 * Taksit_Denkle; while Dengelemeden holds it off, the writers' own saves pass the guards and do
 * not set off balancing again.
 */
#include "invoices/Satis_Islem_Taksit.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVector>

#include "data/Cari_Hareket.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Islem_Turleri.h"
#include "data/Siparis_Aktarimi.h"
#include "data/Taksit_Karti.h"
#include "data/Ticari_Belge.h"
#include "invoices/Fatura_Belgesi.h"
#include "invoices/Satis_Islem_Cari.h"
#include "invoices/Satis_Islem_Tutar.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

namespace {

const QString kTrue = QStringLiteral("True");

bool satirTaksiti(Dataset& h) { return textOf(h, QStringLiteral("Satir_Taksit")) == kTrue; }

// A count of instalments: 0 (or none) counts as one.
int taksitSayisi(double sayi) { return sayi >= 1 ? int(sayi) : 1; }

// The due date of instalment `ay` months after the first; none without one.
QVariant vadesi(Dataset& h, int ay) {
  const QDateTime ilk = valueOf(h, QStringLiteral("Kalan_Vade_Tar")).toDateTime();
  if (!ilk.isValid()) return {};
  // Counted from the first date, not from the previous instalment, so a short month does not pull
  // later ones forward: 31 January gives 28 February (29 in a leap year), then 31 March.
  return QDateTime(ilk.date().addMonths(ay), ilk.time());
}

// Deletes the rows of the dataset whose Kayit_No is listed, one by one.
void satirlariSil(Dataset& d, const QVector<qint64>& anahtarlar) {
  // Callers gather the keys first, because deleting while walking would move the current row. A
  // key no longer found is skipped.
  for (qint64 k : anahtarlar)
    if (d.locate(QStringLiteral("Kayit_No"), k)) d.deleteRecord();
}

// Built from the instalment's own Kayit_No, so its save and its delete reach the same account row:
// 57 gives "57F". The per-line plan keys look alike but start with the line's Kayit_No and end in
// an index.
QString cariAnahtari(qint64 kayit) { return QString::number(kayit) + QLatin1Char('F'); }

// Points the per-line query at one line's instalments of the invoice.
void satirSorgusu(Fatura_Belgesi& f, qint64 satir) {
  Dataset& q = f.ADOQuerySatir_Taksit;
  // Closed first, as both the statement and its parameters are replaced. The later requery after a
  // save runs with the same line and invoice.
  q.close();
  q.setSql(QStringLiteral("Select * From Taksitler Where Satir_Katir_No=:Satir_Kayit_No and Islem_no=:Islem_no"));
  q.setParam(QStringLiteral("Satir_Kayit_No"), satir);
  q.setParam(QStringLiteral("Islem_no"), f.belge.kayitNo());
  q.open();
}

void yeniSatirKontrol(Fatura_Belgesi& f) {
  if (!f.Taksit_Dengele) return;
  Ticari_Belge& b = f.belge;
  if (satirTaksiti(b.TableSatis_Isl_Irs) || b.Onay_Bekliyor()) abortOperation();
  // An open cancellation lock lets the row past the payment and cancellation checks below, but not
  // past the per-line and approval check above.
  if (b.iptalKilidiAcik()) return;
  if (b.odemeSatiriVar()) {
    notice(QStringLiteral("Hesap Planı Çıkarılmış Bir Kayıtta Değişiklik Yapamazsınız...!"),
           QStringLiteral("Hesap Planı"));
    abortOperation();
  }
  if (b.iptal()) {
    notice(QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), QStringLiteral("İptal Fatura"));
    abortOperation();
  }
}

// Milder than the guard for new rows: payment rows and per-line instalments do not stop an edit.
void duzenlemeKontrol(Fatura_Belgesi& f) {
  if (!f.Taksit_Dengele) return;
  Ticari_Belge& b = f.belge;
  if (b.Onay_Bekliyor()) abortOperation();
  if (b.iptal() && !b.iptalKilidiAcik()) {
    notice(QStringLiteral("İptal Edilmiş Faturada Değişiklik Yapamazsınız...!"), QStringLiteral("İptal Fatura"));
    abortOperation();
  }
}

// The sale was posted to the account by its order already.
bool siparisleCarilesti(Ticari_Belge& b) {
  // An unlisted kind yields null and counts as not posted by its order. The setting is asked for
  // last, only when the kind and the header both allow it.
  const Islem_Turu_Kurali* tur = islemTuruKurali(textOf(b.TableSatis_Isl_Irs, QStringLiteral("Islem_Turu")));
  if (!tur || !tur->siparisleCarilesir) return false;
  if (textOf(b.TableSatis_Isl_Irs, QStringLiteral("Siparis_K")) != QLatin1String("S")) return false;
  return Siparisle_Carilesir(b.connection());
}

void kontrolUyarisi() {
  // Handed to afterSave instead of shown here, since this is reached from inside a row's
  // after-post.
  afterSave([] {
    dialogs::warning(QStringLiteral("Taksitler Tablosunu Lütfen Kontrol Ediniz...!"), QStringLiteral("Kontrol"));
  });
}

void taksitKaydedildi(Fatura_Belgesi& f, Dataset& t) {
  // The key is taken before the requery, which can leave another row current.
  const qint64 kayit = valueOf(t, QStringLiteral("Kayit_No")).toLongLong();
  // A row rewritten in place on its due date is as the dataset shows it
  // (had it gone, its save would have failed); a new row, or one moved to
  // another date, is read back with the plan in its order.
  Field& vade = t.field(QStringLiteral("Vade_Tarihi"));
  const bool yerinde = !t.field(QStringLiteral("Kayit_No")).oldValue().isNull() &&
                       t.field(QStringLiteral("Kayit_No")).oldValue().isValid() && vade.value() == vade.oldValue();
  if (!yerinde) t.requery();
  if (kayit <= 0) return;
  if (!yerinde && !t.locate(QStringLiteral("Kayit_No"), kayit)) {
    kontrolUyarisi();
    return;
  }
  // The account row is written while the saved row is still current; balancing moves to the last
  // row. That row's own save comes back here with Taksit_Dengele off, so it posts its account row
  // and stops.
  if (!siparisleCarilesti(f.belge)) Taksit_Cari_Yaz(f, cariAnahtari(kayit));
  if (f.Taksit_Dengele) Taksit_Denkle(f);
}

// The per-line counterpart reads the rows again after each save and does not balance.
void satirTaksitiKaydedildi(Fatura_Belgesi& f, Dataset& q) {
  const qint64 kayit = valueOf(q, QStringLiteral("Kayit_No")).toLongLong();
  q.requery();
  if (q.locate(QStringLiteral("Kayit_No"), kayit))
    Satir_Taksit_Cari_Yaz(f, cariAnahtari(kayit));
  else
    kontrolUyarisi();
}

}  // namespace

double Bolunecek_Tutar(Ticari_Belge& belge) {
  Dataset& h = belge.TableSatis_Isl_Irs;
  if (textOf(h, QStringLiteral("Pesin_Taksit")) != kTrue) return numberOf(h, QStringLiteral("Kalan_Miktar"));
  // The target currency comes first, the source second.
  return belge.Belge_Doviz_Cevir(textOf(h, QStringLiteral("Kalan_Kur")), Yerel_Para_Kodu,
                                 numberOf(h, QStringLiteral("Genel_Toplam")));
}

// The earlier value is kept so that holders can nest: Taksit_Denkle holds the flag and calls
// Taksit_Olustur, which holds it too; the inner one gives back false and only the outer one gives
// back true. The destructor also does this when an exception passes.
Dengelemeden::Dengelemeden(Fatura_Belgesi& f) : f_(f), onceki_(f.Taksit_Dengele) { f_.Taksit_Dengele = false; }
Dengelemeden::~Dengelemeden() { f_.Taksit_Dengele = onceki_; }

QString Taksit_Anahtari(Fatura_Belgesi& f, int n) {
  return QString::number(f.belge.kayitNo()) + QLatin1Char('T') + QString::number(n);
}

void Taksit_Satiri_Yaz(Fatura_Belgesi& f, int n, double miktar) {
  Dataset& h = f.belge.TableSatis_Isl_Irs;
  Dataset& t = f.TableTaksitler;
  const QString key = Taksit_Anahtari(f, n);
  // Looking the row up by key makes the write repeatable: a second run edits the same row instead
  // of adding another.
  const bool bulundu = t.locate(QStringLiteral("Taksit_Cari_Kod"), key);
  EditScope row(t, bulundu ? EditScope::Edit : EditScope::Append);
  if (!bulundu) t.field(QStringLiteral("Taksit_Cari_Kod")).setValue(key);
  t.field(QStringLiteral("Vade_Tarihi")).setValue(vadesi(h, n - 1));
  t.field(QStringLiteral("Miktar")).setValue(miktar);
  // The amounts are in the open rest's currency, whatever the row held.
  t.field(QStringLiteral("Kur")).setValue(textOf(h, QStringLiteral("Kalan_Kur")));
  row.post();
}

void Taksit_Olustur(Fatura_Belgesi& f) {
  // What Cari_Kaydi read of the invoice's rows serves this plan's rows only.
  struct Son {
    // Runs on each way out, the early return and a failed write included.
    ~Son() { endMovementReadAhead(); }
  } son;
  Ticari_Belge& b = f.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  const qint64 no = b.kayitNo();
  // An invoice without a Kayit_No yet has nothing to build the row keys from.
  if (satirTaksiti(h) || no <= 0) return;
  Dengelemeden tutulu(f);
  Dataset& t = f.TableTaksitler;
  t.active() ? t.requery() : t.open();
  const QVariant yerinde = t.isEmpty() ? QVariant() : valueOf(t, QStringLiteral("Kayit_No"));

  const int sayi = taksitSayisi(numberOf(h, QStringLiteral("Taksit_Say")));
  const double eski = b.baslikOnceki().Taksit_Say;
  // A previous count of -1 or below is not taken as a change. Both counts pass through
  // taksitSayisi, so going from 0 to 1 is no change either.
  const bool sayiDegisti = eski > -1 && taksitSayisi(eski) != sayi;
  QStringList plan;
  for (int n = 1; n <= sayi; ++n) plan << Taksit_Anahtari(f, n);
  QVector<qint64> gidenler;
  // From 3 to 2 instalments all rows go and two are added afresh; with the count unchanged only
  // rows whose key is outside the plan go, and the others are edited in place.
  for (t.first(); !t.eof(); t.next())
    if (sayiDegisti || !plan.contains(textOf(t, QStringLiteral("Taksit_Cari_Kod"))))
      gidenler << valueOf(t, QStringLiteral("Kayit_No")).toLongLong();
  satirlariSil(t, gidenler);
  if (yerinde.isValid()) t.locate(QStringLiteral("Kayit_No"), yerinde);

  // The count is at least 1 here, so the division holds. Shares are not rounded: 100 over 3 stays
  // 33.333...
  const double tutar = Bolunecek_Tutar(b) / sayi;
  for (int n = 1; n <= sayi; ++n) {
    try {
      Taksit_Satiri_Yaz(f, n, tutar);
    } catch (const DatabaseError&) {
      // The save that asked for the plan is rolled back whole.
      afterSave([] {
        notice(QStringLiteral("Taksitlendirme İşlemini Kontrol Ediniz"),
               QStringLiteral("Taksitlendirme İşlemini Kontrol Ediniz"));
      });
      throw;
    }
  }
}

void Taksit_Denkle(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  Dataset& h = b.TableSatis_Isl_Irs;
  const bool satirli = satirTaksiti(h);
  // Per-line instalments were switched on in this edit, so the rows still present may belong to
  // the old plan.
  if (satirli && b.baslikOnceki().Satir_Taksit != kTrue) return;
  Dataset& t = f.TableTaksitler;
  if (!t.active()) t.open();
  const QVariant yerinde = t.isEmpty() ? QVariant() : valueOf(t, QStringLiteral("Kayit_No"));
  double toplam = 0;
  int sayi = 0;
  {
    Dengelemeden tutulu(f);
    t.disableControls();
    struct Serbest {
      Dataset& t;
      // Turns the controls on again on the early returns and on a failed save as well.
      ~Serbest() { t.enableControls(); }
    } serbest{t};
    for (t.first(); !t.eof(); t.next()) {
      toplam += numberOf(t, QStringLiteral("Miktar"));
      ++sayi;
    }
    // Happens when a row was added or deleted by hand; the rebuild replaces balancing, and the
    // position is not restored on this path.
    if (!satirli && sayi != taksitSayisi(numberOf(h, QStringLiteral("Taksit_Say")))) {
      Taksit_Olustur(f);
      return;
    }
    if (t.isEmpty()) return;
    const double hedef = satirli ? b.Belge_Doviz_Cevir(textOf(h, QStringLiteral("Kalan_Kur")), Yerel_Para_Kodu,
                                                       numberOf(h, QStringLiteral("Genel_Toplam")))
                                 : Bolunecek_Tutar(b);
    t.last();
    EditScope row(t);
    // With a target of 300 in three rows of 100, raising the first to 120 makes the sum 320, so
    // the last becomes 100 + 300 - 320 = 80. If the last row is the one changed, it is set back to
    // what the others leave.
    t.field(QStringLiteral("Miktar")).setValue(numberOf(t, QStringLiteral("Miktar")) + hedef - toplam);
    t.field(QStringLiteral("Kur")).setValue(textOf(h, QStringLiteral("Kalan_Kur")));
    row.post();
  }
  if (yerinde.isValid()) t.locate(QStringLiteral("Kayit_No"), yerinde);
}

void Satir_Taksit_Olustur(Fatura_Belgesi& f, int sayi, qint64 satir) {
  Ticari_Belge& b = f.belge;
  if (b.kayitNo() <= 0 || b.profil().Cari_Entegre != kTrue) return;
  Dataset& h = b.TableSatis_Isl_Irs;
  const int n = taksitSayisi(sayi);
  double kalan = 0, kdvsiz = 0;
  QString fiyatKur;
  {
    // Read by key from the table, so the line need not be the current one. A line not found leaves
    // the amount at 0, which deletes its instalments below.
    QSqlQuery& q = b.connection().run(
        QStringLiteral("Select Kalan_Kendi, Kalan_Kdvsiz_Kendi, Fiyat_Kur From Satis_Alt Where Kayit_No = :k"),
        {{QStringLiteral("k"), satir}});
    if (q.next()) {
      kalan = q.value(0).toDouble();
      kdvsiz = q.value(1).toDouble();
      fiyatKur = q.value(2).toString();
    }
    b.connection().release(q);
  }
  // The VAT in a row of its own is not split over the lines again.
  const QString ayri = textOf(h, QStringLiteral("Kdv_Ayri"));
  if ((ayri == kTrue || ayri == QLatin1String("A")) && numberOf(h, QStringLiteral("Kdv")) > 0) kalan = kdvsiz;

  satirSorgusu(f, satir);
  Dataset& q = f.ADOQuerySatir_Taksit;
  QStringList plan;
  for (int i = 0; i < n; ++i) plan << QString::number(satir) + QLatin1Char('F') + QString::number(i);
  QVector<qint64> gidenler;
  // A smaller count removes only the surplus: from 3 to 2, F2 goes while F0 and F1 are edited.
  for (q.first(); !q.eof(); q.next())
    if (kalan <= 0 || !plan.contains(textOf(q, QStringLiteral("Taksit_Cari_Kod"))))
      gidenler << valueOf(q, QStringLiteral("Kayit_No")).toLongLong();
  satirlariSil(q, gidenler);
  if (kalan <= 0) return;
  for (int i = 0; i < n; ++i) {
    // Found by key on each pass, as the after-post reads the query again and the position cannot
    // be relied on.
    const bool bulundu = q.locate(QStringLiteral("Taksit_Cari_Kod"), plan[i]);
    EditScope row(q, bulundu ? EditScope::Edit : EditScope::Append);
    if (!bulundu) {
      q.field(QStringLiteral("Satir_Katir_No")).setValue(double(satir));
      q.field(QStringLiteral("Taksit_Cari_Kod")).setValue(plan[i]);
      // Set by hand, as is Odeme_Sekli below: this query has no new-record or before-post event to
      // fill them, as TableTaksitler has.
      q.field(QStringLiteral("Islem_No")).setValue(b.kayitNo());
    }
    q.field(QStringLiteral("Vade_Tarihi")).setValue(vadesi(h, i));
    q.field(QStringLiteral("Miktar")).setValue(kalan / n);
    q.field(QStringLiteral("Kur")).setValue(fiyatKur);
    q.field(QStringLiteral("Odeme_Sekli")).setValue(textOf(h, QStringLiteral("Kalan_Ode_Cesit")));
    row.post();
  }
}

void Satir_Taksit_Sil(Fatura_Belgesi& f, qint64 satir) {
  satirSorgusu(f, satir);
  Dataset& q = f.ADOQuerySatir_Taksit;
  QVector<qint64> hepsi;
  // The deletes go through the dataset row by row, so that beforeDelete removes each account row;
  // one SQL delete would leave those behind.
  for (q.first(); !q.eof(); q.next()) hepsi << valueOf(q, QStringLiteral("Kayit_No")).toLongLong();
  satirlariSil(q, hepsi);
}

void Taksitleri_Sil(Fatura_Belgesi& f, const QSet<qint64>* kalanSatirlar) {
  // Without this, the first delete would reach Taksit_Denkle, which could find a row missing and
  // build the plan again.
  Dengelemeden tutulu(f);
  Dataset& t = f.TableTaksitler;
  t.active() ? t.requery() : t.open();
  QVector<qint64> gidenler;
  // A null pointer and an empty set both delete all rows.
  for (t.first(); !t.eof(); t.next())
    if (!kalanSatirlar || !kalanSatirlar->contains(qint64(numberOf(t, QStringLiteral("Satir_Katir_No")))))
      gidenler << valueOf(t, QStringLiteral("Kayit_No")).toLongLong();
  satirlariSil(t, gidenler);
}

void Taksit_Olaylarini_Bagla(Fatura_Belgesi& f) {
  Dataset& t = f.TableTaksitler;
  // The handlers keep a reference to f, so f must outlive their use.
  t.beforeInsert = [&f](Dataset&) { yeniSatirKontrol(f); };
  t.onNewRecord = [&f](Dataset& d) { d.field(QStringLiteral("Islem_No")).setValue(f.belge.kayitNo()); };
  t.beforeEdit = [&f](Dataset&) { duzenlemeKontrol(f); };
  t.beforePost = [&f](Dataset& d) {
    Dataset& h = f.belge.TableSatis_Isl_Irs;
    // The payment method is overwritten at each save, while a currency already in the row is kept.
    d.field(QStringLiteral("Odeme_Sekli")).setValue(textOf(h, QStringLiteral("Kalan_Ode_Cesit")));
    if (textOf(d, QStringLiteral("Kur")).isEmpty())
      d.field(QStringLiteral("Kur")).setValue(textOf(h, QStringLiteral("Kalan_Kur")));
  };
  t.afterPost = [&f](Dataset& d) { taksitKaydedildi(f, d); };
  t.beforeDelete = [&f](Dataset& d) {
    // Done before the delete, while the row's Kayit_No can still be read.
    Taksit_Cari_Sil(f.belge, cariAnahtari(valueOf(d, QStringLiteral("Kayit_No")).toLongLong()));
  };
  // The invoice's delete takes the whole plan along.
  t.afterDelete = [&f](Dataset&) {
    // When the user deletes one of an invoice plan's three rows, Taksit_Denkle counts 2 against 3
    // and builds the plan again, so the row returns; in per-line plans the last remaining row
    // takes up the amount.
    if (f.Taksit_Dengele && !f.belge.suruyor(Belge_Islemi::Iptal)) Taksit_Denkle(f);
  };
  t.field(QStringLiteral("Miktar")).onChange = [&f](Field& m) {
    if (f.Taksit_Dengele && Eksi_Deger_Kont(f.belge, m.asFloat()))
      notice(QStringLiteral("Negatif Değerde İşlem Yapıyorsunuz...!"), QStringLiteral("Negatif Değer"));
  };

  Dataset& q = f.ADOQuerySatir_Taksit;
  q.afterPost = [&f](Dataset& d) { satirTaksitiKaydedildi(f, d); };
  q.beforeDelete = [&f](Dataset& d) {
    Taksit_Cari_Sil(f.belge, cariAnahtari(valueOf(d, QStringLiteral("Kayit_No")).toLongLong()));
  };
}

void Taksit_Karti_Cikart(Ticari_Belge& belge, QWidget* owner) {
  Taksit_Karti_Hazirla(textOf(belge.TableSatis_Isl_Irs, QStringLiteral("Cari_Kod")), QString(), QStringLiteral("EVET"),
                       0, QDateTime(), owner);
}

void Satir_Taksit_Isle(Fatura_Belgesi& f) {
  Ticari_Belge& b = f.belge;
  // During these operations the line's save is part of a larger one, and making the plan here
  // would repeat the work for each line.
  for (Belge_Islemi kendi : {Belge_Islemi::Ic_Kayit, Belge_Islemi::Iptal_Yurutme, Belge_Islemi::Baslik_Sonrasi,
                             Belge_Islemi::Toplu_Aktarim, Belge_Islemi::Oran_Yazimi, Belge_Islemi::Toplam_Kaydi})
    if (b.suruyor(kendi)) return;
  Dataset& h = b.TableSatis_Isl_Irs;
  Dataset& s = b.TableSatis_Alt_Irs;
  if (textOf(h, QStringLiteral("Satir_Taksit")) != kTrue || s.isEmpty()) return;
  const qint64 satir = valueOf(s, QStringLiteral("Kayit_No")).toLongLong();
  const Ticari_Belge::Baslik_Onceki& eski = b.baslikOnceki();
  const bool cariEntegre = b.profil().Cari_Entegre == kTrue;
  if (cariEntegre && !b.iptal()) {
    Satir_Taksit_Olustur(f, int(numberOf(s, QStringLiteral("Taksit_Say"))), satir);
  } else if ((eski.Cari_Entegre == kTrue && !cariEntegre) || (b.iptal() && eski.Kalan_Banka != kTrue)) {
    Satir_Taksit_Sil(f, satir);
  }
}

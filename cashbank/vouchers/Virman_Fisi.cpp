/*
 * Keeps a transfer voucher in three linked datasets, the header, its lines and its exchange rates,
 * and carries each save on to the account movements and the accounting voucher. The rules hang on
 * dataset events, so they run whichever command or control starts the save. A saved line writes
 * its movement, then has the header saved again to take new totals from the stored lines, then
 * rewrites the accounting lines. The header has to be stored before a line can be, since the line
 * needs its key. Code that updates the line table directly has to do these follow-up steps itself,
 * as Kurlari_Uygula does.
 */
#include "cashbank/vouchers/Virman_Fisi.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>
#include <QSet>
#include <cmath>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/Counters.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "data/Islem_Kur.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/DisplayFormat.h"
#include "platform/TurkishText.h"

namespace {

// Midnight of the current day, so that an undated voucher compares equal to one dated today
// without a time.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// The kind of the voucher's accounting voucher and its two line kinds.
const QString& kAccountingKind() {
  // This text is both written to the accounting voucher and used to find it again in
  // writeAccounting. Changing it would leave the vouchers already written unfound.
  static const QString t = QStringLiteral("Cari Virman");
  return t;
}
const QString& kDebitLine() {
  // Together with the credit kind below, this tells apart the two lines that one account code can
  // have in the same accounting voucher.
  static const QString t = QStringLiteral("MUH_KOD");
  return t;
}
const QString& kCreditLine() {
  static const QString t = QStringLiteral("KRS_MUH_KOD");
  return t;
}

// The key of a line's movement row: "Vir" and the line's number.
QString movementKey(qint64 satirNo) { return QStringLiteral("Vir") + QString::number(satirNo); }

// kindRule and lineBeforePost both replace a kind that fails this test with Tur_Cari.
bool knownKind(const QString& kind) { return kind == Tur_Cari || kind == Tur_Kasa || kind == Tur_Banka; }

// The currency a new voucher and a line of an unknown currency take: the
// company's document currency, else the local one.
QString defaultCurrency() {
  const QString doviz = setting(QStringLiteral("Islem_Kur"));
  return doviz.isEmpty() ? Yerel_Para_Kodu : doviz;
}

}  // namespace

// Carries facts between the delete events, which are separate callbacks and cannot pass them to
// each other.
struct Virman_Fisi::State {
  // Held while a voucher is deleted with its lines: no totals per line.
  bool deletingVoucher = false;
  // The voucher of the line being deleted, for what follows its delete.
  qint64 deletedLineVoucher = 0;
};

// ---------------------------------------------------------------------------
// Datasets

Virman_Fisi::Virman_Fisi(Connection& connection)
    : ADOQueryVirman(&connection, QStringLiteral("Select * From SQLVirman Where Kayit_no=:Kayit_no")),
      ADOQueryVirman_Alt(&connection,
                         QStringLiteral("Select * From SQLVirman_Alt Where Islem_No=:Kayit_no Order By Kayit_no")),
      TableIslemKur(&connection, QStringLiteral("Select * From SQLVirman_Doviz Where Islem_No=:Kayit_no Order By ") +
                                     Dialect::orderKey(QStringLiteral("Kisaltma")) + QStringLiteral(", Kayit_no")),
      c_(connection),
      s_(std::make_unique<State>()) {
  ADOQueryVirman.name = QStringLiteral("ADOQueryVirman");
  ADOQueryVirman_Alt.name = QStringLiteral("ADOQueryVirman_Alt");
  TableIslemKur.name = QStringLiteral("TableIslemKur");
  // 0 stands for no voucher, as in kayitNo; show sets a real key later.
  ADOQueryVirman.setParam(QStringLiteral("Kayit_no"), 0);
  ADOQueryVirman.setUpdateTable(QStringLiteral("SQLVirman"));
  ADOQueryVirman_Alt.setUpdateTable(QStringLiteral("SQLVirman_Alt"));
  TableIslemKur.setUpdateTable(QStringLiteral("SQLVirman_Doviz"));
  // The header's saves change neither its lines nor its rate rows but where
  // its after-save writes them, and that reads them again itself.
  ADOQueryVirman_Alt.setParamsFrom(&ADOQueryVirman);
  ADOQueryVirman_Alt.keepOnMasterSave = true;
  TableIslemKur.setParamsFrom(&ADOQueryVirman);
  TableIslemKur.keepOnMasterSave = true;

  // The columns the rules and the window name keep the model's spelling on
  // every engine.
  declareFields(ADOQueryVirman, {"Kayit_no", "Virman_no", "Giris_Tar", "Aciklama", "Borc_Toplam", "Alacak_Toplam",
                                 "Borc_Toplam_TL", "Alacak_Toplam_TL", "Doviz", "Belge_No", "Personel"});
  // The fields have to be declared before wireLines runs, because it attaches change rules to them
  // while the dataset is still closed.
  declareFields(ADOQueryVirman_Alt,
                {"Kayit_no", "Islem_No", "Islem_Tipi", "Vade_Tar", "Cari_Kod", "Cari_Ad", "Cari_Soyad", "Borc",
                 "Alacak", "Borc_TL", "Alacak_TL", "Doviz", "Aciklama", "Muhasebe_Kodu"});
  declareFields(TableIslemKur, {"Kayit_no", "Islem_No", "Kisaltma", "Doviz", "Kur"});

  wireHeader();
  wireLines();
  // A rate row made anywhere (the rate window) belongs to the voucher shown.
  TableIslemKur.onNewRecord = [this](Dataset& d) { d.field(QStringLiteral("Islem_No")).setValue(kayitNo()); };
}

Virman_Fisi::~Virman_Fisi() {
  // Details first: each listens to the dataset above it.
  TableIslemKur.close();
  ADOQueryVirman_Alt.close();
  ADOQueryVirman.close();
}

// Gives 0 for a closed or empty header and also for a voucher being inserted, which has no stored
// key yet. Methods that need a stored voucher test for this 0. During an edit of a stored voucher
// the key is returned as usual.
qint64 Virman_Fisi::kayitNo() const {
  Dataset& h = const_cast<Dataset&>(ADOQueryVirman);
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return 0;
  return valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
}

// ---------------------------------------------------------------------------
// Balances

QString Virman_Fisi::shownAmount(double amount) {
  return displayformat::formatNumber(Fiyat_Formati.isEmpty() ? QStringLiteral("#,##0.00") : Fiyat_Formati, amount);
}

namespace {
QString shown(double amount) { return Virman_Fisi::shownAmount(amount); }
}  // namespace

// Compares the totals held in the header, in the voucher's currency. Debit 100 against credit 90
// gives the side Debit and a text that starts with (B) and shows 10. A closed or empty header
// gives the default Balance.
Virman_Fisi::Balance Virman_Fisi::voucherBalance() const {
  Balance b;
  Dataset& h = const_cast<Dataset&>(ADOQueryVirman);
  // A new voucher in an otherwise empty dataset counts as present while it is being edited.
  if (!h.active() || (h.isEmpty() && !h.editing())) return b;
  b.borc = numberOf(h, QStringLiteral("Borc_Toplam"));
  b.alacak = numberOf(h, QStringLiteral("Alacak_Toplam"));
  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  // A difference the boxes do not show counts as none.
  const bool apart = shown(b.borc) != shown(b.alacak);
  // Both tests have to pass: the small limit drops the noise of floating point, and the comparison
  // of the shown texts drops what rounding hides. With two decimals, 100.004 and 100.001 both show
  // as 100.00 and count as even.
  if (b.alacak < b.borc && b.borc - b.alacak > 0.0000001 && apart) {
    b.side = Balance::Debit;
    b.text = QStringLiteral("(B) ") + shown(b.borc - b.alacak) + QLatin1Char(' ') + doviz;
  } else if (b.borc < b.alacak && b.alacak - b.borc > 0.0000001 && apart) {
    b.side = Balance::Credit;
    b.text = QStringLiteral("(A) ") + shown(b.alacak - b.borc) + QLatin1Char(' ') + doviz;
  }
  return b;
}

// Unlike voucherBalance, this adds up the stored lines in local currency and only those with an
// account code. A line still being typed is not in it.
Virman_Fisi::Balance Virman_Fisi::accountingBalance() {
  Balance b;
  const qint64 key = kayitNo();
  if (key <= 0) return b;
  // A null code is left out too, since a comparison with null is never true in SQL. Without a
  // matching line both sums are null, read as 0, and the result is even.
  QSqlQuery& q = c_.run(QStringLiteral("Select Sum(Borc_TL) As Borc, Sum(Alacak_TL) As Alacak From SQLVirman_Alt "
                                       "Where Islem_no=:Kayit_No and (Muhasebe_Kodu<>:Muh_Kod)"),
                        {{QStringLiteral("Kayit_No"), key}, {QStringLiteral("Muh_Kod"), QStringLiteral("")}});
  if (q.next()) {
    b.borc = settleAmount(q.value(0).toDouble());
    b.alacak = settleAmount(q.value(1).toDouble());
  }
  c_.release(q);
  if (b.alacak > b.borc) {
    b.side = Balance::Credit;
    b.text = QStringLiteral("(A) ") + shown(b.alacak - b.borc);
  } else if (b.borc > b.alacak) {
    b.side = Balance::Debit;
    b.text = QStringLiteral("(B) ") + shown(b.borc - b.alacak);
  }
  return b;
}

// Stepping to the previous or next voucher and beginning a new one go through this check;
// Ilk_Kayit, Son_Kayit and Fis_Ac do not call it. A voucher without lines has both totals at 0 and
// passes.
void Virman_Fisi::requireBalanced() const {
  if (voucherBalance().side != Balance::Even)
    throw UserError(QStringLiteral("BORÇ ALACAK DENGESİ SAĞLANMAMIŞTIR"), QStringLiteral("Virman İşlemi"));
}

// ---------------------------------------------------------------------------
// Navigation

void Virman_Fisi::show(qint64 key) {
  // The lines and rates take their key from the header, so the header is opened first and the
  // other two only if they are not open yet. A key that matches nothing leaves an open, empty
  // header, for which kayitNo gives 0.
  Dataset& h = ADOQueryVirman;
  h.close();
  h.setParam(QStringLiteral("Kayit_no"), key);
  h.open();
  for (Dataset* d : {&ADOQueryVirman_Alt, &TableIslemKur})
    if (!d->active()) d->open();
}

// The line is settled before the header because the header's save adds up the stored lines; the
// other way round its totals would miss the pending one.
void Virman_Fisi::leaveEditing() {
  ADOQueryVirman_Alt.checkBrowseMode();
  ADOQueryVirman.checkBrowseMode();
}

// The order of the vouchers: date (a voucher without one as today), number,
// Kayit_no.
namespace {
// These expressions serve both for sorting and for comparing. firstKey and neighbour have to use
// the same ones, or stepping could skip vouchers or never reach the last.
const char* const kOrderDate = "COALESCE(Giris_Tar, :Bugun)";
const char* const kOrderNumber = "COALESCE(Virman_no, 0)";
}  // namespace

// The direction is put on each of the three sort terms, so the last voucher is found by the exact
// reverse of the first one's order. With no voucher at all the result is 0.
qint64 Virman_Fisi::firstKey(bool last) {
  const QString dir = last ? QStringLiteral(" Desc") : QString();
  const QVariant v = c_.scalar(QStringLiteral("Select Kayit_no From SQLVirman Order By %1%3, %2%3, Kayit_no%3 Limit 1")
                                   .arg(QLatin1String(kOrderDate), QLatin1String(kOrderNumber), dir),
                               {{QStringLiteral("Bugun"), today()}});
  return v.isValid() ? v.toLongLong() : 0;
}

// Finds the nearest voucher on one side of the given one by comparing date, then number, then key.
// Take key 12 (1 May, number 7), key 15 (1 May, number 7) and key 20 (2 May, number 3). After 12
// comes 15, decided by the key, and after 15 comes 20, decided by the date although its number is
// lower. 0 means that there is none, or that the starting voucher is no longer stored.
qint64 Virman_Fisi::neighbour(qint64 key, bool next) {
  QDateTime tarih;
  qint64 numara = 0;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select Giris_Tar, Virman_no From SQLVirman Where Kayit_no=:k"),
                          {{QStringLiteral("k"), key}});
    const bool found = q.next();
    if (found) {
      tarih = q.value(0).toDateTime();
      numara = q.value(1).toLongLong();
    }
    c_.release(q);
    if (!found) return 0;
  }
  // A voucher without a date steps as if it were dated today.
  if (!tarih.isValid()) tarih = today();
  const QString g = QLatin1String(kOrderDate), n = QLatin1String(kOrderNumber);
  const QString op = next ? QStringLiteral(">") : QStringLiteral("<");
  // The sort has to turn with the comparison. Going back, the descending order makes the one row
  // taken the closest smaller voucher, not the very first.
  const QString dir = next ? QString() : QStringLiteral(" Desc");
  const QString sql =
      QStringLiteral(
          "Select Kayit_no From SQLVirman Where (%1 %3 :Tarih) or (%1 = :Tarih and %2 %3 :Virman_no) or "
          "(%1 = :Tarih and %2 = :Virman_no and Kayit_no %3 :Kayit_no) Order By %1%4, %2%4, Kayit_no%4 "
          "Limit 1")
          .arg(g, n, op, dir);
  const QVariant v = c_.scalar(sql, {{QStringLiteral("Bugun"), today()},
                                     {QStringLiteral("Tarih"), tarih},
                                     {QStringLiteral("Virman_no"), numara},
                                     {QStringLiteral("Kayit_no"), key}});
  return v.isValid() ? v.toLongLong() : 0;
}

void Virman_Fisi::Ilk_Kayit() {
  leaveEditing();
  show(firstKey(false));
}

void Virman_Fisi::Son_Kayit() {
  leaveEditing();
  show(firstKey(true));
}

// Edits are settled before the neighbour is looked up, because a save can change the date or
// number that decides the position. At either end there is no neighbour and the same voucher is
// read again. Anything other than "nbNext" steps back.
void Virman_Fisi::Sirali_Kayit_Git(const QString& yon, qint64 key) {
  leaveEditing();
  const qint64 found = neighbour(key, yon == QLatin1String("nbNext"));
  show(found > 0 ? found : key);
}

// The key is read after leaveEditing, since a voucher just typed gets its key only by being saved.
// The balance is checked after that as well, so it judges the totals as saved.
void Virman_Fisi::Onceki_Kayit() {
  leaveEditing();
  const qint64 key = kayitNo();
  if (key <= 0) {
    Ilk_Kayit();
    return;
  }
  requireBalanced();
  Sirali_Kayit_Git(QStringLiteral("nbPrior"), key);
}

// Works as Onceki_Kayit does, except that with no voucher on show it goes to the last one.
void Virman_Fisi::Sonraki_Kayit() {
  leaveEditing();
  const qint64 key = kayitNo();
  if (key <= 0) {
    Son_Kayit();
    return;
  }
  requireBalanced();
  Sirali_Kayit_Git(QStringLiteral("nbNext"), key);
}

// Returns false when the voucher does not exist, and the header is then left open and empty. A
// satirNo that is not among the lines does not alter the result.
bool Virman_Fisi::Fis_Ac(qint64 key, qint64 satirNo) {
  leaveEditing();
  show(key);
  if (ADOQueryVirman.isEmpty()) return false;
  if (satirNo > 0) ADOQueryVirman_Alt.locate(QStringLiteral("Kayit_no"), satirNo);
  return true;
}

// ---------------------------------------------------------------------------
// Commands

void Virman_Fisi::Kaydet() {
  Dataset& h = ADOQueryVirman;
  Dataset& lines = ADOQueryVirman_Alt;
  // The header goes first because the line's save needs it stored. If the header is still being
  // edited after its post, the line is left alone.
  if (h.editing()) h.post();
  if (!h.editing() && lines.active() && lines.editing()) lines.post();
}

// Undoes one level per call: the header's edit if there is one, otherwise the line's.
void Virman_Fisi::Iptal() {
  Dataset& h = ADOQueryVirman;
  Dataset& lines = ADOQueryVirman_Alt;
  if (h.editing())
    h.cancel();
  else if (lines.active() && lines.editing())
    lines.cancel();
}

void Virman_Fisi::Yeni() {
  Kaydet();
  // A line that Kaydet could not bring out of editing stops the command here, before another
  // voucher is shown in its place.
  if (ADOQueryVirman_Alt.active() && ADOQueryVirman_Alt.editing()) abortOperation();
  Ilk_Kayit();
  ADOQueryVirman.append();
}

// The append runs the beforeInsert rule from wireLines, which gives up if there is no stored
// voucher to hold the line.
void Virman_Fisi::Satir_Ekle() {
  Kaydet();
  Dataset& lines = ADOQueryVirman_Alt;
  if (!lines.active() || lines.editing()) return;
  lines.append();
}

void Virman_Fisi::Satir_Sil() {
  Dataset& lines = ADOQueryVirman_Alt;
  if (!lines.active() || lines.isEmpty()) return;
  if (lines.editing()) lines.cancel();
  // Cancelling a line that was only being inserted can leave the list empty, hence the second
  // test.
  if (lines.isEmpty()) return;
  lines.deleteRecord();
}

// A voucher not stored yet is only cancelled, as it has nothing in the database. For a stored one
// the delete runs voucherBeforeDelete, which clears everything that hangs on it.
void Virman_Fisi::Fis_Sil() {
  Dataset& h = ADOQueryVirman;
  if (ADOQueryVirman_Alt.active() && ADOQueryVirman_Alt.editing()) ADOQueryVirman_Alt.cancel();
  if (h.state() == DatasetState::Insert) {
    h.cancel();
    return;
  }
  if (h.editing()) h.cancel();
  if (kayitNo() <= 0) return;
  h.deleteRecord();
}

// ---------------------------------------------------------------------------
// Header

void Virman_Fisi::wireHeader() {
  Dataset& h = ADOQueryVirman;
  h.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Doviz")).setValue(defaultCurrency());
    d.field(QStringLiteral("Giris_Tar")).setValue(today());
    d.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
    d.field(QStringLiteral("Borc_Toplam")).setValue(0.0);
    d.field(QStringLiteral("Alacak_Toplam")).setValue(0.0);
    // Without this, headerAfterPost would look in the new voucher for the line remembered from an
    // earlier one.
    Aktif_Satir_No = 0;
  };
  // A new voucher is begun only while the one shown balances.
  h.beforeInsert = [this](Dataset&) { requireBalanced(); };
  // Remembers the current line so that headerAfterPost can go back to it.
  h.beforeEdit = [this](Dataset&) {
    Dataset& lines = ADOQueryVirman_Alt;
    Aktif_Satir_No = lines.active() && !lines.isEmpty() ? valueOf(lines, QStringLiteral("Kayit_no")).toLongLong() : 0;
  };
  h.beforePost = [this](Dataset& d) { headerBeforePost(d); };
  h.afterPost = [this](Dataset& d) { headerAfterPost(d); };
  h.beforeDelete = [this](Dataset& d) { voucherBeforeDelete(d); };
}

// The totals are worked out anew from the stored lines at each save, so whatever the header held
// before is overwritten. This is what lets Toplam_Guncelle refresh them with a save that changes
// nothing else. A voucher that already has a number keeps it; for one without, a counter at 41
// gives number 42.
void Virman_Fisi::headerBeforePost(Dataset& h) {
  // The number is drawn inside the save, under the counter's lock: the
  // counter holds the last number given.
  if (numberOf(h, QStringLiteral("Virman_no")) <= 0)
    h.field(QStringLiteral("Virman_no")).setValue(qint64(drawCounter(QStringLiteral("Virman"))) + 1);
  // A voucher being inserted has no lines yet, so its key counts as 0 and its totals stay at 0.
  const qint64 key = h.state() == DatasetState::Insert ? 0 : valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  double borcTl = 0, alacakTl = 0;
  if (key > 0) {
    QSqlQuery& q = c_.run(QStringLiteral("Select Sum(Borc_TL) As T_Borc, Sum(Alacak_TL) As T_Alacak From "
                                         "SQLVirman_Alt Where Islem_no=:Kayit_no"),
                          {{QStringLiteral("Kayit_no"), key}});
    if (q.next()) {
      borcTl = settleAmount(q.value(0).toDouble());
      alacakTl = settleAmount(q.value(1).toDouble());
    }
    c_.release(q);
  }
  h.field(QStringLiteral("Borc_Toplam_TL")).setValue(borcTl);
  h.field(QStringLiteral("Alacak_Toplam_TL")).setValue(alacakTl);
  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  // In local currency the totals are the sums themselves. Otherwise each sum is converted with the
  // voucher's own rates: 3000 local at 30 to the dollar becomes 100 on a dollar voucher.
  double borc = borcTl, alacak = alacakTl;
  if (doviz != Yerel_Para_Kodu && key > 0) {
    const QDateTime tarih = h.field(QStringLiteral("Giris_Tar")).asDateTime();
    Islem_Kur kur(c_, key, tarih.isValid() ? tarih.date() : QDate::currentDate(), QStringLiteral("SQLVirman_Doviz"),
                  QStringLiteral("Islem_No"));
    // A missing currency is tolerated as long as both sums are 0, because there is nothing to
    // convert.
    if (doviz.isEmpty() && (borcTl != 0 || alacakTl != 0))
      throw UserError(QStringLiteral("Virman Döviz Cinsini Belirtiniz...!"), QStringLiteral("Döviz"));
    borc = settleAmount(kur.Belge_Doviz_Cevir(doviz, Yerel_Para_Kodu, borcTl));
    alacak = settleAmount(kur.Belge_Doviz_Cevir(doviz, Yerel_Para_Kodu, alacakTl));
  }
  h.field(QStringLiteral("Borc_Toplam")).setValue(borc);
  h.field(QStringLiteral("Alacak_Toplam")).setValue(alacak);
}

// Follows a header save: the dataset is pointed at the saved key, missing rates are stored,
// dependent rows are brought up to date, and last the cursor returns to the remembered line. It
// also runs for the saves that Toplam_Guncelle makes; those leave date and number alone, so the
// movements are not rewritten then.
void Virman_Fisi::headerAfterPost(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  if (key <= 0) return;
  // The statement follows the saved voucher, so reading it again finds it.
  h.setParam(QStringLiteral("Kayit_no"), key);
  const QDateTime tarih = h.field(QStringLiteral("Giris_Tar")).asDateTime();
  // The voucher's rates are frozen at its first save: one row per currency.
  if (c_.scalar(QStringLiteral("Select Count(*) From SQLVirman_Doviz Where Islem_No=:n"), {{QStringLiteral("n"), key}})
          .toLongLong() == 0)
    Islem_Kur(c_, key, tarih.isValid() ? tarih.date() : QDate::currentDate(), QStringLiteral("SQLVirman_Doviz"),
              QStringLiteral("Islem_No"))
        .Kurlari_Yaz();
  // The lines' movements carry the voucher's date, and its accounting lines
  // its date and number: a change of either is written to them.
  const bool yeni = oldValueOf(h, QStringLiteral("Kayit_no")).isNull();
  // An old key of null marks a voucher just inserted, which has no lines to rewrite. For the
  // others the values from before the save are compared with the stored ones.
  if (!yeni && (oldValueOf(h, QStringLiteral("Giris_Tar")).toDateTime() != tarih ||
                oldValueOf(h, QStringLiteral("Virman_no")).toLongLong() !=
                    valueOf(h, QStringLiteral("Virman_no")).toLongLong())) {
    repostLines(key);
    writeAccounting(key);
  }
  // Kurlari_Yaz writes to the table and not through this dataset, so the dataset is read again to
  // show the rows.
  refreshRates();
  Dataset& lines = ADOQueryVirman_Alt;
  if (Aktif_Satir_No > 0 && lines.active() && !lines.editing())
    lines.locate(QStringLiteral("Kayit_no"), Aktif_Satir_No);
}

// Deletes line by line through the dataset, because each line's own beforeDelete removes its
// movement; a single statement over the table would leave the movements behind. The accounting
// comes last: with no lines left its sums are empty, so the debit and credit lines still found
// there are deleted.
void Virman_Fisi::voucherBeforeDelete(Dataset& h) {
  const qint64 key = valueOf(h, QStringLiteral("Kayit_no")).toLongLong();
  if (key <= 0) return;
  lockHeader(key);
  Dataset& lines = ADOQueryVirman_Alt;
  {
    // Keeps afterDelete from saving new totals into the header that is being deleted. The old
    // value comes back when the block is left, also when a delete throws.
    QScopedValueRollback<bool> deleting(s_->deletingVoucher, true);
    if (lines.editing()) lines.cancel();
    // Read again so that lines stored since the voucher was shown are deleted as well.
    lines.close();
    lines.open();
    while (!lines.isEmpty()) {
      lines.first();
      lines.deleteRecord();
    }
  }
  c_.exec(QStringLiteral("Delete From SQLVirman_Doviz Where Islem_No=:n"), {{QStringLiteral("n"), key}});
  // Whatever accounting line is left of the voucher goes with it.
  writeAccounting(key);
}

// Locks the header row so that two saves on the same voucher follow one another and neither sums
// the lines while the other is changing them. The lock lasts until the transaction ends, so it is
// of use only inside one. An engine whose dialect has no such clause gives an empty text, and
// nothing is run.
void Virman_Fisi::lockHeader(qint64 key) {
  const QString kilit = c_.dialect().forUpdate();
  if (key <= 0 || kilit.isEmpty()) return;
  c_.exec(QStringLiteral("Select Kayit_no From SQLVirman Where Kayit_no=:n") + kilit, {{QStringLiteral("n"), key}});
}

// Reads the rates again and returns to the same row by its key, as reopening loses the position. A
// rate row being edited is not disturbed.
void Virman_Fisi::refreshRates() {
  Dataset& r = TableIslemKur;
  if (!r.active() || r.editing()) return;
  const QVariant current = r.isEmpty() ? QVariant() : valueOf(r, QStringLiteral("Kayit_no"));
  r.close();
  r.open();
  if (current.isValid()) r.locate(QStringLiteral("Kayit_no"), current);
}

// ---------------------------------------------------------------------------
// Lines

void Virman_Fisi::Cari_Ad_Doldur(const QVariantMap& hesap) {
  Dataset& line = ADOQueryVirman_Alt;
  if (!line.active()) return;
  if (!line.editing()) line.edit();
  // A name longer than the line's column (the register's names are wider)
  // is cut to it, not a reason to refuse the line.
  for (const auto& [field, key] : {std::pair{"Cari_Ad", "Ad"}, std::pair{"Cari_Soyad", "Soyad"}}) {
    // A field size of 0 or less is taken as no known limit. With a size of 20, a name of 26
    // letters keeps its first 20.
    Field& f = line.field(QLatin1String(field));
    const QString name = hesap.value(QLatin1String(key)).toString();
    f.setValue(f.size() > 0 ? name.left(f.size()) : name);
  }
}

void Virman_Fisi::wireLines() {
  Dataset& lines = ADOQueryVirman_Alt;
  lines.beforeInsert = [this](Dataset&) {
    // A line belongs to a saved voucher: a header being typed is saved
    // first, and without a voucher nothing is begun.
    Dataset& h = ADOQueryVirman;
    if (!h.active() || (h.isEmpty() && !h.editing())) abortOperation();
    if (h.editing()) h.post();
    // Tested again after the post: the header must have left editing and must have a key for the
    // line to refer to.
    if (h.editing() || kayitNo() <= 0) abortOperation();
  };
  lines.onNewRecord = [this](Dataset& d) {
    Eski_Muhasebe_Kodu.clear();
    // Set before the field itself, since kindRule compares the new kind with this value and would
    // otherwise see the kind of the line edited before.
    Eski_Islem_Tipi = Tur_Cari;
    d.field(QStringLiteral("Islem_No")).setValue(kayitNo());
    d.field(QStringLiteral("Islem_Tipi")).setValue(Tur_Cari);
    d.field(QStringLiteral("Doviz")).setValue(textOf(ADOQueryVirman, QStringLiteral("Doviz")));
    d.field(QStringLiteral("Borc")).setValue(0.0);
    d.field(QStringLiteral("Alacak")).setValue(0.0);
  };
  // A pending header edit is stored first, because Toplam_Guncelle does nothing while the header
  // is being edited. The old kind is kept for kindRule.
  lines.beforeEdit = [this](Dataset& d) {
    Dataset& h = ADOQueryVirman;
    if (h.editing()) h.post();
    if (h.editing()) abortOperation();
    Eski_Muhasebe_Kodu = textOf(d, QStringLiteral("Muhasebe_Kodu"));
    Eski_Islem_Tipi = textOf(d, QStringLiteral("Islem_Tipi"));
  };
  lines.field(QStringLiteral("Islem_Tipi")).onChange = [this](Field& f) { kindRule(f); };
  lines.field(QStringLiteral("Cari_Kod")).onChange = [this](Field& f) { codeRule(f); };
  lines.field(QStringLiteral("Doviz")).onChange = [this](Field& f) { currencyRule(f); };
  // A line holds a debit or a credit: the side typed last stays.
  const auto exclusive = [](const char* other) {
    return [other](Field& f) {
      Dataset& line = f.dataset();
      Field& o = line.field(QLatin1String(other));
      // With 50 as debit, typing 30 as credit sets the debit to 0. That change calls the other
      // field's rule, which sees 0 and stops, so the two do not call each other without end.
      if (f.asFloat() > 0 && o.asFloat() > 0) o.setValue(0.0);
    };
  };
  lines.field(QStringLiteral("Borc")).onChange = exclusive("Alacak");
  lines.field(QStringLiteral("Alacak")).onChange = exclusive("Borc");
  lines.field(QStringLiteral("Muhasebe_Kodu")).onChange = accountCodeFieldRule;
  // The code takes the chart's mask as it stands when the lines are read.
  lines.addListener([&lines](DataEvent e, Field*) {
    if (e == DataEvent::Opened) lines.field(QStringLiteral("Muhasebe_Kodu")).setEditMask(Muh_Kod_Maskesi);
  });
  lines.beforePost = [this](Dataset& d) { lineBeforePost(d); };
  lines.afterPost = [this](Dataset& d) { lineAfterPost(d); };
  lines.beforeDelete = [this](Dataset& d) {
    s_->deletedLineVoucher = qint64(numberOf(d, QStringLiteral("Islem_No")));
    lockHeader(s_->deletedLineVoucher);
    Cari_Hareket_Sil(movementKey(valueOf(d, QStringLiteral("Kayit_no")).toLongLong()));
  };
  // The header's totals are refreshed first, then the accounting lines are rebuilt from the lines
  // that remain. While a whole voucher is being deleted both are left to voucherBeforeDelete.
  lines.afterDelete = [this](Dataset&) {
    if (s_->deletingVoucher) return;
    Toplam_Guncelle();
    if (s_->deletedLineVoucher > 0) writeAccounting(s_->deletedLineVoucher);
  };
}

void Virman_Fisi::kindRule(Field& f) {
  Dataset& line = f.dataset();
  const auto clearCode = [&line] {
    // Fields that are already null are passed over, so a line without a code is not changed for
    // nothing.
    for (const char* name : {"Cari_Kod", "Cari_Ad", "Cari_Soyad"})
      if (!line.field(QLatin1String(name)).isNull()) line.field(QLatin1String(name)).setValue(QStringLiteral(""));
  };
  // The code belongs to the kind the line had when its editing began.
  if (f.asString() != Eski_Islem_Tipi) clearCode();
  if (!knownKind(f.asString())) {
    // The replacement is a known kind itself, so this branch is not entered again for it.
    f.setValue(Tur_Cari);
    if (f.asString() != Eski_Islem_Tipi) clearCode();
  }
}

// Checks a typed code against the register of the line's kind and fills in the names. The empty
// code returns at once, which also ends the calls that clear causes by emptying Cari_Kod.
void Virman_Fisi::codeRule(Field& f) {
  Dataset& line = f.dataset();
  const QString yazilan = f.asString();
  if (yazilan.isEmpty()) return;
  // Turkish capitals need their own function: Qt's toUpper makes i into I, where Turkish has İ.
  const QString kod = turkish::toUpper(yazilan);
  // Written back only when it differs, so a code already in capitals does not set off the rule
  // again.
  if (kod != yazilan) f.setValue(kod);
  const auto clear = [&line] {
    for (const char* name : {"Cari_Kod", "Cari_Ad", "Cari_Soyad"})
      line.field(QLatin1String(name)).setValue(QStringLiteral(""));
  };
  // The kind picks the table to search: Kasa_Turleri for a cash desk, Hesap_No for a bank account
  // and Cari_Kod for anything else. A code not found there is cleared together with the names.
  const QString tip = textOf(line, QStringLiteral("Islem_Tipi"));
  const SqlParams p{{QStringLiteral("k"), kod}};
  if (tip == Tur_Kasa) {
    // A cash desk found fills nothing.
    if (c_.scalar(QStringLiteral("Select Count(*) From Kasa_Turleri Where Kasa_Kodu=:k"), p).toLongLong() == 0) clear();
    return;
  }
  if (tip == Tur_Banka) {
    QSqlQuery& q =
        c_.run(QStringLiteral("Select Banka, Sube, Kur From Hesap_No Where Hesap_no=:k Order By Kayit_No Limit 1"), p);
    const bool found = q.next();
    // The values are copied before the query is released, and it is released before the fields are
    // set: setting Doviz runs currencyRule, which queries the same connection.
    const QString banka = found ? q.value(0).toString() : QString();
    const QString sube = found ? q.value(1).toString() : QString();
    const QString doviz = found ? q.value(2).toString() : QString();
    c_.release(q);
    if (!found) {
      clear();
      return;
    }
    // A bank line keeps the bank in the name field and the branch in the surname field.
    // writeMovement reads them back from there.
    line.field(QStringLiteral("Cari_Ad")).setValue(banka);
    line.field(QStringLiteral("Cari_Soyad")).setValue(sube);
    // An account without a currency leaves the line's own as it is.
    if (!doviz.isEmpty()) line.field(QStringLiteral("Doviz")).setValue(doviz);
    return;
  }
  QSqlQuery& q = c_.run(QStringLiteral("Select Ad, Soyad From Cari_Kod Where Cari_Kod=:k Limit 1"), p);
  const bool found = q.next();
  QVariantMap hesap;
  if (found) {
    hesap.insert(QStringLiteral("Ad"), q.value(0));
    hesap.insert(QStringLiteral("Soyad"), q.value(1));
  }
  c_.release(q);
  if (found)
    Cari_Ad_Doldur(hesap);
  else
    clear();
}

// An emptied currency is treated like one missing from Para: both take the default.
void Virman_Fisi::currencyRule(Field& f) {
  const QString doviz = f.asString();
  const bool known = !doviz.isEmpty() && c_.scalar(QStringLiteral("Select Count(*) From Para Where Kisaltma=:k"),
                                                   {{QStringLiteral("k"), doviz}})
                                                 .toLongLong() > 0;
  if (!known) f.setValue(defaultCurrency());
}

// Checks the line, ties it to its voucher and works out its local amounts before it is stored. The
// calls of refuse have no return after them, since they count on abortOperation leaving the
// method.
void Virman_Fisi::lineBeforePost(Dataset& line) {
  // What is missing is told on the panel once the save is given up; the
  // line stays as typed.
  const auto refuse = [](const QString& title, const QString& text) {
    afterSave([title, text] { notice(text, title, 1); });
    abortOperation();
  };
  if (textOf(line, QStringLiteral("Cari_Kod")).trimmed().isEmpty())
    refuse(QStringLiteral("Bilgi Eksikliği"), QStringLiteral("Bilgilerin Eksiksiz Doldurulduğuna Emin Olunuz...!"));
  const double borc = numberOf(line, QStringLiteral("Borc"));
  const double alacak = numberOf(line, QStringLiteral("Alacak"));
  if (borc == 0 && alacak == 0)
    refuse(QStringLiteral("Virman İşlemi"), QStringLiteral("Borç veya Alacak Değerlerinin Her İkisi Birden Sıfır "
                                                           "Olamaz...!"));
  const qint64 key = kayitNo();
  if (key <= 0) abortOperation();
  // Locked before the line is written, so that the totals and accounting that lineAfterPost
  // derives are not mixed with another save on the same voucher.
  lockHeader(key);
  line.field(QStringLiteral("Islem_No")).setValue(key);
  for (const char* name : {"Borc", "Alacak"})
    if (line.field(QLatin1String(name)).isNull()) line.field(QLatin1String(name)).setValue(0.0);
  if (!knownKind(textOf(line, QStringLiteral("Islem_Tipi"))))
    line.field(QStringLiteral("Islem_Tipi")).setValue(Tur_Cari);

  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  if (doviz.isEmpty()) throw UserError(QStringLiteral("Döviz Cinsini Belirtiniz...!"), QStringLiteral("Döviz"));
  // A line in local currency has equal amounts in both pairs of fields. Otherwise the voucher's
  // rates apply: 100 dollars at 32.5 give 3250. The side that is 0 stays 0.
  double borcTl = borc, alacakTl = alacak;
  if (doviz != Yerel_Para_Kodu) {
    borcTl = Kur_Cevir(Yerel_Para_Kodu, doviz, borc);
    alacakTl = Kur_Cevir(Yerel_Para_Kodu, doviz, alacak);
  }
  line.field(QStringLiteral("Borc_TL")).setValue(settleAmount(borcTl));
  line.field(QStringLiteral("Alacak_TL")).setValue(settleAmount(alacakTl));
}

// The order matters: Toplam_Guncelle saves the header, which may move the lines' cursor, so the
// key and the values of this line are read first. They go to writeMovement as a map, the form that
// repostLines also uses for rows read straight from the table.
void Virman_Fisi::lineAfterPost(Dataset& line) {
  const qint64 key = qint64(numberOf(line, QStringLiteral("Islem_No")));
  QVariantMap values;
  for (const char* name : {"Kayit_no", "Islem_No", "Islem_Tipi", "Vade_Tar", "Cari_Kod", "Cari_Ad", "Cari_Soyad",
                           "Borc", "Alacak", "Borc_TL", "Alacak_TL", "Doviz", "Aciklama"})
    values.insert(QLatin1String(name), valueOf(line, QLatin1String(name)));
  writeMovement(values);
  Toplam_Guncelle();
  writeAccounting(key);
  refreshRates();
}

void Virman_Fisi::writeMovement(const QVariantMap& line) {
  const qint64 satirNo = line.value(QStringLiteral("Kayit_no")).toLongLong();
  const qint64 key = line.value(QStringLiteral("Islem_No")).toLongLong();
  // Both keys are needed: the line's makes the movement key and the voucher's leads to the date.
  if (satirNo <= 0 || key <= 0) return;
  const QVariant tarih =
      c_.scalar(QStringLiteral("Select Giris_Tar From SQLVirman Where Kayit_no=:n"), {{QStringLiteral("n"), key}});
  const QString tip = line.value(QStringLiteral("Islem_Tipi")).toString();
  const QString kod = line.value(QStringLiteral("Cari_Kod")).toString();
  const QString doviz = line.value(QStringLiteral("Doviz")).toString();
  const double borc = line.value(QStringLiteral("Borc")).toDouble();
  const double alacak = line.value(QStringLiteral("Alacak")).toDouble();
  const double borcTl = line.value(QStringLiteral("Borc_TL")).toDouble();
  const double alacakTl = line.value(QStringLiteral("Alacak_TL")).toDouble();
  // One of the three is set, and the movement fills that kind's columns and empties the other two
  // groups. A line changed from bank to cash thus loses its bank amounts and does not count in
  // both.
  const bool cari = tip == Tur_Cari, kasa = tip == Tur_Kasa, banka = tip == Tur_Banka;
  const QString bos = QStringLiteral("");
  Cari_Hareket_Yaz(movementKey(satirNo), [&](Dataset& c) {
    // B_A becomes "A" when the line has a credit, "S" when it has only a debit, and is empty when
    // neither is above 0. The amounts of the line's currency and of the local currency go to
    // separate columns.
    const auto set = [&c](const char* name, const QVariant& value) { c.field(QLatin1String(name)).setValue(value); };
    set("Odeme_Ces", tip);
    set("B_A", alacak > 0 ? QStringLiteral("A") : borc > 0 ? QStringLiteral("S") : bos);
    set("Car_Kod", cari ? kod : bos);
    set("Cari_Borc", cari ? borc : 0.0);
    set("Cari_Alacak", cari ? alacak : 0.0);
    set("Kur", cari ? doviz : bos);
    set("Cari_Borc_TL", cari ? borcTl : 0.0);
    set("Cari_Alacak_TL", cari ? alacakTl : 0.0);
    set("Hesap_No", banka ? kod : bos);
    set("Banka_Borc", banka ? borc : 0.0);
    set("Banka_Alacak", banka ? alacak : 0.0);
    set("Banka_Borc_TL", banka ? borcTl : 0.0);
    set("Banka_Alacak_TL", banka ? alacakTl : 0.0);
    set("Banka_Kur", banka ? doviz : bos);
    set("Banka", banka ? line.value(QStringLiteral("Cari_Ad")).toString() : bos);
    set("Sube", banka ? line.value(QStringLiteral("Cari_Soyad")).toString() : bos);
    set("Kasa_Borc", kasa ? borc : 0.0);
    set("Kasa_Alacak", kasa ? alacak : 0.0);
    set("Kasa_Borc_TL", kasa ? borcTl : 0.0);
    set("Kasa_Alacak_TL", kasa ? alacakTl : 0.0);
    // Written through setIfPresent, unlike the others, which are taken to exist in the movement
    // table.
    setIfPresent(c, QStringLiteral("Kasa_Kodu"), kasa ? kod : bos);
    set("Kasa_Kur", kasa ? doviz : bos);
    set("Tarih", tarih);
    set("Vade_Tar", line.value(QStringLiteral("Vade_Tar")));
    // The movement's description holds 255 characters: a longer line
    // description is cut, not a reason to refuse the line.
    set("Aciklama", line.value(QStringLiteral("Aciklama")).toString().left(255));
    set("Islem_Turu", Islem_Virman);
    set("Ana_Table", double(key));
    set("Alt_Table", double(satirNo));
  });
}

// Rewrites the movements from the stored lines, not from the dataset, so it also sees amounts that
// Kurlari_Uygula has just updated in the table.
void Virman_Fisi::repostLines(qint64 key) {
  std::vector<QVariantMap> lines;
  QSqlQuery& q =
      c_.run(QStringLiteral("Select Kayit_no, Islem_No, Islem_Tipi, Vade_Tar, Cari_Kod, Cari_Ad, Cari_Soyad, "
                            "Borc, Alacak, Borc_TL, Alacak_TL, Doviz, Aciklama From SQLVirman_Alt Where "
                            "Islem_No=:n Order By Kayit_no"),
             {{QStringLiteral("n"), key}});
  // The names stand in the order of the select list above, because the values are taken by
  // position. A column added to one has to be added to the other at the same place.
  static const char* const names[] = {"Kayit_no",  "Islem_No",   "Islem_Tipi", "Vade_Tar", "Cari_Kod",
                                      "Cari_Ad",   "Cari_Soyad", "Borc",       "Alacak",   "Borc_TL",
                                      "Alacak_TL", "Doviz",      "Aciklama"};
  while (q.next()) {
    QVariantMap m;
    for (int i = 0; i < int(std::size(names)); ++i) m.insert(QLatin1String(names[i]), q.value(i));
    lines.push_back(std::move(m));
  }
  // All rows are collected and the query is released before the first movement is written, as
  // writeMovement runs statements of its own on this connection.
  c_.release(q);
  for (const QVariantMap& line : lines) writeMovement(line);
}

// ---------------------------------------------------------------------------
// Rates, totals and the accounting voucher

double Virman_Fisi::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  // Equal currencies come first, so such an amount passes unchanged even without a stored voucher.
  // Any other conversion needs the voucher's rates and gives 0 when there is no voucher, no amount
  // or no currency.
  if (hedef == kaynak) return tutar;
  if (tutar == 0 || hedef.isEmpty() || kaynak.isEmpty()) return 0;
  const qint64 key = kayitNo();
  if (key <= 0) return 0;
  // A voucher without a date uses today's, as it does elsewhere in this class.
  const QDateTime tarih = ADOQueryVirman.field(QStringLiteral("Giris_Tar")).asDateTime();
  return Islem_Kur(c_, key, tarih.isValid() ? tarih.date() : QDate::currentDate(), QStringLiteral("SQLVirman_Doviz"),
                   QStringLiteral("Islem_No"))
      .Belge_Doviz_Cevir(hedef, kaynak, tutar);
}

bool Virman_Fisi::Kur_Satiri_Ekle(const QString& kod) {
  const qint64 key = kayitNo();
  if (key <= 0) return false;
  // Here the rate is asked for with today's date, whereas Kur_Cevir passes the voucher's. The
  // rates are read again whether or not a row was written.
  const bool written =
      Islem_Kur(c_, key, QDate::currentDate(), QStringLiteral("SQLVirman_Doviz"), QStringLiteral("Islem_No"))
          .Islem_Kur_Ekle(kod);
  refreshRates();
  return written;
}

// Gives a voucher its set of rates if it has none; the count keeps a second set from being added
// beside existing rows. The transaction makes the set go in as a whole.
void Virman_Fisi::Kur_Tablosu_Hazirla() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  if (c_.scalar(QStringLiteral("Select Count(*) From SQLVirman_Doviz Where Islem_No=:n"), {{QStringLiteral("n"), key}})
          .toLongLong() == 0) {
    Transaction t(c_);
    Islem_Kur(c_, key, QDate::currentDate(), QStringLiteral("SQLVirman_Doviz"), QStringLiteral("Islem_No"))
        .Kurlari_Yaz();
    t.commit();
  }
  refreshRates();
}

// Saves the header without changing a field, so that headerBeforePost adds up the lines again. It
// is skipped while the header is being edited, since that edit's own save will do the same.
void Virman_Fisi::Toplam_Guncelle() {
  Dataset& h = ADOQueryVirman;
  if (s_->deletingVoucher || kayitNo() <= 0 || h.editing()) return;
  // The header's save takes the totals from the lines.
  EditScope row(h);
  row.post();
}

// writeAccounting opens no transaction itself, so that it can take part in the save that calls it.
// Called from outside a save it needs this one.
void Virman_Fisi::Muhasebe_Fisi_Yaz() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  Transaction t(c_);
  writeAccounting(key);
  t.commit();
}

void Virman_Fisi::writeAccounting(qint64 key) {
  // Works by comparison: kalan starts as the lines the accounting voucher holds, each one written
  // below is taken out, and the rest is deleted. If it held debits for codes 100 and 200 and the
  // voucher now has debits for 100 and 300, the first is rewritten, 300 is added and 200 is
  // removed.
  QString numara;
  QDateTime tarih;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select Virman_no, Giris_Tar From SQLVirman Where Kayit_no=:n"),
                          {{QStringLiteral("n"), key}});
    if (q.next()) {
      numara = q.value(0).isNull() ? QString() : QString::number(q.value(0).toLongLong());
      tarih = q.value(1).toDateTime();
    }
    c_.release(q);
  }
  // Follows the same rule as the voucher order: no date counts as today.
  if (!tarih.isValid()) tarih = today();
  const QString aciklama = QStringLiteral("Virman Fişi Girişi ") + numara + QStringLiteral(" Nolu Virman Fişi");

  // The lines the accounting voucher holds now.
  QSet<QPair<QString, QString>> kalan;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select a.Kod, a.Tip_Kod From Fis_Alt a Join Fis_Ana f On a.Islem_No = "
                                         "f.Kayit_No Where f.Balmo_Islem_Turu=:t and f.Balmo_Kayit_No=:n"),
                          {{QStringLiteral("t"), kAccountingKind()}, {QStringLiteral("n"), key}});
    while (q.next()) {
      const QString tip = q.value(1).toString();
      // Only the two kinds written here are collected, so lines of another kind in that accounting
      // voucher are never deleted by this method.
      if (tip == kDebitLine() || tip == kCreditLine()) kalan.insert({q.value(0).toString(), tip});
    }
    c_.release(q);
  }
  // One debit and one credit line per code from the lines' sums.
  struct Sum {
    QString kod;
    double borc, alacak;
  };
  std::vector<Sum> sums;
  {
    // Both sides of a code are summed in local currency, whatever the lines' own currencies, and
    // each sum is rounded by settleAmount after adding, not line by line.
    QSqlQuery& q =
        c_.run(QStringLiteral("Select Muhasebe_Kodu, Sum(Borc_TL) As Borc, Sum(Alacak_TL) As Alacak From "
                              "SQLVirman_Alt Where Islem_no=:Kayit_No and (Muhasebe_Kodu<>:Muh_Kod) Group By "
                              "Muhasebe_Kodu Order By Sum(Borc_TL), Muhasebe_Kodu"),
               {{QStringLiteral("Kayit_No"), key}, {QStringLiteral("Muh_Kod"), QStringLiteral("")}});
    while (q.next())
      sums.push_back({q.value(0).toString(), settleAmount(q.value(1).toDouble()), settleAmount(q.value(2).toDouble())});
    c_.release(q);
  }
  for (const Sum& s : sums) {
    // A code made only of blanks may pass the query's test and is left out here.
    if (s.kod.trimmed().isEmpty()) continue;
    // The sides are not set off against each other: a code with 100 debit and 40 credit gets two
    // lines, not one of 60.
    if (s.borc > 0) {
      DataModule2->Fis_Satir_Yaz(int(key), kAccountingKind(), tarih, QStringLiteral("Mahsup"), s.kod, s.borc, 0,
                                 QStringLiteral("TL"), kDebitLine(), aciklama);
      kalan.remove({s.kod, kDebitLine()});
    }
    if (s.alacak > 0) {
      DataModule2->Fis_Satir_Yaz(int(key), kAccountingKind(), tarih, QStringLiteral("Mahsup"), s.kod, 0, s.alacak,
                                 QStringLiteral("TL"), kCreditLine(), aciklama);
      kalan.remove({s.kod, kCreditLine()});
    }
  }
  // A code no line carries any more, or whose side's sum fell to 0, keeps
  // no line of that side.
  for (const auto& [kod, tip] : kalan) DataModule2->Fis_Satir_Sil(int(key), kAccountingKind(), kod, tip);
}

// Recalculates the local amounts of the stored lines after the voucher's rates have changed, then
// renews the movements, the totals and the accounting in the same transaction. If a step throws,
// the commit is not reached.
void Virman_Fisi::Kurlari_Uygula() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  // Pending edits are settled first, because the lines are read from the table and updated there,
  // past the dataset.
  leaveEditing();
  Dataset& lines = ADOQueryVirman_Alt;
  const QVariant current = lines.active() && !lines.isEmpty() ? valueOf(lines, QStringLiteral("Kayit_no")) : QVariant();
  {
    Transaction t(c_);
    lockHeader(key);
    struct Line {
      qint64 no;
      QString doviz;
      double borc, alacak;
    };
    // The lines are gathered before any is updated, so the reading query is released by the time
    // Kur_Cevir and the updates use the connection.
    std::vector<Line> all;
    QSqlQuery& q = c_.run(
        QStringLiteral("Select Kayit_no, Doviz, Borc, Alacak From SQLVirman_Alt Where Islem_No=:n Order By Kayit_no"),
        {{QStringLiteral("n"), key}});
    while (q.next())
      all.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
    c_.release(q);
    for (const Line& l : all) {
      // Rates do not affect a line in local currency.
      if (l.doviz == Yerel_Para_Kodu) continue;
      if (l.doviz.isEmpty()) throw UserError(QStringLiteral("Döviz Cinsini Belirtiniz...!"), QStringLiteral("Döviz"));
      // A direct update does not run lineBeforePost or lineAfterPost. The follow-up work is
      // therefore done once after the loop and not again for each line.
      c_.exec(QStringLiteral("Update SQLVirman_Alt Set Borc_TL=:b, Alacak_TL=:a Where Kayit_no=:k"),
              {{QStringLiteral("b"), settleAmount(Kur_Cevir(Yerel_Para_Kodu, l.doviz, l.borc))},
               {QStringLiteral("a"), settleAmount(Kur_Cevir(Yerel_Para_Kodu, l.doviz, l.alacak))},
               {QStringLiteral("k"), l.no}});
    }
    // These three come after all the updates, since each of them reads the new local amounts back
    // from the table.
    repostLines(key);
    Toplam_Guncelle();
    writeAccounting(key);
    t.commit();
  }
  // The dataset still holds the old local amounts, so it is read again once the new ones are
  // committed, and the cursor goes back to the line it was on.
  if (lines.active()) {
    lines.close();
    lines.open();
    if (current.isValid()) lines.locate(QStringLiteral("Kayit_no"), current);
  }
  refreshRates();
}

/*
 * Keeps vouchers made of a header, lines and their own exchange rates, and turns saved lines into
 * account movements and accounting entries. Choosing a kind and a voucher goes through show, which
 * reopens the header, and the lines and rates follow its key. Field rules fill a line while it is
 * typed, lineBeforePost checks it and works out its local amount, and the after-post step writes
 * the movements. The new total is then saved into the header, whose own after-save rewrites the
 * accounting entries. Flags in State hold back per-line totals, pickers and repeated rate lookups
 * during work on many rows.
 */
#include "payments/Cari_Fisi.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Balmo_Language.h"
#include "data/Cari_Hareket.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Globals.h"
#include "data/Hesap_Plani.h"
#include "data/Hooks.h"
#include "data/Kur_Satirlari.h"
#include "platform/Database.h"
#include "platform/Dialect.h"
#include "platform/TurkishText.h"
#include "platform/Workstation.h"

namespace {

// Midnight instead of the current time, so that dates set on the same day compare as equal.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// A record number as decimal digits ("1170"; an empty value gives "0").
QString digits(double value) { return QString::number(value, 'f', 0); }

const QString& kTrue() {
  static const QString t = QStringLiteral("True");
  return t;
}

// The line kinds of a voucher's accounting lines.
const QString& kDebitLine() {
  static const QString t = QStringLiteral("MUH_KOD");
  return t;
}
const QString& kCreditLine() {
  static const QString t = QStringLiteral("MUH_KS_KOD");
  return t;
}

// The key part of the second movement of an expense on credit.
const QString& kSecondRow() {
  static const QString t = QStringLiteral("GNL");
  return t;
}

// The source kind of a line made from a meeting expense.
const QString& kMeetingExpense() {
  static const QString t = QStringLiteral("Harcamalar");
  return t;
}

// The link text of a new line: the clock as a day number, unique within the
// run.
QString linkText() { return QString::number(DataModule1->Benzersiz_Sayi(), 'f', 10); }

// A setting of the company's Ana_Sistem2 row; empty when the column or the
// row is missing (a company not yet brought up to date).
QString companySetting(Connection& c, const QString& column) {
  // The column name is placed into the statement as text, because a name cannot be bound as a
  // parameter; the callers here pass fixed names. A database error counts as a missing setting, so
  // the caller falls back to its default behaviour.
  try {
    if (!c.hasTable(QStringLiteral("Ana_Sistem2")) || !c.column(QStringLiteral("Ana_Sistem2"), column)) return {};
    const QVariant v = c.scalar(QStringLiteral("Select %1 From Ana_Sistem2 Order By Kayit_no Limit 1").arg(column));
    return v.isValid() ? v.toString() : QString();
  } catch (const DatabaseError&) {
    return {};
  }
}

// Builds the line query once, when the object is constructed, so a changed setting takes effect
// with the next Cari_Fisi. With the setting at "True" the lines come in order of entry, otherwise
// by date, account and then number. The line number at the end keeps lines with equal date and
// account in a fixed order.
QString linesSql(Connection& c) {
  QString sql = QStringLiteral("Select * From Taksilat_Alt Where Makbuz_No=:Kayit_no Order By ");
  if (companySetting(c, QStringLiteral("Cari_Giris_Kayit_No")) == kTrue())
    return sql + QStringLiteral("Kayit_No");
  return sql + Dialect::orderKey(QStringLiteral("Tarih")) + QStringLiteral(", ") +
         Dialect::orderKey(QStringLiteral("Car_Kod")) + QStringLiteral(", Kayit_No");
}

// Takes the place of a missing date in comparisons, so that lines without a date sort together
// ahead of lines with ordinary dates.
const QDateTime& noDate() {
  static const QDateTime t(QDate(1000, 1, 1), QTime(0, 0));
  return t;
}

}  // namespace

// The flags are raised through QScopedValueRollback, which puts the former value back when a step
// throws. Setting one by hand would risk leaving totals or pickers switched off.
struct Cari_Fisi::State {
  // Held while a voucher's lines are deleted with it or posted again
  // together: no totals per line.
  bool toplu = false;
  // Held while Toplu_Yaz enters its lines: no picker is asked.
  bool bulk = false;
  // Held while Satir_Kur_Bul corrects the line's currency.
  bool findingRate = false;
  // The rate rows of a voucher other than the one shown, for the
  // conversions of a line of that voucher.
  std::unique_ptr<Dataset> rates;
};

// ---------------------------------------------------------------------------
// Datasets

Cari_Fisi::Cari_Fisi(Connection& connection)
    : TableIslem_Turu(&workstation::localStore(), QStringLiteral("Select * From Islem_Turu Order By Kayit_No")),
      TableTahsilatMak(&connection, QStringLiteral("Select * From TahsilatMak Where Kayit_No=:Kayit_No")),
      TableTahsilat_Alt(&connection, linesSql(connection)),
      TableTahsilatKur(&connection, QStringLiteral("Select * From TahsilatKur Where Tahsilat_no=:Kayit_No Order By ") +
                                        Dialect::orderKey(QStringLiteral("Kisaltma")) + QStringLiteral(", Kayit_No")),
      c_(connection),
      s_(std::make_unique<State>()) {
  TableIslem_Turu.name = QStringLiteral("TableIslem_Turu");
  TableTahsilatMak.name = QStringLiteral("TableTahsilatMak");
  TableTahsilat_Alt.name = QStringLiteral("TableTahsilat_Alt");
  TableTahsilatKur.name = QStringLiteral("TableTahsilatKur");
  // Key 0 means "no voucher" throughout this class, so the header stays empty until show gives it
  // a real number.
  TableTahsilatMak.setParam(QStringLiteral("Kayit_No"), 0);
  TableTahsilatMak.setUpdateTable(QStringLiteral("TahsilatMak"));
  TableTahsilat_Alt.setUpdateTable(QStringLiteral("Taksilat_Alt"));
  TableTahsilatKur.setUpdateTable(QStringLiteral("TahsilatKur"));

  // The header's saves change neither its lines nor its rate rows but where
  // its after-save writes them, and that reads them again itself.
  TableTahsilat_Alt.setParamsFrom(&TableTahsilatMak);
  TableTahsilat_Alt.keepOnMasterSave = true;
  TableTahsilatKur.setParamsFrom(&TableTahsilatMak);
  TableTahsilatKur.keepOnMasterSave = true;

  // The columns the rules and the window name keep the model's spelling on
  // every engine, and what a window sets on them stays across every open.
  const auto declare = [](Dataset& d, std::initializer_list<const char*> names) {
    for (const char* n : names) d.field(QLatin1String(n));
  };
  declare(TableIslem_Turu, {"Kayit_No", "Islem_Turu"});
  declare(TableTahsilatMak, {"Kayit_No", "Islem_Turu", "Tarih", "Aciklama", "GToplam", "Musteri_No", "Doviz", "Kur",
                             "Toplam", "KDVToplam", "Kdv"});
  declare(TableTahsilat_Alt,
          {"Kayit_No", "Makbuz_No", "Islem_Turu", "Tarih", "Vade_Tarihi", "Car_Kod", "Ad", "Soyad", "Telefon", "Miktar",
           "Doviz", "Kur", "TLTutar", "Aciklama", "Odeme_Sekli", "Kasa_Kodu", "Banka_Hesap", "Gider_Yap_Car_Kod",
           "Gider_Yap_Ad", "Gider_Yap_Soyad", "Hesap_No", "Kdv", "Kdv_Dur", "Muhasebe_Kodu", "Krs_Muhs_Kodu", "Gid_Kal",
           "Gid_Islem_Tur", "Vade_Ana", "Vade_Alt"});
  declare(TableTahsilatKur, {"Kayit_No", "Tahsilat_No", "Doviz", "Kisaltma", "Kur"});

  // The hooks are hung on the fields declared above, before any of the datasets is opened, so the
  // first voucher shown already has its rules.
  wireHeader();
  wireLines();
  TableTahsilatKur.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Tahsilat_No")).setValue(valueOf(TableTahsilatMak, QStringLiteral("Kayit_No")));
  };
}

Cari_Fisi::~Cari_Fisi() {
  // Details first: each listens to the dataset above it.
  if (s_->rates) s_->rates->close();
  TableTahsilatKur.close();
  TableTahsilat_Alt.close();
  TableTahsilatMak.close();
  TableIslem_Turu.close();
}

// Gives the kind the list stands on, or an empty text when the list is closed or has no rows. Yeni
// and Toplu_Yaz refuse to work with an empty kind. The cast is needed because the dataset is read
// through members that are not const.
QString Cari_Fisi::kind() const {
  Dataset& k = const_cast<Dataset&>(TableIslem_Turu);
  if (!k.active() || k.isEmpty()) return {};
  return textOf(k, QStringLiteral("Islem_Turu"));
}

// A header still being inserted counts as 0, just like no header at all. Code that needs a number
// for lines, totals or entries can therefore test for a value above 0 alone.
qint64 Cari_Fisi::kayitNo() const {
  Dataset& h = const_cast<Dataset&>(TableTahsilatMak);
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert) return 0;
  return valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
}

// A line without a kind of its own falls back to the kind chosen in the list.
QString Cari_Fisi::lineKind(Dataset& line) const {
  const QString k = textOf(line, QStringLiteral("Islem_Turu"));
  return k.isEmpty() ? kind() : k;
}

// Asks the table and not the header dataset, since the line may belong to a voucher that is not
// shown. writeAccounting files its entries under the header's kind, so removing entries has to use
// that same kind even if the line carries another one.
QString Cari_Fisi::voucherKind(qint64 key, Dataset& line) {
  const QVariant v = c_.scalar(QStringLiteral("Select Islem_Turu From TahsilatMak Where Kayit_No=:n"),
                               {{QStringLiteral("n"), key}});
  const QString k = v.isValid() ? v.toString() : QString();
  return k.isEmpty() ? lineKind(line) : k;
}

// ---------------------------------------------------------------------------
// Kind and navigation

bool Cari_Fisi::Tur_Sec(const QString& tur) {
  // A pending edit is settled while the old kind is still current, because the defaults of headers
  // and lines are taken from kind(). An unknown kind returns false and leaves the voucher as it
  // was; a known one shows its first voucher.
  leaveEditing();
  if (!TableIslem_Turu.active()) TableIslem_Turu.open();
  if (!TableIslem_Turu.locate(QStringLiteral("Islem_Turu"), tur)) return false;
  Ilk();
  return true;
}

// The one place that changes the voucher shown. The key is set while the header is closed and
// takes effect with the reopening. A key of 0, or one no longer in the table, leaves an empty
// header, which callers such as Fis_Ac test for.
void Cari_Fisi::show(qint64 key) {
  Dataset& h = TableTahsilatMak;
  h.close();
  h.setParam(QStringLiteral("Kayit_No"), key);
  h.open();
  // The details take their parameter from the header, so they are opened here once and follow it
  // from then on.
  for (Dataset* d : {&TableTahsilat_Alt, &TableTahsilatKur})
    if (!d->active()) d->open();
}

// The line goes first: its save posts a header in editing by itself and refreshes the total, after
// which the header can be settled.
void Cari_Fisi::leaveEditing() {
  TableTahsilat_Alt.checkBrowseMode();
  TableTahsilatMak.checkBrowseMode();
}

// Gives 0 when the query finds no row, which show then turns into an empty header.
qint64 Cari_Fisi::firstKey(const QString& sql, const SqlParams& params) {
  const QVariant v = c_.scalar(sql, params);
  return v.isValid() ? v.toLongLong() : 0;
}

void Cari_Fisi::Ilk() {
  leaveEditing();
  show(firstKey(QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu Order By Kayit_No "
                               "Limit 1"),
                {{QStringLiteral("Islem_Turu"), kind()}}));
}

void Cari_Fisi::Son() {
  leaveEditing();
  show(firstKey(QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu Order By Kayit_No "
                               "Desc Limit 1"),
                {{QStringLiteral("Islem_Turu"), kind()}}));
}

// Steps to the nearest number of the same kind, passing over vouchers of other kinds. With 3, 7
// and 12 present, going forward from 7 gives 12 and going back gives 3. Going forward from 12
// finds nothing, so Son shows 12 again. With no voucher shown, forward leads to the last one and
// back to the first.
void Cari_Fisi::neighbour(bool next) {
  leaveEditing();
  const qint64 current = kayitNo();
  const qint64 found =
      current <= 0 ? 0
                   : firstKey(next ? QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu and "
                                                    "Kayit_No>:Kayit_No Order By Kayit_No Limit 1")
                                   : QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:Islem_Turu and "
                                                    "Kayit_No<:Kayit_No Order By Kayit_No Desc Limit 1"),
                              {{QStringLiteral("Islem_Turu"), kind()}, {QStringLiteral("Kayit_No"), current}});
  if (found > 0)
    show(found);
  else
    next ? Son() : Ilk();
}

void Cari_Fisi::Onceki() { neighbour(false); }

void Cari_Fisi::Sonraki() { neighbour(true); }

// Returns false when the voucher no longer exists. A line number that is not found does not change
// the result: the voucher counts as opened even if the wanted line has gone.
bool Cari_Fisi::Fis_Ac(qint64 key, qint64 satirNo) {
  leaveEditing();
  show(key);
  if (TableTahsilatMak.isEmpty()) return false;
  if (satirNo > 0) TableTahsilat_Alt.locate(QStringLiteral("Kayit_No"), satirNo);
  return true;
}

// Walks through the lines of one account and kind across all vouchers, ordered by date and then by
// line number, and opens the voucher that holds the line found. A direction word it does not know
// does nothing.
void Cari_Fisi::Kilitli_Git(const QString& yon) {
  Dataset& lines = TableTahsilat_Alt;
  leaveEditing();
  if (!lines.active() || lines.isEmpty()) return;
  const QDateTime tarih = lines.field(QStringLiteral("Tarih")).asDateTime();
  const SqlParams hesap{{QStringLiteral("Islem_Turu"), textOf(lines, QStringLiteral("Islem_Turu"))},
                        {QStringLiteral("Car_Kod"), textOf(lines, QStringLiteral("Car_Kod"))},
                        {QStringLiteral("Bos_Tarih"), noDate()}};
  SqlParams p = hesap;
  const QString base = QStringLiteral(
      "Select Kayit_No, Makbuz_No From Taksilat_Alt Where Islem_Turu=:Islem_Turu and Car_Kod=:Car_Kod");
  // Compares an empty date as the fixed early one; a plain comparison with NULL would leave such
  // lines out of every step.
  const QString day = QStringLiteral("COALESCE(Tarih, :Bos_Tarih)");
  QString sql;
  if (yon == QLatin1String("nbFirst")) {
    sql = base + QStringLiteral(" Order By %1, Kayit_No Limit 1").arg(day);
  } else if (yon == QLatin1String("nbLast")) {
    sql = base + QStringLiteral(" Order By %1 Desc, Kayit_No Desc Limit 1").arg(day);
  } else if (yon == QLatin1String("nbNext") || yon == QLatin1String("nbPrior")) {
    const bool next = yon == QLatin1String("nbNext");
    p.append({QStringLiteral("Tarih"), tarih.isValid() ? tarih : noDate()});
    p.append({QStringLiteral("Kayit_No"), valueOf(lines, QStringLiteral("Kayit_No")).toLongLong()});
    sql = base + (next ? QStringLiteral(" and (%1 > :Tarih or (%1 = :Tarih and Kayit_No > :Kayit_No)) Order By %1, "
                                        "Kayit_No Limit 1")
                       : QStringLiteral(" and (%1 < :Tarih or (%1 = :Tarih and Kayit_No < :Kayit_No)) Order By %1 "
                                        "Desc, Kayit_No Desc Limit 1"))
                     .arg(day);
  } else {
    return;
  }
  qint64 satir = 0, fis = 0;
  QSqlQuery& q = c_.run(sql, p);
  if (q.next()) {
    satir = q.value(0).toLongLong();
    fis = q.value(1).toLongLong();
  }
  // The query is released before Fis_Ac reopens the datasets, which is why both numbers were
  // copied out first.
  c_.release(q);
  // At either end the line shown stays.
  if (satir > 0 && fis > 0) Fis_Ac(fis, satir);
}

// ---------------------------------------------------------------------------
// Header

void Cari_Fisi::lockHeader(qint64 key) {
  // Some engines give no locking clause here, and then nothing is run. Where there is one, the row
  // stays locked until the transaction ends, so the lock protects only work done in the same
  // transaction.
  const QString kilit = c_.dialect().forUpdate();
  if (key <= 0 || kilit.isEmpty()) return;
  c_.exec(QStringLiteral("Select Kayit_No From TahsilatMak Where Kayit_No=:Kayit_No") + kilit,
          {{QStringLiteral("Kayit_No"), key}});
}

void Cari_Fisi::wireHeader() {
  Dataset& h = TableTahsilatMak;
  h.onNewRecord = [this](Dataset& d) {
    d.field(QStringLiteral("Tarih")).setValue(today());
    d.field(QStringLiteral("Islem_Turu")).setValue(kind());
    // The voucher names no customer; the column takes no NULL.
    d.field(QStringLiteral("Musteri_No")).setValue(QStringLiteral(""));
    d.field(QStringLiteral("GToplam")).setValue(0.0);
  };
  // Fills what the table or the later steps need even if a window has emptied it: the customer
  // text, the kind and a valid date. It comes before each save, of a new voucher as well as a
  // changed one.
  h.beforePost = [this](Dataset& d) {
    if (d.field(QStringLiteral("Musteri_No")).isNull()) d.field(QStringLiteral("Musteri_No")).setValue(QStringLiteral(""));
    if (textOf(d, QStringLiteral("Islem_Turu")).isEmpty()) d.field(QStringLiteral("Islem_Turu")).setValue(kind());
    if (!d.field(QStringLiteral("Tarih")).asDateTime().isValid()) d.field(QStringLiteral("Tarih")).setValue(today());
    // A voucher being inserted has no row to lock yet, so only a change takes the lock.
    if (d.state() == DatasetState::Edit) lockHeader(valueOf(d, QStringLiteral("Kayit_No")).toLongLong());
  };
  h.afterPost = [this](Dataset&) { headerAfterSave(); };
  h.beforeDelete = [this](Dataset&) { voucherBeforeDelete(); };
}

// Runs after each save of the header, including the save Toplam_Guncelle makes for a new total.
// The order matters: the query gets the saved number first, then the rate rows are prepared, then
// a changed date is carried to the lines, and the accounting entries are written last from what
// the tables hold by then.
void Cari_Fisi::headerAfterSave() {
  Dataset& h = TableTahsilatMak;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0) return;
  // The statement follows the saved voucher, so reading it again finds it.
  h.setParam(QStringLiteral("Kayit_No"), key);
  Kur_Tablosu_Hazirla();
  const QVariant eski = oldValueOf(h, QStringLiteral("Tarih"));
  const QDateTime tarih = h.field(QStringLiteral("Tarih")).asDateTime();
  // A new voucher has no old date, so nothing is carried over for it. A company whose
  // Muhasebe_Kullanma setting is "True" keeps the lines' own dates.
  if (!eski.isNull() && eski.toDateTime() != tarih &&
      companySetting(c_, QStringLiteral("Muhasebe_Kullanma")) != kTrue())
    Tarih_Aktar(key, tarih);
  writeAccounting(key);
}

// Carries the voucher's new date to its lines, to their account movements and to the ledger rows
// of those movements. It works by statement and so passes by the line hooks: amounts and rates
// stay as they were saved.
void Cari_Fisi::Tarih_Aktar(qint64 key, const QDateTime& tarih) {
  const SqlParams p{{QStringLiteral("n"), key}, {QStringLiteral("Tarih"), tarih}};
  c_.exec(QStringLiteral("Update Taksilat_Alt Set Tarih=:Tarih Where Makbuz_No=:n"), p);
  // The movements of the voucher's own lines: a line's row names the line
  // (Ana_Table) and the voucher (Alt_Table), and its key is the line's
  // number and link text, with "GNL" between them for the second row.
  const QString ofLines = QStringLiteral(
      "%1.Alt_Table = :n and Exists (Select 1 From Taksilat_Alt t Where t.Makbuz_No = :n and t.Kayit_No = "
      "%1.Ana_Table and t.Islem_Turu = %1.Islem_Turu and (%1.Cari_Kodu_A = CAST(t.Kayit_No AS TEXT) || t.Hesap_No or "
      "%1.Cari_Kodu_A = CAST(t.Kayit_No AS TEXT) || 'GNL' || t.Hesap_No))");
  // Matching on the line number alone could touch a row with another origin. The kind and the full
  // key, the same text mainKey and secondKey build, must agree as well.
  c_.exec(QStringLiteral("Update Cari Set Tarih=:Tarih Where ") + ofLines.arg(QStringLiteral("Cari")), p);
  // The ledger's month follows its date.
  c_.exec(QStringLiteral("Update GCari Set Tarih=:Tarih, Ay=:Ay Where Islem_No In (Select c.Cari_Kayit_No From Cari c "
                         "Where ") +
              ofLines.arg(QStringLiteral("c")) + QStringLiteral(")"),
          {{QStringLiteral("n"), key},
           {QStringLiteral("Tarih"), tarih},
           {QStringLiteral("Ay"), tarih.isValid() ? TDataModule1::Ay_Kodu(tarih.date()) : QString()}});
  Dataset& lines = TableTahsilat_Alt;
  if (lines.active() && !lines.editing()) {
    // The lines may be sorted by date, and all dates have just changed, so the current line is
    // remembered by number and found again after the reread. A line in editing is left alone,
    // since closing would drop it.
    const QVariant current = lines.isEmpty() ? QVariant() : valueOf(lines, QStringLiteral("Kayit_No"));
    lines.close();
    lines.open();
    if (current.isValid()) lines.locate(QStringLiteral("Kayit_No"), current);
  }
}

// Creates and saves an empty voucher of the chosen kind at once, so that lines have a number to
// refer to. The post also writes the voucher's rate rows through the after-save hook, within the
// same transaction.
void Cari_Fisi::Yeni() {
  Dataset& h = TableTahsilatMak;
  leaveEditing();
  if (kind().isEmpty())
    throw UserError(QStringLiteral("İşlem Türü Seçilmedi...!"), QStringLiteral("İşlem Türü"));
  const qint64 before = kayitNo();
  // Empties the header dataset before the append, so the new voucher is the only one in it.
  show(0);
  try {
    Transaction t(c_);
    h.append();
    h.post();
    t.commit();
  } catch (...) {
    // The half-made header is cancelled before show closes the dataset, and the voucher seen
    // earlier comes back before the error goes on to the caller.
    if (h.editing()) h.cancel();
    show(before);
    throw;
  }
}

// Starts a new line after saving what is still open, first the header and then the previous line.
// If either save is refused, the error leaves here and no line is added.
void Cari_Fisi::Satir_Ekle() {
  Dataset& h = TableTahsilatMak;
  Dataset& lines = TableTahsilat_Alt;
  if (!h.active() || h.isEmpty()) refuseWithoutVoucher();
  if (h.editing()) h.post();
  // Asked again after the post, because only a header that really has a number can own lines.
  if (kayitNo() <= 0) refuseWithoutVoucher();
  if (lines.editing()) lines.post();
  lines.append();
}

// Throws on each call, so the code after a check that calls it can count on a saved voucher.
void Cari_Fisi::refuseWithoutVoucher() {
  throw UserError(QStringLiteral("Öncelikle İşlem Yapacağınız Cari Kartı Belirtiniz...!"),
                  QStringLiteral("Cari Kart Belirtim"));
}

// The header goes first, because a line is accepted only under a saved voucher. If the header is
// still in editing after its post, the line is not attempted.
void Cari_Fisi::Kaydet() {
  Dataset& h = TableTahsilatMak;
  if (h.editing()) h.post();
  if (!h.editing() && TableTahsilat_Alt.editing()) TableTahsilat_Alt.post();
}

// Drops a line being typed, then treats the header by its state. A voucher not saved yet is just
// cancelled, as there are no rows to remove. A saved one is deleted in a single transaction, in
// which voucherBeforeDelete clears what hangs on it, and the first voucher of the kind is shown
// afterwards.
void Cari_Fisi::Fis_Sil() {
  Dataset& h = TableTahsilatMak;
  if (TableTahsilat_Alt.editing()) TableTahsilat_Alt.cancel();
  if (h.state() == DatasetState::Insert) {
    h.cancel();
    return;
  }
  // Unsaved changes are dropped, so the delete and its hooks work with the stored values, the kind
  // among them.
  if (h.editing()) h.cancel();
  if (!h.active() || h.isEmpty()) return;
  {
    Transaction t(c_);
    h.deleteRecord();
    t.commit();
  }
  Ilk();
}

void Cari_Fisi::voucherBeforeDelete() {
  Dataset& h = TableTahsilatMak;
  Dataset& lines = TableTahsilat_Alt;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0) return;
  const QString tur = textOf(h, QStringLiteral("Islem_Turu"));
  lockHeader(key);
  {
    // Each line delete would otherwise recompute the total and save the very header that is being
    // deleted.
    QScopedValueRollback<bool> deleting(s_->toplu, true);
    if (lines.editing()) lines.cancel();
    // Reopened after the header lock was asked for, so that lines added on another workstation
    // since the voucher was shown are found and deleted too.
    lines.close();
    lines.open();
    // Deletes through the dataset and not with one statement, so that lineBeforeDelete runs for
    // each line and takes its movements and entries along. The first row is taken each time until
    // none is left.
    while (!lines.isEmpty()) {
      lines.first();
      lines.deleteRecord();
    }
  }
  // What is left of the voucher's accounting lines (a code whose sum was
  // not above 0 keeps an old line) goes with it, and the accounting voucher
  // with its last line.
  std::vector<std::pair<QString, QString>> kalan;
  QSqlQuery& q = c_.run(QStringLiteral("Select a.Kod, a.Tip_Kod From Fis_Alt a Join Fis_Ana f On a.Islem_No = "
                                       "f.Kayit_No Where f.Balmo_Islem_Turu=:t and f.Balmo_Kayit_No=:n Order By "
                                       "a.Kayit_no"),
                        {{QStringLiteral("t"), tur}, {QStringLiteral("n"), key}});
  while (q.next()) kalan.emplace_back(q.value(0).toString(), q.value(1).toString());
  c_.release(q);
  for (const auto& [kod, tip] : kalan) DataModule2->Fis_Satir_Sil(int(key), tur, kod, tip);
  c_.exec(QStringLiteral("Delete From TahsilatKur Where Tahsilat_No=:n"), {{QStringLiteral("n"), key}});
}

// ---------------------------------------------------------------------------
// Rates, conversion and totals

std::optional<double> Cari_Fisi::rateRow(const QString& doviz) {
  // Gives no value when the voucher has no row for the currency, which differs from a row holding
  // the rate 0. During an insert it gives none either, as the voucher has no number for its rate
  // rows yet.
  Dataset& r = TableTahsilatKur;
  if (!r.active() || TableTahsilatMak.state() == DatasetState::Insert) return std::nullopt;
  Field* kisaltma = r.findField(QStringLiteral("Kisaltma"));
  Field* kurAlani = r.findField(QStringLiteral("Kur"));
  if (!kisaltma || !kurAlani) return std::nullopt;
  // Read without moving: the window's grid may stand on any row.
  for (int i = 0; i < r.recordCount(); ++i)
    if (r.valueAt(i, kisaltma->index()).toString() == doviz) return r.valueAt(i, kurAlani->index()).toDouble();
  return std::nullopt;
}

// Converts by the rates of the voucher shown. The order of the first two checks matters: equal
// codes return the amount untouched, even if both are empty, while one missing code gives 0.
// Without a valid voucher date today's date is used.
double Cari_Fisi::Kur_Cevir(const QString& hedef, const QString& kaynak, double tutar) {
  if (hedef == kaynak) return tutar;
  if (hedef.isEmpty() || kaynak.isEmpty()) return 0;
  Dataset& h = TableTahsilatMak;
  const QDateTime tarih = h.active() && !h.isEmpty() ? h.field(QStringLiteral("Tarih")).asDateTime() : QDateTime();
  return Kur_Satirlari_Cevir(TableTahsilatKur, hedef, kaynak, tutar,
                             tarih.isValid() ? tarih.date() : QDate::currentDate());
}

// Converts to the local currency with the rates of the voucher the line belongs to. An amount
// already in local currency returns unchanged, without looking at any rate.
double Cari_Fisi::toLocal(qint64 key, const QString& doviz, double tutar, const QDate& gun) {
  if (doviz == Yerel_Para_Kodu) return tutar;
  if (key == kayitNo() && TableTahsilatKur.active())
    return Kur_Satirlari_Cevir(TableTahsilatKur, Yerel_Para_Kodu, doviz, tutar, gun);
  // A line of another voucher converts by that voucher's rate rows.
  if (!s_->rates) {
    s_->rates = std::make_unique<Dataset>(&c_, QStringLiteral("Select * From TahsilatKur Where Tahsilat_no=:n Order "
                                                               "By Kayit_No"));
    s_->rates->name = QStringLiteral("TahsilatKur");
  }
  // One dataset serves all other vouchers and is reopened on each call, so the rates are those
  // stored for this key now and not ones left from an earlier voucher.
  Dataset& r = *s_->rates;
  r.close();
  r.setParam(QStringLiteral("n"), key);
  r.open();
  return Kur_Satirlari_Cevir(r, Yerel_Para_Kodu, doviz, tutar, gun);
}

// Adds up the saved lines in the table and puts the sum into the header; a voucher without lines
// gets 0. Saving the header leads on to headerAfterSave, so this call also refreshes the
// accounting entries. It does nothing while work on many lines is going on.
void Cari_Fisi::Toplam_Guncelle() {
  Dataset& h = TableTahsilatMak;
  if (!h.active() || h.isEmpty() || h.state() == DatasetState::Insert || s_->toplu) return;
  const qint64 key = kayitNo();
  if (key <= 0) return;
  const double toplam = settleAmount(
      c_.scalar(QStringLiteral("Select Sum(TLTutar) From Taksilat_Alt Where Makbuz_No=:n"), {{QStringLiteral("n"), key}})
          .toDouble());
  if (h.editing()) {
    // Saved by its caller, whose save writes what the header's after-save
    // writes.
    h.field(QStringLiteral("GToplam")).setValue(toplam);
    return;
  }
  // Opens the header for this one change and posts it. The save comes even if the total is the
  // same as before, because the entries behind it may still have to be rewritten.
  EditScope row(h);
  h.field(QStringLiteral("GToplam")).setValue(toplam);
  row.post();
}

// Brings the total and entries of any voucher up to date after one of its lines was saved. The
// shown voucher goes through its dataset so that the window sees the new total. A shown header in
// editing takes the statement path instead, which leaves the user's unsaved changes alone.
void Cari_Fisi::totalsOf(qint64 key) {
  if (key == kayitNo() && !TableTahsilatMak.editing()) {
    Toplam_Guncelle();
    return;
  }
  if (s_->toplu) return;
  // A line of a voucher that is not shown: its total and accounting lines
  // by statement.
  c_.exec(QStringLiteral("Update TahsilatMak Set GToplam=(Select Sum(TLTutar) From Taksilat_Alt Where Makbuz_No=:n) "
                         "Where Kayit_No=:n"),
          {{QStringLiteral("n"), key}});
  writeAccounting(key);
}

// Gives a voucher its own copy of the company's currency rates. The copy is made when no rows
// exist yet; later header saves find them and leave them, so a later change in Para does not alter
// an old voucher.
void Cari_Fisi::Kur_Tablosu_Hazirla() {
  Dataset& h = TableTahsilatMak;
  Dataset& r = TableTahsilatKur;
  const qint64 key = valueOf(h, QStringLiteral("Kayit_No")).toLongLong();
  if (key <= 0 || h.state() == DatasetState::Insert) return;
  const QString doviz = textOf(h, QStringLiteral("Doviz"));
  const double kur = numberOf(h, QStringLiteral("Kur"));
  // The rows of a voucher are written whole or not at all, once.
  Transaction t(c_);
  if (r.editing()) r.post();
  r.close();
  // Reread from the table before the test for emptiness, so rows already written for this voucher
  // are not added a second time.
  r.open();
  if (r.isEmpty()) {
    struct Para {
      QString kisaltma, ad;
      double kur;
    };
    std::vector<Para> paralar;
    QSqlQuery& q = c_.run(QStringLiteral("Select Kisaltma, Parabirimi, Kur From Para Order By ") +
                              Dialect::orderKey(QStringLiteral("Kisaltma")),
                          {});
    while (q.next()) paralar.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    c_.release(q);
    for (const Para& p : paralar) {
      EditScope row(r, EditScope::Append);
      r.field(QStringLiteral("Tahsilat_No")).setValue(key);
      r.field(QStringLiteral("Kisaltma")).setValue(p.kisaltma);
      r.field(QStringLiteral("Doviz")).setValue(p.ad);
      // The header's own rate wins for the header's currency. With a header of USD at 30 and Para
      // holding USD 32 and EUR 35, the rows become USD 30 and EUR 35. A header rate of 0 counts as
      // not given.
      r.field(QStringLiteral("Kur")).setValue(!doviz.isEmpty() && p.kisaltma == doviz && kur != 0 ? kur : p.kur);
      row.post();
    }
    r.first();
  }
  t.commit();
}

// Writes the entries of the voucher shown on request, in a transaction of its own, so they are
// stored together or not at all.
void Cari_Fisi::Muhasebe_Fisi_Yaz() {
  const qint64 key = kayitNo();
  if (key <= 0) return;
  Transaction t(c_);
  writeAccounting(key);
  t.commit();
}

// Rebuilds the accounting entries of one voucher from its saved lines. The header is read from the
// table because the voucher need not be the one shown, and a voucher that no longer exists writes
// nothing. It does not remove entries of codes no longer used; the line hooks do that before it
// runs.
void Cari_Fisi::writeAccounting(qint64 key) {
  QString tur, aciklama;
  QDateTime tarih;
  {
    QSqlQuery& q = c_.run(QStringLiteral("Select Islem_Turu, Aciklama, Tarih From TahsilatMak Where Kayit_No=:n"),
                          {{QStringLiteral("n"), key}});
    const bool found = q.next();
    if (found) {
      tur = q.value(0).toString();
      aciklama = q.value(1).toString();
      tarih = q.value(2).toDateTime();
    }
    c_.release(q);
    if (!found) return;
  }
  if (!tarih.isValid()) tarih = today();
  // The accounting line's description holds 255 characters: a long
  // voucher description is cut, not a reason to refuse the line.
  const QString metin = QString(tur + QLatin1Char(' ') + aciklama).left(255);
  struct Pass {
    const char* column;
    const QString& tip;
    bool debit;
  };
  // One pass per side, grouping the lines by code. Two lines of 100 and 50, both with 770 as
  // Muhasebe_Kodu and 320 as Krs_Muhs_Kodu, give one debit entry of 150 on 770 and one credit
  // entry of 150 on 320.
  const Pass passes[] = {{"Muhasebe_Kodu", kDebitLine(), true}, {"Krs_Muhs_Kodu", kCreditLine(), false}};
  for (const Pass& p : passes) {
    const QString column = QLatin1String(p.column);
    std::vector<std::pair<QString, double>> sums;
    QSqlQuery& q = c_.run(QStringLiteral("Select %1 As Kod, Sum(TLTutar) As TLTutar From Taksilat_Alt Where "
                                         "Makbuz_No=:n and %1<>:Bos Group By %1 Order By Sum(TLTutar), %1")
                              .arg(column),
                          {{QStringLiteral("n"), key}, {QStringLiteral("Bos"), QStringLiteral("")}});
    while (q.next()) sums.emplace_back(q.value(0).toString(), settleAmount(q.value(1).toDouble()));
    // The sums are held in memory and the query is closed before the first entry is written below.
    c_.release(q);
    for (const auto& [kod, toplam] : sums) {
      // A code whose lines sum to nothing above 0 writes no line.
      if (kod.trimmed().isEmpty() || toplam <= 0) continue;
      DataModule2->Fis_Satir_Yaz(int(key), tur, tarih, QStringLiteral("Mahsup"), kod, p.debit ? toplam : 0,
                                 p.debit ? 0 : toplam, QStringLiteral("TL"), p.tip, metin);
    }
  }
}

// ---------------------------------------------------------------------------
// Line rules

bool Cari_Fisi::findAccount(const QString& kod) {
  // A hit is expected to leave DataModule2->TableCariKod on the account: accountRule copies the
  // details from there right after it. Use accountKnown for a mere test.
  if (kod.isEmpty()) return false;
  return DataModule2->Cari_Kod_Bul(kod, true, QStringLiteral("Cari_Kod"));
}

// Counts in the table and moves no shared dataset, so it can be asked in the middle of a save.
bool Cari_Fisi::accountKnown(const QString& kod) {
  if (kod.isEmpty()) return false;
  return c_.scalar(QStringLiteral("Select Count(*) From Cari_Kod Where Cari_Kod=:k"), {{QStringLiteral("k"), kod}})
             .toLongLong() > 0;
}

// Copies name, phone and accounting code of an account into the current line, and puts the line
// into editing if needed. The given dataset must stand on the account; if it is closed or empty
// nothing happens.
void Cari_Fisi::Cari_Bilgi_Al(Dataset& kayit) {
  Dataset& line = TableTahsilat_Alt;
  if (!line.active() || !kayit.active() || kayit.isEmpty()) return;
  if (!line.editing()) line.edit();
  line.field(QStringLiteral("Ad")).setValue(textOf(kayit, QStringLiteral("Ad")));
  line.field(QStringLiteral("Soyad")).setValue(textOf(kayit, QStringLiteral("Soyad")));
  line.field(QStringLiteral("Telefon")).setValue(textOf(kayit, QStringLiteral("Telefon1")));
  const QString muh = textOf(kayit, QStringLiteral("Muh_Kod"));
  // The account's code belongs on the debit side when the line debits the account, and on the
  // other side for the remaining kinds. The opposite code is filled at the save from the cash desk
  // or the bank account.
  line.field(lineKind(line) == Islem_Cari_Borclandir ? QStringLiteral("Muhasebe_Kodu") : QStringLiteral("Krs_Muhs_Kodu"))
      .setValue(muh);
}

// Runs when the account code of a line changes. The code is put into upper case and looked up, and
// a hit fills the line from the register. During bulk entry, or without a picker, an unknown code
// is left standing here and lineBeforePost refuses it.
void Cari_Fisi::accountRule(Field& f) {
  Dataset& line = f.dataset();
  const QString yazilan = f.asString();
  if (yazilan.isEmpty()) return;
  const QString kod = turkish::toUpper(yazilan);
  if (kod != yazilan) f.setValue(kod);
  if (findAccount(kod)) {
    Cari_Bilgi_Al(DataModule2->TableCariKod);
    return;
  }
  // A code the register lacks: the picker, unless none is there to ask.
  if (!Cari_Sec || s_->bulk) return;
  const QString onceki = oldValueOf(line, QStringLiteral("Car_Kod")).toString();
  const QString secilen = turkish::toUpper(Cari_Sec(onceki));
  // The line may have left editing while the picker was open, so it is put back before a value is
  // written.
  if (!line.editing()) line.edit();
  // A choice replaces the code. Without one, a new line loses the unknown code, while a saved line
  // gets back the code it had before.
  if (!secilen.isEmpty()) {
    f.setValue(secilen);
    if (findAccount(secilen)) Cari_Bilgi_Al(DataModule2->TableCariKod);
  } else if (line.state() == DatasetState::Insert) {
    f.setValue(QStringLiteral(""));
  } else if (!onceki.isEmpty()) {
    f.setValue(onceki);
  }
}

// Keeps the payment method to the three known ones, with cash for anything else, and clears the
// counterpart that no longer fits. Changing a line from bank to cash empties its bank account, so
// an old account cannot be saved along with the new method.
void Cari_Fisi::settlementRule(Field& f) {
  Dataset& line = f.dataset();
  const QString sekil = f.asString();
  if (sekil != Tur_Nakit && sekil != Tur_Banka && sekil != Tur_Acik_Hesap) f.setValue(Tur_Nakit);
  // Read again, because the line above may have replaced the value.
  const QString s = f.asString();
  const auto clear = [&line](const char* name) {
    if (Field* c = fieldIfAny(line, QLatin1String(name)); c && !c->isNull()) c->clear();
  };
  if (s != Tur_Acik_Hesap) clear("Gider_Yap_Car_Kod");
  if (s != Tur_Banka) clear("Banka_Hesap");
}

// Two kinds of "nothing" are kept apart: no value means there is no such bank account, and an
// empty text means the account exists but names no currency. lineBeforePost refuses the first and
// accepts the second.
std::optional<QString> Cari_Fisi::bankCurrency(const QString& hesap) {
  if (hesap.isEmpty()) return std::nullopt;
  QSqlQuery& q = c_.run(QStringLiteral("Select Kur From Hesap_No Where Hesap_no=:h Order By Kayit_No Limit 1"),
                        {{QStringLiteral("h"), hesap}});
  std::optional<QString> kur;
  if (q.next()) kur = q.value(0).toString();
  c_.release(q);
  return kur;
}

// Applies to bank lines alone. An unknown account is cleared at once, and a known one passes its
// currency on to the line, which in turn makes the rule on Doviz look for a rate.
void Cari_Fisi::bankAccountRule(Field& f) {
  Dataset& line = f.dataset();
  const QString hesap = f.asString();
  if (hesap.isEmpty() || textOf(line, QStringLiteral("Odeme_Sekli")) != Tur_Banka) return;
  const std::optional<QString> kur = bankCurrency(hesap);
  if (!kur) {
    f.clear();
    return;
  }
  if (!kur->isEmpty() && *kur != textOf(line, QStringLiteral("Doviz")))
    line.field(QStringLiteral("Doviz")).setValue(*kur);
}

// Settles the currency of the line being edited and then its rate. The rate is taken from the
// first source that has one: the voucher's own rows, then the rate history for the line's date,
// then the company's current rate. The last is asked only if the line has no rate yet.
void Cari_Fisi::Satir_Kur_Bul() {
  Dataset& line = TableTahsilat_Alt;
  if (!line.active() || !line.editing() || s_->findingRate) return;
  // Setting the currency below fires its change rule, which calls this method again. The flag
  // makes that inner call return at once.
  QScopedValueRollback<bool> finding(s_->findingRate, true);
  Field& dovizAlani = line.field(QStringLiteral("Doviz"));
  QString doviz = dovizAlani.asString();
  // The currency is corrected at most twice: to the company's when Para
  // lacks it, to the bank account's on a bank line.
  for (int pass = 0; pass < 3; ++pass) {
    const bool known =
        !doviz.isEmpty() &&
        c_.scalar(QStringLiteral("Select Count(*) From Para Where Kisaltma=:k"), {{QStringLiteral("k"), doviz}})
                .toLongLong() > 0;
    if (!known) {
      const QString sirket = setting(QStringLiteral("Islem_Kur"));
      // With no company currency to fall back on, or when that is the unknown one itself, a
      // further pass could not improve anything.
      if (sirket.isEmpty() || sirket == doviz) break;
      doviz = sirket;
      dovizAlani.setValue(doviz);
      continue;
    }
    if (textOf(line, QStringLiteral("Odeme_Sekli")) == Tur_Banka) {
      const std::optional<QString> kur = bankCurrency(textOf(line, QStringLiteral("Banka_Hesap")));
      if (kur && !kur->isEmpty() && *kur != doviz) {
        doviz = *kur;
        dovizAlani.setValue(doviz);
        continue;
      }
    }
    break;
  }
  if (doviz.isEmpty()) return;
  Field& kurAlani = line.field(QStringLiteral("Kur"));
  // A rate in the voucher's rows replaces whatever the line holds, so lines of one currency within
  // a voucher share one rate.
  if (const std::optional<double> row = rateRow(doviz)) {
    kurAlani.setValue(*row);
    return;
  }
  const QDateTime tarih = line.field(QStringLiteral("Tarih")).asDateTime();
  if (tarih.isValid())
    if (const std::optional<double> gecmis = DataModule2->Gecmis_Kur(doviz, tarih.date())) {
      kurAlani.setValue(*gecmis);
      return;
    }
  // Neither the voucher nor the history of the day holds it: a line
  // without a rate takes the company's current one (the local currency 1).
  if (kurAlani.asFloat() != 0) return;
  if (doviz == Yerel_Para_Kodu) {
    kurAlani.setValue(1.0);
    return;
  }
  const QVariant kur = c_.scalar(QStringLiteral("Select Kur From Para Where Kisaltma=:k Limit 1"),
                                 {{QStringLiteral("k"), doviz}});
  if (kur.isValid()) kurAlani.setValue(kur.toDouble());
}

// Connects the line dataset to the rules: defaults and checks on insert, field rules while typing,
// lineBeforePost before a save and the posting step after it. Several rules write to other fields
// that have rules themselves, so one change can set off the next.
void Cari_Fisi::wireLines() {
  Dataset& lines = TableTahsilat_Alt;
  lines.beforeInsert = [this](Dataset&) {
    // A line belongs to a saved voucher; a header being changed is saved
    // first.
    Dataset& h = TableTahsilatMak;
    if (!h.active() || h.isEmpty()) refuseWithoutVoucher();
    if (h.editing()) h.post();
    // Looked at again after the header's post, since the insert may go on only under a voucher
    // that now has a number.
    if (h.editing() || kayitNo() <= 0) refuseWithoutVoucher();
  };
  lines.onNewRecord = [this](Dataset& d) {
    Dataset& h = TableTahsilatMak;
    d.field(QStringLiteral("Makbuz_No")).setValue(kayitNo());
    d.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
    d.field(QStringLiteral("Islem_Turu")).setValue(kind());
    // The link text becomes part of the keys of the line's movements, so it is given at the start
    // and must stay the same for as long as the line exists.
    d.field(QStringLiteral("Hesap_No")).setValue(linkText());
    d.field(QStringLiteral("Odeme_Sekli")).setValue(Tur_Nakit);
    d.field(QStringLiteral("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
    d.field(QStringLiteral("Kdv")).setValue(0.0);
    d.field(QStringLiteral("Kdv_Dur")).setValue(QStringLiteral("Dahil"));
    // Last: its rule looks the rate up for the line's date.
    d.field(QStringLiteral("Doviz")).setValue(setting(QStringLiteral("Islem_Kur")));
  };
  lines.field(QStringLiteral("Car_Kod")).onChange = [this](Field& f) { accountRule(f); };
  lines.field(QStringLiteral("Odeme_Sekli")).onChange = [this](Field& f) { settlementRule(f); };
  lines.field(QStringLiteral("Banka_Hesap")).onChange = [this](Field& f) { bankAccountRule(f); };
  lines.field(QStringLiteral("Doviz")).onChange = [this](Field&) { Satir_Kur_Bul(); };
  // Takes the second account of an expense on credit, puts its code into upper case and copies the
  // holder's name. An unknown code stays in the field without a name and is refused at the save.
  // Odeme_Sekli has to be set before this field, or the value is cleared again.
  lines.field(QStringLiteral("Gider_Yap_Car_Kod")).onChange = [this](Field& f) {
    Dataset& line = f.dataset();
    const QString kod = f.asString();
    if (kod.isEmpty()) return;
    // Only an expense on credit names the account it was incurred with.
    if (textOf(line, QStringLiteral("Odeme_Sekli")) != Tur_Acik_Hesap) {
      f.clear();
      return;
    }
    const QString buyuk = turkish::toUpper(kod);
    if (buyuk != kod) f.setValue(buyuk);
    QSqlQuery& q = c_.run(QStringLiteral("Select Ad, Soyad From Cari_Kod Where Cari_Kod=:k Limit 1"),
                          {{QStringLiteral("k"), buyuk}});
    if (q.next()) {
      setIfPresent(line, QStringLiteral("Gider_Yap_Ad"), q.value(0).toString());
      setIfPresent(line, QStringLiteral("Gider_Yap_Soyad"), q.value(1).toString());
    }
    c_.release(q);
  };
  for (const char* name : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"})
    lines.field(QLatin1String(name)).onChange = accountCodeFieldRule;
  // The codes take the chart's mask as it stands when the lines are read.
  lines.addListener([&lines](DataEvent e, Field*) {
    // The mask may have changed since the last voucher, so it is applied anew after each opening.
    if (e != DataEvent::Opened) return;
    for (const char* name : {"Muhasebe_Kodu", "Krs_Muhs_Kodu"})
      lines.field(QLatin1String(name)).setEditMask(Muh_Kod_Maskesi);
  });
  lines.beforePost = [this](Dataset& d) { lineBeforePost(d); };
  lines.afterPost = [this](Dataset& d) { TableTahsilat_AltAfterPost(d); };
  lines.beforeDelete = [this](Dataset& d) { lineBeforeDelete(d); };
  // A single deleted line brings the total up to date, and with it the accounting entries. While a
  // whole voucher is being deleted this is skipped.
  lines.afterDelete = [this](Dataset&) {
    if (!s_->toplu) Toplam_Guncelle();
  };
}

// Keeps the name of the refused column next to the message, so that a caller can find the field
// concerned, and then throws. lineBeforePost clears the name at its start, so one from an earlier
// attempt does not linger.
void Cari_Fisi::refuseLine(const char* column, const QString& message, const QString& caption) {
  Reddedilen_Alan = QLatin1String(column);
  throw UserError(message, caption);
}

// The last check before a line is stored, and it has to work without the field rules having run.
// It ties the line to a saved voucher, tests account, amount and currency, clears what does not
// fit the payment method, completes the accounting codes and works out the local amount. Each
// refusal throws, and so stops the post.
void Cari_Fisi::lineBeforePost(Dataset& line) {
  Dataset& h = TableTahsilatMak;
  Reddedilen_Alan.clear();
  if (h.editing()) h.post();
  const qint64 key = kayitNo();
  if (key <= 0) refuseWithoutVoucher();
  // The header is locked before the line here, in the posting step and on a delete. Keeping that
  // order means two workstations working on the same voucher wait for each other instead of
  // blocking one another.
  lockHeader(key);
  line.field(QStringLiteral("Makbuz_No")).setValue(key);
  if (textOf(line, QStringLiteral("Islem_Turu")).isEmpty()) line.field(QStringLiteral("Islem_Turu")).setValue(kind());
  if (line.field(QStringLiteral("Tarih")).isNull())
    line.field(QStringLiteral("Tarih")).setValue(valueOf(h, QStringLiteral("Tarih")));
  // A new line without a link text gets one; a saved line keeps its own,
  // even an empty one, since it keys the line's rows.
  if (line.state() == DatasetState::Insert && textOf(line, QStringLiteral("Hesap_No")).isEmpty())
    line.field(QStringLiteral("Hesap_No")).setValue(linkText());

  const QString carKod = textOf(line, QStringLiteral("Car_Kod"));
  if (carKod.trimmed().isEmpty())
    refuseLine("Car_Kod", QStringLiteral("Cari Kodu Boş Olamaz...!"), QStringLiteral("Cari Kod"));
  // A code is checked when it is new to the line: a line posted again
  // keeps an account the register has lost since.
  if ((line.state() == DatasetState::Insert || oldValueOf(line, QStringLiteral("Car_Kod")).toString() != carKod) &&
      !accountKnown(carKod))
    refuseLine("Car_Kod", QStringLiteral("%1 Kodlu Cari Kart Bulunamadı...!").arg(carKod), QStringLiteral("Cari Kod"));

  const QVariant miktar = valueOf(line, QStringLiteral("Miktar"));
  // A missing amount is refused like 0 or a negative one. The direction of a movement comes from
  // the voucher's kind and not from a sign.
  if (miktar.isNull() || miktar.toDouble() <= 0)
    refuseLine("Miktar", QStringLiteral("Miktar Sıfırdan Büyük Olmalıdır...!"), QStringLiteral("Miktar"));
  if (textOf(line, QStringLiteral("Doviz")).isEmpty())
    refuseLine("Doviz", QStringLiteral("Döviz Cinsini Belirtiniz...!"), QStringLiteral("Döviz"));

  QString sekil = textOf(line, QStringLiteral("Odeme_Sekli"));
  if (sekil != Tur_Nakit && sekil != Tur_Banka && sekil != Tur_Acik_Hesap) {
    // The same fallback as in settlementRule, for a line whose method was filled in without
    // passing through that rule.
    line.field(QStringLiteral("Odeme_Sekli")).setValue(Tur_Nakit);
    sekil = Tur_Nakit;
  }
  const auto clear = [&line](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (Field* f = fieldIfAny(line, QLatin1String(name)); f && !f->isNull()) f->clear();
  };
  if (sekil == Tur_Banka) {
    const QString hesap = textOf(line, QStringLiteral("Banka_Hesap"));
    if (hesap.isEmpty())
      refuseLine("Banka_Hesap", QStringLiteral("Banka Hesabını Belirtiniz...!"), QStringLiteral("Banka Hesabı"));
    // Asks whether the account exists, not whether it has a currency: an account with an empty
    // currency passes.
    if (!bankCurrency(hesap))
      refuseLine("Banka_Hesap", QStringLiteral("%1 Numaralı Banka Hesabı Bulunamadı...!").arg(hesap),
                 QStringLiteral("Banka Hesabı"));
    clear({"Gider_Yap_Car_Kod", "Gider_Yap_Ad", "Gider_Yap_Soyad", "Kasa_Kodu"});
  } else if (sekil == Tur_Acik_Hesap) {
    const QString ikinci = textOf(line, QStringLiteral("Gider_Yap_Car_Kod"));
    if (ikinci.isEmpty())
      refuseLine("Gider_Yap_Car_Kod", QStringLiteral("Açık Hesap Ödemesinde Gideri Yapan Cari Belirtilmelidir...!"),
                 QStringLiteral("Gideri Yapan Cari"));
    if (!accountKnown(ikinci))
      refuseLine("Gider_Yap_Car_Kod", QStringLiteral("%1 Kodlu Cari Kart Bulunamadı...!").arg(ikinci),
                 QStringLiteral("Gideri Yapan Cari"));
    clear({"Banka_Hesap", "Kasa_Kodu"});
  } else {
    // What remains is cash, which has neither a bank account nor a second party.
    clear({"Banka_Hesap", "Gider_Yap_Car_Kod", "Gider_Yap_Ad", "Gider_Yap_Soyad"});
    // A cash line is paid out of a cash desk.
    if (textOf(line, QStringLiteral("Kasa_Kodu")).isEmpty() && !Varsayilan_Kasa_Kodu.isEmpty())
      line.field(QStringLiteral("Kasa_Kodu")).setValue(Varsayilan_Kasa_Kodu);
  }

  // The account's code on one side, the settlement's on the other: the cash
  // desk's account for cash, the bank account's for a bank line.
  const auto bos = [&line](const char* name) { return textOf(line, QLatin1String(name)).trimmed().isEmpty(); };
  // True when exactly one of the two codes is filled. With both filled there is nothing to add,
  // and with both empty the line simply takes no part in the accounting.
  if (bos("Muhasebe_Kodu") != bos("Krs_Muhs_Kodu")) {
    QString karsi;
    // A company's tables may lack this column, so it is looked for first; without it the missing
    // code is not filled in, and the checks below refuse the line.
    const auto kodlu = [this](const char* tablo) {
      return c_.hasTable(QLatin1String(tablo)) && c_.column(QLatin1String(tablo), QStringLiteral("Muhasebe_Kodu"));
    };
    // If the line has 770 as Muhasebe_Kodu, is paid in cash and its desk carries the code 100,
    // then Krs_Muhs_Kodu becomes 100. A line on credit gets no such help, so its second code has
    // to be entered.
    if (sekil == Tur_Nakit && !textOf(line, QStringLiteral("Kasa_Kodu")).isEmpty() && kodlu("Kasa_Turleri"))
      karsi = c_.scalar(QStringLiteral("Select Muhasebe_Kodu From Kasa_Turleri Where Kasa_Kodu=:k"),
                        {{QStringLiteral("k"), textOf(line, QStringLiteral("Kasa_Kodu"))}})
                  .toString();
    else if (sekil == Tur_Banka && kodlu("Hesap_No"))
      karsi = c_.scalar(QStringLiteral("Select Muhasebe_Kodu From Hesap_No Where Hesap_no=:h Order By Kayit_No "
                                       "Limit 1"),
                        {{QStringLiteral("h"), textOf(line, QStringLiteral("Banka_Hesap"))}})
                  .toString();
    if (!karsi.trimmed().isEmpty())
      line.field(bos("Muhasebe_Kodu") ? QStringLiteral("Muhasebe_Kodu") : QStringLiteral("Krs_Muhs_Kodu")).setValue(karsi);
  }
  // Evaluated afresh, because the step above may have filled the missing side. From here on a line
  // has both codes or none, so each line counts on both sides of the accounting voucher with the
  // same amount.
  const bool borcKodu = !textOf(line, QStringLiteral("Muhasebe_Kodu")).trimmed().isEmpty();
  const bool alacakKodu = !textOf(line, QStringLiteral("Krs_Muhs_Kodu")).trimmed().isEmpty();
  if (borcKodu && !alacakKodu)
    refuseLine("Krs_Muhs_Kodu", QStringLiteral("Karşı Muhasebe Kodu Boş Olamaz...!"), QStringLiteral("Muhasebe Kodu"));
  if (alacakKodu && !borcKodu)
    refuseLine("Muhasebe_Kodu", QStringLiteral("Muhasebe Kodu Boş Olamaz...!"), QStringLiteral("Muhasebe Kodu"));

  // Asked once more at the save, since the date or the bank account may have changed after the
  // currency was chosen. It can still change the currency, which is why the code is read only
  // afterwards.
  Satir_Kur_Bul();
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  const double kur = numberOf(line, QStringLiteral("Kur"));
  if (kur <= 0)
    refuseLine("Doviz", QStringLiteral("Belirtilen Para Birimine Ait Bir Kur Bulunamadı...! (%1)").arg(doviz),
               QStringLiteral("Kur Giriş Hatası"));
  // The amount times the rate, so 100 at a rate of 32.5 gives 3250 before settleAmount. Totals and
  // accounting entries add up this column, so it must be current before the row is written.
  line.field(QStringLiteral("TLTutar")).setValue(settleAmount(kur * miktar.toDouble()));
}

// ---------------------------------------------------------------------------
// Postings

QString Cari_Fisi::mainKey(Dataset& line) {
  return digits(numberOf(line, QStringLiteral("Kayit_No"))) + textOf(line, QStringLiteral("Hesap_No"));
}

// Puts the fixed part between number and link text, which gives 1170GNLX1 for the same line and
// keeps the second movement apart from the first.
QString Cari_Fisi::secondKey(Dataset& line) {
  return digits(numberOf(line, QStringLiteral("Kayit_No"))) + kSecondRow() + textOf(line, QStringLiteral("Hesap_No"));
}

// Brings the movements and entries in line with a line just saved. It handles repeated saves as
// well as first ones: each of the two movements is either written under its key or removed,
// depending on kind and payment method. A line posted again without changes therefore goes through
// the same steps.
void Cari_Fisi::TableTahsilat_AltAfterPost(Dataset& line) {
  if (!line.active() || line.isEmpty()) return;
  const qint64 lineNo = valueOf(line, QStringLiteral("Kayit_No")).toLongLong();
  const qint64 key = qint64(numberOf(line, QStringLiteral("Makbuz_No")));
  if (lineNo <= 0 || key <= 0) return;
  // Two kinds are needed: the line's own decides what the movement looks like, while the header's
  // is the one the accounting entries are filed under.
  const QString tur = lineKind(line);
  const QString fisTuru = voucherKind(key, line);
  const QString sekil = textOf(line, QStringLiteral("Odeme_Sekli"));
  const QString doviz = textOf(line, QStringLiteral("Doviz"));
  const double miktar = numberOf(line, QStringLiteral("Miktar"));
  const QDateTime tarih = line.field(QStringLiteral("Tarih")).asDateTime();
  const QDate gun = tarih.isValid() ? tarih.date() : QDate::currentDate();
  // Converts by the rates of the line's own voucher on the line's date, which need not be the
  // voucher on display.
  const auto tl = [&](double tutar) { return settleAmount(toLocal(key, doviz, tutar, gun)); };
  // The codes the line had before this save (its own values when it is
  // posted again).
  const QString eskiBorcKodu = oldValueOf(line, QStringLiteral("Muhasebe_Kodu")).toString();
  const QString eskiAlacakKodu = oldValueOf(line, QStringLiteral("Krs_Muhs_Kodu")).toString();

  // Movements, removed entries, total and new entries belong together, so an error in any of them
  // must take back the others.
  Transaction t(c_);
  lockHeader(key);
  // A line another workstation deleted meanwhile posts nothing.
  if (c_.scalar(QStringLiteral("Select Count(*) From Taksilat_Alt Where Kayit_No=:n"), {{QStringLiteral("n"), lineNo}})
          .toLongLong() == 0) {
    // Handed to afterSave and not shown on the spot, where the transaction is open and the header
    // locked.
    afterSave([] {
      notice(QStringLiteral("Lütfen Son Kaydınızı Gözden Geçiriniz...!"), QStringLiteral("Kayıt Sistemi"), 1);
    });
    t.commit();
    return;
  }
  // The columns every row of the line carries.
  const auto common = [&](Dataset& c) {
    c.field(QStringLiteral("Islem_Turu")).setValue(tur);
    c.field(QStringLiteral("Tarih")).setValue(tarih.isValid() ? QVariant(tarih) : QVariant());
    c.field(QStringLiteral("Fatura")).setValue(digits(double(key)));
    // Line and voucher number are the pair by which Tarih_Aktar later finds the movements that
    // belong to a voucher.
    c.field(QStringLiteral("Ana_Table")).setValue(double(lineNo));
    c.field(QStringLiteral("Alt_Table")).setValue(double(key));
    c.field(QStringLiteral("TL_Deger")).setValue(numberOf(line, QStringLiteral("Kur")));
    c.field(QStringLiteral("Personel")).setValue(Aktif_Personel_Kodu);
    c.field(QStringLiteral("Vade_Tar")).setValue(valueOf(line, QStringLiteral("Vade_Tarihi")));
  };

  if (sekil == Tur_Acik_Hesap) {
    // A line on credit has no first movement. One written earlier, when the line was still paid by
    // cash or bank, has to go.
    Cari_Hareket_Sil(mainKey(line));
  } else {
    std::optional<std::pair<QString, QString>> banka;
    const bool odeme = tur == Islem_Personel_Maas || tur == Islem_Genel_Giderler;
    const bool nakit = sekil == Tur_Nakit;
    if (odeme && !nakit) {
      // The bank's name and branch are read before the movement is written, so that this query is
      // already closed when the write begins.
      QSqlQuery& q = c_.run(
          QStringLiteral("Select Banka, Sube From Hesap_No Where Hesap_no=:h Order By Kayit_No Limit 1"),
          {{QStringLiteral("h"), textOf(line, QStringLiteral("Banka_Hesap"))}});
      if (q.next()) banka = std::pair{q.value(0).toString(), q.value(1).toString()};
      c_.release(q);
    }
    const double tutarTl = tl(miktar);
    Cari_Hareket_Yaz(mainKey(line), [&](Dataset& c) {
      c.field(QStringLiteral("Kasa_Kodu")).setValue(textOf(line, QStringLiteral("Kasa_Kodu")));
      if (tur == Islem_Cari_Borclandir || tur == Islem_Cari_Alacaklandir) {
        // The kind picks the column, and the local amount goes into the column of the same name
        // with "_TL" added. A debit line of 100 USD at a rate of 30 puts 100 into Cari_Borc and
        // 3000 into Cari_Borc_TL.
        const QString side =
            tur == Islem_Cari_Borclandir ? QStringLiteral("Cari_Borc") : QStringLiteral("Cari_Alacak");
        c.field(side).setValue(miktar);
        c.field(side + QStringLiteral("_TL")).setValue(tutarTl);
        c.field(QStringLiteral("Kur")).setValue(doviz);
        c.field(QStringLiteral("Odeme_Ces")).setValue(Tur_Nakit);
        c.field(QStringLiteral("B_A")).setValue(tur == Islem_Cari_Borclandir ? QStringLiteral("A") : QStringLiteral("S"));
      } else if (odeme) {
        // The account moves both ways by the amount; the money leaves the
        // cash desk or the bank account.
        c.field(QStringLiteral("Kasa_Alacak")).setValue(nakit ? miktar : 0.0);
        c.field(QStringLiteral("Kasa_Alacak_TL")).setValue(nakit ? tutarTl : 0.0);
        c.field(QStringLiteral("Banka_Alacak")).setValue(nakit ? 0.0 : miktar);
        c.field(QStringLiteral("Banka_Alacak_TL")).setValue(nakit ? 0.0 : tutarTl);
        c.field(QStringLiteral("Banka_Kur")).setValue(doviz);
        if (nakit) {
          // Emptied explicitly, so a line changed from bank to cash does not keep the former
          // account, bank and branch in its movement.
          for (const char* name : {"Hesap_No", "Banka", "Sube"}) c.field(QLatin1String(name)).setValue(QStringLiteral(""));
        } else {
          c.field(QStringLiteral("Hesap_No")).setValue(textOf(line, QStringLiteral("Banka_Hesap")));
          if (banka) {
            c.field(QStringLiteral("Banka")).setValue(banka->first);
            c.field(QStringLiteral("Sube")).setValue(banka->second);
          }
        }
        c.field(QStringLiteral("Cari_Borc")).setValue(miktar);
        c.field(QStringLiteral("Cari_Borc_TL")).setValue(tutarTl);
        c.field(QStringLiteral("Cari_Alacak")).setValue(miktar);
        c.field(QStringLiteral("Cari_Alacak_TL")).setValue(tutarTl);
        c.field(QStringLiteral("Kur")).setValue(doviz);
        c.field(QStringLiteral("Odeme_Ces")).setValue(sekil);
        c.field(QStringLiteral("B_A")).setValue(QStringLiteral("A"));
      }
      c.field(QStringLiteral("Car_Kod")).setValue(textOf(line, QStringLiteral("Car_Kod")));
      c.field(QStringLiteral("Kasa_Kur")).setValue(doviz);
      c.field(QStringLiteral("Aciklama")).setValue(textOf(line, QStringLiteral("Aciklama")));
      common(c);
    });
  }

  // An expense on credit credits the account it was incurred with.
  const QString ikinci = textOf(line, QStringLiteral("Gider_Yap_Car_Kod"));
  // Needs all three: a general expense, payment on credit and a second account. If one of them no
  // longer holds, the other branch removes the second movement.
  if (tur == Islem_Genel_Giderler && sekil == Tur_Acik_Hesap && !ikinci.isEmpty()) {
    const double tutarTl = tl(miktar);
    Cari_Hareket_Yaz(secondKey(line), [&](Dataset& c) {
      c.field(QStringLiteral("Cari_Alacak")).setValue(miktar);
      c.field(QStringLiteral("Cari_Alacak_TL")).setValue(tutarTl);
      c.field(QStringLiteral("Cari_Borc")).setValue(0.0);
      c.field(QStringLiteral("Cari_Borc_TL")).setValue(0.0);
      // These amounts are read from the movement row itself, and their local values are worked out
      // again from them. An amount of 0 stays 0 without a conversion.
      for (const char* name : {"Banka_Alacak", "Kasa_Alacak"}) {
        const double v = numberOf(c, QLatin1String(name));
        c.field(QLatin1String(name) + QStringLiteral("_TL")).setValue(v == 0 ? 0.0 : tl(v));
      }
      c.field(QStringLiteral("Kur")).setValue(doviz);
      c.field(QStringLiteral("Odeme_Ces")).setValue(sekil);
      c.field(QStringLiteral("B_A")).setValue(QStringLiteral("A"));
      c.field(QStringLiteral("Car_Kod")).setValue(ikinci);
      c.field(QStringLiteral("Aciklama"))
          .setValue(QString(textOf(line, QStringLiteral("Car_Kod")) +
                            QStringLiteral(" Giderine Mahsuben Karşı Hesabın Borçlandırılması")));
      common(c);
    });
  } else {
    Cari_Hareket_Sil(secondKey(line));
  }

  // The accounting lines of codes the line no longer carries.
  const QString borcKodu = textOf(line, QStringLiteral("Muhasebe_Kodu"));
  const QString alacakKodu = textOf(line, QStringLiteral("Krs_Muhs_Kodu"));
  // Removes the whole entry of the former code, even if other lines still use it; the total's save
  // below writes it again. Say two lines of 100 and 50 are on 770 and the second moves to 760: the
  // entry of 770 is removed, then written as 100, and 760 gets 50.
  if (!eskiBorcKodu.isEmpty() && eskiBorcKodu != borcKodu)
    DataModule2->Fis_Satir_Sil(int(key), fisTuru, eskiBorcKodu, kDebitLine());
  if (!eskiAlacakKodu.isEmpty() && eskiAlacakKodu != alacakKodu)
    DataModule2->Fis_Satir_Sil(int(key), fisTuru, eskiAlacakKodu, kCreditLine());

  // Has to come after the removals, because it leads to writeAccounting, which restores the
  // entries the remaining lines need. During a run over many lines the caller does this once at
  // the end.
  if (!s_->toplu) totalsOf(key);
  t.commit();
}

// Undoes what the saves of this line have written, while its number, link text and codes can still
// be read. Both movement keys are tried, since the line may have either, depending on how it was
// paid.
void Cari_Fisi::lineBeforeDelete(Dataset& line) {
  const qint64 key = qint64(numberOf(line, QStringLiteral("Makbuz_No")));
  lockHeader(key);
  Cari_Hareket_Sil(secondKey(line));
  Cari_Hareket_Sil(mainKey(line));
  // A line made from a meeting expense takes the expense with it.
  if (textOf(line, QStringLiteral("Gid_Islem_Tur")) == kMeetingExpense()) {
    bool ok = false;
    const qint64 harcama = textOf(line, QStringLiteral("Gid_Kal")).trimmed().toLongLong(&ok);
    // The source number is kept as text, so it counts only if it reads as a whole number above 0.
    // Anything else leaves the meeting expenses untouched.
    if (ok && harcama > 0) {
      const int silinen = c_.exec(QStringLiteral("Delete From Gorusme_Harc Where Kayit_No=:n"),
                                  {{QStringLiteral("n"), harcama}});
      Dataset& harcamalar = DataModule2->TableHarcamalar;
      // Reread only if a row was really deleted and the list is open, and not while someone is
      // editing in it.
      if (silinen > 0 && harcamalar.active() && !harcamalar.editing()) harcamalar.requery();
    }
  }
  // The whole accounting line of each code goes; the total's save writes
  // it again from the lines that remain.
  const QString fisTuru = voucherKind(key, line);
  if (const QString kod = textOf(line, QStringLiteral("Muhasebe_Kodu")); !kod.isEmpty())
    DataModule2->Fis_Satir_Sil(int(key), fisTuru, kod, kDebitLine());
  if (const QString kod = textOf(line, QStringLiteral("Krs_Muhs_Kodu")); !kod.isEmpty())
    DataModule2->Fis_Satir_Sil(int(key), fisTuru, kod, kCreditLine());
}

void Cari_Fisi::Satir_Sil() {
  Dataset& lines = TableTahsilat_Alt;
  if (lines.state() == DatasetState::Insert) {
    lines.cancel();
    return;
  }
  // With the changes dropped, the delete hook sees the stored codes and keys, and these are the
  // ones the entries were written under.
  if (lines.editing()) lines.cancel();
  if (!lines.active() || lines.isEmpty()) return;
  // Covers the hooks as well: removed movements, removed entries and the new total are stored
  // together with the missing line.
  Transaction t(c_);
  lines.deleteRecord();
  t.commit();
}

// ---------------------------------------------------------------------------
// Bulk voucher and maintenance

void Cari_Fisi::enterLine(const QVariantMap& satir) {
  Dataset& lines = TableTahsilat_Alt;
  // Saved by code: a rolled-back bulk voucher leaves no line in editing.
  EditScope row(lines, EditScope::Append);
  // In the order a user types them: the account before its amount.
  static const char* const order[] = {"Tarih", "Car_Kod", "Odeme_Sekli", "Banka_Hesap", "Gider_Yap_Car_Kod",
                                      "Doviz", "Miktar", "Aciklama", "Vade_Tarihi", "Gid_Kal",
                                      "Gid_Islem_Tur", "Vade_Ana", "Vade_Alt"};
  QVariantMap rest = satir;
  for (const char* name : order) {
    const QString n = QLatin1String(name);
    if (!rest.contains(n)) continue;
    // Taken out of the map as it is set, so the loop below sees only the fields that are not in
    // the list.
    lines.field(n).setValue(rest.take(n));
  }
  // The remaining fields come last and so replace what the rules filled in: a Muhasebe_Kodu that
  // is given wins over the one copied from the account. Names the line dataset lacks are passed
  // over.
  for (auto it = rest.constBegin(); it != rest.constEnd(); ++it) setIfPresent(lines, it.key(), it.value());
  row.post();
}

// Enters a whole voucher by code and returns its number, while the window ends on the voucher it
// showed before. The voucher is stored completely or not at all. Lines go through the same rules
// and checks as typed ones, and an empty list gives a voucher without lines.
qint64 Cari_Fisi::Toplu_Yaz(const QVariantList& satirlar) {
  Dataset& h = TableTahsilatMak;
  Dataset& lines = TableTahsilat_Alt;
  leaveEditing();
  if (kind().isEmpty())
    throw UserError(QStringLiteral("İşlem Türü Seçilmedi...!"), QStringLiteral("İşlem Türü"));
  const qint64 before = kayitNo();
  QScopedValueRollback<bool> bulk(s_->bulk, true);
  qint64 key = 0;
  try {
    Transaction t(c_);
    show(0);
    {
      EditScope header(h, EditScope::Append);
      header.post();
    }
    // Read after the header's post, since before it the voucher counts as 0.
    key = kayitNo();
    int no = 0;
    for (const QVariant& v : satirlar) {
      // Counted from 1 for the message, so an error in the third line begins with "3. Satır".
      ++no;
      // A refused line is given up before the transaction is rolled back:
      // nothing of it is left to be saved.
      try {
        enterLine(v.toMap());
      } catch (const UserError& e) {
        if (lines.editing()) lines.cancel();
        throw UserError(QStringLiteral("%1. Satır: %2").arg(no).arg(e.message()), e.caption());
      } catch (const Abort&) {
        if (lines.editing()) lines.cancel();
        throw UserError(QStringLiteral("%1. Satır Kaydedilemedi...!").arg(no), QStringLiteral("Toplu Kayıt"));
      } catch (...) {
        if (lines.editing()) lines.cancel();
        throw;
      }
    }
    t.commit();
  } catch (...) {
    // Edits still open are dropped first, so that showing the earlier voucher does not try to save
    // parts of the failed one.
    if (lines.editing()) lines.cancel();
    if (h.editing()) h.cancel();
    show(before);
    throw;
  }
  show(before);
  return key;
}

// Collects all numbers before any voucher is touched. The callers open and rewrite vouchers one
// after another, which should not happen while this query is still being read.
std::vector<qint64> Cari_Fisi::vouchersOfKind() {
  std::vector<qint64> keys;
  QSqlQuery& q = c_.run(QStringLiteral("Select Kayit_No From TahsilatMak Where Islem_Turu=:t Order By Kayit_No"),
                        {{QStringLiteral("t"), kind()}});
  while (q.next()) keys.push_back(q.value(0).toLongLong());
  c_.release(q);
  return keys;
}

// Saves each line of each voucher of the kind again, so that rates, amounts, movements and entries
// are worked out anew. Each voucher has its own transaction: if one is refused the run stops there
// with its number in the message, and the vouchers done before it stay saved.
void Cari_Fisi::Kayitlari_Gozden_Gecir() {
  Dataset& lines = TableTahsilat_Alt;
  leaveEditing();
  const qint64 before = kayitNo();
  for (const qint64 key : vouchersOfKind()) {
    try {
      Transaction t(c_);
      show(key);
      {
        QScopedValueRollback<bool> toplu(s_->toplu, true);
        lines.close();
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
          // Opened and posted without a change of its own; the work is done by the hooks around
          // the post.
          EditScope row(lines);
          row.post();
        }
      }
      // Placed after the block that holds the flag. Inside it this call would return at once, and
      // the voucher would keep its old total and entries.
      Toplam_Guncelle();
      t.commit();
    } catch (const UserError& e) {
      show(before);
      throw UserError(QStringLiteral("%1 Numaralı Fiş: %2").arg(key).arg(e.message()), e.caption());
    } catch (...) {
      show(before);
      throw;
    }
  }
  show(before);
}

// Replaces entries once filed under a line's number with entries filed under the voucher's number.
// Only the chosen kind is treated, and an edit in progress is settled first.
void Cari_Fisi::Eski_Muhasebe_Kayitlari_Sil() {
  leaveEditing();
  const QString tur = kind();
  const std::vector<qint64> keys = vouchersOfKind();
  // Every line's own accounting voucher goes first: a line's number may be
  // the number of another voucher of the kind, whose accounting lines are
  // written only after.
  for (const qint64 key : keys) {
    // The codes are copied out first, so the query is closed when the deletes begin.
    std::vector<std::tuple<qint64, QString, QString>> codes;
    QSqlQuery& q = c_.run(
        QStringLiteral("Select Kayit_No, Muhasebe_Kodu, Krs_Muhs_Kodu From Taksilat_Alt Where Makbuz_No=:n Order By "
                       "Kayit_No"),
        {{QStringLiteral("n"), key}});
    while (q.next()) codes.emplace_back(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString());
    c_.release(q);
    Transaction t(c_);
    for (const auto& [satir, borc, alacak] : codes) {
      if (!borc.isEmpty()) DataModule2->Fis_Satir_Sil(int(satir), tur, borc, kDebitLine());
      if (!alacak.isEmpty()) DataModule2->Fis_Satir_Sil(int(satir), tur, alacak, kCreditLine());
    }
    t.commit();
  }
  for (const qint64 key : keys) {
    // One transaction per voucher, so a failure takes back only the voucher being written and
    // keeps those already done.
    Transaction t(c_);
    writeAccounting(key);
    t.commit();
  }
}

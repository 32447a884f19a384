// Accounting vouchers behind the postings of the documents.
//
// A document keeps one voucher: the Fis_Ana row of its kind and record
// number (Balmo_Islem_Turu, Balmo_Kayit_No), with one Fis_Alt line per
// account code and line kind (Kod, Tip_Kod). Windows never edit vouchers
// themselves: they call Fis_Satir_Yaz, Fis_Satir_Sil and
// Fis_Satir_Kod_Degistir, which write through DataModule1's ADOQueryMuh_Ana
// and ADOQueryMuh_Alt. The events of those two datasets keep the header's
// Borc and Alacak equal to the sums of its lines, delete a header that loses
// its last line and keep the journal numbers (Islem_Kayit_No) running from 1
// without gaps in date order.
//
// Each routine is one transaction: header, numbering, line and totals are
// saved together or not at all. Every writer of Fis_Ana takes the journal
// lock first, so the numbering reads of two workstations never overlap and
// no number is given twice or lost.
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/Hooks.h"
#include "data/Rules.h"

namespace {

// Key of the transaction-scoped PostgreSQL lock that serialises voucher
// writers; the second key is the company's schema.
constexpr int kJournalLockKey = 7406530;

const QString kAltSql = QStringLiteral("Select * From Fis_Alt Where Islem_no=:Kayit_No");
const QString kAnaSql = QStringLiteral("Select * From Fis_Ana Where Kayit_no=:Kayit_no");
// A document's voucher: the first of its kind and record number.
const QString kByDocumentSql = QStringLiteral(
    "Select * From Fis_Ana Where Balmo_Islem_Turu=:Balmo_Islem_Turu and Balmo_Kayit_No=:Balmo_Kayit_No "
    "Order By Kayit_No LIMIT 1");

bool hasRow(const Dataset& d) { return d.active() && !d.isEmpty(); }

// The connection whose running transaction holds the journal lock (on
// PostgreSQL), and that transaction's number.
thread_local const Connection* journalHolder = nullptr;
thread_local quint64 journalHeldIn = 0;

bool journalHeld(const Connection& c) {
  if (c.transactionDepth() == 0) return false;
  return c.engine() != Engine::PostgreSQL || (journalHolder == &c && journalHeldIn == c.transactionNumber());
}

// The transaction in which ADOQueryMuh_Alt was last opened holding the
// journal lock (0: opened otherwise), and the voucher whose lines it read:
// the header it follows (whose Kayit_No its parameter takes), every row
// read on it.
quint64 linesReadIn = 0;
qint64 linesReadFor = 0;

// The sum of the values, when every order and way of adding them (one by
// one, or compensated) gives the same double: at most two of them not 0 (a
// single addition, rounded once), or all of them whole multiples of one
// power of two with their magnitudes together within the 53 bits a double
// holds exactly, so that every partial sum is exact. Empty when neither
// holds (or the sum is a zero that might carry a sign).
std::optional<double> orderFreeSum(const std::vector<double>& values) {
  std::vector<double> nonZero;
  bool negativeZero = false;
  for (const double v : values) {
    if (!std::isfinite(v)) return std::nullopt;
    if (v != 0)
      nonZero.push_back(v);
    else
      negativeZero = negativeZero || std::signbit(v);
  }
  if (nonZero.empty()) return negativeZero ? std::nullopt : std::optional<double>(0.0);
  if (nonZero.size() == 1) return nonZero[0];
  if (nonZero.size() == 2) {
    const double sum = nonZero[0] + nonZero[1];
    if (sum == 0) return std::nullopt;
    return sum;
  }
  struct Part {
    qint64 mantissa;  // odd, or 0
    int exponent;
  };
  std::vector<Part> parts;
  int lowest = std::numeric_limits<int>::max();
  for (const double v : values) {
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0) {
      if (std::signbit(v)) return std::nullopt;
      continue;
    }
    int e = 0;
    qint64 m = qint64(std::ldexp(std::frexp(v, &e), 53));
    e -= 53;
    while ((m & 1) == 0) m /= 2, ++e;
    parts.push_back({m, e});
    lowest = std::min(lowest, e);
  }
  if (parts.empty()) return 0.0;
  constexpr qint64 kLimit = qint64(1) << 53;
  qint64 magnitude = 0, units = 0;
  for (const Part& p : parts) {
    const int shift = p.exponent - lowest;
    if (shift > 53) return std::nullopt;
    const qint64 a = p.mantissa < 0 ? -p.mantissa : p.mantissa;
    if (a >= (kLimit >> shift)) return std::nullopt;
    magnitude += a << shift;
    if (magnitude >= kLimit) return std::nullopt;
    units += p.mantissa * (qint64(1) << shift);
  }
  if (units == 0) return std::nullopt;
  return std::ldexp(double(units), lowest);
}

// The header being saved is a new one (from its before-save to its
// after-save).
bool headerInserted = false;

// While a batch of lines is written, the header's totals wait for its end.
int totalsDeferred = 0;
bool totalsPending = false;

// While a parameter link is paused, the detail does not follow its master;
// the link comes back when the pause ends.
class LinkPause {
 public:
  LinkPause(Dataset& detail, Dataset& master) : detail_(detail), master_(master) { detail_.clearMasterLink(); }
  ~LinkPause() { detail_.setParamsFrom(&master_); }
  LinkPause(const LinkPause&) = delete;
  LinkPause& operator=(const LinkPause&) = delete;

 private:
  Dataset& detail_;
  Dataset& master_;
};

// One change of a voucher: a transaction holding the journal lock. Left
// without finish(), the datasets drop what they show (the rows the rollback
// took away) and the transaction is rolled back.
class VoucherWrite {
 public:
  explicit VoucherWrite(Connection& c) : t_(c) { TDataModule1::lockJournal(c); }
  ~VoucherWrite() {
    if (finished_) return;
    for (Dataset* d : {&DataModule1->ADOQueryMuh_Alt, &DataModule1->ADOQueryMuh_Ana}) {
      try {
        if (d->editing()) d->cancel();
        d->close();
      } catch (...) {
      }
    }
  }
  VoucherWrite(const VoucherWrite&) = delete;
  VoucherWrite& operator=(const VoucherWrite&) = delete;
  void finish() {
    t_.commit();
    finished_ = true;
  }

 private:
  Transaction t_;
  bool finished_ = false;
};

// Points ADOQueryMuh_Ana at the document's voucher; whether there is one.
// Its after-open event brings the voucher's lines into ADOQueryMuh_Alt.
bool findVoucher(int kayitNo, const QString& tur) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  // Read once in a transaction: every later write of it in the same
  // transaction goes through these two datasets (the journal lock keeps
  // other workstations out), so they show the voucher as it stands.
  static bool okundu = false;
  if (okundu && hasRow(ana) && DataModule1->ADOQueryMuh_Alt.active() && !ana.editing() &&
      textOf(ana, L("Balmo_Islem_Turu")) == tur && valueOf(ana, L("Balmo_Kayit_No")).toLongLong() == kayitNo)
    return true;
  Connection& c = DataModule1->ADOZNT;
  if (!okundu && c.transactionDepth() > 0) {
    okundu = true;
    const auto unut = [] { okundu = false; };
    c.whenTransactionEnds(unut, unut);
  }
  // The lines are read once, by the header's after-open, not again for
  // each step of the header's reopening.
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  if (!alt.editing()) alt.close();
  // The header is read by the document's key, and stays on its row when it
  // is saved (its after-save); its after-open reads its lines.
  ana.setSql(kByDocumentSql);
  ana.setParam(QStringLiteral("Balmo_Islem_Turu"), tur);
  ana.setParam(QStringLiteral("Balmo_Kayit_No"), kayitNo);
  ana.open();
  // None yet: the dataset stands empty, ready for the header to be appended.
  return !ana.isEmpty();
}

// A code folded to one case, the dotted and dotless i's taken for one
// letter: codes the database's comparison (Turkish, without case) takes for
// one fold alike here; a few it tells apart do too, and are left to it.
QString folded(const QString& s) {
  QString out = s;
  out.replace(QChar(0x130), QLatin1Char('i'))
      .replace(QChar(0x131), QLatin1Char('i'))
      .replace(QLatin1Char('I'), QLatin1Char('i'));
  return out.toLower();
}

// The row of ADOQueryMuh_Alt that holds the voucher's line of the code and
// kind: ADOQueryMuh_Alt holds every line of the voucher in ADOQueryMuh_Ana
// (its lines are read with the header and every write of them goes through
// it). -1: no line of the voucher can match; -2: the database must decide
// (the lines shown are another voucher's, or a code matches only in another
// case).
int lineRow(const QString& kod, const QString& tipKod) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  if (!alt.active() || alt.isEmpty() || alt.editing()) return -2;
  int iNo = -1, iKod = -1, iTip = -1, iKayit = -1;
  for (Field* f : alt.fields()) {
    const QString ad = f->fieldName();
    if (ad.compare(QLatin1String("Islem_No"), Qt::CaseInsensitive) == 0) iNo = f->index();
    if (ad.compare(QLatin1String("Kod"), Qt::CaseInsensitive) == 0) iKod = f->index();
    if (ad.compare(QLatin1String("Tip_Kod"), Qt::CaseInsensitive) == 0) iTip = f->index();
    if (ad.compare(QLatin1String("Kayit_no"), Qt::CaseInsensitive) == 0) iKayit = f->index();
  }
  if (iNo < 0 || iKod < 0 || iTip < 0 || iKayit < 0) return -2;
  const qint64 voucher = valueOf(ana, L("Kayit_No")).toLongLong();
  const QString k = folded(kod), t = folded(tipKod);
  int found = -1;
  qint64 foundKey = 0;
  for (int row = 0; row < alt.recordCount(); ++row) {
    if (alt.valueAt(row, iNo).toLongLong() != voucher) return -2;
    if (folded(alt.valueAt(row, iKod).toString()) != k || folded(alt.valueAt(row, iTip).toString()) != t) continue;
    if (alt.valueAt(row, iKod).toString() != kod || alt.valueAt(row, iTip).toString() != tipKod) return -2;
    const qint64 key = alt.valueAt(row, iKayit).toLongLong();
    if (found < 0 || key < foundKey) found = row, foundKey = key;
  }
  return found;
}

// Moves ADOQueryMuh_Alt to the current voucher's line of the code and line
// kind; whether there is one. The database compares the codes, so they match
// as the unique line of the voucher does.
bool findLine(const QString& kod, const QString& tipKod) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  if (!hasRow(ana)) return false;
  if (const int row = lineRow(kod, tipKod); row != -2) {
    if (row < 0) return false;
    alt.setRecNo(row + 1);
    return true;
  }
  const QVariant no = DataModule1->ADOZNT.scalar(
      QStringLiteral("Select Kayit_no From Fis_Alt Where Islem_No=:Kayit_No and Kod=:Kod and Tip_Kod=:Tip_Kod "
                     "Order By Kayit_no LIMIT 1"),
      {{QStringLiteral("Kayit_No"), valueOf(ana, L("Kayit_No"))},
       {QStringLiteral("Kod"), kod},
       {QStringLiteral("Tip_Kod"), tipKod}});
  if (!no.isValid()) return false;
  if (!alt.active()) alt.open();
  return alt.locate(QStringLiteral("Kayit_no"), no.toLongLong());
}

// The chart of accounts' row of a code, in TableKart_Ara; whether there is one.
bool findAccount(const QString& kod) {
  Dataset& kart = DataModule1->TableKart_Ara;
  kart.setSql(QStringLiteral("Select * From Fis_Kodl Where Kod=:Kod LIMIT 1"));
  kart.setParam(QStringLiteral("Kod"), kod);
  kart.open();
  return !kart.isEmpty();
}

// The chart's code and name of an account.
struct Account {
  QVariant kod, adi;
};

// The chart's rows of the codes one voucher write may name (each line's
// code and its three-character root), read with one statement when the
// first line that changes needs them: a write that changes no line reads
// none. A code is matched as the database matches it ("Kod=:Kod LIMIT 1"):
// the one row whose code folds alike and is spelt the same is its row; no
// row folding alike, no row; anything else (another spelling, two rows) is
// left to the database, which is asked for that code alone.
class Chart {
 public:
  void expect(const QString& kod) {
    for (const QString& k : {kod, kod.left(3)})
      if (!codes_.contains(k)) codes_ << k;
  }

  std::optional<Account> find(const QString& kod) {
    if (codes_.contains(kod)) {
      if (!read_) read();
      const QString k = folded(kod);
      const Account* found = nullptr;
      int alike = 0;
      for (const Account& a : rows_) {
        if (folded(a.kod.toString()) != k) continue;
        ++alike;
        if (a.kod.toString() == kod) found = &a;
      }
      if (alike == 0) return std::nullopt;
      if (alike == 1 && found) return *found;
    }
    Dataset& kart = DataModule1->TableKart_Ara;
    if (!findAccount(kod)) return std::nullopt;
    return Account{valueOf(kart, L("Kod")), valueOf(kart, L("Kod_Adi"))};
  }

 private:
  void read() {
    SqlParams params;
    QStringList marks;
    for (const QString& k : codes_) {
      marks << QStringLiteral(":Kod%1").arg(marks.size());
      params.push_back({marks.last().mid(1), k});
    }
    for (const QVector<QVariant>& row : DataModule1->ADOZNT.rowsOnce(
             QStringLiteral("Select Kod, Kod_Adi From Fis_Kodl Where Kod In (%1)").arg(marks.join(QLatin1Char(','))),
             params))
      rows_.push_back({row.value(0), row.value(1)});
    read_ = true;
  }

  QStringList codes_;
  bool read_ = false;
  std::vector<Account> rows_;
};

// The line being edited takes the name of its own code, and the code and
// name of its three-character root account. A code that the chart does not
// hold leaves the name empty and is reported: the line is written all the
// same, with the code it was given, so the posting is not lost.
void writeAccount(Dataset& alt, const QString& kod, Chart& chart) {
  if (const std::optional<Account> a = chart.find(kod)) {
    setIfPresent(alt, L("Kod_Adi"), a->adi);
  } else {
    setIfPresent(alt, L("Kod_Adi"), QVariant());
    notice(QStringLiteral("%1 Kodlu Hesap Hesap Planında Bulunamadı; Fiş Satırı Hesap Adı Olmadan "
                                    "Yazıldı...!")
                         .arg(kod),
                     QStringLiteral("Muhasebe Kodu"), 3);
  }
  if (const std::optional<Account> kok = chart.find(kod.left(3))) {
    setIfPresent(alt, L("Islem_Turu"), kok->adi);
    setIfPresent(alt, L("Fis_Kok"), kok->kod);
  }
}

// ---------------------------------------------------------------------------
// Header events

void ADOQueryMuh_AnaAfterOpen(TDataModule1& m, Dataset& dataSet) {
  // A line being created (whose new-record event saves the header) keeps
  // its place; otherwise the lines follow the header.
  if (dataSet.isEmpty() || m.ADOQueryMuh_Alt.editing()) return;
  m.ADOQueryMuh_Alt.close();
  m.ADOQueryMuh_Alt.open();
}

void ADOQueryMuh_AnaBeforePost(TDataModule1& m, Dataset& dataSet) {
  headerInserted = dataSet.state() == DatasetState::Insert;
  TDataModule1::lockJournal(m.ADOZNT);
  Field& dateField = dataSet.field(QStringLiteral("Tarih"));
  const QDateTime tarih = dateField.asDateTime();
  if (dataSet.state() == DatasetState::Insert) {
    m.Yevmiye_No_Ver(0, QStringLiteral("Yeni"), 0, tarih);
  } else if (tarih != dateField.oldValue().toDateTime()) {
    m.Yevmiye_No_Ver(int(dataSet.field(QStringLiteral("Kayit_No")).asInteger()), QStringLiteral("Edit"),
                     qRound(dataSet.field(QStringLiteral("Islem_Kayit_No")).asFloat()), tarih);
  }
}

void ADOQueryMuh_AnaAfterPost(TDataModule1& m, Dataset& dataSet) {
  const QVariant kayitNo = valueOf(dataSet, L("Kayit_No"));
  // A header saved again (its totals after each line) is on its own row
  // already, with its lines: read by its key, or found by its document as
  // the document's first voucher (not one just appended).
  const bool inserted = std::exchange(headerInserted, false);
  if (dataSet.sql() == kAnaSql && dataSet.param(QStringLiteral("Kayit_no")).toLongLong() == kayitNo.toLongLong())
    return;
  if (!inserted && dataSet.sql() == kByDocumentSql &&
      textOf(dataSet, L("Balmo_Islem_Turu")) == dataSet.param(QStringLiteral("Balmo_Islem_Turu")).toString() &&
      valueOf(dataSet, L("Balmo_Kayit_No")).toLongLong() ==
          dataSet.param(QStringLiteral("Balmo_Kayit_No")).toLongLong())
    return;
  if (!m.ADOQueryMuh_Alt.editing()) m.ADOQueryMuh_Alt.close();
  dataSet.setSql(kAnaSql);
  dataSet.setParam(QStringLiteral("Kayit_no"), kayitNo);
  dataSet.open();
}

void ADOQueryMuh_AnaBeforeDelete(TDataModule1& m, Dataset& dataSet) {
  m.Yevmiye_No_Ver(int(dataSet.field(QStringLiteral("Kayit_No")).asInteger()), QStringLiteral("Sil"),
                   qRound(dataSet.field(QStringLiteral("Islem_Kayit_No")).asFloat()),
                   dataSet.field(QStringLiteral("Tarih")).asDateTime());
}

// ---------------------------------------------------------------------------
// Line events

void ADOQueryMuh_AltNewRecord(TDataModule1& m, Dataset& dataSet) {
  Dataset& ana = m.ADOQueryMuh_Ana;
  if (ana.editing()) {
    // The header is saved first; while it is, the lines do not follow it,
    // so the line being created stays.
    LinkPause pause(dataSet, ana);
    ana.post();
  }
  if (ana.editing()) abortOperation();
  setIfPresent(dataSet, L("Islem_No"), hasRow(ana) ? valueOf(ana, L("Kayit_No")) : QVariant());
  for (const char* name : {"Borc", "Alacak", "YTL_Borc", "YTL_Alacak"}) setIfPresent(dataSet, QLatin1String(name), 0);
  setIfPresent(dataSet, L("Doviz"), QStringLiteral("TL"));
}

void ADOQueryMuh_AltBeforePost(TDataModule1& m, Dataset& dataSet) {
  if (hasRow(m.ADOQueryMuh_Ana)) setIfPresent(dataSet, L("Islem_No"), valueOf(m.ADOQueryMuh_Ana, L("Kayit_No")));
}

void ADOQueryMuh_AltAfterPost(Dataset&) {
  if (totalsDeferred > 0) {
    totalsPending = true;
    return;
  }
  DataModule2->Fis_Toplam_Hesapla();
}

void ADOQueryMuh_AltAfterDelete(TDataModule1& m, Dataset& dataSet) {
  dataSet.setSql(kAltSql);
  dataSet.open();
  if (!dataSet.isEmpty()) {
    DataModule2->Fis_Toplam_Hesapla();
  } else if (hasRow(m.ADOQueryMuh_Ana)) {
    // A voucher without lines does not stay; its number goes with it.
    m.ADOQueryMuh_Ana.deleteRecord();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Journal numbers

void TDataModule1::lockJournal(Connection& connection) {
  if (connection.transactionDepth() == 0)
    throw DatabaseError(QStringLiteral("Yevmiye kilidi yalnızca bir işlemin (transaction) içinde alınabilir."));
  if (connection.engine() != Engine::PostgreSQL) return;
  // The lock stays held until the transaction ends, so it is taken once per
  // transaction: taken again it would not wait. It goes with a rollback to
  // a savepoint made before it was taken, and so does what is remembered
  // here (the rolled-back part's follow-ups run).
  if (journalHeld(connection)) return;
  connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))").arg(kJournalLockKey));
  journalHolder = &connection;
  journalHeldIn = connection.transactionNumber();
  const auto forget = [] {
    journalHolder = nullptr;
    journalHeldIn = 0;
  };
  connection.whenTransactionEnds(forget, forget);
}

int TDataModule1::Yevmiye_No_Ver(Connection& c, int kayitNo, const QString& mod, int no, const QDateTime& tarih) {
  const bool yeni = mod == QLatin1String("Yeni");
  const bool sil = mod == QLatin1String("Sil");
  if (!yeni && !sil && mod != QLatin1String("Edit"))
    throw DatabaseError(QStringLiteral("Yevmiye numarası için bilinmeyen işlem: %1").arg(mod));

  Transaction t(c);
  lockJournal(c);
  // The number the voucher holds now: another workstation may have moved
  // it since this one read the voucher.
  if (!yeni && kayitNo != 0) {
    const QVariant current = c.scalar(QStringLiteral("Select Islem_Kayit_No From Fis_Ana Where Kayit_No=:Kayit_No"),
                                      {{QStringLiteral("Kayit_No"), kayitNo}});
    if (current.isValid()) no = qRound(current.toDouble());
  }

  if (sil) {
    // A voucher that never had a number leaves the others as they are.
    if (no > 0)
      c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No-1 Where Islem_Kayit_No>:Islem_Kayit_No1"),
             {{QStringLiteral("Islem_Kayit_No1"), no}});
    t.commit();
    return 0;
  }

  if (!tarih.isValid())
    throw DatabaseError(QStringLiteral("Muhasebe fişinin tarihi boş: yevmiye numarası verilemez."));
  const SqlParams byDate{{QStringLiteral("Tarih"), tarih}};
  const bool laterExists =
      c.scalar(QStringLiteral("Select Islem_Kayit_No From Fis_Ana Where Tarih>:Tarih LIMIT 1"), byDate).isValid();
  // The first number after every voucher dated up to the date; the voucher
  // being moved still counts with its old date.
  const int b =
      qRound(c.scalar(QStringLiteral("Select Max(Islem_Kayit_No) As Max_Yev_No From Fis_Ana Where Tarih<=:Tarih"),
                      byDate)
                 .toDouble()) +
      1;

  int result = no;
  if (yeni || no <= 0) {
    // A new voucher (or one without a number yet) goes in after its date.
    if (laterExists)
      c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No+1 Where Islem_Kayit_No>=:Islem_Kayit_No"),
             {{QStringLiteral("Islem_Kayit_No"), b}});
    result = b;
  } else if (no < b) {
    // Moving later: the vouchers between close the gap it leaves.
    c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No-1 Where Islem_Kayit_No>:Islem_Kayit_No1 "
                          "and Islem_Kayit_No<:Islem_Kayit_No2"),
           {{QStringLiteral("Islem_Kayit_No1"), no}, {QStringLiteral("Islem_Kayit_No2"), b}});
    result = b - 1;
  } else if (b < no) {
    // Moving earlier: the vouchers between make room.
    c.exec(QStringLiteral("Update Fis_Ana Set Islem_Kayit_No=Islem_Kayit_No+1 Where Islem_Kayit_No>=:Islem_Kayit_No1 "
                          "and Islem_Kayit_No<:Islem_Kayit_No2"),
           {{QStringLiteral("Islem_Kayit_No1"), b}, {QStringLiteral("Islem_Kayit_No2"), no}});
    result = b;
  }
  t.commit();
  return result;
}

int TDataModule1::Yevmiye_No_Ver(int kayitNo, const QString& mod, int no, const QDateTime& tarih) {
  const int result = Yevmiye_No_Ver(ADOZNT, kayitNo, mod, no, tarih);
  if (mod != QLatin1String("Sil") && ADOQueryMuh_Ana.editing())
    setIfPresent(ADOQueryMuh_Ana, L("Islem_Kayit_No"), result);
  return result;
}

// ---------------------------------------------------------------------------
// Import files

void TDataModule1::Ithalat_Fis_Yaz() {
  Dataset& importFile = ADOQueryIthalat_Ana;
  // A file not saved yet has no record number to key its voucher by.
  if (!hasRow(importFile) || importFile.state() == DatasetState::Insert ||
      importFile.field(QStringLiteral("Kayit_no")).isNull())
    return;
  const int kayitNo = int(importFile.field(QStringLiteral("Kayit_no")).asInteger());
  const QDateTime tarih = importFile.field(QStringLiteral("Tarih")).asDateTime();

  struct Part {
    const char* sql;
    const char* tipKod;
    bool alacak;
  };
  // Payments are credited with the gross, taxes and expenses debited with
  // the tax and the net; one line per code, rows without a code left out.
  static const Part parts[] = {
      {"Select Sum(Toplam_TLTutar) As TLTutar,Odeme_Tipi_Muh As Kod From Ithalat_Param Where Islem_No=:Kayit_No "
       "and (Odeme_Tipi_Muh<>:Muh_Kod) Group By Odeme_Tipi_Muh Order By Sum(Toplam_TLTutar) NULLS FIRST",
       "ODEME_MUH_KOD", true},
      {"Select Sum(Vergi_Mikt) As TLTutar,Vergi_Muh As Kod From Ithalat_Param Where Islem_No=:Kayit_No "
       "and (Vergi_Muh<>:Muh_Kod) Group By Vergi_Muh Order By Sum(Vergi_Mikt) NULLS FIRST",
       "VERGI_MUH_KOD", false},
      {"Select Sum(Toplam_TLTutar-Vergi_Mikt) As TLTutar,Cari_Muh As Kod From Ithalat_Param Where Islem_No=:Kayit_No "
       "and (Cari_Muh<>:Muh_Kod) Group By Cari_Muh Order By Sum(Toplam_TLTutar-Vergi_Mikt) NULLS FIRST",
       "MUH_KOD", false},
  };

  Transaction t(ADOZNT);
  for (const Part& k : parts) {
    QVector<QPair<QString, double>> lines;
    {
      // The work query takes its values here, not from the file's fields.
      LinkPause pause(ADOQueryMuh, importFile);
      ADOQueryMuh.setSql(QString::fromLatin1(k.sql));
      ADOQueryMuh.setParam(QStringLiteral("Kayit_No"), kayitNo);
      ADOQueryMuh.setParam(QStringLiteral("Muh_Kod"), QStringLiteral(""));
      ADOQueryMuh.open();
      for (ADOQueryMuh.first(); !ADOQueryMuh.eof(); ADOQueryMuh.next())
        lines.append({ADOQueryMuh.field(QStringLiteral("Kod")).asString(),
                         ADOQueryMuh.field(QStringLiteral("TLTutar")).asFloat()});
      ADOQueryMuh.close();
    }
    for (const auto& [kod, tutar] : lines) {
      // A code whose rows sum to 0 has no line: one left from before goes.
      if (tutar < 0) continue;
      DataModule2->Fis_Satir_Yaz(kayitNo, QStringLiteral("Ithalat Dosyasi"), tarih, QStringLiteral("Mahsup"), kod,
                                 k.alacak ? 0 : tutar, k.alacak ? tutar : 0, QStringLiteral("TL"),
                                 QString::fromLatin1(k.tipKod), QStringLiteral("Ithalat Dosyasi"));
    }
  }
  t.commit();
}

// ---------------------------------------------------------------------------
// Voucher lines of a document

namespace {

// One line written inside a voucher write: deleted when it posts nothing,
// left alone when it holds the values already.
void writeLine(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& islemTuru, const Fis_Satiri& s,
               Chart& chart) {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  if (s.borc == 0 && s.alacak == 0) {
    // Nothing to post: the line goes, and with the last line the voucher.
    if (findVoucher(kayitNo, tur) && findLine(s.kod, s.tipKod)) alt.deleteRecord();
    return;
  }

  // A document's save writes every line of its voucher again: a header or
  // line that already holds the values is left as it is, so that its
  // events do not sum and number the voucher for nothing. (A renamed chart
  // account renames its lines itself.)
  const bool voucherFound = findVoucher(kayitNo, tur);
  const bool headerSame = voucherFound && valueOf(ana, L("Tarih")).toDateTime() == tarih &&
                          textOf(ana, L("Islem_Turu")) == islemTuru;
  if (!headerSame) {
    EditScope header(ana, voucherFound ? EditScope::Edit : EditScope::Append);
    if (!voucherFound) {
      setIfPresent(ana, L("Balmo_Islem_Turu"), tur);
      setIfPresent(ana, L("Balmo_Kayit_No"), kayitNo);
    }
    setIfPresent(ana, L("Tarih"), tarih);
    setIfPresent(ana, L("Islem_Turu"), islemTuru);
    header.post();  // numbered by its events, then reopened on its own row with its lines
  }

  const bool lineFound = findLine(s.kod, s.tipKod);
  if (lineFound && numberOf(alt, L("Borc")) == s.borc && numberOf(alt, L("Alacak")) == s.alacak &&
      textOf(alt, L("Aciklama")) == s.aciklama)
    return;
  EditScope line(alt, lineFound ? EditScope::Edit : EditScope::Append);
  if (!lineFound) setIfPresent(alt, L("Kod"), s.kod);
  writeAccount(alt, s.kod, chart);
  setIfPresent(alt, L("Borc"), s.borc);
  setIfPresent(alt, L("Alacak"), s.alacak);
  setIfPresent(alt, L("Tip_Kod"), s.tipKod);
  setIfPresent(alt, L("Aciklama"), s.aciklama);
  line.post();  // the header's totals follow, or wait for the batch's end
}

}  // namespace

bool TDataModule2::Fis_Satir_Yaz(int kayitNo, const QString& tur, const QDateTime& tarih, const QString& islemTuru,
                                 const QString& kod, double borc, double alacak, const QString& /*doviz*/,
                                 const QString& tipKod, const QString& aciklama) {
  Fis_Satirlarini_Yaz(kayitNo, tur, tarih, islemTuru, {Fis_Satiri{kod, tipKod, borc, alacak, aciklama}});
  return false;
}

void TDataModule2::Fis_Satirlarini_Yaz(int kayitNo, const QString& tur, const QDateTime& tarih,
                                       const QString& islemTuru, const std::vector<Fis_Satiri>& satirlar) {
  if (std::none_of(satirlar.begin(), satirlar.end(), [](const Fis_Satiri& s) { return !s.kod.trimmed().isEmpty(); }))
    return;
  VoucherWrite write(DataModule1->ADOZNT);
  Chart chart;
  for (const Fis_Satiri& s : satirlar)
    if (!s.kod.trimmed().isEmpty() && (s.borc != 0 || s.alacak != 0)) chart.expect(s.kod);
  bool sum = false;
  {
    struct Deferral {
      Deferral() { ++totalsDeferred; }
      ~Deferral() {
        if (--totalsDeferred == 0) totalsPending = false;
      }
    } deferral;
    for (const Fis_Satiri& s : satirlar)
      if (!s.kod.trimmed().isEmpty()) writeLine(kayitNo, tur, tarih, islemTuru, s, chart);
    sum = totalsDeferred == 1 && totalsPending;
  }
  if (sum) Fis_Toplam_Hesapla();
  write.finish();
}

void TDataModule2::Fis_Satir_Sil(int kayitNo, const QString& tur, const QString& kod, const QString& tipKod) {
  VoucherWrite write(DataModule1->ADOZNT);
  if (findVoucher(kayitNo, tur) && findLine(kod, tipKod)) DataModule1->ADOQueryMuh_Alt.deleteRecord();
  write.finish();
}

void TDataModule2::Fis_Satir_Kod_Degistir(int kayitNo, const QString& tur, const QString& eskiKod,
                                          const QString& tipKod, const QString& yeniKod) {
  // A line is never written without a code.
  if (yeniKod.trimmed().isEmpty()) return;
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  VoucherWrite write(DataModule1->ADOZNT);
  if (findVoucher(kayitNo, tur) && findLine(eskiKod, tipKod)) {
    EditScope line(alt);
    setIfPresent(alt, L("Kod"), yeniKod);
    Chart chart;
    chart.expect(yeniKod);
    writeAccount(alt, yeniKod, chart);
    line.post();
  }
  write.finish();
}

namespace {

// Sum(Borc) and Sum(Alacak) of the voucher's lines from the rows of
// ADOQueryMuh_Alt, when they are provably every line of it as the database
// would sum them: read in this transaction holding the journal lock (a
// voucher is written by its document's save, under the document's lock and
// the journal lock, every write of its lines through these datasets), on
// the voucher's key, and sums that come out the same in any order.
std::optional<std::pair<double, double>> sumsFromRows(Dataset& ana) {
  Dataset& alt = DataModule1->ADOQueryMuh_Alt;
  Connection& c = DataModule1->ADOZNT;
  if (!alt.active() || alt.editing() || alt.isEmpty() || alt.sql() != kAltSql || !journalHeld(c) ||
      linesReadIn != c.transactionNumber())
    return std::nullopt;
  const qint64 voucher = valueOf(ana, L("Kayit_No")).toLongLong();
  if (voucher == 0 || linesReadFor != voucher) return std::nullopt;
  int iNo = -1, iBorc = -1, iAlacak = -1;
  for (Field* f : alt.fields()) {
    const QString ad = f->fieldName();
    if (ad.compare(QLatin1String("Islem_No"), Qt::CaseInsensitive) == 0) iNo = f->index();
    if (ad.compare(QLatin1String("Borc"), Qt::CaseInsensitive) == 0) iBorc = f->index();
    if (ad.compare(QLatin1String("Alacak"), Qt::CaseInsensitive) == 0) iAlacak = f->index();
  }
  if (iNo < 0 || iBorc < 0 || iAlacak < 0) return std::nullopt;
  std::vector<double> borc, alacak;
  for (int row = 0; row < alt.recordCount(); ++row) {
    if (alt.valueAt(row, iNo).toLongLong() != voucher) return std::nullopt;
    // A NULL is left out of the sum, as the database leaves it.
    if (const QVariant b = alt.valueAt(row, iBorc); !b.isNull()) borc.push_back(b.toDouble());
    if (const QVariant a = alt.valueAt(row, iAlacak); !a.isNull()) alacak.push_back(a.toDouble());
  }
  const std::optional<double> b = orderFreeSum(borc), a = orderFreeSum(alacak);
  if (!b || !a) return std::nullopt;
  return std::pair{*b, *a};
}

}  // namespace

void TDataModule2::Fis_Toplam_Hesapla() {
  Dataset& ana = DataModule1->ADOQueryMuh_Ana;
  if (!hasRow(ana)) return;
  Connection& c = DataModule1->ADOZNT;
  double borc = 0, alacak = 0;
  if (const auto sums = sumsFromRows(ana)) {
    std::tie(borc, alacak) = *sums;
  } else {
    QSqlQuery& q =
        c.run(QStringLiteral("Select Sum(Borc) As Borc,Sum(Alacak) As Alacak From Fis_Alt Where Islem_No=:Islem_no"),
              {{QStringLiteral("Islem_no"), valueOf(ana, L("Kayit_No"))}});
    if (q.next()) {
      borc = q.value(0).toDouble();
      alacak = q.value(1).toDouble();
    }
    c.release(q);
  }
  EditScope header(ana);
  setIfPresent(ana, L("Borc"), borc);
  setIfPresent(ana, L("Alacak"), alacak);
  header.post();
}

void wireVoucherRules(TDataModule1& m) {
  m.ADOQueryMuh_Ana.afterOpen = [&m](Dataset& d) { ADOQueryMuh_AnaAfterOpen(m, d); };
  m.ADOQueryMuh_Ana.beforePost = [&m](Dataset& d) { ADOQueryMuh_AnaBeforePost(m, d); };
  m.ADOQueryMuh_Ana.afterPost = [&m](Dataset& d) { ADOQueryMuh_AnaAfterPost(m, d); };
  m.ADOQueryMuh_Ana.beforeDelete = [&m](Dataset& d) { ADOQueryMuh_AnaBeforeDelete(m, d); };
  m.ADOQueryMuh_Alt.onNewRecord = [&m](Dataset& d) { ADOQueryMuh_AltNewRecord(m, d); };
  m.ADOQueryMuh_Alt.beforePost = [&m](Dataset& d) { ADOQueryMuh_AltBeforePost(m, d); };
  m.ADOQueryMuh_Alt.afterPost = ADOQueryMuh_AltAfterPost;
  m.ADOQueryMuh_Alt.afterDelete = [&m](Dataset& d) { ADOQueryMuh_AltAfterDelete(m, d); };
  m.ADOQueryMuh_Alt.afterOpen = [&m](Dataset& d) {
    linesReadIn = journalHeld(m.ADOZNT) ? m.ADOZNT.transactionNumber() : 0;
    linesReadFor = 0;
    if (!hasRow(m.ADOQueryMuh_Ana) || d.sql() != kAltSql) return;
    const qint64 voucher = valueOf(m.ADOQueryMuh_Ana, L("Kayit_No")).toLongLong();
    const Field* no = d.findField(QStringLiteral("Islem_No"));
    if (!no && !d.isEmpty()) return;
    for (int row = 0; row < d.recordCount(); ++row)
      if (d.valueAt(row, no->index()).toLongLong() != voucher) return;
    linesReadFor = voucher;
  };
}

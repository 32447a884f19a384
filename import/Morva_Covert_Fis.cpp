// The slip and voucher jobs of the migration tool: the production system's
// production slips, the year-end balances and the closing stock as stock
// slips written through the slip engine (data/Ticari_Belge.h), and the DOS
// system's account movements as vouchers of 50 lines through the voucher
// window opened unshown by name. One MigrationJob::write per slip or
// voucher: the slip with the stock cards it needs, its lines and their
// postings, or the voucher whole, are kept together or not at all.
//
// Keys in Migration_Keys:
// - production slips (job "production-slips"): "azalt:<Anah>" for the
//   consumption slip of a movement, "artir:<Anah>" for its production slip;
// - year-end balances ("year-end-balances"), closing stock
//   ("closing-stock") and vouchers ("dos-vouchers-a", "dos-vouchers-b"):
//   one key per source row written, "<file>:<number>" (the source's file
//   name without its folder, the row's number from 1 in the source's
//   order), all recorded in the transaction of the slip or voucher the row
//   went into (MigrationJob::writeRows). A run again takes only the rows
//   not recorded and makes its slips of 50 lines from them: rows added to
//   the source, or rows passed over before because their card was missing,
//   are written then, and no row twice.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "data/Balmo_Language.h"
#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "data/StockLocks.h"
#include "data/Stok_Fisi.h"
#include "data/Ticari_Belge.h"
#include "import/ImportSource.h"
#include "import/Migration.h"
#include "import/Morva_Covert.h"
#include "import/Morva_Isleri.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/TurkishText.h"
#include "platform/WindowRegistry.h"

namespace {

QString mfsL(const char* s) { return QString::fromUtf8(s); }

// The day the production system's movements are taken from, and the date
// of the year-end balance slips.
const QDate& mfsCarryForwardDate() {
  static const QDate d(2006, 1, 1);
  return d;
}

// The production type of semi-finished goods as Metin_Duzelt gives it from
// the production system's code page 857 text, and the posting profile of
// its production slips.
const QString& mfsSemiFinishedType() {
  static const QString s = mfsL("YARIMAMÜL ÜRETİM");
  return s;
}
const QString& mfsSemiFinishedProfile() {
  static const QString s = mfsL("YARIMAMÜL ÜRETİMİ");
  return s;
}

QString mfsCleaned(const SourceRow& row, const char* column) {
  return TFormMorva_Conv::Metin_Duzelt(row.raw(mfsL(column)));
}

// After a refused slip or voucher: the shared lists it may have added to
// (a posting profile, a stock card, the placeholder customer) are left and
// read again without what the rollback took back.
void mfsReadAgain() {
  TDataModule2& m = *DataModule2;
  for (Dataset* d : {&m.ADOQueryStk_Isl_Tp, &m.TableStok, &m.TableMusteri, &m.TableCariKod})
    if (d->editing()) d->cancel();
  if (m.ADOQueryStk_Isl_Tp.active()) m.ADOQueryStk_Isl_Tp.requery();
  DataModule1->TableStok_Kod.close();
  m.findAllStock(false, mfsL("Top 1 *"));
  m.findAllCustomers(false, mfsL("Top 1 *"));
}

MigrationJob mfsJob(const char* name, const ImportSource& source, const MigrationRun& run) {
  MigrationJob job(mfsL(name), source);
  job.progress = run.progress;
  job.tally = run.tally;
  job.afterRefusal = mfsReadAgain;
  return job;
}

// The rows of the source's one table (a file of one table whose name the
// former system chose).
QList<SourceRow> mfsOnlyTable(const ImportSource& source) {
  const QStringList tables = source.tables();
  if (tables.isEmpty()) throw UserError(mfsL("%1 kaynağında okunacak tablo yok.").arg(source.name()));
  return source.rows(tables.first());
}

// --- stock cards ------------------------------------------------------------

bool mfsStockExists(const QString& code) { return migration::stockCardExists(code); }

void mfsEnsureStock(const QString& code, const QString& name, const QString& group = {}) {
  migration::ensureStockCard(code, name, group);
}

// The card's name (after mfsEnsureStock made it when missing).
QString mfsStockName(const QString& code) {
  if (!mfsStockExists(code)) return {};
  return textOf(DataModule2->TableStok, mfsL("Mal_Adi"));
}

// A card of a produced item (Uretilen_Urun "*" or "True").
bool mfsProduced(Dataset& stock) {
  const QString u = textOf(stock, mfsL("Uretilen_Urun"));
  return u == QLatin1String("*") || u == QLatin1String("True");
}

// --- slips ------------------------------------------------------------------

// One line of a slip: what the source gives; the rest the line's defaults
// and the card's fill.
struct MfsLine {
  QString code;
  double quantity = 0;
  std::optional<double> price;
  QString warehouse, group, note;
  QDate date;
  // Run after the line was saved, in the slip's transaction, with the
  // slip and the line's Kayit_No.
  std::function<void(Ticari_Belge&, qint64)> afterSave;
};

// The posting profile added through the shared profile list
// (ADOQueryStk_Isl_Tp) when it is missing; the list is read again after, so
// that a window listing the profiles finds it.
void mfsEnsureProfile(const QString& profile) {
  if (profile.isEmpty()) return;
  Dataset& types = DataModule2->ADOQueryStk_Isl_Tp;
  const QString column = mfsL("Stok_Islem_Tipi");
  types.close();
  types.setSql(mfsL("Select * From Stok_Islem_Tipi"));
  types.setUpdateTable(column);
  types.open();
  for (types.first(); !types.eof(); types.next())
    if (textOf(types, column) == profile) return;
  {
    EditScope row(types, EditScope::Append);
    types.field(column).setValue(profile);
    row.post();
  }
  types.requery();
}

// The line's continuation row (Satis_Alt_Devam, the engine's line-bound
// ADOQuerySatis_ALt_D) with the item the line went into.
void mfsWriteProducedItem(Ticari_Belge& slip, qint64 line, const QString& code, const QString& name, double quantity) {
  Dataset& d = slip.ADOQuerySatis_ALt_D;
  d.close();
  d.setParam(mfsL("Kayit_no"), line);
  d.open();
  EditScope row(d, d.isEmpty() ? EditScope::Append : EditScope::Edit);
  d.field(mfsL("Kayit_no")).setValue(line);
  d.field(mfsL("Uretilen_Urun_Kodu")).setValue(code);
  d.field(mfsL("Uretilen_Urun_Adi")).setValue(name);
  d.field(mfsL("U_Miktar")).setValue(quantity);
  row.post();
}

// A slip of kind `kind` written through the slip engine as the stock slip
// window writes a typed one: the header with the window's own header rules
// (data/Stok_Fisi.h: the defaults of a new slip, no trading partner, the
// totals of each save), then each line as typed (the card's fill, the
// pricing, the stock effect), the header's totals once after the last
// line. Runs inside the caller's transaction. Returns the header's key.
QString mfsWriteSlip(const QString& kind, const QDate& date, const QString& profile, const QList<MfsLine>& lines) {
  Ticari_Belge slip(DataModule1->ADOZNT);
  Dataset& h = slip.TableSatis_Isl_Irs;
  Dataset& s = slip.TableSatis_Alt_Irs;
  h.onNewRecord = [engine = h.onNewRecord](Dataset& d) {
    if (engine) engine(d);
    stock_slip::headerDefaults(d);
  };
  h.beforePost = [&slip, engine = h.beforePost](Dataset& d) {
    if (engine) engine(d);
    stock_slip::headerTotals(slip, d);
  };
  slip.Turu_Ac(kind, mfsL("Order By Kayit_No"), {}, {}, true);
  const QDateTime day(date, QTime(0, 0));
  {
    EditScope header(h, EditScope::Append);
    h.field(mfsL("Tarih")).setValue(day);
    setIfPresent(h, mfsL("Fatura_Tarih"), day);
    if (!profile.isEmpty()) setIfPresent(h, mfsL("Prof_Grubu"), profile);
    header.post();
  }
  const qint64 no = slip.kayitNo();
  if (no <= 0) throw UserError(mfsL("Fiş başlığı kaydedilemedi."));
  {
    // The items of every line locked at once, after the new header and
    // before its first line, in the order every workstation shares.
    QStringList items;
    for (const MfsLine& line : lines) items << line.code;
    lockStockItems(DataModule1->ADOZNT, items);
    Ticari_Belge::Toplu_Satirlar batch(slip);
    for (const MfsLine& line : lines) {
      s.append();
      s.field(mfsL("Mal_Kodu")).setValue(line.code);
      // A rule of the line may give it up on its code (and tell the user):
      // the slip is not written.
      if (!s.editing()) abortOperation();
      s.field(mfsL("Miktar")).setValue(line.quantity);
      if (line.price) s.field(mfsL("Fiyat")).setValue(*line.price);
      if (!line.warehouse.isEmpty()) setIfPresent(s, mfsL("Depo"), line.warehouse);
      if (!line.group.isEmpty()) setIfPresent(s, mfsL("Grup"), line.group);
      if (!line.note.isEmpty()) setIfPresent(s, mfsL("Aciklama2"), line.note);
      if (line.date.isValid()) setIfPresent(s, mfsL("Tarih"), QDateTime(line.date, QTime(0, 0)));
      s.post();
      if (line.afterSave) line.afterSave(slip, s.field(mfsL("Kayit_No")).asInteger());
    }
    batch.yaz();
  }
  return QString::number(no);
}

// --- the production system's movements ------------------------------------

// HARCHILD rows joined to their HARMAIN row (on Anah), movements dated from
// 01.01.2006 on, ordered by Anah (the source's order kept among equals). A
// line's column that its header also has is named with "_1" after it, as
// the joined statement of the production system names it (Adet_1,
// Aciklama_1).
QList<SourceRow> mfsMovements(const ImportSource& source) {
  QHash<QString, SourceRow> headers;
  for (const SourceRow& b : source.rows(mfsL("HARMAIN"))) headers.insert(b.text(mfsL("Anah")).trimmed(), b);
  const auto rawOf = [](const SourceRow& r, const QString& c) {
    return r.value(c).userType() == QMetaType::QString ? r.raw(c) : QByteArray();
  };
  QList<SourceRow> out;
  for (const SourceRow& s : source.rows(mfsL("HARCHILD"))) {
    const auto b = headers.constFind(s.text(mfsL("Anah")).trimmed());
    if (b == headers.constEnd()) continue;
    const QDate date = b->date(mfsL("Tarih"));
    if (!date.isValid() || date < mfsCarryForwardDate()) continue;
    SourceRow row;
    for (const QString& c : b->columns()) row.add(c, b->value(c), rawOf(*b, c));
    for (const QString& c : s.columns()) {
      if (c.compare(QLatin1String("Anah"), Qt::CaseInsensitive) == 0) continue;
      const QString name = row.has(c) ? c + mfsL("_1") : c;
      if (row.has(name)) continue;
      row.add(name, s.value(c), rawOf(s, c));
    }
    out << row;
  }
  std::stable_sort(out.begin(), out.end(), [](const SourceRow& a, const SourceRow& b) {
    const QString x = a.text(mfsL("Anah")).trimmed(), y = b.text(mfsL("Anah")).trimmed();
    bool xs = false, ys = false;
    const double xn = x.toDouble(&xs), yn = y.toDouble(&ys);
    if (xs && ys) return xn < yn;
    return x < y;
  });
  return out;
}

// The source rows a job writes, numbered from 1 in the source's order.
using MfsRows = QList<QPair<int, SourceRow>>;

// A slip or voucher of at most 50 rows, with the keys of its rows.
struct MfsChunk {
  QStringList keys;
  MfsRows lines;
  QString place;  // "satır <first>-<last>"
};

// The rows not recorded by an earlier run, in chunks of 50.
QList<MfsChunk> mfsChunks(MigrationJob& job, const MfsRows& rows) {
  QStringList keys;
  for (const auto& r : rows) keys << job.rowKey(r.first);
  QList<MfsChunk> out;
  for (const QList<int>& chunk : migration::chunkedIndexes(job.pending(keys), 50)) {
    MfsChunk p;
    for (int i : chunk) {
      p.keys << keys[i];
      p.lines << rows[i];
    }
    p.place = mfsL("satır %1-%2").arg(p.lines.first().first).arg(p.lines.last().first);
    out << p;
  }
  return out;
}

// --- vouchers ---------------------------------------------------------------

// The account of the movement: FIRMA_KOD when an account card has it, else
// the placeholder customer "BILINMEZ"'s account, made when missing so that
// the voucher's rules, which refuse a code the register lacks, take the
// line: a new card "BILINMEZ" with the account code "BILINMEZ"; a card
// "BILINMEZ" without an account code gets that code; one with a code of its
// own that the register lacks gets its register row, and that code is used.
QString mfsAccountCode(const QString& firm) {
  TDataModule2& m = *DataModule2;
  if (!firm.isEmpty() && m.Cari_Kod_Bul(firm, true, mfsL("Cari_Kod"))) return firm;
  const QString unknown = mfsL("BILINMEZ");
  if (m.Cari_Kod_Bul(unknown, true, mfsL("Cari_Kod"))) return unknown;
  Dataset& card = m.TableMusteri;
  if (!m.Musteri_Bul(unknown, true, mfsL("Musteri_No"))) {
    m.findAllCustomers(false, mfsL("Top 1 *"));
    EditScope row(card, EditScope::Append);
    card.field(mfsL("Musteri_No")).setValue(unknown);
    card.field(mfsL("Cari_Kod")).setValue(unknown);
    card.field(mfsL("Ad")).setValue(unknown);
    row.post();
    return unknown;
  }
  const QString own = textOf(card, mfsL("Cari_Kod"));
  if (own.isEmpty()) {
    EditScope row(card, EditScope::Edit);
    card.field(mfsL("Cari_Kod")).setValue(unknown);
    row.post();
    return unknown;
  }
  if (!m.Cari_Kod_Bul(own, true, mfsL("Cari_Kod"))) {
    m.Musteri_Bul(unknown, true, mfsL("Musteri_No"));
    m.Musteri_Cari_Kod_Guncelle();
  }
  return own;
}

// A date of the DOS tables: a date value or a "dd.MM.yyyy" text.
QVariant mfsDay(const SourceRow& row, const char* column) {
  const QDate d = row.date(mfsL(column));
  return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

}  // namespace

namespace migration {

int productionSlips(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job = mfsJob("production-slips", source, run);
  const QList<RowGroup> movements =
      groupedBy(mfsMovements(source), [](const SourceRow& r) { return r.text(mfsL("Anah")).trimmed(); });
  const int total = int(movements.size()) * 2;
  int at = 0;

  // Pass 1: what each movement used, as a "Stok Azalt" slip of its rows
  // with a quantity.
  for (const RowGroup& g : movements) {
    job.step(total, ++at);
    QList<SourceRow> lines;
    for (const SourceRow& r : g.rows)
      if (r.number(mfsL("Adet_1")) > 0) lines << r;
    if (lines.isEmpty()) continue;
    job.write(mfsL("azalt:") + g.key, mfsL("Anah %1").arg(g.key), [&] {
      const QString profile = mfsCleaned(lines.first(), "Tipi");
      mfsEnsureProfile(profile);
      QList<MfsLine> slipLines;
      for (const SourceRow& r : lines) {
        const QString group = mfsCleaned(r, "GrupKodu");
        MfsLine s;
        s.code = group + mfsCleaned(r, "ElemanKodu");
        mfsEnsureStock(s.code, r.text(mfsL("ElemanKodu")), group);
        s.quantity = r.number(mfsL("Adet_1"));
        s.group = group;
        s.note = r.text(mfsL("Aciklama_1"));
        if (mfsCleaned(r, "Tipi") == mfsSemiFinishedType()) {
          const QString item = mfsCleaned(r, "YariMamulKodu");
          if (!item.isEmpty()) {
            mfsEnsureStock(item, r.text(mfsL("YariMamulKodu")).trimmed());
            const QString name = mfsStockName(item);
            const double made = r.number(mfsL("Adet"));
            s.afterSave = [item, name, made](Ticari_Belge& slip, qint64 line) {
              mfsWriteProducedItem(slip, line, item, name, made);
            };
          }
        }
        slipLines << s;
      }
      return mfsWriteSlip(Islem_Stok_Azalt, lines.first().date(mfsL("Tarih")), profile, slipLines);
    });
  }

  // Pass 2: what each semi-finished production made, as a "Stok Artır"
  // slip of one line from the movement's first such row.
  for (const RowGroup& g : movements) {
    job.step(total, ++at);
    const SourceRow* first = nullptr;
    for (const SourceRow& r : g.rows)
      if (mfsCleaned(r, "Tipi") == mfsSemiFinishedType() && r.number(mfsL("Adet")) > 0) {
        first = &r;
        break;
      }
    if (!first) continue;
    const SourceRow& r = *first;
    job.write(mfsL("artir:") + g.key, mfsL("Anah %1").arg(g.key), [&] {
      mfsEnsureProfile(mfsSemiFinishedProfile());
      MfsLine s;
      s.code = mfsCleaned(r, "YariMamulKodu");
      if (s.code.isEmpty()) throw UserError(mfsL("Yarımamül kodu boş."));
      mfsEnsureStock(s.code, r.text(mfsL("YariMamulKodu")).trimmed());
      s.quantity = r.number(mfsL("Adet"));
      return mfsWriteSlip(Islem_Stok_Artir, r.date(mfsL("Tarih")), mfsSemiFinishedProfile(), {s});
    });
  }
  return job.written;
}

int yearEndBalances(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job = mfsJob("year-end-balances", source, run);
  const QList<SourceRow> rows = mfsOnlyTable(source);
  MfsRows numbered;
  for (int i = 0; i < rows.size(); ++i) numbered.append({i + 1, rows[i]});
  for (const MfsChunk& p : mfsChunks(job, numbered)) {
    job.writeRows(p.keys, p.place, [&] {
      QList<MfsLine> slipLines;
      for (const auto& [no, r] : p.lines) {
        job.step(int(rows.size()), no);
        const QString group = mfsCleaned(r, "Alan1");
        MfsLine s;
        s.code = group + mfsCleaned(r, "Alan2");
        if (s.code.isEmpty()) throw UserError(mfsL("%1. satırın stok kodu boş.").arg(no));
        mfsEnsureStock(s.code, r.text(mfsL("Alan3")).trimmed(), group);
        s.quantity = r.number(mfsL("Alan4"));
        s.price = r.number(mfsL("Alan5"));
        s.date = mfsCarryForwardDate();
        slipLines << s;
      }
      return mfsWriteSlip(Islem_Devir, mfsCarryForwardDate(), {}, slipLines);
    });
  }
  return job.written;
}

int closingStock(const ImportSource& source, const MigrationRun& run) {
  MigrationJob job = mfsJob("closing-stock", source, run);
  const QList<SourceRow> rows = mfsOnlyTable(source);
  // The rows that make a line: a remainder above 0 of a card that is no
  // produced item; the others start no slip and take no place in one.
  MfsRows kept;
  for (int i = 0; i < rows.size(); ++i) {
    const SourceRow& r = rows[i];
    const QString code = r.text(mfsL("Stok Kodu")).trimmed();
    if (r.number(mfsL("Kalan")) <= 0 || !mfsStockExists(code) || mfsProduced(DataModule2->TableStok)) continue;
    kept.append({i + 1, r});
  }
  const QDate today = QDate::currentDate();
  for (const MfsChunk& p : mfsChunks(job, kept)) {
    job.writeRows(p.keys, p.place, [&] {
      QList<MfsLine> slipLines;
      for (const auto& numberedRow : p.lines) {
        job.step(int(rows.size()), numberedRow.first);
        const SourceRow& r = numberedRow.second;
        MfsLine s;
        s.code = r.text(mfsL("Stok Kodu")).trimmed();
        s.quantity = r.number(mfsL("Kalan"));
        s.warehouse = r.text(mfsL("Depo")).trimmed();
        s.date = today;
        slipLines << s;
      }
      return mfsWriteSlip(Islem_Devir, today, {}, slipLines);
    });
  }
  return job.written;
}

int dosVouchers(const ImportSource& source, const QString& islemTuru, const MigrationRun& run) {
  QString movementType;
  if (islemTuru == Islem_Cari_Borclandir)
    movementType = mfsL("B");
  else if (islemTuru == Islem_Cari_Alacaklandir)
    movementType = mfsL("A");
  else
    throw UserError(mfsL("%1 türünde cari fiş aktarılamaz: \"Cari Alacaklandır\" ya da \"Cari Borçlandır\" seçiniz.")
                        .arg(islemTuru));
  MigrationJob job = mfsJob(movementType == QLatin1String("B") ? "dos-vouchers-b" : "dos-vouchers-a", source, run);
  const QList<SourceRow> rows = source.rows(mfsL("CARI"));
  MfsRows movements;
  for (int i = 0; i < rows.size(); ++i) {
    const SourceRow& r = rows[i];
    if (turkish::toUpper(r.text(mfsL("MTIP")).trimmed()) != movementType || r.number(mfsL("TUTAR")) <= 0) continue;
    movements.append({i + 1, r});
  }
  // The voucher window of the kind, unshown, for every voucher of the run.
  std::unique_ptr<QWidget> window;
  for (const MfsChunk& p : mfsChunks(job, movements)) {
    if (!window) {
      WindowRequest r{mfsL("TFormTahsilatMak")};
      r.kind = islemTuru;
      r.caption = islemTuru;
      r.mode = mfsL("Toplu");
      r.owner = run.owner;
      // A program without the voucher window, or one refusing the kind,
      // says so itself.
      window.reset(windows::create(r));
      if (!window) return job.written;
    }
    job.writeRows(p.keys, p.place, [&] {
      QVariantList lines;
      for (const auto& numberedRow : p.lines) {
        job.step(int(rows.size()), numberedRow.first);
        const SourceRow& r = numberedRow.second;
        QVariantMap line;
        line.insert(mfsL("Car_Kod"), mfsAccountCode(r.text(mfsL("FIRMA_KOD")).trimmed()));
        // The DOS texts cleaned of their code page 857 letters, as the DOS
        // cards' are; the firm's code stays as read.
        line.insert(mfsL("Aciklama"), QString(mfsCleaned(r, "BELGE") + mfsL(" ") + mfsCleaned(r, "ACIKLAMA")));
        line.insert(mfsL("Miktar"), r.number(mfsL("TUTAR")));
        line.insert(mfsL("Doviz"), mfsL("TL"));
        const QVariant date = mfsDay(r, "TARIH");
        if (!date.isNull()) {
          line.insert(mfsL("Tarih"), date);
          const QVariant due = mfsDay(r, "VADE");
          line.insert(mfsL("Vade_Tarihi"), due.isNull() ? date : due);
        }
        lines << line;
      }
      bool done = false;
      if (!QMetaObject::invokeMethod(window.get(), "topluFisYaz", Qt::DirectConnection,
                                     Q_RETURN_ARG(bool, done), Q_ARG(QVariantList, lines)))
        throw UserError(mfsL("Cari fiş penceresi toplu fiş yazamıyor."));
      // The window told the user why it refused; nothing of it was written.
      if (!done) throw UserError(mfsL("Cari fiş yazılmadı."));
      // The voucher this call wrote, as the window reports it.
      qlonglong voucher = 0;
      QMetaObject::invokeMethod(window.get(), "sonTopluFis", Qt::DirectConnection, Q_RETURN_ARG(qlonglong, voucher));
      if (voucher <= 0) throw UserError(mfsL("Cari fiş yazılmadı."));
      return QString::number(voucher);
    });
  }
  return job.written;
}

}  // namespace migration

// The frame every migration job runs in. A job walks the rows of its source
// (import/ImportSource.h), groups them into the cards or documents it
// writes, and hands each one to `MigrationJob::write`:
//
//   MigrationJob job(QStringLiteral("uretim-alis"), source);
//   for (const auto& group : migration::groupedBy(rows, [](const SourceRow& r) { return r.text("FatKod"); }))
//     job.write(group.key, QStringLiteral("FatKod %1").arg(group.key), [&] {
//       ... write the invoice of group.rows ...
//       return QString::number(invoiceNo);     // what the source key became
//     });
//
// Each card or document is written in one transaction of the company
// connection, together with a Migration_Keys row (job, source key, target
// key). A key the job recorded before is passed over, so a job run again
// writes nothing twice, and one stopped halfway goes on where it stopped.
// A refusal takes that one document back whole and ends the job: the job
// throws a UserError that names the job's source row; what was written
// before it stays.
#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "import/ImportSource.h"

class Connection;

// What the jobs of one run wrote and passed over, summed over all of them
// (the tool window says "Bu kaynak daha önce aktarılmış." at the end of a
// run that wrote nothing and passed over recorded keys).
struct MigrationTally {
  int written = 0;  // cards or documents written
  int skipped = 0;  // keys passed over as written before
};

class MigrationJob {
 public:
  // `name` keys the job's rows in Migration_Keys (at most 50 characters).
  MigrationJob(const QString& name, const ImportSource& source);

  const QString& name() const { return name_; }
  const ImportSource& source() const { return source_; }
  Connection& company() const;

  // Called before each row or document with the number of them and the one
  // now in work ("<total>/<at>" on the tool's label); unset: nothing.
  std::function<void(int total, int at)> progress;
  void step(int total, int at) const {
    if (progress) progress(total, at);
  }

  // Where the job also counts what it writes and passes over; unset: only
  // `written` and `skipped` below.
  MigrationTally* tally = nullptr;

  // Run when a card or document was refused, after its transaction took
  // it back and before the refusal goes on: a job reads the shared lists
  // it touched again, so that none lists a row the rollback removed.
  std::function<void()> afterRefusal;

  // The longest source key Migration_Keys holds.
  static constexpr int kKeyLength = 200;
  // A source key as Migration_Keys keeps it: a longer one is cut and ends in
  // "#" and the SHA-1 of the whole key, so two keys that differ only past
  // the cut stay apart. done, write, pending and writeRows take every key
  // through it.
  static QString fitKey(const QString& key);

  // Whether an earlier run of this job wrote `sourceKey`.
  bool done(const QString& sourceKey) const;

  // A source row passed over because its card is here already: counted
  // among the keys passed over when this job wrote it in an earlier run, so
  // that a run again over a source brought over before says so. A card that
  // came from elsewhere is not counted.
  void passOver(const QString& sourceKey);

  // Writes one card or document (see above). `where` names the source row
  // in the refusal ("FatKod 120", "satır 14"). Returns false when the key was
  // written before and nothing ran.
  bool write(const QString& sourceKey, const QString& where, const std::function<QString()>& writeOne);

  // Jobs that write several source rows as one document (a slip or voucher
  // of 50 lines) record each row's own key, so that a run over a source
  // that grew, or over rows another run could not write, takes only the
  // rows not written yet:
  //
  //   const QStringList keys = ...;                 // one per source row
  //   for (const QList<int>& chunk : migration::chunkedIndexes(job.pending(keys), 50))
  //     job.writeRows(keysOf(chunk), where, [&] { ... return slipNo; });
  //
  // pending: the positions in `sourceKeys` of the keys not recorded yet
  // (the others are counted in `skipped`). writeRows: `writeAll` and one
  // Migration_Keys row per key (all with its target key) in one
  // transaction, as `write` does for one key; false when every key was
  // recorded before.
  QList<int> pending(const QStringList& sourceKeys);
  bool writeRows(const QStringList& sourceKeys, const QString& where, const std::function<QString()>& writeAll);

  // A key that names its source row by number within `source`: the
  // source's identity (sourceIdentity), ":", then the number.
  QString rowKey(int rowNumber) const;

  // The source as its keys name it: a file or folder by its full path
  // (absolute, cleaned, without a trailing "/"), so that another folder's
  // file of the same name is a source of its own; a catalogue by its name
  // ("server/catalogue") as the source gives it.
  QString sourceIdentity() const;

  // Whether this job found every key of the source recorded and wrote
  // nothing (the tool window tells the user so for a whole run, from the
  // run's MigrationTally).
  bool alreadyMigrated() const { return written == 0 && skipped > 0; }

  int written = 0;  // cards or documents this run wrote
  int skipped = 0;  // keys passed over as written before

 private:
  QString name_;
  const ImportSource& source_;
};

namespace migration {

// Rows of one key, in the source's order.
struct RowGroup {
  QString key;
  QList<SourceRow> rows;
};

// The rows grouped by `keyOf`, groups in the order their key first appears:
// rows of one key make one group wherever they stand in the source.
QList<RowGroup> groupedBy(const QList<SourceRow>& rows, const std::function<QString(const SourceRow&)>& keyOf);

// Consecutive runs of at most `size` rows (vouchers and slips of 50 lines).
QList<QList<SourceRow>> chunked(const QList<SourceRow>& rows, int size);
QList<QList<int>> chunkedIndexes(const QList<int>& indexes, int size);

// A stock card `code` saved through the shared stock dataset, its rules
// run, when no card has the code: named `name` (the code when empty), of
// group `group` when given. The migration's one way to make a missing item.
void ensureStockCard(const QString& code, const QString& name, const QString& group = {});
// Whether a stock card has `code` (the shared stock dataset then stands on it).
bool stockCardExists(const QString& code);
// Which of `codes` a stock card has, asked in one statement (the shared
// stock dataset stays where it is): a document of many lines checks its
// items at once instead of one by one.
QSet<QString> stockCardsPresent(const QStringList& codes);

}  // namespace migration

/*
 * Writes each card or document of a migration in one transaction with the record of its source
 * key, and helps jobs to group rows, cut them into runs and find or make stock cards. write asks
 * done about the key and calls the job's function only when the key is new; pending and writeRows
 * do the same for documents made of several rows. The Migration_Keys table, divided by job name,
 * is the memory between runs. Counts go to the job and, when one is set, to the run's tally.
 */
#include "import/Migration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "data/DataModule1.h"
#include "data/DataModule2.h"
#include "data/Fields.h"
#include "platform/Dataset.h"
#include "platform/Dialogs.h"
#include "platform/Database.h"

MigrationJob::MigrationJob(const QString& name, const ImportSource& source) : name_(name), source_(source) {}

Connection& MigrationJob::company() const { return DataModule1->ADOZNT; }

// A longer key keeps its first 200 - 1 - 40 = 159 characters, then "#" and the 40 hex digits, 200
// in all. Fitting a fitted key again changes nothing, which write and writeRows rely on when they
// hand one on.
QString MigrationJob::fitKey(const QString& key) {
  if (key.size() <= kKeyLength) return key;
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
  return key.left(kKeyLength - 1 - hash.size()) + QLatin1Char('#') + hash;
}

bool MigrationJob::done(const QString& key) const {
  const QString sourceKey = fitKey(key);
  return company()
      .scalar(QStringLiteral("SELECT COUNT(*) FROM Migration_Keys WHERE Job = :j AND Source_Key = :k"),
              {{QStringLiteral("j"), name_}, {QStringLiteral("k"), sourceKey}})
      .toInt() > 0;
}

void MigrationJob::passOver(const QString& key) {
  if (!done(key)) return;
  ++skipped;
  if (tally) ++tally->skipped;
}

bool MigrationJob::write(const QString& key, const QString& where, const std::function<QString()>& writeOne) {
  const QString sourceKey = fitKey(key);
  if (done(sourceKey)) {
    ++skipped;
    if (tally) ++tally->skipped;
    return false;
  }
  try {
    // The inner try ends the life of the transaction before its handler runs, so afterRefusal sees
    // the tables after the rollback. The outer try then puts the source and the row in front of
    // the message.
    try {
      Transaction t(company());
      const QString target = writeOne();
      company().exec(QStringLiteral("INSERT INTO Migration_Keys (Job, Source_Key, Target_Key) VALUES (:j, :k, :t)"),
                     {{QStringLiteral("j"), name_}, {QStringLiteral("k"), sourceKey}, {QStringLiteral("t"), target}});
      t.commit();
    } catch (...) {
      // The transaction is rolled back by now.
      if (afterRefusal) afterRefusal();
      throw;
    }
  } catch (const UserError& e) {
    throw UserError(QStringLiteral("%1, %2: %3").arg(source_.name(), where, e.message()), e.caption());
  } catch (const DatabaseError& e) {
    throw UserError(QStringLiteral("%1, %2: %3").arg(source_.name(), where, e.message()));
  } catch (const Abort&) {
    // A rule told the user why it gave the document up; the job stops
    // naming the row it stopped at.
    throw UserError(QStringLiteral("%1, %2: belge kaydedilmedi.").arg(source_.name(), where));
  }
  // Reached only after the commit, so a refused document is not counted.
  ++written;
  if (tally) ++tally->written;
  return true;
}

// Reads the job's recorded keys once into a set instead of asking for each key. With the second of
// three keys recorded, the result is 0 and 2.
QList<int> MigrationJob::pending(const QStringList& sourceKeys) {
  QSet<QString> recorded;
  Dataset k(&company(), QStringLiteral("SELECT Source_Key FROM Migration_Keys WHERE Job = :j"));
  k.setParam(QStringLiteral("j"), name_);
  k.open();
  for (k.first(); !k.eof(); k.next()) recorded.insert(textOf(k, QStringLiteral("Source_Key")));
  k.close();
  QList<int> out;
  for (int i = 0; i < sourceKeys.size(); ++i) {
    if (recorded.contains(fitKey(sourceKeys[i]))) {
      ++skipped;
      if (tally) ++tally->skipped;
    } else
      out << i;
  }
  return out;
}

bool MigrationJob::writeRows(const QStringList& sourceKeys, const QString& where,
                             const std::function<QString()>& writeAll) {
  QStringList open;
  for (const QString& key : sourceKeys)
    if (!done(key)) open << fitKey(key);
  // Keys recorded before are not counted here; pending is where they are counted.
  if (open.isEmpty()) return false;
  // The first key goes through write, the others join its transaction.
  return write(open.first(), where, [&] {
    const QString target = writeAll();
    for (int i = 1; i < open.size(); ++i)
      company().exec(QStringLiteral("INSERT INTO Migration_Keys (Job, Source_Key, Target_Key) VALUES (:j, :k, :t)"),
                     {{QStringLiteral("j"), name_}, {QStringLiteral("k"), open[i]}, {QStringLiteral("t"), target}});
    return target;
  });
}

QString MigrationJob::sourceIdentity() const {
  const QString name = source_.name();
  // A catalogue's name is no path on this machine; a file or folder given
  // without its drive or root is taken from the working folder.
  if (!QDir::isAbsolutePath(name) && !QFileInfo::exists(name)) return name;
  // An existing "old/data.mdb" below the working folder /work becomes "/work/old/data.mdb". The
  // loop stops at one character, so the root stays "/".
  QString path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

QString MigrationJob::rowKey(int rowNumber) const {
  return QStringLiteral("%1:%2").arg(sourceIdentity()).arg(rowNumber);
}

namespace migration {

QList<RowGroup> groupedBy(const QList<SourceRow>& rows, const std::function<QString(const SourceRow&)>& keyOf) {
  QList<RowGroup> groups;
  // Holds positions in groups, not pointers, since append may move the groups. Keys A, B, A give A
  // the first and third row and B the second.
  QHash<QString, int> at;
  for (const SourceRow& row : rows) {
    const QString key = keyOf(row);
    auto found = at.constFind(key);
    if (found == at.constEnd()) {
      found = at.insert(key, groups.size());
      groups.append({key, {}});
    }
    groups[*found].rows.append(row);
  }
  return groups;
}

// 120 rows with size 50 give runs of 50, 50 and 20; no rows give no run. size must be above zero,
// since the loop advances by it.
QList<QList<SourceRow>> chunked(const QList<SourceRow>& rows, int size) {
  QList<QList<SourceRow>> out;
  for (int i = 0; i < rows.size(); i += size) out.append(rows.mid(i, size));
  return out;
}

QList<QList<int>> chunkedIndexes(const QList<int>& indexes, int size) {
  QList<QList<int>> out;
  for (int i = 0; i < indexes.size(); i += size) out.append(indexes.mid(i, size));
  return out;
}

bool stockCardExists(const QString& code) {
  return !code.isEmpty() && DataModule2->Stok_Bul(code, true, QStringLiteral("Mal_Kodu"));
}

QSet<QString> stockCardsPresent(const QStringList& codes) {
  QStringList asked;
  for (const QString& code : codes)
    if (!code.isEmpty() && !asked.contains(code)) asked << code;
  // Holds the codes as the cards spell them, not as they were asked. With no code to ask, the loop
  // below runs no statement, so an empty In () is never sent.
  QSet<QString> present;
  Connection& c = DataModule1->ADOZNT;
  // The same comparison as the card's look-up (Mal_Kodu = :code), a few
  // hundred codes a statement.
  constexpr int kPerStatement = 200;
  for (int from = 0; from < asked.size(); from += kPerStatement) {
    QStringList marks;
    SqlParams params;
    for (int i = from; i < std::min(from + kPerStatement, int(asked.size())); ++i) {
      // The names start again at k0 in each statement: 450 codes make statements of 200, 200 and
      // 50, the last with k0 to k49.
      const QString name = QStringLiteral("k%1").arg(i - from);
      marks << QLatin1Char(':') + name;
      params << qMakePair(name, QVariant(asked.at(i)));
    }
    QSqlQuery& q = c.run(
        QStringLiteral("Select Mal_Kodu From Stok Where Mal_Kodu In (%1)").arg(marks.join(QLatin1Char(','))), params);
    while (q.next()) present.insert(q.value(0).toString());
    c.release(q);
  }
  return present;
}

void ensureStockCard(const QString& code, const QString& name, const QString& group) {
  if (stockCardExists(code)) return;
  TDataModule2& m = *DataModule2;
  Dataset& stock = m.TableStok;
  // The stock code list reads the new card when it is opened next.
  DataModule1->TableStok_Kod.close();
  m.findAllStock(false, QStringLiteral("Top 1 *"));
  EditScope card(stock, EditScope::Append);
  stock.field(QStringLiteral("Mal_Kodu")).setValue(code);
  setIfPresent(stock, QStringLiteral("Mal_Adi"), name.isEmpty() ? code : name);
  if (!group.isEmpty()) setIfPresent(stock, QStringLiteral("Mal_Grubu"), group);
  card.post();
}

}  // namespace migration

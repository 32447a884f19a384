#include "import/Migration.h"

#include <QHash>

#include "data/DataModule1.h"
#include "platform/Database.h"

MigrationJob::MigrationJob(const QString& name, const ImportSource& source) : name_(name), source_(source) {}

Connection& MigrationJob::company() const { return DataModule1->ADOZNT; }

bool MigrationJob::done(const QString& sourceKey) const {
  return company()
      .scalar(QStringLiteral("SELECT COUNT(*) FROM Migration_Keys WHERE Job = :j AND Source_Key = :k"),
              {{QStringLiteral("j"), name_}, {QStringLiteral("k"), sourceKey}})
      .toInt() > 0;
}

bool MigrationJob::write(const QString& sourceKey, const QString& where, const std::function<QString()>& writeOne) {
  if (done(sourceKey)) {
    ++skipped;
    return false;
  }
  try {
    Transaction t(company());
    const QString target = writeOne();
    company().exec(QStringLiteral("INSERT INTO Migration_Keys (Job, Source_Key, Target_Key) VALUES (:j, :k, :t)"),
                   {{QStringLiteral("j"), name_}, {QStringLiteral("k"), sourceKey}, {QStringLiteral("t"), target}});
    t.commit();
  } catch (const UserError& e) {
    throw UserError(QStringLiteral("%1, %2: %3").arg(source_.name(), where, e.message()), e.caption());
  } catch (const DatabaseError& e) {
    throw UserError(QStringLiteral("%1, %2: %3").arg(source_.name(), where, e.message()));
  }
  ++written;
  return true;
}

namespace migration {

QList<RowGroup> groupedBy(const QList<SourceRow>& rows, const std::function<QString(const SourceRow&)>& keyOf) {
  QList<RowGroup> groups;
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

QList<QList<SourceRow>> chunked(const QList<SourceRow>& rows, int size) {
  QList<QList<SourceRow>> out;
  for (int i = 0; i < rows.size(); i += size) out.append(rows.mid(i, size));
  return out;
}

}  // namespace migration

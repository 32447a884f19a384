#include "data/Counters.h"

#include "data/DataModule1.h"
#include "platform/Dataset.h"

namespace {

QString counterColumn(Connection& c, const QString& column) {
  // The name comes from the code, but is checked all the same: it is pasted
  // into the statement.
  if (!c.column(QStringLiteral("Baslangic"), column))
    throw DatabaseError(QStringLiteral("Baslangic tablosunda %1 sayacı yok.").arg(column));
  return c.dialect().quoteIdentifier(column);
}

}  // namespace

double readCounter(const QString& column) {
  Connection& c = DataModule1->ADOZNT;
  const QString col = counterColumn(c, column);
  // A counter drawn in the operation is read again after its write.
  return c.scalarOnce(QStringLiteral("SELECT %1 FROM Baslangic ORDER BY Kayit_no LIMIT 1").arg(col)).toDouble();
}

double drawCounter(const QString& column) {
  Connection& c = DataModule1->ADOZNT;
  const QString col = counterColumn(c, column);
  Transaction t(c);
  QSqlQuery& q = c.run(
      QStringLiteral("SELECT Kayit_no, %1 FROM Baslangic ORDER BY Kayit_no LIMIT 1").arg(col) + c.dialect().forUpdate(),
      {});
  if (!q.next()) {
    c.release(q);
    throw DatabaseError(QStringLiteral("Baslangic tablosunda sayaç satırı yok."));
  }
  const QVariant key = q.value(0);
  const double value = q.value(1).toDouble();
  c.release(q);
  c.exec(QStringLiteral("UPDATE Baslangic SET %1 = :Yeni WHERE Kayit_no = :Kayit_no").arg(col),
         {{QStringLiteral("Yeni"), value + 1}, {QStringLiteral("Kayit_no"), key}});
  t.commit();
  // The module's copy shows the counter as it now stands.
  if (DataModule1->TableBaslangic.active() && DataModule1->TableBaslangic.state() == DatasetState::Browse)
    DataModule1->TableBaslangic.requery();
  return value;
}

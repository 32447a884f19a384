#include "data/StockLocks.h"

#include <QSqlQuery>
#include <algorithm>

#include "platform/TurkishText.h"

namespace {

// The key space of the items' locks (the same keys as before this file:
// workstations of an older build lock the same items).
constexpr qint64 kStockLockSpace = 7406540;

}  // namespace

QStringList stockLockOrder(const QStringList& codes) {
  QStringList keys;
  keys.reserve(codes.size());
  for (const QString& kod : codes)
    if (!kod.isEmpty()) keys << turkish::toUpper(kod);
  // The Turkish order of the codes, and the characters' values where it
  // sees two different keys alike: one order on every workstation.
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    const int c = turkish::compare(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

void lockStockItems(Connection& connection, const QStringList& codes) {
  if (connection.transactionDepth() == 0)
    throw DatabaseError(QStringLiteral("Stok kilidi yalnızca bir işlemin (transaction) içinde alınabilir."));
  if (connection.engine() != Engine::PostgreSQL) return;
  connection.lockKeys(kStockLockSpace, stockLockOrder(codes));
}

bool holdsStockItem(const Connection& connection, const QString& code) {
  if (code.isEmpty()) return false;
  return connection.holdsKey(kStockLockSpace, turkish::toUpper(code));
}

QStringList itemsRead(Connection& connection, const QString& sql, const SqlParams& params) {
  QStringList codes;
  QSqlQuery& q = connection.run(sql, params);
  while (q.next()) codes << q.value(0).toString();
  connection.release(q);
  return codes;
}

QStringList documentItems(Connection& connection, qint64 document) {
  return itemsRead(connection, QStringLiteral("Select Distinct Mal_Kodu From Satis_Alt Where Islem_No = :no"),
                   {{QStringLiteral("no"), document}});
}

StockSave::StockSave(Connection& connection, const QStringList& codes) : transaction_(connection) {
  lockStockItems(connection, codes);
}

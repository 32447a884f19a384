// The locks of the items whose stock a save changes. A save takes the locks
// of all its items at its start, in one order shared by every workstation,
// so two workstations saving documents that share items wait for each other
// instead of one of them failing with a deadlock:
//
//   StockSave save(DataModule1->ADOZNT, codesOfEveryLine);
//   ... the header, the lines (each line's recomputation finds its items
//       locked already), the movement, the voucher ...
//   save.commit();
//
// The order of locks across a save: counters first (a document draws its
// number before it knows its lines' totals), then the items, then the
// journal (a voucher is written last).
#pragma once
#include <QString>
#include <QStringList>

#include "platform/Database.h"

// The lock keys of the codes in the order they are taken: empty codes left
// out, codes the database takes for one code (Turkish case: "i" and "İ",
// "ı" and "I") once, in Turkish alphabetical order.
QStringList stockLockOrder(const QStringList& codes);

// An item's lock is taken before its lines are summed or its card's totals
// read, so two workstations never write totals summed without each other's
// lines.
//
// Locks the items inside the open transaction until it ends, in
// stockLockOrder; items it holds already are passed over without a
// statement. On SQLite only the transaction is checked: its write lock
// holds the whole file.
//
// An item locked by itself in the middle of a save, after others, may close
// a circle with another workstation's save (A then B here, B then A there);
// PostgreSQL turns one of the two back, and its user is asked to try again.
// A save that knows its items locks them all at its start (StockSave); the
// per-line recomputations then only find them held.
void lockStockItems(Connection& connection, const QStringList& codes);

// Whether the running transaction holds the item's lock (on SQLite, whether
// a transaction runs).
bool holdsStockItem(const Connection& connection, const QString& code);

// The items on the lines of a commercial document (Satis_Alt.Islem_No =
// document): what an operation that posts all of its lines (its cancel,
// reinstatement or delete, a header change carried to every line) locks at
// its start. Reading them writes nothing, so it may come before the locks.
QStringList documentItems(Connection& connection, qint64 document);
// The item codes in the first column of what the statement reads.
QStringList itemsRead(Connection& connection, const QString& sql, const SqlParams& params);

// The beginning of one user operation that changes the stock of several
// items (a document of several lines, a transfer, a count posting, the
// delete of a document): its transaction, joined when one is open, with the
// locks of all the items it will touch taken at once. Left without
// commit(), the operation is rolled back whole.
class StockSave {
 public:
  StockSave(Connection& connection, const QStringList& codes);
  void commit() { transaction_.commit(); }

 private:
  Transaction transaction_;
};

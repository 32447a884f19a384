// The statements behind the query helpers (Sorgu_Ac, Kayit_Sil, Sql_Calistir,
// Stok_Bul and their kin): a table and its key columns, each with the value
// it is looked up by. Our own code passes the pairs as a list (KeyValues),
// so a value may hold any character; the system's entry points also take
// two texts with ';' between the items, the n-th value going with the n-th
// key, which cannot carry a value holding ';'.
//
// - Every value is bound as a parameter named like its key, converted to the
//   key column's type (a number is written with '.', a date in the short date
//   form or as yyyy-MM-dd). An empty value also matches NULL; for a number
//   column it stands for 0, as the company databases have always read it.
// - With useLike a value matches every text that begins with it; "%", "_" and
//   "\" in the value are literal characters (the statement says ESCAPE '!').
// - Table, key, field and order names are checked against the catalogue of
//   the connection before anything runs.
// - In the text form a key without a value gets an empty one; more values
//   than keys is a mistake of the caller and is refused.
// - An empty value list (or list of pairs) is refused: reading or deleting
//   every row of a table is its own call (openAll, removeAll, findAll), so a
//   caller whose value happens to be empty never reaches a whole table.
// - A field list may begin with "Top n": the statement then ends in LIMIT n.
//
// A refused call throws DatabaseError before the dataset is touched.
//
// A dataset that holds a change not yet saved (edited or inserted, with a
// value set) is never re-pointed: the call throws UserError and the change
// stays as the user left it. A dataset in editing without a change is given
// up, as closing it loses nothing.
#pragma once
#include <QList>
#include <QString>

class Connection;
class Dataset;

namespace querylists {

// A key column and the value it is looked up by.
struct KeyValue {
  QString key;
  QString value;
};
using KeyValues = QList<KeyValue>;

// Points query at "Select <fields> From <table>" with one condition per key
// ("=" or, with useLike, "like" and the value followed by "%"), ordered by the
// keys when orderByKeys is set (or by orderBy when that is given too), and
// opens it. Returns whether wantCount is set and a row was found.
bool open(Connection& connection, const QString& table, Dataset& query, const KeyValues& keys, bool wantCount,
          const QString& fields = QStringLiteral("*"), bool useLike = false, bool orderByKeys = false,
          const QString& orderBy = {});
bool open(Connection& connection, const QString& table, Dataset& query, const QString& keys, const QString& values,
          bool wantCount, const QString& fields = QStringLiteral("*"), bool useLike = false, bool orderByKeys = false,
          const QString& orderBy = {});
// Every row of the table (or the first n with "Top n"), optionally ordered.
bool openAll(Connection& connection, const QString& table, Dataset& query, bool wantCount,
             const QString& fields = QStringLiteral("*"), const QString& orderBy = {});

// "Delete From <table>" with one "=" condition per key, run on query.
// Returns the number of rows deleted.
int remove(Connection& connection, Dataset& query, const QString& table, const KeyValues& keys);
int remove(Connection& connection, Dataset& query, const QString& table, const QString& keys, const QString& values);
// Empties the table.
int removeAll(Connection& connection, Dataset& query, const QString& table);

// Runs sql on query. With keys, " Where key=:key" and " and key=:key" lines
// follow for each key; the statement must then name its table (Update,
// Delete From, Insert Into or Select ... From) so the keys can be checked.
// Keys without values are refused; a statement without keys runs as written.
// Returns the number of rows the statement affected.
int run(Connection& connection, Dataset& query, const QString& sql, const KeyValues& keys, bool useLike = false);
int run(Connection& connection, Dataset& query, const QString& sql, const QString& keys, const QString& values,
        bool useLike = false);

// "Select <fields> From <table> Where <keyField>=:<keyField>" on query;
// an empty value is refused. Returns whether wantResult is set and a row was
// found.
bool find(Connection& connection, Dataset& query, const QString& table, const QString& keyField, const QString& value,
          bool wantResult, const QString& fields = QStringLiteral("*"));
// "Select <fields> From <table>": every row, or the first n with "Top n"
// (a posting dataset made ready for appending).
bool findAll(Connection& connection, Dataset& query, const QString& table, bool wantResult,
             const QString& fields = QStringLiteral("*"));

// Refuses to re-point a dataset that holds a change not yet saved (UserError
// naming its table); nothing happens while it browses or holds no change.
// Routines that set a shared dataset's statement themselves call it first.
void checkNoPendingChange(const Dataset& query);

}  // namespace querylists

// Asks whether the pending change of query is to be saved ("<subject>
// Bilgilerini Kaydetmek İstiyormusunuz...?", "Bilgi Kaydetme"); Yes posts it,
// No cancels it. Returns true when it was saved. A save that fails is
// cancelled after its reason was shown. Nothing is asked while query browses.
bool Kaydetme_Sor(Dataset& query, const QString& subject);

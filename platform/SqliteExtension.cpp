// The system's SQLite functions as a loadable extension, for tools outside
// the program: the sqlite3 shell loads it to read and change a company file
// with the Turkish collation "tr_ci" its text columns and indexes name, and
// the same upper(), lower(), LIKE and PostgreSQL functions (docs/database.md).
//
//   sqlite3 Demo.db -cmd '.load build/platform/balmo_sqlite'
//
// The shell derives the entry point's name from the file's name.
#include <sqlite3.h>

#include "platform/SqliteFunctions.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_balmosqlite_init(sqlite3* db, char** error,
                                                                               const void* /*api*/) {
  if (sqlitefunctions::registerAll(db)) return SQLITE_OK;
  if (error) *error = sqlite3_mprintf("balmo_sqlite: %s", sqlite3_errmsg(db));
  return SQLITE_ERROR;
}

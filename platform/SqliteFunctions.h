// Everything a SQLite connection needs at open so that the system's SQL
// behaves as it does on PostgreSQL: the Turkish collation "tr_ci", Turkish
// upper()/lower(), a LIKE that folds Turkish case, and the PostgreSQL
// functions the system's statements use (date_part, left, right, ...).
#pragma once

struct sqlite3;

namespace sqlitefunctions {

// Returns false (and leaves the handle usable) when a registration fails.
bool registerAll(sqlite3* db);

}  // namespace sqlitefunctions

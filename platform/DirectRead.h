// What a connection keeps for reading rows straight through the engine's own
// interface (sqlite3 or libpq) rather than through Qt SQL: the prepared
// SQLite statements. Only Database.cpp and DirectRead.cpp see it.
#pragma once
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

struct DirectStatements {
  struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    quint64 lastUse = 0;
  };
  QHash<QString, Prepared> sqlite;     // by positional text
  quint64 useCounter = 0;

  ~DirectStatements() { clear(); }
  // Finalizes every idle prepared statement (one being read is finalized
  // when its reading ends).
  void clear();
};
